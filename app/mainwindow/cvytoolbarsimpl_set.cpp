// The main window's toolbar set as the developer API drives it: toolbar places by state number,
// and the tool matrix with its toolbars and its dock frame.
#include <QDockWidget>
#include <QMainWindow>

#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

namespace
{
// Null when the window is null, is not a CVyMainWindowImpl, or has no matrix of this type, so one
// null test in the callers covers all these cases.
CVyMatrixToolbar* matrixOf(QMainWindow* window)
{
  auto* main = dynamic_cast<CVyMainWindowImpl*>(window);
  return main ? qobject_cast<CVyMatrixToolbar*>(main->GetMatrixToolbar()) : nullptr;
}

// The dock frame the matrix sits in; null when it is in none.
QDockWidget* dockOf(QWidget* matrix)
{
  for (QWidget* up = matrix ? matrix->parentWidget() : nullptr; up; up = up->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(up))
      return dock;
  return nullptr;
}
} // namespace

// The tests run in order of precedence: an item that is not visible gives -1 even when it is in
// the matrix, a visible matrix item gives 5 whatever its area, and 1 to 4 name the docking side. A
// toolbar that is not found or sits in no side area gives 0.
int CVyToolBarsImpl::GetToolBarState(CVyUIToolbarItem* item)
{
  if (!item || !IsVisible(item))
    return -1;
  if (item->IsInMatrixToolbar())
    return 5;
  CVyToolBarImpl* toolBar = Find(item->GetObjectName());
  switch (toolBar ? toolBar->GetArea() : 0) {
  case Qt::LeftToolBarArea:
    return 1;
  case Qt::RightToolBarArea:
    return 2;
  case Qt::TopToolBarArea:
    return 3;
  case Qt::BottomToolBarArea:
    return 4;
  default:
    return 0;
  }
}

void CVyToolBarsImpl::SetToolBarState(CVyUIToolbarItem* item, int state, int x, int y)
{
  // The -1 and 5 that GetToolBarState can return are ignored here, so a saved state cannot be
  // played back to hide a toolbar or to put it in the matrix.
  if (!item || state < 0 || state > 4)
    return;
  CVyToolBarImpl* toolBar = FindOrCreate(item);
  if (!toolBar->GetWidget())
    SetVisibleImpl({toolBar}, true, 0, -1);
  toolBar->SetState(state, x, y);
}

void CVyToolBarsImpl::SetVisibleAll(const std::vector<CVyUIToolbarItem*>& items, bool visible)
{
  std::vector<CVyToolBarImpl*> toolBars;
  // Find, not FindOrCreate: null items and items whose toolbar does not exist yet are skipped, and
  // nothing is created for them.
  for (CVyUIToolbarItem* item : items)
    if (CVyToolBarImpl* toolBar = item ? Find(item->GetObjectName()) : nullptr)
      toolBars.push_back(toolBar);
  if (!toolBars.empty())
    SetVisibleImpl(toolBars, visible, 0, -1);
}

void CVyToolBarsImpl::InsertIntoMatrix(CVyUIToolbarItem* item, int index)
{
  CVyMatrixToolbar* matrix = matrixOf(m_mainWindow);
  if (!item || !matrix)
    return;
  // The item is marked before the matrix and SetVisibleImpl are called, so both already find it
  // flagged as a matrix item with its index.
  item->SetInMatrixToolbar(true);
  item->SetMatrixToolbarIndex(index);
  item->SetVisibleInMatrixToolbar(true);
  if (!matrix->HasToolbar(item->GetUID()))
    matrix->InsertToolbar(item, index);
  SetVisibleImpl({FindOrCreate(item)}, true, 0, -1);
}

void CVyToolBarsImpl::RemoveFromMatrix(const CVyString& uid)
{
  if (CVyMatrixToolbar* matrix = matrixOf(m_mainWindow))
    matrix->RemoveToolbar(uid);
  // Runs even without a matrix, so the items' flags are cleared in that case too. The ids are
  // compared without regard to case.
  for (CVyToolBarImpl* toolBar : m_toolBars) {
    CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
    if (item && item->IsInMatrixToolbar() &&
        item->GetUID().toQString().compare(uid.toQString(), Qt::CaseInsensitive) == 0) {
      item->SetInMatrixToolbar(false);
      item->SetVisibleInMatrixToolbar(false);
    }
  }
}

bool CVyToolBarsImpl::ExpandInMatrix(const CVyString& uid, bool expand)
{
  CVyMatrixToolbar* matrix = matrixOf(m_mainWindow);
  CVyMatrixToolbarWidget* widget = matrix ? matrix->GetMatrixTooBarWidget(uid) : nullptr;
  if (!widget)
    return false;
  widget->expandToolbar(expand);
  return true;
}

bool CVyToolBarsImpl::IsMatrixSmallView() const
{
  CVyMatrixToolbar* matrix = matrixOf(m_mainWindow);
  return matrix && matrix->isSmallView();
}

int CVyToolBarsImpl::GetMatrixState()
{
  CVyMatrixToolbar* matrix = matrixOf(m_mainWindow);
  if (!matrix)
    return -2;
  QDockWidget* dock = dockOf(matrix);
  // Hidden means put away, not merely off a screen nobody looks at.
  if (dock ? dock->isHidden() : matrix->isHidden())
    return -1;
  // A floating dock can still have an area assigned in the main window, so floating has to be
  // tested before the area is asked for.
  if (!dock || dock->isFloating() || !m_mainWindow)
    return 0;
  switch (m_mainWindow->dockWidgetArea(dock)) {
  case Qt::LeftDockWidgetArea:
    return 1;
  case Qt::RightDockWidgetArea:
    return 2;
  case Qt::TopDockWidgetArea:
    return 3;
  case Qt::BottomDockWidgetArea:
    return 4;
  default:
    return 0;
  }
}

bool CVyToolBarsImpl::SetMatrixState(int state)
{
  CVyMatrixToolbar* matrix = matrixOf(m_mainWindow);
  QWidget* frame = matrix ? matrix->parentWidget() : nullptr;
  if (!frame)
    return false;
  QDockWidget* dock = dockOf(matrix);
  QWidget* shown = dock ? dock : frame;
  // Hiding comes first: a negative state stops there, while for the others the dock is moved out
  // of sight and shown again at the end.
  shown->hide();
  if (state >= 0 && dock && m_mainWindow) {
    if (state == 1 || state == 2) {
      dock->setFloating(false);
      m_mainWindow->addDockWidget(state == 1 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, dock);
    } else if (state == 0) {
      dock->setFloating(true);
    }
  }
  if (state >= 0)
    shown->show();
  return true;
}
