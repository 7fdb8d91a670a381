#!/usr/bin/env bash
# The level generator's check: the shipped content is what it writes, and a copy with one
# stale file (a level, a list of the selection screen, a briefing line, a missing level)
# is refused with that file named, and only that file; so is a level file no row lists.
# Usage: levelgen_check_test.sh PYTHON
set -euo pipefail
python=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
gen="$root/tools/levelgen/generate.py"
"$python" -B "$gen" --check
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
# Each case: the file to spoil (under content/), a sed expression that spoils it.
while IFS='|' read -r file spoil; do
  rm -rf "$work/content"
  cp -r "$root/content" "$work/content"
  if [ "$spoil" = "delete" ]; then rm "$work/content/$file"; else sed -i "$spoil" "$work/content/$file"; fi
  if out=$("$python" -B "$gen" --check --content-dir "$work/content" 2>&1); then
    echo "a stale $file passed the check" >&2; fail=1; continue
  fi
  if [ "$(echo "$out" | grep -c 'not what tools/levelgen')" != 1 ] || ! grep -q "^content/$file:" <<<"$out"; then
    echo "a stale $file was reported as:" >&2; echo "$out" >&2; fail=1
  fi
  # Writing mends it: the check then passes.
  "$python" -B "$gen" --content-dir "$work/content" > /dev/null
  "$python" -B "$gen" --check --content-dir "$work/content" || { echo "writing did not mend $file" >&2; fail=1; }
done <<'CASES'
levels/normal_12.json|s/"MaxSliderValue": 88/"MaxSliderValue": 87/
levels/normal_15.json|delete
scenes/LevelSelection.json|0,/"argument": 13/s//"argument": 3/
scenes/C_Gameplay.json|/cotton_06.json/d
templates/briefing_cotton.json|s/pick the ripe white cotton/pick the cotton/
CASES
rm -rf "$work/content"
cp -r "$root/content" "$work/content"
cp "$work/content/levels/normal_12.json" "$work/content/levels/normal_99.json"
if out=$("$python" -B "$gen" --check --content-dir "$work/content" 2>&1) ||
   ! grep -q "^content/levels/normal_99.json: in no row" <<<"$out"; then
  echo "a level file in no row was reported as: $out" >&2; fail=1
fi
exit $fail
