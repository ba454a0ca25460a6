#!/usr/bin/env bash
# Builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

veldrin_install_packages
# Every setting the tests rely on is passed, whatever install.sh left in the cache.
veldrin_build -DVELDRIN_BUILD_TESTS=ON -DVELDRIN_BUILD_BENCHMARKS=ON -DVELDRIN_TSAN=OFF
veldrin_check_warnings "$VELDRIN_BUILD.build.log"
ctest --test-dir "$VELDRIN_BUILD" --output-on-failure --no-tests=error --timeout 1200 -j1
