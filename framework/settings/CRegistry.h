#pragma once

#include "framework/settings/CRegistryTree.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

// The per-user settings store: the keys under HKEY_CURRENT_USER, kept in one
// file, $XDG_CONFIG_HOME/<program name>/registry.reg (~/.config when unset;
// the name is AfxGetProgramNames().strName).
//
// A key is named by its path below HKEY_CURRENT_USER, components separated by
// backslashes: "software\Dolmi\Settings". Names compare ignoring ASCII case.
// The file is read again unless its status (device, inode, size, modification
// and change times) is the one this object last read it with, and either it
// was old enough then for any later write to change that status, or, for a
// read, it was read less than one file-time step ago: a start-up reads the
// file once, and a change always starts from the file as it is. Every change
// rewrites it whole and atomically, under an exclusive lock on
// "registry.reg.lock" beside it, so that running copies of the program
// neither tear it nor lose each other's keys. Only a regular file of at most
// kMaxFileSize bytes is read, and opening it never waits; anything else
// (a pipe, a device) is neither read nor replaced. A file that cannot be
// parsed or is too large is kept aside as "registry.reg.damaged-<time>" and
// the store starts empty; when the file is a symbolic link, the file it
// leads to is set aside and the link stays. A file of another user is read
// but never replaced by one of this user's. The first read under the lock
// removes the leftovers of interrupted writes. All file access goes through
// AfxGetOsCalls(). Failures are reported by the result alone; a change that
// the store refused says why through GetLastRefusal.
class CRegistry
{
public:
    using Value = CRegistryTree::Value;

    // No settings file of the program comes near this; a larger one is set
    // aside unread.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    // The per-user file, located afresh by every operation.
    CRegistry() = default;
    // The given file instead.
    explicit CRegistry(std::string strFilePath);

    // The per-user file's path; empty when no home folder is known.
    static std::string GetUserFilePath();
    std::string GetFilePath() const;

    // Whether the key exists.
    bool OpenKey(const std::string& strKey) const;
    // Creates the key and every missing component above it; whether it exists
    // afterwards.
    bool CreateKey(const std::string& strKey);
    // The value's type and bytes; nothing when the key or the value is missing.
    std::optional<Value> QueryValue(const std::string& strKey, const std::string& strName) const;
    // Sets a value (the empty name is the key's unnamed value) of an existing key.
    bool SetValue(const std::string& strKey, const std::string& strName, const Value& value);
    bool DeleteValue(const std::string& strKey, const std::string& strName);
    // Deletes the key with its values, but only when it has no sub-keys.
    bool DeleteKey(const std::string& strKey);
    // In one change, what DeleteKey and then CreateKey and SetValue for each
    // of the values leave: the keys above it are created; a key without
    // sub-keys ends up holding exactly these values, in this order, or is
    // gone when there are none; a key with sub-keys is kept and these values
    // are set in it. The file is rewritten only when this changes it.
    bool ReplaceKey(const std::string& strKey,
                    const std::vector<std::pair<std::string, Value>>& values);
    // Deletes the key with all its sub-keys and values.
    bool DeleteKeyTree(const std::string& strKey);
    // The names of the key's sub-keys; nothing when the key is missing.
    std::optional<std::vector<std::string>> EnumSubKeys(const std::string& strKey) const;
    bool HasSubKeys(const std::string& strKey) const;

    // Holds the store's lock from construction to destruction, so that the
    // operations made meanwhile reach other processes as one change: no
    // other process reads or writes the file between them. This process's
    // operations on the same file go on under it; batches nest. Without a
    // lock (a folder that cannot be made or written) it holds nothing and
    // each operation fends for itself.
    class CBatch
    {
    public:
        explicit CBatch(const CRegistry& registry);
        ~CBatch();
        CBatch(const CBatch&) = delete;
        CBatch& operator=(const CBatch&) = delete;

    private:
        bool m_bOwner = false; // this batch took the lock, not an outer one
    };

    // Why the last change of this object was not written, where the store
    // refused it rather than failed.
    enum class Refusal
    {
        None,
        OtherOwner, // the file belongs to another user
    };
    Refusal GetLastRefusal() const { return m_eLastRefusal; }

    // A REG_SZ value: the text and its terminating null.
    static Value MakeString(const std::string& strText);
    // A REG_DWORD value: four bytes, least significant first.
    static Value MakeDword(UINT nValue);

private:
    // Reads the tree under the lock and hands it to fnRead; false when the
    // file could not be read.
    bool Read(const std::function<void(const CRegistryTree&)>& fnRead) const;
    // Reads the tree under the lock and lets fnChange change it; fnChange
    // returns false when the operation fails, and the file is rewritten only
    // when the tree changed. Returns fnChange's answer, or false when the file
    // could not be read or written. fnHolds, when given, tells from the tree
    // as read that the change would leave it as it is (then fnChange is not
    // run, and the answer is true).
    bool Change(const std::function<bool(CRegistryTree&)>& fnChange,
                const std::function<bool(const CRegistryTree&)>& fnHolds = {});

    // The tree last read or written and the file status it was taken with.
    struct Snapshot
    {
        std::string strFilePath;
        dev_t dev;
        ino_t ino;
        off_t size;
        timespec mtime;
        timespec ctime;
        bool bSettled;   // the status is sure to change with any later write
        timespec tmRead; // taken before the status
        // The batch that held the lock when it was taken, or 0: while that
        // batch lasts, nobody else can have changed the file.
        unsigned long nHold;
        CRegistryTree tree;
    };
    enum class Use
    {
        Read,
        Change,
    };
    // Whether st is the status of the snapshot's file.
    bool IsSnapshotOf(const std::string& strFilePath, const struct stat& st) const;
    // Whether the snapshot may stand for the file of status st now.
    bool IsTrusted(const std::string& strFilePath, const struct stat& st, Use eUse,
                   const timespec& tmNow) const;
    // Keeps tree as the content of the file of status st, taken after tmBefore.
    void KeepSnapshot(const std::string& strFilePath, const struct stat& st,
                      const timespec& tmBefore, CRegistryTree tree) const;
    // Reads the file into tree, then keeps it as the snapshot when pStat (the
    // file's status taken after tmBefore, or null) can vouch for it: a copy,
    // or with bMoveOut the tree itself (tree is then left empty). Holds the
    // lock; the first time, removes stale temporary files first.
    bool LoadAndKeep(const std::string& strFilePath, const struct stat* pStat,
                     const timespec& tmBefore, CRegistryTree& tree, bool bMoveOut) const;

    std::string m_strFilePath; // empty: the per-user file
    // Shared by copies, which all read the same file; never changed in place.
    mutable std::shared_ptr<const Snapshot> m_pSnapshot;
    mutable bool m_bTidied = false; // stale temporary files looked for
    Refusal m_eLastRefusal = Refusal::None;
};
