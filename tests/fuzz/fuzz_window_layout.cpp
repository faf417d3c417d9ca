// The older main-window layout of a profile (a Qt main-window state blob) on any bytes: taken in
// part or refused, never a crash, a deep recursion or a sanitizer finding; the toolbars it takes
// stand in one of the four areas.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "mainwindow/cvymainwindowlayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  QByteArray blob(reinterpret_cast<const char*>(data), static_cast<int>(size));
  CVyMainWindowLayout layout(CVyMainWindowLayout::DocumentLayout);
  layout.loadOldLayout(blob);
  for (const auto& entry : layout.toolBarsState()) {
    const int area = entry.second.area;
    if (area != 1 && area != 2 && area != 4 && area != 8)
      std::abort();
  }
  return 0;
}
