/*
 * Pins down how CDolmiDoc is created, emptied, stored and loaded, down to single bytes. The
 * fixture creates one document through its runtime class, and the tests write its m_nCount and
 * m_pt directly. Store and Load run Serialize over an in-memory file, and the last test makes the
 * same trip through a file on disk. The stored form is a four-byte little-endian count followed by
 * eight bytes per point, x before y. Several tests feed Load cut or impossible input and then
 * check what the document still holds, since a failure can come before or after the count is set.
 */
#include "tests/support/CMemoryFile.h"
#include "tests/support/CTempDir.h"

#include "framework/core/AfxRes.h"
#include "framework/file/CArchive.h"
#include "framework/file/CArchiveException.h"
#include "framework/file/CMirrorFile.h"
#include "src/doc/CDolmiDoc.h"
#include "tests/support/ExceptionCause.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Bytes = std::vector<unsigned char>;

// The worked example of the point-file format: (10, 20) and (300, 258).
const Bytes kExample = {0x02, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x14, 0x00,
                        0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00};

class DolmiDocTest : public testing::Test
{
protected:
    DolmiDocTest()
        : m_pObject(RUNTIME_CLASS(CDolmiDoc)->CreateObject()),
          m_doc(*AfxDynamicDowncast<CDolmiDoc>(m_pObject.get()))
    {
    }

    // Writes the slot without a bounds check, so m_nCount must lie between 0 and kMaxPoints - 1 on
    // entry.
    void Append(CPoint pt)
    {
        m_doc.m_pt[m_doc.m_nCount] = pt;
        m_doc.m_nCount++;
    }

    // The bytes Serialize stores, as the save step's archive writes them.
    Bytes Store()
    {
        CMemoryFile file;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        m_doc.Serialize(ar);
        // Close passes the buffered bytes on to the file. With bNoFlushOnDelete the destructor
        // would not do it, so m_data may be read only after this call.
        ar.Close();
        return file.m_data;
    }

    // Loads the bytes; the cause of the archive failure, or -1.
    int Load(const Bytes& bytes)
    {
        CMemoryFile file(bytes);
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        // Serialize and Close both run inside the lambda, so an archive failure in either one is
        // reported.
        const auto e = RaisedBy<CArchiveException>(
            [&]
            {
                m_doc.Serialize(ar);
                ar.Close();
            });
        if (!e)
            return kNothingRaised;
        EXPECT_TRUE(e->m_strFileName.empty());
        return e->m_cause;
    }

    // Fills every slot with a recognisable point.
    void FillSlots()
    {
        // Slot i gets (-1000 - i, -2000 - i), so slot 2 holds (-1002, -2002). m_nCount stays as it
        // is: these are leftovers to detect stray writes, not points of the document.
        for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
            m_doc.m_pt[i] = CPoint(-1000 - i, -2000 - i);
    }

    // Owns the document that m_doc refers to. It must stay declared before m_doc, because members
    // are initialised in declaration order and m_doc is bound through this pointer.
    std::unique_ptr<CObject> m_pObject;
    CDolmiDoc& m_doc;
};

TEST_F(DolmiDocTest, IsCreatedThroughItsRuntimeClassEmpty)
{
    const CRuntimeClass* pClass = m_doc.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CDolmiDoc");
    // MFC uses schema 0xFFFF for classes not declared serial. The tests call Serialize on the
    // document directly rather than reading it as an object from an archive.
    EXPECT_EQ(pClass->m_wSchema, 0xFFFFu);
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CDocument));
    EXPECT_TRUE(m_doc.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_EQ(m_doc.m_nCount, 0);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_doc.GetPathName().empty());
}

TEST_F(DolmiDocTest, OwnMessageMapIsEmptyAndChainsToTheDocument)
{
    // Deriving from the document gives access to GetThisMessageMap, which is a protected static
    // function in MFC.
    struct Probe : CDolmiDoc
    {
        static const AFX_MSGMAP* Map() { return GetThisMessageMap(); }
        static const AFX_MSGMAP* DocumentMap() { return CDocument::GetThisMessageMap(); }
    };
    const AFX_MSGMAP* pMap = Probe::Map();
    // The end marker is already the first entry, so the map holds no handlers of its own.
    EXPECT_EQ(pMap->lpEntries[0].nSig, AfxSig::End);
    EXPECT_EQ(pMap->pfnGetBaseMap(), Probe::DocumentMap());
    EXPECT_EQ(static_cast<const CCmdTarget&>(m_doc).GetMessageMap(), pMap);
}

TEST_F(DolmiDocTest, NewDocumentEmptiesCountButNotTheSlots)
{
    Append({1, 2});
    Append({3, 4});
    Append({5, 6});
    m_doc.SetModifiedFlag();
    EXPECT_TRUE(m_doc.OnNewDocument());
    EXPECT_EQ(m_doc.m_nCount, 0);
    EXPECT_FALSE(m_doc.IsModified());
    // The old point is still in its slot. Only m_nCount says which slots count, which is why the
    // store below writes four bytes and the next Append reuses slot 0.
    EXPECT_EQ(m_doc.m_pt[2], CPoint(5, 6));
    EXPECT_EQ(Store(), (Bytes{0, 0, 0, 0}));
    Append({7, 8});
    EXPECT_EQ(m_doc.m_pt[0], CPoint(7, 8));
}

TEST_F(DolmiDocTest, EmptyDocumentIsFourZeroBytes)
{
    EXPECT_EQ(Store(), (Bytes{0, 0, 0, 0}));
    // A stale count shows that loading zero points really overwrites m_nCount.
    m_doc.m_nCount = 5;
    EXPECT_EQ(Load({0, 0, 0, 0}), -1);
    EXPECT_EQ(m_doc.m_nCount, 0);
}

TEST_F(DolmiDocTest, WorkedExampleBytes)
{
    Append({10, 20});
    // 300 is 0x012C and is stored as 2C 01 00 00; 258 is 0x0102 and is stored as 02 01 00 00.
    // Using two bytes each, they would reveal a wrong byte order.
    Append({300, 258});
    EXPECT_EQ(Store(), kExample);
}

TEST_F(DolmiDocTest, WorkedExampleLoadsWithOrWithoutTrailingBytes)
{
    Bytes longer = kExample;
    // Loading reads as many records as the count names, so these six bytes after the second point
    // must change nothing.
    longer.insert(longer.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01});
    for (const Bytes& bytes : {kExample, longer})
    {
        SCOPED_TRACE(bytes.size());
        FillSlots();
        EXPECT_EQ(Load(bytes), -1);
        EXPECT_EQ(m_doc.m_nCount, 2);
        EXPECT_EQ(m_doc.m_pt[0], CPoint(10, 20));
        EXPECT_EQ(m_doc.m_pt[1], CPoint(300, 258));
        EXPECT_EQ(m_doc.m_pt[2], CPoint(-1002, -2002)); // not part of the file
    }
}

TEST_F(DolmiDocTest, RoundTripKeepsCountAndOrder)
{
    // x runs from -350 to 343 and y takes both ends of the 32-bit range, so sign and width are
    // tested along with the order.
    for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
        Append({i * 7 - 350, i == 50 ? INT32_MIN : INT32_MAX - i});
    const Bytes bytes = Store();
    // 4 bytes of count and 100 points of 8 bytes.
    EXPECT_EQ(bytes.size(), 804u);
    CPoint expected[CDolmiDoc::kMaxPoints];
    // The copy is needed because FillSlots below overwrites the slots, so that whatever matches
    // afterwards must come from the load.
    std::copy(std::begin(m_doc.m_pt), std::end(m_doc.m_pt), expected);
    ASSERT_TRUE(m_doc.OnNewDocument());
    FillSlots();
    EXPECT_EQ(Load(bytes), -1);
    EXPECT_EQ(m_doc.m_nCount, 100);
    for (int i = 0; i < CDolmiDoc::kMaxPoints; ++i)
        EXPECT_EQ(m_doc.m_pt[i], expected[i]) << i;
}

TEST_F(DolmiDocTest, ShortCountLeavesTheDocumentUntouched)
{
    for (const Bytes& bytes : {Bytes{2}, Bytes{2, 0}, Bytes{2, 0, 0}})
    {
        SCOPED_TRACE(bytes.size());
        // The document is not reset between passes, so the count to be kept is 1, then 2, then 3.
        Append({1, 1});
        const int nCount = m_doc.m_nCount;
        EXPECT_EQ(Load(bytes), CArchiveException::endOfFile);
        EXPECT_EQ(m_doc.m_nCount, nCount);
        EXPECT_EQ(m_doc.m_pt[0], CPoint(1, 1));
    }
}

TEST_F(DolmiDocTest, CountWithoutRecordsFailsAfterTheCountIsSet)
{
    Append({1, 1});
    FillSlots();
    EXPECT_EQ(Load({2, 0, 0, 0}), CArchiveException::endOfFile);
    // The count is stored in the document before the records are read. After this failure it names
    // two points although both slots still hold their old contents.
    EXPECT_EQ(m_doc.m_nCount, 2);
    EXPECT_EQ(m_doc.m_pt[0], CPoint(-1000, -2000));
}

TEST_F(DolmiDocTest, CutRecordLeavesItsBytesAtTheStartOfThePoint)
{
    FillSlots();
    // The patterns show which bytes the load replaced: y goes from 0x22222222 to 0x222222B1
    // because a single byte of it was left to read.
    m_doc.m_pt[0] = CPoint(0x11111111, 0x22222222);
    EXPECT_EQ(Load({1, 0, 0, 0, 0xA1, 0xA2, 0xA3, 0xA4, 0xB1}), CArchiveException::endOfFile);
    EXPECT_EQ(m_doc.m_nCount, 1);
    // All of x and the lowest byte of y.
    EXPECT_EQ(m_doc.m_pt[0].x, static_cast<std::int32_t>(0xA4A3A2A1));
    EXPECT_EQ(m_doc.m_pt[0].y, 0x222222B1);
}

TEST_F(DolmiDocTest, CutLaterRecordKeepsTheEarlierPoints)
{
    FillSlots();
    Bytes bytes = {3, 0, 0, 0};
    bytes.insert(bytes.end(), kExample.begin() + 4, kExample.end()); // two whole records
    bytes.push_back(0x05);
    EXPECT_EQ(Load(bytes), CArchiveException::endOfFile);
    EXPECT_EQ(m_doc.m_nCount, 3);
    EXPECT_EQ(m_doc.m_pt[0], CPoint(10, 20));
    EXPECT_EQ(m_doc.m_pt[1], CPoint(300, 258));
    // The old x of -1002 is 0xFFFFFC16; the one byte read replaces 16 with 05, which gives
    // 0xFFFFFC05. y is not reached.
    EXPECT_EQ(m_doc.m_pt[2], CPoint(static_cast<std::int32_t>(0xFFFFFC05), -2002));
}

TEST_F(DolmiDocTest, CountOutsideTheArrayIsNoPointFile)
{
    const Bytes counts[] = {
        {0xFF, 0xFF, 0xFF, 0xFF}, // -1
        {101, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0x7F}, // 0x7FFFFFFF
        {0x00, 0x00, 0x00, 0x80}, // INT32_MIN
    };
    for (Bytes bytes : counts)
    {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // 812 bytes, so that even a count of 101 has its records. The failure must then come from
        // the range check and not from the end of the data.
        bytes.resize(4 + 8 * 101, 0x33); // records enough for a count of 101
        FillSlots();
        m_doc.m_nCount = 0;
        Append({4, 5});
        EXPECT_EQ(Load(bytes), CArchiveException::badIndex);
        // Unlike a missing record, a bad count is rejected before m_nCount is assigned, so the
        // earlier point survives.
        EXPECT_EQ(m_doc.m_nCount, 1);
        EXPECT_EQ(m_doc.m_pt[0], CPoint(4, 5));
        EXPECT_EQ(m_doc.m_pt[1], CPoint(-1001, -2001));
    }
    // The largest count that fits loads.
    Bytes full = {100, 0, 0, 0};
    full.resize(804, 0);
    EXPECT_EQ(Load(full), -1);
    EXPECT_EQ(m_doc.m_nCount, 100);
}

TEST_F(DolmiDocTest, NegativeCountStoresOnlyTheCount)
{
    // -3 is FD FF FF FF in two's complement. The count is written as it stands and no point
    // follows it.
    m_doc.m_nCount = -3;
    EXPECT_EQ(Store(), (Bytes{0xFD, 0xFF, 0xFF, 0xFF}));
}

TEST_F(DolmiDocTest, SaveAndLoadThroughTheFileLayer)
{
    CTempDir dir;
    const std::string strPath = dir / "points";
    // Opening with modeCreate must cut off this older content.
    CTempDir::WriteBytes(strPath, {9, 9, 9});
    Append({10, 20});
    Append({300, 258});
    {
        CMirrorFile file;
        ASSERT_TRUE(
            file.Open(strPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        m_doc.Serialize(ar);
        // The archive is closed before its file, as it still has buffered bytes to write.
        ar.Close();
        file.Close();
    }
    EXPECT_EQ(CTempDir::ReadBytes(strPath), kExample);

    // Emptied first, so the count checked below can only come from the file.
    ASSERT_TRUE(m_doc.OnNewDocument());
    CMirrorFile file;
    ASSERT_TRUE(file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(file.GetLength(), 20u);
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    m_doc.Serialize(ar);
    ar.Close();
    file.Close();
    EXPECT_EQ(m_doc.m_nCount, 2);
    EXPECT_EQ(m_doc.m_pt[1], CPoint(300, 258));
}
} // namespace
