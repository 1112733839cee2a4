#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh [ctest arguments]
#   scripts/test.sh --sanitize [ctest arguments]
# --sanitize builds into build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, each stopping the program at its first report,
# and runs every test there. It builds the programs its tests run and no
# benchmarks, at -O1 with line tables only, which is what the reports need.
# Both compile through ccache when it is installed (the build picks it up).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/.."
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--sanitize" ]; then
    shift
    "$here/install-deps.sh"
    cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
        -DAQUIVO_SANITIZE=ON -DAQUIVO_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$root/build-asan" -j2
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    cd "$root/build-asan"
else
    "$here/build.sh"
    cd "$root/build"
fi
ctest --output-on-failure -j2 "$@"
