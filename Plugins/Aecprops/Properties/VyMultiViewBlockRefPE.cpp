#include "Aecprops/Properties/VyMultiViewBlockRefPE.h"

#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbSpace.h"
#include "AECDbTextNote.h"
#include "AECPropertyExtensionBase.h"
#include "DbBlockReference.h"
#include "DbDictionary.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyMultiViewBlockRefPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

const AECDbMvBlockRef* blockRef(OdRxObject* object)
{
  const AECDbMvBlockRef* ref = AECDbMvBlockRef::cast(object).get();
  return ref && ref->isReadEnabled() ? ref : nullptr;
}

// The id of the object the reference is anchored to; null at the first link that fails.
OdDbObjectId referencedId(const AECDbMvBlockRef* ref)
{
  if (!ref || ref->GetAnchor().isNull())
    return OdDbObjectId();
  OdDbObjectPtr anchor = ref->GetAnchor().openObject(OdDb::kForRead);
  const AECDbAnchorToRef* toRef = anchor.isNull() ? nullptr : AECDbAnchorToRef::cast(anchor).get();
  return toRef ? toRef->GetReference() : OdDbObjectId();
}

// The referenced architectural object, opened as asked; null when the chain breaks.
AECDbGeoPtr referenced(const AECDbMvBlockRef* ref, OdDb::OpenMode mode)
{
  const OdDbObjectId id = referencedId(ref);
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
  return object.isNull() ? AECDbGeoPtr() : AECDbGeo::cast(object);
}

bool is(const OdDbObject* object, OdRxClass* cls) { return cls && object->isKindOf(cls); }

CVyString tr(const char* context, const char* text) { return CVyAecEntityPE::Translate(context, text); }

bool named(const Description* description, const char* name)
{
  return description && description->GetName().compare(tr("property_types", name)) == 0;
}

void addRow(CVyPropertiesContainerImpl* container, const char* group, const char* name, int kind,
            const char* dark, const char* light)
{
  auto* d = new CVyPropertyDescriptionImpl;
  d->SetCategory(tr("property_groups", group));
  d->SetName(tr("property_types", name));
  d->SetType(CVyPropertyTypeImpl(kind, CVyString()));
  d->SetIcon(CVyString());
  d->SetDarkIcon(CVyString(QString::fromLatin1(dark)));
  d->SetLightIcon(CVyString(QString::fromLatin1(light)));
  d->SetIsDynamic(true);
  d->PutGetMethod(&CVyMultiViewBlockRefPE::GetDynamicPropertyReferenced);
  d->PutSetMethod(&CVyMultiViewBlockRefPE::SetDynamicPropertyReferenced);
  d->PutIsReadOnlyMethod(&CVyMultiViewBlockRefPE::IsDynamicPropertyReferencedReadOnly);
  container->AddDynamic(d);
}

#define COMMENT_ICONS \
  ":/Misc/svg_icons/dark/Misc/comment-20.svg", ":/Misc/svg_icons/light/Misc/comment-20.svg"
#define HEIGHT_ICONS                                                                             \
  ":/Dimesions/svg_icons/dark/Dimesions/height-20.svg", ":/Dimesions/svg_icons/light/Dimesions/" \
                                                        "height-20.svg"
#define WIDTH_ICONS "", ":/Dimesions/svg_icons/light/Dimesions/with-20.svg"

void addSpaceProperties(CVyPropertiesContainerImpl* container)
{
  addRow(container, "Space", "Room", 3, ":/Space/svg_icons/dark/Space/room-20.svg",
         ":/Space/svg_icons/light/Space/room-20.svg");
  addRow(container, "Space", "Description", 3, "", ":/General/svg_icons/light/General/description-20.svg");
  addRow(container, "Space", "Comment", 3, COMMENT_ICONS);
}

void addOpeningProperties(const OdDbObject* opening, CVyPropertiesContainerImpl* container)
{
  const char* group = is(opening, AECDbOpening::desc())  ? "Opening"
                      : is(opening, AECDbWindow::desc()) ? "Window"
                      : is(opening, AECDbDoor::desc())   ? "Door"
                                                         : "";
  const char* sill = is(opening, AECDbOpening::desc()) || is(opening, AECDbWindow::desc()) ? "Sill Height"
                     : is(opening, AECDbDoor::desc()) ? "Threshold Height"
                                                      : "";
  addRow(container, group, "Width", 2, WIDTH_ICONS);
  addRow(container, group, "Height", 2, HEIGHT_ICONS);
  addRow(container, group, sill, 2, ":/Geometry/svg_icons/dark/Geometry/sillHeight-20.svg",
         ":/Geometry/svg_icons/light/Geometry/sillHeight-20.svg");
  addRow(container, group, "Head Height", 2, "", "");
  addRow(container, group, "Comment", 3, COMMENT_ICONS);
}

void addMassElemProperties(CVyPropertiesContainerImpl* container)
{
  addRow(container, "Mass Element", "Height", 2, HEIGHT_ICONS);
  addRow(container, "Mass Element", "Width", 2, WIDTH_ICONS);
  addRow(container, "Mass Element", "Depth", 2, ":/Geometry/svg_icons/dark/Geometry/depth-20.svg",
         ":/Geometry/svg_icons/light/Geometry/depth-20.svg");
  addRow(container, "Mass Element", "Comment", 3, COMMENT_ICONS);
}

// The referenced object's AEC property a row shows; empty for none.
OdString propertyOf(const OdDbObject* object, const Description* d)
{
  if (named(d, "Comment"))
    return OdString(L"Notes");
  if (is(object, AECDbMassElem::desc())) {
    if (named(d, "Height"))
      return OdString(L"Height");
    if (named(d, "Width"))
      return OdString(L"Width");
    if (named(d, "Depth"))
      return OdString(L"Length");
    return OdString();
  }
  if (named(d, "Room"))
    return OdString(L"Name");
  if (named(d, "Description"))
    return OdString(L"Description");
  if (named(d, "Width"))
    return OdString(L"Width");
  if (named(d, "Height"))
    return OdString(L"Height");
  if (named(d, "Sill Height") || named(d, "Threshold Height"))
    return OdString(L"Sill Height");
  if (named(d, "Head Height"))
    return OdString(L"Head Height");
  return OdString();
}
} // namespace

CVyString CVyMultiViewBlockRefPE::GetClassName(OdRxObject* object)
{
  return ClassNameOr(object, "Multi-View Block Reference");
}

CVyVariant CVyMultiViewBlockRefPE::GetDescription(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbMvBlockRef* ref = blockRef(object);
  return ref ? CVyVariant(CVyString(ref->GetDescription())) : CVyVariant();
}

// Writing needs the reference open for write.
int CVyMultiViewBlockRefPE::SetDescription(OdRxObject* object, const Description*, const CVyVariant& value,
                                           const CVyVariant&)
{
  AECDbMvBlockRef* ref = AECDbMvBlockRef::cast(object).get();
  if (!ref || !ref->isWriteEnabled() || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  ref->SetDescription(value.GetString().toOdString());
  return kVyPropertyTaken;
}

CVyVariant CVyMultiViewBlockRefPE::GetDynamicPropertyReferenced(OdRxObject* object, const Description* d,
                                                                const CVyVariant&)
{
  AECDbGeoPtr target = referenced(blockRef(object), OdDb::kForRead);
  if (target.isNull())
    return CVyVariant();
  const OdString name = propertyOf(target.get(), d);
  AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(target.get());
  AECVariant value;
  if (name.isEmpty() || pe.isNull() || !pe->GetAutomaticValue(target.get(), name, value))
    return CVyVariant();
  if (value.type == AECVariant::kText)
    return CVyVariant(CVyString(value.text));
  if (value.type == AECVariant::kDouble)
    return CVyVariant(value.number, true);
  return CVyVariant();
}

// Only the comment is written, into the referenced object, which must open for write.
int CVyMultiViewBlockRefPE::SetDynamicPropertyReferenced(OdRxObject* object, const Description* d,
                                                         const CVyVariant& value, const CVyVariant&)
{
  if (!named(d, "Comment") || !object || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  AECDbGeoPtr target = referenced(blockRef(object), OdDb::kForWrite);
  if (target.isNull() || !target->isWriteEnabled())
    return kVyPropertyRefused;
  target->createExtensionDictionary();
  OdDbObjectPtr dictObject = target->extensionDictionary().openObject(OdDb::kForWrite);
  OdDbDictionary* dict = dictObject.isNull() ? nullptr : OdDbDictionary::cast(dictObject).get();
  if (!dict)
    return kVyPropertyRefused;
  AECDbTextNotePtr note = AECDbTextNote::createObject();
  note->SetNote(value.GetString().toOdString());
  dict->setAt(OdString(AECDbTextNote::key()), note);
  target->assertWriteEnabled(true, true);
  return kVyPropertyTaken;
}

bool CVyMultiViewBlockRefPE::IsDynamicPropertyReferencedReadOnly(OdRxObject*, const Description* d)
{
  return !named(d, "Comment");
}

namespace
{
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
  list.push_back(
    CVyAecEntityPE::MakeRow({"General", "Description", 3, L"", &CVyMultiViewBlockRefPE::GetDescription,
                             &CVyMultiViewBlockRefPE::SetDescription, &CVyPropertyPEImpl::IsReadOnlyFalse, "",
                             ":/General/svg_icons/light/General/description-20.svg"}));
}
} // namespace

void CVyMultiViewBlockRefPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                              OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbMvBlockRef::desc(), s_Names,
                    &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void CVyMultiViewBlockRefPE::GetPropertyNamesDynamic(OdRxObject* object,
                                                     CVyPropertiesContainerImpl*& container)
{
  const AECDbMvBlockRef* ref = blockRef(object);
  if (!ref || !container)
    return;
  const OdDbObjectId id = referencedId(ref);
  // A reference to itself shows nothing of itself.
  if (id.isNull() || id == ref->objectId())
    return;
  AECDbGeoPtr target = referenced(ref, OdDb::kForRead);
  if (target.isNull())
    return;
  if (is(target.get(), AECDbSpace::desc()))
    addSpaceProperties(container);
  else if (is(target.get(), AECDbOpeningBase::desc()))
    addOpeningProperties(target.get(), container);
  else if (is(target.get(), AECDbMassElem::desc()))
    addMassElemProperties(container);
  else if ((is(target.get(), AECDbMvBlockRef::desc()) || is(target.get(), OdDbBlockReference::desc())) &&
           target->GetAnchor().isNull())
    addRow(container, "Block Reference", "Comment", 3, COMMENT_ICONS);
}

void CVyMultiViewBlockRefInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  AECDbGeoPtr target = referenced(blockRef(object), OdDb::kForRead);
  if (target.isNull())
    return;
  const char* kind = is(target.get(), AECDbSpace::desc())      ? "Space"
                     : is(target.get(), AECDbOpening::desc())  ? "Opening"
                     : is(target.get(), AECDbWindow::desc())   ? "Window"
                     : is(target.get(), AECDbDoor::desc())     ? "Door"
                     : is(target.get(), AECDbMassElem::desc()) ? "Mass Element"
                                                               : nullptr;
  context.PrintString(tr("info_items", "Referenced Entity"),
                      kind ? tr("property_groups", kind) : CVyString());
}
