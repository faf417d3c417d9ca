#pragma once

#include <cmath>

// Pixel types of the program's float and integer images; the second argument is the type in
// which a pixel is scaled.
namespace CVyColorStorage
{
template <typename T, typename S>
struct TRgba
{
  T r = 0, g = 0, b = 0, a = 0;

  TRgba() = default;
  TRgba(T red, T green, T blue, T alpha) : r(red), g(green), b(blue), a(alpha) {}

  TRgba& operator+=(const TRgba& o)
  {
    r += o.r, g += o.g, b += o.b, a += o.a;
    return *this;
  }
  TRgba& operator-=(const TRgba& o)
  {
    r -= o.r, g -= o.g, b -= o.b, a -= o.a;
    return *this;
  }
  TRgba operator+(const TRgba& o) const { return TRgba(*this) += o; }
  TRgba operator-(const TRgba& o) const { return TRgba(*this) -= o; }
  TRgba operator*(S f) const { return TRgba(T(r * f), T(g * f), T(b * f), T(a * f)); }
  TRgba& operator*=(S f) { return *this = *this * f; }
  bool operator==(const TRgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  T sum() const { return r + g + b + a; }
  TRgba abs() const { return TRgba(T(std::fabs(r)), T(std::fabs(g)), T(std::fabs(b)), T(std::fabs(a))); }

  // Maps every channel at or above the centre onto half .. 2·half by the upper range; values
  // below it onto 0 .. half by the lower range (the fourth and sixth arguments are not read).
  void normalizeHeuristic(T lowerValue, T lowerRange, T centre, T, T upperRange, T, T half)
  {
    (void)lowerValue;
    auto map = [&](T x) -> T {
      if (x >= centre)
        return upperRange > T(0.0001) ? (x - centre) / upperRange * half + half : half;
      const T range = std::fabs(lowerRange - centre);
      return range > T(0.0001) ? half - (centre - x) / range * half : half;
    };
    r = map(r), g = map(g), b = map(b), a = map(a);
  }
};

template <typename T, typename S>
struct TGray
{
  T v = 0;
  TGray() = default;
  explicit TGray(T value) : v(value) {}
  bool operator==(const TGray& o) const { return v == o.v; }
};
} // namespace CVyColorStorage
