// The entries built by the program's own code reach their commands on an X server, with real
// clicks and keys (xdotool) and screenshots: the command window's Options... opens the options
// dialog, whose SAVETIME and crosshair size a restart keeps; the LWeight button's Settings...
// opens the lineweight dialog; the annotation popup's Scale list... adds a scale the popup then
// lists; Window > Tile Vertically shows two drawings side by side.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 2})
doc.modelspace().add_line((0, 10), (20, 10), dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

bool isYellow(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }

class SentCommandsScreenTest : public ScreenRunTest
{
protected:
  void settle(int ms = 600) { m_program.waitForFinished(ms); }
  void key(const QString& name)
  {
    xdotool({QStringLiteral("key"), name});
    settle(400);
  }
  void type(const QString& text)
  {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    settle(300);
  }
  void clickAt(const QPoint& p, const char* button = "1")
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    settle(300);
    xdotool({QStringLiteral("click"), QString::fromLatin1(button)});
    settle(700);
  }
  // The program's window of that title, waited for (at most 15 s); empty when it did not show.
  QString waitForWindow(const QString& title)
  {
    for (int waited = 0; waited < 15000; waited += 250) {
      const QString id = xscreen::windowNamed(title);
      if (!id.isEmpty())
        return id;
      settle(250);
    }
    return QString();
  }
  bool windowGone(const QString& title)
  {
    for (int waited = 0; waited < 10000; waited += 250) {
      if (xscreen::windowNamed(title).isEmpty())
        return true;
      settle(250);
    }
    return false;
  }
  // The main window's rectangle on the screen.
  QRect mainRect()
  {
    QProcess geometry;
    geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_main});
    geometry.waitForFinished(5000);
    const QString out = QString::fromUtf8(geometry.readAllStandardOutput());
    const auto value = [&](const char* name) {
      return QRegularExpression(QStringLiteral("%1=(\\d+)").arg(QLatin1String(name))).match(out).captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
  }
  bool open()
  {
    makeDrawing(kDrawing, QStringLiteral("lines.dxf"));
    if (!startOnScreen({QStringLiteral("-nologo"), QStringLiteral("lines.dxf")}))
      return false;
    const QImage shot = waitForShot(QStringLiteral("sent-open"), [](const QImage& s) { return boxOf(s, isYellow).width() > 40; });
    m_lines = boxOf(shot, isYellow);
    return m_lines.width() > 40;
  }
  // A batch run's answer to the LISP expression, printed as "ANSWER:value".
  QString answerOf(const QString& expression)
  {
    write(QStringLiteral("ask.scr"), QStringLiteral("(princ (strcat \"ANSWER:\" %1))\n_QUIT\n").arg(expression).toUtf8());
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("ask.scr"))}, options);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^ANSWER:([^\"\\n]*)"), QRegularExpression::MultilineOption).match(result.out);
    return m.hasMatch() ? m.captured(1) : result.out + result.err;
  }

  QRect m_lines;
};

// Where the status bar's buttons and the command window lie on the program's window of the
// screen the tests run on (1280 by 1024): their centres as fractions of the screen.
QPoint at(const QImage& shot, double x, double y) { return QPoint(int(shot.width() * x), int(shot.height() * y)); }
constexpr double kCommandWindow[] = {0.33, 0.915};
constexpr double kLWeightButton[] = {0.53, 0.985};
constexpr double kAnnotationButton[] = {0.745, 0.985};

// The command window's right-click Options...: the options dialog. A SAVETIME of 700 is refused
// (the dialog stays), 5 and a crosshair size of 12 are taken by OK; a later start answers both.
TEST_F(SentCommandsScreenTest, TheCommandWindowsOptionsOpenTheOptionsWhoseValuesARestartKeeps)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-options-before"), [](const QImage&) { return true; });
  clickAt(at(shot, kCommandWindow[0], kCommandWindow[1]), "3");
  // The menu's last entries: "Options...", "Drafting Options...".
  key(QStringLiteral("Up"));
  key(QStringLiteral("Up"));
  key(QStringLiteral("Return"));
  const QString dialog = waitForWindow(QStringLiteral("Options"));
  ASSERT_FALSE(dialog.isEmpty()) << "no options dialog\n" << errors().toStdString();
  waitForShot(QStringLiteral("sent-options-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("alt+o"));
  key(QStringLiteral("alt+m"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("700"));
  key(QStringLiteral("Return"));
  settle(1000);
  EXPECT_FALSE(xscreen::windowNamed(QStringLiteral("Options")).isEmpty()) << "a SAVETIME of 700 was taken";
  waitForShot(QStringLiteral("sent-options-refused"), [](const QImage&) { return true; });
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("5"));
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("alt+h"));
  key(QStringLiteral("ctrl+a"));
  type(QStringLiteral("12"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Options"))) << "OK left the dialog open";
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  quitWithoutSaving(QStringLiteral("sent-options-quit"));
  EXPECT_EQ(answerOf(QStringLiteral("(itoa (getvar \"SAVETIME\")) \",\" (itoa (getvar \"CURSORSIZE\"))")),
            QStringLiteral("5,12"));
}

// The LWeight button's right-click Settings...: the lineweight dialog, whose Display Lineweight
// (Alt+D) and OK set LWDISPLAY, which the saved drawing carries.
TEST_F(SentCommandsScreenTest, TheLineweightButtonsSettingsOpenTheLineweightDialog)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-lweight-before"), [](const QImage&) { return true; });
  clickAt(at(shot, kLWeightButton[0], kLWeightButton[1]), "3");
  key(QStringLiteral("Up"));
  key(QStringLiteral("Return"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Lineweight Settings")).isEmpty())
    << "no lineweight dialog\n" << errors().toStdString();
  waitForShot(QStringLiteral("sent-lweight-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("alt+d"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Lineweight Settings")));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  saveAs(QStringLiteral("lweight.dxf"));
  EXPECT_EQ(runEzdxf("import sys, ezdxf\nprint(ezdxf.readfile(sys.argv[1]).header.get('$LWDISPLAY'))\n",
                     {file(QStringLiteral("lweight.dxf"))}),
            QStringList{QStringLiteral("1")});
}

// The annotation popup's Scale list...: the scale list dialog; 1:25 added (Alt+A, its name, OK,
// OK) is in the drawing's list, and the popup opened again lists the scales (it grows by them).
TEST_F(SentCommandsScreenTest, TheAnnotationPopupsScaleListAddsAScaleThePopupLists)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  const QImage shot = waitForShot(QStringLiteral("sent-scales-before"), [](const QImage&) { return true; });
  const QPoint button = at(shot, kAnnotationButton[0], kAnnotationButton[1]);
  const auto popupHeight = [&] {
    for (int waited = 0; waited < 5000; waited += 250) {
      for (const QString& id : xscreen::windowsOfProcess(m_program.processId())) {
        if (id == m_main)
          continue;
        QProcess geometry;
        geometry.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        geometry.waitForFinished(5000);
        const QRegularExpressionMatch m =
          QRegularExpression(QStringLiteral("HEIGHT=(\\d+)")).match(QString::fromUtf8(geometry.readAllStandardOutput()));
        if (m.hasMatch())
          return m.captured(1).toInt();
      }
      settle(250);
    }
    return 0;
  };
  clickAt(button);
  const int before = popupHeight();
  ASSERT_GT(before, 0) << "no annotation popup";
  // From the bottom: the three switches, Display reference scales, Scale list...
  for (int i = 0; i < 5; ++i)
    key(QStringLiteral("Up"));
  key(QStringLiteral("Return"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Edit Drawing Scales")).isEmpty())
    << "no scale list dialog\n" << errors().toStdString();
  key(QStringLiteral("alt+a"));
  ASSERT_FALSE(waitForWindow(QStringLiteral("Add Scale")).isEmpty());
  type(QStringLiteral("1:25"));
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Add Scale")));
  waitForShot(QStringLiteral("sent-scales-dialog"), [](const QImage&) { return true; });
  key(QStringLiteral("Return"));
  ASSERT_TRUE(windowGone(QStringLiteral("Edit Drawing Scales")));
  clickAt(button);
  const int after = popupHeight();
  waitForShot(QStringLiteral("sent-scales-popup"), [](const QImage&) { return true; });
  EXPECT_GT(after, before + 100) << "the popup lists no more scales than before";
  key(QStringLiteral("Escape"));
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  saveAs(QStringLiteral("scales.dxf"));
  const QStringList scales = runEzdxf("import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "l = d.rootdict.get('ACAD_SCALELIST')\n"
                                      "names = [t.value for k, e in l.items() for s in e.xtags.subclasses for t in s "
                                      "if t.code == 300]\n"
                                      "print(' '.join(names))\n",
                                      {file(QStringLiteral("scales.dxf"))});
  ASSERT_EQ(scales.size(), 1) << scales.join('\n').toStdString();
  EXPECT_TRUE(scales[0].split(' ').contains(QStringLiteral("1:25"))) << scales[0].toStdString();
}

// Window > Tile Vertically with two drawings open: both are seen at once, side by side (the
// first's yellow lines on one half of the screen, the second's cyan ones on the other).
TEST_F(SentCommandsScreenTest, TileVerticallyShowsTwoDrawingsSideBySide)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(open()) << errors().toStdString();
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (20, 0), dxfattribs={'color': 4})
doc.modelspace().add_line((0, 10), (20, 10), dxfattribs={'color': 4})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("cyan.dxf"));
  typeLine(QStringLiteral("_SETVAR"));
  typeLine(QStringLiteral("FILEDIA"));
  typeLine(QStringLiteral("0"));
  typeLine(QStringLiteral("_OPEN"));
  typeLine(file(QStringLiteral("cyan.dxf")));
  const auto isCyan = [](QRgb p) { return qRed(p) < 80 && qGreen(p) > 200 && qBlue(p) > 200; };
  const QImage one = waitForShot(QStringLiteral("sent-tile-before"), [&](const QImage& s) { return boxOf(s, isCyan).width() > 40; });
  ASSERT_GT(boxOf(one, isCyan).width(), 40) << "the second drawing is not shown";
  EXPECT_TRUE(boxOf(one, isYellow).isEmpty()) << "the first drawing shows beside the second before tiling";
  key(QStringLiteral("alt+w"));
  key(QStringLiteral("t"));
  const QImage tiled = waitForShot(QStringLiteral("sent-tile-vertically"), [&](const QImage& s) {
    return !boxOf(s, isYellow).isEmpty() && !boxOf(s, isCyan).isEmpty();
  });
  const QRect yellow = boxOf(tiled, isYellow), cyan = boxOf(tiled, isCyan);
  ASSERT_FALSE(yellow.isEmpty()) << "screenshots/sent-tile-vertically.png";
  ASSERT_FALSE(cyan.isEmpty()) << "screenshots/sent-tile-vertically.png";
  EXPECT_TRUE(yellow.right() < cyan.left() || cyan.right() < yellow.left())
    << "not side by side: yellow " << yellow.x() << ".." << yellow.right() << ", cyan " << cyan.x() << ".." << cyan.right();
  quitWithoutSaving(QStringLiteral("sent-tile-quit"));
}
} // namespace
} // namespace noru::test
