#!/usr/bin/env bash
# Runs one fuzz target of a fuzz build (see fuzz/CMakeLists.txt):
#   1. every kept crash file of fuzz/regressions/<target>/ once, as a regression input;
#   2. the target for SECONDS seconds (0: until stopped) on its seed corpus and on the corpus it
#      grew in earlier runs.
# usage: run-fuzzer.sh FUZZ_BUILD_DIR TARGET SECONDS
# A finding is written to FUZZ_BUILD_DIR/work/artifacts/TARGET/; keep it as a regression input
# by copying it into fuzz/regressions/TARGET/ once the fault is fixed.
set -euo pipefail

build=$(cd "${1:?fuzz build folder}" && pwd)
target=${2:?target name, such as plan_document}
seconds=${3:?seconds to fuzz}
here=$(cd "$(dirname "$0")/.." && pwd)
bin="$build/bin/fuzz_$target"
seeds="$build/seeds/$target"
corpus="$build/work/corpus/$target"
artifacts="$build/work/artifacts/$target"
regressions="$here/fuzz/regressions/$target"

[ -x "$bin" ] || { echo "no fuzz target $bin: build $build first" >&2; exit 1; }
mkdir -p "$corpus" "$artifacts" "$seeds"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

shopt -s nullglob
kept=("$regressions"/*)
shopt -u nullglob
inputs=()
for f in "${kept[@]}"; do
  case "$(basename "$f")" in README*|.*) ;; *) inputs+=("$f") ;; esac
done
if [ ${#inputs[@]} -gt 0 ]; then
  echo "fuzz_$target: ${#inputs[@]} regression input(s)"
  "$bin" -timeout=25 -rss_limit_mb=2048 "${inputs[@]}"
fi

echo "fuzz_$target: fuzzing for ${seconds}s (corpus $corpus)"
if ! "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$seeds"; then
  echo "fuzz_$target found a fault; the input is in $artifacts/" >&2
  exit 1
fi
