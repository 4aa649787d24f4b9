// Writes sound clips as 16-bit mono PCM WAV files.
#include "platform/wav_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/errors.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> WavBytes(const SoundClip& clip) {
  const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);                             // size of the format chunk
  Put16(out, 1);                              // PCM
  Put16(out, 1);                              // mono
  Put32(out, uint32_t(clip.sampleRate));
  Put32(out, uint32_t(clip.sampleRate) * 2);  // bytes per second
  Put16(out, 2);                              // bytes per sample frame
  Put16(out, 16);                             // bits per sample
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : clip.samples) Put16(out, uint16_t(s));
  return out;
}

void WriteWav(const std::filesystem::path& file, const SoundClip& clip) {
  const std::vector<uint8_t> bytes = WavBytes(clip);
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  f.close();
  if (!f) throw Exception("nach " + file.string() + " kann nicht geschrieben werden (" + std::strerror(errno) + ")");
}
