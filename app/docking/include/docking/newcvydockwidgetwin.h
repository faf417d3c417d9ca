#pragma once

#include "docking/cvypalettedockframe.h"
#include "docking/newcvypalettewidget.h"

// The dock frame of a panel on the new palette: the frame behaviour of CVyPaletteDockFrame over
// the new palette, with the new palette's own ways with content, records and dialog flags.
class NewCVyDockWidgetWin : public CVyPaletteDockFrame<NewCVyPaletteWidget>
{
  Q_OBJECT

public:
  using CVyPaletteDockFrame::CVyPaletteDockFrame;

  // Content: a panel added again under its name brings its new content, the old one handed back
  // first; the palette holds it as its content widget.
  void SetInternalWidget(QWidget* widget) override;
  QWidget* GetInternalWidget() const override { return GetContentWidget(); }
  // A record restores the frame's visibility with the rest of its state.
  void RestoreState(const DockWidgetData& data) override;

signals:
  void positionChanged(QPoint fromPos, QPoint toPos);

protected:
  // The stays-on-top hint marks the dialog flags.
  bool HasDialogFlags() const override;
};
