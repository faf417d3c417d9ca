#include "VyDbCustBlockEntity.h"

#include "VyCustBlockElementImpl.h"
#include "VyCustBlockHostVars.h"

#include "DbBlockTableRecord.h"
#include "DbFiler.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyhostappservices.h"
#include "cvyutils.h"

// Registered as the block editor's classes: erasable, clonable by class, no proxy warning.
#define VY_CUSTBLOCK_BASE_MEMBERS(ClassName, ParentClass, RegName, DxfName, DOCREATE)                      \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                                       \
  OdRxObjectPtr ClassName::pseudoConstructor() { return OdRxObjectPtr(DOCREATE); }                       \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, RegName, &ClassName::pseudoConstructor, 25, 55, 1153, \
                           DxfName, "VYDBCB Classes", 128)

VY_CUSTBLOCK_BASE_MEMBERS(CVyDbCustBlockEntity, OdDbEntity, "VyDbCustBlockEntity", "VY_BLOCK_ENTITY",
                          NEWOBJ_CONSTR(CVyDbCustBlockEntity))
VY_CUSTBLOCK_BASE_MEMBERS(CVyDbCustBlockParameterEntity, CVyDbCustBlockEntity, "VyDbCustBlockParameterEntity",
                          "VY_BLOCK_PARAMETER_ENTITY", NEWOBJ_CONSTR(CVyDbCustBlockParameterEntity))
VY_CUSTBLOCK_BASE_MEMBERS(CVyDbCustBlockActionEntity, CVyDbCustBlockEntity, "VyDbCustBlockActionEntity",
                          "VY_BLOCK_ACTION_ENTITY", nullptr)

namespace
{
bool samePoint(const OdGePoint3d& a, const OdGePoint3d& b) { return a.isEqualTo(b); }

// Opens each id for write and erases it; ids that no longer open are passed over.
void eraseAll(const OdArray<OdDbObjectId>& ids)
{
  for (const OdDbObjectId& id : ids) {
    if (id.isNull())
      continue;
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object.isNull())
      object->erase(true);
  }
}
} // namespace

int CVyDbCustBlockEntity::GetAssociatedElement() const
{
  assertReadEnabled();
  return m_element;
}

void CVyDbCustBlockEntity::SetAssociatedElement(int elementId)
{
  assertWriteEnabled();
  m_element = elementId;
}

const OdDbObjectId& CVyDbCustBlockEntity::GetAssociatedGraph() const
{
  assertReadEnabled();
  return m_graph;
}

void CVyDbCustBlockEntity::SetAssociatedGraph(const OdDbObjectId& graphId)
{
  assertWriteEnabled();
  m_graph = graphId;
}

// The binding is the editing session's: only the common entity data is filed.
OdResult CVyDbCustBlockEntity::dwgInFields(OdDbDwgFiler* filer) { return OdDbEntity::dwgInFields(filer); }

void CVyDbCustBlockEntity::dwgOutFields(OdDbDwgFiler* filer) const { OdDbEntity::dwgOutFields(filer); }

OdResult CVyDbCustBlockEntity::dxfInFields(OdDbDxfFiler* filer) { return OdDbEntity::dxfInFields(filer); }

void CVyDbCustBlockEntity::dxfOutFields(OdDbDxfFiler* filer) const { OdDbEntity::dxfOutFields(filer); }

OdSmartPtr<OdDbObject> CVyDbCustBlockEntity::subDeepClone(OdDbObject*, OdDbIdMapping&, bool) const
{
  return OdSmartPtr<OdDbObject>();
}

OdSmartPtr<OdDbObject> CVyDbCustBlockEntity::subWblockClone(OdDbObject*, OdDbIdMapping&, bool) const
{
  return OdSmartPtr<OdDbObject>();
}

// ---------------------------------------------------------------------------------------------
// Parameter entities

void CVyDbCustBlockParameterEntity::InitLists(unsigned points, unsigned grips, unsigned labels)
{
  m_points.resize(points, OdGePoint3d::kOrigin);
  m_grips.resize(grips, OdDbObjectId());
  m_labelPositions.resize(labels, OdGePoint3d::kOrigin);
  m_labelTexts.resize(labels, OdString());
}

const OdArray<OdGePoint3d>& CVyDbCustBlockParameterEntity::GetDefinitionPoints() const
{
  assertReadEnabled();
  return m_points;
}

void CVyDbCustBlockParameterEntity::SetDefinitionPoints(const OdArray<OdGePoint3d>& points)
{
  assertWriteEnabled();
  if (m_points.isEmpty())
    return;
  const unsigned n = points.size();
  for (unsigned i = 0; i < m_points.size(); ++i)
    m_points[i] = n == 0 ? OdGePoint3d::kOrigin : points[std::min(i, n - 1)];
}

unsigned CVyDbCustBlockParameterEntity::GetLabelCount() const
{
  assertReadEnabled();
  return m_labelPositions.size();
}

OdGePoint3d CVyDbCustBlockParameterEntity::GetLabelPosition(unsigned index) const
{
  assertReadEnabled();
  if (index >= m_labelPositions.size())
    throw OdError(eInvalidIndex);
  return m_labelPositions[index];
}

void CVyDbCustBlockParameterEntity::StoreLabelPosition(unsigned index, const OdGePoint3d& point)
{
  if (index >= m_labelPositions.size())
    throw OdError(eInvalidIndex);
  assertWriteEnabled();
  m_labelPositions[index] = point;
}

void CVyDbCustBlockParameterEntity::SetLabelPosition(unsigned index, const OdGePoint3d& point)
{
  StoreLabelPosition(index, point);
}

OdString CVyDbCustBlockParameterEntity::GetLabelText(unsigned index) const
{
  assertReadEnabled();
  if (index >= m_labelTexts.size())
    throw OdError(eInvalidIndex);
  return m_labelTexts[index];
}

void CVyDbCustBlockParameterEntity::SetLabelText(unsigned index, const OdString& text)
{
  if (index >= m_labelTexts.size())
    throw OdError(eInvalidIndex);
  assertWriteEnabled();
  m_labelTexts[index] = text;
}

unsigned CVyDbCustBlockParameterEntity::GetGripCount() const
{
  assertReadEnabled();
  return m_grips.size();
}

OdDbObjectId CVyDbCustBlockParameterEntity::GetGripEntityId(unsigned index) const
{
  assertReadEnabled();
  return index < m_grips.size() ? m_grips[index] : OdDbObjectId();
}

void CVyDbCustBlockParameterEntity::SetGripEntityId(unsigned index, const OdDbObjectId& id)
{
  if (index >= m_grips.size())
    return;
  assertWriteEnabled();
  m_grips[index] = id;
}

void CVyDbCustBlockParameterEntity::EraseGripsFromSlot(unsigned from, OdArray<OdDbObjectId>& gripSlots) const
{
  OdArray<OdDbObjectId> gone;
  for (unsigned i = from; i < gripSlots.size(); ++i) {
    if (!gripSlots[i].isNull())
      gone.append(gripSlots[i]);
    gripSlots[i] = OdDbObjectId();
  }
  eraseAll(gone);
}

void CVyDbCustBlockParameterEntity::AdjustGripCount()
{
  assertReadEnabled();
  OdArray<OdDbObjectId> gripSlots = m_grips;
  for (OdDbObjectId& id : gripSlots)
    if (id.isNull() || id.openObject(OdDb::kForRead).isNull())
      id = OdDbObjectId();
  // A grip needs its predecessors: without the second all go, without the first the extra ones.
  if (gripSlots.size() >= 2) {
    if (gripSlots[1].isNull())
      EraseGripsFromSlot(0, gripSlots);
    else if (gripSlots[0].isNull())
      EraseGripsFromSlot(2, gripSlots);
    else if (gripSlots.size() >= 4 && (gripSlots[2].isNull() || gripSlots[3].isNull()))
      EraseGripsFromSlot(2, gripSlots);
  }
  if (gripSlots.size() > 4)
    EraseGripsFromSlot(4, gripSlots);
  bool differs = false;
  for (unsigned i = 0; i < gripSlots.size(); ++i)
    differs = differs || gripSlots[i] != m_grips[i];
  if (!differs)
    return;
  if (!isWriteEnabled())
    upgradeOpen();
  assertWriteEnabled();
  m_grips = gripSlots;
}

unsigned CVyDbCustBlockParameterEntity::GetEffectiveGripCount() const
{
  assertReadEnabled();
  unsigned n = 0;
  for (const OdDbObjectId& id : m_grips)
    n += id.isNull() ? 0 : 1;
  return n;
}

OdGePoint3d CVyDbCustBlockParameterEntity::GetDefaultActivityIconPosition() const
{
  assertReadEnabled();
  return m_points.isEmpty() ? OdGePoint3d::kOrigin : m_points[0];
}

unsigned CVyDbCustBlockParameterEntity::GetActionEntityCount() const
{
  assertReadEnabled();
  return m_actions.size();
}

OdDbObjectId CVyDbCustBlockParameterEntity::GetActionEntityId(unsigned index) const
{
  assertReadEnabled();
  return index < m_actions.size() ? m_actions[index] : OdDbObjectId();
}

bool CVyDbCustBlockParameterEntity::HasActionEntityId(const OdDbObjectId& id) const
{
  assertReadEnabled();
  return m_actions.contains(id);
}

void CVyDbCustBlockParameterEntity::AddActionEntityId(const OdDbObjectId& id)
{
  if (id.isNull() || HasActionEntityId(id))
    return;
  assertWriteEnabled();
  m_actions.append(id);
}

bool CVyDbCustBlockParameterEntity::RemoveActionEntityId(const OdDbObjectId& id)
{
  if (id.isNull() || !HasActionEntityId(id))
    return false;
  assertWriteEnabled();
  m_actions.remove(id);
  return true;
}

void CVyDbCustBlockParameterEntity::SetColorOverride(bool use, const OdCmColor& color)
{
  assertWriteEnabled();
  m_useColor = use;
  m_color = use ? color : OdCmColor();
}

bool CVyDbCustBlockParameterEntity::UseColorOverride() const
{
  assertReadEnabled();
  return m_useColor;
}

OdCmColor CVyDbCustBlockParameterEntity::GetColorOverride() const
{
  assertReadEnabled();
  return m_color;
}

OdCmColor CVyDbCustBlockParameterEntity::ParameterColor(const OdCmColor& fallback) const
{
  assertReadEnabled();
  if (m_useColor)
    return m_color;
  const CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  if (!app)
    return fallback;
  const OdString text = app->getBPARAMETERCOLOR();
  return CVyUtils::ConvertStringToColor(QString::fromWCharArray(text.c_str()), fallback);
}

void CVyDbCustBlockParameterEntity::SetDefinedActivityIconPosition(bool use, const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_useDefinedIcon = use;
  m_definedIcon = use ? point : OdGePoint3d::kOrigin;
  m_useCurrentIcon = use;
  m_currentIcon = m_definedIcon;
}

void CVyDbCustBlockParameterEntity::SetCurrentActivityIconPosition(bool use, const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_useCurrentIcon = use;
  m_currentIcon = use ? point : OdGePoint3d::kOrigin;
}

bool CVyDbCustBlockParameterEntity::UseDefinedActivityIconPosition() const
{
  assertReadEnabled();
  return m_useDefinedIcon;
}

bool CVyDbCustBlockParameterEntity::UseCurrentActivityIconPosition() const
{
  assertReadEnabled();
  return m_useCurrentIcon;
}

OdGePoint3d CVyDbCustBlockParameterEntity::GetDefinedActivityIconPosition() const
{
  assertReadEnabled();
  return m_useDefinedIcon ? m_definedIcon : GetDefaultActivityIconPosition();
}

OdGePoint3d CVyDbCustBlockParameterEntity::GetCurrentActivityIconPosition() const
{
  assertReadEnabled();
  if (m_useCurrentIcon)
    return m_currentIcon;
  return GetDefinedActivityIconPosition();
}

OdUInt32 CVyDbCustBlockParameterEntity::subSetAttributes(OdGiDrawableTraits* traits) const
{
  // Sized in pixels: drawn again on every regeneration, per viewport.
  return OdDbEntity::subSetAttributes(traits) | 0x900;
}

bool CVyDbCustBlockParameterEntity::subWorldDraw(OdGiWorldDraw*) const { return false; }

OdResult CVyDbCustBlockParameterEntity::subErase(bool erasing)
{
  if (erasing) {
    eraseAll(m_grips);
    eraseAll(m_actions);
  }
  return OdDbEntity::subErase(erasing);
}

OdResult CVyDbCustBlockParameterEntity::subTransformBy(const OdGeMatrix3d& xfm)
{
  assertWriteEnabled();
  for (OdGePoint3d& p : m_points)
    p.transformBy(xfm);
  for (OdGePoint3d& p : m_labelPositions)
    p.transformBy(xfm);
  return eOk;
}

namespace
{
template <typename T, typename Read>
bool readList(OdDbDwgFiler* filer, unsigned itemSize, OdArray<T>& list, Read read)
{
  OdInt32 n = 0;
  if (!vyReadCount(filer, itemSize, n))
    return false;
  OdArray<T> items;
  items.reserve(static_cast<unsigned>(n));
  for (OdInt32 i = 0; i < n; ++i)
    items.append(read());
  list = items;
  return true;
}
} // namespace

OdResult CVyDbCustBlockParameterEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = CVyDbCustBlockEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  assertWriteEnabled();
  // Counts come from the file: each is checked against the bytes left before anything grows.
  const auto point = [filer] { return filer->rdPoint3d(); };
  const auto id = [filer] { return filer->rdSoftPointerId(); };
  const auto text = [filer] { return filer->rdString(); };
  OdArray<OdGePoint3d> points, labelPositions;
  OdArray<OdDbObjectId> grips, actions;
  OdArray<OdString> texts;
  if (!readList(filer, 24, points, point) || !readList(filer, 24, labelPositions, point) ||
      !readList(filer, 1, grips, id) || !readList(filer, 1, actions, id) || !readList(filer, 1, texts, text))
    return eDwgObjectImproperlyRead;
  m_points = points;
  m_labelPositions = labelPositions;
  m_grips = grips;
  m_actions = actions;
  m_labelTexts = texts;
  m_useDefinedIcon = filer->rdBool();
  m_definedIcon = filer->rdPoint3d();
  m_useCurrentIcon = filer->rdBool();
  m_currentIcon = filer->rdPoint3d();
  return eOk;
}

void CVyDbCustBlockParameterEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlockEntity::dwgOutFields(filer);
  filer->wrInt32(static_cast<OdInt32>(m_points.size()));
  for (const OdGePoint3d& p : m_points)
    filer->wrPoint3d(p);
  filer->wrInt32(static_cast<OdInt32>(m_labelPositions.size()));
  for (const OdGePoint3d& p : m_labelPositions)
    filer->wrPoint3d(p);
  filer->wrInt32(static_cast<OdInt32>(m_grips.size()));
  for (const OdDbObjectId& id : m_grips)
    filer->wrSoftPointerId(id);
  filer->wrInt32(static_cast<OdInt32>(m_actions.size()));
  for (const OdDbObjectId& id : m_actions)
    filer->wrSoftPointerId(id);
  filer->wrInt32(static_cast<OdInt32>(m_labelTexts.size()));
  for (const OdString& t : m_labelTexts)
    filer->wrString(t);
  filer->wrBool(m_useDefinedIcon);
  filer->wrPoint3d(m_definedIcon);
  filer->wrBool(m_useCurrentIcon);
  filer->wrPoint3d(m_currentIcon);
}

// ---------------------------------------------------------------------------------------------
// Action entities

OdDbObjectId CVyDbCustBlockActionEntity::GetConnectedParameterEntity() const
{
  assertReadEnabled();
  return m_parameter;
}

void CVyDbCustBlockActionEntity::SetConnectedParameterEntity(const OdDbObjectId& id)
{
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForRead);
  if (CVyDbCustBlockParameterEntity::cast(object.get()).isNull())
    return;
  assertWriteEnabled();
  m_parameter = id;
}

bool CVyDbCustBlockActionEntity::subWorldDraw(OdGiWorldDraw*) const { return true; }

OdResult CVyDbCustBlockActionEntity::subErase(bool erasing)
{
  if (erasing && !m_parameter.isNull()) {
    CVyDbCustBlockParameterEntityPtr parameter =
      CVyDbCustBlockParameterEntity::cast(m_parameter.openObject(OdDb::kForWrite).get());
    if (!parameter.isNull())
      parameter->RemoveActionEntityId(objectId());
  }
  return OdDbEntity::subErase(erasing);
}

OdResult CVyDbCustBlockActionEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = CVyDbCustBlockEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  assertWriteEnabled();
  m_parameter = filer->rdSoftPointerId();
  return eOk;
}

void CVyDbCustBlockActionEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlockEntity::dwgOutFields(filer);
  filer->wrSoftPointerId(m_parameter);
}

