#!/usr/bin/env bash
# Builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

veldrin_install_packages
# install.sh and bench-lv2.sh switch the tests off in the same build folder.
veldrin_build -DVELDRIN_BUILD_TESTS=ON -DVELDRIN_BUILD_BENCHMARKS=ON
ctest --test-dir "$VELDRIN_BUILD" --output-on-failure --timeout 1200 -j1
