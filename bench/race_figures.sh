#!/usr/bin/env bash
# The whole-process race figures: a headless race of seven cars to the last finisher timed on
# one core (start-up included), its peak memory, the instructions per race-second under
# callgrind, and twenty autoplayed races. Run from the repository root after a Release build:
#   bench/race_figures.sh [build/release]
set -euo pipefail

build=${1:-build/release}
game="$build/app/torqueduke"
race=(--headless --race ISTANBUL --stage 11 --seed 1)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for tool in taskset /usr/bin/time valgrind hyperfine; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages util-linux, time, valgrind, hyperfine)" >&2; exit 1; }
done

# Race seconds: the game time from the start to the last finisher, as the race prints it.
seconds=$("$game" "${race[@]}" 2>/dev/null | awk '/^race time/ {print $3}')
echo "race: ${race[*]} -> $seconds race-seconds to the last finisher"

hyperfine --warmup 2 --runs 10 --export-json "$scratch/race.json" \
  "taskset -c 0 $game ${race[*]}" >/dev/null 2>&1
mean=$(python3 -c "import json;print(json.load(open('$scratch/race.json'))['results'][0]['mean'])")
awk -v s="$seconds" -v w="$mean" \
  'BEGIN {printf "wall, one core (hyperfine mean of 10): %.3f s = %.0f race-seconds per wall-second\n", w, s / w}'

/usr/bin/time -v taskset -c 0 "$game" "${race[@]}" >/dev/null 2>"$scratch/time.txt"
awk -F': ' '/Maximum resident set size/ {printf "peak resident memory: %.1f MB\n", $2 / 1024}' \
  "$scratch/time.txt"

valgrind --tool=callgrind --callgrind-out-file="$scratch/callgrind.out" \
  "$game" "${race[@]}" >/dev/null 2>"$scratch/callgrind.txt"
instructions=$(awk '/Collected :/ {print $NF}' "$scratch/callgrind.txt")
awk -v i="$instructions" -v s="$seconds" \
  'BEGIN {printf "instructions (callgrind, whole process): %.0f M = %.1f M per race-second\n", i / 1e6, i / 1e6 / s}'

start=$(date +%s.%N)
"$game" --headless --autoplay 20 --data-dir "$scratch/autoplay" --seed 1 >"$scratch/autoplay.txt" 2>/dev/null
end=$(date +%s.%N)
races=$(grep -cE '^ +[0-9]+ ' "$scratch/autoplay.txt" || true)
awk -v a="$start" -v b="$end" -v r="$races" \
  'BEGIN {printf "autoplay: %d races from a fresh data folder in %.2f s\n", r, b - a}'
