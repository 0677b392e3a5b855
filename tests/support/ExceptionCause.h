#pragma once

// What a step raised, for checks that must fail when it raised nothing.

#include <optional>

// The exception of class TException that fn raised, or nothing when fn
// returned normally. Exceptions of other classes pass through.
template <class TException, class Fn> std::optional<TException> RaisedBy(Fn&& fn)
{
    try
    {
        fn();
    }
    catch (const TException& e)
    {
        return e;
    }
    return std::nullopt;
}

// The m_cause of the TException that fn raised; kNothingRaised when it raised none.
constexpr int kNothingRaised = -1;
template <class TException, class Fn> int CauseOf(Fn&& fn)
{
    const std::optional<TException> e = RaisedBy<TException>(fn);
    return e ? static_cast<int>(e->m_cause) : kNothingRaised;
}
