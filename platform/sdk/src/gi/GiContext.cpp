/*
 * Looks up what the drawing code needs from outside: drawables by id, layer traits, linetype
 * patterns and the size of a text. The base context has no database and answers with nothing
 * found, while the database one opens the records and copies their values out. Text is measured
 * from the stroke font's fixed proportions, with the same advance for each character.
 */
#include "Gi/GiContext.h"

#include <algorithm>
#include <cwctype>

#include "DbDatabase.h"
#include "DbLayerTableRecord.h"
#include "DbLinetypeTableRecord.h"
#include "DbObject.h"
#include "Gi/GiTextStyle.h"
#include "GiStrokeFont.h"

#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiContext, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdGiContext, 1);
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiContextForDbDatabase, OdGiContext)
ODRX_REGISTER_BUILTIN_CLASS(OdGiContextForDbDatabase, 2);

OdDbDatabase* OdGiContext::database() const { return nullptr; }

OdGiDrawablePtr OdGiContext::openDrawable(const OdDbObjectId&) const { return OdGiDrawablePtr(); }

// With this answer the vectorizer sees no layer, so a by-layer colour falls back to the enclosing
// drawable's.
bool OdGiContext::layerTraits(const OdDbObjectId&, OdGiLayerTraitsData&) const { return false; }

std::vector<double> OdGiContext::linetypePattern(const OdDbObjectId&) const { return {}; }

void OdGiContext::textExtentsBox(const OdGiTextStyle& style, const OdChar* text, int length, OdUInt32,
                                 OdGePoint3d& min, OdGePoint3d& max, OdGePoint3d* endPos) const
{
  odgiTextExtents(style, text, length, min, max, endPos);
}

// Measures from the origin along x. A negative length counts up to the closing zero, and null text
// counts as empty. At height 2 with width and tracking 1, three characters advance 6 * kAdvance,
// while the box ends at 4 * kAdvance + 8 * kGridX.
void odgiTextExtents(const OdGiTextStyle& style, const OdChar* text, int length, OdGePoint3d& min,
                     OdGePoint3d& max, OdGePoint3d* endPos)
{
  int count = 0;
  if (text) {
    if (length < 0)
      while (text[count])
        ++count;
    else
      count = length;
  }
  const double height = style.textSize() > 0.0 ? style.textSize() : 1.0;
  const double width = style.xScale() > 0.0 ? style.xScale() : 1.0;
  const double tracking = style.trackingPercent() > 0.0 ? style.trackingPercent() : 1.0;
  // Descenders go below the baseline when the text has any.
  bool descends = false;
  for (int i = 0; i < count; ++i)
    descends = descends || std::wcschr(L"gjpqy,;_", text[i]) != nullptr;
  const double advance = odgi::kAdvance * tracking * height * width;
  min = OdGePoint3d(0.0, descends ? -odgi::kDescent * height : 0.0, 0.0);
  // The last character ends at its glyph's width, not at its advance.
  const double inked = count > 0 ? advance * (count - 1) + 4.0 * odgi::kGridX * height * width : 0.0;
  // Empty text gives a box with both corners at the origin, not an invalid one.
  max = OdGePoint3d(inked, count > 0 ? height : 0.0, 0.0);
  // The end position counts the full advance of the last character, so it differs from the right
  // side of the box. Text to be appended starts here.
  if (endPos)
    *endPos = OdGePoint3d(advance * count, 0.0, 0.0);
}

OdGiDrawablePtr OdGiContextForDbDatabase::openDrawable(const OdDbObjectId& id) const
{
  if (id.isNull())
    return OdGiDrawablePtr();
  OdDbObjectPtr object = id.openObject();
  return OdGiDrawablePtr(object.get());
}

bool OdGiContextForDbDatabase::layerTraits(const OdDbObjectId& layerId, OdGiLayerTraitsData& traits) const
{
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.openObject());
  // On failure traits is left as the caller passed it, so it may be read only after true.
  if (layer.isNull())
    return false;
  traits.color = layer->color();
  // A negative index is the mark of a layer turned off.
  if (traits.color.isByACI() && traits.color.colorIndex() < 0)
    traits.color.setColorIndex(static_cast<OdInt16>(-traits.color.colorIndex()));
  traits.linetype = layer->linetypeObjectId();
  traits.lineWeight = layer->lineWeight();
  traits.off = layer->isOff();
  traits.frozen = layer->isFrozen();
  traits.plottable = layer->isPlottable();
  // The vectorizer uses this flag to give entities on layer 0 in a block the reference's layer.
  traits.zero = layer->getName() == OdString(L"0");
  return true;
}

std::vector<double> OdGiContextForDbDatabase::linetypePattern(const OdDbObjectId& linetypeId) const
{
  OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::cast(linetypeId.openObject());
  if (linetype.isNull())
    return {};
  std::vector<double> pattern;
  for (int i = 0; i < linetype->numDashes(); ++i)
    pattern.push_back(linetype->dashLengthAt(i));
  // A pattern without a gap is continuous.
  if (std::none_of(pattern.begin(), pattern.end(), [](double d) { return d < 0.0; }))
    return {};
  return pattern;
}
