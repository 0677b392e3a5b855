/*
 * Keeps the names in a function-local static, constructed at its first use.
 */
#include "framework/core/CProgramNames.h"

namespace
{
CProgramNames& Names()
{
    static CProgramNames names;
    return names;
}
} // namespace

const CProgramNames& AfxGetProgramNames()
{
    return Names();
}

void AfxSetProgramNames(const CProgramNames& names)
{
    Names() = names;
}
