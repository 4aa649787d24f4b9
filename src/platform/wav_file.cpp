// Writes sound clips as 16-bit mono PCM WAV files and reads them back,
// refusing every file the mixer could not play as it is meant to sound.
#include "platform/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/little_endian.h"
#include "platform/whole_file.h"

namespace {

// Byte by byte: GCC 12 warns falsely (-Wstringop-overflow) about inserting the four at once.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

// Low byte first: 0x22 0x56 gives 0x5622 = 22050. Neither this nor Get32 nor TagAt checks bounds,
// so callers must first make sure that the bytes are there.
uint32_t Get16(const std::vector<uint8_t>& in, size_t at) { return uint32_t(in[at]) | uint32_t(in[at + 1]) << 8; }
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) { return Get16(in, at) | Get16(in, at + 2) << 16; }
bool TagAt(const std::vector<uint8_t>& in, size_t at, const char* tag) {
  return std::equal(tag, tag + 4, in.begin() + std::ptrdiff_t(at));
}

// The format chunk's rules: what the mixer plays as the author meant it.
void CheckFormat(const std::vector<uint8_t>& in, size_t at, uint32_t size, const std::string& name) {
  auto refuse = [&](const std::string& what) -> void { throw Exception("sound file " + name + ": " + what); };
  // Has to come first: the checks below read up to byte 15 of the chunk. ParseWav has already made
  // sure that `size` bytes lie within the file.
  if (size < 16) refuse("its format chunk is too short");
  if (const uint32_t format = Get16(in, at); format != 1)
    refuse("compressed or float samples (format " + std::to_string(format) + "), not plain 16-bit PCM");
  if (const uint32_t channels = Get16(in, at + 2); channels != 1)
    refuse(std::to_string(channels) + " channels, not one (mono)");
  if (const uint32_t bits = Get16(in, at + 14); bits != 16) refuse(std::to_string(bits) + "-bit samples, not 16");
  if (const uint32_t rate = Get32(in, at + 4); rate < 1000 || rate > 192000)
    refuse("a sample rate of " + std::to_string(rate) + " Hz, outside 1000 .. 192000");
}

}  // namespace

std::vector<uint8_t> WavBytes(const SoundClip& clip) {
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: the 36 header bytes left plus the samples. 100 samples make
  // 200 data bytes, so 236 here and a file of 244.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);  // size of the format chunk
  Put16(out, 1);   // PCM
  Put16(out, 1);   // mono
  Put32(out, uint32_t(clip.sampleRate));
  Put32(out, uint32_t(clip.sampleRate) * 2);  // bytes per second
  Put16(out, 2);                              // bytes per sample frame
  Put16(out, 16);                             // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  // Two bytes a sample keep the data chunk even, so no padding byte has to follow it.
  for (int16_t s : clip.samples) Put16(out, uint16_t(s));
  return out;
}

void WriteWav(const std::filesystem::path& file, const SoundClip& clip) {
  const std::vector<uint8_t> bytes = WavBytes(clip);
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closed before the test, since a write still buffered may fail only when it is flushed here.
  f.close();
  if (!f) throw Exception(WithDetail(CannotWriteWords(file.string()), std::strerror(errno)));
}

// Walks the chunks in file order until the first data chunk, which ends the search; what follows
// it is not looked at.
SoundClip ParseWav(const std::vector<uint8_t>& in, const std::string& name) {
  auto refuse = [&](const std::string& what) { return Exception("sound file " + name + ": " + what); };
  if (in.size() < 12 || !TagAt(in, 0, "RIFF") || !TagAt(in, 8, "WAVE")) throw refuse("not a WAV file");
  SoundClip clip;
  bool formatSeen = false;
  // Fewer than 8 bytes left cannot hold a chunk header; they end the walk without an error.
  for (size_t at = 12; at + 8 <= in.size();) {
    const uint32_t size = Get32(in, at + 4);
    const size_t body = at + 8;
    // Compared by subtraction, which cannot wrap: the loop condition guarantees body <= in.size().
    if (size > in.size() - body) throw refuse("cut short (a chunk runs past the end of the file)");
    if (TagAt(in, at, "fmt ")) {
      CheckFormat(in, body, size, name);
      // Fits an int, as CheckFormat has just held the rate to 192000 at most.
      clip.sampleRate = int(Get32(in, body + 4));
      formatSeen = true;
    } else if (TagAt(in, at, "data")) {
      if (!formatSeen) throw refuse("its sound comes before its format");
      if (size < 2) throw refuse("no sound in it");
      // An odd last byte is half a sample and is dropped: 5 bytes give 2 samples.
      clip.samples.resize(size / 2);
      for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t(Get16(in, body + 2 * i));
      return clip;
    }
    // A 5-byte chunk at 12 has its body at 20 and the next header at 26. The padding may put `at`
    // one past the end, which just ends the loop.
    at = body + size + (size & 1);  // chunks lie on even offsets
  }
  throw refuse(formatSeen ? "no sound in it" : "no format chunk");
}

SoundClip ReadWav(const std::filesystem::path& file, const std::string& name) {
  std::string text, why;
  switch (ReadWholeFile(file, text, why, kMaxWavBytes)) {
    case ReadOutcome::Read: break;
    case ReadOutcome::Missing: throw Exception("sound file " + name + ": cannot be opened");
    case ReadOutcome::TooLarge:
      throw Exception("sound file " + name + ": larger than " + std::to_string(kMaxWavBytes >> 20) +
                      " MiB, more than any sound of the game");
    case ReadOutcome::Refused: throw Exception("sound file " + name + ": cannot be read (" + why + ")");
  }
  // Unsigned bytes matter here: a negative char widened in Get16 would set all the upper bits.
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return ParseWav(bytes, name);
}
