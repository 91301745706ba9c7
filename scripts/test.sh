#!/usr/bin/env bash
# Installs, builds and runs every test.
# Usage: scripts/test.sh [build-dir [cmake options...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
"$root/scripts/setup.sh" "$@"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
