#include "framework/file/CFileIdentity.h"

#include "framework/file/COsCalls.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace
{
constexpr mode_t kModeBits = 07777;

// The whole value of a query that first tells its size, asked again while
// the value grows between the two calls. fnQuery(nullptr, 0) gives the size.
template <class F> bool QueryAll(F fnQuery, std::string& strValue)
{
    for (int nTry = 0; nTry < 8; ++nTry)
    {
        const ssize_t nSize = fnQuery(nullptr, 0);
        if (nSize < 0)
            return false;
        strValue.assign(static_cast<std::size_t>(nSize), '\0');
        if (nSize == 0)
            return true;
        const ssize_t nRead = fnQuery(strValue.data(), strValue.size());
        if (nRead >= 0)
        {
            strValue.resize(static_cast<std::size_t>(nRead));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    errno = ERANGE;
    return false;
}
} // namespace

bool CFileIdentity::ReadAttributes(int fd, Attributes& attributes, bool& bSupported)
{
    COsCalls& os = AfxGetOsCalls();
    attributes.clear();
    bSupported = true;
    std::string strNames;
    if (!QueryAll([&](char* pList, std::size_t nSize) { return os.Flistxattr(fd, pList, nSize); },
                  strNames))
    {
        bSupported = false;
        return errno == ENOTSUP;
    }
    for (std::size_t nAt = 0; nAt < strNames.size();)
    {
        const std::string strName = strNames.c_str() + nAt;
        nAt += strName.size() + 1;
        if (strName.empty())
            continue;
        std::string strValue;
        // Even one that went since the list was read fails the whole: the
        // list can no longer be trusted.
        if (!QueryAll([&](char* pValue, std::size_t nSize)
                      { return os.Fgetxattr(fd, strName.c_str(), pValue, nSize); },
                      strValue))
            return false;
        attributes.emplace(strName, std::move(strValue));
    }
    return true;
}

bool CFileIdentity::Read(int fd, const struct stat& st)
{
    m_nOwner = st.st_uid;
    m_nGroup = st.st_gid;
    m_nMode = st.st_mode & kModeBits;
    return ReadAttributes(fd, m_attributes, m_bAttributesSupported);
}

bool CFileIdentity::ApplyTo(int fd, const std::string& strOwn) const
{
    COsCalls& os = AfxGetOsCalls();
    // Always asked for: a folder with the set-group-id bit gives a new file
    // the folder's group, whatever the original's is.
    if (os.Fchown(fd, m_nOwner, m_nGroup) != 0)
        os.Fchown(fd, static_cast<uid_t>(-1), m_nGroup);

    Attributes current;
    bool bSupported = true;
    ReadAttributes(fd, current, bSupported);
    for (const auto& [strName, strValue] : current)
    {
        if (strName != strOwn && m_attributes.count(strName) == 0)
            os.Fremovexattr(fd, strName.c_str());
    }
    for (const auto& [strName, strValue] : m_attributes)
    {
        if (strName == strOwn)
            continue;
        auto it = current.find(strName);
        if (it == current.end() || it->second != strValue)
            os.Fsetxattr(fd, strName.c_str(), strValue.data(), strValue.size(), 0);
    }
    os.Fchmod(fd, m_nMode);
    return IsHeldBy(fd, strOwn);
}

bool CFileIdentity::IsHeldBy(int fd, const std::string& strOwn) const
{
    COsCalls& os = AfxGetOsCalls();
    struct stat st
    {
    };
    if (os.Fstat(fd, &st) != 0 || st.st_uid != m_nOwner || st.st_gid != m_nGroup ||
        (st.st_mode & kModeBits) != m_nMode)
        return false;
    // A file system without attributes has them for neither file; one that
    // has them for the copy may have had them for the original too.
    Attributes current;
    bool bSupported = true;
    if (!ReadAttributes(fd, current, bSupported) || bSupported != m_bAttributesSupported)
        return false;
    // A mark that an interrupted save left on the original is no part of it.
    Attributes wanted = m_attributes;
    current.erase(strOwn);
    wanted.erase(strOwn);
    return current == wanted;
}
