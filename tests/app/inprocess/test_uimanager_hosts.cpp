// The program's own hosts, installed as main installs them: the hub's main-frame-created step
// loads the installed interface into the real UI manager (start-up menu, main group, workspaces,
// current workspace), and the step before the main window goes writes it back and lets it go.
#include <memory>

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "customisation/cvyuiimpl.h"
#include "program/cvyprogramprofiles.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "services/cvyprofilemanagerhost.h"
#include "services/cvysystemservicesimpl.h"
#include "startup/cvyapplication.h"
#include "support/fakesystemservices.h"

namespace noru::test
{
TEST(UIManagerHosts, MainFrameCreatedLoadsTheInstalledInterfaceIntoTheRealManager)
{
  CVyTestUtils::SetGUIEnabled(false);
  std::unique_ptr<CVyResourcesImpl> resources;
  CVyResources* before = GetVyResources();
  if (!before) {
    resources = std::make_unique<CVyResourcesImpl>(CVyUtils::applicationDirPath());
    SetVyResources(resources.get());
  }
  CVyProgramProfiles profiles(nullptr);
  const CVyProfileManagerHostScope profileScope(profiles);
  FakeMainFrame frame;
  CVyProgramSystemServicesHost host{*GetApp()};
  CVySystemServicesImpl hub{&host};
  host.SetMainFrame(&frame);
  SetVySystemServices(&hub);
  GetApp()->InitializeDWGDirect({});
  // The profiles start as the hub's SDK start starts them.
  host.RunStep(CVyHubStep::ProfileManagerInitialized);
  ASSERT_NE(profiles.Manager().ProfileGetCurrent(), nullptr);

  hub.OnMainFrameCreated();
  auto* ui = dynamic_cast<CVyUIImpl*>(hub.GetVyUI());
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->GetStartUpGroup(), nullptr);
  EXPECT_EQ(ui->GetStartUpGroup()->GetName(), CVyString(L"STARTUP"));
  ASSERT_NE(ui->GetBaseGroup(), nullptr);
  EXPECT_EQ(ui->GetBaseGroup()->GetName(), CVyString(L"MAIN"));
  EXPECT_GT(ui->GetBaseGroup()->GetUIItemDefinitions()->GetCount(), 0);
  ASSERT_NE(ui->GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(ui->GetCurrentWorkspace()->GetName(), CVyString(L"Drafting and Annotation"));
  EXPECT_EQ(ui->GetCurrentWorkspace()->GetMenus()->GetCount(), 9);
  // The installed workspace shows the five toolbars the customisation marks on by default:
  // Standard, Draw, Modify, Insert and Utilities.
  EXPECT_EQ(ui->GetCurrentWorkspace()->GetToolbars()->GetCount(), 5);
  const QString menuFile = ui->GetBaseGroup()->GetFileName().toQString();

  hub.OnMainFrameAboutToDestroy();
  EXPECT_EQ(ui->GetBaseGroup(), nullptr);
  EXPECT_EQ(ui->GetCurrentWorkspace(), nullptr);
  QFile saved(menuFile);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << menuFile.toStdString();
  EXPECT_TRUE(saved.readAll().startsWith("<!--"));

  host.RunStep(CVyHubStep::ProfileManagerUninitialized);
  GetApp()->UninitializeDWGDirect({});
  SetVySystemServices(nullptr);
  if (resources)
    SetVyResources(nullptr);
  CVyTestUtils::SetGUIEnabled(true);
}
} // namespace noru::test
