#include <gtest/gtest.h>

#include "cvyimbraqtgate.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"

namespace
{
class CountingGate : public CVyRenderBaseGateImpl
{
public:
  explicit CountingGate(int* destroyed) : m_destroyed(destroyed) {}
  ~CountingGate() override { ++*m_destroyed; }
  bool CanUseMultithreadedRendering() const override { return true; }

private:
  int* m_destroyed;
};

// The program's gate: every operation answers neutrally.
class ProgramGate : public CVyIMBRAQTGate
{
public:
  int GetNoteEditor(CVyCommandContext*, OdSmartPtr<OdDbEntity>&, int, int, const CVyString&,
                    std::vector<CVyTracker*>*, OdGePlane*, bool) override
  {
    return -5002;
  }
  void RestoreCurrentWorkspace() override {}
  void SaveState() override {}
  void CreateToolBars() override {}
  CVyPropertiesWindow* GetPropertiesWindow() override { return nullptr; }
  bool getUseNewDockWidgets() override { return true; }
  CVyString GetCsUrlFromStartupSwitches() override { return CVyString(); }
  void setAutohideButtonEnabledNew(QWidget*, bool) override {}
  bool getAutoHidePaletteNew(QWidget*) override { return false; }
  void setAutoHidePaletteNew(QWidget*, bool) override {}
  void setAutohideButtonEnabledForDockedNew(Qt::DockWidgetArea, bool) override {}
  bool getAutoHidePaletteForDockedNew(Qt::DockWidgetArea) override { return false; }
  void setAutoHidePaletteForDockedNew(Qt::DockWidgetArea, bool) override {}
  void setAutohideButtonEnabledOld(QWidget*, bool) override {}
  bool getAutoHidePaletteOld(QWidget*) override { return false; }
  void setAutoHidePaletteOld(QWidget*, bool) override {}
  void UpdateFilenames() override {}
  std::vector<CVyString> GetRegisteredDockWidgetNames() override { return {}; }
  void UpdateFilenameInDocTab(CVyDocument*, const QString&) override {}
  int GetDocNumberByTabIndex(int) override { return -1; }
  int GetTabIndexByDocNumber(int) override { return -1; }
  bool MoveDocumentTab(int, int) override { return false; }
  void TriggerQuiescentState() override {}
  bool IsAutomation() override { return false; }
  bool IsActiveX() override { return false; }
  bool IsApplicationHidden() override { return false; }
  void UpdateLayoutTabs(CVyDocument*) override {}
  QNetworkAccessManager* GetQNetworkAccessManager(CVyNetworkAccessManager*) override { return nullptr; }
  void DisableUIItem(CVyUIRibbonItem*, bool) override {}
  void DisableMenuItem(CVyUIMenuItem*, bool) override {}
};
} // namespace

TEST(Gates, QtGateIsRegisteredAndWithdrawnWhenItGoes)
{
  EXPECT_EQ(GetVyIMBRAQTGate(), nullptr);
  {
    ProgramGate gate;
    SetVyIMBRAQTGate(&gate);
    ASSERT_EQ(GetVyIMBRAQTGate(), &gate);
    EXPECT_TRUE(GetVyIMBRAQTGate()->getUseNewDockWidgets());
  }
  EXPECT_EQ(GetVyIMBRAQTGate(), nullptr);
}

TEST(Gates, RenderGateIsOwnedAndReplacingDeletesThePrevious)
{
  EXPECT_EQ(GetVyRenderBaseGate(), nullptr);
  int destroyed = 0;
  auto* first = new CountingGate(&destroyed);
  SetVyRenderBaseGate(first);
  EXPECT_EQ(GetVyRenderBaseGate(), first);
  EXPECT_TRUE(GetVyRenderBaseGate()->CanUseMultithreadedRendering());
  SetVyRenderBaseGate(first); // the same gate again: kept, not deleted
  EXPECT_EQ(destroyed, 0);

  auto* second = new CountingGate(&destroyed);
  SetVyRenderBaseGate(second);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(GetVyRenderBaseGate(), second);

  SetVyRenderBaseGate(nullptr);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(GetVyRenderBaseGate(), nullptr);
}
