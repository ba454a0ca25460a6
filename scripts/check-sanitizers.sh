#!/usr/bin/env bash
# The clang build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/): every unit
# and host test, the fuzz targets' replay of their seeds and past crashes, and a bounded fuzzing
# run of each (VELDRIN_FUZZ_SECONDS, default 60). Fails on any report from our code.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dir="${VELDRIN_ASAN_BUILD:-$VELDRIN_ROOT/build-asan}"
veldrin_install_packages clang-14 libclang-rt-14-dev

veldrin_step "ASan+UBSan build" veldrin_build_in "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVELDRIN_ASAN_UBSAN=ON -DVELDRIN_TSAN=OFF -DVELDRIN_BUILD_TESTS=ON -DVELDRIN_BUILD_BENCHMARKS=OFF \
    -DVELDRIN_FUZZ_SECONDS="${VELDRIN_FUZZ_SECONDS:-60}"
veldrin_check_warnings "$dir.build.log"
veldrin_step "ASan+UBSan tests" ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 1800 -j "$(nproc)"
