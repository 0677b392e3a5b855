#include "framework/core/CMsgMapIndex.h"

#include <array>
#include <cstdint>
#include <memory>

namespace
{
// One answer of a command look-up; pMap null while the slot is empty.
struct CFoundCommand
{
    const AFX_MSGMAP* pMap = nullptr;
    UINT nCode = 0;
    UINT nID = 0;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};
// A slot per question, chosen by a hash; a new question takes the slot over.
constexpr unsigned kFoundBits = 10;
std::array<CFoundCommand, std::size_t{1} << kFoundBits> g_foundCommands;
} // namespace

CMsgMapIndex::CMsgMapIndex(const AFX_MSGMAP* pMap)
{
    std::size_t nRank = 0;
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nSig != AfxSig::End;
             ++pEntry, ++nRank)
        {
            if (pEntry->nMessage != WM_COMMAND)
                m_messages.try_emplace(pEntry->nMessage, pEntry);
            else if (pEntry->nID == pEntry->nLastID)
                m_commands.try_emplace(CommandKey(pEntry->nCode, pEntry->nID),
                                       Ranked{nRank, pEntry});
            else if (pEntry->nID < pEntry->nLastID) // an empty range takes nothing
                m_ranges.push_back({nRank, pEntry});
        }
    }
}

const CMsgMapIndex& CMsgMapIndex::Of(const AFX_MSGMAP* pMap)
{
    // Never destroyed: windows that static objects destroy at exit still
    // find their handlers.
    static auto* pIndexes =
        new std::unordered_map<const AFX_MSGMAP*, std::unique_ptr<CMsgMapIndex>>;
    auto [it, bNew] = pIndexes->try_emplace(pMap);
    if (bNew)
        it->second = std::make_unique<CMsgMapIndex>(pMap);
    return *it->second;
}

const AFX_MSGMAP_ENTRY* CMsgMapIndex::FindCommand(const AFX_MSGMAP* pMap, UINT nCode, UINT nID)
{
    // A multiplicative hash: its top bits depend on every bit of the key.
    const std::uint64_t nKey = reinterpret_cast<std::uintptr_t>(pMap) ^
                               (static_cast<std::uint64_t>(nID) << 32) ^ (nCode * 0x5bd1e995u);
    const std::size_t nSlot = (nKey * 0x9E3779B97F4A7C15ull) >> (64 - kFoundBits);
    CFoundCommand& found = g_foundCommands[nSlot];
    if (found.pMap != pMap || found.nID != nID || found.nCode != nCode)
        found = {pMap, nCode, nID, Of(pMap).FindCommand(nCode, nID)};
    return found.pEntry;
}

const AFX_MSGMAP_ENTRY* CMsgMapIndex::FindCommand(UINT nCode, UINT nID) const
{
    auto it = m_commands.find(CommandKey(nCode, nID));
    const Ranked* pBest = it != m_commands.end() ? &it->second : nullptr;
    // A range that comes earlier in the scan takes the command first.
    for (const Ranked& range : m_ranges)
    {
        if (pBest != nullptr && range.nRank > pBest->nRank)
            break;
        if (range.pEntry->nCode == nCode && nID >= range.pEntry->nID &&
            nID <= range.pEntry->nLastID)
            return range.pEntry;
    }
    return pBest != nullptr ? pBest->pEntry : nullptr;
}

const AFX_MSGMAP_ENTRY* CMsgMapIndex::FindMessage(UINT nMessage) const
{
    auto it = m_messages.find(nMessage);
    return it != m_messages.end() ? it->second : nullptr;
}
