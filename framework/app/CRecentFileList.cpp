/*
 * Keeps a fixed number of path slots, most recent first, and moves them between the profile, the
 * File menu and the callers that open files. ReadList fills the slots and WriteList stores them;
 * in between, Add and Remove shift the names by one place so that used slots stay together at the
 * front. UpdateMenu relies on that, as it stops at the first empty slot, and gets each item's text
 * from GetDisplayName, which shortens long paths with AbbreviateName.
 */
#include "framework/app/CRecentFileList.h"

#include "framework/app/CProfile.h"
#include "framework/core/AfxString.h"
#include "framework/core/CCmdUI.h"
#include "framework/core/CMenu.h"
#include "framework/file/AfxPath.h"
#include "framework/file/CFileException.h"

#include <climits>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{

// Characters are counted as code points.
int CharacterCount(std::string_view str)
{
    return static_cast<int>(AfxCharCount(str));
}

// A single "&" in a menu text marks the access key, so "R&D.txt" has to be passed as "R&&D.txt" to
// show its ampersand.
std::string DoubleAmpersands(const std::string& str)
{
    std::string strOut;
    for (char c : str)
    {
        if (c == '&')
            strOut += '&';
        strOut += c;
    }
    return strOut;
}

// The menu number's prefix; the digit after "&" is the item's access key.
std::string NumberPrefix(UINT nNumber)
{
    // Item 10 uses its 0 as access key, because 1 already belongs to the first item; higher
    // numbers get no access key.
    char szPrefix[16];
    if (nNumber <= 9)
        std::snprintf(szPrefix, sizeof szPrefix, "&%u ", nNumber);
    else if (nNumber == 10)
        std::snprintf(szPrefix, sizeof szPrefix, "1&0 ");
    else
        std::snprintf(szPrefix, sizeof szPrefix, "%u ", nNumber);
    return szPrefix;
}

} // namespace

CRecentFileList::CRecentFileList(CProfile& profile, UINT nStart, const std::string& strSection,
                                 const std::string& strEntryFormat, int nSize,
                                 int nMaxDisplayLength)
    : m_profile(profile), m_nSize(nSize), m_arrNames(static_cast<std::size_t>(nSize)),
      m_strSectionName(strSection), m_strEntryFormat(strEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDisplayLength)
{
    // Add and UpdateMenu use the first slot without checking that it exists, so an empty list must
    // not be constructed.
    if (nSize <= 0)
        throw std::invalid_argument("CRecentFileList: the list needs at least one entry");
}

const std::string& CRecentFileList::operator[](int nIndex) const
{
    // The cast turns a negative index into a huge one, so at() throws std::out_of_range for it as
    // well.
    return m_arrNames.at(static_cast<std::size_t>(nIndex));
}

std::string CRecentFileList::EntryName(int nIndex) const
{
    std::string strName = m_strEntryFormat;
    std::size_t nPos = strName.find("%d");
    // Index 0 with the format "File%d" gives "File1". A format without "%d" would give every slot
    // the same name.
    if (nPos != std::string::npos)
        strName.replace(nPos, 2, std::to_string(nIndex + 1));
    return strName;
}

void CRecentFileList::Add(const std::string& strPathName)
{
    std::string strFullPath;
    // Checked before any slot is touched, so the list is unchanged when the exception is raised.
    if (AfxIsPathTooLong(strPathName) || !AfxFullPath(strFullPath, strPathName))
        AfxThrowFileException(CFileException::badPath, -1, strPathName);

    // The last slot is the starting value because it is overwritten whether it matches or not. In
    // a list A B C D, adding C finds slot 2 and gives C A B D; adding E finds nothing and gives E
    // A B C.
    int nMatch = m_nSize - 1;
    for (int i = 0; i < m_nSize - 1; ++i)
    {
        if (AfxComparePath(m_arrNames[static_cast<std::size_t>(i)], strFullPath))
        {
            nMatch = i;
            break;
        }
    }
    // Runs from the back to the front, so that each name is copied on before its slot is
    // overwritten.
    for (int i = nMatch; i > 0; --i)
        m_arrNames[static_cast<std::size_t>(i)] = m_arrNames[static_cast<std::size_t>(i - 1)];
    m_arrNames[0] = strFullPath;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        throw std::out_of_range("CRecentFileList::Remove: no such entry");
    // The gap is closed at once, since an empty slot in the middle would hide the entries after it
    // from the menu.
    for (int i = nIndex; i < m_nSize - 1; ++i)
        m_arrNames[static_cast<std::size_t>(i)] = m_arrNames[static_cast<std::size_t>(i + 1)];
    m_arrNames[static_cast<std::size_t>(m_nSize - 1)].clear();
}

std::string CRecentFileList::AbbreviateName(const std::string& strPath, int nMaxLength)
{
    if (CharacterCount(strPath) <= nMaxLength)
        return strPath;

    std::size_t nNameStart = strPath.rfind('/');
    nNameStart = nNameStart == std::string::npos ? 0 : nNameStart + 1;
    std::string strName = strPath.substr(nNameStart);
    int nNameLength = CharacterCount(strName);
    if (nNameLength > nMaxLength)
        return strName;

    // The volume part is the root and the first folder; it ends at the
    // separator after that folder (at the root's own separator when the file
    // lies in the root).
    std::size_t nRoot = strPath.starts_with('/') ? 1 : 0;
    std::size_t nVolumeEnd = nNameStart > nRoot ? strPath.find('/', nRoot) : 0;
    int nVolumeLength = CharacterCount(std::string_view(strPath).substr(0, nVolumeEnd));
    // The shortest form is the volume part, "/...", a "/" and the name, hence the 5. Once this
    // fits, the loop below ends at the last separator at the latest, and its search cannot run off
    // the path.
    if (nVolumeLength + 5 + nNameLength > nMaxLength)
        return strName;

    // Folders are dropped from the left until the rest fits. With a limit of 30,
    // "/home/ann/projects/docs/report.txt" (34 characters) has the volume "/home"; the rest from
    // "/ann" makes 38, from "/projects" 34, from "/docs" 25, which gives
    // "/home/.../docs/report.txt".
    std::size_t nRest = nVolumeEnd;
    while (nVolumeLength + 4 + CharacterCount(std::string_view(strPath).substr(nRest)) > nMaxLength)
        nRest = strPath.find('/', nRest + 1);
    return strPath.substr(0, nVolumeEnd) + "/..." + strPath.substr(nRest);
}

bool CRecentFileList::GetDisplayName(std::string& strName, int nIndex,
                                     const std::string& strCurDir) const
{
    const std::string& strPath = m_arrNames.at(static_cast<std::size_t>(nIndex));
    if (strPath.empty())
        return false;

    std::size_t nNameStart = strPath.rfind('/');
    nNameStart = nNameStart == std::string::npos ? 0 : nNameStart + 1;
    std::string strFolder = strPath.substr(0, nNameStart);
    std::string strTitle = AfxGetFileTitle(strPath);
    // Both folders end in "/", so they are compared whole: with "/home/ann/" current, a file in
    // "/home/ann/docs/" still shows its path.
    if (nNameStart == strCurDir.size() && AfxComparePath(strFolder, strCurDir))
        strName = strTitle;
    else
        strName = AbbreviateName(strFolder + strTitle, m_nMaxDisplayLength);
    return true;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    // Kept from the first update on, because the place-holder is deleted below and its text is
    // needed again if the list becomes empty.
    if (m_strOriginal.empty() && pCmdUI->m_pMenu != nullptr)
        m_strOriginal = pCmdUI->m_pMenu->GetMenuString(pCmdUI->m_nID, MF_BYCOMMAND);

    if (m_arrNames[0].empty())
    {
        if (!m_strOriginal.empty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(false);
        return;
    }
    if (pCmdUI->m_pMenu == nullptr)
        return;

    CMenu* pMenu = pCmdUI->m_pMenu;
    // Deletes the IDs of all slots, not just the used ones, so that items from an earlier, longer
    // list go too. The m_nSize IDs from the place-holder's on must therefore belong to this list
    // alone.
    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);

    // Files in the current folder show their bare names; without a current
    // folder (it was removed) every entry shows its path.
    char szCurDir[PATH_MAX];
    std::string strCurDir;
    if (::getcwd(szCurDir, sizeof szCurDir) != nullptr)
    {
        strCurDir = szCurDir;
        if (!strCurDir.ends_with('/'))
            strCurDir += '/';
    }

    UINT nFirstID = pCmdUI->m_nID;
    for (int i = 0; i < m_nSize; ++i)
    {
        std::string strName;
        if (!GetDisplayName(strName, i, strCurDir))
            break;
        UINT nNumber = (m_nStart + static_cast<UINT>(i) + 1) % 16;
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION,
                          nFirstID + static_cast<UINT>(i),
                          NumberPrefix(nNumber) + DoubleAmpersands(strName));
    }

    // The caller's loop over the menu goes on after the last inserted item.
    --pCmdUI->m_nIndex;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = true;
}

void CRecentFileList::ReadList()
{
    for (int i = 0; i < m_nSize; ++i)
        m_arrNames[static_cast<std::size_t>(i)] =
            m_profile.GetProfileString(m_strSectionName, EntryName(i), std::string());
}

void CRecentFileList::WriteList()
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < m_nSize; ++i)
    {
        const std::string& strPath = m_arrNames[static_cast<std::size_t>(i)];
        // An entry is stored under its own slot number, not under a running count: with slots 0
        // and 2 filled, "File%d" gives File1 and File3.
        if (!strPath.empty())
            entries.emplace_back(EntryName(i), strPath);
    }
    m_profile.WriteProfileSection(m_strSectionName, entries);
}
