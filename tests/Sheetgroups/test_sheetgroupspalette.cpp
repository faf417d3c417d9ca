// The sheet set palette over real sheet set files: the sheet list tree (kinds, names, icons with
// status checks off, the selection rule, moves by drag data in the tree and the saved file, drag
// data that is not the tree's own, reload keeping expansion), the open sheet sets (the second
// opened current, closing back to the first and to the empty models), the reload that keeps the
// open database when the file no longer reads, the poll interval, and the missing drawing dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTreeView>

#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuidockwidget.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuitreeview.h"

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CSheetgroupsWidgetHelper.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "RxObjectImpl.h"
#include "cvyhostappservices.h"
#include "sheetgroupstestservices.h"

using namespace dst;

namespace
{
// Host services whose application variables are plain members with their defaults.
using noru::test::sheetgroups::HostServices;

// Both conversions go through std::wstring, which Qt reads correctly whether wchar_t has two bytes
// or four.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// No layout reference is set, so these sheets count as missing once status checks are on.
OdSmSheetPtr addSheet(OdSmSubset* subset, const QString& number, const QString& title)
{
  OdSmSheetPtr sheet = OdSmSheet::createObject();
  subset->insertComponent(sheet);
  sheet->setNumber(od(number));
  sheet->setTitle(od(title));
  sheet->setName(od(title));
  return sheet;
}

// The names of a subset's components as the database holds them.
QStringList namesIn(const OdSmSubset* subset)
{
  QStringList names;
  OdSmEnum<OdSmComponent> items = subset->getSheetEnumerator();
  // The enumerator ends with a null pointer, so an empty subset gives an empty list.
  for (OdSmComponentPtr c = items.next(); !c.isNull(); c = items.next())
    names << qs(c->getName());
  return names;
}

// Reads the names from the nodes, not the text shown, so "Plan" comes back without its number.
// That makes the result comparable with the overload for the database, which the drop test uses to
// check that both sides moved alike.
QStringList namesIn(const CVyUISheetGroupTreeItem* item)
{
  QStringList names;
  for (int i = 0; i < item->childrenCount(); ++i)
    names << qs(item->childAt(i)->node()->getName());
  return names;
}

class SheetgroupsPaletteTest : public noru::test::DbTest
{
protected:
  // The module is started once for the suite, after the base class has set up its own part, and
  // TearDownTestSuite undoes this in reverse.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Keeps failing opens short: two attempts and no real waiting. It applies to the whole program
    // until TearDown restores the default.
    CSheetgroupsHelper::RetryPolicy quick;
    quick.attempts = 2;
    quick.pauseMs = 1;
    quick.pause = [](int) {};
    CSheetgroupsHelper::setRetryPolicy(quick);
  }
  void TearDown() override
  {
    // Tests open files through the shared manager and do not close each one. Closing them here
    // keeps a database of one test from being found open in the next.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
  }

  // Project: Plans { A-01 Plan, A-02 Section, A-03 Detail }, Details { Nested { N-01 Note } }.
  QString makeSheetSet(const QString& name)
  {
    const QString path = m_dir.filePath(name + QStringLiteral(".dst"));
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(path));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(od(name));
    OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
    addSheet(plans, QStringLiteral("A-01"), QStringLiteral("Plan"));
    addSheet(plans, QStringLiteral("A-02"), QStringLiteral("Section"));
    // No number is given, so the tree shows the title alone, "Detail", where the others read "A-01
    // - Plan".
    addSheet(plans, QString(), QStringLiteral("Detail"));
    // Details has no sheet directly below it, just Nested. The drop test uses this depth to refuse
    // a move of Details into its own descendant.
    OdSmSubsetPtr details = set->createSubset(L"Details", L"");
    OdSmSubsetPtr nested = details->createSubset(L"Nested", L"");
    addSheet(nested, QStringLiteral("N-01"), QStringLiteral("Note"));
    db->save();
    return path;
  }

  QTemporaryDir m_dir;
};

// A model over an opened sheet set, shown in a plain tree view without the palette. Members are
// destroyed from the last to the first, so the view goes before the model and the model before the
// database it reads.
struct Tree
{
  OdSmDatabasePtr db;
  std::unique_ptr<CVyUISheetGroupTreeModel> model;
  QTreeView view;
  CVyUISheetGroupTreeItem* top = nullptr;
  CVyUISheetGroupTreeItem* plans = nullptr;
  CVyUISheetGroupTreeItem* details = nullptr;
  CVyUISheetGroupTreeItem* nested = nullptr;

  explicit Tree(const QString& path)
  {
    db = CSheetgroupsHelper::openOdSmDatabase(CVyString(path));
    model = std::make_unique<CVyUISheetGroupTreeModel>(db.get());
    // Comes before the connection below: setModel gives the view a new selection model, and a
    // connection made earlier would stay with the old one.
    view.setModel(model.get());
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    model->setView(&view);
    // Wired by hand, since no palette is there to do it. The lambda keeps the address of this
    // Tree, which therefore must stay where it was built.
    QObject::connect(view.selectionModel(), &QItemSelectionModel::selectionChanged, &view,
                     [this] { model->itemSelectionChanged(); });
    // Positions as makeSheetSet creates them: the sheet set is the one child of the root, Plans is
    // first in it, Details second, and Nested is first in Details. These pointers belong to the
    // items of the first load, so fetch the items again after a reload.
    top = model->getRootNode()->childAt(0);
    plans = top->childAt(0);
    details = top->childAt(1);
    nested = details->childAt(0);
  }
  ~Tree() { view.setModel(nullptr); }
  QModelIndex at(CVyUISheetGroupTreeItem* item) const { return model->indexOf(item); }
  void add(CVyUISheetGroupTreeItem* item)
  {
    // Adds to the selection without clearing it, as a click with the modifier key does, and so
    // sets off the selection rule.
    view.selectionModel()->select(at(item), QItemSelectionModel::Select);
  }
  std::vector<CVyUISheetGroupTreeItem*> selected() const
  {
    std::vector<CVyUISheetGroupTreeItem*> items;
    // Qt promises no order for these indexes. Compare the result directly when one item is
    // expected, otherwise sort first.
    for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
      items.push_back(model->itemOf(index));
    return items;
  }
  // Does what a view does for a drag: encodes the items, asks whether the drop is allowed, then
  // carries it out. Row -1 with a target means onto the target itself; any other row is the gap
  // before that row. False means that one of the two steps refused.
  bool drop(const std::vector<CVyUISheetGroupTreeItem*>& items, int row, CVyUISheetGroupTreeItem* target)
  {
    QModelIndexList indexes;
    for (CVyUISheetGroupTreeItem* item : items)
      indexes << at(item);
    std::unique_ptr<QMimeData> data(model->mimeData(indexes));
    if (!model->canDropMimeData(data.get(), Qt::MoveAction, row, 0, at(target)))
      return false;
    return model->dropMimeData(data.get(), Qt::MoveAction, row, 0, at(target));
  }
};

TEST_F(SheetgroupsPaletteTest, SheetListShowsKindsNamesAndIconsOfTheSheetSet)
{
  Tree tree(makeSheetSet(QStringLiteral("Project")));
  EXPECT_EQ(tree.model->rowCount(), 1);
  EXPECT_EQ(tree.top->getItemType(), kItemSheetSet);
  EXPECT_TRUE(tree.top->isExpanded());
  EXPECT_EQ(tree.plans->getItemType(), kItemSubset);
  ASSERT_EQ(tree.plans->childrenCount(), 3);
  EXPECT_EQ(tree.plans->childAt(0)->getItemType(), kItemSheet);
  EXPECT_EQ(tree.model->data(tree.at(tree.plans->childAt(0)), Qt::DisplayRole).toString(),
            QStringLiteral("A-01 - Plan"));
  EXPECT_EQ(tree.model->data(tree.at(tree.plans->childAt(2)), Qt::DisplayRole).toString(),
            QStringLiteral("Detail"));
  EXPECT_EQ(tree.model->data(tree.at(tree.top), Qt::DisplayRole).toString(), QStringLiteral("Project"));
  // The sheet set cannot be dragged, as there is nowhere to move it to, and a sheet takes no drop,
  // as it holds no children.
  EXPECT_FALSE(tree.model->flags(tree.at(tree.top)) & Qt::ItemIsDragEnabled);
  EXPECT_FALSE(tree.model->flags(tree.at(tree.plans->childAt(0))) & Qt::ItemIsDropEnabled);

  // The sheets' drawings do not exist; with status checks off every icon stays the normal one.
  tree.model->onRefresh(false);
  EXPECT_EQ(tree.plans->childAt(0)->getSheetState(), kStateAvailable);
  EXPECT_EQ(tree.plans->getSheetState(), kStateAvailable);
  // With checks on, the missing state starts at the sheets and passes up to Plans. With checks off
  // just above, the same sheets kept the normal state, so the difference comes from the argument
  // alone.
  tree.model->onRefresh(true);
  EXPECT_EQ(tree.plans->childAt(0)->getSheetState(), kStateMissing);
  EXPECT_EQ(tree.plans->getSheetState(), kStateMissing) << "a subset with a missing sheet is missing";

  // An empty sheet set is one expanded item.
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  // Never saved: the model reads the database in memory, so no file is needed for this part.
  OdSmDatabasePtr empty = manager->createDatabase(od(m_dir.filePath(QStringLiteral("Empty.dst"))));
  empty->getSheetSet()->setName(L"Empty");
  CVyUISheetGroupTreeModel emptyModel(empty.get());
  ASSERT_EQ(emptyModel.rowCount(), 1);
  EXPECT_EQ(emptyModel.rowCount(emptyModel.index(0, 0)), 0);
  EXPECT_TRUE(emptyModel.getRootNode()->childAt(0)->isExpanded());
}

TEST_F(SheetgroupsPaletteTest, SelectionNeverHoldsAnItemWithItsAncestor)
{
  Tree tree(makeSheetSet(QStringLiteral("Project")));
  CVyUISheetGroupTreeItem* plan = tree.plans->childAt(0);
  using Items = std::vector<CVyUISheetGroupTreeItem*>;

  // The rule favours what was added last. Plans is selected, then Plan is added and Plans drops
  // out; adding Plans again below removes Plan in turn.
  tree.add(tree.plans);
  tree.add(plan); // with the modifier key
  EXPECT_EQ(tree.selected(), Items{plan}) << "the sheet wins over its subset";

  tree.add(tree.plans);
  EXPECT_EQ(tree.selected(), Items{tree.plans}) << "the subset wins over its sheet";

  // A range across the subset and its sheets keeps the sheets.
  tree.view.clearSelection();
  // A selection range lies under one parent, so the subset and the sheets need a range each. Both
  // reach the model with one select call, as a single change in which neither was added last; in
  // that case the items further down win.
  QItemSelection range;
  range.select(tree.at(tree.plans), tree.at(tree.plans));
  range.select(tree.at(plan), tree.at(tree.plans->childAt(2)));
  tree.view.selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
  Items selected = tree.selected();
  // Sorted by address on both sides, since the order of the selected indexes is not fixed.
  std::sort(selected.begin(), selected.end());
  Items sheets{plan, tree.plans->childAt(1), tree.plans->childAt(2)};
  std::sort(sheets.begin(), sheets.end());
  EXPECT_EQ(selected, sheets);
}

TEST_F(SheetgroupsPaletteTest, DroppedItemsMoveInTheTreeAndInTheSavedFile)
{
  const QString path = makeSheetSet(QStringLiteral("Project"));
  {
    // The inner block ends the Tree before the file is read again, so the checks after it see what
    // the drops saved and nothing held in memory.
    Tree tree(path);
    CVyUISheetGroupTreeItem* plan = tree.plans->childAt(0);
    // One row down within its subset: the row given is its position plus two.
    ASSERT_TRUE(tree.drop({plan}, 2, tree.plans));
    // Plan was at row 0 and is dropped into the gap before row 2, which is the place before
    // Detail. Once it has left row 0 it stands at row 1.
    const QStringList order{QStringLiteral("Section"), QStringLiteral("Plan"), QStringLiteral("Detail")};
    EXPECT_EQ(namesIn(tree.plans), order);
    EXPECT_EQ(namesIn(static_cast<OdSmSubset*>(tree.plans->node())), order);

    // Two sheets dropped onto a subset come first, in reverse drag order, in both.
    CVyUISheetGroupTreeItem* section = tree.plans->childAt(0);
    // Each item is put in at the front in turn: Section goes before Note, then Plan before
    // Section, which gives Plan, Section, Note. The plan pointer from before the first drop is
    // still good, because a move keeps the item.
    ASSERT_TRUE(tree.drop({section, plan}, -1, tree.nested));
    const QStringList nested{QStringLiteral("Plan"), QStringLiteral("Section"), QStringLiteral("Note")};
    EXPECT_EQ(namesIn(tree.nested), nested);
    EXPECT_EQ(namesIn(static_cast<OdSmSubset*>(tree.nested->node())), nested);
    EXPECT_EQ(tree.selected().size(), 2u) << "the moved items are selected";
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Project.dbl"))))
      << "the lock went with the drop";
  }
  // Saved: a second reader sees the moves.
  OdSmSheetSetMgrPtr other = OdSmSheetSetMgr::createObject();
  // Opened through another manager, so the shared one with its open database cannot answer in
  // place of the file.
  OdSmDatabasePtr again = other->openDatabase(od(path));
  OdSmEnum<OdSmComponent> top = again->getSheetSet()->getSheetEnumerator();
  // The enumerator gives the components in stored order, so the first is Plans and the second
  // Details. A cast of anything else would give null and be caught by the two checks below.
  OdSmSubsetPtr plans = OdSmSubset::cast(top.next());
  OdSmSubsetPtr details = OdSmSubset::cast(top.next());
  ASSERT_FALSE(plans.isNull());
  ASSERT_FALSE(details.isNull());
  EXPECT_EQ(namesIn(plans.get()), QStringList{QStringLiteral("Detail")});
  OdSmSubsetPtr nested = OdSmSubset::cast(details->getSheetEnumerator().next());
  EXPECT_EQ(namesIn(nested.get()),
            (QStringList{QStringLiteral("Plan"), QStringLiteral("Section"), QStringLiteral("Note")}));
}

TEST_F(SheetgroupsPaletteTest, DropsThatAreRefusedChangeNothing)
{
  const QString path = makeSheetSet(QStringLiteral("Project"));
  Tree tree(path);
  // The bytes of the file as they were before the refused drops. If it could not be read this is
  // empty, and the comparison at the end fails.
  const QByteArray before = [&] {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  std::unique_ptr<QMimeData> details(tree.model->mimeData({tree.at(tree.details)}));
  struct Case
  {
    const char* what;
    const QMimeData* data;
    QModelIndex target;
  };
  QMimeData plain;
  // The text even holds the address of a real item of this model. It must be refused all the same,
  // because the data does not have the model's own type.
  plain.setText(QString::number(reinterpret_cast<quintptr>(tree.plans)));
  // The private type with a value that is no item of this model (another model's token).
  CVyUISheetGroupTreeModel otherModel(tree.db.get());
  // Taken from a second model over the same database, so the data is well formed and differs just
  // in the model it came from.
  std::unique_ptr<QMimeData> foreign(otherModel.mimeData({otherModel.index(0, 0)}));
  QMimeData forged;
  {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint64(0) << quint64(0x1234);
    forged.setData(QString::fromLatin1(CVyUISheetGroupTreeModel::kMimeType), bytes);
  }
  // The target is the item dropped on. An invalid index stands for the top level, which is the
  // place beside the sheet set.
  const Case cases[] = {
    {"a subset onto itself", details.get(), tree.at(tree.details)},
    {"a subset into its own descendant", details.get(), tree.at(tree.nested)},
    {"beside the sheet set", details.get(), QModelIndex()},
    {"plain text from outside", &plain, tree.at(tree.plans)},
    {"another model's items", foreign.get(), tree.at(tree.plans)},
    {"values naming no item", &forged, tree.at(tree.plans)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(tree.model->canDropMimeData(c.data, Qt::MoveAction, -1, 0, c.target)) << c.what;
    // Asked even though canDropMimeData has said no: the drop itself must refuse as well, for
    // callers that do not ask first.
    EXPECT_FALSE(tree.model->dropMimeData(c.data, Qt::MoveAction, -1, 0, c.target)) << c.what;
  }
  EXPECT_EQ(namesIn(tree.top), (QStringList{QStringLiteral("Plans"), QStringLiteral("Details")}));
  EXPECT_EQ(namesIn(tree.details), QStringList{QStringLiteral("Nested")});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before) << "nothing was saved";
}

TEST_F(SheetgroupsPaletteTest, ReloadKeepsTheExpandedSubsets)
{
  const QString path = makeSheetSet(QStringLiteral("Project"));
  Tree tree(path);
  // The top and Details are opened in the view while Plans stays closed, so the result shows that
  // the state is kept for each item and not set alike for all.
  tree.view.expand(tree.at(tree.top));
  tree.view.expand(tree.at(tree.details));
  // Has to run before the reload, while the view still shows the old items whose state is to be
  // kept.
  saveModelIndexExpandCollapseState(&tree.view, QModelIndex(), tree.model.get(), tree.model->getRootNode());
  CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(tree.db);
  OdSmDatabasePtr fresh = CSheetgroupsHelper::openOdSmDatabase(CVyString(path));
  tree.model->reloadFromDb(fresh.get());
  // Fetched anew: tree.top and the other pointers were taken from the items before the reload.
  CVyUISheetGroupTreeItem* top = tree.model->getRootNode()->childAt(0);
  EXPECT_TRUE(top->isExpanded());
  EXPECT_FALSE(top->childAt(0)->isExpanded()) << "Plans was collapsed";
  EXPECT_TRUE(top->childAt(1)->isExpanded()) << "Details was expanded";
  EXPECT_EQ(top->node()->getDatabase(), fresh.get());
  // Changed last, once the model has moved to the fresh database. From here on the Tree holds the
  // database its model reads.
  tree.db = fresh;
}

TEST_F(SheetgroupsPaletteTest, WidgetHelpersActOnTheQtWidgetsBehindTheKitViews)
{
  Tree tree(makeSheetSet(QStringLiteral("Project")));
  VyUIKit::CVyUITreeView kitView;
  // The kit view wraps a real Qt widget. The helpers get the wrapper, and the checks look at the
  // widget behind it.
  auto* qtView = qobject_cast<QTreeView*>(kitView.getHandle());
  ASSERT_NE(qtView, nullptr);
  // The model now has two views, this one and tree.view. Each has its own selection model, so the
  // current item set here does not appear in the other.
  qtView->setModel(tree.model.get());
  CVyUISheetGroupTreeItem* section = tree.plans->childAt(1);
  CSheetgroupsWidgetHelper::setTreeItemFocus(&kitView, tree.model.get(), section);
  EXPECT_EQ(tree.model->itemOf(qtView->currentIndex()), section);
  qtView->selectionModel()->select(qtView->currentIndex(), QItemSelectionModel::Select);
  CSheetgroupsWidgetHelper::clearSelection(qtView);
  EXPECT_FALSE(qtView->currentIndex().isValid());
  EXPECT_TRUE(qtView->selectionModel()->selectedIndexes().isEmpty());
  // Taken off while tree and its model still exist, leaving the kit view with nothing to show when
  // it is destroyed.
  qtView->setModel(nullptr);

  VyUIKit::CVyUIPushButton button;
  button.setText(QStringLiteral("Browse..."));
  auto* qtButton = qobject_cast<QPushButton*>(button.getHandle());
  ASSERT_NE(qtButton, nullptr);
  // Measured with the button's own font, so the expected width holds on machines with other fonts.
  // The button gets the text width plus 36 as both minimum and maximum, which fixes its width.
  const int text = qtButton->fontMetrics().boundingRect(qtButton->text()).width();
  CSheetgroupsWidgetHelper::adjustButton(&button);
  EXPECT_EQ(qtButton->minimumWidth(), text + 36);
  EXPECT_EQ(qtButton->maximumWidth(), text + 36);
  // A null button has to be accepted. There is nothing to check afterwards; it is enough that the
  // call returns.
  CSheetgroupsWidgetHelper::setMinimumWidthForButton(static_cast<QPushButton*>(nullptr));

  VyUIKit::CVyUITextEdit edit;
  const QString longText = QStringLiteral("/a/very/long/folder/name/that/does/not/fit/Project.dst");
  CSheetgroupsWidgetHelper::setElidedText(&edit, longText, 60);
  // The shortened text depends on the font, so the test asks for a changed and shorter text
  // instead of an exact one.
  EXPECT_NE(edit.text(), longText);
  EXPECT_LT(edit.text().size(), longText.size());

  VyUIKit::CVyUIAction action;
  CSheetgroupsWidgetHelper::enableActionItem(&action, false);
  ASSERT_NE(qobject_cast<QAction*>(action.getHandle()), nullptr);
  EXPECT_FALSE(qobject_cast<QAction*>(action.getHandle())->isEnabled());
}

// ---- the palette ---------------------------------------------------------------------------------

class PaletteTest : public SheetgroupsPaletteTest
{
protected:
  void SetUp() override
  {
    // The base class comes first. The host services are then hung into the hub, so they are in
    // place before a test opens its scope and builds a palette.
    SheetgroupsPaletteTest::SetUp();
    m_hub.hostServices = &m_host;
  }
  // Declared before the hub that points to it, and so destroyed after it.
  OdStaticRxObject<HostServices> m_host;
  noru::test::FakeSystemServices m_hub;
};

// A main window that docks each view in a frame of its own and counts the frames added and taken
// out.
class DockingMainFrame : public noru::test::FakeMainFrame
{
public:
  CVyUIDockWidget* AddDockableWidget(CVyUIBaseView* view, int, int, const CVyString&, const CVyString& name,
                                     int, int, int, int, int, int, bool, bool, bool,
                                     const CVyString&) override
  {
    names << name.toQString();
    auto* frame = new QWidget(&widget);
    // A child hidden explicitly stays hidden when its parent is shown, so the first showing of the
    // frame is the one the test makes.
    frame->hide();
    // The view may be null or have no widget; the frame then stays empty. Otherwise the content is
    // moved into the frame, where the test finds it as a child.
    if (auto* content = view ? qobject_cast<QWidget*>(view->getHandle()) : nullptr)
      content->setParent(frame);
    auto* dock = new VyUIKit::CVyUIDockWidget();
    dock->setHandle(frame);
    return dock;
  }
  bool RemoveDockableWidget(CVyUIDockWidget* dock) override
  {
    ++removed;
    // The direct children are let go, so the content does not hang on the frame after it was taken
    // out. What lies inside them stays with them.
    if (auto* frame = qobject_cast<QWidget*>(dock->getHandle()))
      for (QWidget* content : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        content->setParent(nullptr);
    return true;
  }
  // Gets an entry for each frame added and loses none on removal, so its size counts the frames
  // ever added.
  QStringList names;
  int removed = 0;
};

// The frame put in before the palette is built: its first showing asks for the palette once, and
// the palette takes that frame and view over instead of adding a second; a frame no palette took
// is taken out again.
TEST_F(PaletteTest, AReservedFrameIsTakenOverByThePaletteItsFirstShowingAsksFor)
{
  DockingMainFrame frame;
  m_hub.mainFrame = &frame;
  noru::test::SystemServicesScope scope(&m_hub);
  frame.widget.show();
  std::unique_ptr<CVySheetGroupPalettePanel> palette;
  int asked = 0;
  // The callback runs at the first showing and not here, which is why asked is still 0 further
  // down. While this frame is reserved, the second call has to be ignored together with its
  // callback.
  CVySheetGroupPalettePanel::ReserveDock([&] {
    ++asked;
    palette = std::make_unique<CVySheetGroupPalettePanel>();
  });
  CVySheetGroupPalettePanel::ReserveDock([&] { ADD_FAILURE() << "a second frame"; });
  ASSERT_EQ(frame.names, QStringList{QStringLiteral("Sheet Set Manager")});
  // Nothing else is in the main window yet, so the first child found is the frame.
  auto* dockFrame = frame.widget.findChild<QWidget*>();
  ASSERT_NE(dockFrame, nullptr);
  QWidget* view = dockFrame->findChild<QWidget*>(QStringLiteral("VyPaletteSheetGroup"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->findChild<QTreeView*>(), nullptr) << "nothing of the palette yet";
  EXPECT_EQ(asked, 0);

  // The palette is asked for during this call, with no event loop between: the checks follow at
  // once.
  dockFrame->show();
  EXPECT_EQ(asked, 1);
  ASSERT_NE(palette, nullptr);
  // The palette did not build a widget of its own but fills the one that was reserved.
  EXPECT_EQ(palette->widget(), view);
  EXPECT_EQ(palette->sheetListView()->window(), frame.widget.window());
  EXPECT_TRUE(palette->isPanelVisible());
  // Its content shows with the frame, not on a later pass.
  const QList<QWidget*> content = view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(content.isEmpty());
  for (QWidget* child : content)
    EXPECT_TRUE(child->isVisible()) << child->objectName().toStdString();
  EXPECT_EQ(frame.names.size(), 1) << "the palette kept the reserved frame";
  dockFrame->hide();
  dockFrame->show();
  // No event loop runs in the test, so objects marked with deleteLater would otherwise stay. They
  // are removed now, before the checks that follow.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(asked, 1);
  palette->hidePanel();
  EXPECT_FALSE(palette->isPanelVisible());
  palette.reset();
  EXPECT_EQ(frame.removed, 1);
  // Does nothing here: the reservation ended when the palette took the frame over, and the palette
  // has already taken the frame out. A second removal would raise the count to 2.
  CVySheetGroupPalettePanel::ReleaseDock();
  EXPECT_EQ(frame.removed, 1) << "the palette took the frame out with it";

  // Reserved again and never shown: released without a palette.
  CVySheetGroupPalettePanel::ReserveDock([&] { ++asked; });
  EXPECT_EQ(frame.names.size(), 2);
  CVySheetGroupPalettePanel::ReleaseDock();
  EXPECT_EQ(frame.removed, 2);
  EXPECT_EQ(asked, 1);
  // A palette made with no frame reserved adds its own.
  palette = std::make_unique<CVySheetGroupPalettePanel>();
  EXPECT_EQ(frame.names.size(), 3);
  palette.reset();
  // The frame is a local that goes before the fixture's hub, so the hub must not keep its address.
  m_hub.mainFrame = nullptr;
}

TEST_F(PaletteTest, OpeningAndClosingSheetSetsMovesTheCurrentOne)
{
  const QString a = makeSheetSet(QStringLiteral("Alpha"));
  const QString b = makeSheetSet(QStringLiteral("Beta"));
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  std::vector<int> statuses;
  // Records the status of each change: 0 when a sheet set is added, 1 when one is closed. Opening
  // an open sheet set again reports nothing, so the two opens and two closes below give 0, 0, 1,
  // 1.
  palette.connectOdSmDbListUpdated([&](OdSmDatabase*, int status) { statuses.push_back(status); });

  EXPECT_EQ(palette.openSheetGroupFromFile(a), 2);
  EXPECT_EQ(palette.openSheetGroupFromFile(b), 2);
  EXPECT_EQ(palette.getCurrentSheetSetPath(), QDir::toNativeSeparators(b));
  // The view always has to show the model of the current sheet set. The check by name below makes
  // sure that this model is the one for Beta.
  EXPECT_EQ(palette.sheetListView()->model(), palette.currentSheetListModel());
  EXPECT_EQ(palette.sheetListView()->model()->data(palette.sheetListView()->model()->index(0, 0)).toString(),
            QStringLiteral("Beta"));
  // Alpha is no longer the current sheet set at this point, and its watch file must be there all
  // the same.
  EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("Alpha.ds$")))) << "watched while open";
  // The latest opened comes first.
  EXPECT_EQ(palette.recentItems(), (QStringList{QDir::toNativeSeparators(b), QDir::toNativeSeparators(a)}));

  // Open again: current, nothing added.
  EXPECT_EQ(palette.openSheetGroupFromFile(a), 1);
  EXPECT_EQ(palette.getCurrentSheetSetPath(), QDir::toNativeSeparators(a));
  EXPECT_EQ(palette.getOpenedSheetSetDbs().size(), 2u);
  // Makes Beta current again, so that the close below removes the second sheet set and leaves
  // Alpha to move up.
  EXPECT_EQ(palette.openSheetGroupFromFile(b), 1);

  palette.closeSheetGroup(palette.getCurrentSmDb().get());
  EXPECT_EQ(palette.getCurrentSheetSetPath(), QDir::toNativeSeparators(a)) << "the first is current again";

  palette.closeSheetGroup(palette.getCurrentSmDb().get());
  EXPECT_TRUE(palette.getCurrentSheetSetPath().isEmpty());
  EXPECT_EQ(palette.sheetListView()->model()->rowCount(), 0) << "the empty model is shown";
  QWidget* root = palette.widget();
  auto enabled = [&](const char* name) {
    QWidget* w = root->findChild<QWidget*>(QString::fromLatin1(name));
    return w && w->isEnabled();
  };
  EXPECT_FALSE(enabled("cbOpenSheetGroups"));
  for (const char* name : {"tbPublish", "tbNamedSelections", "tbAddNewLocation", "tbSVFilter"})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_EQ(statuses, (std::vector<int>{0, 0, 1, 1}));
}

TEST_F(PaletteTest, ReloadKeepsTheOpenDatabaseWhenTheFileNoLongerReads)
{
  const QString a = makeSheetSet(QStringLiteral("Alpha"));
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(a), 2);
  // A reference of the test's own keeps the first database alive past the second reload, so its
  // address cannot be used again for the new one and the comparison there means something.
  const OdSmDatabasePtr before = palette.getCurrentSmDb();
  {
    // The block closes the file, so the new content is on disk before the reload reads it.
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a sheet set");
  }
  EXPECT_FALSE(palette.reloadSmDb(a));
  EXPECT_EQ(palette.getCurrentSmDb().get(), before.get()) << "the old database stays";
  // Plans and Details are still there: the failed reload has not emptied the tree either.
  EXPECT_EQ(palette.currentSheetListModel()->getRootNode()->childAt(0)->childrenCount(), 2);

  // Written again by another program with a new sheet: the palette shows it.
  before->save();
  OdSmSheetSetMgrPtr other = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr writer = other->openDatabase(od(a));
  // Goes to the sheet set itself, after its two subsets, so the new sheet is the third child of
  // the top item.
  addSheet(writer->getSheetSet(), QStringLiteral("Z-09"), QStringLiteral("Added"));
  writer->save();
  EXPECT_TRUE(palette.reloadSmDb(a));
  EXPECT_NE(palette.getCurrentSmDb().get(), before.get());
  CVyUISheetGroupTreeItem* top = palette.currentSheetListModel()->getRootNode()->childAt(0);
  ASSERT_EQ(top->childrenCount(), 3);
  EXPECT_EQ(top->childAt(2)->data(), QStringLiteral("Z-09 - Added"));
}

TEST_F(PaletteTest, PollRunsEverySsmPollTimeSecondsWhileSheetStatusIsTwo)
{
  // Set before the palette is built, because the first check expects its constructor to have
  // started the timer with these values: 45 seconds become 45000 milliseconds.
  m_host.setSSMSHEETSTATUS(2);
  m_host.setSSMPOLLTIME(45);
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  EXPECT_EQ(palette.pollInterval(), 45000);
  m_host.setSSMPOLLTIME(120);
  // Called after each change of the variables, so that the timer is set up again from their
  // present values.
  palette.startPollTimer();
  EXPECT_EQ(palette.pollInterval(), 120000);
  m_host.setSSMSHEETSTATUS(1);
  palette.startPollTimer();
  // -1 means that no poll is running. With status 1 the checks themselves stay on and just the
  // timer stops; with 0 the checks are off too.
  EXPECT_EQ(palette.pollInterval(), -1);
  EXPECT_TRUE(palette.isSheetStatusOn());
  m_host.setSSMSHEETSTATUS(0);
  palette.startPollTimer();
  EXPECT_FALSE(palette.isSheetStatusOn());
}

TEST(SheetgroupsMissingDrawingDialog, AnswersTheChoiceClickedLast)
{
  using Dialog = CVyDlgDrawingSheetOrFileMissing;
  struct Case
  {
    const char* what;
    bool secondEnabled;
    bool clickSecond;
    int result;
    int action;
  };
  // The action is kept apart from the result: after Cancel it still names the second choice that
  // was clicked. In the last case the button is disabled, a click on it does nothing, and the
  // first choice remains.
  const Case cases[] = {
    {"OK untouched", true, false, QDialog::Accepted, 1},
    {"second then Cancel", true, true, QDialog::Rejected, 2},
    {"second disabled", false, true, QDialog::Accepted, 1},
  };
  for (const Case& c : cases) {
    // Starts with the other value on purpose: the check after the constructor shows that the
    // dialog itself sets the first choice through the reference.
    Dialog::UserAction action = Dialog::kSecondChoice;
    Dialog dialog(nullptr, QStringLiteral("gone"), QStringLiteral("Remove"), QStringLiteral("Associate"),
                  c.secondEnabled, action, Dialog::kDrawingMissing);
    EXPECT_EQ(action, Dialog::kFirstChoice) << c.what;
    if (c.clickSecond)
      dialog.secondChoice()->click();
    if (c.result == QDialog::Accepted)
      dialog.accept();
    else
      dialog.reject();
    EXPECT_EQ(dialog.result(), c.result) << c.what;
    EXPECT_EQ(action, c.action) << c.what;
  }
  Dialog::UserAction action = Dialog::kFirstChoice;
  // The minimum height depends on the kind of message. 5 is a value beyond the ones used otherwise
  // and gets the same size as 2.
  const struct
  {
    int type;
    QSize size;
  } sizes[] = {{0, {480, 180}}, {1, {480, 170}}, {2, {480, 200}}, {5, {480, 200}}};
  for (const auto& s : sizes)
    EXPECT_EQ(Dialog(nullptr, QString(), QString(), QString(), true, action, s.type).minimumSize(), s.size)
      << s.type;
}
} // namespace

// The sheet and sheet view changes the service passes on, over a sheet set file: the sheet of a
// layout removed (an unknown layout changes nothing), a sheet view renamed and renumbered (refused with a
// forbidden character), the current sheet set chosen for publishing, and the publish menu.
TEST_F(PaletteTest, SheetAndSheetViewChangesReachTheSavedSheetSet)
{
  const QString path = m_dir.filePath(QStringLiteral("Changes.dst"));
  const QString drawing = m_dir.filePath(QStringLiteral("A.dwg"));
  {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(path));
    // The last argument is the handle of the layout. For Section it is 30, the value removeSheet
    // is given below together with the drawing and the layout name.
    OdSmSheetPtr plan = CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, db->getSheetSet(), CVyString(drawing), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("A - Plan")), CVyString(QStringLiteral("1")), CVyString(QStringLiteral("2F")));
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, db->getSheetSet(), CVyString(drawing), CVyString(QStringLiteral("Section")),
      CVyString(QStringLiteral("A - Section")), CVyString(QStringLiteral("2")),
      CVyString(QStringLiteral("30")));
    OdSmSheetViewsPtr views = plan->getSheetViews();
    OdSmSheetViewPtr view = OdSmSheetView::createObject();
    // Built from the owner down: the view gets its owner, then the reference gets the view, and
    // the view joins the collection once it is filled.
    view->initNew(views);
    OdSmDbViewReferencePtr named = OdSmDbViewReference::createObject();
    named->initNew(view);
    // renameRenumberSV finds the sheet view by this handle, not by its title.
    named->setAcDbHandle(L"A1");
    named->setFileName(od(drawing));
    named->setName(L"North");
    view->setNamedView(named);
    view->setTitle(L"North");
    views->add(view);
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  palette.selectTreeItems();
  EXPECT_TRUE(palette.selectedSheetListItems().empty()) << "no sheet set, nothing chosen";
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);
  std::vector<int> statuses;
  // Connected after the opening, so its status is not in the list and the final check sees the
  // changes alone.
  palette.connectOdSmDbListUpdated([&](OdSmDatabase*, int status) { statuses.push_back(status); });

  // With a sheet set open this holds its top item as the selection and makes the same item current
  // in the view.
  palette.selectTreeItems();
  ASSERT_EQ(palette.selectedSheetListItems().size(), 1u);
  CVyUISheetGroupTreeItem* top = palette.currentSheetListModel()->getRootNode()->childAt(0);
  EXPECT_EQ(palette.selectedSheetListItems().front(), top);
  EXPECT_EQ(palette.currentSheetListModel()->itemOf(palette.sheetListView()->currentIndex()), top);
  const std::shared_ptr<QMenu> menu = palette.createPublishSubmenues(true, 1, nullptr);
  // The menu must exist even when it has no entries, so the two are checked one after the other.
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->actions().isEmpty());

  const CVyString file(drawing), section(QStringLiteral("Section")), sectionHandle(QStringLiteral("30"));
  // Neither the layout name nor the handle belongs to a sheet of this drawing, so nothing may be
  // removed.
  palette.removeSheet(file, CVyString(QStringLiteral("Gone")), CVyString(QStringLiteral("99")), false);
  const OdString bad(L"N|1"), number(L"7"), title(L"North Elevation");
  // The title alone would be acceptable. As the number holds a bar, the whole change is refused
  // and the title must still read North.
  palette.renameRenumberSV(OdString(L"A1"), &bad, &title, false);
  {
    // Read from the file with a manager of its own, and in a block so that this reader is gone
    // before the changes that follow.
    OdSmDatabasePtr saved = OdSmSheetSetMgr::createObject()->openDatabase(od(path));
    QStringList titles;
    CVySheetGroupInterfaceImpl::EnumSheets(
      saved->getSheetSet()->getSheetEnumerator(), [&](OdSmSheetPtr sheet) {
        titles << qs(sheet->getTitle());
        // A sheet without views gives null at once. The list therefore holds each sheet's title,
        // followed by the title of its first view if there is one.
        if (OdSmSheetViewPtr view = sheet->getSheetViews()->getEnumerator().next(); !view.isNull())
          titles << qs(view->getTitle());
      });
    EXPECT_EQ(titles, (QStringList{QStringLiteral("A - Plan"), QStringLiteral("North"),
                                   QStringLiteral("A - Section")}));
  }
  palette.removeSheet(file, section, sectionHandle, false);
  // The handle was stored as A1 and is given as a1 here: letter case must not matter.
  palette.renameRenumberSV(OdString(L"a1"), &number, &title, false);
  OdSmDatabasePtr saved = OdSmSheetSetMgr::createObject()->openDatabase(od(path));
  QStringList titles;
  OdSmSheetViewPtr view;
  CVySheetGroupInterfaceImpl::EnumSheets(saved->getSheetSet()->getSheetEnumerator(), [&](OdSmSheetPtr sheet) {
    titles << qs(sheet->getTitle());
    // Overwritten for each sheet. One sheet is left by now, so what remains is the view of A -
    // Plan.
    view = sheet->getSheetViews()->getEnumerator().next();
  });
  EXPECT_EQ(titles, QStringList{QStringLiteral("A - Plan")});
  ASSERT_FALSE(view.isNull());
  EXPECT_EQ(qs(view->getNumber()), QStringLiteral("7"));
  EXPECT_EQ(qs(view->getTitle()), QStringLiteral("North Elevation"));
  // The two calls that changed nothing reported nothing, and the two that went through left a
  // single 3.
  EXPECT_EQ(statuses, std::vector<int>{3});
}
