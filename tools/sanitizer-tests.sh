#!/usr/bin/env bash
# Runs the mail readers', the MIME parser's, the site model's and the picture
# processing's tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each libFuzzer target (the mail viewer's, and the typed HTML's writer
# and measurer) for a bounded time, seeded from the tests' fixtures.  Fails on any finding.  One build folder serves
# all of it, holding only the libraries and programs these runs need.
#   tools/sanitizer-tests.sh [all|build|test|fuzz]   (default all)
#   FUZZ_SECONDS   time per fuzzer (default 30; longer runs on demand)
#   ASAN_BUILD_DIR build folder (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."

step=${1:-all}

# One line per fuzzer: built from mailviewer/fuzz/<name>.cpp or
# objects/fuzz/<name>.cpp, seeded into <corpus>/<name> by the tests named
# *FuzzSeeds*.
fuzzers=(
  DbxReaderFuzzer
  MbxReaderFuzzer
  MimeMessageParseFuzzer
  TypedHtmlFuzzer
)

build_dir=${ASAN_BUILD_DIR:-build-asan}
fuzz_seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)

build() {
  # -O1 keeps the sanitizers' reports exact and the build quick; line tables
  # are all a report's stack needs.  The mail viewer and the platform layer
  # get libFuzzer's coverage hooks too (see their CMakeLists), so that the
  # same build serves the tests and the fuzzers.
  local flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g1"
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DLUMBRA_ONLY="foundation;site;controls;objects;mailviewer" -DLUMBRA_BUILD_BENCHMARKS=OFF \
    -DLUMBRA_BUILD_FUZZERS=ON -DLUMBRA_SANITIZER_TESTS=ON >/dev/null
  cmake --build "$build_dir" -j "$jobs" --target mailviewer_tests sanitizer_tests lumbra-measurer "${fuzzers[@]}"
}

sanitizer_environment() {
  export QT_QPA_PLATFORM=offscreen
  # Qt's own event loop instead of GLib's: the leak checker's thread walk
  # crashes on the thread-local data of GLib's helper threads.
  export QT_NO_GLIB=1
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

run_tests() {
  sanitizer_environment
  # The mail readers and the MIME parser: the mail viewer's whole suite.
  "$build_dir/bin/mailviewer_tests" --gtest_brief=1
  # Dropping a site (Reset, then release) must leave no page or page object
  # behind; the imaging surface walks pixel rows by hand, and so do the image
  # filters and borders; the picture probe reads what any file's start holds;
  # typed HTML is read through the parser's tree, whatever was typed, and
  # through the model of what the parser builds, which agrees with it.
  "$build_dir/bin/sanitizer_tests" --gtest_brief=1 \
    --gtest_filter='NewSite*:SiteReset*:SiteEvents*:SiteStyles*:*PagesCollection*:PageObjectsCollection*:PageCopy*:TitlePath*:NextVisiblePage*:NewPage*:ImageSurface*:PictureProbe*:ImageFilter*:ImageBorder*:Conversion.Typed*:Conversion.Markup*:Conversion.Sloppy*:Conversion.Misnested*:TypedParse.*:TableSpansCost.ACell*'
}

# Each fuzzer's limits on one input.  The typed HTML's fuzzer judges each
# input by the processor time it cost for its length (the measuring
# process by its own limits), so that a busy machine fails no input: its
# -timeout, on the clock on the wall, is only a long guard against a hang.
# The mail readers' -timeout is only a guard against a hang too: ten times
# their slowest input, 2.2 s (the MIME parser's, of the inputs a 120-s run
# kept) beside stress-ng --cpu 116 on six cores (load 119-124).
# A single allocation of hundreds of megabytes is a finding (the process as
# a whole grows to a gigabyte in a long run, the sanitizer holding what is
# freed); its dictionary names the tags, attributes, numbers and style
# properties it is made of.
fuzz_limits() {
  case "$1" in
    TypedHtmlFuzzer)
      echo "-timeout=600 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=32768 -dict=objects/fuzz/TypedHtmlFuzzer.dict" ;;
    *) echo "-timeout=25 -rss_limit_mb=2048" ;;
  esac
}

# One fuzzer for its time; its progress lines go to a log that only a
# finding shows.
fuzz_one() {
  local fuzzer=$1 corpus=$2
  local log="$build_dir/$fuzzer.log"
  mkdir -p "$corpus/$fuzzer"
  if ! "$build_dir/bin/$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      $(fuzz_limits "$fuzzer") -artifact_prefix="$build_dir/$fuzzer-" "$corpus/$fuzzer" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$fuzzer found a fault" >&2
    return 1
  fi
  echo "$fuzzer: $(grep -E '^stat::number_of_executed_units' "$log" || echo 'no statistics')"
}

fuzz() {
  sanitizer_environment
  local corpus="$build_dir/fuzz-corpus"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  LUMBRA_FUZZ_SEEDS="$PWD/$corpus" "$build_dir/bin/mailviewer_tests" --gtest_filter='*FuzzSeeds*' >/dev/null
  LUMBRA_FUZZ_SEEDS="$PWD/$corpus" "$build_dir/bin/sanitizer_tests" --gtest_filter='*FuzzSeeds*' >/dev/null
  # Each fuzzer is one process on one core: as many run at once as there
  # are cores, each still for its whole time.
  echo "Fuzzing ${fuzzers[*]} for ${fuzz_seconds} s each, $jobs at a time"
  local pids=() failed=0 fuzzer
  for fuzzer in "${fuzzers[@]}"; do
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}" || failed=1
      pids=("${pids[@]:1}")
    fi
    fuzz_one "$fuzzer" "$corpus" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}

case "$step" in
  all) build; run_tests; fuzz ;;
  build) build ;;
  test) run_tests ;;
  fuzz) fuzz ;;
  *) echo "usage: tools/sanitizer-tests.sh [all|build|test|fuzz]" >&2; exit 2 ;;
esac
