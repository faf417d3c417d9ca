#pragma once

#include "VyPropertyBlockEditorEntityPE.h"
#include "VyPropertyBlockPE.h"

#include "OdArray.h"
#include "SmartPtr.h"

class CVyCustBlockAction;
class CVyCustBlockGrip;
class CVyCustBlockParameter;
class CVyCustBlockElementUtilsPE;
class CVyCustBlockParameterUtilsPE;
class CVyDbCustBlockActionEntity;
class CVyDbCustBlockParameterEntity;
class CVyDocument;

// ---------------------------------------------------------------------------------------------
// Parameters: the rows common to every parameter kind (labels, value sets, "Element type",
// "Show Properties", "Chain Activities", "Number of Grips").
class CUSTBLOCKS_EXPORT CVyPropertyParameterEntityPE : public CVyPropertyBlockEditorEntityPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyParameterEntityPE);
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

  // The parameter element the entity stands for; null when the node is none.
  static OdSmartPtr<CVyCustBlockParameter> GetParameter(CVyDbCustBlockGraph* graph, OdRxObject* object);

  static CVyVariant GetDynamicPropertyShow(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&);
  static int SetDynamicPropertyShow(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&, const CVyVariant&);
  static CVyVariant GetDynamicPropertyChain(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&);
  static int SetDynamicPropertyChain(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&, const CVyVariant&);
  static CVyVariant GetDynamicPropertyGrips(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&);
  static int SetDynamicPropertyGrips(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&, const CVyVariant&);
  static CVyVariant GetDynamicPropertyCustomBlock(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&);
  static int SetDynamicPropertyCustomBlock(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&,
                                           const CVyVariant&);
  static bool IsDynamicPropertyCustomBlockReadOnly(OdRxObject*, const CVyPropertyDescription*);

protected:
  // Lists the parameter's own dynamic rows; the kinds' empty override does not stop them.
  void ListParameterRows(OdRxObject* object, CVyPropertiesContainerImpl* container);
  static DescriptionList s_Names;
};

// One label row of a parameter: the value info it shows is kept with the row, so two value infos
// of the same base name each keep their own row.
class CUSTBLOCKS_EXPORT CVyCustBlockPropertyLabelDescription : public CVyPropertyDescriptionImpl
{
public:
  enum Kind : unsigned
  {
    kName = 0,
    kDescription = 1,
    kValue = 2,
    kElementType = 3,
    kValueSetType = 4,
    kMinimum = 5,
    kMaximum = 6,
    kIncrement = 7,
    kValueList = 8
  };
  CVyCustBlockPropertyLabelDescription() = default;
  CVyCustBlockPropertyLabelDescription(unsigned elementId, unsigned kind, unsigned valueInfo, bool readOnly)
    : m_elementId(elementId), m_kind(kind), m_valueInfo(valueInfo), m_readOnly(readOnly)
  {
  }

  // The rows of the parameter in listing order.
  static std::vector<CVyCustBlockPropertyLabelDescription*> Create(const CVyCustBlockParameter* parameter);
  CVyVariant GetValue(const CVyCustBlockParameter* parameter) const;
  bool SetValue(CVyCustBlockParameter* parameter, const CVyVariant& value, CVyDbCustBlockParameterEntity* entity,
                CVyCustBlockElementUtilsPE* utils, bool& keepLabelOffsets) const;
  using CVyPropertyDescriptionImpl::GetValue;
  using CVyPropertyDescriptionImpl::SetValue;

  unsigned GetElementId() const { return m_elementId; }
  unsigned GetKind() const { return m_kind; }
  unsigned GetValueInfoIndex() const { return m_valueInfo; }
  bool IsReadOnlyRow() const { return m_readOnly; }

private:
  unsigned m_elementId = 0;
  unsigned m_kind = 0;
  unsigned m_valueInfo = 0;
  bool m_readOnly = false;
};

// The "Value Set List" dialog as the value list row runs it: it edits the parameter's list in
// place and answers 0 when cancelled. The module's registry installs the dialog at load; without
// a runner the row changes nothing. On Cancel the row puts the list back. The runner, not the
// model, picks the dialog's parent (the main window).
using CVyValueSetListDialogRunner = int (*)(CVyDocument* document, CVyCustBlockParameter* parameter, unsigned index);
CUSTBLOCKS_EXPORT void VySetValueSetListDialogRunner(CVyValueSetListDialogRunner runner);
CUSTBLOCKS_EXPORT CVyValueSetListDialogRunner VyGetValueSetListDialogRunner();

// The "Property Value Table" dialog as the lookup activity's table row runs it: answers 1 on OK;
// on Cancel the row restores the table. The runner parents the dialog.
using CVyLookupTableDialogRunner = int (*)(CVyDocument* document, const OdDbObjectId& graphId,
                                           const OdDbObjectIdArray& actionEntities, int parameterId);
CUSTBLOCKS_EXPORT void VySetLookupTableDialogRunner(CVyLookupTableDialogRunner runner);
CUSTBLOCKS_EXPORT CVyLookupTableDialogRunner VyGetLookupTableDialogRunner();

// Declares a member of the family with its class name, listing and static list.
#define VY_PROPERTY_MEMBER(Name, Parent)                                                                  \
  class CUSTBLOCKS_EXPORT Name : public Parent                                                            \
  {                                                                                                       \
  public:                                                                                                 \
    ODRX_DECLARE_MEMBERS(Name);                                                                           \
    CVyString GetClassName(OdRxObject* object) override;                                                  \
    void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass, \
                          OdRxClass* extensionClass, bool flag) override;                                 \
    bool HasDynamicProperties(OdRxObject*) override { return true; }                                      \
    void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}                   \
    static DescriptionList s_Names;                                                                       \
  };

// Parameter kinds. Their callbacks live in their source files.
VY_PROPERTY_MEMBER(CVyProperty1PtParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyProperty2PtParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyAlignmentParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyBasePointParameterEntityPE, CVyProperty1PtParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyPointParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyLinearParameterEntityPE, CVyProperty2PtParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyPolarParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyRotationParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyXYParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyFlipParameterEntityPE, CVyPropertyParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyVisibilityParameterEntityPE, CVyProperty1PtParameterEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyLookupParameterEntityPE, CVyProperty1PtParameterEntityPE)

// ---------------------------------------------------------------------------------------------
// Activities: name, kind, selection sets with their frames, overrides, base and value table.
class CUSTBLOCKS_EXPORT CVyPropertyActionEntityPE : public CVyPropertyBlockEditorEntityPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyActionEntityPE);
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

  // Only for activity entities.
  static OdSmartPtr<CVyDbCustBlockGraph> GetGraph(OdRxObject* object, OdDb::OpenMode mode);
  static OdSmartPtr<CVyCustBlockAction> GetAction(CVyDbCustBlockGraph* graph, OdRxObject* object);

  static CVyVariant GetDynamicPropertyCustomBlock(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&);
  static int SetDynamicPropertyCustomBlock(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&,
                                           const CVyVariant&);
  static bool IsDynamicPropertyCustomBlockReadOnly(OdRxObject*, const CVyPropertyDescription*);

protected:
  void ListActionRows(OdRxObject* object, CVyPropertiesContainerImpl* container);
  static DescriptionList s_Names;
};

// One row of an activity: which activity, selection set and property it shows.
class CUSTBLOCKS_EXPORT CVyCustBlockPropertyActionDescription : public CVyPropertyDescriptionImpl
{
public:
  CVyCustBlockPropertyActionDescription() = default;
  CVyCustBlockPropertyActionDescription(int elementId, unsigned selection, int kind, bool readOnly)
    : m_elementId(elementId), m_selection(selection), m_kind(kind), m_readOnly(readOnly)
  {
  }
  static std::vector<CVyCustBlockPropertyActionDescription*> Create(const CVyCustBlockAction* action);
  CVyVariant GetValue(const CVyCustBlockAction* action, const CVyVariant& index) const;
  bool SetValue(CVyCustBlockAction* action, const CVyVariant& value, const CVyVariant& index,
                CVyDbCustBlockActionEntity* entity, CVyCustBlockElementUtilsPE* utils) const;
  using CVyPropertyDescriptionImpl::GetValue;
  using CVyPropertyDescriptionImpl::SetValue;

  int GetElementId() const { return m_elementId; }
  unsigned GetSelectionIndex() const { return m_selection; }
  int GetKind() const { return m_kind; }
  bool IsReadOnlyRow() const { return m_readOnly; }

private:
  int m_elementId = 0;
  unsigned m_selection = 0;
  int m_kind = 0;
  bool m_readOnly = false;
};

class CUSTBLOCKS_EXPORT CVyPropertyArrayActionEntityPE : public CVyPropertyActionEntityPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyArrayActionEntityPE);
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  // "Row Distance" when the pattern runs along an XY element.
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;
  static DescriptionList s_Names;
};

VY_PROPERTY_MEMBER(CVyPropertyMoveActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyStretchActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyScaleActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyRotateActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyPolarStretchActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyFlipActionEntityPE, CVyPropertyActionEntityPE)
VY_PROPERTY_MEMBER(CVyPropertyLookupActionEntityPE, CVyPropertyActionEntityPE)

// ---------------------------------------------------------------------------------------------
// Grips: position, offset from the grip element's place, insertion-point cycling.
class CUSTBLOCKS_EXPORT CVyPropertyGripEntityPE : public CVyPropertyBlockEditorEntityPE
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyGripEntityPE);
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

  static OdSmartPtr<CVyCustBlockGrip> GetGrip(CVyDbCustBlockGraph* graph, OdRxObject* object);

protected:
  void ListGripRows(OdRxObject* object, CVyPropertiesContainerImpl* container);
  static DescriptionList s_Names;
};

// The grip kinds list what every grip lists: their listing stops only requests of another kind.
#define VY_PROPERTY_GRIP_MEMBER(Name)                                                                     \
  class CUSTBLOCKS_EXPORT Name : public CVyPropertyGripEntityPE                                           \
  {                                                                                                       \
  public:                                                                                                 \
    ODRX_DECLARE_MEMBERS(Name);                                                                           \
    CVyString GetClassName(OdRxObject* object) override;                                                  \
    void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass, \
                          OdRxClass* extensionClass, bool flag) override;                                 \
    static DescriptionList s_Names;                                                                       \
  };

VY_PROPERTY_GRIP_MEMBER(CVyPropertyBaseGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyPolarGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyXYGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyLinearGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyRotationGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyFlipGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyVisibilityGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyLookupGripEntityPE)
VY_PROPERTY_GRIP_MEMBER(CVyPropertyAlignmentGripEntityPE)
#undef VY_PROPERTY_GRIP_MEMBER
#undef VY_PROPERTY_MEMBER
