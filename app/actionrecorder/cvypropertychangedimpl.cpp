#include "actionrecorder/cvyactionrecordsimpl.h"

#include <memory>

#include <QCoreApplication>
#include <QDomDocument>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbObject.h"
#include "RxClass.h"
#include "RxDynamicLinker.h"
#include "RxObjectImpl.h"
#include "actionrecorder/cvyconvertervlapimodule.h"
#include "cvyproperties.h"

CVyPropertyChangedImpl::CVyPropertyChangedImpl() = default;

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
  OdRxObjectPtr module = GetConverterModule();
  if (auto* converter = dynamic_cast<CVyConverterVLAPIModule*>(module.get())) {
    std::vector<PropertyData> custom;
    converter->GetCustomProperties(object, custom);
    Merge(snapshot, custom);
  }
  return snapshot;
}

void CVyPropertyChangedImpl::FillProps(const OdRxObject* object, const CVyPropertyDescription* description,
                                       CVyPropertySnapshot& snapshot)
{
  snapshot[{description->GetCategory(), description->GetName()}] =
    description->GetValue(const_cast<OdRxObject*>(object), CVyVariant());
}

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
  m_all = CVyPropertyChangedImpl::GetDifference(object, CVyPropertySnapshot(), snapshot);
  // A new object of the class with the drawing's defaults, only looked at, never added.
  CVyPropertySnapshot defaults;
  OdRxObjectPtr fresh = m_class ? m_class->create() : OdRxObjectPtr();
  if (!fresh.isNull()) {
    if (auto* entity = dynamic_cast<OdDbEntity*>(fresh.get()))
      if (OdDbDatabase* database = object->database())
        entity->setDatabaseDefaults(database, true);
    defaults = CVyPropertyChangedImpl::GetProperites(fresh.get());
  }
  m_diff = CVyPropertyChangedImpl::GetDifference(object, defaults, snapshot);
}

CVyObjectModifiedImpl::CVyObjectModifiedImpl(const OdDbObject* object)
{
  if (!object)
    return;
  m_class = object->isA();
  m_handle = object->objectId().getHandle();
}

void CVyObjectModifiedImpl::ModificationStarted(const OdDbObject* object)
{
  m_before = CVyPropertyChangedImpl::GetProperites(object);
}

void CVyObjectModifiedImpl::ModificationEnded(const OdDbObject* object)
{
  m_changes = CVyPropertyChangedImpl::GetDifference(object, m_before, CVyPropertyChangedImpl::GetProperites(object));
}
