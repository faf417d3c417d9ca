#pragma once

#include <vector>

#include <QMainWindow>

class CVyCommandWindow;
class CVyDockWidgetImpl;

// The program's main window: the dock frames of the palettes and the docked command window.
class CVyMainWindowImpl : public QMainWindow
{
  Q_OBJECT

public:
  explicit CVyMainWindowImpl(QWidget* parent = nullptr);
  // Tells the application that its main window is gone.
  ~CVyMainWindowImpl() override;

  // Every dock frame below the main window, in the order of Qt's child search.
  std::vector<CVyDockWidgetImpl*> GetDockWidgetList() const;
  // The dock frame that the widget is, or null.
  CVyDockWidgetImpl* GetDockWidget(QWidget* widget) const;
  // The command window, made with the main window.
  CVyCommandWindow* GetCommandWindow() const { return m_commandWindow; }

  // The window state from before clean screen, given back when it ends.
  void SetPreviousFullScreenWindowState(Qt::WindowStates state) { m_previousFullScreenState = state; }
  Qt::WindowStates GetPreviousFullScreenWindowState() const { return m_previousFullScreenState; }

private:
  CVyCommandWindow* m_commandWindow = nullptr;
  Qt::WindowStates m_previousFullScreenState = Qt::WindowNoState;
};
