#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

#include "qtnribbonstyle.h"

namespace
{
QImage renderWith(QStyle* style)
{
  QPushButton button(QStringLiteral("Print"));
  button.setStyle(style);
  button.resize(120, 32);
  QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  button.render(&image);
  return image;
}
} // namespace

TEST(RibbonStyle, WidgetRendersThroughTheStyleAsFusionDrawsIt)
{
  Qtitan::RibbonStyle ribbon;
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));

  const QImage viaRibbon = renderWith(&ribbon);
  const QImage viaFusion = renderWith(fusion.get());

  // Something was painted: a transparent image would also compare equal.
  int painted = 0;
  for (int y = 0; y < viaRibbon.height(); ++y)
    for (int x = 0; x < viaRibbon.width(); ++x)
      painted += qAlpha(viaRibbon.pixel(x, y)) != 0;
  EXPECT_GT(painted, viaRibbon.width() * viaRibbon.height() / 2);
  EXPECT_EQ(viaRibbon, viaFusion);
}

TEST(RibbonStyle, ThemeAndSwitchesAreStored)
{
  Qtitan::RibbonStyle style;
  EXPECT_EQ(style.getTheme(), 0);
  EXPECT_FALSE(style.isDialogsIgnored());

  style.setTheme(Qtitan::OfficeStyle::DarkTheme);
  style.setDialogsIgnored(true);
  style.setMDIWindowTitleIgnored(true);
  style.setScrollBarsIgnored(false);

  EXPECT_EQ(style.getTheme(), 17);
  EXPECT_TRUE(style.isDialogsIgnored());
  EXPECT_TRUE(style.isMDIWindowTitleIgnored());
  EXPECT_FALSE(style.isScrollBarsIgnored());
}

TEST(RibbonStyle, DefaultStyleIsOneFusionStyle)
{
  QStyle* first = Qtitan::CommonStyle::defaultStyle();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName().compare(QStringLiteral("fusion"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(Qtitan::CommonStyle::defaultStyle(), first);
}

TEST(RibbonStyle, ApplicationStyleCanBeTheRibbonStyle)
{
  // The application installs the style globally; Qt then owns it.
  auto* style = new Qtitan::RibbonStyle;
  const QString previous = QApplication::style()->objectName();
  QApplication::setStyle(style);
  EXPECT_EQ(QApplication::style(), style);
  const QImage image = renderWith(QApplication::style());
  EXPECT_FALSE(image.isNull());
  QApplication::setStyle(QStyleFactory::create(previous));
}
