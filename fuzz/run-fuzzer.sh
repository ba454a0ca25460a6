#!/usr/bin/env bash
# Fuzzes one target for a bounded time, starting from its committed seeds and crash inputs.
#   run-fuzzer.sh BINARY SEEDS CRASHES FINDINGS SECONDS
# New corpus entries stay in a temporary folder; a crash or a failed check leaves its input in
# FINDINGS, to be committed to CRASHES so that the replay test keeps it fixed.
set -eu
binary=$1 seeds=$2 crashes=$3 findings=$4 seconds=$5
runner="$(dirname "${BASH_SOURCE[0]}")/../tests/run_isolated.sh"
corpus=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-fuzz.XXXXXX")
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$findings"

# A dictionary of syntax tokens sits beside the corpus folders when the input has a syntax.
options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$findings/")
dictionary="$(dirname "$seeds")/../$(basename "$seeds").dict"
[ -f "$dictionary" ] && options+=(-dict="$dictionary")

status=0
"$runner" "$binary" "${options[@]}" "$corpus" "$seeds" "$crashes" || status=$?

if [ "$status" -ne 0 ]; then
    echo "The fuzzer found a failing input in $findings: fix the fault and commit the input to $crashes" >&2
fi
exit "$status"
