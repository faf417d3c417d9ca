#pragma once

#include "DbObjectId.h"
#include "ResBuf.h"
#include "corekernel_export.h"
#include "cvyaccessors.h"

// The associative array service, implemented by the array module. The base publishes the one
// instance while it lives, so Get() answers null whenever no such module is loaded.
class COREKERNEL_EXPORT CAssocpatternUtils
{
public:
  static CAssocpatternUtils* Get();
  // Whether the block reference shows an associative array, and of which kind.
  virtual bool IsAssocArrayBlock(const OdDbObjectId& blockReferenceId) = 0;
  virtual bool IsRectangularAssocArrayBlock(const OdDbObjectId& blockReferenceId) = 0;
  virtual bool IsPolarAssocArrayBlock(const OdDbObjectId& blockReferenceId) = 0;

protected:
  CAssocpatternUtils();
  virtual ~CAssocpatternUtils();
  CAssocpatternUtils(const CAssocpatternUtils&) = delete;
  CAssocpatternUtils& operator=(const CAssocpatternUtils&) = delete;
};

// The name the interface code uses for the same service: one object, never a second one.
struct CVyAssocPatternUtils
{
  static CAssocpatternUtils* Get() { return CAssocpatternUtils::Get(); }
};

class OdDbAuditInfo;
class OdDbBlockGrip;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbDimension;
class OdGeMatrix3d;
class OdGiViewportDraw;

// Reads, sets and evaluates the constraint parameters of customizable blocks.
class COREKERNEL_EXPORT CVyConstraintBlockParameterHandler
{
public:
  virtual ~CVyConstraintBlockParameterHandler();
  virtual OdResBufPtr Get(const OdString& blockName, const OdString& parameterName,
                          const OdGeMatrix3d& matrix) = 0;
  virtual bool Set(const OdString& blockName, const OdString& parameterName, const OdResBuf* value,
                   const OdGeMatrix3d& matrix) = 0;
  virtual bool EvaluateFromGripPoint(const OdString& parameterName, OdDbBlockGrip* grip) = 0;
};

// The constraint utilities of the kernel, implemented by the constraint module and installed
// with SetConstraintUtils (cvyaccessors.h); GetConstraintUtils answers null while none is.
class COREKERNEL_EXPORT CVyConstraintUtils
{
public:
  virtual ~CVyConstraintUtils();
  // A dimension that drives a constraint, and one that is only derived from the geometry.
  virtual bool IsConstraintDimension(const OdDbObjectId& dimensionId) = 0;
  virtual bool IsDerivedConstraintDimension(const OdDbObjectId& dimensionId) = 0;

  // What the drawing library asks of constraints; a module that does not answer one leaves the
  // neutral answer.
  virtual void DrawDimensionalConstraintIcon(OdGiViewportDraw* draw, const OdDbBlockTableRecord* blockRecord,
                                             const OdDbDimension* dimension, bool flag);
  virtual bool IsConstrainedDimension(const OdDbDimension* dimension);
  virtual void DrawDynamicConstraint(OdGiViewportDraw* draw, const OdDbDimension* dimension);
  virtual void ConstraintAuditDatabase(OdDbDatabase* db, OdDbAuditInfo* auditInfo);
  virtual bool IsDynamicDimensionVisibleOnLoading(const OdDbDimension* dimension);
  // The handler of constraint parameters of customizable blocks; null without one.
  virtual CVyConstraintBlockParameterHandler* GetBlockParameterHandler();
};
