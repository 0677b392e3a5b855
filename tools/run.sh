#!/usr/bin/env bash
# Sets up, builds and starts Dolmi. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
# Only the program: the tests and benchmarks need the packages of --test.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOLMI_TESTS=OFF -DDOLMI_BENCH=OFF
cmake --build build -j "$(nproc)" --target dolmi
exec build/src/dolmi "$@"
