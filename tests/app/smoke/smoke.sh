#!/usr/bin/env bash
# Runs inside xvfb-run (see app/CMakeLists.txt): the driven window first,
# then the binary itself with the project the first part saved, found with
# xdotool, photographed with import and closed; then the reopened project is
# checked.  Usage: smoke.sh <app_smoke_tests> <corvanta> <output folder>
set -euo pipefail
tests="$1"; app="$2"; out="$3"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out"; mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$(mktemp -d)"; chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Under LeakSanitizer: the X, font and D-Bus libraries keep caches for the
# life of the process; their leaks are theirs, never ours.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export CORVANTA_SMOKE_OUT="$out" CORVANTA_SMOKE_FILE="$out/smoke.zelmora"

echo "-- the window driven as a user would"
"$tests" --gtest_filter='Smoke.*'

echo "-- the application started with the saved project"
"$app" "$out/smoke.zelmora" > "$out/app.out" 2> "$out/app.err" &
pid=$!
if ! wid="$(timeout 60 xdotool search --sync --onlyvisible --name 'Corvanta' | head -1)"; then
  kill -KILL "$pid" 2> /dev/null || true
  echo "the window of $app did not appear"; cat "$out/app.err"; exit 1
fi
echo "window $wid: $(xdotool getwindowname "$wid")"
sleep 2
import -window root "$out/reopened-root.png"
kill -TERM "$pid"
status=0; wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then echo "the application ended with $status"; cat "$out/app.err"; exit 1; fi
if [ -s "$out/app.err" ]; then echo "the application wrote to stderr:"; cat "$out/app.err"; exit 1; fi

echo "-- the reopened project"
"$tests" --gtest_filter='Reopened.*' "$out/smoke.zelmora"
echo "-- the window in Russian"
LANG=ru_RU.UTF-8 LC_ALL= LANGUAGE= "$tests" --gtest_filter='Russian.*'
echo "-- a new user's day, in English"
CORVANTA_SMOKE_LANG=en LANG=C.UTF-8 LC_ALL= LANGUAGE= "$tests" --gtest_filter='Day.*'
echo "-- the same day in Russian"
CORVANTA_SMOKE_LANG=ru LANG=ru_RU.UTF-8 LC_ALL= LANGUAGE= "$tests" --gtest_filter='Day.*'
echo "screenshots: $out"
