/*
 * Checks the byte format and the buffering of CArchive: when bytes reach the file, in what sizes,
 * and which exception a bad use or a failing file raises. An in-memory file records the size of
 * each write and read request, so the tests see the 4096-byte buffer at work from outside. The
 * last test uses a real file, because its error has to come from an operating-system call. Stored
 * data stays in the buffer until it fills or the archive is closed, so the tests close before they
 * compare the contents.
 */
#include "tests/support/CMemoryFile.h"
#include "tests/support/CScriptedOsCalls.h"
#include "tests/support/CTempDir.h"

#include "framework/file/CArchive.h"
#include "framework/file/CArchiveException.h"
#include "framework/file/CFileException.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>

namespace
{
using Bytes = std::vector<unsigned char>;
using Sizes = std::vector<UINT>;

// With bNoFlushOnDelete the destructor discards what is still buffered, so a storing test has to
// call Close to see its bytes.
constexpr UINT kStore = CArchive::store | CArchive::bNoFlushOnDelete;
constexpr UINT kLoad = CArchive::load | CArchive::bNoFlushOnDelete;

// Bytes 0, 1, 2, ... wrapping at 251, so that a moved or lost byte shows.
Bytes Pattern(std::size_t nSize)
{
    Bytes bytes(nSize);
    // Since 251 does not divide 4096, data shifted by a whole buffer shows too: byte 4096 is 80,
    // whereas a wrap at 256 would make it 0 again.
    for (std::size_t i = 0; i < nSize; ++i)
        bytes[i] = static_cast<unsigned char>(i % 251);
    return bytes;
}

TEST(ArchiveTest, IntegersAreLittleEndian)
{
    CMemoryFile file;
    CArchive ar(&file, kStore);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_FALSE(ar.IsLoading());
    EXPECT_EQ(ar.GetFile(), &file);
    // The negative value checks the two's complement form: -2 is stored as FE FF FF FF.
    ar << std::int32_t{0x01020304} << std::int32_t{-2} << UINT{0xA0B0C0D0};
    ar.Close();
    EXPECT_EQ(ar.GetFile(), nullptr);
    EXPECT_EQ(file.m_data,
              (Bytes{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xD0, 0xC0, 0xB0, 0xA0}));

    CMemoryFile in(file.m_data);
    CArchive arIn(&in, kLoad);
    std::int32_t a = 0;
    std::int32_t b = 0;
    UINT c = 0;
    arIn >> a >> b >> c;
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0xA0B0C0D0u);
}

TEST(ArchiveTest, SmallStoreReachesTheFileInOneWriteAtClose)
{
    CMemoryFile file;
    CArchive ar(&file, kStore);
    ar << std::int32_t{100};
    for (int i = 0; i < 100; ++i)
        ar.Write(Pattern(8).data(), 8);
    EXPECT_TRUE(file.m_writes.empty());
    ar.Close();
    // 4 bytes for the integer and 100 times 8 for the blocks make 804, which fits in the buffer.
    EXPECT_EQ(file.m_writes, Sizes{804});
}

TEST(ArchiveTest, WritesThatDoNotFitCompleteTheBuffer)
{
    struct Case
    {
        Sizes writes;     // block sizes written, in order
        Sizes fileWrites; // what the file receives, the last at close
    };
    // A block that does not fit first fills the buffer: after 4000 bytes, 96 of the next 200
    // complete 4096 and 104 wait for the close. In the last row 4095 of the 8192 bytes complete
    // the first buffer, 4096 make the second, and 1 is left. An exactly full buffer must not be
    // followed by an empty write.
    const Case cases[] = {
        {{4000, 200}, {4096, 104}},   {{4096}, {4096}},
        {{4095, 1, 1}, {4096, 1}},    {{10000}, {4096, 4096, 1808}},
        {{1, 8192}, {4096, 4096, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.writes));
        const std::size_t nTotal =
            std::accumulate(c.writes.begin(), c.writes.end(), std::size_t{0});
        const Bytes bytes = Pattern(nTotal);
        CMemoryFile file;
        CArchive ar(&file, kStore);
        std::size_t nAt = 0;
        for (UINT n : c.writes)
        {
            ar.Write(bytes.data() + nAt, n);
            nAt += n;
        }
        ar.Close();
        EXPECT_EQ(file.m_writes, c.fileWrites);
        EXPECT_EQ(file.m_data, bytes);
    }
}

TEST(ArchiveTest, DestructionFlushesOnlyWithoutNoFlushOnDelete)
{
    CMemoryFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << std::int32_t{7};
    }
    EXPECT_EQ(file.m_data, (Bytes{7, 0, 0, 0}));

    CMemoryFile kept;
    {
        CArchive ar(&kept, kStore);
        ar << std::int32_t{7};
    }
    EXPECT_TRUE(kept.m_data.empty());

    CMemoryFile aborted;
    {
        CArchive ar(&aborted, CArchive::store);
        ar << std::int32_t{7};
        // Abort drops the buffered integer even though this archive would otherwise flush on
        // destruction.
        ar.Abort();
    }
    EXPECT_TRUE(aborted.m_data.empty());
}

TEST(ArchiveTest, FirstRefillAsksForAWholeBuffer)
{
    CMemoryFile file(Pattern(20));
    CArchive ar(&file, kLoad);
    std::int32_t n = 0;
    ar >> n;
    // Only 4 bytes are needed and the file has 20, yet the request is for the whole buffer; the
    // remaining 16 can then be read without going back to the file.
    EXPECT_EQ(file.m_readRequests, Sizes{4096});
    unsigned char buf[16];
    EXPECT_EQ(ar.Read(buf, 16), 16u);
    const Bytes data = Pattern(20);
    EXPECT_EQ(Bytes(buf, buf + 16), Bytes(data.begin() + 4, data.end()));
    EXPECT_EQ(file.m_readRequests, Sizes{4096}); // all from the buffer
}

TEST(ArchiveTest, RefillMovesTheUnreadBytesToTheStart)
{
    const Bytes data = Pattern(4194);
    CMemoryFile file(data);
    CArchive ar(&file, kLoad);
    Bytes head(4094);
    EXPECT_EQ(ar.Read(head.data(), 4094), 4094u);
    EXPECT_EQ(head, Bytes(data.begin(), data.begin() + 4094));
    // Two bytes are left in the buffer; the integer needs two more.
    UINT n = 0;
    ar >> n;
    EXPECT_EQ(
        n, static_cast<UINT>(data[4094] | data[4095] << 8 | data[4096] << 16 | data[4097] << 24));
    // The two unread bytes keep their place in the buffer, so the refill asks for 4096 - 2 = 4094.
    // The file has only 98 left; with the two kept that makes 100, and 96 remain after the
    // integer.
    EXPECT_EQ(file.m_readRequests, (Sizes{4096, 4094}));
    Bytes rest(200);
    EXPECT_EQ(ar.Read(rest.data(), 200), 96u); // short at the end, no failure
    rest.resize(96);
    EXPECT_EQ(rest, Bytes(data.begin() + 4098, data.end()));
}

TEST(ArchiveTest, ReadLargerThanTheBuffer)
{
    const Bytes data = Pattern(10000);
    CMemoryFile file(data);
    CArchive ar(&file, kLoad);
    std::int32_t n = 0;
    ar >> n;
    Bytes block(9000);
    // Of the 9000 bytes, 4092 come from the buffer and 4096 directly, which leaves 812. The last
    // refill gets the file's remaining 1808 bytes, so 1808 - 812 = 996 are left for the tail.
    EXPECT_EQ(ar.Read(block.data(), 9000), 9000u);
    EXPECT_EQ(block, Bytes(data.begin() + 4, data.begin() + 9004));
    // The buffer's 4092 bytes, one whole buffer straight from the file, the
    // rest through a refill.
    EXPECT_EQ(file.m_readRequests, (Sizes{4096, 4096, 4096}));
    Bytes tail(1000);
    EXPECT_EQ(ar.Read(tail.data(), 1000), 996u);
}

TEST(ArchiveTest, IntegerPastTheEndIsEndOfFile)
{
    // Covers an empty file and files that end inside the integer.
    for (std::size_t nSize : {0u, 1u, 3u})
    {
        SCOPED_TRACE(nSize);
        CMemoryFile file(Pattern(nSize));
        CArchive ar(&file, kLoad);
        // A value no read could leave by accident: a failed read must not store a partial result.
        std::int32_t n = 42;
        const auto e = RaisedBy<CArchiveException>([&] { ar >> n; });
        ASSERT_TRUE(e) << "nothing was raised";
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        EXPECT_TRUE(e->m_strFileName.empty());
        EXPECT_EQ(n, 42);
    }
}

TEST(ArchiveTest, DirectionIsChecked)
{
    CMemoryFile file(Pattern(8));
    CArchive load(&file, kLoad);
    CArchive store(&file, kStore);
    unsigned char buf[4] = {};
    std::int32_t n = 0;
    const auto causeOf = [](auto f) { return CauseOf<CArchiveException>(f); };
    EXPECT_EQ(causeOf([&] { load.Write(buf, 4); }), CArchiveException::readOnly);
    EXPECT_EQ(causeOf([&] { load << n; }), CArchiveException::readOnly);
    EXPECT_EQ(causeOf([&] { store.Read(buf, 4); }), CArchiveException::writeOnly);
    EXPECT_EQ(causeOf([&] { store >> n; }), CArchiveException::writeOnly);
    store.Close();
    // Once closed, the archive reports a generic error instead of a wrong direction.
    EXPECT_EQ(causeOf([&] { store << n; }), CArchiveException::genericException);
    // The refused calls put nothing into the buffer, so Close had nothing to write.
    EXPECT_TRUE(file.m_writes.empty());
}

TEST(ArchiveTest, FileErrorOfTheBufferWritePassesUnchanged)
{
    CTempDir dir;
    const std::string strPath = dir / "points";
    CFile file(strPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive);
    CArchive ar(&file, kStore);
    // This only fills the buffer. The first write call happens in Close, where the fault scripted
    // below strikes.
    ar << std::int32_t{0};
    CScriptedOsCalls os;
    os.FailOn(COsCalls::Call::Write, 1, ENOSPC);
    const auto e = RaisedBy<CFileException>([&] { ar.Close(); });
    ASSERT_TRUE(e) << "nothing was raised";
    // The file's own exception arrives with its cause and path, not turned into an archive
    // exception.
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
    EXPECT_EQ(e->m_strFileName, strPath);
}
} // namespace
