# Shared by the set-up scripts: packages and the configure/build step.
set -euo pipefail

VELDRIN_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VELDRIN_BUILD="${VELDRIN_BUILD:-$VELDRIN_ROOT/build}"

veldrin_install_packages ()
{
    local packages=(build-essential cmake pkg-config ccache git fonts-dejavu-core
                    juce-modules-source lv2-dev lilv-utils liblilv-dev
                    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
                    libgtest-dev libbenchmark-dev xvfb xauth xdotool)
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

veldrin_build ()
{
    export CCACHE_BASEDIR="$(dirname "$VELDRIN_ROOT")"
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    cmake -S "$VELDRIN_ROOT" -B "$VELDRIN_BUILD" -DCMAKE_BUILD_TYPE=Release "$@" > "$VELDRIN_BUILD.configure.log" 2>&1 \
        || { cat "$VELDRIN_BUILD.configure.log"; return 1; }

    # Generating the LV2 description runs the plug-in, which writes its factory presets into the
    # documents folder: keep the build's HOME apart from the user's.
    local build_home
    build_home=$(mktemp -d)
    local status=0
    HOME="$build_home" cmake --build "$VELDRIN_BUILD" --parallel "$(nproc)" || status=$?
    rm -rf "$build_home"
    return $status
}
