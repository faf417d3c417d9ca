#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvystring.h"

class CVyCustBlockElement;
class CVyDbCustBlockEntity;

// Turns elements into the block editor's authoring entities and back. One stateless extension per
// element kind, attached under this class to the kind's element class and to its entity class, so
// that an entity and its element answer with the same object. A session makes every node's entity
// first and brings them up to date afterwards, so that a parameter finds its grips and actions.
class CUSTBLOCKS_EXPORT CVyCustBlockElementUtilsPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CVyCustBlockElementUtilsPE);

  using EntityPtr = OdSmartPtr<CVyDbCustBlockEntity>;
  using ElementPtr = OdSmartPtr<CVyCustBlockElement>;

  // The extension attached to the class; null for a null class or none attached.
  static OdSmartPtr<CVyCustBlockElementUtilsPE> GetUtils(OdRxClass* cls);
  // The extension of the object's class (or of one of its parents); null when there is none.
  static OdSmartPtr<CVyCustBlockElementUtilsPE> Of(const OdRxObject* object);

  // A new element of the entity's kind (in no graph yet), filled once from the entity. False, and
  // the out parameter untouched, when the entity's class carries no extension.
  static bool CreateElementFromEntity(const EntityPtr& entity, ElementPtr& element);
  // A new entity of the element's kind that knows only its graph and node; the kind's own update
  // runs later, once every node has its entity.
  static bool CreateEntityFromElement(const ElementPtr& element, EntityPtr& entity);
  // The first authoring entity of the block (erased ones skipped) standing for the node; the null
  // id when there is none or the id is no block.
  static OdDbObjectId SearchForEntity(const OdDbObjectId& blockId, int elementId);

  // The element takes the entity's state. Default: nothing, true.
  virtual bool UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr& element) const;
  // The entity takes the element's state. Default: only the binding (graph and node), true. The
  // entity must be open for write.
  virtual bool UpdateEntityFromElement(const ElementPtr& element, const EntityPtr& entity) const;
  // A child entity is put back onto its parent entity. Default: nothing, true.
  virtual bool UpdateEntityFromParentEntity(const EntityPtr& entity) const;
  // The entities owned by the entity. Default: false, the array untouched.
  virtual bool GetChildEntities(const EntityPtr& entity, OdDbObjectIdArray& ids) const;
  // Makes count child entities in the owner block. Default: false.
  virtual bool CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId, OdUInt32 count,
                                   OdDbObjectIdArray& ids) const;
  virtual OdRxClass* GetEntityClass() const = 0;
  virtual OdRxClass* GetElementClass() const = 0;
  // The kind's translated display name, used in messages.
  virtual CVyString GetElementName() const = 0;
  // False for an empty name or one a node of the graph bears (case-sensitive); true when the graph
  // does not open.
  virtual bool ValidateName(const CVyString& name, const OdDbObjectId& graphId);
  // The kind's base name with the lowest counter that is free in the graph; empty without element.
  virtual CVyString GenerateName(const OdDbObjectId& graphId) const;
  // Whether the element the entity stands for is valid; false without one.
  virtual bool IsValid(const EntityPtr& entity) const;
  // The command a double-click on the entity runs.
  virtual CVyString GetDoubleClickCommand(const EntityPtr& entity) const;

protected:
  // A temporary element of the kind (in no graph); null when the class makes none.
  ElementPtr CreateTemporaryElement() const;
  // Binds the entity to the element's graph and node.
  static bool Associate(const ElementPtr& element, const EntityPtr& entity);
};
using CVyCustBlockElementUtilsPEPtr = OdSmartPtr<CVyCustBlockElementUtilsPE>;

// The family bases and their kinds.
#include "VyCustBlockActionUtils.h"
#include "VyCustBlockGripUtils.h"
#include "VyCustBlockParameterUtils.h"
