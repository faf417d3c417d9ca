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

// A colour with an optional colour-book name. Every entity holds one and few colours have a
// name: the names are kept apart, made only for a colour that has one.
class ODSDK_EXPORT OdCmColor : public OdCmEntityColor
{
public:
  OdCmColor() = default;
  explicit OdCmColor(ColorMethod method) : OdCmEntityColor(method) {}
  OdCmColor(const OdCmEntityColor& color) : OdCmEntityColor(color) {}
  OdCmColor(const OdCmColor& other) : OdCmEntityColor(other), m_names(other.m_names ? copyNames(other.m_names) : nullptr) {}
  OdCmColor(OdCmColor&& other) noexcept : OdCmEntityColor(other), m_names(other.m_names) { other.m_names = nullptr; }
  OdCmColor& operator=(const OdCmColor& other)
  {
    if (this != &other) {
      Names* names = other.m_names ? copyNames(other.m_names) : nullptr;
      freeNames(m_names);
      m_names = names;
      m_RGBM = other.m_RGBM;
    }
    return *this;
  }
  OdCmColor& operator=(OdCmColor&& other) noexcept
  {
    if (this != &other) {
      freeNames(m_names);
      m_names = other.m_names;
      other.m_names = nullptr;
      m_RGBM = other.m_RGBM;
    }
    return *this;
  }
  ~OdCmColor() { freeNames(m_names); }

  OdCmEntityColor entityColor() const { return *this; }
  const OdString& colorName() const;
  const OdString& bookName() const;
  void setNames(const OdString& colorName, const OdString& bookName = OdString::kEmpty);
  // "BYLAYER", "BYBLOCK", "1", "RGB:10,20,30", "None" or the book colour's name.
  OdString getDescription() const;

  void dwgIn(OdDbDwgFiler* pFiler);
  void dwgOut(OdDbDwgFiler* pFiler) const;

  bool operator==(const OdCmColor& other) const;
  bool operator!=(const OdCmColor& other) const { return !(*this == other); }

private:
  struct Names;
  static Names* copyNames(const Names* names);
  static void freeNames(Names* names) noexcept
  {
    if (names)
      deleteNames(names);
  }
  static void deleteNames(Names* names) noexcept;

  Names* m_names = nullptr; // null when the colour has neither name
};

// A colour of the index (1 to 255), for defaults written as one expression.
inline OdCmColor oddbColorOfIndex(OdInt16 index)
{
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}

// How see-through an entity is: by layer, by block, or an alpha (0 clear to 255 opaque). Files
// hold it as the method in the top byte and the alpha in the low byte.
class ODSDK_EXPORT OdCmTransparency
{
public:
  enum transparencyMethod
  {
    kByLayer = 0,
    kByBlock = 1,
    kByAlpha = 2,
    kErrorValue = 3
  };

  OdCmTransparency() = default;
  explicit OdCmTransparency(OdUInt8 alpha) : m_value(0x02000000u | alpha) {}
  explicit OdCmTransparency(transparencyMethod method) : m_value(static_cast<OdUInt32>(method) << 24) {}

  transparencyMethod method() const { return static_cast<transparencyMethod>((m_value >> 24) & 0xFF); }
  bool isByAlpha() const { return method() == kByAlpha; }
  bool isByLayer() const { return method() == kByLayer; }
  // Only an alpha transparency has one; the others answer 255 (opaque).
  OdUInt8 alpha() const { return isByAlpha() ? static_cast<OdUInt8>(m_value & 0xFF) : 255; }
  void setAlpha(OdUInt8 alpha) { m_value = 0x02000000u | alpha; }
  OdUInt32 serializeOut() const { return m_value; }
  void serializeIn(OdUInt32 value) { m_value = value; }

  bool operator==(const OdCmTransparency& other) const { return m_value == other.m_value; }
  bool operator!=(const OdCmTransparency& other) const { return m_value != other.m_value; }

private:
  OdUInt32 m_value = 0;
};
