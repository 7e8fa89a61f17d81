#!/usr/bin/env bash
# Builds the game and starts it in its runtime folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh trenova
cd "${BUILD_DIR:-build}/game"
exec ./trenova
