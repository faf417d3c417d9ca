#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "custblocks_export.h"
#include "cvykeywordarray.h"
#include "cvystring.h"
#include "cvytracker.h"

#include <utility>

class CVyCustBlockElement;
class CVyCustBlockParameter;
class CVyDbCustBlockEntity;
class CVyDbCustBlockParameterEntity;
class CVyCustBlockInput;
class CVyDocument;
class OdDbDatabase;
class OdEdInputTracker;

// Turns elements into the block editor's authoring entities and back. One extension per element
// kind, attached to the kind's element class and to its authoring-entity class.
class CUSTBLOCKS_EXPORT CVyCustBlockElementUtilsPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockElementUtilsPE);

  // The extension attached to the object's class; null when there is none.
  static OdSmartPtr<CVyCustBlockElementUtilsPE> Of(const OdRxObject* object);
  // A new authoring entity (not in a drawing) bound to the element; false when the element's
  // kind has no extension or no entity class.
  static bool CreateEntityFromElement(const CVyCustBlockElement* element, OdSmartPtr<CVyDbCustBlockEntity>& entity);
  // A new element (not in a graph) filled from the entity; false without an extension.
  static bool CreateElementFromEntity(const CVyDbCustBlockEntity* entity, OdSmartPtr<CVyCustBlockElement>& element);
  // The first authoring entity of the block (erased ones skipped) bound to the element; the null
  // id when there is none or the block does not open.
  static OdDbObjectId SearchForEntity(const OdDbObjectId& blockId, int elementId);

  // Binds the entity to the element (its graph and id); kinds add their definition data.
  virtual bool UpdateEntityFromElement(const CVyCustBlockElement* element, CVyDbCustBlockEntity* entity);
  // Writes the entity's data into the element, open for write through its graph.
  virtual bool UpdateElementFromEntity(const CVyDbCustBlockEntity* entity, CVyCustBlockElement* element);

  virtual OdRxClass* GetEntityClass() const;
  virtual OdRxClass* GetElementClass() const;
  virtual int GetType() const;
  virtual int GetDimensionType() const;

  // The extension attached to a class; null for a null class or one without.
  static OdSmartPtr<CVyCustBlockElementUtilsPE> GetUtils(OdRxClass* cls);
  // The kind's name in messages ("Point", "Move"); empty where the family has none.
  virtual CVyString GetElementName() const;
};
using CVyCustBlockElementUtilsPEPtr = OdSmartPtr<CVyCustBlockElementUtilsPE>;

// The input tracker point input is given: whether an angle is being asked and from which point.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterPreviewInputTracker : public CVyEdInputTracker
{
public:
  explicit CVyCustBlockParameterPreviewInputTracker(CVyDocument* document, OdEdInputTracker* tracker = nullptr)
    : CVyEdInputTracker(document, tracker)
  {}

  void BeginInput()
  {
    m_angleInput = false;
    m_basePoint = nullptr;
  }
  void BeginAngle(OdGePoint3d* basePoint)
  {
    m_angleInput = true;
    m_basePoint = basePoint;
  }
  void EndInput() { BeginInput(); }
  bool IsAngleInput() const { return m_angleInput; }
  const OdGePoint3d* GetBasePoint() const { return m_basePoint; }

private:
  bool m_angleInput = false;
  OdGePoint3d* m_basePoint = nullptr;
};

class CUSTBLOCKS_EXPORT CVyCustBlockParameterUtilsPE : public CVyCustBlockElementUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockParameterUtilsPE);

  // The definition points travel between the parameter and its entity.
  bool UpdateEntityFromElement(const CVyCustBlockElement* element, CVyDbCustBlockEntity* entity) override;
  bool UpdateElementFromEntity(const CVyDbCustBlockEntity* entity, CVyCustBlockElement* element) override;

  // The parameter takes the entity's current action-bar position, which the entity then keeps as
  // its defined one; false when either is of another kind.
  bool UpdateElementDefinedActivityPositionFromEntity(CVyDbCustBlockParameterEntity* entity,
                                                      CVyCustBlockParameter* parameter);
  // The entity's defined action-bar position from a parameter with connected actions.
  bool UpdateEntityDefinedActivityPositionFromElement(const CVyCustBlockParameter* parameter,
                                                      CVyDbCustBlockParameterEntity* entity);

  // What the creation of an element of the kind asks and makes.
  virtual OdRxClass* GetGripEntityClass() const;
  // Points asked after the first one.
  virtual unsigned GetRequiredDefinitionPointCount() const;
  // Element classes of the activities the kind takes.
  virtual OdArray<OdRxClass*> GetRequiredActionTypes() const;
  virtual CVyString GetPromptForPoint(unsigned index) const;
  virtual std::pair<CVyString, CVyString> GetKeywordForPoint(unsigned index) const;
  virtual CVyString GetPromptForLabel() const;
  virtual bool IsDistanceRequired(unsigned index) const;
  virtual bool ConvertDistanceToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double distance,
                                      OdGePoint3d& point) const;
  virtual bool IsAngleRequired(unsigned index) const;
  virtual bool ConvertAngleToPoint(unsigned index, const OdArray<OdGePoint3d>& points, double angle,
                                   OdGePoint3d& point) const;
  // Asks the next point and appends it: the input engine's result.
  virtual int SpecifyParameterPoint(CVyDocument* document, OdEdInputTracker* tracker,
                                    OdArray<OdGePoint3d>& points) const;
  // The family's point input on an input whose active keywords the caller chose.
  int AskParameterPoint(CVyCustBlockInput& input, OdEdInputTracker* tracker, OdArray<OdGePoint3d>& points) const;
  virtual bool GetDefaultPoint(const OdArray<OdGePoint3d>& points, OdGePoint3d& point) const;
  virtual int GetBasePointForParameterPoint(unsigned index) const;
  virtual bool ShowBaseLineForParameterPoint(unsigned index) const;
  virtual double GetLabelOffset(const CVyDbCustBlockEntity* entity, unsigned index) const;
  virtual bool SetLabelOffset(CVyDbCustBlockEntity* entity, unsigned index, double offset) const;
  virtual OdSmartPtr<CVyDbCustBlockParameterEntity> CreateParameterEntity(const OdArray<OdGePoint3d>& points) const;
  virtual CVyString GetValueInfoIconNameInternal(unsigned index) const;
  // Makes up to count grip entities of the kind in the owner block for the entity.
  virtual bool CreateChildEntities(CVyDbCustBlockEntity* entity, const OdDbObjectId& ownerId, unsigned count,
                                   OdDbObjectIdArray& ids) const;
  // The icon of a value property, "%1" the theme.
  CVyString GetValueInfoIconName(unsigned index, bool dark) const;
};

#define VY_CUSTBLOCK_UTILS_BASE(Name, Parent) \
  class CUSTBLOCKS_EXPORT Name : public Parent   \
  {                                           \
  public:                                     \
    ODRX_DECLARE_MEMBERS(Name);               \
  };

VY_CUSTBLOCK_UTILS_BASE(CVyCustBlock2PointParameterUtilsPE, CVyCustBlockParameterUtilsPE)

class CUSTBLOCKS_EXPORT CVyCustBlockActionUtilsPE : public CVyCustBlockElementUtilsPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockActionUtilsPE);

  CVyString GetElementName() const override;
  // Element classes of the kinds the activity acts on.
  virtual OdArray<OdRxClass*> GetRequiredParameterTypes() const;
  // Whether the activity can act on the element of that parameter entity; a refusal may say why.
  virtual bool ValidateParameter(const OdDbObjectId& parameterEntityId, CVyString* error) const;
  virtual CVyString GetPromptForParameter() const;
};
VY_CUSTBLOCK_UTILS_BASE(CVyCustBlockBaseOverrideActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_BASE(CVyCustBlockGripUtilsPE, CVyCustBlockElementUtilsPE)
#undef VY_CUSTBLOCK_UTILS_BASE

// One kind: the entity and element classes it pairs, and its type numbers.
#define VY_CUSTBLOCK_UTILS_KIND(Name, Parent)                 \
  class CUSTBLOCKS_EXPORT Name : public Parent                   \
  {                                                           \
  public:                                                     \
    ODRX_DECLARE_MEMBERS(Name);                               \
    OdRxClass* GetEntityClass() const override;               \
    OdRxClass* GetElementClass() const override;              \
    int GetType() const override;                             \
    int GetDimensionType() const override;                    \
  };

VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockMoveActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockStretchActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockScaleActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockRotateActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockPolarStretchActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockArrayActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockFlipActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLookupActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockBaseGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockPolarGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockXYGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLinearGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockRotationGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockFlipGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockVisibilityGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockLookupGripUtilsPE, CVyCustBlockGripUtilsPE)
VY_CUSTBLOCK_UTILS_KIND(CVyCustBlockAlignmentGripUtilsPE, CVyCustBlockGripUtilsPE)
#undef VY_CUSTBLOCK_UTILS_KIND

#include "VyCustBlockParameterUtilsKinds.h"
