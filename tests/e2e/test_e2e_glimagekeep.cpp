// A picture placed in a drawing is uploaded to the window's OpenGL context once: later frames
// (a wheel zoom) draw it from the textures its splitter kept, as the render trace says; closing
// the drawing frees the picture, which leaves the raster image cache, and the kept textures go.
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#include "checkerimagedrawing.h"
#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
bool isRed(QRgb p) { return qRed(p) > 200 && qRed(p) - qGreen(p) > 80 && qRed(p) - qBlue(p) > 80; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qBlue(p) - qRed(p) > 80 && qBlue(p) - qGreen(p) > 80; }
bool isGreen(QRgb p) { return qGreen(p) > 150 && qGreen(p) - qRed(p) > 80 && qGreen(p) - qBlue(p) > 80; }

class GLImageKeepTest : public ScreenRunTest, public ::testing::WithParamInterface<const char*>
{
protected:
  int count(const QString& pattern)
  {
    const QRegularExpression re(pattern);
    int n = 0;
    for (auto it = re.globalMatch(errors()); it.hasNext(); it.next())
      ++n;
    return n;
  }
  // Waits (at most 15 s) until the trace has more than `than` lines of the pattern.
  bool waitForMore(const QString& pattern, int than)
  {
    for (int waited = 0; waited <= 15000; waited += 250) {
      if (count(pattern) > than)
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
  static bool pictureShown(const QImage& s)
  {
    return boxOf(s, isRed).width() > 20 && boxOf(s, isBlue).width() > 20 && boxOf(s, isGreen).height() > 20;
  }
};

const QString kMade = QStringLiteral(R"(noru: texture splitter of image 64x64 made \(kept\))");
const QString kReused = QStringLiteral(R"(noru: texture splitter of image 64x64 reused \(1 textures made\))");
const QString kDeleted = QStringLiteral(R"(noru: texture splitter of image 64x64 deleted)");
const QString kLeft = QStringLiteral(R"(noru: raster image \d+ left the cache)");
} // namespace

TEST_P(GLImageKeepTest, APictureIsUploadedOnceAndItsTexturesGoWithTheDrawing)
{
  if (!screenReady())
    return;
  const QString profile = QString::fromLatin1(GetParam());
  const QString shot = QStringLiteral("glimagekeep-") + profile;
  makeDrawing(kMakeCheckerImageDrawing, QStringLiteral("image.dxf"));
  ASSERT_TRUE(startOnScreen(
    {QStringLiteral("-nologo"), QStringLiteral("-glprofile"), profile, QStringLiteral("image.dxf")}))
    << errors().toStdString();
  const QImage opened = waitForShot(shot + QStringLiteral("-open"), pictureShown);
  ASSERT_TRUE(pictureShown(opened)) << "no picture (screenshots/" << shot.toStdString() << "-open.png)\n"
                                    << errors().toStdString();
  ASSERT_EQ(count(kMade), 1) << errors().toStdString();

  // The wheel zooms: the next frames draw the picture from the kept splitter, uploading nothing.
  const int reused = count(kReused);
  const QRect picture = boxOf(opened, isRed).united(boxOf(opened, isBlue));
  xdotool({QStringLiteral("mousemove"), QString::number(picture.center().x()),
           QString::number(picture.center().y())});
  xdotool({QStringLiteral("click"), QStringLiteral("5")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  EXPECT_TRUE(waitForMore(kReused, reused)) << errors().toStdString();
  const QImage zoomed = waitForShot(shot + QStringLiteral("-zoomed"), [&](const QImage& s) {
    return pictureShown(s) && boxOf(s, isRed).united(boxOf(s, isBlue)).width() < picture.width() * 9 / 10;
  });
  EXPECT_LT(boxOf(zoomed, isRed).united(boxOf(zoomed, isBlue)).width(), picture.width() * 9 / 10)
    << "the zoom did not show (screenshots/" << shot.toStdString() << "-zoomed.png)";
  EXPECT_EQ(count(kMade), 1) << "uploaded again\n" << errors().toStdString();
  EXPECT_EQ(count(kDeleted), 0) << errors().toStdString();

  // Closing the drawing frees its picture: it leaves the cache and its splitter goes.
  const int left = count(kLeft);
  typeLine(QStringLiteral("_CLOSE"));
  EXPECT_TRUE(waitForMore(kLeft, left)) << errors().toStdString();
  EXPECT_TRUE(waitForMore(kDeleted, 0)) << errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Profiles, GLImageKeepTest, ::testing::Values("core", "comp"));
} // namespace noru::test
