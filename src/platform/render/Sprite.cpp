/*
 * Fills a Sprite with RGBA pixels, either decoded from a PNG or drawn from a JSON recipe. Both
 * loaders are registered with the asset store during static initialisation and picked by file
 * extension. For a recipe, each shape is parsed, boxed by its bounds, and then every pixel centre
 * in that box gets a signed distance that becomes coverage and is blended over what earlier shapes
 * left. Parsing, bounds and distance share one reading of a shape's fields per type, so a new type
 * must be added to all three. Failures come back as false or null with the reason in `error`.
 */
#include "platform/render/Sprite.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/assets/AssetStore.h"
#include "platform/core/Files.h"
#include "platform/render/SpriteRecipe.h"

namespace lc {

Sprite* Sprite::Find(const std::string& name) {
  return AssetStore::Get().Find<Sprite>("Sprites", name);
}

namespace {

// Every shape is drawn over its bounds when the recipe loads: a recipe is a handful of them
// (the shipped ones under 30), and a list far beyond that would stall the boot.
constexpr size_t kMaxShapes = 256;
constexpr size_t kMaxPoints = 256;

// Reads two neighbouring numbers starting at index `i`, so a rect [x, y, w, h] is read with 0 for
// its corner and 2 for its size. A list that is too short throws from at(), and the catch in
// RasteriseSpriteRecipe turns that into the error text.
glm::vec2 V2(const json& j, size_t i) {
  if (!j.is_array())
    throw DataError("expected a list of numbers, got " + std::string(j.type_name()));
  return {As<float>(j.at(i), "coordinate"), As<float>(j.at(i + 1), "coordinate")};
}

// A pixel bound from a float that may be huge or not a number at all (inf - inf).
int PixelBound(float v, int lo, int hi) {
  // The comparisons are negated so that NaN, which fails each of them, lands on `lo`. The cast is
  // then reached only by values strictly between the bounds, as converting an out-of-range float
  // to int is undefined. With bounds 0 and 64, -3 gives 0, 1e9 gives 64 and 12 gives 12.
  if (!(v > float(lo))) return lo;
  if (!(v < float(hi))) return hi;
  return int(v);
}

enum class ShapeType { RoundRect, Circle, Ellipse, Polygon, Line };

struct Shape {
  ShapeType type;
  glm::vec2 a{0}, b{0};  // rect lo and size, centre and radii, or a line's ends
  float radius = 0;
  std::vector<glm::vec2> points;
};

bool ParseShape(const json& s, Shape& out, std::string& error) {
  std::string type = Opt<std::string>(s, "type", "");
  if (type == "roundRect" || type == "rect") {
    out.type = ShapeType::RoundRect;
    out.a = V2(s.at("rect"), 0);
    out.b = V2(s.at("rect"), 2);
    // The corner radius is capped at half the shorter side, where the arcs meet: a 100 by 40 rect
    // asking for 30 gets 20.
    out.radius = std::min(Opt<float>(s, "radius", 0.0f), std::min(out.b.x, out.b.y) * 0.5f);
  } else if (type == "circle") {
    out.type = ShapeType::Circle;
    out.a = V2(s.at("center"), 0);
    out.radius = As<float>(s.at("radius"), "radius");
  } else if (type == "ellipse") {
    out.type = ShapeType::Ellipse;
    out.a = V2(s.at("center"), 0);
    out.b = V2(s.at("radii"), 0);
  } else if (type == "polygon") {
    out.type = ShapeType::Polygon;
    for (const json& p : OptArray(s, "points", {}, kMaxPoints)) out.points.push_back(V2(p, 0));
    // Bounds reads points[0] and Distance starts from the last point, so neither may see an empty
    // list.
    if (out.points.size() < 3) {
      error = "a polygon needs three points";
      return false;
    }
  } else if (type == "line") {
    out.type = ShapeType::Line;
    out.a = V2(s.at("from"), 0);
    out.b = V2(s.at("to"), 0);
    // A line keeps half its width as the radius around its segment, which also gives it round
    // ends.
    out.radius = Opt<float>(s, "width", 2.0f) * 0.5f;
  } else {
    error = "unknown shape \"" + type + "\"";
    return false;
  }
  return true;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  // `t` is the nearest position along the segment, clamped to its ends. When both ends coincide it
  // stays 0, which avoids 0/0 and measures to that one point.
  float t =
      glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0;
  return glm::length(p - (a + ab * t));
}

// Pixels outside these bounds (lower, upper) are untouched by the shape.
std::pair<glm::vec2, glm::vec2> Bounds(const Shape& s) {
  switch (s.type) {
    case ShapeType::RoundRect:
      return {s.a, s.a + s.b};
    case ShapeType::Circle:
      return {s.a - glm::vec2(s.radius), s.a + glm::vec2(s.radius)};
    case ShapeType::Ellipse:
      return {s.a - s.b, s.a + s.b};
    case ShapeType::Line:
      return {glm::min(s.a, s.b) - glm::vec2(s.radius), glm::max(s.a, s.b) + glm::vec2(s.radius)};
    case ShapeType::Polygon: {
      glm::vec2 lo = s.points[0], hi = s.points[0];
      for (glm::vec2 p : s.points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      return {lo, hi};
    }
  }
  return {glm::vec2(0), glm::vec2(0)};
}

// Signed distance from `p` to the shape, negative inside; pixels.
float Distance(const Shape& s, glm::vec2 p) {
  switch (s.type) {
    case ShapeType::RoundRect: {
      glm::vec2 half = s.b * 0.5f, c = s.a + half;
      // `q` is measured from the centre of the nearest corner arc. For a 100 by 40 rect with
      // radius 10, a point 60 right of the centre gives q = (20, -10), hence 20 + 0 - 10 = 10
      // pixels outside.
      glm::vec2 q = glm::abs(p - c) - half + glm::vec2(s.radius);
      return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - s.radius;
    }
    case ShapeType::Circle:
      return glm::length(p - s.a) - s.radius;
    case ShapeType::Ellipse:
      // Zero on the outline but approximate elsewhere: with radii 40 and 20, a point 60 along x
      // gives (1.5 - 1) * 20 = 10, though the outline is 20 away.
      return (glm::length((p - s.a) / s.b) - 1) * std::min(s.b.x, s.b.y);
    case ShapeType::Line:
      return SegmentDistance(p, s.a, s.b) - s.radius;
    case ShapeType::Polygon: {
      size_t n = s.points.size();
      float d = 1e30f;
      bool inside = false;
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        glm::vec2 a = s.points[i], b = s.points[j];
        d = std::min(d, SegmentDistance(p, a, b));
        // Even-odd test: each edge crossed to the right of `p` flips `inside`. The strict
        // comparison on both ends counts a shared corner once and skips horizontal edges, so the
        // division never meets a zero height.
        if (((a.y > p.y) != (b.y > p.y)) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
      }
      return inside ? -d : d;
    }
  }
  return 1e30f;
}

// A colour to blend, with the bytes it leaves where it covers a pixel fully and is opaque (most
// of a shape's inside), worked out once per shape instead of at every such pixel.
struct Paint {
  glm::vec4 c{0.0f};
  uint8_t solid[4] = {0, 0, 0, 0};
  explicit Paint(glm::vec4 colour) : c(colour) {
    for (int k = 0; k < 4; ++k) solid[k] = uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
  }
};

void Blend(uint8_t* px, const Paint& paint, float coverage) {
  const glm::vec4& c = paint.c;
  float sa = c.a * coverage;
  // Leaving here also keeps `outA` above zero for the division below.
  if (sa <= 0) return;
  if (c.a == 1.0f && coverage == 1.0f) {  // nothing below shows: the bytes the blend would give
    std::memcpy(px, paint.solid, 4);
    return;
  }
  float da = px[3] / 255.0f;
  float outA = sa + da * (1 - sa);
  for (int k = 0; k < 3; ++k) {
    float d = px[k] / 255.0f;
    // Source-over for straight alpha, so the mix is divided by the resulting alpha. White at half
    // coverage on an empty pixel keeps colour 255 and gets alpha 128, without darkening at the
    // edge.
    float v = (c[k] * sa + d * da * (1 - sa)) / outA;
    px[k] = uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  }
  px[3] = uint8_t(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255));
}

std::unique_ptr<Asset> LoadRecipe(const std::string& path, std::string& error) {
  auto sprite = std::make_unique<Sprite>();
  if (!ReadJsonFile(path, sprite->recipe, error)) return nullptr;
  // The recipe passed in lives inside the sprite being filled, so the rasteriser must not touch
  // that field.
  if (!RasteriseSpriteRecipe(sprite->recipe, *sprite, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return sprite;
}

std::unique_ptr<Asset> LoadPng(const std::string& path, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes the decoder deliver RGBA whatever channels the file has, which the copy
  // below relies on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->width = w;
  sprite->height = h;
  sprite->pixels.assign(data, data + size_t(w) * h * 4);
  stbi_image_free(data);
  return sprite;
}

const bool kRegistered = [] {
  AssetStore::RegisterLoader("Sprites", ".json", LoadRecipe);
  AssetStore::RegisterLoader("Sprites", ".png", LoadPng);
  return true;
}();

}  // namespace

// Size and pixels are written as it goes, so after a false return the sprite may be partly drawn.
bool RasteriseSpriteRecipe(const json& recipe, Sprite& sprite, std::string& error) {
  try {
    sprite.width = Opt<int>(recipe, "width", 64);
    sprite.height = Opt<int>(recipe, "height", 64);
    if (sprite.width <= 0 || sprite.height <= 0 || sprite.width > 2048 || sprite.height > 2048) {
      error = "bad size";
      return false;
    }
    if (recipe.contains("border"))
      sprite.border = ReadVec4(recipe["border"], glm::vec4(0), "border");
    sprite.pixels.assign(size_t(sprite.width) * sprite.height * 4, 0);
    const json& shapes = OptArray(recipe, "shapes", {}, kMaxShapes);
    for (size_t i = 0; i < shapes.size(); ++i) {
      const json& shape = shapes[i];
      if (!shape.is_object())
        throw DataError("shapes[" + std::to_string(i) + "]: expected an object");
      Shape parsed;
      if (!ParseShape(shape, parsed, error)) return false;
      bool hasFill = shape.contains("fill");
      bool hasStroke = shape.contains("stroke");
      const Paint fill(hasFill ? ReadColor(shape["fill"], glm::vec4(0), "fill") : glm::vec4(0));
      const Paint stroke(hasStroke ? ReadColor(shape["stroke"], glm::vec4(0), "stroke")
                                   : glm::vec4(0));
      float strokeHalf = Opt<float>(shape, "strokeWidth", 2.0f) * 0.5f;
      auto [lo, hi] = Bounds(parsed);
      // The stroke reaches half its width beyond the outline, and 2 more pixels leave room for the
      // soft edge. A circle at x 64 with radius 50 and stroke width 6 scans x from 9 up to, not
      // including, 119.
      float margin = (hasStroke ? strokeHalf : 0) + 2;
      int x0 = PixelBound(std::floor(lo.x - margin), 0, sprite.width),
          y0 = PixelBound(std::floor(lo.y - margin), 0, sprite.height);
      int x1 = PixelBound(std::ceil(hi.x + margin), 0, sprite.width);
      int y1 = PixelBound(std::ceil(hi.y + margin), 0, sprite.height);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          float d = Distance(parsed, {float(x) + 0.5f, float(y) + 0.5f});
          // Beyond this distance both coverages below are zero.
          if (d > strokeHalf + 1 && d > 1) continue;
          uint8_t* px = &sprite.pixels[(size_t(y) * sprite.width + x) * 4];
          // Coverage falls over one pixel across the outline: 1 at d = -0.5, a half at 0, none at
          // 0.5. The fill goes first so that the stroke covers its edge.
          if (hasFill) Blend(px, fill, std::clamp(0.5f - d, 0.0f, 1.0f));
          if (hasStroke)
            Blend(px, stroke, std::clamp(0.5f - (std::abs(d) - strokeHalf), 0.0f, 1.0f));
        }
    }
  } catch (const std::exception& e) {
    error = DescribeLoadError(e);
    return false;
  }
  // Reached only on success, so a failed redraw does not announce new pixels.
  ++sprite.version;
  return true;
}

}  // namespace lc
