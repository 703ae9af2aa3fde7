// The generator's sequences are pinned: the tutorial's hints and the menu's card fan depend on them.
#include "game/random.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Reseeds before drawing, so the returned values depend only on seed, max and count, and two calls
// can be compared as whole sequences.
std::vector<int64_t> Draw(int64_t seed, int64_t max, int count) {
  RandomSetSeed(seed);
  std::vector<int64_t> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomUpTo(max));
  return values;
}

TEST(Random, SeededSequencesAreExact) {
  // The second list contains 2 itself, so the bound passed to RandomUpTo is inclusive: a bound of
  // 2 yields 0, 1 or 2.
  EXPECT_EQ(Draw(0, 9, 10), (std::vector<int64_t>{5, 7, 6, 3, 2, 6, 6, 4, 2, 4}));
  EXPECT_EQ(Draw(1, 2, 13), (std::vector<int64_t>{2, 0, 1, 2, 0, 0, 1, 0, 1, 2, 2, 2, 1}));
  // Seeds are taken modulo 2^32.
  EXPECT_EQ(Draw(int64_t{1} << 32, 9, 10), Draw(0, 9, 10));
  // -1 and 0xFFFFFFFF have the same low 32 bits, so under the modulo 2^32 rule they must give the
  // same sequence.
  EXPECT_EQ(Draw(-1, 9, 10), Draw(0xFFFFFFFF, 9, 10));
}

TEST(Random, ShufflesFollowTheSeededSequence) {
  RandomSetSeed(0);
  std::vector<char> list{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
  ListShuffle(list);
  EXPECT_EQ(std::string(list.begin(), list.end()), "AFJIGHBECD");
  // The second shuffle continues from where the first left the generator, so its order is pinned
  // as well and differs from the first.
  ListShuffle(list);
  EXPECT_EQ(std::string(list.begin(), list.end()), "EIGAJHBFCD");
}

// Each case compares the draw taken after a shuffle with the draw taken after c.draws plain calls
// from the same seed. They match only if the shuffle consumed exactly that many numbers: for
// example, 10 elements consume 9, and 0 or 1 elements consume none.
TEST(Random, AShuffleTakesOneNumberPerElementAfterTheFirst) {
  struct Case {
    size_t size;
    int draws;
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{10, 9}}) {
    RandomSetSeed(7);
    std::vector<std::string> list(c.size, "x");
    ListShuffle(list);
    int64_t after_shuffle = RandomUpTo(1000000);
    RandomSetSeed(7);
    // The bound here differs from the shuffle's, so the comparison also requires each call to take
    // one number whatever its bound.
    for (int i = 0; i < c.draws; ++i) RandomUpTo(1000);
    EXPECT_EQ(RandomUpTo(1000000), after_shuffle) << c.size << " elements take " << c.draws << " numbers";
  }
}

TEST(Random, RangesHoldTheirBounds) {
  RandomSetSeed(3);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(RandomUpTo(0), 0);
  // A negative bound yields 0, just as a bound of 0 does.
  EXPECT_EQ(RandomUpTo(-1), 0);
  // RandomUpTo(0) still advances the generator.
  RandomSetSeed(0);
  RandomUpTo(0);
  // 7 is the second value of the seed-0 sequence pinned above, so the zero-bound call consumed the
  // first value, 5.
  EXPECT_EQ(RandomUpTo(9), 7);
  int64_t wide = int64_t{1} << 40;
  bool above_32_bits = false;
  // With a bound of 2^40 every value must stay in [0, 2^40], and at least one of 1000 must exceed
  // 32 bits, so the result is not limited to 32 bits.
  for (int i = 0; i < 1000; ++i) {
    int64_t value = RandomUpTo(wide);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, wide);
    above_32_bits |= value > 0xFFFFFFFFLL;
  }
  EXPECT_TRUE(above_32_bits) << "the wide range reaches its upper part";
  bool saw_top = false;
  for (int i = 0; i < 1000; ++i) saw_top |= RandomUpTo(2) == 2;
  EXPECT_TRUE(saw_top);
}

TEST(Random, EachThreadHasItsOwnGenerator) {
  RandomSetSeed(0);
  int64_t other = -1;
  std::thread worker([&] {
    RandomSetSeed(1);
    other = RandomUpTo(2);
  });
  worker.join();
  // 2 is the first value for seed 1 with bound 2, so the worker's own seeding took effect.
  EXPECT_EQ(other, 2);
  EXPECT_EQ(RandomUpTo(9), 5) << "the worker's seeding left this thread's sequence alone";
}

}  // namespace
