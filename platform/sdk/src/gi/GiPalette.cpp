/*
 * Builds 256-entry colour tables in which index 0 is the background and index 7 contrasts with it.
 * The dark and light tables are filled once and shared, while odcmAcadPalette fills one for the
 * given background at every call.
 */
#include "Gi/GiPalette.h"

#include <array>

#include "CmColor.h"

namespace
{
using Palette = std::array<ODCOLORREF, 256>;

void fill(Palette& palette, ODCOLORREF background)
{
  for (int i = 1; i < 256; ++i) {
    const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i));
    palette[i] =
      ODRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8), static_cast<OdUInt8>(rgb));
  }
  palette[0] = background;
  // Index 7 is the colour that stays visible on the background.
  const int luminance =
    (299 * ODGETRED(background) + 587 * ODGETGREEN(background) + 114 * ODGETBLUE(background)) / 1000;
  // Comes after the loop, which has put the ordinary colour 7 here.
  palette[7] = luminance > 127 ? ODRGB(0, 0, 0) : ODRGB(255, 255, 255);
}

const Palette& fixed(ODCOLORREF background)
{
  static Palette dark, light;
  static const bool filled = [] {
    fill(dark, ODRGB(0, 0, 0));
    fill(light, ODRGB(255, 255, 255));
    return true;
  }();
  (void)filled;
  return background == ODRGB(0, 0, 0) ? dark : light;
}
} // namespace

const ODCOLORREF* odcmAcadPalette(ODCOLORREF background)
{
  // One table per thread: the returned pointer keeps its colours until the thread's next call
  // overwrites them.
  thread_local Palette palette;
  fill(palette, background);
  return palette.data();
}

const ODCOLORREF* odcmAcadDarkPalette() { return fixed(ODRGB(0, 0, 0)).data(); }

const ODCOLORREF* odcmAcadLightPalette() { return fixed(ODRGB(255, 255, 255)).data(); }
