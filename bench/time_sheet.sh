#!/usr/bin/env bash
# Times `aquivo sheet` as a whole process on a 500-reading test (18 pages).
# Usage: bench/time_sheet.sh [path/to/aquivo]   (default build/src/app/aquivo)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
aquivo="${1:-$here/../build/src/app/aquivo}"
input="$here/../tests/data/sheet/jft500.jfe"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmd="$aquivo sheet --data-dir $tmp $input -o $tmp/out.pdf"
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs 20 "$cmd"
else
    $cmd >/dev/null
    time (for _ in 1 2 3 4 5 6 7 8 9 10; do $cmd >/dev/null; done)
    echo "(ten runs)"
fi
pdfinfo "$tmp/out.pdf" 2>/dev/null | grep '^Pages' || true
