#include "customisation/cvyuiworkspaceimpl.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cvyutils.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuixmlfile.h"

namespace
{
QDomElement firstBelow(const QDomElement& element, const QString& name)
{
  const QDomNodeList found = element.elementsByTagName(name);
  return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

void readReferences(const QDomElement& root, const QString& tag, bool merge,
                    std::vector<CVyUIWorkspaceImpl::Reference>& references)
{
  if (!merge)
    references.clear();
  for (QDomElement entry = root.firstChildElement(tag); !entry.isNull();
       entry = entry.nextSiblingElement(tag)) {
    CVyUIWorkspaceImpl::Reference reference{entry.attribute(QStringLiteral("group_id")),
                                            entry.attribute(QStringLiteral("uid"))};
    bool present = false;
    for (const auto& held : references) {
      present = present || (merge && held.first.compare(reference.first, Qt::CaseInsensitive) == 0 &&
                            held.second.compare(reference.second, Qt::CaseInsensitive) == 0);
    }
    if (!present)
      references.push_back(reference);
  }
}

void writeReferences(QDomElement& parent, const QString& tag,
                     const std::vector<CVyUIWorkspaceImpl::Reference>& references)
{
  QDomDocument document = parent.ownerDocument();
  for (const auto& reference : references) {
    QDomElement entry = document.createElement(tag);
    entry.setAttribute(QStringLiteral("group_id"), reference.first);
    entry.setAttribute(QStringLiteral("uid"), reference.second);
    parent.appendChild(entry);
  }
}

QDomElement textElement(QDomDocument& document, const QString& tag, const QString& value)
{
  QDomElement element = document.createElement(tag);
  element.setAttribute(tag, value);
  return element;
}
} // namespace

CVyUIWorkspaceImpl::CVyUIWorkspaceImpl(const CVyString& name, const CVyString& fileName)
  : m_name(name), m_fileName(fileName)
{}

CVyUIWorkspaceImpl::~CVyUIWorkspaceImpl() = default;

bool CVyUIWorkspaceImpl::Load(CVyUIImpl& manager)
{
  const QString path = m_fileName.toQString();
  if (!QFileInfo(path).isFile())
    return false;
  QDomDocument document;
  if (!VyUIXmlFile::Read(path, document, nullptr))
    return false;
  LoadXML(document.documentElement(), false);
  resolve(manager);
  return true;
}

bool CVyUIWorkspaceImpl::LoadXML(const QDomElement& element, bool merge)
{
  m_name = firstBelow(element, QStringLiteral("name")).attribute(QStringLiteral("workspace_name"));
  m_description = firstBelow(element, QStringLiteral("description")).attribute(QStringLiteral("description"));
  const QDomElement status = firstBelow(element, QStringLiteral("status_bar_visible"));
  SetStatusBarVisible(!status.hasAttribute(QStringLiteral("status_bar_visible")) ||
                      status.attribute(QStringLiteral("status_bar_visible")).toInt() != 0);
  readReferences(firstBelow(element, QStringLiteral("root_menu_items")), QStringLiteral("menu"), merge,
                 m_menuReferences);
  readReferences(firstBelow(element, QStringLiteral("root_toolbar_items")), QStringLiteral("toolbar"), merge,
                 m_toolbarReferences);

  const QString path = m_fileName.toQString();
  if (!path.isEmpty()) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QDir::separator() + info.completeBaseName();
    for (const QString& backup : {stem + QStringLiteral(".bak"), stem + QStringLiteral(".original")}) {
      if (!QFileInfo::exists(backup))
        CreateBackUp(backup);
    }
  }
  return true;
}

bool CVyUIWorkspaceImpl::SaveXML(QDomElement& parent) const
{
  QDomDocument document = parent.ownerDocument();
  QDomElement content = document.createElement(QStringLiteral("workspace"));
  QDomElement name = document.createElement(QStringLiteral("name"));
  name.setAttribute(QStringLiteral("workspace_name"), m_name.toQString());
  content.appendChild(name);
  content.appendChild(textElement(document, QStringLiteral("description"), m_description.toQString()));
  content.appendChild(textElement(document, QStringLiteral("status_bar_visible"),
                                  m_statusBarVisible ? QStringLiteral("1") : QStringLiteral("0")));
  content.appendChild(document.createElement(QStringLiteral("groups")));
  QDomElement menus = document.createElement(QStringLiteral("root_menu_items"));
  writeReferences(menus, QStringLiteral("menu"), m_menuReferences);
  content.appendChild(menus);
  QDomElement toolbars = document.createElement(QStringLiteral("root_toolbar_items"));
  writeReferences(toolbars, QStringLiteral("toolbar"), m_toolbarReferences);
  content.appendChild(toolbars);
  // The palettes' records come with the palettes' own customisation.
  content.appendChild(document.createElement(QStringLiteral("dockable_windows")));
  parent.appendChild(content);
  return true;
}

namespace
{
// The (group id, UID) of each item among the groups that hold it, in the manager's order.
template <class Collection, class Getter>
std::vector<CVyUIWorkspaceImpl::Reference> referencesOf(const Collection& shown, CVyUIImpl& manager,
                                                        Getter items)
{
  std::vector<CVyUIWorkspaceImpl::Reference> references;
  for (int i = 0; i < shown.GetCount(); ++i) {
    auto* item = shown.GetItem(i);
    std::unique_ptr<CVyUIIterator> groups(manager.CreateGroupIterator());
    for (; !groups->Done(); groups->Next()) {
      auto* group = dynamic_cast<CVyUIGroupImpl*>(static_cast<CVyUIGroup*>(groups->GetItem()));
      auto* collection = group ? items(*group) : nullptr;
      auto* held = collection ? collection->FindByKey(item->GetUID().toQString()) : nullptr;
      if (held == item) {
        references.emplace_back(group->GetId().toQString(), item->GetUID().toQString());
        break;
      }
    }
  }
  return references;
}
} // namespace

bool CVyUIWorkspaceImpl::Save(CVyUIImpl& manager)
{
  m_menuReferences =
    referencesOf(m_menus, manager, [](CVyUIGroupImpl& group) { return group.GetMenusImpl(); });
  m_toolbarReferences =
    referencesOf(m_toolbars, manager, [](CVyUIGroupImpl& group) { return group.GetToolbarsImpl(); });
  QDomDocument document = VyUIXmlFile::NewDocumentWithWarning();
  QDomElement root = document.createElement(QStringLiteral("workspace"));
  document.appendChild(root);
  SaveXML(root);
  return VyUIXmlFile::Write(document, m_fileName.toQString());
}

void CVyUIWorkspaceImpl::CreateBackUp(const QString& target) const
{
  const QString wanted = QFileInfo(m_fileName.toQString()).fileName();
  const QDir defaults(
    QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../Default Files/Workspace/")));
  if (defaults.exists()) {
    for (const QFileInfo& entry : defaults.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
      if (entry.fileName().compare(wanted, Qt::CaseInsensitive) == 0) {
        if (QFile::copy(entry.absoluteFilePath(), target))
          QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner |
                                          QFileDevice::WriteUser);
        return;
      }
    }
  }
  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("workspace"));
  document.appendChild(root);
  SaveXML(root);
  VyUIXmlFile::Write(document, target);
}

void CVyUIWorkspaceImpl::DeleteWorkspaceFile() const
{
  const QString path = m_fileName.toQString();
  if (!path.isEmpty() && QFileInfo(path).isFile())
    QFile::remove(path);
}

void CVyUIWorkspaceImpl::resolve(CVyUIImpl& manager)
{
  m_menus.Clear();
  for (const Reference& reference : m_menuReferences) {
    CVyUIGroupImpl* group = manager.GetGroupImplById(CVyString(reference.first));
    CVyUIMenuItem* menu = group ? group->GetMenusImpl()->FindByKey(reference.second) : nullptr;
    if (menu)
      m_menus.Add(menu);
  }
  m_toolbars.Clear();
  for (const Reference& reference : m_toolbarReferences) {
    CVyUIGroupImpl* group = manager.GetGroupImplById(CVyString(reference.first));
    CVyUIToolbarItem* toolbar = group ? group->GetToolbarsImpl()->FindByKey(reference.second) : nullptr;
    if (toolbar)
      m_toolbars.Add(toolbar);
  }
}
