/*
 * Holds the document windows as MDI subwindows below a strip of drawing tabs, and turns keys and
 * clicks into document commands. The area filters the whole application's events as well as those
 * of each subwindow it adds; eventFilter sends subwindow events to FilterSubWindow and key events
 * for other objects to FilterKey. Neither switches or closes a document directly: they send a
 * command string through the system services, and only while the active document is quiescent and
 * outside a modeless operation. Removing a window frees its frame but leaves the document window
 * alive.
 */
#include "mainwindow/cvyworkspaceimpl.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "cvymainwindowhelpers.h"

namespace
{
const char* const kSavedState = "VY-SAVED-WINDOW-STATE";
} // namespace

CVyWorkspaceImpl::CVyWorkspaceImpl(QWidget* parent) : QMdiArea(parent)
{
  setActivationOrder(QMdiArea::CreationOrder);
  setViewMode(QMdiArea::SubWindowView);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  setMinimumSize(0, 0);
  // The document keys are taken wherever the focus is.
  if (qApp)
    qApp->installEventFilter(this);
  m_drawingTabs = new CVyDrawingTabCtrl(this);
  SwitchDrawingTabVisibility();
}

void CVyWorkspaceImpl::SwitchDrawingTabVisibility()
{
  if (!m_drawingTabs)
    return;
  const bool shown = VyMainWindow::FileTabState() != 0;
  m_drawingTabs->setVisible(shown);
  // The tab strip is a child of the area, not of its viewport, so the top margin keeps the
  // subwindows from lying under it. No layout manages the strip, which is why resizeEvent sets its
  // width again.
  setViewportMargins(0, shown ? m_drawingTabs->height() : 0, 0, 0);
  m_drawingTabs->setGeometry(0, 0, width(), m_drawingTabs->height());
}

void CVyWorkspaceImpl::resizeEvent(QResizeEvent* event)
{
  QMdiArea::resizeEvent(event);
  if (m_drawingTabs)
    m_drawingTabs->setGeometry(0, 0, width(), m_drawingTabs->height());
}

CVyWorkspaceImpl::~CVyWorkspaceImpl()
{
  // qApp is null once the application object is gone, so a late destruction must not use it.
  if (qApp)
    qApp->removeEventFilter(this);
}

QWidget* CVyWorkspaceImpl::AddWindow(QWidget* documentWindow)
{
  QMdiSubWindow* subWindow = addSubWindow(documentWindow);
  subWindow->setAttribute(Qt::WA_DeleteOnClose);
  CVySystemServices* hub = GetVySystemServices();
  if (hub && hub->GetRibbonTheme() != 0)
    subWindow->setProperty("VY-IGNORE-DEFAULT-STYLE", true);
  subWindow->installEventFilter(this);
  if (QMenu* menu = subWindow->systemMenu()) {
    // Qt's own translation context is used, so the text matches the menu entry in whatever
    // language is installed.
    const QString stayOnTop = QMdiSubWindow::tr("Stay on &Top");
    for (QAction* action : menu->actions()) {
      if (action->text() == stayOnTop) {
        menu->removeAction(action);
        break;
      }
    }
  }
  return subWindow;
}

QMdiSubWindow* CVyWorkspaceImpl::FindSubWindow(const QWidget* documentWindow) const
{
  for (QMdiSubWindow* subWindow : subWindowList())
    if (subWindow->widget() == documentWindow)
      return subWindow;
  return nullptr;
}

void CVyWorkspaceImpl::RemoveWindow(QWidget* documentWindow)
{
  QMdiSubWindow* active = activeSubWindow();
  // Read before the removal, since another subwindow may be active afterwards; that one is then
  // maximized in its turn, so the workspace keeps its maximized look.
  const bool wasMaximized = active && active->isMaximized();
  QMdiSubWindow* subWindow = FindSubWindow(documentWindow);
  if (!subWindow)
    return;
  blockSignals(true);
  // Given the inner widget, Qt only detaches it and leaves the empty subwindow in the area, so the
  // frame must be closed separately. Closing it first would take the document window along.
  // Signals are blocked so that listeners of the area hear nothing of this step.
  removeSubWindow(documentWindow);
  blockSignals(false);
  subWindow->close();
  // The pointer is still valid here because Qt defers the deletion on close. This call also covers
  // a close that was refused, and asking twice for the same object is allowed.
  subWindow->deleteLater();
  if (wasMaximized && activeSubWindow())
    activeSubWindow()->showMaximized();
}

// Walks all open documents and compares window pointers. Null when there is no manager, no
// iterator or no match, so callers must test the result.
CVyDocument* CVyWorkspaceImpl::DocumentOfWindow(const QWidget* documentWindow)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!manager || !documentWindow)
    return nullptr;
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (it.isNull())
    return nullptr;
  for (it->Start(); !it->Done(); it->Step()) {
    CVyDocument* document = it->Document();
    if (document && document->GetVyDocumentWindow() == documentWindow)
      return document;
  }
  return nullptr;
}

void CVyWorkspaceImpl::SendActivation(unsigned short number)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  // The number travels as text, 3 as "3". The named string has to outlive the call below, which
  // gets a pointer into it.
  const std::wstring text = QString::asprintf("%i", static_cast<int>(number)).toStdWString();
  hub->SendStringToExecute(&data, -5002, -5002, 5005, L"_SETACTIVEDOCUMENT", 5005, L"_NU", 5005, text.c_str(),
                           5000);
}

void CVyWorkspaceImpl::SendClose()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  hub->SendStringToExecute(&data, -5002, -5002, 5005, L"_CLOSE", 5000);
}

bool CVyWorkspaceImpl::eventFilter(QObject* watched, QEvent* event)
{
  if (auto* subWindow = qobject_cast<QMdiSubWindow*>(watched)) {
    // Subwindows of another MDI area also pass through the application-wide filter and are left
    // alone here.
    if (subWindow->mdiArea() == this && FilterSubWindow(subWindow, event))
      return true;
  } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    if (FilterKey(static_cast<QKeyEvent*>(event)))
      return true;
  }
  return QMdiArea::eventFilter(watched, event);
}

bool CVyWorkspaceImpl::FilterSubWindow(QMdiSubWindow* subWindow, QEvent* event)
{
  if (event->type() == QEvent::WindowStateChange) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const Qt::WindowStates before = change->oldState();
    const Qt::WindowStates now = subWindow->windowState();
    if (!change->isOverride() && before != now) {
      // A drawing that was maximized before it was minimized comes back maximized.
      if ((before & Qt::WindowMinimized) && (now == Qt::WindowNoState || now == Qt::WindowActive)) {
        const QVariant saved = subWindow->property(kSavedState);
        if (saved.isValid())
          subWindow->setWindowState(static_cast<Qt::WindowStates>(saved.toInt()));
      }
      // The state before minimizing is kept on the subwindow itself. A maximized window stores 2,
      // and when it returns from minimized to normal the branch above reads that 2 and maximizes
      // it again. A window that was normal stores 0 and stays normal.
      if (now & Qt::WindowMinimized)
        subWindow->setProperty(kSavedState, static_cast<int>(before));
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress && !subWindow->isEnabled()) {
    CVyDocument* active = ACTIVE_DOCUMENT();
    if (active && VyMainWindow::IsQuiescent(active) && !active->IsInsideModelessOperation()) {
      auto* press = static_cast<QMouseEvent*>(event);
      // Enabling comes first, because a disabled widget takes neither focus nor mouse input. The
      // move event then tells the subwindow where the pointer is before the press arrives, which
      // it still does since the filter returns false.
      subWindow->setEnabled(true);
      subWindow->setFocus(Qt::OtherFocusReason);
      QMouseEvent move(QEvent::MouseMove, press->localPos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(subWindow, &move);
      if (CVyDocument* document = DocumentOfWindow(subWindow->widget()))
        SendActivation(static_cast<unsigned short>(document->GetVyNumber()));
    }
  }
  return false;
}

// Returns true for Control with Tab, Backtab or W, which then reach no other widget, even when the
// document is busy and no command is sent. Without an active document the keys pass on.
bool CVyWorkspaceImpl::FilterKey(QKeyEvent* event)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  // The Control key takes the place of the Mac's Command-side Control shortcuts.
  if (!active || !(event->modifiers() & Qt::ControlModifier))
    return false;
  const int key = event->key();
  if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_W)
    return false;
  // One command per keystroke: the release of a handled key is only consumed.
  if (event->type() == QEvent::KeyRelease) {
    event->accept();
    return true;
  }
  const bool idle = VyMainWindow::IsQuiescent(active) && !active->IsInsideModelessOperation() &&
                    !QApplication::activeModalWidget();
  if (key == Qt::Key_W) {
    if (VyMainWindow::IsQuiescent(active) && !active->IsInsideModelessOperation())
      SendClose();
  } else if (idle) {
    // Shift+Tab normally arrives as Backtab, so both forms mean the previous document and only a
    // plain Control+Tab means the next.
    const bool next = !(event->modifiers() & Qt::ShiftModifier) && key == Qt::Key_Tab;
    SendActivation(CVyDocumentWindowManager::GetDocNumberToActivate(next));
  }
  event->accept();
  return true;
}
