# Shared by the set-up scripts: packages and the configure/build steps.
set -euo pipefail

VELDRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELDRIN_BUILD="${VELDRIN_BUILD:-$VELDRIN_ROOT/build}"

# The field's plug-in validator, beside the project when it is there.
VELDRIN_PLUGINVAL_TOOLS="${VELDRIN_PLUGINVAL_TOOLS:-$VELDRIN_ROOT/../shared/tools/pluginval}"

# Installs the packages the build needs, and any given as arguments, that are missing.
veldrin_install_packages ()
{
    local packages=(build-essential cmake pkg-config ccache git fonts-dejavu-core
                    juce-modules-source lv2-dev lilv-utils liblilv-dev
                    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
                    libgtest-dev libbenchmark-dev xvfb xauth xdotool "$@")
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        echo "Installing: ${missing[*]}"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# veldrin_build_in DIR [cmake arguments...] [-- build arguments...]
# Configures DIR with the given settings (each command passes every setting it relies on, so
# whatever another command left in the cache does not carry over) and builds it. The build's
# output is kept in DIR.build.log.
veldrin_build_in ()
{
    local dir=$1; shift
    local configure=() build=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do configure+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    build=("$@")

    export CCACHE_BASEDIR="$(dirname "$VELDRIN_ROOT")"
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    cmake -S "$VELDRIN_ROOT" -B "$dir" "${configure[@]}" > "$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log"; return 1; }

    # Generating the LV2 description runs the plug-in, which writes its factory presets into the
    # documents folder: keep the build's HOME apart from the user's.
    local build_home
    build_home=$(mktemp -d)
    local status=0
    HOME="$build_home" cmake --build "$dir" --parallel "$(nproc)" "${build[@]}" 2>&1 | tee "$dir.build.log" || status=$?
    rm -rf "$build_home"
    return $status
}

# The Release build of build/ (what install.sh installs), with extra cmake arguments.
veldrin_build ()
{
    veldrin_build_in "$VELDRIN_BUILD" -DCMAKE_BUILD_TYPE=Release "$@"
}

# Fails when the compiler warned about one of our own files in the given build logs.
veldrin_check_warnings ()
{
    # ccache hands the compiler paths relative to the build folder, so match from the folder name.
    local ours="(^|/)(Source|tests|tools|benchmarks|fuzz)/[^: ]+:[0-9]+(:[0-9]+)?: warning:"
    local found
    found=$(grep -hE "$ours" "$@" | grep -v "^/usr/" | sort -u || true)
    if [ -n "$found" ]; then
        echo "$found"
        echo "The compiler warned about our sources (above)." >&2
        return 1
    fi
}

# veldrin_step NAME command...: runs the command and reports its wall-clock and CPU time (the
# CPU time of the processes it ran, all cores together), so CI logs show where the time goes.
veldrin_step ()
{
    local name=$1; shift
    local start=$SECONDS before after times_file
    times_file=$(mktemp)
    { times; } > "$times_file"; before=$(veldrin_children_cpu "$times_file")
    "$@"
    { times; } > "$times_file"; after=$(veldrin_children_cpu "$times_file")
    rm -f "$times_file"
    echo "== $name: $((SECONDS - start)) s wall, $((after - before)) s CPU"
}

# Seconds of user and system CPU of finished child processes, from the output of `times`.
veldrin_children_cpu ()
{
    tail -n 1 "$1" | awk '{ total = 0; for (i = 1; i <= 2; ++i) { split ($i, t, /[ms]/); total += t[1] * 60 + t[2] } printf "%.0f\n", total }'
}
