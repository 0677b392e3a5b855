/*
 * Gives each class a static record linked to its base's record, which is what IsKindOf and
 * AfxDynamicDowncast walk. A DECLARE macro goes in the class body and the matching IMPLEMENT macro
 * in one source file, since it defines the record and the virtual GetRuntimeClass. The DYNCREATE
 * pair adds a factory function to the record.
 */
#pragma once

#include <memory>

// CObject.h includes this header, so a forward declaration avoids a cycle.
class CObject;

// The run-time record of a class: its name, schema number, base class and, for
// a dynamically creatable class, the function that makes a new object of it.
struct CRuntimeClass
{
    // The records are filled by position, so the order of these fields must match
    // IMPLEMENT_RUNTIMECLASS and the record in CObject.cpp.
    const char* m_lpszClassName;
    int m_nObjectSize;
    unsigned m_wSchema;
    // Null for classes set up with IMPLEMENT_DYNAMIC. The raw object it returns belongs to the
    // caller; CRuntimeClass::CreateObject wraps it in a unique_ptr.
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null for a class that cannot be created.
    std::unique_ptr<CObject> CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// RUNTIME_CLASS(CCmdTarget) becomes &CCmdTarget::classCCmdTarget; the pasting needs a plain,
// unqualified class name.
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves the access level public for the members that follow it. The override requires a base with
// a virtual GetRuntimeClass, as CObject has.
#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##class_name;                                                  \
    static const CRuntimeClass* GetThisClass()                                                     \
    {                                                                                              \
        return &class##class_name;                                                                 \
    }                                                                                              \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                       \
    const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name), wSchema, \
                                                         pfnNew, RUNTIME_CLASS(base_class_name)};  \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                       \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// The class needs a default constructor, as the factory passes no arguments.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)
