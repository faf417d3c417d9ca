// Placing a model view while model space is current, in the program on an X server (label gl):
// the program's own hosts, started as its entry starts them, publish the sheet set service; the
// pending model view is handed to it as the palette hands it, SSMPLACEONSHEET is typed with real
// key presses from xdotool, and the box "Content can not be placed into model space. Please switch
// to paper space and try again." comes up; the drawing gains no reference, view or viewport.
#include <QGuiApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbViewTable.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvysheetgroupinterface.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

int countOf(OdDbSymbolTable* table)
{
  int n = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    ++n;
  return n;
}

class SheetPlacementScreenTest : public ProgramRunTest
{};

TEST_F(SheetPlacementScreenTest, ModelSpaceCurrentShowsTheBoxAndChangesNothing)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  QString handle = QStringLiteral("30");
  if (haveEzdxf())
    handle = runEzdxf("import sys, ezdxf\n"
                      "d = ezdxf.new('R2018')\n"
                      "d.modelspace().add_line((0, 0), (40, 30))\n"
                      "v = d.views.new('North')\n"
                      "v.dxf.height = 30\n"
                      "v.dxf.width = 40\n"
                      "d.saveas(sys.argv[1])\n"
                      "print(v.dxf.handle)\n",
                      {file(QStringLiteral("site.dxf"))})
               .value(0, handle);
  RunningProgram program;
  ASSERT_TRUE(program.window);
  CVyMainWindowImpl& window = *program.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  ASSERT_NE(service, nullptr);
  CVyDocument* document = program.activeDocument();
  CVyDatabase* db = document->GetVyDatabase();
  ASSERT_TRUE(db->getTILEMODE()) << "a new drawing shows model space";
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  OdDbViewTablePtr views = OdDbViewTable::cast(db->getViewTableId().openObject());
  const int blocksBefore = countOf(blocks.get()), viewsBefore = countOf(views.get());

  service->SetPendingModelView(CVyString(file(QStringLiteral("site.dxf"))), CVyString(handle));
  ASSERT_TRUE(
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())}));
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                       QStringLiteral("--"), QStringLiteral("SSMPLACEONSHEET")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  const QString box =
    QStringLiteral("Content can not be placed into model space. Please switch to paper space and try again.");
  ASSERT_TRUE(processUntil([&] { return program.dialogs.contains(box); }))
    << program.dialogs.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  EXPECT_EQ(countOf(blocks.get()), blocksBefore) << "no reference";
  EXPECT_EQ(countOf(views.get()), viewsBefore) << "no view";
  EXPECT_EQ(program.dialogs.size(), 1) << program.dialogs.join(QLatin1Char('\n')).toStdString();

  // Typed again, nothing is pending any more: no box.
  ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                       QStringLiteral("--"), QStringLiteral("SSMPLACEONSHEET")}));
  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
  ASSERT_TRUE(processUntil([&] { return quiet(document); }));
  QTest::qWait(300);
  EXPECT_EQ(program.dialogs.size(), 1);
}
} // namespace
