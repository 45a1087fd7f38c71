#!/usr/bin/env bash
# Times a whole-process listing of a folder of COUNT files (names, attributes, sizes and
# times) through the device file system against `ls -l --sort=none` of the same folder,
# median of RUNS runs each, taken in alternation in the same run, and prints the ratio.
# Usage: bench/list_folder.sh [BUILD_DIR [COUNT [RUNS]]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
count=${2:-100000}
runs=${3:-5}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target bench_list -j2 >/dev/null
bench=$build/bench/bench_list

root=$(mktemp -d "${TMPDIR:-/tmp}/ferrolind-bench-XXXXXX")
trap 'rm -rf "$root"' EXIT INT TERM
"$bench" prepare "$root" "$count"
folder=$root/Many

# Microseconds of one whole run of the command, its output discarded.
time_once() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Warm the caches for both before measuring.
ls -l --sort=none "$folder" >/dev/null
"$bench" list "$root" >/dev/null

ls_times=()
fs_times=()
for ((i = 0; i < runs; ++i)); do
  ls_times+=("$(time_once ls -l --sort=none "$folder")")
  fs_times+=("$(time_once "$bench" list "$root")")
done
ls_median=$(printf '%s\n' "${ls_times[@]}" | median)
fs_median=$(printf '%s\n' "${fs_times[@]}" | median)

echo "files:            $count ($("$bench" list "$root"))"
echo "ls -l --sort=none: ${ls_times[*]} us -> median $ls_median us"
echo "bench_list:       ${fs_times[*]} us -> median $fs_median us"
awk -v a="$fs_median" -v b="$ls_median" 'BEGIN { printf "ratio bench_list / ls: %.2f\n", a / b }'
