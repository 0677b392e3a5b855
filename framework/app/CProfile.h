#pragma once

#include "framework/core/AfxTypes.h"
#include "framework/settings/CRegistry.h"

#include <string>
#include <utility>
#include <vector>

// The application's stored settings in registry mode: sections are keys under
// HKEY_CURRENT_USER\software\<registry key>\<profile name>, entries are their
// values. Every read and write opens the keys afresh and creates the missing
// ones, so a read creates the section key too. Failures are silent: a read
// gives its default, a write is dropped and returns false.
class CProfile
{
public:
    // Settings in the per-user store; in the given one for tests.
    CProfile() = default;
    explicit CProfile(CRegistry registry);

    // Switches to registry mode: the settings live under the key text, in the
    // key named by the profile name (the application name).
    void SetRegistryKey(const std::string& strRegistryKey, const std::string& strProfileName);
    // "software\<registry key>\<profile name>"; empty before SetRegistryKey.
    std::string GetAppKeyPath() const;

    // The text up to the value's first null character; a value of any type.
    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault = {});
    // Stored as REG_SZ with its terminating null.
    bool WriteProfileString(const std::string& strSection, const std::string& strEntry,
                            const std::string& strValue);
    // Deletes one entry of the section.
    bool DeleteProfileEntry(const std::string& strSection, const std::string& strEntry);
    // Deletes the section key with all its values.
    bool DeleteSection(const std::string& strSection);
    // DeleteSection, then WriteProfileString for each entry, as one change of
    // the store: rewritten once, and not at all when the section holds these
    // entries already. With no entries, no section key is left.
    bool WriteProfileSection(const std::string& strSection,
                             const std::vector<std::pair<std::string, std::string>>& entries);
    // The value's bytes, least significant first, when it has at most four;
    // otherwise the default. A value of any type.
    UINT GetProfileInt(const std::string& strSection, const std::string& strEntry, int nDefault);
    // Stored as REG_DWORD.
    bool WriteProfileInt(const std::string& strSection, const std::string& strEntry, int nValue);

    // Unregistration: deletes the application key with everything in it, and
    // then the registry key's own key when no sub-key is left in it.
    void Unregister();

    // Whether a user policy value under
    // HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Policies\<strPolicyKey>
    // is set: a REG_DWORD other than 0. Values of other types are ignored.
    bool IsPolicySet(const std::string& strPolicyKey, const std::string& strValueName) const;
    // The Explorer policy that turns the recent-file list off.
    bool IsNoRecentDocsHistory() const;

    CRegistry& GetRegistry() { return m_registry; }

private:
    // Opens, creating them when missing, the keys down to the section; its
    // path, or empty when that failed or no registry key is set.
    std::string OpenSectionKey(const std::string& strSection);

    CRegistry m_registry;
    std::string m_strRegistryKey;
    std::string m_strProfileName;
};
