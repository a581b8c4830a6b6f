#!/usr/bin/env bash
# Runs each fuzz target of a build for SECONDS on its corpus (tests/fuzz/corpus/NAME plus the
# seed folders listed below); new inputs go to BUILD/fuzz-corpus/NAME, crashes to BUILD/fuzz-crashes.
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 seconds=${2:-20}
declare -A seeds=([template_fuzz]="content/templates content/rooms")
mkdir -p "$build/fuzz-crashes"
for target in "$build"/tests/fuzz/*_fuzz; do
  name=$(basename "$target")
  mkdir -p "$build/fuzz-corpus/$name"
  dirs=("$build/fuzz-corpus/$name")
  [ -d "tests/fuzz/corpus/$name" ] && dirs+=("tests/fuzz/corpus/$name")
  for d in ${seeds[$name]:-}; do dirs+=("$d"); done
  echo "fuzzing $name for ${seconds} s"
  log="$build/fuzz-crashes/$name.log"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
                 -artifact_prefix="$build/fuzz-crashes/$name-" "${dirs[@]}" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name failed; the input that failed is in $build/fuzz-crashes"
    exit 1
  fi
  tail -n 8 "$log"
done
