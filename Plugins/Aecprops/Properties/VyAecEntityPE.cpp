/*
 * Supplies the "Comment" property of architectural entities and the helpers that other providers
 * use to build rows, check numbers and offer choices. The comment is kept in a text note in the
 * entity's extension dictionary, and reading, writing and reporting all go by the same key.
 * GetPropertyNames() lets the base class make the container and then adds the static rows, which
 * are built once and kept in a shared list. SDK errors are caught in the comment and report
 * methods and become an empty value, a refusal or a missing line.
 */
#include "Aecprops/Properties/VyAecEntityPE.h"

#include <cmath>

#include <QCoreApplication>

#include "AECDbEntity.h"
#include "AECDbTextNote.h"
#include "AECPropertyExtensionBase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyAecEntityPE, CVyEntityPE)

namespace
{
const CVyAecEntityPE::Row kCommentRow = {"Misc",
                                         "Comment",
                                         0,
                                         L"",
                                         &CVyAecEntityPE::GetComment,
                                         &CVyAecEntityPE::SetComment,
                                         &CVyPropertyPEImpl::IsReadOnlyFalse,
                                         ":/Misc/svg_icons/dark/Misc/comment-20.svg",
                                         ":/Misc/svg_icons/light/Misc/comment-20.svg"};

// Filled on first use and then reused, so the rows keep the translation that was active at that
// moment.
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list) { list.push_back(CVyAecEntityPE::MakeRow(kCommentRow)); }

// The note of an object's extension dictionary; null when there is none.
AECDbTextNotePtr noteOf(const OdDbObject* object)
{
  // Looks the note up without creating anything. Casts give null for an entry of another class,
  // and errors from opening are left to the callers' try blocks.
  const OdDbObjectId dictId = object->extensionDictionary();
  if (dictId.isNull())
    return AECDbTextNotePtr();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(dictId.openObject(OdDb::kForRead).get());
  if (dict.isNull())
    return AECDbTextNotePtr();
  return AECDbTextNote::cast(dict->getAt(OdString(AECDbTextNote::key()), OdDb::kForRead).get());
}
} // namespace

namespace
{
// No architectural value lies beyond this: a typed 1e308 would make volumes infinite and the
// object vanish.
constexpr double kValueBound = 1e10;
} // namespace

// Accepts only a double: 1e10 passes, while 2e10, infinity and NaN fail. The output is written
// before the range check, so it may be used only when the result is true.
bool CVyAecEntityPE::PlainReal(const CVyVariant& value, double& out)
{
  if (value.GetType() != CVyVariant::kDouble)
    return false;
  out = value.GetDouble();
  return std::isfinite(out) && std::fabs(out) <= kValueBound;
}

// Like PlainReal(), but also takes the number out of a chosen list element, for properties whose
// value is either picked or typed. An element holding something other than a double is refused.
bool CVyAecEntityPE::ListReal(const CVyVariant& value, double& out)
{
  if (value.GetType() == CVyVariant::kCollectionElement) {
    const CVyVariantCollectionElement* element = value.GetCollectionElement();
    if (!element || element->GetValue().GetType() != CVyVariant::kDouble)
      return false;
    out = element->GetValue().GetDouble();
    return std::isfinite(out) && std::fabs(out) <= kValueBound;
  }
  return PlainReal(value, out);
}

CVyString CVyAecEntityPE::Translate(const char* context, const char* text)
{
  return CVyString(QCoreApplication::translate(context, text));
}

// Tries three sources in order: the framework's name, the translated display name, then the DXF
// name. Qt returns the source text when it finds no translation, so the last step is in effect for
// an empty or null display name.
CVyString CVyAecEntityPE::ClassNameOr(OdRxObject* object, const char* displayName)
{
  const CVyString framework = CVyPropertyPEImpl::GetClassName(object);
  if (!framework.isEmpty())
    return framework;
  const CVyString translated = Translate("entity_types", displayName);
  if (!translated.isEmpty())
    return translated;
  return object && object->isA() ? CVyString(object->isA()->dxfName()) : CVyString();
}

CVyString CVyAecEntityPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "AECEntity"); }

// Turns a constant table row into a new description object, which passes to the caller. A null
// guid or icon path becomes an empty string.
CVyPropertyDescription* CVyAecEntityPE::MakeRow(const Row& row)
{
  auto* d = new CVyPropertyDescriptionImpl;
  d->SetCategory(Translate("property_groups", row.group));
  d->SetName(Translate("property_types", row.name));
  d->SetIsDynamic(false);
  d->SetType(CVyPropertyTypeImpl(row.kind, CVyString(row.guid ? row.guid : L"")));
  d->SetDescription(CVyString());
  d->PutGetMethod(row.get);
  d->PutSetMethod(row.set);
  d->PutIsReadOnlyMethod(row.readOnly);
  d->SetIcon(CVyString());
  d->SetDarkIcon(CVyString(QString::fromLatin1(row.darkIcon ? row.darkIcon : "")));
  d->SetLightIcon(CVyString(QString::fromLatin1(row.lightIcon ? row.lightIcon : "")));
  return d;
}

// Makes a row marked dynamic and hands it straight to the container instead of a shared list, so
// it is built anew on each call. The container must not be null.
void CVyAecEntityPE::AddDynamicRow(CVyPropertiesContainerImpl* container, const char* group, const char* name,
                                   int kind, const wchar_t* guid, CVyPropertyGetMethod get,
                                   CVyPropertySetMethod set, CVyPropertyIsReadOnlyMethod readOnly)
{
  auto* d = new CVyPropertyDescriptionImpl;
  d->SetName(Translate("property_types", name));
  d->SetType(CVyPropertyTypeImpl(kind, CVyString(guid ? guid : L"")));
  d->SetIcon(CVyString());
  d->SetCategory(Translate("property_groups", group));
  d->SetIsDynamic(true);
  d->PutGetMethod(get);
  d->PutSetMethod(set);
  d->PutIsReadOnlyMethod(readOnly);
  container->AddDynamic(d);
}

// Adds a provider's shared rows to the container and returns whether the object's class is one it
// serves. The list is built on the first valid call even if that object does not fit, so later
// calls find it ready.
bool CVyAecEntityPE::AddStaticRows(CVyPropertiesContainerImpl* container, OdRxClass* objectClass,
                                   OdRxClass* extensionClass, bool flag, OdRxClass* providerClass,
                                   OdRxClass* servedClass, RowList& list, void (*build)(RowList&))
{
  // A request for another extension class is not for this provider and must leave the container
  // alone.
  if (extensionClass && (!providerClass || !extensionClass->isDerivedFrom(providerClass)))
    return false;
  if (!container)
    return false;
  // A null object class means no restriction and counts as fitting.
  const bool fits = !objectClass || (servedClass && objectClass->isDerivedFrom(servedClass));
  if (list.empty()) {
    if (build)
      build(list);
    if (fits)
      container->Add(list);
    return fits;
  }
  // The flag matters only once the list exists. The first call adds the rows even with the flag
  // set; a later call with it set adds none but still returns true for a fitting class.
  if (fits && !flag)
    container->Add(list);
  return fits;
}

void CVyAecEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                      OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // Reset first so that a stale pointer from the caller is not taken for a container;
  // AddStaticRows() copes if it is still null after the base call.
  container = nullptr;
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  // The base has no per-object rows of its own.
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbEntity::desc(), s_Names,
                &buildNames);
}

// Reading never writes: an object without a note has an empty comment.
CVyVariant CVyAecEntityPE::GetComment(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  OdDbEntity* entity = OdDbEntity::cast(object).get();
  // An empty variant means the value could not be read, which differs from the empty string given
  // for a missing note.
  if (!entity || !entity->isReadEnabled())
    return CVyVariant();
  try {
    AECDbTextNotePtr note = noteOf(entity);
    return CVyVariant(note.isNull() ? CVyString() : CVyString(note->GetNote()));
  } catch (const OdError&) {
    return CVyVariant();
  }
}

// Stores the text in a new note under the fixed key, replacing any earlier one. An empty string
// also stores a note, so the entity then has an empty comment and not none.
int CVyAecEntityPE::SetComment(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant& value,
                               const CVyVariant&)
{
  OdDbEntity* entity = OdDbEntity::cast(object).get();
  if (!entity || !entity->isWriteEnabled() || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  try {
    // Has to precede the open, since an entity may have no dictionary yet; an existing one is
    // kept.
    entity->createExtensionDictionary();
    OdDbDictionaryPtr dict =
      OdDbDictionary::cast(entity->extensionDictionary().openObject(OdDb::kForWrite).get());
    if (dict.isNull())
      return kVyPropertyRefused;
    AECDbTextNotePtr note = AECDbTextNote::createObject();
    note->SetNote(value.GetString().toOdString());
    dict->setAt(OdString(AECDbTextNote::key()), note);
    // The text goes into the dictionary, not the entity, so the entity is marked as modified
    // explicitly.
    entity->assertWriteEnabled(true, true);
    return kVyPropertyTaken;
  } catch (const OdError&) {
    return kVyPropertyRefused;
  }
}

// Appends the comment to the base report. An SDK error while reading the note drops just that
// line, as the base part is already printed.
void CVyAecPrintObjectInfoPE::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyPrintObjectInfoPE::PrintObjectInfo(object, context);
  const OdDbObject* dbObject = OdDbObject::cast(object).get();
  if (!dbObject)
    return;
  try {
    AECDbTextNotePtr note = noteOf(dbObject);
    if (!note.isNull())
      context.PrintString(CVyAecEntityPE::Translate("info_items", "Comment"), CVyString(note->GetNote()));
  } catch (const OdError&) {
  }
}

// Asks the entity's property extension for a named value and passes on only doubles; an unknown
// name, another type or an entity not open for reading gives an empty variant.
CVyVariant CVyAecPrintObjectInfoPE::ExtractAutomaticDimension(OdRxObject* object, const OdString& name)
{
  const AECDbEntity* entity = AECDbEntity::cast(object).get();
  if (!entity || !entity->isReadEnabled())
    return CVyVariant();
  AECPropertyExtensionBasePtr pe = AECPropertyExtensionBase::of(entity);
  AECVariant value;
  if (pe.isNull() || !pe->GetAutomaticValue(entity, name, value) || value.type != AECVariant::kDouble)
    return CVyVariant();
  return CVyVariant(value.number, true);
}

// Builds a translated list whose elements carry integer tags. With the items {"A", 10} and {"B",
// 20} and the current tag 20, index 1 becomes current. If no tag matches, no current index is set;
// if several do, the last one counts.
CVyVariant vyAecChoice(std::initializer_list<std::pair<const char*, int>> items, int currentTag)
{
  CVyVariantCollection list;
  int index = 0;
  for (const auto& item : items) {
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyAecEntityPE::Translate("property_values", item.first)),
                                         item.second));
    if (item.second == currentTag)
      list.SetCurrentIndex(index);
    ++index;
  }
  return CVyVariant(list);
}

// The counterpart of vyAecChoice(): reads back the tag of the picked element, so the result does
// not depend on the translated text. On false the tag is left unchanged.
bool vyAecChosenTag(const CVyVariant& value, int& tag)
{
  if (value.GetType() != CVyVariant::kCollectionElement || !value.GetCollectionElement())
    return false;
  tag = value.GetCollectionElement()->GetTag();
  return true;
}
