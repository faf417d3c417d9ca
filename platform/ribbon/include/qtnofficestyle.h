#pragma once

#include "qtncommonstyle.h"

namespace Qtitan
{
// The kit's office look: a theme number and three switches that leave parts of the
// application to the native style. The stand-in stores them; drawing stays the base style's.
class RIBBON_EXPORT OfficeStyle : public CommonStyle
{
  Q_OBJECT

public:
  // The theme the application uses for its dark look.
  static constexpr int DarkTheme = 17;

  explicit OfficeStyle(QStyle* baseStyle = nullptr);
  ~OfficeStyle() override;

  int getTheme() const { return m_theme; }
  void setTheme(int theme) { m_theme = theme; }

  bool isDialogsIgnored() const { return m_dialogsIgnored; }
  void setDialogsIgnored(bool ignored) { m_dialogsIgnored = ignored; }
  bool isMDIWindowTitleIgnored() const { return m_mdiWindowTitleIgnored; }
  void setMDIWindowTitleIgnored(bool ignored) { m_mdiWindowTitleIgnored = ignored; }
  bool isScrollBarsIgnored() const { return m_scrollBarsIgnored; }
  void setScrollBarsIgnored(bool ignored) { m_scrollBarsIgnored = ignored; }

private:
  int m_theme = 0;
  bool m_dialogsIgnored = false;
  bool m_mdiWindowTitleIgnored = false;
  bool m_scrollBarsIgnored = false;
};
} // namespace Qtitan
