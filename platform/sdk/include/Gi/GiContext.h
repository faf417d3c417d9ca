#pragma once

#include <vector>

#include "CmColor.h"
#include "DbEnums.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Gi/GiDrawable.h"
#include "RxObject.h"

class OdDbDatabase;
class OdGiTextStyle;

// What a layer gives the geometry on it.
struct OdGiLayerTraitsData
{
  OdCmEntityColor color{OdCmEntityColor::kByACI};
  OdDbObjectId linetype;
  OdDb::LineWeight lineWeight = OdDb::kLnWtByLwDefault;
  bool off = false;
  bool frozen = false;
  bool plottable = true;
  // The layer named 0, whose geometry inside a block takes the reference's layer.
  bool zero = false;
};

// What the vectorizer asks of the world it draws: the drawing's objects, layers and text.
class ODSDK_EXPORT OdGiContext : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdGiContext);

public:
  // The drawing drawn; null when the drawables are not of a drawing.
  virtual OdDbDatabase* database() const;
  // The drawable of an id; null for an id that does not open.
  virtual OdGiDrawablePtr openDrawable(const OdDbObjectId& id) const;
  // False (and traits untouched) for an id that is not a layer.
  virtual bool layerTraits(const OdDbObjectId& layerId, OdGiLayerTraitsData& traits) const;
  // The box of a text drawn with the style (its size, width factor, spacing): min at the
  // baseline start (descenders below it), max at the top of the last character; endPos, if
  // asked, where the next character would start. length -1 for the whole text.
  virtual void textExtentsBox(const OdGiTextStyle& style, const OdChar* text, int length, OdUInt32 flags,
                              OdGePoint3d& min, OdGePoint3d& max, OdGePoint3d* endPos = nullptr) const;
  // The linetype's dash pattern, lengths in drawing units (positive dash, negative gap, 0 a
  // dot); empty for continuous.
  virtual std::vector<double> linetypePattern(const OdDbObjectId& linetypeId) const;
  // Whether the geometry is for a picture (true) or for extents and other queries.
  virtual bool isPlotGeneration() const { return false; }
  // Whether filled areas (hatches, solids, wide polylines) are drawn filled or as outlines only,
  // and whether TrueType text is filled; both on by default.
  virtual bool fillMode() const { return true; }
  virtual bool fillTtf() const { return true; }
};
using OdGiContextPtr = OdSmartPtr<OdGiContext>;

// The box of a text in the graphics system's own vector font (see OdGiContext::textExtentsBox).
ODSDK_EXPORT void odgiTextExtents(const OdGiTextStyle& style, const OdChar* text, int length,
                                  OdGePoint3d& min, OdGePoint3d& max, OdGePoint3d* endPos = nullptr);

// The context of a drawing's database: layers, linetypes and objects come from it.
class ODSDK_EXPORT OdGiContextForDbDatabase : public OdGiContext
{
  ODRX_DECLARE_MEMBERS(OdGiContextForDbDatabase);

public:
  void setDatabase(OdDbDatabase* db) { m_db = db; }
  // The form the SDK's callers use; the context never owns the drawing here.
  void setDatabase(OdDbDatabase* db, bool /*holdReference*/) { m_db = db; }
  OdDbDatabase* database() const override { return m_db; }
  OdGiDrawablePtr openDrawable(const OdDbObjectId& id) const override;
  bool layerTraits(const OdDbObjectId& layerId, OdGiLayerTraitsData& traits) const override;
  std::vector<double> linetypePattern(const OdDbObjectId& linetypeId) const override;

private:
  OdDbDatabase* m_db = nullptr;
};
using OdGiContextForDbDatabasePtr = OdSmartPtr<OdGiContextForDbDatabase>;
