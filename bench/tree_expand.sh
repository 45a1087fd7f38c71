#!/usr/bin/env bash
# Whole-process: start the program with the key script frontend, expand a folder of
# COUNT files, quit; against `ls -l --sort=none` of the same folder. Also start and quit
# alone, so the fixed cost of a start shows. Medians of RUNS runs, in alternation.
# Usage: bench/tree_expand.sh [BUILD_DIR [COUNT [RUNS]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
count=${2:-10000}
runs=${3:-5}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target ferrolind bench_list -j2 >/dev/null
program=$build/main/ferrolind

work=$(mktemp -d "${TMPDIR:-/tmp}/ferrolind-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
device=$work/device
mkdir -p "$device/root"
"$build/bench/bench_list" prepare "$device/root" "$count" >/dev/null  # makes root/Many
folder=$device/root/Many

# A second folder whose files the selection runs select: \Sel, after \Many.
mkdir -p "$device/root/Sel"
for ((i = 0; i < 1000; ++i)); do : > "$device/root/Sel/s$i.txt"; done

# \Many, the first top-level folder, is focused at start; the action key expands it.
printf 'key action\nscreen\nquit\n' > "$work/expand.txt"
printf 'quit\n' > "$work/quit.txt"
# Select the 1,000 files of \Sel, collapse it, go back up to \Many.
{
  printf 'key down\nkey action\n'
  for ((i = 0; i < 1000; ++i)); do printf 'key down\nkey star\n'; done
  printf 'key 0\nkey action\nkey up\n'
} > "$work/select.txt"
{ cat "$work/select.txt"; printf 'key action\nscreen\nquit\n'; } > "$work/select-expand.txt"
{ cat "$work/select.txt"; printf 'screen\nquit\n'; } > "$work/select-quit.txt"
run() { "$program" --device "$device" --ui script --script "$1"; }

time_once() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run "$work/expand.txt" | grep -q "Many" || { echo "the folder did not show" >&2; exit 1; }
run "$work/select-quit.txt" | grep -q "Stav: 0 | 1000 |" || { echo "the selection did not take" >&2; exit 1; }
ls -l --sort=none "$folder" >/dev/null

ls_times=() expand_times=() quit_times=() sel_expand_times=() sel_quit_times=()
for ((i = 0; i < runs; ++i)); do
  ls_times+=("$(time_once ls -l --sort=none "$folder")")
  expand_times+=("$(time_once run "$work/expand.txt")")
  quit_times+=("$(time_once run "$work/quit.txt")")
  sel_expand_times+=("$(time_once run "$work/select-expand.txt")")
  sel_quit_times+=("$(time_once run "$work/select-quit.txt")")
done
sel_expand_median=$(printf '%s\n' "${sel_expand_times[@]}" | median)
sel_quit_median=$(printf '%s\n' "${sel_quit_times[@]}" | median)
ls_median=$(printf '%s\n' "${ls_times[@]}" | median)
expand_median=$(printf '%s\n' "${expand_times[@]}" | median)
quit_median=$(printf '%s\n' "${quit_times[@]}" | median)

echo "files in the folder:        $count"
echo "ls -l --sort=none:          ${ls_times[*]} us -> median $ls_median us"
echo "start, expand, quit:        ${expand_times[*]} us -> median $expand_median us"
echo "start, quit:                ${quit_times[*]} us -> median $quit_median us"
awk -v a="$expand_median" -v b="$ls_median" 'BEGIN { printf "ratio expand / ls: %.2f\n", a / b }'
echo "select 1,000, expand, quit: ${sel_expand_times[*]} us -> median $sel_expand_median us"
echo "select 1,000, quit:         ${sel_quit_times[*]} us -> median $sel_quit_median us"
awk -v e="$expand_median" -v q="$quit_median" -v se="$sel_expand_median" -v sq="$sel_quit_median" \
  'BEGIN { plain = e - q; selected = se - sq;
           printf "expanding alone: %d us without a selection, %d us with 1,000 entries (%+.1f %%)\n",
                  plain, selected, 100 * (selected - plain) / plain }'
