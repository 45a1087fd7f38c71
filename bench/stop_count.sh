#!/usr/bin/env bash
# Stopping the information line's count of a huge folder. The program starts focused on
# \Many (COUNT files), whose count begins when the focus rests; after WAIT ms the focus
# moves on (or the program quits) in the middle of the count. Whole-process time and peak
# memory, against the same scripts on a device whose first folder is empty, in the same
# run (medians of RUNS runs, in alternation).
# Usage: bench/stop_count.sh [BUILD_DIR [COUNT [RUNS [WAIT]]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
count=${2:-1200000}
runs=${3:-5}
wait_ms=${4:-1000}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target ferrolind bench_list -j2 >/dev/null
program=$build/main/ferrolind

work=$(mktemp -d "${TMPDIR:-/tmp}/ferrolind-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/huge/root" "$work/empty/root/Many"
"$build/bench/bench_list" prepare "$work/huge/root" "$count" >/dev/null  # makes root/Many
for device in huge empty; do : > "$work/$device/root/z.txt"; done

printf 'wait %d\nkey down\nscreen\nquit\n' "$wait_ms" > "$work/move.txt"
printf 'wait %d\nquit\n' "$wait_ms" > "$work/quit.txt"
# Elapsed microseconds and peak resident kilobytes of one run.
measure() {
  local start end rss
  start=$(date +%s%N)
  rss=$(/usr/bin/time -f '%M' "$program" --device "$work/$1" --ui script --script "$work/$2" 2>&1 >/dev/null | tail -1)
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)):$rss"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "files in the folder: $count; the focus rests on it for $wait_ms ms"
for script in move quit; do
  declare -A times=() memory=()
  for ((i = 0; i < runs; ++i)); do
    for device in huge empty; do
      IFS=: read -r us kb <<< "$(measure "$device" "$script.txt")"
      times[$device]+="$us " memory[$device]+="$kb "
    done
  done
  for device in huge empty; do
    t=$(printf '%s\n' ${times[$device]} | median)
    m=$(printf '%s\n' ${memory[$device]} | median)
    printf '%-5s then %-4s on %-5s: %s us -> median %s us, peak %s KiB\n' "wait" "$script" "$device" \
      "${times[$device]}" "$t" "$m"
  done
  unset times memory
done
