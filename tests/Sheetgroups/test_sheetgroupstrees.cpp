// The checkable trees of the sheet group dialogs. The model stores a check state and tells the
// item's handler, rejects a second item of the same name (exactly: file names differ by case
// here) and hands unlinked items back. The drawings tree lists a folder's drawings by name before
// its subfolders, skips links to folders, and turns checked layouts into numbered sheets and
// checked folders into subsets. The publish tree starts from the publishing flags and writes them
// back; the sheet list tree restores stored choices and writes one record group per item.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "DbTable.h"
#include "Sheetgroups/Publish/CVySheetListTableData.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/Widgets/CVyUISplitter.h"
#include <QListWidget>
#include <QSplitter>
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "support/files.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;

namespace
{
// Both helpers convert through wide strings, so a name outside the local 8-bit character set keeps
// its characters.
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

class TreesTest : public noru::test::DbTest
{
protected:
  // This static hides the base's function of the same name, so the base has to be called
  // explicitly. The drawing host comes up before the sheet set module, and TearDownTestSuite
  // undoes the steps in reverse.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    // The loader is static state of the publish list class, shared by the whole suite. It reads a
    // drawing through the test host, so it is useful only while that host is up.
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    // The loader is cleared before the host it calls goes down. Sheet set databases are closed
    // while their module is still initialized.
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  // The sheet set manager is shared by the tests, and several of them create a Tower.dst. Closing
  // here keeps open databases from carrying over, and it happens before the fixture's temporary
  // directory is deleted.
  void TearDown() override { CSheetgroupsHelper::getSheetSetMgr()->closeAll(); }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // A drawing whose named paper layouts are set up (a viewport each).
  void makeDrawing(const QString& file, const QStringList& layouts)
  {
    // Opening a QFile for writing does not create missing folders, so the parent path is made
    // first. This is also how the tests get their Job and Arch folders.
    QDir().mkpath(QFileInfo(file).absolutePath());
    OdDbDatabasePtr db = newDrawing();
    OdDbLayoutManagerPtr manager = host().layoutManager();
    for (const QString& name : layouts) {
      // A layout the new drawing already has under this name is reused. Otherwise it is created,
      // so the caller may pass any mix of names.
      OdDbObjectId id = manager->findLayoutNamed(od(name), db);
      if (id.isNull())
        id = manager->createLayout(od(name), db);
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
      // The viewport goes into the layout's own block, which is why that block was opened for
      // write. It is what makes the layout count as set up.
      OdDbViewportPtr viewport = OdDbViewport::createObject();
      block->appendOdDbEntity(viewport);
    }
    QFile out(file);
    // A failed ASSERT returns from this helper only, and the calling test goes on. A drawing that
    // could not be written then shows up as a missing entry in the tree.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  // A new directory for each test, removed with the fixture, so equal file names in different
  // tests do not meet.
  QTemporaryDir m_dir;
};

// Names of the tree, depth first, indented by two per level, with "-" for an unchecked item.
QStringList outline(CVyUITreeItem* item, int depth = 0)
{
  // The item passed in is not listed itself. Called with the invisible root, its children come out
  // at depth 0.
  QStringList out;
  for (CVyUITreeItem* child : item->children()) {
    // Any state other than Checked gets the dash, placed after the indent: an unchecked layout
    // Alpha at depth 2 reads "    -Alpha".
    out << QString(depth * 2, ' ') + (child->checkState() == Qt::Checked ? "" : "-") + child->name();
    out << outline(child, depth + 1);
  }
  return out;
}

// Counts the notifications and ignores their arguments, so a test can tell a stored change from an
// announced one.
struct Handler
{
  int calls = 0;
  void changed(const QModelIndex&, bool) { ++calls; }
};

TEST(CheckableTreeModel, StoresCheckStatesAndLinksItemsOncePerName)
{
  CVyUITreeModel model;
  CVyUITreeItem* root = model.getRootLevelItem();
  EXPECT_EQ(root->row(), 0);
  Handler handler;
  // The constructor is given its parent, but the parent does not list the item until addFileItem
  // links it. The handler is an object and a member function, called when the check state changes.
  auto* a = new CVyUITreeItem("Job", 1, root, "/p/Job", &handler, &Handler::changed);
  ASSERT_TRUE(model.addFileItem(a, QModelIndex()));
  const QModelIndex ia = model.index(0, 0);
  EXPECT_EQ(model.data(ia, Qt::CheckStateRole).toInt(), int(Qt::Checked)) << "made checked";
  EXPECT_TRUE(model.flags(ia) & Qt::ItemIsUserCheckable);

  // The rows run in order on one item, so a row starts from the state the previous one left. The
  // calls field is a running total, not a count for that row.
  struct Case
  {
    const char* what;
    QVariant value;
    int role;
    int state;
    int calls;
    bool blocked;
  };
  // Traced: storing Checked over Checked makes no call, and the edit role changes nothing though
  // setData still returns true. Unchecking makes call 1. Checking while blocked stores the state,
  // but the total stays at 1.
  const Case cases[] = {
    {"the stored value again", int(Qt::Checked), Qt::CheckStateRole, Qt::Checked, 0, false},
    {"an edit role", QStringLiteral("x"), Qt::EditRole, Qt::Checked, 0, false},
    {"unchecked", int(Qt::Unchecked), Qt::CheckStateRole, Qt::Unchecked, 1, false},
    {"checked while blocked", int(Qt::Checked), Qt::CheckStateRole, Qt::Checked, 1, true},
  };
  for (const Case& c : cases) {
    a->blockSignals(c.blocked);
    EXPECT_TRUE(model.setData(ia, c.value, c.role)) << c.what;
    EXPECT_EQ(a->checkState(), c.state) << c.what;
    EXPECT_EQ(handler.calls, c.calls) << c.what;
  }
  // The last row left the item blocked, so it is unblocked before the remaining checks.
  a->blockSignals(false);
  EXPECT_FALSE(model.setData(QModelIndex(), int(Qt::Unchecked), Qt::CheckStateRole));

  // The spy starts after "Job" was added, so it counts only the two attempts below: the refused
  // one emits nothing, the accepted one emits once.
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  auto* same = new CVyUITreeItem("Job", 1, root);
  EXPECT_FALSE(model.addFileItem(same, QModelIndex())) << "the same name";
  // A refused item was never linked, so it still belongs to the caller.
  delete same;
  auto* other = new CVyUITreeItem("JOB", 1, root);
  EXPECT_TRUE(model.addFileItem(other, QModelIndex())) << "names differ by case";
  EXPECT_EQ(inserted.count(), 1);
  // Both "Job" and "JOB" match here, and the first in row order wins. The look-up is thus looser
  // than the duplicate test in addFileItem, which compares names exactly.
  EXPECT_EQ(root->child(QStringLiteral("job")), a) << "the look-up by name ignores case";

  auto* child = new CVyUITreeItem("Arch", 1, a);
  ASSERT_TRUE(model.addFileItem(child, ia));
  auto* grandchild = new CVyUITreeItem("A.dwg", 2, child);
  ASSERT_TRUE(model.addFileItem(grandchild, model.index(0, 0, ia)));
  EXPECT_FALSE(model.index(5, 0).isValid());
  EXPECT_EQ(model.rowCount(model.index(0, 0, ia).sibling(0, 0)), 1);
  // With one child, -1 and 1 are the nearest rows outside the range on either side. Both have to
  // give null.
  EXPECT_EQ(a->child(-1), nullptr);
  EXPECT_EQ(a->child(1), nullptr);

  // The signal's first argument is the parent index of the removed row. It is sent before the row
  // goes, while the index can still be worked out from the linked item.
  QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
  model.removeFileItem(grandchild);
  ASSERT_EQ(removing.count(), 1);
  EXPECT_EQ(removing.at(0).at(0).value<QModelIndex>(), model.index(0, 0, ia)) << "under the child";
  EXPECT_EQ(grandchild->row(), -1) << "its parent no longer lists it";
  delete grandchild; // the caller's now
  // This item sat directly under the root, whose index is the invalid one, so the signal has to
  // carry an invalid parent.
  model.removeFileItem(other);
  EXPECT_FALSE(removing.at(1).at(0).value<QModelIndex>().isValid()) << "a root-level item";
  delete other;
}

TEST_F(TreesTest, AFolderListsItsDrawingsByNameAndBecomesNumberedSheetsAndSubsets)
{
  const QString job = path("Job");
  // The files and layouts are made out of name order, b before A and Zeta before Alpha, so a tree
  // that kept the order of creation would fail. A.DXF also checks that an upper-case extension is
  // recognized.
  makeDrawing(job + "/b.dxf", {"Layout1"});
  makeDrawing(job + "/A.DXF", {"Zeta", "Alpha"});
  // A file that is no drawing must be left out of the tree, whereas the folder Empty below must
  // appear though it holds nothing.
  noru::test::writeFile(job + "/c.txt", "x");
  makeDrawing(job + "/Arch/Plan.A.dxf", {"Layout1"});
  QDir(job).mkpath("Empty");
  // A link back to the folder itself is not followed.
  ASSERT_TRUE(QFile::link(job, job + "/Arch/loop"));

  CVyFilesTreeView view;
  view.initTreeView();
  // The returned index is the folder's own row. It serves below as the parent for reaching its
  // drawings and subfolders.
  const QModelIndex top = view.addFolders(CVyString(job));
  ASSERT_TRUE(top.isValid());
  CVyUITreeItem* root = view.model()->getRootLevelItem();
  EXPECT_EQ(outline(root), (QStringList{"Job", "  A.DXF", "    Alpha", "    Zeta", "  b.dxf", "    Layout1",
                                        "  Arch", "    Plan.A.dxf", "      Layout1", "  Empty"}));
  // A refused folder gives an invalid index and leaves the root with its one child.
  EXPECT_FALSE(view.addFolders(CVyString(job)).isValid()) << "the same folder is not listed twice";
  EXPECT_EQ(root->childCount(), 1);

  // Unchecking a folder unchecks everything below; checking a layout checks its way up only.
  CVyUITreeModel* model = view.model();
  // Rows follow the outline above: A.DXF is 0, b.dxf 1, Arch 2 and Empty 3.
  const QModelIndex arch = model->index(2, 0, top);
  model->setData(arch, int(Qt::Unchecked), Qt::CheckStateRole);
  // With the top folder unchecked the whole tree is clear, so whatever is checked afterwards comes
  // from the next change alone.
  model->setData(top, int(Qt::Unchecked), Qt::CheckStateRole);
  // Two steps down from Arch: the inner index is Plan.A.dxf, the outer one its Layout1. The
  // variable therefore names the layout, not the drawing.
  const QModelIndex plan = model->index(0, 0, model->index(0, 0, arch));
  model->setData(plan, int(Qt::Checked), Qt::CheckStateRole);
  EXPECT_EQ(outline(root),
            (QStringList{"Job", "  -A.DXF", "    -Alpha", "    -Zeta", "  -b.dxf", "    -Layout1", "  Arch",
                         "    Plan.A.dxf", "      Layout1", "  -Empty"}));
  model->setData(plan, int(Qt::Unchecked), Qt::CheckStateRole);
  EXPECT_EQ(model->itemOf(arch)->checkState(), int(Qt::Checked)) << "unchecking leaves the folders";
  model->setData(plan, int(Qt::Checked), Qt::CheckStateRole);
  // Checking a drawing also checks the layouts below it. The saves that follow therefore see three
  // checked layouts, Alpha, Zeta and the one in Plan.A.dxf, while b.dxf and Empty stay out.
  model->setData(model->index(0, 0, top), int(Qt::Checked), Qt::CheckStateRole); // A.DXF and its layouts

  struct Case
  {
    const char* what;
    CVyImportOptionsSettings options;
    QStringList sheetSet;
  };
  // As the results show, the first flag puts the drawing's name before the title, the second makes
  // subsets of folders and the third leaves out the top folder's subset. Numbers run on across
  // subsets: Job holds 1 and 2, Arch continues with 3. "Plan.A" shows that only the last suffix is
  // cut from a file name.
  const Case cases[] = {
    {"flat", {{}, false, false, false}, {"1 Alpha", "2 Zeta", "3 Layout1"}},
    {"subsets",
     {{}, true, true, false},
     {"[Job]", " 1 A - Alpha", " 2 A - Zeta", " [Arch]", "  3 Plan.A - Layout1"}},
    {"subsets without the top folder",
     {{}, false, true, true},
     {"1 Alpha", "2 Zeta", "[Arch]", " 3 Layout1"}},
  };
  // The same view is saved three times, so saving must leave the check states as they are. Each
  // case gets a database file of its own, named after the case: "subsets" becomes subsets.dst.
  for (const Case& c : cases) {
    OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(
      od(path(QString("%1.dst").arg(c.what).replace(' ', '-'))));
    view.saveToSSMDatabaseObject(db, c.options);
    QStringList got;
    // A std::function rather than a plain lambda variable, because the body calls itself through
    // the captured reference. It indents by one space per level.
    std::function<void(OdSmSubset*, int)> walk = [&](OdSmSubset* subset, int depth) {
      auto it = subset->getSheetEnumerator();
      // The enumerator signals its end with a null component, which stops the loop. Components
      // that are neither subset nor sheet are passed over.
      while (OdSmComponentPtr component = it.next()) {
        if (OdSmSubsetPtr s = OdSmSubset::cast(component); !s.isNull()) {
          got << QString(depth, ' ') + "[" + qs(s->getName()) + "]";
          walk(s, depth + 1);
        } else if (OdSmSheetPtr sheet = OdSmSheet::cast(component); !sheet.isNull()) {
          got << QString(depth, ' ') + qs(sheet->getNumber()) + " " + qs(sheet->getTitle());
        }
      }
    };
    // The sheet set is walked as a subset itself, but its own name is not printed, so depth 0
    // holds its direct members.
    walk(db->getSheetSet(), 0);
    EXPECT_EQ(got, c.sheetSet) << c.what << ":\n" << got.join('\n').toStdString();
  }
}

// A sheet set with a subset of two sheets and a sheet of its own.
struct SheetSetFixture
{
  OdSmDatabasePtr db;
  OdSmSubsetPtr subset;
  OdSmSheetPtr first, second, own;
  explicit SheetSetFixture(const QString& file)
  {
    db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(file));
    db->getSheetSet()->setName(L"Tower");
    subset = db->getSheetSet()->createSubset(L"Floors", L"");
    // The subset goes in before the sheet "Site", which gives the order the expected trees have:
    // Floors first, then Site.
    db->getSheetSet()->insertComponent(subset);
    // Title and number make up the tree's name: "1" and "Ground" appear as "1 - Ground". No
    // drawings are created at these paths; the sheets merely refer to them.
    first = CSheetgroupsHelper::addSheetToOdSmDatabase(db, subset, CVyString("/x/a.dxf"), CVyString("L1"),
                                                       CVyString("Ground"), CVyString("1"), CVyString("1F"));
    second = CSheetgroupsHelper::addSheetToOdSmDatabase(db, subset, CVyString("/x/a.dxf"), CVyString("L2"),
                                                        CVyString("Roof"), CVyString("2"), CVyString("2F"));
    own = CSheetgroupsHelper::addSheetToOdSmDatabase(db, db->getSheetSet(), CVyString("/x/b.dxf"),
                                                     CVyString("L1"), CVyString("Site"), CVyString("3"),
                                                     CVyString("3F"));
  }
};

TEST_F(TreesTest, ThePublishTreeStartsFromThePublishingFlagsAndWritesThemBack)
{
  SheetSetFixture f(path("Tower.dst"));
  // The flag is the reverse of the box: a sheet marked as not to be plotted starts unchecked, so
  // Roof is the one item with a dash.
  f.second->setDoNotPlot(true);
  CVyFilesTreeView view;
  view.initTreeView();
  view.showTreeItemsForPublish(f.db->getSheetSet());
  CVyUITreeItem* root = view.model()->getRootLevelItem();
  EXPECT_EQ(outline(root),
            (QStringList{"Tower", "  Floors", "    1 - Ground", "    -2 - Roof", "  3 - Site"}));

  // The sheet set's box sets every sheet's, the subset's box stays.
  const QModelIndex set = view.model()->index(0, 0);
  view.model()->setData(set, int(Qt::Unchecked), Qt::CheckStateRole);
  EXPECT_EQ(outline(root),
            (QStringList{"-Tower", "  Floors", "    -1 - Ground", "    -2 - Roof", "  -3 - Site"}));
  // A subset's box is its own.
  const QModelIndex floors = view.model()->index(0, 0, set);
  view.model()->setData(floors, int(Qt::Unchecked), Qt::CheckStateRole);
  // Ground is checked under an unchecked subset, and the subset stays unchecked. Unlike in the
  // drawings tree, a check here does not travel upwards.
  view.model()->setData(view.model()->index(0, 0, floors), int(Qt::Checked), Qt::CheckStateRole);
  EXPECT_EQ(outline(root),
            (QStringList{"-Tower", "  -Floors", "    1 - Ground", "    -2 - Roof", "  -3 - Site"}));
  // The boxes are written back reversed: the unchecked subset gets its publish override set, and
  // checked Ground may be plotted. Site was plottable at first, so its flag being true now proves
  // that the save wrote it.
  view.saveToSSMDbForPublish();
  EXPECT_TRUE(f.subset->getOverrideSheetPublish());
  EXPECT_FALSE(f.first->getDoNotPlot());
  EXPECT_TRUE(f.second->getDoNotPlot());
  EXPECT_TRUE(f.own->getDoNotPlot());
}

TEST_F(TreesTest, TheSheetListTreeRestoresChoicesAndWritesOneRecordGroupPerItem)
{
  SheetSetFixture f(path("Tower.dst"));
  // Stored choices are keyed by object id in upper case, so the ids are converted before they
  // serve as keys.
  const QString setId = qs(f.db->getSheetSet()->getObjectId()).toUpper();
  const QString subsetId = qs(f.subset->getObjectId()).toUpper();
  struct Case
  {
    const char* what;
    std::map<QString, bool> stored;
    bool descendants;
    QStringList tree;
  };
  // In the second case the choice for Floors reaches its two sheets but neither Tower above nor
  // Site beside it. In the third, without descendants, an item with no choice takes its direct
  // owner's stored one: Floors and Site follow Tower, while Ground and Roof stay unchecked because
  // Floors has nothing stored.
  const Case cases[] = {
    {"nothing stored", {}, false, {"-Tower", "  -Floors", "    -1 - Ground", "    -2 - Roof", "  -3 - Site"}},
    {"the subset and its descendants",
     {{subsetId, true}},
     true,
     {"-Tower", "  Floors", "    1 - Ground", "    2 - Roof", "  -3 - Site"}},
    {"the owner's choice",
     {{setId, true}},
     false,
     {"Tower", "  Floors", "    -1 - Ground", "    -2 - Roof", "  3 - Site"}},
  };
  for (const Case& c : cases) {
    CVyFilesTreeView view;
    view.initTreeView();
    view.showTreeForSheetListTable(f.db->getSheetSet(), c.stored, c.descendants);
    EXPECT_EQ(outline(view.model()->getRootLevelItem()), c.tree) << c.what;
  }

  CVyFilesTreeView view;
  view.initTreeView();
  view.showTreeForSheetListTable(f.db->getSheetSet(), {{subsetId, true}}, true);
  std::vector<OdSmComponentPtr> chosen;
  // Checked items come in tree order, an owner before its sheets: Floors, Ground, Roof. Unchecked
  // Tower and Site are left out.
  view.getAllCheckedTreeItemsForSheetTable(chosen, true);
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[0].get(), f.subset.get());
  EXPECT_EQ(chosen[1].get(), f.first.get());
  EXPECT_EQ(chosen[2].get(), f.second.get());

  // A sheet selection checks exactly its members; an unknown one unchecks all.
  OdSmSheetSelSetPtr selection = f.db->getSheetSet()->getSheetSelSets()->add(L"Issue", L"");
  // The selection holds a sheet that is unchecked at this point, so applying it must both check
  // Site and clear Floors with its sheets.
  selection->add(f.own);
  view.populateTreeFromSheetSelections(f.db, CVyString("Issue"));
  EXPECT_EQ(outline(view.model()->getRootLevelItem()),
            (QStringList{"-Tower", "  -Floors", "    -1 - Ground", "    -2 - Roof", "  3 - Site"}));
  // Selection names are compared with case, so "issue" counts as unknown although "Issue" exists.
  view.populateTreeFromSheetSelections(f.db, CVyString("issue"));
  // The pattern keeps lines whose first character after the indent is not a dash, which are the
  // checked items. An empty result means nothing is checked.
  EXPECT_EQ(outline(view.model()->getRootLevelItem()).filter(QRegExp("^ *[^ -]")), QStringList());
}

TEST(SheetListRecord, OneSetTwoSheetsWriteNineItemRecordsAndACountOfThree)
{
  CVyFilesTreeView view;
  view.initTreeView();
  CVyUITreeItem* root = view.model()->getRootLevelItem();
  // The last argument is the item's id. Its first character is dropped in the record and the rest
  // is written in upper case within braces: "x1a2b" becomes "{1A2B}".
  auto* set = new CVyUITreeItem("Tower", 1, root, QString(), "x1a2b");
  root->appendChild(set);
  auto* a = new CVyUITreeItem("A", 3, set, QString(), "gC");
  auto* b = new CVyUITreeItem("B", 3, set, QString(), "gD");
  b->setCheckState(Qt::Unchecked);
  set->appendChild(a);
  set->appendChild(b);
  // The records are to be inserted between these two entries. The tail stands for data already in
  // the chain, which must not be lost.
  OdResBufPtr anchor = OdResBuf::newRb(1);
  OdResBufPtr tail = OdResBuf::newRb(94);
  anchor->setNext(tail);
  view.addXRecordData(anchor);
  QStringList chain;
  // The null test ends the loop even if the tail was cut off; the comparison below then reports
  // the difference instead of the loop crashing.
  for (OdResBufPtr rb = anchor->next(); !rb.isNull() && rb != tail; rb = rb->next()) {
    switch (rb->restype()) {
    case 1:
      chain << "1:" + qs(rb->getString());
      break;
    case 70:
      chain << "70:" + QString::number(rb->getInt16());
      break;
    case 290:
      chain << QString("290:") + (rb->getBool() ? "1" : "0");
      break;
    case 95:
      chain << "95:" + QString::number(rb->getInt32());
      break;
    default:
      // An unexpected entry is listed by its bare type, so it makes the comparison fail rather
      // than going unnoticed.
      chain << QString::number(rb->restype());
    }
  }
  // The count comes first, then the items from last to first, B, A, Tower, with three entries
  // apiece: id, the number given to the constructor, and the check state. B was unchecked, hence
  // 290:0.
  EXPECT_EQ(chain, (QStringList{"95:3", "1:{D}", "70:3", "290:0", "1:{C}", "70:3", "290:1", "1:{1A2B}",
                                "70:1", "290:1"}));
  EXPECT_EQ(anchor->last(), tail) << "the rest of the chain follows";
}

TEST_F(TreesTest, ATablesRecordTravelsWithTheDrawingAndReadsBackItsColumnsAndChoices)
{
  SheetSetFixture f(path("Tower.dst"));
  CVyFilesTreeView view;
  view.initTreeView();
  const QString subsetId = qs(f.subset->getObjectId()).toUpper();
  view.showTreeForSheetListTable(f.db->getSheetSet(), {{subsetId, true}}, true);

  OdDbDatabasePtr drawing = newDrawing();
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(3, 3);
  // A distinct width for the first column, looked up in the record at the end.
  table->setColumnWidth(0, 12.5);
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  // The table joins the drawing before the record is attached, because an extension dictionary
  // needs an object that is in a database.
  space->appendOdDbEntity(table);
  const QList<CVySheetListColumn> columns{{"No.", kCellSheetNumber, "Drawing Sheet Number"},
                                          {"Discipline", kCellCustomProperty, "Discipline"},
                                          {"Title", kCellSheetTitle, "Drawing Sheet Title"}};
  // The record writer calls this with the entry to insert after, and the view adds its items
  // there. It has to run while the view still shows the sheet set.
  const auto tree = [&](OdResBuf* anchor) { view.addXRecordData(anchor); };
  CVySheetListTableData::attachExtensionDictToTable(table, CVyString("Sheet List"), columns, true, tree);
  // Written again, the one record is rewritten; it lives in the table's extension dictionary.
  CVySheetListTableData::attachExtensionDictToTable(table, CVyString("Sheets"), columns, false, tree);
  // Releasing the pointer closes the block that was open for write before the record is read back.
  space.release();
  OdDbObjectPtr back = table;
  OdDbXrecordPtr record = CVySheetListTableData::findRecord(back);
  ASSERT_FALSE(record.isNull());
  OdResBufPtr chain = record->rbChain();
  EXPECT_EQ(qs(chain->getString()), "TOC_XRECORD2");
  CVySheetListSelection selection;
  ASSERT_TRUE(CVySheetListTableData::readSelection(back, selection));
  // The title of the second call shows that the earlier content was replaced.
  EXPECT_EQ(selection.title, "Sheets");
  EXPECT_TRUE(selection.showSubheader);
  EXPECT_EQ(selection.sheetSetId, qs(f.db->getSheetSet()->getObjectId()).toUpper());
  // Five items: the set, the subset and three sheets, unchecked ones included. The size is tested
  // before the look-ups below, since the index operator of a map would add a missing id.
  EXPECT_EQ(selection.checked.size(), 5u);
  EXPECT_TRUE(selection.checked[subsetId]);
  EXPECT_TRUE(selection.checked[qs(f.first->getObjectId()).toUpper()]);
  EXPECT_FALSE(selection.checked[qs(f.own->getObjectId()).toUpper()]);
  QList<CVySheetListColumn> readColumns;
  EXPECT_EQ(CVySheetListTableData::readColumns(back, readColumns), 3);
  // An ASSERT, because the loop below indexes the list and must not run past a shorter one.
  ASSERT_EQ(readColumns.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(readColumns[i].heading, columns[i].heading);
    EXPECT_EQ(readColumns[i].type, columns[i].type);
    EXPECT_EQ(readColumns[i].label, columns[i].label);
  }
  // The width the table had.
  const OdResBuf* rb = chain.get();
  // Stops at the first entry of type 40, which is the width of column 0, or at the end of the
  // chain. The variable chain keeps the entries alive while the raw pointer moves along.
  while (rb && rb->restype() != 40)
    rb = rb->next().get();
  ASSERT_NE(rb, nullptr);
  EXPECT_DOUBLE_EQ(rb->getDouble(), 12.5);

  // A record cut short reads as far as it goes.
  OdResBufPtr shortChain = OdResBuf::newRb(94);
  shortChain->setInt32(7);
  OdResBufPtr heading = OdResBuf::newRb(1);
  heading->setString(L"Only");
  shortChain->setNext(heading);
  OdResBufPtr count = OdResBuf::newRb(95);
  // A count of a million with nothing after it: the reader has to stop at the end of the chain
  // rather than rely on the number.
  count->setInt32(1000000);
  heading->setNext(count);
  QList<CVySheetListColumn> some;
  // The result is the count stated in the record, 7, not the number of columns read. The one
  // heading lacks the rest of its column, so the list stays empty.
  EXPECT_EQ(CVySheetListTableData::readColumns(shortChain, some), 7);
  EXPECT_TRUE(some.isEmpty());
  CVySheetListSelection none;
  // A cut record still counts as readable: the call succeeds and simply finds no choices.
  EXPECT_TRUE(CVySheetListTableData::readSelection(shortChain, none));
  EXPECT_TRUE(none.checked.empty());

  // An entry of another kind where a name belongs reads as an empty name.
  OdResBufPtr odd = OdResBuf::newRb(94);
  odd->setInt32(1);
  // setNext hands back the entry just linked, so last moves along the chain as it grows.
  OdResBufPtr last = odd->setNext(OdResBuf::newRb(1));
  last->setString(L"Discipline");
  last = last->setNext(OdResBuf::newRb(90));
  last->setInt32(kCellCustomProperty);
  // The column's label belongs here as a string. A number stands in its place, and the column must
  // still be read, with its heading kept.
  last = last->setNext(OdResBuf::newRb(40));
  last->setDouble(3.5);
  QList<CVySheetListColumn> oddColumns;
  EXPECT_EQ(CVySheetListTableData::readColumns(odd, oddColumns), 1);
  ASSERT_EQ(oddColumns.size(), 1);
  EXPECT_EQ(oddColumns[0].heading, "Discipline");
  EXPECT_TRUE(oddColumns[0].label.isEmpty());
}

TEST(PaneWrappers, ASplitterHoldsItsViewsWidgetsAndLetsThemGoFirst)
{
  // Made outside the inner block, so that it is still there after the splitter is destroyed.
  auto* list = new CVyUIListWidget;
  // A mark on the widget, read again after the splitter is gone to show that the same widget is
  // still alive.
  list->setProperty("pane", QStringLiteral("details"));
  {
    CVyUISplitter splitter;
    splitter.setOrientation(Qt::Vertical);
    splitter.addView(list);
    // A null view is ignored, so the count below stays at 1.
    splitter.addView(nullptr);
    ASSERT_EQ(splitter.splitter()->count(), 1);
    // A QSplitter takes its widgets as children and would delete them with itself. The wrapper
    // therefore has to let them go before its own splitter is destroyed at the end of this block.
    EXPECT_EQ(splitter.splitter()->widget(0), list->listWidget());
    EXPECT_FALSE(splitter.splitter()->childrenCollapsible());
    EXPECT_EQ(splitter.splitter()->orientation(), Qt::Vertical);
  }
  // The list's widget outlived the splitter and goes with its own view.
  EXPECT_EQ(list->listWidget()->property("pane").toString(), "details");
  delete list;
}
} // namespace
