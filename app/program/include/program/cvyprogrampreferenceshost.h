#pragma once

#include "preferences/cvypreferenceshost.h"

class CVyProgramSystemServicesHost;

// The preferences' view of the program: the open documents' command output (its line cap), the
// scroll bars and layout tabs of their windows, the main window's toolbars and command window.
// Documents are taken in the document manager's order. Main thread only.
class CVyProgramPreferencesHost : public CVyPreferencesHost
{
public:
  explicit CVyProgramPreferencesHost(CVyProgramSystemServicesHost& host) : m_host(host) {}

  int GetDocumentCount() override;
  QTextDocument* GetOutputContent(int index) override;
  void ShowScrollBars(int index, bool show) override;
  void ShowTabBar(int index, bool show) override;
  bool HasMainWindow() override;
  void ShowLayoutButtons(bool show) override;
  void UpdateToolbarsInternals() override;
  void UpdateCommandWindowPreferences() override;

private:
  CVyProgramSystemServicesHost& m_host;
};
