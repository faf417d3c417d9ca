#pragma once

#include <QProxyStyle>

// The look of the sheet tabs: slanted tabs hanging below the drawing, the current tab's label
// bold, the tabs of the multi-selection filled lighter, no frame and no base line. The variants
// differ only in the palette they give a tab bar for the colour theme; the sheet tab bar uses
// the macOS variant.
class CVyTabBarCommonStyle : public QProxyStyle
{
  Q_OBJECT

public:
  CVyTabBarCommonStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;

  void drawTabBarShape(const QStyleOption* option, QPainter* painter) const;
  void drawTabBarLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
  void expandTabBarTabWidth(const QStyleOption* option, const QWidget* widget, int& width) const;

  // The outline of a tab of the given size, relative to its top-left corner.
  static QPolygon TabOutline(int width, int height);
  // The theme of the services hub (0 without one); 0 and 1 are the light themes.
  static int Theme();
};

class CVyTabBarWinStyle : public CVyTabBarCommonStyle
{
  Q_OBJECT

public:
  using QProxyStyle::polish;
  void polish(QWidget* widget) override;
};

class CVyTabBarLinuxStyle : public CVyTabBarCommonStyle
{
  Q_OBJECT

public:
  using QProxyStyle::polish;
  void polish(QWidget* widget) override;
};

class CVyTabBarMacStyle : public CVyTabBarCommonStyle
{
  Q_OBJECT

public:
  using QProxyStyle::polish;
  void polish(QWidget* widget) override;
};
