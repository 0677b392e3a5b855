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
// file, $XDG_CONFIG_HOME/dolmi/registry.reg (~/.config when unset).
//
// A key is named by its path below HKEY_CURRENT_USER, components separated by
// backslashes: "software\Dolmi\Settings". Names compare ignoring ASCII case.
// Every operation sees the file as it is now: it reads the file again unless
// the file's status (device, inode, size, modification and change times) is
// the one this object last read it with and was old enough then for any later
// write to change it. Every change rewrites it whole and
// atomically, under an exclusive lock on "registry.reg.lock" beside it, so
// that running copies of the program neither tear it nor lose each other's
// keys. A file that cannot be parsed is kept aside as
// "registry.reg.damaged-<time>" and the store starts empty. Failures are
// reported by the result alone.
class CRegistry
{
public:
    using Value = CRegistryTree::Value;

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
    // could not be read or written.
    bool Change(const std::function<bool(CRegistryTree&)>& fnChange);

    // The tree last read and the file status it was read with.
    struct Snapshot
    {
        std::string strFilePath;
        dev_t dev;
        ino_t ino;
        off_t size;
        timespec mtime;
        timespec ctime;
        CRegistryTree tree;
    };
    // Whether st is the status of the snapshot's file.
    bool IsSnapshotOf(const std::string& strFilePath, const struct stat& st) const;
    // Keeps tree as the file's content when its status st, taken after
    // tmBefore, is sure to change with any later write; forgets it otherwise.
    void KeepSnapshot(const std::string& strFilePath, const struct stat& st,
                      const timespec& tmBefore, const CRegistryTree& tree) const;
    // Reads the file into tree, then keeps it as the snapshot when pStat (the
    // file's status taken after tmBefore, or null) can vouch for it.
    bool LoadAndKeep(const std::string& strFilePath, const struct stat* pStat,
                     const timespec& tmBefore, CRegistryTree& tree) const;

    std::string m_strFilePath; // empty: the per-user file
    // Shared by copies, which all read the same file; never changed in place.
    mutable std::shared_ptr<const Snapshot> m_pSnapshot;
};
