// Pictures for people rather than the game: the top-down track preview, and
// mock-ups of the title and race screens composed from the generated pictures.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "datagen/racing_line.h"
#include "datagen/raster.h"
#include "datagen/racing_line.h"
#include "datagen/track_paint.h"

// The colour map as the driver's world (row 0 at the top, right turns clockwise)
// with the racing line, the start, the checkpoints and the pads marked.
Image TrackPreview(const TrackLayout& layout, const GroundMaps& maps, const std::vector<Vec2>& driven);

// Half-size copy (2 x 2 averages), for the README.
Image HalfSize(const Image& img);

// The ground as the game casts it (320 x 240, palette colours), from a camera
// in sub-units with a heading in 1/2048 turns and the given Horizon.
Image CastGround(const GroundMaps& maps, int32_t x, int32_t y, int32_t angle, int32_t horizon);

// Title and race screens laid out as the game draws them; `pictures` maps the
// catalogue's file names (e.g. "gfx\\Player.bmp") to the generated pictures.
Image TitleMock(const GroundMaps& maps, const std::map<std::string, Image>& pictures);
Image RaceMock(const GroundMaps& maps, const std::map<std::string, Image>& pictures, const StartPose& camera);

// A camera on the track: `along` the lap, `offset` cells to the right of the
// centre line, heading turned by `turn` from the track's direction.
StartPose CameraOnTrack(const TrackLayout& layout, double along, double offset, int32_t turn);
