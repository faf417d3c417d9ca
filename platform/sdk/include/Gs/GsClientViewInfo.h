#pragma once

#include "DbObjectId.h"

// What a client tells the graphics system about a view it draws: the viewport object it shows
// (null for a view without one).
struct OdGsClientViewInfo
{
  OdDbObjectId viewportObjectId;
};
