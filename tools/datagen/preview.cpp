// The top-down track preview: what a track author and a README reader look at
// to judge the generated track.
#include "datagen/preview.h"

#include <algorithm>
#include <cmath>

#include "datagen/fonts.h"
#include "datagen/track_field.h"

namespace {

// Words on the preview: white with a black outline, so they read on any ground.
void Label(Image& img, const std::string& text, int cx, int cy, int scale, Pixel fill) {
  Mask m = WordMask(text, scale, scale > 1);
  int x0 = cx - m.w / 2, y0 = cy - m.h / 2;
  Mask ring = Dilate(Dilate(m));
  PaintMask(img, ring, x0, y0, [](int, int) { return MakePixel(10, 10, 14); });
  PaintMask(img, m, x0, y0, [fill](int, int) { return fill; });
}

// A line two pixels thick in the pen's colour: four pen lines side by side.
void ThickLine(TCanvas& canvas, Vec2 a, Vec2 b) {
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      canvas.MoveTo(int(a.x) + dx, int(a.y) + dy);
      canvas.LineTo(int(b.x) + dx, int(b.y) + dy);
    }
}

// A point beside the road on the left of the driving direction, for labels.
Vec2 Beside(const TrackLayout& L, double s, double out) {
  Vec2 p = L.PointAt(s);
  double h = L.HeadingAt(s);
  return {p.x + std::sin(h) * out, p.y - std::cos(h) * out};
}

}  // namespace

Image TrackPreview(const TrackLayout& L, const GroundMaps& maps, const std::vector<Vec2>& driven) {
  // The ground and the driven line on the platform's canvas; the words and the
  // start arrow go on top as artwork.
  TCanvas canvas(kMapSize, kMapSize);
  const TDeviceContext ground = canvas.Handle();
  for (int row = 0; row < kMapSize; ++row)
    for (int col = 0; col < kMapSize; ++col)
      ground.pixels[size_t(row) * size_t(ground.stride) + size_t(col)] =
          maps.palette[maps.colour[size_t(row) * kMapSize + size_t(col)]];
  canvas.Pen.Color = 0xC828FF;  // red 255, green 40, blue 200
  for (size_t i = 1; i < driven.size(); ++i) {
    Vec2 a = driven[i - 1], b = driven[i];
    if (std::hypot(b.x - a.x, b.y - a.y) < 40) ThickLine(canvas, a, b);
  }
  // The lap's distances: ticks across the wall on the right, where no label of a feature goes.
  canvas.Pen.Color = 0xFFFFFF;
  for (double s = kPreviewMarkStep; s < L.length - kPreviewMarkStep / 2; s += kPreviewMarkStep) {
    const double inner = -(L.HalfWidthAt(s) + L.RefillWidthAt(s)), outer = inner - L.wallDepth;
    ThickLine(canvas, Beside(L, s, inner), Beside(L, s, outer));
  }
  Image img(canvas);
  for (double s = kPreviewMarkStep; s < L.length - kPreviewMarkStep / 2; s += kPreviewMarkStep) {
    const Vec2 p = Beside(L, s, -(L.HalfWidthAt(s) + L.RefillWidthAt(s) + L.wallDepth + 10));
    Label(img, std::to_string(std::lround(s)), int(p.x), int(p.y), 1, MakePixel(255, 255, 255));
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
  for (const Jump& jump : L.jumps) {
    Vec2 j = Beside(L, (jump.pad.from + jump.landing.to) / 2, -out);
    Label(img, "JUMP", int(j.x), int(j.y), 2, MakePixel(255, 160, 40));
  }
  for (const Strip& refill : L.refills) {
    Vec2 r = Beside(L, (refill.along.from + refill.along.to) / 2, -out - 14);
    Label(img, "REFILL", int(r.x), int(r.y), 1, MakePixel(120, 255, 170));
  }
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
