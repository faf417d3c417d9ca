#pragma once

#include "corekernel_export.h"

// The interface styles. Styles below 2 are light (light icons and colours), 2 and above dark.
// The hub stores the number the main window chose; the kernel only names them.
struct COREKERNEL_EXPORT CVyUIStyle
{
  enum UIStyle
  {
    kClassic = 0,
    kLight = 1,
    kDarkGrey = 2,
    kDark = 3,
  };

  static constexpr bool IsDark(int style) { return style >= kDarkGrey; }
};
