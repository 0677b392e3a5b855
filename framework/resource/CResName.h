#pragma once

#include "framework/core/AfxTypes.h"

#include <string>

// A resource name or type, or a class, menu or text field of a dialog
// template: either a 16-bit number (an ordinal) or a text.
class CResName
{
public:
    CResName() = default;
    explicit CResName(UINT nOrdinal) : m_bOrdinal(true), m_nOrdinal(nOrdinal) {}
    explicit CResName(std::string strName) : m_strName(std::move(strName)) {}

    bool IsOrdinal() const { return m_bOrdinal; }
    bool IsEmpty() const { return !m_bOrdinal && m_strName.empty(); }
    bool operator==(const CResName&) const = default;

    bool m_bOrdinal = false;
    UINT m_nOrdinal = 0;
    std::string m_strName;
};
