#!/usr/bin/env bash
# Builds the plug-ins in Release, installs them and veldrin-render for the current user, checks
# the LV2 bundle and renders the demo programme through the installed VST3.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

veldrin_install_packages
veldrin_build -DVELDRIN_BUILD_TESTS=OFF -DVELDRIN_BUILD_BENCHMARKS=OFF -DVELDRIN_ASAN_UBSAN=OFF -DVELDRIN_TSAN=OFF

artefacts="$VELDRIN_BUILD/VeldrinCompressor_artefacts/Release"
vst3_dir="$HOME/.vst3"
lv2_dir="$HOME/.lv2"
bin_dir="${VELDRIN_BIN_DIR:-$HOME/.local/bin}"
mkdir -p "$vst3_dir" "$lv2_dir" "$bin_dir"

rm -rf "$vst3_dir/VeldrinCompressor.vst3" "$lv2_dir/VeldrinCompressor.lv2"
cp -r "$artefacts/VST3/VeldrinCompressor.vst3" "$vst3_dir/"
cp -r "$artefacts/LV2/VeldrinCompressor.lv2" "$lv2_dir/"
install -m 755 "$artefacts/Standalone/VeldrinCompressor" "$bin_dir/VeldrinCompressor"
install -m 755 "$VELDRIN_BUILD/tools/render/veldrin-render" "$bin_dir/veldrin-render"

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
echo "  Renderer    $bin_dir/veldrin-render"

demo_dir="${VELDRIN_DEMO_DIR:-$HOME/VeldrinCompressor-demo}"
mkdir -p "$demo_dir"
echo
echo "Rendering the demo programme through the installed VST3 with the \"Bass Boss\" preset..."
echo
"$bin_dir/veldrin-render" --plugin "$vst3_dir/VeldrinCompressor.vst3" --preset "Bass Boss" \
    --plot "$demo_dir/bass-boss.png" --demo "$demo_dir/bass-boss.wav"
