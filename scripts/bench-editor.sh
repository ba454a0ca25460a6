#!/usr/bin/env bash
# What an open editor costs, ours beside the plain drawing (every timer tick repaints everything):
# the editor in a window on a private Xvfb while the demo programme plays through the processor
# on a real-time paced audio thread. Every case runs for VELDRIN_BENCH_SECONDS (30 s) after a
# short warm-up; prints one table.
#   bash scripts/bench-editor.sh [OUTDIR]
# VELDRIN_BENCH_SKIP_BUILD=1 uses the benchmark already built in $VELDRIN_BUILD.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="${1:-$VELDRIN_BUILD/bench-editor}"
SECONDS_PER_CASE="${VELDRIN_BENCH_SECONDS:-30}"
mkdir -p "$OUT"

if [ "${VELDRIN_BENCH_SKIP_BUILD:-0}" != 1 ]; then
    veldrin_install_packages
    veldrin_build -DVELDRIN_BUILD_TESTS=OFF
fi
BIN="$VELDRIN_BUILD/benchmarks/veldrin_editor_bench"

# A private X server, software rendering only; its CPU time is read from /proc/PID/stat. Paint
# times are the message thread's CPU time; silence is measured once the display's history is flat.
exec 3> "$OUT/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp > "$OUT/xvfb.log" 2>&1 &
XVFB_PID=$!
trap 'kill "$XVFB_PID" 2> /dev/null || true' EXIT
for _ in $(seq 50); do [ -s "$OUT/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$OUT/display")"

# The benchmark writes its presets into a throw-away home.
BENCH_HOME=$(mktemp -d)
trap 'kill "$XVFB_PID" 2> /dev/null || true; rm -rf "$BENCH_HOME"' EXIT

echo "Load before measuring: $(cut -d' ' -f1-3 /proc/loadavg)" | tee "$OUT/load.txt"
: > "$OUT/results.txt"
for drawing in ours full; do
    for size in base large; do
        for state in playing silence; do
            HOME="$BENCH_HOME" "$BIN" --state "$state" --size "$size" --drawing "$drawing" \
                --seconds "$SECONDS_PER_CASE" --xserver-pid "$XVFB_PID" | grep '^RESULT' | tee -a "$OUT/results.txt"
        done
    done
    HOME="$BENCH_HOME" "$BIN" --state closed --size base --drawing "$drawing" \
        --seconds "$SECONDS_PER_CASE" --xserver-pid "$XVFB_PID" | grep '^RESULT' | tee -a "$OUT/results.txt"
done
# Silence without the auto modes, which write their four parameters every block even when the
# values stay the same.
HOME="$BENCH_HOME" "$BIN" --state silence --size base --drawing ours --auto off \
    --seconds "$SECONDS_PER_CASE" --xserver-pid "$XVFB_PID" | grep '^RESULT' | tee -a "$OUT/results.txt"
# The floor: an empty JUCE window of the same size while the same audio plays, none of our parts.
for state in playing silence; do
    HOME="$BENCH_HOME" "$BIN" --state "$state" --size base --drawing empty \
        --seconds "$SECONDS_PER_CASE" --xserver-pid "$XVFB_PID" | grep '^RESULT' | tee -a "$OUT/results.txt"
done
echo "Load after measuring: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$OUT/load.txt"

python3 - "$OUT/results.txt" <<'PY'
import sys
rows = []
for line in open(sys.argv[1]):
    fields = dict(f.split("=", 1) for f in line.split()[1:])
    rows.append(fields)
names = {"ours": "ours", "full": "plain", "empty": "empty window"}
print()
print("| drawing | size | state | message thread % | X server % | together % | JUCE timer thread % | paints/s | mean paint ms | p99 paint ms | message-thread wake-ups/s | display timer |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|")
for r in rows:
    closed = r["state"] == "closed"
    if r.get("auto") == "off":
        r["state"] += " (auto modes off)"
    paint = ["-", "-", "-"] if closed else [f'{float(r["paints_per_s"]):.1f}', f'{float(r["paint_mean_ms"]):.2f}', f'{float(r["paint_p99_ms"]):.2f}']
    print(f'| {names[r["drawing"]]} | {r["size"]} | {r["state"]} | {float(r["message_cpu"]):.2f} | {float(r["xserver_cpu"]):.2f} | '
          f'{float(r["together"]):.2f} | {float(r["timer_thread_cpu"]):.2f} | ' + " | ".join(paint)
          + f' | {float(r["wakeups_per_s"]):.1f} | {"on" if r["display_timer"] == "1" else "off"} |')
PY
