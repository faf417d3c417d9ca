// The drafting toggles' function keys pressed by a user on an X server: F8 turns ortho on, F9 the
// snap and F7 the grid; a second press turns each off again. The saved drawing holds what was
// switched (ortho in its header, the snap and the grid in its active view), as ezdxf reads it. The
// status bar's buttons clicked do the same, and its MODEL button goes to the sheet.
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
doc.header['$ORTHOMODE'] = 0
active = doc.viewports.get('*Active')[0]
active.dxf.snap_on = 0
active.dxf.grid_on = 0
doc.modelspace().add_line((0, 0), (10, 0))
doc.saveas(sys.argv[1])
print('made')
)";

// "ortho N snap N grid N" of the saved drawing.
const char* const kToggles = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
active = doc.viewports.get('*Active')[0]
print('ortho %d snap %d grid %d' % (doc.header.get('$ORTHOMODE', -1), active.dxf.get('snap_on', -1), active.dxf.get('grid_on', -1)))
)";

class FunctionKeysScreenTest : public ScreenRunTest
{
protected:
  void press(const QStringList& keys)
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    for (const QString& key : keys) {
      xdotool({QStringLiteral("key"), key});
      m_program.waitForFinished(300);
    }
  }
};

TEST_F(FunctionKeysScreenTest, F8F9AndF7SwitchOrthoSnapAndGridAndASecondPressSwitchesBack)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("toggles.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("toggles.dxf")}))
    << errors().toStdString();
  press({QStringLiteral("F8"), QStringLiteral("F9"), QStringLiteral("F7")});
  saveAs(QStringLiteral("on.dxf"));
  // F8 once more: ortho alone goes off.
  press({QStringLiteral("F8"), QStringLiteral("F9")});
  saveAs(QStringLiteral("off.dxf"));
  quitWithoutSaving(QStringLiteral("functionkeys-quit"));

  EXPECT_EQ(runEzdxf(kToggles, {file(QStringLiteral("on.dxf"))}),
            QStringList{QStringLiteral("ortho 1 snap 1 grid 1")});
  EXPECT_EQ(runEzdxf(kToggles, {file(QStringLiteral("off.dxf"))}),
            QStringList{QStringLiteral("ortho 0 snap 0 grid 1")});
}
// The same toggles' buttons on the status bar, clicked: Ortho and Grid on, Ortho off again; the
// MODEL button goes to the sheet ($TILEMODE 0).
TEST_F(FunctionKeysScreenTest, StatusBarButtonsClickedSwitchTheirTogglesAndModelGoesToTheSheet)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("toggles.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("toggles.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(1500);
  // The buttons' row on the 1280x1024 screen of the screen tests: Snap, Grid, Ortho, ... MODEL.
  const int row = 1008;
  const QPoint grid(306, row), ortho(360, row), model(751, row);
  const auto click = [&](const QPoint& at) {
    movePointer(at);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  };
  click(ortho);
  click(grid);
  xscreen::grab(m_shots, QStringLiteral("statusbar-clicked"));
  ASSERT_TRUE(focusCommandLine());
  saveAs(QStringLiteral("clicked.dxf"));
  click(ortho);
  click(model);
  ASSERT_TRUE(focusCommandLine());
  saveAs(QStringLiteral("sheet.dxf"));
  quitWithoutSaving(QStringLiteral("statusbar-quit"));

  EXPECT_EQ(runEzdxf(kToggles, {file(QStringLiteral("clicked.dxf"))}),
            QStringList{QStringLiteral("ortho 1 snap 0 grid 1")})
    << "screenshots/statusbar-clicked.png";
  EXPECT_EQ(runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('ortho %d tilemode %d' % (doc.header.get('$ORTHOMODE', -1), doc.header.get('$TILEMODE', -1)))
)",
                     {file(QStringLiteral("sheet.dxf"))}),
            QStringList{QStringLiteral("ortho 0 tilemode 0")});
}
} // namespace
} // namespace noru::test
