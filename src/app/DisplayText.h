#pragma once
// Text from outside (server answers, file contents, error texts) on its way to
// a person: in a message box, the status bar or the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace quintaro {

// Message boxes and terminal lines show at most this many bytes of a text.
inline constexpr std::size_t kDisplayLimit = 16 * 1024;

// The text as it may be shown: control characters other than line breaks and
// tabs (escape sequences, NUL, DEL, the C1 range) and bytes that are not UTF-8
// become "?"; a text longer than kDisplayLimit is cut at a character boundary
// and ends with a note of its full length, the whole result staying within
// the limit. Applying it twice changes nothing more.
std::string displayText(std::string_view text);

}  // namespace quintaro
