#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the release build, the address/undefined
# sanitizer build, the thread sanitizer build of the threaded parts, and a short run of each fuzzer.
# Without a display, it runs itself under a virtual one (1920x1080, 24 bits).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${QV_TEST_INNER:-}" != 1 ]; then
  bash tools/install-deps.sh
  if [ -z "${DISPLAY:-}" ]; then
    exec env QV_TEST_INNER=1 xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" bash "$0" "$@"
  fi
  export QV_TEST_INNER=1
fi

jobs=$(nproc)
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="suppressions=$PWD/tools/tsan.supp"
# Audio through the OpenAL Soft loopback device, the wave writer of the sound tests or nothing: never
# a real sound card in tests, whatever the caller's environment chose.
export ALSOFT_DRIVERS=null

step() { printf '\n== %s\n' "$*"; }

for preset in release asan; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -- -j"$jobs"
  step "test $preset"
  ctest --preset "$preset" -j"$jobs"
done

step "build tsan (threaded parts)"
cmake --preset tsan >/dev/null
# Only the programs whose tests start threads.
if ninja -C build/tsan -t targets all | grep -q '^tests_support:'; then
  cmake --build --preset tsan --target tests_support -- -j"$jobs"
fi
if ninja -C build/tsan -t targets all | grep -q '^tests_client:'; then
  cmake --build --preset tsan --target tests_client -- -j"$jobs"
fi
step "test tsan"
ctest --preset tsan -j"$jobs" -L '^support$' --no-tests=ignore
# The login and registration workers against the loopback server.
ctest --preset tsan -j"$jobs" -L '^client$' -R '^LoginTasks\.' --no-tests=ignore

step "build fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -- -j"$jobs"
step "run fuzzers briefly"
shopt -s nullglob
for fuzzer in build/fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  corpus="fuzz/corpus/$(basename "$fuzzer")"
  # New inputs go to a scratch folder first in the list; the committed seeds are only read.
  scratch=$(mktemp -d)
  args=("$scratch")
  [ -d "$corpus" ] && args+=("$corpus")
  echo "-- $(basename "$fuzzer")"
  "$fuzzer" -max_total_time="${QV_FUZZ_SECONDS:-15}" -print_final_stats=0 "${args[@]}" 2>&1 | tail -n 2
  status=${PIPESTATUS[0]}
  rm -rf "$scratch"
  [ "$status" -eq 0 ] || { echo "fuzzer $(basename "$fuzzer") found a fault"; exit 1; }
  # Inputs that once found a fault and are too large to fuzz from (the largest seed sets how long the
  # fuzzer's inputs may grow) are only run.
  regressions=(fuzz/regressions/"$(basename "$fuzzer")"/*)
  if [ ${#regressions[@]} -gt 0 ]; then
    "$fuzzer" "${regressions[@]}" >/dev/null 2>&1 || { echo "fuzzer $(basename "$fuzzer") fails a regression"; exit 1; }
  fi
done
step "all tests passed"
