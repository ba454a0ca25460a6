#!/usr/bin/env bash
# Runs one test executable with a fresh, temporary HOME (and optionally a virtual X display).
set -eu
use_xvfb=0
if [ "${1:-}" = "--xvfb" ]; then use_xvfb=1; shift; fi
home=$(mktemp -d "${TMPDIR:-/tmp}/veldrin-test-home.XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents"
export HOME="$home"
unset XDG_CONFIG_HOME XDG_DOCUMENTS_DIR XDG_DATA_HOME
if [ "$use_xvfb" = 1 ] && [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 2600x1600x24" "$@"
fi
"$@"
