/*
 * Turns an image widget's rectangle and sprite into triangles for the canvas mesh, and gives
 * layouts the sprite's pixel size. BuildMesh settles the final rectangle first, then takes one
 * path: a partial fill, a sliced grid or a single quad. Filling is tested before slicing, so a
 * filled image ignores its sprite's border. The fills and the plain quad take texture coordinates
 * from one UvMap made for the whole rectangle, so a partial fill crops the picture instead of
 * squeezing it.
 */
#include "platform/widgets/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/WidgetMesh.h"

namespace lc {

void Image::Awake() {
  Graphic::Awake();
  // A sprite assigned before Awake wins over the name.
  if (!sprite && !spriteName.empty()) sprite = Sprite::Find(spriteName);
}

void Image::SetNativeSize() {
  if (sprite)
    rectTransform().SetSizeWithCurrentAnchors({float(sprite->width), float(sprite->height)});
}

float Image::PreferredWidth() { return sprite ? float(sprite->width) : -1; }
// The offered width is ignored, so the height does not follow the sprite's aspect when a layout
// narrows the image.
float Image::PreferredHeight(float) { return sprite ? float(sprite->height) : -1; }

namespace {
constexpr float kPi = 3.14159265358979f;

// Maps a point of the drawn rectangle to texture coordinates, flipping v because the rectangle is
// y-up while v = 0 is the top row. Without a sprite each point gets the white texel, leaving only
// the vertex colour. `size` must not be zero on either axis; BuildMesh returns early for empty
// rectangles.
struct UvMap {
  glm::vec2 lo, size;
  bool white;
  glm::vec2 whiteUv;
  glm::vec2 operator()(glm::vec2 p) const {
    if (white) return whiteUv;
    glm::vec2 t = (p - lo) / size;
    return {t.x, 1 - t.y};
  }
};

void SlicedQuads(WidgetMeshBuilder& out, const Sprite& s, glm::vec2 lo, glm::vec2 hi,
                 glm::vec4 color) {
  glm::vec2 size = hi - lo;
  float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
  // Borders shrink together when the rectangle is smaller than they are.
  float sx = (l + r) > size.x && (l + r) > 0 ? size.x / (l + r) : 1.0f;
  // With borders of 30 and 30 in a height of 40, the scale is 40/60, so each takes 20 and the
  // middle row collapses. The texture cuts below keep the full borders, so the border art is
  // squeezed, not cropped.
  float sy = (b + t) > size.y && (b + t) > 0 ? size.y / (b + t) : 1.0f;
  float xs[4] = {lo.x, lo.x + l * sx, hi.x - r * sx, hi.x};
  float ys[4] = {lo.y, lo.y + b * sy, hi.y - t * sy, hi.y};
  float w = float(s.width), h = float(s.height);
  float us[4] = {0, l / w, 1 - r / w, 1};
  float vs[4] = {1, 1 - b / h, t / h, 0};  // v = 0 at the top row
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A zero border or a collapsed middle leaves an empty cell.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      out.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
               color);
    }
}

// Follows a ray from the centre to whichever side it meets first. With half = (50, 20) at 45
// degrees, the vertical side is 70.7 away and the horizontal one 28.3, giving centre + (20, 20).
// The huge fallback keeps a ray parallel to a side from dividing by zero.
glm::vec2 BoundaryPoint(glm::vec2 centre, glm::vec2 half, float angle) {
  glm::vec2 d(std::cos(angle), std::sin(angle));
  float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return centre + d * std::min(tx, ty);
}

void RadialFill(WidgetMeshBuilder& out, glm::vec2 lo, glm::vec2 hi, float amount, int origin,
                bool clockwise, const UvMap& uv, glm::vec4 color) {
  glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
  static constexpr float kOriginAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
  float start = kOriginAngle[std::clamp(origin, 0, 3)];
  float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  // Points on the boundary: the start, every corner passed, the end. Between two of them the
  // boundary is straight, so a fan from the centre covers the filled part exactly.
  float corners[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                      std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
  // Room for the start, four corners and the end.
  float angles[6];
  int n = 0;
  angles[n++] = 0;
  float passed[4];
  int m = 0;
  for (float c : corners) {
    // Corner angle as travel from the start, in the sweep's direction, in [0, 2pi).
    float rel = clockwise ? start - c : c - start;
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    // Corners level with the start or end are dropped, since those points are added anyway. On a
    // square filled a quarter clockwise from the top, only the upper-right corner passes, at pi/4,
    // giving two triangles.
    if (rel > 0 && rel < std::abs(sweep)) passed[m++] = rel;
  }
  for (int i = 1; i < m; ++i)  // at most four: insertion sort
    for (int j = i; j > 0 && passed[j] < passed[j - 1]; --j) std::swap(passed[j], passed[j - 1]);
  for (int i = 0; i < m; ++i) angles[n++] = passed[i];
  angles[n++] = std::abs(sweep);
  for (int i = 0; i + 1 < n; ++i) {
    float a0 = start + (clockwise ? -angles[i] : angles[i]);
    float a1 = start + (clockwise ? -angles[i + 1] : angles[i + 1]);
    glm::vec2 p0 = BoundaryPoint(centre, half, a0), p1 = BoundaryPoint(centre, half, a1);
    out.Triangle(centre, uv(centre), p0, uv(p0), p1, uv(p1), color);
  }
}
}  // namespace

void Image::BuildMesh(WidgetMeshBuilder& out) {
  glm::vec4 c = DrawColor();
  if (c.a <= 0) return;
  WidgetRect r = rectTransform().rect();
  glm::vec2 lo = r.min(), hi = r.max();
  // Also protects the divisions by height and by size below.
  if (r.size.x <= 0 || r.size.y <= 0) return;
  if (sprite && preserveAspect && sprite->width > 0 && sprite->height > 0) {
    float aspect = float(sprite->width) / float(sprite->height);
    glm::vec2 size = r.size;
    // The longer side is cut: a square sprite in a 200 x 100 rectangle is drawn 100 x 100,
    // centred.
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    glm::vec2 centre = r.center();
    lo = centre - size * 0.5f;
    hi = centre + size * 0.5f;
  }
  UvMap uv{lo, hi - lo, sprite == nullptr, FontAtlas::WhiteUv()};
  out.SetTexture(sprite);
  if (filled) {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
      RadialFill(out, lo, hi, amount, fillOrigin, fillClockwise, uv, c);
      return;
    }
    int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
    glm::vec2 a = lo, b = hi;
    float length = (hi[axis] - lo[axis]) * amount;
    // At a quarter of a 200-wide rectangle, origin 0 keeps the left 50 units with u from 0 to
    // 0.25; any other origin keeps the right 50 with u from 0.75 to 1.
    if (fillOrigin == 0)
      b[axis] = lo[axis] + length;
    else
      a[axis] = hi[axis] - length;
    out.Quad(a, b, uv(a), uv(b), c);
    return;
  }
  if (sprite && type == ImageType::Sliced && sprite->border != glm::vec4(0)) {
    SlicedQuads(out, *sprite, lo, hi, c);
    return;
  }
  out.Quad(lo, hi, uv(lo), uv(hi), c);
}

}  // namespace lc

// "sprite" fills the name, not the pointer, which is why Awake has to look it up.
LC_REGISTER_COMPONENT(lc::Image, "Image",
                      .Field("sprite", &lc::Image::spriteName)
                          .Field("color", &lc::Image::color)
                          .Field("imageType", &lc::Image::type)
                          .Field("filled", &lc::Image::filled)
                          .Field("fillMethod", &lc::Image::fillMethod)
                          .Field("fillAmount", &lc::Image::fillAmount)
                          .Field("fillOrigin", &lc::Image::fillOrigin)
                          .Field("fillClockwise", &lc::Image::fillClockwise)
                          .Field("preserveAspect", &lc::Image::preserveAspect)
                          .Field("raycastTarget", &lc::Image::raycastTarget))
