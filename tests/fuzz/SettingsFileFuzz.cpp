// Feeds arbitrary bytes to the settings-file parser. Whatever parses must
// write out to a text that reads back into the same tree and writes out to
// the same text again.
#include "framework/settings/CRegistryTree.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    std::string_view strText(reinterpret_cast<const char*>(pData), nSize);
    std::optional<CRegistryTree> tree = CRegistryTree::Parse(strText);
    if (!tree)
        return 0;
    std::string strWritten = tree->Format();
    std::optional<CRegistryTree> again = CRegistryTree::Parse(strWritten);
    if (!again || !(*again == *tree) || again->Format() != strWritten)
        std::abort();
    return 0;
}
