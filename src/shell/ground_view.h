// The track author's view tool: one ground frame from any camera, written as an
// 8-bit bitmap with the track's palette, plus the three probe values.
#pragma once

#include <string>
#include <vector>

// Runs the tool on the program's arguments after the program name, which hold
// "--view X Y ANGLE HORIZON" and optionally "--data DIR", "--track NAME"
// (default Demo) and "--out FILE" (default view.bmp). Prints
// "probes AHEAD LEFT RIGHT" to standard output. Returns the exit status: 0 done,
// 1 the maps or the picture could not be read or written, 2 bad arguments.
int RunGroundView(const std::vector<std::string>& args);
