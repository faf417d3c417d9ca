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

  // Creating: 5100 when the array was made, -5001 when a step of the SDK failed (nothing made).
  int createRectangularArrayAssoc(const OdDbObjectIdArray& sources, int rowCount, double rowSpacing,
                                  double rowElevation, int levelCount, double levelSpacing,
                                  const OdGePoint3d& basePoint, const OdGeVector3d& normal, int columnCount,
                                  double columnSpacing, double axesAngle, OdDbObjectId& arrayId) override;
  int createPolarArrayAssoc(const OdDbObjectIdArray& sources, int rowCount, double rowSpacing,
                            double rowElevation, int levelCount, double levelSpacing,
                            const OdGePoint3d& centre, const OdGePoint3d& basePoint,
                            const OdGeVector3d& normal, int itemCount, double angleBetweenItems,
                            double fillAngle, double unused, bool rotateItems, int direction,
                            OdDbObjectId& arrayId) override;
  int createPathArrayAssoc(const OdDbObjectId& pathId, const OdDbObjectIdArray& sources, int rowCount,
                           double rowSpacing, double rowElevation, int levelCount, double levelSpacing,
                           const OdGePoint3d& basePoint, const OdGeVector3d& normal, int itemCount,
                           double itemSpacing, int method, bool alignItems, double startOffset,
                           double endOffset, OdDbObjectId& arrayId) override;
  bool ResetAssocArray(const OdDbObjectId& arrayId) override;
  void updateRectAssocArray(const OdDbObjectId& arrayId, int rowCount, double rowSpacing, int columnCount,
                            double columnSpacing, double axesAngle, const OdGePoint3d& basePoint) override;
  void updateCommonAssocArray(const OdDbObjectId& arrayId, int levelCount, double levelSpacing, int rowCount,
                              double rowSpacing, double rowElevation) override;
  void updatePolarAssocArray(const OdDbObjectId& arrayId, bool clockwise, double angleBetweenItems,
                             double fillAngle, int itemCount, const OdGePoint3d& unused,
                             const OdGePoint3d& centre, bool setCentre) override;
  void updatePolarAssocArray(const OdDbObjectId& arrayId, bool rotateItems) override;
  void updatePathParamValues(const OdDbObjectId& arrayId, int method, int itemCount, double itemSpacing,
                             const OdGePoint3d& unused, int rowCount, double rowSpacing,
                             bool alignItems) override;
  // The source stays in place; the array's network is evaluated.
  void setSourceBasePoint(const OdDbObjectId& arrayId, const OdGePoint3d& point) override;

  // Copies each rectangular and polar array among the ids, with its sources, moved by the offset.
  void CopyEntities(OdDbDatabase* database, OdDbBlockTableRecord* block, const OdDbObjectIdArray& ids,
                    const OdGeVector3d& offset, bool useCurrentLayer) override;
  bool replaceElement(const OdDbObjectId& arrayId, OdDbDatabase* database,
                      const OdDbObjectIdArray& substitutes, const OdDbObjectIdArray& itemEntities,
                      const OdGePoint3d& basePoint) override;
  OdResult explodeArray(OdDbObject* object, OdDbObjectIdArray& ids) override;
  void transformAssocArray(const OdDbObjectId& arrayId, const OdGeMatrix3d& matrix, const OdGePoint3d& point,
                           double scale) override;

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

  // The steps of creating, each on the new array's body opened for write; false when it does
  // not open.
  bool setCommonParamProperties(const OdDbObjectId& bodyId, int rowCount, double rowSpacing,
                                double rowElevation, int levelCount, double levelSpacing,
                                const OdDbVertexRef& base, const OdGeVector3d& normal) const;
  bool setRectangularParamProperties(const OdDbObjectId& bodyId, int columnCount, double columnSpacing,
                                     double axesAngle) const;
  bool setPolarParamProperties(const OdDbObjectId& bodyId, int itemCount, double angleBetweenItems,
                               double fillAngle, const OdGePoint3d& centre, bool rotateItems,
                               int direction) const;
  // Path parameters along the curve; null for a null id, no path for an id that is no curve.
  OdDbAssocArrayPathParametersPtr createPathParam(const OdDbObjectId& pathId) const;
  bool setPathParamProperties(const OdDbObjectId& bodyId, int itemCount, double itemSpacing, int method,
                              bool alignItems, double startOffset, double endOffset) const;

  // Clones the array's sources where its first item stands, moved by the matrix; the new ids
  // are appended to the list.
  bool copySourceEntities(OdDbDatabase* database, const OdGeMatrix3d& matrix, const OdDbObjectId& arrayId,
                          OdDbObjectIdArray& ids) const;
  bool ArrayEdit_Replace(const OdDbObjectId& arrayId, const OdDbObjectIdArray& substitutes,
                         const OdDbObjectIdArray& itemEntities, const OdGePoint3d& basePoint) const;

private:
  // The body of a new array after its steps: evaluated, 5100; -5001 when a step failed.
  int finishCreate(bool made, const OdDbObjectId& arrayId, const OdDbObjectId& bodyId,
                   const OdGePoint3d& basePoint);
  // The parameters of the body that controls the entity (the body opened for read).
  static OdDbAssocArrayCommonParametersPtr parametersOf(const OdDbObject* object);
  static OdDbAssocArrayCommonParametersPtr parametersOf(const OdDbObjectId& arrayId);
};
