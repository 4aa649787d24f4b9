// The words the game puts over a frame beside the game's own pictures, in the
// pixel font: the results of a finished race, the line that says why the
// vehicle was wrecked, the question whether to leave the race, and the track
// the title menu's Start races.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "race/race_results.h"

// "1:02.30": minutes, seconds and hundredths.
std::string ResultTime(int64_t hundredths);

// The results' lines, top to bottom: the race time, the rival's, the place, the
// medal the race earned (where it earned one: an assisted race earns none),
// and every lap, with the best lap, each best time beaten and a medal new to
// the track marked; last, for an assisted race (Enter's energy or soft walls),
// that it keeps no best times.
std::vector<std::string> ResultLines(const RaceResult& result, const NewBests& news, bool assisted = false);

// Every line of the results' box: its title, the results' lines and the keys
// that end them (Enter: the title menu, R: the same track again).
std::vector<std::string> ResultsBoxLines(const RaceResult& result, const NewBests& news, bool assisted = false);

// The results in a dark box in the middle of the frame, over what is there.
void DrawResults(TCanvas& canvas, const RaceResult& result, const NewBests& news, bool assisted = false);

// Why a vehicle was wrecked.
enum class CrashCause { EnergyGone, InTheRiver };
std::string CrashText(CrashCause cause);

// The crash's line low in the frame, over the view that drifts on.
void DrawCrashLine(TCanvas& canvas, CrashCause cause);

// "leave the race?" with the keys that answer it, in the middle of the frame.
void DrawLeaveQuestion(TCanvas& canvas);

// A short notice in a box of one line with its top at `top`, centred across
// the frame: what a key the player pressed has just changed. A text too wide
// for the frame is cut to fit, ending in "...", so the box never runs off it.
void DrawNotice(TCanvas& canvas, const std::string& text, int top);

// The countdown's sign ("3", "2", "1", "GO") in the pixel font six times its
// size, on a dark box like the notices', in the middle of the frame.
void DrawCountdownSign(TCanvas& canvas, const std::string& sign);

// The track's name between the Start and Options buttons of the title menu,
// and on the same line its best race time and best medal where it has them.
void DrawMenuTrackName(TCanvas& canvas, const std::string& name, const BestTimes& best = {});
