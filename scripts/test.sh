#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and runs every test.
#   --sanitize   builds with Clang, AddressSanitizer and UndefinedBehaviorSanitizer
#                under build-sanitize/ (with the fuzzing harnesses) and runs
#                every test there; scripts/fuzz.sh then runs the harnesses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if [ "${1:-}" != --sanitize ]; then
  cd build
  exec ctest --output-on-failure -j"$(nproc)"
fi

source scripts/sanitizer_env.sh
# -O1 keeps the stack traces readable at a fraction of the -O0 run time; the
# benchmarks measure nothing under the sanitizers.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DCMAKE_CXX_COMPILER=clang++ -DBAROVANE_SANITIZE=ON -DBAROVANE_FUZZ=ON -DBAROVANE_BENCH=OFF
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
ctest --output-on-failure -j"$(nproc)"
