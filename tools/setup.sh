#!/usr/bin/env bash
# Sets up a Debian 12 machine for the suite and builds it, then:
#   tools/setup.sh run    starts Lumbra
#   tools/setup.sh test   runs every test
#   tools/setup.sh build  only builds
# LUMBRA_DEBUG_INFO=LIGHT builds with line tables only (-g1), as CI does;
# the default, FULL, keeps the full debug information.
set -euo pipefail
cd "$(dirname "$0")/.."

action=${1:-build}
build_dir=${BUILD_DIR:-build}
debug_info=${LUMBRA_DEBUG_INFO:-FULL}
jobs=$(nproc)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The system's own program (/usr/bin, where Debian puts python3 and npm),
# else the one on PATH: a version manager's shim early on PATH starts
# another interpreter, without the system's modules and far slower.
system_program() {
  if [ -x "/usr/bin/$1" ]; then echo "/usr/bin/$1"; else command -v "$1"; fi
}

# ---- Stage times: wall clock and the processor time (user + system) of
# everything the stage ran, printed when the script ends, however it ends.
stage_lines=()
clock_ticks=$(getconf CLK_TCK)

children_cpu_ticks() {
  # Fields 16 and 17 of this shell's stat: its waited-for children's user
  # and system time.
  local stat
  read -r stat < "/proc/$$/stat"
  stat=${stat##*) }
  read -r -a fields <<< "$stat"
  echo $(( fields[13] + fields[14] ))
}

minutes() {
  local seconds=$1
  printf '%d:%02d' $((seconds / 60)) $((seconds % 60))
}

stage() {
  local name=$1
  shift
  local start cpu_start status=0
  start=$(date +%s)
  cpu_start=$(children_cpu_ticks)
  "$@" || status=$?
  local wall=$(( $(date +%s) - start ))
  local cpu=$(( ($(children_cpu_ticks) - cpu_start) / clock_ticks ))
  stage_lines+=("$(printf '  %-16s %8s %10s%s' "$name" "$(minutes $wall)" "$(minutes $cpu)" \
    "$([ $status -eq 0 ] || echo '   failed')")")
  return $status
}

print_stage_times() {
  [ ${#stage_lines[@]} -gt 0 ] || return 0
  echo
  echo "Time each stage took on $jobs cores (minutes:seconds):"
  printf '  %-16s %8s %10s\n' stage wall processor
  printf '%s\n' "${stage_lines[@]}"
}
trap print_stage_times EXIT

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

# The driver of headless Firefox for the tests of built sites: puppeteer-core
# at the version its lock file pins, installed once into the driver's folder.
install_browser_driver() {
  [ -f tools/browser-driver/node_modules/puppeteer-core/package.json ] && return 0
  (cd tools/browser-driver && "$(system_program npm)" ci --no-audit --no-fund --ignore-scripts --loglevel=error)
}

configure_and_build() {
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMBRA_DEBUG_INFO="$debug_info" >/dev/null &&
  cmake --build "$build_dir" -j "$jobs"
}

run_tests() {
  export QT_QPA_PLATFORM=offscreen
  # Each test program runs whole (see lumbra_add_test_runs), the longest first.
  rm -rf "$build_dir/test-results"
  local status=0
  # Only a hang: each test program's own TIMEOUT (cmake/LumbraTargets.cmake,
  # ten times its slowest run on a busy machine); this one for the others.
  ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 16800 || status=$?
  "$(system_program python3)" tools/slowest-tests.py "$build_dir/test-results" 20 || true
  return $status
}

stage packages install_packages
stage build configure_and_build
case "$action" in
  run)
    shift || true
    if [ ! -x "$build_dir/bin/lumbra" ]; then
      echo "The build left no program $build_dir/bin/lumbra." >&2
      exit 1
    fi
    trap - EXIT
    exec "$build_dir/bin/lumbra" "$@" ;;
  test)
    # Without the driver (no access to npm's registry) the Firefox tests skip
    # and say so; every other test still runs.
    stage "browser driver" install_browser_driver ||
      echo "The Firefox driver could not be installed: the tests in Firefox will be skipped." >&2
    stage tests run_tests
    stage "sanitizer build" tools/sanitizer-tests.sh build
    stage "sanitizer tests" tools/sanitizer-tests.sh test
    stage fuzzers tools/sanitizer-tests.sh fuzz ;;
  build) ;;
  *) echo "usage: tools/setup.sh [run|test|build]" >&2; exit 2 ;;
esac
