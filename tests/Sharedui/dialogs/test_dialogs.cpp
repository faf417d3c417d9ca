// Kit dialogs: the drawing's dialog state around exec, results, the one-time set-up, the closing
// veto, and the button box's signals.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVector>

#include <functional>

#include "sharedui/cvyuidialog.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIDialog;
using VyUIKit::CVyUIDialogButtonBox;
using VyUIKit::CVyUIDialogHost;
using VyUIKit::CVyUIDialogHostScope;

namespace
{
// Runs real modal dialogs against a host that records what it is told instead of changing a
// drawing. The fixture registers the host through a scope object before the test body starts, and
// each exec reports 1 to it on the way in and 0 on the way out. An action is queued with During
// before exec is called, runs inside the modal loop and has to end it, or exec would not return.
struct RecordingHost : CVyUIDialogHost
{
  void SetDialogState(short value) override { states.append(value); }
  int RibbonTheme() const override { return theme; }
  QVector<short> states;
  int theme = 1;
};

// Acts as its own frontend for the closing veto and counts its set-ups. box is null until setupUi
// has run, so tests read it inside During or after exec.
class TestDialog : public CVyUIDialog, public VyUIKit::IVyUIDialogFrontend
{
public:
  void setupUi() override
  {
    ++setups;
    box = new CVyUIDialogButtonBox(this);
  }
  bool IsContinueClosingDialog() override { return allowClose; }
  QDialog* Frontend() const { return qobject_cast<QDialog*>(getHandle()); }

  int setups = 0;
  bool allowClose = true;
  CVyUIDialogButtonBox* box = nullptr;
};

// Runs the action once the dialog's modal loop has started.
void During(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
} // namespace

class KitDialog : public ::testing::Test
{
protected:
  // Declared before scope, so it is built first and destroyed last, and the scope never points at
  // a dead host.
  RecordingHost host;
  CVyUIDialogHostScope scope{&host};
};

TEST_F(KitDialog, DoneDuringExecReturnsItsValueAndResetsTheState)
{
  TestDialog dialog;
  During([&] { dialog.done(5); });
  EXPECT_EQ(dialog.exec(), 5);
  EXPECT_EQ(dialog.result(), 5);
  EXPECT_EQ(host.states, QVector<short>({1, 0}));
  During([&] { dialog.accept(); });
  EXPECT_EQ(dialog.exec(), 1);
  During([&] { dialog.reject(); });
  EXPECT_EQ(dialog.exec(), 0);
  // Three runs of one dialog, yet setupUi ran once; the state pairs below repeat for each run.
  EXPECT_EQ(dialog.setups, 1);
  EXPECT_EQ(host.states, QVector<short>({1, 0, 1, 0, 1, 0}));
}

TEST_F(KitDialog, VetoKeepsTheDialogOpenOnEscapeButNotOnReject)
{
  TestDialog dialog;
  dialog.setIsRejectCallObject(&dialog);
  dialog.allowClose = false;
  bool stillOpen = false;
  During([&] {
    QTest::keyClick(dialog.Frontend(), Qt::Key_Escape);
    stillOpen = dialog.Frontend()->isVisible();
    // Escape was vetoed, so this ends the loop. reject() closes although allowClose is still
    // false.
    dialog.reject();
  });
  EXPECT_EQ(dialog.exec(), 0);
  EXPECT_TRUE(stillOpen);
}

TEST_F(KitDialog, EscapeWithoutVetoEndsTheDialogAsACancel)
{
  TestDialog dialog;
  During([&] { QTest::keyClick(dialog.Frontend(), Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), 0);
  // The drawing must not be left believing a dialog still runs.
  EXPECT_EQ(host.states, QVector<short>({1, 0}));
}

TEST_F(KitDialog, TitleAndLayout)
{
  TestDialog dialog;
  EXPECT_EQ(dialog.GetLayout(), nullptr);
  dialog.setWindowTitle("Options");
  EXPECT_EQ(dialog.windowTitle(), "Options");
  EXPECT_EQ(dialog.Frontend()->windowTitle(), "Options");
  // Hiding ends the loop without choosing a result, so exec returns the 3 set beforehand.
  During([&] { dialog.hide(); });
  dialog.setResult(3);
  EXPECT_EQ(dialog.exec(), 3);
  ASSERT_NE(dialog.GetLayout(), nullptr);
  EXPECT_EQ(dialog.GetLayout()->getHandle()->objectName(), "main_layout");
}

TEST_F(KitDialog, ThemeChoosesTheDarkRulesWithoutStyleFiles)
{
  // Set before the dialog is built, because the style sheet is read straight after construction,
  // with no exec between.
  host.theme = 2;
  TestDialog dark;
  EXPECT_TRUE(dark.Frontend()->styleSheet().contains("combobox-popup: 0"));
  host.theme = 1;
  TestDialog light;
  EXPECT_FALSE(light.Frontend()->styleSheet().contains("combobox-popup: 0"));
  EXPECT_TRUE(light.Frontend()->styleSheet().contains("QCheckBox { color: #000;"));
}

TEST_F(KitDialog, ButtonBoxEmitsOnceAndLeavesClosingToTheOwner)
{
  TestDialog dialog;
  int accepted = 0, rejected = 0, cancelClicks = 0, help = 0;
  bool visibleAfterOk = false;
  During([&] {
    CVyUIDialogButtonBox* box = dialog.box;
    box->accepted().connect([&] { ++accepted; });
    box->rejected().connect([&] { ++rejected; });
    box->helpRequest().connect([&] { ++help; });
    box->button(CVyUIDialogButtonBox::Cancel)->clicked().connect([&](bool) { ++cancelClicks; });
    auto* qtBox = qobject_cast<QDialogButtonBox*>(box->getHandle());
    qtBox->button(QDialogButtonBox::Ok)->click();
    visibleAfterOk = dialog.Frontend()->isVisible();
    qtBox->button(QDialogButtonBox::Help)->click();
    qtBox->button(QDialogButtonBox::Cancel)->click();
    // The clicks left the dialog open, so done ends it; the 2 cannot be mistaken for accept's 1 or
    // reject's 0.
    dialog.done(2);
  });
  EXPECT_EQ(dialog.exec(), 2);
  EXPECT_TRUE(visibleAfterOk);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(rejected, 1);
  EXPECT_EQ(cancelClicks, 1);
  EXPECT_EQ(help, 1);
  // A value for which the box has no button gives null, so callers must check before using the
  // result.
  EXPECT_EQ(dialog.box->button(CVyUIDialogButtonBox::StandardButton(0x800)), nullptr);
  EXPECT_NE(dialog.box->button(CVyUIDialogButtonBox::Help), nullptr);
}

// A plain TEST without the fixture, so no host is registered while the dialog runs.
TEST(KitDialogWithoutHost, RunsWithoutTouchingAnyDrawing)
{
  TestDialog dialog;
  During([&] { dialog.accept(); });
  EXPECT_EQ(dialog.exec(), 1);
}
} // namespace noru::test::sharedui
