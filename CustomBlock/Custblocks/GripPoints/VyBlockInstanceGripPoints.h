#pragma once

#include "EdCommandStack.h"
#include "Ge/GeVector3d.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvygrips.h"

class CVyDocument;
class CVyDbCustBlockGraph;
class OdDbBlockReference;

// The grips of a customizable block reference: its ordinary grips and one custom grip per
// visible grip element of its instance graph. A drag stores the grip's new place through the
// editor helper; a flip grip's click flips the reference as one undo step "_GRIP_EDIT". The
// alignment grip widens the object snaps (OSMODE with 512, APERTURE doubled but at most 50, APBOX
// off) until the outermost command ends, giving every saved value back also when one is refused;
// its drag lands on the snapped curve and turns the reference along its tangent (half a turn more
// on the curve's left), keeping the last turn while nothing is snapped. Linear, polar, XY and
// rotation grips give the dimensions they measure while hovering and dragging.
class CUSTBLOCKS_EXPORT CVyBlockInstanceGripPoints : public CVyGripPointsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyBlockInstanceGripPoints);

  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
  // The point list and index forms answer nothing of their own.
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices, const OdGeVector3d& offset) override;
  OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                         const OdGeVector3d& curViewDir, int bitFlags) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                            int bitFlags) override;
  void gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status) override;
  int getObjectCount() const { return 1; }

  void SetOriginalPE(OdDbGripPointsPE* original) { m_original = original; }
  OdDbGripPointsPE* GetOriginalPE() const { return m_original; }

private:
  OdDbGripPointsPE* m_original = nullptr;
};

// Takes over the grips of block references: references of customizable blocks are answered by
// the instance extension, all others by the extension that was there before.
class CUSTBLOCKS_EXPORT CVyBlockRefGripPointsPEProxy : public CVyGripPointsPEProxy
{
public:
  ODRX_DECLARE_MEMBERS(CVyBlockRefGripPointsPEProxy);

  void Init(CVyGripPointsPE* instance);
  void Uninit();
  OdDbGripPointsPE* GetEffectivePE(const OdDbEntity* entity) const;

  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices, const OdGeVector3d& offset) override;
  OdResult getGripPoints(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double curViewUnitSize, int gripSize,
                         const OdGeVector3d& curViewDir, int bitFlags) const override;
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbVoidPtrArray& appData, const OdGeVector3d& offset,
                            int bitFlags) override;
  OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& stretchPoints) const override;
  OdResult moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                               const OdGeVector3d& offset) override;
  void gripStatus(OdDbEntity* entity, OdDbGripOperations::GripStatus status) override;

private:
  CVyGripPointsPE* m_instance = nullptr;
  bool m_bound = false;
};

// One grip element of a reference, as a grip of the reference.
class CUSTBLOCKS_EXPORT CVyCustBlockCustomGrip : public CVyCustomGrip
{
public:
  CVyCustBlockCustomGrip(const OdDbObjectId& referenceId, int elementId, const OdGePoint3d& point, int mask);

  // Fills a grip from the element; null when the element is not a grip.
  static CVyCustBlockCustomGrip* Create(const OdDbObjectId& referenceId, const CVyDbCustBlockGraph* graph,
                                        int elementId, const OdGeMatrix3d& blockTransform);

  OdResult OnClick(const OdDbObjectId& entityId, int contextFlags) override;
  CVyString GetToolTip() const override;
  bool Draw(OdGiWorldDraw* worldDraw, const OdDbObjectId& entityId, OdDbGripOperations::DrawType type,
            const OdGePoint3d* imageGripPoint, double gripSize) override;
  // The states of a visibility or lookup grip, the shown one checked; a pick shows that state.
  std::unique_ptr<CVyGripMenuEx> GetContextMenu(const OdDbObjectId& entityId) override;
  void OnStatus(const OdDbObjectId& entityId, OdDbGripOperations::GripStatus status) override;
  // What a linear, polar, XY or rotation grip measures, the same while hovering and dragging.
  void GetDimensions(const OdDbObjectId& entityId, double viewUnitSize, OdDbDimDataPtrArray& dimensions,
                     bool hover) override;
  // An alignment grip's click begins its drag.
  bool DragsAfterClick() const override { return m_alignment; }
  // The pick of a state menu: item index counts from 1 (0: nothing picked), for the grip whose
  // menu opened last.
  static void SetContextMenuItemIndexPtr(int itemIndex);
  // Whether this grip's state menu is the one open.
  bool IsMenuGrip() const;

  // Applies a drag of the grip to the instance graph; 20 without the grip element or when an
  // alignment fails.
  OdResult MoveGripAt(CVyDbCustBlockGraph* graph, const OdGeVector3d& offset, const OdGeMatrix3d& blockTransform);

  OdDbObjectId GetReferenceId() const { return m_reference; }
  int GetElementId() const { return m_element; }
  unsigned GetShape() const { return m_shape; }
  const OdGeVector3d& GetDirection() const { return m_direction; }
  const OdGeVector3d& GetNormal() const { return m_normal; }
  unsigned GetFlags() const { return m_flags; }

private:
  OdDbObjectId m_reference;
  int m_element;
  unsigned m_shape = 0;
  OdGeVector3d m_direction = OdGeVector3d::kXAxis;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  unsigned m_flags = 0;
  bool m_alignment = false;
};

// An ordinary grip of the reference, kept by its place in the original extension's list.
class CUSTBLOCKS_EXPORT CVyDefaultBlockCustomGrip : public CVyCustomGrip
{
public:
  CVyDefaultBlockCustomGrip(const OdGePoint3d& point, int index) : CVyCustomGrip(point, 0), m_index(index) {}
  int GetIndex() const { return m_index; }

private:
  int m_index;
};

// The alignment grip's drag: object snaps widened while it runs, put back when the outermost
// command ends.
namespace VyBlockInstanceAlignmentGrip
{
CUSTBLOCKS_EXPORT bool BeginDragging(CVyDocument* document, OdDbBlockReference* reference, int gripElementId);
CUSTBLOCKS_EXPORT bool EndDragging(CVyDocument* document);
CUSTBLOCKS_EXPORT bool ApplyInsertPointCyclingTransform(CVyDocument* document, OdDbBlockReference* reference,
                                                        const OdGePoint3d& point, int gripElementId);
CUSTBLOCKS_EXPORT bool HasAlignmentGrip(const OdDbObjectId& blockId);
// Whether a drag's variables are held (for checks).
CUSTBLOCKS_EXPORT bool IsDragging();
// The command stack reactor that ends the drag (the module removes it at unload).
CUSTBLOCKS_EXPORT OdEdCommandStackReactor* EditReactor();
} // namespace VyBlockInstanceAlignmentGrip
