// Loads arbitrary bytes as a point file through the same file, archive and
// document calls as the open step. No input may crash or reach outside the
// document; a load that succeeds must store the same bytes back.
#include "tests/support/CMemoryFile.h"

#include "framework/file/CArchive.h"
#include "framework/file/CException.h"
#include "framework/file/CMirrorFile.h"
#include "src/doc/CDolmiDoc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
std::string PointFilePath()
{
    // Made on the first call and kept, so all inputs of a process go through one file in one
    // private folder.
    static const std::string strPath = []
    {
        const char* pszTmp = std::getenv("TMPDIR");
        std::string strTemplate =
            std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/dolmi-fuzz-XXXXXX";
        if (::mkdtemp(strTemplate.data()) == nullptr)
            std::abort();
        return strTemplate + "/points";
    }();
    // Registered after strPath is built, so at exit the handler runs before strPath is destroyed
    // and can still read it. The file goes first, since rmdir needs an empty folder.
    static const bool bCleanUp = []
    {
        std::atexit(
            []
            {
                ::unlink(strPath.c_str());
                ::rmdir(strPath.substr(0, strPath.rfind('/')).c_str());
            });
        return true;
    }();
    (void)bCleanUp;
    return strPath;
}

CDolmiDoc& Document()
{
    // One document serves all inputs and stays owned by this pointer; callers get only a
    // reference.
    static std::unique_ptr<CObject> pDoc = RUNTIME_CLASS(CDolmiDoc)->CreateObject();
    return *AfxDynamicDowncast<CDolmiDoc>(pDoc.get());
}

void WriteInput(const std::string& strPath, const std::uint8_t* pData, std::size_t nSize)
{
    // O_TRUNC keeps the tail of a longer earlier input out of this one.
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    std::size_t nDone = 0;
    // A write may take fewer bytes than asked, so the rest is offered again.
    while (nDone < nSize)
    {
        const ssize_t n = ::write(fd, pData + nDone, nSize - nDone);
        if (n <= 0)
            std::abort();
        nDone += static_cast<std::size_t>(n);
    }
    ::close(fd);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string strPath = PointFilePath();
    WriteInput(strPath, pData, nSize);
    CDolmiDoc& doc = Document();
    doc.OnNewDocument();

    bool bLoaded = false;
    CMirrorFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
        std::abort();
    try
    {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        // An empty file is not read at all yet counts as loaded, which is why the check below also
        // asks for nSize != 0.
        if (file.GetLength() != 0)
            doc.Serialize(ar);
        ar.Close();
        file.Close();
        bLoaded = true;
    }
    catch (const CException&)
    {
        // A CException is the accepted way to refuse input; any other exception escapes and ends
        // the run.
        file.Abort();
    }

    // Checked after a refused load too, since reading may have stopped halfway.
    if (doc.m_nCount < 0 || doc.m_nCount > CDolmiDoc::kMaxPoints)
        std::abort();
    if (bLoaded && nSize != 0)
    {
        // A 4-byte count, then 8 bytes a point: 3 points make 28 bytes. Input may be longer, and
        // bytes after the last point are not compared.
        const std::size_t nFileSize = 4 + 8 * static_cast<std::size_t>(doc.m_nCount);
        // Success on shorter input would mean points came from nowhere; stopping here also keeps
        // memcmp within pData.
        if (nSize < nFileSize)
            std::abort();
        CMemoryFile stored;
        CArchive ar(&stored, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        // Closed before m_data is examined, so that nothing is left in the archive.
        ar.Close();
        if (stored.m_data.size() != nFileSize ||
            std::memcmp(stored.m_data.data(), pData, nFileSize) != 0)
            std::abort();
    }
    return 0;
}
