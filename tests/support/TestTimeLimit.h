#pragma once

#include <algorithm>
#include <chrono>

// How long a test may still wait for a condition. CTest ends a test
// DOLMI_TEST_TIMEOUT seconds after it started (the build gives every test
// the same limit); the waits end half a minute before, so that a condition
// that never comes fails the test with its message. The limit is a hang
// check, not a speed goal: a slow machine meets it, and a wait for a
// condition that holds ends at once.
namespace TestTimeLimit
{

inline const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

inline std::chrono::milliseconds Left()
{
    using namespace std::chrono;
    const steady_clock::time_point end = kStart + seconds(DOLMI_TEST_TIMEOUT - 30);
    // Never nothing: a test program run by hand may outlast one test's limit.
    return std::max(duration_cast<milliseconds>(end - steady_clock::now()), milliseconds(1000));
}

// For Qt Test's waits.
inline int LeftMs()
{
    return static_cast<int>(Left().count());
}

// For an alarm that ends a child process that hangs.
inline unsigned LeftSeconds()
{
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::seconds>(Left()).count());
}

} // namespace TestTimeLimit
