// "Place View Label Block" from the palette's "Sheet Views" tab in noru on an X server (label gl),
// with xdotool's real clicks, from another drawing in front: the sheet that shows the view is
// drawn before "Specify insertion point" is asked (its red frame on the screen while the pointer
// has not moved), and the first click places the label (the sheet saved and read back by ezdxf).
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

bool white(QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }
bool dark(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }
bool red(QRgb p) { return qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90; }

int whiteRun(const QImage& s, int y, int left, int right)
{
  int run = 0, best = 0;
  for (int x = left; x < right; ++x) {
    run = white(s.pixel(x, y)) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The palette's tree: its top row and left edge (below the set chooser and the tabs).
QPoint treeCorner(const QImage& s)
{
  const int left = s.width() * 68 / 100, right = s.width() * 97 / 100;
  int y = s.height() / 20;
  const auto until = [&](const std::function<bool(int)>& wanted) {
    while (y < s.height() * 8 / 10 && !wanted(y))
      ++y;
    return y < s.height() * 8 / 10;
  };
  if (!until([&](int r) { return whiteRun(s, r, left, right) >= 250; }) ||
      !until([&](int r) { return whiteRun(s, r, left, right) < 200; }) ||
      !until([&](int r) { return whiteRun(s, r, left, right) >= 250; }))
    return QPoint();
  int x = left;
  while (x < right && !white(s.pixel(x, y + 2)))
    ++x;
  return QPoint(x, y);
}

// The first row of text in the tree below its top.
QPoint firstRowBelow(const QImage& s, const QPoint& corner, int skip)
{
  for (int y = corner.y() + skip; y < s.height() * 8 / 10; ++y) {
    int first = -1, count = 0;
    for (int x = corner.x(); x < corner.x() + 300 && x < s.width(); ++x)
      if (dark(s.pixel(x, y))) {
        first = first < 0 ? x : first;
        ++count;
      }
    if (count >= 4)
      return QPoint(first + 25, y + 3);
  }
  return QPoint();
}

const char* const kMake = R"(import sys, json, ezdxf
folder = sys.argv[1]
l = ezdxf.new('R2018')
b = l.blocks.new('LABEL')
b.add_circle((0, 0), 5)
b.add_line((-10, 0), (10, 0))
l.saveas(folder + '/label.dxf')
o = ezdxf.new('R2018')
o.modelspace().add_line((0, 0), (10, 10))
o.saveas(folder + '/other.dxf')
s = ezdxf.new('R2018')
s.modelspace().add_line((0, 0), (100, 60))
v = s.views.new('North')
v.dxf.center = (50, 30)
v.dxf.height = 60
v.dxf.width = 100
s.layout('Layout1').add_lwpolyline([(20, 20), (200, 20), (200, 150), (20, 150)], close=True, dxfattribs={'color': 1})
s.saveas(folder + '/sheet.dxf')
h = s.layouts.get('Layout1').dxf_layout.dxf.handle
view = {'category': '', 'desc': '', 'handle': 'g30', 'name': 'North', 'number': '1', 'title': 'North', 'type': 'AcSmSheetView',
        'namedView': {'dbHandle': v.dxf.handle, 'file': folder + '/sheet.dxf', 'handle': 'g31', 'name': 'North',
                      'type': 'AcSmAcDbViewReference'}}
sheet = {'category': '', 'desc': '', 'doNotPlot': False, 'handle': 'g10', 'issuePurpose': '',
         'layout': {'dbHandle': h, 'file': folder + '/sheet.dxf', 'handle': 'g11', 'name': 'Layout1',
                    'type': 'AcSmAcDbLayoutReference'},
         'name': 'Plan', 'number': 'A-1', 'revisionDate': '', 'revisionNumber': '', 'title': 'Plan', 'type': 'AcSmSheet',
         'views': {'handle': 'g29', 'type': 'AcSmSheetViews', 'items': [view]}}
label = {'dbHandle': '', 'file': folder + '/label.dxf', 'handle': 'g20', 'name': 'LABEL', 'type': 'AcSmAcDbBlockRecordReference'}
st = {'format': 'noru-dst', 'version': 1, 'sheetSet': {'callouts': None, 'components': [sheet], 'desc': '',
      'excludeFromPublishing': False, 'handle': 'g1', 'labelBlock': label, 'name': 'S', 'newSheetLocation': None,
      'pageSetups': None, 'projectMilestone': '', 'projectName': '', 'projectNumber': '', 'projectPhase': '',
      'promptForTemplate': False, 'resources': None, 'template': None, 'type': 'AcSmSheetSet'}}
json.dump(st, open(folder + '/S.dst', 'w'), indent=1)
print('ok')
)";

// The sheet's drawing not open yet, open behind the other one, or in front, its model space current.
enum class SheetDrawing
{
  Closed,
  Behind,
  InFront,
};

class ViewLabelScreenTest : public ScreenRunTest, public ::testing::WithParamInterface<SheetDrawing>
{};

TEST_P(ViewLabelScreenTest, TheSheetIsDrawnBeforeThePointIsAskedAndTheFirstClickPlacesTheLabel)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf(kMake, {folder()}), QStringList{"ok"});
  QStringList arguments{"-nologo", "-set", file("S.dst")};
  if (GetParam() == SheetDrawing::Behind)
    arguments << file("sheet.dxf");
  arguments << file("other.dxf");
  if (GetParam() == SheetDrawing::InFront)
    arguments << file("sheet.dxf");
  ASSERT_TRUE(startOnScreen(arguments)) << errors().toStdString();
  // The tree where it stays: the same in two looks, once the window has settled.
  QPoint corner, before;
  waitForShot("viewlabel-palette", [&](const QImage& s) {
    before = corner;
    corner = treeCorner(s);
    return !corner.isNull() && corner == before;
  });
  ASSERT_FALSE(corner.isNull());
  // The "Sheet Views" tab, right of "Drawing Sheet List" above the tree; chosen, it is white.
  const QPoint tabAt(corner.x() + 195, corner.y() - 14), tabGround(corner.x() + 235, corner.y() - 14);
  const auto chosen = [&](const QImage& s) {
    return qRed(s.pixel(tabGround)) > 245 && qBlue(s.pixel(tabGround)) > 245;
  };
  movePointer(tabAt);
  xdotool({"click", "1"});
  const QImage tab = waitForShot("viewlabel-tab", chosen);
  ASSERT_TRUE(chosen(tab)) << "the Sheet Views tab is not chosen; see screenshots/viewlabel-tab.png";
  m_program.waitForFinished(500);
  const QPoint row = firstRowBelow(tab, corner, 20);
  ASSERT_FALSE(row.isNull());
  movePointer(row);
  xdotool({"click", "3"});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, "viewlabel-menu");
  // "Place View Label Block", the menu's last row.
  xdotool({"key", "Up"});
  xdotool({"key", "Return"});

  // While the point is asked, with the pointer where the menu left it: the sheet is on the screen.
  const QRect drawing(0, tab.height() / 10, corner.x() * 9 / 10, tab.height() * 7 / 10);
  const auto sheetShown = [&](const QImage& s) { return boxOf(s, red, drawing).width() > 100; };
  const QImage asked = waitForShot(QStringLiteral("viewlabel-asked-%1").arg(int(GetParam())), sheetShown);
  EXPECT_TRUE(sheetShown(asked)) << "the sheet is not drawn while the point is asked; see "
                                    "screenshots/viewlabel-asked-<n>.png";
  // One click inside the sheet's frame: the label is placed.
  const QRect frame = boxOf(asked, red, drawing);
  xdotool({"mousemove", QString::number(frame.center().x()), QString::number(frame.center().y())});
  xdotool({"click", "1"});
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, QStringLiteral("viewlabel-clicked-%1").arg(int(GetParam())));
  xdotool({"key", "Escape"});
  m_program.waitForFinished(500);
  saveAs("placed.dxf");
  const QStringList labels = runEzdxf("import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "print(len(d.layout('Layout1').query('INSERT[name==\"LABEL\"]')))\n",
                                      {file("placed.dxf")});
  EXPECT_EQ(labels, QStringList{"1"})
    << "the first click did not place the label; see screenshots/viewlabel-clicked-<n>.png";
  quitWithoutSaving("viewlabel-quit");
}

INSTANTIATE_TEST_SUITE_P(SheetDrawing, ViewLabelScreenTest,
                         ::testing::Values(SheetDrawing::Closed, SheetDrawing::Behind, SheetDrawing::InFront),
                         [](const ::testing::TestParamInfo<SheetDrawing>& info) {
                           return info.param == SheetDrawing::Closed   ? "closed"
                                  : info.param == SheetDrawing::Behind ? "behind"
                                                                       : "infront";
                         });
} // namespace
