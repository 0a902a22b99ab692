#!/usr/bin/env bash
# Soak run: N autoplayed races in one game process, with its peak and current memory, threads
# and open file descriptors read after race 50 and after race N, so that a leak shows as
# growth between the two samples.
#   tests/reliability/soak.sh build/release/app/torqueduke 500
# The game prints one table row per race on standard output, the race's number first; the
# game is held (SIGSTOP, this child only) while a sample is read, so it cannot end first.
set -euo pipefail
exe=${1:?usage: soak.sh EXECUTABLE [RACES]}
races=${2:-500}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

sample() {
  local pid=$1 label=$2 hwm rss threads fds
  if ! kill -STOP "$pid" 2>/dev/null || ! grep -q '^VmHWM:' "/proc/$pid/status"; then
    echo "$label: the game had ended before the sample" >&2
    return 0
  fi
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
  fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
  kill -CONT "$pid"
  printf '%s\tpeak RSS %s kB\tRSS %s kB\tthreads %s\topen fds %s\n' "$label" "$hwm" "$rss" \
    "$threads" "$fds" >&2
  echo "$hwm $rss $threads $fds"
}

coproc GAME { exec "$exe" --headless --autoplay "$races" --data-dir "$dir" 2>"$dir/stderr.txt"; }
pid=$GAME_PID
# A copy of the pipe: bash closes the coproc's own descriptors once the game has ended.
exec {out}<&"${GAME[0]}"
rows=0
first=""
last=""
while IFS= read -r line <&"$out"; do
  printf '%s\n' "$line"
  [[ $line =~ ^[[:space:]]*[0-9]+[[:space:]] ]] || continue
  rows=$((rows + 1))
  if [ "$rows" -eq 50 ]; then first=$(sample "$pid" "after race 50"); fi
  if [ "$rows" -eq "$races" ]; then last=$(sample "$pid" "after race $races"); fi
done
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ] || [ "$rows" -ne "$races" ]; then
  echo "soak: the game ended with status $status after $rows of $races races" >&2
  tail -20 "$dir/stderr.txt" >&2
  exit 1
fi
if [ -n "$first" ] && [ -n "$last" ]; then
  read -r hwm1 rss1 threads1 fds1 <<<"$first"
  read -r hwm2 rss2 threads2 fds2 <<<"$last"
  printf 'growth from race 50 to race %s: peak RSS %+d kB, RSS %+d kB, threads %+d, open fds %+d\n' \
    "$races" $((hwm2 - hwm1)) $((rss2 - rss1)) $((threads2 - threads1)) $((fds2 - fds1)) >&2
fi
