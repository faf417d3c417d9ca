// Drawing sheet selections over a real sheet set file: the new selection dialog's count, default
// name and refusals; a saved selection in the ".dst" read back; applying one from the tool
// button's menu selects its remaining members and expands exactly their ancestors; the manage
// dialog's rename (trimmed, its own name in other letter case allowed) and delete.
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "RxObjectImpl.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetSelections.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyhostappservices.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "sheetgroupstestservices.h"

using namespace dst;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace
{
using noru::test::sheetgroups::HostServices;

OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

QStringList g_messages;
bool recordMessage(const QString&, const QString& text)
{
  g_messages << text;
  return true;
}

const QString kSpecial =
  QStringLiteral("The following characters are not supported:\n\\ < > / ? \" : ; * | , = `");
const QString kEmpty = QStringLiteral("The name must be at least one character long.");
QString inUse(const QString& name)
{
  return QStringLiteral("The name, %1, is already in use.\nYou will need to enter a different name.")
    .arg(name);
}

OdSmSheetPtr addSheet(OdSmSubset* subset, const wchar_t* number, const wchar_t* title)
{
  OdSmSheetPtr sheet = OdSmSheet::createObject();
  subset->insertComponent(sheet);
  sheet->setNumber(number);
  sheet->setTitle(title);
  sheet->setName(title);
  return sheet;
}

class SelectionsTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    CVyMessageBox::SetUnattended(&recordMessage);
  }
  static void TearDownTestSuite()
  {
    CVyMessageBox::SetUnattended(nullptr);
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    m_hub.hostServices = &m_host;
    CVyScriptedAnswers::Clear();
    g_messages.clear();
  }
  void TearDown() override
  {
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty())
      << CVyScriptedAnswers::Leftovers().join('|').toStdString();
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }

  // Set { Plans { A-01 Plan, A-02 Section, Inner { A-03 Detail } }, Details { D-01 Door },
  // Three { S-01 One, Deep { S-02 Two, S-03 Three } }, Zero {} } with the selections
  // "New Drawing Sheet Selection (1)" and "new drawing sheet selection (2)" (A-01, and a sheet
  // since removed with A-02) and "Gone" (only the removed sheet).
  QString makeSheetSet()
  {
    const QString path = m_dir.filePath(QStringLiteral("Set.dst"));
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->createDatabase(od(path));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Set");
    OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
    OdSmSheetPtr a01 = addSheet(plans, L"A-01", L"Plan");
    OdSmSheetPtr a02 = addSheet(plans, L"A-02", L"Section");
    OdSmSheetPtr removed = addSheet(plans, L"A-09", L"Removed");
    addSheet(plans->createSubset(L"Inner", L""), L"A-03", L"Detail");
    addSheet(set->createSubset(L"Details", L""), L"D-01", L"Door");
    OdSmSubsetPtr three = set->createSubset(L"Three", L"");
    addSheet(three, L"S-01", L"One");
    OdSmSubsetPtr deep = three->createSubset(L"Deep", L"");
    addSheet(deep, L"S-02", L"Two");
    addSheet(deep, L"S-03", L"Three");
    set->createSubset(L"Zero", L"");
    OdSmSheetSelSetPtr first = set->getSheetSelSets()->add(L"New Drawing Sheet Selection (1)", L"");
    first->add(a01);
    OdSmSheetSelSetPtr second = set->getSheetSelSets()->add(L"new drawing sheet selection (2)", L"");
    second->add(removed);
    second->add(a02);
    set->getSheetSelSets()->add(L"Gone", L"")->add(removed);
    plans->removeComponent(removed);
    db->save();
    return path;
  }

  CVyUISheetGroupTreeItem* item(const QString& text) const
  {
    std::function<CVyUISheetGroupTreeItem*(CVyUISheetGroupTreeItem*)> find =
      [&](CVyUISheetGroupTreeItem* at) {
        if (at->node() && at->data() == text)
          return at;
        for (int i = 0; i < at->childrenCount(); ++i)
          if (CVyUISheetGroupTreeItem* found = find(at->childAt(i)))
            return found;
        return static_cast<CVyUISheetGroupTreeItem*>(nullptr);
      };
    return find(m_palette->currentSheetListModel()->getRootNode());
  }
  QModelIndex index(const QString& text) const
  {
    return m_palette->currentSheetListModel()->indexOf(item(text));
  }

  // The texts of the selected rows, in tree order.
  QStringList selected() const
  {
    QStringList out;
    QTreeView* view = m_palette->sheetListView();
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int r = 0; r < view->model()->rowCount(parent); ++r) {
        const QModelIndex at = view->model()->index(r, 0, parent);
        if (view->selectionModel()->isSelected(at))
          out << at.data().toString();
        walk(at);
      }
    };
    walk(QModelIndex());
    return out;
  }
  // The subsets shown expanded.
  QStringList expanded() const
  {
    QStringList out;
    for (const char* name : {"Set", "Plans", "Inner", "Details", "Three", "Deep"})
      if (m_palette->sheetListView()->isExpanded(index(QString::fromLatin1(name))))
        out << QString::fromLatin1(name);
    return out;
  }
  void expandOnly(const QStringList& names)
  {
    QTreeView* view = m_palette->sheetListView();
    view->collapseAll();
    for (const QString& name : names)
      view->setExpanded(index(name), true);
  }

  // The "Drawing Sheet Selections" button's menu as it opens: rows and the actions.
  QList<QAction*> selectionsMenu(QStringList* rows = nullptr)
  {
    QToolButton* button = nullptr;
    for (QToolButton* each : m_palette->widget()->findChildren<QToolButton*>())
      if (each->objectName() == QLatin1String("tbNamedSelections"))
        button = each;
    if (!button || !button->menu())
      return {};
    QMenu* menu = button->menu();
    emit menu->aboutToShow();
    if (rows)
      for (QAction* action : menu->actions())
        *rows << (action->isSeparator()
                    ? QStringLiteral("-")
                    : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return menu->actions();
  }
  void apply(const QString& name)
  {
    for (QAction* action : selectionsMenu())
      if (action->text() == name) {
        action->trigger();
        return;
      }
    ADD_FAILURE() << "no entry " << name.toStdString();
  }

  // Answers the next new selection dialog: each name typed in turn and OK pressed until one is
  // taken; the dialog's count and proposed name noted.
  void answerNewDialog(const QStringList& names, QString* count, QString* proposed)
  {
    CVyScriptedAnswer answer;
    answer.apply = [=](QDialog* dialog) {
      auto* made = qobject_cast<CVyDlgNewDrawingSheetSelection*>(dialog);
      EXPECT_NE(made, nullptr);
      if (!made)
        return 0;
      *count = made->countLabel()->text();
      *proposed = made->nameEdit()->text();
      for (const QString& name : names) {
        made->nameEdit()->setText(name);
        made->OnOk();
        if (made->result() == 1)
          break;
      }
      return made->result();
    };
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgNewDrawingSheetSelection"), answer);
  }

  // "name: member, member" of each selection set in the file as another reader finds it.
  QStringList savedSelections(const QString& path)
  {
    OdSmSheetSetMgrPtr reader = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = reader->openDatabase(od(path));
    QStringList out;
    auto sets = db->getSheetSet()->getSheetSelSets()->getEnumerator();
    for (OdSmSheetSelSetPtr set = sets.next(); !set.isNull(); set = sets.next()) {
      QStringList members;
      auto it = set->getEnumerator();
      for (OdSmComponentPtr c = it.next(); !c.isNull(); c = it.next())
        members << qs(c->getName());
      out << qs(set->getName()) + "|" + qs(set->getDesc()) + ": " + members.join(", ");
    }
    reader->closeAll();
    return out;
  }

  OdStaticRxObject<HostServices> m_host;
  noru::test::FakeSystemServices m_hub;
  QTemporaryDir m_dir;
  CVySheetGroupPalettePanel* m_palette = nullptr;
};

TEST_F(SelectionsTest, TheNewSelectionCountsSheetsProposesAFreeNameRefusesBadNamesAndIsSaved)
{
  const QString path = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  m_palette = &palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);

  // One sheet, a subset of three sheets (one direct, two in a nested subset) and an empty one.
  const std::vector<CVyUISheetGroupTreeItem*> items{item("A-01 - Plan"), item("Three"), item("Zero")};
  ASSERT_TRUE(items[0] && items[1] && items[2]);
  EXPECT_EQ(CVyDlgNewDrawingSheetSelection::countSheets(items), 4);
  EXPECT_EQ(CVyDlgNewDrawingSheetSelection::countSheets({item("Set")}), 7);

  // Refusals keep the dialog open: spaces only, a refused character, a name in use in other
  // letter case; then a name with spaces around is saved trimmed.
  QString count, proposed;
  answerNewDialog({"   ", "A/B", "NEW DRAWING SHEET SELECTION (2)", "  Mine  "}, &count, &proposed);
  palette.setSelectedSheetListItems(items, items.front());
  palette.actSaveDSSelection();
  EXPECT_EQ(count, "Drawing sheets selected: 4");
  EXPECT_EQ(proposed, "New Drawing Sheet Selection (3)") << "(1) and (2) are taken, letter case aside";
  EXPECT_EQ(g_messages, (QStringList{kEmpty, kSpecial, inUse("NEW DRAWING SHEET SELECTION (2)")}));
  EXPECT_EQ(palette.selectedSheetListItems().size(), 0u) << "the held selection is let go";
  EXPECT_EQ(palette.pressedSheetListItem(), nullptr);
  EXPECT_FALSE(QFile::exists(m_dir.filePath("Set.dbl"))) << "the lock is released";
  EXPECT_EQ(savedSelections(path), (QStringList{"New Drawing Sheet Selection (1)|: Plan",
                                                "new drawing sheet selection (2)|: Section",
                                                "Gone|: ", "Mine|Mine: Plan, Three, Zero"}));

  // Cancel makes nothing.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgNewDrawingSheetSelection"), 0);
  palette.setSelectedSheetListItems({item("D-01 - Door")}, nullptr);
  palette.actSaveDSSelection();
  EXPECT_EQ(savedSelections(path).size(), 4);

  // "Create..." of the tool button's menu saves the view's selection; the sheet set item can be
  // a member.
  QTreeView* view = palette.sheetListView();
  view->selectionModel()->clearSelection();
  view->selectionModel()->select(index("Set"), QItemSelectionModel::Select);
  QStringList rows;
  QList<QAction*> actions = selectionsMenu(&rows);
  EXPECT_EQ(rows, (QStringList{"Gone", "Mine", "New Drawing Sheet Selection (1)",
                               "new drawing sheet selection (2)", "-", "Manage...", "Create..."}));
  answerNewDialog({"Whole"}, &count, &proposed);
  for (QAction* action : actions)
    if (action->text() == "Create...")
      action->trigger();
  QApplication::processEvents();
  EXPECT_EQ(count, "Drawing sheets selected: 7");
  EXPECT_EQ(proposed, "New Drawing Sheet Selection (3)");
  EXPECT_EQ(savedSelections(path).last(), "Whole|Whole: Set");
}

TEST_F(SelectionsTest, ApplyingSelectsTheRemainingMembersAndExpandsExactlyTheirAncestors)
{
  const QString path = makeSheetSet();
  {
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(path));
    OdSmSheetSetPtr set = db->getSheetSet();
    OdSmSheetSelSetPtr deep = set->getSheetSelSets()->add(L"Deep", L"Deep");
    std::function<void(OdSmSubset*)> add = [&](OdSmSubset* subset) {
      auto it = subset->getSheetEnumerator();
      for (OdSmComponentPtr c = it.next(); !c.isNull(); c = it.next()) {
        if (qs(c->getName()) == "Detail" || qs(c->getName()) == "Two")
          deep->add(c);
        if (auto* inner = dynamic_cast<OdSmSubset*>(c.get()))
          add(inner);
      }
    };
    add(set.get());
    set->getSheetSelSets()->add(L"Top", L"Top")->add(set);
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  m_palette = &palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);
  palette.widget()->resize(400, 600);
  palette.widget()->show();
  QTreeView* view = palette.sheetListView();
  int changes = 0;
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });

  const struct
  {
    const char* selection;
    QStringList expandedBefore;
    QStringList selectedAfter;
    QStringList expandedAfter;
  } cases[] = {
    // Members in collapsed subsets: their ancestors open, Details keeps its state.
    {"Deep",
     {"Set", "Details"},
     {"A-03 - Detail", "S-02 - Two"},
     {"Set", "Plans", "Inner", "Details", "Three", "Deep"}},
    {"Deep", {}, {"A-03 - Detail", "S-02 - Two"}, {"Set", "Plans", "Inner", "Three", "Deep"}},
    // A removed member is skipped; a selection with none left clears the selection.
    {"new drawing sheet selection (2)", {"Set", "Three"}, {"A-02 - Section"}, {"Set", "Plans", "Three"}},
    {"Gone", {"Set", "Details"}, {}, {"Set", "Details"}},
    // The sheet set item itself.
    {"Top", {}, {"Set"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    expandOnly(c.expandedBefore);
    view->selectionModel()->select(index("D-01 - Door"), QItemSelectionModel::ClearAndSelect);
    changes = 0;
    apply(QString::fromLatin1(c.selection));
    EXPECT_EQ(selected(), c.selectedAfter);
    EXPECT_EQ(expanded(), c.expandedAfter);
    EXPECT_EQ(changes, 0) << "the selection's listeners are not told";
  }

  // A handle that names no selection set, or names another kind of object, changes nothing.
  view->selectionModel()->select(index("D-01 - Door"), QItemSelectionModel::ClearAndSelect);
  palette.applyDSSelection(qs(item("Plans")->node()->getObjectId()));
  palette.applyDSSelection(QStringLiteral("g999999"));
  palette.actSetDSSelection();
  EXPECT_EQ(selected(), QStringList{"D-01 - Door"});
}

TEST_F(SelectionsTest, TheManageDialogRenamesTrimmedAndDeletes)
{
  const QString path = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  m_palette = &palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);

  CVyScriptedAnswer manage;
  QStringList rows, afterRenames;
  bool buttonsOffAtTheEnd = false;
  manage.apply = [&](QDialog* dialog) {
    auto* made = qobject_cast<CVyDlgManageDrawingSheetSelection*>(dialog);
    EXPECT_NE(made, nullptr);
    if (!made)
      return 0;
    QListWidget* list = made->list();
    for (int r = 0; r < list->count(); ++r)
      rows << list->item(r)->text();
    EXPECT_EQ(list->currentRow(), 0);
    const auto rename = [&](int row, const QString& text) { list->item(row)->setText(text); };
    // Rows: Gone, New ... (1), new ... (2).
    rename(0, "GONE");             // its own name in other letter case: taken
    rename(1, "  Ground floor  "); // trimmed
    rename(2, "   ");              // spaces only: refused
    rename(2, "ground FLOOR");     // another's name: refused
    rename(2, "Roof|Top");         // refused character
    for (int r = 0; r < list->count(); ++r)
      afterRenames << list->item(r)->text() + "=" + list->item(r)->data(Qt::UserRole + 1).toString().left(1);
    // Delete: No keeps the row; Yes (the default) takes rows until none is left.
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
    made->OnDelete();
    EXPECT_EQ(list->count(), 3);
    while (list->count() > 0)
      made->OnDelete();
    buttonsOffAtTheEnd = !made->renameButton()->isEnabled() && !made->deleteButton()->isEnabled();
    made->OnDelete(); // nothing current: nothing asked
    made->OnClose();
    return made->result();
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgManageDrawingSheetSelection"), manage);
  palette.actManageDSSelection();

  EXPECT_EQ(rows,
            (QStringList{"Gone", "New Drawing Sheet Selection (1)", "new drawing sheet selection (2)"}));
  EXPECT_EQ(afterRenames, (QStringList{"GONE=g", "Ground floor=g", "new drawing sheet selection (2)=g"}));
  EXPECT_EQ(g_messages,
            (QStringList{kEmpty, inUse("ground FLOOR"), kSpecial, "Do you want to delete \"GONE\"?",
                         "Do you want to delete \"Ground floor\"?",
                         "Do you want to delete \"new drawing sheet selection (2)\"?"}));
  EXPECT_TRUE(buttonsOffAtTheEnd) << "Rename and Delete are off without rows";
  EXPECT_TRUE(savedSelections(path).isEmpty()) << "the deletions are saved as the dialog closes";

  // Without selections "Manage..." is off.
  QStringList menuRows;
  selectionsMenu(&menuRows);
  EXPECT_EQ(menuRows, (QStringList{"Manage... (off)", "Create..."}));
}

// The renames reach the file when the dialog closes.
TEST_F(SelectionsTest, ARenameIsSaved)
{
  const QString path = makeSheetSet();
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  m_palette = &palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(path), 2);
  CVyScriptedAnswer manage;
  manage.apply = [](QDialog* dialog) {
    auto* made = qobject_cast<CVyDlgManageDrawingSheetSelection*>(dialog);
    made->list()->item(1)->setText("First");
    return 0;
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgManageDrawingSheetSelection"), manage);
  palette.actManageDSSelection();
  EXPECT_EQ(savedSelections(path),
            (QStringList{"First|: Plan", "new drawing sheet selection (2)|: Section", "Gone|: "}));
}
} // namespace
