#pragma once

#include <memory>
#include <utility>

#include "Ge/GePoint3d.h"
#include "VyCustBlockElementUtils.h"
#include "cvykeywordarray.h"
#include "cvytracker.h"

class CVyCustBlockParameter;
class CVyDbCustBlockParameterEntity;
class CVyDocument;
class OdDbDatabase;

// The input tracker the element creation dialogue hands to point input; the preview trackers
// derive from it and read whether an angle is being asked and from which point.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterPreviewInputTracker : public CVyEdInputTracker
{
public:
  explicit CVyCustBlockParameterPreviewInputTracker(CVyDocument* document,
                                                    OdEdInputTracker* tracker = nullptr);

  void BeginInput();
  void BeginAngle(OdGePoint3d* basePoint);
  void EndInput();

  bool IsAngleInput() const { return m_angleInput; }
  const OdGePoint3d* GetBasePoint() const { return m_basePoint; }

private:
  bool m_angleInput = false;
  OdGePoint3d* m_basePoint = nullptr;
};

// The utility extension of the parameter kinds: point input and prompts that create a parameter,
// its entity, grips, labels, value infos and value sets, and the options the creation offers.
// Points come through the kernel's CVyUserIO; ANGBASE is cleared for a dynamic-input angle and
// given back by a scope on every way out.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterUtilsPE : public CVyCustBlockElementUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockParameterUtilsPE);

  using ParameterEntityPtr = OdSmartPtr<CVyDbCustBlockParameterEntity>;
  using KeywordPair = std::pair<CVyString, CVyString>;

  // Labels, points, grips and action entities travel between parameter and entity.
  bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const override;
  bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const override;
  // The grip entities in the entity's grip slots.
  bool GetChildEntities(const EntityPtr& entity, OdDbObjectIdArray& ids) const override;
  // Fills the grip slots in the family's order (1, 0, 3, 2) up to count grips of the kind's grip
  // class; entities beyond the count or of another class are erased.
  bool CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId, OdUInt32 count,
                           OdDbObjectIdArray& ids) const override;
  // "_CBACTIVITY" while the element lacks an activity, "_EDITANNOTATION" with labels, else
  // "_PROPERTIES".
  CVyString GetDoubleClickCommand(const EntityPtr& entity) const override;

  virtual bool UpdateElementDefinedActivityPositionFromEntity(const EntityPtr& entity,
                                                              const ElementPtr& element) const;
  virtual bool UpdateEntityDefinedActivityPositionFromElement(const ElementPtr& element,
                                                              const EntityPtr& entity) const;
  virtual OdRxClass* GetGripEntityClass() const = 0;
  // The points asked with SpecifyParameterPoint after the first one.
  virtual OdUInt32 GetRequiredDefinitionPointCount() const = 0;
  virtual OdArray<OdRxClass*> GetRequiredActionTypes() const = 0;
  virtual OdUInt32 GetMaxGripCount() const;
  virtual CVyString GetPromptForPoint(unsigned index) const = 0;
  virtual KeywordPair GetKeywordForPoint(unsigned index) const = 0;
  virtual CVyString GetPromptForLabel() const;
  virtual bool IsDistanceRequired(unsigned index) const;
  virtual bool ConvertDistanceToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double distance,
                                      OdGePoint3d& point) const;
  virtual bool IsAngleRequired(unsigned index) const;
  virtual bool ConvertAngleToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double angle,
                                   OdGePoint3d& point) const;
  virtual int GetType() const = 0;
  virtual int GetDimensionType() const = 0;
  virtual OdUInt32 GetEffectiveGripCount(const EntityPtr& entity) const;
  // The resulting count: 0, 1, 2 or 4, at most the entity's slots.
  virtual OdUInt32 SetEffectiveGripCount(const EntityPtr& entity, OdUInt32 count) const;
  // The grip slots whose entity stands for a node of the graph.
  virtual OdUInt32 GetValidGripCount(const EntityPtr& entity) const;
  // Asks the next point and appends it: 5100, or the input engine's result.
  virtual int SpecifyParameterPoint(CVyDocument* document, CVyCustBlockParameterPreviewInputTracker* tracker,
                                    OdArray<OdGePoint3d>& points) const;
  virtual bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const;
  virtual int GetBasePointForParameterPoint(unsigned index) const;
  virtual bool ShowBaseLineForParameterPoint(unsigned index) const;
  virtual CVyString GetDefaultElementName(const OdDbObjectId& graphId) const;
  virtual bool IsElementNameValid(const CVyString& name, const OdDbObjectId& graphId) const;
  virtual CVyString GetDefaultLabelName(unsigned index, const OdDbObjectId& graphId) const;
  virtual bool IsLabelNameValid(const CVyString& name, unsigned index, const OdDbObjectId& graphId) const;
  virtual bool IsChainUseful() const;
  virtual bool IsBaseUseful() const;
  virtual CVyKeywordArray GetKeywordsForBase() const;
  virtual void SetBase(const EntityPtr& entity, unsigned index) const;
  virtual OdUInt32 GetValueInfoCount() const;
  virtual OdUInt32 GetEffectiveValueInfoCount() const;
  virtual bool IsNameUseful() const;
  virtual bool IsValueInfoUseful() const;
  virtual bool IsValueInfoUseful(unsigned index) const;
  virtual bool IsValueInfoAngle(unsigned index) const;
  virtual CVyString GetValueInfoTypeName(unsigned index) const;
  virtual void ApplyValueInfoNone(const EntityPtr& entity, unsigned index, double minimum,
                                  const double* maximum) const;
  virtual void ApplyValueInfoList(const EntityPtr& entity, unsigned index,
                                  const OdArray<double>& values) const;
  virtual void ApplyValueInfoIncrement(const EntityPtr& entity, unsigned index, double minimum,
                                       const double* maximum, double increment) const;
  // The value info's icon resource for the theme; empty for kinds without one.
  virtual CVyString GetValueInfoIconName(unsigned index, bool dark) const;
  virtual void SetChain(const EntityPtr& entity, bool chain) const;
  virtual void SetPropertiesVisible(const EntityPtr& entity, bool visible) const;
  // True when the element bears the name afterwards; false when it was made unique instead.
  virtual bool SetName(const EntityPtr& entity, const CVyString& name) const;
  // False for a name another value info of the graph bears.
  virtual bool SetLabelName(const EntityPtr& entity, unsigned index, const CVyString& name) const;
  virtual void SetLabelDescription(const EntityPtr& entity, unsigned index, const CVyString& text) const;
  virtual double GetLabelOffset(const EntityPtr& entity, unsigned index) const;
  virtual bool SetLabelOffset(const EntityPtr& entity, unsigned index, double offset) const;
  virtual bool ValidateLabelName(const CVyString& name, const OdDbObjectId& graphId);
  virtual CVyString GenerateLabelName(unsigned index, const OdDbObjectId& graphId) const;
  // A new entity of the kind (in no block) on the points: definition points first, then labels.
  virtual ParameterEntityPtr CreateParameterEntity(const OdArray<OdGePoint3d>& points) const;
  // The children drawn in the given order, the parameter entity on top of them.
  virtual void ApplyDrawOrder(const OdDbObjectId& entityId, const OdDbObjectIdArray& childIds) const;
  // The icon path pattern with "%1" for the theme; empty by default.
  virtual CVyString GetValueInfoIconNameInternal(unsigned index) const;

  // The entity with the database's defaults and labels named uniquely in the edited block's graph.
  ParameterEntityPtr CreateParameterEntity(const OdArray<OdGePoint3d>& points, OdDbDatabase* database) const;
  // The same entity appended to the block; the null id when nothing was made.
  OdDbObjectId CreateParameterEntity(const OdArray<OdGePoint3d>& points, const OdDbObjectId& ownerId) const;

  // Slot k filled at position i of the grip order for n slots.
  static unsigned GripSlotAt(unsigned i, unsigned n);

private:
  // Labels named in the graph of the active block, else of the owner block.
  ParameterEntityPtr CreateNamedParameterEntity(const OdArray<OdGePoint3d>& points, OdDbDatabase* database,
                                                const OdDbObjectId& ownerId) const;
};
using CVyCustBlockParameterUtilsPEPtr = OdSmartPtr<CVyCustBlockParameterUtilsPE>;

// Linear and polar: two definition points, the label offset measured from their midpoint.
class CUSTBLOCKS_EXPORT CVyCustBlock2PointParameterUtilsPE : public CVyCustBlockParameterUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlock2PointParameterUtilsPE);

  OdUInt32 GetRequiredDefinitionPointCount() const override;
  // With two points given: 48 pixels to the left of the midpoint.
  bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const override;
  int GetBasePointForParameterPoint(unsigned index) const override;
  double GetLabelOffset(const EntityPtr& entity, unsigned index) const override;
  bool SetLabelOffset(const EntityPtr& entity, unsigned index, double offset) const override;
  ParameterEntityPtr CreateParameterEntity(const OdArray<OdGePoint3d>& points) const override;
  using CVyCustBlockParameterUtilsPE::CreateParameterEntity;
};

class CUSTBLOCKS_EXPORT CVyCustBlockParameterLabelOffsetSaverImpl
{
public:
  explicit CVyCustBlockParameterLabelOffsetSaverImpl(const OdSmartPtr<CVyDbCustBlockParameterEntity>& entity);
  virtual ~CVyCustBlockParameterLabelOffsetSaverImpl();
  // A saver puts its offsets back once; a copy would do it twice.
  CVyCustBlockParameterLabelOffsetSaverImpl(const CVyCustBlockParameterLabelOffsetSaverImpl&) = delete;
  CVyCustBlockParameterLabelOffsetSaverImpl& operator=(const CVyCustBlockParameterLabelOffsetSaverImpl&) = delete;
  void RevertOffset();

private:
  OdSmartPtr<CVyDbCustBlockParameterEntity> m_entity;
  OdArray<double> m_offsets;
};

// Keeps every label of a parameter entity at its distance while the definition points change;
// Ignore() when the change was the label's own move.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterLabelOffsetSaver
{
public:
  explicit CVyCustBlockParameterLabelOffsetSaver(const OdSmartPtr<CVyDbCustBlockEntity>& entity);
  virtual ~CVyCustBlockParameterLabelOffsetSaver();
  CVyCustBlockParameterLabelOffsetSaver(const CVyCustBlockParameterLabelOffsetSaver&) = delete;
  CVyCustBlockParameterLabelOffsetSaver& operator=(const CVyCustBlockParameterLabelOffsetSaver&) = delete;
  void Ignore();

private:
  std::unique_ptr<CVyCustBlockParameterLabelOffsetSaverImpl> m_impl;
};

#include "VyCustBlockParameterUtilsImpl.h"
