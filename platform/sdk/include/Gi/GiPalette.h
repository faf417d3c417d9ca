#pragma once

#include "OdPlatform.h"

// A display colour packed as 0x00BBGGRR (red in the low byte).
using ODCOLORREF = OdUInt32;

inline ODCOLORREF ODRGB(OdUInt8 r, OdUInt8 g, OdUInt8 b)
{
  return static_cast<ODCOLORREF>(r) | (static_cast<ODCOLORREF>(g) << 8) | (static_cast<ODCOLORREF>(b) << 16);
}
inline OdUInt8 ODGETRED(ODCOLORREF c) { return static_cast<OdUInt8>(c & 0xff); }
inline OdUInt8 ODGETGREEN(ODCOLORREF c) { return static_cast<OdUInt8>((c >> 8) & 0xff); }
inline OdUInt8 ODGETBLUE(ODCOLORREF c) { return static_cast<OdUInt8>((c >> 16) & 0xff); }

// The standard 256-entry palette of colour indices for a background: entry 0 is the background
// itself, entry 7 the foreground that contrasts with it (black on light, white on dark), entries
// 1 to 255 the standard index colours. The table stays valid until the next call.
ODSDK_EXPORT const ODCOLORREF* odcmAcadPalette(ODCOLORREF background);
// The standard palette of a dark (black) and of a light (white) background.
ODSDK_EXPORT const ODCOLORREF* odcmAcadDarkPalette();
ODSDK_EXPORT const ODCOLORREF* odcmAcadLightPalette();
