#pragma once

#include "framework/core/AfxTypes.h"

#include <string>
#include <vector>

class CCmdUI;
class CProfile;

// The display limit of a recent file's name in the menu, in characters.
inline constexpr int AFX_ABBREV_FILENAME_LEN = 30;

// The most recently used files, most recent first, as the File menu offers
// them and the profile keeps them: entry i is the value named by the entry
// format with i + 1 in the list's section. Each entry is a full path or empty.
class CRecentFileList
{
public:
    // nStart is added to an entry's index when the menu items are numbered;
    // strEntryFormat holds one "%d" for the entry's number.
    CRecentFileList(CProfile& profile, UINT nStart, const std::string& strSection,
                    const std::string& strEntryFormat, int nSize,
                    int nMaxDisplayLength = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    const std::string& operator[](int nIndex) const;

    // Puts the path, made a full path, first. A path already in the list
    // (the last entry not examined) moves up; otherwise the last entry drops.
    // Raises CFileException badPath for a path too long for the system or
    // one that cannot be made full.
    virtual void Add(const std::string& strPathName);
    // Removes the entry; those below it move up and the last becomes empty.
    virtual void Remove(int nIndex);
    // The entry's name for the menu: the name alone for a file in strCurDir
    // (given with its trailing "/"; empty when there is no current folder),
    // otherwise the path shortened to the display limit, keeping at least the
    // file name. False for an empty entry.
    bool GetDisplayName(std::string& strName, int nIndex, const std::string& strCurDir) const;
    // Rebuilds the menu items of the list in place of the update's item: the
    // place-holder, disabled, while the list is empty; otherwise one enabled
    // item per entry, "&1 name" and so on. Afterwards the update's index and
    // item count point past the inserted items, so that updating the menu goes
    // on with the next item.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    // Reads every entry from the profile; a missing value is an empty entry.
    virtual void ReadList();
    // Deletes the section, then writes the non-empty entries, as one change
    // of the profile (CProfile::WriteProfileSection).
    virtual void WriteList();

    // Shortens a full path to at most nMaxLength characters, as the menu shows
    // it; a last component longer than that stands alone and whole.
    static std::string AbbreviateName(const std::string& strPath, int nMaxLength);

protected:
    std::string EntryName(int nIndex) const;

    CProfile& m_profile;
    int m_nSize;
    std::vector<std::string> m_arrNames;
    std::string m_strSectionName;
    std::string m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    std::string m_strOriginal; // the place-holder's text, once the menu has been updated
};
