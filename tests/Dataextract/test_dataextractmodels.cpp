// The wizard's table and tree models and the extracted data table: typed sort values, edits of
// display names with refused duplicates, check changes, tree duplicates and texts, and the order,
// hidden columns and sorting by which the rows of an extraction table are laid out.
#include <QDateTime>
#include <QMessageBox>
#include <QTableView>

#include <gtest/gtest.h>

#include "Dataextract/Wizard/cvydatatableview.h"
#include "Dataextract/Wizard/cvyuitablemodel.h"
#include "Dataextract/Wizard/cvyuitreemodel.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/scriptedanswerstest.h"

namespace
{
// Drives the wizard's models and its data table directly, without showing a window, and reads the
// results back through Qt roles and indexes. The table model is checked for typed sort values,
// edits and check marks, the tree model for its texts and refused duplicates. The last tests pass
// header and rows through CVyDataTableView::getFilteredData, which reorders, hides and sorts them
// in place. Questions put to the user are collected by CVyScriptedAnswers, so a test can read what
// was asked.
class DataextractModels : public noru::test::ScriptedAnswersTest
{
protected:
  void SetUp() override
  {
    // The base class prepares the scripted answers first; with the GUI off, the message about a
    // duplicate name is recorded there.
    ScriptedAnswersTest::SetUp();
    CVyTestUtils::SetGUIEnabled(false);
  }
};

TEST_F(DataextractModels, RolesOfTheTableModel)
{
  QTableView view;
  CVyUITableModel model(&view);
  model.addColumns({"A", "B", "C", "D", "E"});
  const QString date = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)).toString(Qt::TextDate);
  model.addFileItem(new CVyUITableItem({"3.50", "abc", "", date, "two\nlines"}));
  // These indexes serve only until insertColumn shifts the columns; after that the test asks for a
  // new one.
  const QModelIndex n = model.index(0, 0), t = model.index(0, 1), e = model.index(0, 2),
                    d = model.index(0, 3), l = model.index(0, 4);
  EXPECT_EQ(model.data(n, CVyUITableModel::SortRole), QVariant(3.5));
  EXPECT_EQ(model.data(t, CVyUITableModel::SortRole), QVariant(QStringLiteral("abc")));
  // An empty text gives an invalid value rather than an empty string, which lets a sort tell empty
  // cells from texts.
  EXPECT_FALSE(model.data(e, CVyUITableModel::SortRole).isValid());
  EXPECT_EQ(model.data(d, CVyUITableModel::SortRole).type(), QVariant::DateTime);
  EXPECT_EQ(model.data(l, Qt::DisplayRole).toString(), QStringLiteral("twolines"));
  EXPECT_EQ(model.data(l, CVyUITableModel::RawTextRole).toString(), QStringLiteral("two\nlines"));
  EXPECT_EQ(model.data(n, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
  EXPECT_FALSE(model.data(model.index(5, 0), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("B"));
  // A new column needs a value for each row: with one row in the model an empty list is refused
  // and {"x"} is taken.
  EXPECT_FALSE(model.insertColumn(1, "X", {}));
  EXPECT_TRUE(model.insertColumn(1, "X", {"x"}));
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("x"));
}

TEST_F(DataextractModels, CheckBoxColumnDisplayNamesAndRefusedDuplicates)
{
  QTableView view;
  CVyUITableModel model(&view);
  model.setCheckBoxColumn(true);
  model.setDisplayNameEditable(true);
  model.setColumnList({"Name", "Display Name", "Type"});
  model.addColumns({});
  for (const char* name : {"Line", "Circle", "Arc", "Text"})
    model.addFileItem(new CVyUITableItem({name, QString(name) + " shown", "Entity"}));
  // Three titles and the check box column make four. The box takes column 0, so text i of an item
  // appears in column i + 1 and the display name in column 2.
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("Line"));
  EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("Line shown"));
  EXPECT_EQ(model.data(model.index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("Entity"));
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

  int refused = 0;
  model.setItemEditable().connect([&](QModelIndex) { ++refused; });
  const QModelIndex name = model.index(1, 2);
  // The cases run in order on the row of Circle, and refusedAfter is a running total. A blank name
  // is refused without a signal, a name used by another row with one. The row's own current name
  // is no duplicate, so it is accepted.
  struct Case
  {
    const char* text;
    bool accepted;
    int refusedAfter;
    const char* shown;
  } cases[] = {
    {"   ", false, 0, "Circle shown"},
    {"Line shown", false, 1, "Circle shown"},
    {"Circle shown", true, 1, "Circle shown"},
    {"Round", true, 1, "Round"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model.setData(name, QString(c.text), Qt::EditRole), c.accepted) << c.text;
    EXPECT_EQ(refused, c.refusedAfter) << c.text;
    EXPECT_EQ(model.data(name, Qt::DisplayRole).toString(), QLatin1String(c.shown)) << c.text;
  }
  // The duplicate was told with its name.
  const QStringList asked = CVyScriptedAnswers::DefaultedQuestions();
  // One question only: the blank name was turned down without a message.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().contains(QStringLiteral("Name \"Line shown\" already in use.")))
    << asked.first().toStdString();

  std::vector<bool> changes;
  // Rows count from 0, so item(3) is Text. It starts out checked, and the signal follows a real
  // change: of two equal calls the second adds nothing to changes.
  CVyUITableItem* third = model.item(3);
  third->stateChanged().connect([&](QModelIndex, bool checked) { changes.push_back(checked); });
  model.setData(model.index(3, 0), int(Qt::Unchecked), Qt::CheckStateRole);
  model.setData(model.index(3, 0), int(Qt::Unchecked), Qt::CheckStateRole);
  EXPECT_EQ(changes, std::vector<bool>{false});
  // In the check box column the sort value is the check state, so rows can be ordered by it.
  EXPECT_EQ(model.data(model.index(3, 0), CVyUITableModel::SortRole).toInt(), int(Qt::Unchecked));
}

TEST_F(DataextractModels, TreeDuplicatesTextsAndIndexes)
{
  CVyUITreeModel model;
  CVyUITreeItem* folder = model.addTopLevelItem("/drawings", QIcon());
  folder->setPattern(true, CVyString(L"*.dwg"));
  const QModelIndex folderIndex = model.index(0, 0);
  EXPECT_EQ(model.data(folderIndex).toString(), QStringLiteral("/drawings (WildCard - *.dwg)"));
  EXPECT_TRUE(model.addFileItem(new CVyUITreeItem("a.DWG", true, false, folder), folderIndex));
  // Names are compared without regard to case. Naming folder as parent does not yet make the item
  // its child, addFileItem does; a refused item stays with the caller, who must delete it.
  auto* twin = new CVyUITreeItem("A.dwg", true, false, folder);
  EXPECT_FALSE(model.addFileItem(twin, folderIndex));
  delete twin;
  EXPECT_EQ(folder->childCount(), 1);
  EXPECT_TRUE(model.addFileItem(new CVyUITreeItem("/d/current.dxf", true, true, folder), folderIndex));
  EXPECT_EQ(model.data(model.index(1, 0, folderIndex)).toString(),
            QStringLiteral("/d/current.dxf (Current drawing)"));
  EXPECT_FALSE(model.parent(folderIndex).isValid());
  EXPECT_EQ(model.parent(model.index(0, 0, folderIndex)), folderIndex);
  EXPECT_EQ(folder->child(-1), nullptr);
  EXPECT_EQ(folder->row(), 0);

  EXPECT_NE(model.addTopLevelCategoryItem("Color", true, false), nullptr);
  // Top-level names ignore case as well. The refused call adds no row, so plan.dxf comes third, at
  // row 2.
  EXPECT_EQ(model.addTopLevelCategoryItem("color", false, false), nullptr);
  CVyUITreeItem* file = model.addTopLevelCategoryItem("/x/y/plan.dxf", false, true);
  ASSERT_NE(file, nullptr);
  // For a file category the tree shows the bare file name, not the path it was added with.
  EXPECT_EQ(model.data(model.index(2, 0)).toString(), QStringLiteral("plan.dxf"));
  EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  CVyUITreeItem* format = model.addTopLevelFormatItem("Decimal");
  ASSERT_NE(format, nullptr);
  // The flag allows checking, but there is no check state, and Qt views draw a box only where a
  // state is given.
  EXPECT_FALSE(model.data(model.index(3, 0), Qt::CheckStateRole).isValid());
  EXPECT_TRUE(model.flags(model.index(3, 0)) & Qt::ItemIsUserCheckable);
}

std::vector<CVyString> texts(std::initializer_list<const wchar_t*> list)
{
  std::vector<CVyString> out;
  for (const wchar_t* text : list)
    out.emplace_back(text);
  return out;
}

TEST_F(DataextractModels, FilteredDataOrdersHidesAndSortsTheRows)
{
  const std::vector<CVyString> header = texts({L"Count", L"Name", L"Length", L"Layer"});
  const std::vector<std::vector<CVyString>> rows = {texts({L"1", L"Line", L"10", L"B"}),
                                                    texts({L"2", L"Arc", L"9.5", L"A"}),
                                                    texts({L"1", L"Circle", L"100", L""})};
  // sequence maps a place to the source column shown there, while hidden and sortColumn name
  // source columns. In the third case {0, 3} puts Layer first, hiding 0 and 2 drops Count and
  // Length, and sorting by 3 goes by Layer, wherever it now stands. With every column hidden the
  // three rows remain, each empty.
  struct Case
  {
    const char* name;
    std::map<int, int> sequence;
    std::vector<int> hidden;
    int sortColumn;
    int sortOrder;
    std::vector<CVyString> header;
    std::vector<std::vector<CVyString>> rows;
  } cases[] = {
    {"as given, by name",
     {},
     {},
     1,
     0,
     header,
     {texts({L"2", L"Arc", L"9.5", L"A"}), texts({L"1", L"Circle", L"100", L""}),
      texts({L"1", L"Line", L"10", L"B"})}},
    {"numbers by value, descending for any non-zero order",
     {},
     {0},
     2,
     7,
     texts({L"Name", L"Length", L"Layer"}),
     {texts({L"Circle", L"100", L""}), texts({L"Line", L"10", L"B"}), texts({L"Arc", L"9.5", L"A"})}},
    {"layer moved first, empty cell first, count hidden",
     {{0, 3}, {1, 0}, {2, 1}, {3, 2}},
     {0, 2},
     3,
     0,
     texts({L"Layer", L"Name"}),
     {texts({L"", L"Circle"}), texts({L"A", L"Arc"}), texts({L"B", L"Line"})}},
    {"every column hidden", {}, {0, 1, 2, 3}, 0, 0, {}, {{}, {}, {}}},
  };
  for (const Case& c : cases) {
    CVyDataTableView view(nullptr);
    // getFilteredData rewrites its header and rows, so each case starts from fresh copies and a
    // fresh view.
    std::vector<CVyString> h = header;
    std::vector<std::vector<CVyString>> r = rows;
    view.getFilteredData(h, r, c.sequence, c.hidden, c.sortColumn, c.sortOrder);
    EXPECT_EQ(h, c.header) << c.name;
    EXPECT_EQ(r, c.rows) << c.name;
  }
}

TEST_F(DataextractModels, ColumnSequenceAndVisibility)
{
  CVyDataTableView view(nullptr);
  std::vector<CVyString> h = texts({L"A", L"B", L"C", L"D"});
  std::vector<std::vector<CVyString>> r = {texts({L"1", L"2", L"3", L"4"})};
  view.getFilteredData(h, r, {}, {}, 0, 0);
  EXPECT_TRUE(view.getColumnsSequence().empty());
  // Only the first column moved to the third place: every column up to the highest moved one.
  view.setColumnsSequence({{2, 0}});
  // Place 2 takes column 0, so columns 1 and 2 move up to places 0 and 1. Column 3 lies beyond the
  // highest moved place and is not listed.
  EXPECT_EQ(view.getColumnsSequence(), (std::map<int, int>{{0, 1}, {1, 2}, {2, 0}}));
  view.setIndexVisibility(3, true);
  EXPECT_TRUE(view.hiddenColumns().empty());
  view.setIndexVisibility(1, false);
  view.setIndexVisibility(1, false);
  // Each hide adds an entry, even for a column already listed, and a show takes out one, so two
  // hides and one show leave {1}.
  EXPECT_EQ(view.hiddenColumns(), (std::vector<int>{1, 1}));
  view.setIndexVisibility(1, true);
  EXPECT_EQ(view.hiddenColumns(), std::vector<int>{1});
  // Outside the Refine Data page the extraction form fills nothing.
  view.initTableView(std::vector<CVyCollectedObject>(), std::map<CVyString, CVyStorage>(),
                     std::map<CVyString, CVyStorage>());
  // The one row is from the getFilteredData call above; initTableView has neither added to it nor
  // cleared it.
  EXPECT_EQ(view.sourceModel()->rowCount(), 1);
}
} // namespace
