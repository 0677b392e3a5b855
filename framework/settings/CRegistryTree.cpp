#include "framework/settings/CRegistryTree.h"

#include <algorithm>
#include <cstdio>

namespace
{

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";
constexpr std::string_view kRootPrefix = "HKEY_";

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view str, std::string_view prefix)
{
    return str.size() >= prefix.size() &&
           CRegistryTree::NamesEqual(str.substr(0, prefix.size()), prefix);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view str)
{
    while (!str.empty() && IsBlank(str.front()))
        str.remove_prefix(1);
    return str;
}

std::string_view TrimRight(std::string_view str)
{
    while (!str.empty() && (IsBlank(str.back()) || str.back() == '\r'))
        str.remove_suffix(1);
    return str;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = FoldAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A number of one to eight hexadecimal digits.
std::optional<UINT> ParseHexNumber(std::string_view str)
{
    if (str.empty() || str.size() > 8)
        return std::nullopt;
    UINT n = 0;
    for (char c : str)
    {
        int nDigit = HexDigit(c);
        if (nDigit < 0)
            return std::nullopt;
        n = (n << 4) | static_cast<UINT>(nDigit);
    }
    return n;
}

// "01,ab,ff": two digits per byte, blanks allowed around the commas.
std::optional<std::vector<unsigned char>> ParseHexBytes(std::string_view str)
{
    std::vector<unsigned char> bytes;
    str = TrimRight(TrimLeft(str));
    if (str.empty())
        return bytes;
    for (;;)
    {
        std::size_t nComma = str.find(',');
        std::string_view token = TrimRight(TrimLeft(str.substr(0, nComma)));
        if (token.size() != 2 || HexDigit(token[0]) < 0 || HexDigit(token[1]) < 0)
            return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(HexDigit(token[0]) * 16 + HexDigit(token[1])));
        if (nComma == std::string_view::npos)
            return bytes;
        str.remove_prefix(nComma + 1);
    }
}

// Reads a quoted text with \\ and \" escapes from the start of str; advances
// str past the closing quote.
std::optional<std::string> ParseQuoted(std::string_view& str)
{
    if (str.empty() || str.front() != '"')
        return std::nullopt;
    std::string strText;
    std::size_t i = 1;
    for (; i < str.size(); ++i)
    {
        char c = str[i];
        if (c == '"')
        {
            str.remove_prefix(i + 1);
            return strText;
        }
        if (c == '\\')
        {
            if (i + 1 >= str.size() || (str[i + 1] != '\\' && str[i + 1] != '"'))
                return std::nullopt;
            c = str[++i];
        }
        strText.push_back(c);
    }
    return std::nullopt;
}

void AppendQuoted(std::string& strOut, std::string_view str)
{
    strOut.push_back('"');
    for (char c : str)
    {
        if (c == '\\' || c == '"')
            strOut.push_back('\\');
        strOut.push_back(c);
    }
    strOut.push_back('"');
}

// A string value is written as text when its bytes read back unchanged: one
// terminating null and no other, and no line break.
bool IsPlainText(const CRegistryTree::Value& value)
{
    if (value.nType != REG_SZ || value.data.empty() || value.data.back() != 0)
        return false;
    return std::none_of(value.data.begin(), value.data.end() - 1,
                        [](unsigned char c) { return c == 0 || c == '\n' || c == '\r'; });
}

void AppendValueData(std::string& strOut, const CRegistryTree::Value& value)
{
    char szBuffer[32];
    if (IsPlainText(value))
    {
        AppendQuoted(strOut, std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                              value.data.size() - 1));
        return;
    }
    if (value.nType == REG_DWORD && value.data.size() == 4)
    {
        UINT n = static_cast<UINT>(value.data[0]) | static_cast<UINT>(value.data[1]) << 8 |
                 static_cast<UINT>(value.data[2]) << 16 | static_cast<UINT>(value.data[3]) << 24;
        std::snprintf(szBuffer, sizeof szBuffer, "dword:%08x", n);
        strOut += szBuffer;
        return;
    }
    if (value.nType == REG_BINARY)
        strOut += "hex:";
    else
    {
        std::snprintf(szBuffer, sizeof szBuffer, "hex(%x):", value.nType);
        strOut += szBuffer;
    }
    for (std::size_t i = 0; i < value.data.size(); ++i)
    {
        std::snprintf(szBuffer, sizeof szBuffer, i == 0 ? "%02x" : ",%02x", value.data[i]);
        strOut += szBuffer;
    }
}

std::optional<CRegistryTree::Value> ParseValueData(std::string_view str)
{
    CRegistryTree::Value value;
    if (!str.empty() && str.front() == '"')
    {
        std::optional<std::string> strText = ParseQuoted(str);
        if (!strText || !TrimLeft(str).empty())
            return std::nullopt;
        value.nType = REG_SZ;
        value.data.assign(strText->begin(), strText->end());
        value.data.push_back(0);
        return value;
    }
    if (StartsWithIgnoringCase(str, "dword:"))
    {
        std::optional<UINT> n = ParseHexNumber(str.substr(6));
        if (!n)
            return std::nullopt;
        value.nType = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<unsigned char>(*n >> (8 * i)));
        return value;
    }
    if (StartsWithIgnoringCase(str, "hex:"))
    {
        value.nType = REG_BINARY;
        str.remove_prefix(4);
    }
    else if (StartsWithIgnoringCase(str, "hex("))
    {
        std::size_t nClose = str.find("):");
        if (nClose == std::string_view::npos)
            return std::nullopt;
        std::optional<UINT> nType = ParseHexNumber(str.substr(4, nClose - 4));
        if (!nType)
            return std::nullopt;
        value.nType = *nType;
        str.remove_prefix(nClose + 2);
    }
    else
    {
        return std::nullopt;
    }
    std::optional<std::vector<unsigned char>> bytes = ParseHexBytes(str);
    if (!bytes)
        return std::nullopt;
    value.data = std::move(*bytes);
    return value;
}

} // namespace

bool CRegistryTree::NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

bool CRegistryTree::IsValidValueName(std::string_view strName)
{
    return strName.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos;
}

bool CRegistryTree::IsValidKeyName(std::string_view strName)
{
    return !strName.empty() &&
           strName.find_first_of(std::string_view("\\\n\r\0", 4)) == std::string_view::npos;
}

std::optional<std::vector<std::string>> CRegistryTree::SplitPath(std::string_view strPath)
{
    std::vector<std::string> path;
    for (;;)
    {
        std::size_t nSeparator = strPath.find('\\');
        std::string_view strName = strPath.substr(0, nSeparator);
        if (!IsValidKeyName(strName))
            return std::nullopt;
        path.emplace_back(strName);
        if (nSeparator == std::string_view::npos)
            return path;
        strPath.remove_prefix(nSeparator + 1);
    }
}

namespace
{

std::string FoldName(std::string_view strName)
{
    std::string strFolded(strName);
    for (char& c : strFolded)
        c = FoldAscii(c);
    return strFolded;
}

using Index = std::unordered_map<std::string, std::size_t>;

// A key with this many values or sub-keys or fewer is searched name by name;
// beyond it, through an index of case-folded names.
constexpr std::size_t kIndexFrom = 8;

// Points the index entries of places nFrom onwards at their places again.
template <class Entries, class NameOf>
void Reindex(Index& index, const Entries& entries, std::size_t nFrom, NameOf fnNameOf)
{
    for (std::size_t i = nFrom; i < entries.size(); ++i)
        index[FoldName(fnNameOf(entries[i]))] = i;
}

template <class Entries, class NameOf>
std::optional<std::size_t> FindPlace(const Entries& entries, const Index& index,
                                     std::string_view strName, NameOf fnNameOf)
{
    if (index.empty())
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (CRegistryTree::NamesEqual(fnNameOf(entries[i]), strName))
                return i;
        }
        return std::nullopt;
    }
    auto it = index.find(FoldName(strName));
    return it == index.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

// After an entry was added last.
template <class Entries, class NameOf>
void NoteAdded(const Entries& entries, Index& index, NameOf fnNameOf)
{
    if (!index.empty())
        index.emplace(FoldName(fnNameOf(entries.back())), entries.size() - 1);
    else if (entries.size() > kIndexFrom)
        Reindex(index, entries, 0, fnNameOf);
}

// After the entry of that name was erased from nPlace.
template <class Entries, class NameOf>
void NoteErased(const Entries& entries, Index& index, std::size_t nPlace, std::string_view strName,
                NameOf fnNameOf)
{
    if (index.empty())
        return;
    index.erase(FoldName(strName));
    Reindex(index, entries, nPlace, fnNameOf);
}

const std::string& ValueName(const std::pair<std::string, CRegistryTree::Value>& entry)
{
    return entry.first;
}

const std::string& KeyName(const CRegistryTree::Key& key)
{
    return key.GetName();
}

} // namespace

CRegistryTree::Key::Key(std::string strName) : m_strName(std::move(strName)) {}

CRegistryTree::Key CRegistryTree::Key::ShallowCopy() const
{
    Key key(m_strName);
    key.m_values = m_values;
    key.m_valueIndex = m_valueIndex;
    key.m_subKeyIndex = m_subKeyIndex;
    return key;
}

CRegistryTree::Key::Key(const Key& other) : Key(other.ShallowCopy())
{
    // Level by level with a stack of its own: each copied key gets shallow
    // copies of its sub-keys, which are then filled in turn.
    std::vector<std::pair<Key*, const Key*>> pending{{this, &other}};
    while (!pending.empty())
    {
        auto [pTarget, pSource] = pending.back();
        pending.pop_back();
        pTarget->m_subKeys.reserve(pSource->m_subKeys.size());
        for (const Key& subKey : pSource->m_subKeys)
            pTarget->m_subKeys.push_back(subKey.ShallowCopy());
        for (std::size_t i = 0; i < pSource->m_subKeys.size(); ++i)
            pending.emplace_back(&pTarget->m_subKeys[i], &pSource->m_subKeys[i]);
    }
}

CRegistryTree::Key& CRegistryTree::Key::operator=(const Key& other)
{
    if (this != &other)
        *this = Key(other);
    return *this;
}

CRegistryTree::Key& CRegistryTree::Key::operator=(Key&& other) noexcept
{
    if (this != &other)
    {
        // The old content goes through the destructor, which does not recurse.
        Key old(std::move(*this));
        m_strName = std::move(other.m_strName);
        m_values = std::move(other.m_values);
        m_subKeys = std::move(other.m_subKeys);
        m_valueIndex = std::move(other.m_valueIndex);
        m_subKeyIndex = std::move(other.m_subKeyIndex);
    }
    return *this;
}

CRegistryTree::Key::~Key()
{
    // Sub-keys are taken apart from a list of their own, so that no key is
    // destroyed while it still holds sub-keys.
    std::vector<Key> pending = std::move(m_subKeys);
    while (!pending.empty())
    {
        Key key = std::move(pending.back());
        pending.pop_back();
        for (Key& subKey : key.m_subKeys)
            pending.push_back(std::move(subKey));
        key.m_subKeys.clear();
    }
}

bool CRegistryTree::Key::operator==(const Key& other) const
{
    std::vector<std::pair<const Key*, const Key*>> pending{{this, &other}};
    while (!pending.empty())
    {
        auto [pA, pB] = pending.back();
        pending.pop_back();
        if (pA->m_strName != pB->m_strName || pA->m_values != pB->m_values ||
            pA->m_subKeys.size() != pB->m_subKeys.size())
            return false;
        for (std::size_t i = 0; i < pA->m_subKeys.size(); ++i)
            pending.emplace_back(&pA->m_subKeys[i], &pB->m_subKeys[i]);
    }
    return true;
}

const CRegistryTree::Value* CRegistryTree::Key::FindValue(std::string_view strValueName) const
{
    std::optional<std::size_t> nPlace = FindPlace(m_values, m_valueIndex, strValueName, ValueName);
    return nPlace ? &m_values[*nPlace].second : nullptr;
}

void CRegistryTree::Key::SetValue(std::string_view strValueName, Value value)
{
    if (std::optional<std::size_t> nPlace =
            FindPlace(m_values, m_valueIndex, strValueName, ValueName))
    {
        m_values[*nPlace].second = std::move(value);
        return;
    }
    m_values.emplace_back(std::string(strValueName), std::move(value));
    NoteAdded(m_values, m_valueIndex, ValueName);
}

bool CRegistryTree::Key::DeleteValue(std::string_view strValueName)
{
    std::optional<std::size_t> nPlace = FindPlace(m_values, m_valueIndex, strValueName, ValueName);
    if (!nPlace)
        return false;
    const std::string strName = std::move(m_values[*nPlace].first);
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(*nPlace));
    NoteErased(m_values, m_valueIndex, *nPlace, strName, ValueName);
    return true;
}

void CRegistryTree::Key::ClearValues()
{
    m_values.clear();
    m_valueIndex.clear();
}

CRegistryTree::Key* CRegistryTree::Key::FindSubKey(std::string_view strKeyName)
{
    std::optional<std::size_t> nPlace = FindPlace(m_subKeys, m_subKeyIndex, strKeyName, KeyName);
    return nPlace ? &m_subKeys[*nPlace] : nullptr;
}

const CRegistryTree::Key* CRegistryTree::Key::FindSubKey(std::string_view strKeyName) const
{
    return const_cast<Key*>(this)->FindSubKey(strKeyName);
}

CRegistryTree::Key& CRegistryTree::Key::SubKey(std::string_view strKeyName)
{
    if (Key* pKey = FindSubKey(strKeyName))
        return *pKey;
    m_subKeys.emplace_back(std::string(strKeyName));
    NoteAdded(m_subKeys, m_subKeyIndex, KeyName);
    return m_subKeys.back();
}

bool CRegistryTree::Key::DeleteSubKey(std::string_view strKeyName)
{
    std::optional<std::size_t> nPlace = FindPlace(m_subKeys, m_subKeyIndex, strKeyName, KeyName);
    if (!nPlace)
        return false;
    const std::string strName = m_subKeys[*nPlace].GetName();
    m_subKeys.erase(m_subKeys.begin() + static_cast<std::ptrdiff_t>(*nPlace));
    NoteErased(m_subKeys, m_subKeyIndex, *nPlace, strName, KeyName);
    return true;
}

CRegistryTree::Key* CRegistryTree::Find(const std::vector<std::string>& path)
{
    Key* pKey = &m_root;
    for (const std::string& strName : path)
    {
        pKey = pKey->FindSubKey(strName);
        if (pKey == nullptr)
            return nullptr;
    }
    return pKey;
}

const CRegistryTree::Key* CRegistryTree::Find(const std::vector<std::string>& path) const
{
    return const_cast<CRegistryTree*>(this)->Find(path);
}

CRegistryTree::Key& CRegistryTree::Create(const std::vector<std::string>& path)
{
    Key* pKey = &m_root;
    for (const std::string& strName : path)
        pKey = &pKey->SubKey(strName);
    return *pKey;
}

bool CRegistryTree::Delete(const std::vector<std::string>& path)
{
    if (path.empty())
        return false;
    Key* pParent = Find(std::vector<std::string>(path.begin(), path.end() - 1));
    return pParent != nullptr && pParent->DeleteSubKey(path.back());
}

std::optional<CRegistryTree> CRegistryTree::Parse(std::string_view strText)
{
    if (strText.starts_with("\xEF\xBB\xBF"))
        strText.remove_prefix(3);

    CRegistryTree tree;
    Key* pKey = nullptr;
    bool bFirstLine = true;
    while (!strText.empty())
    {
        std::size_t nEnd = strText.find('\n');
        std::string_view strLine = TrimRight(TrimLeft(strText.substr(0, nEnd)));
        strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
        if (strLine.empty() || strLine.front() == ';')
            continue;
        if (bFirstLine)
        {
            bFirstLine = false;
            if (strLine == kHeader || strLine == kOldHeader)
                continue;
        }

        if (strLine.front() == '[')
        {
            if (strLine.size() < 2 || strLine.back() != ']')
                return std::nullopt;
            std::optional<std::vector<std::string>> path =
                SplitPath(strLine.substr(1, strLine.size() - 2));
            if (!path || !StartsWithIgnoringCase(path->front(), kRootPrefix))
                return std::nullopt;
            pKey = &tree.Create(*path);
            continue;
        }

        if (pKey == nullptr)
            return std::nullopt;
        std::string strName;
        if (strLine.front() == '@')
        {
            strLine.remove_prefix(1);
        }
        else
        {
            std::optional<std::string> strQuoted = ParseQuoted(strLine);
            if (!strQuoted || !IsValidValueName(*strQuoted))
                return std::nullopt;
            strName = std::move(*strQuoted);
        }
        strLine = TrimLeft(strLine);
        if (strLine.empty() || strLine.front() != '=')
            return std::nullopt;
        strLine = TrimLeft(strLine.substr(1));

        // Hexadecimal data may go on over lines that end with a backslash.
        std::string strData(strLine);
        if (!strData.starts_with('"'))
        {
            while (!strData.empty() && strData.back() == '\\')
            {
                strData.pop_back();
                if (strText.empty())
                    return std::nullopt;
                nEnd = strText.find('\n');
                strData += TrimRight(TrimLeft(strText.substr(0, nEnd)));
                strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
            }
        }
        std::optional<Value> value = ParseValueData(strData);
        if (!value)
            return std::nullopt;
        pKey->SetValue(strName, std::move(*value));
    }
    return tree;
}

// A key gets a heading when it has values, or when nothing below it would
// otherwise show that it exists; other keys are implied by their sub-keys.
// The walk keeps its own stack, so a key of any depth is written.
std::string CRegistryTree::Format() const
{
    std::string strOut(kHeader);
    strOut += "\n";
    struct Frame
    {
        const Key* pKey;
        std::size_t nNextSubKey;
        std::size_t nPathLength; // of the path above the key
    };
    std::string strPath;
    std::vector<Frame> stack{{&m_root, 0, 0}};
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.nNextSubKey == frame.pKey->GetSubKeys().size())
        {
            strPath.resize(frame.nPathLength);
            stack.pop_back();
            continue;
        }
        const Key& key = frame.pKey->GetSubKeys()[frame.nNextSubKey++];
        const std::size_t nPathLength = strPath.size();
        if (!strPath.empty())
            strPath += '\\';
        strPath += key.GetName();
        if (!key.GetValues().empty() || key.GetSubKeys().empty())
        {
            strOut += "\n[";
            strOut += strPath;
            strOut += "]\n";
            for (const auto& [strName, value] : key.GetValues())
            {
                if (strName.empty())
                    strOut += '@';
                else
                    AppendQuoted(strOut, strName);
                strOut += '=';
                AppendValueData(strOut, value);
                strOut += '\n';
            }
        }
        stack.push_back({&key, 0, nPathLength});
    }
    return strOut;
}
