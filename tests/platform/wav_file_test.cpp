// WAV files: what the writer writes the reader reads back sample for sample,
// other chunks are skipped, and every file the mixer could not play as meant
// is refused with a message that names the file and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"
#include "platform/wav_file.h"
#include "temp_folder.h"

namespace {

// The samples climb from -32768 in steps of 977, so each differs from the others and a lost or
// swapped one shows. Up to 68 samples fit into 16 bits (the last is 32691); a longer ramp would
// wrap round.
SoundClip Ramp(int rate, int count) {
  SoundClip clip;
  clip.sampleRate = rate;
  for (int i = 0; i < count; ++i) clip.samples.push_back(int16_t(i * 977 - 32768));
  return clip;
}

// Writes the low 16 bits of v, low byte first as WAV fields are stored. Both at and at + 1 must
// lie inside b; nothing checks it.
void Set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// Turns the parser's outcome into text, so that a table can compare it: the exception's message,
// or "accepted" when ParseWav returns.
std::string Refusal(const std::vector<uint8_t>& bytes) {
  try {
    ParseWav(bytes, "sfx\\test.wav");
  } catch (const Exception& e) {
    return e.what();
  }
  return "accepted";
}

TEST(WavFileTest, ReadsBackWhatItWroteAtAnyRate) {
  TempFolder folder("wav");
  for (int rate : {8000, 22050, 44100}) {
    const SoundClip clip = Ramp(rate, 67);
    const auto file = folder.Root() / "ramp.wav";
    WriteWav(file, clip);
    const SoundClip back = ReadWav(file, "ramp.wav");
    EXPECT_EQ(back.sampleRate, rate);
    EXPECT_EQ(back.samples, clip.samples);
  }
}

TEST(WavFileTest, SkipsChunksItDoesNotKnowWithTheirPadByte) {
  std::vector<uint8_t> bytes = WavBytes(Ramp(22050, 10));
  // A 3-byte "LIST" chunk and its pad byte between the format and the sound.
  const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Byte 36 is where the sound chunk starts: 12 bytes of RIFF header, then 24 of format chunk. The
  // odd length 3 makes the pad byte matter, as without skipping it the next chunk would be looked
  // for one byte early. The size in the RIFF header is left as it was.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  EXPECT_EQ(ParseWav(bytes, "x").samples, Ramp(22050, 10).samples);
}

TEST(WavFileTest, RefusesWhatTheMixerCannotPlayAndSaysWhy) {
  const std::vector<uint8_t> good = WavBytes(Ramp(22050, 10));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // Each case changes one field in its own copy, so good stays intact for the rest. The offsets
  // are those of the format chunk: 20 the format, 22 the channels, 24 the rate's low half, 34 the
  // bits per sample. Clearing the low half is enough for rate 0, since 22050 fits into 16 bits.
  auto with = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    Set16(b, at, value);
    return b;
  };
  const Case cases[] = {
      {"empty", {}, "not a WAV file"},
      {"a picture", std::vector<uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 5), "cut short"},
      {"compressed", with(20, 3), "format 3"},
      {"stereo", with(22, 2), "2 channels"},
      {"8-bit", with(34, 8), "8-bit samples"},
      {"rate 0", with(24, 0), "sample rate of 0 Hz"},
      {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no sound"},
      {"no format",
       [&] {
         // Spoils the name of the format chunk, so that it passes for an unknown one and the sound
         // comes first.
         auto b = good;
         b[12] = 'x';
         return b;
       }(),
       "before its format"},
  };
  for (const Case& c : cases) {
    const std::string message = Refusal(c.bytes);
    EXPECT_NE(message.find("sound file sfx\\test.wav: "), std::string::npos) << c.what << ": " << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
  }
  // The unchanged bytes must pass, or the refusals above would prove nothing about the fields
  // changed.
  EXPECT_EQ(Refusal(good), "accepted");
}

TEST(WavFileTest, AMissingFileIsRefusedByName) {
  try {
    ReadWav("/nonexistent/sound.wav", "sfx\\sound.wav");
    FAIL() << "no refusal";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "sound file sfx\\sound.wav: cannot be opened");
  }
}

TEST(WavFileTest, AFileWithoutEndOrBeyondAnySoundIsRefusedBeforeItIsHeld) {
  const TempFolder folder("wav");
  const std::filesystem::path huge = folder.Root() / "huge.wav";
  std::ofstream(huge, std::ios::binary).close();
  // One byte over the limit: 8388609 bytes. The file has to exist before it can be resized, hence
  // the empty one made first.
  std::filesystem::resize_file(huge, (uintmax_t(8) << 20) + 1);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {huge, "sound file sfx\\test.wav: larger than 8 MiB, more than any sound of the game"},
      {"/dev/zero", "sound file sfx\\test.wav: cannot be read (keine gewöhnliche Datei)"},
  };
  for (const auto& [file, message] : cases) {
    try {
      ReadWav(file, "sfx\\test.wav");
      // Unlike FAIL, this does not leave the test, so the second case still runs.
      ADD_FAILURE() << "accepted " << file;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
