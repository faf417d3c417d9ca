// The kit dialogs' host: a running kit dialog sets DIASTAT of the active drawing, back to 0 when
// it closes; without an active drawing nothing is set; the theme comes from the system services.
#include <gtest/gtest.h>

#include <QTimer>

#include "cvyaccessors.h"
#include "documents/cvykitdialoghost.h"
#include "fakesystemservices.h"
#include "sharedui/cvyuidialog.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::documents
{
namespace
{
class EmptyDialog : public VyUIKit::CVyUIDialog
{
public:
  void setupUi() override {}
};

class KitDialogHostTest : public DrawingTest
{
};
} // namespace

TEST_F(KitDialogHostTest, RunningDialogMarksTheActiveDrawing)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get());
  CVyKitDialogHostInstall install;
  EmptyDialog dialog;
  short during = -1;
  QTimer::singleShot(0, [&] {
    during = drawing->getDIASTAT();
    dialog.done(5);
  });
  EXPECT_EQ(dialog.exec(), 5);
  EXPECT_EQ(during, 1);
  EXPECT_EQ(drawing->getDIASTAT(), 0);
}

TEST_F(KitDialogHostTest, OnlyTheActiveDrawingIsMarkedAndNothingWithoutOne)
{
  CVyDatabaseImplPtr inactive = newDrawing();
  openDocument(inactive.get(), false);
  CVyKitDialogHostInstall install;
  VyUIKit::CVyUIDialogHost::Get().SetDialogState(1); // no active document: nothing happens
  EXPECT_EQ(inactive->getDIASTAT(), 0);

  CVyDatabaseImplPtr active = newDrawing();
  openDocument(active.get());
  VyUIKit::CVyUIDialogHost::Get().SetDialogState(1);
  EXPECT_EQ(active->getDIASTAT(), 1);
  EXPECT_EQ(inactive->getDIASTAT(), 0);
  VyUIKit::CVyUIDialogHost::Get().SetDialogState(0);
  EXPECT_EQ(active->getDIASTAT(), 0);
}

TEST(KitDialogHost, ThemeFollowsTheRibbonThemeAndTheDefaultComesBack)
{
  struct Hub : noru::test::FakeSystemServices
  {
    CVyUIStyle::UIStyle GetRibbonTheme() const override { return static_cast<CVyUIStyle::UIStyle>(2); }
  } hub;
  VyUIKit::CVyUIDialogHost* before = &VyUIKit::CVyUIDialogHost::Get();
  {
    CVyKitDialogHostInstall install;
    EXPECT_EQ(VyUIKit::CVyUIDialogHost::Get().RibbonTheme(), 0); // no system services: light
    SetVySystemServices(&hub);
    EXPECT_EQ(VyUIKit::CVyUIDialogHost::Get().RibbonTheme(), 2);
    SetVySystemServices(nullptr);
  }
  EXPECT_EQ(&VyUIKit::CVyUIDialogHost::Get(), before);
}
} // namespace noru::test::documents
