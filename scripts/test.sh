#!/usr/bin/env bash
# Builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

veldrin_install_packages
veldrin_build
ctest --test-dir "$VELDRIN_BUILD" --output-on-failure --timeout 1200 -j1
