#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the C++ sources and
# which folder includes which, builds, checks the AppStream metainfo and the
# manual pages, and runs every test twice: in a plain build and in one with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

echo "== format check"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror

echo "== include direction"
python3 scripts/check-layers.py

jobs=${JOBS:-$(nproc)}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0

# A packager's build: the program alone, with neither GoogleTest nor Google
# Benchmark nor Qt's test module looked for, and its install.
echo "== packager's build (BUILD_TESTING=OFF)"
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DDEROZIRI_WERROR=ON > /dev/null
if grep -E '^(GTEST_|GTest_DIR|benchmark_DIR|Qt6Test_DIR)' build/package/CMakeCache.txt; then
  echo "BUILD_TESTING=OFF still looks for the test libraries"
  exit 1
fi
cmake --build build/package -j "$jobs"
rm -rf build/package/stage
DESTDIR=$PWD/build/package/stage cmake --install build/package > /dev/null

for variant in release sanitize; do
  dir=build/$variant
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEROZIRI_WERROR=ON)
  [ "$variant" = sanitize ] && flags=(-DCMAKE_BUILD_TYPE=Debug -DDEROZIRI_SANITIZE=ON -DDEROZIRI_WERROR=ON -DDEROZIRI_BENCHMARKS=OFF)
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" > /dev/null
  cmake --build "$dir" -j "$jobs"
  if [ "$variant" = release ]; then
    echo "== metainfo and manual pages"
    appstreamcli validate --no-net --pedantic "$dir"/*.metainfo.xml
    for page in "$dir"/man/man1/deroziri.1 "$dir"/man/de/man1/deroziri.1; do
      warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
      [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
    done
  fi
  echo "== tests: $variant build"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
done
