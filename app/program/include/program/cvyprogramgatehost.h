#pragma once

#include "moduleservices/cvyimbraqtgatehost.h"

// What the command libraries' gate reaches in the running program: the main window's palette
// frames (new or old, as DEBUGMODE2 chose them), the UI manager, the two host variables and the
// document tab bar of the workspace's drawing strip.
class CVyProgramGateHost final : public CVyIMBRAQTGateHost
{
public:
  int GetFILETABSTATE() override;
  int GetDEBUGMODE2() override;

  PaletteKind GetPaletteKind(QWidget* widget) override;
  void SetAutohideButtonEnabledEx(QWidget* palette, bool enabled) override;
  bool GetAutohideEnabledEx(QWidget* palette) override;
  void SetAutohideEnabledEx(QWidget* palette, bool enabled) override;
  void HideContentWidgetEx(QWidget* palette) override;
  void ShowContentWidgetEx(QWidget* palette) override;
  void SetAutohideButtonEnabled(QWidget* palette, bool enabled) override;
  bool GetAutohideEnabled(QWidget* palette) override;
  void SetAutohideEnabled(QWidget* palette, bool enabled) override;
  void HideNowAutohiddenContent(QWidget* palette) override;
  void ShowNowAutohiddenContent(QWidget* palette) override;
  std::vector<CVyString> GetDockFrameNames() override;

  QTabBar* GetDocumentTabBar() override;
  int GetDocumentNumberByTabIndex(int tabIndex) override;
  int GetTabIndexByDocumentNumber(int documentNumber) override;
  void UpdateFilename(CVyDocument* document, const QString& name) override;
  void UpdateFilenames() override;

  bool UpdateLayoutTabs(CVyDocument* document) override;
  void UpdateStatusBarButtons(CVyDocument* document) override;

  bool HasUIManager() override;
  void SaveState() override;
  void RestoreCurrentWorkspace() override;
};
