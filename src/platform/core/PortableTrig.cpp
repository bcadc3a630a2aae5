#include "platform/core/PortableTrig.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lc::trig {
namespace {

__extension__ using Int128 = __int128;
__extension__ using Uint128 = unsigned __int128;

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kSixthPi = 0.5235987755982988;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kInvSqrt3 = 0.5773502691896258;
constexpr double kTanTwelfthPi = 0.2679491924311227;

// 2/pi in binary, 384 bits: enough for the largest float (exponent 127) with room to spare.
constexpr uint32_t kTwoOverPi[12] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                     0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
                                     0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C};

// An angle reduced to r in [-pi/4, pi/4] plus a quarter turn count: x = r + q * pi/2.
struct Reduced {
  double r;
  unsigned q;
};

// Converts a signed integer of up to 127 bits to double by truncating it to 63 bits first,
// so the result depends on integer arithmetic alone, never on a runtime's conversion.
double ToDouble(Int128 v, int scale) {
  const bool negative = v < 0;
  Uint128 m = negative ? static_cast<Uint128>(-v) : static_cast<Uint128>(v);
  int shift = 0;
  while (m >> 63) {
    m >>= 1;
    ++shift;
  }
  const double d = std::ldexp(static_cast<double>(static_cast<int64_t>(m)), shift - scale);
  return negative ? -d : d;
}

// Exact reduction of a float by pi/2 (Payne and Hanek): the float's 24-bit integer mantissa
// times a 96-bit window of 2/pi, read off in integer arithmetic.
Reduced Reduce(float ax) {
  if (ax <= static_cast<float>(kQuarterPi)) return {ax, 0};
  uint32_t bits;
  std::memcpy(&bits, &ax, sizeof bits);
  const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;  // |x| = m * 2^e
  const int e = static_cast<int>((bits >> 23) & 0xFFu) - 150;
  // Bits of 2/pi worth more than 4 / m * 2^-e add whole turns: skip them.
  const int skip = e > 2 ? e - 2 : 0;
  const int word = skip / 32;
  const int offset = skip % 32;
  Uint128 window = 0;
  for (int i = 0; i < 4; ++i) window = (window << 32) | kTwoOverPi[word + i];
  if (offset) window = (window << offset) | (kTwoOverPi[word + 4] >> (32 - offset));
  window >>= 32;  // 96 bits: 2/pi * 2^skip, fraction only
  const Uint128 product = window * m;
  // product * 2^(e - skip - 96) is x * 2/pi less whole turns.
  const int point = 96 - (e - skip);
  unsigned q = static_cast<unsigned>(product >> point) & 3u;
  const Uint128 one = static_cast<Uint128>(1) << point;
  Int128 fraction = static_cast<Int128>(product & (one - 1));
  if (fraction >= static_cast<Int128>(one >> 1)) {
    fraction -= static_cast<Int128>(one);
    q = (q + 1) & 3u;
  }
  return {ToDouble(fraction, point) * kHalfPi, q};
}

// Evaluates c[0] + c[1] z + c[2] z^2 + ... by Horner's rule.
template <size_t N>
double Poly(const double (&c)[N], double z) {
  double p = c[N - 1];
  for (size_t k = N - 1; k-- > 0;) p = p * z + c[k];
  return p;
}

// Taylor series on [-pi/4, pi/4]: the first omitted terms are below 1e-19.
constexpr double kSinTerms[] = {-0.16666666666666666,   0.008333333333333333,
                                -0.0001984126984126984, 2.7557319223985893e-06,
                                -2.505210838544172e-08, 1.6059043836821613e-10,
                                -7.647163731819816e-13, 2.8114572543455206e-15,
                                -8.22063524662433e-18};
constexpr double kCosTerms[] = {-0.5,
                                0.041666666666666664,
                                -0.001388888888888889,
                                2.48015873015873e-05,
                                -2.755731922398589e-07,
                                2.08767569878681e-09,
                                -1.1470745597729725e-11,
                                4.779477332387385e-14,
                                -1.5619206968586225e-16,
                                4.110317623312165e-19};

double SinKernel(double r) {
  const double z = r * r;
  return r + r * z * Poly(kSinTerms, z);
}

double CosKernel(double r) { return 1.0 + r * r * Poly(kCosTerms, r * r); }

void SinCosD(float x, double* s, double* c) {
  const Reduced red = Reduce(std::fabs(x));
  const double sr = SinKernel(red.r);
  const double cr = CosKernel(red.r);
  double sv, cv;
  switch (red.q) {
    case 0: sv = sr; cv = cr; break;
    case 1: sv = cr; cv = -sr; break;
    case 2: sv = -sr; cv = -cr; break;
    default: sv = -cr; cv = sr; break;
  }
  *s = std::signbit(x) ? -sv : sv;
  *c = cv;
}

// atan on [0, tan(pi/12)]: t^2 < 0.072, so 17 terms reach below 1e-19.
constexpr auto kAtanTerms = [] {
  std::array<double, 17> c{};
  for (int k = 1; k <= 17; ++k) c[k - 1] = ((k & 1) ? -1.0 : 1.0) / (2 * k + 1);
  return c;
}();

double AtanSeries(double t) {
  const double z = t * t;
  double p = 0;
  for (size_t k = kAtanTerms.size(); k-- > 0;) p = p * z + kAtanTerms[k];
  return t + t * z * p;
}

// atan of a finite a >= 0.
double AtanPositive(double a) {
  bool inverted = false;
  if (a > 1) {
    a = 1 / a;
    inverted = true;
  }
  double v;
  if (a > kTanTwelfthPi) {
    // atan(a) = pi/6 + atan((a - 1/sqrt3) / (1 + a/sqrt3))
    v = kSixthPi + AtanSeries((a - kInvSqrt3) / (1 + a * kInvSqrt3));
  } else {
    v = AtanSeries(a);
  }
  return inverted ? kHalfPi - v : v;
}

// atan2 with the C library's rules for zeros, infinities and signs.
double Atan2D(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y);
  const double ax = std::fabs(x);
  double v;
  if (std::isinf(ay) && std::isinf(ax)) {
    v = kQuarterPi;
  } else if (std::isinf(ay)) {
    v = kHalfPi;
  } else if (std::isinf(ax)) {
    v = 0;
  } else if (ay == 0) {
    v = 0;
  } else if (ax == 0) {
    v = kHalfPi;
  } else if (ay <= ax) {
    v = AtanPositive(ay / ax);
  } else {
    v = kHalfPi - AtanPositive(ax / ay);
  }
  if (std::signbit(x)) v = kPi - v;
  return std::signbit(y) ? -v : v;
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return x - x;  // NaN for infinities, NaN stays NaN
  double s, c;
  SinCosD(x, &s, &c);
  return static_cast<float>(s);
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  double s, c;
  SinCosD(x, &s, &c);
  return static_cast<float>(c);
}

void SinCos(float x, float* sinOut, float* cosOut) {
  if (!std::isfinite(x)) {
    *sinOut = *cosOut = x - x;
    return;
  }
  double s, c;
  SinCosD(x, &s, &c);
  *sinOut = static_cast<float>(s);
  *cosOut = static_cast<float>(c);
}

float Tan(float x) {
  if (!std::isfinite(x)) return x - x;
  const Reduced red = Reduce(std::fabs(x));
  const double s = SinKernel(red.r);
  const double c = CosKernel(red.r);
  const double t = (red.q & 1u) ? -c / s : s / c;
  return static_cast<float>(std::signbit(x) ? -t : t);
}

float Asin(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2D(d, std::sqrt((1 - d) * (1 + d))));
}

float Acos(float x) {
  if (!(std::fabs(x) <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2D(std::sqrt((1 - d) * (1 + d)), d));
}

float Atan(float x) {
  if (std::isnan(x)) return x;
  const double v = std::isinf(x) ? kHalfPi : AtanPositive(std::fabs(static_cast<double>(x)));
  return static_cast<float>(std::signbit(x) ? -v : v);
}

float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

}  // namespace lc::trig
