// The main window's event handler: the program's own events, the render lock that holds repaints
// back while printing renders, the files queued behind a modal window, second-start messages and
// file drops.
#include "mainwindow/cvymainwindowimpl.h"

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QUrl>

#include "cvyaccessors.h"
#include "cvysecurity.h"
#include "cvyapplications.h"
#include "cvycommandcontext.h"
#include "cvycloudstorageprotocolhandler.h"
#include "cvycustomevent.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyeventprocessor.h"
#include "cvyglprintcontextbase.h"
#include "cvypropertieswindow.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvysystemservices.h"
#include "cvytableeditor.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "services/cvystartupswitches.h"
#include "startup/cvyapplication.h"
#include "startup/vycustomevents.h"
#include "cvymainwindowhelpers.h"
#include "mainwindow/cvydocumentwindowimpl.h"

// The close a document is asked with is counted by the event class, which knows it by value.
static_assert(VyCustomEvents::CloseDocument == CVyCustomEvent::kCloseDocument);

namespace
{

CVyDocumentManager* DocumentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// Opens the file as a drawing opened from the desktop (a drop, a second start, a queued file).
void OpenFromDesktop(const QString& path)
{
  CVyDocumentManager* manager = DocumentManager();
  if (!manager)
    return;
  // A LISP file or a script is not a drawing: it goes to the active drawing as a drop onto its
  // window does, and is loaded or refused there with its message.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("lsp") || suffix == QLatin1String("scr") || suffix == QLatin1String("mcr")) {
    CVyDocument* active = manager->GetActiveDocument();
    if (auto* window =
          active ? dynamic_cast<CVyDocumentWindowImpl*>(active->GetVyDocumentWindow()) : nullptr) {
      window->InsertBlock(path);
      return;
    }
  }
  VyOpenDocumentArgs args;
  args.mode = 32;
  manager->OpenDocument(CVyString(path), nullptr, reinterpret_cast<unsigned long>(&args), OdString());
}

bool IsDocumentOpen(const QString& path)
{
  CVyDocumentManager* manager = DocumentManager();
  if (!manager)
    return false;
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (it.isNull())
    return false;
  const QString wanted = QFileInfo(path).absoluteFilePath();
  for (it->Start(); !it->Done(); it->Step()) {
    CVyDocument* document = it->Document();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    if (database &&
        QFileInfo(QString::fromStdWString(database->getFilename().str())).absoluteFilePath() == wanted)
      return true;
  }
  return false;
}

// Holds one unit of the print context's semaphore for one event dispatch.
class CVyMTRenderLock
{
public:
  explicit CVyMTRenderLock(bool armed) : m_armed(armed) {}
  ~CVyMTRenderLock()
  {
    if (m_semaphore)
      m_semaphore->release(m_count);
  }
  CVyMTRenderLock(const CVyMTRenderLock&) = delete;
  CVyMTRenderLock& operator=(const CVyMTRenderLock&) = delete;

  // False when the event must wait: a deferred update then brings it back.
  bool Lock(QWidget* mainWindow)
  {
    if (!m_armed)
      return true;
    if (!CVyEventHelperInfo::Get()->IsPaintEvent() && CVyGLPrintContextBase::m_angleSemaphore.tryAcquire(1)) {
      if (m_semaphore)
        m_semaphore->release(m_count);
      m_semaphore = &CVyGLPrintContextBase::m_angleSemaphore;
      m_count = 1;
      return true;
    }
    // Whatever the cause, the update is owed: without the deferred one the window would keep
    // the old picture until something else repaints it.
    QCoreApplication::postEvent(mainWindow,
                                new QEvent(VyCustomEvents::qtType(VyCustomEvents::DeferredUIUpdate)));
    m_armed = false;
    return false;
  }

private:
  bool m_armed;
  QSemaphore* m_semaphore = nullptr;
  int m_count = 0;
};
} // namespace

// A table being edited in the active drawing is left before something else takes over.
void CVyMainWindowImpl::CancelTableEdit()
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVySystemServices* hub = GetVySystemServices();
  if (hub && active && CVyTableEditor::IsInTableEdit(active))
    hub->SendStringToExecute(CVyString(L"^C^C"), nullptr);
}

bool CVyMainWindowImpl::DefaultProcessing(QEvent* event)
{
  bool armed = false;
  if (event->type() == QEvent::UpdateRequest) {
    CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate();
    armed = !gate || !gate->CanUseMultithreadedRendering();
  }
  CVyMTRenderLock lock(armed);
  if (!lock.Lock(this))
    return true;
  return QMainWindow::event(event);
}

bool CVyMainWindowImpl::event(QEvent* event)
{
  switch (static_cast<int>(event->type())) {
  case QEvent::MouseButtonPress: {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && isSeparator(mouse->pos()))
      m_separatorMoving = true;
    break;
  }
  case QEvent::MouseButtonRelease:
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      if (layout())
        layout()->update();
      m_separatorMoving = false;
    }
    break;
  case QEvent::WindowBlocked:
    m_windowBlocked = true;
    VyMainWindow::ForEachEditorReactor([](CVyEditorReactor* reactor) { reactor->mainFrameBlocked(); });
    break;
  case QEvent::WindowUnblocked:
    m_windowBlocked = false;
    VyMainWindow::ForEachEditorReactor([](CVyEditorReactor* reactor) { reactor->mainFrameUnblocked(); });
    QCoreApplication::postEvent(this,
                                new QEvent(VyCustomEvents::qtType(VyCustomEvents::OpenQueuedDocuments)));
    break;
  case QEvent::WindowStateChange: {
    const Qt::WindowStates states = windowState();
    VyMainWindow::ForEachEditorReactor(
      [states](CVyEditorReactor* reactor) { reactor->mainFrameStateChanged(true, states); });
    break;
  }
  case QEvent::ContextMenu:
    // Only a menu asked for over the window's own frame is offered.
    if (!frameGeometry().contains(static_cast<QContextMenuEvent*>(event)->globalPos())) {
      event->accept();
      return true;
    }
    break;
  case QEvent::StatusTip:
    // No status bar in this window yet: the tip has nowhere to go.
    event->ignore();
    return true;
  default:
    HandleCustomEvent(event);
    break;
  }
  return DefaultProcessing(event);
}

// A module named with "ld" that did not load is named on the command line; a batch run, which
// nobody watches, also says so on standard error and ends with a failure.
void CVyMainWindowImpl::ReportFailedStartupLoad(const QString& name, bool batch)
{
  VyReportApplicationLoadFailure(VyApplicationLoadFailure(name), batch);
}

bool CVyMainWindowImpl::HandleCustomEvent(QEvent* event)
{
  auto* custom = dynamic_cast<CVyCustomEvent*>(event);
  switch (static_cast<int>(event->type())) {
  case VyCustomEvents::PropertiesForcedUpdate:
    if (m_propertiesWindow)
      m_propertiesWindow->ForcedUpdate();
    return true;
  case VyCustomEvents::OpenFiles:
    if (custom) {
      std::unique_ptr<QStringList> files(static_cast<QStringList*>(custom->GetData()));
      custom->SetData(nullptr);
      if (files)
        OpenFiles(*files);
    }
    return true;
  case VyCustomEvents::Startup: {
    CVyApplication* application = GetApp();
    // Asked before the first drawing's start-up takes the script.
    const bool batch = application && !application->GetStartupSwitches().GetScriptAsGiven().isEmpty() &&
                       !CVyTestUtils::IsGUIEnabled();
    CVySystemServices* hub = GetVySystemServices();
    CVyApplications* applications = hub ? hub->GetVyApplications() : nullptr;
    // The start-up modules load before the drawings of the command line are read, so that the
    // drawings are read with the classes the user asked for; files that run in a drawing (LISP)
    // wait for the first one.
    std::vector<QString> inDrawing;
    if (application) {
      for (const CVyString& value : application->GetStartupSwitches().GetStartupLoadModules())
        for (const QString& part : value.toQString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
          if (!VyMainWindow::IsStartupModule(part))
            inDrawing.push_back(part);
          else if (applications && !applications->LoadApplication(nullptr, CVyString(part)))
            ReportFailedStartupLoad(part, batch);
        }
      application->Startup(application->GetStartupSwitches().GetDrawingFiles());
    }
    CVyDocumentManager* manager = DocumentManager();
    CVyDocument* first = nullptr;
    if (manager) {
      CVyDocumentIteratorPtr it = manager->NewIterator();
      if (!it.isNull()) {
        it->Start();
        first = it->Done() ? nullptr : it->Document();
      }
    }
    // The modules run in the first drawing: LISP in them works on the active document.
    if (first && manager && !manager->GetActiveDocument() && !inDrawing.empty())
      manager->SetActiveDocument(first);
    if (applications)
      for (const QString& part : inDrawing)
        if (!applications->LoadApplication(first, CVyString(part)))
          ReportFailedStartupLoad(part, batch);
    return true;
  }
  case VyCustomEvents::ReleaseDocumentReference:
    // A worker thread's reference to a document is dropped here, on the main thread.
    if (custom) {
      delete static_cast<CVyDocumentPtr*>(custom->GetData());
      custom->SetData(nullptr);
    }
    return true;
  case VyCustomEvents::CloseDocument:
    if (custom && custom->GetDocument()) {
      CVyQtEventHelper scope(event);
      if (CVyDocumentManager* manager = DocumentManager())
        manager->CloseDocument(custom->GetDocument());
    }
    return true;
  case VyCustomEvents::DeferredUIUpdate:
    emit deferredUpdateRequested();
    return true;
  case VyCustomEvents::OpenQueuedDocuments: {
    CVyDocument* active = ACTIVE_DOCUMENT();
    if (!active || VyMainWindow::IsQuiescent(active))
      OpenQueuedDocuments();
    return true;
  }
  case VyCustomEvents::Message:
    if (custom) {
      std::unique_ptr<QString> text(static_cast<QString*>(custom->GetData()));
      custom->SetData(nullptr);
      CVyApplication* application = GetApp();
      const bool quiet = application && (application->GetStartupSwitches().IsAutomation() ||
                                         application->GetStartupSwitches().IsHidden());
      CVySystemServices* hub = GetVySystemServices();
      if (text && hub && !quiet && !CVyEventHelperInfo::Get()->IsInsideCOM())
        hub->MessageBox(CVyString(*text), CVyString(ProgramName()), 0x40);
    }
    return true;
  case VyCustomEvents::CloudRequest:
    if (CVyCloudStorageProtocolHandler* handler = GetVyCloudStorageProtocolHandler())
      handler->Process();
    CancelTableEdit();
    return true;
  case VyCustomEvents::CloseOrQuitRequest: {
    CVyQtEventHelper scope(event);
    CloseOrQuit(custom ? custom->GetDocument() : nullptr);
    return true;
  }
  default:
    return false;
  }
}

void CVyMainWindowImpl::CloseOrQuit(CVyDocument* subject)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = DocumentManager();
  if (!hub)
    return;
  if (subject && manager && manager->GetDocumentCount() > 0) {
    // The answer of the close tells a refusal; the document may be gone once it is closed.
    if (!manager->CloseDocument(subject))
      return;
  }
  if (manager && manager->GetDocumentCount() > 0)
    hub->QueueExpr(nullptr, 5005, L"_EXIT", 5000);
  else
    hub->ExitApplication(0);
}

void CVyMainWindowImpl::OpenFiles(QStringList files)
{
  CVySystemServices* hub = GetVySystemServices();
  for (const QString& path : files) {
    if (m_windowBlocked) {
      m_queuedFiles.append(path);
      continue;
    }
    const CVyString found = hub ? hub->FindFile(CVyString(path), false, nullptr, 0) : CVyString(path);
    if (!path.isEmpty() && found.isEmpty()) {
      if (hub)
        hub->MessageBox(
          CVyString(QCoreApplication::translate("CVyStartupSwitches", "Cannot find drawing %1.").arg(path)),
          CVyString(QCoreApplication::translate("CVyStartupSwitches", "Error")), 0x10);
      continue;
    }
    CancelTableEdit();
    OpenFromDesktop(path);
  }
}

void CVyMainWindowImpl::OpenQueuedDocuments()
{
  while (!m_queuedFiles.isEmpty()) {
    const QString path = m_queuedFiles.takeFirst();
    if (!IsDocumentOpen(path))
      OpenFromDesktop(path);
  }
}

void CVyMainWindowImpl::handleMessage(const QStringList& arguments, bool& result)
{
  result = false;
  // The arguments as the second start got them, the program first; a value may still carry the
  // quotes of the sending shell.
  QStringList parts;
  for (QString part : arguments) {
    if (part.size() >= 2 && part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"')))
      part = part.mid(1, part.size() - 2);
    parts.append(part);
  }
  // Parsing a second start's switches must not move this instance's working folder.
  const QString workingFolder = CVyUtils::workingDirPath();
  int count = parts.size();
  CVyStartupSwitches switches(count, nullptr, parts);
  CVyUtils::setWorkingDirPath(workingFolder);

  CVySystemServices* hub = GetVySystemServices();
  const std::vector<CVyString>& drawings = switches.GetDrawingFiles();
  if (!drawings.empty() && !drawings.front().isEmpty()) {
    if (hub)
      hub->SendStringToExecute(nullptr, -5002, 5000);
    auto* files = new QStringList;
    for (const CVyString& drawing : drawings)
      files->append(drawing.toQString());
    QCoreApplication::postEvent(this,
                                new CVyCustomEvent(VyCustomEvents::OpenFiles, ACTIVE_DOCUMENT(), files));
  } else {
    // Only web addresses are handed on; the handler itself checks that they are the service's.
    const QUrl url(switches.GetCloudStorageUrl().toQString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    CVyCloudStorageProtocolHandler* handler = GetVyCloudStorageProtocolHandler();
    if (!handler || !url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
      return;
    if (hub)
      hub->SendStringToExecute(nullptr, -5002, 5000);
    if (!handler->SetUrl(url.toString()))
      return;
    QCoreApplication::postEvent(this, new CVyCustomEvent(VyCustomEvents::CloudRequest, ACTIVE_DOCUMENT()));
  }
  QCoreApplication::processEvents();
  result = true;
  const bool blocked = signalsBlocked();
  blockSignals(false);
  emit needToShow();
  blockSignals(blocked);
}

bool CVyMainWindowImpl::IsDroppableFile(const QString& path)
{
  static const QStringList suffixes = {QStringLiteral("dwg"), QStringLiteral("dxf"), QStringLiteral("lsp"),
                                       QStringLiteral("scr"), QStringLiteral("mcr"), QStringLiteral("dws")};
  const QFileInfo info(path);
  if (!info.isFile())
    return false;
  const QStringList parts = info.fileName().split(QLatin1Char('.'));
  return parts.size() > 1 && suffixes.contains(parts.last(), Qt::CaseInsensitive);
}

bool CVyMainWindowImpl::CheckForValidDDEvent(const QDropEvent* event) const
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVyCommandContext* context = active ? active->GetCommandContext() : nullptr;
  if (context && context->IsCommandActive())
    return false;
  const QMimeData* data = event->mimeData();
  if (!data)
    return false;
  for (const QUrl& url : data->urls())
    if (IsDroppableFile(url.toLocalFile()))
      return true;
  return false;
}

void CVyMainWindowImpl::dragEnterEvent(QDragEnterEvent* event)
{
  if (CheckForValidDDEvent(event)) {
    event->setDropAction(event->proposedAction());
    event->accept();
  }
}

void CVyMainWindowImpl::dragMoveEvent(QDragMoveEvent* event)
{
  if (CheckForValidDDEvent(event)) {
    event->setDropAction(event->proposedAction());
    event->accept();
  }
}

void CVyMainWindowImpl::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void CVyMainWindowImpl::dropEvent(QDropEvent* event)
{
  bool overDocument = false;
  for (QWidget* widget = childAt(event->pos()); widget && widget != this; widget = widget->parentWidget()) {
    if (CVyWorkspaceImpl::DocumentOfWindow(widget)) {
      overDocument = true;
      break;
    }
  }
  if (const QMimeData* data = event->mimeData()) {
    // Geometry dragged out of a drawing is the drawing's to take.
    if (data->hasText() && data->text().compare(QLatin1String("._DROPGEOMETRY"), Qt::CaseInsensitive) == 0) {
      event->ignore();
      return;
    }
    if (!overDocument) {
      // Only the files that qualified the drag are opened: a stray file of another kind among
      // them is not handed to the document manager.
      for (const QUrl& url : data->urls()) {
        const QString path = url.toLocalFile();
        if (IsDroppableFile(path))
          OpenFromDesktop(path);
      }
    }
  }
  event->setDropAction(event->proposedAction());
  event->accept();
}
