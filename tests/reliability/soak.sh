#!/usr/bin/env bash
# Soak run: N autoplayed races in one game process. Its peak and current memory, threads and
# open file descriptors are read after race FIRST and after race N, and the frames' wall time
# of the first FIRST races is set against that of the last FIRST races, so that a leak or a
# slowdown shows as growth.
#   tests/reliability/soak.sh build/release/app/torqueduke 500        # samples at 50 and 500
#   tests/reliability/soak.sh build/release/app/torqueduke 60 10
#   tests/reliability/soak.sh --sanitized build/asan/app/torqueduke 12 4
# It fails when the peak resident size after race N is more than 10 % above that after race
# FIRST, when threads or open descriptors grew, or when the median of the races' mean frame
# time over the last FIRST races is more than SOAK_FRAME_RATIO (1.5) times that of the
# first. --sanitized checks threads and descriptors only: the sanitizer's own memory and
# speed say nothing of the game's, and LeakSanitizer checks the game's memory at its exit.
# The game prints one table row per race, its number first and the frames' mean and slowest
# wall time last; it is held (SIGSTOP, this child only) while a sample is read. It plays one
# race more than N, so that it is still running when race N's sample is read.
set -euo pipefail
sanitized=0
if [ "${1:-}" = --sanitized ]; then
  sanitized=1
  shift
fi
exe=${1:?usage: soak.sh [--sanitized] EXECUTABLE [RACES [FIRST]]}
races=${2:-500}
at=${3:-50}
ratio=${SOAK_FRAME_RATIO:-1.5}
if [ "$at" -lt 1 ] || [ "$races" -lt "$((2 * at))" ]; then
  echo "soak: RACES must be at least twice FIRST" >&2
  exit 2
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A store write or a network request holds a descriptor (and maybe a thread) for a moment, so
# threads and descriptors are the fewest seen over a few reads a little apart; a leak stays.
sample() {
  local pid=$1 label=$2 hwm="" rss threads fds t f i
  for i in 1 2 3 4 5; do
    if ! kill -STOP "$pid" 2>/dev/null || ! grep -q '^VmHWM:' "/proc/$pid/status"; then
      [ "$i" -gt 1 ] && break
      echo "$label: the game had ended before the sample" >&2
      return 1
    fi
    if [ -z "$hwm" ]; then
      hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
      rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    fi
    t=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
    f=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
    if [ "$i" -eq 1 ] || [ "$t" -lt "$threads" ]; then threads=$t; fi
    if [ "$i" -eq 1 ] || [ "$f" -lt "$fds" ]; then
      fds=$f
      find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 -printf '  %f -> %l\n' | sort -n >"$dir/fds-$label"
    fi
    kill -CONT "$pid"
    [ "$i" -eq 5 ] || sleep 0.02
  done
  printf '%s\tpeak RSS %s kB\tRSS %s kB\tthreads %s\topen fds %s\n' "$label" "$hwm" "$rss" \
    "$threads" "$fds" >&2
  echo "$hwm $rss $threads $fds"
}

# The median of the numbers on standard input.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

coproc GAME { exec "$exe" --headless --autoplay "$((races + 1))" --data-dir "$dir" 2>"$dir/stderr.txt"; }
pid=$GAME_PID
# A copy of the pipe: bash closes the coproc's own descriptors once the game has ended.
exec {out}<&"${GAME[0]}"
rows=0
first=""
last=""
started=$EPOCHREALTIME
while IFS= read -r line <&"$out"; do
  printf '%s\n' "$line"
  [[ $line =~ ^[[:space:]]*[0-9]+[[:space:]].*[[:space:]]([0-9.]+)\ ms[[:space:]]+([0-9.]+)\ ms$ ]] ||
    continue
  rows=$((rows + 1))
  [ "$rows" -le "$races" ] || continue
  if [ "$rows" -le "$at" ]; then
    printf '%s %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >>"$dir/frames-first"
  fi
  if [ "$rows" -gt "$((races - at))" ]; then
    printf '%s %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >>"$dir/frames-last"
  fi
  if [ "$rows" -eq "$at" ]; then first=$(sample "$pid" "after race $at") || true; fi
  if [ "$rows" -eq "$races" ]; then
    last=$(sample "$pid" "after race $races") || true
    seconds=$(echo "$EPOCHREALTIME $started" | awk '{printf "%.1f", $1 - $2}')
  fi
done
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ] || [ "$rows" -ne "$((races + 1))" ]; then
  echo "soak: the game ended with status $status after $rows of $((races + 1)) races" >&2
  tail -20 "$dir/stderr.txt" >&2
  exit 1
fi
if [ -z "$first" ] || [ -z "$last" ]; then
  echo "soak: a sample could not be read" >&2
  exit 1
fi
read -r hwm1 rss1 threads1 fds1 <<<"$first"
read -r hwm2 rss2 threads2 fds2 <<<"$last"
mean1=$(cut -d' ' -f1 "$dir/frames-first" | median)
mean2=$(cut -d' ' -f1 "$dir/frames-last" | median)
slow1=$(cut -d' ' -f2 "$dir/frames-first" | median)
slow2=$(cut -d' ' -f2 "$dir/frames-last" | median)
printf '%s races in %s s of wall time\n' "$races" "$seconds" >&2
printf 'growth from race %s to race %s: peak RSS %+d kB, RSS %+d kB, threads %+d, open fds %+d\n' \
  "$at" "$races" $((hwm2 - hwm1)) $((rss2 - rss1)) $((threads2 - threads1)) $((fds2 - fds1)) >&2
printf 'frame wall time, median of the races: mean %s ms, slowest %s ms over races 1-%s;' \
  "$mean1" "$slow1" "$at" >&2
printf ' mean %s ms, slowest %s ms over races %s-%s\n' "$mean2" "$slow2" "$((races - at + 1))" \
  "$races" >&2

failed=0
fail() {
  echo "soak: $1" >&2
  failed=1
}
[ "$threads2" -le "$threads1" ] || fail "threads grew from $threads1 to $threads2"
if [ "$fds2" -gt "$fds1" ]; then
  fail "open file descriptors grew from $fds1 to $fds2"
  for label in "after race $at" "after race $races"; do
    echo "$label:" >&2
    cat "$dir/fds-$label" >&2
  done
fi
if [ "$sanitized" -eq 0 ]; then
  [ "$((hwm2 * 10))" -le "$((hwm1 * 11))" ] ||
    fail "peak RSS grew more than 10 %: $hwm1 kB after race $at, $hwm2 kB after race $races"
  awk -v a="$mean1" -v b="$mean2" -v r="$ratio" 'BEGIN {exit !(b <= a * r)}' ||
    fail "frames slowed down: mean $mean1 ms over the first $at races, $mean2 ms over the last"
fi
exit "$failed"
