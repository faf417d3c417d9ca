/*
 * Keeps the document windows in one of two ways, fixed at construction: as sub-windows of an MDI
 * workspace, or in top-level mode each in a QMainWindow of its own. In top-level mode this class
 * itself tracks the windows, their activation order with the latest last, the active one and the
 * last size. Its event filter there turns Ctrl+Tab, Ctrl+F4, closing and activation into requests
 * about documents. A window counts as active only once SetActiveSubWindow has been called for it,
 * so a receiver of subWindowActivated has to lead back there.
 */
#include "mainwindow/cvydocumentwindowmanager.h"

#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "cvymainwindowhelpers.h"

CVyDocumentWindowManager::CVyDocumentWindowManager(QMainWindow* mainWindow, bool topLevelMode)
  : QObject(mainWindow), m_mainWindow(mainWindow), m_topLevelMode(topLevelMode)
{
  // Top-level mode creates no workspace, so the methods below use m_workspace only after testing
  // the mode or the pointer.
  if (!m_topLevelMode) {
    m_workspace = new CVyWorkspaceImpl(mainWindow);
    if (mainWindow)
      mainWindow->setCentralWidget(m_workspace);
    connect(m_workspace, &QMdiArea::subWindowActivated, this,
            &CVyDocumentWindowManager::OnSubWindowActivated);
  }
}

CVyDocumentWindowManager::~CVyDocumentWindowManager()
{
  m_windows.clear();
  m_activationOrder.clear();
}

CVyDrawingTabCtrl* CVyDocumentWindowManager::GetDrawingTabCtrl() const
{
  return m_workspace ? m_workspace->GetDrawingTabCtrl() : nullptr;
}

QWidget* CVyDocumentWindowManager::AddWindow(QWidget* documentWindow)
{
  if (!documentWindow)
    return nullptr;
  QWidget* frame = nullptr;
  QSize space;
  if (m_topLevelMode) {
    auto* window = new QMainWindow(m_mainWindow);
    // The frame now owns the document widget; RemoveWindow has to detach it again before the frame
    // is deleted.
    window->setCentralWidget(documentWindow);
    window->installEventFilter(this);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    m_windows.append(window);
    // A window of its own: the main window's keys work in it only through copies.
    CVySystemServices* hub = GetVySystemServices();
    if (CVyUI* ui = hub ? hub->GetVyUI() : nullptr)
      ui->CreateShortcutsForWidget(window);
    frame = window;
    QScreen* screen = QGuiApplication::primaryScreen();
    space = screen ? screen->availableGeometry().size() : QSize(1024, 768);
  } else {
    frame = m_workspace->AddWindow(documentWindow);
    space = m_workspace->size();
  }
  const int W = space.width();
  const int H = space.height();
  // A space of 1200 by 900 gives a height of 600 and a width of 1200 + 30 - 900 + 600 = 930. The
  // abs keeps the width from going negative when the space is much taller than wide.
  int h = (2 * H) / 3;
  int w = std::abs(W + 30 - H + h);
  if (m_topLevelMode) {
    if (auto* active = qobject_cast<QWidget*>(m_activeWindow))
      m_lastSize = active->size();
  }
  // A default QSize is -1 by -1, which here means that no size has been remembered yet.
  const bool lastSizeUsable = m_topLevelMode && m_lastSize.width() >= 0 && m_lastSize.height() >= 0;
  if (lastSizeUsable) {
    w = m_lastSize.width();
    h = m_lastSize.height();
  }
  // Starts the cascade over once the window would come within 30 pixels of the bottom: with 600 of
  // 900 in use the offsets run 0, 30 and so on to 240, then return to 0.
  if (h + m_cascade.y() + 30 >= H)
    m_cascade = QPoint(0, 0);
  // The new window is already in the list, so a size of 1 means it is the sole one; it opens where
  // the last one was removed.
  const QPoint position = (m_topLevelMode && m_windows.size() == 1) ? m_lastPosition : m_cascade;
  frame->move(position);
  frame->resize(w, h);
  if (m_topLevelMode && !lastSizeUsable)
    frame->overrideWindowState(Qt::WindowMaximized);
  m_cascade += QPoint(30, 30);
  return frame;
}

void CVyDocumentWindowManager::RemoveWindow(QWidget* documentWindow)
{
  if (!documentWindow)
    return;
  if (!m_topLevelMode) {
    m_workspace->RemoveWindow(documentWindow);
    return;
  }
  // Read the frame first: after setParent(nullptr) there is no way from the widget back to it.
  // Detaching also saves the widget from being deleted with the frame.
  auto* window = qobject_cast<QMainWindow*>(documentWindow->parentWidget());
  documentWindow->setParent(nullptr);
  if (!window)
    return;
  m_windows.removeAll(window);
  m_activationOrder.removeAll(window);
  // The window is already off both lists, so it cannot be picked as its own successor. The most
  // recently activated one takes over, or the first in the list if none has been activated.
  if (m_activeWindow == window) {
    m_activeWindow = nullptr;
    if (!m_windows.isEmpty())
      (m_activationOrder.isEmpty() ? m_windows.first() : m_activationOrder.last())->activateWindow();
  }
  if (m_windows.isEmpty()) {
    m_lastSize = window->size();
    m_lastPosition = window->pos();
  }
  // Off the list and without the filter, the frame handles its own Close event, which eventFilter
  // would have ignored. deleteLater lets handlers still running for the frame finish first.
  window->removeEventFilter(this);
  window->close();
  window->hide();
  window->deleteLater();
}

void CVyDocumentWindowManager::SetActiveSubWindow(QWidget* documentWindow)
{
  if (!documentWindow)
    return;
  if (!m_topLevelMode) {
    if (QMdiSubWindow* subWindow = m_workspace->FindSubWindow(documentWindow))
      m_workspace->setActiveSubWindow(subWindow);
    return;
  }
  auto* window = qobject_cast<QMainWindow*>(documentWindow->parentWidget());
  if (!window)
    return;
  // Set before activateWindow, so that the WindowActivate event finds this window already active
  // and eventFilter does not announce it a second time.
  m_activeWindow = window;
  if (QApplication::activeWindow() != window) {
    window->activateWindow();
    window->raise();
  }
  m_lastSize = window->size();
  // Removing before appending keeps one entry per window, with the latest at the end.
  m_activationOrder.removeAll(window);
  m_activationOrder.append(window);
}

QObject* CVyDocumentWindowManager::ActiveSubWindow() const
{
  return m_topLevelMode ? m_activeWindow : static_cast<QObject*>(m_workspace->activeSubWindow());
}

bool CVyDocumentWindowManager::IsManagedWindow(QWidget* widget) const
{
  // The cast only yields a pointer to compare, so any widget may be passed in.
  return widget && m_windows.contains(static_cast<QMainWindow*>(widget));
}

unsigned short CVyDocumentWindowManager::GetDocNumberToActivate(bool next)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  std::vector<unsigned short> numbers;
  if (manager) {
    CVyDocumentIteratorPtr it = manager->NewIterator();
    if (!it.isNull())
      for (it->Start(); !it->Done(); it->Step())
        if (CVyDocument* document = it->Document())
          numbers.push_back(static_cast<unsigned short>(document->GetVyNumber()));
  }
  if (numbers.empty())
    return 0;
  CVyDocument* active = ACTIVE_DOCUMENT();
  const int count = static_cast<int>(numbers.size());
  int found = -1;
  if (active) {
    const auto number = static_cast<unsigned short>(active->GetVyNumber());
    for (int i = 0; i < count && found < 0; ++i)
      if (numbers[i] == number)
        found = i;
  }
  if (found < 0)
    return next ? 0 : numbers.back();
  // Wraps round at both ends: with documents 1, 2 and 5, next from 5 gives 1 and previous from 1
  // gives 5. Adding count keeps the index from going below zero.
  return numbers[next ? (found + 1) % count : (found + count - 1) % count];
}

void CVyDocumentWindowManager::OnSubWindowActivated(QMdiSubWindow* subWindow)
{
  if (subWindow)
    emit subWindowActivated(subWindow->widget());
}

bool CVyDocumentWindowManager::eventFilter(QObject* watched, QEvent* event)
{
  auto* window = qobject_cast<QMainWindow*>(watched);
  if (!m_topLevelMode || !window || !m_windows.contains(window))
    return QObject::eventFilter(watched, event);
  CVyDocument* active = ACTIVE_DOCUMENT();
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    auto* key = static_cast<QKeyEvent*>(event);
    if (active && (key->modifiers() & Qt::ControlModifier)) {
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // Only the press acts, and only with the document quiescent, but release and refused press
        // are swallowed too, so the window sees no half of the shortcut. Qt reports Shift+Tab as
        // Key_Backtab, so both forms go backwards.
        if (event->type() == QEvent::KeyPress && VyMainWindow::IsQuiescent(active))
          CVyWorkspaceImpl::SendActivation(
            GetDocNumberToActivate(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)));
        event->accept();
        return true;
      }
      if (key->key() == Qt::Key_F4) {
        if (event->type() == QEvent::KeyPress && VyMainWindow::IsQuiescent(active))
          CVyWorkspaceImpl::SendClose();
        event->accept();
        return true;
      }
    }
    // Keys that carry text, and the up and down arrows, are handled by the main window as if typed
    // there.
    if (event->type() == QEvent::KeyPress &&
        (!key->text().isEmpty() || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && m_mainWindow) {
      QCoreApplication::sendEvent(m_mainWindow, event);
      return true;
    }
    break;
  }
  case QEvent::Close:
    // The document widget decides about closing; the frame stays until RemoveWindow takes it away.
    if (QWidget* documentWindow = window->centralWidget())
      documentWindow->close();
    event->ignore();
    return true;
  case QEvent::WindowActivate:
    // The user has switched windows: the change is announced and the event stopped here. Once the
    // window is recorded as active, such events pass through.
    if (window != m_activeWindow) {
      emit subWindowActivated(window->centralWidget());
      event->ignore();
      return true;
    }
    break;
  default:
    break;
  }
  return QObject::eventFilter(watched, event);
}
