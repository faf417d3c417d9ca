/*
 * Declares the drawable database entities that stand for the grips, parameters and actions of a
 * custom block while it is being authored. A grip holds the object id of its parameter, and a
 * parameter holds grip ids in numbered slots, so the two sides refer to each other and must be
 * kept in step. Values specific to a kind sit in small private fields and go through the paired
 * filer overrides, apart from the alignment's perpendicular flag. Classes that differ only in
 * run-time type or constant answers come from two macros.
 */
#pragma once

// The authoring entities of every element kind. The ten parameter kinds hold their shape as points
// move and are filed as "CUSTBLOCK<KIND>PARAMETERENTITY"; the bases, grips and actions as
// "VY_BLOCK_...".
#include "Custblocks/Database/VyDbCustBlockEntity.h"

#include "Ge/GeVector3d.h"

// ---------------------------------------------------------------------------------------------
// Grip entities: where a grip of a parameter sits and the way its marker points.
class CUSTBLOCKS_EXPORT CVyDbCustBlockGripEntity : public CVyDbCustBlockEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockGripEntity);
  CVyDbCustBlockGripEntity() = default;

  // The grip element kind: 0 standard, 1 linear, 2 rotation, 3 alignment, 4 flip, 5 list.
  virtual int GetType() const { return 0; }
  // The default for grip kinds that don't say otherwise. Of the kinds declared below, only the
  // alignment grip answers true.
  virtual bool IsFixed() const { return false; }

  OdDbObjectId GetConnectedParameterEntity() const;
  // Sets the grip's side of the link only, since all it receives is an id. The parameter's side is
  // a slot filled through SetGripEntityId, so connecting a grip takes both calls.
  void SetConnectedParameterEntity(const OdDbObjectId& id);
  // The slot number is not among the fields of this class. The slots belong to the parameter,
  // which is why the question only makes sense once a parameter is connected.
  unsigned GetIndexInConnectedParameter() const;
  OdGePoint3d GetPosition() const;
  void SetPosition(const OdGePoint3d& point);
  OdGeVector3d GetDirection() const;
  void SetDirection(const OdGeVector3d& direction);

  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override;
  // In the drawing protocol, returning false asks for subViewportDraw to be called for each
  // viewport, while true ends the drawing here. Geometry that depends on the view, such as a
  // marker of constant screen size, can only be drawn in the viewport call.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
  // Its position, so that a pick finds the grip.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // Position and direction react differently to a matrix: a translation by (5,0,0) moves a point
  // at (1,0,0) to (6,0,0) but leaves a vector as it was, while a rotation changes both.
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  // Called with true to erase and with false to bring the grip back, so whatever is done for one
  // value needs its counterpart for the other.
  OdResult subErase(bool erasing) override;
  // Must read the same values in the same order and with the same types as dwgOutFields writes
  // them. The stream carries no field names, so one value too many or too few shifts everything
  // read after it. Undo and cloning use the filers too, not just saving.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdGePoint3d m_position;
  OdGeVector3d m_direction;
  // Kept as an id rather than a pointer, so the parameter has to be opened for each use and the
  // open can fail, for example once the parameter has been erased. The id is null until one is set
  // or read.
  OdDbObjectId m_parameter;
};
using CVyDbCustBlockGripEntityPtr = OdSmartPtr<CVyDbCustBlockGripEntity>;

// Defines a grip class whose kind and fixed flag are compile-time constants, so neither is stored
// per object. With Name CVyDbCustBlockFlipGripEntity and Type 4 it also yields
// CVyDbCustBlockFlipGripEntityPtr. ODRX_DECLARE_MEMBERS only declares the run-time class members,
// so a new grip kind also needs their definition in a source file and its rxInit call. Don't put
// line comments inside the body: the backslash would carry them into the next line.
#define VY_CUSTBLOCK_GRIP_ENTITY(Name, Type, Fixed)          \
  class CUSTBLOCKS_EXPORT Name : public CVyDbCustBlockGripEntity \
  {                                                        \
  public:                                                  \
    ODRX_DECLARE_MEMBERS(Name);                            \
    int GetType() const override { return Type; }          \
    bool IsFixed() const override { return Fixed; }        \
  };                                                       \
  using Name##Ptr = OdSmartPtr<Name>;

// The kind number is not unique to a class: base, polar and XY grips share 0, and visibility and
// lookup grips share 5. Code that must tell those apart has to test the run-time class instead of
// GetType.
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockBaseGripEntity, 0, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockPolarGripEntity, 0, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockXYGripEntity, 0, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockLinearGripEntity, 1, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockRotationGripEntity, 2, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockAlignmentGripEntity, 3, true)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockFlipGripEntity, 4, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockVisibilityGripEntity, 5, false)
VY_CUSTBLOCK_GRIP_ENTITY(CVyDbCustBlockLookupGripEntity, 5, false)

// ---------------------------------------------------------------------------------------------
// Parameter entity bases.
class CUSTBLOCKS_EXPORT CVyDbCustBlock1PointParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  // Adds no behaviour of its own. It gives the visibility, lookup and base point parameters a
  // common run-time class, so one isKindOf test covers all three. The point parameter does not
  // derive from it.
  ODRX_DECLARE_MEMBERS(CVyDbCustBlock1PointParameterEntity);
};
using CVyDbCustBlock1PointParameterEntityPtr = OdSmartPtr<CVyDbCustBlock1PointParameterEntity>;

// Shared by the linear and polar parameters, which inherit its label and icon placement unchanged.
// A change here therefore shows in both.
class CUSTBLOCKS_EXPORT CVyDbCustBlock2PointParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlock2PointParameterEntity);
  CVyDbCustBlock2PointParameterEntity();
  // The label stands on the perpendicular through the middle of the two points.
  void SetLabelPosition(unsigned index, const OdGePoint3d& point) override;
  // A computed default, not a stored position, so it can be asked for at any time without changing
  // the entity.
  OdGePoint3d GetDefaultActivityIconPosition() const override;
};
using CVyDbCustBlock2PointParameterEntityPtr = OdSmartPtr<CVyDbCustBlock2PointParameterEntity>;

// ---------------------------------------------------------------------------------------------
// The ten parameter kinds.
class CUSTBLOCKS_EXPORT CVyDbCustBlockPointParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockPointParameterEntity);
  CVyDbCustBlockPointParameterEntity();
  // Const, with the results going into the caller's list, so building a dimension leaves the
  // entity untouched. The point, linear, polar, rotation and XY parameters override it; the other
  // five kinds keep the inherited answer.
  bool BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db, OdGiViewportDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockLinearParameterEntity : public CVyDbCustBlock2PointParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockLinearParameterEntity);
  CVyDbCustBlockLinearParameterEntity();
  bool BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db, OdGiViewportDraw* draw) const override;
  bool IsBasePointStart() const;
  void SetIsBasePointStart(bool start);
  void subViewportDraw(OdGiViewportDraw* draw) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  // True for a new parameter. It is state of the linear kind alone, which is why this class has
  // filer overrides and the polar class, with the same parent, has none.
  bool m_baseIsStart = true;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockPolarParameterEntity : public CVyDbCustBlock2PointParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockPolarParameterEntity);
  CVyDbCustBlockPolarParameterEntity();
  bool BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db, OdGiViewportDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockRotationParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockRotationParameterEntity);
  CVyDbCustBlockRotationParameterEntity();
  bool BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db, OdGiViewportDraw* draw) const override;
  // False: counter-clockwise from the radius point to the angle point; true: clockwise.
  bool GetAngleDirection() const;
  // The flag picks which of the two arcs between the same points is meant. With the radius point
  // at 0 degrees and the angle point at 90, false sweeps 90 degrees and true sweeps the remaining
  // 270.
  void SetAngleDirection(bool clockwise);
  // Takes the whole set of points at once, so values that depend on several of them can be worked
  // out from a consistent set instead of halfway through a change.
  void SetDefinitionPoints(const OdArray<OdGePoint3d>& points) override;
  void SetLabelPosition(unsigned index, const OdGePoint3d& point) override;
  // The empty body replaces the inherited handling, so calling this on a rotation parameter leaves
  // its grip slots as they are. The flip and alignment parameters do the same.
  void AdjustGripCount() override {}
  OdGePoint3d GetDefaultActivityIconPosition() const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  bool m_clockwise = false;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockXYParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockXYParameterEntity);
  CVyDbCustBlockXYParameterEntity();
  bool BuildDimension(CVyCustBlockLabelDimensionList& list, OdDbDatabase* db, OdGiViewportDraw* draw) const override;
  void SetDefinitionPoints(const OdArray<OdGePoint3d>& points) override;
  void SetLabelPosition(unsigned index, const OdGePoint3d& point) override;
  OdGePoint3d GetDefaultActivityIconPosition() const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockFlipParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockFlipParameterEntity);
  CVyDbCustBlockFlipParameterEntity();
  void SetDefinitionPoints(const OdArray<OdGePoint3d>& points) override;
  void AdjustGripCount() override {}
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockVisibilityParameterEntity : public CVyDbCustBlock1PointParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockVisibilityParameterEntity);
  CVyDbCustBlockVisibilityParameterEntity();
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockLookupParameterEntity : public CVyDbCustBlock1PointParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockLookupParameterEntity);
  CVyDbCustBlockLookupParameterEntity();
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockBasePointParameterEntity : public CVyDbCustBlock1PointParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockBasePointParameterEntity);
  CVyDbCustBlockBasePointParameterEntity();
  void subViewportDraw(OdGiViewportDraw* draw) const override;
};

class CUSTBLOCKS_EXPORT CVyDbCustBlockAlignmentParameterEntity : public CVyDbCustBlockParameterEntity
{
public:
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockAlignmentParameterEntity);
  CVyDbCustBlockAlignmentParameterEntity();
  // Read and written by the utility and property extensions only; not filed.
  bool IsPerpendicular() const;
  // The value lives only as long as the object in memory. The class has no filer overrides, so an
  // alignment read back from a drawing starts again at true, whatever was set before.
  void SetPerpendicular(bool perpendicular);
  void SetDefinitionPoints(const OdArray<OdGePoint3d>& points) override;
  // Once no slot holds a grip that opens, the alignment has nothing left to align by.
  void SetGripEntityId(unsigned index, const OdDbObjectId& id) override;
  void AdjustGripCount() override {}
  void subViewportDraw(OdGiViewportDraw* draw) const override;

private:
  bool m_perpendicular = true;
};

using CVyDbCustBlockPointParameterEntityPtr = OdSmartPtr<CVyDbCustBlockPointParameterEntity>;
using CVyDbCustBlockLinearParameterEntityPtr = OdSmartPtr<CVyDbCustBlockLinearParameterEntity>;
using CVyDbCustBlockPolarParameterEntityPtr = OdSmartPtr<CVyDbCustBlockPolarParameterEntity>;
using CVyDbCustBlockRotationParameterEntityPtr = OdSmartPtr<CVyDbCustBlockRotationParameterEntity>;
using CVyDbCustBlockXYParameterEntityPtr = OdSmartPtr<CVyDbCustBlockXYParameterEntity>;
using CVyDbCustBlockFlipParameterEntityPtr = OdSmartPtr<CVyDbCustBlockFlipParameterEntity>;
using CVyDbCustBlockVisibilityParameterEntityPtr = OdSmartPtr<CVyDbCustBlockVisibilityParameterEntity>;
using CVyDbCustBlockLookupParameterEntityPtr = OdSmartPtr<CVyDbCustBlockLookupParameterEntity>;
using CVyDbCustBlockBasePointParameterEntityPtr = OdSmartPtr<CVyDbCustBlockBasePointParameterEntity>;
using CVyDbCustBlockAlignmentParameterEntityPtr = OdSmartPtr<CVyDbCustBlockAlignmentParameterEntity>;

// ---------------------------------------------------------------------------------------------
// Action entities.
class CUSTBLOCKS_EXPORT CVyDbCustBlockBaseOverrideActionEntity : public CVyDbCustBlockActionEntity
{
public:
  // Parent of the scale and rotate actions only. Code holding a general action pointer must cast
  // to this class before it can reach the base settings, and the cast yields null for the other
  // action kinds.
  ODRX_DECLARE_MEMBERS(CVyDbCustBlockBaseOverrideActionEntity);
  bool IsBaseDependent() const;
  void SetBaseDependent(bool dependent);
  OdGeVector3d GetBaseOffset() const;
  void SetBaseOffset(const OdGeVector3d& offset);

  OdUInt32 subSetAttributes(OdGiDrawableTraits* traits) const override;
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  void subViewportDraw(OdGiViewportDraw* draw) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  // A new action starts out dependent and with a zero offset. The flag and the offset are separate
  // fields, and setting one through its method takes no value for the other.
  bool m_dependent = true;
  OdGeVector3d m_offset;
};
using CVyDbCustBlockBaseOverrideActionEntityPtr = OdSmartPtr<CVyDbCustBlockBaseOverrideActionEntity>;

// Parent is an argument because actions with base settings need a different parent from the rest.
// The run-time class definition in the source must name the same parent, or cast and isKindOf
// would follow a different hierarchy from the C++ one.
#define VY_CUSTBLOCK_ACTION_ENTITY(Name, Parent)   \
  class CUSTBLOCKS_EXPORT Name : public Parent     \
  {                                                \
  public:                                          \
    ODRX_DECLARE_MEMBERS(Name);                    \
  };                                               \
  using Name##Ptr = OdSmartPtr<Name>;

// These classes add no data or overrides, so the run-time class alone tells one action from
// another. Polar stretch derives directly from the general action, not from stretch, so a test for
// the stretch class does not match it.
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockMoveActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockStretchActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockScaleActionEntity, CVyDbCustBlockBaseOverrideActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockRotateActionEntity, CVyDbCustBlockBaseOverrideActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockPolarStretchActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockArrayActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockFlipActionEntity, CVyDbCustBlockActionEntity)
VY_CUSTBLOCK_ACTION_ENTITY(CVyDbCustBlockLookupActionEntity, CVyDbCustBlockActionEntity)
