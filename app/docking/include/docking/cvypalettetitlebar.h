#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QDockWidget;
class QLabel;
class QMenu;
class QPushButton;
class CVyVerticalLabel;

// The vertical title bar both palettes put down a palette's side: close button, auto-hide pin
// with its menu, the title written vertically and the panel's icon at the bottom. What the pin
// and its menu do, where a dropped palette goes and how the icon is found differ per palette:
// each palette's bar says so.
class CVyPaletteTitleBar : public QFrame
{
  Q_OBJECT

public:
  static constexpr int kWidth = 24;
  static constexpr int kIconWidth = 16;
  static constexpr int kIconHeight = 16;

  void setAutohideButtonEnabled(bool on);
  void setCloseButtonEnabled(bool on);
  // An icon set here is shown instead of the one found for the panel.
  void setDockIcon(const QIcon& icon);
  QIcon getDockIcon() const;
  void setDockIconPath(const QString& path) { m_iconPath = path; }
  QString getDockIconPath() const { return m_iconPath; }
  virtual void initIcon() = 0;
  void updateStyle();
  virtual void dropWidget(Qt::DockWidgetArea area) = 0;

  QPushButton* pinButton() const { return m_pin; }
  QPushButton* closeButton() const { return m_close; }
  CVyVerticalLabel* titleLabel() const { return m_title; }
  QLabel* iconLabel() const { return m_iconLabel; }
  // The pin's menu as it would open now; the caller owns it.
  virtual QMenu* buildAutohideMenu() = 0;

public slots:
  void onWindowTitleChanged(const QString& title);
  virtual void onAutohideButtonContextMenuRequested(const QPoint& pos) = 0;
  virtual void onToggleAutohideState() = 0;
  void onDropLeft();
  void onDropRight();

protected:
  // Where a panel's icon comes from: a command item of the group "MAIN", an image resource, or
  // one of the program's own icons (with the image path it is known by).
  struct IconSource
  {
    const wchar_t* item = nullptr;
    QString resource;
    int programIcon = -1;
    QString programIconPath;
  };
  // The source for the panels the program knows by their content; none for the others.
  static IconSource IconSourceFor(const QWidget* content, bool dark);

  // The close button takes its icon from the style as styleSource (null: the bar) shows it.
  CVyPaletteTitleBar(QDockWidget* palette, QWidget* styleSource);
  // The pin's image, tooltip and check as the auto-hide state is on or off.
  void showPinState(bool on);
  QString translated(const char* text) const;

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

  CVyVerticalLabel* m_title;
  QPushButton* m_pin;
  QPushButton* m_close;
  QLabel* m_iconLabel;
  bool m_iconSet = false;
  QIcon m_icon;
  QString m_iconPath;

private:
  QWidget* m_styleSource;
};
