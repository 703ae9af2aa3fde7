// The lagged two-table generator with rotations: 17 words per table, one state per thread.
#include "game/random.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Two 17-word tables; p1 and p2 start 10 apart and both count down, wrapping from 0 to 16, so the
// gap between them stays the same.
struct GeneratorState {
  uint32_t a[17];
  uint32_t b[17];
  int p1 = 0;
  int p2 = 10;
  bool seeded = false;
};

// Each thread has its own state, so RandomSetSeed seeds only the calling thread's sequence.
thread_local GeneratorState state;

uint32_t RotateLeft(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

struct StepOutput {
  uint32_t a;
  uint32_t b;
};

// Each new word mixes the other table, a from b and b from a, and both overwrite slot p1.
StepOutput Step(GeneratorState& s) {
  int i = s.p1;
  int j = s.p2;
  uint32_t new_a = RotateLeft(s.b[i], 19) + s.b[j];
  uint32_t new_b = RotateLeft(s.a[i], 27) + s.a[j];
  s.a[i] = new_a;
  s.b[i] = new_b;
  s.p1 = i == 0 ? 16 : i - 1;
  s.p2 = j == 0 ? 16 : j - 1;
  return {new_a, new_b};
}

// Every word is chained from the one before through the multiply, and the first 31 steps are run
// and dropped.
void Seed(GeneratorState& s, uint32_t seed) {
  uint32_t b = seed;
  for (int i = 0; i < 17; ++i) {
    s.b[i] = 1u - b * 1403630843u;
    s.a[i] = 1u - s.b[i] * 1403630843u;
    b = s.a[i];
  }
  s.p1 = 0;
  s.p2 = 10;
  s.seeded = true;
  for (int i = 0; i < 31; ++i) Step(s);
}

GeneratorState& ThreadState() {
  if (!state.seeded) {
    // Only uses that do not reseed land here; they need variety, not a particular sequence.
    auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed(state, static_cast<uint32_t>(thread ^ static_cast<size_t>(ticks)));
  }
  return state;
}

}  // namespace

void RandomSetSeed(int64_t seed) { Seed(state, static_cast<uint32_t>(static_cast<uint64_t>(seed))); }

// Maps a 32-bit output into 0..max by taking the high half of out.a × (max + 1): for max 5 and
// out.a 2^31, (2^31 × 6) >> 32 = 3.
int64_t RandomUpTo(int64_t max) {
  StepOutput out = Step(ThreadState());
  uint64_t k = static_cast<uint64_t>(max) + 1;
  if (k < (uint64_t{1} << 32)) return static_cast<int64_t>((uint64_t{out.a} * k) >> 32);
  // For ranges of 2^32 or more, k is split into 32-bit halves, and both output words are scaled
  // into the sum.
  uint64_t kh = k >> 32;
  uint64_t kl = k & 0xFFFFFFFFu;
  return static_cast<int64_t>(((uint64_t{out.a} * kl) >> 32) + ((uint64_t{out.b} * kh) >> 32) +
                              uint64_t{out.a} * kh);
}
