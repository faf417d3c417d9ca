/*
 * Holds the properties common to drawable entities (layer, linetype, colour, scale, lineweight,
 * visibility, transparency, material) and files them to DWG. Getters assert read access before
 * returning a member; setters that validate do so before asserting write access, so a refused
 * value leaves the entity unchanged. Overloads taking a name look it up in the entity's own
 * database and hand the id to the overload taking an id. Transforms and extents run through public
 * wrappers over sub-methods whose base versions refuse, which leaves the real geometry to derived
 * classes.
 */
#include "DbEntity.h"

#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbImpl.h"
#include "DbLayerTableRecord.h"
#include "DbLinetypeTableRecord.h"
#include "DbSymbolTable.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbEntity, OdDbObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)
ODRX_REGISTER_BUILTIN_CLASS(OdDbEntity, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbCurve, 3);

namespace
{
// The true argument opens erased records too, so an entity on an erased layer can still name it.
// An id that leads to no symbol table record gives an empty string, not an error.
OdString recordName(const OdDbObjectId& id)
{
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
  return rec ? rec->getName() : OdString();
}

OdDbObjectId recordNamed(OdDbDatabase* db, const OdDbObjectId& tableId, const OdString& name)
{
  // Checked before the table is opened, because callers without a database pass a null table id;
  // they get eNoDatabase instead of an error about that id.
  if (!db)
    throw OdError(eNoDatabase);
  OdDbSymbolTablePtr table = tableId.safeOpenObject();
  const OdDbObjectId id = table->getAt(name);
  if (id.isNull())
    throw OdError(OdString(L"No such name: ") + name, eKeyNotFound);
  return id;
}
} // namespace

OdDbEntity::OdDbEntity() = default;
OdDbEntity::~OdDbEntity() = default;

void OdDbEntity::setDatabaseDefaults() { setDatabaseDefaults(database()); }

void OdDbEntity::setDatabaseDefaults(OdDbDatabase* pDb, bool)
{
  if (!pDb)
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbObjectImpl* impl = OdDbObjectImpl::of(this);
  // A resident entity keeps its own database; pDb then supplies only the default values.
  if (!impl->resident())
    impl->m_db = pDb; // names resolve in this drawing until the entity is added to it
  // Assigned directly, so the hidden-layer check of setLayer() does not apply to the current
  // layer.
  m_layerId = pDb->getCLAYER().isNull() ? pDb->getLayerZeroId() : pDb->getCLAYER();
  m_linetypeId = pDb->getCELTYPE().isNull() ? pDb->getLinetypeByLayerId() : pDb->getCELTYPE();
  m_linetypeScale = pDb->getCELTSCALE();
  m_lineWeight = pDb->getCELWEIGHT();
  m_color = pDb->getCECOLOR();
  // Called last, so an override sees the common defaults in place and may replace them.
  subSetDatabaseDefaults(pDb);
}

void OdDbEntity::subSetDatabaseDefaults(OdDbDatabase*) {}

OdCmColor OdDbEntity::color() const
{
  assertReadEnabled();
  return m_color;
}

void OdDbEntity::setColor(const OdCmColor& color, bool)
{
  assertWriteEnabled();
  m_color = color;
}

OdInt16 OdDbEntity::colorIndex() const { return color().colorIndex(); }

void OdDbEntity::setColorIndex(OdUInt16 colorIndex, bool doSubents)
{
  // 257 passes and 258 throws. A caller's -1 arrives as 65535 in the unsigned parameter and is
  // refused too. The bound also keeps the cast to OdInt16 lossless.
  if (colorIndex > 257)
    throw OdError(eInvalidInput);
  OdCmColor c;
  c.setColorIndex(static_cast<OdInt16>(colorIndex));
  setColor(c, doSubents);
}

OdCmEntityColor OdDbEntity::entityColor() const { return color().entityColor(); }

OdString OdDbEntity::layer() const
{
  assertReadEnabled();
  return recordName(m_layerId);
}

OdDbObjectId OdDbEntity::layerId() const
{
  assertReadEnabled();
  return m_layerId;
}

void OdDbEntity::setLayer(const OdString& layerName, bool doSubents, bool allowHiddenLayer)
{
  OdDbDatabase* db = database();
  setLayer(recordNamed(db, db ? db->getLayerTableId() : OdDbObjectId::kNull, layerName), doSubents,
           allowHiddenLayer);
}

void OdDbEntity::setLayer(OdDbObjectId layerId, bool, bool allowHiddenLayer)
{
  // The cast refuses ids of other record kinds: a linetype's id yields null here and throws.
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.openObject());
  if (!layer)
    throw OdError(eInvalidInput);
  if (layer->isHidden() && !allowHiddenLayer)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_layerId = layerId;
}

OdString OdDbEntity::linetype() const
{
  assertReadEnabled();
  return recordName(m_linetypeId);
}

OdDbObjectId OdDbEntity::linetypeId() const
{
  assertReadEnabled();
  return m_linetypeId;
}

void OdDbEntity::setLinetype(const OdString& linetypeName, bool doSubents)
{
  OdDbDatabase* db = database();
  setLinetype(recordNamed(db, db ? db->getLinetypeTableId() : OdDbObjectId::kNull, linetypeName), doSubents);
}

void OdDbEntity::setLinetype(OdDbObjectId linetypeId, bool)
{
  if (!OdDbLinetypeTableRecord::cast(linetypeId.openObject()))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_linetypeId = linetypeId;
}

double OdDbEntity::linetypeScale() const
{
  assertReadEnabled();
  return m_linetypeScale;
}

void OdDbEntity::setLinetypeScale(double scale, bool)
{
  // Written as a negation to catch NaN: NaN > 0.0 is false, so it throws, whereas a test for scale
  // <= 0.0 would let it through.
  if (!(scale > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_linetypeScale = scale;
}

OdDb::LineWeight OdDbEntity::lineWeight() const
{
  assertReadEnabled();
  return m_lineWeight;
}

OdString OdDbEntity::plotStyleName() const
{
  assertReadEnabled();
  OdDbDatabase* db = database();
  // Derived from the drawing's mode, not stored in the entity; without a database the answer is
  // ByColor.
  return db && !db->getPSTYLEMODE() ? OdString(L"ByLayer") : OdString(L"ByColor");
}

void OdDbEntity::setLineWeight(OdDb::LineWeight lineWeight, bool)
{
  assertWriteEnabled();
  m_lineWeight = lineWeight;
}

OdDb::Visibility OdDbEntity::visibility() const
{
  assertReadEnabled();
  return m_visibility;
}

void OdDbEntity::setVisibility(OdDb::Visibility visibility, bool)
{
  assertWriteEnabled();
  m_visibility = visibility;
  OdDbObjectImpl::of(this)->m_modifiedGraphics = true;
}

OdCmTransparency OdDbEntity::transparency() const
{
  assertReadEnabled();
  return m_transparency;
}

void OdDbEntity::setTransparency(const OdCmTransparency& transparency, bool)
{
  assertWriteEnabled();
  m_transparency = transparency;
  OdDbObjectImpl::of(this)->m_modifiedGraphics = true;
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* pEntity, bool doSubents)
{
  if (!pEntity)
    throw OdError(eNullObjectPointer);
  assertWriteEnabled();
  // The source is read through its getters, which assert read access on it. Ids are copied
  // unchanged and still refer to the source's database, and a hidden layer is accepted here.
  m_layerId = pEntity->layerId();
  m_linetypeId = pEntity->linetypeId();
  m_color = pEntity->color();
  m_linetypeScale = pEntity->linetypeScale();
  m_lineWeight = pEntity->lineWeight();
  m_visibility = pEntity->visibility();
  m_materialId = pEntity->materialId();
}

OdDbObjectId OdDbEntity::materialId() const
{
  assertReadEnabled();
  return m_materialId;
}

void OdDbEntity::setMaterial(OdDbObjectId materialId, bool)
{
  assertWriteEnabled();
  m_materialId = materialId;
}

// In DbOverrules.cpp: the transform overrule's answer, else the entity's own.
OdResult oddbTransformWithOverrule(OdDbEntity* entity, const OdGeMatrix3d& xfm);

OdResult OdDbEntity::transformBy(const OdGeMatrix3d& xfm)
{
  assertWriteEnabled();
  const OdResult res = oddbTransformWithOverrule(this, xfm);
  // A refused transform, such as the base class's eNotApplicable, leaves the graphics flag as it
  // was.
  if (res == eOk)
    OdDbObjectImpl::of(this)->m_modifiedGraphics = true;
  return res;
}

OdResult OdDbEntity::subTransformBy(const OdGeMatrix3d&) { return eNotApplicable; }

OdResult OdDbEntity::getGeomExtents(OdGeExtents3d& extents) const
{
  assertReadEnabled();
  return subGetGeomExtents(extents);
}

OdResult OdDbEntity::subGetGeomExtents(OdGeExtents3d&) const { return eInvalidExtents; }

bool OdDbEntity::isPlanar() const { return false; }

OdResult OdDbEntity::getPlane(OdGePlane&, OdDb::Planarity& planarity) const
{
  // Set even though the call fails, so callers can read planarity; the plane itself is left
  // untouched.
  planarity = OdDb::kNonPlanar;
  return eNotApplicable;
}

// The order and type of these reads must match dwgOutFields(), base class part first. A field
// added on one side only shifts every value after it.
OdResult OdDbEntity::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_layerId = pFiler->rdHardPointerId();
  m_linetypeId = pFiler->rdHardPointerId();
  m_color.dwgIn(pFiler);
  m_linetypeScale = pFiler->rdDouble();
  m_lineWeight = static_cast<OdDb::LineWeight>(pFiler->rdInt16());
  // As the DXF reader takes group 60: any value but 0 hides the entity (a damaged record may hold any).
  m_visibility = pFiler->rdInt16() ? OdDb::kInvisible : OdDb::kVisible;
  m_materialId = pFiler->rdSoftPointerId();
  return eOk;
}

void OdDbEntity::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrHardPointerId(m_layerId);
  pFiler->wrHardPointerId(m_linetypeId);
  m_color.dwgOut(pFiler);
  pFiler->wrDouble(m_linetypeScale);
  pFiler->wrInt16(static_cast<OdInt16>(m_lineWeight));
  // A damaged value such as 7 was read as kInvisible, so it is written back as that enumerator's
  // own number, not as 7.
  pFiler->wrInt16(static_cast<OdInt16>(m_visibility));
  pFiler->wrSoftPointerId(m_materialId);
}

bool OdDbCurve::isClosed() const { return false; }

bool OdDbCurve::isPeriodic() const { return false; }
