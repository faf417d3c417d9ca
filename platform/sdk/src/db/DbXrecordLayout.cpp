/*
 * Stores and files two kinds of database object: a record that holds a chain of result buffers,
 * and a layout that ties a sheet's plot settings to its tab, block and viewports. The record
 * clones its chain on the way in and on the way out, so callers never share it. A layout's name
 * lives both in the object and as its key in the owning dictionary, and setLayoutName changes the
 * two together. In both classes dwgInFields and dwgOutFields mirror each other value by value, so
 * a field added to one has to be added at the same place in the other.
 */
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFiler.h"
#include "DbImpl.h"
#include "DbLayout.h"
#include "DbXrecord.h"
#include "OdError.h"
#include "RxInit.h"

ODRX_CONS_DEFINE_MEMBERS(OdDbXrecord, OdDbObject, NEWOBJ_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings, NEWOBJ_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdDbXrecord, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbLayout, 3);

OdDbXrecord::OdDbXrecord() = default;

// Returns a copy, so edits to it reach the record only when it is passed back to setFromRbChain.
// An empty record gives a null pointer.
OdResBufPtr OdDbXrecord::rbChain() const
{
  assertReadEnabled();
  return m_chain ? m_chain->cloneChain() : OdResBufPtr();
}

// The caller keeps its own chain and may change it afterwards. Null empties the record.
void OdDbXrecord::setFromRbChain(const OdResBuf* pChain)
{
  assertWriteEnabled();
  m_chain = pChain ? pChain->cloneChain() : OdResBufPtr();
}

bool OdDbXrecord::isXlateReferences() const { return m_xlate; }
void OdDbXrecord::setXlateReferences(bool translate)
{
  assertWriteEnabled();
  m_xlate = translate;
}
int OdDbXrecord::mergeStyle() const { return m_mergeStyle; }
void OdDbXrecord::setMergeStyle(int style)
{
  assertWriteEnabled();
  m_mergeStyle = style;
}

OdResult OdDbXrecord::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_xlate = pFiler->rdBool();
  m_mergeStyle = pFiler->rdInt16();
  m_chain = oddbReadResBufChain(pFiler);
  return eOk;
}

void OdDbXrecord::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrBool(m_xlate);
  pFiler->wrInt16(static_cast<OdInt16>(m_mergeStyle));
  oddbWriteResBufChain(pFiler, m_chain);
}

// ---------------------------------------------------------------------------------------------
OdDbLayout::OdDbLayout() = default;

OdString OdDbLayout::getLayoutName() const
{
  assertReadEnabled();
  return m_name;
}

// Renames the layout and, if it is filed in a dictionary, its entry there. An empty name is
// refused, and the present name returns early without a write.
void OdDbLayout::setLayoutName(const OdString& name)
{
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  if (name == m_name)
    return;
  if (OdDbDictionaryPtr dict = OdDbDictionary::cast(ownerId().openObject(OdDb::kForWrite))) {
    // The key the layout is filed under now; it is empty if the dictionary does not hold this
    // layout, and then only the member changes.
    const OdString key = dict->nameAt(objectId());
    // The comparison ignores case, so a change from Layout1 to LAYOUT1 is not taken for a clash
    // with the layout's own entry. A real clash throws before the key or the name is touched.
    if (!key.isEmpty() && key.iCompare(name) != 0 && dict->has(name))
      throw OdError(eDuplicateRecordName);
    assertWriteEnabled();
    if (!key.isEmpty())
      dict->setName(key, name);
  } else {
    assertWriteEnabled();
  }
  m_name = name;
}

int OdDbLayout::getTabOrder() const { return m_tabOrder; }
void OdDbLayout::setTabOrder(int order)
{
  assertWriteEnabled();
  m_tabOrder = order;
}
bool OdDbLayout::getTabSelected() const { return m_tabSelected; }
void OdDbLayout::setTabSelected(bool selected)
{
  assertWriteEnabled(false, false);
  m_tabSelected = selected;
}
OdDbObjectId OdDbLayout::getBlockTableRecordId() const { return m_blockId; }
void OdDbLayout::setBlockTableRecordId(OdDbObjectId blockId)
{
  assertWriteEnabled();
  m_blockId = blockId;
}

// True if the layout's block is the model space of its database. A layout without a database or a
// block is not a model layout.
bool OdDbLayout::modelType() const
{
  OdDbDatabase* db = database();
  return db && !m_blockId.isNull() && m_blockId == db->getModelSpaceId();
}

OdDbObjectIdArray OdDbLayout::getViewportArray() const { return m_viewports; }
// Order matters: the first viewport added is the one overallVportId returns.
void OdDbLayout::addViewport(OdDbObjectId viewportId)
{
  assertWriteEnabled();
  m_viewports.append(viewportId);
}
OdDbObjectId OdDbLayout::overallVportId() const
{
  return m_viewports.isEmpty() ? OdDbObjectId::kNull : m_viewports[0];
}
OdDbObjectId OdDbLayout::activeViewportId() const { return m_activeViewport; }
void OdDbLayout::setActiveViewportId(OdDbObjectId viewportId)
{
  assertWriteEnabled();
  m_activeViewport = viewportId;
}
OdGePoint2d OdDbLayout::getLIMMIN() const { return m_limMin; }
OdGePoint2d OdDbLayout::getLIMMAX() const { return m_limMax; }
void OdDbLayout::setLimits(const OdGePoint2d& min, const OdGePoint2d& max)
{
  assertWriteEnabled();
  m_limMin = min;
  m_limMax = max;
}
bool OdDbLayout::annoAllVisible() const { return m_annoAllVisible; }
void OdDbLayout::setAnnoAllVisible(bool visible)
{
  assertWriteEnabled();
  m_annoAllVisible = visible;
}

OdGeExtents3d OdDbLayout::getExtents() const { return m_extents; }
void OdDbLayout::setExtents(const OdGeExtents3d& extents)
{
  assertWriteEnabled();
  m_extents = extents;
}

// Takes any plot settings as a source, and refuses null or another class. From plain settings only
// the plot fields are copied; from a layout the rest follows, with the ids as they are, so both
// then refer to the same block and viewports.
void OdDbLayout::copyFrom(const OdRxObject* pSource)
{
  const OdDbPlotSettings* settings = dynamic_cast<const OdDbPlotSettings*>(pSource);
  if (!settings)
    throw OdError(eNotThatKindOfClass);
  assertWriteEnabled();
  copyPlotFields(*settings);
  const OdDbLayout* src = dynamic_cast<const OdDbLayout*>(pSource);
  if (!src)
    return;
  m_name = src->m_name;
  m_tabOrder = src->m_tabOrder;
  m_tabSelected = src->m_tabSelected;
  m_blockId = src->m_blockId;
  m_viewports = src->m_viewports;
  m_activeViewport = src->m_activeViewport;
  m_limMin = src->m_limMin;
  m_limMax = src->m_limMax;
  m_extents = src->m_extents;
  m_annoAllVisible = src->m_annoAllVisible;
}

OdResult OdDbLayout::dwgInFields(OdDbDwgFiler* pFiler)
{
  // Calls the root class and then reads the plot fields itself. dwgOutFields goes the same way,
  // and the two must stay alike.
  OdDbObject::dwgInFields(pFiler);
  dwgInPlotFields(pFiler);
  m_name = pFiler->rdString();
  m_tabOrder = pFiler->rdInt32();
  m_tabSelected = pFiler->rdBool();
  m_blockId = pFiler->rdSoftPointerId();
  m_viewports.clear();
  const OdInt32 count = pFiler->rdInt32();
  for (OdInt32 i = 0; i < count; ++i)
    m_viewports.append(pFiler->rdSoftPointerId());
  m_activeViewport = pFiler->rdSoftPointerId();
  m_limMin = pFiler->rdPoint2d();
  m_limMax = pFiler->rdPoint2d();
  const OdGePoint3d emin = pFiler->rdPoint3d();
  const OdGePoint3d emax = pFiler->rdPoint3d();
  m_extents = OdGeExtents3d();
  // Corners with the minimum past the maximum stand for empty extents, so the fresh box above is
  // left unset. Equal x values are accepted, as a flat drawing can have them.
  if (emin.x <= emax.x)
    m_extents.set(emin, emax);
  return eOk;
}

void OdDbLayout::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  dwgOutPlotFields(pFiler);
  pFiler->wrString(m_name);
  pFiler->wrInt32(m_tabOrder);
  pFiler->wrBool(m_tabSelected);
  pFiler->wrSoftPointerId(m_blockId);
  pFiler->wrInt32(static_cast<OdInt32>(m_viewports.size()));
  for (const OdDbObjectId& id : m_viewports)
    pFiler->wrSoftPointerId(id);
  pFiler->wrSoftPointerId(m_activeViewport);
  pFiler->wrPoint2d(m_limMin);
  pFiler->wrPoint2d(m_limMax);
  // The corners are written even when the extents are empty, with no flag beside them; the reader
  // tells from the corners themselves.
  pFiler->wrPoint3d(m_extents.minPoint());
  pFiler->wrPoint3d(m_extents.maxPoint());
}
