// The numbering rule shared by every kind of object.
#include "platform/core/registry.h"

#include <gtest/gtest.h>

namespace {

// Counts how many are alive, so a test can see when the registry frees one.
struct Tracked {
  // Being inline, the counter can be defined inside the class and shared by every instance.
  static inline int alive = 0;
  int value;
  explicit Tracked(int v) : value(v) { ++alive; }
  ~Tracked() { --alive; }
};

class RegistryTest : public ::testing::Test {
 protected:
  // Reset here so counts left by earlier tests do not carry over.
  void SetUp() override { Tracked::alive = 0; }
  Registry<Tracked> registry;
};

TEST_F(RegistryTest, SlotReuseFreesTheOldObjectFirst) {
  EXPECT_EQ(registry.Add(7, std::make_unique<Tracked>(1)), 7);
  // Adding to slot 7 again destroys the first object before it stores the second, which leaves one
  // alive.
  EXPECT_EQ(registry.Add(7, std::make_unique<Tracked>(2)), 7);
  EXPECT_EQ(Tracked::alive, 1);
  ASSERT_NE(registry.Find(7), nullptr);
  EXPECT_EQ(registry.Find(7)->value, 2);
}

TEST_F(RegistryTest, SlotsGrowAndLeaveTheOthersEmpty) {
  // 65535 is accepted as a slot, and the slots below it grow in empty.
  EXPECT_EQ(registry.Add(65535, std::make_unique<Tracked>(1)), 65535);
  EXPECT_EQ(registry.Find(0), nullptr);
  EXPECT_EQ(registry.Find(65534), nullptr);
  EXPECT_EQ(registry.Find(65535)->value, 1);
  // Count counts only the filled entries, not the slots that grew.
  EXPECT_EQ(registry.Count(), 1u);
}

TEST_F(RegistryTest, NewHandlesAreAboveTheSlotsAndNeverReused) {
  int64_t first = registry.Add(kNewNumber, std::make_unique<Tracked>(1));
  EXPECT_GT(first, kLastSlotNumber);
  // Remove reports success and destroys the object, so none are left alive.
  EXPECT_TRUE(registry.Remove(first));
  EXPECT_EQ(Tracked::alive, 0);
  int64_t second = registry.Add(kNewNumber, std::make_unique<Tracked>(2));
  EXPECT_NE(second, first);
  // The stale handle reaches nothing, not the newer object.
  EXPECT_EQ(registry.Find(first), nullptr);
  EXPECT_EQ(registry.Find(second)->value, 2);
  // Clear does not restart handle numbering, so the next handle is still above second.
  registry.Clear();
  EXPECT_GT(registry.Add(kNewNumber, std::make_unique<Tracked>(3)), second);
}

TEST_F(RegistryTest, RefusedNumbersChangeNothing) {
  registry.Add(3, std::make_unique<Tracked>(1));
  // Each refused Add also destroys the object offered to it, since alive stays at 1.
  for (int64_t number : {int64_t{65536}, int64_t{-2}, int64_t{-65535}, INT64_MAX, INT64_MIN}) {
    EXPECT_EQ(registry.Add(number, std::make_unique<Tracked>(9)), kNoNumber) << number;
  }
  EXPECT_EQ(Tracked::alive, 1);
  EXPECT_EQ(registry.Count(), 1u);
}

TEST_F(RegistryTest, LookupsOfUnknownNumbersGiveNothing) {
  int64_t handle = registry.Add(kNewNumber, std::make_unique<Tracked>(1));
  // Empty slots, a handle that was never issued, -1 and out-of-range numbers all miss, and Remove
  // on them frees nothing.
  for (int64_t number : {int64_t{0}, int64_t{65535}, int64_t{-1}, handle + 1, int64_t{65536} + 1000, INT64_MIN}) {
    EXPECT_EQ(registry.Find(number), nullptr) << number;
    EXPECT_FALSE(registry.Remove(number)) << number;
  }
  EXPECT_EQ(Tracked::alive, 1);
}

TEST_F(RegistryTest, TakeHandsOverOwnershipAndNumbersListsSlotsThenHandles) {
  int64_t handle = registry.Add(kNewNumber, std::make_unique<Tracked>(1));
  registry.Add(5, std::make_unique<Tracked>(2));
  registry.Add(2, std::make_unique<Tracked>(3));
  // Slot numbers come first in ascending order, then handles.
  EXPECT_EQ(registry.Numbers(), (std::vector<int64_t>{2, 5, handle}));
  std::unique_ptr<Tracked> taken = registry.Take(5);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->value, 2);
  // Take gives the object up without destroying it, so all three are still alive, one of them now
  // owned by taken.
  EXPECT_EQ(Tracked::alive, 3);
  EXPECT_EQ(registry.Find(5), nullptr);
}

}  // namespace
