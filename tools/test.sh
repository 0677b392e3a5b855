#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest: the normal
# build (unit, widget and end-to-end tests of the installed binary), the fuzz
# targets under clang, and the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh --test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The full unwinder on malloc lets the leak suppressions name functions of
# libraries built without frame pointers.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:fast_unwind_on_malloc=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    cmake --install "$dir" --prefix "$dir/install" >/dev/null
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOLMI_TESTS=ON -DDOLMI_BENCH=ON -DDOLMI_WERROR=ON

echo "== fuzz targets (clang)"
run_suite build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOLMI_FUZZ=ON -DDOLMI_TESTS=ON -DDOLMI_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

if [ "${DOLMI_SKIP_SANITIZE:-0}" != 1 ]; then
    echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
    run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DDOLMI_SANITIZE=ON -DDOLMI_TESTS=ON -DDOLMI_WERROR=ON
fi
