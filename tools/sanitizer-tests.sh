#!/usr/bin/env bash
# Runs the mail viewer's tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each of its libFuzzer targets for a bounded
# time, seeded from the tests' fixtures.  Fails on any finding.
#   FUZZ_SECONDS   time per fuzzer (default 30; longer runs on demand)
#   ASAN_BUILD_DIR build folder (default build-asan)
set -euo pipefail
cd "$(dirname "$0")/.."

# One line per fuzzer: built from mailviewer/fuzz/<name>.cpp, seeded into
# <corpus>/<name> by the tests named *FuzzSeeds*.
fuzzers=(
  DbxReaderFuzzer
  MbxReaderFuzzer
  MimeMessageParseFuzzer
)

build_dir=${ASAN_BUILD_DIR:-build-asan}
fuzz_seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)

# The libraries get coverage hooks too, so that the same build serves the
# tests and the fuzzers.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -O1 -g"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLUMBRA_ONLY=mailviewer -DLUMBRA_BUILD_BENCHMARKS=OFF -DLUMBRA_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build_dir" -j "$jobs" --target mailviewer_tests "${fuzzers[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build_dir/bin/mailviewer_tests"

corpus="$build_dir/fuzz-corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
LUMBRA_FUZZ_SEEDS="$PWD/$corpus" "$build_dir/bin/mailviewer_tests" --gtest_filter='*FuzzSeeds*' >/dev/null

for fuzzer in "${fuzzers[@]}"; do
  mkdir -p "$corpus/$fuzzer"
  echo "Fuzzing $fuzzer for ${fuzz_seconds} s"
  # The fuzzer's progress lines go to a log; only a finding shows it.
  log="$build_dir/$fuzzer.log"
  if ! "$build_dir/bin/$fuzzer" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build_dir/$fuzzer-" "$corpus/$fuzzer" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$fuzzer found a fault" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" || true
done

# ---- Site document model --------------------------------------------------
# Dropping a site (Reset, then release) must leave no page or page object
# behind: the site model's tests run under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own.
site_build_dir=${ASAN_SITE_BUILD_DIR:-build-asan-site}
site_flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g"
cmake -S . -B "$site_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$site_flags" -DCMAKE_CXX_FLAGS="$site_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DLUMBRA_ONLY="foundation;site;controls;objects" -DLUMBRA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$site_build_dir" -j "$jobs" --target site_tests platform_tests objects_tests
"$site_build_dir/bin/site_tests" \
  --gtest_filter='NewSite*:SiteReset*:SiteEvents*:SiteStyles*:*PagesCollection*:PageObjectsCollection*:PageCopy*:TitlePath*:NextVisiblePage*:NewPage*'

# ---- Picture processing -----------------------------------------------------
# The imaging surface walks pixel rows by hand; its operations, the image
# filters and the image borders run under the same sanitizers.
"$site_build_dir/bin/platform_tests" --gtest_filter='ImageSurface*'
"$site_build_dir/bin/objects_tests" --gtest_filter='ImageFilter*:ImageBorder*'
