/*
 * Stands in for the gate through which the code under test reaches the program's windows, tabs and
 * tool bars. Apart from the note editor call, which stores its arguments in public fields and
 * returns a preset answer, the overrides keep no state: actions do nothing and queries return
 * fixed values. A test can therefore run code that calls the gate in any order and then read the
 * note fields.
 */
#pragma once

#include <vector>

#include "cvyimbraqtgate.h"

namespace noru::test
{
// The program's gate: every operation answers neutrally.
class ProgramGate : public CVyIMBRAQTGate
{
public:
  // What the note editor was handed, and what it answers (a cancel unless a test confirms).
  int noteAnswer = -5002;
  // Both stay -1 until the editor is first asked for; a later call overwrites what an earlier one
  // left.
  int noteMode = -1, noteOption = -1;
  // Starts true, so a call that passes false shows here, while true alone does not prove that a
  // call was made.
  bool noteFlag = true;
  std::size_t noteTrackers = 0;
  int GetNoteEditor(CVyCommandContext*, OdSmartPtr<OdDbEntity>&, int mode, int option, const CVyString&,
                    std::vector<CVyTracker*>* trackers, OdGePlane*, bool flag) override
  {
    noteMode = mode;
    noteOption = option;
    noteFlag = flag;
    // Only the number is kept, so no tracker pointer is held after the call; a null list counts as
    // 0, like an empty one.
    noteTrackers = trackers ? trackers->size() : 0;
    return noteAnswer;
  }
  void RestoreCurrentWorkspace() override {}
  void SaveState() override {}
  void CreateToolBars() override {}
  CVyPropertiesWindow* GetPropertiesWindow() override { return nullptr; }
  // The one yes/no query here that answers true.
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
  // Both directions of the tab mapping answer -1, whatever number is passed in.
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
} // namespace noru::test
