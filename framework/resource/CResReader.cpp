/*
 * Implements the checked cursor over resource bytes and the conversion of its UTF-16 texts to
 * UTF-8. The larger reads are built on Word and Bytes-style checks made before the position moves,
 * so m_nPos never passes the end and Remaining cannot wrap.
 */
#include "framework/resource/CResReader.h"

#include <vector>

std::uint8_t CResReader::Byte()
{
    Check(Remaining() >= 1);
    return m_data[m_nPos++];
}

std::uint16_t CResReader::Word()
{
    Check(Remaining() >= 2);
    // The low byte comes first: 34 12 gives 0x1234.
    auto n = static_cast<std::uint16_t>(m_data[m_nPos] | (m_data[m_nPos + 1] << 8));
    m_nPos += 2;
    return n;
}

std::uint32_t CResReader::DWord()
{
    // Two statements fix the order of the reads; within one expression the compiler could choose
    // either call first.
    std::uint32_t nLow = Word();
    std::uint32_t nHigh = Word();
    return nLow | (nHigh << 16);
}

std::span<const std::uint8_t> CResReader::Bytes(std::size_t nCount)
{
    Check(Remaining() >= nCount);
    auto bytes = m_data.subspan(m_nPos, nCount);
    m_nPos += nCount;
    return bytes;
}

std::string CResReader::Text()
{
    std::vector<char16_t> units;
    // A text without its zero word runs into the check in Word and throws.
    for (std::uint16_t w = Word(); w != 0; w = Word())
        units.push_back(static_cast<char16_t>(w));
    return AfxUtf16ToUtf8(units);
}

CResName CResReader::NameOrOrdinal()
{
    Check(Remaining() >= 2);
    // The marker is only looked at here, because otherwise these two bytes are the first unit of
    // the text.
    if (m_data[m_nPos] == 0xFF && m_data[m_nPos + 1] == 0xFF)
    {
        m_nPos += 2;
        return CResName(static_cast<UINT>(Word()));
    }
    return CResName(Text());
}

void CResReader::Align(std::size_t nAlign)
{
    // Rounds up, so with nAlign 4 position 5 becomes 8 and 8 stays 8. nAlign must not be 0.
    std::size_t nPos = (m_nPos + nAlign - 1) / nAlign * nAlign;
    // Trailing padding may be missing at the very end of the data.
    m_nPos = nPos < m_data.size() ? nPos : m_data.size();
}

void CResReader::Seek(std::size_t nPos)
{
    Check(nPos <= m_data.size());
    m_nPos = nPos;
}

std::string AfxUtf16ToUtf8(std::span<const char16_t> text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra increment below skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            c = 0xFFFD;
        }
        if (c < 0x80)
        {
            out += static_cast<char>(c);
        }
        else if (c < 0x800)
        {
            // The lead byte takes the high bits and each following byte six more: U+00E9 becomes
            // C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
