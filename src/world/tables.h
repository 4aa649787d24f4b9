// World units and the lookup tables that replace trigonometry at run time.
//
// A map is 1024 x 1024 cells of 256 x 256 sub-units; the world wraps like a
// torus. An angle counts 1/2048 of a turn: 0 along +X, 512 along +Y, and a
// larger angle lies further to the right on the screen.
#pragma once

#include <cstdint>

constexpr int32_t kMapSide = 262144;    // sub-units along one side of the map
constexpr int32_t kMapCells = 1048576;  // cells in a map

// 256 x cos and 256 x sin of the 2048 headings, truncated toward zero.
extern int32_t CosTab[2048];
extern int32_t SinTab[2048];
// The ground row at distance step j + 1: (1000 div (j + 1)) + 120.
extern int32_t ProjTab[513];
// cos of the 256 headings of a 1/256 turn, for the speedometer.
extern double ByteCosTab[256];

// Fills ByteCosTab; runs at program start, before any window exists.
void BuildByteCosTab();
// Fills CosTab and SinTab in one pass, then ProjTab; runs in the window's start-up.
void BuildTables();

// v brought into 0 .. 262144 by whole map sides; 262144 itself stays.
int32_t WrapCoord(int32_t v);
// The shorter way from coordinate a to coordinate b across the map's wrap, in
// sub-units: -131072 .. 131071. Any two coordinates, wrapped or not.
int64_t WrapDelta(int64_t a, int64_t b);
// Index 0 .. 1048575 of the map cell under the world point (x, y).
int32_t MapCell(int32_t x, int32_t y);

double CosByte(int32_t n);
double SinByte(int32_t n);
