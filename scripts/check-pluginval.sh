#!/usr/bin/env bash
# Validates the Release build's VST3 and LV2 with pluginval at strictness 10, without and with
# its editor tests (under Xvfb). pluginval is built once from ../shared/tools/pluginval; where that
# folder is missing the check is skipped with a message.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ ! -f "$VELDRIN_PLUGINVAL_TOOLS/build.sh" ]; then
    echo "pluginval: $VELDRIN_PLUGINVAL_TOOLS not found, skipping the plug-in validation."
    exit 0
fi

veldrin_install_packages ladspa-sdk
artefacts="$VELDRIN_BUILD/VeldrinCompressor_artefacts/Release"
if [ ! -d "$artefacts/VST3/VeldrinCompressor.vst3" ] || [ ! -d "$artefacts/LV2/VeldrinCompressor.lv2" ]; then
    echo "pluginval: build the plug-ins first (bash scripts/test.sh or bash scripts/install.sh)" >&2
    exit 1
fi

echo "pluginval: building the validator (once)..."
pluginval=$(bash "$VELDRIN_PLUGINVAL_TOOLS/build.sh")
logs="$VELDRIN_BUILD/pluginval"
rm -rf "$logs" && mkdir -p "$logs"

# One validation in a throw-away HOME: the plug-in writes its factory presets there, and LV2
# plug-ins are only looked for in ~/.lv2.
validate ()
{
    local name=$1 target=$2 editor=$3
    local home status=0
    home=$(mktemp -d)
    mkdir -p "$home/.lv2" "$home/Documents"
    cp -r "$artefacts/LV2/VeldrinCompressor.lv2" "$home/.lv2/"

    local args=(--strictness-level 10 --validate "$target")
    local run=(env HOME="$home" "$pluginval")
    if [ "$editor" = with-editor ]; then
        run=(xvfb-run -a -s "-screen 0 1600x1000x24" "${run[@]}")
    else
        args=(--skip-gui-tests "${args[@]}")
    fi

    "${run[@]}" "${args[@]}" > "$logs/$name-$editor.log" 2>&1 || status=$?
    rm -rf "$home"

    if [ "$status" -ne 0 ] || ! grep -q "SUCCESS" "$logs/$name-$editor.log"; then
        tail -n 60 "$logs/$name-$editor.log"
        echo "pluginval: $name $editor FAILED (log: $logs/$name-$editor.log)" >&2
        return 1
    fi
    echo "pluginval: $name $editor passed"
}

failed=0
for editor in without-editor with-editor; do
    validate VST3 "$artefacts/VST3/VeldrinCompressor.vst3" "$editor" || failed=1
    validate LV2 "urn:tarnikstudio:veldrincompressor" "$editor" || failed=1
done
exit "$failed"
