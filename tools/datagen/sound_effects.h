// The game's sounds, each made by the synthesizer from its own recipe.
#pragma once

#include <map>
#include <string>

#include "platform/wav_file.h"
#include "present/sound_set.h"

// The loudest sample of a recipe before its loudness is set: full scale less
// a hair, the most precision the 16 bits give.
constexpr double kRecipePeak = 0.999;

// The engine loop's pitch at rate 1, in Hz (the mixer raises it with Speed).
constexpr double kEngineHz = 110;

// The sound of one kind, at the loudness every sound is kept at (kSoundFileLufs).
SoundClip MakeSound(Sfx sound);

// Every sound by its game name ("sfx\\engine.wav").
std::map<std::string, SoundClip> AllSounds();
