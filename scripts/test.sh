#!/usr/bin/env bash
# Installs what is missing, builds Plavoria with its tests and runs every
# test through ctest, headless: first the Release build, then the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, then a short smoke
# run of every fuzz target from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
# A hang fails and names the test instead of stalling the run: every test
# has its own time limit (tests/CMakeLists.txt); these are the fall-backs for
# a test that has none. The sanitizer build runs several times slower.
timeout_release=300
timeout_sanitizer=1200

# The full-disk cases mount small tmpfs folders; say whether they can run.
probe=$(mktemp -d)
if [ "${PLAVORIA_NO_MOUNT:-0}" != 1 ] && mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
  umount "$probe"
  echo "full-disk cases: run on small tmpfs mounts"
else
  echo "full-disk cases: skipped, reported as skipped by ctest (cannot mount a tmpfs here; run as root to include them)"
fi
rmdir "$probe"

# Every source follows the house style (.clang-format); a file that
# clang-format would change fails the run and is named.
unformatted=()
while IFS= read -r -d '' f; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done < <(if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- '*.cpp' '*.h'
else
  find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
fi)
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "not in the house style (run git clang-format or clang-format -i):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi

# The build has no warnings; a new one fails the run.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPLAVORIA_TESTS=ON -DPLAVORIA_BENCH=ON -DPLAVORIA_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --timeout "$timeout_release" -j"$jobs")

if [ "${PLAVORIA_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPLAVORIA_SANITIZE=ON -DPLAVORIA_TESTS=ON -DPLAVORIA_BENCH=OFF -DPLAVORIA_WERROR=ON >/dev/null
  cmake --build build-asan -j"$jobs"
  # Qt's own allocations live until exit; leaks are checked by the tests'
  # own teardown, not by the end-of-process sweep.
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --timeout "$timeout_sanitizer" -j"$jobs")
fi

# ---- Fuzz smoke ------------------------------------------------------------
# Builds the libFuzzer targets with clang and runs each for a few seconds from
# its seeds, so that none of them rots unseen; any finding fails the run.
# PLAVORIA_FUZZ_SECONDS sets the time per target (0 skips the smoke run).
fuzz_seconds="${PLAVORIA_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" != 0 ]; then
  PLAVORIA_WITH_FUZZ=1 scripts/install-deps.sh
  FUZZ_JOBS="$jobs" tools/fuzz "$fuzz_seconds"
fi
