// The main window and a floated toolbar kept exactly across starts of noru on an X server without
// a window manager (the screen tests' own Xvfb): the window's inside where it was, not a title
// bar's height lower at each start, and the floated toolbar at its place with every button,
// checked by xwininfo and by the picture of the screen.
#include <map>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include "profilesettings.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// The Standard toolbar of the shipped interface, as the profile keeps its records.
const QString kStandardKey =
  QStringLiteral("window/toolbars/{6f1c2a4e-8b3d-4e57-9a10-2c7d5e9b4f01}_{0b7e4f0a-6c21-4d8e-b3a5-1f9c2e7d6b10}/");
// Its buttons: New, Open, Save, Undo, Redo and four zooms.
constexpr int kStandardButtons = 9;

// X's own idea of a window's place and size.
QRect xwininfo(const QString& window)
{
  QProcess process;
  process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
  process.waitForFinished(5000);
  const QString out = QString::fromLatin1(process.readAllStandardOutput());
  auto field = [&](const char* name) {
    const QRegularExpression line(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
    return line.match(out).captured(1).toInt();
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

// The button pictures across a toolbar: runs of at least twelve columns whose middle rows differ
// from the toolbar's own colour, with a gap of at least two columns between them (the handle,
// the separators, the extension arrow and the close box are narrower).
int picturesAcross(const QImage& shot, const QRect& bar)
{
  // The toolbar's colour: the commonest along its middle row.
  std::map<QRgb, int> counts;
  for (int x = bar.left(); x <= bar.right(); ++x)
    ++counts[shot.pixel(x, bar.center().y())];
  QRgb background = 0;
  int most = 0;
  for (const auto& entry : counts)
    if (entry.second > most) {
      most = entry.second;
      background = entry.first;
    }
  int pictures = 0;
  int run = 0;
  int gap = 2;
  for (int x = bar.left() + 1; x < bar.right(); ++x) {
    bool ink = false;
    for (int y = bar.top() + bar.height() / 4; y <= bar.bottom() - bar.height() / 4 && !ink; ++y) {
      const QRgb p = shot.pixel(x, y);
      ink = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
              std::abs(qBlue(p) - qBlue(background)) > 60;
    }
    if (ink) {
      run = gap >= 2 ? 1 : run + gap + 1;
      gap = 0;
      continue;
    }
    if (++gap == 2 && run >= 12)
      ++pictures;
  }
  return pictures + (gap < 2 && run >= 12 ? 1 : 0);
}

class WindowRestartsScreenTest : public ScreenRunTest
{
protected:
  QString appData() const { return file(QStringLiteral("appdata")); }
  // One start: the main window shown, its geometry and the floated toolbar's window (empty
  // when none shows), then _QUIT typed and the end awaited.
  void oneStart(const QString& name, QRect& main, QRect& toolbar, int& pictures)
  {
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
    m_program.waitForFinished(3000);
    main = xwininfo(m_main);
    const QString bar = xscreen::windowNamed(QStringLiteral("^Standard$"));
    toolbar = bar.isEmpty() ? QRect() : xwininfo(bar);
    const QImage shot = xscreen::grab(m_shots, name);
    pictures = toolbar.isValid() ? picturesAcross(shot, toolbar) : 0;
    typeLine(QStringLiteral("_QUIT"));
    if (m_program.state() != QProcess::NotRunning)
      ASSERT_TRUE(m_program.waitForFinished(30000)) << errors().toStdString();
    EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  }
  // The Standard toolbar floated at the place given, as a user leaves it.
  void floatStandard(const QPoint& at)
  {
    const QString path = profileFileIn(appData());
    ASSERT_FALSE(path.isEmpty());
    QSettings::SettingsMap map;
    {
      QFile in(path);
      ASSERT_TRUE(in.open(QIODevice::ReadOnly));
      ASSERT_TRUE(CVySettingsImpl::ReadXmlFile(in, map));
    }
    bool found = false;
    for (auto it = map.begin(); it != map.end(); ++it) {
      if (it.key().compare(kStandardKey + QStringLiteral("floating"), Qt::CaseInsensitive) == 0) {
        it.value() = true;
        found = true;
      } else if (it.key().compare(kStandardKey + QStringLiteral("position"), Qt::CaseInsensitive) == 0) {
        it.value() = QStringLiteral("%1;%2").arg(at.x()).arg(at.y());
      }
    }
    ASSERT_TRUE(found) << "no record of the Standard toolbar in " << path.toStdString();
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(CVySettingsImpl::WriteXmlFile(out, map));
  }
};
} // namespace

TEST_F(WindowRestartsScreenTest, TheWindowAndAFloatedToolbarComeBackExactlyAtEachStart)
{
  if (!screenReady())
    return;
  QRect first, toolbar;
  int pictures = 0;
  ASSERT_NO_FATAL_FAILURE(oneStart(QStringLiteral("restarts-0"), first, toolbar, pictures));
  ASSERT_TRUE(first.isValid());
  ASSERT_NO_FATAL_FAILURE(floatStandard(QPoint(300, 400)));
  QRect floated;
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE(start);
    QRect main;
    ASSERT_NO_FATAL_FAILURE(oneStart(QStringLiteral("restarts-%1").arg(start), main, toolbar, pictures));
    EXPECT_EQ(main, first) << "the window moved or changed its size";
    ASSERT_TRUE(toolbar.isValid()) << "the floated toolbar is not shown";
    EXPECT_EQ(toolbar.topLeft(), QPoint(300, 400));
    if (start == 1)
      floated = toolbar;
    EXPECT_EQ(toolbar, floated);
    // Every button's picture shows, not an extension arrow in place of the last ones.
    EXPECT_EQ(pictures, kStandardButtons) << "toolbar " << toolbar.width() << "x" << toolbar.height();
  }
}
} // namespace noru::test
