#!/usr/bin/env bash
# Builds the application (only the `corvanta` target and the manuals it
# needs) and starts its window, with the project file given, if any.
# Usage: scripts/run.sh [project.zelmora]
# Installs what is missing first, from scripts/setup.sh's package list.  With
# neither DISPLAY nor WAYLAND_DISPLAY set it runs the window under xvfb-run
# (a virtual screen nobody sees) and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVANTA_BUILD_DIR:-$root/build}"
if [ $# -gt 0 ]; then
  # The file as the caller named it, before the working folder changes.
  case "$1" in /*) ;; *) set -- "$(pwd)/$1" "${@:2}" ;; esac
fi
CORVANTA_BUILD_TARGETS=corvanta "$root/scripts/setup.sh" "$build"
app="$build/app/corvanta"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): running on a virtual X screen (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$app" "$@"
fi
exec "$app" "$@"
