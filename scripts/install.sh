#!/usr/bin/env bash
# Builds the plug-ins in Release, installs them for the current user and checks the LV2 bundle.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

veldrin_install_packages
veldrin_build -DVELDRIN_BUILD_TESTS=OFF -DVELDRIN_BUILD_BENCHMARKS=OFF

artefacts="$VELDRIN_BUILD/VeldrinCompressor_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="${VELDRIN_BIN_DIR:-$HOME/.local/bin}"
mkdir -p "$vst3_dir" "$lv2_dir" "$bin_dir"

rm -rf "$vst3_dir/VeldrinCompressor.vst3" "$lv2_dir/VeldrinCompressor.lv2"
cp -r "$artefacts/VST3/VeldrinCompressor.vst3" "$vst3_dir/"
cp -r "$artefacts/LV2/VeldrinCompressor.lv2" "$lv2_dir/"
install -m 755 "$artefacts/Standalone/VeldrinCompressor" "$bin_dir/VeldrinCompressor"

echo "Checking the installed LV2 bundle with lv2info..."
lv2_report=$(LV2_PATH="$lv2_dir" lv2info "urn:tarnikstudio:veldrincompressor" 2>&1)
if echo "$lv2_report" | grep -qiE "error|warning|not found"; then
    echo "$lv2_report"
    echo "lv2info reported a problem" >&2
    exit 1
fi
echo "$lv2_report" | grep -E "^\s*(Name|Class|Author|Has latency|Binary):" || true

echo
echo "Installed:"
echo "  VST3        $vst3_dir/VeldrinCompressor.vst3"
echo "  LV2         $lv2_dir/VeldrinCompressor.lv2"
echo "  Standalone  $bin_dir/VeldrinCompressor"
