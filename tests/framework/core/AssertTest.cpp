/*
 * Checks the ASSERT and ASSERT_KINDOF macros and AfxDynamicDowncast on three small classes: a
 * circle derived from a shape, and an unrelated sibling. NDEBUG chooses which macro tests are
 * compiled: with it the macros must leave their arguments unevaluated, without it a false
 * condition must end the process. The downcast test is compiled in both builds.
 */
#include "framework/core/AfxAssert.h"
#include "framework/core/CObject.h"

#include <gtest/gtest.h>

namespace
{
class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape
{
    DECLARE_DYNAMIC(CCircle)
};
IMPLEMENT_DYNAMIC(CCircle, CShape)

class COther : public CObject
{
    DECLARE_DYNAMIC(COther)
};
IMPLEMENT_DYNAMIC(COther, CObject)
} // namespace

#ifdef NDEBUG
TEST(AssertTest, ReleaseBuildEvaluatesNothing)
{
    int nEvaluated = 0;
    ASSERT(++nEvaluated == 0);
    COther other;
    // The comma expression would raise the counter if the macro evaluated its second argument.
    ASSERT_KINDOF(CShape, (++nEvaluated, &other));
    EXPECT_EQ(nEvaluated, 0);
}
#else
TEST(AssertDeathTest, DebugBuildStopsAtABrokenInvariantWithItsPlace)
{
    int nEvaluated = 0;
    ASSERT(++nEvaluated == 1); // holds: the program goes on
    EXPECT_EQ(nEvaluated, 1);
    // EXPECT_DEATH runs the statement in a child process, so the test itself goes on afterwards.
    EXPECT_DEATH(ASSERT(nEvaluated == 2),
                 "AssertTest.cpp:[0-9]+: assertion failed: nEvaluated == 2");
}

TEST(AssertDeathTest, KindOfHoldsForTheClassAndItsBasesOnly)
{
    CCircle circle;
    ASSERT_KINDOF(CCircle, &circle);
    ASSERT_KINDOF(CShape, &circle);
    ASSERT_KINDOF(CObject, &circle);
    COther other;
    EXPECT_DEATH(ASSERT_KINDOF(CShape, &other), "assertion failed");
}
#endif

TEST(AssertTest, CheckedDowncastFollowsTheRunTimeClass)
{
    CCircle circle;
    COther other;
    const struct
    {
        CObject* pObject;
        bool bShape;
        bool bCircle;
    } cases[] = {{&circle, true, true}, {&other, false, false}, {nullptr, false, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(AfxDynamicDowncast<CShape>(c.pObject) != nullptr, c.bShape);
        EXPECT_EQ(AfxDynamicDowncast<CCircle>(c.pObject) != nullptr, c.bCircle);
    }
    // A successful cast must give the address that the plain upcast gives.
    EXPECT_EQ(AfxDynamicDowncast<CShape>(&circle), static_cast<CShape*>(&circle));
}
