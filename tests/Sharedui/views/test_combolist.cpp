// Combo and list boxes: the relay order of the widget's own changes, programmatic changes without
// activated, edits without echoes, and the list box's marks following the widget's selection.
#include <gtest/gtest.h>

#include <QBoxLayout>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuilistbox.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIComboBox;
using VyUIKit::CVyUIListBox;

namespace
{
QComboBox* ComboOf(const CVyUIComboBox& box) { return qobject_cast<QComboBox*>(box.getHandle()); }
QListWidget* ListOf(const CVyUIListBox& box) { return qobject_cast<QListWidget*>(box.getHandle()); }

// Records the combo's signals as "name:argument" in emission order.
struct ComboLog
{
  explicit ComboLog(CVyUIComboBox& box)
  {
    box.activated().connect([this](int i) { events << QStringLiteral("activated:%1").arg(i); });
    box.currentIndexChanged().connect([this](int i) { events << QStringLiteral("index:%1").arg(i); });
    box.currentStringChanged().connect([this](const QString& s) { events << "string:" + s; });
    box.editTextChanged().connect([this](const QString& s) { events << "edit:" + s; });
  }
  QStringList Take()
  {
    QStringList taken = events;
    events.clear();
    return taken;
  }
  QStringList events;
};
} // namespace

TEST(ComboBox, WidgetChangesRelayActivatedThenIndexThenString)
{
  CVyUIComboBox box;
  ComboLog log(box);
  box.addItem("one", 1);
  // The first item makes the widget current by itself.
  EXPECT_EQ(log.Take(), QStringList({"activated:0", "index:0", "string:one"}));
  box.addItem("two", 2);
  EXPECT_TRUE(log.Take().isEmpty());
  ComboOf(box)->setCurrentIndex(1); // as a user choice
  EXPECT_EQ(log.Take(), QStringList({"activated:1", "index:1", "string:two"}));
  EXPECT_EQ(box.currentIndex(), 1);
  EXPECT_EQ(box.currentText(), "two");
}

TEST(ComboBox, ProgrammaticSelectionEmitsOnceWithoutActivated)
{
  CVyUIComboBox box;
  box.insertItems(0, {"a", "b", "c"});
  ComboLog log(box);
  box.setCurrentIndex(2);
  EXPECT_EQ(log.Take(), QStringList({"index:2", "string:c"}));
  EXPECT_EQ(ComboOf(box)->currentIndex(), 2);
  box.setCurrentIndex(2);
  box.setCurrentIndex(7);
  box.setCurrentIndex(-1);
  EXPECT_TRUE(log.Take().isEmpty());
  EXPECT_EQ(box.currentIndex(), 2);
}

TEST(ComboBox, RemovingAnEarlierItemKeepsTheSameItemCurrentSilently)
{
  CVyUIComboBox box;
  box.insertItems(0, {"a", "b", "c"});
  box.setCurrentIndex(2);
  ComboLog log(box);
  box.removeItem(0);
  EXPECT_TRUE(log.Take().isEmpty());
  EXPECT_EQ(box.currentIndex(), 1);
  EXPECT_EQ(box.currentText(), "c");
  box.removeItem(1); // the current one: the widget's new current item is reported
  EXPECT_EQ(log.Take(), QStringList({"activated:0", "index:0", "string:b"}));
}

TEST(ComboBox, SetCurrentTextEmitsOnlyTheStringChange)
{
  CVyUIComboBox box;
  box.setEditable(true);
  box.addItem("a");
  ComboLog log(box);
  box.setCurrentText("typed");
  EXPECT_EQ(log.Take(), QStringList({"string:typed"}));
  EXPECT_EQ(ComboOf(box)->currentText(), "typed");
  box.setCurrentText("typed");
  EXPECT_TRUE(log.Take().isEmpty());
  ComboOf(box)->lineEdit()->setText("user"); // the widget's own edit is reported
  EXPECT_EQ(log.Take(), QStringList({"edit:user"}));
  EXPECT_EQ(box.currentText(), "user");
}

TEST(ComboBox, QueriesAnswerFromTheKitsItems)
{
  CVyUIComboBox box;
  box.addItem("a", 10);
  box.insertItem(-5, "first", 5);
  box.insertItem(99, "last", 99);
  ASSERT_EQ(box.count(), 3);
  EXPECT_EQ(box.itemText(0), "first");
  EXPECT_EQ(box.itemText(2), "last");
  EXPECT_EQ(box.itemText(3), QString());
  EXPECT_EQ(box.findData(10), 1);
  EXPECT_EQ(box.findText("A"), -1);
  EXPECT_FALSE(ComboOf(box)->itemData(1, Qt::UserRole).isValid());
  box.setItemData(1, 11);
  EXPECT_EQ(box.itemData(1).toInt(), 11);
  EXPECT_EQ(ComboOf(box)->itemData(1, Qt::UserRole).toInt(), 11);
  box.clear();
  EXPECT_EQ(box.count(), 0);
  EXPECT_EQ(box.currentIndex(), -1);
}

TEST(ComboBox, BlockedSignalsStillChangeTheState)
{
  CVyUIComboBox box;
  box.insertItems(0, {"a", "b"});
  ComboLog log(box);
  box.blockSignals(true);
  ComboOf(box)->setCurrentIndex(1);
  EXPECT_TRUE(log.Take().isEmpty());
  EXPECT_EQ(box.currentIndex(), 1);
}

TEST(ListBox, MarksMirrorTheWidgetsSelection)
{
  CVyUIListBox box;
  for (const char* text : {"a", "b", "c"})
    box.addItem(text);
  QList<int> values;
  int changes = 0;
  box.valueChanged().connect([&](int value) { values << value; });
  box.selectionChanged().connect([&] { ++changes; });
  QListWidget* list = ListOf(box);
  list->setCurrentRow(1);
  EXPECT_TRUE(box.isItemSelected(1));
  EXPECT_EQ(box.currentRow(), 1);
  list->setCurrentRow(2); // single selection: row 1 loses its mark
  EXPECT_FALSE(box.isItemSelected(1));
  EXPECT_TRUE(box.isItemSelected(2));
  EXPECT_EQ(box.selectedItems(), QList<int>({2}));
  list->clearSelection();
  EXPECT_FALSE(box.isItemSelected(2));
  EXPECT_EQ(values.last(), 0);
  EXPECT_EQ(changes, values.size());
}

TEST(ListBox, RowsAndDataAreKeptByTheKit)
{
  CVyUIListBox box;
  box.addItem("a");
  box.addItem("b");
  box.setItemData(1, "data");
  EXPECT_EQ(box.row("b"), 1);
  EXPECT_EQ(box.row("B"), -1);
  EXPECT_EQ(box.itemData(1).toString(), "data");
  EXPECT_FALSE(box.itemData(5).isValid());
  EXPECT_FALSE(box.isItemSelected(-1));
  box.setItemText(0, "z");
  EXPECT_EQ(box.item(0), "z");
  EXPECT_EQ(ListOf(box)->item(0)->text(), "z");
  box.removeItem(0);
  box.removeItem(9);
  EXPECT_EQ(box.count(), 1);
  EXPECT_EQ(ListOf(box)->count(), 1);
  int row = -1;
  box.itemDoubleClicked().connect([&](const int& r) { row = r; });
  emit ListOf(box)->itemDoubleClicked(ListOf(box)->item(0));
  EXPECT_EQ(row, 0);
}
} // namespace noru::test::sharedui

#include <QTest>

#include "sharedui/cvyuitextedit.h"

namespace noru::test::sharedui
{
TEST(TextEdit, OneNotificationPerChangeAndTextEditedOnlyForTheUser)
{
  VyUIKit::CVyUITextEdit edit;
  QStringList events;
  edit.textChanged().connect([&](QString text) { events << "changed:" + text; });
  edit.textEdited().connect([&](QString text) { events << "edited:" + text; });
  edit.setText("abc");
  edit.setText("abc");
  EXPECT_EQ(events, QStringList({"changed:abc"}));
  events.clear();
  auto* line = qobject_cast<QLineEdit*>(edit.getHandle());
  EXPECT_EQ(line->text(), "abc");
  line->end(false);
  QTest::keyClick(line, Qt::Key_D);
  EXPECT_EQ(events, QStringList({"changed:abcd", "edited:abcd"}));
  EXPECT_EQ(edit.text(), "abcd");
}

TEST(TextEdit, PasswordModeHidesTheText)
{
  VyUIKit::CVyUITextEdit edit;
  edit.setEchoMode(VyUIKit::CVyUITextEdit::Password);
  EXPECT_EQ(qobject_cast<QLineEdit*>(edit.getHandle())->echoMode(), QLineEdit::Password);
  edit.setEchoMode(VyUIKit::CVyUITextEdit::EchoMode(17));
  EXPECT_EQ(edit.echoMode(), VyUIKit::CVyUITextEdit::Normal);
}
} // namespace noru::test::sharedui

#include <QCheckBox>
#include <QRadioButton>

#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuicontainerviews.h"

namespace noru::test::sharedui
{
TEST(CheckBox, EachChangeIsReportedOnce)
{
  VyUIKit::CVyUICheckBox box;
  QList<int> states;
  QList<bool> toggles;
  box.stateChanged().connect([&](int state) { states << state; });
  box.toggled().connect([&](bool on) { toggles << on; });
  box.setChecked(true);
  box.setChecked(true);
  EXPECT_EQ(states, QList<int>({2}));
  EXPECT_EQ(toggles, QList<bool>({true}));
  qobject_cast<QCheckBox*>(box.getHandle())->click(); // the user
  EXPECT_EQ(states, QList<int>({2, 0}));
  EXPECT_FALSE(box.isChecked());
}

TEST(RadioGroup, ButtonsReportOnceAndSitInTheParentBox)
{
  VyUIKit::CVyUIGroupBox box;
  auto* group = new VyUIKit::CVyUIRadioGroup;
  group->setParent(&box);
  auto* first = new VyUIKit::CVyUIRadioButton;
  auto* second = new VyUIKit::CVyUIRadioButton;
  group->setOrientation(VyUIKit::CVyUIRadioGroup::Horizontal);
  group->addRadioButton(first);
  group->addRadioButton(second);
  EXPECT_EQ(qobject_cast<QWidget*>(first->getHandle())->parentWidget(), box.getHandle());
  // One below the other, whatever orientation was asked for.
  auto* layout = qobject_cast<QBoxLayout*>(qobject_cast<QWidget*>(box.getHandle())->layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->direction(), QBoxLayout::TopToBottom);
  EXPECT_LT(layout->indexOf(qobject_cast<QWidget*>(first->getHandle())),
            layout->indexOf(qobject_cast<QWidget*>(second->getHandle())));
  int toggles = 0;
  first->toggled().connect([&](bool) { ++toggles; });
  first->setChecked(true);
  EXPECT_EQ(toggles, 1);
  EXPECT_TRUE(first->isChecked());
  qobject_cast<QRadioButton*>(second->getHandle())->click(); // auto-exclusive siblings
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(toggles, 2);
}
} // namespace noru::test::sharedui
