// The sheet tabs below the drawing as a user clicks them on an X server: a click on Layout1 makes
// that sheet current, the "+" beside the last tab adds a sheet after it (the current one stays),
// and a click on Model goes back to model space; each state saved and read back by ezdxf (the
// current layout and the sheets in their order).
#include <QPoint>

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
doc.modelspace().add_line((0, 0), (10, 0))
doc.saveas(sys.argv[1])
print('made')
)";

// "current NAME", then the sheets in their tab order.
const char* const kSheets = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('current ' + doc.layouts.active_layout().name)
print(','.join(name for name in doc.layouts.names_in_taborder() if name != 'Model'))
)";
const char* const kModelIsCurrent = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('model current %d' % (doc.header.get('$TILEMODE', -1)))
)";

// The tabs' row on the 1280x1024 screen of the screen tests: Model, then Layout1, then "+".
constexpr int kTabsY = 848;
const QPoint kModelTab(34, kTabsY);
const QPoint kLayout1Tab(111, kTabsY);
const QPoint kNewSheet(169, kTabsY);

class SheetTabsScreenTest : public ScreenRunTest
{
protected:
  void clickAt(const QPoint& at)
  {
    movePointer(at);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(800);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  }
};

TEST_F(SheetTabsScreenTest, ClickedTabsMakeTheirSheetCurrentAndThePlusAddsASheet)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("tabs.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("tabs.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(1500);
  clickAt(kLayout1Tab);
  xscreen::grab(m_shots, QStringLiteral("sheettabs-layout1"));
  ASSERT_TRUE(focusCommandLine());
  saveAs(QStringLiteral("layout1.dxf"));
  clickAt(kNewSheet);
  xscreen::grab(m_shots, QStringLiteral("sheettabs-new"));
  ASSERT_TRUE(focusCommandLine());
  saveAs(QStringLiteral("new.dxf"));
  clickAt(kModelTab);
  ASSERT_TRUE(focusCommandLine());
  saveAs(QStringLiteral("model.dxf"));
  quitWithoutSaving(QStringLiteral("sheettabs-quit"));

  EXPECT_EQ(runEzdxf(kSheets, {file(QStringLiteral("layout1.dxf"))}),
            (QStringList{QStringLiteral("current Layout1"), QStringLiteral("Layout1")}))
    << "screenshots/sheettabs-layout1.png";
  EXPECT_EQ(runEzdxf(kSheets, {file(QStringLiteral("new.dxf"))}),
            (QStringList{QStringLiteral("current Layout1"), QStringLiteral("Layout1,Layout2")}))
    << "screenshots/sheettabs-new.png";
  EXPECT_EQ(runEzdxf(kModelIsCurrent, {file(QStringLiteral("model.dxf"))}),
            QStringList{QStringLiteral("model current 1")});
}
} // namespace
} // namespace noru::test
