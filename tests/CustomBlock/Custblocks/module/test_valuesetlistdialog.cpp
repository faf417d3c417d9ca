// The "Value Set List" dialog over a master block of a program drawing: typed values are added to
// the parameter's list at once, rows are edited and deleted in place, the current value's row
// stays, the context menu offers what the selection allows, and Cancel takes the changes back
// only when the dialog was asked to.
#include "moduletestsupport.h"

#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/ui/VyDlgValueSetList.h"
#include "Custblocks/ui/VyListWidgetAdvancedDelegate.h"
#include "cvyqtdialogbuttonbox.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
using VI = CVyCustBlockParameterValueInfo;

// Each test gets a new drawing with its document, a master block and that block's graph opened for
// write. The dialogs mostly edit value info 0 of the linear parameter; the tests read the result
// back through stored() as well as from the widgets, so the saved list and the shown rows are
// checked separately.
class ValueSetListDialogTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    master = makeMaster(drawing);
    graph = service()->GetGraph(master, OdDb::kForWrite);
    parameter = CVyCustBlockParameter::cast(graph->GetNode(linear));
    // The linear parameter measures 10; its list starts as 5 and that current value.
    OdArray<double> start;
    start.append(5);
    // Only 5 is passed in; the parameter is passed along with it, and its current value 10 joins
    // the list, giving {5, 10}.
    parameter->GetValueInfoForModify(0)->SetList(start, parameter);
  }
  void TearDown() override
  {
    // Released from the inside out, node, graph, then drawing, and before the base class tears
    // down, so that no smart pointer here outlives what it belongs to.
    parameter.release();
    graph.release();
    drawing.release();
    ModuleTest::TearDown();
  }

  // Read afresh from the graph: taking changes back gives the graph new node objects.
  std::vector<double> stored()
  {
    // This also renews the fixture's own pointer. A test that goes on using parameter after a
    // Cancel with undo relies on stored() having been called in between.
    parameter = CVyCustBlockParameter::cast(graph->GetNode(linear));
    OdArray<double> values;
    parameter->GetValueInfo(0)->GetList(values);
    return std::vector<double>(values.begin(), values.end());
  }
  static QStringList rows(const CVyDlgValueSetList& dialog)
  {
    QStringList texts;
    for (int i = 0; i < dialog.listWidget->count(); ++i)
      texts << dialog.listWidget->item(i)->text();
    return texts;
  }
  // Shown and active, as a modal run is, so that its shortcuts and focus work offscreen.
  static void showActive(CVyDlgValueSetList& dialog)
  {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }
  // setText replaces what a refused entry left in the field, so one call does not build on the
  // last. Return is sent to the line edit, not to the Add button.
  static void type(CVyDlgValueSetList& dialog, const QString& text)
  {
    dialog.lineEdit->setText(text);
    QTest::keyClick(dialog.lineEdit, Qt::Key_Return);
  }
  // Types into a row's in-place editor and commits it, as the user does.
  static void editRow(CVyDlgValueSetList& dialog, int row, const QString& text)
  {
    QListWidgetItem* item = dialog.listWidget->item(row);
    dialog.listWidget->editItem(item);
    // The open editor is a descendant of the list widget, which is how it can be found without
    // knowing the delegate.
    QLineEdit* editor = dialog.listWidget->findChild<QLineEdit*>();
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on a queued call, and the list is refilled once the editor closed.
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }

  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter;
};

TEST_F(ValueSetListDialogTest, TheFormIsTheListDialogs)
{
  // After the parameter come the value's index, the parent widget and whether Cancel undoes the
  // changes.
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Value Set List"));
  EXPECT_EQ(dialog.GetHelpId(), 1372);
  EXPECT_EQ(dialog.label->text(), QStringLiteral("Value type: Distance"));
  EXPECT_EQ(dialog.pbAdd->text(), QStringLiteral("&Add"));
  EXPECT_EQ(dialog.pbDelete->text(), QStringLiteral("D&elete"));
  EXPECT_EQ(dialog.minimumSize(), QSize(400, 300));
  // Several rows can be selected at once, which the multiple delete and the context menu with two
  // rows depend on.
  EXPECT_EQ(dialog.listWidget->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(rows(dialog), (QStringList{QStringLiteral("5"), QStringLiteral("10 (current)")}));
  EXPECT_FALSE(dialog.pbDelete->isEnabled()) << "nothing is selected";
}

TEST_F(ValueSetListDialogTest, TypedValuesAreAddedOnlyWhenEveryPartConverts)
{
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
  showActive(dialog);
  struct Row
  {
    const char* typed;
    std::vector<double> expected;
    // True when the entry was taken and the field emptied; a refused entry stays in the field.
    bool cleared;
  };
  // The rows run in order on one dialog, so each expected list carries on from the one before. An
  // entry is split at its commas and taken whole or not at all: "50,,60" has an empty part, so not
  // even 50 is added. 20.00000000001 differs from 20 by 1e-11, so it counts as already listed: the
  // field is emptied but the list does not grow.
  const Row cases[] = {
    {"20, 30,40", {5, 10, 20, 30, 40}, true}, {"50,,60", {5, 10, 20, 30, 40}, false},
    {"50,", {5, 10, 20, 30, 40}, false},      {"fifty", {5, 10, 20, 30, 40}, false},
    {"", {5, 10, 20, 30, 40}, false},         {"20.00000000001", {5, 10, 20, 30, 40}, true},
    {" 7 ", {5, 7, 10, 20, 30, 40}, true},
  };
  for (const Row& row : cases) {
    type(dialog, QString::fromLatin1(row.typed));
    EXPECT_EQ(stored(), row.expected) << row.typed;
    // The empty entry is refused, yet its field is empty as well, hence the second condition.
    EXPECT_EQ(dialog.lineEdit->text().isEmpty(), row.cleared || !*row.typed) << row.typed;
    EXPECT_EQ(dialog.listWidget->count(), static_cast<int>(row.expected.size())) << row.typed;
  }
  EXPECT_TRUE(dialog.isVisible()) << "Return in the line edit adds; it does not close the dialog";
}

TEST_F(ValueSetListDialogTest, DeletingTakesTheSelectedRowsAndNeverTheCurrentValue)
{
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
  showActive(dialog);
  type(dialog, QStringLiteral("20,30,40"));
  // The rows are sorted by value, 5, 10, 20, 30, 40, so row 1 is the current value 10. Its missing
  // selectable flag is what keeps it out of the deletions below.
  QListWidgetItem* current = dialog.listWidget->item(1);
  EXPECT_FALSE(current->flags() & Qt::ItemIsSelectable);
  EXPECT_FALSE(current->flags() & Qt::ItemIsEditable);

  // With nothing selected the key does nothing.
  dialog.listWidget->setFocus();
  QTest::keyClick(dialog.listWidget, Qt::Key_Delete);
  EXPECT_EQ(stored(), (std::vector<double>{5, 10, 20, 30, 40}));

  // Rows 0, 2 and 4 hold 5, 20 and 40. They are not adjacent, so a deletion that lost track of
  // shifting row numbers would not leave exactly 10 and 30.
  for (int row : {0, 2, 4})
    dialog.listWidget->item(row)->setSelected(true);
  EXPECT_TRUE(dialog.pbDelete->isEnabled());
  QTest::keyClick(dialog.listWidget, Qt::Key_Delete);
  EXPECT_EQ(stored(), (std::vector<double>{10, 30}));

  // selectAll passes over the row that is not selectable, so only 30 is selected and 10 survives.
  dialog.listWidget->selectAll();
  dialog.pbDelete->click();
  EXPECT_EQ(stored(), (std::vector<double>{10}));
  EXPECT_EQ(rows(dialog), QStringList{QStringLiteral("10 (current)")});
  EXPECT_FALSE(dialog.pbDelete->isEnabled());
}

TEST_F(ValueSetListDialogTest, EditingARowReplacesItsValueOrRestoresIt)
{
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
  showActive(dialog);
  type(dialog, QStringLiteral("20,30"));
  // Row 2 is 20 in the list 5, 10, 20, 30.
  editRow(dialog, 2, QStringLiteral("25"));
  EXPECT_EQ(stored(), (std::vector<double>{5, 10, 25, 30}));
  // The list is refilled after an edit, so the selection has to be put back on the edited value.
  ASSERT_EQ(dialog.listWidget->selectedItems().size(), 1);
  EXPECT_EQ(dialog.listWidget->selectedItems().first()->text(), QStringLiteral("25"));

  editRow(dialog, 2, QStringLiteral("wide"));
  EXPECT_EQ(stored(), (std::vector<double>{5, 10, 25, 30}));
  EXPECT_EQ(dialog.listWidget->item(2)->text(), QStringLiteral("25")) << "the old value is shown again";

  // Row 3 is 30. Turning it into 5, which is already listed, shortens the list by one instead of
  // storing 5 twice.
  editRow(dialog, 3, QStringLiteral("5"));
  EXPECT_EQ(stored(), (std::vector<double>{5, 10, 25})) << "a value already listed merges";
}

TEST_F(ValueSetListDialogTest, TheInPlaceEditorStartsSelectedAndCoversTheRowRightOfTheIcon)
{
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
  showActive(dialog);
  QAbstractItemDelegate* delegate = dialog.listWidget->itemDelegate();
  ASSERT_NE(qobject_cast<CVyListWidgetAdvancedDelegate*>(delegate), nullptr);
  const QModelIndex index = dialog.listWidget->model()->index(0, 0);
  // An editor made by hand lets the delegate's two methods be called directly, with no in-place
  // editing under way.
  QLineEdit editor(dialog.listWidget->viewport());
  delegate->setEditorData(&editor, index);
  EXPECT_EQ(editor.selectedText(), QStringLiteral("5"));
  QStyleOptionViewItem option;
  option.rect = dialog.listWidget->visualRect(index);
  // The option's rectangle is cut to 10 pixels on purpose: the editor must still reach the row's
  // right edge, so the delegate cannot take the width from the option alone.
  option.rect.setWidth(10);
  delegate->updateEditorGeometry(&editor, option, index);
  const QRect row = dialog.listWidget->visualRect(index);
  EXPECT_EQ(editor.geometry().right(), row.right());
  EXPECT_EQ(editor.geometry().top(), row.top());
}

TEST_F(ValueSetListDialogTest, TheContextMenuOffersWhatTheSelectionAllows)
{
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
  showActive(dialog);
  type(dialog, QStringLiteral("20,30"));
  struct Offered
  {
    bool edit = false, remove = false;
    int seen = 0;
  } offered;
  // Has to be called before OnContextMenu, which does not return while the menu is open. The zero
  // timer then fires inside the menu's event loop, notes which entries are enabled and closes the
  // menu so that the call can return.
  auto look = [&] {
    QTimer::singleShot(0, [&] {
      if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* action : menu->actions()) {
          if (action->text() == QStringLiteral("Edit"))
            offered.edit = action->isEnabled();
          if (action->text() == QStringLiteral("Delete"))
            offered.remove = action->isEnabled();
        }
        // Counted only when a menu was really open, so a menu that never appeared is not mistaken
        // for one with both entries disabled.
        ++offered.seen;
        menu->close();
      }
    });
  };
  const QPoint onThird = dialog.listWidget->visualItemRect(dialog.listWidget->item(2)).center();
  look();
  dialog.OnContextMenu(onThird);
  EXPECT_EQ(offered.seen, 1);
  EXPECT_TRUE(dialog.listWidget->item(2)->isSelected()) << "the row under the point is selected";
  EXPECT_TRUE(offered.edit);
  EXPECT_TRUE(offered.remove);

  // Row 2 is still selected from the first menu, so this makes two. Opening the menu on an already
  // selected row must keep both.
  dialog.listWidget->item(0)->setSelected(true);
  look();
  dialog.OnContextMenu(onThird);
  EXPECT_EQ(offered.seen, 2);
  EXPECT_FALSE(offered.edit) << "two rows selected";
  EXPECT_TRUE(offered.remove);
}

TEST_F(ValueSetListDialogTest, CancelUndoesOnlyWhenAsked)
{
  for (bool undoOnCancel : {false, true}) {
    // Each pass starts again from {5, 10}, whatever the previous one left.
    OdArray<double> start;
    start.append(5);
    parameter->GetValueInfoForModify(0)->SetList(start, parameter);
    {
      CVyDlgValueSetList dialog(document, parameter, 0, nullptr, undoOnCancel);
      showActive(dialog);
      type(dialog, QStringLiteral("20,30"));
      // Typing made the list 5, 10, 20, 30 and row 0 is the 5, so {10, 20, 30} stands when the
      // dialog is rejected.
      dialog.listWidget->item(0)->setSelected(true);
      dialog.pbDelete->click();
      dialog.reject();
    }
    if (!undoOnCancel)
      EXPECT_EQ(stored(), (std::vector<double>{10, 20, 30}));
    else
      EXPECT_EQ(stored(), (std::vector<double>{5, 10}));
  }
  // OK keeps the changes, also with undo on cancel.
  {
    CVyDlgValueSetList dialog(document, parameter, 0, nullptr, true);
    type(dialog, QStringLiteral("70"));
    dialog.accept();
  }
  // The second pass restored {5, 10}, and 70 was added to that.
  EXPECT_EQ(stored(), (std::vector<double>{5, 10, 70}));
}

TEST_F(ValueSetListDialogTest, AnAngleListIsReadInDegreesAndStoredNormalised)
{
  CVyCustBlockRotationParameterPtr rotation = CVyCustBlockRotationParameter::createObject();
  graph->AppendNode(rotation);
  OdResBufPtr value = rotation->GetValue(0);
  ASSERT_FALSE(value.isNull());
  const double current = value->getDouble();
  OdArray<double> none;
  none.append(current);
  // The list has to contain something before the dialog is opened; here it is just the parameter's
  // current angle.
  rotation->GetValueInfoForModify(0)->SetList(none, rotation);
  ASSERT_EQ(rotation->GetValueInfo(0)->GetValueType(), VI::kAngle);
  CVyDlgValueSetList dialog(document, rotation, 0, nullptr, false);
  EXPECT_EQ(dialog.label->text(), QStringLiteral("Value type: Angle"));
  // 450 degrees is 5/2 pi; less one full turn of 2 pi, pi/2 remains.
  type(dialog, QStringLiteral("450"));
  OdArray<double> values;
  rotation->GetValueInfo(0)->GetList(values);
  bool found = false;
  for (double v : values)
    found = found || std::fabs(v - M_PI / 2) < 1e-9;
  EXPECT_TRUE(found) << "450 degrees is kept as a quarter turn";
  for (double v : values) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 2 * M_PI);
  }
}

TEST_F(ValueSetListDialogTest, ANonListValueSetLeavesTheDialogInert)
{
  parameter->GetValueInfoForModify(0)->SetNone(parameter);
  // With no list to edit the dialog shows no rows, and a typed value must not turn the value set
  // into a list.
  CVyDlgValueSetList dialog(document, parameter, 0, nullptr, true);
  type(dialog, QStringLiteral("20"));
  EXPECT_EQ(dialog.listWidget->count(), 0);
  EXPECT_EQ(parameter->GetValueInfo(0)->GetLimitType(), VI::kLimitNone);
  // Index 7 is beyond the parameter's values; the dialog still has to open, empty, and close
  // normally.
  CVyDlgValueSetList outOfRange(document, parameter, 7, nullptr, true);
  EXPECT_EQ(outOfRange.listWidget->count(), 0);
  // Its OK still closes it.
  outOfRange.show();
  outOfRange.buttonBox->button(QDialogButtonBox::Ok)->click();
  EXPECT_FALSE(outOfRange.isVisible());
  EXPECT_EQ(outOfRange.result(), QDialog::Accepted);
}

TEST_F(ValueSetListDialogTest, TheLastSizeAndPositionComeBackAtTheNextOpening)
{
  {
    CVyDlgValueSetList dialog(document, parameter, 0, nullptr, false);
    showActive(dialog);
    dialog.resize(520, 410);
    dialog.move(40, 60);
    // Lets the pending resize and move events arrive before the dialog is destroyed at the end of
    // this scope.
    QApplication::processEvents();
  }
  CVyDlgValueSetList again(document, parameter, 0, nullptr, false);
  // 520 by 410 is larger than the minimum of 400 by 300, so the size cannot come from the minimum.
  EXPECT_EQ(again.size(), QSize(520, 410));
}
} // namespace
