#pragma once

// Recording stand-ins for the services hub, the main window and its status bar, for code that
// reaches them through the kernel's accessors.
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "DbHostAppServices.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"

namespace sdksvc
{
class FakeStatusBar : public CVyStatusBar
{
public:
  void StartProgressor(const CVyString& text) override { events << QStringLiteral("start ") + text.toQString(); }
  void StopProgressor() override { events << QStringLiteral("stop"); }
  void MeterProgress(double percent) override { events << QStringLiteral("meter %1").arg(percent); }
  CVyString GetText(bool message) const override { return message ? m_message : CVyString(); }
  void SetText(const CVyString& text, bool message) override
  {
    if (message) {
      m_message = text;
      events << QStringLiteral("text ") + text.toQString();
    }
  }
  void RefreshCoords(const OdGePoint3d&, bool, const OdGePoint3d*) override {}
  QWidget* GetVyWidget() override
  {
    if (!m_widget)
      m_widget = std::make_unique<QWidget>();
    return m_widget.get();
  }
  WId GetWindowHandle() const override { return 0; }
  QWidget* GetSubControl(SubElementId) const override { return nullptr; }

  QStringList events;

private:
  CVyString m_message;
  std::unique_ptr<QWidget> m_widget;
};

class FakeMainFrame : public CVyMainFrame
{
public:
  explicit FakeMainFrame(CVyStatusBar* statusBar) : m_statusBar(statusBar) {}

  CVyStatusBar* GetStatusBar() override { return m_statusBar; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  WId GetWindowHandle() const override { return 0; }
  QWidget* GetVyWidget() override { return &m_window; }
  QWidget* GetWorkspace() override { return nullptr; }
  QWidget* GetCommandLine() override { return nullptr; }
  WId GetCommandLineWindowHandle() override { return 0; }
  WId GetCommandHistoryWindowHandle() override { return 0; }
  QScrollBar* GetHorizontalScroller() override { return nullptr; }
  QScrollBar* GetVerticalScroller() override { return nullptr; }
  CVyString GetInput() const override { return CVyString(); }
  void SetInput(const CVyString&) override {}
  void ShowPropertiesWindow(bool) override {}
  void ShowCommandWindow(bool) override {}
  void ShowMatrixToolbarWindow(bool) override {}
  bool IsTextWindowVisible() const override { return false; }
  void ClearCommandWindow() override {}
  void ShowTextWindow(bool) override {}
  CVyUIDockWidget* AddDockableWidget(CVyUIBaseView*, int, int, const CVyString&, const CVyString&, int, int, int, int,
                                     int, int, bool, bool, bool, const CVyString&) override
  {
    return nullptr;
  }
  QWidget* AddDockableWidget(QWidget*, int, int, const CVyString&, const CVyString&, int, int, int, int, int, int, bool,
                             bool, bool, const CVyString&) override
  {
    return nullptr;
  }
  bool RemoveDockableWidget(CVyUIDockWidget*) override { return false; }
  bool RemoveDockableWidget(QWidget*) override { return false; }
  int GetCommandWindowInfo(CVyCommandWindowInfo&) const override { return 5100; }
  void hideApplicationWindows(bool) override {}
  void SetTitleSuffix(const CVyString&) override {}
  CVyToolBars* GetToolBars() override { return nullptr; }

private:
  CVyStatusBar* m_statusBar;
  QWidget m_window;
};

// The hub as far as the SDK services, the security service and the progress meter ask it:
// the main frame, the host services (present or not), the code page and the command window.
class FakeHub : public CVySystemServices
{
public:
  CVyMainFrame* mainFrame = nullptr;
  OdDbHostAppServices* hostServices = oddbDefaultHostAppServices();
  OdCodePageId codePage = CP_ANSI_1252;
  QStringList writtenLines;

  bool GetPassword(const CVyString&, bool, OdString&) const override { return false; }
  void AuditPrintReport(OdDbAuditInfo*, const CVyString&) const override {}
  CVyString FindFile(const CVyString&, bool, OdDbDatabase*, int) override { return CVyString(); }
  bool IsValidFileName(const CVyString&) override { return true; }
  void Write(const CVyString& text, CVyDocument*) override { writtenLines << text.toQString(); }
  void WriteLine(const CVyString& text, CVyDocument*, bool) override { writtenLines << text.toQString(); }
  CVyMainFrame* GetMainFrame() override { return mainFrame; }
  int MessageBox(const CVyString&, const CVyString&, unsigned int) override { return 1; }
  CVyDocumentManager* GetVyDocumentManager() override { return nullptr; }
  OdDbHostAppServices* GetHostAppServices() override { return hostServices; }
  OdRxSystemServices* GetSystemServices() override { return nullptr; }
  OdResBufPtr SendStringToExecute(const CVyString&, const CVyExpressionParserData*) override { return OdResBufPtr(); }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int, ...) override { return OdResBufPtr(); }
  OdResBufPtr SendStringToExecuteV(const CVyExpressionParserData*, int, va_list) override { return OdResBufPtr(); }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr&) override { return OdResBufPtr(); }
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData*, const OdResBufPtr&) override
  {
    return OdResBufPtr();
  }
  void QueueExpr(const CVyExpressionParserData*, const OdResBufPtr&) override {}
  void QueueExpr(const CVyExpressionParserData*, int, ...) override {}
  CVyRasterImage* CreateRasterImage() override { return nullptr; }
  CVyProfileManager* GetVyProfileManager() override { return nullptr; }
  CVyApplications* GetVyApplications() override { return nullptr; }
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString*, int, CVyUserIOFileNameTypes::_FileNameType,
                 const CVyString&, const CVyString&, const CVyString&, const CVyString&, int*, CVyString*,
                 CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**) override
  {
    return -5002;
  }
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, std::vector<CVyString>*, int,
                 CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&, const CVyString&,
                 const CVyString&, int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**) override
  {
    return -5002;
  }
  CVyUI* GetVyUI() override { return nullptr; }
  void Help(const CVyString&) override {}
  void ExitApplication(int) override {}
  bool IsApplicationExiting() const override { return false; }
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override { return nullptr; }
  void GetInitialDirPath(InitialDir, CVyString&, const CVyFileData*) const override {}
  void SetInitialDirPath(InitialDir, const CVyString&) override {}
  bool userBreak() override { return false; }
  void SetUserBreak(bool) override {}
  OdCodePageId GetSystemCodepage() const override { return codePage; }
  void SetSystemCodepage(OdCodePageId value) override { codePage = value; }
  bool GetVersion(int*, int*, int*, int*) const override { return false; }
  CVyString GetVersion() const override { return CVyString(); }
  void DisableUI(bool, bool, bool, bool) override {}
  CVyAPI* GetVyAPI(CVyDocument*) override { return nullptr; }
  CVyUIStyle::UIStyle GetRibbonTheme() const override { return CVyUIStyle::UIStyle(); }
  void SetRibbonTheme(CVyUIStyle::UIStyle) override {}
  void AddOutputDevice(CVyOutputDevice*) override {}
  void RemoveOutputDevice(CVyOutputDevice*) override {}
  void OnIdle() override {}
};

// Registers a fake hub with the kernel for its lifetime.
class HubScope
{
public:
  explicit HubScope(CVySystemServices* hub) { SetVySystemServices(hub); }
  ~HubScope() { SetVySystemServices(nullptr); }
  HubScope(const HubScope&) = delete;
  HubScope& operator=(const HubScope&) = delete;
};
} // namespace sdksvc
