#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/settings/AfxReg.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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
// The text is UTF-8, or UTF-16 LE after its byte-order mark (as registry
// exports are), and is written back in the encoding it was read in; a zero
// byte (a zero character) anywhere in it is damage. Key and value names
// compare ignoring ASCII case and keep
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

    // A key with its values and sub-keys. Names are found through an index
    // of case-folded names (constant time) once a key has more than a few,
    // and nothing here recurses with the depth of the tree:
    // copying, comparing and destroying a key nested any number of levels
    // deep uses a bounded stack.
    class Key
    {
    public:
        Key() = default;
        explicit Key(std::string strName);
        Key(const Key& other);
        Key(Key&& other) noexcept = default;
        Key& operator=(const Key& other);
        Key& operator=(Key&& other) noexcept;
        ~Key();

        const std::string& GetName() const { return m_strName; }
        // Gives the key another spelling of its name (names compare ignoring
        // case, so its place in its parent's index stays).
        void SetName(std::string strName) { m_strName = std::move(strName); }

        const std::vector<std::pair<std::string, Value>>& GetValues() const { return m_values; }
        const Value* FindValue(std::string_view strValueName) const;
        void SetValue(std::string_view strValueName, Value value);
        bool DeleteValue(std::string_view strValueName);
        void ClearValues();

        // Sub-keys in the order they were made. A reference or pointer to a
        // sub-key lasts until the next sub-key is added or deleted here.
        const std::vector<Key>& GetSubKeys() const { return m_subKeys; }
        Key* FindSubKey(std::string_view strKeyName);
        const Key* FindSubKey(std::string_view strKeyName) const;
        // The sub-key of that name, added last when missing.
        Key& SubKey(std::string_view strKeyName);
        // Removes the sub-key with everything below it.
        bool DeleteSubKey(std::string_view strKeyName);

        // Names exactly (not ignoring case), values and sub-keys in order.
        bool operator==(const Key& other) const;

        // Names hashed and compared ignoring ASCII case, so that any
        // spelling finds its entry in an index without a folded copy.
        struct CFoldedHash
        {
            using is_transparent = void;
            std::size_t operator()(std::string_view strName) const;
        };
        struct CFoldedEqual
        {
            using is_transparent = void;
            bool operator()(std::string_view a, std::string_view b) const
            {
                return NamesEqual(a, b);
            }
        };
        using Index = std::unordered_map<std::string, std::size_t, CFoldedHash, CFoldedEqual>;

    private:
        // The key's own name and values, no sub-keys.
        Key ShallowCopy() const;

        std::string m_strName;
        std::vector<std::pair<std::string, Value>> m_values;
        std::vector<Key> m_subKeys;
        // Case-folded name to place in m_values and m_subKeys; empty while
        // there are only a few.
        Index m_valueIndex;
        Index m_subKeyIndex;
    };

    enum class Encoding
    {
        Utf8,
        Utf16Le, // with its byte-order mark
    };

    // Parses the text of a settings file; nothing when it is not well formed.
    static std::optional<CRegistryTree> Parse(std::string_view strText);
    // The text that Parse reads back into an equal tree, in the tree's
    // encoding (UTF-8 when a name or a text is no UTF-8, so nothing is lost).
    std::string Format() const;
    Encoding GetEncoding() const { return m_eEncoding; }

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
    // Parse and Format on UTF-8 text.
    static std::optional<CRegistryTree> ParseUtf8(std::string_view strText);
    static Key* ParseHeading(CRegistryTree& tree, std::string_view strLine);
    std::string FormatUtf8() const;

    Key m_root;
    Encoding m_eEncoding = Encoding::Utf8;
};
