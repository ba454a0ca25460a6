#!/usr/bin/env bash
# Rebuilds tools/artgen and redraws the editor artwork into Resources/ and the
# contact sheet into docs/. Commit the changed PNGs together with the drawing code.
#
#   scripts/regenerate-artwork.sh [build dir]     (default: build-artwork in the repo)
#
# Set VELDRIN_MOCKUP=<prefix> to also write <prefix>-small.png and <prefix>-large.png,
# rough views of the artwork put together as the editor shows it (not committed).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$repo/build-artwork"}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELDRIN_BUILD_TESTS=OFF -DVELDRIN_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --target veldrin-artgen -j "${JOBS:-2}"

tool="$build/tools/artgen/veldrin-artgen"
args=("$repo/Resources" "$repo/Resources" "$repo/docs/artwork-contact-sheet.png")
if [ -n "${VELDRIN_MOCKUP:-}" ]; then
    args+=("$VELDRIN_MOCKUP")
fi
"$tool" "${args[@]}"

git -C "$repo" status --short -- Resources docs
