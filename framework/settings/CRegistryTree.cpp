#include "framework/settings/CRegistryTree.h"

#include "framework/settings/AfxFoldAscii.h"
#include "framework/settings/AfxUtf16.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Format writes this header; Parse accepts either of the two, compared exactly, case included.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";
constexpr std::string_view kRootPrefix = "HKEY_";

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
    // The carriage return goes with the blanks, so lines ended by CR LF parse like lines ended by
    // LF alone.
    while (!str.empty() && (IsBlank(str.back()) || str.back() == '\r'))
        str.remove_suffix(1);
    return str;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Folding first lets one range test serve both cases: 'F' becomes 'f' and gives 5 + 10 = 15.
    c = AfxFoldAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A number of one to eight hexadecimal digits.
std::optional<UINT> ParseHexNumber(std::string_view str)
{
    // Eight digits fill 32 bits, so the shifts below cannot push a digit out of the result.
    // Leading zeros count towards the limit.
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

// "01,ab,ff": two digits per byte, blanks allowed around the commas; into
// bytes, which it replaces.
bool ParseHexBytes(std::string_view str, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    str = TrimRight(TrimLeft(str));
    if (str.empty())
        return true;
    bytes.reserve(str.size() / 3 + 1);
    for (;;)
    {
        std::size_t nComma = str.find(',');
        std::string_view token = TrimRight(TrimLeft(str.substr(0, nComma)));
        if (token.size() != 2 || HexDigit(token[0]) < 0 || HexDigit(token[1]) < 0)
            return false;
        bytes.push_back(static_cast<unsigned char>(HexDigit(token[0]) * 16 + HexDigit(token[1])));
        if (nComma == std::string_view::npos)
            return true;
        str.remove_prefix(nComma + 1);
    }
}

// Reads a quoted text with \\ and \" escapes from the start of str and
// advances str past the closing quote. strText is the text: a part of str
// itself when it has no escape, else strBuffer, which holds it unescaped.
bool ParseQuoted(std::string_view& str, std::string_view& strText, std::string& strBuffer)
{
    if (str.empty() || str.front() != '"')
        return false;
    std::size_t nEnd = 1;
    while (nEnd < str.size() && str[nEnd] != '"' && str[nEnd] != '\\')
        ++nEnd;
    if (nEnd == str.size())
        return false;
    if (str[nEnd] == '"')
    {
        strText = str.substr(1, nEnd - 1);
        str.remove_prefix(nEnd + 1);
        return true;
    }
    strBuffer.assign(str.substr(1, nEnd - 1));
    for (std::size_t i = nEnd; i < str.size(); ++i)
    {
        char c = str[i];
        if (c == '"')
        {
            strText = strBuffer;
            str.remove_prefix(i + 1);
            return true;
        }
        if (c == '\\')
        {
            if (i + 1 >= str.size() || (str[i + 1] != '\\' && str[i + 1] != '"'))
                return false;
            c = str[++i];
        }
        strBuffer.push_back(c);
    }
    return false;
}

// Writes the form that ParseQuoted reads: a"b becomes "a\"b". Line breaks have no escape, so text
// with one must not come here; IsPlainText keeps such values out, and IsValidValueName states the
// rule for names.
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
    // The terminating null is left out of the search; end() - 1 exists because empty data has
    // already returned.
    return std::none_of(value.data.begin(), value.data.end() - 1,
                        [](unsigned char c) { return c == 0 || c == '\n' || c == '\r'; });
}

// Tries quoted text, then dword, then plain bytes. A REG_SZ without its null or a REG_DWORD of
// three bytes fits neither of the first two and goes out as hex(N), which keeps both its type and
// its bytes.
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
        // Lowest byte first: 0a 00 00 00 gives 10, written as dword:0000000a. Each byte is widened
        // to UINT before its shift, because a promoted int shifted by 24 could reach the sign bit.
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
        // The comma goes before each byte but the first, because ParseHexBytes rejects a trailing
        // one.
        std::snprintf(szBuffer, sizeof szBuffer, i == 0 ? "%02x" : ",%02x", value.data[i]);
        strOut += szBuffer;
    }
}

// The value that the text after "=" gives, into value; strBuffer serves as
// room for an escaped text.
bool ParseValueData(std::string_view str, CRegistryTree::Value& value, std::string& strBuffer)
{
    if (!str.empty() && str.front() == '"')
    {
        std::string_view strText;
        if (!ParseQuoted(str, strText, strBuffer) || !TrimLeft(str).empty())
            return false;
        value.nType = REG_SZ;
        value.data.reserve(strText.size() + 1);
        value.data.assign(strText.begin(), strText.end());
        value.data.push_back(0);
        return true;
    }
    if (StartsWithIgnoringCase(str, "dword:"))
    {
        std::optional<UINT> n = ParseHexNumber(str.substr(6));
        if (!n)
            return false;
        value.nType = REG_DWORD;
        value.data.resize(4);
        for (int i = 0; i < 4; ++i)
            value.data[static_cast<std::size_t>(i)] = static_cast<unsigned char>(*n >> (8 * i));
        return true;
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
            return false;
        std::optional<UINT> nType = ParseHexNumber(str.substr(4, nClose - 4));
        if (!nType)
            return false;
        value.nType = *nType;
        str.remove_prefix(nClose + 2);
    }
    else
    {
        return false;
    }
    return ParseHexBytes(str, value.data);
}

// The next line of strText, without the blanks around it (and a carriage
// return at its end); strText is advanced past its line feed.
std::string_view NextLine(std::string_view& strText)
{
    const std::size_t nEnd = strText.find('\n');
    std::string_view strLine = TrimRight(TrimLeft(strText.substr(0, nEnd)));
    strText.remove_prefix(nEnd == std::string_view::npos ? strText.size() : nEnd + 1);
    return strLine;
}

} // namespace

// Uses the same folding as the name index of the keys. The two must agree, or a key would match
// names differently once it has an index.
bool CRegistryTree::NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (AfxFoldAscii(a[i]) != AfxFoldAscii(b[i]))
            return false;
    }
    return true;
}

bool CRegistryTree::IsValidValueName(std::string_view strName)
{
    return std::none_of(strName.begin(), strName.end(),
                        [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
}

bool CRegistryTree::IsValidKeyName(std::string_view strName)
{
    return !strName.empty() &&
           std::none_of(strName.begin(), strName.end(),
                        [](char c) { return c == '\\' || c == '\n' || c == '\r' || c == '\0'; });
}

// Cuts off one component per round; with no separator left, npos as the length takes the rest.
// Empty components are not valid key names, so an empty path, a doubled backslash or one at either
// end fails.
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

std::optional<CRegistryTree> CRegistryTree::Parse(std::string_view strText)
{
    if (!strText.starts_with(kUtf16LeMark))
        return ParseUtf8(strText);
    const std::optional<std::string> strUtf8 =
        AfxUtf16LeToUtf8(strText.substr(kUtf16LeMark.size()));
    std::optional<CRegistryTree> tree;
    if (strUtf8)
        tree = ParseUtf8(*strUtf8);
    if (tree)
        tree->m_eEncoding = Encoding::Utf16Le;
    return tree;
}

std::string CRegistryTree::Format() const
{
    std::string strText = FormatUtf8();
    if (m_eEncoding == Encoding::Utf16Le)
    {
        if (std::optional<std::string> strUtf16 = AfxUtf8ToUtf16Le(strText))
            return std::string(kUtf16LeMark) + *strUtf16;
    }
    return strText;
}

// One pass over the text, line by line, with no copy of a line: a heading's
// components are looked up or made as they are read, and a value's name and
// text are taken from the line itself (only an escaped text, or data that
// goes on over several lines, is put together in a buffer that every line
// shares).
std::optional<CRegistryTree> CRegistryTree::ParseUtf8(std::string_view strText)
{
    // No text form of a settings file holds a zero byte: one is damage, and
    // never the end of a name or a path.
    if (strText.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (strText.starts_with("\xEF\xBB\xBF"))
        strText.remove_prefix(3);

    CRegistryTree tree;
    Key* pKey = nullptr;
    bool bFirstLine = true;
    std::string strNameBuffer;
    std::string strDataBuffer;
    while (!strText.empty())
    {
        std::string_view strLine = NextLine(strText);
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
            pKey = ParseHeading(tree, strLine);
            if (pKey == nullptr)
                return std::nullopt;
            continue;
        }

        if (pKey == nullptr)
            return std::nullopt;
        std::string_view strName;
        if (strLine.front() == '@')
        {
            strLine.remove_prefix(1);
        }
        else if (!ParseQuoted(strLine, strName, strNameBuffer) || !IsValidValueName(strName))
        {
            return std::nullopt;
        }
        strLine = TrimLeft(strLine);
        if (strLine.empty() || strLine.front() != '=')
            return std::nullopt;
        std::string_view strData = TrimLeft(strLine.substr(1));

        // Hexadecimal data may go on over lines that end with a backslash.
        if (!strData.starts_with('"') && strData.ends_with('\\'))
        {
            strDataBuffer.assign(strData);
            while (!strDataBuffer.empty() && strDataBuffer.back() == '\\')
            {
                strDataBuffer.pop_back();
                if (strText.empty())
                    return std::nullopt;
                strDataBuffer += NextLine(strText);
            }
            strData = strDataBuffer;
        }
        Value value;
        if (!ParseValueData(strData, value, strDataBuffer))
            return std::nullopt;
        pKey->SetValue(strName, std::move(value));
    }
    return tree;
}

// The key that a heading line "[HKEY_...\\a\\b]" names, made with every
// missing component; null when the line is no heading.
CRegistryTree::Key* CRegistryTree::ParseHeading(CRegistryTree& tree, std::string_view strLine)
{
    if (strLine.size() < 2 || strLine.back() != ']')
        return nullptr;
    std::string_view strPath = strLine.substr(1, strLine.size() - 2);
    Key* pKey = &tree.m_root;
    for (bool bTop = true;; bTop = false)
    {
        const std::size_t nSeparator = strPath.find('\\');
        const std::string_view strName = strPath.substr(0, nSeparator);
        if (!IsValidKeyName(strName) || (bTop && !StartsWithIgnoringCase(strName, kRootPrefix)))
            return nullptr;
        pKey = &pKey->SubKey(strName);
        if (nSeparator == std::string_view::npos)
            return pKey;
        strPath.remove_prefix(nSeparator + 1);
    }
}

// A key gets a heading when it has values, or when nothing below it would
// otherwise show that it exists; other keys are implied by their sub-keys.
// The walk keeps its own stack, so a key of any depth is written.
std::string CRegistryTree::FormatUtf8() const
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
