#pragma once

#include <QString>
#include <QStringList>

#include <map>

#include "DbAnnotationScale.h"
#include "DbObjectId.h"
#include "commandbase_export.h"

class OdDbDatabase;

// The annotation scales of a viewport or of an annotative object, over the drawing's scale list
// (the annotation-scale collection). An object is annotative when it carries the
// "AcadAnnotative" extended data that other CAD programs write too.
class COMMANDBASE_EXPORT CVyObjectAnnotationContext
{
public:
  enum ScaleFilter
  {
    kAllScales = 0,    // every scale of the drawing's list
    kObjectScales = 2, // the scales the object carries; for a viewport, its own scale
  };

  // The context of a viewport (a viewport entity or viewport table record) or, when objectId is
  // given, of that object.
  CVyObjectAnnotationContext(const OdDbObjectId& viewportId, const OdDbObjectId& objectId);

  // Names in the order of the scale list. Scales of referenced drawings (their names hold
  // "_XREF") are left out unless m_bXRefScales is set.
  QStringList GetScales(int filter) const;

  // Paper units per drawing unit of the scale of that name (case ignored); 0 when the drawing
  // has no such scale.
  static double GetScaleValue(OdDbDatabase* database, const QString& name);
  // The scale of that name (case ignored); null when the drawing has none.
  static OdDbAnnotationScalePtr GetByName(OdDbDatabase* database, const QString& name);
  // True when the object could be read and is annotative; annotative, when given, gets the
  // answer too.
  static bool IsAnnotative(const OdDbObjectId& id, bool* annotative = nullptr);
  // Makes the object annotative or not; with addCurrentScale an object that becomes annotative
  // and carries no scale gets the drawing's current scale (CANNOSCALE). False when the object
  // cannot be changed.
  static bool SetAnnotative(const OdDbObjectId& id, bool annotative, bool addCurrentScale);
  // The scales that are the scale of some paper-space viewport, by name.
  static std::map<QString, OdDbObjectId> GetScalesUsedinVPCurrentScale(OdDbDatabase* database);

  // Whether scale lists include the scales of referenced drawings (for the whole program).
  static bool m_bXRefScales;

private:
  OdDbObjectId m_viewportId;
  OdDbObjectId m_objectId;
};
