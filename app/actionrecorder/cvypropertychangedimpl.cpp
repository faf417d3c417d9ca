/*
 * Finds out which properties of an object changed and keeps each change as a record with category,
 * name, value and tag. A snapshot maps category and name to a value, and comparing two snapshots
 * gives one record for each new or different entry. Added objects are compared with nothing and
 * with a fresh object of their class; modified objects are compared with a snapshot taken earlier,
 * so ModificationStarted has to come before ModificationEnded. Snapshots join the object's own
 * properties with the custom ones from a converter module, when that module can be had.
 */
#include "actionrecorder/cvyactionrecordsimpl.h"

#include <memory>

#include <QCoreApplication>
#include <QDomDocument>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbFace.h"
#include "DbLeader.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbObject.h"
#include "RxClass.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "actionrecorder/cvyconvertervlapimodule.h"
#include "cvyproperties.h"

CVyPropertyChangedImpl::CVyPropertyChangedImpl() = default;

// The value and tag are kept as saved bytes, not as variants, which is also the form written to
// the file. A null key leaves category and name empty, a null object leaves the class unset, and
// an object that is not a database object gives no handle.
CVyPropertyChangedImpl::CVyPropertyChangedImpl(const OdRxObject* object,
                                               const std::pair<CVyString, CVyString>* key,
                                               const CVyVariant& value, const CVyVariant& tag)
  : m_value(value.Save()), m_tag(tag.Save())
{
  if (key) {
    m_category = key->first;
    m_name = key->second;
  }
  if (object) {
    m_class = object->isA();
    if (auto* dbObject = dynamic_cast<const OdDbObject*>(object))
      m_handle = dbObject->objectId().getHandle();
  }
}

// The value is rebuilt from its bytes on each call, in terms of the document passed in.
CVyVariant CVyPropertyChangedImpl::GetValue(CVyDocument* document) const
{
  return CVyVariant::Load(m_value, document);
}

CVyVariant CVyPropertyChangedImpl::GetTag(CVyDocument* document) const
{
  return CVyVariant::Load(m_tag, document);
}

bool CVyPropertyChangedImpl::SaveXML(QDomElement& element) const
{
  element.setAttribute(QStringLiteral("type"), QStringLiteral("property"));
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("category"), m_category.toQString());
  // The bytes are arbitrary, so they go into the attribute as Base64 text; LoadXML reverses it.
  element.setAttribute(QStringLiteral("value"), QString::fromLatin1(m_value.toBase64()));
  element.setAttribute(QStringLiteral("tag"), QString::fromLatin1(m_tag.toBase64()));
  return true;
}

bool CVyPropertyChangedImpl::LoadXML(const QDomElement& element)
{
  m_name = CVyString(element.attribute(QStringLiteral("name")));
  m_category = CVyString(element.attribute(QStringLiteral("category")));
  m_value = QByteArray::fromBase64(element.attribute(QStringLiteral("value")).toLatin1());
  m_tag = QByteArray::fromBase64(element.attribute(QStringLiteral("tag")).toLatin1());
  return true;
}

OdRxObjectPtr CVyPropertyChangedImpl::clone() const
{
  auto copy = OdRxObjectImpl<CVyPropertyChangedImpl>::createObject();
  auto* made = static_cast<CVyPropertyChangedImpl*>(copy.get());
  made->m_name = m_name;
  made->m_category = m_category;
  made->m_value = m_value;
  made->m_tag = m_tag;
  return OdRxObjectPtr(copy.get());
}

// ---- Snapshots ---------------------------------------------------------------------------------

CVyPropertySnapshot CVyPropertyChangedImpl::GetProperites(const OdRxObject* object)
{
  CVyPropertySnapshot snapshot;
  if (!object)
    return snapshot;
  CVyPropertyBasePtr properties = CVyPropertyBase::GetPropertyPE(object);
  if (!properties.isNull()) {
    // The call sets this pointer to a container that the caller must free, so it is put under a
    // unique_ptr straight afterwards. It stays null when no container is made, which is why the
    // loop tests it as well.
    CVyPropertiesContainerImpl* container = nullptr;
    properties->GetPropertyNames(const_cast<OdRxObject*>(object), container, nullptr, nullptr, false);
    std::unique_ptr<CVyPropertiesContainerImpl> owned(container);
    for (int i = 0; owned && i < owned->GetCount(); ++i) {
      const CVyPropertyDescription* description = owned->GetAt(i);
      // Visibility 4: a row the palette never shows.
      if (description && description->GetVisibility() != 4)
        FillProps(object, description, snapshot);
    }
  }
  // The smart pointer holds the module while the plain converter pointer is in use. Without the
  // module the snapshot simply has no custom properties.
  OdRxObjectPtr module = GetConverterModule();
  if (auto* converter = dynamic_cast<CVyConverterVLAPIModule*>(module.get())) {
    std::vector<PropertyData> custom;
    converter->GetCustomProperties(object, custom);
    // Merged last, so a custom property replaces an entry with the same category and name.
    Merge(snapshot, custom);
  }
  return snapshot;
}

namespace
{
// The vertex numbers a property presents: the integers of its value's collection.
std::vector<int> vertexNumbers(const CVyVariant& value)
{
  // Stays empty when the value has no collection; items that are not 32-bit integers are passed
  // over.
  std::vector<int> numbers;
  if (const CVyVariantCollection* collection = value.GetCollection())
    for (int i = 0; i < collection->GetCount(); ++i) {
      const CVyVariant& item = collection->GetAt(i)->GetValue();
      if (item.GetType() == CVyVariant::kInt32)
        numbers.push_back(item.GetInt32());
    }
  return numbers;
}

// Each vertex number through the object's point of that index; a number the object has no
// vertex for is left out rather than read past the object's end.
template <typename PointAt>
void addNumbered(CVyVariantCollection& list, const std::vector<int>& numbers, int shift, int count, PointAt pointAt)
{
  for (int n : numbers) {
    // The shift turns the presented number into an index from 0. With shift 1 and 4 vertices,
    // number 3 gives index 2, while 0 gives -1 and 5 gives 4, and both of these are left out. The
    // index, not the number, becomes the item's tag.
    const int index = n - shift;
    if (index < 0 || index >= count)
      continue;
    list.Add(CVyVariantCollectionElement(CVyVariant(pointAt(index)), index));
  }
}

// The vertices of an old-form polyline in order; tags run over every sub-object, so a polyface
// mesh's face records take numbers without giving an item.
void addOldFormVertices(CVyVariantCollection& list, const OdDbOldPolylineBase* polyline, bool polyfaceOnly)
{
  int index = 0;
  // The index advances in the loop's step, so it also moves on when the body skips a sub-object.
  // That keeps the tags equal to the position among all sub-objects.
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it.isNull() && !it->done(); it->step(), ++index) {
    OdDbVertexPtr vertex = OdDbVertex::cast(it->entity());
    if (vertex.isNull() || (polyfaceOnly && !vertex->isKindOf(OdDbPolyFaceMeshVertex::desc())))
      continue;
    list.Add(CVyVariantCollectionElement(CVyVariant(vertex->position()), index));
  }
}

// A null class description counts as no match and is never passed on to isKindOf.
bool isKind(const OdRxObject* object, OdRxClass* kind) { return kind && object->isKindOf(kind); }

// The vertex list of a multi-vertex object, when the description is its vertex property.
bool vertexList(const OdRxObject* object, const CVyPropertyDescription* description, CVyVariant& value)
{
  const CVyString name = description->GetName();
  // Names are compared in translated form, so the property's name must come out of the same
  // translation as these words, or no branch matches.
  const CVyString vertexWord(QCoreApplication::translate("property_types", "Vertex"));
  const CVyString fitWord(QCoreApplication::translate("property_types", "Fit point"));
  // Called only in the branches that need the presented vertex numbers; the others walk the
  // object's points themselves.
  auto own = [&] { return description->GetValue(const_cast<OdRxObject*>(object), CVyVariant()); };
  CVyVariantCollection list;
  if (isKind(object, OdDbPolyline::desc()) && name == vertexWord) {
    const auto* polyline = static_cast<const OdDbPolyline*>(object);
    // Polylines and leaders present their vertices counted from 1, hence the shift of 1. Solids
    // and faces below count from 0 and have exactly 4 corners.
    addNumbered(list, vertexNumbers(own()), 1, static_cast<int>(polyline->numVerts()), [&](int i) {
      OdGePoint3d point;
      polyline->getPointAt(static_cast<unsigned int>(i), point);
      return point;
    });
  } else if (isKind(object, OdDb3dPolyline::desc()) && name == vertexWord) {
    addOldFormVertices(list, static_cast<const OdDbOldPolylineBase*>(object), false);
  } else if (isKind(object, OdDbSolid::desc()) && name == vertexWord) {
    const auto* solid = static_cast<const OdDbSolid*>(object);
    addNumbered(list, vertexNumbers(own()), 0, 4, [&](int i) { return solid->getPointAt(i); });
  } else if (isKind(object, OdDbFace::desc()) && name == vertexWord) {
    const auto* face = static_cast<const OdDbFace*>(object);
    addNumbered(list, vertexNumbers(own()), 0, 4,
                [&](int i) { return face->getVertexAt(static_cast<OdUInt16>(i)); });
  } else if (isKind(object, OdDbLeader::desc()) && name == vertexWord) {
    const auto* leader = static_cast<const OdDbLeader*>(object);
    addNumbered(list, vertexNumbers(own()), 1, leader->numVertices(), [&](int i) { return leader->vertexAt(i); });
  } else if (isKind(object, OdDbPolygonMesh::desc()) && name == vertexWord) {
    addOldFormVertices(list, static_cast<const OdDbOldPolylineBase*>(object), false);
  } else if (isKind(object, OdDbPolyFaceMesh::desc()) && name == vertexWord) {
    addOldFormVertices(list, static_cast<const OdDbOldPolylineBase*>(object), true);
  } else if (isKind(object, OdDbSpline::desc()) && name == fitWord) {
    // The whole array at once: the accessor by index reads it whole for each point.
    const std::vector<OdGePoint3d> points = static_cast<const OdDbSpline*>(object)->fitPoints();
    for (size_t i = 0; i < points.size(); ++i)
      list.Add(CVyVariantCollectionElement(CVyVariant(points[i]), static_cast<int>(i)));
  } else {
    return false;
  }
  // A list with no current item is given its first one, so that lists built in separate snapshots
  // compare alike in this respect.
  if (list.GetCurrentIndex() < 0)
    list.SetCurrentIndex(0);
  value = CVyVariant(list);
  return true;
}
} // namespace

void CVyPropertyChangedImpl::FillProps(const OdRxObject* object, const CVyPropertyDescription* description,
                                       CVyPropertySnapshot& snapshot)
{
  CVyVariant value;
  bool listed = false;
  try {
    // The list is assigned to the value as the last step, so an exception on the way leaves the
    // value blank and the fallback below starts clean.
    listed = object && vertexList(object, description, value);
  } catch (const OdError&) {
    // An object that refuses to be read gives its property's own value.
    listed = false;
  }
  if (!listed)
    value = description->GetValue(const_cast<OdRxObject*>(object), CVyVariant());
  // The key is category and name together, so equal names in different categories stay apart; the
  // same pair given twice keeps the later value.
  snapshot[{description->GetCategory(), description->GetName()}] = value;
}

// Answers the module if it is already loaded, otherwise tries to load it. Null means there is no
// linker or the load failed. A failure is not remembered, so the next snapshot tries again.
OdRxObjectPtr CVyPropertyChangedImpl::GetConverterModule()
{
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  if (!linker)
    return OdRxObjectPtr();
  OdRxModulePtr module = linker->getModule(OdString(L"VyConverterVLAPI"));
  if (module.isNull()) {
    try {
      module = linker->loadModule(OdString(L"VyConverterVLAPI"), true);
    } catch (const OdError&) {
      return OdRxObjectPtr();
    }
  }
  return OdRxObjectPtr(module.get());
}

void CVyPropertyChangedImpl::Merge(CVyPropertySnapshot& snapshot, const std::vector<PropertyData>& data)
{
  for (const PropertyData& item : data)
    snapshot[{CVyString(L"CustomProperties"), item.name}] = item.value;
}

// Records hold the new value; the old one is not kept. With A=1, B=2 before and A=1, B=3, C=4
// after, B and C are reported. An empty first snapshot therefore reports every property, which the
// constructor for added objects uses.
CVyPropertyChangedArray CVyPropertyChangedImpl::GetDifference(const OdRxObject* object,
                                                              const CVyPropertySnapshot& before,
                                                              const CVyPropertySnapshot& after)
{
  // A property that disappears is not reported.
  CVyPropertyChangedArray changes;
  for (const auto& [key, value] : after) {
    auto old = before.find(key);
    if (old != before.end() && old->second == value)
      continue;
    // Class and handle come from the object passed in, which need not be the one the first
    // snapshot was taken from.
    auto record = OdRxObjectImpl<CVyPropertyChangedImpl>::createObject(object, &key, value, CVyVariant());
    changes.push_back(CVyPropertyChangedPtr(record.get()));
  }
  return changes;
}

// ---- Objects added and modified ----------------------------------------------------------------

CVyObjectAddedImpl::CVyObjectAddedImpl(const OdDbObject* object)
{
  if (!object)
    return;
  m_class = object->isA();
  m_handle = object->objectId().getHandle();
  const CVyPropertySnapshot snapshot = CVyPropertyChangedImpl::GetProperites(object);
  // Compared with an empty snapshot, this lists every property the object has.
  m_all = CVyPropertyChangedImpl::GetDifference(object, CVyPropertySnapshot(), snapshot);
  // A new object of the class with the drawing's defaults, only looked at, never added.
  CVyPropertySnapshot defaults;
  // When the class cannot create an instance the defaults stay empty, and the difference below
  // then holds every property, the same as the full list.
  OdRxObjectPtr fresh = m_class ? m_class->create() : OdRxObjectPtr();
  if (!fresh.isNull()) {
    if (auto* entity = dynamic_cast<OdDbEntity*>(fresh.get()))
      if (OdDbDatabase* database = object->database())
        entity->setDatabaseDefaults(database, true);
    defaults = CVyPropertyChangedImpl::GetProperites(fresh.get());
  }
  // Only what differs from a newly made object remains, but the records carry the handle of the
  // real object, since that is the one passed.
  m_diff = CVyPropertyChangedImpl::GetDifference(object, defaults, snapshot);
}

// Notes only which object it is; the changes come from the two calls below.
CVyObjectModifiedImpl::CVyObjectModifiedImpl(const OdDbObject* object)
{
  if (!object)
    return;
  m_class = object->isA();
  m_handle = object->objectId().getHandle();
}

// Must run before the object is changed, because the properties are read from its present state. A
// second call replaces the first snapshot.
void CVyObjectModifiedImpl::ModificationStarted(const OdDbObject* object)
{
  m_before = CVyPropertyChangedImpl::GetProperites(object);
}

// Reads the object again and compares it with the earlier snapshot. Without a ModificationStarted
// before it, that snapshot is empty and every property counts as changed. The snapshot is kept, so
// a further call still compares with the same starting state.
void CVyObjectModifiedImpl::ModificationEnded(const OdDbObject* object)
{
  m_changes = CVyPropertyChangedImpl::GetDifference(object, m_before, CVyPropertyChangedImpl::GetProperites(object));
}
