#!/usr/bin/env bash
# The ThreadSanitizer build (g++, build-tsan/): builds and runs the tests declared with TSAN in
# tests/*.cmake (the engine and processor tests, and any that open the editor while audio runs).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dir="${VELDRIN_TSAN_BUILD:-$VELDRIN_ROOT/build-tsan}"
veldrin_install_packages

veldrin_step "ThreadSanitizer build" veldrin_build_in "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DVELDRIN_TSAN=ON -DVELDRIN_ASAN_UBSAN=OFF -DVELDRIN_BUILD_TESTS=ON -DVELDRIN_BUILD_BENCHMARKS=OFF \
    -- --target veldrin_tsan_tests
veldrin_check_warnings "$dir.build.log"
veldrin_step "ThreadSanitizer tests" ctest --test-dir "$dir" --label-regex "^tsan$" --output-on-failure --no-tests=error --timeout 1800 -j "$(nproc)"
