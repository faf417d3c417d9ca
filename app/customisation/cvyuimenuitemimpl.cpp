#include "customisation/cvyuimenuitemimpl.h"

#include <map>
#include <memory>

#include <QAction>
#include <QDomDocument>
#include <QMenu>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuixmlfile.h"

namespace
{
CVyUI* uiManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

// Menus nest no deeper than anyone can open; a crafted file must not exhaust the stack.
constexpr int kMaxMenuDepth = 64;
int g_loadDepth = 0;

struct DepthGuard
{
  DepthGuard() { ++g_loadDepth; }
  ~DepthGuard() { --g_loadDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

const QString kUID = QStringLiteral("UID");
} // namespace

// ---- collection ----

CVyUIMenuItemCollectionImpl::~CVyUIMenuItemCollectionImpl()
{
  std::vector<CVyUIMenuItemImpl*> items;
  items.swap(m_items);
  for (CVyUIMenuItemImpl* item : items) {
    item->SetParent(nullptr);
    if (!item->IsRuntime())
      delete item;
  }
}

CVyUIMenuItemCollectionImpl& CVyUIMenuItemCollectionImpl::operator=(const CVyUIMenuItemCollectionImpl& other)
{
  if (&other == this)
    return *this;
  Clear(true);
  for (CVyUIMenuItemImpl* source : other.m_items) {
    auto* copy = new CVyUIMenuItemImpl(source->GetType(), source->GetDxfName(), source->GetCommand());
    *copy = *source;
    Append(copy);
    copy->SetParent(m_ownerItem);
  }
  m_groupMember = false;
  return *this;
}

bool CVyUIMenuItemCollectionImpl::Remove(CVyUIMenuItem* item)
{
  auto* own = dynamic_cast<CVyUIMenuItemImpl*>(item);
  if (!own || !Has(own))
    return false;
  Take(own);
  if (!m_groupMember)
    return true;
  // A workspace shows a group's menus; a menu that left its group leaves the workspaces too.
  CVyUIForEachWorkspace([own](CVyUIWorkspace* workspace) {
    if (workspace->GetMenus())
      workspace->GetMenus()->Remove(own);
  });
  return true;
}

CVyUIMenuItemImpl* CVyUIMenuItemCollectionImpl::Find(const CVyString& name) const
{
  const QString text = name.toQString();
  for (CVyUIMenuItemImpl* item : m_items) {
    if (item->GetName().toQString() == text)
      return item;
  }
  return nullptr;
}

CVyUIMenuItemImpl* CVyUIMenuItemCollectionImpl::GetContextMenu(int type, const CVyString& dxfName,
                                                                const CVyString& command) const
{
  if ((type == CVyUI::kObjectContextMenu && dxfName.isEmpty()) ||
      (type == CVyUI::kCommandContextMenu && command.isEmpty()))
    return nullptr;
  for (CVyUIMenuItemImpl* item : m_items) {
    if (item->GetType() != type)
      continue;
    if (type == CVyUI::kObjectContextMenu &&
        item->GetDxfName().toQString().compare(dxfName.toQString(), Qt::CaseInsensitive) != 0)
      continue;
    if (type == CVyUI::kCommandContextMenu &&
        item->GetCommand().toQString().compare(command.toQString(), Qt::CaseInsensitive) != 0)
      continue;
    return item;
  }
  return nullptr;
}

bool CVyUIMenuItemCollectionImpl::LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge)
{
  return LoadItems(element, QStringLiteral("menu"), group, merge,
                   [group](CVyUIMenuItemImpl* item, const QDomElement& child, bool again) {
                     return item->LoadXML(child, group, again);
                   });
}

bool CVyUIMenuItemCollectionImpl::LoadXML(QXmlStreamReader& reader, CVyUIGroup* group, bool merge)
{
  bool result = true;
  while (reader.readNextStartElement()) {
    if (reader.name() == QLatin1String("menu"))
      result = loadItem(reader, group, merge) && result;
    else
      reader.skipCurrentElement();
  }
  return result;
}

bool CVyUIMenuItemCollectionImpl::loadItem(QXmlStreamReader& reader, CVyUIGroup* group, bool merge)
{
  // The item's attributes and entries first; its children follow one by one into the item that
  // holds them, which is the one a merge finds by UID.
  QDomDocument document;
  QDomElement own = document.createElement(QStringLiteral("menu"));
  document.appendChild(own);
  for (const QXmlStreamAttribute& attribute : reader.attributes())
    own.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
  bool placed = false;
  bool loaded = true;
  bool childMerge = merge;
  CVyUIMenuItemImpl* target = nullptr;
  const auto place = [&] {
    placed = true;
    auto* item = new CVyUIMenuItemImpl();
    item->SetOwnerGroup(group);
    loaded = item->LoadXML(own, group, merge);
    CVyUIMenuItemImpl* held = loaded && merge ? FindByKey(item->GetUID().toQString()) : nullptr;
    if (held) {
      delete item;
      item = held;
      loaded = held->LoadXML(own, group, true);
      childMerge = true;
    }
    if (item->IsObsolete()) {
      if (Has(item))
        Remove(item);
      delete item;
      return;
    }
    if (!held && !Add(item)) {
      delete item;
      return;
    }
    target = item;
  };
  DepthGuard depth;
  while (reader.readNextStartElement()) {
    if (reader.name() == QLatin1String("menu")) {
      if (!placed)
        place();
      if (target && g_loadDepth <= kMaxMenuDepth)
        target->GetChildrenImpl()->loadItem(reader, group, childMerge);
      else
        reader.skipCurrentElement();
    } else if (!placed) {
      own.appendChild(VyUIXmlFile::ReadElement(reader, document));
    } else {
      reader.skipCurrentElement();
    }
  }
  if (!placed)
    place();
  return loaded;
}

void CVyUIMenuItemCollectionImpl::SaveXML(QXmlStreamWriter& writer) const
{
  for (CVyUIMenuItemImpl* item : m_items)
    item->SaveXML(writer);
}

bool CVyUIMenuItemCollectionImpl::SaveXML(QDomElement& element) const
{
  for (CVyUIMenuItemImpl* item : m_items) {
    if (!item->IsRuntime())
      item->SaveXML(element);
  }
  return true;
}

bool CVyUIMenuItemCollectionImpl::CreateDiff(QDomElement& element, const CVyUIXmlSection& base) const
{
  const auto* other = dynamic_cast<const CVyUIMenuItemCollectionImpl*>(&base);
  return DiffItems(
    element, other ? other->Items() : std::vector<CVyUIMenuItemImpl*>(),
    [](const CVyUIMenuItemImpl* item, QDomElement& added) { item->SaveXML(added); },
    [](const CVyUIMenuItemImpl* item, QDomElement& changed, const CVyUIMenuItemImpl& was) {
      return item->CreateDiff(changed, was);
    });
}

void CVyUIMenuItemCollectionImpl::ApplyDiff(const QDomElement& element)
{
  ApplyItemsDiff(
    element, [](CVyUIMenuItemImpl* item, const QDomElement& record) { item->ApplyDiff(record); },
    [this](const QDomElement& record) {
      auto item = std::make_unique<CVyUIMenuItemImpl>(CVyUI::kMenuItem, CVyString(), CVyString(),
                                                      CVyString(record.attribute(kUID)));
      if (item->GetUID().isEmpty()) {
        item->SetToSeparator();
      } else {
        item->SetOwnerGroup(m_owner);
        item->LoadXML(record.firstChildElement(QStringLiteral("menu")), m_owner, false);
      }
      return item;
    });
}

// ---- item ----

CVyUIMenuItemImpl::CVyUIMenuItemImpl(int type, const CVyString& dxfName, const CVyString& command,
                                     const CVyString& uid)
  : m_type(type), m_dxfName(dxfName), m_command(command)
{
  SetUID(uid);
  if (type != CVyUI::kMenuItem && uid.isEmpty())
    SetUID(CVyUINewUID());
}

CVyUIMenuItemImpl::~CVyUIMenuItemImpl() { CVyUIMoveReference(m_definition, nullptr); }

CVyUIMenuItemImpl& CVyUIMenuItemImpl::operator=(const CVyUIMenuItemImpl& other)
{
  if (&other == this)
    return *this;
  m_children = other.m_children;
  SetDefinition(other.m_definition);
  m_name = other.m_name;
  m_type = other.m_type;
  m_dxfName = other.m_dxfName;
  m_command = other.m_command;
  SetObsolete(other.IsObsolete());
  return *this;
}

CVyUIMenuItem* CVyUIMenuItemImpl::GetParent() const { return m_parent; }

void CVyUIMenuItemImpl::SetDefinition(CVyUIItemDefinition* definition)
{
  CVyUIMoveReference(m_definition, definition);
  m_definition = definition;
  CheckDefinitionGroup(this);
}

void CVyUIMenuItemImpl::AddAlias(const CVyString& alias)
{
  if (!alias.isEmpty())
    m_aliases.push_back(alias);
}

bool CVyUIMenuItemImpl::IsSeparator() const { return !m_definition && m_name.isEmpty(); }

void CVyUIMenuItemImpl::SetToSeparator()
{
  SetDefinition(nullptr);
  m_name = CVyString();
}

void CVyUIMenuItemImpl::SetOwnerGroup(CVyUIGroup* group)
{
  CVyUIItemImpl::SetOwnerGroup(group);
  m_children.SetOwnerGroup(group);
  m_children.SetIsGroupMember(true);
  CheckDefinitionGroup(this);
}

bool CVyUIMenuItemImpl::IsContext() const
{
  const CVyUIMenuItemImpl* top = this;
  while (top->m_parent)
    top = top->m_parent;
  return top->m_type >= CVyUI::kDefaultContextMenu && top->m_type <= CVyUI::kCommandContextMenu;
}

void CVyUIMenuItemImpl::SetEnabled(bool enabled)
{
  QString label = m_name.toQString();
  if (enabled && label.startsWith(QLatin1Char('~')))
    label.remove(0, 1);
  else if (!enabled && !label.startsWith(QLatin1Char('~')))
    label.prepend(QLatin1Char('~'));
  m_name = CVyString(label);
}

bool CVyUIMenuItemImpl::LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge)
{
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(kUID)));
  SetDefinition(CVyUIFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
  m_type = CVyUI::kMenuItem;
  if (element.hasAttribute(QStringLiteral("type")))
    m_type = CVyUIDecimal(element.attribute(QStringLiteral("type")));
  m_name = CVyString(element.attribute(QStringLiteral("name")));
  const QDomElement aliases = element.firstChildElement(QStringLiteral("aliases"));
  for (QDomElement alias = aliases.firstChildElement(QStringLiteral("alias")); !alias.isNull();
       alias = alias.nextSiblingElement(QStringLiteral("alias"))) {
    const QString text = alias.attribute(QStringLiteral("Alias"));
    const int underscore = text.indexOf(QLatin1Char('_'));
    if (underscore >= 0 && text.left(underscore) == QLatin1String("OBJECT"))
      m_dxfName = CVyString(text.mid(underscore + 1));
    bool known = false;
    for (const CVyString& held : m_aliases)
      known = known || held.toQString().compare(text, Qt::CaseInsensitive) == 0;
    if (merge && known)
      continue;
    AddAlias(CVyString(text));
  }
  SetObsolete(CVyUIReadObsolete(element));
  DepthGuard depth;
  if (g_loadDepth > kMaxMenuDepth)
    return true;
  m_children.LoadXML(element, group, merge);
  return true;
}

bool CVyUIMenuItemImpl::SaveXML(QDomElement& parent) const
{
  if (IsRuntime())
    return false;
  QDomElement element = saveOwnXML(parent);
  m_children.SaveXML(element);
  return true;
}

void CVyUIMenuItemImpl::SaveXML(QXmlStreamWriter& writer) const
{
  if (IsRuntime())
    return;
  QDomDocument document;
  QDomElement holder = document.createElement(QStringLiteral("menus"));
  const QDomElement element = saveOwnXML(holder);
  writer.writeStartElement(element.tagName());
  VyUIXmlFile::WriteAttributes(writer, element);
  VyUIXmlFile::WriteContent(writer, element);
  m_children.SaveXML(writer);
  writer.writeEndElement();
}

QDomElement CVyUIMenuItemImpl::saveOwnXML(QDomElement& parent) const
{
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("menu"));
  parent.appendChild(element);
  if (!GetUID().isEmpty())
    element.setAttribute(kUID, GetUID().toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(m_definition));
  if (m_type != CVyUI::kMenuItem)
    element.setAttribute(QStringLiteral("type"), QString::number(m_type));
  if (!m_aliases.empty()) {
    QDomElement aliases = parent.ownerDocument().createElement(QStringLiteral("aliases"));
    for (const CVyString& alias : m_aliases) {
      QDomElement entry = parent.ownerDocument().createElement(QStringLiteral("alias"));
      entry.setAttribute(QStringLiteral("Alias"), alias.toQString());
      aliases.appendChild(entry);
    }
    element.appendChild(aliases);
  }
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return element;
}

bool CVyUIMenuItemImpl::LoadItem(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(kUID)));
  if (element.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
    SetToSeparator();
    return true;
  }
  m_name = CVyString(CVyUIFirstBelow(element, QStringLiteral("NameRef")).text());
  CVyUIItemDefinition* definition = CVyUIMacroDefinition(element, group);
  if (!definition)
    return false;
  SetDefinition(definition);
  return true;
}

bool CVyUIMenuItemImpl::LoadPopItem(const QDomElement& element, CVyUIGroup* group)
{
  SetUID(CVyString(element.attribute(kUID)));
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString name = CVyUILocalName(child);
    if (name == QLatin1String("Alias")) {
      AddAlias(CVyString(child.text()));
    } else if (name == QLatin1String("Name")) {
      m_name = CVyString(child.text());
    } else if (name == QLatin1String("PopMenuItem")) {
      auto* item = new CVyUIMenuItemImpl();
      if (!item->LoadItem(child, group) || !m_children.Add(item))
        delete item;
    } else if (name == QLatin1String("PopMenuRef")) {
      auto* item = new CVyUIMenuItemImpl(CVyUI::kMenuItem, CVyString(), CVyString(),
                                         CVyString(child.attribute(kUID)));
      item->SetReferenceId(CVyString(child.attribute(QStringLiteral("pUID"))));
      if (!m_children.Add(item))
        delete item;
    }
  }
  return false;
}

void CVyUIMenuItemImpl::ResolveReferences(CVyUIMenuItemCollectionImpl& pool)
{
  DepthGuard depth;
  if (g_loadDepth > kMaxMenuDepth)
    return;
  const std::vector<CVyUIMenuItemImpl*> children = m_children.Items();
  for (CVyUIMenuItemImpl* child : children) {
    if (!child->IsReference())
      continue;
    const QString id = child->GetReferenceId().toQString();
    CVyUIMenuItemImpl* popup = nullptr;
    for (CVyUIMenuItemImpl* candidate : pool.Items()) {
      if (candidate->GetUID().toQString() == id) {
        popup = candidate;
        break;
      }
    }
    if (popup) {
      copyMenuItem(child, popup);
      pool.Remove(popup);
      // Its children now belong to the reference; the empty popup itself goes.
      delete popup;
    }
    child->ResolveReferences(pool);
  }
}

void CVyUIMenuItemImpl::copyMenuItem(CVyUIMenuItemImpl* target, CVyUIMenuItemImpl* source)
{
  if (!target || !source || target == source)
    return;
  target->SetName(source->m_name);
  target->SetDefinition(source->m_definition);
  target->SetOwnerGroup(source->GetOwnerGroup());
  target->SetObsolete(source->IsObsolete());
  target->m_type = source->m_type;
  target->m_referenceId = source->m_referenceId;
  target->m_dxfName = source->m_dxfName;
  target->m_command = source->m_command;
  for (const CVyString& alias : source->m_aliases)
    target->AddAlias(alias);
  const std::vector<CVyUIMenuItemImpl*> children = source->m_children.Items();
  source->m_children.Clear(false);
  for (CVyUIMenuItemImpl* child : children) {
    if (!target->m_children.Add(child))
      delete child;
  }
}

bool CVyUIMenuItemImpl::CreateDiff(QDomElement& changed, const CVyUIMenuItemImpl& base) const
{
  bool wrote = false;
  if (CVyUIDiffNameAndDefinition(changed, m_name, base.m_name, m_definition, base.m_definition))
    wrote = true;
  if (m_type != base.m_type) {
    changed.setAttribute(QStringLiteral("type"), QString::number(m_type));
    wrote = true;
  }
  if (!m_aliases.empty()) {
    QStringList now;
    QStringList was;
    for (const CVyString& alias : m_aliases)
      now.append(alias.toQString());
    for (const CVyString& alias : base.m_aliases)
      was.append(alias.toQString());
    QDomElement aliases = changed.ownerDocument().createElement(QStringLiteral("aliases"));
    if (CreateArrayDiff(aliases, now, was)) {
      changed.appendChild(aliases);
      wrote = true;
    }
  }
  if (m_children.GetCount() > 0 && m_children.CreateDiff(changed, base.m_children))
    wrote = true;
  return wrote;
}

void CVyUIMenuItemImpl::ApplyDiff(const QDomElement& changed)
{
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(changed.attribute(QStringLiteral("name")));
  if (changed.hasAttribute(QStringLiteral("definition_ref"))) {
    const QString id = changed.attribute(QStringLiteral("definition_ref"));
    CVyUIItemDefinition* definition = nullptr;
    if (!id.isEmpty()) {
      if (auto* ui = dynamic_cast<CVyUIImpl*>(uiManager()))
        definition = ui->FindItem(CVyString(), CVyString(id));
      else
        definition = CVyUIFindDefinition(GetOwnerGroup(), id);
    }
    SetDefinition(definition);
  }
  if (changed.hasAttribute(QStringLiteral("type")))
    m_type = CVyUIDecimal(changed.attribute(QStringLiteral("type")));
  const QDomElement aliases = changed.firstChildElement(QStringLiteral("aliases"));
  if (!aliases.isNull()) {
    QStringList list;
    for (const CVyString& alias : m_aliases)
      list.append(alias.toQString());
    ApplyCollectionDiff(aliases, list);
    m_aliases.clear();
    for (const QString& alias : list)
      AddAlias(CVyString(alias));
  }
  m_children.ApplyDiff(changed);
}

void CVyUIMenuItemImpl::SplitMenuModifiers(const CVyString& text, CVyString& label, bool& disabled,
                                           bool& checked)
{
  label = CVyString();
  disabled = false;
  checked = false;
  const QString value = text.toQString();
  if (value.isEmpty())
    return;
  if (value.startsWith(QLatin1Char('~'))) {
    label = CVyString(value.mid(1));
    disabled = true;
  } else if (value.startsWith(QLatin1String("!."))) {
    label = CVyString(value.mid(2));
    checked = true;
  } else {
    label = text;
  }
}

int CVyUIMenuItemImpl::GetActionType(QAction* action, CVyString& dxfName, CVyString& command)
{
  QMenu* menu = action ? action->menu() : nullptr;
  if (!menu)
    return CVyUI::kMenuItem;
  const QString name = menu->objectName();
  if (name.contains(QLatin1String("_main")))
    return CVyUI::kMainMenu;
  if (name == QLatin1String("menu_Default_context"))
    return CVyUI::kDefaultContextMenu;
  if (name == QLatin1String("menu_EditDefault_context"))
    return CVyUI::kEditDefaultContextMenu;
  if (name == QLatin1String("menu_CommandDefault_context"))
    return CVyUI::kCommandDefaultContextMenu;
  const QString object = QStringLiteral("menu_object_context_");
  if (const int at = name.indexOf(object); at >= 0) {
    dxfName = CVyString(name.mid(at + object.size()));
    return CVyUI::kObjectContextMenu;
  }
  const QString commandMenu = QStringLiteral("menu_command_context_");
  if (const int at = name.indexOf(commandMenu); at >= 0) {
    command = CVyString(name.mid(at + commandMenu.size()));
    return CVyUI::kCommandContextMenu;
  }
  return CVyUI::kMenuItem;
}

CVyString CVyUIMenuItemImpl::GetKeySequence() const
{
  CVyUI* ui = uiManager();
  if (!ui || !m_definition)
    return CVyString();
  QKeySequence keys;
  if (ACTIVE_DOCUMENT()) {
    std::unique_ptr<CVyUIIterator> groups(ui->CreateGroupIterator());
    for (; groups && !groups->Done(); groups->Next()) {
      auto* group = dynamic_cast<CVyUIGroupImpl*>(static_cast<CVyUIGroup*>(groups->GetItem()));
      if (group && group->GetAcceleratorsImpl()->ResolveDefinition(m_definition, keys))
        return CVyString(keys.toString(QKeySequence::NativeText));
    }
    return CVyString();
  }
  auto* main = dynamic_cast<CVyUIGroupImpl*>(ui->GetGroup(CVyString(L"MAIN")));
  if (main && main->GetAcceleratorsImpl()->ResolveDefinitionById(m_definition, keys))
    return CVyString(keys.toString(QKeySequence::NativeText));
  return CVyString();
}
