// The perceptual comparison's figures: box widths of the blur, resampling, the heuristic
// normalisation, the verdict table and whole runs on small drawn pictures.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

#include "moduleservices/cvyperceptivecomparison.h"

namespace
{
using namespace CVyColorStorage;

// Three box passes stand in for one Gaussian. A box of odd width w has the variance (w² - 1) / 12,
// and the variances of successive passes add up: 3, 5, 5 give (8 + 24 + 24) / 12 = 4.67 against
// the 4 of sigma 2. The widths are odd, so each box has a middle pixel and the picture does not
// shift. Sigma 0 must give boxes of one pixel, which change nothing.
TEST(ColorOps, BoxWidthsApproachTheGaussian)
{
  struct Case
  {
    int sigma;
    std::vector<int> widths;
  };
  const Case cases[] = {{0, {1, 1, 1}}, {1, {1, 3, 3}}, {2, {3, 5, 5}}, {3, {5, 7, 7}}, {10, {19, 21, 21}}};
  for (const Case& c : cases)
    EXPECT_EQ(CVyColorOps::detail::boxesForGauss(c.sigma, 3), c.widths) << "sigma " << c.sigma;
}

// Red carries both coordinates, so a swap of axes or a shift by one pixel shows: (2, 1) holds 21
// and (1, 2) holds 12. The values stay distinct while y is below 10.
ColorImage ramp(int w, int h)
{
  ColorImage image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.at(x, y) = Rgba(float(x * 10 + y), float(y * 3), 7.0f, 255.0f);
  return image;
}

TEST(ColorOps, ABlurOfRadiusZeroAndAResampleToTheSameSizeGiveTheImageBack)
{
  const ColorImage image = ramp(6, 5);
  const ColorImage blurred = CVyColorOps::GaussBlur(image, 0);
  // The source range is given by its first and last index, both inclusive, and the target by its
  // size: columns 0 to 5 are 6 pixels, rows 0 to 4 are 5.
  const ColorImage same = CVyColorOps::ResizeLinearInterp(image, 0, 5, 0, 4, 6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      // Radius zero has to return the very same floats; the resample goes through interpolation
      // weights and is therefore compared with a tolerance.
      EXPECT_EQ(blurred.at(x, y), image.at(x, y));
      EXPECT_NEAR(same.at(x, y).r, image.at(x, y).r, 1e-3) << x << "," << y;
      EXPECT_NEAR(same.at(x, y).g, image.at(x, y).g, 1e-3) << x << "," << y;
    }
}

TEST(ColorOps, ABlurKeepsAUniformImageAndSpreadsAPoint)
{
  ColorImage image(9, 9);
  for (int i = 0; i < 81; ++i)
    image.data()[i] = Rgba(50, 50, 50, 50);
  const ColorImage uniform = CVyColorOps::GaussBlur(image, 2);
  EXPECT_NEAR(uniform.at(4, 4).r, 50.0f, 1e-3);
  // In a corner the boxes reach past the edge. Counting the outside as zero would darken this
  // pixel below 50, so the uniform value here shows that the border is handled.
  EXPECT_NEAR(uniform.at(0, 8).a, 50.0f, 1e-3);
  ColorImage point(9, 9);
  // One bright pixel in the middle: the blur has to lower it, reach its neighbour at (3, 4) and
  // leave less at (2, 4), two pixels away, than in the centre.
  point.at(4, 4) = Rgba(900, 0, 0, 0);
  const ColorImage spread = CVyColorOps::GaussBlur(point, 2);
  EXPECT_LT(spread.at(4, 4).r, 900.0f);
  EXPECT_GT(spread.at(3, 4).r, 0.0f);
  EXPECT_GT(spread.at(4, 4).r, spread.at(2, 4).r);
  // A gray image with a side of one still blurs (the boxes of sigma 1).
  GrayImage8 line(5, 1);
  // The asked radius of 4 is larger than the short side of 1 allows, so the narrower boxes apply.
  // The point must still lose brightness and the size must stay 5 by 1.
  line.at(2, 0) = Gray8(255);
  const GrayImage8 thin = CVyColorOps::GaussBlur(line, 4);
  EXPECT_EQ(thin.width(), 5u);
  EXPECT_LT(thin.at(2, 0).v, 255);
}

TEST(ColorOps, ShrinkingFourByFourToTwoByTwoAveragesBoxesThatEndAtTheLastPixel)
{
  ColorImage image(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      image.at(x, y) = Rgba(float(x + 4 * y), 0, 0, 0);
  const ColorImage small = CVyColorOps::ResizeLinearInterp(image, 0, 3, 0, 3, 2, 2);
  // The first target pixel averages the full box of columns 0 and 1 in rows 0 and 1: (0 + 1 + 4 +
  // 5) / 4 = 2.5.
  EXPECT_NEAR(small.at(0, 0).r, (0 + 1 + 4 + 5) / 4.0f, 1e-4);
  // The second box starts at column 2 and ends at the last index 3 without taking it in, so column
  // 3 does not count: only the 2 of row 0 and the 6 of row 1 remain, which gives 4.
  EXPECT_NEAR(small.at(1, 0).r, (2 + 6) / 2.0f, 1e-4);
  // Here both directions stop at the last index, which leaves the single pixel (2, 2) with 2 + 4 ·
  // 2 = 10.
  EXPECT_NEAR(small.at(1, 1).r, 10.0f, 1e-4);
}

TEST(ColorOps, HeuristicNormalisationMapsZeroToFortyOntoTheUpperHalf)
{
  ColorImage image(41, 1);
  for (int x = 0; x <= 40; ++x)
    image.at(x, 0) = Rgba(float(x), float(x), float(x), float(x));
  // The result is the largest value per channel before the scaling: it is 40, while the pixel that
  // held it is 254 afterwards. The pixels are changed in place.
  const Rgba largest = image.normalizeHeuristic(0, false);
  EXPECT_EQ(largest.r, 40.0f);
  EXPECT_NEAR(image.at(0, 0).r, 127.0f, 1e-4);
  EXPECT_NEAR(image.at(40, 0).g, 254.0f, 1e-4);
  ColorImage zero(3, 3);
  // With all pixels zero the largest value is zero too, and scaling by it would divide by zero.
  // The picture has to come out at the lower end, 127, which is 0x7F in all four channels of the
  // converted pixel, alpha included.
  zero.normalizeHeuristic(0, false);
  EXPECT_EQ(zero.at(1, 1).b, 127.0f);
  EXPECT_EQ(zero.toQImageRGBA().pixel(1, 1), 0x7F7F7F7Fu);
  ColorImage none;
  // An empty image has no largest value; the call returns a default colour, and the conversion
  // gives a null QImage rather than one with a size.
  EXPECT_EQ(none.normalizeHeuristic(0, false), Rgba());
  EXPECT_TRUE(none.toQImageRGB().isNull());
}

TEST(PerceptiveComparison, TheVerdictTable)
{
  struct Case
  {
    // The last field is the tolerance of the row, not a figure of the comparison. It is wide where
    // the expected verdict is written down rounded, as with 0.55.
    double similarity, slope, outside, verdict, within;
  };
  // The rows vary one influence at a time. At similarity 0.95 a slope of -0.5 raises the verdict
  // to 0.99, 0.5 leaves it and 1 lowers it to 0.91; at 0.7 even a slope of -1 adds nothing. The
  // outside similarity then acts as a factor: 0.99995 gives 5/9, so 0.99 becomes 0.55, and 0.9999
  // gives zero.
  const Case cases[] = {
    {0.95, -0.5, 1, 0.9900000001, 1e-12},     {0.95, 0.5, 1, 0.95, 1e-12},
    {0.95, 1, 1, 0.9099999999, 1e-9},         {0.85, -1, 1, 0.92000000005, 1e-9},
    {0.95, -0.055, 1, 0.97000000005, 1e-9},   {0.95, -0.5, 0.99995, 0.55, 0.01},
    {0.7, -1, 1, 0.7, 1e-12},                 {1.0, 0, 0.99995, 5.0 / 9.0, 1e-6},
    {0.95, -0.5, 0.9999, 0.0, 1e-12},
  };
  CVyPerceptiveComparison comparison;
  for (const Case& c : cases) {
    // The verdict comes from these three figures alone, so the comparison needs no pictures and
    // Run is not called.
    CVyPerceptiveComparisonOutput output;
    output.similarity = c.similarity;
    output.slope = c.slope;
    output.outsideSimilarity = c.outside;
    EXPECT_NEAR(comparison.ComputeVerdict(&output), c.verdict, c.within)
      << c.similarity << " " << c.slope << " " << c.outside;
  }
  // A slope beyond the table's steepest, 1, gives the factor zero instead of a value carried on
  // past the range.
  EXPECT_EQ(CVyPerceptiveComparison::SlopeFactor(1.5), 0.0);
}

// All positions are integer quotients of the size. At 200 the blue square covers pixels 50 to 149
// and the red box 66 to 131, so the box lies inside the square and changes the object without
// changing its outline.
QImage drawing(int size, bool withBox, QRgb background = qRgb(255, 255, 255))
{
  QImage picture(size, size, QImage::Format_ARGB32);
  picture.fill(background);
  QPainter painter(&picture);
  painter.fillRect(size / 4, size / 4, size / 2, size / 2, QColor(0, 0, 180));
  if (withBox)
    painter.fillRect(size / 3, size / 3, size / 3, size / 3, QColor(230, 30, 30));
  return picture;
}

CVyPerceptiveComparisonMethodInput defaults()
{
  return CVyPerceptiveComparisonMethodInput(1.0, 0.25, 0.002, 0.0001, 512, 8, 127.0, 127.0);
}

TEST(PerceptiveComparison, IdenticalPicturesAreSimilarWithVerdictOne)
{
  const QImage picture = drawing(200, false);
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&picture, &picture, defaults()));
  QImage accumulated, firstStep;
  // The nine slots are pointers to pictures the caller wants back, and null leaves one out. Here
  // the second and the sixth are asked for and must come back in the size of the input.
  CVyPerceptiveComparisonOutput output(nullptr, &accumulated, nullptr, nullptr, nullptr, &firstStep, nullptr, nullptr,
                                       nullptr);
  ASSERT_TRUE(comparison.Run(&output));
  EXPECT_EQ(output.status, 3);
  EXPECT_EQ(output.similarity, 1.0);
  EXPECT_EQ(output.insideSimilarity, 1.0);
  EXPECT_EQ(output.outsideSimilarity, 1.0);
  EXPECT_EQ(output.slope, 0.0);
  EXPECT_EQ(output.verdict, 1.0);
  EXPECT_TRUE(output.objectDetection);
  // The blue square has 100 · 100 of 200 · 200 pixels, a quarter. The tolerance of 0.01 allows for
  // 400 pixels along its edge.
  EXPECT_NEAR(output.coverage, 0.25, 0.01);
  EXPECT_EQ(output.background, Rgba(255, 255, 255, 255));
  EXPECT_EQ(accumulated.size(), QSize(200, 200));
  EXPECT_EQ(firstStep.size(), QSize(200, 200));
}

TEST(PerceptiveComparison, AMissingPictureEndsTheRunWithStatusFiveAndCountsNothing)
{
  const QImage picture = drawing(64, false);
  // The counter is static and goes on over all runs in the process, so it is compared with its
  // value before the run and not with a fixed number.
  const int before = CVyPerceptiveComparison::nTestRun;
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&picture, nullptr, defaults()));
  // A picture of an odd small size in the first slot: any output written in spite of the failure
  // would change the size.
  QImage untouched(3, 3, QImage::Format_RGB32);
  CVyPerceptiveComparisonOutput output(&untouched, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
  EXPECT_FALSE(comparison.Run(&output));
  EXPECT_EQ(output.status, 5);
  EXPECT_EQ(CVyPerceptiveComparison::nTestRun, before);
  EXPECT_EQ(untouched.size(), QSize(3, 3));
}

TEST(PerceptiveComparison, AChangedObjectLowersTheSimilarity)
{
  const QImage reference = drawing(200, false);
  const QImage changed = drawing(200, true);
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&reference, &changed, defaults()));
  CVyPerceptiveComparisonOutput output;
  ASSERT_TRUE(comparison.Run(&output));
  // Both statuses count as a full comparison here; which of them comes is left open, unlike the
  // status 1 of a skipped one.
  EXPECT_TRUE(output.status == 2 || output.status == 3) << output.status;
  EXPECT_LT(output.similarity, 1.0);
  EXPECT_LT(output.verdict, 1.0);
  EXPECT_GT(output.differenceSum.sum(), 0.0f);
}

// The subject is absent from the second picture, so the object masks differ by more than 127 and
// the run stops there. Run still returns true, which means a caller has to read the status:
// similarity and verdict stay zero because they were not measured, not because they were found to
// be zero. The mask difference is delivered all the same.
TEST(PerceptiveComparison, AMissingSubjectSkipsTheFullComparison)
{
  const QImage reference = drawing(200, false);
  QImage empty(200, 200, QImage::Format_ARGB32);
  empty.fill(qRgb(255, 255, 255));
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&reference, &empty, defaults()));
  QImage maskDifference;
  CVyPerceptiveComparisonOutput output(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &maskDifference);
  ASSERT_TRUE(comparison.Run(&output));
  EXPECT_EQ(output.status, 1);
  EXPECT_GT(output.maxMaskDifference, 127.0);
  EXPECT_EQ(output.similarity, 0.0);
  EXPECT_EQ(output.verdict, 0.0);
  EXPECT_EQ(maskDifference.format(), QImage::Format_Grayscale8);
}

TEST(PerceptiveComparison, AlphaAloneIsNoDifferenceUnlessAskedFor)
{
  QImage reference(64, 64, QImage::Format_ARGB32);
  reference.fill(qRgba(0, 0, 0, 255));
  QImage faded(64, 64, QImage::Format_ARGB32);
  faded.fill(qRgba(0, 0, 0, 0));
  CVyPerceptiveComparisonMethodInput settings = defaults();
  // Coverage and object detection are switched off so that the result rests on the pixel
  // comparison. Both pictures are black and differ in alpha only.
  settings.skipCoverage = true;
  settings.objectDetection = false;
  CVyPerceptiveComparison plain(CVyPerceptiveComparisonInput(&reference, &faded, settings));
  CVyPerceptiveComparisonOutput output;
  ASSERT_TRUE(plain.Run(&output));
  EXPECT_EQ(output.similarity, 1.0);
  settings.compareAlpha = true;
  CVyPerceptiveComparison withAlpha(CVyPerceptiveComparisonInput(&reference, &faded, settings));
  // The output object is used a second time, so this run has to overwrite the 1.0 left by the
  // first.
  ASSERT_TRUE(withAlpha.Run(&output));
  EXPECT_LT(output.similarity, 1.0);
}

TEST(PerceptiveComparison, PicturesTooSmallForAStepGiveNeutralFiguresInsteadOfADivisionByZero)
{
  // 20 pixels a side: 20 · 0.25 = 5 is below the least step size 8, so the first step ends the loop.
  const QImage reference = drawing(20, false);
  const QImage other = drawing(20, true);
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&reference, &other, defaults()));
  CVyPerceptiveComparisonOutput output;
  ASSERT_TRUE(comparison.Run(&output));
  EXPECT_EQ(output.status, CVyPerceptiveComparison::kStatusTooSmall);
  // With no step done there are no samples to divide by, and an unguarded mean would be NaN or
  // infinite. Run still reports true; the status tells this case apart.
  for (double figure : {output.similarity, output.insideSimilarity, output.outsideSimilarity, output.slope,
                        output.verdict})
    EXPECT_TRUE(std::isfinite(figure));
  EXPECT_EQ(output.verdict, 0.0);
  EXPECT_TRUE(std::isfinite(output.differenceMean.r));
}

TEST(PerceptiveComparison, APictureOfOneRowHasNoBorderSamplesAndNoObjectDetection)
{
  QImage reference(300, 1, QImage::Format_RGB32);
  reference.fill(qRgb(10, 10, 10));
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&reference, &reference, defaults()));
  CVyPerceptiveComparisonOutput output;
  comparison.Run(&output);
  // The same default settings do detect an object in the 200 pixel drawing, so it is the single
  // row that turns the detection off. Coverage and mask difference then stay at zero.
  EXPECT_FALSE(output.objectDetection);
  EXPECT_EQ(output.coverage, 0.0);
  EXPECT_EQ(output.maxMaskDifference, 0.0);
}

TEST(PerceptiveComparison, LargePicturesAreReducedAndTheReductionEntersTheMultiplier)
{
  QImage big(4096, 4096, QImage::Format_RGB32);
  big.fill(qRgb(255, 255, 255));
  // The two images share their pixels at first, as QImage copies do. Both are passed by reference
  // and reduced in place.
  QImage other = big;
  CVyPerceptiveComparison comparison(CVyPerceptiveComparisonInput(&big, &other, defaults()));
  comparison.AdjustImageSizes(big, other);
  EXPECT_EQ(big.size(), QSize(2048, 2048));
  EXPECT_EQ(other.size(), QSize(2048, 2048));
  // Half the side length means a quarter of the pixels: (2048 / 4096)² = 0.25.
  EXPECT_DOUBLE_EQ(comparison.ResolutionMultiplier(), 0.25);
}
} // namespace
