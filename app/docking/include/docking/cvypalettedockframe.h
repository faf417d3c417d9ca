#pragma once

#include <QDockWidget>
#include <QMetaObject>
#include <QPoint>

#include "docking/cvydockwidgetimpl.h"

// The dock frame of a panel over one palette frame (Palette, a QDockWidget): the frame behaviour
// both palettes share. While the main window is hidden or its separator moves the frame stays as
// it is; floating with its own title bar it is a dialog over the main window; a drag that tore it
// off floats it on release; a move emits the frame's positionChanged(QPoint, QPoint) signal
// (declared by each frame, as a template cannot declare signals); moves, closes and keys reach
// the common frame behaviour. The palettes differ in how they hold their content, restore a
// record and tell that the dialog flags are already set: each frame says that below. Made for
// the two palettes only (cvypalettedockframe.cpp).
template <class Palette>
class CVyPaletteDockFrame : public Palette, public CVyDockWidgetImpl
{
public:
  // The frames take this constructor as their own.
  explicit CVyPaletteDockFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // Its own handlers must not run while the Qt bases take the widget down.
  ~CVyPaletteDockFrame() override;

  DockWidgetData SaveState() override;
  QWidget* GetVyWidget() override { return this; }
  QAction* GetToggleViewAction() const override { return this->toggleViewAction(); }
  void SetDockIcon(const QIcon& icon) override { Palette::SetDockIcon(icon); }
  QIcon GetDockIcon() const override { return Palette::GetDockIcon(); }
  void SetDockIconPath(const QString& path) override { Palette::SetDockIconPath(path); }
  QString GetDockIconPath() const override { return Palette::GetDockIconPath(); }
  bool IsOnTop() const override { return Palette::IsOnTop(); }
  void setMinimumSize(const QSize& size) override { QWidget::setMinimumSize(size); }
  void setMinimumSize(int width, int height) override { QWidget::setMinimumSize(width, height); }
  void setMaximumSize(const QSize& size) override { QWidget::setMaximumSize(size); }
  void setMaximumSize(int width, int height) override { QWidget::setMaximumSize(width, height); }

  void setVisible(bool visible) override;

  void OnTopLevelChanged(bool floating);
  void OnVisibilityChanged(bool visible) override { CVyDockWidgetImpl::OnVisibilityChanged(visible); }

protected:
  // Whether the window already has the floating palette's dialog flags.
  virtual bool HasDialogFlags() const = 0;

  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

private:
  // A floating palette with its own title bar is a dialog that stays over the main window.
  void UseDialogFlags();

  QMetaObject::Connection m_topLevel;
  QMetaObject::Connection m_visibility;
  bool m_floatOnRelease = false;
};
