// The headless back-end's sound: mixed on the virtual clock into the run's
// buffer, a command starting at the very sample of the moment it was given,
// and no sound output at all unless a buffer is asked for.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend.h"

namespace {

TEST(HeadlessSoundTest, ACommandSoundsFromTheSampleOfItsMomentOnTheVirtualClock) {
  PlatformOptions options;
  options.headless = true;
  options.runMs = 1000;
  options.soundCapture = std::make_shared<std::vector<int16_t>>();
  std::unique_ptr<Backend> backend = MakeHeadlessBackend(options);
  ASSERT_NE(backend->Audio(), nullptr);
  SoundClip level;
  level.samples.assign(2205, 9000);  // 100 ms
  backend->Audio()->SetSounds({level});

  BackendEvent event;
  for (int64_t at : {200, 650}) {
    ASSERT_FALSE(backend->WaitEvent(at, event));
    SoundCommand play;
    play.sound = 0;
    backend->Audio()->Submit({play});
  }
  while (!backend->WaitEvent(2000, event) || event.kind != BackendEvent::EndOfRun) {
  }

  const std::vector<int16_t>& sound = *options.soundCapture;
  ASSERT_EQ(sound.size(), 22050u);  // the whole second of the run
  auto soundingAt = [&](size_t k) { return sound[k] == 9000; };
  for (size_t start : {size_t(4410), size_t(14332)}) {  // 200 ms and 650 ms
    EXPECT_EQ(sound[start - 1], 0) << start;
    EXPECT_TRUE(soundingAt(start)) << start;
    EXPECT_TRUE(soundingAt(start + 2204)) << start;
    EXPECT_EQ(sound[start + 2205], 0) << start;
  }
  EXPECT_EQ(std::count(sound.begin(), sound.end(), int16_t(9000)), 2 * 2205);
}

TEST(HeadlessSoundTest, WithoutABufferThereIsNoSoundOutput) {
  PlatformOptions options;
  options.headless = true;
  options.runMs = 100;
  EXPECT_EQ(MakeHeadlessBackend(options)->Audio(), nullptr);
}

}  // namespace
