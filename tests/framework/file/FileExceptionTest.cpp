/*
 * Checks the exceptions of the file classes: which cause an errno is turned into, whether cause,
 * errno and name survive throwing and copying, and what text GetErrorMessage builds from them. Two
 * tables feed parameterised tests, one for the errno mapping and one for the messages. The
 * remaining tests cover single throws, the length limit on messages, and the base class, which has
 * no message to give.
 */
#include "framework/file/CArchiveException.h"
#include "framework/file/CFileException.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace
{
struct ErrnoCase
{
    int nErrno;
    int nCause;
};

// Adds nothing to the base; it only ties the parameter type to the suite's name.
class OsErrorToExceptionTest : public testing::TestWithParam<ErrnoCase>
{
};

TEST_P(OsErrorToExceptionTest, GivesTheCause)
{
    EXPECT_EQ(CFileException::OsErrorToException(GetParam().nErrno), GetParam().nCause);
}

// Several errnos share one cause, and those without a cause of their own, such as EINVAL or the
// impossible -1, become genericException, while 0 means none. ENOENT is fileNotFound here;
// FileTest expects badPath when the folder is missing, so that distinction is made by the open and
// not by this function. EAGAIN, which on Linux is also what a refused flock reports, stays
// generic, so sharingViolation has to be chosen elsewhere too.
INSTANTIATE_TEST_SUITE_P(ErrnoTable, OsErrorToExceptionTest,
                         testing::Values(ErrnoCase{0, CFileException::none},
                                         ErrnoCase{ENOENT, CFileException::fileNotFound},
                                         ErrnoCase{ENOTDIR, CFileException::badPath},
                                         ErrnoCase{ENAMETOOLONG, CFileException::badPath},
                                         ErrnoCase{ELOOP, CFileException::badPath},
                                         ErrnoCase{EMFILE, CFileException::tooManyOpenFiles},
                                         ErrnoCase{ENFILE, CFileException::tooManyOpenFiles},
                                         ErrnoCase{EACCES, CFileException::accessDenied},
                                         ErrnoCase{EPERM, CFileException::accessDenied},
                                         ErrnoCase{EROFS, CFileException::accessDenied},
                                         ErrnoCase{EEXIST, CFileException::accessDenied},
                                         ErrnoCase{EISDIR, CFileException::accessDenied},
                                         ErrnoCase{ENXIO, CFileException::accessDenied},
                                         ErrnoCase{ENODEV, CFileException::accessDenied},
                                         ErrnoCase{EBADF, CFileException::invalidFile},
                                         ErrnoCase{ENOTEMPTY, CFileException::removeCurrentDir},
                                         ErrnoCase{EBUSY, CFileException::removeCurrentDir},
                                         ErrnoCase{ESPIPE, CFileException::badSeek},
                                         ErrnoCase{EIO, CFileException::hardIO},
                                         ErrnoCase{ENOSPC, CFileException::diskFull},
                                         ErrnoCase{EDQUOT, CFileException::diskFull},
                                         ErrnoCase{EINVAL, CFileException::genericException},
                                         ErrnoCase{EAGAIN, CFileException::genericException},
                                         ErrnoCase{ENOMEM, CFileException::genericException},
                                         ErrnoCase{-1, CFileException::genericException}));

TEST(FileExceptionTest, ThrowOsErrorCarriesCauseErrnoAndName)
{
    try
    {
        CFileException::ThrowOsError(ENOSPC, "/tmp/points");
        // FAIL records the failure and returns from the test, so a missing throw cannot pass
        // unnoticed.
        FAIL() << "nothing was thrown";
    }
    catch (const CException& e)
    {
        // Catching by reference to the base keeps the thrown object whole, and the cast shows that
        // its dynamic type is CFileException. The assertion after it ends the test before a null
        // pointer could be used.
        const auto* pFileError = dynamic_cast<const CFileException*>(&e);
        ASSERT_NE(pFileError, nullptr);
        EXPECT_EQ(pFileError->m_cause, CFileException::diskFull);
        EXPECT_EQ(pFileError->m_lOsError, ENOSPC);
        EXPECT_EQ(pFileError->m_strFileName, "/tmp/points");
        // IsKindOf goes by the framework's own class information, which is separate from the C++
        // type tested above. It has to accept the class itself and its base.
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CFileException)));
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CException)));
    }
}

TEST(FileExceptionTest, CopiesKeepEveryField)
{
    const CFileException original(CFileException::sharingViolation, EWOULDBLOCK, "a");
    CFileException copy;
    // Assignment over a default object and copy construction are separate paths, so each result is
    // checked.
    copy = original;
    const CFileException constructed(original);
    // The cast gives both pointers the type const CFileException*; without it the list would mix
    // two types and the loop would not compile.
    for (const CFileException* p : {static_cast<const CFileException*>(&copy), &constructed})
    {
        EXPECT_EQ(p->m_cause, CFileException::sharingViolation);
        EXPECT_EQ(p->m_lOsError, EWOULDBLOCK);
        EXPECT_EQ(p->m_strFileName, "a");
    }
}

TEST(ArchiveExceptionTest, AfxThrowArchiveExceptionCarriesCauseAndName)
{
    const auto e =
        RaisedBy<CArchiveException>([] { AfxThrowArchiveException(CArchiveException::endOfFile); });
    ASSERT_TRUE(e) << "nothing was thrown";
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    // Pins the numeric value as well as the name, so reordering the enumerators fails here.
    EXPECT_EQ(e->m_cause, 3);
    EXPECT_TRUE(e->m_strFileName.empty());
    EXPECT_THROW(AfxThrowFileException(CFileException::badPath, -1, "x"), CFileException);
}

struct MessageCase
{
    int nCause;
    std::string strName;
    std::string strMessage;
};

// An empty fixture again, there for the parameter type.
class FileErrorMessageTest : public testing::TestWithParam<MessageCase>
{
};

TEST_P(FileErrorMessageTest, IsTheCauseStringWithTheName)
{
    // The OS error is -1 in each case, so the expected text can depend only on the cause and the
    // name.
    const CFileException e(GetParam().nCause, -1, GetParam().strName);
    std::string strMessage;
    EXPECT_TRUE(e.GetErrorMessage(strMessage));
    EXPECT_EQ(strMessage, GetParam().strMessage);
}

// The text for none leaves the name out, and the one for badSeek ends without a full stop. An
// empty name is replaced by "an unnamed file", and a name outside ASCII must come through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    CauseTable, FileErrorMessageTest,
    testing::Values(
        MessageCase{CFileException::none, "/a", "No error occurred."},
        MessageCase{CFileException::genericException, "/a",
                    "An unknown error occurred while accessing /a."},
        MessageCase{CFileException::fileNotFound, "/home/me/points",
                    "/home/me/points was not found."},
        MessageCase{CFileException::badPath, "/a", "/a contains an invalid path."},
        MessageCase{CFileException::accessDenied, "/a", "Access to /a was denied."},
        MessageCase{CFileException::badSeek, "/a", "Seek failed on /a"},
        MessageCase{CFileException::sharingViolation, "/a",
                    "A sharing violation occurred while accessing /a."},
        MessageCase{CFileException::diskFull, "/a", "Disk full while accessing /a."},
        MessageCase{CFileException::endOfFile, "/a",
                    "An attempt was made to access /a past its end."},
        MessageCase{CFileException::diskFull, "", "Disk full while accessing an unnamed file."},
        MessageCase{CFileException::fileNotFound, "/점/그림", "/점/그림 was not found."}));

// A message holds at most 255 characters. A name too long for it gives up its
// beginning ("..." and its end, where the file's own name is), never the
// message its words; characters are counted, and none is split.
TEST(FileErrorMessageTest, LongNameGivesUpItsBeginningNotTheWords)
{
    // This character takes three bytes in UTF-8, so the name is 301 characters but 901 bytes long.
    // Counting bytes instead of characters would cut it in the wrong place.
    std::string strKorean = "/";
    for (int i = 0; i < 300; ++i)
        strKorean += "점";
    // The fixed words of the accessDenied text take 10 + 12 = 22 characters, and 255 - 22 = 233. A
    // name of 233 therefore fits whole, while one of 234 keeps 230 characters after the three
    // dots. " was not found." takes 15, which leaves 240, or 237 after the dots. The badPath words
    // take 26, which leaves 226 characters, and substr steps back 226 * 3 bytes to start on a
    // whole one.
    const struct
    {
        int nCause;
        std::string strName;
        std::string strExpected;
    } cases[] = {
        // "Access to " and " was denied." leave 233 characters for the name.
        {CFileException::accessDenied, std::string(233, 'a'),
         "Access to " + std::string(233, 'a') + " was denied."},
        {CFileException::accessDenied, std::string(234, 'a'),
         "Access to ..." + std::string(230, 'a') + " was denied."},
        {CFileException::accessDenied, "/" + std::string(300, 'a') + "/points",
         "Access to ..." + std::string(223, 'a') + "/points was denied."},
        {CFileException::fileNotFound, std::string(300, 'b'),
         "..." + std::string(237, 'b') + " was not found."},
        {CFileException::badPath, strKorean,
         "..." + strKorean.substr(strKorean.size() - 226 * 3) + " contains an invalid path."},
    };
    for (const auto& c : cases)
    {
        std::string strMessage;
        CFileException(c.nCause, -1, c.strName).GetErrorMessage(strMessage);
        // The length of the name is printed on failure to tell which case it was.
        EXPECT_EQ(strMessage, c.strExpected) << c.strName.size();
    }
}

TEST(ArchiveErrorMessageTest, IsTheCauseStringWithTheName)
{
    std::string strMessage;
    EXPECT_TRUE(CArchiveException(CArchiveException::badIndex, "/p").GetErrorMessage(strMessage));
    EXPECT_EQ(strMessage, "/p has a bad format.");
    // No name is given this time, so the placeholder appears. The same string is used again, so
    // the old text must be replaced and not added to.
    CArchiveException(CArchiveException::endOfFile).GetErrorMessage(strMessage);
    EXPECT_EQ(strMessage, "An attempt was made to access an unnamed file past its end.");
}

TEST(ExceptionTest, BaseHasNoMessage)
{
    // Starting with text in the string shows that the call empties it even though it returns
    // false.
    std::string strMessage = "stale";
    EXPECT_FALSE(CException().GetErrorMessage(strMessage));
    EXPECT_TRUE(strMessage.empty());
}
} // namespace
