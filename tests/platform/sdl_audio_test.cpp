// SDL's audio output: the mixer fills the device from SDL's callback (seen
// through SDL's disk driver, which writes what the device would play), and
// without a device the game gets no output and one line on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/sdl_audio.h"
#include "scoped_env.h"
#include "temp_folder.h"

namespace {

std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  return samples;
}

TEST(SdlAudioTest, TheCallbackPlaysWhatTheGameSubmits) {
  TempFolder folder("sdl_audio");
  const auto out = folder.Root() / "device.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
  std::unique_ptr<SdlAudio> audio = SdlAudio::Open();
  ASSERT_NE(audio, nullptr) << "SDL's disk driver did not open";
  SoundClip marker;
  marker.samples.assign(2205, 12345);
  audio->Out().SetSounds({marker});
  SoundCommand play;
  play.sound = 0;
  audio->Out().Submit({play});
  // The disk driver plays in real time; wait (at most five seconds) until the marker has gone out.
  std::vector<int16_t> played;
  for (int waited = 0; waited < 500; ++waited) {
    played = ReadSamples(out);
    if (std::count(played.begin(), played.end(), int16_t(12345)) == 2205) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  audio.reset();
  played = ReadSamples(out);
  EXPECT_EQ(std::count(played.begin(), played.end(), int16_t(12345)), 2205);
  EXPECT_EQ(std::count_if(played.begin(), played.end(), [](int16_t s) { return s != 0 && s != 12345; }), 0);
}

TEST(SdlAudioTest, WithoutADeviceThereIsNoOutputAndOneLineSaysSo) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  ::testing::internal::CaptureStderr();
  std::unique_ptr<SdlAudio> audio = SdlAudio::Open();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(audio, nullptr);
  EXPECT_EQ(errors.rfind("plinor: no sound: ", 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
