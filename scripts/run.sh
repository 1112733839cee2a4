#!/usr/bin/env bash
# Installs what is missing, builds and starts aquivo with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/build.sh" --target aquivo
exec "$here/../build/src/app/aquivo" "$@"
