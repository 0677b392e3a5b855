#include "framework/core/AfxVerify.h"
#include "framework/core/CObject.h"

#include <csignal>
#include <string>

#include <gtest/gtest.h>

namespace
{
class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class COther : public CObject
{
    DECLARE_DYNAMIC(COther)
};
IMPLEMENT_DYNAMIC(COther, CObject)

// The line a failing check writes, as a pattern: its file, its line, its condition.
std::string FailureLine(int nLine, const std::string& strCondition)
{
    return "VerifyTest\\.cpp:" + std::to_string(nLine) + ": VERIFY failed: " + strCondition + "\n";
}
} // namespace

// The tested build defines NDEBUG: a VERIFY must hold there as in a debug build.
TEST(VerifyDeathTest, ABrokenInvariantAbortsWithItsPlaceInEveryBuild)
{
    int nEvaluated = 0;
    VERIFY(++nEvaluated == 1); // holds: the program goes on, the condition ran once
    EXPECT_EQ(nEvaluated, 1);
    const int* pMissing = nullptr;
    const int nLine = __LINE__ + 1;
    EXPECT_EXIT(VERIFY(pMissing != nullptr), testing::KilledBySignal(SIGABRT),
                FailureLine(nLine, "pMissing != nullptr"));
}

TEST(VerifyDeathTest, KindOfAbortsForAnObjectOfAnotherClass)
{
    CShape shape;
    VERIFY_KINDOF(CShape, &shape);
    VERIFY_KINDOF(CObject, &shape);
    COther other;
    const int nLine = __LINE__ + 1;
    EXPECT_EXIT(VERIFY_KINDOF(CShape, &other), testing::KilledBySignal(SIGABRT),
                "VerifyTest\\.cpp:" + std::to_string(nLine) + ": VERIFY failed: .*IsKindOf");
}
