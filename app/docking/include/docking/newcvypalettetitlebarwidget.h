#pragma once

#include "cvystring.h"
#include "docking/cvypalettetitlebar.h"

class NewCVyPaletteWidget;

// The vertical title bar of a palette floating or docked left or right: the pin switches the
// palette's auto-hide (its group decides), a dropped palette is docked anew and shown.
class NewCVyPaletteTitleBarWidget : public CVyPaletteTitleBar
{
  Q_OBJECT

public:
  explicit NewCVyPaletteTitleBarWidget(NewCVyPaletteWidget* palette);

  void setAutohideEnabled(bool on) { showPinState(on); }
  // Also remembers the image path of the icon found.
  void initIcon() override;
  void dropWidget(Qt::DockWidgetArea area) override;
  QMenu* buildAutohideMenu() override;

public slots:
  void onAutohideButtonContextMenuRequested(const QPoint& pos) override;
  void onToggleAutohideState() override;

protected:
  // A press may begin a drag of the palette; a double click ends any.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void showIcon(const QIcon& icon, int size);
  void showResource(const QString& path);
  void showItem(const CVyString& id, bool dark);

  NewCVyPaletteWidget* m_palette;
};
