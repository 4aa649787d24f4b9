// Sound clips as files: 16-bit mono PCM WAV, written and read back, the format the game's sounds are
// kept in so a track author can replace them with any sound editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The sample rate of every sound the game makes and plays.
constexpr int kSoundRate = 22050;

// A mono sound: 16-bit samples at sampleRate.
struct SoundClip {
  int sampleRate = kSoundRate;
  std::vector<int16_t> samples;
};

// The bytes of a canonical 44-byte-header WAV file holding the clip.
std::vector<uint8_t> WavBytes(const SoundClip& clip);

// Writes WavBytes to the file; raises Exception naming the file when it cannot.
void WriteWav(const std::filesystem::path& file, const SoundClip& clip);

// The clip a WAV file's bytes hold: uncompressed 16-bit mono PCM at any rate
// from 1000 to 192000 Hz, other chunks skipped. Anything else raises Exception
// "sound file <name>: <what is wrong>"; `name` only goes into that message.
SoundClip ParseWav(const std::vector<uint8_t>& bytes, const std::string& name);

// ParseWav of a file's whole content; a file that cannot be read raises the same kind of message.
// The largest sound file read: the game's sounds last seconds (the longest
// some 70 KiB), so this is minutes of sound.
constexpr size_t kMaxWavBytes = size_t(8) << 20;
SoundClip ReadWav(const std::filesystem::path& file, const std::string& name);
