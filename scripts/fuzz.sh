#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/ and runs each for SECONDS,
# 60 by default. Inputs that add coverage collect in build-fuzz/corpus/NAME;
# an input that fails is kept in build-fuzz/findings/NAME/ and belongs in
# fuzz/corpus/NAME/ once the fault is fixed, so the corpus test keeps it.
# Names after SECONDS run only those targets. -r RUNS stops each target
# after RUNS runs as well, in one process that ends at the first failure
# (otherwise a failure is set aside and the run goes on). Each target's
# runs, speed and coverage are shown at its end. Exits 1 when any target
# found a failing input.
#   scripts/fuzz.sh [-r RUNS] [SECONDS [NAME...]]
set -euo pipefail
usage="usage: $0 [-r RUNS] [SECONDS [NAME...]]"
runs=""
if [ "${1:-}" = "-r" ]; then
    runs="${2:-}"
    case "$runs" in
        '' | *[!0-9]*) echo "$usage" >&2; exit 2 ;;
    esac
    shift 2
fi
seconds="${1:-60}"
case "$seconds" in
    '' | *[!0-9]*) echo "$usage" >&2; exit 2 ;;
esac
shift $(( $# > 0 ? 1 : 0 ))
only=" $* "
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"
"$root/scripts/install-deps.sh"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DAQUIVO_FUZZ=ON -DAQUIVO_BUILD_TESTS=OFF -DAQUIVO_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$out" -j2 --target fuzz_all

failed=()
for exe in "$out"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] || continue
    name="$(basename "$exe")"
    name="${name#fuzz_}"
    [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
    [ -d "$root/fuzz/corpus/$name" ] || { echo "$name: no seed corpus in fuzz/corpus/$name" >&2; failed+=("$name"); continue; }
    mkdir -p "$out/corpus/$name" "$out/findings/$name" "$out/logs"
    # The readers take paths: each run gets its own scratch folder, in memory
    # when it can, since every save syncs its file to disk.
    scratch="$out/tmp/$name"
    [ -d /dev/shm ] && [ -w /dev/shm ] && scratch="/dev/shm/aquivo-fuzz-$$-$name"
    rm -rf "$scratch" && mkdir -p "$scratch"
    log="$out/logs/$name.log"
    # A slow input is kept too, but is no failure: a busy machine makes them.
    before=$(find "$out/findings/$name" -type f ! -name 'slow-unit-*' | wc -l)
    echo "== $name: ${seconds}s${runs:+, at most $runs runs}"
    # Fork mode keeps going after a failure, so one fault does not end the run.
    mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    [ -z "$runs" ] || mode=(-runs="$runs")
    set +e
    TMPDIR="$scratch" QT_QPA_PLATFORM=offscreen "$exe" "${mode[@]}" -print_final_stats=1 \
        -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=16384 \
        -artifact_prefix="$out/findings/$name/" \
        "$out/corpus/$name" "$root/fuzz/corpus/$name" >"$log" 2>&1
    set -e
    rm -rf "$scratch"
    after=$(find "$out/findings/$name" -type f ! -name 'slow-unit-*' | wc -l)
    grep -E '^#[0-9]+: cov|^#[0-9]+.*(DONE|pulse|NEW|REDUCE).*cov:' "$log" | tail -n 1 || true
    grep -E 'INFO: exiting|fuzzed for|^Done [0-9]+ runs' "$log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added):' "$log" || true
    if [ "$after" -gt "$before" ]; then
        echo "$name: $((after - before)) failing input(s) in $out/findings/$name (log: $log)"
        failed+=("$name")
    else
        echo "$name: no failures (log: $log)"
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Failures in: ${failed[*]}"
    exit 1
fi
echo "All fuzz targets ran without failures."
