// The pages from Select Properties to Table Style offscreen, over a drawing of the documents area:
// the output file's name checked and completed on Choose Output, the category filter hiding rows
// that come back ticked, excluded categories never listed, repeated names qualified by their
// category, the cell style lists refilled when the table style changes, and the recorded cell
// styles.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "DbDictionary.h"
#include "DbLine.h"
#include "DbTableStyle.h"
#include "StaticRxObject.h"
#include "cvyfiledata.h"
#include "cvyproperties.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuitextedit.h"
#include "support/documents/drawingtestsupport.h"
#include "support/files.h"

#include "Dataextract/Wizard/cvycategorytreeview.h"
#include "Dataextract/Wizard/cvydlgcolumndataformat.h"
#include "Dataextract/Wizard/cvydlgformula.h"
#include "Dataextract/Wizard/cvyoutputtablepage.h"
#include "Dataextract/Wizard/cvypropertiespage.h"
#include "Dataextract/Wizard/cvypropertytableview.h"
#include "Dataextract/Wizard/cvytablestylepage.h"

namespace
{
using namespace noru::test::documents;

CVyVariant noValue(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&) { return CVyVariant(); }

// A line offers Layer and Color (General), Length and Layer again (Geometry), a layer repeated
// under a category that differs only in case, and an arrow size of an excluded category.
class LinePE : public CVyPropertyPEImpl
{
public:
  CVyString GetClassName(OdRxObject*) override { return CVyString(L"AcDbLine"); }
  void GetPropertyNames(OdRxObject*, CVyPropertiesContainerImpl*& container, OdRxClass*, OdRxClass*,
                        bool) override
  {
    static const CVyPropertyDescriptionImpl layer(L"Layer", L"General",
                                                  CVyPropertyTypeImpl(CVyVariant::kString), noValue);
    static const CVyPropertyDescriptionImpl colour(L"Color", L"General",
                                                   CVyPropertyTypeImpl(CVyVariant::kString), noValue);
    static const CVyPropertyDescriptionImpl length(L"Length", L"Geometry",
                                                   CVyPropertyTypeImpl(CVyVariant::kDouble), noValue);
    static const CVyPropertyDescriptionImpl layerAgain(L"Layer", L"Geometry",
                                                       CVyPropertyTypeImpl(CVyVariant::kString), noValue);
    static const CVyPropertyDescriptionImpl layerThird(L"Layer", L"GEOMETRY",
                                                       CVyPropertyTypeImpl(CVyVariant::kString), noValue);
    static const CVyPropertyDescriptionImpl arrow(L"Arrow size", L"Lines && Arrows",
                                                  CVyPropertyTypeImpl(CVyVariant::kDouble), noValue);
    static const CVyPropertyDescriptionImpl dimension(L"Dim scale", L"Dimensions",
                                                      CVyPropertyTypeImpl(CVyVariant::kDouble), noValue);
    container = new CVyPropertiesContainerImpl;
    container->Add(std::vector<const CVyPropertyDescription*>{&layer, &colour, &length, &layerAgain,
                                                              &layerThird, &arrow, &dimension});
  }
};

class DataextractPages : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    CVyTestUtils::SetGUIEnabled(false);
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    drawing = newDrawing();
    drawing->GetFileData()->SetFileName(CVyString(m_dir.filePath(QStringLiteral("plan.dxf"))));
    openDocument(drawing);
  }
  void TearDown() override
  {
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    drawing.release();
    DrawingTest::TearDown();
  }

  QTemporaryDir m_dir;
  CVyDatabaseImplPtr drawing;
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }
} // namespace

TEST_F(DataextractPages, ChooseOutputChecksCompletesAndConfirmsTheFileName)
{
  const QString folder = m_dir.path();
  noru::test::writeFile(QDir(folder).filePath(QStringLiteral("old.csv")), "x");
  const QString besideDrawing = native(QDir(folder).filePath(QStringLiteral("parts.csv")));
  struct Case
  {
    QString typed;
    bool accepted;
    QString shown;     // the path edit afterwards
    QStringList asked; // the boxes, in order
  } cases[] = {
    {QStringLiteral("parts"),
     true,
     besideDrawing,
     {QStringLiteral("Do you want to write to %1?").arg(besideDrawing)}},
    {QStringLiteral("parts."),
     true,
     besideDrawing,
     {QStringLiteral("Do you want to write to %1?").arg(besideDrawing)}},
    {QStringLiteral("parts.xls"),
     false,
     QStringLiteral("parts.xls"),
     {QStringLiteral("The output file extention is not an expected type.")}},
    {QStringLiteral(".csv"), false, QStringLiteral(".csv"), {QStringLiteral("A filename must be provided.")}},
    {QDir(folder).filePath(QStringLiteral("missing/parts.csv")),
     false,
     QDir(folder).filePath(QStringLiteral("missing/parts.csv")),
     {QStringLiteral("The directory must already exist.")}},
    {QDir(folder).filePath(QStringLiteral("parts.TXT")),
     true,
     native(QDir(folder).filePath(QStringLiteral("parts.TXT"))),
     {}},
    {QDir(folder).filePath(QStringLiteral("parts")),
     true,
     native(QDir(folder).filePath(QStringLiteral("parts.csv"))),
     {QStringLiteral("Do you want to write to %1?")
        .arg(native(QDir(folder).filePath(QStringLiteral("parts.csv"))))}},
    {QDir(folder).filePath(QStringLiteral("old.csv")),
     true,
     native(QDir(folder).filePath(QStringLiteral("old.csv"))),
     {QStringLiteral("%1 already exists. Do you want to replace it?")
        .arg(native(QDir(folder).filePath(QStringLiteral("old.csv"))))}},
  };
  for (const Case& c : cases) {
    CVyScriptedAnswers::ClearDefaultedQuestions();
    CVyOutputTablePage page(nullptr);
    page.externalBox()->setChecked(true);
    page.pathEdit()->setText(c.typed);
    EXPECT_EQ(page.validatePage(CVyTemplatePages::Next), c.accepted) << c.typed.toStdString();
    EXPECT_EQ(page.pathEdit()->text(), c.shown) << c.typed.toStdString();
    QStringList asked;
    for (const QString& line : CVyScriptedAnswers::DefaultedQuestions())
      asked << line.section(QLatin1Char('"'), 1, -2);
    EXPECT_EQ(asked, c.asked) << c.typed.toStdString();
    if (c.accepted) {
      // The same name again is not questioned a second time.
      CVyScriptedAnswers::ClearDefaultedQuestions();
      EXPECT_TRUE(page.validatePage(CVyTemplatePages::Back));
      EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty()) << c.typed.toStdString();
    }
  }

  // No to the question keeps the page; without the external file nothing is checked.
  CVyOutputTablePage page(nullptr);
  page.externalBox()->setChecked(true);
  page.pathEdit()->setText(QStringLiteral("parts"));
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
  EXPECT_FALSE(page.validatePage(CVyTemplatePages::Next));
  EXPECT_EQ(page.pathEdit()->text(), QStringLiteral("parts"));
  page.externalBox()->setChecked(false);
  EXPECT_TRUE(page.validatePage(CVyTemplatePages::Next));
  // Ticking the box with an empty name offers the drawing's name in the documents folder.
  page.pathEdit()->setText(QString());
  page.externalBox()->setChecked(true);
  EXPECT_TRUE(page.pathEdit()->text().endsWith(native(QStringLiteral("/My Drawings/plan.csv"))))
    << page.pathEdit()->text().toStdString();
  // The record takes the boxes and the name; no table means no Table Style page.
  page.insertBox()->setChecked(false);
  page.commitPage();
  EXPECT_FALSE(page.settings()->insertTable);
  EXPECT_TRUE(page.settings()->externalFile);
  EXPECT_TRUE(page.canSkipNext());
}

TEST_F(DataextractPages, TheCategoryFilterHidesRowsThatComeBackTickedAndExcludedCategoriesAreNeverListed)
{
  vyPropertyKitInit();
  OdStaticRxObject<LinePE> pe;
  pe.AttachTo(OdDbLine::desc());
  OdDbLinePtr line = OdDbLine::createObject();
  std::vector<CVyCollectedObject> objects{CVyCollectedObject{line, true, drawing.get()}};
  std::map<CVyString, CVyStorage> types;
  types[CVyString(L"AcDbLine")] = CVyStorage{true, CVyString(L"Line")};

  CVyPropertiesPage page(nullptr);
  CVySelectPropertySettings* record = page.settings();
  record->properties[CVyString(L"Color")] = CVyStorage{false, CVyString(L"Colour")};
  CVyPropertyTableView* table = page.tableView();
  table->initTableView(objects, types, record->properties, record->categories);
  page.categoryView()->initTreeView(record->categories);

  const auto rows = [&](bool shownOnly) {
    QStringList names;
    QAbstractItemModel* model = shownOnly ? static_cast<QAbstractItemModel*>(table->proxy()) : table->model();
    for (int r = 0; r < model->rowCount(); ++r)
      names << model->index(r, 1).data().toString();
    names.sort();
    return names;
  };
  QStringList drawingRows{"Author",       "Comments",       "Drawing Revision",  "File Accessed",
                          "File Created", "File Location",  "File Modified",     "File Name",
                          "File Size",    "Hyperlink Base", "Keywords",          "LastSavedBy",
                          "Subject",      "Title",          "Total Editing Time"};
  QStringList all = drawingRows + QStringList{"Color", "Layer", "Layer (Geometry)", "Length"};
  all.sort();
  EXPECT_EQ(rows(false), all) << "excluded categories never listed, a repeated name qualified once";
  QStringList categories;
  for (const auto& entry : record->categories)
    categories << entry.first.toQString();
  EXPECT_EQ(categories, (QStringList{"Drawing", "General", "Geometry"}));
  ASSERT_EQ(page.categoryView()->model()->rowCount(), 3);

  // The stored state and display name come back.
  CVyUITableModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->item(r)->texts().at(0) == QLatin1String("Color")) {
      EXPECT_EQ(model->item(r)->checkState(), Qt::Unchecked);
      EXPECT_EQ(model->item(r)->texts().at(1), QStringLiteral("Colour"));
    }

  // Clearing "General" in the filter hides its rows; the others stay.
  CVyUITreeModel* tree = page.categoryView()->model();
  const QModelIndex general = tree->index(1, 0);
  ASSERT_EQ(general.data().toString(), QStringLiteral("General"));
  tree->setData(general, Qt::Unchecked, Qt::CheckStateRole);
  page.categoryView()->onItemClicked(general);
  EXPECT_FALSE(record->categories[CVyString(L"General")].checked);
  QStringList shown = drawingRows + QStringList{"Layer (Geometry)", "Length"};
  shown.sort();
  EXPECT_EQ(rows(true), shown);

  // Hidden rows are still stored with their state: the filter only hides.
  std::map<CVyString, CVyStorage> stored;
  table->filterRows(stored);
  ASSERT_EQ(stored.count(CVyString(L"Layer")), 1u);
  EXPECT_TRUE(stored[CVyString(L"Layer")].checked);
  EXPECT_FALSE(stored[CVyString(L"Color")].checked);

  // A new visit keeps the category off; ticking it again shows the rows, still ticked.
  table->initTableView(objects, types, stored, record->categories);
  page.categoryView()->initTreeView(record->categories);
  EXPECT_EQ(rows(true), shown);
  tree->setData(tree->index(1, 0), Qt::Checked, Qt::CheckStateRole);
  page.categoryView()->onItemClicked(tree->index(1, 0));
  EXPECT_EQ(rows(true), all);
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->item(r)->texts().at(0) == QLatin1String("Layer"))
      EXPECT_EQ(model->item(r)->checkState(), Qt::Checked);

  // Every category off: no row shown, nothing counts as chosen for Next.
  page.onCategoryUncheckAll();
  EXPECT_EQ(table->proxy()->rowCount(), 0);
  EXPECT_EQ(table->shownCheckedRows(), 0);
  page.onCategoryInvertSelection();
  EXPECT_EQ(rows(true), all);
  page.onUncheckAll();
  EXPECT_EQ(table->shownCheckedRows(), 0);
  page.onInvertSelection();
  EXPECT_EQ(table->shownCheckedRows(), all.size());

  // No ticked kind: only the drawing's own file properties.
  types[CVyString(L"AcDbLine")].checked = false;
  table->initTableView(objects, types, stored, record->categories);
  EXPECT_EQ(rows(false), drawingRows);
  pe.DetachFrom(OdDbLine::desc());
}

TEST_F(DataextractPages, CellStyleListsAreRefilledOnAStyleChangeAndTheRecordKeepsTheChosenIdentifiers)
{
  OdDbDictionaryPtr styles =
    OdDbDictionary::cast(drawing->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
  ASSERT_FALSE(styles.isNull());
  OdDbTableStylePtr other = OdDbTableStyle::createObject();
  other->setDatabaseDefaults(drawing);
  const OdDbObjectId otherId = styles->setAt(OdString(L"Zebra"), other);
  OdDbTableStylePtr annotative = OdDbTableStyle::createObject();
  annotative->setDatabaseDefaults(drawing);
  styles->setAt(OdString(L"Annotative"), annotative);
  drawing->setCTABLESTYLE(otherId);
  styles.release();

  CVyTableStylePage page(nullptr);
  // The drawing's current style is chosen, whatever its place among the sorted names.
  ASSERT_GE(page.styleBox()->count(), 2);
  EXPECT_EQ(page.styleBox()->currentText(), QStringLiteral("Zebra"));
  EXPECT_EQ(page.styleBox()->itemText(0), QStringLiteral("Annotative"));
  // The style's own cell styles, Title for the first row, Header for the second, Data below.
  ASSERT_EQ(page.firstRowBox()->count(), 3);
  auto* shown = qobject_cast<QComboBox*>(page.firstRowBox()->getHandle());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->count(), 3) << "the list the user sees";
  EXPECT_EQ(shown->currentText(), QStringLiteral("Title"));
  EXPECT_EQ(page.firstRowBox()->currentText(), QStringLiteral("Title"));
  EXPECT_EQ(page.secondRowBox()->currentText(), QStringLiteral("Header"));
  EXPECT_EQ(page.otherRowsBox()->currentText(), QStringLiteral("Data"));
  EXPECT_TRUE(page.titleEdit()->text().isEmpty());

  // Data for the first row and Title for the second, then another style: the lists are filled
  // again and the same cell styles chosen in them.
  page.firstRowBox()->setCurrentIndex(page.firstRowBox()->findData(3));
  page.secondRowBox()->setCurrentIndex(page.secondRowBox()->findData(1));
  page.firstRowBox()->addItem(QStringLiteral("stale"), 99);
  page.styleBox()->setCurrentIndex(page.styleBox()->findText(QStringLiteral("Annotative")));
  EXPECT_EQ(page.firstRowBox()->count(), 3) << "refilled from the new style";
  EXPECT_EQ(page.firstRowBox()->itemData(page.firstRowBox()->currentIndex()).toInt(), 3);
  EXPECT_EQ(page.secondRowBox()->itemData(page.secondRowBox()->currentIndex()).toInt(), 1);

  page.titleEdit()->setText(QStringLiteral("Doors"));
  page.headerBox()->setChecked(false);
  page.commitPage();
  const CVyTableStyleSettings* record = page.settings();
  EXPECT_EQ(record->title.toQString(), QStringLiteral("Doors"));
  EXPECT_EQ(record->tableStyle.toQString(), QStringLiteral("Annotative"));
  EXPECT_EQ(record->firstRowCellStyle, 3);
  EXPECT_EQ(record->secondRowCellStyle, 1);
  EXPECT_EQ(record->otherRowsCellStyle, 3);
  EXPECT_FALSE(record->propertyNamesAsHeaders);

  // Entering the page again shows the record.
  CVyTableStyleSettings* writable = page.settings();
  writable->secondRowCellStyle = 2;
  writable->tableStyle = CVyString(L"Zebra");
  page.initPage();
  EXPECT_EQ(page.styleBox()->currentText(), QStringLiteral("Zebra"));
  EXPECT_EQ(page.secondRowBox()->currentText(), QStringLiteral("Header"));
  EXPECT_EQ(page.titleEdit()->text(), QStringLiteral("Doors"));

  // The table styles button runs its command to its end, then the styles are read again.
  bool opened = false;
  CVyTableStylePage::setTableStyleDialog([&] {
    opened = true;
    OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(drawing->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
    OdDbTableStylePtr made = OdDbTableStyle::createObject();
    made->setDatabaseDefaults(drawing);
    dictionary->setAt(OdString(L"Made"), made);
  });
  page.tableStyleClicked();
  CVyTableStylePage::setTableStyleDialog(nullptr);
  EXPECT_TRUE(opened);
  EXPECT_GE(page.styleBox()->findText(QStringLiteral("Made")), 0);
  EXPECT_EQ(page.styleBox()->currentText(), QStringLiteral("Zebra"));

  // A drawing without a current table style starts with its first style and its cell styles.
  drawing->setCTABLESTYLE(OdDbObjectId());
  CVyTableStylePage fresh(nullptr);
  EXPECT_EQ(fresh.styleBox()->currentIndex(), 0);
  EXPECT_EQ(fresh.styleBox()->currentText(), QStringLiteral("Annotative"));
  EXPECT_EQ(fresh.firstRowBox()->count(), 3);

  // The sample table of a style is a drawing of its own with one table.
  OdDbTableStylePtr style = OdDbTableStyle::cast(otherId.openObject());
  OdDbDatabasePtr sample = CVyTablePreview::tablePreview(style, 2, 4, 1, 2, 3);
  ASSERT_FALSE(sample.isNull());
  EXPECT_NE(sample.get(), static_cast<OdDbDatabase*>(drawing.get()));
  EXPECT_TRUE(CVyTablePreview::IsMergeEnabled(QStringLiteral("_TITLE")));
  EXPECT_FALSE(CVyTablePreview::IsMergeEnabled(QStringLiteral("_DATA")));
}

TEST_F(DataextractPages, FormulaCheckAndFormatListsAsTheDialogsKeepThem)
{
  std::map<CVyString, CVyStorage> properties;
  properties[CVyString(L"Area")] = CVyStorage{false, CVyString(L"Surface")};
  VyDlgFormula formula(&properties);
  struct Case
  {
    const char* text;
    bool valid;
  } cases[] = {{"", true},           {"1 + + 2", true},      {"(1", true},
               {"2.5*<Area>", true}, {"2*<Surface>", false}, {"<Area", false},
               {"width", false}};
  QTimer::singleShot(0, [&] {
    for (const Case& c : cases) {
      formula.setFormula(QLatin1String(c.text));
      EXPECT_EQ(formula.validateFormula(false), c.valid) << c.text;
    }
    formula.setFormula(QString());
    formula.onOperatorClicked(QStringLiteral("*"));
    EXPECT_EQ(formula.formula(), QStringLiteral(" * "));
    formula.onOkClicked();
    EXPECT_EQ(formula.counter(), 2) << "Ok checks and counts, the dialog stays";
    formula.reject();
  });
  EXPECT_EQ(formula.exec(), 0);

  CVyDlgColumnDataFormat format;
  QTimer::singleShot(0, [&] {
    format.OnTreeItemClicked(QStringLiteral("Date"));
    EXPECT_EQ(format.dataTypeIndex(), 2);
    EXPECT_EQ(format.formatList()->model()->rowCount(), format.formatNames().size());
    if (!format.formatNames().isEmpty()) {
      format.OnTreeItemClicked(format.formatNames().first());
      EXPECT_EQ(format.additionalList()->model()->rowCount(), format.additionalNames().size());
    }
    format.OnTreeItemClicked(QStringLiteral("General"));
    EXPECT_EQ(format.additionalList()->model()->rowCount(), 0);
    format.OnOk();
  });
  EXPECT_EQ(format.exec(), 1);
}
