#pragma once

#include "sharedui/cvyuiverticallayout.h"
#include "Drawcompare/Core/drawcompare_export.h"

// What the controller asks of the compare panel. Until the panel is built this empty view holds
// its place in the dock frame.
class DRAWCOMPARE_EXPORT CVyDrawingComparePanelBase : public VyUIKit::CVyUIVerticalLayout
{
public:
  // The width the panel's form needs; its placeholder keeps it too, so that the dock lays out the
  // same before the panel is built.
  static constexpr int kMinimumWidth = 370;

  ~CVyDrawingComparePanelBase() override = default;
  // Whether comparing is possible now (a model layout of an open drawing, no block editor).
  virtual void SetComparisonVisible(bool visible) { m_comparisonVisible = visible; }
  bool IsComparisonVisible() const { return m_comparisonVisible; }
  // Forgets the shown result (after an abort or a change of drawing).
  virtual void Clear() { ++m_clears; }
  int ClearCount() const { return m_clears; }

private:
  bool m_comparisonVisible = false;
  int m_clears = 0;
};
