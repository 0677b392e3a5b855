// A real full disk: a small memory file system, saved into until it is full.
// Needs root to mount it; skipped otherwise.
#include "framework/file/CFileException.h"
#include "framework/settings/CRegistry.h"
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>

namespace
{
// Sixteen pages: a few point files fill it.
constexpr const char* kMountOptions = "size=64k,mode=0755";
const std::vector<CPoint> kFullDoc = AfxVersionPoints(7, 100);

class FullDiskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        if (::mount("dolmi-full", m_dir.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    kMountOptions) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
        m_bMounted = true;
    }
    void TearDown() override
    {
        if (m_bMounted)
            ::umount2(m_dir.Path().c_str(), MNT_DETACH);
    }

    std::string Path(int n) const { return m_dir / ("points-" + std::to_string(n)); }

    // Saves copies of kFullDoc under new names chosen in the Save As dialog
    // until a save fails; the number that were saved.
    int SaveUntilFull()
    {
        int n = 0;
        for (; n < 64; ++n)
        {
            std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(kFullDoc);
            m_ui.m_answers.push_back(Path(n));
            if (!pDoc->DoSave(std::nullopt))
                break;
            EXPECT_EQ(pDoc->GetPathName(), Path(n));
        }
        return n;
    }

    CTempDir m_dir;
    bool m_bMounted = false;
    CFakeUserInterface m_ui;
};

TEST_F(FullDiskTest, SaveReportsTheFullDiskAndKeepsTheOldFile)
{
    const int nSaved = SaveUntilFull();
    ASSERT_GT(nSaved, 0);
    ASSERT_LT(nSaved, 64) << "the disk never filled";

    // Written directly: the message names the file, and the partly written
    // file, whose name came from the dialog, is gone.
    ASSERT_EQ(m_ui.m_boxes.size(), 1u);
    EXPECT_EQ(m_ui.m_boxes[0].strText, AfxFileMessage(CFileException::diskFull, Path(nSaved)));
    EXPECT_FALSE(std::filesystem::exists(Path(nSaved)));
    for (int n = 0; n < nSaved; ++n)
        EXPECT_EQ(CTempDir::ReadBytes(Path(n)), AfxPointFileBytes(kFullDoc)) << n;

    // Over an existing file, with Save and with Save As: the copy does not
    // fit, the old file stays whole and no copy is left.
    for (const bool bFromDialog : {false, true})
    {
        SCOPED_TRACE(bFromDialog ? "Save As" : "Save");
        m_ui.m_boxes.clear();
        std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(AfxVersionPoints(8, 100));
        pDoc->SetPathName(Path(0), false);
        if (bFromDialog)
            m_ui.m_answers.push_back(Path(0));
        EXPECT_FALSE(bFromDialog ? pDoc->DoSave(std::nullopt) : pDoc->DoFileSave());
        ASSERT_EQ(m_ui.m_boxes.size(), 1u);
        EXPECT_EQ(m_ui.m_boxes[0].strText, AfxFileMessage(CFileException::diskFull, Path(0)));
        EXPECT_EQ(CTempDir::ReadBytes(Path(0)), AfxPointFileBytes(kFullDoc));
        EXPECT_TRUE(AfxMirrorFiles(m_dir).empty());
        EXPECT_EQ(m_dir.Names().size(), static_cast<std::size_t>(nSaved));
    }

    // Room again: the same save goes through.
    std::filesystem::remove(Path(1));
    m_ui.m_boxes.clear();
    std::unique_ptr<CDolmiDoc> pDoc = AfxNewPointDoc(AfxVersionPoints(8, 100));
    EXPECT_TRUE(pDoc->DoSave(Path(0)));
    EXPECT_TRUE(m_ui.m_boxes.empty());
    EXPECT_EQ(CTempDir::ReadBytes(Path(0)), AfxPointFileBytes(AfxVersionPoints(8, 100)));
}

// The settings file on a full disk: the write at exit is dropped without a
// word, and the file keeps what it held.
TEST_F(FullDiskTest, SettingsOnAFullDiskKeepTheirOldContent)
{
    const std::string strStore = m_dir / "registry.reg";
    CRegistry registry(strStore);
    ASSERT_TRUE(registry.CreateKey("software\\Test\\Dolmi\\Recent File List"));
    ASSERT_TRUE(registry.SetValue("software\\Test\\Dolmi\\Recent File List", "File1",
                                  CRegistry::MakeString("/old/points")));
    const Bytes before = CTempDir::ReadBytes(strStore);

    SaveUntilFull();
    m_ui.m_boxes.clear();
    const std::string strLong(3000, 'x');
    EXPECT_FALSE(registry.SetValue("software\\Test\\Dolmi\\Recent File List", "File1",
                                   CRegistry::MakeString("/" + strLong)));
    EXPECT_EQ(CTempDir::ReadBytes(strStore), before);
    EXPECT_EQ(registry.QueryValue("software\\Test\\Dolmi\\Recent File List", "File1"),
              CRegistry::MakeString("/old/points"));
    for (const std::string& strName : m_dir.Names())
        EXPECT_EQ(strName.find(".tmp"), std::string::npos) << strName;
    EXPECT_TRUE(m_ui.m_boxes.empty());
}
} // namespace
