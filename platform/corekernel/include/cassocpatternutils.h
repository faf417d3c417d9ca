#pragma once

#include <map>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdResult.h"
#include "ResBuf.h"
#include "corekernel_export.h"
#include "cvyaccessors.h"
#include "cvystring.h"

class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbObject;
class OdRxClass;

// The associative array service, implemented by the array module. The base publishes the one
// instance while it lives, so Get() answers null whenever no such module is loaded; every caller
// tests it first. An array is named by its block reference (its id, or the object itself). Each
// operation of the base answers as if no array were there: false, empty, out-arguments as the
// caller set them; the module's implementation answers for its arrays.
class COREKERNEL_EXPORT CAssocpatternUtils
{
public:
  // Grip mode -> grip point, in the array block's own coordinates.
  using GripPointMap = std::map<int, OdGePoint3d>;

  static CAssocpatternUtils* Get();

  // Creating; the status of the kernel (5100 made, -5001 not).
  virtual int createRectangularArrayAssoc(const OdDbObjectIdArray& sources, int rowCount, double rowSpacing,
                                          double rowElevation, int levelCount, double levelSpacing,
                                          const OdGePoint3d& basePoint, const OdGeVector3d& normal,
                                          int columnCount, double columnSpacing, double axesAngle,
                                          OdDbObjectId& arrayId);
  virtual int createPolarArrayAssoc(const OdDbObjectIdArray& sources, int rowCount, double rowSpacing,
                                    double rowElevation, int levelCount, double levelSpacing,
                                    const OdGePoint3d& centre, const OdGePoint3d& basePoint,
                                    const OdGeVector3d& normal, int itemCount, double angleBetweenItems,
                                    double fillAngle, double unused, bool rotateItems, int direction,
                                    OdDbObjectId& arrayId);
  virtual int createPathArrayAssoc(const OdDbObjectId& pathId, const OdDbObjectIdArray& sources, int rowCount,
                                   double rowSpacing, double rowElevation, int levelCount,
                                   double levelSpacing, const OdGePoint3d& basePoint,
                                   const OdGeVector3d& normal, int itemCount, double itemSpacing, int method,
                                   bool alignItems, double startOffset, double endOffset,
                                   OdDbObjectId& arrayId);

  // Recognition: the display name of the array's kind (empty for anything else), and whether
  // the object is an array, and of which kind. At most one kind answers true.
  virtual CVyString GetAssocClassName(const OdDbObject* object);
  virtual bool IsAssocArrayBlock(const OdDbObject* object);
  virtual bool IsRectangularAssocArrayBlock(const OdDbObject* object);
  virtual bool IsPolarAssocArrayBlock(const OdDbObject* object);
  virtual bool IsPathAssocArrayBlock(const OdDbObject* object);
  // Where the array shows its grips, seen along the view direction: keys are grip modes.
  // Keys the operation does not compute keep what the caller put in.
  virtual void GetGripPointArray(const OdDbObject* object, const OdGeVector3d& viewDirection,
                                 GripPointMap& grips);
  virtual void GetRotationValues(const OdDbObject* object, double& axesAngle, OdGeVector3d& normal);

  // Changing.
  virtual bool ResetAssocArray(const OdDbObjectId& arrayId);
  virtual void updateRectAssocArray(const OdDbObjectId& arrayId, int rowCount, double rowSpacing,
                                    int columnCount, double columnSpacing, double axesAngle,
                                    const OdGePoint3d& basePoint);
  virtual void updateCommonAssocArray(const OdDbObjectId& arrayId, int levelCount, double levelSpacing,
                                      int rowCount, double rowSpacing, double rowElevation);

  // Reading; points in the array block's coordinates.
  virtual void getRectParamValues(const OdDbObjectId& arrayId, int& rowCount, double& rowSpacing,
                                  int& columnCount, double& columnSpacing, double& axesAngle,
                                  OdGePoint3d& basePoint);
  virtual void getCommonParamValues(const OdDbObjectId& arrayId, int& levelCount, double& levelSpacing,
                                    int& rowCount, double& rowSpacing, double& rowElevation);
  virtual void getPolarParamValues(const OdDbObjectId& arrayId, bool& clockwise, double& angleBetweenItems,
                                   double& fillAngle, int& itemCount, OdGePoint3d& basePoint,
                                   OdGePoint3d& centre);
  virtual void getPolarParamValues(const OdDbObjectId& arrayId, bool& rotateItems);
  virtual void updatePolarAssocArray(const OdDbObjectId& arrayId, bool clockwise, double angleBetweenItems,
                                     double fillAngle, int itemCount, const OdGePoint3d& unused,
                                     const OdGePoint3d& centre, bool setCentre);
  virtual void updatePolarAssocArray(const OdDbObjectId& arrayId, bool rotateItems);
  virtual void getPathParamValues(const OdDbObjectId& arrayId, int& method, int& itemCount,
                                  double& itemSpacing, OdGePoint3d& basePoint, int& rowCount,
                                  double& rowSpacing, bool& alignItems, double& pathLength);
  virtual void updatePathParamValues(const OdDbObjectId& arrayId, int method, int itemCount,
                                     double itemSpacing, const OdGePoint3d& unused, int rowCount,
                                     double rowSpacing, bool alignItems);

  // Copying, replacing, exploding and transforming.
  virtual OdResult explodeArray(OdDbObject* object, OdDbObjectIdArray& ids);
  virtual bool replaceElement(const OdDbObjectId& arrayId, OdDbDatabase* database,
                              const OdDbObjectIdArray& substitutes, const OdDbObjectIdArray& itemEntities,
                              const OdGePoint3d& basePoint);
  virtual void setSourceBasePoint(const OdDbObjectId& arrayId, const OdGePoint3d& point);
  // The centre and the source base point of a polar array, in world coordinates.
  virtual bool getPolarCentrePoint(const OdDbObjectId& arrayId, OdGePoint3d& centre, OdGePoint3d& basePoint);
  virtual OdDbObjectIdArray getSourceEntities(const OdDbObjectId& arrayId);
  virtual void CopyEntities(OdDbDatabase* database, OdDbBlockTableRecord* block, const OdDbObjectIdArray& ids,
                            const OdGeVector3d& offset, bool useCurrentLayer);
  virtual void transformAssocArray(const OdDbObjectId& arrayId, const OdGeMatrix3d& matrix,
                                   const OdGePoint3d& point, double scale);
  // Takes the array's palette extension out of a list of extension classes (the entity's in
  // its place); false when the list holds none.
  virtual bool FilterOutAssocArray(OdArray<OdRxClass*>& classes);
  // The signed distance along the array's level axis by which the offset moves the point as
  // the active view shows it; 0 without a view.
  virtual double distanceOfLevelOffset(const OdGePoint3d& point, const OdGeMatrix3d& arrayMatrix,
                                       const OdGeVector3d& offset);
  virtual void GetObjectTransFormationMatrix(const OdDbObjectId& arrayId, const OdDbObjectId& itemEntityId,
                                             OdGeMatrix3d& matrix);

  // The same recognition for a block reference named by id: opened for read and asked as above.
  virtual bool IsAssocArrayBlock(const OdDbObjectId& blockReferenceId);
  virtual bool IsRectangularAssocArrayBlock(const OdDbObjectId& blockReferenceId);
  virtual bool IsPolarAssocArrayBlock(const OdDbObjectId& blockReferenceId);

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
