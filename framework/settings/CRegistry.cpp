#include "framework/settings/CRegistry.h"

#include "framework/core/CProgramNames.h"
#include "framework/file/AfxPath.h"
#include "framework/file/COsCalls.h"
#include "framework/settings/AfxRegistryFile.h"
#include "framework/settings/AfxRegistryLock.h"

#include <cerrno>
#include <ctime>
#include <sys/stat.h>
#include <time.h>

using namespace AfxRegistryFile;

namespace
{

constexpr const char* kRootKey = "HKEY_CURRENT_USER";

// The path of a key below HKEY_CURRENT_USER as tree components.
std::optional<std::vector<std::string>> TreePath(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = CRegistryTree::SplitPath(strKey);
    // A path that SplitPath refuses stays empty, and the operations then fail before touching the
    // file. Otherwise the root goes in front: "software\Dolmi" becomes HKEY_CURRENT_USER,
    // software, Dolmi.
    if (path)
        path->insert(path->begin(), kRootKey);
    return path;
}

} // namespace

CRegistry::CRegistry(std::string strFilePath) : m_strFilePath(std::move(strFilePath)) {}

std::string CRegistry::GetUserFilePath()
{
    const std::string strConfig = AfxGetUserBaseFolder("XDG_CONFIG_HOME", ".config");
    if (strConfig.empty())
        return {};
    return strConfig + "/" + AfxGetProgramNames().strName + "/registry.reg";
}

std::string CRegistry::GetFilePath() const
{
    return m_strFilePath.empty() ? GetUserFilePath() : m_strFilePath;
}

bool CRegistry::IsSnapshotOf(const std::string& strFilePath, const struct stat& st) const
{
    // The path is compared as well because the per-user path is worked out anew each time and may
    // change with the environment.
    return m_pSnapshot != nullptr && m_pSnapshot->strFilePath == strFilePath &&
           m_pSnapshot->dev == st.st_dev && m_pSnapshot->ino == st.st_ino &&
           m_pSnapshot->size == st.st_size && SameTime(m_pSnapshot->mtime, st.st_mtim) &&
           SameTime(m_pSnapshot->ctime, st.st_ctim);
}

// Decides in falling order of certainty: a different status rules the snapshot out, a settled one
// or one from the batch still in force serves any use, and a merely recent one serves reads. With
// the step of 2 seconds, a tree read at 10.0 still serves a read at 11.9, but not one at 12.0. The
// test against 0 matters because 0 means no batch: two moments without a batch would otherwise
// look like the same hold.
bool CRegistry::IsTrusted(const std::string& strFilePath, const struct stat& st, Use eUse,
                          const timespec& tmNow) const
{
    if (!IsSnapshotOf(strFilePath, st))
        return false;
    // Nobody else has written the file while the lock has been held since
    // the snapshot was taken.
    if (m_pSnapshot->bSettled ||
        (m_pSnapshot->nHold != 0 && m_pSnapshot->nHold == CurrentHold(strFilePath)))
        return true;
    // A young file may have been rewritten since within the same time
    // step: a change must read it again, a read may take what was read
    // this moment ago.
    return eUse == Use::Read && SecondsBefore(tmNow, kFileTimeStepSeconds) < m_pSnapshot->tmRead;
}

void CRegistry::KeepSnapshot(const std::string& strFilePath, const struct stat& st,
                             const timespec& tmBefore, CRegistryTree tree) const
{
    m_pSnapshot = std::make_shared<const Snapshot>(
        Snapshot{strFilePath, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim,
                 IsSettled(st, tmBefore), tmBefore, CurrentHold(strFilePath), std::move(tree)});
}

bool CRegistry::LoadAndKeep(const std::string& strFilePath, const struct stat* pStat,
                            const timespec& tmBefore, CRegistryTree& tree, bool bMoveOut) const
{
    if (!m_bTidied)
    {
        m_bTidied = true;
        RemoveStaleTemporaries(StoreTarget(strFilePath));
    }
    bool bSetAside = false;
    if (!LoadTree(strFilePath, pStat, tree, bSetAside))
    {
        m_pSnapshot.reset();
        return false;
    }
    // The status was taken before the read, so the tree is never older than
    // the version it is kept for.
    if (pStat != nullptr && !bSetAside)
        KeepSnapshot(strFilePath, *pStat, tmBefore, bMoveOut ? std::move(tree) : tree);
    else
        m_pSnapshot.reset();
    return true;
}

bool CRegistry::Read(const std::function<void(const CRegistryTree&)>& fnRead) const
{
    COsCalls& os = AfxGetOsCalls();
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty())
        return false;
    const timespec tmBefore = Now();
    struct stat stFile;
    const bool bStat = os.Stat(strFilePath.c_str(), &stFile) == 0;
    if (bStat && IsTrusted(strFilePath, stFile, Use::Read, tmBefore))
    {
        fnRead(m_pSnapshot->tree);
        return true;
    }
    struct stat st;
    if (!bStat && os.Stat(AfxGetFolder(strFilePath).c_str(), &st) != 0)
    {
        // No folder yet: nothing has been stored.
        if (errno != ENOENT)
            return false;
        fnRead(CRegistryTree());
        return true;
    }
    // Without a lock (a folder this process may not write) the file is read
    // unlocked: writers replace it by renaming, so a read sees one whole version.
    CStoreLock lock(strFilePath);
    // A tree kept as the snapshot is read there, not copied.
    CRegistryTree tree;
    if (!LoadAndKeep(strFilePath, bStat ? &stFile : nullptr, tmBefore, tree, true))
        return false;
    fnRead(m_pSnapshot != nullptr ? m_pSnapshot->tree : tree);
    return true;
}

bool CRegistry::Change(const std::function<bool(CRegistryTree&)>& fnChange,
                       const std::function<bool(const CRegistryTree&)>& fnHolds)
{
    COsCalls& os = AfxGetOsCalls();
    m_eLastRefusal = Refusal::None;
    std::string strFilePath = GetFilePath();
    if (strFilePath.empty() || !MakeFolders(AfxGetFolder(strFilePath)))
        return false;
    CStoreLock lock(strFilePath);
    if (!lock.IsHeld())
        return false;
    const timespec tmBefore = Now();
    struct stat stFile;
    const bool bStat = os.Stat(strFilePath.c_str(), &stFile) == 0;
    // The tree as the file holds it stays in the snapshot (or, where none
    // can be kept, in a copy of its own), and the change works on a copy.
    CRegistryTree tree;
    if (!(bStat && IsTrusted(strFilePath, stFile, Use::Change, tmBefore)) &&
        !LoadAndKeep(strFilePath, bStat ? &stFile : nullptr, tmBefore, tree, true))
        return false;
    std::shared_ptr<const Snapshot> pBefore = m_pSnapshot;
    if (fnHolds && fnHolds(pBefore != nullptr ? pBefore->tree : tree))
        return true;
    std::optional<CRegistryTree> before;
    if (pBefore != nullptr)
        tree = pBefore->tree;
    else
        before = tree;
    if (!fnChange(tree))
        return false;
    if (tree == (pBefore != nullptr ? pBefore->tree : *before))
        return true;
    m_pSnapshot.reset();
    const SaveResult eSaved = SaveTree(strFilePath, tree);
    if (eSaved == SaveResult::OtherOwner)
        m_eLastRefusal = Refusal::OtherOwner;
    if (eSaved != SaveResult::Saved)
        return false;
    // Still under the lock, the file in place is the one just written; being
    // new, it is never trusted by a change unread.
    const timespec tmAfter = Now();
    if (os.Stat(strFilePath.c_str(), &stFile) == 0)
        KeepSnapshot(strFilePath, stFile, tmAfter, std::move(tree));
    return true;
}

bool CRegistry::OpenKey(const std::string& strKey) const
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    bool bFound = false;
    // The order matters: bFound is looked at only after Read has run the callback.
    return path && Read([&](const CRegistryTree& tree) { bFound = tree.Find(*path) != nullptr; }) &&
           bFound;
}

bool CRegistry::CreateKey(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    if (!path)
        return false;
    // A key that the file holds as it was just read needs neither the lock
    // nor a read.
    const std::string strFilePath = GetFilePath();
    struct stat st;
    // Only a key that is found ends here; a missing key or an unusable snapshot goes on to Change,
    // which looks again under the lock.
    if (m_pSnapshot != nullptr && !strFilePath.empty() &&
        AfxGetOsCalls().Stat(strFilePath.c_str(), &st) == 0 &&
        IsTrusted(strFilePath, st, Use::Read, Now()) && m_pSnapshot->tree.Find(*path) != nullptr)
        return true;
    return Change(
        [&](CRegistryTree& tree)
        {
            tree.Create(*path);
            return true;
        });
}

std::optional<CRegistry::Value> CRegistry::QueryValue(const std::string& strKey,
                                                      const std::string& strName) const
{
    // The result stays empty for a bad path, an unreadable file, a missing key and a missing value
    // alike; the caller cannot tell them apart.
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    std::optional<Value> result;
    if (path)
    {
        Read(
            [&](const CRegistryTree& tree)
            {
                const CRegistryTree::Key* pKey = tree.Find(*path);
                const Value* pValue = pKey != nullptr ? pKey->FindValue(strName) : nullptr;
                if (pValue != nullptr)
                    result = *pValue;
            });
    }
    return result;
}

bool CRegistry::SetValue(const std::string& strKey, const std::string& strName, const Value& value)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    if (!path || !CRegistryTree::IsValidValueName(strName))
        return false;
    return Change(
        [&](CRegistryTree& tree)
        {
            // A missing key is a failure and is not created, so CreateKey has to come first.
            CRegistryTree::Key* pKey = tree.Find(*path);
            if (pKey == nullptr)
                return false;
            pKey->SetValue(strName, value);
            return true;
        });
}

bool CRegistry::DeleteValue(const std::string& strKey, const std::string& strName)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    return path && Change(
                       [&](CRegistryTree& tree)
                       {
                           CRegistryTree::Key* pKey = tree.Find(*path);
                           return pKey != nullptr && pKey->DeleteValue(strName);
                       });
}

bool CRegistry::DeleteKey(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    return path && Change(
                       [&](CRegistryTree& tree)
                       {
                           // Looked up and deleted within one Change, so no other process can add
                           // a sub-key between the test and the deletion.
                           const CRegistryTree::Key* pKey = tree.Find(*path);
                           return pKey != nullptr && pKey->GetSubKeys().empty() &&
                                  tree.Delete(*path);
                       });
}

bool CRegistry::ReplaceKey(const std::string& strKey,
                           const std::vector<std::pair<std::string, Value>>& values)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    if (!path || path->size() < 2)
        return false;
    for (const auto& [strName, value] : values)
    {
        if (!CRegistryTree::IsValidValueName(strName))
            return false;
    }
    // The exit step's list is most often the one stored: then the tree is
    // not copied to be changed. Only the plain cases are recognised; any
    // other goes through the change, which finds it unchanged all the same.
    auto holds = [&](const CRegistryTree& tree)
    {
        const CRegistryTree::Key* pKey = tree.Find(*path);
        if (values.empty())
            return pKey == nullptr &&
                   tree.Find(std::vector<std::string>(path->begin(), path->end() - 1)) != nullptr;
        return pKey != nullptr && pKey->GetSubKeys().empty() && pKey->GetName() == path->back() &&
               pKey->GetValues() == values;
    };
    return Change(
        [&](CRegistryTree& tree)
        {
            tree.Create(std::vector<std::string>(path->begin(), path->end() - 1));
            CRegistryTree::Key* pKey = tree.Find(*path);
            if (pKey != nullptr && pKey->GetSubKeys().empty())
            {
                if (values.empty())
                    return tree.Delete(*path);
                // Made again in place: the same content as a new key, and a
                // file that already holds it stays as it is.
                pKey->SetName(path->back());
                pKey->ClearValues();
            }
            if (values.empty())
                return true;
            CRegistryTree::Key& key = pKey != nullptr ? *pKey : tree.Create(*path);
            for (const auto& [strName, value] : values)
                key.SetValue(strName, value);
            return true;
        },
        holds);
}

bool CRegistry::DeleteKeyTree(const std::string& strKey)
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    return path && Change([&](CRegistryTree& tree) { return tree.Delete(*path); });
}

std::optional<std::vector<std::string>> CRegistry::EnumSubKeys(const std::string& strKey) const
{
    std::optional<std::vector<std::string>> path = TreePath(strKey);
    std::optional<std::vector<std::string>> names;
    if (path)
    {
        Read(
            [&](const CRegistryTree& tree)
            {
                if (const CRegistryTree::Key* pKey = tree.Find(*path))
                {
                    // Set as soon as the key is found, so a key without sub-keys gives an empty
                    // list and a missing key gives nothing.
                    names.emplace();
                    for (const CRegistryTree::Key& subKey : pKey->GetSubKeys())
                        names->push_back(subKey.GetName());
                }
            });
    }
    return names;
}

bool CRegistry::HasSubKeys(const std::string& strKey) const
{
    std::optional<std::vector<std::string>> names = EnumSubKeys(strKey);
    // False also when the key is missing or the file cannot be read, so false does not prove that
    // the key exists.
    return names && !names->empty();
}

CRegistry::Value CRegistry::MakeString(const std::string& strText)
{
    Value value{REG_SZ, std::vector<unsigned char>(strText.begin(), strText.end())};
    // The null is part of the stored bytes: "ab" takes three bytes and an empty text one.
    value.data.push_back(0);
    return value;
}

CRegistry::Value CRegistry::MakeDword(UINT nValue)
{
    Value value{REG_DWORD, {}};
    // Shifts by 0, 8, 16 and 24 bits, keeping the low byte each time, so the order does not depend
    // on the machine: 0x12345678 gives 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        value.data.push_back(static_cast<unsigned char>(nValue >> (8 * i)));
    return value;
}
