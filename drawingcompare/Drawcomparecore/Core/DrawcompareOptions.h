#pragma once

#include <functional>
#include <vector>

#include "OdString.h"
#include "OdaCommon.h"
#include "Drawcomparecore/Core/DrawcompareFileResolver.h"
#include "Drawcomparecore/Core/drawcomparecore_export.h"

class OdDbDatabase;

// One comparison request, handed by value from the caller to the engine; the engine keeps a copy
// of the last one (see CDrawcompareCache::Update). Colours are 24-bit RGB, red in the lowest byte.
class DRAWCOMPARECORE_EXPORT CDrawcompareOptions
{
public:
  // The outcome of a run; the same value is the processor's run state.
  enum Result
  {
    None = 0,
    Succeeded = 1, // completed, or nothing needed computing
    Failed = 2,    // a stage failed; its message has been shown
    Aborted = 3    // a stage saw the host's abort request
  };

  // Packs a colour the way every colour field holds it.
  static constexpr OdUInt32 Rgb(OdUInt32 red, OdUInt32 green, OdUInt32 blue)
  {
    return red + 256 * green + 65536 * blue;
  }

  CDrawcompareOptions() = default;
  CDrawcompareOptions(const CDrawcompareOptions&) = default;
  CDrawcompareOptions& operator=(const CDrawcompareOptions&) = default;
  CDrawcompareOptions(CDrawcompareOptions&& other) noexcept;
  // Moves the resolver and the callbacks (the source's callbacks are left empty) and copies
  // every other field.
  CDrawcompareOptions& operator=(CDrawcompareOptions&& other) noexcept;

  // The current drawing, not owned; while null the host is never asked to prepare it.
  OdDbDatabase* database = nullptr;
  CDrawcompareFileResolver referenceFile;
  // Where the result drawing is written at the end of a successful run; empty: no export.
  OdString exportFileName;
  // Drop everything held, both drawings included, and read them again.
  bool reload = false;
  // Not displayed: no preview is activated, and unless exporting nothing is computed.
  bool hidden = false;
  bool showReference = true;
  OdUInt32 referenceColor = Rgb(255, 0, 0);
  bool showCurrent = true;
  OdUInt32 currentColor = Rgb(0, 165, 0);
  bool showCommon = true;
  OdUInt32 commonColor = Rgb(64, 64, 64);
  // The current drawing's side goes into the difference preview first.
  bool currentInFront = true;
  bool showClouds = true;
  OdUInt32 cloudColor = Rgb(255, 69, 0);
  OdInt32 cloudMargin = 5;
  // Clouds follow a polygon around the differences; false: rectangles.
  bool polygonClouds = false;
  // Each called once when the run ends, with its result.
  std::vector<std::function<void(Result)>> callbacks;
  bool ignoreHatch = false;
  bool ignoreText = false;
  // The level differences are reported at: 0 whole entities, 1 entities, 2 primitives.
  OdInt32 explosion = 1;
};
