/*
 * Declares the grips through which a user drives a parameter: a base class with the shared
 * position, offset and direction data, and concrete kinds that say which type they are and what
 * input they hold. A drag is kept as an updated position beside the current one, and a parameter
 * works from the difference when it evaluates. The flip and state kinds hold a request instead of
 * a distance, so each of them overrides NeedEvaluate. The base reaches its data through GripImpl.
 */
#pragma once

#include "VyCustBlockElement.h"

class CVyCustBlockGripImpl;

// A handle on one point of one parameter: where the point lies in the definition and in the
// reference, where the user dragged it, and the offset and direction it is drawn with.
class CUSTBLOCKS_EXPORT CVyCustBlockGrip : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockGrip);

public:
  // The nine concrete classes below share these six values, so a type alone does not tell which
  // class a grip is; cast to the class when its own members are needed.
  enum GripType
  {
    kPointGrip = 0,
    kLinearGrip = 1,
    kRotationGrip = 2,
    kAlignmentGrip = 3,
    kFlipGrip = 4,
    kStateListGrip = 5
  };

  virtual bool IsFixed() const;
  // Pure virtual, so this class cannot be created by itself and each concrete kind must name its
  // type.
  virtual GripType GetType() const = 0;

  bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool NeedEvaluate() const override;
  bool IsVisible() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;

  // The id of the parameter this grip drives (0 for none) and the index of its point.
  int GetParameter(unsigned* pointIndex = nullptr) const;

  OdGePoint3d GetDefindedPosition() const;
  void SetDefindedPosition(const OdGePoint3d& point);
  OdGeVector3d GetDefinitionOffset() const;
  void SetDefinitionOffset(const OdGeVector3d& offset);
  OdGeVector3d GetDefinitionDirection() const;
  void SetDefinitionDirection(const OdGeVector3d& direction);
  bool IsInsertionPointCyclingEnabled() const;
  void SetInsertionPointCyclingEnabled(bool enabled);

  // Current and updated positions work as a pair: the linear parameter takes updated minus current
  // as the drag. Current (10,0,0) and updated (13,0,0) mean a drag of (3,0,0); equal positions
  // mean no drag.
  OdGePoint3d GetCurrentPosition() const;
  void SetCurrentPosition(const OdGePoint3d& point);
  OdGePoint3d GetUpdatedPosition() const;
  void SetUpdatedPosition(const OdGePoint3d& point);
  OdGeVector3d GetCurrentOffset() const;
  void SetCurrentOffset(const OdGeVector3d& offset);
  OdGeVector3d GetCurrentDirection() const;
  // The linear parameter sets this in its EndEvaluate, so that the grip at either end faces away
  // from the other end.
  void SetCurrentDirection(const OdGeVector3d& direction);
  OdGePoint3d GetDisplayPosition() const;
  void SetDisplayPosition(const OdGePoint3d& point);
  OdGeVector3d GetOffset() const;

protected:
  CVyCustBlockGrip();
  // Lets a derived kind hand in an impl of its own, which must derive from CVyCustBlockGripImpl.
  explicit CVyCustBlockGrip(CVyCustBlockGripImpl* impl);
  CVyCustBlockGripImpl* GripImpl() const;
};

using CVyCustBlockGripPtr = OdSmartPtr<CVyCustBlockGrip>;

// Declares a kind that adds no members of its own. Keep line comments out of the body: the
// backslash joins the lines before comments are stripped, so one would swallow the rest of the
// class.
#define VY_CUSTBLOCK_GRIP_KIND(Name)                                                                   \
  class CUSTBLOCKS_EXPORT Name : public CVyCustBlockGrip                                               \
  {                                                                                                    \
    ODRX_DECLARE_MEMBERS(Name);                                                                        \
                                                                                                       \
  public:                                                                                              \
    Name();                                                                                            \
    OdString GetBaseName() const override;                                                             \
    GripType GetType() const override;                                                                 \
  };

// A kind added here also needs its constructor, GetBaseName, GetType and the ODRX member
// definitions in a source file, since the macro only declares them.
VY_CUSTBLOCK_GRIP_KIND(CVyCustBlockBaseGrip)
VY_CUSTBLOCK_GRIP_KIND(CVyCustBlockPolarGrip)
VY_CUSTBLOCK_GRIP_KIND(CVyCustBlockXYGrip)
VY_CUSTBLOCK_GRIP_KIND(CVyCustBlockLinearGrip)
VY_CUSTBLOCK_GRIP_KIND(CVyCustBlockRotationGrip)
#undef VY_CUSTBLOCK_GRIP_KIND

// A click asks for a flip; the flip parameter takes it in its evaluation and clears it.
class CUSTBLOCKS_EXPORT CVyCustBlockFlipGrip : public CVyCustBlockGrip
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockFlipGrip);

public:
  CVyCustBlockFlipGrip();
  OdString GetBaseName() const override;
  GripType GetType() const override;
  bool NeedEvaluate() const override;
  bool IsFlipped() const;
  void SetFlipped(bool flipped);
};

// The state kinds hold a picked state until it is taken over (ResetState).
#define VY_CUSTBLOCK_STATE_GRIP_MEMBERS                                                                \
  unsigned GetState() const;                                                                           \
  void SetState(unsigned state);                                                                       \
  void ResetState();                                                                                   \
  bool IsStatePending() const;

// The state members come from a macro and not from a base class, so code holding a
// CVyCustBlockGrip must cast to the exact kind before it can read or set a state.
class CUSTBLOCKS_EXPORT CVyCustBlockVisibilityGrip : public CVyCustBlockGrip
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockVisibilityGrip);

public:
  CVyCustBlockVisibilityGrip();
  OdString GetBaseName() const override;
  GripType GetType() const override;
  bool NeedEvaluate() const override;
  bool IsAlwaysVisible() const override;
  VY_CUSTBLOCK_STATE_GRIP_MEMBERS
};

class CUSTBLOCKS_EXPORT CVyCustBlockLookupGrip : public CVyCustBlockGrip
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockLookupGrip);

public:
  CVyCustBlockLookupGrip();
  OdString GetBaseName() const override;
  GripType GetType() const override;
  bool NeedEvaluate() const override;
  VY_CUSTBLOCK_STATE_GRIP_MEMBERS
};

class CUSTBLOCKS_EXPORT CVyCustBlockAlignmentGrip : public CVyCustBlockGrip
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockAlignmentGrip);

public:
  CVyCustBlockAlignmentGrip();
  OdString GetBaseName() const override;
  GripType GetType() const override;
  bool NeedEvaluate() const override;
  bool IsFixed() const override;
  VY_CUSTBLOCK_STATE_GRIP_MEMBERS
};

using CVyCustBlockFlipGripPtr = OdSmartPtr<CVyCustBlockFlipGrip>;
using CVyCustBlockAlignmentGripPtr = OdSmartPtr<CVyCustBlockAlignmentGrip>;
using CVyCustBlockVisibilityGripPtr = OdSmartPtr<CVyCustBlockVisibilityGrip>;
using CVyCustBlockLookupGripPtr = OdSmartPtr<CVyCustBlockLookupGrip>;
