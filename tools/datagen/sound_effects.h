// The game's sounds, each made by the synthesizer from its own recipe.
#pragma once

#include <map>
#include <string>

#include "platform/wav_file.h"
#include "present/sound_set.h"

// The loudest sample of every sound, as a share of full scale: room left for
// the mixer, and no sound ever clipped.
constexpr double kSoundPeak = 0.7;

// The engine loop's pitch at rate 1, in Hz (the mixer raises it with Speed).
constexpr double kEngineHz = 110;

// The sound of one kind.
SoundClip MakeSound(Sfx sound);

// Every sound by its game name ("sfx\\engine.wav").
std::map<std::string, SoundClip> AllSounds();
