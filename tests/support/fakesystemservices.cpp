/*
 * Answers calls on the services hub, main window and status bar from public fields a test sets,
 * and appends the calls worth checking to lists the test reads afterwards. Code under test goes
 * from the hub through GetMainFrame to GetStatusBar, and either step can answer null. The other
 * overrides do nothing or give a fixed answer, so a caller finds the service absent. The status
 * bar, main frame, host services and profile manager are held as plain pointers and not deleted
 * here, so they must outlive their use. SystemServicesScope puts a hub in place for such calls and
 * clears it on leaving.
 */
#include "fakesystemservices.h"

#include "DbHostAppServices.h"

namespace noru::test
{
void FakeStatusBar::StartProgressor(const CVyString& text)
{
  events << QStringLiteral("start ") + text.toQString();
}
void FakeStatusBar::StopProgressor() { events << QStringLiteral("stop"); }
// The number is written in its short form: 50.0 is recorded as "meter 50" and 12.5 as "meter
// 12.5".
void FakeStatusBar::MeterProgress(double percent) { events << QStringLiteral("meter %1").arg(percent); }
CVyString FakeStatusBar::GetText(bool message) const { return message ? m_message : CVyString(); }
void FakeStatusBar::SetText(const CVyString& text, bool message)
{
  // Text for the other pane is dropped: it is neither recorded nor returned by GetText(false),
  // which stays empty.
  if (message) {
    m_message = text;
    events << QStringLiteral("text ") + text.toQString();
  }
}
void FakeStatusBar::RefreshCoords(const OdGePoint3d&, bool, const OdGePoint3d*) {}
QWidget* FakeStatusBar::GetVyWidget()
{
  // Made on the first request, because a QWidget needs a QApplication; a test that never asks for
  // the widget can use this status bar without one.
  if (!m_widget)
    m_widget = std::make_unique<QWidget>();
  // The status bar keeps ownership, and later calls give the same widget.
  return m_widget.get();
}
WId FakeStatusBar::GetWindowHandle() const { return 0; }
QWidget* FakeStatusBar::GetSubControl(SubElementId) const { return nullptr; }

FakeMainFrame::FakeMainFrame(CVyStatusBar* statusBar) : m_statusBar(statusBar) {}
CVyStatusBar* FakeMainFrame::GetStatusBar() { return m_statusBar; }
QMenuBar* FakeMainFrame::GetMenuBar() { return nullptr; }
WId FakeMainFrame::GetWindowHandle() const { return 0; }
// Points into the frame itself, so the pointer ends with the frame and must not be deleted.
QWidget* FakeMainFrame::GetVyWidget() { return &widget; }
QWidget* FakeMainFrame::GetWorkspace() { return nullptr; }
QWidget* FakeMainFrame::GetCommandLine() { return nullptr; }
WId FakeMainFrame::GetCommandLineWindowHandle() { return 0; }
WId FakeMainFrame::GetCommandHistoryWindowHandle() { return 0; }
QScrollBar* FakeMainFrame::GetHorizontalScroller() { return nullptr; }
QScrollBar* FakeMainFrame::GetVerticalScroller() { return nullptr; }
CVyString FakeMainFrame::GetInput() const { return CVyString(); }
void FakeMainFrame::SetInput(const CVyString&) {}
void FakeMainFrame::ShowPropertiesWindow(bool) {}
void FakeMainFrame::ShowCommandWindow(bool) {}
void FakeMainFrame::ShowMatrixToolbarWindow(bool) {}
bool FakeMainFrame::IsTextWindowVisible() const { return false; }
void FakeMainFrame::ClearCommandWindow() {}
void FakeMainFrame::ShowTextWindow(bool) {}
CVyUIDockWidget* FakeMainFrame::AddDockableWidget(CVyUIBaseView*, int, int, const CVyString&,
                                                  const CVyString&, int, int, int, int, int, int, bool, bool,
                                                  bool, const CVyString&)
{
  // The view passed in is neither kept nor deleted, so it stays with the caller.
  return nullptr;
}
QWidget* FakeMainFrame::AddDockableWidget(QWidget*, int, int, const CVyString&, const CVyString&, int, int,
                                          int, int, int, int, bool, bool, bool, const CVyString&)
{
  return nullptr;
}
bool FakeMainFrame::RemoveDockableWidget(CVyUIDockWidget*) { return false; }
bool FakeMainFrame::RemoveDockableWidget(QWidget*) { return false; }
// The info argument is not filled in, so the caller still holds the values it passed.
int FakeMainFrame::GetCommandWindowInfo(CVyCommandWindowInfo&) const { return 5100; }
void FakeMainFrame::hideApplicationWindows(bool) {}
void FakeMainFrame::SetTitleSuffix(const CVyString&) {}
CVyMainFrame::CVyToolBars* FakeMainFrame::GetToolBars() { return nullptr; }

FakeSystemServices::FakeSystemServices() : hostServices(oddbDefaultHostAppServices()) {}

bool FakeSystemServices::GetPassword(const CVyString&, bool, OdString&) const { return false; }
void FakeSystemServices::AuditPrintReport(OdDbAuditInfo*, const CVyString&) const {}
CVyString FakeSystemServices::FindFile(const CVyString& name, bool, OdDbDatabase*, int)
{
  // Recorded before the lookup, so names that are not found and repeated requests are listed too.
  findCalls.push_back(name);
  // The whole name must match, case included: an entry for "a.txt" does not answer "A.txt" or
  // "dir/a.txt".
  const auto it = files.find(name.str());
  return it == files.end() ? CVyString() : it->second;
}
bool FakeSystemServices::IsValidFileName(const CVyString&) { return true; }
// Adds one entry per call without joining pieces: Write("a") then Write("b") gives two entries,
// which look the same as two from WriteLine.
void FakeSystemServices::Write(const CVyString& text, CVyDocument*) { writtenLines << text.toQString(); }
void FakeSystemServices::WriteLine(const CVyString& text, CVyDocument*, bool)
{
  writtenLines << text.toQString();
}
CVyMainFrame* FakeSystemServices::GetMainFrame() { return mainFrame; }
int FakeSystemServices::MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags)
{
  // The flags are written in decimal: caption "Save", text "Replace?" and flags 4 give
  // "Save|Replace?|4".
  messages << caption.toQString() + QStringLiteral("|") + text.toQString() + QStringLiteral("|") +
                QString::number(flags);
  // The answer does not depend on the flags, so a caller's branches for other answers are not
  // reached through this double.
  return 1;
}
CVyDocumentManager* FakeSystemServices::GetVyDocumentManager() { return nullptr; }
OdDbHostAppServices* FakeSystemServices::GetHostAppServices() { return hostServices; }
OdRxSystemServices* FakeSystemServices::GetSystemServices() { return nullptr; }
OdResBufPtr FakeSystemServices::SendStringToExecute(const CVyString& text, const CVyExpressionParserData*)
{
  // The text is only recorded and nothing runs, so effects expected from the command do not
  // happen; the null result stands for no returned value.
  sentStrings << text.toQString();
  return OdResBufPtr();
}
// The overloads that take an argument list or a result buffer chain leave no record, so an empty
// sentStrings does not prove that nothing was sent.
OdResBufPtr FakeSystemServices::SendStringToExecute(const CVyExpressionParserData*, int, ...)
{
  return OdResBufPtr();
}
OdResBufPtr FakeSystemServices::SendStringToExecuteV(const CVyExpressionParserData*, int, va_list)
{
  return OdResBufPtr();
}
OdResBufPtr FakeSystemServices::SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr&)
{
  return OdResBufPtr();
}
OdResBufPtr FakeSystemServices::SendStringToExecute(CVyDocument*, const CVyExpressionParserData*,
                                                    const OdResBufPtr&)
{
  return OdResBufPtr();
}
void FakeSystemServices::QueueExpr(const CVyExpressionParserData*, const OdResBufPtr&) {}
void FakeSystemServices::QueueExpr(const CVyExpressionParserData*, int, ...) {}
CVyRasterImage* FakeSystemServices::CreateRasterImage() { return nullptr; }
CVyProfileManager* FakeSystemServices::GetVyProfileManager() { return profileManager; }
CVyApplications* FakeSystemServices::GetVyApplications() { return nullptr; }
// No dialog is shown: answered as the picker answers a call without a result.
int FakeSystemServices::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString*, int,
                                   CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&,
                                   const CVyString&, const CVyString&, int*, CVyString*,
                                   CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**)
{
  // No output pointer is written, so a caller has to check this result before reading a file name
  // or filter index.
  return -5001;
}
int FakeSystemServices::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, std::vector<CVyString>*, int,
                                   CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&,
                                   const CVyString&, const CVyString&, int*, CVyString*,
                                   CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**)
{
  // The list of names stays as the caller passed it, not emptied.
  return -5001;
}
CVyUI* FakeSystemServices::GetVyUI() { return nullptr; }
void FakeSystemServices::Help(const CVyString&) {}
void FakeSystemServices::ExitApplication(int) {}
bool FakeSystemServices::IsApplicationExiting() const { return false; }
CVyNetworkAccessManager* FakeSystemServices::GetVyNetworkAccessManager() { return nullptr; }
// The path argument keeps its earlier value, since nothing is assigned to it.
void FakeSystemServices::GetInitialDirPath(InitialDir, CVyString&, const CVyFileData*) const {}
void FakeSystemServices::SetInitialDirPath(InitialDir, const CVyString&) {}
// Stays false even after SetUserBreak(true), so a loop that polls it runs to its end.
bool FakeSystemServices::userBreak() { return false; }
void FakeSystemServices::SetUserBreak(bool) {}
OdCodePageId FakeSystemServices::GetSystemCodepage() const { return codePage; }
// Writes the same public field a test can set, so the next GetSystemCodepage answers the new
// value.
void FakeSystemServices::SetSystemCodepage(OdCodePageId value) { codePage = value; }
// The four version numbers are not written; false is the only sign of that.
bool FakeSystemServices::GetVersion(int*, int*, int*, int*) const { return false; }
CVyString FakeSystemServices::GetVersion() const { return CVyString(); }
void FakeSystemServices::DisableUI(bool, bool, bool, bool) {}
CVyAPI* FakeSystemServices::GetVyAPI(CVyDocument*) { return nullptr; }
CVyUIStyle::UIStyle FakeSystemServices::GetRibbonTheme() const { return CVyUIStyle::UIStyle(); }
void FakeSystemServices::SetRibbonTheme(CVyUIStyle::UIStyle) {}
void FakeSystemServices::AddOutputDevice(CVyOutputDevice*) {}
void FakeSystemServices::RemoveOutputDevice(CVyOutputDevice*) {}
void FakeSystemServices::OnIdle() {}

// The hub is not owned: declare it before the scope, so that it is destroyed after the scope has
// cleared it.
SystemServicesScope::SystemServicesScope(CVySystemServices* hub) { SetVySystemServices(hub); }
// Leaves no hub registered instead of restoring an earlier one, so scopes must not be nested: when
// an inner one ends, the outer one's hub is gone too.
SystemServicesScope::~SystemServicesScope() { SetVySystemServices(nullptr); }
} // namespace noru::test
