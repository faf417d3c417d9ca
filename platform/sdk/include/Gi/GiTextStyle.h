#pragma once

#include "DbObjectId.h"
#include "OdString.h"

class OdDbTextStyleTableRecord;
class OdDbDatabase;

// The text style as the graphics system draws with it: sizes, font files and the flags of a
// drawing's text style record.
class ODSDK_EXPORT OdGiTextStyle
{
public:
  OdGiTextStyle();

  double textSize() const { return m_textSize; }
  void setTextSize(double size) { m_textSize = size; }
  double xScale() const { return m_xScale; }
  void setXScale(double factor) { m_xScale = factor; }
  double obliquingAngle() const { return m_oblique; }
  void setObliquingAngle(double angle) { m_oblique = angle; }
  double trackingPercent() const { return m_tracking; }
  void setTrackingPercent(double percent) { m_tracking = percent; }

  OdString styleName() const { return m_styleName; }
  void setStyleName(const OdString& name) { m_styleName = name; }
  OdString ttfDecriptorFileName() const { return m_fileName; }
  OdString fileName() const { return m_fileName; }
  void setFileName(const OdString& name) { m_fileName = name; }
  // The font file is a TrueType (or OpenType) font: its glyphs are areas, not strokes.
  bool isTtfFont() const;
  OdString bigFontFileName() const { return m_bigFontFileName; }
  void setBigFontFileName(const OdString& name) { m_bigFontFileName = name; }

  bool isShape() const { return m_shape; }
  void setShape(bool shape) { m_shape = shape; }
  bool isVertical() const { return m_vertical; }
  void setVertical(bool vertical) { m_vertical = vertical; }
  bool isBackward() const { return m_backward; }
  void setBackward(bool backward) { m_backward = backward; }
  bool isUpsideDown() const { return m_upsideDown; }
  void setUpsideDown(bool upsideDown) { m_upsideDown = upsideDown; }

  // Whether loadStyleRec found the style's record (the style is then bound to a drawing).
  bool isLoaded() const { return !m_record.isNull(); }
  OdDbObjectId textStyleRecordId() const { return m_record; }

  // Reads the record named by styleName() from the drawing's text style table; false (and the
  // style unchanged) when the drawing has no record of that name.
  bool loadStyleRec(OdDbDatabase* pDb);

  // The TrueType face the style asks for (its typeface, weight, slant, character set and pitch).
  void setFont(const OdString& typeface, bool bold, bool italic, int charset, int pitchAndFamily)
  {
    m_typeface = typeface;
    m_bold = bold;
    m_italic = italic;
    m_charset = charset;
    m_pitchAndFamily = pitchAndFamily;
  }
  OdString typeface() const { return m_typeface; }
  bool isBold() const { return m_bold; }
  bool isItalic() const { return m_italic; }

private:
  OdString m_typeface;
  bool m_bold = false;
  bool m_italic = false;
  int m_charset = 0;
  int m_pitchAndFamily = 0;
  friend ODSDK_EXPORT void giFromDbTextStyle(const OdDbTextStyleTableRecord*, OdGiTextStyle&);
  double m_textSize = 0.0;
  double m_xScale = 1.0;
  double m_oblique = 0.0;
  double m_tracking = 1.0;
  OdString m_styleName;
  OdString m_fileName;
  OdString m_bigFontFileName;
  bool m_shape = false;
  bool m_vertical = false;
  bool m_backward = false;
  bool m_upsideDown = false;
  OdDbObjectId m_record;
};

// Fills the graphics style from a text style record; a null record leaves the style alone.
ODSDK_EXPORT void giFromDbTextStyle(const OdDbTextStyleTableRecord* pRec, OdGiTextStyle& style);
// As above for a record id; a null or unreadable id leaves the style alone.
ODSDK_EXPORT void giFromDbTextStyle(const OdDbObjectId& styleId, OdGiTextStyle& style);
