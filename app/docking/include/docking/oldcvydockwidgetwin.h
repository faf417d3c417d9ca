#pragma once

#include "docking/cvypalettedockframe.h"
#include "docking/oldcvypalettewidget.h"

// The dock frame of a panel on the old palette: the old palette frame with the common frame
// behaviour.
class OldCVyDockWidgetWin : public CVyPaletteDockFrame<OldCVyPaletteWidget>
{
  Q_OBJECT

public:
  explicit OldCVyDockWidgetWin(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~OldCVyDockWidgetWin() override;

  // The frame is hidden while a record is restored, and shown as the record says after.
  void RestoreState(const DockWidgetData& data) override;
  void SetInternalWidget(QWidget* widget) override { OldCVyPaletteWidget::SetInternalWidget(widget); }
  QWidget* GetInternalWidget() const override { return OldCVyPaletteWidget::GetInternalWidget(); }

signals:
  void positionChanged(QPoint fromPos, QPoint toPos);

protected:
  // Only the floating palette's exact flags count as set.
  bool HasDialogFlags() const override;
  void EmitPositionChanged(QPoint from, QPoint to) override { emit positionChanged(from, to); }
};
