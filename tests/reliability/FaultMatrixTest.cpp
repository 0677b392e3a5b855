// The fault matrix of Open and Save: every system call that the running
// program makes for a command fails in turn, with each error it can really
// return. The calls are those recorded in a successful run of the command;
// the n-th call of each kind is failed in a fresh run. Every case checks
// what the user is told, the document's title, path and points, the bytes
// of the file afterwards, that no temporary copy and no descriptor is left,
// and that a failed write, flush or close of the copy never goes on to the
// rename. A file with a second hard link is saved in place, so that route's
// calls fail in turn too.
#include "framework/app/CRecentFileList.h"
#include "framework/core/AfxMsg.h"
#include "framework/doc/CDocManager.h"
#include "framework/doc/CDocTemplate.h"
#include "framework/file/CFileException.h"
#include "framework/ui/frame/CFrameWnd.h"
#include "src/app/CDolmiApp.h"
#include "tests/reliability/PointFiles.h"
#include "tests/support/CFakeUserInterface.h"
#include "tests/support/CHostedApp.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/QtTestApplication.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/xattr.h>

namespace
{
using Call = COsCalls::Call;
using Record = CScriptedOsCalls::Record;

// Stands for "the write writes one byte less than asked" in the errno column.
constexpr int kShortWrite = -1;

constexpr const char* kNoteName = "user.note";
constexpr const char* kNote = "kept";

const std::vector<CPoint> kOtherPoints = AfxVersionPoints(3, 3);
const std::vector<CPoint> kOldPoints = AfxVersionPoints(1, 2);
const std::vector<CPoint> kNewPoints = AfxVersionPoints(2, 100);

enum class Command
{
    Open,       // Open of a point file, over a document holding another file
    Save,       // Save of a titled document whose file exists
    SaveAsOver, // Save As onto an existing file
    SaveAsNew,  // Save As under a new name
    SaveLink,   // Save of a document opened through a symbolic link to its file
    SaveTwin,   // Save of a file that has a second hard link: written in place
    SaveNoted,  // Save of a file with an extended attribute, which the copy takes
};

const char* CommandName(Command eCommand)
{
    switch (eCommand)
    {
    case Command::Open:
        return "Open";
    case Command::Save:
        return "Save";
    case Command::SaveAsOver:
        return "SaveAsOver";
    case Command::SaveAsNew:
        return "SaveAsNew";
    case Command::SaveLink:
        return "SaveLink";
    case Command::SaveTwin:
        return "SaveTwin";
    case Command::SaveNoted:
        return "SaveNoted";
    }
    return "?";
}

// Whether the command is Save (no dialog unless the file is read-only).
bool IsSave(Command eCommand)
{
    return eCommand == Command::Save || eCommand == Command::SaveLink ||
           eCommand == Command::SaveTwin || eCommand == Command::SaveNoted;
}

// The errors that each kind of call can really return (its manual page),
// but EINTR, which the real calls repeat.
const std::map<Call, std::vector<int>> kErrors = {
    {Call::Open,
     {ENOENT, EACCES, EPERM, EROFS, EMFILE, ENFILE, ENOSPC, EDQUOT, ENAMETOOLONG, ELOOP, ENOTDIR,
      EISDIR, EEXIST, ETXTBSY, EIO, ENOMEM}},
    {Call::Read, {EIO, EISDIR, EBADF, EINVAL}},
    {Call::Write, {ENOSPC, EDQUOT, EIO, EFBIG, EBADF, EINVAL, kShortWrite}},
    {Call::Fsync, {EIO, ENOSPC, EDQUOT, EROFS, EBADF, EINVAL}},
    {Call::Close, {EIO, ENOSPC, EDQUOT, EINTR, EBADF}},
    {Call::Ftruncate, {EIO, EPERM, EROFS, EFBIG, EINVAL, EBADF}},
    {Call::Fstat, {EIO, EBADF, EOVERFLOW, ENOMEM}},
    {Call::Stat, {ENOENT, EACCES, ENOTDIR, ENAMETOOLONG, ELOOP, EIO, ENOMEM, EOVERFLOW}},
    {Call::Lstat, {ENOENT, EACCES, ENOTDIR, ELOOP, EIO, ENOMEM}},
    {Call::Statvfs, {EIO, EACCES, ENOSYS}},
    {Call::Fchmod, {EPERM, EROFS, EIO}},
    {Call::Fchown, {EPERM, EROFS, EIO}},
    {Call::Rename,
     {EACCES, EPERM, EBUSY, EXDEV, ENOSPC, EDQUOT, EROFS, EIO, EISDIR, ENOENT, EMLINK, ENOTEMPTY}},
    {Call::Unlink, {EACCES, EPERM, EBUSY, EIO, ENOENT, EROFS}},
    {Call::Flock, {EWOULDBLOCK, ENOLCK, EBADF, EINVAL}},
    {Call::Realpath, {ENOENT, EACCES, ELOOP, ENAMETOOLONG, EIO}},
    {Call::Access, {EACCES, EROFS, ETXTBSY, ENOENT, EIO}},
    {Call::Getcwd, {ENOENT, EACCES, ERANGE}},
    {Call::Pwrite, {ENOSPC, EDQUOT, EIO, EFBIG, EBADF, EINVAL, kShortWrite}},
    {Call::Flistxattr, {ENOTSUP, EACCES, EIO, EBADF, ENOMEM}},
    {Call::Fgetxattr, {ENODATA, ENOTSUP, EACCES, EIO, EBADF, ENOMEM}},
    {Call::Fsetxattr, {EPERM, EACCES, ENOSPC, EDQUOT, ENOTSUP, EIO, EBADF}},
    {Call::Fremovexattr, {ENODATA, EPERM, EACCES, ENOTSUP, EIO, EBADF}},
    {Call::LinkOpenFile,
     {EEXIST, EACCES, EPERM, ENOSPC, EDQUOT, EROFS, EIO, EMLINK, ENOENT, ENOMEM}},
    {Call::Mkdir, {EACCES, EEXIST, ENOENT, ENOSPC, EROFS, EIO}},
    {Call::Link, {EEXIST, EPERM, EMLINK, ENOSPC, EROFS, EIO}},
    {Call::ReadDir, {EACCES, ENOENT, EIO, ENOMEM}},
    {Call::Readlink, {EACCES, EINVAL, EIO, ELOOP, ENOENT}},
};

std::string ErrorName(int nErrno)
{
    return nErrno == kShortWrite ? "short write" : strerrorname_np(nErrno);
}

// What the user sees at the end of a command.
enum class Outcome
{
    Success,   // no message; the command did its work
    Failure,   // one message; the document and the file as they were
    SaveAsAsk, // Save found the file read-only or gone: the dialog came up (and was cancelled)
};

const char* OutcomeName(Outcome eOutcome)
{
    switch (eOutcome)
    {
    case Outcome::Success:
        return "success";
    case Outcome::Failure:
        return "failure";
    case Outcome::SaveAsAsk:
        return "Save As asked";
    }
    return "?";
}

struct Expectation
{
    // Nothing: either is right, what matters is that the result agrees.
    std::optional<Outcome> eOutcome;
    // The cause of the message on failure; -1 for any file-error message.
    int nCause = -1;
    // A failure after the in-place write: the file holds the new points.
    bool bNewKept = false;
};

class FaultMatrixTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TestApplication(); }

    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", m_settings.Path().c_str(), 1);
        static char szName[] = "dolmi";
        static char* argv[] = {szName, nullptr};
        m_pApp = std::make_unique<CHostedApp<CDolmiApp>>();
        ASSERT_TRUE(AfxWinInit(1, argv));
        ASSERT_TRUE(m_pApp->InitApplication());
        ASSERT_TRUE(m_pApp->InitInstance());
        ASSERT_NE(Document(), nullptr);
    }

    void TearDown() override
    {
        if (m_pApp)
        {
            if (m_pApp->m_pMainWnd != nullptr)
                m_pApp->m_pMainWnd->SendMessage(WM_CLOSE);
            m_pApp->ExitInstance();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            m_pApp.reset();
        }
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    CDolmiDoc* Document() const
    {
        const auto& templates = m_pApp->m_pDocManager->GetTemplates();
        if (templates.empty() || templates.front()->GetDocuments().empty())
            return nullptr;
        return static_cast<CDolmiDoc*>(templates.front()->GetDocuments().front());
    }

    static void SetPoints(CDolmiDoc& doc, const std::vector<CPoint>& points)
    {
        doc.m_nCount = static_cast<std::int32_t>(points.size());
        std::copy(points.begin(), points.end(), doc.m_pt);
    }

    // The files and the document as the command finds them.
    void Prepare(Command eCommand)
    {
        for (const std::string& strName : m_dir.Names())
            std::filesystem::remove(m_dir / strName);
        CTempDir::WriteBytes(m_strOther, AfxPointFileBytes(kOtherPoints));
        if (eCommand != Command::SaveAsNew)
            CTempDir::WriteBytes(m_strPath, AfxPointFileBytes(kOldPoints));
        m_strName = m_strPath;
        if (eCommand == Command::SaveLink)
        {
            m_strName = m_dir / "link";
            std::filesystem::create_symlink("points", m_strName);
        }
        if (eCommand == Command::SaveTwin)
            std::filesystem::create_hard_link(m_strPath, m_strTwin);
        if (eCommand == Command::SaveNoted)
        {
            ASSERT_EQ(::setxattr(m_strPath.c_str(), kNoteName, kNote, std::strlen(kNote), 0), 0);
        }
        m_pApp->OnFileNew();
        const bool bOwnFile = eCommand == Command::Save || eCommand == Command::SaveTwin ||
                              eCommand == Command::SaveNoted;
        ASSERT_NE(m_pApp->OpenDocumentFile(bOwnFile ? m_strPath : m_strOther), nullptr);
        // Open resolves a link; an earlier Save As under the link's name
        // leaves the document named by the link.
        if (eCommand == Command::SaveLink)
            Document()->SetPathName(m_strName);
        if (eCommand != Command::Open)
            SetPoints(*Document(), kNewPoints);
        m_ui.m_boxes.clear();
        m_ui.m_requests.clear();
        m_ui.m_answers.clear();
        if (eCommand == Command::SaveAsOver || eCommand == Command::SaveAsNew)
            m_ui.m_answers.push_back(m_strPath);
    }

    void Run(Command eCommand)
    {
        switch (eCommand)
        {
        case Command::Open:
            m_pApp->OpenDocumentFile(m_strPath);
            break;
        case Command::Save:
        case Command::SaveLink:
        case Command::SaveTwin:
        case Command::SaveNoted:
            Document()->OnFileSave();
            break;
        case Command::SaveAsOver:
        case Command::SaveAsNew:
            Document()->OnFileSaveAs();
            break;
        }
    }

    // The calls of a successful run.
    std::vector<Record> RecordCalls(Command eCommand)
    {
        Prepare(eCommand);
        CScriptedOsCalls os;
        Run(eCommand);
        EXPECT_TRUE(m_ui.m_boxes.empty())
            << CommandName(eCommand) << ": " << m_ui.m_boxes.front().strText;
        if (eCommand == Command::Open)
        {
            // A load changes nothing on the disk and waits for no flush.
            for (const Call eCall :
                 {Call::Write, Call::Fsync, Call::Ftruncate, Call::Rename, Call::Unlink})
                EXPECT_EQ(os.CallCount(eCall), 0) << AfxCallName(eCall);
        }
        return os.Log();
    }

    bool IsCopy(const std::string& strPath) const
    {
        return AfxIsMirrorName(strPath.substr(strPath.rfind('/') + 1));
    }

    // What a failure of call r of a successful run must lead to. log is that
    // run, nAt the place of r in it.
    Expectation Expect(Command eCommand, const std::vector<Record>& log, std::size_t nAt,
                       int nErrno) const
    {
        const Record& r = log[nAt];
        const int nCause = nErrno == kShortWrite ? CFileException::diskFull
                           : r.eCall == Call::Flock && nErrno == EWOULDBLOCK
                               ? CFileException::sharingViolation
                               : CFileException::OsErrorToException(nErrno);
        const Expectation success{Outcome::Success};
        const Expectation failure{Outcome::Failure, nCause};
        const bool bFolder = r.strPath == m_dir.Path();
        const bool bCopy = IsCopy(r.strPath);
        const auto itBegin = log.begin();
        const auto itAt = log.begin() + static_cast<std::ptrdiff_t>(nAt);
        // The in-place route: the target opened for writing; its new bytes
        // are in once the positioned write of the whole content is done.
        const auto itInPlace = std::find_if(itBegin, log.end(),
                                            [&](const Record& x) {
                                                return x.eCall == Call::Open &&
                                                       x.strPath == m_strPath &&
                                                       (x.nFlags & O_ACCMODE) == O_WRONLY;
                                            });
        if (itInPlace != log.end() && itInPlace <= itAt)
        {
            const auto itWritten = std::find_if(itBegin, itAt,
                                                [](const Record& x)
                                                { return x.eCall == Call::Pwrite && x.nNth == 2; });
            // The lock's descriptor is let go after the file's own.
            const int nCloses = static_cast<int>(std::count_if(
                itInPlace, itAt,
                [&](const Record& x) { return x.eCall == Call::Close && x.strPath == m_strPath; }));
            if (r.eCall == Call::Close && nCloses > 0)
                return success;
            if (itWritten != itAt)
                return Expectation{Outcome::Failure, nCause, true};
            return failure;
        }
        // The target's attributes: when they cannot be read, the file is
        // written in place; a file system without them has none to keep.
        if (r.eCall == Call::Flistxattr || r.eCall == Call::Fgetxattr)
            return success;
        // Making the folder durable after the rename: the new file is in
        // place already.
        if (bFolder)
            return success;
        // Queries made before anything is opened, to choose the way: a
        // failure may choose another way, which must then work or fail
        // with a message of its own.
        if (r.eCall == Call::Stat || r.eCall == Call::Lstat || r.eCall == Call::Access ||
            r.eCall == Call::Statvfs || r.eCall == Call::Realpath)
            return Expectation{};
        const bool bAfterRename =
            std::any_of(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(nAt),
                        [](const Record& x) { return x.eCall == Call::Rename; });
        if (bCopy)
        {
            switch (r.eCall)
            {
            case Call::Close:
                // The copy's bytes were flushed before the rename that made
                // it the file; closing it afterwards cannot lose them.
                return bAfterRename ? success : failure;
            case Call::Open:
            case Call::LinkOpenFile:
                // The next name is tried, the copy is made under its name
                // (no /proc), or the target is written directly.
                return success;
            case Call::Fchown:
            case Call::Fchmod:
            case Call::Fsetxattr:
            case Call::Fremovexattr:
            case Call::Fstat:
            case Call::Flock:
                // The identity is carried where the system lets us; a copy
                // that did not take it, or cannot lose its mark, gives way
                // to the in-place route. Its lock only guards it against
                // removal as a leftover.
                return success;
            default:
                return failure;
            }
        }
        // A folder that refuses the rename (sticky, or the target a mount
        // point) turns the save to the in-place route.
        if (r.eCall == Call::Rename)
            return nErrno == EPERM || nErrno == EBUSY ? success : failure;
        if (eCommand == Command::Open || eCommand == Command::SaveAsNew)
            return failure; // every call on the file itself
        // Saves over an existing file: the target is opened only for its
        // lock; a target that may be written but not read is opened for
        // writing instead. Letting the lock go after the rename cannot fail
        // the save.
        if (r.eCall == Call::Open && nErrno == EACCES)
            return success;
        if (r.eCall == Call::Close && bAfterRename)
            return success;
        return failure;
    }

    CTempDir m_dir;
    CTempDir m_settings;
    std::string m_strPath = m_dir / "points"; // the file that holds the bytes
    std::string m_strName;                    // the name that the command uses
    std::string m_strOther = m_dir / "other";
    std::string m_strTwin = m_dir / "twin"; // a second hard link of m_strPath
    CFakeUserInterface m_ui;
    std::unique_ptr<CDolmiApp> m_pApp;
};

TEST_F(FaultMatrixTest, EveryCallFailsInTurn)
{
    int nCases = 0;
    std::map<std::string, int> outcomes;
    for (const Command eCommand :
         {Command::Open, Command::Save, Command::SaveAsOver, Command::SaveAsNew, Command::SaveLink,
          Command::SaveTwin, Command::SaveNoted})
    {
        const std::vector<Record> log = RecordCalls(eCommand);
        ASSERT_FALSE(log.empty());
        for (std::size_t nAt = 0; nAt < log.size(); ++nAt)
        {
            const Record& call = log[nAt];
            const auto itErrors = kErrors.find(call.eCall);
            ASSERT_NE(itErrors, kErrors.end());
            for (const int nErrno : itErrors->second)
            {
                if (nErrno == kShortWrite && call.eCall != Call::Write &&
                    call.eCall != Call::Pwrite)
                    continue;
                // The in-place write of the whole content overwrites blocks
                // that the file has (its new tail went first), which does not
                // fall short on a file system that overwrites in place.
                if (nErrno == kShortWrite && call.eCall == Call::Pwrite && call.nNth == 2)
                    continue;
                const std::string strCase = std::string(CommandName(eCommand)) + ": " +
                                            AfxCallName(call.eCall) + " #" +
                                            std::to_string(call.nNth) + " (" + call.strPath +
                                            ") fails with " + ErrorName(nErrno);
                SCOPED_TRACE(strCase);
                ++nCases;
                const Expectation expected = Expect(eCommand, log, nAt, nErrno);

                Prepare(eCommand);
                const int nDescriptors = AfxOpenDescriptorCount();
                std::vector<Record> faultyLog;
                {
                    CScriptedOsCalls os;
                    if (nErrno == kShortWrite && call.eCall == Call::Pwrite)
                        os.ShortPwriteOn(call.nNth);
                    else if (nErrno == kShortWrite)
                        os.ShortWriteOn(call.nNth);
                    else
                        os.FailOn(call.eCall, call.nNth, nErrno);
                    Run(eCommand);
                    faultyLog = os.Log();
                }
                EXPECT_EQ(AfxOpenDescriptorCount(), nDescriptors) << "a descriptor was left open";
                EXPECT_TRUE(AfxMirrorFiles(m_dir).empty()) << "a temporary copy was left";

                // What the user saw.
                Outcome eOutcome = Outcome::Success;
                if (!m_ui.m_boxes.empty())
                    eOutcome = Outcome::Failure;
                else if (IsSave(eCommand) && !m_ui.m_requests.empty())
                    eOutcome = Outcome::SaveAsAsk;
                if (eCommand == Command::SaveAsOver || eCommand == Command::SaveAsNew)
                {
                    EXPECT_EQ(m_ui.m_requests.size(), 1u);
                }
                ++outcomes[OutcomeName(eOutcome)];
                if (std::getenv("DOLMI_MATRIX_LIST") != nullptr)
                    std::cout << strCase << ": " << OutcomeName(eOutcome)
                              << (m_ui.m_boxes.empty() ? ""
                                                       : " \"" + m_ui.m_boxes[0].strText + "\"")
                              << "\n";
                if (expected.eOutcome)
                {
                    EXPECT_EQ(OutcomeName(eOutcome), std::string(OutcomeName(*expected.eOutcome)));
                }
                EXPECT_LE(m_ui.m_boxes.size(), 1u);
                if (eOutcome == Outcome::SaveAsAsk)
                {
                    EXPECT_TRUE(IsSave(eCommand));
                    EXPECT_EQ(m_ui.m_requests.size(), 1u);
                    EXPECT_EQ(m_ui.m_requests.front().strFileName, m_strName);
                }
                if (eOutcome == Outcome::Failure)
                {
                    const std::string& strText = m_ui.m_boxes.front().strText;
                    EXPECT_EQ(m_ui.m_boxes.front().strCaption, "Dolmi");
                    EXPECT_EQ(m_ui.m_boxes.front().nType, MB_OK | MB_ICONEXCLAMATION);
                    if (expected.nCause >= 0)
                    {
                        EXPECT_EQ(strText, AfxFileMessage(expected.nCause, m_strName));
                    }
                    else
                    {
                        // A query that failed: its own error; for the check
                        // whether the file may be written, access denied; for
                        // a link that could not be followed, the refusal of
                        // the open that never follows one (an invalid path).
                        EXPECT_TRUE(
                            strText == AfxFileMessage(CFileException::OsErrorToException(nErrno),
                                                      m_strName) ||
                            strText == AfxFileMessage(CFileException::accessDenied, m_strName) ||
                            ((call.eCall == Call::Lstat || call.eCall == Call::Realpath) &&
                             strText == AfxFileMessage(CFileException::badPath, m_strName)))
                            << strText;
                    }
                }

                // The document and the file.
                const CDolmiDoc& doc = *Document();
                const bool bFileThere = std::filesystem::exists(m_strPath);
                const Bytes after = bFileThere ? CTempDir::ReadBytes(m_strPath) : Bytes();
                if (eCommand == Command::Open)
                {
                    EXPECT_EQ(after, AfxPointFileBytes(kOldPoints));
                    if (eOutcome == Outcome::Success)
                    {
                        EXPECT_EQ(doc.GetTitle(), "points");
                        EXPECT_EQ(doc.GetPathName(), m_strPath);
                        EXPECT_EQ(AfxDocPoints(doc), kOldPoints);
                        EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], m_strPath);
                    }
                    else if (doc.GetPathName().empty())
                    {
                        // The load had begun: an empty untitled document.
                        EXPECT_EQ(doc.GetTitle(), "Untitled");
                        EXPECT_EQ(doc.m_nCount, 0);
                        EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], m_strOther);
                    }
                    else
                    {
                        // The file did not open: the document is as it was.
                        EXPECT_EQ(doc.GetTitle(), "other");
                        EXPECT_EQ(doc.GetPathName(), m_strOther);
                        EXPECT_EQ(AfxDocPoints(doc), kOtherPoints);
                        EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], m_strOther);
                    }
                    continue;
                }

                EXPECT_EQ(AfxDocPoints(doc), kNewPoints); // a save never changes them
                if (eCommand == Command::SaveTwin)
                {
                    EXPECT_EQ(CTempDir::ReadBytes(m_strTwin), after) << "the names were split";
                }
                if (eCommand == Command::SaveNoted)
                {
                    char szNote[16] = {};
                    EXPECT_EQ(::getxattr(m_strPath.c_str(), kNoteName, szNote, sizeof szNote - 1),
                              static_cast<ssize_t>(std::strlen(kNote)));
                    EXPECT_STREQ(szNote, kNote) << "the attribute was lost";
                }
                if (eCommand == Command::SaveLink)
                {
                    EXPECT_TRUE(std::filesystem::is_symlink(m_strName)) << "the link was replaced";
                }
                if (eOutcome == Outcome::Success)
                {
                    EXPECT_EQ(doc.GetPathName(), m_strName);
                    EXPECT_EQ(doc.GetTitle(), m_strName.substr(m_strName.rfind('/') + 1));
                    EXPECT_EQ(after, AfxPointFileBytes(kNewPoints));
                    EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], m_strName);
                    continue;
                }
                const std::string strOldName = IsSave(eCommand) ? m_strName : m_strOther;
                EXPECT_EQ(doc.GetPathName(), strOldName);
                EXPECT_EQ(doc.GetTitle(), strOldName.substr(strOldName.rfind('/') + 1));
                if (eCommand == Command::SaveAsNew)
                {
                    // The name came from the dialog: nothing partly written stays.
                    EXPECT_FALSE(bFileThere);
                }
                else if (expected.bNewKept && eOutcome == Outcome::Failure)
                {
                    // Reported, yet the new points are in: they load.
                    const Bytes newBytes = AfxPointFileBytes(kNewPoints);
                    EXPECT_EQ(Bytes(after.begin(),
                                    after.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(after.size(), newBytes.size()))),
                              newBytes);
                }
                else
                {
                    EXPECT_TRUE(bFileThere);
                    EXPECT_EQ(after, AfxPointFileBytes(kOldPoints)) << "the old file was lost";
                }

                // A failed write, flush or close of the copy never goes on to
                // the rename.
                const auto itFailed = std::find_if(faultyLog.begin(), faultyLog.end(),
                                                   [](const Record& x) { return x.bInjected; });
                if (itFailed != faultyLog.end() && IsCopy(itFailed->strPath))
                {
                    EXPECT_TRUE(std::none_of(itFailed, faultyLog.end(),
                                             [](const Record& x)
                                             { return x.eCall == Call::Rename; }))
                        << "renamed after a failed " << AfxCallName(itFailed->eCall);
                }
            }
        }
    }
    std::cout << nCases << " cases:";
    for (const auto& [strOutcome, nCount] : outcomes)
        std::cout << " " << nCount << " " << strOutcome << ";";
    std::cout << "\n";
    RecordProperty("cases", nCases);
}
// The exit step's write of the settings: every call it makes fails in turn.
// The settings file is then the old one or the new one, whole; no temporary
// file and no descriptor is left; a failed write, flush, lock or close of the
// temporary file before its rename never goes on to the rename; and the run
// goes on.
TEST_F(FaultMatrixTest, SettingsExitWriteEveryCallFailsInTurn)
{
    const std::string strFolder = m_settings / "dolmi";
    const std::string strStore = strFolder + "/registry.reg";
    // The settings as an earlier run left them, and this run's list.
    m_pApp->OpenDocumentFile(m_strOther);
    m_pApp->m_pRecentFileList->Add(m_strOther);
    m_pApp->SaveStdProfileSettings();
    const Bytes old = CTempDir::ReadBytes(strStore);
    CTempDir::WriteBytes(m_strPath, AfxPointFileBytes(kOldPoints));
    m_pApp->m_pRecentFileList->Add(m_strPath);
    auto prepare = [&]
    {
        std::filesystem::remove_all(strFolder);
        std::filesystem::create_directories(strFolder);
        CTempDir::WriteBytes(strStore, old);
    };
    auto temporaries = [&]
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(strFolder))
        {
            const std::string strName = entry.path().filename().string();
            if (strName.starts_with("registry.reg.tmp-"))
                names.push_back(strName);
        }
        return names;
    };

    prepare();
    std::vector<Record> log;
    {
        CScriptedOsCalls os;
        m_pApp->ExitInstance();
        log = os.Log();
    }
    const Bytes fresh = CTempDir::ReadBytes(strStore);
    ASSERT_NE(fresh, old);
    ASSERT_NE(std::string(fresh.begin(), fresh.end()).find(m_strPath), std::string::npos);
    ASSERT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const Record& r) { return r.eCall == Call::Rename; }));

    int nCases = 0;
    for (const Record& call : log)
    {
        const auto itErrors = kErrors.find(call.eCall);
        ASSERT_NE(itErrors, kErrors.end()) << AfxCallName(call.eCall);
        for (const int nErrno : itErrors->second)
        {
            if (nErrno == kShortWrite && call.eCall != Call::Write)
                continue;
            SCOPED_TRACE(std::string(AfxCallName(call.eCall)) + " #" + std::to_string(call.nNth) +
                         " (" + call.strPath + ") fails with " + ErrorName(nErrno));
            ++nCases;
            prepare();
            const int nDescriptors = AfxOpenDescriptorCount();
            std::vector<Record> faultyLog;
            {
                CScriptedOsCalls os;
                if (nErrno == kShortWrite)
                    os.ShortWriteOn(call.nNth);
                else
                    os.FailOn(call.eCall, call.nNth, nErrno);
                m_pApp->ExitInstance();
                faultyLog = os.Log();
            }
            EXPECT_EQ(AfxOpenDescriptorCount(), nDescriptors) << "a descriptor was left open";
            EXPECT_TRUE(temporaries().empty()) << "a temporary file was left";
            const Bytes after = CTempDir::ReadBytes(strStore);
            EXPECT_TRUE(after == old || after == fresh) << "a torn settings file";
            const bool bRenamed =
                std::any_of(faultyLog.begin(), faultyLog.end(),
                            [](const Record& r)
                            { return r.eCall == Call::Rename && r.nResult == 0 && !r.bInjected; });
            EXPECT_EQ(after == fresh, bRenamed);
            const auto itFailed = std::find_if(faultyLog.begin(), faultyLog.end(),
                                               [](const Record& r) { return r.bInjected; });
            // (A short write is no failure: the rest is written after it.
            // The temporary file is closed after its rename, its bytes
            // flushed before it.)
            const bool bFailedBeforeRename =
                std::none_of(faultyLog.begin(), itFailed,
                             [](const Record& r) { return r.eCall == Call::Rename; });
            if (itFailed != faultyLog.end() && nErrno != kShortWrite && bFailedBeforeRename &&
                itFailed->strPath.find("registry.reg.tmp-") != std::string::npos &&
                (itFailed->eCall == Call::Write || itFailed->eCall == Call::Fsync ||
                 itFailed->eCall == Call::Close || itFailed->eCall == Call::Flock))
            {
                EXPECT_FALSE(bRenamed) << "renamed after a failed " << AfxCallName(itFailed->eCall);
            }
        }
    }
    // The program goes on: the document is still there and its list intact.
    EXPECT_EQ((*m_pApp->m_pRecentFileList)[0], m_strPath);
    std::cout << nCases << " cases of the settings write\n";
    RecordProperty("settings cases", nCases);
}

} // namespace
