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

# Each test program also as one process, whole and once shuffled: ctest gives every test a process of
# its own, so a test that leaves shared state behind only fails the tests after it in one process. The
# programs run side by side, and any failed run fails the whole: a run repeated until it passes would
# hide exactly the faults that depend on order.
step "test release programs whole and shuffled"
seed=${QV_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
echo "shuffle seed $seed (the same order again: QV_SHUFFLE_SEED=$seed, or --gtest_shuffle --gtest_random_seed=$seed)"
logs=$(mktemp -d)
runs=()
pids=()
for program in $(find build/release/tests -type f -perm -u+x -regex '.*/tests_[a-z_]*' | sort); do
  for order in whole shuffled; do
    args=()
    [ "$order" = shuffled ] && args=(--gtest_shuffle --gtest_random_seed="$seed")
    timeout 1200 "$program" "${args[@]}" >"$logs/$(basename "$program").$order" 2>&1 &
    runs+=("$program $order")
    pids+=($!)
  done
done
failed=0
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  [ "$status" -eq 0 ] && continue
  read -r program order <<<"${runs[$i]}"
  log="$logs/$(basename "$program").$order"
  echo "-- $(basename "$program") ($order) failed (exit $status$([ "$status" -eq 124 ] && echo ', ended after 20 minutes')):"
  grep -E '^\[  FAILED  \]' "$log" | sort -u || tail -n 20 "$log"
  failed=1
done
rm -rf "$logs"
[ "$failed" -eq 0 ] || { echo "a test program fails as one process (shuffle seed $seed)"; exit 1; }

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
