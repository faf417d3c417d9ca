#pragma once

#include <cstdint>

#include "cvycolorpixel.h"

class QImage;

// The settings of a perceptual picture comparison.
struct CVyPerceptiveComparisonMethodInput
{
  double stepFactor = 0.25;
  double minScale = 0.0001;
  double coverageWeight = 1.0;
  double relativeBlur = 0.002;
  double maskDiffThreshold = 127.0;
  double diffSumThreshold = 127.0;
  std::int32_t maxWorkingSize = 512;
  std::int32_t minStepSize = 8;
  std::uint32_t background = 0;
  bool skipCoverage = false;
  bool objectDetection = true;
  bool compareAlpha = false;

  CVyPerceptiveComparisonMethodInput() = default;
  // The four reals come as the weight of the coverage, the step factor, the relative blur and the
  // least scale, so that the step factor lies strictly between 0 and 1 and the least scale below it.
  CVyPerceptiveComparisonMethodInput(double coverage, double step, double blur, double scale,
                                     std::int32_t workingSize, std::int32_t stepSize, double maskThreshold,
                                     double sumThreshold)
    : stepFactor(step), minScale(scale), coverageWeight(coverage), relativeBlur(blur),
      maskDiffThreshold(maskThreshold), diffSumThreshold(sumThreshold), maxWorkingSize(workingSize),
      minStepSize(stepSize)
  {
  }
};

// Two pictures to compare, not owned.
struct CVyPerceptiveComparisonInput : CVyPerceptiveComparisonMethodInput
{
  const QImage* reference = nullptr;
  const QImage* comparison = nullptr;

  CVyPerceptiveComparisonInput() = default;
  CVyPerceptiveComparisonInput(const QImage* ref, const QImage* cmp,
                               const CVyPerceptiveComparisonMethodInput& settings)
    : CVyPerceptiveComparisonMethodInput(settings), reference(ref), comparison(cmp)
  {
  }
};

// The results; a picture slot that is null is not wanted, else the caller's picture is replaced.
struct CVyPerceptiveComparisonMethodOutput
{
  using Rgba = CVyColorStorage::TRgba<float, float>;
  QImage* accumulatedRGBA = nullptr;
  QImage* accumulatedRGB = nullptr;
  QImage* accumulatedNormalizedRGBA = nullptr;
  QImage* accumulatedNormalizedRGB = nullptr;
  QImage* firstStepAbsRGBA = nullptr;
  QImage* firstStepAbsRGB = nullptr;
  QImage* firstStepNormalizedRGBA = nullptr;
  QImage* firstStepNormalizedRGB = nullptr;
  QImage* maskDifference = nullptr;
  double coverage = 0;
  double similarity = 0;
  double insideSimilarity = 0;
  double outsideSimilarity = 0;
  double slope = 0;
  double verdict = 0;
  double maxMaskDifference = 0;
  Rgba differenceSum;
  Rgba differenceMean;
  Rgba background;
  bool objectDetection = false;
  std::int32_t status = 0;

  CVyPerceptiveComparisonMethodOutput() = default;
  CVyPerceptiveComparisonMethodOutput(QImage* s1, QImage* s2, QImage* s3, QImage* s4, QImage* s5, QImage* s6,
                                      QImage* s7, QImage* s8, QImage* s9)
    : accumulatedRGBA(s1), accumulatedRGB(s2), accumulatedNormalizedRGBA(s3), accumulatedNormalizedRGB(s4),
      firstStepAbsRGBA(s5), firstStepAbsRGB(s6), firstStepNormalizedRGBA(s7), firstStepNormalizedRGB(s8),
      maskDifference(s9)
  {
  }
};
using CVyPerceptiveComparisonOutput = CVyPerceptiveComparisonMethodOutput;
