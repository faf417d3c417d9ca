#pragma once

#include "docking/cvydockwidgetimpl.h"
#include "docking/oldcvypalettewidget.h"

// The dock frame of a panel on the old palette: the old palette frame with the common frame
// behaviour.
class OldCVyDockWidgetWin : public OldCVyPaletteWidget, public CVyDockWidgetImpl
{
  Q_OBJECT

public:
  explicit OldCVyDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // Its own slots must not run while the Qt bases take the widget down.
  ~OldCVyDockWidgetWin() override;

  DockWidgetData SaveState() override;
  void RestoreState(const DockWidgetData& data) override;
  QWidget* GetVyWidget() override { return this; }
  void SetInternalWidget(QWidget* widget) override { OldCVyPaletteWidget::SetInternalWidget(widget); }
  QWidget* GetInternalWidget() const override { return OldCVyPaletteWidget::GetInternalWidget(); }
  QAction* GetToggleViewAction() const override { return toggleViewAction(); }
  void SetDockIcon(const QIcon& icon) override { OldCVyPaletteWidget::SetDockIcon(icon); }
  QIcon GetDockIcon() const override { return OldCVyPaletteWidget::GetDockIcon(); }
  void SetDockIconPath(const QString& path) override { OldCVyPaletteWidget::SetDockIconPath(path); }
  QString GetDockIconPath() const override { return OldCVyPaletteWidget::GetDockIconPath(); }
  bool IsOnTop() const override { return OldCVyPaletteWidget::IsOnTop(); }
  void setMinimumSize(const QSize& size) override { QWidget::setMinimumSize(size); }
  void setMinimumSize(int width, int height) override { QWidget::setMinimumSize(width, height); }
  void setMaximumSize(const QSize& size) override { QWidget::setMaximumSize(size); }
  void setMaximumSize(int width, int height) override { QWidget::setMaximumSize(width, height); }

  void setVisible(bool visible) override;

signals:
  void positionChanged(QPoint fromPos, QPoint toPos);

public slots:
  void OnTopLevelChanged(bool bFloating);
  void OnVisibilityChanged(bool bVisible) override { CVyDockWidgetImpl::OnVisibilityChanged(bVisible); }

protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

private:
  bool m_floatOnRelease = false;
};
