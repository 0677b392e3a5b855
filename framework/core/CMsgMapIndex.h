#pragma once

#include "framework/core/AfxMsgMap.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// The entries of one message map and all its bases, indexed for look-up. A
// look-up finds what a scan of the map, then of each base map in turn, would
// find first: the first entry that takes the command or the window message.
// Maps are static, so each map's index is built at its first look-up and
// kept to the end of the process, and every command's answer, found or not,
// is remembered: the idle pass and every menu ask the same few questions
// again and again.
class CMsgMapIndex
{
public:
    explicit CMsgMapIndex(const AFX_MSGMAP* pMap);

    // The index of pMap, built at the first call for it.
    static const CMsgMapIndex& Of(const AFX_MSGMAP* pMap)
    {
        return pMap->pIndex != nullptr ? *pMap->pIndex : Make(pMap);
    }

    // The first WM_COMMAND entry of code nCode whose range holds nID, or null.
    const AFX_MSGMAP_ENTRY* FindCommand(UINT nCode, UINT nID) const;
    // The first entry of window message nMessage (never WM_COMMAND), or null.
    const AFX_MSGMAP_ENTRY* FindMessage(UINT nMessage) const;

private:
    struct Ranked
    {
        std::size_t nRank; // position in the scan
        const AFX_MSGMAP_ENTRY* pEntry;
    };
    // A remembered answer; bUsed false while the slot is free.
    struct Answer
    {
        std::uint64_t nKey = 0;
        const AFX_MSGMAP_ENTRY* pEntry = nullptr;
        bool bUsed = false;
    };

    static const CMsgMapIndex& Make(const AFX_MSGMAP* pMap);
    static std::uint64_t CommandKey(UINT nCode, UINT nID)
    {
        return (static_cast<std::uint64_t>(nCode) << 32) | nID;
    }
    const AFX_MSGMAP_ENTRY* SearchCommand(UINT nCode, UINT nID) const;
    Answer& Slot(std::uint64_t nKey) const;
    void Remember(std::uint64_t nKey, const AFX_MSGMAP_ENTRY* pEntry) const;

    std::unordered_map<std::uint64_t, Ranked> m_commands; // one-command entries
    std::vector<Ranked> m_ranges;                         // range entries, in scan order
    std::unordered_map<UINT, const AFX_MSGMAP_ENTRY*> m_messages;
    // Open addressing, a power of two in size, at most half full.
    mutable std::vector<Answer> m_answers = std::vector<Answer>(64);
    mutable std::size_t m_nAnswers = 0;
};
