#pragma once

// The UTF-16 little-endian form of a settings file (the usual encoding of a
// registry export), to and from the UTF-8 that the store works in.

#include <optional>
#include <string>
#include <string_view>

// The byte-order mark that begins such a file.
inline constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

// The UTF-8 form of UTF-16 LE bytes (without the mark); nothing when they
// are not UTF-16: an odd count, or a surrogate without its partner.
std::optional<std::string> AfxUtf16LeToUtf8(std::string_view strBytes);
// The UTF-16 LE bytes (without the mark) of a UTF-8 text; nothing when the
// text is not UTF-8.
std::optional<std::string> AfxUtf8ToUtf16Le(std::string_view strText);
