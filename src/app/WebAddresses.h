#pragma once
// Addresses of the maker's pages and services. The draw server's address is a
// setting ("ServerEdit" on "Internet-Optionen"); this is its default.

namespace quintaro {

inline constexpr const char* kMakerSite = "https://www.kelvaro-software.de";
inline constexpr const char* kMakerSiteShort = "www.kelvaro-software.de";
inline constexpr const char* kProductPage = "https://www.kelvaro-software.de/quintaro";
inline constexpr const char* kLotteryPage = "https://www.superenalotto.it";
inline constexpr const char* kMakerServer = "https://www.kelvaro-software.de";

}  // namespace quintaro
