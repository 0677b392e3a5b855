/*
 * Maps the sections and entries of the application's settings to registry keys and values. The
 * calls for a single entry go through OpenSectionKey, which builds the path from the two names
 * given to SetRegistryKey and creates the key. An empty path stands for "nowhere to store"
 * throughout: reads then give their default, writes and deletions return false. Whole-section
 * calls and Unregister start from GetAppKeyPath instead, and the policy queries use a fixed path
 * of their own.
 */
#include "framework/app/CProfile.h"

#include <algorithm>

namespace
{

constexpr const char* kSoftwareKey = "software";
constexpr const char* kPoliciesKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\";

} // namespace

CProfile::CProfile(CRegistry registry) : m_registry(std::move(registry)) {}

void CProfile::SetRegistryKey(const std::string& strRegistryKey, const std::string& strProfileName)
{
    m_strRegistryKey = strRegistryKey;
    m_strProfileName = strProfileName;
}

std::string CProfile::GetAppKeyPath() const
{
    // Both names are needed: with an empty profile name the path would end in a backslash, and
    // Unregister would pass on a path that does not name the application's own key.
    if (m_strRegistryKey.empty() || m_strProfileName.empty())
        return {};
    return std::string(kSoftwareKey) + "\\" + m_strRegistryKey + "\\" + m_strProfileName;
}

std::string CProfile::OpenSectionKey(const std::string& strSection)
{
    std::string strAppKey = GetAppKeyPath();
    if (strAppKey.empty())
        return {};
    std::string strSectionKey = strAppKey + "\\" + strSection;
    return m_registry.CreateKey(strSectionKey) ? strSectionKey : std::string();
}

std::string CProfile::GetProfileString(const std::string& strSection, const std::string& strEntry,
                                       const std::string& strDefault)
{
    std::string strKey = OpenSectionKey(strSection);
    if (strKey.empty())
        return strDefault;
    std::optional<CRegistry::Value> value = m_registry.QueryValue(strKey, strEntry);
    // Only a missing value gives the default; a stored empty text comes back as empty.
    if (!value)
        return strDefault;
    // The stored terminating null must not become part of the result. Data without any null is
    // taken whole.
    auto itEnd = std::find(value->data.begin(), value->data.end(), 0);
    return std::string(value->data.begin(), itEnd);
}

bool CProfile::WriteProfileString(const std::string& strSection, const std::string& strEntry,
                                  const std::string& strValue)
{
    std::string strKey = OpenSectionKey(strSection);
    return !strKey.empty() &&
           m_registry.SetValue(strKey, strEntry, CRegistry::MakeString(strValue));
}

bool CProfile::DeleteProfileEntry(const std::string& strSection, const std::string& strEntry)
{
    std::string strKey = OpenSectionKey(strSection);
    return !strKey.empty() && m_registry.DeleteValue(strKey, strEntry);
}

bool CProfile::DeleteSection(const std::string& strSection)
{
    std::string strAppKey = GetAppKeyPath();
    if (strAppKey.empty() || !m_registry.CreateKey(strAppKey))
        return false;
    return m_registry.DeleteKey(strAppKey + "\\" + strSection);
}

bool CProfile::WriteProfileSection(const std::string& strSection,
                                   const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string strAppKey = GetAppKeyPath();
    if (strAppKey.empty())
        return false;
    std::vector<std::pair<std::string, CRegistry::Value>> values;
    values.reserve(entries.size());
    for (const auto& [strEntry, strValue] : entries)
        values.emplace_back(strEntry, CRegistry::MakeString(strValue));
    return m_registry.ReplaceKey(strAppKey + "\\" + strSection, values);
}

UINT CProfile::GetProfileInt(const std::string& strSection, const std::string& strEntry,
                             int nDefault)
{
    std::string strKey = OpenSectionKey(strSection);
    if (strKey.empty())
        return static_cast<UINT>(nDefault);
    std::optional<CRegistry::Value> value = m_registry.QueryValue(strKey, strEntry);
    // Longer data gives the default, which also keeps the shift below at 24 bits or less. Empty
    // data passes this test and yields 0.
    if (!value || value->data.size() > 4)
        return static_cast<UINT>(nDefault);
    UINT nValue = 0;
    // The bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 44 + 256 = 300.
    for (std::size_t i = 0; i < value->data.size(); ++i)
        nValue |= static_cast<UINT>(value->data[i]) << (8 * i);
    return nValue;
}

bool CProfile::WriteProfileInt(const std::string& strSection, const std::string& strEntry,
                               int nValue)
{
    std::string strKey = OpenSectionKey(strSection);
    // A negative number is stored as its unsigned bit pattern, -1 as 0xFFFFFFFF; the reader gets
    // it back by casting the result of GetProfileInt to int.
    return !strKey.empty() &&
           m_registry.SetValue(strKey, strEntry, CRegistry::MakeDword(static_cast<UINT>(nValue)));
}

void CProfile::Unregister()
{
    std::string strAppKey = GetAppKeyPath();
    if (strAppKey.empty())
        return;
    // The application key has to go first: while it exists, the key above it still has a sub-key
    // and would be kept.
    m_registry.DeleteKeyTree(strAppKey);
    // Deleted only when no other application's key is left in it.
    m_registry.DeleteKey(std::string(kSoftwareKey) + "\\" + m_strRegistryKey);
}

bool CProfile::IsPolicySet(const std::string& strPolicyKey, const std::string& strValueName) const
{
    // Queried directly and not through OpenSectionKey, so the question works before SetRegistryKey
    // and asks for no key to be created.
    std::optional<CRegistry::Value> value =
        m_registry.QueryValue(kPoliciesKey + strPolicyKey, strValueName);
    // One byte other than 0 makes the whole number other than 0, so the bytes need not be put
    // together.
    return value && value->nType == REG_DWORD && value->data.size() == 4 &&
           std::any_of(value->data.begin(), value->data.end(),
                       [](unsigned char c) { return c != 0; });
}

bool CProfile::IsNoRecentDocsHistory() const
{
    return IsPolicySet("Explorer", "NoRecentDocsHistory");
}
