#!/usr/bin/env bash
# The built-in player's run through every level of both series, twice from a fresh store:
# the table (wall times left out) and the final store must be the same, line for line, and
# each run's cash what the levels pay.
# Usage: all_levels_twice.sh FARMSIM CONTENT_DIR
set -euo pipefail
farmsim=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Drops what the wall clock decides: the wall_ms column and the total line's timings.
steady() {
  awk '$1 == "normal" || $1 == "cotton" { $6 = "-"; print; next }
       $1 == "total" { print $1, $2, $3, $4, $10; next }
       { print }' "$1"
}
# The cash each level's panel shows is what the levels must have paid by then: the first
# run's 100 and the first day's reward of 1500 before any level, then 500 for a series'
# first level and 300 for every other. The same wrong cash in both runs is still wrong.
paid() {
  awk -v cash=1600 '$1 == "normal" || $1 == "cotton" {
         cash += ($2 == 0) ? 500 : 300
         if ($7 != cash) { printf "%s level %s: cash %s, where the levels pay %d by then\n", $1, $2, $7, cash; bad = 1 }
       }
       END { exit bad }' "$1"
}
for run in 1 2; do
  "$farmsim" --headless --autoplay --all --content-dir "$content" > "$work/run$run.txt"
  steady "$work/run$run.txt" > "$work/steady$run.txt"
  if ! paid "$work/run$run.txt" >&2; then
    echo "run $run: the cash is not what the levels pay" >&2
    exit 1
  fi
done
cat "$work/run1.txt"
if ! diff "$work/steady1.txt" "$work/steady2.txt"; then
  echo "the two runs differ" >&2
  exit 1
fi
# One line per level, in the order a player meets them: the normal series, then the cotton
# one, each as long as its gameplay scene's list of levels.
normal=$(grep -c '"levels/' "$content/scenes/Gameplay.json")
cotton=$(grep -c '"levels/' "$content/scenes/C_Gameplay.json")
expected=$( (for i in $(seq 0 $((normal - 1))); do echo "normal $i"; done
             for i in $(seq 0 $((cotton - 1))); do echo "cotton $i"; done) )
played=$(awk '$1 == "normal" || $1 == "cotton" { print $1, $2 }' "$work/run1.txt")
if [ "$played" != "$expected" ]; then
  echo "the levels played were not normal 0-$((normal - 1)) then cotton 0-$((cotton - 1)):" >&2
  diff <(echo "$expected") <(echo "$played") >&2 || true
  exit 1
fi
echo "both runs: $((normal + cotton)) levels, the same frames, seconds, cash and store"
