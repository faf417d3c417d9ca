/*
 * Keeps a colour in one 32-bit value, with the colour method in the top byte and either an RGB
 * triple or a palette index below it, and converts between the two through a palette built once on
 * first use. The component getters look an indexed colour up in that palette, and colorIndex()
 * searches it for the entry nearest to an RGB colour. OdCmColor adds optional colour and book
 * names in a separate block, which exists only when at least one name is set. Filing writes the
 * packed value and then the names, and reading must follow the same order.
 */
#include "CmColor.h"

#include <array>
#include <cmath>

#include "DbFiler.h"
#include "OdError.h"

namespace
{
// The ACI palette: 1-9 the named colours, 10-249 24 hues in five shades, each full and pale,
// 250-255 greys.
struct AciPalette
{
  std::array<OdUInt32, 256> rgb{};
  AciPalette()
  {
    const OdUInt32 named[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    for (int i = 0; i < 10; ++i)
      rgb[i] = named[i];
    const double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    // Each hue step is 15 degrees, turned into RGB by the usual HSV formula. h counts sectors of
    // 60 degrees and runs from 0 to 5.75, so the default case below is sector 5.
    for (int hue = 0; hue < 24; ++hue) {
      for (int shade = 0; shade < 5; ++shade) {
        for (int pale = 0; pale < 2; ++pale) {
          const double h = hue * 15.0 / 60.0;
          const double v = values[shade];
          // Pale halves the saturation: full red FF0000 at index 10 becomes FF8080 at index 11,
          // since 0.5 * 255 rounds to 128.
          const double s = pale ? 0.5 : 1.0;
          const int sector = static_cast<int>(h) % 6;
          const double f = h - std::floor(h);
          const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
          double r = 0, g = 0, b = 0;
          switch (sector) {
          case 0:
            r = v;
            g = t;
            b = p;
            break;
          case 1:
            r = q;
            g = v;
            b = p;
            break;
          case 2:
            r = p;
            g = v;
            b = t;
            break;
          case 3:
            r = p;
            g = q;
            b = v;
            break;
          case 4:
            r = t;
            g = p;
            b = v;
            break;
          default:
            r = v;
            g = p;
            b = q;
            break;
          }
          // Hue 3, shade 0, full lands on 10 + 30 = 40: h is 0.75, so t is 0.75 and the colour is
          // FFBF00. The last one, hue 23, shade 4, pale, lands on 249, just below the greys.
          const int index = 10 + hue * 10 + shade * 2 + pale;
          rgb[index] = (static_cast<OdUInt32>(std::lround(r * 255)) << 16) |
                       (static_cast<OdUInt32>(std::lround(g * 255)) << 8) |
                       static_cast<OdUInt32>(std::lround(b * 255));
        }
      }
    }
    const OdUInt32 greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
      rgb[250 + i] = greys[i];
  }
};

const AciPalette& palette()
{
  static const AciPalette p;
  return p;
}
} // namespace

void OdCmEntityColor::setColorMethod(ColorMethod method)
{
  // Only the top byte changes; the low 24 bits are kept as they are, not converted, so a caller
  // changing between index and RGB must set the value as well.
  m_RGBM = (static_cast<OdUInt32>(method) << 24) | (m_RGBM & 0x00FFFFFFu);
  // These methods carry no value. Clearing the low bits gives each a single bit pattern, which
  // operator==() relies on as it compares the packed values.
  if (method == kByLayer || method == kByBlock || method == kNone || method == kForeground)
    m_RGBM &= 0xFF000000u;
}

OdInt16 OdCmEntityColor::colorIndex() const
{
  switch (colorMethod()) {
  case kByLayer:
    return kACIbyLayer;
  case kByBlock:
    return kACIbyBlock;
  case kNone:
    return kACInone;
  case kForeground:
    return kACIforeground;
  case kByACI:
  case kByPen:
  case kByDgnIndex:
    return static_cast<OdInt16>(m_RGBM & 0xFFFFu);
  default:
    // Any other method is treated as RGB, so the result is the nearest palette entry, not a stored
    // index.
    return lookUpACI(red(), green(), blue());
  }
}

// Replaces method and value together. An index outside the palette that is not one of the special
// values throws before m_RGBM is touched.
void OdCmEntityColor::setColorIndex(OdInt16 index)
{
  if (index == kACIbyLayer)
    m_RGBM = static_cast<OdUInt32>(kByLayer) << 24;
  else if (index == kACIbyBlock)
    m_RGBM = static_cast<OdUInt32>(kByBlock) << 24;
  else if (index == kACInone)
    m_RGBM = static_cast<OdUInt32>(kNone) << 24;
  else if (index > 0 && index < 256)
    m_RGBM = (static_cast<OdUInt32>(kByACI) << 24) | static_cast<OdUInt32>(index);
  else
    throw OdError(eInvalidInput);
}

void OdCmEntityColor::setRGB(OdUInt8 r, OdUInt8 g, OdUInt8 b)
{
  m_RGBM = (static_cast<OdUInt32>(kByColor) << 24) | (static_cast<OdUInt32>(r) << 16) |
           (static_cast<OdUInt32>(g) << 8) | b;
}

OdUInt8 OdCmEntityColor::red() const
{
  if (isByACI())
    return static_cast<OdUInt8>(lookUpRGB(static_cast<OdUInt8>(colorIndex())) >> 16);
  return static_cast<OdUInt8>(m_RGBM >> 16);
}

OdUInt8 OdCmEntityColor::green() const
{
  if (isByACI())
    return static_cast<OdUInt8>(lookUpRGB(static_cast<OdUInt8>(colorIndex())) >> 8);
  return static_cast<OdUInt8>(m_RGBM >> 8);
}

OdUInt8 OdCmEntityColor::blue() const
{
  if (isByACI())
    return static_cast<OdUInt8>(lookUpRGB(static_cast<OdUInt8>(colorIndex())));
  return static_cast<OdUInt8>(m_RGBM);
}

// Finds the smallest squared distance in RGB. The strict comparison lets the lowest index win a
// tie: pure red matches both 1 and 10 and gives 1. Index 0 is left out of the search.
OdUInt8 OdCmEntityColor::lookUpACI(OdUInt8 r, OdUInt8 g, OdUInt8 b)
{
  int best = 1;
  long bestDistance = -1;
  for (int i = 1; i < 256; ++i) {
    const OdUInt32 c = palette().rgb[i];
    const long dr = static_cast<long>((c >> 16) & 0xFF) - r;
    const long dg = static_cast<long>((c >> 8) & 0xFF) - g;
    const long db = static_cast<long>(c & 0xFF) - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return static_cast<OdUInt8>(best);
}

OdUInt32 OdCmEntityColor::lookUpRGB(OdUInt8 index) { return palette().rgb[index]; }

struct OdCmColor::Names
{
  OdString colorName;
  OdString bookName;
};

// The argument must not be null, as it is dereferenced; the copy belongs to the caller.
OdCmColor::Names* OdCmColor::copyNames(const Names* names) { return new Names(*names); }

void OdCmColor::deleteNames(Names* names) noexcept { delete names; }

const OdString& OdCmColor::colorName() const { return m_names ? m_names->colorName : OdString::kEmpty; }

const OdString& OdCmColor::bookName() const { return m_names ? m_names->bookName : OdString::kEmpty; }

void OdCmColor::setNames(const OdString& colorName, const OdString& bookName)
{
  // The names given may be this colour's own.
  Names* names = colorName.isEmpty() && bookName.isEmpty() ? nullptr : new Names{colorName, bookName};
  freeNames(m_names);
  m_names = names;
}

OdString OdCmColor::getDescription() const
{
  // A book colour is described by its names, such as BOOK$NAME, whatever its method; a colour name
  // without a book is not shown.
  if (!bookName().isEmpty())
    return bookName() + L"$" + colorName();
  OdString text;
  switch (colorMethod()) {
  case kByLayer:
    return OdString(L"BYLAYER");
  case kByBlock:
    return OdString(L"BYBLOCK");
  case kNone:
    return OdString(L"None");
  case kForeground:
    return OdString(L"Foreground");
  case kByColor:
    text.format(L"RGB:%d,%d,%d", red(), green(), blue());
    return text;
  default:
    text.format(L"%d", colorIndex());
    return text;
  }
}

void OdCmColor::dwgIn(OdDbDwgFiler* pFiler)
{
  m_RGBM = pFiler->rdUInt32();
  // The strings are read into locals because the order in which call arguments are evaluated is
  // not fixed; read inside the call, the two names could change places.
  const OdString colorName = pFiler->rdString();
  const OdString bookName = pFiler->rdString();
  setNames(colorName, bookName);
}

void OdCmColor::dwgOut(OdDbDwgFiler* pFiler) const
{
  pFiler->wrUInt32(m_RGBM);
  pFiler->wrString(colorName());
  pFiler->wrString(bookName());
}

bool OdCmColor::operator==(const OdCmColor& other) const
{
  if (m_RGBM != other.m_RGBM)
    return false;
  // The getters give an empty string for a missing block, so a colour without names can be
  // compared with one that has them.
  return (!m_names && !other.m_names) || (colorName() == other.colorName() && bookName() == other.bookName());
}
