#!/usr/bin/env bash
# Runs every fuzzer for SECONDS, all at once, each from a seed corpus of the
# shipped files it reads plus its regression files; fails on any crash,
# leak, sanitizer report, time-out or running out of memory, and then shows
# the fuzzer's report and the input that did it. Prints, per fuzzer, the
# inputs run and the coverage (edges) when the seeds were in and at the end.
#   tests/fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail
cd "$(dirname "$0")/../.."
build="$1"
seconds="$2"

declare -A seeds=(
  [level]="content/levels/*.level tests/fixtures/levels/*.level"
  [scene]="content/scenes/*.json content/templates/*.json content/build.json tests/fixtures/scenes/*.json"
  [inputscript]="tests/fixtures/*.input"
  [preferences]="tests/fuzz/seeds/preferences/*"
)

declare -A pids
for name in level scene inputscript preferences; do
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
  # shellcheck disable=SC2086
  for file in ${seeds[$name]} tests/fuzz/regressions/"$name"/*; do
    [ -f "$file" ] && cp "$file" "$work/seeds/$(echo "$file" | tr '/' '_')"
  done
  "$build/plenara-fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds" \
    > "$work/log" 2>&1 &
  pids[$name]=$!
done

failed=0
printf '%-12s %12s %10s %10s\n' fuzzer inputs cov-seeds cov-end
for name in level scene inputscript preferences; do
  work="$build/fuzz-work/$name"
  if wait "${pids[$name]}"; then status=ok; else status=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  start=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$work/log" | head -1)
  end=$(sed -n 's/.*DONE *cov: \([0-9]*\).*/\1/p' "$work/log" | tail -1)
  printf '%-12s %12s %10s %10s %s\n' "$name" "${runs:-?}" "${start:-?}" "${end:-?}" "$status"
  if [ "$status" = FAILED ]; then
    echo "--- $name: the fuzzer's report (full log: $work/log)"
    grep -v -E '^#[0-9]+|^INFO:|^stat::' "$work/log" | tail -40
    for artifact in "$work"/artifacts/*; do
      [ -f "$artifact" ] || continue
      echo "--- $name: input that did it ($artifact), as hex:"
      head -c 2048 "$artifact" | od -A d -t x1z | head -40
    done
  fi
done
exit $failed
