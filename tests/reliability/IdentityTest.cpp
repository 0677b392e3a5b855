// A save keeps the file what it was: on real files with an access list, an
// attribute, a second hard link, another owner, a sticky folder, a folder
// the user may not write and a mount point, on the machine's file system
// and on a small memory file system, also when that one is full. After each
// save every name holds the same bytes, getfacl and getfattr say what they
// said before, owner, group, mode and link count are the same, and no
// temporary copy is left.
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/FileIdentityText.h"
#include "tests/support/RunAsNobody.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

const std::vector<CPoint> kOldPoints = AfxVersionPoints(1, 3);
const std::vector<CPoint> kNewPoints = AfxVersionPoints(2, 100);

enum class Setup
{
    AccessList,    // mode 0600 with a named user in the access list
    UserAttribute, // user.note
    TwoLinks,      // a second name for the same bytes
    OtherOwner,    // owned by root, writable by the group, in the group's folder
    StickyFolder,  // owned by root, writable by all, in a folder like /tmp
    FolderLocked,  // the user's file in a folder the user may not write
    MountPoint,    // another file bind-mounted over the file
};

enum class Disk
{
    Machine, // the machine's own file system, under the temporary folder
    Memory,  // a small tmpfs
    Full,    // that tmpfs, filled up before the save
};

struct IdentityCase
{
    const char* pszName;
    Setup eSetup;
    bool bAsNobody; // the save runs as nobody, else as the test's user
};

class IdentityTest : public ::testing::TestWithParam<IdentityCase>
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the files of other users need root to make";
        // Others may pass through to the folder of the file.
        ASSERT_EQ(::chmod(m_base.Path().c_str(), 0711), 0);
    }
    void TearDown() override { Unmount(); }

    void Unmount()
    {
        for (auto it = m_mounts.rbegin(); it != m_mounts.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        m_mounts.clear();
    }

    // Makes the folder and the file of the case on the disk; false (with
    // the test skipped) when the system cannot give them.
    bool Prepare(const IdentityCase& c, Disk eDisk)
    {
        const std::string strFolder = m_base / "folder";
        std::filesystem::create_directory(strFolder);
        if (eDisk != Disk::Machine && ::mount("dolmi-identity", strFolder.c_str(), "tmpfs",
                                              MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0)
            return false;
        if (eDisk != Disk::Machine)
            m_mounts.push_back(strFolder);

        const uid_t nUser = c.bAsNobody ? kNobody : 0;
        const gid_t nGroup = c.bAsNobody ? kNogroup : 0;
        uid_t nFolderOwner = nUser;
        gid_t nFolderGroup = nGroup;
        mode_t nFolderMode = 0755;
        uid_t nFileOwner = nUser;
        gid_t nFileGroup = nGroup;
        mode_t nFileMode = 0644;
        switch (c.eSetup)
        {
        case Setup::AccessList:
            nFileMode = 0600;
            break;
        case Setup::OtherOwner:
            nFolderOwner = nFileOwner = 0;
            nFolderMode = 0775;
            nFileMode = 0664;
            break;
        case Setup::StickyFolder:
            // Someone else's file: root's for nobody, nobody's for root.
            nFolderOwner = 0;
            nFolderGroup = 0;
            nFileOwner = c.bAsNobody ? 0 : kNobody;
            nFileGroup = c.bAsNobody ? 0 : kNogroup;
            nFolderMode = 01777;
            nFileMode = 0666;
            break;
        case Setup::FolderLocked:
            nFolderOwner = 0;
            nFolderGroup = 0;
            break;
        default:
            break;
        }
        EXPECT_EQ(::chown(strFolder.c_str(), nFolderOwner, nFolderGroup), 0);
        EXPECT_EQ(::chmod(strFolder.c_str(), nFolderMode), 0);
        CTempDir::WriteBytes(m_strPath, AfxPointFileBytes(kOldPoints));
        EXPECT_EQ(::chown(m_strPath.c_str(), nFileOwner, nFileGroup), 0);
        EXPECT_EQ(::chmod(m_strPath.c_str(), nFileMode), 0);
        m_names = {m_strPath};

        const std::string strQuoted = "'" + m_strPath + "'";
        switch (c.eSetup)
        {
        case Setup::AccessList:
        {
            // Someone other than the saver may read and write it.
            const std::string strOther = c.bAsNobody ? "daemon" : "nobody";
            EXPECT_EQ(std::system(("setfacl -m u:" + strOther + ":rw " + strQuoted).c_str()), 0);
            break;
        }
        case Setup::UserAttribute:
            if (std::system(
                    ("setfattr -n user.note -v kept " + strQuoted + " 2>/dev/null").c_str()) != 0)
                return false;
            break;
        case Setup::TwoLinks:
            m_names.push_back(strFolder + "/twin");
            EXPECT_EQ(::link(m_strPath.c_str(), m_names.back().c_str()), 0);
            break;
        case Setup::MountPoint:
        {
            m_names.push_back(strFolder + "/source");
            CTempDir::WriteBytes(m_names.back(), AfxPointFileBytes(kOldPoints));
            if (::mount(m_names.back().c_str(), m_strPath.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return false;
            m_mounts.push_back(m_strPath);
            break;
        }
        default:
            break;
        }
        if (eDisk == Disk::Full)
            Fill(strFolder);
        return true;
    }

    // Writes a filler file until the file system has no room left.
    static void Fill(const std::string& strFolder)
    {
        const std::string strFiller = strFolder + "/filler";
        const int fd = ::open(strFiller.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0)
        {
        }
        EXPECT_EQ(errno, ENOSPC);
        // The last partial page too.
        while (::write(fd, block.data(), 1) > 0)
        {
        }
        ::close(fd);
    }

    // Saves the new points under the file's name as the case's user; true
    // when the save said it succeeded.
    bool Save(const IdentityCase& c) const
    {
        auto fnSave = [this]
        {
            CFakeUserInterface ui;
            std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
            return pDoc->DoSave(m_strPath) ? std::string() : "failed";
        };
        if (c.bAsNobody)
            return RunAsNobody(fnSave).empty();
        return fnSave().empty();
    }

    CTempDir m_base;
    std::string m_strPath = m_base / "folder/points";
    std::vector<std::string> m_names; // every name of the file's bytes
    std::vector<std::string> m_mounts;
};

TEST_P(IdentityTest, SaveKeepsWhoMayUseTheFileAndItsNames)
{
    const IdentityCase& c = GetParam();
    for (const Disk eDisk : {Disk::Machine, Disk::Memory, Disk::Full})
    {
        SCOPED_TRACE(eDisk == Disk::Machine  ? "machine file system"
                     : eDisk == Disk::Memory ? "tmpfs"
                                             : "full tmpfs");
        Unmount();
        std::filesystem::remove_all(m_base / "folder");
        if (!Prepare(c, eDisk))
        {
            std::cout << c.pszName << ": not possible on this system, skipped\n";
            continue;
        }
        std::vector<std::string> before;
        for (const std::string& strName : m_names)
            before.push_back(AfxFileIdentityText(strName));

        const bool bSaved = Save(c);

        // Only a full disk may fail the save, and then the old file stays.
        if (eDisk != Disk::Full)
        {
            EXPECT_TRUE(bSaved);
        }
        const Bytes expected = AfxPointFileBytes(bSaved ? kNewPoints : kOldPoints);
        for (std::size_t i = 0; i < m_names.size(); ++i)
        {
            SCOPED_TRACE(m_names[i]);
            EXPECT_EQ(CTempDir::ReadBytes(m_names[i]), expected);
            EXPECT_EQ(AfxFileIdentityText(m_names[i]), before[i]);
        }
        for (const auto& entry : std::filesystem::directory_iterator(m_base / "folder"))
        {
            EXPECT_FALSE(AfxIsMirrorName(entry.path().filename().string()))
                << "a temporary copy was left: " << entry.path();
        }
    }
}

const IdentityCase g_identityCases[] = {
    {"AccessList", Setup::AccessList, false},
    {"AccessListAsNobody", Setup::AccessList, true},
    {"UserAttribute", Setup::UserAttribute, false},
    {"UserAttributeAsNobody", Setup::UserAttribute, true},
    {"TwoLinks", Setup::TwoLinks, false},
    {"TwoLinksAsNobody", Setup::TwoLinks, true},
    {"OtherOwnerInTheGroupFolder", Setup::OtherOwner, true},
    {"OtherOwnerInAStickyFolder", Setup::StickyFolder, true},
    {"OtherOwnerInAStickyFolderAsRoot", Setup::StickyFolder, false},
    {"FolderTheUserMayNotWrite", Setup::FolderLocked, true},
    {"MountPoint", Setup::MountPoint, false},
};

INSTANTIATE_TEST_SUITE_P(Table, IdentityTest, ::testing::ValuesIn(g_identityCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.pszName); });
} // namespace
