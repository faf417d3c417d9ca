/*
 * Measures how alike two pictures look and reduces the result to a verdict between 0 and 1. Run
 * brings both pictures to one format and size, finds the background colour and the object's share
 * of the area, and builds a mask for each. Step then compares the pair, adds to a shared
 * accumulation picture and shrinks both for the next round, so differences are weighed at several
 * scales. Mean difference, its slope over the rounds and the difference outside the mask feed
 * ComputeVerdict. Run alters m_input on its way, so a second Run on one object starts from the
 * altered settings.
 */
#include "moduleservices/cvyperceptivecomparison.h"

#include <QDebug>
#include <QLoggingCategory>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

int CVyPerceptiveComparison::debugLevel = 0;
int CVyPerceptiveComparison::nTestRun = 0;

namespace
{
using Rgba = CVyColorStorage::Rgba;
using Map = std::vector<std::pair<double, double>>;

// Each map lists key and value pairs with strictly rising keys; lookup divides by the gap between
// neighbouring keys, so a repeated key would divide by zero. That is why the drop from 1 to 0 at
// 0.99 is written as two nearly equal keys.
const Map kSimSlopeFactorMap = {{0, 0}, {0.8, 0}, {0.9, 1}, {0.9899999999, 1}, {0.99, 0}};
// Falling differences (slope -0.1 and below) give 1, a slope of -0.01 gives 0, and from 0 upwards
// the value sinks from 1 to -1, passing 0 at slope 0.5.
const Map kSlopeMap = {{-1, 1}, {-0.25, 1}, {-0.1, 1}, {-0.01, 0}, {0, 1}, {1, -1}};
const Map kOutsideSimMap = {{0, 0}, {0.9999, 0}, {0.99999, 1}, {1, 1}};

// Interpolates linearly between the two entries around x. With kSimSlopeFactorMap, x = 0.85 lies
// halfway between 0.8 and 0.9 and gives 0.5. Below the first key the first value holds; above the
// last key the result is the last value, or 0 when zeroAbove is set.
double lookup(const Map& map, double x, bool zeroAbove)
{
  if (x <= map.front().first)
    return map.front().second;
  for (size_t i = 1; i < map.size(); ++i)
    if (x <= map[i].first) {
      const auto& a = map[i - 1];
      const auto& b = map[i];
      return a.second + (x - a.first) / (b.first - a.first) * (b.second - a.second);
    }
  return zeroAbove ? 0.0 : map.back().second;
}

// Limit for a squared channel difference, equal to 63.75 squared. Step multiplies by 16/255
// afterwards, so the limit lands exactly on 255 and the result stays within -255 to 255.
const float kExpCutoff = 4064.0625f;

Rgba divided(const Rgba& v, double by)
{
  return Rgba(float(v.r / by), float(v.g / by), float(v.b / by), float(v.a / by));
}

Rgba meanOf(const CVyColorStorage::ColorImage& image)
{
  Rgba sum;
  // Summed in double because float would lose small pixel values once the running total of a large
  // picture has grown.
  double r = 0, g = 0, b = 0, a = 0;
  for (std::uint64_t i = 0; i < image.count(); ++i) {
    const Rgba& p = image.data()[i];
    r += p.r, g += p.g, b += p.b, a += p.a;
  }
  // An empty picture divides by 1 and yields zeros instead of NaN.
  const double n = image.count() ? double(image.count()) : 1.0;
  return Rgba(float(r / n), float(g / n), float(b / n), float(a / n));
}

// Resizes the whole picture by passing its first and last column and row as the source range. The
// sizes pass through unsigned short, so w and h must stay below 65536.
CVyColorStorage::ColorImage resampled(const CVyColorStorage::ColorImage& image, std::uint64_t w, std::uint64_t h)
{
  return CVyColorOps::ResizeLinearInterp(image, 0, (unsigned short)(image.width() - 1), 0,
                                         (unsigned short)(image.height() - 1), (unsigned short)w, (unsigned short)h);
}
} // namespace

CVyPerceptiveComparison::CVyPerceptiveComparison(const CVyPerceptiveComparisonInput& input) : m_input(input) {}

// Holds no pictures, so Run on an object built this way stops with status 5.
CVyPerceptiveComparison::CVyPerceptiveComparison()
  : m_input(nullptr, nullptr, CVyPerceptiveComparisonMethodInput(1.0, 0.25, 0.002, 0.0001, 512, 8, 127.0, 127.0))
{
}

double CVyPerceptiveComparison::SimSlopeFactor(double s) { return lookup(kSimSlopeFactorMap, s, false); }
double CVyPerceptiveComparison::SlopeFactor(double s) { return lookup(kSlopeMap, s, true); }
double CVyPerceptiveComparison::OutsideSimFactor(double s) { return lookup(kOutsideSimMap, s, false); }

// Moves the similarity towards or away from 0.99 depending on the slope, then scales it by the
// outside factor. With similarity 0.95, slope -0.2 and outside similarity 1, base is 0.04 and both
// factors are 1, giving 0.99; with slope 1 the factor is -1 and the verdict drops to 0.91. An
// outside similarity of 0.9999 or less forces 0, whatever the rest says.
double CVyPerceptiveComparison::ComputeVerdict(const CVyPerceptiveComparisonOutput* output) const
{
  const double sim = output->similarity;
  const double base = std::max(0.9900000001 - sim, 0.0);
  const double f1 = SimSlopeFactor(sim), f2 = SlopeFactor(output->slope), f3 = OutsideSimFactor(output->outsideSimilarity);
  return std::min(std::max((sim + base * f1 * f2) * f3, 0.0), 1.0);
}

// Run raises the counter itself when it gets as far as a result, so calling this as well counts
// the same comparison twice.
void CVyPerceptiveComparison::Finish(CVyPerceptiveComparisonOutput*) { ++nTestRun; }

bool CVyPerceptiveComparison::IsGoodFormat(QImage& picture) const
{
  switch (picture.format()) {
  case QImage::Format_RGB32:
  case QImage::Format_ARGB32:
  case QImage::Format_ARGB32_Premultiplied:
  case QImage::Format_RGBX8888:
  case QImage::Format_RGBA8888:
  case QImage::Format_RGBA8888_Premultiplied:
    return true;
  default:
    return false;
  }
}

QImage CVyPerceptiveComparison::AdjustImageFormat(QImage& picture) const
{
  // Conversion to RGB32 makes every pixel opaque, so a picture in another format loses its alpha
  // here and compareAlpha can no longer see it.
  return IsGoodFormat(picture) ? picture : picture.convertToFormat(QImage::Format_RGB32, Qt::AutoColor);
}

void CVyPerceptiveComparison::AdjustImageFormats(QImage& reference, QImage& comparison) const
{
  if (!IsGoodFormat(reference))
    qWarning() << "WARN: Reduced performance. Reference image format is not 32 bit.";
  if (!IsGoodFormat(comparison))
    qWarning() << "WARN: Reduced performance. Comparison image format is not 32 bit.";
  reference = AdjustImageFormat(reference);
  comparison = AdjustImageFormat(comparison);
}

// Leaves both pictures with the same size, which Step relies on when it subtracts pixel by pixel.
// It multiplies into m_resolutionMultiplier, so Run has to reset that to 1 beforehand.
void CVyPerceptiveComparison::AdjustImageSizes(QImage& reference, QImage& comparison)
{
  QSize s1 = reference.size(), s2 = comparison.size();
  auto limit = [this](QSize& s) {
    // The limit applies to the pixel count, not to each side: with limit L, a picture of 4L by L/8
    // stays as it is, while 2L by 2L shrinks to L by L and contributes a factor of 0.5. The 64-bit
    // product avoids integer overflow.
    if (qint64(s.width()) * s.height() > qint64(imageSizeLimit) * imageSizeLimit) {
      const QSize n = s.scaled(imageSizeLimit, imageSizeLimit, Qt::KeepAspectRatio);
      m_resolutionMultiplier *= 0.5 * (double(n.width()) / s.width()) + 0.5 * (double(n.height()) / s.height());
      s = n;
    }
  };
  limit(s1);
  limit(s2);
  if (s1 != s2) {
    qWarning() << "WARN: Reduced performance. Reference and comparison image aspects vary.";
    // The reference decides the size; the comparison is stretched to it even if its proportions
    // suffer.
    s2 = s1;
  }
  if (reference.size() != s1)
    reference = reference.scaled(s1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (comparison.size() != s2)
    comparison = comparison.scaled(s2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (debugLevel != 0)
    qDebug() << (QStringLiteral("Resolution multiplier: ") + QString::number(m_resolutionMultiplier, 'g', 6));
}

// Guesses the background from pixels near the four corners and returns the share of the picture
// that has another colour. On failure it returns 0 and switches objectDetection off, so Run must
// read that flag and the background only after this call.
double CVyPerceptiveComparison::ComputeObjectCoverage(QImage& picture)
{
  // The samples come from the reference as given; positions outside it give no sample.
  const QImage& source = *m_input.reference;
  const int W = source.width(), H = source.height();
  const int n = std::min(std::min(W, H), 64);
  const int a = n / 2;
  // Even offsets only: with n = 64, t takes 32 values and o takes 16, which makes 512 positions
  // with 8 mirrored points each, or 4096 samples at most. A side of one pixel gives a = 0 and no
  // samples.
  const int K = (a + 1) / 2;
  std::vector<QRgb> samples;
  if (a > 0)
    for (int t = 0; t < n; t += 2)
      for (int o = 2; o <= 2 * K; o += 2) {
        const int e = t + o;
        // One position mirrored into all four corners and across the diagonal, so no corner
        // outweighs another. Since e can exceed n, small pictures need the bounds check below.
        const int xy[8][2] = {{e, t},         {t, e},         {W - 1 - e, t},         {W - 1 - t, e},
                              {e, H - 1 - t}, {t, H - 1 - e}, {W - 1 - e, H - 1 - t}, {W - 1 - t, H - 1 - e}};
        for (const auto& p : xy)
          if (p[0] >= 0 && p[0] < W && p[1] >= 0 && p[1] < H)
            samples.push_back(source.pixel(p[0], p[1]));
      }
  std::map<QRgb, int> counts;
  for (QRgb s : samples)
    ++counts[s];
  int best = 0;
  QRgb candidate = 0;
  // Walking backwards with a strict comparison lets the colour sampled last win a tie.
  for (auto it = samples.rbegin(); it != samples.rend(); ++it)
    if (counts[*it] > best) {
      best = counts[*it];
      candidate = *it;
    }
  // With 100 samples the bar is 74.9, so 75 equal ones pass and 74 fail. Colours must match
  // exactly, so a noisy or graded background ends here.
  if (best < 0.75 * double(samples.size()) - 0.1 || samples.empty()) {
    qWarning() << "WARN: Disabling object detection, as less than 75% of edges share a color.";
    m_input.objectDetection = false;
    return 0;
  }
  m_input.background = candidate;
  qint64 same = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      same += picture.pixel(x, y) == candidate;
  // Counted on the resized picture: 9000 background pixels out of 10000 give a coverage of 0.1. An
  // empty picture gives 0 and falls into the branch below.
  const double area = double(picture.width()) * picture.height();
  const double coverage = area > 0 ? 1.0 - double(same) / area : 0.0;
  if (coverage < 1e-6) {
    qWarning() << "WARN: Disabling object detection, as it's too small.";
    m_input.objectDetection = false;
    return 0;
  }
  return coverage;
}

// Gives each pixel a strength for its distance from the background, with 0 meaning background. It
// needs m_backgroundColor and m_resolutionMultiplier, which Run sets first.
void CVyPerceptiveComparison::CreateMask(const ColorImage& picture, GrayImage8& mask) const
{
  mask.resize(picture.width(), picture.height());
  const Rgba& bg = m_backgroundColor;
  std::uint64_t sum = 0, nonZero = 0;
  for (std::uint64_t i = 0; i < picture.count(); ++i) {
    const Rgba& p = picture.data()[i];
    // Mean distance over the four channels; anything below 1, a total of less than 4 levels,
    // counts as background. Dividing by the multiplier strengthens pixels of pictures that were
    // shrunk.
    const float s = 0.25f * (std::fabs(p.r - bg.r) + std::fabs(p.g - bg.g) + std::fabs(p.b - bg.b) + std::fabs(p.a - bg.a));
    unsigned char m = 0;
    if (s >= 1)
      m = (unsigned char)std::min(s / m_resolutionMultiplier, 255.0);
    mask.data()[i].v = m;
    if (m) {
      sum += m;
      ++nonZero;
    }
  }
  const int avg = nonZero ? int(sum / nonZero) : 0;
  // A faint object is lifted towards 255, the more so the lower its average. With an average of
  // 63, t is 191 and h about 0.25, so a pixel of 63 becomes 206. Zero pixels are left out,
  // otherwise the background would turn into object.
  if (avg < 127) {
    const int t = int(((1 - avg / 127.0) * 0.5 + 0.5) * 255);
    const double h = 1 - t / 255.0;
    for (std::uint64_t i = 0; i < mask.count(); ++i) {
      unsigned char& m = mask.data()[i].v;
      if (m)
        m = (unsigned char)int((1 - (255 - m) / 255.0 * h) * 255);
    }
  }
}

// Blurs the mask and stretches it back to the full 0 to 255 range. m_blurRadius must be set by
// then.
void CVyPerceptiveComparison::ClampMask(GrayImage8& mask) const
{
  mask = CVyColorOps::GaussBlur(mask, m_blurRadius);
  if (mask.empty())
    return;
  int lo = 255, hi = 0;
  for (std::uint64_t i = 0; i < mask.count(); ++i)
    lo = std::min(lo, int(mask.data()[i].v)), hi = std::max(hi, int(mask.data()[i].v));
  for (std::uint64_t i = 0; i < mask.count(); ++i) {
    unsigned char& m = mask.data()[i].v;
    // With lo 10 and hi 210, a value of 110 becomes 128. A flat mask has no range to stretch and
    // becomes all zero, even if it was fully set, which also avoids dividing by zero.
    m = hi == lo ? 0 : (unsigned char)int(float(m - lo) / float(hi - lo) * 255.0f + 0.5f);
  }
}

QImage CVyPerceptiveComparison::Scale(const QImage& picture, double f)
{
  return picture.scaled(int(picture.width() * f), int(picture.height() * f), Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

CVyPerceptiveComparison::ColorImage CVyPerceptiveComparison::Scale(const ColorImage& picture, double f)
{
  // Both sides are cut down to whole pixels, so 101 by 75 at 0.5 gives 50 by 37. Two pictures of
  // equal size therefore stay equal.
  return resampled(picture, std::uint64_t(picture.width() * f), std::uint64_t(picture.height() * f));
}

// Splits the difference picture by the mask and adds each part to inside or outside. Both are
// added to, never reset, so the caller passes fresh values.
void CVyPerceptiveComparison::ComputeStructuralDiff(const ColorImage& s, const GrayImage8& givenMask, Rgba& inside,
                                                    Rgba& outside)
{
  // Works on a copy, because Run hands the same reference mask to every step at a different size.
  GrayImage8 mask = givenMask;
  if (mask.width() != s.width() || mask.height() != s.height()) {
    mask = CVyColorOps::ResizeLinearInterp(givenMask, 0, (unsigned short)(givenMask.width() - 1), 0,
                                           (unsigned short)(givenMask.height() - 1), (unsigned short)s.width(),
                                           (unsigned short)s.height());
    ClampMask(mask);
  }
  const double n = double(s.count());
  const double k = m_objectCoverage;
  // Weights turn the sums into means over the area each part is expected to fill: with coverage
  // 0.25 and 100 pixels, an inside pixel counts 1/25 and an outside pixel 1/75.
  const float in = float(1.0 / (k * n));
  const float out = float(1.0 / ((1 - k) * n));
  for (std::uint64_t i = 0; i < s.count(); ++i) {
    // Any non-zero value counts as object, so the soft rim left by the blur belongs to the inside.
    if (mask.data()[i].v != 0)
      inside += s.data()[i] * in;
    else
      outside += s.data()[i] * out;
  }
}

// Measures one scale. It adds the difference to accumulated, returns the overall mean in r1 and
// the masked parts in r2 and r3, and replaces P and Q by smaller versions. False means that no
// further step is possible; P and Q are then left unscaled.
bool CVyPerceptiveComparison::Step(CVyPerceptiveComparisonOutput* output, int j, ColorImage& P, ColorImage& Q,
                                   const GrayImage8& mask, ColorImage& accumulated, Rgba& r1, Rgba& r2, Rgba& r3)
{
  if (P.width() != Q.width() || P.height() != Q.height()) {
    qWarning() << "ERROR: Image formats do not match. Comparison aborted.";
    output->status = 4;
    return false;
  }
  ColorImage D(P.width(), P.height());
  const float scale = 16.0f / 255.0f;
  // Squares the difference but keeps its sign: 10 becomes 6.27, -10 becomes -6.27, and 63.75 or
  // more becomes 255. Small differences shrink while large ones stand out.
  auto sq = [scale](float d) { return std::min(std::max(d * std::fabs(d), -kExpCutoff), kExpCutoff) * scale; };
  for (std::uint64_t i = 0; i < P.count(); ++i) {
    const Rgba d = P.data()[i] - Q.data()[i];
    D.data()[i] = Rgba(sq(d.r), sq(d.g), sq(d.b), m_input.compareAlpha ? sq(d.a) : 0.0f);
  }
  // These pictures show the raw difference, so they must be written before the blur below
  // overwrites D.
  if (j == 0 && (output->firstStepAbsRGBA || output->firstStepAbsRGB || output->firstStepNormalizedRGBA ||
                 output->firstStepNormalizedRGB)) {
    const ColorImage A = D.abs();
    if (output->firstStepAbsRGB)
      *output->firstStepAbsRGB = A.toQImageRGB();
    if (output->firstStepAbsRGBA)
      *output->firstStepAbsRGBA = A.toQImageRGBA();
    if (output->firstStepNormalizedRGBA || output->firstStepNormalizedRGB) {
      ColorImage N = D;
      N.normalizeHeuristic(0, true);
      if (output->firstStepNormalizedRGB)
        *output->firstStepNormalizedRGB = N.toQImageRGB();
      if (output->firstStepNormalizedRGBA)
        *output->firstStepNormalizedRGBA = N.toQImageRGBA();
    }
  }
  // Blurring before taking absolute values lets neighbouring differences of opposite sign cancel,
  // as along an edge that is shifted slightly. The other order would keep them all.
  D = CVyColorOps::GaussBlur(D, m_blurRadius).abs();
  for (std::uint64_t i = 0; i < D.count(); ++i) {
    Rgba& p = D.data()[i];
    for (float* c : {&p.r, &p.g, &p.b, &p.a})
      if (*c < 1.0f)
        *c = 0;
  }
  const std::uint64_t s = std::min<std::uint64_t>(std::min(D.width(), D.height()), std::uint64_t(m_input.maxWorkingSize));
  // The result is square whatever the picture's shape, like the masks Run builds.
  ColorImage S = resampled(D, s, s);
  // Has to come before S is brought to the size of accumulated, since the mask is fitted to the
  // size S has now.
  ComputeStructuralDiff(S, mask, r2, r3);
  const ColorImage& added =
    (S.width() == accumulated.width() && S.height() == accumulated.height()) ? S
                                                                            : (S = resampled(S, accumulated.width(), accumulated.height()));
  for (std::uint64_t i = 0; i < accumulated.count(); ++i)
    accumulated.data()[i] += added.data()[i];
  r1 = meanOf(S);
  const double f = m_input.stepFactor;
  // The check looks at the next size: with minStepSize 8 and factor 0.5, a side of 20 goes on with
  // 10, but a side of 15 would become 7.5 and stops. The values of this step have been filled in
  // by then.
  if (m_input.minStepSize > P.width() * f || m_input.minStepSize > P.height() * f)
    return false;
  P = Scale(P, f);
  Q = Scale(Q, f);
  return true;
}

// Returns false only when output or a picture is missing. True does not mean that the pictures
// match or were fully measured, so callers must read status: 1 for a mask mismatch, 2 or 3 for a
// finished comparison, 4 for unequal sizes.
bool CVyPerceptiveComparison::Run(CVyPerceptiveComparisonOutput* output)
{
  if (!output)
    return false;
  if (!m_input.reference || !m_input.comparison) {
    qDebug() << "No images to compare...";
    output->status = 5;
    return false;
  }
  m_resolutionMultiplier = 1.0;
  output->status = 0;
  QImage reference = *m_input.reference;
  QImage comparison = *m_input.comparison;
  AdjustImageFormats(reference, comparison);
  AdjustImageSizes(reference, comparison);

  m_objectCoverage = 1.0;
  if (!m_input.skipCoverage && m_input.objectDetection)
    m_objectCoverage = ComputeObjectCoverage(reference);
  // Read after the coverage step, which may have turned detection off or replaced the background.
  output->objectDetection = m_input.objectDetection;
  const QRgb bg = m_input.background;
  m_backgroundColor = Rgba(float(qRed(bg)), float(qGreen(bg)), float(qBlue(bg)), float(qAlpha(bg)));
  m_objectCoverage *= m_input.coverageWeight;
  output->coverage = m_objectCoverage;
  // The reported coverage stays unclipped. The clipped one is used as a divisor later and must not
  // reach zero.
  if (m_objectCoverage < tinyObjectCoverageClip) {
    qWarning() << QStringLiteral("WARN: Object coverage clipped at <%1%.").arg(QString::number(0.01, 'f', 2));
    m_objectCoverage = tinyObjectCoverageClip;
  }
  output->background = m_backgroundColor;

  m_input.maxWorkingSize = std::min(m_input.maxWorkingSize, structuralImageSizeLimit);
  const int side = std::max(0, std::min(std::min(reference.width(), reference.height()), m_input.maxWorkingSize));
  const ColorImage workRef = CVyColorOps::ResizeLinearInterp(reference, 0, (unsigned short)(reference.width() - 1), 0,
                                                             (unsigned short)(reference.height() - 1),
                                                             (unsigned short)side, (unsigned short)side);
  const ColorImage workCmp = CVyColorOps::ResizeLinearInterp(comparison, 0, (unsigned short)(comparison.width() - 1),
                                                             0, (unsigned short)(comparison.height() - 1),
                                                             (unsigned short)side, (unsigned short)side);
  GrayImage8 refMask, cmpMask;
  CreateMask(workRef, refMask);
  CreateMask(workCmp, cmpMask);
  ColorImage accumulated(side, side);
  ColorImage fullRef(reference), fullCmp(comparison);

  m_input.relativeBlur = std::min(m_input.relativeBlur, 0.5);
  // Radius from the mean of both sides: 1000 by 600 with a relative blur of 0.01 gives 8, and a
  // multiplier of 0.5 reduces that to 4. It must be known before the first ClampMask.
  int R = int((reference.width() * m_input.relativeBlur + reference.height() * m_input.relativeBlur) * 0.5 + 0.5);
  R = std::max(R, 3);
  m_blurRadius = std::max(1, int(R * m_resolutionMultiplier + 0.5));
  ClampMask(refMask);

  if (m_input.objectDetection) {
    ClampMask(cmpMask);
    GrayImage16 maskDiff(refMask.width(), refMask.height());
    int m = 0;
    for (std::uint64_t i = 0; i < maskDiff.count(); ++i) {
      const int d = std::abs(int(refMask.data()[i].v) - int(cmpMask.data()[i].v));
      maskDiff.data()[i].v = short(d);
      m = std::max(m, d);
    }
    if (debugLevel > 0)
      qDebug() << (QStringLiteral("Max. mask diff.: ") + QString::number(m) + QLatin1Char('.'));
    output->maxMaskDifference = m;
    if (output->maskDifference)
      *output->maskDifference = maskDiff.toQImage(QImage::Format_Grayscale8);
    // If the object shapes differ too much, scaling steps are pointless. All scores become 0 and
    // the accumulated pictures are not written.
    if (m > int(m_input.maskDiffThreshold)) {
      output->status = 1;
      if (debugLevel > 0)
        qDebug() << "Skipping full comparison due to mask diff. - subject is missing parts.";
      output->similarity = output->insideSimilarity = output->outsideSimilarity = output->slope = output->verdict = 0;
      ++nTestRun;
      return true;
    }
  } else {
    output->maxMaskDifference = 0;
  }

  double scale = m_input.stepFactor;
  int j = 0;
  Rgba sumR1, sumR2, sumR3, first, last, r1;
  // A factor outside (0, 1) would never end the loop or never shrink the pictures.
  const bool stepsEnd = m_input.stepFactor > 0 && m_input.stepFactor < 1;
  // scale falls by the square of the factor, as the pixel count does. With factor 0.5 and minScale
  // 0.002 the steps run at 0.5, 0.125, 0.03125 and 0.0078125, then stop. A difference above the
  // threshold ends the loop sooner.
  while (stepsEnd && scale > m_input.minScale && r1.sum() <= m_input.diffSumThreshold) {
    Rgba r2, r3;
    const bool ok = Step(output, j, fullRef, fullCmp, refMask, accumulated, r1, r2, r3);
    if (!ok) {
      last = r1;
      break;
    }
    // Relates the mean to the object instead of the whole picture: a mean of 0.5 at coverage 0.1
    // counts as 5, so a small object is not diluted by its background.
    const Rgba cur = m_input.objectDetection ? divided(r1, m_objectCoverage) : r1;
    sumR2 += r2;
    if (j == 0) {
      sumR3 += r3;
      first = cur;
    }
    sumR1 += cur;
    last = cur;
    ++j;
    scale *= m_input.stepFactor * m_input.stepFactor;
    if (j >= 64)
      break;
  }

  if (j == 0) {
    // Nothing was measured (the pictures are too small for a step): neutral figures.
    output->similarity = output->insideSimilarity = output->outsideSimilarity = 1.0;
    output->slope = 0;
    output->differenceSum = output->differenceMean = Rgba();
    output->verdict = 0;
    if (output->status != 4)
      output->status = kStatusTooSmall;
    ++nTestRun;
    return true;
  }
  // The return above guarantees that j is at least 1 for this and the following divisions.
  for (std::uint64_t i = 0; i < accumulated.count(); ++i)
    accumulated.data()[i] *= float(1.0 / j);
  double slope = 0;
  const float lf[4] = {last.r, last.g, last.b, last.a}, ff[4] = {first.r, first.g, first.b, first.a},
              sf[4] = {sumR1.r, sumR1.g, sumR1.b, sumR1.a}, s2[4] = {sumR2.r, sumR2.g, sumR2.b, sumR2.a},
              s3[4] = {sumR3.r, sumR3.g, sumR3.b, sumR3.a};
  double sim = 0, in = 0, out = 0;
  for (int x = 0; x < 4; ++x) {
    // Compares last and first step per channel: first 10, last 2 and sum 15 give -8/16 = -0.5. A
    // negative slope means that the difference fades as the pictures shrink, as fine detail does.
    // The added 1 keeps tiny sums from blowing up the quotient.
    slope += sf[x] < 1e-8 ? 0.0 : (lf[x] - ff[x]) / (sf[x] + 1.0);
    sim += sf[x] / 255.0 / j;
    in += s2[x] / 255.0 / j;
    out += s3[x] / 255.0 / j;
  }
  output->slope = 0.25 * slope;
  output->similarity = 1 - std::min(1.0, 0.25 * sim);
  // Without an object there is no inside or outside; the 1.0 makes the outside factor neutral in
  // ComputeVerdict.
  output->insideSimilarity = m_input.objectDetection ? 1 - std::min(1.0, 0.25 * in) : 1.0;
  output->outsideSimilarity = m_input.objectDetection ? 1 - std::min(1.0, 0.25 * out) : 1.0;
  output->differenceSum = sumR1;
  output->differenceMean = divided(sumR1, j);
  // Reads similarity, slope and outsideSimilarity from output, so it must follow their assignment.
  output->verdict = ComputeVerdict(output);

  if (output->accumulatedRGB)
    *output->accumulatedRGB = accumulated.toQImageRGB();
  if (output->accumulatedRGBA)
    *output->accumulatedRGBA = accumulated.toQImageRGBA();
  if (output->accumulatedNormalizedRGBA || output->accumulatedNormalizedRGB) {
    // Changes accumulated in place, hence the plain pictures are written first.
    accumulated.normalizeHeuristic(0, false);
    if (output->accumulatedNormalizedRGBA)
      *output->accumulatedNormalizedRGBA = accumulated.toQImageRGBA();
    if (output->accumulatedNormalizedRGB)
      *output->accumulatedNormalizedRGB = accumulated.toQImageRGB();
  }
  if (output->status != 4)
    output->status = sumR1.sum() > m_input.diffSumThreshold ? 2 : 3;
  ++nTestRun;
  return true;
}

// True only says that both files were loaded; the outcome of the comparison itself is not passed
// on. The input holds pointers to the two local pictures, so they must live until Run returns.
bool RunScalingTestBenchWith(const QString& referencePath, const QString& comparisonPath, QImage& meanDifference,
                             QImage& normalizedMeanDifference, QImage& firstStepDifference)
{
  QImage reference, comparison;
  if (!reference.load(referencePath) || !comparison.load(comparisonPath))
    return false;
  const CVyPerceptiveComparisonMethodInput settings(1.0, 0.25, 0.002, 0.0001, 512, 8, 127.0, 127.0);
  CVyPerceptiveComparison comparisonObject(CVyPerceptiveComparisonInput(&reference, &comparison, settings));
  CVyPerceptiveComparisonOutput output(nullptr, &meanDifference, nullptr, &normalizedMeanDifference, nullptr,
                                       &firstStepDifference, nullptr, nullptr, nullptr);
  comparisonObject.Run(&output);
  return true;
}
