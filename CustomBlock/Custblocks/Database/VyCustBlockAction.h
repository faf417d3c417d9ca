#pragma once

#include "VyCustBlockElement.h"

class CVyCustBlockActionImpl;

// The family of elements that change the block's geometry when their parameter's points move.
// An action follows one parameter (and one of its points), owns selection sets of the block's
// entities and of other elements, and turns the parameter's change into a transformation of them.
class CUSTBLOCKS_EXPORT CVyCustBlockAction : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockAction);

public:
  enum ModifierKind : OdInt32
  {
    kNoModifier = 0,
    kAngleOffsetModifier = 1,
    kBaseOffsetModifier = 2
  };
  enum DistanceType : OdInt32
  {
    kDistanceXY = 0,
    kDistanceX = 1,
    kDistanceY = 2
  };
  enum ValidationErrorReason : OdInt32
  {
    kNoError = 0,
    kNotAcceptable = 1,
    kAlreadyAssociated = 2
  };

  CVyCustBlockAction();

  bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool IsConnectionSuppressed(int id) const override;
  bool IsValid() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  void Audit(OdDbAuditInfo* auditInfo) override;
  void Cleanup() override;

  virtual bool TransformAllSelections(CVyDbCustBlockGraphEvaluationContext* context,
                                      const OdGeMatrix3d& matrix);
  virtual bool TransformSelection(CVyDbCustBlockGraphEvaluationContext* context, unsigned set,
                                  const OdGeMatrix3d& matrix);
  // A kind whose point is fixed by its parameter lets no one choose it.
  virtual bool IsParameterPointIndexReadOnly() const;
  // A negative index binds the action to no single point.
  virtual bool HasParameterPointIndex() const;
  virtual bool IsAreaRequired(unsigned set) const;
  virtual OdArray<OdRxClass*> GetAcceptableParameters() const;
  virtual bool IsOneActionPerParameter() const;
  virtual bool ValidateParameter(const OdDbObjectId& graphId, int parameterId,
                                 ValidationErrorReason& reason) const;

  int GetParameter() const;
  bool SetParameter(int id);
  int GetParameterPointIndex() const;
  void SetParameterPointIndex(int index);
  unsigned GetRequiredSelectionSetCount() const;
  OdDbObjectIdArray GetEntities(unsigned set, OdArray<CVyIntArray>* indices = nullptr) const;
  void SetEntities(unsigned set, const OdDbObjectIdArray& ids, const OdArray<CVyIntArray>* indices = nullptr);
  const OdDbObjectIdArray& GetCurrentEntities(unsigned set) const;
  CVyIntArray GetElements(unsigned set, OdArray<CVyIntArray>* indices = nullptr) const;
  void SetElements(unsigned set, const CVyIntArray& ids, const OdArray<CVyIntArray>* indices = nullptr);
  bool IsRegularSelection(unsigned set) const;
  bool IsRectangleSelection(unsigned set) const;
  bool IsPolygonSelection(unsigned set) const;
  const OdArray<OdGePoint3d>& GetSelectionDefinition(unsigned set) const;
  void SetSelectionDefinition(unsigned set, const OdArray<OdGePoint3d>* points, bool polygon);
  // Recomputes which stretch points lie in the frames: one set, or every set when first equals
  // the number of sets.
  void RecalculateSelectionSetByDefinition(unsigned first, const OdGeVector3d& offset);
  bool HasAngleOffsetAndDistanceMultiplier(double* multiplier = nullptr, double* angle = nullptr,
                                           DistanceType* type = nullptr) const;
  bool SetAngleOffsetAndDistanceMultiplier(double multiplier, double angle, DistanceType type);
  bool HasBaseOffset(OdGeVector3d* offset = nullptr, bool* dependent = nullptr) const;
  bool SetBaseOffset(const OdGeVector3d& offset, bool dependent);
  void ApplyModifierOffset(OdGeVector3d& offset) const;
  // The base point of scale and rotate: the block point origin + offset, or the parameter's
  // point 0 in its updated position + offset.
  OdGePoint3d GetBasePoint() const;

protected:
  explicit CVyCustBlockAction(CVyCustBlockActionImpl* impl);
  CVyCustBlockActionImpl* ActionImpl() const;
};

using CVyCustBlockActionPtr = OdSmartPtr<CVyCustBlockAction>;
