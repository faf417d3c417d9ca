/*
 * Pictures come in as QImage, are worked on as float or gray pixels, and go back out as QImage.
 * The functions in CVyColorOps return new images and leave their input alone, while normalize and
 * normalizeHeuristic change an image in place and return its earlier maxima. A 0 by 0 image stands
 * both for no picture and for a failed allocation. The conversions back keep just 8 bits of each
 * value, so values outside 0 to 255 need stretching first or they wrap.
 */
#pragma once

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cvycolorpixel.h"

// In-memory images with float or integer pixels, and the operations of the perceptual picture
// comparison on them: a Gaussian blur of three box passes, an area-averaging resampler with
// bilinear sub-samples, and conversions back to QImage.
namespace CVyColorStorage
{
using Rgba = TRgba<float, float>;
using Gray8 = TGray<unsigned char, float>;
using Gray16 = TGray<short, float>;

// Member functions of a class template are compiled only where they are used, so gray images can
// share this class although some functions read r, g, b and a, and toQImage reads v.
template <typename Pixel>
class TImage
{
public:
  TImage() = default;
  TImage(std::uint64_t width, std::uint64_t height) { resize(width, height); }
  // A colour image of the picture: every pixel's ARGB value as float channels.
  explicit TImage(const QImage& picture)
  {
    resize(picture.width(), picture.height());
    for (std::uint64_t y = 0; y < m_height; ++y)
      for (std::uint64_t x = 0; x < m_width; ++x)
        at(x, y) = fromArgb(picture.pixel(int(x), int(y)));
  }

  std::uint64_t width() const { return m_width; }
  std::uint64_t height() const { return m_height; }
  std::uint64_t count() const { return m_width * m_height; }
  bool empty() const { return count() == 0; }
  // Row by row and without a bounds check: in an image 10 wide, x 3 and y 2 is element 23.
  Pixel& at(std::uint64_t x, std::uint64_t y) { return m_pixels[x + m_width * y]; }
  const Pixel& at(std::uint64_t x, std::uint64_t y) const { return m_pixels[x + m_width * y]; }
  Pixel* data() { return m_pixels.data(); }
  const Pixel* data() const { return m_pixels.data(); }

  // Drops the old pixels, even when the size stays the same. The sizes are set only after the
  // allocation succeeded, so they match the vector; when memory runs out the image becomes 0 by 0.
  void resize(std::uint64_t width, std::uint64_t height)
  {
    try {
      m_pixels.assign(width * height, Pixel());
      m_width = width;
      m_height = height;
    } catch (const std::bad_alloc&) {
      m_pixels.clear();
      m_width = m_height = 0;
    }
  }

  static Rgba fromArgb(QRgb v) { return Rgba(float(qRed(v)), float(qGreen(v)), float(qBlue(v)), float(qAlpha(v))); }

  TImage abs() const
  {
    TImage out(*this);
    for (Pixel& p : out.m_pixels)
      p = p.abs();
    return out;
  }

  // Rounded to the closest integer, halves away from zero; the low 8 bits are kept.
  static unsigned int byte(float v) { return static_cast<unsigned int>(static_cast<long long>(std::round(v))) & 0xFFu; }

  QImage toQImageRGB() const
  {
    QImage out(int(m_width), int(m_height), QImage::Format_RGB32);
    for (std::uint64_t y = 0; y < m_height; ++y)
      for (std::uint64_t x = 0; x < m_width; ++x) {
        const Pixel& p = at(x, y);
        // Mixes a quarter of alpha into each channel: with alpha 255, a value of 100 gives (100 +
        // 85) * 0.75 = 138.75, stored as 139.
        auto c = [&p](float v) { return byte((v + p.a / 3.0f) * 0.75f); };
        out.setPixel(int(x), int(y), 0xFF000000u | c(p.r) << 16 | c(p.g) << 8 | c(p.b));
      }
    return out;
  }

  QImage toQImageRGBA() const
  {
    QImage out(int(m_width), int(m_height), QImage::Format_ARGB32);
    for (std::uint64_t y = 0; y < m_height; ++y)
      for (std::uint64_t x = 0; x < m_width; ++x) {
        const Pixel& p = at(x, y);
        // Nothing is clamped here: 256 becomes 0 and -1 becomes 255.
        out.setPixel(int(x), int(y), byte(p.a) << 24 | byte(p.r) << 16 | byte(p.g) << 8 | byte(p.b));
      }
    return out;
  }

  // Gray images: each value as an opaque gray pixel.
  QImage toQImage(QImage::Format format) const
  {
    // setPixel gets a full ARGB value below, which Qt would take for a colour table index in an
    // indexed or mono format, so the format has to be a direct colour one.
    QImage out(int(m_width), int(m_height), format);
    for (std::uint64_t y = 0; y < m_height; ++y)
      for (std::uint64_t x = 0; x < m_width; ++x) {
        const unsigned int v = byte(float(at(x, y).v));
        out.setPixel(int(x), int(y), 0xFF000000u | v << 16 | v << 8 | v);
      }
    return out;
  }

  // Taken channel by channel, so the result can mix several pixels: (9, 1, 0, 0) and (2, 7, 0, 0)
  // give (9, 7, 0, 0). Starting from the first pixel instead of zero keeps it right for negative
  // values.
  Rgba largest() const
  {
    Rgba hi;
    if (m_pixels.empty())
      return hi;
    hi = m_pixels.front();
    for (const Pixel& p : m_pixels)
      hi = Rgba(std::max(hi.r, p.r), std::max(hi.g, p.g), std::max(hi.b, p.b), std::max(hi.a, p.a));
    return hi;
  }
  // One common minimum and maximum over all four channels, alpha included; an empty image gives 0
  // and 0.
  void range(float& lo, float& hi) const
  {
    lo = hi = 0;
    if (m_pixels.empty())
      return;
    lo = hi = m_pixels.front().r;
    for (const Pixel& p : m_pixels)
      for (float v : {p.r, p.g, p.b, p.a})
        lo = std::min(lo, v), hi = std::max(hi, v);
  }

  // Inverting comes after the mapping and flips the sign of each channel, alpha too; it does not
  // mirror the values within 0 to 255.
  Rgba normalizeHeuristic(double, bool invert)
  {
    const Rgba before = largest();
    float lo, hi;
    range(lo, hi);
    for (Pixel& p : m_pixels) {
      p.normalizeHeuristic(lo, lo, 0.0f, hi, hi, 255.0f, 127.0f);
      if (invert)
        p = Pixel(-p.r, -p.g, -p.b, -p.a);
    }
    return before;
  }

  // Stretches the common range to 0 to 255: with lo -10 and hi 40, a value of 15 becomes 25 / 50 *
  // 255 = 127.5. The maxima are read first because the loop overwrites the pixels.
  Rgba normalize()
  {
    const Rgba before = largest();
    float lo, hi;
    range(lo, hi);
    // One value everywhere has no range to stretch: it maps to 0.
    const float span = hi - lo;
    for (Pixel& p : m_pixels)
      p = span > 0 ? Pixel((p.r - lo) / span * 255, (p.g - lo) / span * 255, (p.b - lo) / span * 255,
                           (p.a - lo) / span * 255)
                   : Pixel();
    return before;
  }

private:
  std::uint64_t m_width = 0;
  std::uint64_t m_height = 0;
  std::vector<Pixel> m_pixels;
};

using ColorImage = TImage<Rgba>;
using GrayImage8 = TImage<Gray8>;
using GrayImage16 = TImage<Gray16>;
} // namespace CVyColorStorage

namespace CVyColorOps
{
namespace detail
{
// The widths of n boxes whose combined variance comes close to sigma².
inline std::vector<int> boxesForGauss(int sigma, int n)
{
  // A box of odd width w has the variance (w² - 1) / 12. The first m boxes get the width w and the
  // rest the next odd width u. For sigma 3 and n 3: a = 108, w = 6 lowered to 5, u = 7 and m = -36
  // / -24 = 1, so the widths are 5, 7, 7 with a variance of 2 + 4 + 4 = 10 against 9.
  const int a = 12 * sigma * sigma;
  int w = static_cast<int>(std::floor(std::sqrt(double(a / n + 1))));
  // An odd width has a centre pixel, so the blur does not shift the picture.
  if (w % 2 == 0)
    --w;
  const int u = w + 2;
  const int m = (a - n * (w * w + 4 * w + 3)) / (-4 * w - 4);
  std::vector<int> sizes;
  for (int i = 0; i < n; ++i)
    sizes.push_back(i < m ? w : u);
  return sizes;
}

// Running sums: floats for colour pixels, an int truncated towards zero for gray ones.
inline CVyColorStorage::Rgba toSum(const CVyColorStorage::Rgba& p) { return p; }
// The unnamed pointer is never read; its type picks the overload, as the pixel type cannot be
// deduced from the sum.
inline CVyColorStorage::Rgba fromSum(const CVyColorStorage::Rgba& s, float f, const CVyColorStorage::Rgba*)
{
  return s * f;
}
// Whole numbers cancel exactly when a value leaves the window, so no rounding error builds up
// along a line.
template <typename T>
int toSum(const CVyColorStorage::TGray<T, float>& p)
{
  return int(p.v);
}
template <typename T>
CVyColorStorage::TGray<T, float> fromSum(int s, float f, const CVyColorStorage::TGray<T, float>*)
{
  return CVyColorStorage::TGray<T, float>(T(static_cast<int>(s * f)));
}

// One pass over a line of length L (reads before the start give the first value, after the end
// the last).
template <typename Pixel>
void boxLine(const Pixel* line, Pixel* out, int length, int r)
{
  if (length <= 0)
    return;
  const float f = 1.0f / float(2 * r + 1);
  auto get = [&](int i) { return toSum(line[std::min(std::max(i, 0), length - 1)]); };
  const auto first = toSum(line[0]);
  auto sum = first * 0;
  // The window starts one step before the line: r + 1 copies of the first value stand for
  // positions -r - 1 to -1, and the next loop adds 0 to r - 1.
  for (int i = 0; i < r + 1; ++i)
    sum += first;
  for (int i = 0; i < r; ++i)
    sum += get(i);
  // Each step adds the entering value and drops the leaving one, so the cost per pixel does not
  // grow with r. For 0, 0, 9 and r 1 the sums are 0, 9, 18 and the output is 0, 3, 6. Values
  // behind i are still read, so out must not be the same buffer as line.
  for (int i = 0; i < length; ++i) {
    sum += get(i + r);
    sum -= get(i - r - 1);
    out[i] = fromSum(sum, f, static_cast<const Pixel*>(nullptr));
  }
}

// Blurs the rows from t into s, then the columns from s into t: the result is in t and s is
// overwritten.
template <typename Pixel>
void boxBlur_4(Pixel* s, Pixel* t, short width, short height, short r)
{
  const int w = width, h = height;
  std::copy(s, s + w * h, t);
  for (int y = 0; y < h; ++y)
    boxLine(t + y * w, s + y * w, w, r);
  std::vector<Pixel> column(h), blurred(h);
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y)
      column[y] = s[x + y * w];
    boxLine(column.data(), blurred.data(), h, r);
    for (int y = 0; y < h; ++y)
      t[x + y * w] = blurred[y];
  }
}

// The passes swap the buffers, so after three of them the result is in t and s holds an
// intermediate state.
template <typename Pixel>
void gaussBlur_4(Pixel* s, Pixel* t, short width, short height, short radius)
{
  // Capped below half the shorter side: 40 by 10 with radius 8 uses min(8, 5 - 1) = 4, which gives
  // boxes of 7, 9, 9.
  const int sigma = std::min(int(radius), std::min(int(width), int(height)) / 2 - 1);
  const std::vector<int> boxes = boxesForGauss(sigma, 3);
  boxBlur_4(s, t, width, height, short((boxes[0] - 1) / 2));
  boxBlur_4(t, s, width, height, short((boxes[1] - 1) / 2));
  boxBlur_4(s, t, width, height, short((boxes[2] - 1) / 2));
}
} // namespace detail

// The radius acts as the standard deviation, not as a box half-width. Sides above 32767 are not
// blurred, because the passes take their sizes as short.
template <typename Pixel>
CVyColorStorage::TImage<Pixel> GaussBlur(const CVyColorStorage::TImage<Pixel>& image, int radius)
{
  CVyColorStorage::TImage<Pixel> copy(image);
  CVyColorStorage::TImage<Pixel> result(image.width(), image.height());
  if (image.empty() || image.width() > 32767 || image.height() > 32767)
    return image;
  if (radius <= 0)
    return image;
  detail::gaussBlur_4(copy.data(), result.data(), short(image.width()), short(image.height()), short(radius));
  return result;
}

namespace detail
{
// Maps target positions on one axis to sample positions in the source range lo to hi, both
// included. The start has to lie within the source, or lo ends up above hi.
struct Axis
{
  double step = 0, offset = 0, box = 0;
  int lo = 0, hi = 0;
  Axis(int from, int to, int size, int target)
  {
    lo = from;
    hi = std::min(to, size - 1);
    const double extent = hi - lo + 1;
    step = extent / target;
    // Shrinking samples the whole stretch that a target pixel covers. Enlarging aligns pixel
    // centres: 4 to 8 gives step 0.5 and offset -0.25, so target 1 samples at 0.25.
    if (extent > target) {
      offset = 0;
      box = step;
    } else {
      offset = step / 2 - 0.5;
      box = step / 2;
    }
  }
  // The samples of target position i.
  void samples(int i, std::vector<double>& at) const
  {
    at.clear();
    const double left = std::min(std::max(i * step + lo + offset, double(lo)), double(hi));
    const double right = std::min(left + box, double(hi));
    // At least one sample, and the 1e-7 keeps a width of exactly 2 at two samples instead of
    // three. Shrinking 10 to 4, target 1 runs from 2.5 to 5 and is sampled at 2.5, 3.33 and 4.17.
    const int n = std::min(255, static_cast<int>(right - left - 1e-7) + 1);
    const double spacing = (right - left) / n;
    for (int k = 0; k < n; ++k)
      at.push_back(left + k * spacing);
  }
  // The upper neighbour for interpolation: 2.3 gives 3, 2.0 gives 2, and hi is the limit.
  int next(double u) const { return std::min(static_cast<int>(u - 1e-7) + 1, hi); }
};

// These overloads let the resampler read a QImage directly, without a float copy of the whole
// picture.
inline CVyColorStorage::Rgba pixelOf(const QImage& s, int x, int y)
{
  return CVyColorStorage::ColorImage::fromArgb(s.pixel(x, y));
}
inline CVyColorStorage::Rgba pixelOf(const CVyColorStorage::ColorImage& s, int x, int y) { return s.at(x, y); }
inline int sourceWidth(const QImage& s) { return s.width(); }
inline int sourceHeight(const QImage& s) { return s.height(); }
template <typename P>
int sourceWidth(const CVyColorStorage::TImage<P>& s)
{
  return int(s.width());
}
template <typename P>
int sourceHeight(const CVyColorStorage::TImage<P>& s)
{
  return int(s.height());
}
} // namespace detail

// Resamples the source rectangle x0..x1, y0..y1 (inclusive, cut to the source) to W × H.
template <typename Source>
CVyColorStorage::ColorImage ResizeLinearInterp(const Source& source, unsigned short x0, unsigned short x1,
                                               unsigned short y0, unsigned short y1, unsigned short W,
                                               unsigned short H)
{
  using CVyColorStorage::Rgba;
  CVyColorStorage::ColorImage out(W, H);
  if (W == 0 || H == 0 || detail::sourceWidth(source) == 0 || detail::sourceHeight(source) == 0)
    return out;
  const detail::Axis ax(x0, x1, detail::sourceWidth(source), W), ay(y0, y1, detail::sourceHeight(source), H);
  std::vector<double> us, vs;
  for (int ty = 0; ty < H; ++ty) {
    ay.samples(ty, vs);
    for (int tx = 0; tx < W; ++tx) {
      ax.samples(tx, us);
      // With three or more samples on both axes, only the outer ring is interpolated and the inner
      // samples take the pixel at their floor; of 3 by 3 samples that is just the middle one.
      const bool inner = us.size() >= 3 && vs.size() >= 3;
      Rgba sum;
      for (size_t j = 0; j < vs.size(); ++j)
        for (size_t i = 0; i < us.size(); ++i) {
          const double u = us[i], v = vs[j];
          const int fx = int(std::floor(u)), fy = int(std::floor(v));
          if (inner && i > 0 && j > 0 && i + 1 < us.size() && j + 1 < vs.size()) {
            sum += detail::pixelOf(source, fx, fy);
            continue;
          }
          const float fu = float(u - fx), fv = float(v - fy);
          const int nx = ax.next(u), ny = ay.next(v);
          sum += (detail::pixelOf(source, nx, ny) * fv + detail::pixelOf(source, nx, fy) * (1 - fv)) * fu +
                 (detail::pixelOf(source, fx, ny) * fv + detail::pixelOf(source, fx, fy) * (1 - fv)) * (1 - fu);
        }
      out.at(tx, ty) = sum * (1.0f / float(us.size() * vs.size()));
    }
  }
  return out;
}

// The 8-bit gray form: integer products, the samples of a target pixel averaged and truncated.
inline CVyColorStorage::GrayImage8 ResizeLinearInterp(const CVyColorStorage::GrayImage8& source, unsigned short x0,
                                                      unsigned short x1, unsigned short y0, unsigned short y1,
                                                      unsigned short W, unsigned short H)
{
  CVyColorStorage::GrayImage8 out(W, H);
  if (W == 0 || H == 0 || source.empty())
    return out;
  const detail::Axis ax(x0, x1, int(source.width()), W), ay(y0, y1, int(source.height()), H);
  auto p = [&source](int x, int y) { return int(source.at(x, y).v); };
  // Each product is truncated on its own, so the result can fall below both inputs: f 0.5 between
  // 5 and 5 gives 2 + 2 = 4.
  auto lerp = [](double f, int a, int b) { return int(f * a) + int((1 - f) * b); };
  std::vector<double> us, vs;
  for (int ty = 0; ty < H; ++ty) {
    ay.samples(ty, vs);
    for (int tx = 0; tx < W; ++tx) {
      ax.samples(tx, us);
      long long sum = 0;
      for (double v : vs)
        for (double u : us) {
          const int fx = int(std::floor(u)), fy = int(std::floor(v));
          const int nx = ax.next(u), ny = ay.next(v);
          const double fu = u - fx, fv = v - fy;
          sum += lerp(fu, lerp(fv, p(nx, ny), p(nx, fy)), lerp(fv, p(fx, ny), p(fx, fy)));
        }
      out.at(tx, ty) = CVyColorStorage::Gray8((unsigned char)std::min<long long>(255, sum / (long long)(us.size() * vs.size())));
    }
  }
  return out;
}
} // namespace CVyColorOps
