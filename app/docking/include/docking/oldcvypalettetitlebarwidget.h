#pragma once

#include <QFrame>
#include <QIcon>

class QLabel;
class QMenu;
class QPushButton;
class CVyVerticalLabel;
class OldCVyPaletteWidget;

// The vertical title bar of an old palette: a strip down the palette's side with close button,
// auto-hide pin (its menu docks and auto-hides the palette), the title written upwards and the
// panel's icon at the bottom.
class OldCVyPaletteTitleBarWidget : public QFrame
{
  Q_OBJECT

public:
  static constexpr int kWidth = 24;
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 16;

  explicit OldCVyPaletteTitleBarWidget(OldCVyPaletteWidget* palette);

  void updateAutohideButtonState(bool on);
  void setDockIcon(const QIcon& icon);
  QIcon getDockIcon() const;
  void setDockIconPath(const QString& path) { m_iconPath = path; }
  QString getDockIconPath() const { return m_iconPath; }
  void setAutohideButtonEnabled(bool on);
  void setCloseButtonEnabled(bool on);
  void dropWidget(Qt::DockWidgetArea area);
  void initIcon();
  void updateStyle();

  QPushButton* pinButton() const { return m_pin; }
  QPushButton* closeButton() const { return m_close; }
  CVyVerticalLabel* titleLabel() const { return m_title; }
  QLabel* iconLabel() const { return m_iconLabel; }
  // The pin's menu as it opens now; the caller owns it.
  QMenu* buildAutohideMenu();

public slots:
  void onWindowTitleChanged(const QString& title);
  void onAutohideButtonContextMenuRequested(const QPoint& pos);
  void onAboutToHideContextMenu();
  void onToggleAutohideState();
  void onDropLeft();
  void onDropRight();

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  OldCVyPaletteWidget* m_palette;
  CVyVerticalLabel* m_title;
  QPushButton* m_pin;
  QPushButton* m_close;
  QLabel* m_iconLabel;
  bool m_iconSet = false;
  QIcon m_icon;
  QString m_iconPath;
};
