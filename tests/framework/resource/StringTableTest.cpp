/*
 * Checks the string table from two sides: by loading single strings by number, and by decoding
 * every string block of the resource image. Fixed texts are compared byte for byte with kQuoted,
 * while for the remaining framework strings just their numbers are listed. Together the two lists
 * must name exactly the strings that are stored, so adding or removing a string means changing a
 * list and the totals in the tests. The blocks are walked by AllStrings, which turns block numbers
 * and slots back into string numbers.
 */
#include "framework/core/AfxRes.h"
#include "framework/resource/AfxResource.h"
#include "framework/resource/CStringBlock.h"
#include "src/res/resource.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{
// A string number and its full text in UTF-8. A line feed inside the text is part of the resource:
// in command strings it separates the prompt from the tip.
struct QuotedString
{
    UINT nID;
    const char* pszText;
};

// Every string whose text is fixed, byte for byte.
const QuotedString kQuoted[] = {
    {100, "OLE를 초기화할 수 없습니다. OLE 라이브러리 버전이 올바른지 확인하십시오."},
    {128, "Dolmi\n\nDolmi\n\n\nDolmi.Document\nDolmi.Document"},
    {57344, "Dolmi"},
    {57345, "준비"},
    {57600, "새 문서를 만듭니다.\n새로 만들기"},
    {57601, "기존 문서를 엽니다.\n열기"},
    {57602, "활성 문서를 닫습니다.\n닫기"},
    {57603, "활성 문서를 저장합니다.\n저장"},
    {57604, "활성 문서를 새 이름으로 저장합니다.\n다른 이름으로 저장"},
    {57616, "현재 문서를 엽니다."},
    {57617, "현재 문서를 엽니다."},
    {57618, "현재 문서를 엽니다."},
    {57619, "현재 문서를 엽니다."},
    {57620, "현재 문서를 엽니다."},
    {57621, "현재 문서를 엽니다."},
    {57622, "현재 문서를 엽니다."},
    {57623, "현재 문서를 엽니다."},
    {57624, "현재 문서를 엽니다."},
    {57625, "현재 문서를 엽니다."},
    {57626, "현재 문서를 엽니다."},
    {57627, "현재 문서를 엽니다."},
    {57628, "현재 문서를 엽니다."},
    {57629, "현재 문서를 엽니다."},
    {57630, "현재 문서를 엽니다."},
    {57631, "현재 문서를 엽니다."},
    {57632, "선택 영역을 지웁니다.\n지우기"},
    {57633, "모두 지웁니다.\n모두 지우기"},
    {57634, "선택 영역을 복사하여 클립보드에 넣습니다.\n복사"},
    {57635, "선택 영역을 잘라내어 클립보드에 넣습니다.\n잘라내기"},
    {57636, "지정한 텍스트를 찾습니다.\n찾기"},
    {57637, "클립보드 내용을 삽입합니다.\n붙여넣기"},
    {57640, "마지막 작업을 반복합니다.\n반복"},
    {57641, "특정 텍스트를 다른 텍스트로 바꿉니다.\n바꾸기"},
    {57642, "전체 문서를 선택합니다.\n모두 선택"},
    {57643, "마지막 작업 실행을 취소합니다.\n실행 취소"},
    {57644, "이전에 실행 취소된 작업을 다시 실행합니다.\n다시 실행"},
    {57653, "활성 창을 여러 개의 창으로 분할합니다.\n분할"},
    {57664, "프로그램 정보, 버전 번호, 저작권을 표시합니다.\n정보"},
    {57665, "문서를 저장할지를 묻고 응용 프로그램을 끝냅니다.\n끝내기"},
    {57680, "다음 창으로 전환합니다.\n다음 창"},
    {57681, "이전 창으로 전환합니다.\n이전 창"},
    {59392, "도구 모음을 표시하거나 숨깁니다.\n도구 모음 설정/해제"},
    {59393, "상태 표시줄을 표시하거나 숨깁니다.\n상태 표시줄 설정/해제"},
    {59136, "EXT"},
    {59137, "CAP"},
    {59138, "NUM"},
    {59139, "SCRL"},
    {59140, "OVR"},
    {59141, "REC"},
    {61184, "창 크기를 변경합니다."},
    {61185, "창 위치를 변경합니다."},
    {61186, "창을 아이콘으로 축소합니다."},
    {61187, "창을 전체 화면 크기로 확대합니다."},
    {61188, "다음 문서 창으로 전환합니다."},
    {61189, "이전 문서 창으로 전환합니다."},
    {61190, "문서를 저장할 것인지 확인하고 활성 창을 닫습니다."},
    {61202, "창을 보통 크기로 복원합니다."},
    {61203, "작업 목록을 활성화합니다."},
    {61440, "Open"},
    {61441, "Save As"},
    {61442, "All Files (*.*)"},
    {61443, "Untitled"},
    {61446, "an unnamed file"},
    {61457, "&Hide"},
    {61696, "Invalid filename."},
    {61697, "Failed to open document."},
    {61698, "Failed to save document."},
    {61699, "Save changes to %1?"},
    {61700, "Failed to create empty document."},
    {61704, "Internal application error."},
    {61705, "Command failed."},
    {61707, "System registry entries have been removed and the INI file (if any) was deleted."},
    {61708, "Not all of the system registry entries (or INI file) were removed."},
    {61728, "Unexpected file format."},
    {61856, "No error occurred."},
    {61857, "An unknown error occurred while accessing %1."},
    {61858, "%1 was not found."},
    {61859, "%1 contains an invalid path."},
    {61860, "%1 could not be opened because there are too many open files."},
    {61861, "Access to %1 was denied."},
    {61862, "An invalid file handle was associated with %1."},
    {61863, "%1 could not be removed because it is the current directory."},
    {61864, "%1 could not be created because the directory is full."},
    {61865, "Seek failed on %1"},
    {61866, "A hardware I/O error was reported while accessing %1."},
    {61867, "A sharing violation occurred while accessing %1."},
    {61868, "A locking violation occurred while accessing %1."},
    {61869, "Disk full while accessing %1."},
    {61870, "An attempt was made to access %1 past its end."},
};

// The numbers of the framework's other strings, whose texts are our own.
std::vector<UINT> OtherFrameworkStrings()
{
    // Adds 50 numbers, none of which may also stand in kQuoted. They are listed without texts, so
    // a test can tell that such a string exists and is not empty, but not that its wording
    // changed.
    std::vector<UINT> ids;
    // Both ends are included: range(61472, 61477) adds six numbers.
    auto range = [&](UINT nFirst, UINT nLast)
    {
        for (UINT n = nFirst; n <= nLast; ++n)
            ids.push_back(n);
    };
    range(61472, 61477);
    range(61701, 61703);
    ids.push_back(61706);
    range(61709, 61710);
    range(61712, 61724);
    range(61729, 61734);
    ids.insert(ids.end(), {61744, 61745, 61836, 61837});
    range(61840, 61842);
    range(61872, 61879);
    ids.push_back(61888);
    range(62177, 62179);
    return ids;
}

bool IsKorean(const std::string& str)
{
    // Hangul syllables are U+AC00 to U+D7A3: lead bytes 0xEA to 0xED in UTF-8.
    for (const char ch : str)
    {
        // Plain char may be signed, and then a byte such as 0xEC would be negative and never reach
        // 0xEA.
        const auto c = static_cast<unsigned char>(ch);
        // One such byte is enough. Continuation bytes stop at 0xBF and cannot be mistaken for a
        // lead byte; "준", for example, is EC A4 80 and matches at its first byte.
        if (c >= 0xEA && c <= 0xED)
            return true;
    }
    return false;
}

// Every string of the image, by number, read block by block.
std::map<UINT, std::string> AllStrings()
{
    std::map<UINT, std::string> strings;
    for (const auto& entry : AfxGetResourceImage().GetEntries())
    {
        if (entry.m_type != CResName(RT_STRING))
            continue;
        // The string numbers are worked out from the block's number, so a block with a textual
        // name could not be placed.
        EXPECT_TRUE(entry.m_name.IsOrdinal());
        auto block = CStringBlock::Decode(entry.m_data);
        // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A block that fails to decode is reported and skipped, and its strings are then
        // missing from the result too.
        EXPECT_TRUE(block.has_value()) << "block " << entry.m_name.m_nOrdinal;
        if (!block)
            continue;
        // Block b holds the numbers from (b - 1) * 16 on, and a slot without a string is left out
        // of the map. Number 57344 is slot 0 of block 3585, since 3584 * 16 = 57344; number 100 is
        // slot 4 of block 7.
        for (UINT i = 0; i < CStringBlock::nStrings; ++i)
        {
            if (block->m_strings[i])
                strings[(entry.m_name.m_nOrdinal - 1) * 16 + i] = *block->m_strings[i];
        }
    }
    return strings;
}
} // namespace

TEST(StringTable, QuotedTextsAreExact)
{
    for (const auto& quoted : kQuoted)
    {
        std::string strText;
        // Both forms of AfxLoadString are checked: the one that reports success and fills a
        // string, and the one that returns the text.
        EXPECT_TRUE(AfxLoadString(quoted.nID, strText)) << quoted.nID;
        EXPECT_EQ(strText, quoted.pszText) << quoted.nID;
        EXPECT_EQ(AfxLoadString(quoted.nID), quoted.pszText) << quoted.nID;
    }
}

TEST(StringTable, HoldsExactlyTheListedNumbers)
{
    std::set<UINT> expected;
    for (const auto& quoted : kQuoted)
        expected.insert(quoted.nID);
    for (UINT nID : OtherFrameworkStrings())
        expected.insert(nID);
    // 89 quoted numbers and 50 others. The set drops repeats, so a number listed twice would bring
    // the size below 139 and show up here instead of as a puzzling difference below.
    ASSERT_EQ(expected.size(), 139u);

    auto strings = AllStrings();
    std::set<UINT> actual;
    for (const auto& [nID, strText] : strings)
    {
        actual.insert(nID);
        // An empty stored string would look the same as a missing one to callers of the
        // AfxLoadString form that returns the text.
        EXPECT_FALSE(strText.empty()) << nID;
    }
    EXPECT_EQ(actual, expected);
}

TEST(StringTable, ProgramTextsAreKoreanAndFrameworkTextsEnglish)
{
    int nKorean = 0;
    int nEnglish = 0;
    for (const auto& [nID, strText] : AllStrings())
    {
        // The split is by number alone: the window command prompts from 61184 to 61203 lie below
        // the border and count as the program's, so they must be Korean.
        bool bFramework = nID >= 61440;
        bool bPlainAscii = true;
        for (const char c : strText)
            bPlainAscii = bPlainAscii && static_cast<unsigned char>(c) < 0x80;
        if (bFramework)
        {
            EXPECT_TRUE(bPlainAscii) << nID << ": " << strText;
            ++nEnglish;
        }
        else
        {
            ++nKorean;
        }
        // The program's own texts with words in them are Korean; the
        // names, the template string and the indicators are not.
        bool bNeutral = nID == 128 || nID == 57344 || (nID >= 59136 && nID <= 59141);
        if (!bFramework && !bNeutral)
        {
            EXPECT_TRUE(IsKorean(strText)) << nID << ": " << strText;
        }
    }
    // The two totals add up to the 139 of HoldsExactlyTheListedNumbers; a new string changes one
    // of them and that sum.
    EXPECT_EQ(nKorean, 58);
    EXPECT_EQ(nEnglish, 81);
}

// Covers both ways a string can be missing. 57346 is an empty slot in the block that also holds
// 57344 and 57345, while 1 belongs to block 1, in which no listed string lies.
TEST(StringTable, NumbersWithoutAStringAreEmpty)
{
    // Print, help and neighbours of stored strings have none.
    for (UINT nID : {0u, 1u, 101u, 127u, 129u, 57346u, 57605u, 57607u, 57615u, 57670u, 59142u,
                     61191u, 61445u, 61711u, 61871u, 62176u, 62180u, 65535u})
    {
        // The marker text shows that a failed load leaves the caller's string as it was, whereas
        // the returning form gives an empty one.
        std::string strText = "unchanged";
        EXPECT_FALSE(AfxLoadString(nID, strText)) << nID;
        EXPECT_EQ(strText, "unchanged") << nID;
        EXPECT_EQ(AfxLoadString(nID), "") << nID;
    }
}

TEST(StringTable, CommandTextsSplitIntoPromptAndTip)
{
    // The prompt is before the first line feed, the tip after it.
    std::string strText = AfxLoadString(ID_APP_ABOUT);
    auto nBreak = strText.find('\n');
    // Must stop the test here: with npos, nBreak + 1 wraps round to 0 and the whole string would
    // be taken for the tip.
    ASSERT_NE(nBreak, std::string::npos);
    EXPECT_EQ(strText.substr(0, nBreak), "프로그램 정보, 버전 번호, 저작권을 표시합니다.");
    EXPECT_EQ(strText.substr(nBreak + 1), "정보");
    // The recent-file commands have a prompt but no tip, so code that splits these strings has to
    // cope with a missing line feed.
    EXPECT_EQ(AfxLoadString(ID_FILE_MRU_FILE1).find('\n'), std::string::npos);
}
