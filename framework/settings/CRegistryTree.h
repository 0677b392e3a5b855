#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/settings/AfxReg.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The content of the settings file in memory: a tree of keys, each with its
// values, and its text form in the registry-export syntax:
//
//   [HKEY_CURRENT_USER\software\Dolmi\Settings]
//   "Name"="text"            REG_SZ (the text with its terminating null)
//   "Count"=dword:0000000a   REG_DWORD, four bytes
//   "Data"=hex:01,02         REG_BINARY; any other type as hex(N):...
//   @="text"                 the key's unnamed value
//
// The text is UTF-8. Key and value names compare ignoring ASCII case and keep
// the spelling they were first given; keys and values keep their order. The
// unnamed root holds the top-level keys, whose names begin with "HKEY_".
class CRegistryTree
{
public:
    struct Value
    {
        UINT nType = REG_NONE;
        std::vector<unsigned char> data;

        bool operator==(const Value&) const = default;
    };

    struct Key
    {
        std::string strName;
        std::vector<std::pair<std::string, Value>> values;
        std::vector<Key> subKeys;

        const Value* FindValue(std::string_view strValueName) const;
        void SetValue(std::string_view strValueName, Value value);
        bool DeleteValue(std::string_view strValueName);
        Key* FindSubKey(std::string_view strKeyName);
        const Key* FindSubKey(std::string_view strKeyName) const;
        // The sub-key of that name, added last when missing.
        Key& SubKey(std::string_view strKeyName);

        bool operator==(const Key&) const = default;
    };

    // Parses the text of a settings file; nothing when it is not well formed.
    static std::optional<CRegistryTree> Parse(std::string_view strText);
    // The text that Parse reads back into an equal tree.
    std::string Format() const;

    // Splits "a\b\c" into its components; nothing when a component is not a
    // valid key name.
    static std::optional<std::vector<std::string>> SplitPath(std::string_view strPath);
    // A key name is not empty and holds no backslash, line break or null.
    static bool IsValidKeyName(std::string_view strName);
    // A value name (empty for the unnamed value) holds no line break or null.
    static bool IsValidValueName(std::string_view strName);
    // Equal ignoring the case of ASCII letters; every other character exactly.
    static bool NamesEqual(std::string_view a, std::string_view b);

    // The key at the path below the root, or null.
    Key* Find(const std::vector<std::string>& path);
    const Key* Find(const std::vector<std::string>& path) const;
    // The key at the path, with every missing component created.
    Key& Create(const std::vector<std::string>& path);
    // Removes the key with everything below it; false when it does not exist.
    bool Delete(const std::vector<std::string>& path);

    const Key& GetRoot() const { return m_root; }

    bool operator==(const CRegistryTree&) const = default;

private:
    void FormatKey(std::string& strOut, std::string& strPath, const Key& key) const;

    Key m_root;
};
