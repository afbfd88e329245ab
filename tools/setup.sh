#!/usr/bin/env bash
# Sets up a Debian 12 machine for the suite and builds it, then:
#   tools/setup.sh run    starts Lumbra
#   tools/setup.sh test   runs every test
#   tools/setup.sh build  only builds
set -euo pipefail
cd "$(dirname "$0")/.."

action=${1:-build}
build_dir=${BUILD_DIR:-build}
jobs=$(nproc)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local wanted missing=()
  wanted=$(grep -v '^#' tools/debian-packages.txt | grep -v '^$')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A mirror hiccup is common enough to deserve one more try.
  as_root apt-get update -qq || { sleep 10; as_root apt-get update -qq; }
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    { sleep 10; as_root apt-get update -qq; as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"; }
}

configure_and_build() {
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" -j "$jobs"
}

run_tests() {
  export QT_QPA_PLATFORM=offscreen
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 600
  if [ -x tools/sanitizer-tests.sh ]; then tools/sanitizer-tests.sh; fi
}

install_packages
configure_and_build
case "$action" in
  run)
    shift || true
    if [ ! -x "$build_dir/bin/lumbra" ]; then
      echo "The build left no program $build_dir/bin/lumbra." >&2
      exit 1
    fi
    exec "$build_dir/bin/lumbra" "$@" ;;
  test) run_tests ;;
  build) ;;
  *) echo "usage: tools/setup.sh [run|test|build]" >&2; exit 2 ;;
esac
