/*
 * Supplies the grips of entities, moves what they hold, and offers their menus and modes. Custom
 * grips route the callback pointers of OdDbGripData to virtual methods, while the grip extensions
 * are chained over whatever extension a class had before. Grips flow from an extension through
 * VyGetGripData into the grip set, which owns them and marks the hot ones; for a move, their
 * application data goes back through VyMoveGripData. That data is either a point index or the
 * address of a custom grip, and a shared registry of live grips tells the two apart.
 */
#include "cvygrips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "DbDimData.h"
#include "DbDimension.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxClass.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

namespace
{
// Guards the registry of live grips below. The constructor, the destructor and the lookup all take
// it before touching the set.
std::mutex g_liveLock;
std::set<const void*>& liveGrips()
{
  static std::set<const void*> live;
  return live;
}

// The grip set of each document with a grip edit running (main thread only).
std::map<CVyDocument*, CVyGripPointSetEx*>& documentSets()
{
  static std::map<CVyDocument*, CVyGripPointSetEx*> sets;
  return sets;
}
} // namespace

// The grip's own address becomes its application data, which Of and IsCustomGripData rely on. A
// callback left out of the mask is set to null, so Click and ToolTip can see that the grip has no
// such action. kContextMenu has no callback pointer to set; ContextMenuOf tests that bit when a
// menu is asked for.
CVyCustomGrip::CVyCustomGrip(const OdGePoint3d& point, int callbackMask) : m_mask(callbackMask)
{
  setGripPoint(point);
  setAppData(this);
  setHotGripFunc(m_mask & kClick ? &CVyCustomGrip::clickThunk : nullptr);
  setHoverFunc(m_mask & kHover ? &CVyCustomGrip::hoverThunk : nullptr);
  setWorldDraw(m_mask & kDraw ? &CVyCustomGrip::drawThunk : nullptr);
  setGripOpStatFunc(m_mask & kStatus ? &CVyCustomGrip::statusThunk : nullptr);
  setToolTipFunc(m_mask & kToolTip ? &CVyCustomGrip::toolTipThunk : nullptr);
  setHoverDimensionFunc(m_mask & kHoverDimension ? &CVyCustomGrip::hoverDimensionThunk : nullptr);
  setHotGripDimensionFunc(m_mask & kDragDimension ? &CVyCustomGrip::dragDimensionThunk : nullptr);
  std::lock_guard<std::mutex> lock(g_liveLock);
  liveGrips().insert(this);
}

// Leaving the registry matters because the address may be used again: a stale entry would make
// unrelated data at that address pass for a custom grip.
CVyCustomGrip::~CVyCustomGrip()
{
  std::lock_guard<std::mutex> lock(g_liveLock);
  liveGrips().erase(this);
}

// The address is looked up, not dereferenced, so a plain index or the address of a destroyed grip
// may be passed. Index 3 cast to a pointer is not in the registry and gives false. Index 0 is the
// null pointer and gives false too, so the move code can treat both as indices.
bool CVyCustomGrip::IsCustomGripData(const void* appData)
{
  std::lock_guard<std::mutex> lock(g_liveLock);
  return appData && liveGrips().count(appData) != 0;
}

OdResult CVyCustomGrip::OnClick(const OdDbObjectId&, int) { return eOk; }
OdResult CVyCustomGrip::OnHover(const OdDbObjectId&, int) { return eOk; }
CVyString CVyCustomGrip::GetToolTip() const { return CVyString(); }

bool CVyCustomGrip::Draw(OdGiWorldDraw* worldDraw, const OdDbObjectId&, OdDbGripOperations::DrawType type,
                         const OdGePoint3d* imageGripPoint, double gripSize)
{
  if (!worldDraw)
    return false;
  // A given image point takes the place of the grip's own point, so a drag image follows the drag.
  // The square is filled for the hot type and outlined for every other type.
  DrawSquare(worldDraw, imageGripPoint ? *imageGripPoint : gripPoint(), gripSize,
             type == OdDbGripOperations::kHotGrip);
  return true;
}

void CVyCustomGrip::OnStatus(const OdDbObjectId&, OdDbGripOperations::GripStatus) {}

void CVyCustomGrip::GetDimensions(const OdDbObjectId&, double, OdDbDimDataPtrArray&, bool) {}

CVyCustomGrip* CVyCustomGrip::Of(OdDbGripData* grip)
{
  // Being registered is not enough: the data must also be this grip's own address. An ordinary
  // grip that carried another live grip's address as its data would otherwise be cast to a type it
  // does not have.
  if (!grip || !IsCustomGripData(grip->appData()) || grip->appData() != grip)
    return nullptr;
  return static_cast<CVyCustomGrip*>(grip);
}

// The dimension runs between the two points, and linePoint sets where its dimension line passes.
// The database may be null; it supplies defaults, and the dimension is not added to it here. The
// result is a raw new object that the caller has to take over.
OdDbDimData* CVyCustomGrip::CreateDimensionData(OdDbDatabase* database, const OdGePoint3d& from,
                                                const OdGePoint3d& to, const OdGePoint3d& linePoint, unsigned flags)
{
  OdDbAlignedDimensionPtr dimension = OdDbAlignedDimension::createObject();
  if (database)
    dimension->setDatabaseDefaults(database);
  dimension->setXLine1Point(from);
  dimension->setXLine2Point(to);
  dimension->setDimLinePoint(linePoint);
  return new OdDbDimData(dimension.get(), flags);
}

void CVyCustomGrip::hoverDimensionThunk(OdDbGripData* grip, const OdDbObjectId& entityId, double dimScale,
                                        OdDbDimDataPtrArray& dimensions)
{
  // The cast here and in the other thunks relies on the constructor having installed the pointer
  // on a custom grip; on a plain OdDbGripData it would be undefined behaviour. The last argument
  // is true for hovering and false for dragging, so one override can answer both.
  static_cast<CVyCustomGrip*>(grip)->GetDimensions(entityId, dimScale, dimensions, true);
}

void CVyCustomGrip::dragDimensionThunk(OdDbGripData* grip, const OdDbObjectId& entityId, double dimScale,
                                       OdDbDimDataPtrArray& dimensions)
{
  static_cast<CVyCustomGrip*>(grip)->GetDimensions(entityId, dimScale, dimensions, false);
}

std::unique_ptr<CVyGripMenuEx> CVyCustomGrip::GetContextMenu(const OdDbObjectId&) { return nullptr; }

// Accepts any grip, so it goes through Of rather than casting. A null result means an ordinary
// grip, a custom grip without the menu bit, or an override that has no menu for this entity.
std::unique_ptr<CVyGripMenuEx> CVyCustomGrip::ContextMenuOf(OdDbGripData* grip, const OdDbObjectId& entityId)
{
  CVyCustomGrip* custom = Of(grip);
  if (!custom || !(custom->m_mask & kContextMenu))
    return nullptr;
  return custom->GetContextMenu(entityId);
}

OdResult CVyCustomGrip::clickThunk(OdDbGripData* grip, const OdDbObjectId& entityId, int contextFlags)
{
  return static_cast<CVyCustomGrip*>(grip)->OnClick(entityId, contextFlags);
}

OdResult CVyCustomGrip::hoverThunk(OdDbGripData* grip, const OdDbObjectId& entityId, int contextFlags)
{
  return static_cast<CVyCustomGrip*>(grip)->OnHover(entityId, contextFlags);
}

const OdChar* CVyCustomGrip::toolTipThunk(OdDbGripData* grip)
{
  auto* self = static_cast<CVyCustomGrip*>(grip);
  // The caller receives a bare pointer, so the text has to live in the grip. It stays valid until
  // the next tool tip request on the same grip or the end of the grip, which is why ToolTip copies
  // it at once.
  self->m_toolTip = self->GetToolTip().toOdString();
  return self->m_toolTip.c_str();
}

bool CVyCustomGrip::drawThunk(OdDbGripData* grip, OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId,
                              OdDbGripOperations::DrawType type, const OdGePoint3d* imageGripPoint, double gripSize)
{
  return static_cast<CVyCustomGrip*>(grip)->Draw(worldDraw, entityId, type, imageGripPoint, gripSize);
}

void CVyCustomGrip::statusThunk(OdDbGripData* grip, const OdDbObjectId& entityId,
                                OdDbGripOperations::GripStatus status)
{
  static_cast<CVyCustomGrip*>(grip)->OnStatus(entityId, status);
}

// The size is half the side: centre (10, 10) with size 5 gives corners from (5, 5) to (15, 15).
// The square lies parallel to the XY plane at the centre's height.
void CVyCustomGrip::DrawSquare(OdGiWorldDraw* worldDraw, const OdGePoint3d& c, double size, bool filled)
{
  const OdGePoint3d corners[4] = {OdGePoint3d(c.x - size, c.y - size, c.z), OdGePoint3d(c.x + size, c.y - size, c.z),
                                  OdGePoint3d(c.x + size, c.y + size, c.z), OdGePoint3d(c.x - size, c.y + size, c.z)};
  if (filled)
    worldDraw->geometry().polygon(4, corners);
  else
    worldDraw->geometry().polyline(4, corners, true);
}

void CVyCustomGrip::DrawCircle(OdGiWorldDraw* worldDraw, const OdGePoint3d& center, double size)
{
  worldDraw->geometry().circle(center, size, OdGeVector3d::kZAxis);
}

// The tip lies one size ahead of the centre and the base one size behind it, two sizes wide. With
// centre (0, 0), size 5 and direction (0, 1), the tip is (0, 5) and the base runs from (-5, -5) to
// (5, -5). The Z part of the direction is ignored.
void CVyCustomGrip::DrawTriangle(OdGiWorldDraw* worldDraw, const OdGePoint3d& c, double size,
                                 const OdGeVector3d& direction, bool filled)
{
  double length = std::hypot(direction.x, direction.y);
  // A direction with no length in the XY plane would divide by zero, so the triangle then points
  // along +X.
  const double dx = length > 1e-12 ? direction.x / length : 1.0;
  const double dy = length > 1e-12 ? direction.y / length : 0.0;
  const OdGePoint3d tip(c.x + dx * size, c.y + dy * size, c.z);
  const OdGePoint3d left(c.x - dx * size - dy * size, c.y - dy * size + dx * size, c.z);
  const OdGePoint3d right(c.x - dx * size + dy * size, c.y - dy * size - dx * size, c.z);
  const OdGePoint3d points[3] = {tip, left, right};
  if (filled)
    worldDraw->geometry().polygon(3, points);
  else
    worldDraw->geometry().polyline(3, points, true);
}

// ---------------------------------------------------------------------------------------------

CVyGripPointsPE::CVyGripPointsPE() = default;
CVyGripPointsPE::~CVyGripPointsPE() = default;

void CVyGripPointsPE::addRef() { ++m_refs; }

// The last release deletes the object, so an extension has to be created with new and held through
// counted references, not placed on the stack.
void CVyGripPointsPE::release()
{
  if (--m_refs == 0)
    delete this;
}

long CVyGripPointsPE::numRefs() const { return m_refs; }

namespace
{
// The extension whose own point or index form is being asked for: the base's form, reached for
// it, only clears the mark, so the caller learns that no subclass answers that form itself.
thread_local const CVyGripPointsPE* t_pointsProbe = nullptr;
thread_local const CVyGripPointsPE* t_moveProbe = nullptr;

// Whether the extension's point form is a subclass's own; its answer comes back in the points.
bool answersPointsItself(const CVyGripPointsPE* pe, const OdDbEntity* entity, OdGePoint3dArray& points,
                         OdResult& result)
{
  // The virtual call reaches the most derived point form. If the base's form runs on this same
  // object, directly or because an override calls it, the mark is cleared and the answer is no.
  // Comparing the object's address, not a mere flag, lets another extension in the chain run its
  // own base form without disturbing the mark.
  t_pointsProbe = pe;
  result = pe->getGripPoints(entity, points);
  const bool itself = t_pointsProbe == pe;
  t_pointsProbe = nullptr;
  return itself;
}
} // namespace

OdResult CVyGripPointsPE::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const
{
  // While the mark names this object, the call is a question about who answers. Passing it on
  // would return the predecessor's points as if a subclass had given them.
  if (t_pointsProbe == this) {
    t_pointsProbe = nullptr;
    return eNotImplementedYet;
  }
  return m_predecessor.isNull() ? eNotImplementedYet : m_predecessor->getGripPoints(entity, gripPoints);
}

OdResult CVyGripPointsPE::moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                           const OdGeVector3d& offset)
{
  if (t_moveProbe == this) {
    t_moveProbe = nullptr;
    return eNotImplementedYet;
  }
  return m_predecessor.isNull() ? eNotImplementedYet : m_predecessor->moveGripPointsAt(entity, indices, offset);
}

// With no predecessor, the stretch methods fall back on the base class, whereas the grip point,
// index and snap forms answer eNotImplementedYet.
OdResult CVyGripPointsPE::getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& stretchPoints) const
{
  return m_predecessor.isNull() ? OdDbGripPointsPE::getStretchPoints(entity, stretchPoints)
                                : m_predecessor->getStretchPoints(entity, stretchPoints);
}

OdResult CVyGripPointsPE::moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                              const OdGeVector3d& offset)
{
  return m_predecessor.isNull() ? OdDbGripPointsPE::moveStretchPointsAt(entity, indices, offset)
                                : m_predecessor->moveStretchPointsAt(entity, indices, offset);
}

OdResult CVyGripPointsPE::getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode osnapMode, OdGsMarker marker,
                                         const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                         const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const
{
  return m_predecessor.isNull() ? eNotImplementedYet
                                : m_predecessor->getOsnapPoints(entity, osnapMode, marker, pickPoint, lastPoint,
                                                                xWorldToEye, snapPoints);
}

// Three sources are tried in order: a subclass's own point form, the predecessor, and the base
// class's default. With no predecessor there is nothing to rank, and the call goes straight to the
// default.
OdResult CVyGripPointsPE::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips,
                                        double curViewUnitSize, int gripSize, const OdGeVector3d& curViewDir,
                                        int bitFlags) const
{
  if (!m_predecessor.isNull()) {
    // A subclass that answers the point form itself (a module's grips for the class) comes
    // before what it was put over, such as the drawing SDK's generic grips of the class.
    OdGePoint3dArray own;
    OdResult ownResult = eOk;
    if (answersPointsItself(this, entity, own, ownResult)) {
      // An error from the subclass's own form is final: no grips are added and the predecessor is
      // not asked.
      if (ownResult != eOk)
        return ownResult;
      // Each grip carries its position in the point array as its data, so the third point carries
      // 2. Moving casts that number back and hands it to the index form, so a subclass must number
      // its points the same way in both forms.
      for (unsigned i = 0; i < own.size(); ++i)
        grips.push_back(new OdDbGripData(own[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(i))));
      return eOk;
    }
    const OdResult result =
      m_predecessor->getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags);
    // A predecessor with nothing to say for this entity leaves the extension's own grips.
    if (result != eNotImplementedYet)
      return result;
  }
  return OdDbGripPointsPE::getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags);
}

OdResult CVyGripPointsPE::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                           const OdGeVector3d& offset, int bitFlags)
{
  if (!m_predecessor.isNull()) {
    // Grips the subclass's own point form gave carry their indices: its index form moves them.
    OdGePoint3dArray own;
    OdResult pointsResult = eOk;
    bool indices = answersPointsItself(this, entity, own, pointsResult);
    // A single custom grip rules out the index form, because its data is an address and would turn
    // into a meaningless index. Data 0 and 2 become the list 0, 2, while data 0 plus a live grip's
    // address goes to the predecessor unchanged.
    for (unsigned i = 0; i < appData.size() && indices; ++i)
      indices = !CVyCustomGrip::IsCustomGripData(appData[i]);
    if (indices) {
      OdDbGripIndexArray list;
      for (unsigned i = 0; i < appData.size(); ++i)
        list.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(appData[i])));
      // The move is probed by performing it. If the base's index form is what runs, it clears the
      // mark and returns without touching the entity, so the predecessor can still make the move
      // without the offset being applied twice.
      t_moveProbe = this;
      const OdResult ownResult = moveGripPointsAt(entity, list, offset);
      const bool movesItself = t_moveProbe == this;
      t_moveProbe = nullptr;
      if (movesItself)
        return ownResult;
    }
    const OdResult result = m_predecessor->moveGripPointsAt(entity, appData, offset, bitFlags);
    if (result != eNotImplementedYet)
      return result;
  }
  return OdDbGripPointsPE::moveGripPointsAt(entity, appData, offset, bitFlags);
}

void CVyGripPointsPE::gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status)
{
  if (!m_predecessor.isNull())
    m_predecessor->gripStatus(entity, status);
}

// The extension that held the slot until now becomes the predecessor, to which unanswered calls
// are passed. An object has room for one predecessor, and attaching again overwrites it, so detach
// before attaching the same object elsewhere.
void CVyGripPointsPE::AttachTo(OdRxClass* entityClass)
{
  if (!entityClass || !OdDbGripPointsPE::desc())
    return;
  OdRxObjectPtr previous = entityClass->addX(OdDbGripPointsPE::desc(), this);
  m_predecessor = OdDbGripPointsPE::cast(previous.get());
}

// Works whether the extension is still the class's current one or has since been covered by
// others. On top, it gives the slot back to its predecessor or empties it. Further down, it is cut
// out of the chain: with A over B over C, detaching B makes C the predecessor of A.
void CVyGripPointsPE::DetachFrom(OdRxClass* entityClass)
{
  if (!entityClass || !OdDbGripPointsPE::desc())
    return;
  OdRxObjectPtr current = entityClass->getX(OdDbGripPointsPE::desc());
  // The local copy keeps the predecessor alive while the member is cleared, and it is still needed
  // below to be put back or linked.
  OdDbGripPointsPEPtr predecessor = m_predecessor;
  m_predecessor.release();
  if (current.get() == this) {
    if (predecessor.isNull())
      entityClass->delX(OdDbGripPointsPE::desc());
    else
      entityClass->addX(OdDbGripPointsPE::desc(), predecessor.get());
    return;
  }
  for (auto* link = dynamic_cast<CVyGripPointsPE*>(current.get()); link;
       link = dynamic_cast<CVyGripPointsPE*>(link->m_predecessor.get())) {
    if (link->m_predecessor.get() == this) {
      link->m_predecessor = predecessor;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------

OdResult CVyGripPointsPEProxy::getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips,
                                             double curViewUnitSize, int gripSize, const OdGeVector3d& curViewDir,
                                             int bitFlags) const
{
  OdResult result = eOk;
  if (GetPredecessor())
    result = GetPredecessor()->getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags);
  // A predecessor without grips of its own still lets the custom grips show.
  if (result != eOk && result != eNotImplementedYet)
    return result;
  // Custom grips go behind the predecessor's, so those keep their positions in the array. The
  // count taken here shows whether anything was added: a predecessor answering eNotImplementedYet
  // plus one custom grip gives eOk, and with no custom grip its answer stands.
  const unsigned before = grips.size();
  AddCustomGrips(entity, grips, curViewUnitSize);
  return result == eOk || grips.size() > before ? eOk : result;
}

OdResult CVyGripPointsPEProxy::moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                                const OdGeVector3d& offset, int bitFlags)
{
  // The predecessor gets just its own data, since it could not interpret the address of a custom
  // grip. When nothing is left for it, the result is eOk and the entity is unchanged; a subclass
  // whose custom grips move something has to do that in its own override.
  OdDbVoidPtrArray theirs;
  for (unsigned i = 0; i < appData.size(); ++i)
    if (!CVyCustomGrip::IsCustomGripData(appData[i]))
      theirs.push_back(appData[i]);
  if (theirs.size() == 0 || !GetPredecessor())
    return eOk;
  return GetPredecessor()->moveGripPointsAt(entity, theirs, offset, bitFlags);
}

void CVyGripPointsPEProxy::AddCustomGrips(const OdDbEntity*, OdDbGripDataPtrArray&, double) const {}

// ---------------------------------------------------------------------------------------------

OdResult VyGetGripData(const OdDbGripPointsPE* pe, const OdDbEntity* entity, OdDbGripDataPtrArray& grips,
                       double curViewUnitSize, int gripSize, const OdGeVector3d& curViewDir, int bitFlags)
{
  if (!pe)
    return eNullObjectPointer;
  const unsigned before = grips.size();
  const OdResult result = pe->getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags);
  // The default is used when the extension declined and also added nothing. Had it added grips
  // before declining, a second pass would append to them and mix two numberings.
  if (result != eNotImplementedYet || grips.size() != before)
    return result;
  // The qualified name bypasses virtual dispatch and runs the base class's version, not the
  // override that has just declined.
  return pe->OdDbGripPointsPE::getGripPoints(entity, grips, curViewUnitSize, gripSize, curViewDir, bitFlags);
}

OdResult VyMoveGripData(OdDbGripPointsPE* pe, OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                        const OdGeVector3d& offset, int bitFlags)
{
  if (!pe)
    return eNullObjectPointer;
  const OdResult result = pe->moveGripPointsAt(entity, appData, offset, bitFlags);
  if (result != eNotImplementedYet)
    return result;
  // Data that are no live custom grips are the indices the point form gave.
  for (unsigned i = 0; i < appData.size(); ++i)
    if (CVyCustomGrip::IsCustomGripData(appData[i]))
      return result;
  return pe->OdDbGripPointsPE::moveGripPointsAt(entity, appData, offset, bitFlags);
}

// ---------------------------------------------------------------------------------------------

ODRX_NO_CONS_DEFINE_MEMBERS(CVyMultiModesGripPE, OdRxObject)

CVyMultiModesGripPE::CVyMultiModesGripPE() = default;
CVyMultiModesGripPE::~CVyMultiModesGripPE() = default;

void CVyMultiModesGripPE::addRef() { ++m_refs; }

void CVyMultiModesGripPE::release()
{
  if (--m_refs == 0)
    delete this;
}

long CVyMultiModesGripPE::numRefs() const { return m_refs; }

// Asks for the full mode list and keeps just the current value. The result 0 can mean that the
// extension gave no modes or that mode 0 is current; call getGripModes where the difference
// matters.
unsigned CVyMultiModesGripPE::mode(OdDbEntity* entity, OdDbGripData* grip) const
{
  std::vector<CVyGripMode> modes;
  unsigned current = 0;
  return getGripModes(entity, grip, modes, current) ? current : 0;
}

void CVyMultiModesGripPE::reset(OdDbEntity*) {}

// The modes are read once, here, so a later change on the entity does not show in this menu. An
// empty runner is replaced by the default one. If the extension refuses, the list is cleared, as
// it may have been partly filled.
CVyGripMenu::CVyGripMenu(OdDbEntity* entity, OdDbGripData* grip, CommandRunner runner)
  : m_entity(entity), m_grip(grip), m_runner(runner ? std::move(runner) : DefaultRunner())
{
  if (!entity || !grip || !CVyMultiModesGripPE::desc())
    return;
  m_pe = CVyMultiModesGripPE::cast(entity);
  if (m_pe.isNull() || !m_pe->getGripModes(entity, grip, m_modes, m_current))
    m_modes.clear();
}

CVyGripMenu::~CVyGripMenu() = default;

const CVyGripMode* CVyGripMenu::GetAt(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  return &m_modes[static_cast<size_t>(index)];
}

// The mode is set before its action is looked at, so a command mode with an empty command string
// reports kCommandFailed although the mode has already changed. For kStartDrag the caller has to
// begin the drag; nothing here does.
CVyGripMenu::Outcome CVyGripMenu::Choose(int index)
{
  const CVyGripMode* chosen = GetAt(index);
  if (!chosen || m_pe.isNull() || !m_pe->setMode(m_entity, m_grip, chosen->Mode))
    return kRefused;
  m_current = chosen->Mode;
  switch (chosen->Action) {
    case CVyGripMode::kDragOn:
      return kStartDrag;
    case CVyGripMode::kCommand:
      if (chosen->CommandString.isEmpty())
        return kCommandFailed;
      return m_runner(chosen->CommandString) ? kCommandSent : kCommandFailed;
    case CVyGripMode::kImmediate:
      break;
  }
  return kDone;
}

// True means that the command text was handed to the system services, not that the command has run
// or succeeded.
CVyGripMenu::CommandRunner CVyGripMenu::DefaultRunner()
{
  return [](const CVyString& command) {
    CVySystemServices* hub = GetVySystemServices();
    if (!hub)
      return false;
    hub->SendStringToExecute(command);
    return true;
  };
}

void CVyGripMenuEx::AddItem(const CVyString& text, std::function<void()> action, bool checked, bool enabled)
{
  m_items.push_back(Item{text, std::move(action), checked, enabled, false});
}

// A separator is an item without an action and not enabled, so Choose refuses it. It still takes
// up an index, which shifts the items after it.
void CVyGripMenuEx::AddSeparator() { m_items.push_back(Item{CVyString(), nullptr, false, false, true}); }

// The modes come first in the numbering and the added items follow. With 3 modes, index 4 is added
// item 1; index 2 gives item -1 here and so is no separator. The other index methods count the
// same way.
bool CVyGripMenuEx::IsSeparator(int index) const
{
  const int item = index - GetCount();
  return item >= 0 && item < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(item)].separator;
}

bool CVyGripMenuEx::IsEnabled(int index) const
{
  if (GetAt(index))
    return true;
  const int item = index - GetCount();
  return item >= 0 && item < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(item)].enabled;
}

CVyString CVyGripMenuEx::GetItemText(int index) const
{
  if (const CVyGripMode* mode = GetAt(index))
    return mode->DisplayString;
  const int item = index - GetCount();
  return item >= 0 && item < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(item)].text : CVyString();
}

// A mode is checked when it is the current one, so the mark moves after a successful Choose. An
// added item keeps the state given to AddItem.
bool CVyGripMenuEx::IsChecked(int index) const
{
  if (const CVyGripMode* mode = GetAt(index))
    return mode->Mode == m_current;
  const int item = index - GetCount();
  return item >= 0 && item < static_cast<int>(m_items.size()) && m_items[static_cast<size_t>(item)].checked;
}

CVyGripMenu::Outcome CVyGripMenuEx::Choose(int index)
{
  // Negative indices also take this branch and are refused there, because GetAt returns null for
  // them.
  if (index < GetCount())
    return CVyGripMenu::Choose(index);
  const int item = index - GetCount();
  if (item < 0 || item >= static_cast<int>(m_items.size()) || !m_items[static_cast<size_t>(item)].action ||
      !m_items[static_cast<size_t>(item)].enabled)
    return kRefused;
  m_items[static_cast<size_t>(item)].action();
  return kDone;
}

// ---------------------------------------------------------------------------------------------

CVyGripPointSetEx::CVyGripPointSetEx() = default;

CVyGripPointSetEx::~CVyGripPointSetEx()
{
  // A set that goes away is no document's set any more.
  for (auto it = documentSets().begin(); it != documentSets().end();)
    it = it->second == this ? documentSets().erase(it) : std::next(it);
}

// The two vectors run in parallel: entry i of one describes entry i of the other, so they must be
// changed together. Clearing destroys the grips, and pointers obtained from GetAt or
// GetActiveGrips are then dangling.
void CVyGripPointSetEx::Clear()
{
  m_grips.clear();
  m_meta.clear();
}

bool CVyGripPointSetEx::Collect(const OdDbEntity* entity, double viewUnitSize, int gripSize,
                                const OdGeVector3d& viewDir)
{
  Clear();
  return Add(entity, viewUnitSize, gripSize, viewDir);
}

bool CVyGripPointSetEx::Add(const OdDbEntity* entity, double viewUnitSize, int gripSize, const OdGeVector3d& viewDir)
{
  if (!entity || !OdDbGripPointsPE::desc())
    return false;
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity);
  if (pe.isNull())
    return false;
  // Remembered so that UpdateAllGrips can ask again under the same view. The last call wins for
  // the whole set.
  m_viewUnitSize = viewUnitSize;
  m_gripSize = gripSize;
  m_viewDir = viewDir;
  OdDbGripDataPtrArray grips;
  OdResult result = eOk;
  try {
    result = VyGetGripData(pe.get(), entity, grips, viewUnitSize, gripSize, viewDir, 0);
  } catch (const OdError& error) {
    // An exception counts as a failed result, so control still reaches the code below that takes
    // over the grips already handed out.
    result = error.code();
  }
  // The set owns whatever it was given, even on failure, so nothing leaks.
  std::vector<std::unique_ptr<OdDbGripData>> owned;
  for (unsigned i = 0; i < grips.size(); ++i)
    if (grips[i])
      owned.emplace_back(grips[i]);
  if (result != eOk)
    return false;
  const OdDbObjectId id = entity->objectId();
  for (size_t i = 0; i < owned.size(); ++i) {
    // This index counts within the entity and starts at 0 for each one, while the set's own index
    // runs on. With two entities of 3 grips each, set index 4 is grip 1 of the second entity.
    m_meta.push_back(Meta{id, static_cast<int>(i), false});
    m_grips.push_back(std::move(owned[i]));
  }
  return true;
}

OdDbObjectId CVyGripPointSetEx::GetEntityId(int index) const
{
  return index < 0 || index >= GetCount() ? OdDbObjectId() : m_meta[static_cast<size_t>(index)].entityId;
}

// Every grip at the same place as the nearest one becomes hot, so two lines that share an end
// point are dragged together. Grips that were hot before stay so, and the result counts them as
// well; 0 means that nothing lay within reach.
int CVyGripPointSetEx::SetHotAt(const OdGePoint3d& point, double distance)
{
  const int nearest = HitTest(point, distance);
  if (nearest < 0)
    return 0;
  const OdGePoint3d at = m_grips[static_cast<size_t>(nearest)]->gripPoint();
  for (int i = 0; i < GetCount(); ++i)
    if (m_grips[static_cast<size_t>(i)]->gripPoint().isEqualTo(at))
      m_meta[static_cast<size_t>(i)].hot = true;
  return static_cast<int>(GetActiveGrips().size());
}

void CVyGripPointSetEx::ClearHot()
{
  for (Meta& meta : m_meta)
    meta.hot = false;
}

bool CVyGripPointSetEx::IsHot(int index) const
{
  return index >= 0 && index < GetCount() && m_meta[static_cast<size_t>(index)].hot;
}

std::vector<CVyGripPointEx> CVyGripPointSetEx::GetActiveGrips() const
{
  std::vector<CVyGripPointEx> hot;
  for (size_t i = 0; i < m_grips.size(); ++i)
    if (m_meta[i].hot)
      hot.emplace_back(m_meta[i].entityId, m_meta[i].index, m_grips[i].get());
  return hot;
}

// Rebuilding destroys the grips, so the hot ones are remembered by entity and index instead of by
// pointer. If grip 2 of an entity was hot, its new grip 2 becomes hot, wherever it now lies. An
// entity that can no longer be opened drops out of the set.
void CVyGripPointSetEx::UpdateAllGrips(bool keepHot)
{
  std::vector<OdDbObjectId> ids;
  std::vector<std::pair<OdDbObjectId, int>> hot;
  for (const Meta& meta : m_meta) {
    if (std::find(ids.begin(), ids.end(), meta.entityId) == ids.end())
      ids.push_back(meta.entityId);
    if (meta.hot)
      hot.emplace_back(meta.entityId, meta.index);
  }
  Clear();
  for (const OdDbObjectId& id : ids)
    Add(OdDbEntity::cast(id.openObject()).get(), m_viewUnitSize, m_gripSize, m_viewDir);
  if (!keepHot)
    return;
  for (Meta& meta : m_meta)
    meta.hot = std::find(hot.begin(), hot.end(), std::make_pair(meta.entityId, meta.index)) != hot.end();
}

CVyGripPointSetEx* CVyGripPointSetEx::GetInstance(CVyDocument* document)
{
  auto it = documentSets().find(document);
  return it == documentSets().end() ? nullptr : it->second;
}

// The map holds a plain pointer and takes no ownership; the destructor removes it. Passing a null
// set unregisters the document.
void CVyGripPointSetEx::SetInstance(CVyDocument* document, CVyGripPointSetEx* set)
{
  if (!document)
    return;
  if (set)
    documentSets()[document] = set;
  else
    documentSets().erase(document);
}

OdDbGripData* CVyGripPointSetEx::GetAt(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  return m_grips[static_cast<size_t>(index)].get();
}

// Distance is measured in the XY plane, so height does not count. The limit is inclusive, and on a
// tie the later grip wins: with grips 0 and 3 both 2 away and a limit of 5, the answer is 3.
int CVyGripPointSetEx::HitTest(const OdGePoint3d& point, double distance) const
{
  int best = -1;
  double bestDistance = distance;
  for (int i = 0; i < GetCount(); ++i) {
    const OdGePoint3d& p = m_grips[static_cast<size_t>(i)]->gripPoint();
    const double d = std::hypot(p.x - point.x, p.y - point.y);
    if (d <= bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

OdResult CVyGripPointSetEx::Click(int index, const OdDbObjectId& entityId, int contextFlags)
{
  OdDbGripData* grip = GetAt(index);
  // A grip without a click callback answers eNotApplicable, as does an index out of range.
  if (!grip || !grip->hotGripFunc())
    return eNotApplicable;
  return grip->hotGripFunc()(grip, entityId, contextFlags);
}

CVyString CVyGripPointSetEx::ToolTip(int index) const
{
  OdDbGripData* grip = GetAt(index);
  if (!grip || !grip->toolTipFunc())
    return CVyString();
  const OdChar* text = grip->toolTipFunc()(grip);
  return text ? CVyString(text) : CVyString();
}
