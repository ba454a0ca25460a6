#!/usr/bin/env bash
# Rebuilds tools/screens and redraws the contact sheets of the editor's components into
# docs/screens/ (one PNG per sheet). Commit the changed PNGs with the code that changed them.
#
#   scripts/regenerate-screens.sh [sheet name ...]      (default: every sheet)
#
# Builds in build-screens/ in the repository (VELDRIN_SCREENS_BUILD overrides), without
# link-time optimisation. `veldrin-screens --list` names the sheets.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELDRIN_SCREENS_BUILD:-"$repo/build-screens"}

# The tool builds processors, which write their factory presets into the documents folder.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
    HOME="$home" cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELDRIN_LTO=OFF \
        -DVELDRIN_BUILD_TESTS=OFF -DVELDRIN_BUILD_BENCHMARKS=OFF
fi
HOME="$home" cmake --build "$build" --target veldrin-screens -j "${JOBS:-2}"

HOME="$home" "$build/tools/screens/veldrin-screens" "$repo/docs/screens" "$@"
git -C "$repo" status --short -- docs/screens
