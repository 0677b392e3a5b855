#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The framework's texts are UTF-8. Every limit on a text the user reads (a
// message, a prompt, a tip, a title, a menu item) counts characters as
// Unicode code points, and a text is only ever cut between two of them.
// Limits of the system (a path's PATH_MAX) count bytes, as the system does.

// The number of characters of a UTF-8 text: every byte that is not a
// continuation byte begins one.
std::size_t AfxCharCount(std::string_view str);

// The byte offset at which character nChars of a UTF-8 text begins; the
// text's size when it has no more than nChars characters.
std::size_t AfxCharOffset(std::string_view str, std::size_t nChars);

// The first nMaxChars characters of a UTF-8 text.
std::string AfxLeftChars(std::string_view str, std::size_t nMaxChars);

// The last nMaxChars characters of a UTF-8 text.
std::string AfxRightChars(std::string_view str, std::size_t nMaxChars);

// A message with every "%1" of strFormat replaced by strArgument. The
// argument's own text is never searched again, so a "%1" in a file name
// stays as it is.
std::string AfxFormatString1(std::string_view strFormat, std::string_view strArgument);
