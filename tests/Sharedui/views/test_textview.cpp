// The multi-line text view: the content is the document's plain text, one notification per
// change, literal text stays literal, keys may be consumed, and the height can follow the text.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QLineEdit>
#include <QTextEdit>

#include "sharedui/cvyuitextedit.h"

namespace noru::test::sharedui
{
using namespace VyUIKit;

namespace
{
// GoogleTest builds a new fixture for each test, so the view starts empty and the count at 0.
struct TextViewFixture : ::testing::Test
{
  TextViewFixture()
  {
    // The Qt widget is borrowed from the view and must not be deleted here. A failed cast leaves
    // null, which the first test asserts against.
    edit = qobject_cast<QTextEdit*>(view.getHandle());
    view.textChanged().connect([this] { ++changes; });
  }
  void Type(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    // The key code is what handlers see, while the text is what the widget inserts, so both have
    // to be given.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(edit, &event);
  }

  CVyUITextView view;
  QTextEdit* edit = nullptr;
  int changes = 0;
};
} // namespace

TEST_F(TextViewFixture, EachProgrammaticChangeNotifiesOnceAndContentIsPlainText)
{
  ASSERT_NE(edit, nullptr);
  view.setText("first line");
  EXPECT_EQ(view.getContent(), "first line");
  // The counts in this test are running totals: each step has to raise them by exactly one,
  // however many edits the document makes for it.
  EXPECT_EQ(changes, 1);

  view.setHtmlText("<p><b>bold</b> words</p>");
  EXPECT_EQ(view.getContent(), "bold words");
  EXPECT_EQ(changes, 2);

  // Added text starts a new paragraph, hence the line break and the block count of 2. `<` and `&`
  // have to come out as typed, not as markup.
  view.addText("a < b & c");
  EXPECT_EQ(view.getContent(), "bold words\na < b & c");
  EXPECT_EQ(edit->document()->blockCount(), 2);
  EXPECT_EQ(changes, 3);

  // Added markup continues the last paragraph, so "c" and "more" run together as "cmore".
  view.addHtmlText("<b>more</b>");
  EXPECT_EQ(edit->document()->blockCount(), 2); // no new paragraph
  EXPECT_TRUE(view.getContent().endsWith("a < b & cmore"));
  QTextCursor cursor(edit->document());
  cursor.movePosition(QTextCursor::End);
  // Bold at the end of the document shows that the tag was applied as formatting, not just
  // stripped from the text.
  EXPECT_GT(cursor.charFormat().fontWeight(), QFont::Normal);
  EXPECT_EQ(changes, 4);

  view.clear();
  EXPECT_TRUE(view.getContent().isEmpty());
  EXPECT_TRUE(edit->document()->isEmpty());
  EXPECT_EQ(changes, 5);
}

TEST_F(TextViewFixture, AddTextOnAnEmptyViewMakesNoBlankFirstLine)
{
  view.addText("<tag>");
  EXPECT_EQ(edit->toPlainText(), "<tag>");
  // An empty document already has one block. Starting a new paragraph regardless would give 2 and
  // a blank first line.
  EXPECT_EQ(edit->document()->blockCount(), 1);
}

TEST_F(TextViewFixture, ReplacingTheTextIsOneUndoStep)
{
  view.setText("first");
  view.setText("second");
  // One undo has to bring back "first". QTextEdit::setPlainText would clear the undo history, and
  // a removal and an insertion recorded as separate steps would leave the document empty here.
  edit->document()->undo();
  EXPECT_EQ(edit->toPlainText(), "first");
  EXPECT_EQ(view.getContent(), "first"); // an undo is a change of the document like any other
}

TEST_F(TextViewFixture, TypingNotifiesOnceAndKeyHandlersMayConsumeTheKey)
{
  QList<QPair<int, int>> keys;
  bool consume = true;
  // The flag is cleared after the first key, so "x" is swallowed and "Y" goes through. Both
  // presses reach the handler, but only the second changes the text.
  view.keyPressed().connect([&](int key, int modifiers) {
    keys.append({key, modifiers});
    if (consume)
      view.setEventAccepted(true);
    consume = false;
  });
  Type(Qt::Key_X, "x");
  EXPECT_TRUE(view.getContent().isEmpty());
  EXPECT_EQ(changes, 0);
  Type(Qt::Key_Y, "Y", Qt::ShiftModifier);
  EXPECT_EQ(view.getContent(), "Y");
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(keys.size(), 2);
  EXPECT_EQ(keys[1].second, int(Qt::ShiftModifier)); // the real modifiers reach the handler
}

TEST_F(TextViewFixture, HeightFollowsTheContentOnlyWhenAsked)
{
  // The width decides where lines wrap, and so how tall the document becomes.
  edit->resize(200, 120);
  view.setText("one");
  // QWIDGETSIZE_MAX is Qt's value for no limit, so the height is still free here.
  EXPECT_EQ(edit->maximumHeight(), QWIDGETSIZE_MAX);
  EXPECT_FALSE(view.getAdjustHeightToContent());

  view.setAdjustHeightToContent(true);
  EXPECT_TRUE(view.getAdjustHeightToContent());
  view.setText("one\ntwo\nthree");
  const int height = int(edit->document()->documentLayout()->documentSize().height());
  // Half a line of spare room less 2 pixels: a document height of 50 with a line spacing of 15
  // gives 50 + 7 - 2 = 55, the division dropping its remainder. A height of 0 gives 25 instead.
  const int expected = height == 0 ? 25 : height + edit->fontMetrics().lineSpacing() / 2 - 2;
  // Equal minimum and maximum fix the height, so a layout can neither squeeze nor stretch the
  // field.
  EXPECT_EQ(edit->minimumHeight(), expected);
  EXPECT_EQ(edit->maximumHeight(), expected);
  EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(TextViewFixture, FocusChangesAreReportedAndBlockedSignalsStayQuiet)
{
  int in = 0;
  int out = 0;
  view.focusInEventSignal().connect([&] { ++in; });
  view.focusOutEventSignal().connect([&] { ++out; });
  // An event sent by hand does not give the widget Qt's keyboard focus, so hasFocus() has to
  // follow the events themselves and not ask QWidget.
  QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(edit, &focusIn);
  EXPECT_EQ(in, 1);
  EXPECT_TRUE(view.hasFocus());
  QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(edit, &focusOut);
  EXPECT_EQ(out, 1);
  EXPECT_FALSE(view.hasFocus());

  view.blockSignals(true);
  view.setText("quiet");
  // Blocking silences the notification only; the text itself must still be stored.
  EXPECT_EQ(view.getContent(), "quiet");
  EXPECT_EQ(changes, 0);
  view.blockSignals(false);

  view.setPlaceholderText("notes");
  EXPECT_EQ(view.placeholderText(), "notes");
  EXPECT_EQ(edit->placeholderText(), "notes");
  view.setReadOnly(true);
  EXPECT_TRUE(edit->isReadOnly());
}

TEST(TextView, OutlivingFrontendIgnoresLaterChanges)
{
  // The Qt field emits its own text change once the view is gone, so a relay still pointing at the
  // view would touch a destroyed object. Surviving the edit is the check.
  QPointer<QTextEdit> edit;
  {
    CVyUITextView view;
    edit = qobject_cast<QTextEdit*>(view.getHandle());
    ASSERT_FALSE(edit.isNull());
  }
  // Deleting the view schedules its frontend's deletion; until then edits must be harmless.
  if (edit)
    edit->setPlainText("after");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(edit.isNull());
}

TEST(TextFields, WidthPoliciesGiveTheirPreferredWidths)
{
  // Policies 0 to 4 have widths of their own; 5 and -1 fall back to 39, the width of policy 0. The
  // single-line and multi-line fields must agree.
  struct Case
  {
    int policy;
    int width;
  } cases[] = {{0, 39}, {1, 69}, {2, 158}, {3, 248}, {4, 336}, {5, 39}, {-1, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    CVyUITextEdit edit{CVyUIBaseView::UIWidthSizePolicy(c.policy)};
    CVyUITextView view{CVyUIBaseView::UIWidthSizePolicy(c.policy)};
    EXPECT_EQ(edit.width(), c.width);
    EXPECT_EQ(view.width(), c.width);
  }
}

TEST(TextEdit, AlignmentMaskClearButtonKeysAndFocus)
{
  CVyUITextEdit edit;
  auto* line = qobject_cast<QLineEdit*>(edit.getHandle());
  ASSERT_NE(line, nullptr);
  // Only 2 and 132 move the text. 4 alone gives left, not centre, as do 1 and 0.
  struct Alignment
  {
    int kit;
    Qt::Alignment qt;
  } alignments[] = {{2, Qt::AlignRight}, {132, Qt::AlignCenter}, {4, Qt::AlignLeft}, {1, Qt::AlignLeft}, {0, Qt::AlignLeft}};
  for (const Alignment& a : alignments) {
    edit.setTextAlignment(CVyUIBaseView::TextAlignment(a.kit));
    // Compared by the horizontal bits only, because a QLineEdit also carries a vertical alignment
    // that these values do not describe.
    EXPECT_EQ(line->alignment() & Qt::AlignHorizontal_Mask, a.qt & Qt::AlignHorizontal_Mask) << a.kit;
  }

  edit.setClearButtonEnabled(true);
  EXPECT_TRUE(edit.isClearButtonEnabled());
  EXPECT_TRUE(line->isClearButtonEnabled());
  edit.setInputMask("999");
  EXPECT_EQ(edit.inputMask(), "999");
  EXPECT_EQ(line->inputMask(), "999");
  // The mask has to go before the typing below: "999" accepts digits alone and would refuse the
  // letter B.
  edit.setInputMask(QString());

  QList<QPair<int, int>> keys;
  bool consume = true;
  // As in the text view's test, the first key is consumed and the second passes, so the field ends
  // with "B" and not "AB".
  edit.keyPressed().connect([&](int key, int modifiers) {
    keys.append({key, modifiers});
    if (consume)
      edit.setEventAccepted(true);
    consume = false;
  });
  QKeyEvent first(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  QCoreApplication::sendEvent(line, &first);
  EXPECT_TRUE(edit.text().isEmpty());
  QKeyEvent second(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, "B");
  QCoreApplication::sendEvent(line, &second);
  EXPECT_EQ(edit.text(), "B");
  EXPECT_EQ(edit.toPlainText(), "B");
  ASSERT_EQ(keys.size(), 2);
  EXPECT_EQ(keys[0].second, 0); // the field's key signal carries no modifiers

  QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(line, &focusIn);
  EXPECT_TRUE(edit.hasFocus());
  QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(line, &focusOut);
  EXPECT_FALSE(edit.hasFocus());

  // Set through the kit and read from the Qt field, which shows that the text really reaches the
  // widget.
  edit.setPlainText("set");
  EXPECT_EQ(line->text(), "set");
}
} // namespace noru::test::sharedui
