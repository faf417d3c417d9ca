#pragma once

#include <QImage>
#include <QString>

#include "cvyperceptivecomparisondata.h"
#include "moduleservices/cvycolorstorage.h"

// Decides whether a comparison picture shows what a reference picture shows, the way a viewer
// would: differences weighted by strength, blurred, measured over shrinking scales and, on a
// uniform background, split into the object and the rest.
class CVyPerceptiveComparison
{
public:
  using ColorImage = CVyColorStorage::ColorImage;
  using GrayImage8 = CVyColorStorage::GrayImage8;
  using GrayImage16 = CVyColorStorage::GrayImage16;
  using Rgba = CVyColorStorage::Rgba;

  static constexpr int imageSizeLimit = 2048;
  static constexpr int structuralImageSizeLimit = 512;
  static constexpr double tinyObjectCoverageClip = 0.0001;
  // The pictures are too small for even one step: nothing was measured, the figures are neutral
  // (similarities 1, slope 0) and the verdict is 0.
  static constexpr int kStatusTooSmall = 6;
  static int debugLevel;
  static int nTestRun;

  explicit CVyPerceptiveComparison(const CVyPerceptiveComparisonInput& input);
  CVyPerceptiveComparison();

  bool Run(CVyPerceptiveComparisonOutput* output);
  void Finish(CVyPerceptiveComparisonOutput* output);
  double ComputeVerdict(const CVyPerceptiveComparisonOutput* output) const;
  double ComputeObjectCoverage(QImage& reference);
  void CreateMask(const ColorImage& picture, GrayImage8& mask) const;
  void ClampMask(GrayImage8& mask) const;
  void AdjustImageFormats(QImage& reference, QImage& comparison) const;
  QImage AdjustImageFormat(QImage& picture) const;
  bool IsGoodFormat(QImage& picture) const;
  bool IsGoodFormat(ColorImage&) const { return true; }
  void AdjustImageSizes(QImage& reference, QImage& comparison);
  bool Step(CVyPerceptiveComparisonOutput* output, int step, ColorImage& reference, ColorImage& comparison,
            const GrayImage8& referenceMask, ColorImage& accumulated, Rgba& meanDifference, Rgba& inside,
            Rgba& outside);
  void ComputeStructuralDiff(const ColorImage& difference, const GrayImage8& mask, Rgba& inside, Rgba& outside);
  static QImage Scale(const QImage& picture, double f);
  static ColorImage Scale(const ColorImage& picture, double f);

  // The three piecewise-linear maps of the verdict.
  static double SimSlopeFactor(double similarity);
  static double SlopeFactor(double slope);
  static double OutsideSimFactor(double outsideSimilarity);

  int BlurRadius() const { return m_blurRadius; }
  double ResolutionMultiplier() const { return m_resolutionMultiplier; }

private:
  CVyPerceptiveComparisonInput m_input;
  Rgba m_backgroundColor;
  int m_blurRadius = 1;
  double m_objectCoverage = 1.0;
  double m_resolutionMultiplier = 1.0;
};

// Runs the comparison with the default settings on two picture files.
bool RunScalingTestBenchWith(const QString& referencePath, const QString& comparisonPath, QImage& meanDifference,
                             QImage& normalizedMeanDifference, QImage& firstStepDifference);
