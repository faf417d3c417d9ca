#pragma once

#include "commandbase_export.h"

class CVyView;
class OdDbDatabase;

// The drawing grid of a view.
class COMMANDBASE_EXPORT CVyGridTracker
{
public:
  // Grid lines closer than this many pixels are not drawn; the user is told instead.
  static constexpr double kMinimumSpacingPixels = 3.0;

  // Whether the grid of the drawing (GRIDUNIT, or SNAPUNIT for a zero spacing) would be closer
  // than the minimum spacing in the view. A null drawing is the active document's. A view
  // without a device size, or no drawing, is never too dense.
  static bool IsGridTooDense(const CVyView* view, OdDbDatabase* database = nullptr);
};
