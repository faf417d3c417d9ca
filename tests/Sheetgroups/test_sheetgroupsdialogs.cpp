// The sheet group dialogs over real sheet sets: the sheet set properties dialog fills its tables
// (empty cells for what the sheet set lacks, model view locations joined by ";"), moves with Tab
// across them, and on OK writes what the cells hold, keeps references whose cells were left alone
// in their stored form and properties it did not show, and passes changed sheet creation settings
// to nested subsets when asked; the custom property dialogs propose free names, refuse empty and
// taken ones and read back in the list's order; the subset dialog refuses a sibling subset's
// name; the template chooser checks its file and lists the file's initialized layouts.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "Sheetgroups/Dialogs/CVyDlgEditCustomProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSelectSheetCreationTemplate.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSubGroupProperty.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyscriptedanswers.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// A message box that was shown: its title and text.
struct Shown
{
  QString title;
  QString text;
};

// Answers the modal windows that open while it lives, one handler after the other: a handler gets
// the active modal window and returns true when it dealt with it (a message box: recorded, and
// the given button pressed).
class ModalAnswers
{
public:
  using Handler = std::function<bool(QWidget*)>;
  explicit ModalAnswers(std::vector<Handler> handlers) : m_handlers(std::move(handlers))
  {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && m_next < m_handlers.size() && m_handlers[m_next](modal))
        ++m_next;
    });
    m_timer.start(5);
  }
  bool allUsed() const { return m_next == m_handlers.size(); }

  // A message box answered with button, recorded in shown.
  static Handler box(std::vector<Shown>& shown, QMessageBox::StandardButton button)
  {
    return [&shown, button](QWidget* modal) {
      auto* message = qobject_cast<QMessageBox*>(modal);
      if (!message)
        return false;
      shown.push_back({message->windowTitle(), message->text()});
      QMetaObject::invokeMethod(message->button(button), "click", Qt::QueuedConnection);
      return true;
    };
  }
  // A dialog of the class name, handled by act.
  template <class D>
  static Handler dialog(std::function<void(D*)> act)
  {
    return [act](QWidget* modal) {
      auto* dialog = qobject_cast<D*>(modal);
      if (!dialog)
        return false;
      QTimer::singleShot(0, dialog, [dialog, act] { act(dialog); });
      return true;
    };
  }

private:
  std::vector<Handler> m_handlers;
  size_t m_next = 0;
  QTimer m_timer;
};

class SheetGroupDialogsTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override { CVyScriptedAnswers::Clear(); }
  void TearDown() override
  {
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  OdSmDatabasePtr newSheetSet(const QString& name)
  {
    OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(path(name + ".dst")));
    db->getSheetSet()->setName(od(name));
    return db;
  }

  static void addProperty(OdSmComponent* owner, const QString& name, const OdVariant& value, int flags)
  {
    OdSmCustomPropertyValuePtr v = OdSmCustomPropertyValue::createObject();
    v->initNew(owner->getCustomPropertyBag().get());
    v->setValue(value);
    v->setFlags(flags);
    owner->getCustomPropertyBag()->setProperty(od(name), v);
  }

  // A drawing whose named paper layouts have a viewport each (initialized), plus the bare ones.
  void makeDrawing(const QString& file, const QStringList& initialized, const QStringList& bare = {})
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbLayoutManagerPtr manager = host().layoutManager();
    for (const QString& name : initialized + bare) {
      OdDbObjectId id = manager->findLayoutNamed(od(name), db);
      if (id.isNull())
        id = manager->createLayout(od(name), db);
      if (!initialized.contains(name))
        continue;
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
      block->appendOdDbEntity(OdDbViewport::createObject());
    }
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  QTemporaryDir m_dir;
};

QString cell(QTableWidget* table, int row, int column = 1)
{
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QStringLiteral("<none>");
}

QStringList column(QTableWidget* table, int c)
{
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row)
    texts << cell(table, row, c);
  return texts;
}

QStringList namesOf(const CVyCustomPropertyList& list)
{
  QStringList names;
  for (const auto& p : list)
    names << std::get<0>(p);
  return names;
}

QStringList bagNames(OdSmComponent* owner)
{
  QStringList names;
  for (const auto& entry : owner->getCustomPropertyBag()->properties())
    names << qs(entry.name);
  return names;
}

TEST_F(SheetGroupDialogsTest, SheetSetDialogShowsTheSheetSetWithEmptyCellsForWhatItLacks)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  OdSmSheetSetPtr set = db->getSheetSet();
  set->setDesc(L"Ground floor");
  set->setProjectNumber(L"P-7");
  set->setProjectMilestone(L"Tender");
  for (const wchar_t* folder : {L"/models/a", L"/models/b"}) {
    OdSmFileReferencePtr location = OdSmFileReference::createObject();
    location->initNew(set->getResources().get());
    location->setFileName(folder);
    set->getResources()->add(location);
  }
  addProperty(set.get(), "Client", OdVariant(OdString(L"ACME")), 1);
  addProperty(set.get(), "Count", OdVariant(OdInt32(3)), 1);
  addProperty(set.get(), "Checked by", OdVariant(OdString(L"JS")), 2);
  addProperty(set.get(), "Hidden", OdVariant(OdString(L"x")), 4);

  CVyDlgSheetGroupProperty dialog(nullptr, db.get(), false, QString(), true);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Drawing Sheet Set Properties - Plans"));
  EXPECT_EQ(dialog.objectName(), QStringLiteral("SSM_CVyDlgSheetGroupProperty"));
  EXPECT_EQ(column(dialog.sheetSetTable(), 1),
            (QStringList{"Plans", qs(db->getFileName()), "Ground floor", "/models/a;/models/b", "", "", ""}));
  EXPECT_EQ(column(dialog.projectTable(), 1), (QStringList{"P-7", "", "", "Tender"}));
  EXPECT_EQ(column(dialog.sheetCreationTable(), 1), (QStringList{"", "", "No"}));
  EXPECT_EQ(column(dialog.sheetSetCustomTable(), 0), QStringList{"Client"});
  EXPECT_EQ(column(dialog.sheetSetCustomTable(), 1), QStringList{"ACME"});
  EXPECT_EQ(column(dialog.sheetCustomTable(), 0), QStringList{"Checked by"});
  EXPECT_EQ(dialog.getField(CVyDlgSheetGroupProperty::kPageSetupOverrides),
            dialog.sheetSetTable()->item(6, 1));
  EXPECT_EQ(dialog.getField(14), nullptr);
  EXPECT_EQ(dialog.getField(-1), nullptr);
  // The cells' editors: the data file read-only, the browse buttons named, the prompt a choice.
  EXPECT_EQ(dialog.sheetSetTable()->item(1, 1)->data(CVyEditDelegate::kKindRole).toInt(), 1);
  EXPECT_EQ(dialog.sheetSetTable()->item(3, 1)->data(CVyEditDelegate::kParamRole).toString(),
            QStringLiteral("ModelView"));
  EXPECT_EQ(dialog.sheetCreationTable()->item(2, 1)->data(CVyEditDelegate::kKindRole).toInt(), 3);
}

TEST_F(SheetGroupDialogsTest, SheetSetDialogShowsReferencesAsTheirFilesAndANewSetsDataFile)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  OdSmSheetSetPtr set = db->getSheetSet();
  OdSmDbBlockRecordReferencePtr label = OdSmDbBlockRecordReference::createObject();
  label->initNew(set.get());
  label->setFileName(L"/blocks/label.dxf");
  set->setDefLabelBlk(label);
  for (const wchar_t* name : {L"C1", L"C2"}) {
    OdSmDbBlockRecordReferencePtr callout = OdSmDbBlockRecordReference::createObject();
    callout->initNew(set->getCalloutBlocks().get());
    callout->setFileName(L"/blocks/callouts.dxf");
    callout->setName(name);
    set->getCalloutBlocks()->add(callout);
  }
  // A location that cannot be resolved shows as stored; a template without a file shows nothing.
  CSheetgroupsHelper::createSmFileReference(set.get(), CVyString(QStringLiteral("nowhere/sheets")));
  CSheetgroupsHelper::createSmDbLayoutReference(set.get(), CVyString(QStringLiteral("Sheet")), CVyString());
  set->setPromptForDwt(true);

  CVyDlgSheetGroupProperty shown(nullptr, db.get(), false, QString(), true);
  EXPECT_EQ(cell(shown.sheetSetTable(), 4), QStringLiteral("(/blocks/label.dxf)"));
  EXPECT_EQ(cell(shown.sheetSetTable(), 5),
            QStringLiteral("C1 (/blocks/callouts.dxf);C2 (/blocks/callouts.dxf)"));
  EXPECT_EQ(column(shown.sheetCreationTable(), 1),
            (QStringList{QDir::toNativeSeparators("nowhere/sheets"), "", "Yes"}));

  CVyDlgSheetGroupProperty created(nullptr, db.get(), true, QStringLiteral("/a/b"), false);
  EXPECT_EQ(cell(created.sheetSetTable(), 1), QDir::toNativeSeparators("/a/b/Plans.dst"));
}

TEST_F(SheetGroupDialogsTest, TabAndBacktabWrapAcrossTheDialogsTables)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  addProperty(db->getSheetSet().get(), "Client", OdVariant(OdString(L"ACME")), 1);
  addProperty(db->getSheetSet().get(), "Checked by", OdVariant(OdString(L"JS")), 2);
  CVyDlgSheetGroupProperty dialog(nullptr, db.get(), false, QString(), true);
  dialog.show();
  const std::vector<QTableWidget*> tables{dialog.sheetSetTable(), dialog.projectTable(),
                                          dialog.sheetCreationTable(), dialog.sheetSetCustomTable(),
                                          dialog.sheetCustomTable()};
  auto editing = [&]() -> std::pair<QTableWidget*, int> {
    for (QTableWidget* table : tables)
      if (table->currentIndex().isValid() && table->indexWidget(table->currentIndex()))
        return {table, table->currentIndex().row()};
    return {nullptr, -1};
  };
  auto press = [&](Qt::Key key) {
    auto [table, row] = editing();
    QWidget* editor = table->indexWidget(table->currentIndex());
    QKeyEvent event(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(editor, &event);
    QApplication::processEvents();
    return editing();
  };
  // A click on a row's name edits its value.
  dialog.sheetSetTable()->cellClicked(0, 0);
  ASSERT_EQ(editing(), std::make_pair(dialog.sheetSetTable(), 0));
  EXPECT_EQ(press(Qt::Key_Tab), std::make_pair(dialog.sheetSetTable(), 2)) << "the data file is read-only";
  EXPECT_EQ(press(Qt::Key_Backtab), std::make_pair(dialog.sheetSetTable(), 0));
  EXPECT_EQ(press(Qt::Key_Backtab), std::make_pair(dialog.sheetCustomTable(), 0))
    << "wraps to the last table";
  EXPECT_EQ(press(Qt::Key_Tab), std::make_pair(dialog.sheetSetTable(), 0)) << "and back to the first";
  dialog.sheetCreationTable()->cellClicked(2, 0);
  EXPECT_EQ(press(Qt::Key_Tab), std::make_pair(dialog.sheetSetCustomTable(), 0));
  // A border dragged in one table gives every table the width.
  QWidget* viewport = dialog.projectTable()->viewport();
  const int border = dialog.projectTable()->columnWidth(0);
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(border, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(border + 30, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(border + 30, 10));
  for (QTableWidget* table : tables)
    EXPECT_EQ(table->columnWidth(0), border + 30);
}

TEST_F(SheetGroupDialogsTest, OnlyADirectChildSubsetCountsAsNested)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  OdSmSheetSetPtr set = db->getSheetSet();
  EXPECT_FALSE(CVyBaseDlgProperty::hasSubsetAsDecendent(OdSmSubsetPtr(set.get()))) << "empty";
  OdSmSubsetPtr sheetsOnly = set->createSubset(L"Sheets only", L"");
  OdSmSheetPtr sheet = OdSmSheet::createObject();
  sheetsOnly->insertComponent(sheet);
  EXPECT_FALSE(CVyBaseDlgProperty::hasSubsetAsDecendent(sheetsOnly));
  EXPECT_TRUE(CVyBaseDlgProperty::hasSubsetAsDecendent(OdSmSubsetPtr(set.get())));
  EXPECT_FALSE(CVyBaseDlgProperty::hasSubsetAsDecendent(OdSmSubsetPtr()));
  // A click on the read-only data file row opens nothing.
  CVyDlgSheetGroupProperty dialog(nullptr, db.get(), false, QString(), true);
  dialog.show();
  dialog.sheetSetTable()->cellClicked(1, 0);
  EXPECT_EQ(dialog.sheetSetTable()->indexWidget(dialog.sheetSetTable()->model()->index(1, 1)), nullptr);
  EXPECT_EQ(dialog.sheetSetCustomTable()->rowCount(), 0);
}

TEST_F(SheetGroupDialogsTest, OkWritesTheCellsAndKeepsWhatWasLeftAloneAsStored)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  OdSmSheetSetPtr set = db->getSheetSet();
  // Stored relative to the sheet set file: the cells show them resolved.
  QFile(path("pages.dwt")).open(QIODevice::WriteOnly);
  QDir().mkpath(path("sheets"));
  OdSmFileReferencePtr pages = OdSmFileReference::createObject();
  pages->initNew(set.get());
  pages->setFileName(L"pages.dwt");
  set->setAltPageSetups(pages);
  CSheetgroupsHelper::createSmFileReference(set.get(), CVyString(QStringLiteral("sheets")));
  OdSmFileReferencePtr model = OdSmFileReference::createObject();
  model->initNew(set->getResources().get());
  model->setFileName(L"/models/a");
  set->getResources()->add(model);
  addProperty(set.get(), "Client", OdVariant(OdString(L"ACME")), 1);
  addProperty(set.get(), "Count", OdVariant(OdInt32(3)), 1);
  addProperty(set.get(), "Checked by", OdVariant(OdString(L"JS")), 2);
  addProperty(set.get(), "Hidden", OdVariant(OdString(L"x")), 4);
  OdSmSubsetPtr sub = set->createSubset(L"Level 1", L"");

  {
    CVyDlgSheetGroupProperty dialog(nullptr, db.get(), false, QString(), true);
    EXPECT_EQ(cell(dialog.sheetSetTable(), 6), QDir::toNativeSeparators(path("pages.dwt")));
    dialog.sheetSetTable()->item(0, 1)->setText("Plans B");
    dialog.sheetSetTable()->item(2, 1)->setText("All floors");
    // Shown text that no longer matches anything changes nothing without the dialog behind it.
    dialog.sheetSetTable()->item(3, 1)->setText("/elsewhere");
    dialog.projectTable()->item(1, 1)->setText("Tower");
    dialog.sheetSetCustomTable()->item(0, 1)->setText("ACME Ltd");
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.getIsPropertiesModified());
    EXPECT_FALSE(dialog.getIsModelViewModified());
  }
  EXPECT_EQ(qs(set->getName()), QStringLiteral("Plans B"));
  EXPECT_EQ(qs(set->getDesc()), QStringLiteral("All floors"));
  EXPECT_EQ(qs(set->getProjectName()), QStringLiteral("Tower"));
  EXPECT_EQ(qs(set->getAltPageSetups()->getFileName()), QStringLiteral("pages.dwt"));
  EXPECT_EQ(qs(set->getNewSheetLocation()->getFileName()), QStringLiteral("sheets"));
  EXPECT_TRUE(set->getDefDwtLayout().isNull()) << "no template chosen, none made";
  EXPECT_EQ(set->getResources()->getEnumerator().count(), 1u);
  EXPECT_FALSE(set->getDefLabelBlk().isNull()) << "the label block reference is always there after OK";
  // Shown properties rewritten in place; those not shown kept; the bag's order unchanged.
  EXPECT_EQ(bagNames(set.get()), (QStringList{"Client", "Count", "Checked by", "Hidden"}));
  EXPECT_EQ(qs(set->getCustomPropertyBag()->getProperty(L"Client")->getValue().getString()),
            QStringLiteral("ACME Ltd"));
  EXPECT_EQ(set->getCustomPropertyBag()->getProperty(L"Count")->getValue().getInt32(), 3);
  EXPECT_EQ(set->getCustomPropertyBag()->getProperty(L"Hidden")->getFlags(), 4);
  EXPECT_TRUE(sub->getNewSheetLocation().isNull()) << "nothing changed that subsets take";

  // A typed location is written as typed.
  CVyDlgSheetGroupProperty again(nullptr, db.get(), false, QString(), false);
  again.sheetCreationTable()->item(0, 1)->setText("/new/place");
  again.OnOk();
  EXPECT_EQ(qs(set->getNewSheetLocation()->getFileName()), QStringLiteral("/new/place"));
}

TEST_F(SheetGroupDialogsTest, ChangedSheetCreationSettingsReachNestedSubsetsOnYesOnly)
{
  struct Case
  {
    const char* what;
    QMessageBox::StandardButton answer;
    bool ask;
    bool reached;
  } const cases[] = {
    {"Yes", QMessageBox::Yes, true, true},
    {"No", QMessageBox::No, true, false},
    {"from the wizard", QMessageBox::NoButton, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdSmDatabasePtr db = newSheetSet(QStringLiteral("Plans %1").arg(c.what));
    OdSmSheetSetPtr set = db->getSheetSet();
    OdSmSubsetPtr a = set->createSubset(L"A", L"");
    OdSmSubsetPtr a1 = a->createSubset(L"A1", L"");
    OdSmSubsetPtr a11 = a1->createSubset(L"A11", L"");
    CSheetgroupsHelper::createSmFileReference(a1.get(), CVyString(QStringLiteral("/old")));
    std::vector<Shown> shown;
    std::vector<ModalAnswers::Handler> handlers;
    if (c.ask)
      handlers.push_back(ModalAnswers::box(shown, c.answer));
    ModalAnswers answers(handlers);
    CVyDlgSheetGroupProperty dialog(nullptr, db.get(), false, QString(), c.ask);
    dialog.sheetCreationTable()->item(0, 1)->setText("/sheets");
    dialog.sheetCreationTable()->item(2, 1)->setText("Yes");
    dialog.OnOk();
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(qs(set->getNewSheetLocation()->getFileName()), QStringLiteral("/sheets"));
    EXPECT_TRUE(set->getPromptForDwt());
    if (c.ask) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(
        shown[0].text,
        QStringLiteral("Changes were made to the drawing sheet set \"Plans %1\", that can be also applied to "
                       "its nested subsets.\n\nChanges made:\n\tDrawing sheet storage location\n\tPrompt "
                       "for Template\n\nApply changes to nested subsets?")
          .arg(c.what));
    }
    for (const OdSmSubsetPtr& subset : {a, a1, a11}) {
      const QString location =
        subset->getNewSheetLocation().isNull() ? QString() : qs(subset->getNewSheetLocation()->getFileName());
      EXPECT_EQ(location == QLatin1String("/sheets"), c.reached) << qs(subset->getName()).toStdString();
      EXPECT_EQ(subset->getPromptForDwt(), c.reached) << qs(subset->getName()).toStdString();
    }
    EXPECT_EQ(qs(a1->getNewSheetLocation()->getFileName()),
              c.reached ? QStringLiteral("/sheets") : QStringLiteral("/old"));
  }
}

TEST_F(SheetGroupDialogsTest, CustomPropertyEditsComeBackInTheListsOrder)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  addProperty(db->getSheetSet().get(), "Alpha", OdVariant(OdString(L"1")), 1);
  addProperty(db->getSheetSet().get(), "Zulu", OdVariant(OdString(L"2")), 2);
  addProperty(db->getSheetSet().get(), "Mike", OdVariant(OdString(L"3")), 1);
  CVyDlgSheetGroupProperty dialog(nullptr, db.get(), false, QString(), true);
  const CVyCustomPropertyList before = dialog.collectProperties();
  EXPECT_EQ(namesOf(before), (QStringList{"Alpha", "Zulu", "Mike"}));

  // Accepted unchanged (shown sorted, by name descending): nothing modified.
  QStringList shownOrder;
  {
    ModalAnswers answers({ModalAnswers::dialog<CVyDlgEditCustomProperty>(
      std::function<void(CVyDlgEditCustomProperty*)>([&](CVyDlgEditCustomProperty* editor) {
        shownOrder = column(editor->table(), 0);
        editor->OnOk();
      }))});
    dialog.OnEditCustomPropertyBtnClick();
    EXPECT_TRUE(answers.allUsed());
  }
  EXPECT_EQ(shownOrder, (QStringList{"Zulu", "Mike", "Alpha"}));
  EXPECT_FALSE(dialog.getIsPropertiesModified());

  // One deleted and one added through the dialogs: modified, the rest in their order.
  std::vector<Shown> shown;
  {
    ModalAnswers answers(
      {ModalAnswers::dialog<CVyDlgEditCustomProperty>(
         std::function<void(CVyDlgEditCustomProperty*)>([&](CVyDlgEditCustomProperty* editor) {
           editor->table()->sortByColumn(1, Qt::AscendingOrder);
           editor->table()->selectRow(1); // "Zulu" (value 2)
           EXPECT_TRUE(editor->deleteButton()->isEnabled());
           editor->OnDeleteBtnClick();
           editor->OnAddBtnClick();
           editor->OnOk();
         })),
       ModalAnswers::dialog<CVyDlgAddCustomProperty>(
         std::function<void(CVyDlgAddCustomProperty*)>([&](CVyDlgAddCustomProperty* add) {
           EXPECT_EQ(add->nameField()->text(), QStringLiteral("NONAME (0)"));
           add->nameField()->setText("Alpha");
           add->OnOk(); // refused: taken
           add->nameField()->setText("Sheet note");
           add->sheetOwner()->setChecked(true);
           add->OnOk();
         })),
       ModalAnswers::box(shown, QMessageBox::Ok)});
    dialog.OnEditCustomPropertyBtnClick();
    EXPECT_TRUE(answers.allUsed());
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QStringLiteral("The name is already in use.\nPlease enter a different name."));
  EXPECT_TRUE(dialog.getIsPropertiesModified());
  EXPECT_EQ(namesOf(dialog.collectProperties()), (QStringList{"Alpha", "Mike", "Sheet note"}));
  EXPECT_EQ(column(dialog.sheetCustomTable(), 0), QStringList{"Sheet note"});
  dialog.OnOk();
  EXPECT_EQ(bagNames(db->getSheetSet().get()), (QStringList{"Alpha", "Mike", "Sheet note"}));
  EXPECT_EQ(db->getSheetSet()->getCustomPropertyBag()->getProperty(L"Sheet note")->getFlags(), 2);
  EXPECT_EQ(qs(db->getSheetSet()->getCustomPropertyBag()->getProperty(L"Sheet note")->getValue().getString()),
            QStringLiteral("Value"));
}

TEST_F(SheetGroupDialogsTest, EditDialogShowsOwnersAndReadsBackEveryRow)
{
  const CVyCustomPropertyList list{{"b", "1", 1}, {"c", "2", 2}, {"a", "3", 7}};
  CVyDlgEditCustomProperty editor(nullptr, list);
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("Custom Properties"));
  EXPECT_EQ(column(editor.table(), 0), (QStringList{"c", "b", "a"}));
  EXPECT_EQ(column(editor.table(), 2), (QStringList{"Drawing Sheet ", "Drawing Sheet Set", "<none>"}));
  EXPECT_FALSE(editor.deleteButton()->isEnabled());
  // Only the default value is edited, to any text.
  EXPECT_FALSE(editor.table()->item(0, 0)->flags() & Qt::ItemIsEditable);
  editor.table()->item(0, 1)->setText(QString());
  EXPECT_EQ(editor.getProperties(), (CVyCustomPropertyList{{"b", "1", 1}, {"c", "", 2}, {"a", "3", 1}}));
}

TEST_F(SheetGroupDialogsTest, AddDialogProposesAFreeNameAndRefusesEmptyAndTakenOnes)
{
  EXPECT_EQ(CVyDlgAddCustomProperty::proposedName({}), QStringLiteral("NONAME (0)"));
  EXPECT_EQ(CVyDlgAddCustomProperty::proposedName({{"NONAME (0)", "", 1}, {"NONAME (1)", "", 2}}),
            QStringLiteral("NONAME (2)"));
  EXPECT_EQ(CVyDlgAddCustomProperty::proposedName({{"NONAME (1)", "", 1}}), QStringLiteral("NONAME (0)"));

  struct Case
  {
    const char* name;
    const char* refusal; // empty: accepted
  } const cases[] = {
    {"", "The name must be at least one character long."},
    {"Client", "The name is already in use.\nPlease enter a different name."},
    {"client", ""},
    {"   ", "The name must be at least one character long."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVyCustomPropertyList list{{"Client", "ACME", 1}};
    std::vector<Shown> shown;
    ModalAnswers answers(*c.refusal
                           ? std::vector<ModalAnswers::Handler>{ModalAnswers::box(shown, QMessageBox::Ok)}
                           : std::vector<ModalAnswers::Handler>{});
    CVyDlgAddCustomProperty add(nullptr, list);
    EXPECT_EQ(add.windowTitle(), QStringLiteral("Add Custom Property"));
    EXPECT_EQ(add.valueField()->text(), QStringLiteral("Value"));
    EXPECT_TRUE(add.sheetSetOwner()->isChecked());
    add.nameField()->setText(QString::fromUtf8(c.name));
    add.OnOk();
    EXPECT_TRUE(answers.allUsed());
    if (*c.refusal) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].title, QString());
      EXPECT_EQ(shown[0].text, QString::fromUtf8(c.refusal));
      EXPECT_EQ(list.size(), 1);
      EXPECT_NE(add.result(), QDialog::Accepted);
    } else {
      ASSERT_EQ(list.size(), 2);
      EXPECT_EQ(list.last(), CVyCustomProperty(QString::fromUtf8(c.name), "Value", 1));
      EXPECT_EQ(add.result(), QDialog::Accepted);
    }
  }
}

TEST_F(SheetGroupDialogsTest, SubsetDialogRefusesASiblingSubsetsNameAndPassesChangesDown)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  OdSmSheetSetPtr set = db->getSheetSet();
  OdSmSubsetPtr first = set->createSubset(L"First", L"");
  OdSmSubsetPtr second = set->createSubset(L"Second", L"");
  OdSmSubsetPtr inner = first->createSubset(L"Inner", L"");
  OdSmSubsetPtr deepest = inner->createSubset(L"Deepest", L"");
  OdSmSheetPtr sheet = OdSmSheet::createObject();
  set->insertComponent(sheet);
  sheet->setName(L"Sheet A");

  std::vector<Shown> shown;
  {
    ModalAnswers answers({ModalAnswers::box(shown, QMessageBox::Ok)});
    CVyDlgSubGroupProperty dialog(nullptr, first.get(), set.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Subset Properties"));
    EXPECT_EQ(
      column(dialog.table(), 1),
      (QStringList{"First", "Publish By Drawing Sheet \"Include For Publish\" Setting", "", "", "No"}));
    dialog.table()->item(0, 1)->setText("Second");
    dialog.OnOk();
    EXPECT_TRUE(answers.allUsed());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(qs(first->getName()), QStringLiteral("First"));
    // A sheet's name, and its own, are no refusal; a name alone asks nothing.
    dialog.table()->item(0, 1)->setText("Sheet A");
    dialog.OnOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(qs(first->getName()), QStringLiteral("Sheet A"));
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, QStringLiteral("Drawing Sheet - Name Already Exists"));
  EXPECT_EQ(shown[0].text, QStringLiteral("The name, Second, is already in use."));

  shown.clear();
  {
    ModalAnswers answers({ModalAnswers::box(shown, QMessageBox::Yes)});
    CVyDlgSubGroupProperty dialog(nullptr, first.get(), set.get());
    dialog.table()->item(1, 1)->setText("Do Not Publish Drawing Sheets");
    dialog.table()->item(2, 1)->setText("/first/sheets");
    dialog.OnOk();
    EXPECT_TRUE(answers.allUsed());
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            QStringLiteral("Changes were made to the subset \"Sheet A\", that can be also applied to "
                           "its nested subsets.\n\nChanges made:\n\tPublish Drawing Sheets in "
                           "Subset\n\tNew Drawing Sheet Location\n\nApply changes to nested subsets?"));
  for (const OdSmSubsetPtr& subset : {first, inner, deepest}) {
    EXPECT_TRUE(subset->getOverrideSheetPublish()) << qs(subset->getName()).toStdString();
    ASSERT_FALSE(subset->getNewSheetLocation().isNull());
    EXPECT_EQ(qs(subset->getNewSheetLocation()->getFileName()), QStringLiteral("/first/sheets"));
  }
  EXPECT_FALSE(second->getOverrideSheetPublish());
  EXPECT_TRUE(second->getNewSheetLocation().isNull());
}

TEST_F(SheetGroupDialogsTest, TemplateChooserChecksItsFileAndListsInitializedLayouts)
{
  const QString plans = path("plans.dxf");
  const QString other = path("other.dxf");
  const QString bare = path("bare.dxf");
  makeDrawing(plans, {"Sheet B", "Sheet A"});
  makeDrawing(other, {"Other"});
  makeDrawing(bare, {}, {"Unused"});

  {
    CVyDlgSelectSheetCreationTemplate chooser(nullptr, plans, QStringLiteral("Sheet B"));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select Sheet as Drawing Sheet Template"));
    QStringList listed;
    for (int i = 0; i < chooser.layoutList()->count(); ++i)
      listed << chooser.layoutList()->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"Sheet A", "Sheet B"}));
    EXPECT_EQ(chooser.layoutList()->currentItem()->text(), QStringLiteral("Sheet B"));
    chooser.OnOk();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.getName(), QStringLiteral("Sheet B"));
    EXPECT_EQ(chooser.getFileName(), plans);
  }
  {
    CVyDlgSelectSheetCreationTemplate chooser(nullptr, plans, QStringLiteral("Missing"));
    EXPECT_EQ(chooser.layoutList()->currentItem()->text(), QStringLiteral("Sheet A"));
    // Another existing file typed in: its layouts are listed before one is taken.
    chooser.fileNameField()->setText(other);
    chooser.OnOk();
    EXPECT_NE(chooser.result(), QDialog::Accepted);
    ASSERT_EQ(chooser.layoutList()->count(), 1);
    EXPECT_EQ(chooser.layoutList()->item(0)->text(), QStringLiteral("Other"));
    chooser.OnOk();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.getName(), QStringLiteral("Other"));
  }

  struct Case
  {
    QString start;
    QString typed;
    QString message;
    int messages;
  } const cases[] = {
    {QString(), QString(), "File cannot be empty. Please enter correct file name.", 1},
    {QString(), path("missing.dwt"),
     QStringLiteral("File \"%1\" not found. Please enter correct file name.").arg(path("missing.dwt")), 1},
    // Said while the chooser is made, and again on OK.
    {bare, bare, "The selected file does not contain any initialized sheets. Please select a different file.",
     2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    std::vector<Shown> shown;
    std::vector<ModalAnswers::Handler> handlers(c.messages, ModalAnswers::box(shown, QMessageBox::Ok));
    ModalAnswers answers(handlers);
    CVyDlgSelectSheetCreationTemplate chooser(nullptr, c.start, QStringLiteral("Layout"));
    chooser.fileNameField()->setText(c.typed);
    chooser.OnOk();
    EXPECT_TRUE(answers.allUsed());
    EXPECT_NE(chooser.result(), QDialog::Accepted);
    ASSERT_EQ(static_cast<int>(shown.size()), c.messages);
    EXPECT_EQ(shown.back().text, c.message);
    // Cancelling after a failed OK keeps what was typed, and the layout given.
    chooser.OnCancel();
    EXPECT_EQ(chooser.getFileName(), c.typed);
    EXPECT_EQ(chooser.getName(), QStringLiteral("Layout"));
  }
}

TEST_F(SheetGroupDialogsTest, BrowseButtonsOfTheDialogsFillTheirCells)
{
  OdSmDatabasePtr db = newSheetSet("Plans");
  OdSmSubsetPtr subset = db->getSheetSet()->createSubset(L"A", L"");
  const QString plans = path("plans.dxf");
  makeDrawing(plans, {"Sheet A"});
  QDir().mkpath(path("chosen"));

  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFolderDialog, 1, path("chosen"));
  CVyScriptedAnswer chooseTemplate;
  chooseTemplate.apply = [&](QDialog* dialog) {
    auto* chooser = static_cast<CVyDlgSelectSheetCreationTemplate*>(dialog);
    chooser->fileNameField()->setText(plans);
    chooser->OnOk(); // lists the layouts of the typed file
    chooser->OnOk();
    return dialog->result();
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgSelectSheetCreationTemplate"), chooseTemplate);
  CVyDlgSubGroupProperty dialog(nullptr, subset.get(), db->getSheetSet().get());
  dialog.OnNewSheetLocationBtnClick();
  dialog.OnSheetCreationTemplateBtnClick();
  EXPECT_EQ(cell(dialog.table(), 2), QDir::toNativeSeparators(path("chosen")));
  EXPECT_EQ(cell(dialog.table(), 3), QStringLiteral("Sheet A (%1)").arg(QDir::toNativeSeparators(plans)));
  dialog.OnOk();
  ASSERT_FALSE(subset->getDefDwtLayout().isNull());
  EXPECT_EQ(qs(subset->getDefDwtLayout()->getName()), QStringLiteral("Sheet A"));
  EXPECT_EQ(qs(subset->getNewSheetLocation()->getFileName()), QDir::toNativeSeparators(path("chosen")));

  // A cancelled folder chooser changes nothing.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFolderDialog, 0);
  CVyDlgSheetGroupProperty sheetSet(nullptr, db.get(), false, QString(), false);
  sheetSet.OnSheetStorageLocationBtnClick();
  EXPECT_EQ(cell(sheetSet.sheetCreationTable(), 0), QString());
}
} // namespace
