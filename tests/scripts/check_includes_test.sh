#!/usr/bin/env bash
# The folder check on a small tree of its own: quiet and successful on includes the rule
# allows, failing with file, line and include on each planted wrong one.
set -euo pipefail
check=${1:?usage: check_includes_test.sh PATH/TO/check-includes}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() {  # put FILE LINE...: writes the lines into the tree's FILE
  mkdir -p "$(dirname "$tree/$1")"
  local file=$1
  shift
  printf '%s\n' "$@" > "$tree/$file"
}
fail() { echo "FAIL: $*"; echo "--- output:"; cat "$tree/out"; exit 1; }

put platform/core/object.h '#pragma once'
put platform/data/content.h '#include "platform/core/object.h"'
put platform/ui/joystick.h '#include "platform/data/content.h"'
put platform/physics/physics.h '#include "platform/data/content.h"' '#include <vector>'
put platform/vehicle/car.h '#include "platform/physics/physics.h"' '#include "platform/ui/joystick.h"'
put levelplay/manager.h '#include "platform/vehicle/car.h"' '#include "fieldwork/field.h"'
put fieldwork/field.h '#include "levelplay/manager.h"'
put app/setup.h '#include "levelplay/manager.h"'
put app/render/view.h '#include "app/setup.h"'
put app/desktop/player.h '#include "app/render/view.h"'
put app/web/main.cpp '#include "app/desktop/player.h"' '#include "app/render/view.h"'
put app/main.cpp '#include "app/desktop/player.h"'
put tests/testkit/engine/headless_engine.h '#include "platform/vehicle/car.h"'
put tests/testkit/headless.h '#include "app/setup.h"'
put tests/platform/physics/fixture.h '#include "testkit/engine/headless_engine.h"'
put tests/platform/physics/body_test.cpp '#include "fixture.h"' '#include "platform/ui/joystick.h"'
put tests/levelplay/flow_test.cpp '#include "testkit/headless.h"' '#include "app/setup.h"'
put bench/frame_bench.cpp '#include "app/setup.h"'

"$check" "$tree" > "$tree/out" 2>&1 || fail "a tree that keeps the rule was refused"
[ ! -s "$tree/out" ] || fail "a tree that keeps the rule gave output"

# Each planted include, and the line the check must print for it.
put platform/physics/character.cpp '#include "platform/physics/physics.h"' '#include "platform/ui/joystick.h"'
put platform/core/engine.cpp '#include "levelplay/manager.h"'
put platform/data/reader.cpp '  #  include "../vehicle/car.h"'
put fieldwork/arrows.cpp '#include "fieldwork/field.h"' '' '#include "app/setup.h"'
put tests/platform/physics/trigger_test.cpp '#include "testkit/headless.h"'
put tests/testkit/engine/temp_dir.h '#include "levelplay/manager.h"'
put app/render/view.cpp '#include "app/render/view.h"' '#include "app/desktop/player.h"'
put app/runner.cpp '#include "app/render/view.h"'
expected=(
  'platform/physics/character.cpp:2: #include "platform/ui/joystick.h"'
  'platform/core/engine.cpp:1: #include "levelplay/manager.h"'
  'platform/data/reader.cpp:1: #include "../vehicle/car.h"'
  'fieldwork/arrows.cpp:3: #include "app/setup.h"'
  'tests/platform/physics/trigger_test.cpp:1: #include "testkit/headless.h"'
  'tests/testkit/engine/temp_dir.h:1: #include "levelplay/manager.h"'
  'app/render/view.cpp:2: #include "app/desktop/player.h"'
  'app/runner.cpp:1: #include "app/render/view.h"'
)

if "$check" "$tree" > "$tree/out" 2>&1; then fail "the planted includes passed"; fi
for line in "${expected[@]}"; do
  grep -qF "$line" "$tree/out" || fail "not named: $line"
done
faults=$(grep -c '#include' "$tree/out")
[ "$faults" -eq "${#expected[@]}" ] || fail "$faults faults named, ${#expected[@]} planted"
echo "the folder check passes the kept rule and names each of ${#expected[@]} planted includes"
