#pragma once

#include "CmColor.h"
#include "Gi/GiPalette.h"
#include "renderbase_export.h"

// The colours of a paper-space layout: the surround outside the sheet, the sheet, its outline,
// its shadow and the margins of the printable area.
class RENDERBASE_EXPORT CVyLayoutPaper
{
public:
  CVyLayoutPaper();
  virtual ~CVyLayoutPaper();

  ODCOLORREF m_surroundColor;
  ODCOLORREF m_paperColor;
  ODCOLORREF m_outlineColor;
  ODCOLORREF m_shadowColor;
  ODCOLORREF m_marginColor;

  // The palette for ACI colours; the standard one for a white sheet unless set.
  void SetPalette(const ODCOLORREF* palette) { m_palette = palette; }
  // A colour as 0x00BBGGRR: true colours as they are, ACI through the palette, by layer, by
  // block, foreground and none as the foreground (index 7).
  ODCOLORREF ConvertColor(const OdCmEntityColor& color) const;

private:
  const ODCOLORREF* m_palette;
};
