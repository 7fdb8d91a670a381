#!/usr/bin/env bash
# The built-in player's run through every level of both series, twice from a fresh store:
# the table (wall times left out) and the final store must be the same, line for line.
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
for run in 1 2; do
  "$farmsim" --headless --autoplay --all --content-dir "$content" > "$work/run$run.txt"
  steady "$work/run$run.txt" > "$work/steady$run.txt"
done
cat "$work/run1.txt"
if ! diff "$work/steady1.txt" "$work/steady2.txt"; then
  echo "the two runs differ" >&2
  exit 1
fi
rows=$(grep -cE '^(normal|cotton) ' "$work/run1.txt")
echo "both runs: $rows levels, the same frames, seconds, cash and store"
