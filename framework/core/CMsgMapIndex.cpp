/*
 * Flattens a message map and its bases into look-up tables and answers from those. The constructor
 * numbers the entries in scan order, so that SearchCommand can settle by rank between a
 * one-command entry and a range. FindCommand asks the table of remembered answers first and
 * searches only on a miss. Look-ups write to that table although they are const, so calls on one
 * index must not overlap between threads.
 */
#include "framework/core/CMsgMapIndex.h"

#include <memory>

CMsgMapIndex::CMsgMapIndex(const AFX_MSGMAP* pMap)
{
    // The rank runs on through the base maps, so a derived entry ranks before a base one and
    // m_ranges ends up sorted.
    std::size_t nRank = 0;
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->nSig != AfxSig::End;
             ++pEntry, ++nRank)
        {
            // try_emplace keeps the entry already there, so the first in scan order wins.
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

const CMsgMapIndex& CMsgMapIndex::Make(const AFX_MSGMAP* pMap)
{
    // Never destroyed: windows that static objects destroy at exit still
    // find their handlers.
    static auto* pIndexes = new std::vector<std::unique_ptr<CMsgMapIndex>>;
    // Each index is held by pointer, so its address in pIndex stays good when the vector grows.
    pIndexes->push_back(std::make_unique<CMsgMapIndex>(pMap));
    pMap->pIndex = pIndexes->back().get();
    return *pMap->pIndex;
}

const AFX_MSGMAP_ENTRY* CMsgMapIndex::FindCommand(UINT nCode, UINT nID) const
{
    const std::uint64_t nKey = CommandKey(nCode, nID);
    const Answer& answer = Slot(nKey);
    // A used slot with a null pEntry is a remembered "no handler", not a miss.
    if (answer.bUsed)
        return answer.pEntry;
    const AFX_MSGMAP_ENTRY* pEntry = SearchCommand(nCode, nID);
    Remember(nKey, pEntry);
    return pEntry;
}

CMsgMapIndex::Answer& CMsgMapIndex::Slot(std::uint64_t nKey) const
{
    // A multiplicative hash; its top bits depend on every bit of the key.
    const std::size_t nMask = m_answers.size() - 1;
    std::size_t nSlot = static_cast<std::size_t>((nKey * 0x9E3779B97F4A7C15ull) >> 40) & nMask;
    // Ends because at least half of the slots are free.
    while (m_answers[nSlot].bUsed && m_answers[nSlot].nKey != nKey)
        nSlot = (nSlot + 1) & nMask;
    return m_answers[nSlot];
}

void CMsgMapIndex::Remember(std::uint64_t nKey, const AFX_MSGMAP_ENTRY* pEntry) const
{
    // With 64 slots, the 33rd answer (2 * 33 > 64) doubles the table.
    if (2 * (m_nAnswers + 1) > m_answers.size())
    {
        std::vector<Answer> old(2 * m_answers.size());
        old.swap(m_answers);
        for (const Answer& answer : old)
            if (answer.bUsed)
                Slot(answer.nKey) = answer;
    }
    // Looked up afresh, since growing moves the slots.
    Slot(nKey) = {nKey, pEntry, true};
    ++m_nAnswers;
}

const AFX_MSGMAP_ENTRY* CMsgMapIndex::SearchCommand(UINT nCode, UINT nID) const
{
    auto it = m_commands.find(CommandKey(nCode, nID));
    const Ranked* pBest = it != m_commands.end() ? &it->second : nullptr;
    // A range that comes earlier in the scan takes the command first.
    for (const Ranked& range : m_ranges)
    {
        // With the exact entry at rank 5, a matching range at rank 3 wins, and one at rank 7 ends
        // the loop.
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
