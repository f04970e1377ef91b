#!/usr/bin/env bash
# The balance report: plays every level with a few player models and seeds on all cores, then writes a
# CSV per level, PNG plots and a summary table with the ramp's checks (tools/balance/report.py).
# A long check of its own, not part of scripts/test.sh.
#   scripts/balance.sh [first last]          (level ids, default every level of the table)
# Environment:
#   BALANCE_JOBS    processes at once (default the core count)
#   BALANCE_SEEDS   game seeds (default "1 2 3 4"): the seeds the level table is tuned on
#   BALANCE_HELDOUT_SEEDS  seeds the tuning never used (default 101 to 116; "none" skips them): the
#                   casual model plays them too and the checks print side by side with the tuning seeds
#   BALANCE_MODELS  player models by name, from the list below (default all)
#   BALANCE_OUT     where the report goes (default build/balance)
#   ORBELA_BUILD    build folder (default build)
# Needs python3-matplotlib (scripts/balance-deps.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORBELA_BUILD:-build}
jobs=${BALANCE_JOBS:-$(nproc 2>/dev/null || echo 2)}
seeds=${BALANCE_SEEDS:-1 2 3 4}
out=${BALANCE_OUT:-$build/balance}
heldout=${BALANCE_HELDOUT_SEEDS:-$(seq -s' ' 101 116)}
[ "$heldout" = none ] && heldout=""

# The player models: a name and the options of orbela_autoplay. "casual" is the one the ramp is
# tuned on: a 5 degree aim, 0.4 s to react, one person for both shooters.
declare -A MODEL_OPTIONS=(
  [perfect]=""
  [skilled]="--aim-error 3 --reaction 0.3 --reaction-jitter 0.08 --shots-per-second 3"
  [casual]="--aim-error 5 --reaction 0.4 --reaction-jitter 0.1 --shots-per-second 2.5"
  [shaky]="--aim-error 8 --reaction 0.5 --reaction-jitter 0.15 --shots-per-second 2"
)
models=${BALANCE_MODELS:-perfect skilled casual shaky}
for m in $models; do
  [ -n "${MODEL_OPTIONS[$m]+set}" ] || { echo "balance: no player model '$m' (${!MODEL_OPTIONS[*]})" >&2; exit 2; }
done

py=/usr/bin/python3
"$py" -c 'import matplotlib' 2>/dev/null || { echo "balance: needs python3-matplotlib (bash scripts/balance-deps.sh)" >&2; exit 2; }

cmake -S . -B "$build" -G Ninja >/dev/null
log=$(mktemp)
cmake --build "$build" -j "$jobs" --target orbela_autoplay orbela_assets >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 2; }
rm -f "$log"
table="$build/runtime/csv/section.csv"
[ -f "$table" ] || { echo "balance: no level table at $table" >&2; exit 2; }
first=${1:-0}
last=${2:-999999999}
ids=$(awk -F, -v a="$first" -v b="$last" 'NR > 2 && $1 ~ /^[0-9]+$/ && $1 >= a && $1 <= b { print $1 }' "$table")
[ -n "$ids" ] || { echo "balance: no level between $first and $last" >&2; exit 2; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"  # the player's profile, never the real one
mkdir -p "$work/raw" "$out"

# Runs of ten consecutive levels per process; the late (long) levels first so the cores finish together.
echo "$ids" | split -l 10 - "$work/chunk."
tasks="$work/tasks"
{
  for m in $models; do
    for s in $seeds; do
      for c in "$work"/chunk.*; do echo "$m $s $(head -1 "$c") $(tail -1 "$c")"; done
    done
  done
  for s in $heldout; do
    for c in "$work"/chunk.*; do echo "heldout $s $(head -1 "$c") $(tail -1 "$c")"; done
  done
} | sort -k3,3nr >"$tasks"
total=$(wc -l <"$tasks")
echo "balance: $(echo "$ids" | wc -l) levels x models ($models) x seeds ($seeds), held-out casual seeds (${heldout:-none}): $total runs on $jobs processes"
export build work
run_one() {
  local m=$1 s=$2 a=$3 b=$4 opts
  opts=$(grep "^$m=" "$work/models" | cut -d= -f2-)
  # shellcheck disable=SC2086
  "$build/tools/autoplay/orbela_autoplay" --first "$a" --last "$b" --seed "$s" $opts 2>/dev/null |
    awk -v m="$m" -v s="$s" '$1 == "level" { print m, s, $0 }' >"$work/raw/$m.$s.$a.txt" || true
}
export -f run_one
{
  for m in $models; do echo "$m=${MODEL_OPTIONS[$m]}"; done
  echo "heldout=${MODEL_OPTIONS[casual]}"
} >"$work/models"
start=$(date +%s)
xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _ <"$tasks"
echo "balance: played in $(( $(date +%s) - start )) s"

# model seed level id won|not-won frames F shots S swaps W score P ...
runs_of() {  # runs.csv of the models' raw files ($1: a glob under raw/), under the model name $2 when given
  echo "model,seed,id,won,frames,shots,swaps,score"
  cat "$work"/raw/$1 2>/dev/null |
    awk -v as="${2:-}" '{ printf "%s,%s,%s,%d,%s,%s,%s,%s\n", (as == "" ? $1 : as), $2, $4, ($5 == "won"), $7, $9, $11, $13 }'
}
runs_of "[!h]*.txt" >"$out/runs.csv"
sideways=()
if [ -n "$heldout" ]; then
  runs_of "heldout.*.txt" casual >"$out/heldout-runs.csv"
  sideways=(--heldout "$out/heldout-runs.csv")
fi
"$py" tools/balance/report.py --runs "$out/runs.csv" --table "$table" --out "$out" --models "$models" "${sideways[@]}"
