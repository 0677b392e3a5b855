#include "framework/core/CMsgMapIndex.h"

#include <memory>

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
