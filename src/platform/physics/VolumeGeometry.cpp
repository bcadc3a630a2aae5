/*
 * Computes bounds, overlaps, ray hits and straight-line sweeps for boxes, spheres and capsules
 * without keeping any state. The public functions at the end choose a helper by the kinds of the
 * shapes. Most helpers reduce a round shape to a point or segment plus a radius, so an overlap
 * becomes a distance check and a moving sphere becomes a ray against a grown target. Directions,
 * capsule axes and the columns of R must have unit length, because dot products with them are used
 * as distances. Hit normals point from the target towards the ray's origin side or the moving
 * shape.
 */
#include "platform/physics/VolumeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lc::geom {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Measures the offset from the centre along each box axis and clamps it to the half extent. For an
// unturned unit-half-extent box at the origin, (3, 0.5, 0) gives (1, 0.5, 0). A point inside the
// box comes back as itself, apart from rounding, so its distance is zero and not a depth.
glm::vec3 ClosestOnBox(const Leaf& b, const glm::vec3& p) {
  glm::vec3 d = p - b.c;
  glm::vec3 q = b.c;
  for (int i = 0; i < 3; ++i) {
    float dist = glm::clamp(glm::dot(d, b.R[i]), -b.h[i], b.h[i]);
    q += dist * b.R[i];
  }
  return q;
}

float SqDistPointBox(const Leaf& b, const glm::vec3& p) {
  glm::vec3 q = ClosestOnBox(b, p);
  glm::vec3 d = p - q;
  return glm::dot(d, d);
}

// A capsule is every point within r of this core segment, which reaches hh to each side of the
// centre; the rounded ends lie beyond p and q.
void SegmentOf(const Leaf& cap, glm::vec3& p, glm::vec3& q) {
  p = cap.c - cap.a * cap.hh;
  q = cap.c + cap.a * cap.hh;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& q, const glm::vec3& x) {
  glm::vec3 pq = q - p;
  float len2 = glm::dot(pq, pq);
  // A segment of no length, from a capsule with hh 0, would divide by zero below.
  if (len2 <= 0) return p;
  float s = glm::clamp(glm::dot(x - p, pq) / len2, 0.0f, 1.0f);
  return p + s * pq;
}

// Closest points between segments p1q1 and p2q2 (after Ericson, Real-Time Collision Detection).
float SqDistSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                     const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2) {
  const float eps = 1e-12f;
  glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  // Segments shorter than about a millionth of a unit are treated as points, since the divisions
  // by a and e need a real length.
  if (a <= eps && e <= eps) {
    c1 = p1;
    c2 = p2;
    return glm::dot(c1 - c2, c1 - c2);
  }
  if (a <= eps) {
    t = glm::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= eps) {
      s = glm::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have denom 0 and no single closest pair, so s starts at 0 and t is found
      // from it.
      s = denom != 0 ? glm::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped, s no longer fits it and must be solved again for that end. For
      // collinear segments from x = 0 to 2 and 5 to 6, s starts at 0, t comes out as -5 and is
      // clamped to 0, then s becomes 10 / 4, clamped to 1: points 2 and 5, squared distance 9.
      if (t < 0) {
        t = 0;
        s = glm::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = glm::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
  return glm::dot(c1 - c2, c1 - c2);
}

// Slab test of the segment p + s (q - p), s in [0, 1], against a box (optionally inflated).
bool SegmentHitsBox(const Leaf& b, const glm::vec3& p, const glm::vec3& q) {
  glm::vec3 o = p - b.c, d = q - p;
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    float oi = glm::dot(o, b.R[i]), di = glm::dot(d, b.R[i]);
    // A segment parallel to this pair of faces is either outside them for its whole length or
    // never limited by them; dividing by di would not work here.
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > b.h[i]) return false;
      continue;
    }
    float ta = (-b.h[i] - oi) / di, tb = (b.h[i] - oi) / di;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// Squared distance from a segment to a box; `onSeg` gets the segment's closest point. The
// distance along the segment is convex, so a golden-section search finds its minimum.
float SqDistSegmentBox(const Leaf& b, const glm::vec3& p, const glm::vec3& q, glm::vec3& onSeg) {
  if (SegmentHitsBox(b, p, q)) {
    // Any point inside will do for callers that only need "touching".
    onSeg = ClosestOnSegment(p, q, b.c);
    return 0;
  }
  // The golden ratio lets each round reuse one of the two samples, so it costs a single new
  // distance. The first samples are at 0.382 and 0.618; dropping the right part makes 0.382 the
  // new right sample. Forty rounds shrink the range to about 4e-9 of the segment.
  const float g = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = SqDistPointBox(b, p + (q - p) * x1), f2 = SqDistPointBox(b, p + (q - p) * x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = SqDistPointBox(b, p + (q - p) * x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = SqDistPointBox(b, p + (q - p) * x2);
    }
  }
  float best = 0.5f * (lo + hi);
  float fb = SqDistPointBox(b, p + (q - p) * best);
  // The search only closes in on an end of the segment and never lands on it, so both ends are
  // compared exactly.
  float fp = SqDistPointBox(b, p), fq = SqDistPointBox(b, q);
  if (fp <= fb && fp <= fq) {
    onSeg = p;
    return fp;
  }
  if (fq <= fb) {
    onSeg = q;
    return fq;
  }
  onSeg = p + (q - p) * best;
  return fb;
}

// Separating-axis overlap of two boxes; the smallest overlap over all axes, negative when apart.
float BoxBoxPenetration(const Leaf& A, const Leaf& B) {
  glm::vec3 T = B.c - A.c;
  // Two unturned boxes (most of a lane's): every axis below is a world axis, whose terms come
  // out as exactly these, so the answer is the same bit for bit at a fraction of the work.
  if (A.R == glm::mat3(1.0f) && B.R == glm::mat3(1.0f)) {
    float o = kInf;
    for (int k = 0; k < 3; ++k) o = std::min(o, A.h[k] + B.h[k] - std::fabs(T[k]));
    return o;
  }
  float minOverlap = kInf;
  // L must have unit length so that overlaps on different axes are comparable lengths. Half
  // extents of 1 and 1 with centres 1.5 apart along L overlap by 0.5.
  auto axis = [&](const glm::vec3& L) {
    float ra = A.h.x * std::fabs(glm::dot(A.R[0], L)) + A.h.y * std::fabs(glm::dot(A.R[1], L)) +
               A.h.z * std::fabs(glm::dot(A.R[2], L));
    float rb = B.h.x * std::fabs(glm::dot(B.R[0], L)) + B.h.y * std::fabs(glm::dot(B.R[1], L)) +
               B.h.z * std::fabs(glm::dot(B.R[2], L));
    float o = ra + rb - std::fabs(glm::dot(T, L));
    minOverlap = std::min(minOverlap, o);
  };
  for (int i = 0; i < 3; ++i) axis(A.R[i]);
  for (int i = 0; i < 3; ++i) axis(B.R[i]);
  // One separating axis proves the boxes apart, so the edge axes are skipped. A result of zero or
  // less therefore only says "apart" and need not be the smallest over all axes.
  if (minOverlap <= 0) return minOverlap;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      glm::vec3 L = glm::cross(A.R[i], B.R[j]);
      float len2 = glm::dot(L, L);
      if (len2 < 1e-10f) continue;  // parallel edges: the face axes decide
      axis(L / std::sqrt(len2));
      if (minOverlap <= 0) return minOverlap;
    }
  return minOverlap;
}

// Solves the quadratic for a unit d, which is why it has no leading coefficient. From x = -5
// towards a unit sphere at the origin, b is -5, cc is 24 and disc is 1, so the hit is at 4. An
// origin outside with b > 0 is moving away and cannot hit.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float maxT,
               float& t, glm::vec3& n) {
  glm::vec3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc < 0) return false;  // starts inside
  if (b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  float hit = -b - std::sqrt(disc);
  if (hit < 0) hit = 0;
  if (hit > maxT) return false;
  t = hit;
  n = glm::normalize(o + d * hit - c);
  return true;
}

// Ray against a box inflated by `pad` on every face (not rounded).
bool RaySlab(const Leaf& b, const glm::vec3& pad, const glm::vec3& o, const glm::vec3& d,
             float maxT, float& t, glm::vec3& n) {
  glm::vec3 lo = o - b.c;
  // The ray is inside the box between the latest entry and the earliest exit over the three axes,
  // and the axis of the latest entry gives the face normal. With half extent 1, origin -4 and
  // direction +1 on an axis, entry is at 3, exit at 5, and the normal is the negative axis.
  float tEnter = -kInf, tExit = kInf;
  int axis = -1;
  float sign = 1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float oi = glm::dot(lo, b.R[i]), di = glm::dot(d, b.R[i]);
    float h = b.h[i] + pad[i];
    if (std::fabs(oi) >= h) inside = false;
    if (std::fabs(di) < 1e-12f) {
      if (std::fabs(oi) > h) return false;
      continue;
    }
    float t1 = (-h - oi) / di, t2 = (h - oi) / di;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      sign = s;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  // A ray that starts strictly inside reports no hit, as with spheres and capsules; a start
  // exactly on a face does not count as inside.
  if (inside || axis < 0) return false;
  if (tEnter < 0 || tEnter > maxT) return false;
  t = tEnter;
  n = b.R[axis] * sign;
  return true;
}

bool RayCapsule(const glm::vec3& p, const glm::vec3& q, float r, const glm::vec3& o,
                const glm::vec3& d, float maxT, float& t, glm::vec3& n) {
  glm::vec3 closest = ClosestOnSegment(p, q, o);
  if (glm::dot(o - closest, o - closest) < r * r) return false;  // starts inside
  bool hit = false;
  float best = maxT;
  glm::vec3 axis = q - p;
  float len = glm::length(axis);
  if (len > 1e-9f) {
    glm::vec3 a = axis / len;
    glm::vec3 m = o - p;
    // Removing the part along the axis turns the side of the capsule into a circle of radius r. A
    // ray crossing at right angles from 3 away with r 0.5 gives A 1, B -3, C 8.75 and a hit at
    // 2.5. When A is near zero the ray runs along the axis and only the end spheres can be hit.
    glm::vec3 mp = m - glm::dot(m, a) * a, dp = d - glm::dot(d, a) * a;
    float A = glm::dot(dp, dp), B = glm::dot(mp, dp), C = glm::dot(mp, mp) - r * r;
    if (A > 1e-12f) {
      float disc = B * B - A * C;
      if (disc >= 0) {
        float tc = (-B - std::sqrt(disc)) / A;
        if (tc >= 0 && tc <= best) {
          float s = glm::dot(o + d * tc - p, a);
          // The quadratic describes an endless cylinder, so a hit counts only between the
          // segment's ends; beyond them the spheres below decide.
          if (s >= 0 && s <= len) {
            hit = true;
            best = tc;
            n = glm::normalize(mp + dp * tc);
          }
        }
      }
    }
  }
  float ts;
  glm::vec3 ns;
  // Passing best as the limit means an end sphere can replace the side hit only when it is nearer.
  if (RaySphere(p, r, o, d, best, ts, ns) && (!hit || ts < best)) {
    hit = true;
    best = ts;
    n = ns;
  }
  if (RaySphere(q, r, o, d, best, ts, ns) && (!hit || ts < best)) {
    hit = true;
    best = ts;
    n = ns;
  }
  if (hit) t = best;
  return hit;
}

// A sphere of radius r moving from o along d against a box: a ray against the box rounded by r.
bool RayRoundedBox(const Leaf& b, float r, const glm::vec3& o, const glm::vec3& d, float maxT,
                   float& t, glm::vec3& n) {
  float te;
  glm::vec3 ne;
  if (!RaySlab(b, glm::vec3(r), o, d, maxT, te, ne)) return false;
  glm::vec3 hitL = o + d * te - b.c;
  float local[3];
  // Counts the axes on which the entry point lies beyond the unpadded box: two means near an edge,
  // three near a corner. There the padded slab sticks out past the rounded shape: with half
  // extents 1 and r 0.5 its edge is at (1.5, 1.5), but the rounding reaches only about (1.35,
  // 1.35).
  int outside = 0;
  for (int i = 0; i < 3; ++i) {
    local[i] = glm::dot(hitL, b.R[i]);
    if (std::fabs(local[i]) > b.h[i]) ++outside;
  }
  if (outside <= 1) {  // face region: the flat slab is the true surface
    t = te;
    n = ne;
    return true;
  }
  // Edge or corner region: the rounded surface is made of capsules along the box edges.
  bool hit = false;
  float best = maxT;
  for (int axis = 0; axis < 3; ++axis) {
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    // Only the edge nearest the entry point can be hit first in this region.
    float su = local[u] >= 0 ? 1.0f : -1.0f, sv = local[v] >= 0 ? 1.0f : -1.0f;
    // An edge along this axis matters only when the entry is outside on both other axes, so an
    // edge region tests one capsule and a corner region tests three.
    if (std::fabs(local[u]) <= b.h[u] || std::fabs(local[v]) <= b.h[v]) continue;
    glm::vec3 base = b.c + b.R[u] * (su * b.h[u]) + b.R[v] * (sv * b.h[v]);
    glm::vec3 p = base - b.R[axis] * b.h[axis], q = base + b.R[axis] * b.h[axis];
    float tc;
    glm::vec3 nc;
    if (RayCapsule(p, q, r, o, d, best, tc, nc) && (!hit || tc < best)) {
      hit = true;
      best = tc;
      n = nc;
    }
  }
  if (hit) t = best;
  return hit;
}

bool SweepBoxBox(const Leaf& A, const glm::vec3& d, float maxT, const Leaf& B, float& t,
                 glm::vec3& n, glm::vec3& p) {
  // Per axis the projections overlap during [t0, t1]; the boxes meet at the latest entry.
  float tFirst = -kInf, tLast = maxT;
  glm::vec3 bestAxis = -d;
  glm::vec3 T = A.c - B.c;
  auto axis = [&](const glm::vec3& L) -> bool {
    float ra = A.h.x * std::fabs(glm::dot(A.R[0], L)) + A.h.y * std::fabs(glm::dot(A.R[1], L)) +
               A.h.z * std::fabs(glm::dot(A.R[2], L));
    float rb = B.h.x * std::fabs(glm::dot(B.R[0], L)) + B.h.y * std::fabs(glm::dot(B.R[1], L)) +
               B.h.z * std::fabs(glm::dot(B.R[2], L));
    float R = ra + rb, s = glm::dot(T, L), v = glm::dot(d, L);
    // Without relative motion along L, the boxes overlap on it for the whole sweep or not at all.
    // The strict comparison lets a box slide along a face it exactly touches without a hit.
    if (std::fabs(v) < 1e-12f) return std::fabs(s) < R;
    // With A at -5 moving at +1, B at 0 and half extents of 1 each, R is 2, so the projections
    // meet at 3 and part at 7. At 3 the offset is -2, so the normal is flipped to point back at A.
    float t0 = (-R - s) / v, t1 = (R - s) / v;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tFirst) {
      tFirst = t0;
      bestAxis = s + v * t0 >= 0 ? L : -L;  // from B toward A
    }
    tLast = std::min(tLast, t1);
    return tFirst <= tLast;
  };
  for (int i = 0; i < 3; ++i)
    if (!axis(A.R[i])) return false;
  for (int i = 0; i < 3; ++i)
    if (!axis(B.R[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      glm::vec3 L = glm::cross(A.R[i], B.R[j]);
      float len2 = glm::dot(L, L);
      if (len2 < 1e-10f) continue;
      if (!axis(L / std::sqrt(len2))) return false;
    }
  if (tFirst == -kInf || tFirst > maxT) return false;
  // Boxes that already overlap have a negative first entry and are reported at distance 0.
  t = std::max(tFirst, 0.0f);
  n = bestAxis;
  // A single point of B stands for the whole contact: the one nearest A's centre at the hit.
  p = ClosestOnBox(B, A.c + d * t);
  return true;
}

// Conservative advancement of a box against a capsule: step by the current distance, which the
// box cannot cross in one move.
bool SweepBoxCapsule(const Leaf& box, const glm::vec3& d, float maxT, const Leaf& cap, float& t,
                     glm::vec3& n, glm::vec3& p) {
  glm::vec3 sp, sq;
  SegmentOf(cap, sp, sq);
  Leaf moved = box;
  float at = 0;
  for (int i = 0; i < 64; ++i) {
    moved.c = box.c + d * at;
    glm::vec3 onSeg;
    float dist = std::sqrt(SqDistSegmentBox(moved, sp, sq, onSeg)) - cap.r;
    if (dist < 1e-4f) {
      glm::vec3 onBox = ClosestOnBox(moved, onSeg);
      glm::vec3 dir = onBox - onSeg;
      float len = glm::length(dir);
      // When the capsule's core already touches the box there is no direction between the two
      // points, so the normal falls back to facing against the motion.
      n = len > 1e-9f ? dir / len : -d;
      p = onSeg + n * cap.r;
      t = at;
      return true;
    }
    // The gap is a lower bound on the travel still needed, so moving by it cannot pass through the
    // capsule. This holds only for a unit d.
    at += dist;
    if (at > maxT) return false;
  }
  return false;
}

}  // namespace

void Bounds(const Leaf& l, glm::vec3& mn, glm::vec3& mx) {
  glm::vec3 e(0.0f);
  switch (l.kind) {
    case Leaf::Box:
      // Each box axis adds its share to each world axis. A box with half extents 1 turned 45
      // degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
      for (int i = 0; i < 3; ++i)
        e[i] = std::fabs(l.R[0][i]) * l.h[0] + std::fabs(l.R[1][i]) * l.h[1] +
               std::fabs(l.R[2][i]) * l.h[2];
      break;
    case Leaf::Sphere:
      e = glm::vec3(l.r);
      break;
    case Leaf::Capsule:
      e = glm::abs(l.a) * l.hh + glm::vec3(l.r);
      break;
  }
  mn = l.c - e;
  mx = l.c + e;
}

bool Overlap(const Leaf& a, const Leaf& b, float slop) {
  // Swapping leaves six pairs to handle instead of nine. The switch below relies on this enum
  // order.
  if (a.kind > b.kind) return Overlap(b, a, slop);  // Box < Sphere < Capsule
  auto within = [slop](float sqDist, float radius) {
    // The check for a positive limit keeps squaring from turning a negative one into a match. With
    // radius 0.5 and slop 0.01, a distance of 0.495 is not an overlap.
    float lim = radius - slop;
    return lim > 0 && sqDist < lim * lim;
  };
  glm::vec3 p, q, p2, q2, c1, c2;
  switch (a.kind) {
    case Leaf::Box:
      switch (b.kind) {
        case Leaf::Box:
          return BoxBoxPenetration(a, b) > slop;
        case Leaf::Sphere:
          return within(SqDistPointBox(a, b.c), b.r);
        case Leaf::Capsule:
          SegmentOf(b, p, q);
          return within(SqDistSegmentBox(a, p, q, c1), b.r);
      }
      break;
    case Leaf::Sphere:
      if (b.kind == Leaf::Sphere) return within(glm::dot(a.c - b.c, a.c - b.c), a.r + b.r);
      SegmentOf(b, p, q);
      c1 = ClosestOnSegment(p, q, a.c);
      return within(glm::dot(a.c - c1, a.c - c1), a.r + b.r);
    case Leaf::Capsule:
      SegmentOf(a, p, q);
      SegmentOf(b, p2, q2);
      return within(SqDistSegments(p, q, p2, q2, c1, c2), a.r + b.r);
  }
  return false;
}

// On a miss, t and n keep the values they had.
bool Raycast(const Leaf& l, const glm::vec3& o, const glm::vec3& d, float maxT, float& t,
             glm::vec3& n) {
  switch (l.kind) {
    case Leaf::Box:
      return RaySlab(l, glm::vec3(0.0f), o, d, maxT, t, n);
    case Leaf::Sphere:
      return RaySphere(l.c, l.r, o, d, maxT, t, n);
    case Leaf::Capsule: {
      glm::vec3 p, q;
      SegmentOf(l, p, q);
      return RayCapsule(p, q, l.r, o, d, maxT, t, n);
    }
  }
  return false;
}

// The moving shape must be a sphere or a box, since anything but a sphere is read as a box. An
// overlap at the start is a hit at distance 0 for box against box or capsule, but no hit when
// either shape is a sphere. On a miss the outputs are unchanged.
bool Sweep(const Leaf& m, const glm::vec3& d, float maxT, const Leaf& target, float& t,
           glm::vec3& n, glm::vec3& p) {
  if (m.kind == Leaf::Sphere) {
    bool hit = false;
    switch (target.kind) {
      case Leaf::Sphere:
        hit = RaySphere(target.c, target.r + m.r, m.c, d, maxT, t, n);
        break;
      case Leaf::Capsule: {
        glm::vec3 a, b;
        SegmentOf(target, a, b);
        hit = RayCapsule(a, b, target.r + m.r, m.c, d, maxT, t, n);
        break;
      }
      case Leaf::Box:
        hit = RayRoundedBox(target, m.r, m.c, d, maxT, t, n);
        break;
    }
    // The ray found the sphere's centre at the hit; stepping back by its radius gives the contact.
    // A sphere of radius 0.5 moving from x = -5 to a unit sphere at the origin stops at -1.5 after
    // 3.5, with contact at -1.
    if (hit) p = m.c + d * t - n * m.r;
    return hit;
  }
  // A moving box.
  switch (target.kind) {
    case Leaf::Box:
      return SweepBoxBox(m, d, maxT, target, t, n, p);
    case Leaf::Sphere: {
      // The sphere moving the other way against the box meets it at the same distance.
      glm::vec3 nb;
      if (!RayRoundedBox(m, target.r, target.c, -d, maxT, t, nb)) return false;
      // The helper's normal points from the moving box to the sphere, so it is reversed to point
      // from the target to the mover.
      n = -nb;
      p = target.c + n * target.r;
      return true;
    }
    case Leaf::Capsule:
      return SweepBoxCapsule(m, d, maxT, target, t, n, p);
  }
  return false;
}

}  // namespace lc::geom
