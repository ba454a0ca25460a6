#!/usr/bin/env bash
# Builds everything and runs every test, then the reliability checks: pluginval on the built
# VST3 and LV2, the clang ASan+UBSan build with the fuzz targets, and the ThreadSanitizer build.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

veldrin_install_packages
# Every setting the tests rely on is passed, whatever install.sh left in the cache.
veldrin_step "Release build" veldrin_build -DVELDRIN_BUILD_TESTS=ON -DVELDRIN_BUILD_BENCHMARKS=ON -DVELDRIN_ASAN_UBSAN=OFF -DVELDRIN_TSAN=OFF
veldrin_check_warnings "$VELDRIN_BUILD.build.log"
veldrin_step "Release tests" ctest --test-dir "$VELDRIN_BUILD" --output-on-failure --no-tests=error --timeout 1200 -j "$(nproc)"

veldrin_step "pluginval" bash "$VELDRIN_ROOT/scripts/check-pluginval.sh"
veldrin_step "ASan+UBSan build, tests and fuzzing" bash "$VELDRIN_ROOT/scripts/check-sanitizers.sh"
veldrin_step "ThreadSanitizer build and tests" bash "$VELDRIN_ROOT/scripts/check-tsan.sh"
