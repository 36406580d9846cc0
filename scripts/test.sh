#!/usr/bin/env bash
# Checks the layout of every C++ file and builds the product with the one-definition check, then
# builds and runs the whole test suite twice: a normal build, then a build with AddressSanitizer
# and UndefinedBehaviorSanitizer; then runs every fuzz target briefly. Each of the three runs has
# a temporary folder of its own and fails when it leaves anything there.
# Exits non-zero on any failure. PRAVIX_CMAKE_ARGS adds configuration arguments to both builds.
# The normal, sanitizer and fuzz builds treat a warning in the project's own code as an error
# (PRAVIX_WERROR).
# Each test program runs as one ctest test: starting a process per test case would cost more
# than the cases themselves (most of the sanitizer run). A failing case still names itself in
# the program's output; a build of your own, without the option, lists the cases one by one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh

# First, as it takes seconds and a build takes many minutes.
echo "== formatting"
scripts/format-check.sh
scripts/include-check.py

# The product alone (no tests), unoptimised, with the libraries' intermediate code merged in one
# link-time step: two different definitions of one name fail here, while nothing else would
# notice them.
echo "== one-definition check"
scripts/odr-check.sh build/odr

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# Runs a command with a temporary folder of its own ($TMPDIR) and fails when the command left
# anything in it: tests and fuzz targets remove what they make.
leaving_nothing() {
  local scratch status=0
  scratch=$(mktemp -d)
  # Open to all as /tmp is: tests that act as an ordinary user make their files in it too.
  chmod 1777 "$scratch"
  TMPDIR=$scratch "$@" || status=$?
  if [ -n "$(ls -A "$scratch")" ]; then
    echo "left in the temporary folder by: $*"
    (cd "$scratch" && find . -mindepth 1 -maxdepth 2 | sort | head -n 20)
    status=1
  fi
  rm -rf "$scratch"
  return $status
}

echo "== normal build"
mkdir -p build
scripts/build.sh build/normal -DPRAVIX_WERROR=ON -DPRAVIX_TESTS_PER_PROGRAM=ON ${PRAVIX_CMAKE_ARGS:-}
(cd build/normal && leaving_nothing ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== sanitizer build"
scripts/build.sh build/sanitize -DPRAVIX_WERROR=ON -DPRAVIX_SANITIZE=ON -DPRAVIX_TESTS_PER_PROGRAM=ON \
  ${PRAVIX_CMAKE_ARGS:-}
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build/sanitize && leaving_nothing ctest --output-on-failure -j "$jobs" --timeout 600)

# A short run of every fuzz target catches a target that no longer builds or runs, and the
# crashes that come quickly; scripts/fuzz.sh with a longer time searches deeper.
echo "== fuzz targets"
PRAVIX_FUZZ_CMAKE_ARGS=-DPRAVIX_WERROR=ON leaving_nothing scripts/fuzz.sh 10

echo "== all tests passed"
