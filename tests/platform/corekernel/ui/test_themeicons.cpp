/*
 * Checks the CVyUtils helpers behind the look of the user interface: numbered icons, theme
 * colours, icons loaded from a path, DPI scaling and the toolbar icon size. Icons are judged by
 * their rendered pixels, which needs a running QGuiApplication. The toolbar size outlives a single
 * call, so its test saves the value and restores it.
 */
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvyutils.h"

namespace
{
// A pixmap can have the right size and still be fully transparent, so this looks for a first pixel
// with non-zero alpha.
bool hasPaintedPixels(const QPixmap& pixmap)
{
  const QImage image = pixmap.toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0)
        return true;
  return false;
}
} // namespace

TEST(ThemeIcons, EveryListedIconExistsAtSixteenAndTwentyFour)
{
  const int ids[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,  12,
                     13, 26, 29, 35, 43, 58, 59, 61, 62, 78, 79, 138, 139};
  for (int id : ids)
    for (int size : {16, 24})
      for (bool flag : {false, true}) {
        // The trace names the failing combination, which the line number alone cannot do inside
        // three loops.
        SCOPED_TRACE(testing::Message() << "icon " << id << " at " << size << (flag ? " (flag)" : ""));
        const QIcon icon = CVyUtils::GetIcon(id, size, flag);
        ASSERT_FALSE(icon.isNull());
        // The exact size must be among the icon's own sizes, so an image of another size that Qt
        // would scale down does not pass.
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QPixmap pixmap = icon.pixmap(size, size);
        EXPECT_EQ(pixmap.size(), QSize(size, size));
        EXPECT_TRUE(hasPaintedPixels(pixmap));
      }
}

TEST(ThemeIcons, IconsDifferByIdAndComeFromTheCache)
{
  const QImage open = CVyUtils::GetIcon(2, 16).pixmap(16, 16).toImage();
  const QImage save = CVyUtils::GetIcon(4, 16).pixmap(16, 16).toImage();
  EXPECT_NE(open, save);
  // Icons built separately get different cache keys, so equal keys show that both calls share one
  // icon.
  EXPECT_EQ(CVyUtils::GetIcon(2, 16).cacheKey(), CVyUtils::GetIcon(2, 16).cacheKey());
}

TEST(ThemeIcons, UnknownIdOrSizeGivesANullIcon)
{
  EXPECT_TRUE(CVyUtils::GetIcon(14, 16).isNull());
  EXPECT_TRUE(CVyUtils::GetIcon(-1, 16).isNull());
  // Id 2 is valid at size 16, so only the size can make this one null.
  EXPECT_TRUE(CVyUtils::GetIcon(2, 0).isNull());
}

TEST(ThemeIcons, ColourRolesOfTheThemeTable)
{
  for (int role : {0, 1, 2, 3, 7, 8})
    EXPECT_TRUE(CVyUtils::GetQuintarColor(role).isValid()) << "role " << role;
  for (int role : {-1, 4, 5, 6, 9})
    EXPECT_FALSE(CVyUtils::GetQuintarColor(role).isValid()) << "role " << role;
  // Text must stand out on the background.
  EXPECT_GT(CVyUtils::GetQuintarColor(7).lightness() - CVyUtils::GetQuintarColor(0).lightness(), 100);
}

TEST(ThemeIcons, KeywordColoursAreDistinctHtmlColours)
{
  EXPECT_TRUE(QColor::isValidColor(CVyUtils::getKwdOptionColor()));
  EXPECT_TRUE(QColor::isValidColor(CVyUtils::getKwdDefaultColor()));
  EXPECT_NE(CVyUtils::getKwdOptionColor(), CVyUtils::getKwdDefaultColor());
  EXPECT_FALSE(CVyUtils::getBaseString(3).isEmpty());
  EXPECT_TRUE(CVyUtils::getBaseString(4).isEmpty());
}

TEST(ThemeIcons, ResourceIconsLoadAtTheAskedSize)
{
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("tick.svg"));
  QFile file(svg);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><rect width='64' height='64' "
             "fill='#ff0000'/></svg>");
  file.close();

  const QIcon icon = CVyUtils::LoadIconFromResource(svg, 16);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
  // The whole drawing is red, and the centre pixel stays clear of edges where scaling could blend
  // the colour.
  EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

  EXPECT_TRUE(CVyUtils::LoadIconFromResource(dir.filePath(QStringLiteral("missing.svg")), 16).isNull());
  EXPECT_TRUE(CVyUtils::LoadIconFromResource(QString(), 16).isNull());
}

TEST(ThemeIcons, ScreenAndScaling)
{
  const double factor = CVyUtils::dpiFactor();
  EXPECT_GT(factor, 0.0);
  // The integer form cuts off the fraction: a factor of 1.333 turns 200 into 266, not 267. The
  // double form below keeps it.
  EXPECT_EQ(CVyUtils::dpiScaled(200), static_cast<int>(200 * factor));
  EXPECT_DOUBLE_EQ(CVyUtils::dpiScaled(2.5), 2.5 * factor);

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_TRUE(CVyUtils::isPointOnVisibleScreen(screen.center()));
  // The large offset also clears other screens that may lie next to the primary one.
  EXPECT_FALSE(CVyUtils::isPointOnVisibleScreen(screen.bottomRight() + QPoint(50000, 50000)));
}

TEST(ThemeIcons, ToolbarIconSizeFollowsTheUIManager)
{
  const int before = CVyUtils::GetToolbarsIconSize();
  EXPECT_EQ(before, 16);
  CVyUtils::SetToolbarsIconSize(24);
  EXPECT_EQ(CVyUtils::GetToolbarsIconSize(), 24);
  CVyUtils::SetToolbarsIconSize(0); // no profile: ignored
  EXPECT_EQ(CVyUtils::GetToolbarsIconSize(), 24);
  // Other tests, and a repeated run of this one, expect to start from the old size.
  CVyUtils::SetToolbarsIconSize(before);
}
