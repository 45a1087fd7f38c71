#!/usr/bin/env bash
# Whole-process file operations through the key script frontend, each against the host
# tool doing the same work, in the same run (medians of RUNS runs, in alternation):
#   paste (copy) of a tree of 100 folders x 100 files of 4 to 20 KB (10,000 files) vs cp -r;
#   paste (copy) of a tree of 100 folders x 100 files (10,000 files, 1 GiB) vs cp -r;
#   selecting a folder of 100,000 files (which measures it) vs du -s --apparent-size;
#   deleting that folder from the menu vs rm -r.
# With BASELINE set to another build of the program, the pastes time it too, in the same
# alternation: a before and after of one run.
# Usage: [BASELINE=PROGRAM] bench/file_ops.sh [BUILD_DIR [RUNS]]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
runs=${2:-3}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target ferrolind bench_list -j2 >/dev/null
program=$build/main/ferrolind

work=$(mktemp -d "${TMPDIR:-/tmp}/ferrolind-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
device=$work/device
root=$device/root
mkdir -p "$root/Dst" "$root/Src"
baseline=${BASELINE:-}
run() { "$program" --device "$device" --ui script --script "$1" >/dev/null; }
run_baseline() { "$baseline" --device "$device" --ui script --script "$1" >/dev/null; }
time_once() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
report() {  # name, ferrolind times, baseline name, baseline times
  local f b
  f=$(printf '%s\n' $2 | median)
  b=$(printf '%s\n' $4 | median)
  echo "$1: $2 us -> median $f us"
  echo "$3: $4 us -> median $b us"
  awk -v a="$f" -v b="$b" -v n="$1" -v m="$3" 'BEGIN { printf "ratio %s / %s: %.2f\n\n", n, m, a / b }'
}

# Top level: Dst, Src. Select Src, copy, go up to Dst, paste.
printf 'key down\nkey star\nkey 2\nkey up\nkey 3\nquit\n' > "$work/paste.txt"
paste_tree() {  # name of the case; the tree is in Src
  local paste_times="" cp_times="" before_times=""
  for ((i = 0; i < runs; ++i)); do
    rm -rf "$root/Dst/Src" "$work/cp"
    paste_times+="$(time_once run "$work/paste.txt") "
    [[ $(find "$root/Dst/Src" -type f | wc -l) -eq 10000 ]] || { echo "paste did not copy everything" >&2; exit 1; }
    cmp -s "$root/Src/d7/f7" "$root/Dst/Src/d7/f7" || { echo "paste copied wrong data" >&2; exit 1; }
    if [[ -n $baseline ]]; then
      rm -rf "$root/Dst/Src"
      before_times+="$(time_once run_baseline "$work/paste.txt") "
    fi
    cp_times+="$(time_once cp -r "$root/Src" "$work/cp") "
  done
  report "paste $1" "$paste_times" "cp -r" "$cp_times"
  [[ -z $baseline ]] || report "paste $1, baseline" "$before_times" "cp -r" "$cp_times"
  rm -rf "$root/Dst/Src" "$root/Src" "$work/cp"
}

# --- Paste (copy) of 10,000 files of 4 to 20 KB --------------------------------------
head -c 20480 /dev/urandom > "$work/blob"
for ((d = 0; d < 100; ++d)); do
  mkdir -p "$root/Src/d$d"
  for ((f = 0; f < 100; ++f)); do head -c $((4096 + (d * 100 + f) * 7919 % 16385)) "$work/blob" > "$root/Src/d$d/f$f"; done
done
paste_tree "10,000 files of 4-20 KB"

# --- Paste (copy) of 10,000 files, 1 GiB ---------------------------------------------
for ((d = 0; d < 100; ++d)); do
  mkdir -p "$root/Src/d$d"
  head -c 107374 /dev/urandom > "$root/Src/d$d/f0"
  for ((f = 1; f < 100; ++f)); do cp "$root/Src/d$d/f0" "$root/Src/d$d/f$f"; done
done
paste_tree "1 GiB"

# --- Selecting (measuring) a folder of 100,000 files ---------------------------------
"$build/bench/bench_list" prepare "$root" 100000 >/dev/null   # makes root/Many
# Top level: Dst, Many. Select Many: the selection measures it.
printf 'key down\nkey star\nscreen\nquit\n' > "$work/select.txt"
"$program" --device "$device" --ui script --script "$work/select.txt" | grep -q "Stav: 1 | 100000 |" \
  || { echo "the selection did not count 100,000 files" >&2; exit 1; }
select_times="" du_times=""
for ((i = 0; i < runs; ++i)); do
  select_times+="$(time_once run "$work/select.txt") "
  du_times+="$(time_once du -s --apparent-size "$root/Many") "
done
report "select" "$select_times" "du -s" "$du_times"

# --- Deleting it from the menu ---------------------------------------------------------
# Soubor > Vymazat > Soubor/složka..., then Yes.
printf 'key down\nkey soft1\nkey down 3\nkey right\nkey action\nkey soft1\nquit\n' > "$work/delete.txt"
delete_times="" rm_times=""
for ((i = 0; i < runs; ++i)); do
  [[ -d $root/Many ]] || "$build/bench/bench_list" prepare "$root" 100000 >/dev/null
  delete_times+="$(time_once run "$work/delete.txt") "
  [[ ! -e $root/Many ]] || { echo "the folder was not deleted" >&2; exit 1; }
  "$build/bench/bench_list" prepare "$root" 100000 >/dev/null
  rm_times+="$(time_once rm -r "$root/Many") "
done
report "delete" "$delete_times" "rm -r" "$rm_times"
