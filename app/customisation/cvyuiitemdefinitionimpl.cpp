#include "customisation/cvyuiitemdefinitionimpl.h"

#include <QFileInfo>
#include <QIcon>
#include <QUuid>
#include <vector>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

namespace
{
CVyUI* uiManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

QString attr(const QDomElement& element, const char* name) { return element.attribute(QLatin1String(name)); }

// The command ids that work without a drawing.
bool needsNoDocument(const QString& id)
{
  static const char* const ids[] = {"ID_OPEN",
                                    "ID_NEW",
                                    "ID_RNEW",
                                    "ID_RECOVER",
                                    "ID_HELP",
                                    "ID_ONLINEHELP",
                                    "ID_TOOLBAR",
                                    "ID_CLOUDSTORAGE",
                                    "ID_ABOUT",
                                    "ID_QUIT",
                                    "ID_REPORTBUG",
                                    "ID_RECENT_FILES",
                                    "ID_RECOVERY_MANAGER",
                                    "ID_WEBHELP"};
  for (const char* known : ids) {
    if (id == QLatin1String(known))
      return true;
  }
  return false;
}

QIcon iconOf(const CVyString& name)
{
  const QString path = name.toQString();
  if (path.isEmpty() || !QFileInfo::exists(path))
    return QIcon();
  return QIcon(path);
}
} // namespace

// ---- shared item helpers ----

CVyString CVyUINewUID()
{
  CVyUI* ui = uiManager();
  return ui ? ui->CreateUniqueID() : CVyString(QUuid::createUuid().toString());
}

QString CVyUIDefinitionId(const CVyUIItemDefinition* definition)
{
  return definition ? definition->GetID().toQString() : QString();
}

void CVyUIMoveReference(CVyUIItemDefinition* from, CVyUIItemDefinition* to)
{
  if (auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(to))
    own->AddRef();
  if (auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(from))
    own->DelRef();
}

bool CVyUIReadObsolete(const QDomElement& element)
{
  return element.hasAttribute(QStringLiteral("obsolete")) &&
         element.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
           0;
}

CVyUIItemDefinition* CVyUIFindDefinition(CVyUIGroup* group, const QString& id)
{
  if (!group)
    return nullptr;
  if (CVyUIItemDefinitionCollection* own = group->GetUIItemDefinitions()) {
    if (CVyUIItemDefinition* found = own->FindItem(CVyString(id)))
      return found;
  }
  CVyUI* ui = uiManager();
  CVyUIGroup* base = ui ? ui->GetBaseGroup() : nullptr;
  if (!base || base == group || !base->GetUIItemDefinitions())
    return nullptr;
  return base->GetUIItemDefinitions()->FindItem(CVyString(id));
}

CVyUIItemDefinition* CVyUIDefinitionForGroup(CVyUIItemDefinition* definition, CVyUIGroup* group)
{
  if (!definition || !group)
    return definition;
  auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(definition);
  if (own && !own->GetOwnerGroup()) {
    own->SetOwnerGroup(group);
    return definition;
  }
  if (own && own->GetOwnerGroup() == group)
    return definition;
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  if (!definitions)
    return definition;
  if (CVyUIItemDefinition* same = definitions->FindItem(definition->GetID()))
    return same;
  // The group's file must hold every command its items run, so the command is copied in.
  auto* copy = new CVyUIItemDefinitionImpl(definition->GetID(), definition->GetContext());
  copy->SetName(definition->GetName());
  copy->SetCommand(definition->GetCommand());
  copy->SetDescription(definition->GetDescription());
  CVyString resource;
  CVyString name = definition->GetDarkIconInfo(resource);
  copy->SetDarkIconInfo(name, resource);
  name = definition->GetLightIconInfo(resource);
  copy->SetLightIconInfo(name, resource);
  if (!definitions->Add(copy)) {
    delete copy;
    return definition;
  }
  return copy;
}

// ---- context ----

CVyUIContextImpl::~CVyUIContextImpl() = default;

CVyUIContextImpl* CVyUIContextImpl::Default()
{
  static CVyUIContextImpl context;
  return &context;
}

void CVyUIContextImpl::OnCommand(CVyUIItemDefinition* definition)
{
  auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(definition);
  if (!definition || definition->IsObsolete())
    return;
  if (!ACTIVE_DOCUMENT() && (!own || own->IsDocumentRequired()))
    return;
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  auto* services = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices());
  const bool quiet = services && (services->getMENUECHO() & 2) != 0;
  data.suppressSystemOutput = quiet;
  data.suppressCommandOutput = quiet;
  data.ignoreWhiteSpace = false;
  data.hiddenCommandAllowed = definition->GetID().toQString() == QLatin1String("ID_DESELECTALL");
  data.ignoreMacroSymbols = false;
  const CVyString command = definition->GetCommand();
  QString bare = command.toQString();
  if (bare.startsWith(QLatin1Char('\'')))
    bare.remove(0, 1);
  if (bare.compare(QLatin1String("_WEBHELP_ON"), Qt::CaseInsensitive) == 0 ||
      bare.compare(QLatin1String("_WEBHELP_OFF"), Qt::CaseInsensitive) == 0) {
    data.suppressSystemOutput = true;
    data.suppressCommandOutput = true;
    data.suppressCommandNames = true;
    data.disableHistory = true;
    data.hiddenCommandAllowed = true;
  }
  hub->QueueExpr(&data, 1000, command.c_str(), 5000);
}

// ---- definition ----

CVyUIItemDefinitionImpl::CVyUIItemDefinitionImpl(const CVyString& id, CVyUIContext* context)
  : m_id(id), m_context(context ? context : CVyUIContextImpl::Default())
{}

CVyUIItemDefinitionImpl& CVyUIItemDefinitionImpl::operator=(const CVyUIItemDefinitionImpl& other)
{
  m_id = other.m_id;
  m_name = other.m_name;
  m_context = other.m_context;
  m_command = other.m_command;
  m_iconResource = other.m_iconResource;
  m_iconName = other.m_iconName;
  m_smallIconName = other.m_smallIconName;
  m_darkIconName = other.m_darkIconName;
  m_lightIconName = other.m_lightIconName;
  m_description = other.m_description;
  return *this;
}

void CVyUIItemDefinitionImpl::SetCommand(const CVyString& command)
{
  QString text = command.toQString();
  int end = text.size();
  while (end > 0 && text.at(end - 1).isSpace())
    --end;
  text.truncate(end);
  m_command = CVyString(text);
}

QIcon CVyUIItemDefinitionImpl::GetIcon(int size)
{
  CVySystemServices* hub = GetVySystemServices();
  const int theme = hub ? static_cast<int>(hub->GetRibbonTheme()) : 0;
  return theme >= 2 ? GetDarkIcon(size) : GetLightIcon(size);
}

QIcon CVyUIItemDefinitionImpl::GetDarkIcon(int) { return iconOf(m_darkIconName); }
QIcon CVyUIItemDefinitionImpl::GetLightIcon(int) { return iconOf(m_lightIconName); }

CVyString CVyUIItemDefinitionImpl::GetDarkIconInfo(CVyString& resource) const
{
  resource = m_iconResource;
  return m_darkIconName;
}

void CVyUIItemDefinitionImpl::SetDarkIconInfo(const CVyString& name, const CVyString& resource)
{
  m_iconResource = resource;
  m_darkIconName = name;
}

CVyString CVyUIItemDefinitionImpl::GetLightIconInfo(CVyString& resource) const
{
  resource = m_iconResource;
  return m_lightIconName;
}

void CVyUIItemDefinitionImpl::SetLightIconInfo(const CVyString& name, const CVyString& resource)
{
  m_iconResource = resource;
  m_lightIconName = name;
}

bool CVyUIItemDefinitionImpl::LoadXML(const QDomElement& element)
{
  m_id = CVyString(attr(element, "id"));
  m_name = CVyString(attr(element, "name"));
  SetCommand(CVyString(attr(element, "command")));
  const CVyString resource(attr(element, "iconRecource"));
  const CVyString dark(attr(element, "darkIconName"));
  SetDarkIconInfo(dark, !dark.isEmpty() && !m_resourceFile.isEmpty() ? m_resourceFile : resource);
  const CVyString light(attr(element, "lightIconName"));
  SetLightIconInfo(light, !light.isEmpty() && !m_resourceFile.isEmpty() ? m_resourceFile : resource);
  m_description = CVyString(attr(element, "description"));
  SetObsolete(CVyUIReadObsolete(element));
  return true;
}

bool CVyUIItemDefinitionImpl::SaveXML(QDomElement& parent)
{
  if (IsRuntime())
    return false;
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("definition"));
  parent.appendChild(element);
  // Repeating the last command has no text of its own.
  if (m_id.toQString() == QLatin1String("action_Repeat"))
    m_command = CVyString();
  element.setAttribute(QStringLiteral("id"), m_id.toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("command"), m_command.toQString());
  element.setAttribute(QStringLiteral("iconRecource"),
                       (m_iconResource.isEmpty() ? m_resourceFile : m_iconResource).toQString());
  element.setAttribute(QStringLiteral("iconName"), m_iconName.toQString());
  element.setAttribute(QStringLiteral("smallIconName"), m_smallIconName.toQString());
  if (m_lightIconName.isEmpty() && !m_darkIconName.isEmpty())
    m_lightIconName = m_darkIconName;
  else if (m_darkIconName.isEmpty() && !m_lightIconName.isEmpty())
    m_darkIconName = m_lightIconName;
  element.setAttribute(QStringLiteral("darkIconName"), m_darkIconName.toQString());
  element.setAttribute(QStringLiteral("lightIconName"), m_lightIconName.toQString());
  element.setAttribute(QStringLiteral("description"), m_description.toQString());
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return true;
}

bool CVyUIItemDefinitionImpl::CreateDiff(QDomElement& changed, const CVyUIItemDefinitionImpl& reference) const
{
  const std::pair<const char*, std::pair<const CVyString*, const CVyString*>> fields[] = {
    {"name", {&m_name, &reference.m_name}},
    {"command", {&m_command, &reference.m_command}},
    {"iconRecource", {&m_iconResource, &reference.m_iconResource}},
    {"iconName", {&m_iconName, &reference.m_iconName}},
    {"smallIconName", {&m_smallIconName, &reference.m_smallIconName}},
    {"darkIconName", {&m_darkIconName, &reference.m_darkIconName}},
    {"lightIconName", {&m_lightIconName, &reference.m_lightIconName}},
    {"description", {&m_description, &reference.m_description}},
  };
  bool wrote = false;
  for (const auto& field : fields) {
    if (field.second.first->toQString() != field.second.second->toQString()) {
      changed.setAttribute(QLatin1String(field.first), field.second.first->toQString());
      wrote = true;
    }
  }
  return wrote;
}

void CVyUIItemDefinitionImpl::ApplyDiff(const QDomElement& changed)
{
  const std::pair<const char*, CVyString*> fields[] = {
    {"name", &m_name},
    {"iconRecource", &m_iconResource},
    {"iconName", &m_iconName},
    {"smallIconName", &m_smallIconName},
    {"darkIconName", &m_darkIconName},
    {"lightIconName", &m_lightIconName},
    {"description", &m_description},
  };
  for (const auto& field : fields) {
    if (changed.hasAttribute(QLatin1String(field.first)))
      *field.second = CVyString(attr(changed, field.first));
  }
  if (changed.hasAttribute(QStringLiteral("command")))
    SetCommand(CVyString(attr(changed, "command")));
}

bool CVyUIItemDefinitionImpl::IsDocumentRequired() const
{
  if (needsNoDocument(m_id.toQString()))
    return false;
  CVyUI* ui = uiManager();
  return !ui || !GetOwnerGroup() || GetOwnerGroup() != ui->GetStartUpGroup();
}

// ---- collection ----

CVyUIItemDefinitionCollectionImpl::~CVyUIItemDefinitionCollectionImpl()
{
  std::map<QString, CVyUIItemDefinitionImpl*> items;
  items.swap(m_items);
  m_byFoldedId.clear();
  for (auto& entry : items) {
    if (!entry.second->IsRuntime())
      delete entry.second;
  }
}

bool CVyUIItemDefinitionCollectionImpl::Add(CVyUIItemDefinition* definition)
{
  auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(definition);
  if (!own || own->GetID().isEmpty() || FindItem(own->GetID()))
    return false;
  if (!own->GetOwnerGroup() && m_owner)
    own->SetOwnerGroup(m_owner);
  m_items[own->GetID().toQString()] = own;
  m_byFoldedId[own->GetID().toQString().toCaseFolded()] = own;
  return true;
}

bool CVyUIItemDefinitionCollectionImpl::Remove(CVyUIItemDefinition* definition)
{
  if (!definition)
    return false;
  auto it = m_items.find(definition->GetID().toQString());
  if (it == m_items.end() || it->second != definition)
    return false;
  m_byFoldedId.erase(it->first.toCaseFolded());
  m_items.erase(it);
  return true;
}

CVyUIItemDefinition* CVyUIItemDefinitionCollectionImpl::GetItem(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  auto it = m_items.begin();
  std::advance(it, index);
  return it->second;
}

CVyUIItemDefinition* CVyUIItemDefinitionCollectionImpl::FindItem(const CVyString& id) const
{
  const auto it = m_byFoldedId.find(id.toQString().toCaseFolded());
  return it == m_byFoldedId.end() ? nullptr : it->second;
}

bool CVyUIItemDefinitionCollectionImpl::Has(const CVyUIItemDefinition* definition) const
{
  if (!definition)
    return false;
  // Under its id when that has not changed since it was added, else among all.
  const auto it = m_byFoldedId.find(definition->GetID().toQString().toCaseFolded());
  if (it != m_byFoldedId.end() && it->second == definition)
    return true;
  for (const auto& entry : m_items) {
    if (entry.second == definition)
      return true;
  }
  return false;
}

CVyUIItemDefinitionImpl* CVyUIItemDefinitionCollectionImpl::FindByCommandName(const CVyString& command) const
{
  const QString text = command.toQString();
  for (const auto& entry : m_items) {
    if (entry.second->GetCommand().toQString() == text)
      return entry.second;
  }
  return nullptr;
}

bool CVyUIItemDefinitionCollectionImpl::LoadXML(const QDomElement& section, bool merge)
{
  for (QDomElement element = section.firstChildElement(QStringLiteral("definition")); !element.isNull();
       element = element.nextSiblingElement(QStringLiteral("definition"))) {
    auto* definition = new CVyUIItemDefinitionImpl();
    definition->SetOwnerGroup(m_owner);
    definition->SetResourceDLLFileName(m_resourceFile);
    definition->LoadXML(element);
    if (merge) {
      if (auto* held = dynamic_cast<CVyUIItemDefinitionImpl*>(FindItem(definition->GetID()))) {
        delete definition;
        // Items may hold it already, so an obsolete mark keeps it here with its flag set.
        held->LoadXML(element);
        continue;
      }
    }
    if (definition->IsObsolete() || !Add(definition))
      delete definition;
  }
  return true;
}

bool CVyUIItemDefinitionCollectionImpl::SaveXML(QDomElement& section) const
{
  for (const auto& entry : m_items) {
    if (entry.second->IsRuntime())
      continue;
    entry.second->SetResourceDLLFileName(m_resourceFile);
    entry.second->SaveXML(section);
  }
  return true;
}

bool CVyUIItemDefinitionCollectionImpl::CreateDiff(QDomElement& section,
                                                   const CVyUIXmlSection& reference) const
{
  const auto* other = dynamic_cast<const CVyUIItemDefinitionCollectionImpl*>(&reference);
  std::map<QString, CVyUIItemDefinitionImpl*> left = other ? other->m_items : decltype(left)();
  QDomDocument document = section.ownerDocument();
  for (const auto& entry : m_items) {
    CVyUIItemDefinitionImpl* definition = entry.second;
    auto match = left.find(definition->GetID().toQString());
    if (match == left.end()) {
      QDomElement added = document.createElement(QStringLiteral("added"));
      definition->SaveXML(added);
      section.appendChild(added);
      continue;
    }
    QDomElement changed = document.createElement(QStringLiteral("changed"));
    if (definition->CreateDiff(changed, *match->second)) {
      changed.setAttribute(QStringLiteral("id"), definition->GetID().toQString());
      section.appendChild(changed);
    }
    left.erase(match);
  }
  for (const auto& entry : left) {
    QDomElement removed = document.createElement(QStringLiteral("removed"));
    removed.setAttribute(QStringLiteral("id"), entry.second->GetID().toQString());
    section.appendChild(removed);
  }
  return true;
}

void CVyUIItemDefinitionCollectionImpl::ApplyDiff(const QDomElement& section)
{
  // A removed definition stays: menus and other items of the group may still run it.
  for (QDomElement record = section.firstChildElement(QStringLiteral("changed")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("changed"))) {
    auto it = m_items.find(record.attribute(QStringLiteral("id")));
    if (it != m_items.end())
      it->second->ApplyDiff(record);
  }
  for (QDomElement record = section.firstChildElement(QStringLiteral("added")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("added"))) {
    auto* definition = new CVyUIItemDefinitionImpl();
    definition->SetOwnerGroup(m_owner);
    definition->LoadXML(record.firstChildElement(QStringLiteral("definition")));
    // An id present already keeps the definition the group has.
    if (!Add(definition))
      delete definition;
  }
}

bool CVyUIItemDefinitionCollectionImpl::LoadCUI(const QDomElement& root)
{
  const QDomNodeList macros = root.elementsByTagName(QStringLiteral("MenuMacro"));
  for (int i = 0; i < macros.count(); ++i) {
    const QDomElement element = macros.at(i).toElement();
    auto* definition = new CVyUIItemDefinitionImpl();
    definition->SetOwnerGroup(m_owner);
    definition->SetResourceDLLFileName(m_resourceFile);
    definition->SetID(CVyString(element.attribute(QStringLiteral("UID"))));
    const QDomElement macro = element.firstChildElement(QStringLiteral("Macro"));
    definition->SetName(CVyString(macro.firstChildElement(QStringLiteral("Name")).text()));
    definition->SetDescription(CVyString(macro.firstChildElement(QStringLiteral("HelpString")).text()));
    definition->SetCommand(CVyString(macro.firstChildElement(QStringLiteral("Command")).text()));
    const QString small =
      macro.firstChildElement(QStringLiteral("SmallImage")).attribute(QStringLiteral("Name"));
    const QString large =
      macro.firstChildElement(QStringLiteral("LargeImage")).attribute(QStringLiteral("Name"));
    definition->SetDarkIconInfo(CVyString(large.isEmpty() ? small : large), CVyString());
    definition->SetLightIconInfo(CVyString(large.isEmpty() ? small : large), CVyString());
    if (!Add(definition))
      delete definition;
  }
  return true;
}
