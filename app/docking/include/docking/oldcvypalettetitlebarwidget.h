#pragma once

#include "docking/cvypalettetitlebar.h"

class OldCVyPaletteWidget;

// The vertical title bar of an old palette: the pin switches the auto-hide of the palette and of
// its tab group, its menu holds the palette open while it shows, a dropped palette is raised.
class OldCVyPaletteTitleBarWidget : public CVyPaletteTitleBar
{
  Q_OBJECT

public:
  explicit OldCVyPaletteTitleBarWidget(OldCVyPaletteWidget* palette);

  void updateAutohideButtonState(bool on) { showPinState(on); }
  void initIcon() override;
  void dropWidget(Qt::DockWidgetArea area) override;
  QMenu* buildAutohideMenu() override;

public slots:
  void onAutohideButtonContextMenuRequested(const QPoint& pos) override;
  void onAboutToHideContextMenu();
  void onToggleAutohideState() override;

private:
  OldCVyPaletteWidget* m_palette;
};
