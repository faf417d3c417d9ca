/*
 * Moves a request by hand, field by field. The move constructor starts from the default values and
 * relies on the assignment, so a field added to the class must be added there too, or a moved
 * request silently keeps the default.
 */
#include "DrawcompareOptions.h"

CDrawcompareOptions::CDrawcompareOptions(CDrawcompareOptions&& other) noexcept { *this = std::move(other); }

CDrawcompareOptions& CDrawcompareOptions::operator=(CDrawcompareOptions&& other) noexcept
{
  if (this == &other)
    return *this;
  database = other.database;
  referenceFile = std::move(other.referenceFile);
  exportFileName = other.exportFileName;
  reload = other.reload;
  hidden = other.hidden;
  showReference = other.showReference;
  referenceColor = other.referenceColor;
  showCurrent = other.showCurrent;
  currentColor = other.currentColor;
  showCommon = other.showCommon;
  commonColor = other.commonColor;
  currentInFront = other.currentInFront;
  showClouds = other.showClouds;
  cloudColor = other.cloudColor;
  cloudMargin = other.cloudMargin;
  polygonClouds = other.polygonClouds;
  callbacks = std::move(other.callbacks);
  // Makes sure the source cannot report a result to the same callbacks again.
  other.callbacks.clear();
  ignoreHatch = other.ignoreHatch;
  ignoreText = other.ignoreText;
  explosion = other.explosion;
  return *this;
}
