// The modes menu of array grips, through the program on an X server with real clicks and keys
// (xdotool): on a rectangular array of 3 rows 10 apart made by ARRAY, a right click on the last
// row's grip lists "Row Count" and "Total Row Spacing"; "Row Count" runs the grip command, which
// writes "** ROW COUNT **" and "Rows = 3", refuses "abc" with "Value must be valid" and asks
// again, and ends on "0" with "Value must be non-zero" and the rows kept; chosen again, 5 makes 5
// rows. On a polar array of 4 items over 180 degrees, the last item's "Fill Angle" shows the grey
// half arc while it waits (a screenshot) and 725 typed makes 5 degrees. The saved drawing is read
// back by ezdxf and by LIST in a batch run. Dragging the row grip with two clicks, 25 outward
// makes 5 rows, 35 back past the base point 2 rows at -10.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QWindow>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>

#include <tuple>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "DbBlockReference.h"
#include "app/program/commandline/runningprogram.h"
#include "cassocpatternutils.h"
#include "mainwindow/cvycommandwindow.h"
#include "cvycommandcontext.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "support/paths.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "userinput/cvymaintracker.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

bool moveTo(const QPoint& global)
{
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())});
}

bool clickAt(const QPoint& global, int button = 1)
{
  return moveTo(global) && xdotool({QStringLiteral("click"), QString::number(button)});
}

bool typeLine(const QString& text)
{
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                  QStringLiteral("--"), text}) &&
         xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

bool isGrey(QRgb p)
{
  return std::abs(qRed(p) - 153) <= 12 && std::abs(qGreen(p) - 153) <= 12 && std::abs(qBlue(p) - 153) <= 12;
}

// The places on the polar array's half arc (centre (50, 0), radius 10) where the shot is grey.
template <typename ToScreen>
int greyPlacesOnArc(const QImage& shot, ToScreen toScreen)
{
  int places = 0;
  for (double degrees : {60.0, 90.0, 120.0}) {
    const double a = degrees * 3.141592653589793 / 180.0;
    const QPoint at = toScreen(OdGePoint3d(50 + 10 * std::cos(a), 10 * std::sin(a), 0));
    int grey = 0;
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (shot.rect().contains(at + QPoint(dx, dy)) && isGrey(shot.pixel(at + QPoint(dx, dy))))
          ++grey;
    if (grey > 0)
      ++places;
  }
  return places;
}

// Works the grip menu from inside the program's own loops (the menu and the grip command's
// requests wait in loops of their own): when the menu shows, its items are noted and the chosen
// one is clicked; then each step runs once its condition holds and the view had time to show it.
class MenuDriver
{
public:
  struct Step
  {
    std::function<bool()> when;
    std::function<void()> what;
  };
  QString choose;
  std::vector<Step> steps;
  QStringList labels;
  bool done = false;

  MenuDriver()
  {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { step(); });
    m_timer.start(50);
  }

private:
  void step()
  {
    if (done)
      return;
    if (!m_clicked) {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible() || menu->objectName() != QLatin1String("GripModesMenu")) {
        m_shownTicks = 0;
        return;
      }
      // A click before the server has mapped the menu lands outside it and only closes it.
      if (!menu->windowHandle() || !menu->windowHandle()->isExposed() || ++m_shownTicks < 3)
        return;
      QAction* wanted = nullptr;
      for (QAction* action : menu->actions()) {
        labels << action->text();
        if (action->text() == choose)
          wanted = action;
      }
      m_clicked = true;
      if (!wanted) {
        menu->close();
        done = true;
        return;
      }
      clickAt(menu->mapToGlobal(menu->actionGeometry(wanted).center()));
      return;
    }
    if (m_next >= steps.size()) {
      done = true;
      return;
    }
    if (!steps[m_next].when()) {
      m_ticks = 0;
      return;
    }
    if (++m_ticks < 6)
      return;
    m_ticks = 0;
    steps[m_next++].what();
  }

  QTimer m_timer;
  bool m_clicked = false;
  int m_shownTicks = 0;
  size_t m_next = 0;
  int m_ticks = 0;
};

class AssocpatternGripMenuScreenTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs an X display and xdotool";
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
  }

  void send(RunningProgram& program, const QString& text)
  {
    program.hub.SendStringToExecute(CVyString(text));
  }

  bool open(RunningProgram& program, const QString& path)
  {
    send(program, QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(path)));
    const bool opened = processUntil([&] {
      CVyDocument* document = program.activeDocument();
      return document && document->GetVyDatabase() &&
             QString::fromStdWString(document->GetVyDatabase()->getFilename().c_str())
               .endsWith(QFileInfo(path).fileName());
    });
    if (!opened)
      return false;
    send(program, QStringLiteral("_ZOOM\nE\n"));
    return processUntil([&] { return !program.commandsHost.IsPending(program.activeDocument()); });
  }

  // Makes the drawing in a batch run of the script, then shows it in the program's own window.
  void showMade(RunningProgram& program, const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("make.scr"), script);
    RunOptions batch;
    batch.timeoutMs = 60000;
    const RunResult made =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("make.scr"))}, batch);
    ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
    ASSERT_TRUE(program.window);
    program.window->setGeometry(20, 20, 1400, 850);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    ASSERT_TRUE(open(program, file(drawing)));
  }

  QPoint screenPoint(RunningProgram& program, const OdGePoint3d& point)
  {
    CVyDocument* document = program.activeDocument();
    auto* window = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
    QWidget* area = window ? window->GetOverallWindow() : nullptr;
    CVyView* view = document->GetActiveVyView();
    if (!area || !view)
      return QPoint();
    return area->mapToGlobal(view->WorldToDevice(point));
  }

  // The grip of the key of the selected array, in the drawing.
  static OdGePoint3d gripOf(const OdDbObjectId& id, int key)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    CAssocpatternUtils::GripPointMap keyed;
    CAssocpatternUtils::Get()->GetGripPointArray(entity.get(), OdGeVector3d::kZAxis, keyed);
    return OdGePoint3d(keyed[key]).transformBy(OdDbBlockReference::cast(entity)->blockTransform());
  }

  static int rowsOf(const OdDbObjectId& id)
  {
    int levels = 0, rows = 0;
    double levelSpacing = 0, rowSpacing = 0, elevation = 0;
    CAssocpatternUtils::Get()->getCommonParamValues(id, levels, levelSpacing, rows, rowSpacing, elevation);
    return rows;
  }

  static double fillOf(const OdDbObjectId& id)
  {
    bool clockwise = false;
    double between = 0, fill = 0;
    int items = 0;
    OdGePoint3d base, centre;
    CAssocpatternUtils::Get()->getPolarParamValues(id, clockwise, between, fill, items, base, centre);
    return fill * 180.0 / 3.141592653589793;
  }
};

// The circle centres of each array's block, placed and sorted.
const char kItems[] = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace():
    if e.dxftype() != 'INSERT':
        continue
    at = e.dxf.insert
    pts = sorted((round(c.dxf.center.x + at.x, 3) + 0.0, round(c.dxf.center.y + at.y, 3) + 0.0)
                 for c in d.blocks[e.dxf.name] if c.dxftype() == 'CIRCLE')
    print('array %d %s' % (len(pts), ' '.join('%g,%g' % p for p in pts)))
)";

TEST_F(AssocpatternGripMenuScreenTest, AGripsMenuRunsItsCommandWhichChecksTypedValuesAndShowsThePolarArc)
{
  // 1 column, 3 rows 10 apart; 4 items over 180 degrees about (50, 0) from (60, 0).
  RunningProgram program;
  showMade(program,
           "_CIRCLE\n0,0\n1\n"
           "_ARRAY\nL\n\nR\n0,0\n1\n3\n1\n10\n10\n1\n"
           "_CIRCLE\n60,0\n1\n"
           "_ARRAY\nL\n\nPO\n60,0\n50,0\n4\n180\nY\n"
           "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n",
           QStringLiteral("arrays.dxf"));
  if (HasFatalFailure())
    return;
  CVyDocument* document = program.activeDocument();
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  const auto said = [&] { return output->toPlainText(); };
  const auto waiting = [&] { return program.commandsHost.IsPending(document); };
  const auto quiet = [&] {
    CVyCommandContext* context = document->GetCommandContext();
    return !context || context->IsQuiescent();
  };
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);

  QDir().mkpath(binDir() + QStringLiteral("/../screenshots"));
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(1, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; }));
  const OdDbObjectId rows = picked->GetAt(0);
  const QPoint lastRow = screenPoint(program, gripOf(rows, 2));
  ASSERT_TRUE(moveTo(lastRow));
  QTest::qWait(300);

  // "abc" is refused and asked again, "0" ends with the rows kept.
  {
    MenuDriver driver;
    driver.choose = QStringLiteral("Row Count");
    const auto count = [&](const char* text) { return said().count(QLatin1String(text)); };
    const int valid = count("Value must be valid");
    driver.steps = {{waiting, [] { typeLine(QStringLiteral("abc")); }},
                    {[&] { return waiting() && count("Value must be valid") > valid; },
                     [] { typeLine(QStringLiteral("0")); }}};
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(
      processUntil([&] { return driver.done && quiet() && said().contains("Value must be non-zero"); }))
      << driver.labels.join('|').toStdString() << said().right(600).toStdString();
    EXPECT_EQ(driver.labels, (QStringList{QStringLiteral("Row Count"), QStringLiteral("Total Row Spacing")}));
  }
  const QString first = said();
  const int status = first.lastIndexOf(QStringLiteral("** ROW COUNT **"));
  ASSERT_GE(status, 0) << first.right(600).toStdString();
  const QString run1 = first.mid(status);
  EXPECT_EQ(run1.count(QStringLiteral("Rows = 3")), 2) << run1.toStdString();
  EXPECT_LT(run1.indexOf(QStringLiteral("Rows = 3")), run1.indexOf(QStringLiteral("Value must be valid")));
  EXPECT_LT(run1.indexOf(QStringLiteral("Value must be valid")),
            run1.indexOf(QStringLiteral("Value must be non-zero")));
  EXPECT_EQ(rowsOf(rows), 3);

  // Chosen again, 5 makes 5 rows.
  {
    ASSERT_TRUE(moveTo(lastRow));
    MenuDriver driver;
    driver.choose = QStringLiteral("Row Count");
    driver.steps = {{waiting, [] { typeLine(QStringLiteral("5")); }}};
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(processUntil([&] { return driver.done && quiet() && rowsOf(rows) == 5; }))
      << rowsOf(rows) << said().right(600).toStdString();
  }

  // The polar array: its last item's grip, "Fill Angle", the grey half arc while it waits.
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  ASSERT_TRUE(processUntil([&] { return picked->IsEmpty(); }));
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(61, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; }));
  const OdDbObjectId polar = picked->GetAt(0);
  ASSERT_TRUE(moveTo(screenPoint(program, OdGePoint3d(20, -30, 0))));
  QTest::qWait(400);
  const QImage selected =
    xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("assocpattern-polarselected"));
  ASSERT_TRUE(moveTo(screenPoint(program, gripOf(polar, 256))));
  QTest::qWait(300);
  QImage shot;
  {
    MenuDriver driver;
    driver.choose = QStringLiteral("Fill Angle");
    driver.steps = {{waiting, [&] {
                       // Away from the arc, so that the cursor hides none of it.
                       moveTo(screenPoint(program, OdGePoint3d(20, -30, 0)));
                       QTest::qWait(400);
                       QDir().mkpath(binDir() + QStringLiteral("/../screenshots"));
                       shot = xscreen::grab(binDir() + QStringLiteral("/../screenshots"),
                                            QStringLiteral("assocpattern-fillangle"));
                       typeLine(QStringLiteral("725"));
                     }}};
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(processUntil([&] { return driver.done && quiet() && std::fabs(fillOf(polar) - 5.0) < 1e-6; }))
      << driver.labels.join('|').toStdString() << " fill " << fillOf(polar)
      << said().right(600).toStdString();
    EXPECT_TRUE(driver.labels.contains(QStringLiteral("Fill Angle")))
      << driver.labels.join('|').toStdString();
  }
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(said().contains(QStringLiteral("** FILL ANGLE **")));
  // On the half arc: at its top and two places between; the items are not there.
  const auto toScreen = [&](const OdGePoint3d& p) { return screenPoint(program, p); };
  EXPECT_EQ(greyPlacesOnArc(shot, toScreen), 3) << "screenshots/assocpattern-fillangle.png";
  EXPECT_EQ(greyPlacesOnArc(selected, toScreen), 0) << "no arc before the command";
  // Below the centre, where the half arc does not run, nothing grey.
  {
    const QPoint at = screenPoint(program, OdGePoint3d(50, -10, 0));
    int grey = 0;
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (shot.rect().contains(at + QPoint(dx, dy)) && isGrey(shot.pixel(at + QPoint(dx, dy))))
          ++grey;
    EXPECT_EQ(grey, 0);
  }

  const QString saved = file(QStringLiteral("edited.dxf"));
  send(program, QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(saved)));
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(saved) && quiet(); }));

  const QStringList items = runEzdxf(kItems, {saved});
  ASSERT_EQ(items.size(), 2) << items.join('\n').toStdString();
  EXPECT_EQ(items[0], QStringLiteral("array 5 0,0 0,10 0,20 0,30 0,40"));
  EXPECT_TRUE(items[1].startsWith(QStringLiteral("array 4 "))) << items[1].toStdString();

  write(QStringLiteral("list.scr"), "_LIST\nALL\n\n_EXIT\n");
  RunOptions batch;
  batch.timeoutMs = 60000;
  const RunResult listed =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("list.scr")), saved}, batch);
  EXPECT_EQ(listed.exitCode, 0) << (listed.out + listed.err).toStdString();
  EXPECT_TRUE(listed.out.contains(QStringLiteral("Vertical axis: 5\n"))) << listed.out.toStdString();
  EXPECT_TRUE(listed.out.contains(QStringLiteral("Vertical axis spacing: 10.0000")))
    << listed.out.toStdString();
  EXPECT_TRUE(listed.out.contains(QStringLiteral("Fill angle: 5"))) << listed.out.toStdString();
}

// A fill angle of any size typed for the polar array's "Fill Angle" ends at once: whole turns are
// taken off (1e20 degrees is 280 past a whole number of turns), the items follow.
TEST_F(AssocpatternGripMenuScreenTest, AHugeFillAngleTypedInTheGripMenuEndsAtOnceWithTheTurnsTakenOff)
{
  RunningProgram program;
  showMade(program,
           "_CIRCLE\n60,0\n1\n"
           "_ARRAY\nL\n\nPO\n60,0\n50,0\n4\n180\nY\n"
           "_SAVEAS\nDXF\n2018\npolar.dxf\n_EXIT\n",
           QStringLiteral("polar.dxf"));
  if (HasFatalFailure())
    return;
  CVyDocument* document = program.activeDocument();
  const auto waiting = [&] { return program.commandsHost.IsPending(document); };
  const auto quiet = [&] {
    CVyCommandContext* context = document->GetCommandContext();
    return !context || context->IsQuiescent();
  };
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(61, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; }));
  const OdDbObjectId polar = picked->GetAt(0);
  ASSERT_TRUE(moveTo(screenPoint(program, gripOf(polar, 256))));
  QTest::qWait(300);
  QElapsedTimer typed;
  MenuDriver driver;
  driver.choose = QStringLiteral("Fill Angle");
  driver.steps = {{waiting, [&] {
                     typeLine(QStringLiteral("1e20"));
                     typed.start();
                   }}};
  ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("3")}));
  ASSERT_TRUE(processUntil([&] { return driver.done && typed.isValid() && quiet(); }))
    << driver.labels.join('|').toStdString();
  EXPECT_LT(typed.elapsed(), 1000);
  EXPECT_NEAR(fillOf(polar), 280.0, 1e-6);
  QDir().mkpath(binDir() + QStringLiteral("/../screenshots"));
  EXPECT_FALSE(
    xscreen::grab(binDir() + QStringLiteral("/../screenshots"), QStringLiteral("assocpattern-hugefillangle"))
      .isNull());

  const QString saved = file(QStringLiteral("edited.dxf"));
  send(program, QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(QDir::toNativeSeparators(saved)));
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(saved) && quiet(); }));
  // 4 items over 280 degrees about (50, 0) from (60, 0): the last at 280 degrees.
  const QStringList items = runEzdxf(kItems, {saved});
  ASSERT_EQ(items.size(), 1) << items.join('\n').toStdString();
  EXPECT_TRUE(items[0].startsWith(QStringLiteral("array 4 "))) << items[0].toStdString();
  EXPECT_TRUE(items[0].contains(QStringLiteral("51.736,-9.848"))) << items[0].toStdString();
}
} // namespace

// Each drag starts from the 3-row array in a run of its own: a click selects the array, a click
// on its row grip makes the grip hot and a click along the rows drops it there.
class AssocpatternGripDragScreenTest : public AssocpatternGripMenuScreenTest,
                                       public ::testing::WithParamInterface<std::tuple<double, int, double>>
{};

TEST_P(AssocpatternGripDragScreenTest, DraggingTheRowGripWithClicksSetsRowsAndSpacing)
{
  const double along = std::get<0>(GetParam());
  RunningProgram program;
  showMade(program,
           "_CIRCLE\n0,0\n1\n"
           "_ARRAY\nL\n\nR\n0,0\n1\n3\n1\n10\n10\n1\n"
           "_SAVEAS\nDXF\n2018\nrows.dxf\n_EXIT\n",
           QStringLiteral("rows.dxf"));
  if (HasFatalFailure())
    return;
  CVyDocument* document = program.activeDocument();
  // Room around the rows for the point the grip goes to.
  send(program, QStringLiteral("_ZOOM\n0.2X\n"));
  ASSERT_TRUE(processUntil([&] { return !program.commandsHost.IsPending(document); }));
  CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
  ASSERT_NE(picked, nullptr);
  ASSERT_TRUE(clickAt(screenPoint(program, OdGePoint3d(1, 0, 0))));
  ASSERT_TRUE(processUntil([&] { return picked->Length() == 1; }));
  const OdDbObjectId rows = picked->GetAt(0);
  const OdGePoint3d grip = gripOf(rows, 2);
  const QPoint hot = screenPoint(program, grip);
  const QPoint target = screenPoint(program, grip + OdGeVector3d(0, along, 0));
  // The grip edit waits for its point in a loop of its own, where the second click is made.
  bool dropped = false;
  QTimer::singleShot(1500, [&] { dropped = clickAt(target); });
  ASSERT_TRUE(clickAt(hot));
  ASSERT_TRUE(processUntil([&] { return dropped && !program.commandsHost.IsPending(document) &&
                                        rowsOf(rows) == std::get<1>(GetParam()); }))
    << rowsOf(rows);
  int levels = 0, count = 0;
  double levelSpacing = 0, rowSpacing = 0, elevation = 0;
  CAssocpatternUtils::Get()->getCommonParamValues(rows, levels, levelSpacing, count, rowSpacing, elevation);
  EXPECT_NEAR(rowSpacing, std::get<2>(GetParam()), 1e-9);
}

// 25 outward makes 5 rows 10 apart; 35 back, past the base point, 2 rows at -10.
INSTANTIATE_TEST_SUITE_P(Drags, AssocpatternGripDragScreenTest,
                         ::testing::Values(std::make_tuple(25.0, 5, 10.0), std::make_tuple(-35.0, 2, -10.0)));
