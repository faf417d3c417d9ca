// Undo, redo and scripts in the program's window as a user meets them: U takes the line just drawn
// off the screen, REDO brings it back, also after the prompts the command window printed in
// between, and the drawing saved afterwards holds it; Escape stops a long start-up script, whose
// lines the window shows as they run; a drawing handed to the window while it is open there
// already is the one drawing, not a second copy. The screen is read back as pixels: the drawing's lines
// are white on the black drawing area.
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
bool isInk(QRgb p) { return (p & 0xffffff) == 0xffffff; }

bool isPaper(QRgb p) { return (p & 0xffffff) == 0; }

// The white inside the drawing area: the rows and columns that are mostly black.
int inkOf(const QImage& shot)
{
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = 0; y < shot.height(); ++y) {
    int paper = 0;
    for (int x = 0; x < shot.width(); ++x)
      paper += isPaper(shot.pixel(x, y)) ? 1 : 0;
    if (paper * 3 > shot.width()) {
      top = top < 0 ? y : top;
      bottom = y;
    }
  }
  if (top < 0)
    return 0;
  for (int x = 0; x < shot.width(); ++x) {
    int paper = 0;
    for (int y = top; y <= bottom; ++y)
      paper += isPaper(shot.pixel(x, y)) ? 1 : 0;
    if (paper * 2 > bottom - top + 1) {
      left = left < 0 ? x : left;
      right = x;
    }
  }
  int count = 0;
  for (int y = top + 2; y <= bottom - 2; ++y)
    for (int x = left + 2; x <= right - 2; ++x)
      count += isInk(shot.pixel(x, y)) ? 1 : 0;
  return count;
}

class UndoRedoScreenTest : public ScreenRunTest
{
protected:
  // A shot once the white on screen has settled where wanted says.
  int settledInk(const QString& name, const std::function<bool(int)>& wanted)
  {
    int ink = 0;
    waitForShot(name, [&](const QImage& shot) {
      ink = inkOf(shot);
      return wanted(ink);
    });
    return ink;
  }

  // In the window started: a line drawn, U, REDO, U and the Redo button, each seen on the
  // screen; the drawing saved at the end holds the line.
  void undoAndRedo(const QString& device)
  {
    const int before = settledInk(device + QStringLiteral("-undoredo-empty"), [](int) { return true; });

    typeLine(QStringLiteral("_LINE"));
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("100,60"));
    typeLine(QString());
    // The line across the view: at least a few dozen white pixels more.
    const int drawn = settledInk(device + QStringLiteral("-undoredo-drawn"), [&](int ink) { return ink > before + 40; });
    ASSERT_GT(drawn, before + 40) << "the line was not drawn";

    typeLine(QStringLiteral("_U"));
    const int undone = settledInk(device + QStringLiteral("-undoredo-undone"), [&](int ink) { return ink < drawn - 30; });
    EXPECT_LT(undone, drawn - 30) << "the undone line is still drawn";

    typeLine(QStringLiteral("_REDO"));
    const int redone = settledInk(device + QStringLiteral("-undoredo-redone"), [&](int ink) { return ink > drawn - 10; });
    EXPECT_GT(redone, drawn - 10) << "the line did not come back";

    // The same with the Redo button of the standard toolbar, after the undo's prompts.
    typeLine(QStringLiteral("_U"));
    settledInk(device + QStringLiteral("-undoredo-undone-again"), [&](int ink) { return ink < drawn - 30; });
    // Its place in the main window: the fifth button of the standard toolbar.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_main, QStringLiteral("149"),
             QStringLiteral("39"), QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    const int buttoned =
      settledInk(device + QStringLiteral("-undoredo-redone-button"), [&](int ink) { return ink > drawn - 10; });
    EXPECT_GT(buttoned, drawn - 10) << "the Redo button did not bring the line back";

    typeLine(QStringLiteral("_SAVEAS"));
    typeLine(QStringLiteral("DXF"));
    typeLine(QStringLiteral("2018"));
    typeLine(file(device + QStringLiteral(".dxf")));
    // Until the file is there whole.
    QStringList facts;
    for (int waited = 0; waited < 15000 && !facts.contains(QStringLiteral("LINE 0,0 100,60")); waited += 250) {
      m_program.waitForFinished(250);
      if (QFileInfo::exists(file(device + QStringLiteral(".dxf"))))
        facts = ezdxfFacts(file(device + QStringLiteral(".dxf")));
    }
    EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 100,60"))) << facts.join('\n').toStdString()
                                                                     << errors().toStdString();
  }
};
} // namespace

TEST_F(UndoRedoScreenTest, UndoTakesTheLineOffTheScreenAndRedoBringsItBack)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  undoAndRedo(QStringLiteral("core"));
}

TEST_F(UndoRedoScreenTest, UndoAndRedoOnTheCompatibilityProfileAndThePainterDevice)
{
  if (!screenReady())
    return;
  makeDrawing("import sys, ezdxf\n"
              "ezdxf.new('R2018').saveas(sys.argv[1])\n"
              "print('made')\n",
              QStringLiteral("empty.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-glprofile"), QStringLiteral("comp")}))
    << errors().toStdString();
  undoAndRedo(QStringLiteral("comp"));
  m_program.kill();
  m_program.waitForFinished(5000);
  m_main.clear();

  // The painter device is made for a drawing opened after DISPLAYOPTIONS asks for it.
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  for (const char* line : {"SETVAR", "FILEDIA", "0", "SETVAR", "DISPLAYOPTIONS", "8192", "_OPEN"})
    typeLine(QString::fromLatin1(line));
  typeLine(file(QStringLiteral("empty.dxf")));
  m_program.waitForFinished(2000);
  undoAndRedo(QStringLiteral("painter"));
}

// One LISP expression typed in the window that runs two commands is one step: U takes both lines
// off the screen, and the drawing saved afterwards holds neither.
TEST_F(UndoRedoScreenTest, UndoTakesBackATypedLispExpressionWhole)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  const int before = settledInk(QStringLiteral("lisp-undo-empty"), [](int) { return true; });
  typeLine(QStringLiteral("(progn (command \"_LINE\" \"0,0\" \"100,60\" \"\") "
                          "(command \"_LINE\" \"0,60\" \"100,0\" \"\"))"));
  const int drawn = settledInk(QStringLiteral("lisp-undo-drawn"), [&](int ink) { return ink > before + 80; });
  ASSERT_GT(drawn, before + 80) << "the two lines were not drawn";
  typeLine(QStringLiteral("_U"));
  const int undone = settledInk(QStringLiteral("lisp-undo-undone"), [&](int ink) { return ink < before + 10; });
  EXPECT_LT(undone, before + 10) << "a line of the expression is still drawn";
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("lisp.dxf")));
  bool saved = false;
  for (int waited = 0; waited < 15000 && !saved; waited += 250) {
    m_program.waitForFinished(250);
    saved = QFileInfo::exists(file(QStringLiteral("lisp.dxf"))) &&
            runEzdxf("import sys, ezdxf\nezdxf.readfile(sys.argv[1])\nprint('read')\n", {file(QStringLiteral("lisp.dxf"))})
              .contains(QStringLiteral("read"));
  }
  ASSERT_TRUE(saved) << errors().toStdString();
  const QStringList facts = ezdxfFacts(file(QStringLiteral("lisp.dxf")));
  for (const QString& fact : facts)
    EXPECT_FALSE(fact.startsWith(QStringLiteral("LINE"))) << facts.join('\n').toStdString();
}

TEST_F(UndoRedoScreenTest, EscapeStopsARunningScriptAndTheWindowPaintsMeanwhile)
{
  if (!screenReady())
    return;
  // Lines one beside the other, then a save: far longer than the test waits.
  QByteArray script;
  for (int i = 0; i < 200000; ++i)
    script += "LINE\n" + QByteArray::number(i % 50) + ",0\n" + QByteArray::number(i % 50) + ",9\n\n";
  script += "_SAVEAS\nDXF\n2018\n" + file(QStringLiteral("out.dxf")).toUtf8() + "\n";
  write(QStringLiteral("long.scr"), script);
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("long.scr"))}))
    << errors().toStdString();
  // The lines drawn so far are on the screen while the script runs.
  const int shown = settledInk(QStringLiteral("script-running"), [](int ink) { return ink > 200; });
  EXPECT_GT(shown, 200) << "the window did not paint while the script ran";
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << "the window painted only after the script";

  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(3000);
  ASSERT_EQ(m_program.state(), QProcess::Running) << errors().toStdString();
  // Stopped: the window takes typed commands again and the script's own save never comes.
  typeLine(QStringLiteral("_SAVEAS"));
  typeLine(QStringLiteral("DXF"));
  typeLine(QStringLiteral("2018"));
  typeLine(file(QStringLiteral("stopped.dxf")));
  for (int waited = 0; waited < 15000 && !QFileInfo::exists(file(QStringLiteral("stopped.dxf"))); waited += 250)
    m_program.waitForFinished(250);
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("stopped.dxf")))) << "the window took no command";
  m_program.waitForFinished(3000);
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << "the script ran on after Escape";
}

TEST_F(UndoRedoScreenTest, ADrawingHandedOverWhileOpenStaysOneDocument)
{
  if (!screenReady())
    return;
  makeDrawing("import sys, ezdxf\n"
              "doc = ezdxf.new('R2018')\n"
              "doc.modelspace().add_circle((5, 5), 1)\n"
              "doc.saveas(sys.argv[1])\n"
              "print('made')\n",
              QStringLiteral("A.dxf"));
  const QString drawing = file(QStringLiteral("A.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), drawing})) << errors().toStdString();
  m_program.waitForFinished(2000);
  typeLine(QStringLiteral("_LINE"));
  typeLine(QStringLiteral("0,0"));
  typeLine(QStringLiteral("100,60"));
  typeLine(QString());

  // The same file again from another start, as the file manager hands it over.
  RunOptions second;
  second.platform = QStringLiteral("xcb");
  second.keepDisplay = true;
  second.timeoutMs = 30000;
  const RunResult handed = run({QStringLiteral("-nologo"), drawing}, second);
  EXPECT_EQ(handed.exitCode, 0) << handed.err.toStdString();
  m_program.waitForFinished(2000);

  // The current drawing is the one with the line: saved, the file holds both.
  typeLine(QStringLiteral("_QSAVE"));
  QStringList facts;
  for (int waited = 0; waited < 15000; waited += 250) {
    m_program.waitForFinished(250);
    facts = ezdxfFacts(drawing);
    if (facts.contains(QStringLiteral("LINE 0,0 100,60")))
      break;
  }
  EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 100,60")) && facts.contains(QStringLiteral("CIRCLE")))
    << facts.join('\n').toStdString() << errors().toStdString();
}
} // namespace noru::test
