#!/usr/bin/env bash
# Side-by-side CPU comparison of our LV2 build with the free stereo compressors on Debian,
# using the shared lv2comp_bench harness in one run. Prints one table with the ratios.
#   bash scripts/bench-lv2.sh [OUTDIR]
#   VELDRIN_BENCH_SECONDS, VELDRIN_BENCH_ROUNDS: audio per pass (60 s) and rounds (5).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="${1:-$VELDRIN_BUILD/bench-results}"
HARNESS_DIR="${VELDRIN_BENCH_DIR:-$VELDRIN_ROOT/../shared/bench}"
SECONDS_OF_AUDIO="${VELDRIN_BENCH_SECONDS:-60}"
# Every plug-in is timed once per round, the rounds one after another, and keeps its best figure:
# a shared machine's load drifts over minutes, and this way it touches all plug-ins alike.
ROUNDS="${VELDRIN_BENCH_ROUNDS:-5}"
mkdir -p "$OUT"

veldrin_install_packages
missing=()
for p in liblilv-dev valgrind lsp-plugins-lv2 calf-plugins zam-plugins x42-plugins ardour-lv2-plugins swh-lv2 invada-studio-plugins-lv2 eq10q; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# VELDRIN_BENCH_BUNDLE: a folder holding an LV2 bundle built already (e.g. a copy taken while the
# build folder is busy with the tests); otherwise the plug-in is built here.
if [ -n "${VELDRIN_BENCH_BUNDLE:-}" ]; then
    BUNDLE="$VELDRIN_BENCH_BUNDLE"
else
    veldrin_build -DVELDRIN_BUILD_TESTS=OFF -DVELDRIN_BUILD_BENCHMARKS=OFF
    BUNDLE="$VELDRIN_BUILD/VeldrinCompressor_artefacts/Release/LV2"
fi
BIN="$OUT/lv2comp_bench"
cc -O2 -g -Wall -Wextra -std=gnu11 -o "$BIN" "$HARNESS_DIR/lv2comp_bench.c" $(pkg-config --cflags --libs lilv-0) -lm

URI="urn:tarnikstudio:veldrincompressor"
OFF="--set isautotreshold=0 --set isautoratio=0 --set isautonattack=0 --set isautorelease=0 --set istresholdsidechainon=0 --set isratiosidechainon=0 --set isattacksidechainon=0 --set isreleasesidechainon=0"
CORE="--set treshold=-20 --set ratio=4 --set attack=10 --set release=80 --set mix=100 --set inputgain=0 --set outputgain=0 $OFF --set preamp=0 --set limiter=0 --set automakeup=0"
EVERYTHING="--set treshold=-20 --set ratio=4 --set attack=10 --set release=80 --set mix=50 --set isautotreshold=1 --set isautoratio=1 --set isautonattack=1 --set isautorelease=1 --set preamp=1 --set limiter=1 --set automakeup=1"
declare -A OURS=([veldrin_core]="$CORE" [veldrin_bassboss]="" [veldrin_everything]="$EVERYTHING")

# The peers as the shared harness script defines them (name|URI|settings).
mapfile -t PEERS < <(grep -E '^"[a-z0-9_]+\|[^|]+\|' "$HARNESS_DIR/run_peers.sh" | tr -d '"')

time_one ()
{
    local round=$1 name=$2 uri=$3; shift 3
    # A peer that is not installed only loses its row.
    "$BIN" -b 32,64,512,1024 -s "$SECONDS_OF_AUDIO" -n 5 -w 1 "$@" "$uri" > "$OUT/time_$name.$round.txt" 2>&1 || true
}

count_one ()
{
    local name=$1 uri=$2; shift 2
    valgrind --tool=callgrind --toggle-collect=lv2cb_measured --callgrind-out-file="$OUT/callgrind.$name.out" \
        "$BIN" -b 64 -s 10 -n 1 -w 1 "$@" "$uri" > "$OUT/cg_$name.txt" 2>&1 || true
}

# Ours among the peers, all in one run, so they all see the same machine.
ALL=()
for entry in "${PEERS[@]}"; do
    # The harness's floors (no plug-in, an empty JUCE plug-in) are not compressors to compare with.
    case "${entry%%|*}" in null_floor | juce7_gain_fixture) continue ;; esac
    ALL+=("$entry")
done
for name in veldrin_core veldrin_bassboss veldrin_everything; do
    ALL+=("$name|$URI|${OURS[$name]}")
done

export LV2_PATH="/usr/lib/lv2:$BUNDLE"
rm -f "$OUT"/time_*.txt "$OUT"/cg_*.txt
echo "Measuring ($ROUNDS rounds; this takes a few minutes)..."
for round in $(seq 1 "$ROUNDS"); do
    for entry in "${ALL[@]}"; do
        IFS='|' read -r name uri flags <<< "$entry"
        time_one "$round" "$name" "$uri" $flags
    done
done
for entry in "${ALL[@]}"; do
    IFS='|' read -r name uri flags <<< "$entry"
    count_one "$name" "$uri" $flags
done

# Our own fixed work per block: processBlock's instructions at two block sizes, and the part of
# them that does not grow with the block.
for name in veldrin_core veldrin_bassboss veldrin_everything; do
    for block in 32 1024; do
        valgrind --tool=callgrind --toggle-collect=lv2cb_measured --callgrind-out-file="$OUT/callgrind.$name.$block.out" \
            "$BIN" -b "$block" -s 10 -n 1 -w 1 ${OURS[$name]} "$URI" > /dev/null 2>&1 || true
    done
done

python3 - "$OUT" <<'PY'
import glob, os, re, sys
out = sys.argv[1]
def timing(path):
    rows = {}
    for line in open(path, errors="replace"):
        m = re.search(r"RESULT .*block=(\d+) .*ns_per_frame_min=([\d.]+)", line)
        if m and "status=ok" in line:
            rows[int(m.group(1))] = float(m.group(2))
    return rows
def instructions(name):
    path = os.path.join(out, f"cg_{name}.txt")
    if not os.path.exists(path):
        return None
    m = re.search(r"Collected : (\d+)", open(path, errors="replace").read())
    return int(m.group(1)) / 480000 if m else None
# The best figure of every round.
results = {}
for path in glob.glob(os.path.join(out, "time_*.txt")):
    name = os.path.basename(path)[5:-4].rsplit(".", 1)[0]
    for block, ns in timing(path).items():
        results.setdefault(name, {})
        results[name][block] = min(results[name].get(block, ns), ns)
peers = {k: v for k, v in results.items() if not k.startswith("veldrin_")}
fastest = {b: min(v[b] for v in peers.values() if b in v) for b in (32, 64, 512, 1024)}
print("| plug-in | ns/frame @32 | @64 | @512 | @1024 | instr/frame @64 | x fastest @64 | x fastest @512 | @32 / @1024 |")
print("|---|---|---|---|---|---|---|---|---|")
for name in sorted(results, key=lambda n: (not n.startswith("veldrin_"), results[n].get(64, 1e9))):
    r = results[name]
    ins = instructions(name)
    cells = [f"{r.get(b, float('nan')):.1f}" for b in (32, 64, 512, 1024)]
    cells.append(f"{ins:.0f}" if ins else "-")
    cells += [f"{r[64] / fastest[64]:.2f}", f"{r[512] / fastest[512]:.2f}", f"{r[32] / r[1024]:.2f}"]
    print(f"| {name} | " + " | ".join(cells) + " |")
print()
print("fastest peer per block size (ns/frame): " + ", ".join(f"@{b}: {fastest[b]:.1f}" for b in fastest))

import subprocess
def process_block_per_block(name, block):
    path = os.path.join(out, f"callgrind.{name}.{block}.out")
    if not os.path.exists(path):
        return None
    report = subprocess.run(["callgrind_annotate", "--inclusive=yes", path], capture_output=True, text=True).stdout
    for line in report.splitlines():
        if "TarnikCompressorAudioProcessor::processBlock(" in line:
            return int(line.split()[0].replace(",", "")) / (480000 / block)
    return None
fixed = []
for name in ("veldrin_core", "veldrin_bassboss", "veldrin_everything"):
    small, large = process_block_per_block(name, 32), process_block_per_block(name, 1024)
    if small is not None and large is not None:
        per_frame = (large - small) / (1024 - 32)
        fixed.append(f"{name[8:]} {small - 32 * per_frame:.0f}")
print("our fixed work per block (processBlock instructions that do not grow with the block): " + ", ".join(fixed))
PY
