// The palette's "Sheet Views" and "Model Views" tabs over real files: both arrangements of the
// sheet views built from a sheet set, a view dropped onto a class (category written into the
// drawing and the sheet set file), sheet views matched with the drawing's named views; a model
// view location read lazily (folders, drawings, sorted model space views), the model view menu
// rows per row kind, drag values taken only for live rows; the place-on-sheet tracker's
// rectangle and scales; a unique view title that leaves the view itself out.
#include <gtest/gtest.h>

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QMessageBox>
#include <QApplication>
#include <QTreeView>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbXrecord.h"
#include "MemoryStream.h"
#include "ResBuf.h"
#include "RxObjectImpl.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Palette/CVyDlgAddModelViewLocation.h"
#include "Sheetgroups/Palette/CVyMVPlaceOnSheetPreviewTracker.h"
#include "Sheetgroups/Palette/CVyModelViewTabModel.h"
#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetViewsTabModel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"

using namespace dst;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace of QString itself. With it a failed comparison of strings or string lists prints
// readable quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace
{
// Both conversions go through wide strings, so names outside Latin-1 survive the trip between Qt
// and the drawing library.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// Writes the drawing as DXF into memory first and then copies the bytes to the path, replacing a
// file already there. The ASSERT inside ends only this helper, not the test that called it; the
// failure is still recorded.
void saveDrawing(OdDbDatabase* db, const QString& path)
{
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxf, db->originalFileVersion());
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  // Writing leaves the stream positioned at its end, so it must go back to the start before the
  // bytes can be read out.
  stream->seek(0, OdDb::kSeekFromStart);
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The class text of the named view's record (group 300), empty for none.
QString categoryInDrawing(OdDbHostAppServices& host, const QString& path, const OdString& handle)
{
  // The file is read again from disk, so the answer tells what was really saved and not what the
  // test's own open drawing holds.
  OdDbDatabasePtr db = host.readFile(od(path));
  // Handles survive saving and reloading while object ids belong to one open database, so the view
  // is found by handle. The false argument keeps an unknown handle from creating an id.
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle), false);
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(id.openObject());
  if (view.isNull() || view->extensionDictionary().isNull())
    return QStringLiteral("<no record>");
  OdDbDictionaryPtr extension = OdDbDictionary::cast(view->extensionDictionary().openObject());
  OdDbXrecordPtr info =
    OdDbXrecord::cast(extension->getAt(OdString(L"ADSK_XREC_VTRVIEWINFO"), OdDb::kForRead));
  if (info.isNull())
    return QStringLiteral("<no record>");
  // The first group 300 value wins. A record without one, like the record addView writes, falls
  // through to the empty string, which keeps "no class" distinct from the "<no record>" answers
  // above.
  for (OdResBufPtr rb = info->rbChain(); !rb.isNull(); rb = rb->next())
    if (rb->restype() == 300)
      return qs(rb->getString());
  return QString();
}

// Walks the tree depth first over column 0 and indents each level by two spaces, so a view under a
// class under the sheet set prints as "    South". It calls only the plain model functions and
// never expandItem, so a lazily filled branch stays as it was.
QStringList rowsOf(QAbstractItemModel* model, const QModelIndex& parent = QModelIndex(), int depth = 0)
{
  QStringList rows;
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    // A model may count a row it gives no index for, which is how a branch that has not been read
    // yet shows itself. Such a row is printed as "(unread)" and not descended into; an invalid
    // index as parent would start again at the top of the tree.
    if (!index.isValid()) {
      rows << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("(unread)");
      continue;
    }
    rows << QString(depth * 2, QLatin1Char(' ')) + index.data().toString();
    rows << rowsOf(model, index, depth + 1);
  }
  return rows;
}

// Fixture for all the tests below. Several things it touches are static and outlive a single test:
// the sheet set manager, the warning and folder chooser hooks and the pending model view. TearDown
// therefore has to put each of them back.
class ViewTabsTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    // The sheet set library starts after the drawing library's own setup and is shut down before
    // it in TearDownTestSuite, so the two nest.
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // Open sheet sets are closed while the library that made them is still initialized.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // The fake takes effect only in tests that open a SystemServicesScope on it; here it is just
    // given the host that reads drawing files.
    m_hub.hostServices = &host();
    // The hook captures this fixture object, and GoogleTest makes a new one for each test, so
    // TearDown must clear it or the next warning would write into a destroyed list.
    CVyModelViewTabModel::SetWarn([this](const QString& text, bool) { m_warnings << text; });
  }
  void TearDown() override
  {
    CVyModelViewTabModel::SetWarn({});
    CVyPaletteViewTabs::SetFolderChooser({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsPlacement::pendingModelView.reset();
  }

  // Returns the first layout that is not model space, or a null id when there is none. Each call
  // also runs addViewport on the layout, and makeSheetSet calls this again for the same drawing,
  // so a test should not rely on the number of viewports.
  static OdDbObjectId firstPaperLayout(OdDbDatabase* drawing)
  {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(drawing->getLayoutDictionaryId().openObject().get());
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForWrite).get());
      // The model layout sits in the same dictionary as the paper layouts; comparing the block
      // record with model space leaves it out.
      if (!layout.isNull() && layout->getBlockTableRecordId() != drawing->getModelSpaceId()) {
        layout->addViewport(drawing->getModelSpaceId());
        return layout->objectId();
      }
    }
    return OdDbObjectId();
  }

  // A named view (on the layout when given) with its view information record; its handle text.
  static OdString addView(OdDbDatabase* drawing, const OdDbObjectId& layout, const wchar_t* name,
                          const wchar_t* category = L"", bool paper = false)
  {
    OdDbViewTablePtr table = OdDbViewTable::cast(drawing->getViewTableId().openObject(OdDb::kForWrite));
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(OdString(name));
    view->setCategoryName(OdString(category));
    // A layout implies paper space. The paper flag alone makes a paper space view that belongs to
    // no layout, which the location test uses to check that such a view is filtered out.
    view->setIsPaperspaceView(paper || !layout.isNull());
    view->setWidth(10000);
    view->setHeight(5000);
    // The view joins the table first, because an extension dictionary and a link to a layout need
    // an object that already lives in the database.
    const OdDbObjectId id = table->add(view);
    if (!layout.isNull())
      view->setLayout(layout);
    view->createExtensionDictionary();
    OdDbDictionaryPtr extension =
      OdDbDictionary::cast(view->extensionDictionary().openObject(OdDb::kForWrite));
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    extension->setAt(OdString(L"ADSK_XREC_VTRVIEWINFO"), record.get());
    // The record holds one boolean of group 290 and no group 300, so it exists but carries no
    // class text. The category argument goes only into the view's own category name, not into this
    // record.
    OdResBufPtr chain = OdResBuf::newRb(290);
    chain->setBool(false);
    record->setFromRbChain(chain);
    // The handle text stays valid across saving and rereading, so tests can use it to find the
    // view in the file as well as in the open drawing.
    return id.getHandle().ascii();
  }

  QString dir(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // A sheet set "Views" with one sheet of the drawing's first paper layout and a class "Elevations".
  OdSmDatabasePtr makeSheetSet(const QString& drawing, OdDbDatabase* db, OdSmSheetPtr* sheetOut)
  {
    // Created through the shared manager, so the set stays open until closeAll, even after the
    // caller drops its pointer.
    OdSmDatabasePtr sm = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir("Views.dst")));
    sm->getSheetSet()->setName(L"Views");
    sm->getSheetSet()->getViewCategories()->createViewCategory(L"Elevations", L"");
    OdDbLayoutPtr layout = OdDbLayout::cast(firstPaperLayout(db).openObject());
    // The sheet is tied to the drawing by file path, layout name and layout handle. Its title
    // "Plan" and number "A-1" are what the trees later show as "A-1 - Plan".
    OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
      sm, sm->getSheetSet(), CVyString(drawing), CVyString(qs(layout->getLayoutName())),
      CVyString(QStringLiteral("Plan")), CVyString(QStringLiteral("A-1")),
      CVyString(qs(layout->handle().ascii())));
    // A caller that needs no sheet may pass null.
    if (sheetOut)
      *sheetOut = sheet;
    return sm;
  }

  // A fresh directory for each test, removed with the fixture, so equal names such as Views.dst in
  // different tests never meet on disk.
  QTemporaryDir m_dir;
  noru::test::FakeSystemServices m_hub;
  QStringList m_warnings;
};

// Follows one view through both trees and through a drag. The sheet set is filled and saved first,
// then a second model reads it, and after the drop both files are read back from disk to show that
// the change was stored.
TEST_F(ViewTabsTest, BothArrangementsAndADroppedViewChangesItsClassInTheDrawingAndTheSheetSet)
{
  OdDbDatabasePtr drawing = newDrawing();
  const OdDbObjectId layout = firstPaperLayout(drawing);
  const OdString north = addView(drawing, layout, L"North");
  const OdString south = addView(drawing, layout, L"South", L"Elevations");
  const QString file = dir("A-101.dxf");
  saveDrawing(drawing, file);
  OdSmSheetPtr sheet;
  OdSmDatabasePtr sm = makeSheetSet(file, drawing, &sheet);
  noru::test::SystemServicesScope scope(&m_hub);
  // A short-lived model without a tree view puts the drawing's named views into the sheet set. The
  // model tested below is built from the set afterwards, so its rows come from stored data.
  CVySheetViewsTabModel(nullptr, sm).addViewsFromSheet(sheet, drawing);
  sm->save();
  QTreeView view;
  CVySheetViewsTabModel model(&view, sm);
  model.setRootNode(ViewByClass, false);
  view.setModel(&model);
  // Views without a class stand before the classes, directly under the sheet set. North has no
  // category and South was given Elevations, hence this order.
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  North", "  Elevations", "    South"}));
  model.setRootNode(ViewByDrawingSheet, false);
  view.reset();
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  A-1 - Plan", "    North", "    South"}));
  // The choice "None" comes first and stands for no class, which has no row of its own in the
  // tree.
  EXPECT_EQ(model.getCaterories(), (QStringList{"None", "Elevations"}));

  // North dragged onto Elevations: the drawing's record and the sheet set file say so.
  model.setRootNode(ViewByClass, false);
  view.reset();
  const QModelIndex top = model.index(0, 0);
  const QModelIndex northRow = model.index(0, 0, top);
  const QModelIndex elevations = model.index(1, 0, top);
  ASSERT_EQ(northRow.data().toString(), QStringLiteral("North"));
  EXPECT_TRUE(model.flags(northRow) & Qt::ItemIsDragEnabled);
  std::unique_ptr<QMimeData> data(model.mimeData({northRow}));
  ASSERT_TRUE(data);
  EXPECT_FALSE(model.mimeData({northRow, elevations})) << "one row only";
  // Row -1 means the drop lands on the parent item itself and not between its children. An invalid
  // parent, the empty area outside the rows, is refused.
  EXPECT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, elevations));
  EXPECT_FALSE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex()));
  EXPECT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, elevations));
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  Elevations", "    North", "    South"}));
  // The test saves nothing between the drop and this reading, so the drop itself has to write the
  // drawing.
  EXPECT_EQ(categoryInDrawing(host(), file, north), QStringLiteral("Elevations"));
  {
    // The shared manager still holds the set open in memory, so a separate manager opens the file
    // to see what was stored.
    OdSmSheetSetMgrPtr other = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr reread = other->openDatabase(od(dir("Views.dst")));
    QStringList classes;
    auto objects = reread->enumerate();
    // The enumeration runs over objects of every kind in the set; the cast keeps the sheet views.
    // The list is sorted later so that the order of storage does not matter.
    while (OdSmPersistPtr object = objects.next())
      if (auto* each = dynamic_cast<OdSmSheetView*>(object.get()))
        classes << qs(each->getTitle()) + "=" +
                     (each->getCategory().isNull() ? QString() : qs(each->getCategory()->getName()));
    classes.sort();
    EXPECT_EQ(classes, (QStringList{"North=Elevations", "South=Elevations"}));
  }

  // A value that names no row of this model, or a second value, changes nothing.
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << qint64(0x1234) << qint64(0);
  QMimeData foreign;
  foreign.setData(QStringLiteral("sheetset/sheetviews"), bytes);
  // The two calls answer differently for the same data: the check refuses it, while the drop
  // returns true and leaves the tree alone. A true result from dropMimeData therefore does not
  // prove that something changed.
  EXPECT_FALSE(model.canDropMimeData(&foreign, Qt::MoveAction, -1, 0, top));
  EXPECT_TRUE(model.dropMimeData(&foreign, Qt::MoveAction, -1, 0, top));
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  Elevations", "    North", "    South"}));

  // Back onto the sheet set: no class.
  const QModelIndex northAgain = model.index(0, 0, model.index(0, 0, top));
  std::unique_ptr<QMimeData> back(model.mimeData({northAgain}));
  EXPECT_TRUE(model.dropMimeData(back.get(), Qt::MoveAction, -1, 0, top));
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  North", "  Elevations", "    South"}));
  // Empty and not "<no record>": taking the class away clears the text but leaves the record in
  // the drawing.
  EXPECT_EQ(categoryInDrawing(host(), file, north), QString());
}

// The sheet's views are matched with those on the drawing's layout: a view still there is kept, a
// vanished one removed and a new one added. Later changes to the drawing stay in memory, so the
// update works from the open database and not from the saved file.
TEST_F(ViewTabsTest, UpdatingASheetRemovesDeletedAndAddsNewNamedViews)
{
  OdDbDatabasePtr drawing = newDrawing();
  const OdDbObjectId layout = firstPaperLayout(drawing);
  const OdString north = addView(drawing, layout, L"North");
  const OdString south = addView(drawing, layout, L"South");
  const QString file = dir("A-102.dxf");
  saveDrawing(drawing, file);
  OdSmSheetPtr sheet;
  OdSmDatabasePtr sm = makeSheetSet(file, drawing, &sheet);

  noru::test::SystemServicesScope scope(&m_hub);
  QTreeView view;
  CVySheetViewsTabModel model(&view, sm);
  model.setRootNode(ViewByDrawingSheet, false);
  view.setModel(&model);
  EXPECT_EQ(rowsOf(&model), QStringList{"Views"}) << "a sheet without views has no row";
  EXPECT_TRUE(model.addViewsFromSheet(sheet, drawing));
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  A-1 - Plan", "    North", "    South"}));

  // South deleted, West added in the drawing.
  OdDbObjectId southId = drawing->getOdDbObjectId(OdDbHandle(south), false);
  // Erasing marks the view as deleted in the open drawing; the sheet set still lists South until
  // updateSheetViews runs.
  southId.openObject(OdDb::kForWrite)->erase();
  // "Sections" does not exist in the sheet set yet, so adding West also has to create its class.
  const OdString west = addView(drawing, layout, L"West", L"Sections");
  model.updateSheetViews(sheet, CVySheetViewsTabModel::namedViewsOfLayout(drawing, sheet->getLayout()));
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  A-1 - Plan", "    North", "    West"}));
  model.setRootNode(ViewByClass, false);
  view.reset();
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  North", "  Elevations", "  Sections", "    West"}))
    << "the new class comes after the others";
  QStringList handles;
  OdSmEnum<OdSmSheetView> views = sheet->getSheetViews()->getEnumerator();
  for (OdSmSheetViewPtr each = views.next(); !each.isNull(); each = views.next())
    handles << qs(each->getNamedView()->getAcDbHandle());
  // Comparing handles shows that the sheet refers to the right views of the drawing, which the
  // titles in the tree alone would not prove.
  EXPECT_EQ(handles, (QStringList{qs(north), qs(west)}));

  // The same views again change nothing; none at all empties the sheet in both trees.
  model.updateSheetViews(sheet, CVySheetViewsTabModel::namedViewsOfLayout(drawing, sheet->getLayout()));
  // Still two views: those already listed are recognised and not added a second time.
  EXPECT_EQ(sheet->getSheetViews()->getEnumerator().count(), 2u);
  model.updateSheetViews(sheet, {});
  // Classes stay when their last view goes, including Sections, which the update itself had
  // created for West.
  EXPECT_EQ(rowsOf(&model), (QStringList{"Views", "  Elevations", "  Sections"}));
  EXPECT_EQ(sheet->getSheetViews()->getEnumerator().count(), 0u);
}

// Each level is read only when expandItem is called for it. Until then a location, folder or
// drawing reports one child without an index, which rowsOf prints as "(unread)".
TEST_F(ViewTabsTest, ALocationListsFoldersDrawingsAndSortedModelViewsAsItOpens)
{
  QDir(m_dir.path()).mkpath(QStringLiteral("site/sub"));
  OdDbDatabasePtr drawing = newDrawing();
  addView(drawing, OdDbObjectId(), L"beta");
  addView(drawing, OdDbObjectId(), L"Alpha");
  addView(drawing, OdDbObjectId(), L"gamma");
  addView(drawing, OdDbObjectId(), L"Sheet only", L"", true);
  saveDrawing(drawing, dir("site/b.dxf"));
  saveDrawing(newDrawing(), dir("site/A.DXF"));
  // A file that is not a drawing, present to show that the listing leaves it out.
  QFile(dir("site/notes.txt")).open(QIODevice::WriteOnly);
  OdSmDatabasePtr sm = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir("Loc.dst")));
  // The folder "gone" is never created; it stands for a location that has disappeared from disk.
  for (const QString& folder : {dir("site"), dir("gone")}) {
    OdSmFileReferencePtr location = OdSmFileReference::createObject();
    // initNew ties the reference to the resources that will hold it, before it is filled in and
    // added to them.
    location->initNew(sm->getSheetSet()->getResources());
    location->setFileName(od(QDir::toNativeSeparators(folder)));
    sm->getSheetSet()->getResources()->add(location);
  }

  noru::test::SystemServicesScope scope(&m_hub);
  CVyModelViewTabModel model(sm);
  const QString site = QDir::toNativeSeparators(dir("site"));
  EXPECT_EQ(rowsOf(&model),
            (QStringList{site, "  (unread)", QDir::toNativeSeparators(dir("gone")), "  (unread)"}));
  model.expandItem(model.index(0, 0));
  // Opening the location reads one level only: the subfolder comes first, then the drawings by
  // name, and each of them is again unread. The upper case extension of A.DXF is accepted too.
  EXPECT_EQ(rowsOf(&model),
            (QStringList{site, "  sub", "    (unread)", "  A.DXF", "    (unread)", "  b.dxf", "    (unread)",
                         QDir::toNativeSeparators(dir("gone")), "  (unread)"}));
  const QModelIndex b = model.index(2, 0, model.index(0, 0));
  model.expandItem(b);
  // The views were added as beta, Alpha, gamma, so this order comes from sorting. "Sheet only" is
  // absent because it is a paper space view.
  EXPECT_EQ(rowsOf(&model, b), (QStringList{"Alpha", "beta", "gamma"}));
  EXPECT_TRUE(model.flags(model.index(0, 0, b)) & Qt::ItemIsDragEnabled);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);

  // The missing location turns into its missing kind with one warning.
  model.expandItem(model.index(1, 0));
  EXPECT_EQ(model.itemOf(model.index(1, 0))->itemType(), MissingLocation);
  EXPECT_EQ(model.rowCount(model.index(1, 0)), 0);
  // Expanding the same row again must stay silent: the list checked next holds one warning for two
  // attempts.
  model.expandItem(model.index(1, 0));
  EXPECT_EQ(m_warnings,
            QStringList{"Cannot find the specified folder.\nPlease verify that the folder exists."});

  // A drag value is taken only for a live drawing or view row.
  CVySheetGroupPalettePanel::SetTabModelMaker({});
  CVyUIModelViewTabItem* alpha = model.itemOf(model.index(0, 0, b));
  EXPECT_EQ(model.itemOfValue(CVyModelViewTabModel::valueOf(alpha)), alpha);
  // The location's row is alive, but a location cannot be dragged, so its value is turned down
  // just like the unknown number below.
  EXPECT_EQ(model.itemOfValue(CVyModelViewTabModel::valueOf(model.itemOf(model.index(0, 0)))), nullptr);
  EXPECT_EQ(model.itemOfValue(0x1234), nullptr);
  // Only the data the tab made for its drag counts as its own; a copy of its bytes does not.
  std::unique_ptr<QMimeData> own(model.mimeData({model.index(0, 0, b)}));
  ASSERT_TRUE(own);
  EXPECT_TRUE(CVyModelViewTabModel::isOwnDrag(own.get()));
  QMimeData copy;
  copy.setData(QStringLiteral("sheetset/modelview"), own->data(QStringLiteral("sheetset/modelview")));
  EXPECT_FALSE(CVyModelViewTabModel::isOwnDrag(&copy));
  EXPECT_FALSE(model.mimeData({model.index(0, 0)})) << "a location is not dragged";
}

// menuRows works from an item and a plain state, so the menus can be checked without a palette or
// an open window.
TEST_F(ViewTabsTest, TheModelViewMenuRowsOfEachKind)
{
  // Flattens a menu to text: a row without a label is a separator and becomes "-", and a disabled
  // row gets "(off)" after its label.
  auto labels = [](const std::vector<CVyPaletteViewTabs::MenuRow>& rows) {
    QStringList out;
    for (const auto& row : rows)
      out << (row.label.isEmpty() ? QStringLiteral("-") : row.label + (row.enabled ? "" : "(off)"));
    return out;
  };
  CVyUIModelViewTabItem root(QString(), Root, nullptr, true);
  auto* location = new CVyUIModelViewTabItem("L", Location, &root, false);
  new CVyUIModelViewTabItem(QString(), Placeholder, location, true);
  auto* emptyLocation = new CVyUIModelViewTabItem("E", Location, &root, true);
  auto* missing = new CVyUIModelViewTabItem("M", MissingLocation, &root, true);
  auto* drawing = new CVyUIModelViewTabItem("d.dxf", Drawing, location, false, "d.dxf");
  auto* view = new CVyUIModelViewTabItem("V", ModelView, drawing, true, "1A");
  auto* folder = new CVyUIModelViewTabItem("F", Folder, location, false, "F");
  // The base state has a document open. The other states are copies with one flag changed, and
  // "none" keeps the defaults with no document, so each case below shows the effect of a single
  // condition.
  CVyPaletteViewTabs::MenuState open;
  open.document = true;
  CVyPaletteViewTabs::MenuState expanded = open;
  expanded.expanded = true;
  CVyPaletteViewTabs::MenuState none;
  CVyPaletteViewTabs::MenuState readOnly = open;
  readOnly.readOnly = true;
  CVyPaletteViewTabs::MenuState locked = open;
  locked.locked = true;
  const struct
  {
    const char* what;
    CVyUIModelViewTabItem* item;
    CVyPaletteViewTabs::MenuState state;
    QStringList rows;
  } cases[] = {
    {"collapsed location", location, open, {"Expand", "Add New Location...", "Remove Location"}},
    {"expanded location", location, expanded, {"Collapse", "Add New Location...", "Remove Location"}},
    {"expanded empty location",
     emptyLocation,
     expanded,
     {"Collapse(off)", "Add New Location...", "Remove Location"}},
    {"missing location", missing, open, {"Add New Location...", "Remove Location"}},
    {"locked sheet set", missing, locked, {"Add New Location...(off)", "Remove Location(off)"}},
    {"drawing",
     drawing,
     open,
     {"Open", "Open Read-Only", "-", "Place on Sheet", "See Model Space Views", "-", "Pack and Go..."}},
    {"drawing, no document",
     drawing,
     none,
     {"Open", "Open Read-Only", "-", "Place on Sheet(off)", "See Model Space Views", "-", "Pack and Go..."}},
    {"model view", view, open, {"Open", "-", "Place on Sheet"}},
    {"model view, read-only sheet", view, readOnly, {"Open", "-", "Place on Sheet(off)"}},
    {"folder", folder, open, {}},
  };
  // The name of the case goes into the message, because all cases fail on this one line; EXPECT
  // lets the remaining cases run after a failure.
  for (const auto& c : cases)
    EXPECT_EQ(labels(CVyPaletteViewTabs::menuRows(c.item, c.state)), c.rows) << c.what;
}

// Drives the tracker without a real cursor or view: a point is set, the rectangle is read back,
// and a scale is chosen by triggering the menu's action.
TEST_F(ViewTabsTest, TheTrackerShowsTheViewAtTheScaleAndOffersTheSheetsScales)
{
  OdDbDatabasePtr sheet = newDrawing();
  OdDbObjectContextCollection scales(sheet);
  // A new drawing may already come with some scales, so each is added only if missing. The numbers
  // are paper units and drawing units, 1 to 100 here.
  if (!scales.hasContext(L"1:100"))
    scales.addContext(L"1:100", 1, 100);
  if (!scales.hasContext(L"1:50"))
    scales.addContext(L"1:50", 1, 50);
  if (!scales.hasContext(L"1:5_XREF"))
    scales.addContext(L"1:5_XREF", 1, 5);
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setWidth(10000);
  view->setHeight(5000);
  // Registers the maker that Make uses, which is static. It is cleared at the end of the test so
  // that later tests do not get this tracker.
  CVyMVPlaceOnSheetPreviewTracker::install();
  std::unique_ptr<CVyMVPlaceOnSheetTracker> made =
    CVyMVPlaceOnSheetTracker::Make(sheet, view.get(), scales.getContext(L"1:100"));
  auto* tracker = dynamic_cast<CVyMVPlaceOnSheetPreviewTracker*>(made.get());
  ASSERT_NE(tracker, nullptr) << "the palette's tracker is the one made";
  tracker->setCursorPoint(OdGePoint3d(20, 30, 0));
  // The view is 10000 by 5000 drawing units, so at 1:100 it covers 100 by 50 on the sheet.
  EXPECT_DOUBLE_EQ(tracker->width(), 100);
  EXPECT_DOUBLE_EQ(tracker->height(), 50);
  const std::vector<OdGePoint3d> corners = tracker->rectangle();
  ASSERT_EQ(corners.size(), 4u);
  // The cursor holds the lower left corner, and the corners run clockwise from it: up by the
  // height to 80, right by the width to 120, then down again.
  EXPECT_TRUE(corners[0].isEqualTo(OdGePoint3d(20, 30, 0)));
  EXPECT_TRUE(corners[1].isEqualTo(OdGePoint3d(20, 80, 0)));
  EXPECT_TRUE(corners[2].isEqualTo(OdGePoint3d(120, 80, 0)));
  EXPECT_TRUE(corners[3].isEqualTo(OdGePoint3d(120, 30, 0)));
  CVyTrackerContext context;
  tracker->DrawDDTracker(&context);
  EXPECT_EQ(context.DrawnItems().size(), 1u);
  EXPECT_TRUE(tracker->restTimer().isActive()) << "the rest timer runs after a move";

  // Scales of referenced drawings stay out; choosing one changes the rectangle and the check.
  QStringList offered;
  // scaleList takes no argument and answers for the sheet of the tracker made before it, so it has
  // to be called after Make.
  for (const auto& each : CVyMVPlaceOnSheetPreviewTracker::scaleList())
    offered << each.first;
  EXPECT_TRUE(offered.contains("1:50"));
  EXPECT_FALSE(offered.contains("1:5_XREF"));
  QMenu* menu = tracker->scaleMenu();
  QAction* fifty = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == "1:100")
      EXPECT_TRUE(action->isChecked());
    if (action->text() == "1:50")
      fifty = action;
  }
  ASSERT_NE(fifty, nullptr);
  // Triggering the action does what a click would. At 1:50 the width of 10000 becomes 200.
  fifty->trigger();
  EXPECT_DOUBLE_EQ(tracker->width(), 200);
  EXPECT_EQ(qs(tracker->annotationScale()->getName()), QStringLiteral("1:50"));
  EXPECT_EQ(tracker->toolTipText(), QStringLiteral("Scale: 1:50 Right-click to change scale"));
  // The menu is asked for again instead of using the earlier pointer, since the check mark has to
  // follow the scale just chosen.
  for (QAction* action : tracker->scaleMenu()->actions())
    EXPECT_EQ(action->isChecked(), action->text() == "1:50") << qPrintable(action->text());
  // The tracker goes first, then the maker is cleared.
  made.reset();
  CVyMVPlaceOnSheetTracker::SetMaker({});
}

// A sheet whose scale list holds only the unit scale is offered the standard metric and imperial
// scales; one with a list of its own gets nothing added.
TEST_F(ViewTabsTest, ASheetWithoutAScaleListIsOfferedTheStandardScales)
{
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  // 4800 by 2400 is chosen to give round sizes at 1/4" = 1'-0", which is 1:48: a quarter inch for
  // twelve inches gives 100 by 50.
  view->setWidth(4800);
  view->setHeight(2400);
  CVyMVPlaceOnSheetPreviewTracker::install();
  const auto offered = [] {
    QStringList names;
    for (const auto& each : CVyMVPlaceOnSheetPreviewTracker::scaleList())
      names << each.first;
    return names;
  };
  {
    OdDbDatabasePtr bare = newDrawing();
    OdDbObjectContextCollection scales(bare);
    // Everything but 1:1 is removed, and 1:1 is added if it was missing, so the list ends up with
    // exactly the unit scale whatever a new drawing starts with.
    for (const OdString& name : scales.names())
      if (name != OdString(L"1:1"))
        scales.removeContext(name);
    if (!scales.hasContext(L"1:1"))
      scales.addContext(L"1:1", 1, 1);
    std::unique_ptr<CVyMVPlaceOnSheetTracker> made =
      CVyMVPlaceOnSheetTracker::Make(bare, view.get(), scales.getContext(L"1:1"));
    auto* tracker = dynamic_cast<CVyMVPlaceOnSheetPreviewTracker*>(made.get());
    ASSERT_NE(tracker, nullptr);
    const QStringList names = offered();
    // The drawing's own 1:1 and the standard list must not both contribute this entry.
    EXPECT_EQ(names.count("1:1"), 1);
    for (const char* name : {"1:50", "1:100", "1/4\" = 1'-0\"", "1/8\" = 1'-0\""})
      EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    QAction* quarter = nullptr;
    for (QAction* action : tracker->scaleMenu()->actions())
      if (action->text() == QStringLiteral("1/4\" = 1'-0\""))
        quarter = action;
    ASSERT_NE(quarter, nullptr);
    quarter->trigger();
    EXPECT_DOUBLE_EQ(tracker->width(), 100);
    EXPECT_DOUBLE_EQ(tracker->height(), 50);
    // Choosing a standard scale changes only the tracker. The drawing's scale list is read anew
    // here and still lacks it.
    EXPECT_FALSE(OdDbObjectContextCollection(bare).hasContext(OdString(L"1/4\" = 1'-0\"")))
      << "not added yet";
  }
  {
    OdDbDatabasePtr listed = newDrawing();
    OdDbObjectContextCollection scales(listed);
    // 1:25 makes sure the list holds more than the unit scale, so the standard scales must stay
    // out.
    if (!scales.hasContext(L"1:25"))
      scales.addContext(L"1:25", 1, 25);
    std::unique_ptr<CVyMVPlaceOnSheetTracker> made =
      CVyMVPlaceOnSheetTracker::Make(listed, view.get(), scales.getContext(L"1:25"));
    QStringList expected;
    // The expected names follow the same rule as the menu and skip scales of referenced drawings.
    // Both lists are sorted, so only their content is compared.
    for (const OdString& name : scales.names())
      if (!QString::fromStdWString(name.c_str()).contains("_XREF"))
        expected << QString::fromStdWString(name.c_str());
    QStringList names = offered();
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected) << "the sheet's own list only";
  }
  CVyMVPlaceOnSheetTracker::SetMaker({});
}

// Runs the whole path from a sheet set file through the palette and its tabs to the refresh and
// the renaming, with the drawing changed only in memory.
TEST_F(ViewTabsTest, TheSheetViewsOfThePaletteFollowTheDrawingAndTitlesStayUnique)
{
  OdDbDatabasePtr drawing = newDrawing();
  const OdDbObjectId layout = firstPaperLayout(drawing);
  const OdString north = addView(drawing, layout, L"North");
  const QString file = dir("A-103.dxf");
  saveDrawing(drawing, file);
  OdSmSheetPtr sheet;
  OdSmDatabasePtr sm = makeSheetSet(file, drawing, &sheet);
  sm->save();
  // The test's own references are dropped before closeAll, so that the palette opens the set from
  // its file and not from the objects built above.
  sheet.release();
  sm.release();
  CSheetgroupsHelper::getSheetSetMgr()->closeAll();

  noru::test::SystemServicesScope scope(&m_hub);
  // What the module's registry puts in when it loads.
  struct Seams
  {
    // Installed and removed through an object, so the seams are taken out even when an ASSERT
    // leaves the test early. It is declared before the palette and therefore destroyed after it.
    Seams() { CVySheetGroupPalettePanel::InstallSeams(); }
    ~Seams() { CVySheetGroupPalettePanel::RemoveSeams(); }
  } seams;
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(dir("Views.dst")), 2);
  CVySheetViewsTabModel* model = palette.viewTabs()->currentSheetViews();
  ASSERT_NE(model, nullptr) << "the palette makes the sheet views tab's model";
  ASSERT_NE(palette.viewTabs()->currentModelViews(), nullptr);
  // The set has a sheet and a class but no views yet; North exists only in the drawing until the
  // first refresh.
  EXPECT_EQ(rowsOf(model), (QStringList{"Views", "  Elevations"}));

  // The module's refresh of the drawing goes through the tab.
  CVySheetViewsRefresh::Changed changed;
  CVySheetViewsRefresh::refreshSheetViews(drawing, CVyString(file), palette.getOpenedSheetSetDbs(), changed);
  EXPECT_EQ(rowsOf(model), (QStringList{"Views", "  North", "  Elevations"}));
  // Gate is never saved to the file, so the refresh must take it from the open drawing. It is
  // added after North but listed before it, since the rows are in name order.
  addView(drawing, layout, L"Gate");
  CVySheetViewsRefresh::refreshSheetViews(drawing, CVyString(file), palette.getOpenedSheetSetDbs(), changed);
  EXPECT_EQ(rowsOf(model), (QStringList{"Views", "  Gate", "  North", "  Elevations"}));

  // Made unique, another view's title is a clash, the view's own is not.
  const OdString title(L"Gate");
  // The view is picked by its handle, not its title. "Gate" already belongs to another view, so
  // North ends up as "Gate (2)".
  palette.renameRenumberSV(north, nullptr, &title, true);
  QStringList titles;
  auto objects = palette.getCurrentSmDb()->enumerate();
  while (OdSmPersistPtr object = objects.next())
    if (auto* each = dynamic_cast<OdSmSheetView*>(object.get()))
      titles << qs(each->getNamedView()->getAcDbHandle()) + "=" + qs(each->getTitle());
  EXPECT_TRUE(titles.contains(qs(north) + "=Gate (2)")) << qPrintable(titles.join(','));
  // Its own title again: unchanged, no "(2) (2)".
  const OdString own(L"Gate (2)");
  palette.renameRenumberSV(north, nullptr, &own, true);
  titles.clear();
  // The first enumeration has run to its end, so a new one is needed to read the titles again.
  objects = palette.getCurrentSmDb()->enumerate();
  while (OdSmPersistPtr object = objects.next())
    if (auto* each = dynamic_cast<OdSmSheetView*>(object.get()))
      titles << qs(each->getNamedView()->getAcDbHandle()) + "=" + qs(each->getTitle());
  EXPECT_TRUE(titles.contains(qs(north) + "=Gate (2)")) << qPrintable(titles.join(','));
  EXPECT_EQ(rowsOf(model), (QStringList{"Views", "  Gate", "  Gate (2)", "  Elevations"}));
}

// Button handlers are called directly on dialogs that are never shown; each block uses a new
// dialog, so the blocks do not affect each other.
TEST_F(ViewTabsTest, TheLocationsDialogAddsDeletesAndKeepsTheListOnCancel)
{
  noru::test::SystemServicesScope scope(&m_hub);
  QString chosen;
  // The hook stands in for the folder dialog and returns whatever "chosen" holds at that moment.
  // It refers to a local variable, so it must not be used after this test; TearDown clears it.
  CVyPaletteViewTabs::SetFolderChooser([&chosen](const QString&) { return chosen; });
  const QStringList given{QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
  {
    CVyDlgAddModelViewLocation dialog(nullptr, given);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Model View"));
    // The last of the three given folders is selected at the start, so the Delete click below
    // removes "/c".
    EXPECT_EQ(dialog.listWidget()->currentRow(), 2);
    EXPECT_TRUE(dialog.deleteButton()->isEnabled());
    dialog.OnDeleteBtnClick();
    EXPECT_EQ(dialog.listWidget()->count(), 2);
    EXPECT_EQ(dialog.listWidget()->currentRow(), 1) << "the new last row";
    chosen = QStringLiteral("/d");
    dialog.OnAddBtnClick();
    // The same folder again: the warning, answered, and no second row.
    QStringList boxes;
    // The message box blocks OnAddBtnClick until it is answered, so the answer must be queued
    // before the call. The timer then fires inside the box's own event loop, notes the text and
    // closes it.
    QTimer::singleShot(0, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->text();
        box->accept();
      }
    });
    dialog.OnAddBtnClick();
    EXPECT_EQ(boxes, QStringList{"This location already exists."});
    dialog.OnOk();
    EXPECT_EQ(dialog.getModelViewAddedLocations(), (QStringList{"/a", "/b", "/d"}));
  }
  {
    CVyDlgAddModelViewLocation dialog(nullptr, given);
    dialog.OnDeleteBtnClick();
    dialog.OnCancel();
    // The deleted row does not count after Cancel: the dialog returns the list it was given, with
    // "/c" still in it.
    EXPECT_EQ(dialog.getModelViewAddedLocations(), given);
  }
  {
    CVyDlgAddModelViewLocation dialog(nullptr, QStringList{QStringLiteral("/only")});
    dialog.OnDeleteBtnClick();
    // With the last row gone there is nothing left to delete, so the button is switched off.
    EXPECT_FALSE(dialog.deleteButton()->isEnabled());
  }
}
} // namespace
