// The sheet views menu and its dialogs over real files: the menu rows per item kind and state,
// "Place View Label Block" without and with a default label block (refused where the view's sheet
// cannot be opened), the view class dialog keeping the sheet set's callout blocks equal to its list, the rename and renumber dialog's checks and
// steps; the layout import dialog's statuses and pre-ticks and the triples the service hands the
// palette; the sheet properties dialog renaming the drawing file and its layout.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Dialogs/CVyDlgImportLayout.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewBlocks.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewNewClassView.h"
#include "Sheetgroups/Palette/CVyDlgSheetViewRenameRenumber.h"
#include "Sheetgroups/Palette/CVyPaletteViewTabs.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetViewsTabModel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;

// gtest finds PrintTo through the namespace of its argument, so it has to stand where QString
// does. The macros open that namespace when Qt is built with one. Without the function a failed
// comparison would not print the text in readable form.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace
{
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// Records the typed value lists the palette sends.
class RecordingServices : public noru::test::FakeSystemServices
{
public:
  // One entry per call, in the order of the calls. An empty list therefore means that nothing was
  // sent, and a call without strings still adds an empty entry.
  QList<QStringList> sent;
  // Walks the linked chain of values and keeps the nodes of type 5005, which are read as strings;
  // other nodes are skipped. Nothing is executed, and the caller gets a null result.
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr& head) override
  {
    QStringList values;
    for (OdResBufPtr rb = head; !rb.isNull(); rb = rb->next())
      if (rb->restype() == 5005)
        values << qs(rb->getString());
    sent << values;
    return OdResBufPtr();
  }
};

// Answers the modal windows that open while it lives, one handler after the other.
class ModalAnswers
{
public:
  using Handler = std::function<bool(QWidget*)>;
  // A modal dialog blocks the calling code in an event loop of its own, so the test cannot act
  // after opening it. A timer still fires in that loop and looks every 5 ms for a modal window to
  // answer.
  explicit ModalAnswers(std::vector<Handler> handlers) : m_handlers(std::move(handlers))
  {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      // A handler returns true once it recognises the window, and only then is the next one due. A
      // window that does not match is left open and tried again at the next tick, so the handlers
      // must be given in the order in which the windows appear.
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && m_next < m_handlers.size() && m_handlers[m_next](modal))
        ++m_next;
    });
    m_timer.start(5);
  }
  // False means that a window the test expected did not open.
  bool allUsed() const { return m_next == m_handlers.size(); }

  // Accepts a message box and notes its text. The list is captured by reference, so it has to
  // outlive the ModalAnswers object.
  static Handler box(QStringList& shown)
  {
    return [&shown](QWidget* modal) {
      auto* message = qobject_cast<QMessageBox*>(modal);
      if (!message)
        return false;
      shown << message->text();
      // Queued and not called directly, so this handler returns, and the next one becomes due,
      // before the box closes and the code behind it goes on.
      QMetaObject::invokeMethod(message, "accept", Qt::QueuedConnection);
      return true;
    };
  }
  // Runs act on a dialog of the type D; other windows are not accepted.
  template <class D>
  static Handler dialog(std::function<void(D*)> act)
  {
    return [act](QWidget* modal) {
      auto* dialog = dynamic_cast<D*>(modal);
      if (!dialog)
        return false;
      // Runs act after the handler has returned, so the next handler is already due if act opens a
      // message box. With the dialog as context, the call is dropped should the dialog be
      // destroyed first.
      QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
      return true;
    };
  }

private:
  std::vector<Handler> m_handlers;
  size_t m_next = 0;
  // Declared last and so destroyed first, which ends the ticks before the handlers they use are
  // gone.
  QTimer m_timer;
};

// A palette that keeps what the import hands it.
class RecordingPalette : public CVySheetGroupPalettePanel
{
public:
  // Holds the triples of the last call only, each with file, layout name and layout handle.
  QList<QStringList> imported;
  bool prefixed = false;
  // Replaces the real import, so the opened sheet set stays as it is and the test sees just what
  // the service passed on.
  void importLayoutToCurrentSheetSet(const QList<QStringList>& layouts, bool prefix) override
  {
    imported = layouts;
    prefixed = prefix;
  }
};

class SheetViewMenuTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    // The publish list reads its drawings through the test host until the suite ends; the lambda
    // has no captures because it outlives this function.
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    CVySheetSetPublishList::setLoader({});
    // Databases still open in the shared manager have to go before their module is uninitialized.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override { m_hub.hostServices = &host(); }
  void TearDown() override
  {
    // The tests use the helper's shared manager, so a set left open would be met by the next test.
    // The pending sheet view is static as well and is reset for the same reason.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsPlacement::pendingSheetView.reset();
  }

  QString dir(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // Returns nothing, so ASSERT can be used, but a failure leaves only this function and the caller
  // carries on. The file is flushed and closed when the QFile goes out of scope.
  static void write(OdDbDatabase* db, const QString& path)
  {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  // The handles of the named paper layouts, each set up with a viewport.
  static std::map<QString, QString> addLayouts(OdDbDatabase* db, const QStringList& names)
  {
    std::map<QString, QString> handles;
    OdDbLayoutManagerPtr manager = host().layoutManager();
    for (const QString& name : names) {
      // A layout that exists already is reused and gets the viewport too, so a name that a new
      // drawing brings along works as well.
      OdDbObjectId id = manager->findLayoutNamed(od(name), db);
      if (id.isNull())
        id = manager->createLayout(od(name), db);
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
      // The viewport is what makes a layout count as initialised. The import dialog's test depends
      // on it: drawings that went through here are listed, Bare.dxf is not.
      block->appendOdDbEntity(OdDbViewport::createObject());
      handles[name] = qs(id.getHandle().ascii());
    }
    return handles;
  }

  // Adds a named paper space view on the layout and returns its handle as text, the key by which
  // the tests later find the view's item.
  static OdString addView(OdDbDatabase* drawing, const OdDbObjectId& layout, const wchar_t* name)
  {
    OdDbViewTablePtr table = OdDbViewTable::cast(drawing->getViewTableId().openObject(OdDb::kForWrite));
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(OdString(name));
    view->setIsPaperspaceView(true);
    const OdDbObjectId id = table->add(view);
    // Set after the record has joined the table, because from then on it belongs to the drawing
    // whose layout it refers to.
    view->setLayout(layout);
    return id.getHandle().ascii();
  }

  // A drawing with a block "Tag" (its handle given back).
  QString blockDrawing(QString* handle)
  {
    // The block is empty; only its name and handle matter here. The handle can be read only after
    // the record was added to the table, since an object gets it on entering a database.
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr tag = OdDbBlockTableRecord::createObject();
    tag->setName(L"Tag");
    const OdDbObjectId id = blocks->add(tag);
    *handle = qs(id.getHandle().ascii());
    const QString file = dir("Blocks.dxf");
    write(db, file);
    return file;
  }

  // "Views.dst": the sheet A-101 Plan of A.dxf's layout "Plan" with the views North and South,
  // and a class "Elevations".
  QString makeSheetSet()
  {
    OdDbDatabasePtr drawing = newDrawing();
    const auto handles = addLayouts(drawing, {"Plan"});
    const OdDbObjectId layout = host().layoutManager()->findLayoutNamed(L"Plan", drawing);
    // The handles survive the writing to DXF, so they still identify the views when the palette
    // reads the files later.
    m_north = addView(drawing, layout, L"North");
    m_south = addView(drawing, layout, L"South");
    const QString file = dir("A.dxf");
    write(drawing, file);
    // Created in the helper's shared manager, which is why everything is closed again below: the
    // palette has to open the set from its file.
    OdSmDatabasePtr sm = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir("Views.dst")));
    sm->getSheetSet()->setName(L"Views");
    sm->getSheetSet()->getViewCategories()->createViewCategory(L"Elevations", L"");
    OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
      sm, sm->getSheetSet(), CVyString(file), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("Plan")), CVyString(QStringLiteral("A-101")), CVyString(handles.at("Plan")));
    // A temporary model serves only to enter the views in the set, from the drawing still in
    // memory. This has to come before the save.
    CVySheetViewsTabModel(nullptr, sm).addViewsFromSheet(sheet, drawing);
    sm->save();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    return dir("Views.dst");
  }

  // Finds a view's item below the sheets by its handle, whatever its title is at the time. Callers
  // check the result against null before using it.
  static CVyUISheetViewsTabItem* sheetViewItem(CVySheetViewsTabModel* model, const OdString& handle)
  {
    return GetCurrentItem(model->sheetRoot(), handle);
  }

  QTemporaryDir m_dir;
  RecordingServices m_hub;
  // Handles of the two views, filled by makeSheetSet; they are empty until it has run.
  OdString m_north, m_south;
};

TEST_F(SheetViewMenuTest, TheMenuRowsOfEachKindFollowTheDocumentTheLockAndTheCalloutBlocks)
{
  using Tabs = CVyPaletteViewTabs;
  // Turns the rows for an item kind and a state into comparable text. No palette, file or menu is
  // involved: the rows are computed from the two arguments, and a row with an empty label is a
  // separator.
  auto texts = [](int kind, const Tabs::SVMenuState& state) {
    QStringList out;
    for (const auto& row : Tabs::svMenuRows(kind, state))
      out << (row.label.isEmpty() ? QStringLiteral("-") : row.label + (row.enabled ? "" : " (off)"));
    return out;
  };
  // The states build on each other so that a case differs from this one in a single flag. A
  // default state has all flags off, which stands for no document, no lock and no file.
  Tabs::SVMenuState open;
  open.document = true;
  Tabs::SVMenuState none;
  Tabs::SVMenuState locked = open;
  locked.locked = true;
  Tabs::SVMenuState callouts = open;
  callouts.hasCallouts = true;
  Tabs::SVMenuState emptyClass = open;
  emptyClass.classEmpty = true;
  // Has no document, only the file: opening a sheet depends on whether its drawing exists and not
  // on an active document.
  Tabs::SVMenuState file;
  file.fileExists = true;
  const struct
  {
    int kind;
    Tabs::SVMenuState state;
    QStringList rows;
  } cases[] = {
    {SVClassSheetSet, open, {"New View Class...", "-", "Properties..."}},
    {SVSheetSet, open, {"Properties..."}},
    {SVClass, open, {"Rename...", "Remove Class (off)", "-", "Properties..."}},
    {SVClass, emptyClass, {"Rename...", "Remove Class", "-", "Properties..."}},
    {SVSheetView,
     open,
     {"Display", "Rename && Renumber...", "-", "Set Class", "Place Callout Block", "Place View Label Block"}},
    {SVSheetViewUnavailable,
     callouts,
     {"Display", "Rename && Renumber...", "-", "Set Class", "Place Callout Block", "Place View Label Block"}},
    {SVClassView,
     open,
     {"Display", "Rename && Renumber...", "-", "Place Callout Block", "Place View Label Block"}},
    {SVClassView,
     none,
     {"Display", "Rename && Renumber... (off)", "-", "Place Callout Block (off)",
      "Place View Label Block (off)"}},
    {SVSheetView,
     locked,
     {"Display (off)", "Rename && Renumber... (off)", "-", "Set Class", "Place Callout Block (off)",
      "Place View Label Block (off)"}},
    {SVSheet, none, {"Open (off)", "Open Read-Only (off)"}},
    {SVSheet, file, {"Open", "Open Read-Only"}},
    {SVUnknown, open, {}},
  };
  // The table shows how the conditions differ. Without a document "Display" stays enabled while
  // renaming and placing go off; a held lock turns "Display" off as well, but leaves "Set Class".
  // An unknown kind gives no rows. EXPECT lets the loop go on after a mismatch, and the kind names
  // the case.
  for (const auto& c : cases)
    EXPECT_EQ(texts(c.kind, c.state), c.rows) << "kind " << c.kind;
  // With callout blocks the submenu stands where the plain action would.
  const auto withBlocks = Tabs::svMenuRows(SVSheetView, callouts);
  // Row 4 follows Display, Rename, the separator and Set Class. The label is the same with and
  // without callout blocks, so the operation is what has to be compared.
  EXPECT_EQ(withBlocks.at(4).operation, Tabs::kSVCalloutMenu);
  EXPECT_EQ(Tabs::svMenuRows(SVSheetView, open).at(4).operation, Tabs::kSVAddCalloutBlocks);
}

TEST_F(SheetViewMenuTest, PlacingAViewLabelBlockWithoutADefaultAsksForItStoresItAndPlacesItThen)
{
  const QString sheetSet = makeSheetSet();
  QString tagHandle;
  const QString blocks = blockDrawing(&tagHandle);
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(sheetSet), 2);
  CVyPaletteViewTabs* tabs = palette.viewTabs();
  CVySheetViewsTabModel* model = tabs->currentSheetViews();
  ASSERT_NE(model, nullptr);

  // Cancelled: nothing stored, nothing sent.
  tabs->setCurrentSheetViewItem(sheetViewItem(model, m_north));
  ASSERT_NE(tabs->currentSheetViewItem(), nullptr);
  {
    // With no default label block stored, the operation opens the block dialog. It runs modally
    // inside the call below, hence the answer is prepared first.
    ModalAnswers answers({ModalAnswers::dialog<CVyDlgSheetViewSelectBlock>([](auto* d) { d->OnCancel(); })});
    tabs->rmbSVPlaceViewLable();
    EXPECT_TRUE(answers.allUsed());
  }
  // A cancelled dialog must leave the set without a default, or the next use would skip the
  // question.
  EXPECT_TRUE(palette.getCurrentSmDb()->getSheetSet()->getDefLabelBlk().isNull());
  EXPECT_TRUE(m_hub.sent.isEmpty());

  // The block "Tag" chosen: stored as the default. The label goes on the view's sheet, whose
  // drawing no document manager opens here: that is said with the sheet's name, nothing is sent.
  QStringList shown;
  {
    // The order of the steps matters: the file has to be known before its blocks can be listed,
    // and the list has to be filled before its first row can be chosen. The message box comes
    // second because the refusal follows the choice.
    ModalAnswers answers({ModalAnswers::dialog<CVyDlgSheetViewSelectBlock>([blocks](auto* d) {
                            d->fileField()->setText(blocks);
                            d->blocksButton()->setChecked(true);
                            // Current row and selection are separate states of a list widget, so
                            // both are set, as a click would do.
                            d->blockList()->setCurrentRow(0);
                            d->blockList()->item(0)->setSelected(true);
                            d->OnOk();
                          }),
                          ModalAnswers::box(shown)});
    tabs->rmbSVPlaceViewLable();
    EXPECT_TRUE(answers.allUsed());
  }
  OdSmDbBlockRecordReferencePtr label = palette.getCurrentSmDb()->getSheetSet()->getDefLabelBlk();
  ASSERT_FALSE(label.isNull());
  EXPECT_EQ(qs(label->getName()), QStringLiteral("Tag"));
  // The handle has to be the one in the block drawing's file, which shows that the dialog read it
  // from there and did not store just the name.
  EXPECT_EQ(qs(label->getAcDbHandle()), tagHandle);
  EXPECT_EQ(QDir::fromNativeSeparators(qs(label->getFileName())), blocks);
  // The message names the sheet by number and title, and its file with native separators.
  EXPECT_EQ(shown,
            QStringList{"The view label block cannot be placed: the drawing of drawing sheet A-101 - Plan "
                        "cannot be opened.\n\nFile name: " +
                        QDir::toNativeSeparators(dir("A.dxf"))});
  // Storing the default and placing the label are separate steps: the first is kept although the
  // second was refused. Neither a command nor a pending view may stay behind, as a later insertion
  // could pick it up.
  EXPECT_TRUE(m_hub.sent.isEmpty());
  EXPECT_FALSE(CSheetgroupsPlacement::pendingSheetView.has_value());
  // The attempt clears the current item even when it is refused, so it has to be set again before
  // the next call.
  EXPECT_EQ(tabs->currentSheetViewItem(), nullptr);
  {
    // Saved: another reader of the file sees the default.
    OdSmSheetSetMgrPtr other = OdSmSheetSetMgr::createObject();
    // Opened by another manager, because the shared one has this set open and the check is about
    // the file on disk.
    OdSmDatabasePtr reread = other->openDatabase(od(sheetSet));
    ASSERT_FALSE(reread->getSheetSet()->getDefLabelBlk().isNull());
    EXPECT_EQ(qs(reread->getSheetSet()->getDefLabelBlk()->getName()), QStringLiteral("Tag"));
  }

  // The next time no block dialog: only the sheet is asked for.
  shown.clear();
  tabs->setCurrentSheetViewItem(sheetViewItem(model, m_south));
  {
    // Only a message box is prepared. A block dialog would not match this handler and would stay
    // unanswered, so the test finishes only if the stored default is used.
    ModalAnswers answers({ModalAnswers::box(shown)});
    tabs->rmbSVPlaceViewLable();
    EXPECT_TRUE(answers.allUsed());
  }
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(m_hub.sent.isEmpty());
}

TEST_F(SheetViewMenuTest, TheClassDialogKeepsTheSheetSetCalloutBlocksEqualToItsListAndRefusesTakenNames)
{
  const QString sheetSet = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(sheetSet), 2);
  // The palette's own open database. The blocks are added to it in memory, so the dialog sees them
  // without a save.
  OdSmDatabasePtr db = palette.getCurrentSmDb();
  OdSmSheetSetPtr set = db->getSheetSet();
  using Entry = CSheetgroupsPlacement::CalloutEntry;
  const Entry a(dir("a.dxf"), "A", "1F"), b(dir("b.dxf"), "B", "2F");
  // The returned reference is kept so that the same block can be given to the class below. B goes
  // to the sheet set only, which makes A start ticked and B unticked.
  OdSmDbBlockRecordReferencePtr refA = CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), a);
  CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), b);
  // The first class in the set is the one makeSheetSet created; the next line makes sure of that.
  OdSmViewCategoryPtr elevations = set->getViewCategories()->getEnumerator().next();
  ASSERT_EQ(qs(elevations->getName()), QStringLiteral("Elevations"));
  elevations->getCalloutBlocks()->add(refA.get());
  CVySheetViewsTabModel* model = palette.viewTabs()->currentSheetViews();
  // The class item exists only in the tree by class, so the model is switched before searching it.
  model->setRootNode(ViewByClass, false);
  CVyUISheetViewsTabItem* classItem = nullptr;
  // The set item can have children of other kinds, so the type is checked as well.
  for (CVyUISheetViewsTabItem* child : model->classRoot()->childAt(0)->getChildren())
    if (child->itemType() == SVClass)
      classItem = child;
  ASSERT_NE(classItem, nullptr);

  // Gives one string per list row with "+" for a ticked one, such as "A (path)+" next to "B
  // (path)".
  auto rows = [](QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "");
    return out;
  };
  // The block names in stored order, for the sheet set's list and for a class's list alike.
  auto blocksOf = [](const OdSmCalloutBlocks* blocks) {
    QStringList out;
    auto it = blocks->getEnumerator();
    while (OdSmDbBlockRecordReferencePtr block = it.next())
      out << qs(block->getName());
    return out;
  };
  {
    // The dialog is not executed; its methods are called directly and result() tells how it would
    // have ended. Opened on a class item, it edits that class.
    CVyDlgSheetViewNewClassView dialog(nullptr, classItem, model);
    EXPECT_EQ(dialog.nameField()->text(), QStringLiteral("Elevations"));
    EXPECT_EQ(rows(dialog.blocksList()), (QStringList{QStringLiteral("A (%1)+").arg(dir("a.dxf")),
                                                      QStringLiteral("B (%1)").arg(dir("b.dxf"))}));
    // B taken out of the list, A unticked, B's neighbour kept: the sheet set keeps only A, the class none.
    delete dialog.blocksList()->item(1);
    // QListWidget drops a row when its item is deleted, so B is out of the list and A is still row
    // 0.
    dialog.blocksList()->item(0)->setCheckState(Qt::Unchecked);
    dialog.nameField()->setText(QStringLiteral("Fronts"));
    dialog.OnOk();
    // 1 is the value of QDialog::Accepted.
    EXPECT_EQ(dialog.result(), 1);
  }
  // Two rules meet here: being in the list decides what the sheet set keeps, and the tick decides
  // what the class keeps. A was unticked but stayed listed, so the set has it and the class does
  // not.
  EXPECT_EQ(blocksOf(set->getCalloutBlocks().get()), QStringList{"A"});
  EXPECT_TRUE(blocksOf(elevations->getCalloutBlocks().get()).isEmpty());
  EXPECT_EQ(qs(elevations->getName()), QStringLiteral("Fronts"));

  // A new class of a taken name, in other letter case, is refused with the message.
  QStringList shown;
  {
    // Given the sheet set's item and not a class, the dialog creates a new class.
    CVyDlgSheetViewNewClassView dialog(nullptr, model->classRoot()->childAt(0), model);
    EXPECT_EQ(rows(dialog.blocksList()), (QStringList{QStringLiteral("A (%1)+").arg(dir("a.dxf"))}))
      << "on the sheet set every block is ticked";
    // The class was just renamed to "Fronts"; the comparison ignores letter case, so "FRONTS"
    // counts as the same name.
    dialog.nameField()->setText(QStringLiteral("FRONTS"));
    ModalAnswers answers({ModalAnswers::box(shown)});
    dialog.OnOk();
    // A refusal leaves the dialog open, so the same object is used for the next two attempts.
    EXPECT_NE(dialog.result(), 1);
    dialog.nameField()->setText(QString());
    // The first ModalAnswers object still exists but has used its only handler, so it ignores this
    // second box.
    ModalAnswers more({ModalAnswers::box(shown)});
    dialog.OnOk();
    dialog.nameField()->setText(QStringLiteral("Sections"));
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), 1);
  }
  // One message per refused attempt, in order: the taken name, then the empty one. The last
  // attempt adds none.
  EXPECT_EQ(shown, (QStringList{"The class name is already in use. Please enter a different name.",
                                "The class name must be at least one character long."}));
  EXPECT_TRUE(model->getCaterories().contains(QStringLiteral("Sections")));

  // The tab's tool button opens the dialog on the sheet set item.
  auto* button = palette.widget()->findChild<QAbstractButton*>(QStringLiteral("tbNewViewClass"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled()) << "no drawing is open here";
  QString opened;
  {
    ModalAnswers answers({ModalAnswers::dialog<CVyDlgSheetViewNewClassView>([&opened](auto* d) {
      opened = d->windowTitle() + ":" + d->nameField()->text();
      d->OnCancel();
    })});
    // The signal is emitted directly because click() has no effect on a disabled button.
    emit button->clicked(false);
    QElapsedTimer waited;
    waited.start();
    // Runs the event loop until the dialog was answered and no modal window is left, so nothing is
    // open when the palette is destroyed. The limit of 5000 ms keeps a dialog that does not appear
    // from hanging the run.
    while ((!answers.allUsed() || QApplication::activeModalWidget()) && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(answers.allUsed());
  }
  // Nothing follows the colon, because the dialog opened for a new class and its name field is
  // empty.
  EXPECT_EQ(opened, QStringLiteral("View Class:"));
}

TEST_F(SheetViewMenuTest, TheRenameDialogChecksNumberThenTitleAndStepsThroughTheSiblings)
{
  const QString sheetSet = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(sheetSet), 2);
  CVySheetViewsTabModel* model = palette.viewTabs()->currentSheetViews();
  // In the tree by drawing sheet, North and South are siblings under their sheet, which is what
  // Back and Next step through.
  model->setRootNode(ViewByDrawingSheet, false);
  // A tree view of the test's own. The dialog moves its selection while stepping, so it must show
  // the same model.
  QTreeView tree;
  tree.setModel(model);
  CVyUISheetViewsTabItem* north = sheetViewItem(model, m_north);
  ASSERT_NE(north, nullptr);
  ASSERT_EQ(north->itemIndexInParent(), 0);
  CVyDlgSheetViewRenameRenumber dialog(nullptr, north, &tree, model);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rename & Renumber View"));
  EXPECT_EQ(dialog.titleField()->text(), QStringLiteral("North"));
  // North is the first of two siblings, so there is nothing to step back to.
  EXPECT_FALSE(dialog.backButton()->isEnabled());
  EXPECT_TRUE(dialog.nextButton()->isEnabled());

  QStringList shown;
  {
    ModalAnswers answers({ModalAnswers::box(shown), ModalAnswers::box(shown), ModalAnswers::box(shown)});
    // Number and title are both invalid, but just the number is reported; the title is checked
    // once the number passes. That is why the next attempt, with the number put right, gives the
    // message about the empty name.
    dialog.numberField()->setText(QStringLiteral("1,2"));
    dialog.titleField()->setText(QString());
    dialog.OnNext();
    dialog.numberField()->setText(QStringLiteral("1"));
    dialog.OnNext();
    // Uses OK instead of Next, which shows that both run the same checks.
    dialog.titleField()->setText(QStringLiteral("No|rth"));
    dialog.OnOk();
  }
  EXPECT_EQ(shown, (QStringList{"The number contains unsupported characters.",
                                "The name must be at least one character long.",
                                "The name contains unsupported characters."}));
  EXPECT_FALSE(dialog.IsSheetSetSaveRequired()) << "nothing applied while a check fails";

  dialog.titleField()->setText(QStringLiteral("North Gate"));
  // Next applies the changes to the current view before it moves on, so a save is due from here on
  // even if the dialog is not confirmed with OK.
  dialog.OnNext();
  EXPECT_TRUE(dialog.IsSheetSetSaveRequired());
  EXPECT_EQ(dialog.currentItem()->data(), QStringLiteral("South"));
  EXPECT_TRUE(dialog.backButton()->isEnabled());
  EXPECT_FALSE(dialog.nextButton()->isEnabled());
  // The sibling in row 1 is reached through the parent of the current item. It has to be selected,
  // so that the tree follows the dialog.
  EXPECT_TRUE(tree.selectionModel()->isSelected(
    model->index(1, 0, model->parent(model->newModelIndex(dialog.currentItem(), 1)))));
  // Stepping back applies South as well, unchanged, which is why two views are recorded below.
  dialog.OnBack();
  dialog.numberField()->setText(QStringLiteral("2"));
  dialog.OnOk();
  // The map is keyed by the view's handle and holds the number first and the title second. North
  // was applied twice, and the later number 2 replaces the 1.
  ASSERT_EQ(dialog.changedViews().size(), 2u);
  EXPECT_EQ(qs(dialog.changedViews()[m_north].first), QStringLiteral("2"));
  EXPECT_EQ(qs(dialog.changedViews()[m_north].second), QStringLiteral("North Gate"));
  EXPECT_EQ(qs(dialog.changedViews()[m_south].second), QStringLiteral("South"));
}

TEST_F(SheetViewMenuTest, TheImportDialogTellsEachLayoutsStatusAndTheServiceHandsTheMarkedOnesToThePalette)
{
  // Free.dxf: Plan is a sheet of the open set, Detail is not; Other.dxf records a sheet set that
  // is gone; Bare.dxf has no initialised layout.
  OdDbDatabasePtr free = newDrawing();
  // Both layouts get a viewport, so both are listed; the handles are needed for the sheet and for
  // the triple checked at the end.
  const auto handles = addLayouts(free, {"Plan", "Detail"});
  write(free, dir("Free.dxf"));
  OdDbDatabasePtr other = newDrawing();
  const auto roof = addLayouts(other, {"Roof"});
  {
    // This set exists only so that Other.dxf can record it. It is closed before its file is
    // removed, so that the manager no longer holds it.
    OdSmDatabasePtr gone = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir("Gone.dst")));
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      gone, gone->getSheetSet(), CVyString(dir("Other.dxf")), CVyString(QStringLiteral("Roof")),
      CVyString(QStringLiteral("Roof")), CVyString(), CVyString(roof.at("Roof")));
    gone->save();
    // Writes the set's path into the drawing in memory; the drawing is saved afterwards, so the
    // record gets into the file.
    CSheetgroupsHelper::setSheetSetDataDictionary(other, CVyString(dir("Other.dxf")),
                                                  CVyString(dir("Gone.dst")));
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    ASSERT_TRUE(QFile::remove(dir("Gone.dst")));
  }
  write(other, dir("Other.dxf"));
  // Does not go through addLayouts, so its paper layouts have no viewport from there.
  OdDbDatabasePtr bare = newDrawing();
  write(bare, dir("Bare.dxf"));
  {
    OdSmDatabasePtr sm = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir("Set.dst")));
    sm->getSheetSet()->setName(L"Set");
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      sm, sm->getSheetSet(), CVyString(dir("Free.dxf")), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("Plan")), CVyString(), CVyString(handles.at("Plan")));
    sm->save();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  // What the module's registry puts in when it loads.
  struct Seams
  {
    // Installing in the constructor and removing in the destructor keeps the two paired when an
    // ASSERT leaves the test early.
    Seams() { CVySheetGroupPalettePanel::InstallSeams(); }
    ~Seams() { CVySheetGroupPalettePanel::RemoveSeams(); }
  } seams;
  // The maker has to be set before the controller is asked for its widget; the static_cast below
  // relies on the widget being the one made here.
  CVyPaletteSheetGroup::SetMaker([] { return new RecordingPalette(); });
  auto* palette = static_cast<RecordingPalette*>(CVySheetGroupController::Get()->GetWidget());
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->openSheetGroupFromFile(dir("Set.dst")), 2);

  // Builds a line from the columns 2 to 4 (file, layout, status) and adds " +" for a ticked row,
  // as in "Free.dxf/Detail: Available for import +".
  auto rowsOf = [](CVyDlgImportLayout& dialog) {
    QStringList out;
    QTableWidget* table = dialog.table();
    for (int row = 0; row < table->rowCount(); ++row)
      out << QStringLiteral("%1/%2: %3%4")
               .arg(table->item(row, 2)->text(), table->item(row, 3)->text(), table->item(row, 4)->text(),
                    dialog.checkBoxAt(row)->isChecked() ? " +" : "");
    return out;
  };
  {
    QStringList shown;
    // With true as the last argument, the layouts that can be imported are ticked at once.
    CVyDlgImportLayout dialog(nullptr, palette->getOpenedSheetSetDbs(), true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import Sheet as Drawing Sheet "));
    ModalAnswers answers({ModalAnswers::box(shown)});
    dialog.setDrawingFileListToTable({dir("Free.dxf"), dir("Other.dxf"), dir("Bare.dxf")}, {});
    // Plan is already a sheet of the open set, so it can be neither imported nor ticked. Roof
    // carries the record of a set whose file is gone, which earns it a warning but still leaves it
    // ticked. Detail is listed before Plan although it was added after it.
    EXPECT_EQ(rowsOf(dialog),
              (QStringList{"Free.dxf/Detail: Available for import +",
                           "Free.dxf/Plan: Not available for import", "Other.dxf/Roof: Warning +"}));
    EXPECT_FALSE(dialog.checkBoxAt(1)->isEnabled());
    // Bare.dxf adds no row. It is named in the one message box, which opens during the call that
    // fills the table.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith("Only initialised sheets can be imported."))
      << qPrintable(shown.front());
    EXPECT_TRUE(shown.front().contains(dir("Bare.dxf")));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
  }
  {
    // Choice mode: nothing pre-ticked, one box at a time.
    CVyDlgImportLayout dialog(nullptr, palette->getOpenedSheetSetDbs(), false);
    dialog.setDrawingFileListToTable({dir("Free.dxf"), dir("Other.dxf")}, {});
    EXPECT_EQ(rowsOf(dialog),
              (QStringList{"Free.dxf/Detail: Available for import", "Free.dxf/Plan: Not available for import",
                           "Other.dxf/Roof: Warning"}));
    // Nothing is ticked yet, so there is nothing to confirm.
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.checkBoxAt(0)->setChecked(true);
    // Ticking a second box unticks the first, as radio buttons do; only Roof is left for the
    // result.
    dialog.checkBoxAt(2)->setChecked(true);
    EXPECT_FALSE(dialog.checkBoxAt(0)->isChecked());
    dialog.OnOk();
    // The layout's handle comes from the user data of the name cell, not from a visible column.
    EXPECT_EQ(dialog.getImportableLayouts(),
              (QList<QStringList>{
                {dir("Other.dxf"), "Roof", dialog.table()->item(2, 3)->data(Qt::UserRole).toString()}}));
  }

  // The service: the named tab of the drawing ticked, the triple handed to the palette.
  CVySheetGroupInterfaceImpl service;
  {
    // The service runs the dialog itself, so it is answered from outside. Nothing is ticked here:
    // the layout named in the call is enough to preselect it.
    ModalAnswers answers({ModalAnswers::dialog<CVyDlgImportLayout>([](auto* d) {
      d->prefixBox()->setChecked(false);
      d->OnOk();
    })});
    EXPECT_TRUE(service.ExecuteImportLayoutDialog(true, CVyString(dir("Free.dxf")), QStringList{"Detail"}));
    EXPECT_TRUE(answers.allUsed());
  }
  EXPECT_EQ(palette->imported, (QList<QStringList>{{dir("Free.dxf"), "Detail", handles.at("Detail")}}));
  EXPECT_FALSE(palette->prefixed);
  // The flag is static, so unticking the box in one dialog changes what the next one starts with.
  EXPECT_FALSE(CVyDlgImportLayout::s_bCheckStatus) << "the prefix box is remembered";
  {
    // Emptied first, so that the triple of the confirmed import is not mistaken for a result of
    // the cancelled one.
    palette->imported.clear();
    ModalAnswers answers({ModalAnswers::dialog<CVyDlgImportLayout>([](auto* d) { d->OnCancel(); })});
    EXPECT_FALSE(service.ExecuteImportLayoutDialog(true, CVyString(dir("Free.dxf")), QStringList{"Detail"}));
    EXPECT_TRUE(palette->imported.isEmpty());
  }
  // The controller, the maker and the remembered prefix flag are shared by the process and are put
  // back for the tests that follow.
  CVySheetGroupController::Destroy();
  CVyPaletteSheetGroup::SetMaker({});
  CVyDlgImportLayout::s_bCheckStatus = true;
}

TEST_F(SheetViewMenuTest, TheSheetPropertiesRenameTheDrawingAndItsLayoutToNumberAndTitle)
{
  OdDbDatabasePtr drawing = newDrawing();
  const auto handles = addLayouts(drawing, {"Layout9"});
  write(drawing, dir("old.dxf"));
  OdSmDatabasePtr sm = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(dir("Props.dst")));
  sm->getSheetSet()->setName(L"Props");
  OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
    sm, sm->getSheetSet(), CVyString(dir("old.dxf")), CVyString(QStringLiteral("Layout9")),
    CVyString(QStringLiteral("Draft")), CVyString(QStringLiteral("X-1")), CVyString(handles.at("Layout9")));
  // Needed only for its title and number, which the first dialog tries to take; its file does not
  // exist on disk.
  OdSmSheetPtr sibling = CSheetgroupsHelper::addSheetToOdSmDatabase(
    sm, sm->getSheetSet(), CVyString(dir("other.dxf")), CVyString(QStringLiteral("L")),
    CVyString(QStringLiteral("Taken")), CVyString(QStringLiteral("T-1")), CVyString());
  noru::test::SystemServicesScope scope(&m_hub);

  QStringList shown;
  {
    // A sibling's title and number: refused, nothing written.
    CVyDlgSheetProperty dialog(nullptr, sheet, sm->getSheetSet(), QStringLiteral("Props"));
    // The field shows the layout's name followed by the drawing's path in brackets.
    EXPECT_EQ(dialog.getField(CVyDlgSheetProperty::kFoundSheet)->text(),
              QStringLiteral("Layout9 (%1)").arg(QDir::toNativeSeparators(dir("old.dxf"))));
    dialog.getField(CVyDlgSheetProperty::kTitle)->setText(QStringLiteral("Taken"));
    dialog.getField(CVyDlgSheetProperty::kNumber)->setText(QStringLiteral("T-1"));
    ModalAnswers answers({ModalAnswers::box(shown)});
    // The check runs before anything is written, so the sheet keeps its title and the drawing its
    // name.
    dialog.OnOk();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(shown, QStringList{"The name, Taken, is already in use."});
  EXPECT_EQ(qs(sheet->getTitle()), QStringLiteral("Draft"));

  {
    CVyDlgSheetProperty dialog(nullptr, sheet, sm->getSheetSet(), QStringLiteral("Props"));
    // The box for the number prefix depends on the one for the title: it can be used only while
    // the file is renamed to the title.
    EXPECT_FALSE(dialog.renameFilePrefix()->isEnabled());
    dialog.renameFileTitle()->setChecked(true);
    EXPECT_TRUE(dialog.renameFilePrefix()->isEnabled());
    dialog.renameFilePrefix()->setChecked(true);
    // The file and the layout have separate pairs of boxes. With both pairs ticked, number and
    // title give "A-101 Plan" for each of them.
    dialog.renameSheetTitle()->setChecked(true);
    dialog.renameSheetPrefix()->setChecked(true);
    dialog.getField(CVyDlgSheetProperty::kTitle)->setText(QStringLiteral("Plan"));
    dialog.getField(CVyDlgSheetProperty::kNumber)->setText(QStringLiteral("A-101"));
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.getOldFileName()), dir("old.dxf"));
    // The suffix comes from the old file and is not part of the typed title.
    EXPECT_EQ(QDir::fromNativeSeparators(dialog.getNewFileName()), dir("A-101 Plan.dxf"))
      << "its own file type";
  }
  EXPECT_FALSE(QFile::exists(dir("old.dxf")));
  ASSERT_TRUE(QFile::exists(dir("A-101 Plan.dxf")));
  EXPECT_EQ(qs(sheet->getLayout()->getName()), QStringLiteral("A-101 Plan"));
  // Read from disk, because the layout has to be renamed inside the drawing file and not only in
  // the sheet set's reference. The old name must be gone, which tells a rename from a copy.
  OdDbDatabasePtr reread = host().readFile(od(dir("A-101 Plan.dxf")), false, false, Oda::kShareDenyNo);
  EXPECT_FALSE(host().layoutManager()->findLayoutNamed(L"A-101 Plan", reread).isNull());
  EXPECT_TRUE(host().layoutManager()->findLayoutNamed(L"Layout9", reread).isNull());

  // A title that names another folder stays one name in the drawing's folder; ".." is refused.
  EXPECT_EQ(QDir::fromNativeSeparators(CVyDlgSheetProperty::renamedFilePath(dir("a.dxf"), "1", "../x")),
            dir("1 .._x.dxf"));
  // In the case above, the slash of "../x" becomes an underscore, so "1" and "../x" give "1
  // .._x.dxf". A title of ".." has no such character to replace and yields an empty path, which
  // means refused; a line break is refused in the same way.
  EXPECT_TRUE(CVyDlgSheetProperty::renamedFilePath(dir("a.dxf"), QString(), "..").isEmpty());
  EXPECT_TRUE(
    CVyDlgSheetProperty::renamedFilePath(dir("a.dxf"), QString(), QStringLiteral("a\nb")).isEmpty());
  // The suffix of the given file is kept, so a .dwg does not turn into a .dxf.
  EXPECT_EQ(QDir::fromNativeSeparators(CVyDlgSheetProperty::renamedFilePath(dir("a.dwg"), QString(), "Plan")),
            dir("Plan.dwg"));

  // A file that cannot be renamed (another file has the name): the message, the layout still renamed.
  sheet->getLayout()->setFileName(od(dir("A-101 Plan.dxf")));
  // The temporary QFile creates an empty Plan.dxf and closes it at the end of the statement. That
  // name is the target of the next rename.
  QFile(dir("Plan.dxf")).open(QIODevice::WriteOnly);
  shown.clear();
  {
    CVyDlgSheetProperty dialog(nullptr, sheet, sm->getSheetSet(), QStringLiteral("Props"));
    // The prefix boxes stay unticked this time, so the new name is the title alone: "Plan", from
    // the dialog accepted before.
    dialog.renameFileTitle()->setChecked(true);
    dialog.renameSheetTitle()->setChecked(true);
    ModalAnswers answers({ModalAnswers::box(shown)});
    dialog.OnOk();
    // An empty new name is how the caller learns that the file was not renamed.
    EXPECT_TRUE(dialog.getNewFileName().isEmpty());
  }
  EXPECT_EQ(shown, QStringList{"Cannot rename file as file is in use."});
  // Renaming the file and renaming the layout are independent: the layout changes from "A-101
  // Plan" to "Plan" although the file keeps its name.
  EXPECT_EQ(qs(sheet->getLayout()->getName()), QStringLiteral("Plan"));
  (void)sibling;
}
} // namespace
