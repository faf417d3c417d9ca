// Arrays made by ARRAY in a batch run, opened by the program's own hosts started as its entry
// starts them: each array block reference of the drawing is an array again, with its kind and
// parameters as the run gave them; the shipped Modify menu's Array entry starts the command.
#include <functional>

#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbCurve.h"
#include "app/program/commandline/runningprogram.h"
#include "cvyfiledata.h"
#include "cvyui.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

// The test needs nothing beyond the base fixture, which supplies the script files and the batch
// run. The drawing passes from one process to another: the run writes arrays.dxf, then the hosts
// started in this process open it, so what is checked has gone through the file and not through
// shared memory.
class AssocArrayHostsTest : public ProgramRunTest
{};

// Gives an empty string while there is no document, database or file data, so it can be polled
// during the opening; an empty path never ends with the awaited file name.
QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

TEST_F(AssocArrayHostsTest, TheOpenedDrawingsArraysReportTheirKindAndParameters)
{
  // Each circle is drawn directly before its ARRAY because "L" selects the last object made. The
  // path array picks its path at (50, 50), the middle of the line from (0, 50) to (100, 50). The
  // answers here are the source of the values expected below, so the two must be changed together.
  write(QStringLiteral("make.scr"), "_LINE\n0,50\n100,50\n\n"
                                    "_CIRCLE\n0,0\n1\n"
                                    "_ARRAY\nL\n\nR\n0,0\n3\n3\n3\n10\n10\n5\n"
                                    "_CIRCLE\n110,0\n1\n"
                                    "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nN\n"
                                    "_CIRCLE\n0,50\n1\n"
                                    "_ARRAY\nL\n\nPA\n0,50\n50,50\n\nM\n4\n20\nY\n"
                                    "_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult made = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}, options);
  ASSERT_FALSE(made.timedOut) << made.out.toStdString();
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const QString drawing = file(QStringLiteral("arrays.dxf"));
  ASSERT_TRUE(QFileInfo::exists(drawing));

  // Declared before the program so that it is in place when the program starts and, as locals are
  // destroyed in reverse order, outlives it.
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join('|').toStdString();
  // The first new drawing is there before the drawing is opened beside it.
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
  ASSERT_TRUE(processUntil([&] { return pathOf(program.activeDocument()).endsWith(QStringLiteral("arrays.dxf")); }))
      << program.dialogs.join('|').toStdString();
  CVyDatabase* db = program.activeDocument()->GetVyDatabase();
  ASSERT_NE(db, nullptr);

  QStringList kinds;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    // The line serving as path also lies in model space and is passed over. Any block reference,
    // in contrast, has to be an array, so this drawing must hold no ordinary inserts.
    if (!OdDbBlockReference::cast(entity))
      continue;
    ASSERT_TRUE(OdDbAssocArrayActionBody::isAssociativeArray(entity));
    OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(
        OdDbAssocArrayActionBody::getControllingActionBody(entity).openObject());
    ASSERT_FALSE(body.isNull());
    // The link is followed both ways: from the reference to its action body, and from the body
    // back to the same reference.
    EXPECT_EQ(entity->objectId(), body->getArrayEntity());
    OdDbAssocArrayCommonParametersPtr params = body->parameters();
    ASSERT_FALSE(params.isNull());
    // Class names are gathered in the order of iteration and compared after the loop. That
    // comparison also catches a missing array or an unexpected kind, for which the branches below
    // would check nothing.
    kinds << QString::fromStdWString(params->isA()->name().c_str());
    if (OdDbAssocArrayRectangularParametersPtr r = OdDbAssocArrayRectangularParameters::cast(params)) {
      EXPECT_EQ(3, r->columnCount());
      EXPECT_EQ(3, r->rowCount());
      EXPECT_EQ(3, r->levelCount());
      EXPECT_DOUBLE_EQ(10.0, r->columnSpacing());
      EXPECT_DOUBLE_EQ(10.0, r->rowSpacing());
      EXPECT_DOUBLE_EQ(5.0, r->levelSpacing());
    } else if (OdDbAssocArrayPolarParametersPtr p = OdDbAssocArrayPolarParameters::cast(params)) {
      EXPECT_EQ(6, p->itemCount());
      // Six items over the full 360 degrees stand 60 degrees apart, which is pi / 3 in radians.
      EXPECT_NEAR(3.14159265358979323846 / 3, p->angleBetweenItems(), 1e-12);
      EXPECT_FALSE(p->rotateItems());
      EXPECT_TRUE(p->centre().isEqualTo(OdGePoint3d(100, 0, 0)));
      // The radius was not typed in: it follows from the circle at (110, 0) and the centre at
      // (100, 0).
      EXPECT_DOUBLE_EQ(10.0, p->radius());
    } else if (OdDbAssocArrayPathParametersPtr h = OdDbAssocArrayPathParameters::cast(params)) {
      EXPECT_EQ(OdDbAssocArrayPathParameters::kMeasure, h->method());
      EXPECT_EQ(4, h->itemCount());
      EXPECT_DOUBLE_EQ(20.0, h->itemSpacing());
      EXPECT_TRUE(h->alignItems());
      // The path is the drawing's line, found again through its id.
      EXPECT_FALSE(OdDbCurve::cast(h->path().entity().leafId().openObject()).isNull());
      OdDbAssocArrayItemArray items;
      ASSERT_EQ(eOk, body->getItems(items));
      OdGePoint3d at;
      OdGeMatrix3d xform;
      // With four items 20 apart starting at (0, 50), the last is three steps along the line: 3 *
      // 20 = 60, hence (60, 50).
      ASSERT_EQ(eOk, body->getItemPosition(items.last().locator(), at, xform));
      EXPECT_TRUE(at.isEqualTo(OdGePoint3d(60, 50, 0))) << at.x << "," << at.y;
    }
  }
  EXPECT_EQ(kinds, (QStringList{QStringLiteral("OdDbAssocArrayRectangularParameters"),
                                QStringLiteral("OdDbAssocArrayPolarParameters"),
                                QStringLiteral("OdDbAssocArrayPathParameters")}));

  // The shipped Modify menu offers the command: its Array entry starts ARRAY at its first request.
  QMenu* modify = nullptr;
  for (QAction* action : program.window->menuBar()->actions())
    if (action->text() == QLatin1String("&Modify"))
      modify = action->menu();
  ASSERT_NE(modify, nullptr);
  // The menu is not popped up here, so the signal is sent by hand; whatever is connected to it has
  // run before the entries are searched.
  emit modify->aboutToShow();
  QAction* array = nullptr;
  for (QAction* action : modify->actions())
    if (action->text() == QLatin1String("&Array"))
      array = action;
  ASSERT_NE(array, nullptr);
  // The action's data carries the address of its menu definition as an integer, which is turned
  // back into a pointer to read the ID.
  EXPECT_EQ(reinterpret_cast<CVyUIItemDefinition*>(static_cast<quintptr>(array->data().toULongLong()))->GetID().toQString(),
            QStringLiteral("ID_ARRAY"));
  CVyDocument* document = program.activeDocument();
  CVyCommandLine* line = CVyCommandWindow::GetDockedWindow()->GetCommandLine();
  ASSERT_NE(line, nullptr);
  bool prompted = false;
  // The request waits in a loop of its own: it is looked at and cancelled from inside it.
  QTimer::singleShot(0, array, &QAction::trigger);
  // A std::function, since the lambda has to name itself to set the next timer. It looks every 20
  // ms until the command is pending and the line shows exactly the first prompt, then presses
  // Escape once and sets no further timer.
  std::function<void()> watch = [&] {
    if (program.commandsHost.IsPending(document) && line->toPlainText() == QStringLiteral("Select objects: ")) {
      prompted = true;
      QTest::keyClick(line, Qt::Key_Escape);
      return;
    }
    QTimer::singleShot(20, watch);
  };
  QTimer::singleShot(20, watch);
  // Both halves are needed: before the command starts nothing is pending either, so only
  // "prompted" tells a cancelled command from one that never ran.
  EXPECT_TRUE(processUntil([&] { return prompted && !program.commandsHost.IsPending(document); }))
      << line->toPlainText().toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
