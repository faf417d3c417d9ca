#pragma once

#include "OdString.h"

class OdDbDwgFiler;

// The colour of an entity: a method in the top byte and an ACI index or RGB in the low bytes.
class ODSDK_EXPORT OdCmEntityColor
{
public:
  enum ColorMethod
  {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kByDgnIndex = 0xC7,
    kNone = 0xC8
  };
  enum ACIcolorMethod
  {
    kACIbyBlock = 0,
    kACIRed = 1,
    kACIYellow = 2,
    kACIGreen = 3,
    kACICyan = 4,
    kACIBlue = 5,
    kACIMagenta = 6,
    kACIforeground = 7,
    kACIbyLayer = 256,
    kACInone = 257
  };

  OdCmEntityColor() : m_RGBM(0xC0000000u) {}
  explicit OdCmEntityColor(ColorMethod method) { setColorMethod(method); }
  OdCmEntityColor(OdUInt8 red, OdUInt8 green, OdUInt8 blue) { setRGB(red, green, blue); }

  ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_RGBM >> 24); }
  void setColorMethod(ColorMethod method);
  bool isByLayer() const { return colorMethod() == kByLayer; }
  bool isByBlock() const { return colorMethod() == kByBlock; }
  bool isByColor() const { return colorMethod() == kByColor; }
  bool isByACI() const { return colorMethod() == kByACI; }
  bool isForeground() const { return colorMethod() == kForeground; }
  bool isNone() const { return colorMethod() == kNone; }

  // ACI: 0 by block, 256 by layer, 257 none; a true colour answers its nearest index.
  OdInt16 colorIndex() const;
  void setColorIndex(OdInt16 index);
  void setRGB(OdUInt8 red, OdUInt8 green, OdUInt8 blue);
  // Components of a true colour, or of an ACI colour looked up in the palette.
  OdUInt8 red() const;
  OdUInt8 green() const;
  OdUInt8 blue() const;

  // The packed value: method byte and 24 bits of data.
  OdUInt32 color() const { return m_RGBM; }
  void setColor(OdUInt32 value) { m_RGBM = value; }

  static OdUInt8 lookUpACI(OdUInt8 red, OdUInt8 green, OdUInt8 blue);
  // Packed 0x00RRGGBB of an ACI index (1..255).
  static OdUInt32 lookUpRGB(OdUInt8 index);

  bool operator==(const OdCmEntityColor& other) const { return m_RGBM == other.m_RGBM; }
  bool operator!=(const OdCmEntityColor& other) const { return m_RGBM != other.m_RGBM; }

protected:
  OdUInt32 m_RGBM;
};

// A colour with an optional colour-book name.
class ODSDK_EXPORT OdCmColor : public OdCmEntityColor
{
public:
  OdCmColor() = default;
  explicit OdCmColor(ColorMethod method) : OdCmEntityColor(method) {}
  OdCmColor(const OdCmEntityColor& color) : OdCmEntityColor(color) {}

  OdCmEntityColor entityColor() const { return *this; }
  const OdString& colorName() const { return m_colorName; }
  const OdString& bookName() const { return m_bookName; }
  void setNames(const OdString& colorName, const OdString& bookName = OdString::kEmpty);
  // "BYLAYER", "BYBLOCK", "1", "RGB:10,20,30", "None" or the book colour's name.
  OdString getDescription() const;

  void dwgIn(OdDbDwgFiler* pFiler);
  void dwgOut(OdDbDwgFiler* pFiler) const;

  bool operator==(const OdCmColor& other) const;
  bool operator!=(const OdCmColor& other) const { return !(*this == other); }

private:
  OdString m_colorName;
  OdString m_bookName;
};

// A colour of the index (1 to 255), for defaults written as one expression.
inline OdCmColor oddbColorOfIndex(OdInt16 index)
{
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}
