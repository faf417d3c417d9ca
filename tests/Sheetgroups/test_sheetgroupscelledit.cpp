// The cell editing of the property tables: the editor each cell kind gets and what it writes
// back, Tab and Backtab across the tables of a dialog (read-only rows skipped, wrapping at both
// ends, giving up when nothing else is editable), the column border dragged inside a table and
// given to every table, the header sections kept as fractions of the table's width, and the
// group box's plain header band.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Sheetgroups/Dialogs/CVyCustomHeaderView.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"
#include "Sheetgroups/Dialogs/CVySheetGroupProjectGroupBox.h"
#include "Sheetgroups/Dialogs/CVyTableResizeHandler.h"

namespace
{
constexpr int kKind = CVyEditDelegate::kKindRole;
constexpr int kParam = CVyEditDelegate::kParamRole;

// Receives the browse buttons' clicks as a property dialog does.
class BrowseOwner : public QWidget
{
  Q_OBJECT
public:
  QStringList clicked;
public slots:
  void OnDelegateBtnClick() { clicked << sender()->objectName(); }
};

// A property table as the dialogs build it: two columns, the delegate editing column 1.
QTableWidget* makeTable(QWidget* owner, const QList<int>& kinds)
{
  auto* table = new QTableWidget(owner);
  table->setColumnCount(2);
  table->setRowCount(kinds.size());
  table->verticalHeader()->setMinimumSectionSize(20);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setItemDelegate(new CVyEditDelegate(table, {1}, owner));
  for (int row = 0; row < kinds.size(); ++row) {
    table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("label %1").arg(row)));
    auto* value = new QTableWidgetItem(QStringLiteral("value %1").arg(row));
    if (kinds.at(row) >= 0)
      value->setData(kKind, kinds.at(row));
    table->setItem(row, 1, value);
  }
  return table;
}

CVyEditDelegate* delegateOf(QTableWidget* table)
{
  return static_cast<CVyEditDelegate*>(table->itemDelegate());
}

QModelIndex cell(QTableWidget* table, int row, int column = 1) { return table->model()->index(row, column); }

// Starts editing a cell the way a click or Tab does and returns the open editor.
QWidget* startEditing(QTableWidget* table, int row)
{
  table->setCurrentIndex(cell(table, row));
  table->edit(cell(table, row));
  return table->indexWidget(cell(table, row));
}

// The table and row being edited after a key press in the open editor.
struct Editing
{
  QTableWidget* table;
  int row;
};
Editing pressIn(QWidget* editor, Qt::Key key, const std::vector<QTableWidget*>& tables)
{
  QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  QApplication::sendEvent(editor, &press);
  QApplication::processEvents();
  for (QTableWidget* table : tables) {
    const QModelIndex current = table->currentIndex();
    if (current.isValid() && table->indexWidget(current))
      return {table, current.row()};
  }
  return {nullptr, -1};
}

class CellEditTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_owner = std::make_unique<BrowseOwner>();
    m_owner->resize(400, 400);
  }
  void TearDown() override
  {
    m_owner.reset();
    EXPECT_TRUE(CVyEditDelegate::sm_lTables.isEmpty());
    EXPECT_TRUE(CVyTableResizeHandler::sm_lTables.isEmpty());
  }
  std::unique_ptr<BrowseOwner> m_owner;
};

TEST(CellEditChoices, GivesTheTextsOfEachSubKind)
{
  struct Case
  {
    int subKind;
    bool value;
    const char* text;
  } const cases[] = {
    {0, true, "Yes"},
    {0, false, "No"},
    {1, true, "Do Not Publish Drawing Sheets"},
    {1, false, "Publish By Drawing Sheet \"Include For Publish\" Setting"},
    {2, true, "Yes"},
    {2, false, "No"},
    {3, true, ""},
    {-1, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVyEditDelegate::getComboBoxValue(c.subKind, c.value), QString::fromUtf8(c.text))
      << c.subKind << " " << c.value;
}

TEST_F(CellEditTest, EachKindGetsItsEditorAndWritesBackOnlyWhatItShould)
{
  QTableWidget* table = makeTable(m_owner.get(), {-1, 1, 2, 3, 3});
  table->item(2, 1)->setData(kParam, QStringLiteral("ModelView"));
  table->item(3, 1)->setData(kParam, 0);
  table->item(3, 1)->setText(QStringLiteral("neither"));
  table->item(4, 1)->setData(kParam, 1);
  table->item(4, 1)->setText(CVyEditDelegate::getComboBoxValue(1, true));
  CVyEditDelegate* delegate = delegateOf(table);
  QStyleOptionViewItem option;

  // The name column is never edited, whatever its kind; a read-only value gets no editor.
  table->item(0, 0)->setData(kKind, 0);
  EXPECT_EQ(delegate->createEditor(table->viewport(), option, cell(table, 0, 0)), nullptr);
  EXPECT_EQ(delegate->createEditor(table->viewport(), option, cell(table, 1)), nullptr);

  // A cell without a kind is free text, written back as typed.
  auto* text = qobject_cast<QLineEdit*>(startEditing(table, 0));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("value 0"));
  text->setText(QStringLiteral("typed"));
  delegate->setModelData(text, table->model(), cell(table, 0));
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("typed"));

  // Browse: a disabled field and a "..." button named by role 257, whose click reaches the owner;
  // committing it leaves the value alone.
  QWidget* browse = startEditing(table, 2);
  ASSERT_NE(browse, nullptr);
  auto* field = browse->findChild<QLineEdit*>(QStringLiteral("childLineEdit"));
  auto* button = browse->findChild<QToolButton*>(QStringLiteral("ModelView"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(field->isEnabled());
  EXPECT_EQ(button->text(), QStringLiteral("..."));
  EXPECT_EQ(button->size(), QSize(20, 20));
  EXPECT_EQ(delegate->browseEditorCount(), 1);
  button->click();
  EXPECT_EQ(m_owner->clicked, QStringList{QStringLiteral("ModelView")});
  delegate->setModelData(browse, table->model(), cell(table, 2));
  EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("value 2"));

  // Choice: a text that is neither entry starts on entry 1; the chosen entry's text is written.
  auto* choice = qobject_cast<QComboBox*>(startEditing(table, 3));
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->count(), 2);
  EXPECT_EQ(choice->itemText(0), QStringLiteral("Yes"));
  EXPECT_EQ(choice->currentIndex(), 1);
  choice->setCurrentIndex(0);
  delegate->setModelData(choice, table->model(), cell(table, 3));
  EXPECT_EQ(table->item(3, 1)->text(), QStringLiteral("Yes"));
  auto* publish = qobject_cast<QComboBox*>(startEditing(table, 4));
  ASSERT_NE(publish, nullptr);
  EXPECT_EQ(publish->currentIndex(), 0);

  // The browse field's entry goes with the field (closed when the current cell moved on).
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(delegate->browseEditorCount(), 0);
}

TEST_F(CellEditTest, BrowseFieldShowsTheTextElidedToItsWidth)
{
  QTableWidget* table = makeTable(m_owner.get(), {2});
  const QString longText = QStringLiteral("/a/very/long/folder/name/that/does/not/fit/in/the/field.dwg");
  table->item(0, 1)->setText(longText);
  m_owner->show();
  QWidget* browse = startEditing(table, 0);
  ASSERT_NE(browse, nullptr);
  auto* field = browse->findChild<QLineEdit*>(QStringLiteral("childLineEdit"));
  field->resize(80, 20);
  QApplication::processEvents();
  EXPECT_NE(field->text(), longText);
  EXPECT_TRUE(field->text().endsWith(QChar(0x2026)));
  field->resize(2000, 20);
  QApplication::processEvents();
  EXPECT_EQ(field->text(), longText);
}

TEST_F(CellEditTest, TabAndBacktabMoveAcrossTablesSkippingReadOnlyRowsAndWrap)
{
  // Row 1 of the first table and the middle row of the second are read-only.
  QTableWidget* first = makeTable(m_owner.get(), {0, 1, 0});
  QTableWidget* second = makeTable(m_owner.get(), {0, 1, 0});
  QTableWidget* empty = makeTable(m_owner.get(), {});
  const std::vector<QTableWidget*> tables{first, second, empty};
  m_owner->show();

  Editing at = pressIn(startEditing(first, 0), Qt::Key_Tab, tables);
  EXPECT_EQ(at.table, first);
  EXPECT_EQ(at.row, 2);
  at = pressIn(first->indexWidget(cell(first, 2)), Qt::Key_Tab, tables);
  EXPECT_EQ(at.table, second);
  EXPECT_EQ(at.row, 0);
  // Past the last row of the last table (the empty one is passed over) comes the first table.
  at = pressIn(startEditing(second, 2), Qt::Key_Tab, tables);
  EXPECT_EQ(at.table, first);
  EXPECT_EQ(at.row, 0);
  // Backtab from the first row of the first table goes to the last editable row of the last.
  at = pressIn(first->indexWidget(cell(first, 0)), Qt::Key_Backtab, tables);
  EXPECT_EQ(at.table, second);
  EXPECT_EQ(at.row, 2);
  at = pressIn(second->indexWidget(cell(second, 2)), Qt::Key_Backtab, tables);
  EXPECT_EQ(at.table, second);
  EXPECT_EQ(at.row, 0);
  // Other keys are left to the editor.
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(delegateOf(second)->onKeyPressEvent(&other));
}

TEST_F(CellEditTest, TabGivesUpWhenNoOtherRowIsEditable)
{
  QTableWidget* first = makeTable(m_owner.get(), {1, 0, 1});
  QTableWidget* second = makeTable(m_owner.get(), {1, 1});
  first->setCurrentIndex(cell(first, 1));
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    EXPECT_FALSE(delegateOf(first)->onKeyPressEvent(&press)) << key;
    EXPECT_EQ(first->currentIndex().row(), 1);
  }
  // Without a current row, and nothing editable anywhere, the search still ends.
  first->item(1, 1)->setData(kKind, 1);
  second->setCurrentIndex(QModelIndex());
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  EXPECT_FALSE(delegateOf(second)->onKeyPressEvent(&tab));
}

TEST_F(CellEditTest, HeaderKeepsSectionsAsFractionsOfTheTableWidth)
{
  struct Case
  {
    QList<double> fractions;
    int width;
    QList<int> sections;
  } const cases[] = {
    {{0.33}, 300, {99, 199}},
    {{0.33, 0.33}, 500, {165, 165, 168}},
    {{0.5}, 101, {51, 48}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVyCustomHeaderView::sectionWidths(c.fractions, c.width), c.sections) << c.width;

  auto* table = new QTableWidget(0, 2, m_owner.get());
  auto* header = new CVyCustomHeaderView(Qt::Horizontal, table, {0.33});
  table->setHorizontalHeader(header);
  m_owner->show();
  table->resize(300, 100);
  QApplication::processEvents();
  EXPECT_EQ(header->sectionSize(0), 99);
  EXPECT_EQ(header->sectionSize(1), 199);

  // A section the user resizes gives its fraction; the last takes the rest.
  header->resizeSection(0, 150);
  EXPECT_DOUBLE_EQ(header->fractions().at(0), 0.5);
  EXPECT_EQ(header->sectionSize(1), 300 - 150 - 1);
  table->resize(400, 100);
  QApplication::processEvents();
  EXPECT_EQ(header->sectionSize(0), 200);

  // A fraction read back from a width gives that width again.
  header->resizeSection(0, 133);
  table->resize(399, 100);
  QApplication::processEvents();
  table->resize(400, 100);
  QApplication::processEvents();
  EXPECT_EQ(header->sectionSize(0), 133);

  // A header whose sections do not match its fractions ignores the resizes.
  table->setColumnCount(3);
  const int before = header->sectionSize(0);
  table->resize(600, 100);
  QApplication::processEvents();
  EXPECT_EQ(header->sectionSize(0), before);
}

TEST_F(CellEditTest, DraggedBorderResizesTheColumnInEveryTable)
{
  auto makeResizable = [&](int y) {
    QTableWidget* table = makeTable(m_owner.get(), {0, 0});
    table->setFrameShape(QFrame::NoFrame);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setGeometry(0, y, 300, 60);
    table->setColumnWidth(0, 100);
    table->setColumnWidth(1, 190);
    new CVyTableResizeHandler(table);
    return table;
  };
  QTableWidget* first = makeResizable(0);
  QTableWidget* second = makeResizable(100);
  m_owner->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m_owner.get()));
  QWidget* viewport = first->viewport();
  const int minimum = first->horizontalHeader()->minimumSectionSize();

  // Hovering the border shows the split cursor; leaving it takes it back.
  QTest::mouseMove(viewport, QPoint(100, 10));
  EXPECT_EQ(first->cursor().shape(), Qt::SplitHCursor);
  QTest::mouseMove(viewport, QPoint(50, 10));
  EXPECT_NE(first->cursor().shape(), Qt::SplitHCursor);

  struct Drag
  {
    int to;
    int expected;
  } const drags[] = {
    {160, 160},           // both tables follow
    {minimum - 1, 160},   // narrower than a section may be: unchanged
    {300 - minimum, 160}, // the last column would be too narrow: unchanged
    {80, 80},
  };
  for (const Drag& d : drags) {
    const int border = first->columnWidth(0);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(border, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(d.to, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(d.to, 10));
    EXPECT_EQ(first->columnWidth(0), d.expected) << d.to;
    EXPECT_EQ(second->columnWidth(0), d.expected) << d.to;
  }
  // A press away from a border is left to the table.
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(120, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(120, 10));
  EXPECT_EQ(first->columnWidth(0), 80);
}

TEST_F(CellEditTest, FocusFrameOnlyOnEditableCells)
{
  QTableWidget* table = makeTable(m_owner.get(), {0, 1});
  CVyEditDelegate* delegate = delegateOf(table);
  // Paints the cell with the focus state and tells whether the focus frame was drawn.
  auto framed = [&](int row, int column) {
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 20);
    option.state = QStyle::State_Enabled | QStyle::State_HasFocus;
    option.palette = table->palette();
    QPixmap withFocus(60, 20), without(60, 20);
    withFocus.fill(Qt::white);
    without.fill(Qt::white);
    {
      QPainter painter(&withFocus);
      delegate->paint(&painter, option, cell(table, row, column));
    }
    option.state &= ~QStyle::State_HasFocus;
    {
      QPainter painter(&without);
      delegate->paint(&painter, option, cell(table, row, column));
    }
    return withFocus.toImage() != without.toImage();
  };
  EXPECT_TRUE(framed(0, 1));
  EXPECT_FALSE(framed(1, 1));
  EXPECT_FALSE(framed(0, 0));
}

TEST_F(CellEditTest, GroupBoxDrawsAPlainGreyHeader)
{
  auto* box = new CVySheetGroupProjectGroupBox(m_owner.get());
  box->setTitle(QStringLiteral(" Drawing Sheet Set"));
  CVyCollapsibleGroupHeaderWidget* header = box->headerWidget();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->palette().color(QPalette::Active, QPalette::Window), QColor(217, 217, 217));
  EXPECT_EQ(header->palette().color(QPalette::Disabled, QPalette::Window), QColor(217, 217, 217));
  EXPECT_EQ(box->layout()->spacing(), 0);
  QPaintEvent paint(QRect(0, 0, 10, 10));
  EXPECT_TRUE(box->eventFilter(header, &paint));
  QResizeEvent resize(QSize(10, 10), QSize(5, 5));
  EXPECT_FALSE(box->eventFilter(header, &resize));
}
} // namespace

#include "test_sheetgroupscelledit.moc"
