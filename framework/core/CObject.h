#pragma once

#include "framework/core/CRuntimeClass.h"

class CArchive;

// The root of the framework's classes: run-time class queries and serialization.
class CObject
{
public:
    virtual ~CObject() = default;

    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
};

// The object as a T when its run-time class derives from T's, else null.
template <class T> T* AfxDynamicDowncast(CObject* pObject)
{
    if (pObject != nullptr && pObject->IsKindOf(T::GetThisClass()))
        return static_cast<T*>(pObject);
    return nullptr;
}
