/*
 * Decodes a version block, a tree of nested nodes, into fixed numbers, string tables and
 * translations. ReadNode parses one node and returns its children as unparsed byte ranges; Decode
 * calls it again at each level it knows, so the depth is set by the code and not by the data.
 * Damage in a node that is read makes the whole decode fail. GetValue searches the decoded tables.
 */
#include "framework/resource/CVersionInfo.h"

#include "framework/resource/CResReader.h"

namespace
{
// One node of the block: length, value length, type (1 text, 0 binary), key,
// value, children; each part aligned to 4 bytes from the node's start.
struct Node
{
    std::string strKey;
    bool bText = false;
    std::string strText;
    // Refers into the bytes given to Decode, as children does, so a node must not outlive them;
    // the texts are copies.
    std::span<const std::uint8_t> value;
    std::vector<std::span<const std::uint8_t>> children;
};

// Reads the header and value of the node at the start of data and cuts out its children without
// looking inside them. Bytes after the node's stated length are ignored.
Node ReadNode(std::span<const std::uint8_t> data)
{
    CResReader head(data);
    std::uint16_t nLength = head.Word();
    // The three header words take 6 bytes, so a shorter length cannot be right.
    CResReader::Check(nLength >= 6 && nLength <= data.size());
    // A second reader limited to the node keeps its key and value from running into the next node.
    CResReader reader(data.first(nLength));
    reader.Seek(2);
    Node node;
    std::uint16_t nValueLength = reader.Word();
    std::uint16_t nType = reader.Word();
    CResReader::Check(nType <= 1);
    node.strKey = reader.Text();
    reader.Align(4);
    node.bText = nType == 1;
    if (nValueLength != 0)
    {
        // For a text the stated length only tells that there is a value; the text ends at its zero
        // word.
        if (node.bText)
            node.strText = reader.Text();
        else
            node.value = reader.Bytes(nValueLength);
    }
    reader.Align(4);
    while (!reader.AtEnd())
    {
        // The length word is part of the child, so the child's range begins before it and ReadNode
        // can read it again.
        std::size_t nStart = reader.Tell();
        std::uint16_t nChild = reader.Word();
        // The minimum of 6 also makes the loop advance. For a node of 100 bytes, a child at 40 may
        // take at most 60.
        CResReader::Check(nChild >= 6 && nChild <= nLength - nStart);
        node.children.push_back(data.subspan(nStart, nChild));
        reader.Seek(nStart + nChild);
        reader.Align(4);
    }
    return node;
}
} // namespace

std::optional<CVersionInfo> CVersionInfo::Decode(std::span<const std::uint8_t> data)
{
    CVersionInfo info;
    try
    {
        Node root = ReadNode(data);
        // The fixed part is 13 values of 4 bytes, which makes 52; a longer value is accepted and
        // its rest is not read.
        CResReader::Check(root.strKey == "VS_VERSION_INFO" && !root.bText &&
                          root.value.size() >= 52);
        CResReader fixed(root.value);
        info.m_dwSignature = fixed.DWord();
        CResReader::Check(info.m_dwSignature == 0xFEEF04BD);
        info.m_dwStrucVersion = fixed.DWord();
        info.m_dwFileVersionMS = fixed.DWord();
        info.m_dwFileVersionLS = fixed.DWord();
        info.m_dwProductVersionMS = fixed.DWord();
        info.m_dwProductVersionLS = fixed.DWord();
        info.m_dwFileFlagsMask = fixed.DWord();
        info.m_dwFileFlags = fixed.DWord();
        info.m_dwFileOS = fixed.DWord();
        info.m_dwFileType = fixed.DWord();
        info.m_dwFileSubtype = fixed.DWord();
        info.m_dwFileDateMS = fixed.DWord();
        info.m_dwFileDateLS = fixed.DWord();

        for (auto child : root.children)
        {
            // Blocks with other keys are parsed this far and then passed over.
            Node block = ReadNode(child);
            if (block.strKey == "StringFileInfo")
            {
                for (auto tableData : block.children)
                {
                    Node tableNode = ReadNode(tableData);
                    StringTable table;
                    table.m_strKey = tableNode.strKey;
                    for (auto stringData : tableNode.children)
                    {
                        Node value = ReadNode(stringData);
                        // Pairs are appended as they come, so a repeated name is kept and GetValue
                        // returns its first value.
                        table.m_values.emplace_back(value.strKey, value.strText);
                    }
                    info.m_stringTables.push_back(std::move(table));
                }
            }
            else if (block.strKey == "VarFileInfo")
            {
                for (auto varData : block.children)
                {
                    Node var = ReadNode(varData);
                    if (var.strKey != "Translation")
                        continue;
                    CResReader pairs(var.value);
                    // Each pair takes 4 bytes; a shorter remainder is dropped without an error, so
                    // 10 bytes give two pairs.
                    while (pairs.Remaining() >= 4)
                    {
                        std::uint16_t wLanguage = pairs.Word();
                        std::uint16_t wCodePage = pairs.Word();
                        info.m_translations.emplace_back(wLanguage, wCodePage);
                    }
                }
            }
        }
    }
    catch (const CResReader::CDamaged&)
    {
        return std::nullopt;
    }
    return info;
}

std::string CVersionInfo::GetValue(const std::string& strName) const
{
    for (const auto& table : m_stringTables)
    {
        for (const auto& [strKey, strValue] : table.m_values)
        {
            // The comparison is exact, including case. An empty result may mean a missing name or
            // an empty value.
            if (strKey == strName)
                return strValue;
        }
    }
    return {};
}
