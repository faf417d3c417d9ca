#pragma once

#include <QFrame>
#include <QIcon>

#include "cvystring.h"

class QLabel;
class QPushButton;
class CVyVerticalLabel;
class NewCVyPaletteWidget;

// The vertical title bar of a palette floating or docked left or right: close button, auto-hide
// pin with its menu, the title written vertically and the panel's icon.
class NewCVyPaletteTitleBarWidget : public QFrame
{
  Q_OBJECT

public:
  static constexpr int kWidth = 24;
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 16;

  explicit NewCVyPaletteTitleBarWidget(NewCVyPaletteWidget* palette);

  void setAutohideEnabled(bool on);
  void setAutohideButtonEnabled(bool on);
  void setCloseButtonEnabled(bool on);
  void setDockIcon(const QIcon& icon);
  QIcon getDockIcon() const;
  void setDockIconPath(const QString& path) { m_iconPath = path; }
  QString getDockIconPath() const { return m_iconPath; }
  void initIcon();
  void updateStyle();
  void dropWidget(Qt::DockWidgetArea area);

  QPushButton* pinButton() const { return m_pin; }
  QPushButton* closeButton() const { return m_close; }
  CVyVerticalLabel* titleLabel() const { return m_title; }
  QLabel* iconLabel() const { return m_iconLabel; }
  // The pin's menu as it would open now; the caller owns it.
  class QMenu* buildAutohideMenu();

public slots:
  void onWindowTitleChanged(const QString& title);
  void onAutohideButtonContextMenuRequested(const QPoint& pos);
  void onToggleAutohideState();
  void onDropLeft();
  void onDropRight();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // A press may begin a drag of the palette; a double click ends any.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void showIcon(const QIcon& icon, int size);
  void showResource(const QString& path);
  void showItem(const CVyString& id, bool dark);

  NewCVyPaletteWidget* m_palette;
  CVyVerticalLabel* m_title;
  QPushButton* m_pin;
  QPushButton* m_close;
  QLabel* m_iconLabel;
  bool m_customIcon = false;
  QIcon m_icon;
  QString m_iconPath;
};
