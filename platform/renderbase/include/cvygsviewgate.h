#pragma once

#include "renderbase_export.h"

// What a renderer's view tells the drawing pass beyond the draw information: how many pixels a
// line weight of one hundredth of a millimetre takes, and the highlight state of the pass.
class RENDERBASE_EXPORT CVyGsViewGate
{
public:
  double GetLineweightToDeviceScale() const { return m_lineweightToDevice; }
  // Negative or non-finite scales count as 0 (line weights then draw one pixel wide).
  void SetLineweightToDeviceScale(double scale);
  // Pixels of a line weight in hundredths of a millimetre; never below 1.
  double LineweightToPixels(int lineweight) const;

  // Highlight bits of the node being drawn (CVyGsNode::Highlight).
  int GetHighlightState() const { return m_highlight; }
  void SetHighlightState(int state) { m_highlight = state; }

private:
  // 96 pixels to the inch.
  double m_lineweightToDevice = 96.0 / 2540.0;
  int m_highlight = 0;
};
