// Temporary files are made safely: another user who puts a link where the
// next temporary name would be gains nothing, and a copy is private until it
// takes the target's permissions.
#include "framework/settings/CRegistry.h"
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CScriptedOsCalls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using Call = COsCalls::Call;
using Record = CScriptedOsCalls::Record;

const std::vector<CPoint> kOldPoints = {{1, 2}};
const std::vector<CPoint> kNewPoints = {{10, 20}, {300, 258}};
const Bytes kVictim = {'s', 'e', 'c', 'r', 'e', 't'};

// Sets the file-creation mask for the test's duration, so that modes show
// what the program asked for.
class CUmask
{
public:
    explicit CUmask(mode_t nMask) : m_nOld(::umask(nMask)) {}
    ~CUmask() { ::umask(m_nOld); }
    CUmask(const CUmask&) = delete;
    CUmask& operator=(const CUmask&) = delete;

private:
    mode_t m_nOld;
};

std::string NameOf(const std::string& strPath)
{
    return strPath.substr(strPath.rfind('/') + 1);
}

class TempFileTest : public ::testing::Test
{
protected:
    CFakeUserInterface m_ui;
    CTempDir m_dir;
    CTempDir m_elsewhere; // where a link planted by someone else leads
    std::string m_strPath = m_dir / "points";
    CUmask m_umask{0};
};

// The first temporary name that the save tries is taken by a link, just
// before the save creates it: to a file of someone else's, or to no file (a
// file the other user wants made). The save creates neither, follows
// nothing, and writes its copy under another name.
TEST_F(TempFileTest, LinkInPlaceOfTheMirrorNameIsNotFollowed)
{
    for (const bool bVictimExists : {true, false})
    {
        SCOPED_TRACE(bVictimExists ? "link to a file" : "dangling link");
        const std::string strVictim = m_elsewhere / (bVictimExists ? "victim" : "wanted");
        if (bVictimExists)
            CTempDir::WriteBytes(strVictim, kVictim);
        CTempDir::WriteBytes(m_strPath, AfxPointFileBytes(kOldPoints));
        ASSERT_EQ(::chmod(m_strPath.c_str(), 0644), 0);
        // Root can give the target another owner, which the copy must take.
        const bool bOtherOwner = ::geteuid() == 0;
        if (bOtherOwner)
        {
            ASSERT_EQ(::chown(m_strPath.c_str(), 65534, 65534), 0);
        }
        struct stat before
        {
        };
        ASSERT_EQ(::stat(m_strPath.c_str(), &before), 0);

        std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kNewPoints);
        std::string strPlanted;
        bool bSaved = false;
        std::vector<Record> log;
        {
            CScriptedOsCalls os;
            os.m_fnBeforeOpen = [&](const std::string& strPath)
            {
                if (strPlanted.empty() && AfxIsMirrorName(NameOf(strPath)))
                {
                    strPlanted = strPath;
                    fs::create_symlink(strVictim, strPath);
                }
            };
            bSaved = pDoc->DoSave(m_strPath);
            log = os.Log();
        }
        ASSERT_FALSE(strPlanted.empty()) << "no copy was made";
        EXPECT_TRUE(bSaved);
        EXPECT_TRUE(m_ui.m_boxes.empty());

        EXPECT_TRUE(fs::is_symlink(strPlanted));
        EXPECT_EQ(fs::read_symlink(strPlanted).string(), strVictim);
        if (bVictimExists)
        {
            EXPECT_EQ(CTempDir::ReadBytes(strVictim), kVictim);
        }
        else
        {
            EXPECT_FALSE(fs::exists(strVictim));
        }
        EXPECT_EQ(CTempDir::ReadBytes(m_strPath), AfxPointFileBytes(kNewPoints));
        EXPECT_EQ(fs::status(m_strPath).permissions(), fs::perms(0644));
        struct stat after
        {
        };
        ASSERT_EQ(::stat(m_strPath.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);

        // Every copy is made private and without a name, and then named
        // where no file is (a link never replaces one); or, where no unnamed
        // file can be made, created exclusively without following a link.
        // It takes the target's owner and group and then its bits before the
        // first byte goes into it.
        std::string strCopy;
        for (std::size_t i = 0; i < log.size(); ++i)
        {
            const Record& r = log[i];
            SCOPED_TRACE(r.strPath);
            if (r.eCall == Call::Open && (r.nFlags & O_TMPFILE) == O_TMPFILE)
            {
                EXPECT_EQ(r.strPath, m_dir.Path());
                EXPECT_EQ(r.nMode, 0600u);
            }
            if (r.eCall == Call::LinkOpenFile && r.nResult == 0)
                strCopy = r.strPath;
            if (r.eCall != Call::Open || !AfxIsMirrorName(NameOf(r.strPath)))
                continue;
            EXPECT_EQ(r.nFlags & (O_CREAT | O_EXCL | O_NOFOLLOW), O_CREAT | O_EXCL | O_NOFOLLOW);
            EXPECT_EQ(r.nMode, 0600u);
            if (r.nResult >= 0)
                strCopy = r.strPath;
        }
        ASSERT_NE(strCopy, "");
        EXPECT_NE(strCopy, strPlanted);
        auto at = [&](Call eCall)
        {
            for (std::size_t i = 0; i < log.size(); ++i)
            {
                if (log[i].eCall == eCall && log[i].strPath == strCopy)
                    return static_cast<int>(i);
            }
            return -1;
        };
        const int nNamed = std::max(at(Call::Open), at(Call::LinkOpenFile));
        EXPECT_GE(nNamed, 0);
        EXPECT_LT(nNamed, at(Call::Fchown));
        EXPECT_LT(at(Call::Fchown), at(Call::Fchmod));
        EXPECT_LT(at(Call::Fchmod), at(Call::Write));

        fs::remove(strPlanted);
        EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"points"});
        fs::remove(strVictim);
    }
}

// The settings store's temporary file and its lock file: a link in place of
// either is not followed. The temporary name is predictable to the test
// (the process id and the C library's random sequence, here reseeded), as it
// would be to another user who knows the process.
TEST_F(TempFileTest, LinkInPlaceOfTheSettingsTemporaryFileIsNotFollowed)
{
    const std::string strStore = m_dir / "registry.reg";
    CRegistry registry(strStore);
    ASSERT_TRUE(registry.CreateKey("software\\Test"));
    ASSERT_TRUE(registry.SetValue("software\\Test", "Old", CRegistry::MakeDword(1)));
    const std::string strVictim = m_elsewhere / "victim";
    CTempDir::WriteBytes(strVictim, kVictim);

    constexpr unsigned kSeed = 20261218;
    std::srand(kSeed);
    char szSuffix[64];
    std::snprintf(szSuffix, sizeof szSuffix, ".tmp-%ld-0-%lx", static_cast<long>(::getpid()),
                  static_cast<unsigned long>(std::rand()));
    const std::string strPlanted = strStore + szSuffix;
    fs::create_symlink(strVictim, strPlanted);
    std::srand(kSeed);

    EXPECT_TRUE(registry.SetValue("software\\Test", "New", CRegistry::MakeDword(2)));
    EXPECT_EQ(CTempDir::ReadBytes(strVictim), kVictim);
    EXPECT_TRUE(fs::is_symlink(strPlanted));
    EXPECT_EQ(registry.QueryValue("software\\Test", "New"), CRegistry::MakeDword(2));
    EXPECT_EQ(registry.QueryValue("software\\Test", "Old"), CRegistry::MakeDword(1));
    // Created private, with the creation mask out of the way.
    EXPECT_EQ(fs::status(strStore).permissions(), fs::perms(0600));
    fs::remove(strPlanted);
    EXPECT_EQ(m_dir.Names(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));

    // A link in place of the lock file: the store neither follows it nor
    // writes without its lock.
    fs::remove(strStore + ".lock");
    fs::create_symlink(strVictim, strStore + ".lock");
    EXPECT_FALSE(registry.SetValue("software\\Test", "Other", CRegistry::MakeDword(3)));
    EXPECT_EQ(CTempDir::ReadBytes(strVictim), kVictim);
    EXPECT_TRUE(fs::is_symlink(strStore + ".lock"));
    EXPECT_EQ(registry.QueryValue("software\\Test", "New"), CRegistry::MakeDword(2));
}
} // namespace
