#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The version block: the fixed file information, the string tables (one per
// language and code page, keyed like "041203b5", holding name and value
// pairs in order) and the translations (language, code page).
class CVersionInfo
{
public:
    struct StringTable
    {
        std::string m_strKey;
        std::vector<std::pair<std::string, std::string>> m_values;
    };

    static std::optional<CVersionInfo> Decode(std::span<const std::uint8_t> data);

    // The value of strName in the first string table that has it, or "".
    std::string GetValue(const std::string& strName) const;

    std::uint32_t m_dwSignature = 0;
    std::uint32_t m_dwStrucVersion = 0;
    std::uint32_t m_dwFileVersionMS = 0;
    std::uint32_t m_dwFileVersionLS = 0;
    std::uint32_t m_dwProductVersionMS = 0;
    std::uint32_t m_dwProductVersionLS = 0;
    std::uint32_t m_dwFileFlagsMask = 0;
    std::uint32_t m_dwFileFlags = 0;
    std::uint32_t m_dwFileOS = 0;
    std::uint32_t m_dwFileType = 0;
    std::uint32_t m_dwFileSubtype = 0;
    std::uint32_t m_dwFileDateMS = 0;
    std::uint32_t m_dwFileDateLS = 0;
    std::vector<StringTable> m_stringTables;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> m_translations;
};
