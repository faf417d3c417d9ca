// Push and tool buttons: signals from the frontend, stored state against the widget's, eliding,
// and the alignment, boldness and menu-arrow edits of the frontend's style sheet.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <vector>

#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitoolbutton.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIMenu;
using VyUIKit::CVyUIPushButton;
using VyUIKit::CVyUIToolButton;

namespace
{
QPushButton* PushOf(const CVyUIPushButton& button) { return qobject_cast<QPushButton*>(button.getHandle()); }
QToolButton* ToolOf(const CVyUIToolButton& button) { return qobject_cast<QToolButton*>(button.getHandle()); }
// Takes the common base class, so the same helper serves both button types and the typed tests.
QString SheetOf(const VyUIKit::CVyUIObject& view)
{
  return qobject_cast<QWidget*>(view.getHandle())->styleSheet();
}
} // namespace

TEST(PushButton, ClickedCarriesTrueAndToggledFollowsTheFrontend)
{
  CVyUIPushButton button;
  std::vector<bool> clicked;
  std::vector<bool> toggled;
  button.clicked().connect([&](bool value) { clicked.push_back(value); });
  button.toggled().connect([&](bool value) { toggled.push_back(value); });
  // Has to come before setChecked, since a Qt button that is not checkable ignores the checked
  // state.
  button.setCheckable(true);
  button.setChecked(true);
  // Setting the state from code emits toggled but not clicked, which is why `clicked` holds a
  // single entry after the click below.
  EXPECT_EQ(toggled, std::vector<bool>{true});
  PushOf(button)->click(); // unchecks
  // The click leaves the button unchecked, for which Qt's own clicked signal would carry false;
  // the kit's signal carries true all the same.
  EXPECT_EQ(clicked, std::vector<bool>{true});
  EXPECT_EQ(toggled, (std::vector<bool>{true, false}));
  EXPECT_FALSE(button.isChecked());
  EXPECT_TRUE(button.isCheckable());
}

TEST(PushButton, SetCheckedOnAButtonThatIsNotCheckableOnlyStores)
{
  CVyUIPushButton button;
  int toggles = 0;
  button.toggled().connect([&](bool) { ++toggles; });
  button.setChecked(true);
  // The kit answers from its stored flag, while the widget refuses the state. With no change in
  // the widget there is no toggled signal.
  EXPECT_TRUE(button.isChecked());
  EXPECT_FALSE(PushOf(button)->isChecked());
  EXPECT_EQ(toggles, 0);
}

TEST(PushButton, BlockedSignalsStillLetTheCheckedFlagFollow)
{
  CVyUIPushButton button;
  int calls = 0;
  button.clicked().connect([&](bool) { ++calls; });
  button.toggled().connect([&](bool) { ++calls; });
  button.hoverEnter().connect([&] { ++calls; });
  button.setCheckable(true);
  button.blockSignals(true);
  // The click checks the widget. Both kit signals are muted, yet the stored flag must be updated,
  // or isChecked() would disagree with the screen after unblocking.
  PushOf(button)->click();
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(PushOf(button), &enter);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(button.isChecked());
  button.blockSignals(false);
  QCoreApplication::sendEvent(PushOf(button), &enter);
  // One call for the second Enter event: the signals blocked before were dropped, not queued for
  // later.
  EXPECT_EQ(calls, 1);
}

TEST(PushButton, FrontendStartsAsTheKitMakesIt)
{
  CVyUIPushButton button;
  EXPECT_EQ(SheetOf(button), QStringLiteral("QPushButton { }"));
  // A QPushButton without a dialog as parent answers false by default, so the frontend has to
  // switch this on itself.
  EXPECT_TRUE(PushOf(button)->autoDefault());
  EXPECT_EQ(button.iconSize(), PushOf(button)->iconSize());
  // Outside any namespace, so that style-sheet selectors can name it.
  EXPECT_EQ(QByteArray(PushOf(button)->metaObject()->className()), QByteArray("CVyUIPushButtonFrontend"));
}

// An empty fixture that runs the same cases for both button types. The tests inside may use just
// what the two share, with QAbstractButton as the common Qt base.
template <class Button>
class ButtonEdits : public ::testing::Test
{};
using Buttons = ::testing::Types<CVyUIPushButton, CVyUIToolButton>;
TYPED_TEST_SUITE(ButtonEdits, Buttons);

TYPED_TEST(ButtonEdits, ElidesTheShownTextButAnswersTheFullOne)
{
  TypeParam button;
  auto* widget = qobject_cast<QAbstractButton*>(button.getHandle());
  const QString text = QStringLiteral("A rather long caption for a small button");
  widget->show(); // a hidden widget gets its resize events only when shown
  widget->resize(60, 24);
  // Switched on before setText, because the text is fitted when it is set.
  button.setElideTextEnabled(true);
  button.setText(text);
  const QString shown = widget->text();
  EXPECT_EQ(button.text(), text);
  // The limit is the widget's full width of 60, with nothing taken off for padding or an icon.
  EXPECT_EQ(shown, QFontMetrics(widget->font()).elidedText(text, Qt::ElideRight, 60));
  // Guards the comparison above: the ellipsis character shows that the text really was cut.
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));

  widget->resize(2000, 24);
  EXPECT_EQ(widget->text(), text) << "a resize elides again from the full text";
  widget->resize(60, 24);
  button.setElideTextEnabled(false);
  EXPECT_EQ(widget->text(), shown) << "turning eliding off waits for the next setText";
  button.setText(text);
  EXPECT_EQ(widget->text(), text);

  button.setElideTextEnabled(true);
  // Empty text has to pass through the eliding path unchanged.
  button.setText(QString());
  EXPECT_EQ(widget->text(), QString());
}

TYPED_TEST(ButtonEdits, AlignmentAndBoldnessReplaceTheirDeclarations)
{
  TypeParam button;
  // Dropping the closing brace lets the expected sheets be built by appending: "QPushButton { }"
  // becomes "QPushButton { ", and bold text then gives "QPushButton { font-weight: bold;}".
  const QString rule = SheetOf(button).chopped(1); // the frontend's rule, without "}"
  button.setBoldText(true);
  EXPECT_EQ(SheetOf(button), rule + QStringLiteral("font-weight: bold;}"));
  button.setTextAlignment(CVyUIBaseView::kAlignLeft);
  // The second alignment replaces the first, so the sheet below holds text-align once, with right.
  button.setTextAlignment(CVyUIBaseView::kAlignRight);
  EXPECT_EQ(SheetOf(button), rule + QStringLiteral("font-weight: bold;text-align:right;}"));
  // The old font-weight is removed and the new one goes in before the brace, so it now stands
  // after text-align. Turning bold off writes "normal" instead of leaving the declaration out.
  button.setBoldText(false);
  EXPECT_EQ(SheetOf(button), rule + QStringLiteral("text-align:right;font-weight: normal;}"));
  // A value outside the named alignments: the old declaration goes and no new one is written.
  button.setTextAlignment(CVyUIBaseView::TextAlignment(4));
  EXPECT_EQ(SheetOf(button), rule + QStringLiteral("font-weight: normal;}")) << "another value only removes";
  button.setTextAlignment(CVyUIBaseView::kAlignCenter);
  EXPECT_EQ(SheetOf(button).count(QStringLiteral("text-align:center;")), 1);
}

TYPED_TEST(ButtonEdits, MenuArrowRuleIsAppendedAndRemoved)
{
  TypeParam button;
  const QString start = SheetOf(button);
  button.setMenuArrowVisible(false);
  // Hiding twice appends the rule twice; nothing checks whether it is already there.
  button.setMenuArrowVisible(false);
  const QString hidden = SheetOf(button);
  EXPECT_EQ(hidden.count(QStringLiteral("::menu-indicator{image:url(none.jpg);}")), 2);
  // One call has to remove both copies and bring the sheet back to exactly its starting text.
  button.setMenuArrowVisible(true);
  EXPECT_EQ(SheetOf(button), start);
}

TYPED_TEST(ButtonEdits, MenuIsShownByTheFrontendAndNotOwned)
{
  TypeParam button;
  CVyUIMenu menu;
  auto* widget = button.getHandle();
  button.setMenu(&menu);
  QMenu* shown = nullptr;
  if (auto* push = qobject_cast<QPushButton*>(widget))
    shown = push->menu();
  else
    shown = qobject_cast<QToolButton*>(widget)->menu();
  EXPECT_EQ(shown, menu.getHandle());
  // Still without a parent: the menu belongs to the caller, who has to keep it alive while the
  // button shows it.
  EXPECT_EQ(menu.parent(), nullptr);
  // `menu` was declared after `button` and is destroyed first, so the button lets go of it before
  // that.
  button.setMenu(nullptr);
}

TEST(ToolButton, KeyPressReachesHandlersAndAnAcceptedOneIsConsumed)
{
  CVyUIToolButton button;
  std::vector<std::pair<int, int>> keys;
  bool accept = true;
  // The handler claims the key through the button, since the signal passes plain numbers and no
  // event object. The test switches `accept` to try both outcomes.
  button.keyWentDown().connect([&](int key, int modifiers) {
    keys.emplace_back(key, modifiers);
    if (accept)
      button.setEventAccepted(true);
  });
  int clicks = 0;
  button.clicked().connect([&](bool) { ++clicks; });

  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::ShiftModifier);
  QCoreApplication::sendEvent(ToolOf(button), &press);
  QCoreApplication::sendEvent(ToolOf(button), &release);
  // The press was sent with Shift, yet the handler is given 0 as the modifiers.
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{Qt::Key_Space, 0}}));
  EXPECT_FALSE(ToolOf(button)->isDown()) << "consumed: no toolkit activation";

  accept = false;
  QKeyEvent again(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(ToolOf(button), &again);
  // Unclaimed, the key goes on to the Qt button, which Space presses down. The claim made for the
  // first press must not carry over to this one.
  EXPECT_TRUE(ToolOf(button)->isDown()) << "the flag held for one press";
  QCoreApplication::sendEvent(ToolOf(button), &release);
  // The click comes from the second press and its release; the first pair was consumed and adds
  // none.
  EXPECT_EQ(clicks, 1);
}

TEST(ToolButton, StyleOutOfRangeIsStoredButNotApplied)
{
  CVyUIToolButton button;
  EXPECT_EQ(button.toolButtonStyle(), CVyUIToolButton::kIconOnly);
  button.setToolButtonStyle(CVyUIToolButton::kTextUnderIcon);
  EXPECT_EQ(ToolOf(button)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  button.setToolButtonStyle(CVyUIToolButton::UIToolButtonStyle(7));
  // The kit returns the number it was given, while the widget keeps its last valid style. The two
  // can therefore differ after such a call.
  EXPECT_EQ(button.toolButtonStyle(), 7);
  EXPECT_EQ(ToolOf(button)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_EQ(SheetOf(button), QStringLiteral("CVyUIToolButtonFrontend { }"));
  EXPECT_EQ(QByteArray(ToolOf(button)->metaObject()->className()), QByteArray("CVyUIToolButtonFrontend"))
    << "the selector of the frontend's own rule must name it";
}

TEST(ToolButton, ToggledThroughTheFrontend)
{
  CVyUIToolButton button;
  std::vector<bool> toggled;
  button.toggled().connect([&](bool value) { toggled.push_back(value); });
  button.setCheckable(true);
  button.setChecked(true);
  // Repeating the same state changes nothing in the widget, so `toggled` keeps its single entry.
  button.setChecked(true);
  EXPECT_EQ(toggled, std::vector<bool>{true});
  EXPECT_TRUE(button.isChecked());
}

// The kit button dies while its widget is still inside click(). The widget has to outlive that
// call, so its release is deferred and completed by the flush below.
TEST(PushButton, HandlerMayDeleteTheButtonItClicked)
{
  auto* button = new CVyUIPushButton;
  QPushButton* widget = PushOf(*button);
  // Captures the pointer variable, not the button; nothing may use `button` after the click.
  button->clicked().connect([&](bool) { delete button; });
  widget->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace noru::test::sharedui

namespace noru::test::sharedui
{
TEST(PushButton, ReportsKeyPressesAsTheToolButtonDoes)
{
  VyUIKit::CVyUIPushButton button;
  std::vector<int> keys;
  button.keyWentDown().connect([&](int key) {
    keys.push_back(key);
    button.setEventAccepted(true);
  });
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // Key events start out accepted. Ignoring this one first makes the later isAccepted() check
  // prove that the frontend accepted it.
  press.ignore();
  QCoreApplication::sendEvent(button.getHandle(), &press);
  EXPECT_EQ(keys, std::vector<int>{Qt::Key_Space});
  EXPECT_TRUE(press.isAccepted());
  EXPECT_FALSE(qobject_cast<QPushButton*>(button.getHandle())->isDown()) << "consumed";
}
} // namespace noru::test::sharedui
