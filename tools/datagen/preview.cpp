// The track preview and the two mock screens: what a track author and a
// README reader look at to judge the generated data.
#include "datagen/preview.h"

#include <algorithm>
#include <cmath>

#include "datagen/fonts.h"
#include "datagen/track_field.h"
#include "platform/canvas.h"
#include "world/dib256.h"
#include "world/ground.h"
#include "world/tables.h"
#include "world/track_maps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Words on the preview: white with a black outline, so they read on any ground.
void Label(Image& img, const std::string& text, int cx, int cy, int scale, Pixel fill) {
  Mask m = TextMask(WordFont(), text, scale, scale > 1);
  int x0 = cx - m.w / 2, y0 = cy - m.h / 2;
  Mask ring = Dilate(Dilate(m));
  PaintMask(img, ring, x0, y0, [](int, int) { return MakePixel(10, 10, 14); });
  PaintMask(img, m, x0, y0, [fill](int, int) { return fill; });
}

void ThickLine(Image& img, Vec2 a, Vec2 b, Pixel p) {
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx)
      DrawLine(img, int(a.x) + dx, int(a.y) + dy, int(b.x) + dx, int(b.y) + dy, p);
}

// A point beside the road on the left of the driving direction, for labels.
Vec2 Beside(const TrackLayout& L, double s, double out) {
  Vec2 p = L.PointAt(s);
  double h = L.HeadingAt(s);
  return {p.x + std::sin(h) * out, p.y - std::cos(h) * out};
}

}  // namespace

Image TrackPreview(const TrackLayout& L, const GroundMaps& maps, const std::vector<Vec2>& driven) {
  Image img(kMapSize, kMapSize);
  for (size_t k = 0; k < img.px.size(); ++k) img.px[k] = maps.palette[maps.colour[k]];

  const Pixel lineColour = MakePixel(255, 40, 200);
  for (size_t i = 1; i < driven.size(); ++i) {
    Vec2 a = driven[i - 1], b = driven[i];
    if (std::hypot(b.x - a.x, b.y - a.y) < 40) ThickLine(img, a, b, lineColour);
  }

  const double out = L.halfWidth + L.wallDepth + 18;
  const Pixel white = MakePixel(255, 255, 255), yellow = MakePixel(255, 230, 60), cyan = MakePixel(120, 240, 255);
  Vec2 f = Beside(L, L.finishAlong + 12, out);
  Label(img, "FINISH", int(f.x), int(f.y), 2, white);
  for (size_t k = 0; k < L.checkpointAlong.size(); ++k) {
    Vec2 p = Beside(L, L.checkpointAlong[k] + 12, out);
    Label(img, std::to_string(k + 1), int(p.x), int(p.y), 3, yellow);
  }
  for (const Patch& b : L.boostPads) {
    Vec2 p = Beside(L, b.along.from + 12, -out);
    Label(img, "BOOST", int(p.x), int(p.y), 1, cyan);
  }
  Vec2 j = Beside(L, (L.jumpPad.from + L.landing.to) / 2, -out);
  Label(img, "JUMP", int(j.x), int(j.y), 2, MakePixel(255, 160, 40));
  Vec2 r = Beside(L, (L.refill.from + L.refill.to) / 2, -out - 14);
  Label(img, "REFILL", int(r.x), int(r.y), 1, MakePixel(120, 255, 170));
  for (const Patch& d : L.drains) {
    Vec2 p = Beside(L, (d.along.from + d.along.to) / 2, (d.left + d.right) < 0 ? out : -out);
    Label(img, "DRAIN", int(p.x), int(p.y), 1, MakePixel(230, 160, 255));
  }

  // The start: an arrow along the heading.
  Vec2 s = L.PointAt(L.startAlong);
  double h = L.HeadingAt(L.startAlong);
  std::vector<double> arrow;
  for (auto [fwd, side] : {std::pair{14.0, 0.0}, {-8.0, 9.0}, {-3.0, 0.0}, {-8.0, -9.0}}) {
    arrow.push_back(s.x + std::cos(h) * fwd - std::sin(h) * side);
    arrow.push_back(s.y + std::sin(h) * fwd + std::cos(h) * side);
  }
  FillPolygon(img, arrow, [](int, int) { return MakePixel(255, 255, 255); });
  Vec2 st = Beside(L, L.startAlong, -out);
  Label(img, "START", int(st.x), int(st.y), 2, white);
  return img;
}

StartPose CameraOnTrack(const TrackLayout& L, double along, double offset, int32_t turn) {
  const Vec2 p = L.PointAt(along);
  const double h = L.HeadingAt(along);
  StartPose cam;
  cam.x = int32_t(std::lround((p.x - std::sin(h) * offset) * 256));
  cam.y = int32_t(std::lround((p.y + std::cos(h) * offset) * 256));
  cam.angle = (int32_t(std::lround(h * 1024 / kPi)) + turn) & 2047;
  return cam;
}

Image HalfSize(const Image& img) {
  Image out(img.w / 2, img.h / 2);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      int r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        Pixel p = img.At(2 * x + k % 2, 2 * y + k / 2);
        r += PixelRed(p);
        g += PixelGreen(p);
        b += PixelBlue(p);
      }
      out.Ref(x, y) = Safe(MakePixel(uint8_t(r / 4), uint8_t(g / 4), uint8_t(b / 4)));
    }
  return out;
}

Image CastGround(const GroundMaps& maps, int32_t x, int32_t y, int32_t angle, int32_t horizon) {
  // The game's own renderer and frame buffer, so the mock-ups show exactly its ground.
  BuildTables();
  TrackMaps track;
  track.ColorMap = maps.colour;
  track.HeightMap = maps.height;
  TDIB256 dib;
  dib.SetHeight(240);
  for (int i = 0; i < 256; ++i) {
    const Pixel p = maps.palette[size_t(i)];
    dib.SetPaletteEntry(i, uint32_t(PixelRed(p)) | uint32_t(PixelGreen(p)) << 8 | uint32_t(PixelBlue(p)) << 16);
  }
  dib.UpdatePalette();
  int32_t probes[3] = {};
  RenderGround(Camera{x, y, angle}, horizon, track, dib, Probes{probes[0], probes[1], probes[2]});
  TCanvas canvas(320, 240);
  dib.Draw(canvas.Handle(), 0, 0);
  Image img(320, 240);
  img.px = canvas.Pixels();
  return img;
}

namespace {

const Image& Pic(const std::map<std::string, Image>& pictures, const std::string& name) {
  return pictures.at(name);
}

void Opaque(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) dst.Set(x + i, y + j, src.At(i, j));
}

// A one-pixel horizontal line from x0 up to, not including, x1 (the platform's LineTo).
void HLine(Image& img, int x0, int x1, int y, Pixel p) {
  for (int x = x0; x0 < x1 ? x < x1 : x > x1; x += x0 < x1 ? 1 : -1) img.Set(x, y, p);
}

void DigitRow(Image& img, const std::map<std::string, Image>& pics, const std::string& glyphs, int x0, int y) {
  for (size_t i = 0; i < glyphs.size(); ++i) {
    std::string name = glyphs[i] == '.' ? "gfx\\Z10.bmp" : std::string("gfx\\Z") + glyphs[i] + ".bmp";
    Blit(img, Pic(pics, name), x0 + int(i) * 10, y);
  }
}

}  // namespace

Image TitleMock(const GroundMaps& maps, const std::map<std::string, Image>& pics) {
  Image img = CastGround(maps, 8000, 8000, 1536, -40);
  const Image& sky = Pic(pics, "Track\\Demoz.bmp");
  Opaque(img, sky, 0, 0);
  Blit(img, Pic(pics, "gfx\\Plinor.bmp"), 40, 5);
  Blit(img, Pic(pics, "gfx\\(c).bmp"), 40, 210);
  Blit(img, Pic(pics, "gfx\\Start.bmp"), 92, 84);
  Blit(img, Pic(pics, "gfx\\Options.bmp"), 111, 124);
  Blit(img, Pic(pics, "gfx\\Exit.bmp"), 100, 164);
  Blit(img, Pic(pics, "gfx\\Start_M.bmp"), 92, 84);
  return img;
}

Image RaceMock(const GroundMaps& maps, const std::map<std::string, Image>& pics, const StartPose& cam) {
  Image img = CastGround(maps, cam.x, cam.y, cam.angle, -40);
  Opaque(img, Pic(pics, "Track\\Demoz.bmp"), -120, 0);
  Opaque(img, Pic(pics, "Track\\Demoz.bmp"), 200, 0);
  Blit(img, Pic(pics, "gfx\\Schatten.bmp"), 131, 210);
  Blit(img, Pic(pics, "gfx\\Player.bmp"), 117, 180);
  // Energy bar at 72 %, then the labels and figures where the display puts them.
  const Pixel frame[] = {MakePixel(0, 0, 0), MakePixel(128, 128, 128), MakePixel(192, 192, 192),
                         MakePixel(255, 255, 255), MakePixel(192, 192, 192), MakePixel(128, 128, 128),
                         MakePixel(0, 0, 0)};
  const Pixel fill[] = {MakePixel(0, 0, 0), MakePixel(128, 64, 0), MakePixel(255, 128, 0), MakePixel(255, 255, 255),
                        MakePixel(255, 128, 0), MakePixel(128, 64, 0), MakePixel(0, 0, 0)};
  for (int r = 0; r < 7; ++r) {
    HLine(img, 80, 180, 11 + r, frame[r]);
    HLine(img, 80, 152, 11 + r, fill[r]);
  }
  Blit(img, Pic(pics, "gfx\\Energy.bmp"), 80, 3);
  Blit(img, Pic(pics, "gfx\\best.bmp"), 80, 23);
  Blit(img, Pic(pics, "gfx\\pos.bmp"), 190, 5);
  Blit(img, Pic(pics, "gfx\\Z1.bmp"), 190, 20);
  Blit(img, Pic(pics, "gfx\\Z12.bmp"), 200, 20);
  Blit(img, Pic(pics, "gfx\\Z2.bmp"), 210, 20);
  DigitRow(img, pics, "01.07.30", 80, 37);
  Blit(img, Pic(pics, "gfx\\Distance.bmp"), 80, 52);
  DigitRow(img, pics, "01.40", 160, 52);
  Blit(img, Pic(pics, "gfx\\Minu.bmp"), 150, 52);
  Blit(img, Pic(pics, "gfx\\Previous.bmp"), 220, 44);
  DigitRow(img, pics, "00.15.60", 235, 57);
  Blit(img, Pic(pics, "gfx\\lap.bmp"), 235, 5);
  Blit(img, Pic(pics, "gfx\\Z2.bmp"), 265, 5);
  Blit(img, Pic(pics, "gfx\\Z12.bmp"), 285, 5);
  Blit(img, Pic(pics, "gfx\\Z8.bmp"), 305, 5);
  DigitRow(img, pics, "00.04.20", 235, 18);
  Blit(img, Pic(pics, "gfx\\Tacho.bmp"), 0, 0);
  // The needle at Stride 140: a wedge of olive lines from the corner.
  const int k = 140 / 3;
  const int tx = int(std::trunc(std::sin(k * 2 * kPi / 256) * 50)), ty = int(std::trunc(std::cos(k * 2 * kPi / 256) * 50));
  const Pixel olive = MakePixel(128, 128, 0);
  for (int b = 0; b <= 5; ++b) {
    DrawLine(img, b, 0, tx, ty, olive);
    DrawLine(img, 0, b, tx, ty, olive);
  }
  return img;
}
