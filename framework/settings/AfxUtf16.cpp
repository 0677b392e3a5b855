/*
 * Converts text between UTF-8 and little-endian UTF-16 by way of single code points. Each
 * direction takes one code point off the input, checks it and appends its other form to a fresh
 * string. The first malformed sequence ends the conversion with nothing, so a caller never gets
 * partial text. Byte-order marks get no special treatment here: one in the input is converted like
 * any other character.
 */
#include "framework/settings/AfxUtf16.h"

#include <cstdint>

namespace
{
// The branches write the lead byte and any middle bytes; the last six bits are shared by all
// longer forms. U+20AC gives E2 82 AC.
void AppendUtf8(std::string& strOut, std::uint32_t nCode)
{
    if (nCode < 0x80)
    {
        strOut.push_back(static_cast<char>(nCode));
        return;
    }
    if (nCode < 0x800)
    {
        strOut.push_back(static_cast<char>(0xC0 | (nCode >> 6)));
    }
    else
    {
        if (nCode < 0x10000)
        {
            strOut.push_back(static_cast<char>(0xE0 | (nCode >> 12)));
        }
        else
        {
            strOut.push_back(static_cast<char>(0xF0 | (nCode >> 18)));
            strOut.push_back(static_cast<char>(0x80 | ((nCode >> 12) & 0x3F)));
        }
        strOut.push_back(static_cast<char>(0x80 | ((nCode >> 6) & 0x3F)));
    }
    strOut.push_back(static_cast<char>(0x80 | (nCode & 0x3F)));
}

void AppendUnit(std::string& strOut, std::uint32_t nUnit)
{
    strOut.push_back(static_cast<char>(nUnit & 0xFF));
    strOut.push_back(static_cast<char>(nUnit >> 8));
}

bool IsHighSurrogate(std::uint32_t n)
{
    return n >= 0xD800 && n < 0xDC00;
}

bool IsLowSurrogate(std::uint32_t n)
{
    return n >= 0xDC00 && n < 0xE000;
}

// The code point of the UTF-8 sequence at the start of str, in its shortest
// form and no surrogate; its length in nLength. Nothing when there is none.
std::optional<std::uint32_t> DecodeUtf8(std::string_view str, std::size_t& nLength)
{
    // Reads the first byte unchecked, so str must not be empty.
    const auto c = static_cast<unsigned char>(str[0]);
    std::uint32_t nCode = 0;
    // The smallest code that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    std::uint32_t nMin = 0;
    if (c < 0x80)
    {
        nLength = 1;
        return c;
    }
    if ((c & 0xE0) == 0xC0)
    {
        nLength = 2;
        nCode = c & 0x1F;
        nMin = 0x80;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        nLength = 3;
        nCode = c & 0x0F;
        nMin = 0x800;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        nLength = 4;
        nCode = c & 0x07;
        nMin = 0x10000;
    }
    else
    {
        return std::nullopt;
    }
    if (str.size() < nLength)
        return std::nullopt;
    for (std::size_t i = 1; i < nLength; ++i)
    {
        const auto d = static_cast<unsigned char>(str[i]);
        if ((d & 0xC0) != 0x80)
            return std::nullopt;
        nCode = (nCode << 6) | (d & 0x3F);
    }
    if (nCode < nMin || nCode > 0x10FFFF || IsHighSurrogate(nCode) || IsLowSurrogate(nCode))
        return std::nullopt;
    return nCode;
}
} // namespace

std::optional<std::string> AfxUtf16LeToUtf8(std::string_view strBytes)
{
    if (strBytes.size() % 2 != 0)
        return std::nullopt;
    std::string strOut;
    strOut.reserve(strBytes.size());
    // The casts to unsigned char keep bytes from 0x80 up from being sign-extended into the other
    // bits.
    auto unitAt = [&](std::size_t i)
    {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(strBytes[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(strBytes[i + 1])) << 8;
    };
    for (std::size_t i = 0; i < strBytes.size(); i += 2)
    {
        std::uint32_t nCode = unitAt(i);
        // Pairs are consumed whole below, so a low surrogate met here has no high one before it.
        if (IsLowSurrogate(nCode))
            return std::nullopt;
        if (IsHighSurrogate(nCode))
        {
            // The bounds test comes first because unitAt(i + 2) reads up to byte i + 3.
            if (i + 3 >= strBytes.size() || !IsLowSurrogate(unitAt(i + 2)))
                return std::nullopt;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            nCode = 0x10000 + ((nCode - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        }
        AppendUtf8(strOut, nCode);
    }
    return strOut;
}

std::optional<std::string> AfxUtf8ToUtf16Le(std::string_view strText)
{
    std::string strOut;
    // Enough for any input: no UTF-8 sequence grows to more than twice its length.
    strOut.reserve(strText.size() * 2);
    while (!strText.empty())
    {
        std::size_t nLength = 0;
        const std::optional<std::uint32_t> nCode = DecodeUtf8(strText, nLength);
        if (!nCode)
            return std::nullopt;
        strText.remove_prefix(nLength);
        if (*nCode < 0x10000)
        {
            AppendUnit(strOut, *nCode);
            continue;
        }
        // The reverse split: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower ten
        // bits 0x200 give DE00.
        AppendUnit(strOut, 0xD800 + ((*nCode - 0x10000) >> 10));
        AppendUnit(strOut, 0xDC00 + ((*nCode - 0x10000) & 0x3FF));
    }
    return strOut;
}
