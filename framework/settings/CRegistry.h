#pragma once

#include "framework/settings/CRegistryTree.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The per-user settings store: the keys under HKEY_CURRENT_USER, kept in one
// file, $XDG_CONFIG_HOME/dolmi/registry.reg (~/.config when unset).
//
// A key is named by its path below HKEY_CURRENT_USER, components separated by
// backslashes: "software\Dolmi\Settings". Names compare ignoring ASCII case.
// Every operation reads the file afresh; every change rewrites it whole and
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
    // Deletes the key with all its sub-keys and values.
    bool DeleteKeyTree(const std::string& strKey);
    // The names of the key's sub-keys; nothing when the key is missing.
    std::optional<std::vector<std::string>> EnumSubKeys(const std::string& strKey) const;
    bool HasSubKeys(const std::string& strKey) const;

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

    std::string m_strFilePath; // empty: the per-user file
};
