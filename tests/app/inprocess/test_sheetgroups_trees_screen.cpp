// The drawings tree of a new sheet set on an X server (label gl), in the program's own hosts as
// its entry starts them: a folder's drawings listed with their set-up layouts, all checked; the
// space bar pressed by xdotool on the folder unchecks everything below it, and on one layout
// checks that layout with its drawing and folder; the checked layout becomes sheet 1.
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "RxSystemServices.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;
using namespace dst;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

// Two DXF files written to disk feed a CVyFilesTreeView, and the results are read from its item
// tree and from a sheet set database, not from the screen's pixels. makeDrawing writes the files,
// outline flattens names and check states into strings that can be compared, and od and qs convert
// strings between the two libraries. The steps depend on their order: the second key press starts
// from the all-unchecked state left by the first, and the saved sheets follow from both.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }

class SheetgroupsTreesScreenTest : public ProgramRunTest
{};

// A drawing whose paper layouts of these names have a viewport each.
bool makeDrawing(OdDbHostAppServices* host, const QString& file, const QStringList& layouts)
{
  OdDbDatabasePtr db = host->createDatabase(true);
  for (const QString& name : layouts) {
    // A layout the new database already has is reused; only a missing name is created.
    OdDbObjectId id = host->layoutManager()->findLayoutNamed(od(name), db);
    if (id.isNull())
      id = host->layoutManager()->createLayout(od(name), db);
    OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    block->appendOdDbEntity(viewport);
  }
  OdStreamBufPtr out =
    odrxSystemServices()->createFile(od(file), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
  if (out.isNull())
    return false;
  // The format is fixed here and not taken from the file name, so callers must pass a .dxf path.
  db->writeFile(out, OdDb::kDxf, OdDb::vAC32);
  return true;
}

// Walks depth first and leaves out the item passed in, so the root's own name never shows.
QStringList outline(CVyUITreeItem* item, int depth = 0)
{
  QStringList out;
  for (CVyUITreeItem* child : item->children()) {
    // Two spaces per level, then "-" for any state other than Checked, a partial one included: an
    // unchecked North at depth 2 gives "    -North".
    out << QString(depth * 2, ' ') + (child->checkState() == Qt::Checked ? "" : "-") + child->name();
    out << outline(child, depth + 1);
  }
  return out;
}

TEST_F(SheetgroupsTreesScreenTest, TheSpaceBarChecksAndUnchecksThroughTheTree)
{
  // xdotool reaches only windows on an X server, so on another Qt platform the test is skipped,
  // not failed.
  if (QGuiApplication::platformName() != QLatin1String("xcb") ||
      QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
    GTEST_SKIP() << "needs an X display and xdotool";
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  OdDbHostAppServices* host = program.hub.GetHostAppServices();
  ASSERT_NE(host, nullptr);
  const QString job = file(QStringLiteral("Job"));
  QDir().mkpath(job);
  // Written before A.dxf but expected after it below, so the order of writing must not show in the
  // tree.
  ASSERT_TRUE(makeDrawing(host, job + "/b.dxf", {"Layout1"}));
  ASSERT_TRUE(makeDrawing(host, job + "/A.dxf", {"Layout1", "North"}));

  CVyFilesTreeView view;
  view.initTreeView();
  const QModelIndex top = view.addFolders(CVyString(job));
  ASSERT_TRUE(top.isValid());
  CVyUITreeItem* root = view.model()->getRootLevelItem();
  ASSERT_EQ(outline(root),
            (QStringList{"Job", "  A.dxf", "    Layout1", "    North", "  b.dxf", "    Layout1"}));

  QTreeView* tree = view.treeView();
  ASSERT_NE(tree, nullptr);
  tree->setWindowTitle(QStringLiteral("Choose Sheets"));
  tree->resize(360, 300);
  tree->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tree, 10000));
  // The key goes to the focused window and acts on its current row, so both are set first. True
  // means only that xdotool succeeded; the tree may not have handled the key yet, hence the
  // processUntil after each press.
  const auto press = [&](const QModelIndex& index) {
    tree->setCurrentIndex(index);
    return xdotool(
             {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(tree->winId())}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("space")});
  };
  ASSERT_TRUE(press(top));
  ASSERT_TRUE(processUntil([&] { return root->child(0)->checkState() == Qt::Unchecked; }))
    << outline(root).join('\n').toStdString();
  EXPECT_EQ(outline(root),
            (QStringList{"-Job", "  -A.dxf", "    -Layout1", "    -North", "  -b.dxf", "    -Layout1"}));

  // Row 0 under Job is A.dxf, and row 1 under that is North.
  const QModelIndex north = view.model()->index(1, 0, view.model()->index(0, 0, top));
  ASSERT_TRUE(press(north));
  ASSERT_TRUE(processUntil([&] { return view.model()->itemOf(north)->checkState() == Qt::Checked; }));
  // One checked child is enough for A.dxf and Job to read as checked, while the sibling Layout1
  // and b.dxf stay off.
  EXPECT_EQ(outline(root),
            (QStringList{"Job", "  A.dxf", "    -Layout1", "    North", "  -b.dxf", "    -Layout1"}));

  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr db = manager->createDatabase(od(file(QStringLiteral("Job.dst"))));
  view.saveToSSMDatabaseObject(db, CVyImportOptionsSettings{});
  QStringList sheets;
  auto it = db->getSheetSet()->getSheetEnumerator();
  // The loop ends at the first null component; components that are not sheets are passed over.
  while (OdSmComponentPtr c = it.next())
    if (OdSmSheetPtr sheet = OdSmSheet::cast(c); !sheet.isNull())
      sheets << qs(sheet->getNumber()) + " " + qs(sheet->getTitle());
  // Numbering counts the checked layouts, not the rows: North is second in its drawing yet gets
  // number 1.
  EXPECT_EQ(sheets, QStringList{"1 North"});
  tree->hide();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
