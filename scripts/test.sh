#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$here/../build"
ctest --output-on-failure -j2 "$@"
