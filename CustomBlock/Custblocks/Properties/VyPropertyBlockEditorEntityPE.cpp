/*
 * Lists the palette rows of block-editor authoring entities and holds the helpers that derived
 * extensions share. A derived GetPropertyNames calls its parent first, so control runs down to the
 * override here, which makes sure of a container and seeds it with the plain entities' rows. On
 * the way back up, the parameter classes ask OwnTurn whether the request reaches them and pass
 * their static list to AddStaticList. A request whose object class or extension class lies outside
 * the family goes straight to the plain entities' extension.
 */
#include "VyPropertyBlockEditorEntityPE.h"

#include <QCoreApplication>

#include "DbEntity.h"
#include "RxClass.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyBlockEditorEntityPE, CVyPropertyBase)

namespace
{
bool derives(const OdRxClass* cls, const OdRxClass* base) { return cls && base && cls->isDerivedFrom(base); }

// Looks up the extension that serves OdDbEntity itself. The result is null while either class is
// unregistered or when nothing is attached, so callers test it.
CVyPropertyBasePtr plainEntityPE()
{
  if (!OdDbEntity::desc() || !CVyPropertyBase::desc())
    return CVyPropertyBasePtr();
  OdRxObjectPtr pe = OdDbEntity::desc()->getX(CVyPropertyBase::desc());
  return CVyPropertyBase::cast(pe.get());
}
} // namespace

CVyString CVyPropertyBlockEditorEntityPE::Tr(const char* context, const char* text)
{
  return CVyString(QCoreApplication::translate(context, text));
}

CVyString CVyPropertyBlockEditorEntityPE::GetClassName(OdRxObject*) { return Tr("entity_types", "Block Editor Entity"); }

CVyString CVyPropertyBlockEditorEntityPE::DerivedClassName(OdRxObject* object, const char* text)
{
  // The qualified call matters: an unqualified one would dispatch to the derived override, which
  // calls back into this method without end.
  CVyString name = CVyPropertyPEImpl::GetClassName(object);
  if (!name.isEmpty())
    return name;
  name = Tr("entity_types", text);
  if (name.isEmpty() && object && object->isA())
    name = CVyString(object->isA()->name());
  return name;
}

void CVyPropertyBlockEditorEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                                      OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  if (objectClass && extensionClass && derives(objectClass, CVyDbCustBlockEntity::desc()) &&
      derives(extensionClass, CVyPropertyBlockEditorEntityPE::desc())) {
    CVyPropertyPEImpl::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    if (!container) {
      // The list starts with the rows every entity has, when plain entities have an extension.
      CVyPropertyBasePtr plain = plainEntityPE();
      // Comparing with this prevents endless recursion should the lookup return this very object.
      // The plain extension gets its own class, so it sees a request made for itself.
      if (!plain.isNull() && plain.get() != this)
        plain->GetPropertyNames(object, container, objectClass, plain->isA(), flag);
      if (!container)
        container = new CVyPropertiesContainerImpl;
    }
    return;
  }
  // Any other request lists the object as a plain entity.
  CVyPropertyBasePtr plain = plainEntityPE();
  if (!plain.isNull() && plain.get() != this)
    plain->GetPropertyNames(object, container, objectClass, extensionClass, flag);
}

bool CVyPropertyBlockEditorEntityPE::HasDynamicProperties(OdRxObject* object)
{
  return CVyPropertyPEImpl::HasDynamicProperties(object);
}

void CVyPropertyBlockEditorEntityPE::GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) {}

OdSmartPtr<CVyDbCustBlockGraph> CVyPropertyBlockEditorEntityPE::GetGraph(OdRxObject* object, OdDb::OpenMode mode)
{
  CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(object);
  if (entity.isNull() || entity->GetAssociatedGraph().isNull())
    return CVyDbCustBlockGraphPtr();
  OdDbObjectPtr graph;
  try {
    graph = entity->GetAssociatedGraph().openObject(mode);
  } catch (const OdError&) {
    // A graph that cannot be opened in that mode gives no graph rows.
    return CVyDbCustBlockGraphPtr();
  }
  return CVyDbCustBlockGraph::cast(graph.get());
}

OdRxClass* CVyPropertyBlockEditorEntityPE::GetBasePEClass()
{
  CVyPropertyBasePtr plain = plainEntityPE();
  return plain.isNull() ? desc() : plain->isA();
}

CVyPropertyDescriptionImpl* CVyPropertyBlockEditorEntityPE::MakeRow(const char* name, const char* category, int kind,
                                                                    const wchar_t* guid, CVyPropertyGetMethod get,
                                                                    CVyPropertySetMethod set, const char* darkIcon,
                                                                    const char* lightIcon)
{
  auto* row = new CVyPropertyDescriptionImpl;
  // Texts are translated here, and static rows are built once, so translators must be installed
  // before the first listing.
  row->SetCategory(Tr("property_groups", category));
  row->SetName(Tr("property_types", name));
  row->SetIsDynamic(false);
  row->SetType(CVyPropertyTypeImpl(kind, guid ? CVyString(guid) : CVyString()));
  row->SetDescription(CVyString());
  row->PutGetMethod(get);
  row->PutSetMethod(set);
  row->PutIsReadOnlyMethod(&CVyPropertyPEImpl::IsReadOnlyFalse);
  row->SetIcon(CVyString());
  row->SetDarkIcon(CVyString(darkIcon));
  row->SetLightIcon(CVyString(lightIcon ? lightIcon : darkIcon));
  return row;
}

// Example: when a base point entity is listed with the 1-point extension class, the 1-point class
// takes its turn, but the base point class stops here because 1-point does not derive from it.
bool CVyPropertyBlockEditorEntityPE::OwnTurn(CVyPropertiesContainerImpl* container, OdRxClass* ownClass,
                                             OdRxClass* objectClass, OdRxClass* extensionClass,
                                             OdRxClass* entityClass, bool& applies)
{
  applies = false;
  if (extensionClass && !derives(extensionClass, ownClass))
    return false;
  if (!container)
    return false;
  // Another entity class still returns true, with applies false, so the caller builds its list
  // without adding it.
  applies = !objectClass || derives(objectClass, entityClass);
  return true;
}

void CVyPropertyBlockEditorEntityPE::AddStaticList(CVyPropertiesContainerImpl* container, DescriptionList& list,
                                                   ListBuilder build, bool applies, bool flag)
{
  if (list.empty()) {
    // Built once per process and shared by every entity of the class.
    if (build)
      build(list);
    // The first listing adds the rows whatever the flag says. A null builder leaves the list
    // empty, so its class comes through here each time.
    if (applies)
      container->Add(list);
    return;
  }
  if (applies && !flag)
    container->Add(list);
}
