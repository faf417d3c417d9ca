#pragma once

#include "docking/cvypalettedockframe.h"
#include "docking/oldcvypalettewidget.h"

// The dock frame of a panel on the old palette: the frame behaviour of CVyPaletteDockFrame over
// the old palette, with the old palette's own ways with content, records and dialog flags.
class OldCVyDockWidgetWin : public CVyPaletteDockFrame<OldCVyPaletteWidget>
{
  Q_OBJECT

public:
  using CVyPaletteDockFrame::CVyPaletteDockFrame;

  // Content: the palette's own, set as it comes.
  void SetInternalWidget(QWidget* widget) override { OldCVyPaletteWidget::SetInternalWidget(widget); }
  QWidget* GetInternalWidget() const override { return OldCVyPaletteWidget::GetInternalWidget(); }
  // The frame is hidden while a record is restored, and shown as the record says after.
  void RestoreState(const DockWidgetData& data) override;

signals:
  void positionChanged(QPoint fromPos, QPoint toPos);

protected:
  // Only the floating palette's exact flags count as set.
  bool HasDialogFlags() const override;
};
