#!/usr/bin/env bash
# A fuzz target that never reaches the code it is named after passes whatever that code does.
# Runs TARGET once over an empty input and once over its seeds, and fails unless the seeds
# cover at least MIN edges more.
#   reaches_code.sh TARGET SEEDS MIN
set -euo pipefail
target=$1 seeds=$2 min=$3
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
: >"$empty/empty"
edges() { "$target" -runs=0 "$1" 2>&1 | sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' | tail -n 1; }
base=$(edges "$empty")
seeded=$(edges "$seeds")
echo "$(basename "$target"): $base edges over an empty input, $seeded over the seeds"
if [ -z "$base" ] || [ -z "$seeded" ] || [ $((seeded - base)) -lt "$min" ]; then
  echo "the seeds reach fewer than $min edges beyond an empty input: the target misses its code" >&2
  exit 1
fi
