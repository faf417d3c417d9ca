#pragma once

// Recording doubles of the kernel's services hub and of the main window and status bar it hands
// out, for code that reaches them through the kernel's accessors.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"

namespace noru::test
{
// Records what the progress meter and the message line were given.
class FakeStatusBar : public CVyStatusBar
{
public:
  void StartProgressor(const CVyString& text) override;
  void StopProgressor() override;
  void MeterProgress(double percent) override;
  CVyString GetText(bool message) const override;
  void SetText(const CVyString& text, bool message) override;
  void RefreshCoords(const OdGePoint3d&, bool, const OdGePoint3d*) override;
  QWidget* GetVyWidget() override;
  WId GetWindowHandle() const override;
  QWidget* GetSubControl(SubElementId) const override;

  // "start TEXT", "stop", "meter PERCENT" and "text TEXT" (message line only), in order.
  QStringList events;

private:
  CVyString m_message;
  std::unique_ptr<QWidget> m_widget;
};

// A main window that is a plain widget, with the status bar it was given (or none).
class FakeMainFrame : public CVyMainFrame
{
public:
  explicit FakeMainFrame(CVyStatusBar* statusBar = nullptr);

  CVyStatusBar* GetStatusBar() override;
  QMenuBar* GetMenuBar() override;
  WId GetWindowHandle() const override;
  QWidget* GetVyWidget() override;
  QWidget* GetWorkspace() override;
  QWidget* GetCommandLine() override;
  WId GetCommandLineWindowHandle() override;
  WId GetCommandHistoryWindowHandle() override;
  QScrollBar* GetHorizontalScroller() override;
  QScrollBar* GetVerticalScroller() override;
  CVyString GetInput() const override;
  void SetInput(const CVyString&) override;
  void ShowPropertiesWindow(bool) override;
  void ShowCommandWindow(bool) override;
  void ShowMatrixToolbarWindow(bool) override;
  bool IsTextWindowVisible() const override;
  void ClearCommandWindow() override;
  void ShowTextWindow(bool) override;
  CVyUIDockWidget* AddDockableWidget(CVyUIBaseView*, int, int, const CVyString&, const CVyString&, int, int,
                                     int, int, int, int, bool, bool, bool, const CVyString&) override;
  QWidget* AddDockableWidget(QWidget*, int, int, const CVyString&, const CVyString&, int, int, int, int, int,
                             int, bool, bool, bool, const CVyString&) override;
  bool RemoveDockableWidget(CVyUIDockWidget*) override;
  bool RemoveDockableWidget(QWidget*) override;
  int GetCommandWindowInfo(CVyCommandWindowInfo&) const override;
  void hideApplicationWindows(bool) override;
  void SetTitleSuffix(const CVyString&) override;
  CVyToolBars* GetToolBars() override;

  // The main window itself, as GetVyWidget answers it.
  QWidget widget;

private:
  CVyStatusBar* m_statusBar;
};

// The hub as far as the kernel's users ask it: the main frame and host services it was given,
// the files it was told about, its code page, and a record of command output and message boxes.
// Every other service answers nothing.
class FakeSystemServices : public CVySystemServices
{
public:
  FakeSystemServices();

  CVyMainFrame* mainFrame = nullptr;
  // The SDK's default host services unless a test gives its own (or none).
  OdDbHostAppServices* hostServices;
  OdCodePageId codePage = CP_ANSI_1252;
  // What FindFile finds: the name as asked, and the full path it answers.
  std::map<std::wstring, CVyString> files;
  std::vector<CVyString> findCalls;
  // "caption|text|flags" of every message box; each is answered with OK (1).
  QStringList messages;
  // The texts given to Write and WriteLine.
  QStringList writtenLines;
  // What GetVyProfileManager answers; none unless a test gives one.
  CVyProfileManager* profileManager = nullptr;
  // The texts given to SendStringToExecute as typed command lines.
  QStringList sentStrings;

  bool GetPassword(const CVyString&, bool, OdString&) const override;
  void AuditPrintReport(OdDbAuditInfo*, const CVyString&) const override;
  CVyString FindFile(const CVyString& name, bool, OdDbDatabase*, int) override;
  bool IsValidFileName(const CVyString&) override;
  void Write(const CVyString& text, CVyDocument*) override;
  void WriteLine(const CVyString& text, CVyDocument*, bool) override;
  CVyMainFrame* GetMainFrame() override;
  int MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags) override;
  CVyDocumentManager* GetVyDocumentManager() override;
  OdDbHostAppServices* GetHostAppServices() override;
  OdRxSystemServices* GetSystemServices() override;
  OdResBufPtr SendStringToExecute(const CVyString&, const CVyExpressionParserData*) override;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int, ...) override;
  OdResBufPtr SendStringToExecuteV(const CVyExpressionParserData*, int, va_list) override;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr&) override;
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData*, const OdResBufPtr&) override;
  void QueueExpr(const CVyExpressionParserData*, const OdResBufPtr&) override;
  void QueueExpr(const CVyExpressionParserData*, int, ...) override;
  CVyRasterImage* CreateRasterImage() override;
  CVyProfileManager* GetVyProfileManager() override;
  CVyApplications* GetVyApplications() override;
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString*, int,
                 CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&, const CVyString&,
                 const CVyString&, int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags,
                 OdCodePageId**) override;
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, std::vector<CVyString>*, int,
                 CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&, const CVyString&,
                 const CVyString&, int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags,
                 OdCodePageId**) override;
  CVyUI* GetVyUI() override;
  void Help(const CVyString&) override;
  void ExitApplication(int) override;
  bool IsApplicationExiting() const override;
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override;
  void GetInitialDirPath(InitialDir, CVyString&, const CVyFileData*) const override;
  void SetInitialDirPath(InitialDir, const CVyString&) override;
  bool userBreak() override;
  void SetUserBreak(bool) override;
  OdCodePageId GetSystemCodepage() const override;
  void SetSystemCodepage(OdCodePageId value) override;
  bool GetVersion(int*, int*, int*, int*) const override;
  CVyString GetVersion() const override;
  void DisableUI(bool, bool, bool, bool) override;
  CVyAPI* GetVyAPI(CVyDocument*) override;
  CVyUIStyle::UIStyle GetRibbonTheme() const override;
  void SetRibbonTheme(CVyUIStyle::UIStyle) override;
  void AddOutputDevice(CVyOutputDevice*) override;
  void RemoveOutputDevice(CVyOutputDevice*) override;
  void OnIdle() override;
};

// Registers a hub with the kernel for its lifetime.
class SystemServicesScope
{
public:
  explicit SystemServicesScope(CVySystemServices* hub);
  ~SystemServicesScope();
  SystemServicesScope(const SystemServicesScope&) = delete;
  SystemServicesScope& operator=(const SystemServicesScope&) = delete;
};
} // namespace noru::test
