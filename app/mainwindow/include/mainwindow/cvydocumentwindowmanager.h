#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSize>

class QMainWindow;
class QMdiSubWindow;
class QWidget;
class CVyWorkspaceImpl;
class CVyDrawingTabCtrl;

// Decides where each drawing's document window lives: a sub-window of the MDI workspace, or a
// top-level window of its own. New windows are placed in a cascade over their space.
class CVyDocumentWindowManager : public QObject
{
  Q_OBJECT

public:
  // In MDI mode the workspace is made the main window's central widget.
  CVyDocumentWindowManager(QMainWindow* mainWindow, bool topLevelMode);
  ~CVyDocumentWindowManager() override;

  bool IsTopLevelMode() const { return m_topLevelMode; }
  // Null in top-level mode.
  CVyWorkspaceImpl* GetWorkspace() const { return m_workspace; }
  // The strip of document tabs above the workspace; null in top-level mode.
  CVyDrawingTabCtrl* GetDrawingTabCtrl() const;

  // Frames and places the document window; returns the frame (sub-window or top-level window).
  QWidget* AddWindow(QWidget* documentWindow);
  void RemoveWindow(QWidget* documentWindow);
  void SetActiveSubWindow(QWidget* documentWindow);
  QObject* ActiveSubWindow() const;
  bool IsManagedWindow(QWidget* widget) const;
  // The next window goes to the top left corner again.
  void Reset() { m_cascade = QPoint(0, 0); }
  // The number of the document after (or before) the active one in the document manager's
  // order, wrapping around; 0 without documents or an active one (previous: the last).
  static unsigned short GetDocNumberToActivate(bool next);

  void SetLastGeometry(const QSize& size, const QPoint& position)
  {
    m_lastSize = size;
    m_lastPosition = position;
  }

signals:
  void subWindowActivated(QWidget* documentWindow);

public slots:
  void OnSubWindowActivated(QMdiSubWindow* subWindow);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QMainWindow* m_mainWindow;
  bool m_topLevelMode;
  CVyWorkspaceImpl* m_workspace = nullptr;
  QList<QMainWindow*> m_windows;
  QList<QMainWindow*> m_activationOrder;
  QObject* m_activeWindow = nullptr;
  QPoint m_cascade{0, 0};
  QSize m_lastSize{-1, -1};
  QPoint m_lastPosition{0, 0};
};
