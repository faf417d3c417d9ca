// Two drawings opened by a user on an X server, with real keys: each start argument opens one,
// Ctrl+Tab makes the other current (the title bar names it), a change marks the current one only,
// and a save under another name gives its new name; ezdxf reads what each file holds. The "+"
// beside the tabs makes a new drawing.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
const char* const kOneLine = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (10, 0))
doc.saveas(sys.argv[1])
print('made')
)";

// One row per LINE: "LINE x1,y1 x2,y2".
const char* const kLines = R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):
    print('LINE %g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))
)";

class DrawingSwitchScreenTest : public ScreenRunTest
{
protected:
  // Whether the main window's title is exactly this within 15 s.
  bool titleIs(const QString& title)
  {
    const QString name = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    for (int i = 0; i < 60; ++i) {
      if (!xscreen::windowNamed(name).isEmpty())
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
  void switchDrawing()
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Tab")});
    m_program.waitForFinished(300);
  }
};

TEST_F(DrawingSwitchScreenTest, ControlTabSwitchesTheCurrentDrawingAndTheTitleFollowsChangesAndSaves)
{
  if (!screenReady())
    return;
  makeDrawing(kOneLine, QStringLiteral("first.dxf"));
  makeDrawing(kOneLine, QStringLiteral("second.dxf"));
  ASSERT_TRUE(
    startOnScreen({QStringLiteral("-nologo"), QStringLiteral("first.dxf"), QStringLiteral("second.dxf")}))
    << errors().toStdString();
  // The last one opened is current.
  ASSERT_TRUE(titleIs(QStringLiteral("noru - [second.dxf]"))) << errors().toStdString();
  switchDrawing();
  ASSERT_TRUE(titleIs(QStringLiteral("noru - [first.dxf]"))) << errors().toStdString();

  // Typed commands go to the current drawing: only it is marked as changed.
  for (const char* typed : {"_LINE", "0,5", "10,5", ""})
    typeLine(QString::fromLatin1(typed));
  EXPECT_TRUE(titleIs(QStringLiteral("noru - [first.dxf*]"))) << errors().toStdString();
  saveAs(QStringLiteral("renamed.dxf"));
  EXPECT_TRUE(titleIs(QStringLiteral("noru - [renamed.dxf]"))) << errors().toStdString();
  switchDrawing();
  EXPECT_TRUE(titleIs(QStringLiteral("noru - [second.dxf]"))) << "the other drawing, unchanged\n"
                                                              << errors().toStdString();
  quitWithoutSaving(QStringLiteral("drawingswitch-quit"));

  EXPECT_EQ(runEzdxf(kLines, {file(QStringLiteral("renamed.dxf"))}),
            (QStringList{QStringLiteral("LINE 0,0 10,0"), QStringLiteral("LINE 0,5 10,5")}));
  for (const char* kept : {"first.dxf", "second.dxf"})
    EXPECT_EQ(runEzdxf(kLines, {file(QString::fromLatin1(kept))}),
              QStringList{QStringLiteral("LINE 0,0 10,0")})
      << kept;
}
// The "+" beside the document tabs makes a new drawing, which becomes current; Ctrl+Tab goes back.
TEST_F(DrawingSwitchScreenTest, ThePlusBesideTheTabsMakesANewDrawing)
{
  if (!screenReady())
    return;
  makeDrawing(kOneLine, QStringLiteral("first.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("first.dxf")}))
    << errors().toStdString();
  ASSERT_TRUE(titleIs(QStringLiteral("noru - [first.dxf]"))) << errors().toStdString();
  // The button beside the one tab on the 1280x1024 screen of the screen tests.
  movePointer(QPoint(221, 73));
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  bool made = false;
  for (int i = 0; i < 60 && !made; ++i) {
    made = !xscreen::windowNamed(QStringLiteral("^noru - \\[Drawing[0-9]+\\.dwg\\]$")).isEmpty();
    m_program.waitForFinished(250);
  }
  xscreen::grab(m_shots, QStringLiteral("drawingswitch-plus"));
  EXPECT_TRUE(made) << "screenshots/drawingswitch-plus.png\n" << errors().toStdString();
  switchDrawing();
  EXPECT_TRUE(titleIs(QStringLiteral("noru - [first.dxf]"))) << errors().toStdString();
  ASSERT_TRUE(focusCommandLine());
  quitWithoutSaving(QStringLiteral("drawingswitch-plus-quit"));
}
} // namespace
} // namespace noru::test
