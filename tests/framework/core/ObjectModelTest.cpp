/*
 * Checks the run-time class records made by the DECLARE and IMPLEMENT macros: what they store, how
 * an object is created from one, and how kind tests and downcasts follow the base links. The shape
 * is declared as dynamic only and the circle as creatable too, so the pair shows the difference.
 */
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
    DECLARE_DYNCREATE(CCircle)
public:
    int m_nRadius = 5;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

TEST(ObjectModel, RecordsNameSchemaAndBase)
{
    const CRuntimeClass* pClass = RUNTIME_CLASS(CCircle);
    EXPECT_STREQ(pClass->m_lpszClassName, "CCircle");
    EXPECT_EQ(pClass->m_wSchema, 0xFFFFu);
    EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
}

TEST(ObjectModel, CreatesOnlyDynamicallyCreatableClasses)
{
    std::unique_ptr<CObject> pObject = RUNTIME_CLASS(CCircle)->CreateObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    // The radius of 5 shows that creation through the record ran the member initializers.
    EXPECT_EQ(AfxDynamicDowncast<CCircle>(pObject.get())->m_nRadius, 5);
    // A class with DECLARE_DYNAMIC alone cannot be created from its record; the result is null.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

TEST(ObjectModel, KindOfFollowsTheBaseChain)
{
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));

    CShape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(AfxDynamicDowncast<CCircle>(&shape), nullptr);
}

} // namespace
