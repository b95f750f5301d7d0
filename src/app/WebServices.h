#pragma once
// The maker's web services as this program calls them: the base address, the
// request settings every call carries, and the service paths.

#include <stdexcept>
#include <string>

#include "app/Host.h"

namespace quintaro {

inline constexpr const char* kAcceptHeader = "text/html, */*";
inline constexpr const char* kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
inline constexpr const char* kDrawServicePath = "/lotto/quintaro.asp?Programm=Quintaro&Datum=";

// A text that should be a whole number and is not (the proxy port).
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The base address of the services: the environment variable QUINTARO_SERVER
// when set, else the "Server" field, else the maker's server. Trailing slashes
// are dropped; an address without scheme gets "http://".
std::string serviceBase(const std::string& serverField);

// Parses the proxy port as a whole number (blanks around it allowed); throws
// ConversionError with the platform's wording otherwise.
int proxyPortNumber(const std::string& text);

// A GET of `url` with the program's Accept header and user agent, through the
// proxy of "Internet-Optionen" when `viaProxy` (an empty host: no proxy). The
// port is converted even when the host is empty, as the update always did.
HttpRequest serviceRequest(const std::string& url, const std::string& proxyHost,
                           const std::string& proxyPort, bool viaProxy = true);

// The draw service's address for a day.
std::string drawServiceUrl(const std::string& base, double day);

}  // namespace quintaro
