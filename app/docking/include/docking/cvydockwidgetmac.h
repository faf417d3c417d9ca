/*
 * Puts a QMainWindow behind the common dock frame interface, so code that holds a
 * CVyDockWidgetImpl can use this window like a palette. Content and size limits pass straight to
 * Qt, while the icon setters drop what they are given. The signals give the window the notices
 * that a QMainWindow lacks and a dock widget has.
 */
#pragma once

#include <QMainWindow>

#include "docking/cvydockwidgetimpl.h"

// The dock frame of a panel while drawings live in windows of their own: a small free-standing
// window with the panel's content as its central widget.
class CVyDockWidgetMac : public QMainWindow, public CVyDockWidgetImpl
{
  Q_OBJECT

public:
  explicit CVyDockWidgetMac(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  DockWidgetData SaveState() override;
  void RestoreState(const DockWidgetData& data) override;
  QWidget* GetVyWidget() override { return this; }
  // Qt gives the window ownership of the content and deletes the one it replaces, so take out
  // content that must survive first.
  void SetInternalWidget(QWidget* widget) override { setCentralWidget(widget); }
  QWidget* GetInternalWidget() const override { return centralWidget(); }
  QAction* GetToggleViewAction() const override;
  void SetDockIcon(const QIcon&) override {}
  QIcon GetDockIcon() const override { return QIcon(); }
  void SetDockIconPath(const QString&) override {}
  QString GetDockIconPath() const override { return QString(); }
  // Visibility stands in for being in front: a shown window covered by another still answers true.
  bool IsOnTop() const override { return isVisible(); }
  // The QWidget:: prefix matters: unqualified, the call would find this override again and recurse
  // without end.
  void setMinimumSize(const QSize& size) override { QWidget::setMinimumSize(size); }
  void setMinimumSize(int width, int height) override { QWidget::setMinimumSize(width, height); }
  void setMaximumSize(const QSize& size) override { QWidget::setMaximumSize(size); }
  void setMaximumSize(int width, int height) override { QWidget::setMaximumSize(width, height); }

  void setVisible(bool visible) override;

signals:
  void topLevelChanged(bool topLevel);
  void visibilityChanged(bool visible);
  void dockLocationChanged(Qt::DockWidgetArea area);
  void tabified(bool bTabified);
  void positionChanged(QPoint fromPos, QPoint toPos);

public slots:
  void OnToggleViewAction();
  void OnVisibilityChanged(bool bVisible) override { CVyDockWidgetImpl::OnVisibilityChanged(bVisible); }

protected:
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

private:
  QAction* m_toggleViewAction;
};
