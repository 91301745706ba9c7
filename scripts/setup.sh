#!/usr/bin/env bash
# Installs what the build needs (only what is missing), then configures and
# builds everything with all cores.
# Usage: scripts/setup.sh [build-dir [cmake options...]]
#   e.g. scripts/setup.sh build-asan -DCORVANTA_SANITIZE=ON -DCORVANTA_BENCH=OFF
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift $(( $# > 0 ? 1 : 0 ))

# clang 16 and its runtime build the fuzz targets (CORVANTA_FUZZ; clang 14
# cannot compile the ranges of the standard library the results use); mcs and xvfb
# serve the code generation checks and the display tests.  Labels default to
# Arial, whose metric-compatible Liberation Sans the measuring tests need.
# The window's typeface is Inter, its Russian Qt texts come from
# qt6-translations-l10n, and the smoke test finds and photographs the
# window with xdotool and ImageMagick's import.
packages=(cmake ninja-build ccache g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libtbb-dev libxml2-dev zlib1g-dev libicu-dev qt6-base-dev
          clang-16 libclang-rt-16-dev mono-mcs xvfb fonts-liberation
          fonts-inter qt6-translations-l10n xdotool imagemagick)
# mimalloc is the allocator of the application and the benchmarks
# (cmake/Allocator.cmake).
packages+=(libmimalloc-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# One compile job per core, but no more than the memory holds: a heavy
# translation unit takes up to 2 GB (more with the sanitizers).
# CORVANTA_JOBS overrides the count.
jobs="${CORVANTA_JOBS:-}"
if [ -z "$jobs" ]; then
  jobs="$(nproc)"
  available_kb="$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
  by_memory=$(( available_kb / (2 * 1024 * 1024) ))
  [ "$by_memory" -ge 1 ] || by_memory=1
  [ "$by_memory" -lt "$jobs" ] && jobs="$by_memory"
fi

# The plain and the sanitizer builds together need more than ccache's default
# 5 GB, or each evicts the other's objects.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-25G}"
# Paths are hashed relative to the folder above the checkout, so a fresh
# clone in another place hits the objects of an earlier one.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# CORVANTA_BUILD_TARGETS (space-separated) builds only those targets.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
targets=()
for t in ${CORVANTA_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
