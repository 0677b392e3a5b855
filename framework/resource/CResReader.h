#pragma once

#include "framework/resource/CResName.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Reads the little-endian fields of a resource, checking every read against
// the end of the data. A read past the end, or a field that cannot hold,
// throws CResReader::CDamaged; each decoder catches it and reports failure.
class CResReader
{
public:
    struct CDamaged
    {
    };

    explicit CResReader(std::span<const std::uint8_t> data) : m_data(data) {}

    std::uint8_t Byte();
    std::uint16_t Word();
    std::uint32_t DWord();
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    std::int32_t Long() { return static_cast<std::int32_t>(DWord()); }
    std::span<const std::uint8_t> Bytes(std::size_t nCount);
    // A zero-terminated UTF-16 text, returned as UTF-8.
    std::string Text();
    // 0xFFFF and a number, or a zero-terminated UTF-16 text.
    CResName NameOrOrdinal();
    // Skips to the next multiple of nAlign, counted from the start of the data.
    void Align(std::size_t nAlign);

    std::size_t Tell() const { return m_nPos; }
    void Seek(std::size_t nPos);
    std::size_t Remaining() const { return m_data.size() - m_nPos; }
    bool AtEnd() const { return m_nPos == m_data.size(); }

    static void Fail() { throw CDamaged{}; }
    static void Check(bool bCondition)
    {
        if (!bCondition)
            Fail();
    }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_nPos = 0;
};

// UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string AfxUtf16ToUtf8(std::span<const char16_t> text);
