#pragma once

// The SDK's associative arrays as the array code uses them. An array is a block reference whose
// block holds the items (copies of the source entities placed by the parameters); an action body
// owned by an action of the drawing's array network holds the parameters, the source block and
// base point, and rebuilds the items when evaluated. Actions and bodies are drawing objects of
// their own, filed with the drawing; arrays of other writers (classes this SDK does not know) stay
// raw objects and are written back as they were read.
#include "DbObject.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "RxObject.h"
#include "SmartPtr.h"

#define ASSOCARRAYS_EXPORT __attribute__((visibility("default")))

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbEntity;
class OdGeCurve3d;

// The most items one array may have: rows x columns x levels, or items x rows x levels. An
// evaluation past it builds nothing; callers refuse such counts before they store them.
const OdInt32 kOdDbAssocArrayMaxItems = 100000;
// Whether counts of one or more make an array within that bound (counted in doubles: the product
// of three ints does not fit an int).
inline bool odDbAssocArrayItemsFit(double perRow, double rows, double levels)
{
  return perRow >= 1 && rows >= 1 && levels >= 1 && perRow * rows * levels <= kOdDbAssocArrayMaxItems;
}

// Registers the classes of this file; counted.
ASSOCARRAYS_EXPORT void odAssocArraysInit();
ASSOCARRAYS_EXPORT void odAssocArraysUninit();

// An item's place in the array: item (column) index, row and level.
class ASSOCARRAYS_EXPORT OdDbItemLocator
{
public:
  enum IndexType { kItemIndex = 0, kRowIndex = 1, kLevelIndex = 2 };
  OdDbItemLocator() = default;
  OdDbItemLocator(int item, int row, int level) : m_index{item, row, level} {}
  int operator[](IndexType i) const { return m_index[i]; }
  bool operator==(const OdDbItemLocator& o) const
  {
    return m_index[0] == o.m_index[0] && m_index[1] == o.m_index[1] && m_index[2] == o.m_index[2];
  }

private:
  int m_index[3] = {0, 0, 0};
};

// A chain of ids leading to an object through the block references that hold it; the leaf is
// the last id.
class ASSOCARRAYS_EXPORT OdDbCompoundObjectId
{
public:
  OdDbCompoundObjectId() = default;
  explicit OdDbCompoundObjectId(const OdDbObjectId& id) { set(id); }
  void set(const OdDbObjectId& id, const OdDbObjectIdArray& path = OdDbObjectIdArray());
  OdDbObjectId leafId() const { return m_path.isEmpty() ? OdDbObjectId() : m_path.last(); }
  const OdDbObjectIdArray& fullPath() const { return m_path; }
  bool isEmpty() const { return m_path.isEmpty(); }

private:
  OdDbObjectIdArray m_path;
};

// A point of the array's geometry.
class ASSOCARRAYS_EXPORT OdDbVertexRef
{
public:
  OdDbVertexRef() = default;
  explicit OdDbVertexRef(const OdGePoint3d& point) : m_point(point) {}
  OdGePoint3d point() const { return m_point; }

private:
  OdGePoint3d m_point;
};

// An edge: the curve entity it follows and a copy of its geometry when it was taken.
class ASSOCARRAYS_EXPORT OdDbEdgeRef
{
public:
  OdDbEdgeRef() = default;
  OdDbEdgeRef(const OdDbCompoundObjectId& entity, const OdGeCurve3d* curve);
  OdDbEdgeRef(const OdDbEdgeRef& other);
  OdDbEdgeRef& operator=(const OdDbEdgeRef& other);
  ~OdDbEdgeRef();
  const OdDbCompoundObjectId& entity() const { return m_entity; }
  const OdGeCurve3d* curve() const { return m_curve; }

private:
  OdDbCompoundObjectId m_entity;
  OdGeCurve3d* m_curve = nullptr;
};

class ASSOCARRAYS_EXPORT OdDbAssocArrayItem
{
public:
  OdDbAssocArrayItem() = default;
  OdDbAssocArrayItem(const OdDbItemLocator& locator, const OdGeMatrix3d& transform)
      : m_locator(locator), m_transform(transform)
  {
  }
  const OdDbItemLocator& locator() const { return m_locator; }
  // The array whose block holds the item.
  OdDbObjectId entityProvider() const { return m_provider; }
  void setEntityProvider(const OdDbObjectId& id) { m_provider = id; }
  // The item's transform from the source's place; relative to the array's placement.
  OdResult getTransform(OdGeMatrix3d& transform, bool relative = true) const;
  bool isErased() const { return m_erased; }
  void setErased(bool erased) { m_erased = erased; }

private:
  OdDbItemLocator m_locator;
  OdGeMatrix3d m_transform;
  OdDbObjectId m_provider;
  bool m_erased = false;
};
typedef OdArray<OdDbAssocArrayItem> OdDbAssocArrayItemArray;

// Rows and levels, and the base plane, that every kind of array has.
class ASSOCARRAYS_EXPORT OdDbAssocArrayCommonParameters : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbAssocArrayCommonParameters);

public:
  int rowCount() const { return m_rowCount; }
  double rowSpacing() const { return m_rowSpacing; }
  double rowElevation() const { return m_rowElevation; }
  int levelCount() const { return m_levelCount; }
  double levelSpacing() const { return m_levelSpacing; }
  // Setters take an expression and an evaluator; neither is used here (values only).
  OdResult setRowCount(int count, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setRowSpacing(double spacing, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setRowElevation(double elevation, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setLevelCount(int count, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setLevelSpacing(double spacing, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult getBasePlane(OdDbVertexRef& origin, OdGeVector3d& normal) const;
  OdResult setBasePlane(const OdDbVertexRef& origin, const OdGeVector3d& normal);

  // Every item, in item, row, level order.
  virtual OdResult getItems(OdDbAssocArrayItemArray& items) const;
  // Where the item of the locator goes: the image of the base point, and its transform.
  virtual OdResult getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                                   OdGeMatrix3d& transform) const;
  virtual int itemsPerRow() const { return 1; }

  // Filing inside the action body.
  virtual void dxfOutParams(OdDbDxfFiler* filer) const;
  virtual OdResult dxfInParams(OdDbDxfFiler* filer);
  // Filing in memory (undo, copies, purge's look at references).
  virtual void dwgOutParams(OdDbDwgFiler* filer) const;
  virtual OdResult dwgInParams(OdDbDwgFiler* filer);
  virtual OdSmartPtr<OdDbAssocArrayCommonParameters> copyParams() const = 0;

  // Set by the action body: the source base point the items are placed from.
  void setSourceBasePoint(const OdGePoint3d& point) { m_base = point; }
  OdGePoint3d sourceBasePoint() const { return m_base; }

protected:
  void copyCommon(const OdDbAssocArrayCommonParameters& from);
  // Row and level offset of an item (along the base plane's normal for levels and elevation).
  OdGeVector3d rowLevelOffset(int row, int level, const OdGeVector3d& rowDirection) const;
  int m_rowCount = 1;
  double m_rowSpacing = 1.0;
  double m_rowElevation = 0.0;
  int m_levelCount = 1;
  double m_levelSpacing = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdGePoint3d m_base;
};
typedef OdSmartPtr<OdDbAssocArrayCommonParameters> OdDbAssocArrayCommonParametersPtr;

class ASSOCARRAYS_EXPORT OdDbAssocArrayRectangularParameters : public OdDbAssocArrayCommonParameters
{
  ODRX_DECLARE_MEMBERS(OdDbAssocArrayRectangularParameters);

public:
  int columnCount() const { return m_columnCount; }
  double columnSpacing() const { return m_columnSpacing; }
  double axesAngle() const { return m_axesAngle; }
  OdGeVector3d axisDirection() const { return m_axisDirection; }
  OdResult setColumnCount(int count, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setColumnSpacing(double spacing, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setAxesAngle(double angle, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setAxisDirection(const OdGeVector3d& direction);

  OdResult getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                           OdGeMatrix3d& transform) const override;
  int itemsPerRow() const override { return m_columnCount; }
  void dxfOutParams(OdDbDxfFiler* filer) const override;
  OdResult dxfInParams(OdDbDxfFiler* filer) override;
  void dwgOutParams(OdDbDwgFiler* filer) const override;
  OdResult dwgInParams(OdDbDwgFiler* filer) override;
  OdDbAssocArrayCommonParametersPtr copyParams() const override;

private:
  int m_columnCount = 1;
  double m_columnSpacing = 1.0;
  double m_axesAngle = 1.5707963267948966;
  OdGeVector3d m_axisDirection = OdGeVector3d::kXAxis;
};
typedef OdSmartPtr<OdDbAssocArrayRectangularParameters> OdDbAssocArrayRectangularParametersPtr;

class ASSOCARRAYS_EXPORT OdDbAssocArrayPolarParameters : public OdDbAssocArrayCommonParameters
{
  ODRX_DECLARE_MEMBERS(OdDbAssocArrayPolarParameters);

public:
  enum Direction { kClockwise = 0, kCounterClockwise = 1 };
  int itemCount() const { return m_itemCount; }
  double angleBetweenItems() const { return m_angleBetween; }
  double fillAngle() const { return m_fillAngle; }
  double radius() const { return m_radius; }
  bool rotateItems() const { return m_rotateItems; }
  Direction direction() const { return m_direction; }
  // The centre: the geometry parameter "Origin".
  OdGePoint3d centre() const { return m_centre; }
  OdResult setItemCount(int count, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setAngleBetweenItems(double angle, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setFillAngle(double angle, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setRadius(double radius, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  void setRotateItems(bool rotate) { m_rotateItems = rotate; }
  OdResult setDirection(Direction direction);
  OdResult getGeomParam(const OdString& name, OdDbVertexRef& value) const;
  OdResult setGeomParam(const OdString& name, const OdDbVertexRef& value);

  OdResult getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                           OdGeMatrix3d& transform) const override;
  int itemsPerRow() const override { return m_itemCount; }
  void dxfOutParams(OdDbDxfFiler* filer) const override;
  OdResult dxfInParams(OdDbDxfFiler* filer) override;
  void dwgOutParams(OdDbDwgFiler* filer) const override;
  OdResult dwgInParams(OdDbDwgFiler* filer) override;
  OdDbAssocArrayCommonParametersPtr copyParams() const override;

private:
  int m_itemCount = 6;
  double m_angleBetween = 1.0471975511965976;
  double m_fillAngle = 6.283185307179586;
  double m_radius = 0.0;
  bool m_rotateItems = true;
  Direction m_direction = kCounterClockwise;
  OdGePoint3d m_centre;
};
typedef OdSmartPtr<OdDbAssocArrayPolarParameters> OdDbAssocArrayPolarParametersPtr;

class ASSOCARRAYS_EXPORT OdDbAssocArrayPathParameters : public OdDbAssocArrayCommonParameters
{
  ODRX_DECLARE_MEMBERS(OdDbAssocArrayPathParameters);

public:
  enum Method { kDivide = 0, kMeasure = 1 };
  int itemCount() const { return m_itemCount; }
  double itemSpacing() const { return m_itemSpacing; }
  Method method() const { return m_method; }
  bool alignItems() const { return m_alignItems; }
  double startOffset() const { return m_startOffset; }
  double endOffset() const { return m_endOffset; }
  OdDbEdgeRef path() const { return m_path; }
  OdResult setItemCount(int count, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setItemSpacing(double spacing, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setMethod(Method method);
  void setAlignItems(bool align) { m_alignItems = align; }
  OdResult setStartOffset(double offset, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setEndOffset(double offset, const OdString& expression = OdString(), const OdString& evaluatorId = OdString());
  OdResult setPath(const OdDbEdgeRef& path);

  OdResult getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                           OdGeMatrix3d& transform) const override;
  int itemsPerRow() const override { return m_itemCount; }
  void dxfOutParams(OdDbDxfFiler* filer) const override;
  OdResult dxfInParams(OdDbDxfFiler* filer) override;
  void dwgOutParams(OdDbDwgFiler* filer) const override;
  OdResult dwgInParams(OdDbDwgFiler* filer) override;
  OdDbAssocArrayCommonParametersPtr copyParams() const override;

private:
  int m_itemCount = 1;
  double m_itemSpacing = 1.0;
  Method m_method = kDivide;
  bool m_alignItems = true;
  double m_startOffset = 0.0;
  double m_endOffset = 0.0;
  OdDbEdgeRef m_path;
};
typedef OdSmartPtr<OdDbAssocArrayPathParameters> OdDbAssocArrayPathParametersPtr;

// An action of the drawing's array network: its status and the body it owns.
class ASSOCARRAYS_EXPORT OdDbAssocAction : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbAssocAction);

public:
  enum Status { kIsUpToDate = 0, kChangedDirectly = 1 };
  Status status() const { return m_status; }
  OdResult setStatus(Status status, bool notifyOwningNetwork = true, bool setInOwnedActions = false);
  OdDbObjectId actionBody() const { return m_body; }
  void setActionBody(const OdDbObjectId& id);
  // Evaluates the body when the action is out of date.
  OdResult evaluate();
  // The array's block reference tells its action when it goes: the action and its body go too.
  void erased(const OdDbObject* object, bool erasing) override;

  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  Status m_status = kIsUpToDate;
  OdDbObjectId m_body;
};
typedef OdSmartPtr<OdDbAssocAction> OdDbAssocActionPtr;

class ASSOCARRAYS_EXPORT OdDbAssocActionBody : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbAssocActionBody);

public:
  OdDbObjectId parentAction() const { return ownerId(); }
  // Brings the body's results up to date with its values.
  virtual OdResult evaluateOverride() { return eOk; }
};

class ASSOCARRAYS_EXPORT OdDbAssocArrayActionBody : public OdDbAssocActionBody
{
  ODRX_DECLARE_MEMBERS(OdDbAssocArrayActionBody);

public:
  OdResult evaluateOverride() override;
  // The array block reference this body drives.
  virtual OdDbObjectId getArrayEntity() const { return m_array; }
  // The matrix that places the array (its block reference's transform).
  virtual OdGeMatrix3d getArrayTransform() const;

  // Taken from a body open for write, the parameters may be changed: the body's state before
  // the change is recorded for undo then.
  OdDbAssocArrayCommonParametersPtr parameters() const;
  // Takes a copy of the parameters; evaluate to rebuild the items.
  OdResult setParameters(const OdDbAssocArrayCommonParameters* params);

  OdDbObjectIdArray getSourceEntities() const;
  OdDbObjectId getArraySourceBTR() const { return m_sourceBlock; }
  OdResult getSourceBasePoint(OdDbVertexRef& point) const;
  // The source stays where it is; evaluate to place the items from the new point.
  OdResult setSourceBasePoint(const OdDbVertexRef& point);

  // The items and their places; erased items (reset or replaced) are left out of the block.
  OdResult getItems(OdDbAssocArrayItemArray& items) const;
  OdResult getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position, OdGeMatrix3d& transform) const;
  OdResult resetItems(const OdArray<OdDbItemLocator>& locators);

  // The body controlling an array block reference, else a null id.
  static OdDbObjectId getControllingActionBody(const OdDbEntity* entity, const OdDbItemLocator* locator = nullptr);
  static bool isAssociativeArray(const OdDbEntity* entity);
  // Makes an array of the sources in their space: the sources move into a block of their own.
  static OdResult createInstance(const OdDbObjectIdArray& sourceEntities, const OdDbVertexRef& basePoint,
                                 const OdDbAssocArrayCommonParameters* parameters, OdDbObjectId& arrayId,
                                 OdDbObjectId& actionBodyId);
  // Puts the items of the locators back in their places.
  static OdResult resetArrayItems(const OdDbObjectId& arrayId, const OdArray<OdDbItemLocator>& locators,
                                  bool resetAll = true);
  // Replaces the array by its items as plain entities in the array's space.
  static OdResult explode(OdDbEntity* entity, OdDbObjectIdArray& newIds);

  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

protected:
  friend class OdDbAssocArrayModifyActionBody;
  OdDbObjectId m_array;
  OdDbObjectId m_sourceBlock;
  OdDbObjectId m_arrayBlock;
  OdGePoint3d m_basePoint;
  OdDbAssocArrayCommonParametersPtr m_params;
  OdArray<OdDbItemLocator> m_skipped;
};
typedef OdSmartPtr<OdDbAssocArrayActionBody> OdDbAssocArrayActionBodyPtr;

// Items of an array replaced by other entities.
class ASSOCARRAYS_EXPORT OdDbAssocArrayModifyActionBody : public OdDbAssocActionBody
{
  ODRX_DECLARE_MEMBERS(OdDbAssocArrayModifyActionBody);

public:
  OdDbObjectId arrayId() const { return m_array; }
  const OdArray<OdDbItemLocator>& locators() const { return m_locators; }
  OdDbObjectId substituteBlock() const { return m_substitute; }
  // The items of the locators are left out of the array and the substitutes, moved into a
  // block of their own, stand in their place.
  static OdResult createInstance(const OdDbObjectId& arrayId, const OdArray<OdDbItemLocator>& locators,
                                 const OdDbObjectIdArray& substituteEntities, const OdDbVertexRef& basePoint,
                                 OdDbObjectId& actionBodyId);

  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

private:
  OdDbObjectId m_array;
  OdArray<OdDbItemLocator> m_locators;
  OdDbObjectId m_substitute;
  OdGePoint3d m_basePoint;
};

class ASSOCARRAYS_EXPORT OdDbAssocManager
{
public:
  // Evaluates every action of the drawing that is out of date.
  static bool evaluateTopLevelNetwork(OdDbDatabase* db, void* callback = nullptr, int callbackOrder = 0);
};
