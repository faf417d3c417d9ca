#pragma once

#include "docking/cvydockwidgetimpl.h"
#include "docking/newcvypalettewidget.h"

// The dock frame of a panel on the new palette: the palette frame with the common frame
// behaviour.
class NewCVyDockWidgetWin : public NewCVyPaletteWidget, public CVyDockWidgetImpl
{
  Q_OBJECT

public:
  explicit NewCVyDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // Its own slots must not run while the Qt bases take the widget down.
  ~NewCVyDockWidgetWin() override;

  DockWidgetData SaveState() override;
  void RestoreState(const DockWidgetData& data) override;
  QWidget* GetVyWidget() override { return this; }
  // A panel added again under its name brings its new content: the old one is handed back first.
  void SetInternalWidget(QWidget* widget) override;
  QWidget* GetInternalWidget() const override { return GetContentWidget(); }
  QAction* GetToggleViewAction() const override { return toggleViewAction(); }
  void SetDockIcon(const QIcon& icon) override { NewCVyPaletteWidget::SetDockIcon(icon); }
  QIcon GetDockIcon() const override { return NewCVyPaletteWidget::GetDockIcon(); }
  void SetDockIconPath(const QString& path) override { NewCVyPaletteWidget::SetDockIconPath(path); }
  QString GetDockIconPath() const override { return NewCVyPaletteWidget::GetDockIconPath(); }
  bool IsOnTop() const override { return NewCVyPaletteWidget::IsOnTop(); }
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
  void useDialogWindowFlags();
  bool m_floatOnRelease = false;
};
