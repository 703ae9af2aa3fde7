// The recording fake sound service keeps the real service's numbering and state rules.
#include <gtest/gtest.h>

#include "platform/testing/fake_sound.h"

namespace {

// Loads fail before Start; a name in missing fails; an asked-for number 1 is returned as 1; 70000
// is refused; -1 gets a fresh number above 65535.
TEST(FakeSoundTest, FollowsTheServiceRulesAndRecordsCalls) {
  FakeSoundService fake;
  EXPECT_EQ(fake.LoadSound(1, "a.ogg"), 0) << "nothing loads before a successful start";
  ASSERT_TRUE(fake.Start());
  fake.missing.insert("gone.ogg");
  EXPECT_EQ(fake.LoadSound(2, "gone.ogg"), 0);
  EXPECT_EQ(fake.LoadSound(1, "a.ogg"), 1);
  EXPECT_EQ(fake.LoadSound(70000, "a.ogg"), 0);
  int64_t fresh = fake.LoadSound(-1, "b.ogg");
  EXPECT_GT(fresh, 65535);
  // After volumes 150 and then -1 the sound reports volume 100; both calls are recorded, the first
  // with value 150.
  fake.PlaySound(1, kPlayOverlap, 150);
  fake.PlaySound(1, kPlayOverlap, -1);
  EXPECT_EQ(fake.Find(1)->volume, 100);
  EXPECT_EQ(fake.Find(1)->channels, 2);
  EXPECT_EQ(fake.SoundState(1), kSoundPlaying);
  // Stopping with -1 stops sound 1 too.
  fake.StopSound(-1);
  EXPECT_EQ(fake.SoundState(1), kSoundStopped);
  EXPECT_EQ(fake.SoundState(5), kNoSuchSound);
  fake.FreeSound(fresh);
  EXPECT_FALSE(fake.SoundExists(fresh));
  ASSERT_EQ(fake.CallsOf(SoundCallKind::kPlay).size(), 2u);
  EXPECT_EQ(fake.CallsOf(SoundCallKind::kPlay)[0].value, 150);

  // While installed is alive, CurrentSoundService is this fake with Start failing; after the block
  // it is another object.
  FakeSoundService silent;
  silent.start_succeeds = false;
  {
    ScopedSoundService installed(silent);
    EXPECT_FALSE(CurrentSoundService().Start());
    EXPECT_EQ(CurrentSoundService().LoadSound(-1, "a.ogg"), 0);
  }
  EXPECT_NE(&CurrentSoundService(), &silent);
}

}  // namespace
