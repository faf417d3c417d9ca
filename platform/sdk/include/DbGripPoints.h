#pragma once

#include "DbEntity.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"

class OdDbDimData;
class OdDbGripData;
class OdGiWorldDraw;
using OdDbGripDataPtrArray = OdArray<OdDbGripData*, OdMemoryAllocator<OdDbGripData*>>;
using OdDbVoidPtrArray = OdArray<void*, OdMemoryAllocator<void*>>;
using OdDbGripIndexArray = OdArray<int, OdMemoryAllocator<int>>;
using OdDbDimDataPtrArray = OdArray<OdDbDimData*, OdMemoryAllocator<OdDbDimData*>>;

namespace OdDbGripOperations
{
// What happened to a grip, as a grip's status callback hears it.
enum GripStatus
{
  kGripStart = 0,
  kGripEnd = 1,
  kGripAbort = 2,
  kStretch = 3,
  kMove = 4,
  kRotate = 5,
  kScale = 6,
  kMirror = 7,
  kDimFocusChanged = 8,
  kPopUpMenu = 9
};
// How a grip is drawn.
enum DrawType
{
  kWarmGrip = 0,
  kHoverGrip = 1,
  kHotGrip = 2,
  kDragImageGrip = 3
};
} // namespace OdDbGripOperations

// A grip's callbacks. The hot-grip callback runs when the user clicks the grip; its answer
// eGripOpGetNewGripPoints asks for the entity's grips again.
using GripOperationPtr = OdResult (*)(OdDbGripData* grip, const OdDbObjectId& entityId, int contextFlags);
using GripToolTipPtr = const OdChar* (*)(OdDbGripData* grip);
using GripWorldDrawPtr = bool (*)(OdDbGripData* grip, OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId,
                                  OdDbGripOperations::DrawType type, const OdGePoint3d* imageGripPoint,
                                  double gripSize);
using GripOpStatusPtr = void (*)(OdDbGripData* grip, const OdDbObjectId& entityId,
                                 OdDbGripOperations::GripStatus status);
// The dimensions a grip shows while it hovers (hover callback) or drags (hot-grip callback);
// dimScale is the view's drawing units per pixel. The caller deletes what is appended.
using GripDimensionPtr = void (*)(OdDbGripData* grip, const OdDbObjectId& entityId, double dimScale,
                                  OdDbDimDataPtrArray& dimData);

// One grip of an entity: its point, the entity's data for it and its callbacks (each may be null).
class ODSDK_EXPORT OdDbGripData
{
public:
  OdDbGripData() = default;
  OdDbGripData(const OdGePoint3d& point, void* appData, GripOperationPtr hotGrip = nullptr,
               GripOperationPtr hoverGrip = nullptr, GripToolTipPtr toolTip = nullptr,
               GripWorldDrawPtr worldDraw = nullptr, GripOpStatusPtr opStatus = nullptr)
    : m_point(point), m_appData(appData), m_hotGrip(hotGrip), m_hoverGrip(hoverGrip), m_toolTip(toolTip),
      m_worldDraw(worldDraw), m_opStatus(opStatus)
  {
  }
  virtual ~OdDbGripData();

  const OdGePoint3d& gripPoint() const { return m_point; }
  void setGripPoint(const OdGePoint3d& point) { m_point = point; }
  void* appData() const { return m_appData; }
  void setAppData(void* data) { m_appData = data; }
  OdRxClass* appDataOdRxClass() const { return m_appDataClass; }
  void setAppDataOdRxClass(OdRxClass* cls) { m_appDataClass = cls; }
  GripOperationPtr hotGripFunc() const { return m_hotGrip; }
  void setHotGripFunc(GripOperationPtr fn) { m_hotGrip = fn; }
  GripOperationPtr hoverFunc() const { return m_hoverGrip; }
  void setHoverFunc(GripOperationPtr fn) { m_hoverGrip = fn; }
  GripToolTipPtr toolTipFunc() const { return m_toolTip; }
  void setToolTipFunc(GripToolTipPtr fn) { m_toolTip = fn; }
  GripWorldDrawPtr worldDrawFunc() const { return m_worldDraw; }
  void setWorldDraw(GripWorldDrawPtr fn) { m_worldDraw = fn; }
  GripOpStatusPtr gripOpStatFunc() const { return m_opStatus; }
  void setGripOpStatFunc(GripOpStatusPtr fn) { m_opStatus = fn; }
  GripDimensionPtr hoverDimensionFunc() const { return m_hoverDimension; }
  void setHoverDimensionFunc(GripDimensionPtr fn) { m_hoverDimension = fn; }
  GripDimensionPtr hotGripDimensionFunc() const { return m_hotGripDimension; }
  void setHotGripDimensionFunc(GripDimensionPtr fn) { m_hotGripDimension = fn; }
  const OdGePoint3d* alternateBasePoint() const { return m_hasAlternate ? &m_alternate : nullptr; }
  void setAlternateBasePoint(const OdGePoint3d* point);
  bool skipWhenShared() const { return m_skipWhenShared; }
  void setSkipWhenShared(bool skip) { m_skipWhenShared = skip; }

private:
  OdGePoint3d m_point;
  void* m_appData = nullptr;
  OdRxClass* m_appDataClass = nullptr;
  GripOperationPtr m_hotGrip = nullptr;
  GripOperationPtr m_hoverGrip = nullptr;
  GripToolTipPtr m_toolTip = nullptr;
  GripWorldDrawPtr m_worldDraw = nullptr;
  GripOpStatusPtr m_opStatus = nullptr;
  GripDimensionPtr m_hoverDimension = nullptr;
  GripDimensionPtr m_hotGripDimension = nullptr;
  OdGePoint3d m_alternate;
  bool m_hasAlternate = false;
  bool m_skipWhenShared = false;
};

// The grip protocol of an entity class. Attached under its desc() to an SDK class, it answers
// the grips of the class's entities and moves them.
class ODSDK_EXPORT OdDbGripPointsPE : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbGripPointsPE);

public:
  // Plain grips: points, moved by index.
  virtual OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const;
  virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                    const OdGeVector3d& offset);
  virtual OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& stretchPoints) const;
  virtual OdResult moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                       const OdGeVector3d& offset);
  virtual OdResult getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode osnapMode, OdGsMarker marker,
                                  const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                  const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const;
  // Grips with data and callbacks; the caller deletes the grips it gets. The default makes one
  // plain grip per point, its data the point's index.
  virtual OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize,
                                 int gripSize, const OdGeVector3d& curViewDir, int bitFlags) const;
  // The grips' data as getGripPoints gave them; the default moves the points of those indices.
  virtual OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData,
                                    const OdGeVector3d& offset, int bitFlags);
  virtual void gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status);
};
using OdDbGripPointsPEPtr = OdSmartPtr<OdDbGripPointsPE>;
