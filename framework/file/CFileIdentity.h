#pragma once

#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Who a file belongs to and who may do what with it, apart from its bytes:
// owner, group, mode bits and every extended attribute that can be read
// (the POSIX access list, system.posix_acl_access, is one). A save that
// replaces a file by a new one carries this over first, and replaces the
// file only when the new one took all of it.
class CFileIdentity
{
public:
    // The identity of the open file fd, whose status is st. False when an
    // attribute cannot be read: a file made from it would lack that one.
    bool Read(int fd, const struct stat& st);

    // Gives the open file fd this identity as far as this process may: the
    // owner and group first (a change of owner clears set-id bits), then the
    // attributes, both adding the missing and removing those it has besides
    // (a folder's default access list gives a new file one), and the mode
    // bits last. Their group bits are the access list's mask, so the mode
    // leaves the list as it was set. An attribute named strOwn belongs to fd
    // alone and is left, and is no part of the identity. True when fd then
    // has all of the identity.
    bool ApplyTo(int fd, const std::string& strOwn = {}) const;

    // Whether the open file fd has exactly this identity (strOwn aside).
    bool IsHeldBy(int fd, const std::string& strOwn = {}) const;

private:
    using Attributes = std::map<std::string, std::string>;
    // The attributes of fd, names with their values; false when they cannot
    // all be read. A file system without attributes has none, and clears
    // bSupported.
    static bool ReadAttributes(int fd, Attributes& attributes, bool& bSupported);

    uid_t m_nOwner = 0;
    gid_t m_nGroup = 0;
    mode_t m_nMode = 0;
    Attributes m_attributes;
    bool m_bAttributesSupported = true;
};
