#pragma once

#include "docking/cvypalettedockframe.h"
#include "docking/newcvypalettewidget.h"

// The dock frame of a panel on the new palette: the palette frame with the common frame
// behaviour.
class NewCVyDockWidgetWin : public CVyPaletteDockFrame<NewCVyPaletteWidget>
{
  Q_OBJECT

public:
  explicit NewCVyDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~NewCVyDockWidgetWin() override;

  // A record restores the frame's visibility with the rest of its state.
  void RestoreState(const DockWidgetData& data) override;
  // A panel added again under its name brings its new content: the old one is handed back first.
  void SetInternalWidget(QWidget* widget) override;
  QWidget* GetInternalWidget() const override { return GetContentWidget(); }

signals:
  void positionChanged(QPoint fromPos, QPoint toPos);

protected:
  // The stays-on-top hint marks the dialog flags.
  bool HasDialogFlags() const override;
  void EmitPositionChanged(QPoint from, QPoint to) override { emit positionChanged(from, to); }
};
