#!/usr/bin/env bash
# Validates every model under content/models with the Khronos glTF validator, installing
# it from the lock file into tools/modelgen/node_modules when it is missing. Without node
# and npm (or without the registry) the check is skipped: exit 77, which CTest reports as
# skipped.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "node and npm are not installed: the glTF validator does not run"
  exit 77
fi
if [ ! -d "$here/node_modules/gltf-validator" ]; then
  if ! (cd "$here" && npm ci --no-audit --no-fund --loglevel=error); then
    echo "the glTF validator could not be installed: the check does not run"
    exit 77
  fi
fi
exec node "$here/validate.js" "${1:-$here/../../content/models}"
