#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "DbAssocArrays.h"
#include "DbObject.h"
#include "OdArray.h"
#include "cassocpatternutils.h"

class OdDbEntity;

// The associative array service: the kernel's CAssocpatternUtils over the SDK's arrays. The
// module makes one while it is loaded; constructing it publishes it as CAssocpatternUtils::Get().
// It keeps nothing between calls: every operation opens what it is given, answers in plain
// values and closes it again. An id or object that is no array of the kind asked leaves every
// out-argument as the caller set it.
class ASSOCPATTERN_EXPORT CAssocpatternUtilsImpl : public CAssocpatternUtils
{
public:
  CAssocpatternUtilsImpl();
  ~CAssocpatternUtilsImpl() override;

  using CAssocpatternUtils::IsAssocArrayBlock;
  using CAssocpatternUtils::IsPolarAssocArrayBlock;
  using CAssocpatternUtils::IsRectangularAssocArrayBlock;

  CVyString GetAssocClassName(const OdDbObject* object) override;
  bool IsAssocArrayBlock(const OdDbObject* object) override;
  bool IsRectangularAssocArrayBlock(const OdDbObject* object) override;
  bool IsPolarAssocArrayBlock(const OdDbObject* object) override;
  bool IsPathAssocArrayBlock(const OdDbObject* object) override;
  void GetGripPointArray(const OdDbObject* object, const OdGeVector3d& viewDirection,
                         GripPointMap& grips) override;
  void GetRotationValues(const OdDbObject* object, double& axesAngle, OdGeVector3d& normal) override;

  void getRectParamValues(const OdDbObjectId& arrayId, int& rowCount, double& rowSpacing, int& columnCount,
                          double& columnSpacing, double& axesAngle, OdGePoint3d& basePoint) override;
  void getCommonParamValues(const OdDbObjectId& arrayId, int& levelCount, double& levelSpacing, int& rowCount,
                            double& rowSpacing, double& rowElevation) override;
  void getPolarParamValues(const OdDbObjectId& arrayId, bool& clockwise, double& angleBetweenItems,
                           double& fillAngle, int& itemCount, OdGePoint3d& basePoint,
                           OdGePoint3d& centre) override;
  void getPolarParamValues(const OdDbObjectId& arrayId, bool& rotateItems) override;
  void getPathParamValues(const OdDbObjectId& arrayId, int& method, int& itemCount, double& itemSpacing,
                          OdGePoint3d& basePoint, int& rowCount, double& rowSpacing, bool& alignItems,
                          double& pathLength) override;
  bool getPolarCentrePoint(const OdDbObjectId& arrayId, OdGePoint3d& centre, OdGePoint3d& basePoint) override;
  OdDbObjectIdArray getSourceEntities(const OdDbObjectId& arrayId) override;
  bool FilterOutAssocArray(OdArray<OdRxClass*>& classes) override;
  double distanceOfLevelOffset(const OdGePoint3d& point, const OdGeMatrix3d& arrayMatrix,
                               const OdGeVector3d& offset) override;
  void GetObjectTransFormationMatrix(const OdDbObjectId& arrayId, const OdDbObjectId& itemEntityId,
                                     OdGeMatrix3d& matrix) override;

  // The body that controls the array named by id, opened in the mode; null when there is none.
  OdDbAssocArrayActionBodyPtr getActionBody(const OdDbObjectId& arrayId, OdDb::OpenMode mode) const;
  // The normal of the common parameters' base plane; false (normal unchanged) for no array.
  bool getBaseNormal(const OdDbObjectId& arrayId, OdGeVector3d& normal) const;
  // The locator of the array's item whose entity provider is the entity; a default one when none.
  OdDbItemLocator GetItemLocator(const OdDbObjectId& arrayId, const OdDbObjectId& entityId) const;
  // Whether the map has the mode as a key already, or a point equal to the point.
  bool IsInsertedInMap(const GripPointMap& grips, const OdGePoint3d& point, int gripMode) const;

private:
  // The parameters of the body that controls the entity (the body opened for read).
  static OdDbAssocArrayCommonParametersPtr parametersOf(const OdDbObject* object);
  static OdDbAssocArrayCommonParametersPtr parametersOf(const OdDbObjectId& arrayId);
};
