/*
 * Keeps one workspace: its name, description, status bar state, dockable windows, and the menus
 * and toolbars it shows. Menus and toolbars exist twice: as stored (group id, UID) pairs, which
 * are what the XML holds, and as lists of live items looked up in the manager's groups. Loading
 * fills the pairs and then resolves them into items, while saving goes the other way and rebuilds
 * the pairs from the items. The groups must therefore be in the manager before a load resolves or
 * a save runs. Separate patch files carry the difference between two workspaces, and those work on
 * the pairs alone.
 */
#include "customisation/cvyuiworkspaceimpl.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuixmlfile.h"

namespace
{
// Searches at any depth, in document order, and leaves out the element itself. A missing tag gives
// a null element, whose attributes read as empty strings, so callers can chain on the result
// without a check.
QDomElement firstBelow(const QDomElement& element, const QString& name)
{
  const QDomNodeList found = element.elementsByTagName(name);
  return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

// Without merge the list is emptied first, even when root is null, and repeated entries are kept
// as they stand. With merge the held entries stay in front and a pair is added just once, ignoring
// case: holding (G1, ID_A), an entry (g1, id_a) changes nothing. Only direct children of root are
// read.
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
  // QDomDocument is a handle to shared data, so elements made through this copy belong to the
  // parent's own document and can be appended to it.
  QDomDocument document = parent.ownerDocument();
  for (const auto& reference : references) {
    QDomElement entry = document.createElement(tag);
    entry.setAttribute(QStringLiteral("group_id"), reference.first);
    entry.setAttribute(QStringLiteral("uid"), reference.second);
    parent.appendChild(entry);
  }
}

// The value goes into an attribute named like the tag, as in <description description="..."/>,
// which is the form LoadXML reads back.
QDomElement textElement(QDomDocument& document, const QString& tag, const QString& value)
{
  QDomElement element = document.createElement(tag);
  element.setAttribute(tag, value);
  return element;
}
} // namespace

// Nothing is read here. The name holds until LoadXML replaces it with the one in the file, and the
// file name is where Load reads and Save writes.
CVyUIWorkspaceImpl::CVyUIWorkspaceImpl(const CVyString& name, const CVyString& fileName)
  : m_name(name), m_fileName(fileName)
{}

CVyUIWorkspaceImpl::~CVyUIWorkspaceImpl() = default;

// Reads the workspace file, merges the override files on top when a path is given, then looks up
// the items. False can come after fields were already filled: an override that exists but can't be
// read ends the load before resolve, so the item lists are then not rebuilt.
bool CVyUIWorkspaceImpl::Load(CVyUIImpl& manager, const QString* overridesPath)
{
  const QString path = m_fileName.toQString();
  if (!QFileInfo(path).isFile())
    return false;
  QDomDocument document;
  QString error;
  if (!VyUIXmlFile::Read(path, document, &error)) {
    // Said and kept, as a damaged group file is; the installed workspace of that name, when
    // there is one, takes its place.
    const bool kept = VyUIXmlFile::KeepDamaged(path);
    VyUIXmlFile::Report(kept ? error + QLatin1Char('\n') + VyUIXmlFile::KeptText(path) : error);
    // Without a kept copy the load stops here, so the damaged file is not replaced by the
    // installed one.
    if (!kept)
      return false;
    document = QDomDocument();
    if (!CopyInstalled(path) || !VyUIXmlFile::Read(path, document, nullptr))
      return false;
  }
  LoadXML(document.documentElement(), false);
  if (overridesPath) {
    CVySystemServices* hub = GetVySystemServices();
    CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
    // With no profile manager the version is empty, and then just the version entries whose build
    // is "*" or empty apply.
    const QString version = profiles ? profiles->GetUserVersion().toQString() : QString();
    // The list is built once, before the loop body runs, and by the name LoadXML took from the
    // file. An override that changes m_name therefore has no effect on which files are merged.
    for (const QString& file : Get3PPatchFiles(*overridesPath, version, m_name.toQString())) {
      if (!QFileInfo(file).isFile())
        continue;
      QDomDocument overrides;
      if (!VyUIXmlFile::Read(file, overrides, nullptr))
        return false;
      // The element overload is used on purpose here: the one taking a file name would point
      // m_fileName at the override, and a later Save would write there.
      LoadXML(overrides.documentElement(), true);
    }
  }
  // Comes after the last merge so that references added by overrides are looked up too.
  resolve(manager);
  return true;
}

// The file name is set before reading because the element overload derives the backup paths from
// it, and it stays set when the read fails. The item lists are not touched, since resolve is not
// called from here.
bool CVyUIWorkspaceImpl::LoadXML(const QString& fileName, bool merge)
{
  m_fileName = CVyString(fileName);
  QDomDocument document;
  if (!VyUIXmlFile::Read(fileName, document, nullptr))
    return false;
  return LoadXML(document.documentElement(), merge);
}

// Synchronize runs before the collection is handed out, so callers should come through here each
// time. The pointer is to a member and is valid no longer than this workspace.
CVyUIDockableWindowCollectionImpl* CVyUIWorkspaceImpl::GetDockableWindows()
{
  m_dockableWindows.Synchronize();
  return &m_dockableWindows;
}

// Fills the fields from the XML and then makes the backups if they don't exist yet. The sections
// are found at any depth, which matters because document() writes a workspace element inside a
// workspace root.
bool CVyUIWorkspaceImpl::LoadXML(const QDomElement& element, bool merge)
{
  m_name = firstBelow(element, QStringLiteral("name")).attribute(QStringLiteral("workspace_name"));
  m_description = firstBelow(element, QStringLiteral("description")).attribute(QStringLiteral("description"));
  const QDomElement status = firstBelow(element, QStringLiteral("status_bar_visible"));
  // A missing attribute means visible. Otherwise the text is read as a number, so "1" shows the
  // bar, while "0" and text that is no number hide it.
  SetStatusBarVisible(!status.hasAttribute(QStringLiteral("status_bar_visible")) ||
                      status.attribute(QStringLiteral("status_bar_visible")).toInt() != 0);
  readReferences(firstBelow(element, QStringLiteral("root_menu_items")), QStringLiteral("menu"), merge,
                 m_menuReferences);
  readReferences(firstBelow(element, QStringLiteral("root_toolbar_items")), QStringLiteral("toolbar"), merge,
                 m_toolbarReferences);
  m_dockableWindows.LoadXML(firstBelow(element, QStringLiteral("dockable_windows")), merge);

  // The backups come last because CreateBackUp may write out the fields just loaded. For
  // main.v2.xml the stem ends in main.v2, giving main.v2.bak and main.v2.original. An existing
  // backup is left alone, so later loads don't overwrite it.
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

// Appends one workspace element to parent. It writes the stored pairs, not the item lists, so
// changes to the shown menus and toolbars appear here after Save has rebuilt the pairs.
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
  // Written empty; LoadXML does not read it.
  content.appendChild(document.createElement(QStringLiteral("groups")));
  QDomElement menus = document.createElement(QStringLiteral("root_menu_items"));
  writeReferences(menus, QStringLiteral("menu"), m_menuReferences);
  content.appendChild(menus);
  QDomElement toolbars = document.createElement(QStringLiteral("root_toolbar_items"));
  writeReferences(toolbars, QStringLiteral("toolbar"), m_toolbarReferences);
  content.appendChild(toolbars);
  QDomElement windows = document.createElement(QStringLiteral("dockable_windows"));
  m_dockableWindows.SaveXML(windows);
  content.appendChild(windows);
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
    // The iterator is created anew for each item and owned here, so every search starts at the
    // first group.
    std::unique_ptr<CVyUIIterator> groups(manager.CreateGroupIterator());
    for (; !groups->Done(); groups->Next()) {
      auto* group = dynamic_cast<CVyUIGroupImpl*>(static_cast<CVyUIGroup*>(groups->GetItem()));
      auto* collection = group ? items(*group) : nullptr;
      auto* held = collection ? collection->FindByKey(item->GetUID().toQString()) : nullptr;
      // Compares the objects, not just the UIDs: two groups may hold items with the same UID, and
      // the pair must name the group that has this very item. An item found in no group gets no
      // pair.
      if (held == item) {
        references.emplace_back(group->GetId().toQString(), item->GetUID().toQString());
        break;
      }
    }
  }
  return references;
}
} // namespace

namespace
{
// A stored reference that names no loaded item stays where it was, so that a group missing at
// this start does not take its menus out of the workspace for good.
template <class Find>
std::vector<CVyUIWorkspaceImpl::Reference> keepUnresolved(std::vector<CVyUIWorkspaceImpl::Reference> shown,
                                                          const std::vector<CVyUIWorkspaceImpl::Reference>& stored,
                                                          Find resolves)
{
  // A stored pair that resolves is skipped: its item is either in shown already or was taken out
  // of the workspace. The others go back to their old index, capped at the end. With stored A, X,
  // B and X not loaded, shown A, B becomes A, X, B; if A was removed too, shown B becomes B, X.
  for (size_t i = 0; i < stored.size(); ++i) {
    if (resolves(stored[i]) || std::find(shown.begin(), shown.end(), stored[i]) != shown.end())
      continue;
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(std::min(i, shown.size())), stored[i]);
  }
  return shown;
}
} // namespace

// Rebuilds both pair lists from the items now shown, then writes the file. The item lists must
// have been filled beforehand by resolve or LoadCUI: with empty lists, every pair whose item is
// loaded would drop out of the file.
bool CVyUIWorkspaceImpl::Save(CVyUIImpl& manager)
{
  // The old pairs are read as the stored list while the new one is built, and are replaced only
  // when the call returns.
  m_menuReferences = keepUnresolved(
    referencesOf(m_menus, manager, [](CVyUIGroupImpl& group) { return group.GetMenusImpl(); }), m_menuReferences,
    [&manager](const Reference& reference) {
      CVyUIGroupImpl* group = manager.GetGroupImplById(CVyString(reference.first));
      return group && group->GetMenusImpl()->FindByKey(reference.second);
    });
  m_toolbarReferences = keepUnresolved(
    referencesOf(m_toolbars, manager, [](CVyUIGroupImpl& group) { return group.GetToolbarsImpl(); }),
    m_toolbarReferences, [&manager](const Reference& reference) {
      CVyUIGroupImpl* group = manager.GetGroupImplById(CVyString(reference.first));
      return group && group->GetToolbarsImpl()->FindByKey(reference.second);
    });
  return VyUIXmlFile::Write(document(true), m_fileName.toQString());
}

// The root and the element SaveXML appends under it are both named workspace, so the content sits
// one level down. LoadXML copes with this by searching at any depth.
QDomDocument CVyUIWorkspaceImpl::document(bool withWarning) const
{
  QDomDocument document = withWarning ? VyUIXmlFile::NewDocumentWithWarning() : QDomDocument();
  QDomElement root = document.createElement(QStringLiteral("workspace"));
  document.appendChild(root);
  SaveXML(root);
  return document;
}

// Exports the current fields without the warning that Save includes. It neither rebuilds the pairs
// from the shown items nor changes m_fileName.
bool CVyUIWorkspaceImpl::SaveXML(const QString& fileName) const
{
  return VyUIXmlFile::Write(document(false), fileName);
}

// Looks among the installed defaults for a file named like this workspace's file, ignoring case,
// and copies it to target. The match goes by m_fileName and not by target, which lets a .bak file
// be filled from the matching .xml.
bool CVyUIWorkspaceImpl::CopyInstalled(const QString& target) const
{
  const QString wanted = QFileInfo(m_fileName.toQString()).fileName();
  const QDir defaults(
    QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../Default Files/Workspace/")));
  if (!defaults.exists())
    return false;
  for (const QFileInfo& entry : defaults.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
    if (entry.fileName().compare(wanted, Qt::CaseInsensitive) == 0) {
      // QFile::copy does not overwrite an existing target. A copy can also take over a read-only
      // state from the installed file, so write permission is added for the workspace to be saved
      // later.
      if (QFile::copy(entry.absoluteFilePath(), target))
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner |
                                        QFileDevice::WriteUser);
      return true;
    }
  }
  return false;
}

// Prefers the installed default; when there is none of that name, the backup holds the state
// currently in memory.
void CVyUIWorkspaceImpl::CreateBackUp(const QString& target) const
{
  if (!CopyInstalled(target))
    VyUIXmlFile::Write(document(false), target);
}

// Removes the workspace's own file and leaves the .bak and .original copies beside it.
void CVyUIWorkspaceImpl::DeleteWorkspaceFile() const
{
  const QString path = m_fileName.toQString();
  if (!path.isEmpty() && QFileInfo(path).isFile())
    QFile::remove(path);
}

// Rebuilds the item lists from the pairs, in their order. A pair whose group or item isn't loaded
// is passed over but stays in the pair list, which is what lets keepUnresolved put it back on
// Save.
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

// Writes what differs from base, as attributes on the root and one child for each collection that
// changed. With no differences a file with a bare root is still written. Menus and toolbars are
// compared by their pairs, so items added or removed since the last Save don't show up.
bool CVyUIWorkspaceImpl::CreatePatchFile(const CVyUIWorkspaceImpl& base, const QString& path) const
{
  QDomDocument patch;
  // The spelling is part of the written file. ApplyPatchFile takes whatever root it finds and
  // doesn't check this name.
  QDomElement root = patch.createElement(QStringLiteral("ovverides"));
  patch.appendChild(root);
  if (m_name.toQString() != base.m_name.toQString())
    root.setAttribute(QStringLiteral("name"), m_name.toQString());
  if (m_description.toQString() != base.m_description.toQString())
    root.setAttribute(QStringLiteral("description"), m_description.toQString());
  if (m_statusBarVisible != base.m_statusBarVisible)
    root.setAttribute(QStringLiteral("status_bar"), m_statusBarVisible ? QStringLiteral("1") : QStringLiteral("0"));
  QDomElement windows = patch.createElement(QStringLiteral("windows"));
  if (m_dockableWindows.CreateDiff(windows, base.m_dockableWindows))
    root.appendChild(windows);
  QDomElement menus = patch.createElement(QStringLiteral("menus"));
  if (CreateCollectionDiff(menus, m_menuReferences, base.m_menuReferences))
    root.appendChild(menus);
  QDomElement toolbars = patch.createElement(QStringLiteral("toolbars"));
  if (CreateCollectionDiff(toolbars, m_toolbarReferences, base.m_toolbarReferences))
    root.appendChild(toolbars);
  return VyUIXmlFile::Write(patch, path);
}

// Describes changed relative to base, with indexes that are positions in changed. From A, B, C to
// C, A, D it writes moved C to 0, moved A to 1, added D at 2 and removed B. Pairs are compared
// with case, and the result tells whether anything was written.
bool CVyUIWorkspaceImpl::CreateCollectionDiff(QDomElement& element, const std::vector<Reference>& changed,
                                              const std::vector<Reference>& base)
{
  QDomDocument document = element.ownerDocument();
  // Starts as a copy of base and loses one entry for each match, so what is left at the end has
  // been removed.
  std::vector<Reference> remaining = base;
  bool any = false;
  auto append = [&](const char* tag, const Reference& reference, const char* indexName, int index) {
    QDomElement entry = document.createElement(QLatin1String(tag));
    entry.setAttribute(QStringLiteral("group_id"), reference.first);
    entry.setAttribute(QStringLiteral("item_id"), reference.second);
    if (indexName)
      entry.setAttribute(QLatin1String(indexName), QString::number(index));
    element.appendChild(entry);
    any = true;
  };
  for (size_t i = 0; i < changed.size(); ++i) {
    const auto found = std::find(base.begin(), base.end(), changed[i]);
    if (found == base.end()) {
      append("added", changed[i], "index", static_cast<int>(i));
      continue;
    }
    const auto left = std::find(remaining.begin(), remaining.end(), changed[i]);
    if (left != remaining.end())
      remaining.erase(left);
    // An entry at the same index in both lists is not recorded, as the placements around it bring
    // it back to its place.
    if (static_cast<size_t>(found - base.begin()) != i)
      append("moved", changed[i], "new_index", static_cast<int>(i));
  }
  for (const Reference& reference : remaining)
    append("removed", reference, nullptr, 0);
  return any;
}

// Replays the entries in a fixed order: removals first, then all placements by rising index. With
// A, B, C and the patch removed B, C to 0, A to 1, D at 2, the list goes A, C, then C, A, and ends
// as C, A, D.
void CVyUIWorkspaceImpl::ApplyCollectionDiff(const QDomElement& element, std::vector<Reference>& references)
{
  auto pairOf = [](const QDomElement& entry) {
    return Reference{entry.attribute(QStringLiteral("group_id")), entry.attribute(QStringLiteral("item_id"))};
  };
  auto eraseFirst = [&references](const Reference& reference) {
    const auto found = std::find(references.begin(), references.end(), reference);
    if (found != references.end())
      references.erase(found);
  };
  for (QDomElement entry = element.firstChildElement(QStringLiteral("removed")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("removed")))
    eraseFirst(pairOf(entry));
  // A later entry for the same place wins; a negative place counts as the first.
  std::map<int, Reference> placements;
  for (QDomElement entry = element.firstChildElement(QStringLiteral("added")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("added")))
    placements[std::max(0, entry.attribute(QStringLiteral("index")).toInt())] = pairOf(entry);
  for (QDomElement entry = element.firstChildElement(QStringLiteral("moved")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("moved"))) {
    const Reference reference = pairOf(entry);
    // A move applies only to a pair still in the list, so it doesn't bring back one that is gone.
    // Moves are read after additions and so win a shared position.
    if (std::find(references.begin(), references.end(), reference) != references.end())
      placements[std::max(0, entry.attribute(QStringLiteral("new_index")).toInt())] = reference;
  }
  for (const auto& placement : placements) {
    // Taking the pair out first turns the insertion into a move and keeps an added pair that is
    // already present from appearing twice.
    eraseFirst(placement.second);
    const size_t index = static_cast<size_t>(placement.first);
    // A position past the end appends: index 7 in a list of two makes the pair the third entry.
    if (index <= references.size())
      references.insert(references.begin() + static_cast<std::ptrdiff_t>(index), placement.second);
    else
      references.push_back(placement.second);
  }
}

// Applies a file written by CreatePatchFile to the fields and pairs. A missing file is passed over
// silently, an unreadable one is reported, and both leave the workspace as it was. The shown item
// lists don't follow until resolve runs.
void CVyUIWorkspaceImpl::ApplyPatchFile(const QString& path)
{
  QDomDocument patch;
  QString error;
  if (!QFileInfo(path).isFile())
    return;
  if (!VyUIXmlFile::Read(path, patch, &error)) {
    VyUIXmlFile::Report(error);
    return;
  }
  const QDomElement root = patch.documentElement();
  // The presence of an attribute decides, not its value, so a patch can also set a name or
  // description to empty.
  if (root.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(root.attribute(QStringLiteral("name")));
  if (root.hasAttribute(QStringLiteral("description")))
    m_description = CVyString(root.attribute(QStringLiteral("description")));
  if (root.hasAttribute(QStringLiteral("status_bar")))
    SetStatusBarVisible(root.attribute(QStringLiteral("status_bar")).toInt() != 0);
  m_dockableWindows.ApplyDiff(firstBelow(root, QStringLiteral("windows")));
  ApplyCollectionDiff(firstBelow(root, QStringLiteral("menus")), m_menuReferences);
  ApplyCollectionDiff(firstBelow(root, QStringLiteral("toolbars")), m_toolbarReferences);
}

// Collects the override files that apply to a version and workspace, in document order and as
// canonical paths. Whatever prevents reading the list, from an empty path to broken XML, gives an
// empty result and no error.
QStringList CVyUIWorkspaceImpl::Get3PPatchFiles(const QString& overridesPath, const QString& userVersion,
                                                const QString& workspaceName)
{
  QStringList files;
  if (overridesPath.isEmpty() || !QFileInfo(overridesPath).isFile() ||
      !CVyProfileManagerImpl::IsTrustedInstallerFile(overridesPath))
    return files;
  QFile file(overridesPath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return files;
  QDomDocument document;
  if (!document.setContent(file.readAll()))
    return files;
  const QDomElement top = document.documentElement();
  // firstBelow doesn't look at the element it starts from, so the top element's own tag is tested
  // first.
  const QDomElement root =
    top.tagName() == QLatin1String("workspaceoverrides") ? top : firstBelow(top, QStringLiteral("workspaceoverrides"));
  if (root.isNull())
    return files;
  auto is = [](const QDomElement& element, const char* tag) {
    return element.tagName().compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
  };
  const QDomNodeList versions = root.elementsByTagName(QStringLiteral("version"));
  for (int v = 0; v < versions.count(); ++v) {
    const QString build = versions.at(v).toElement().attribute(QStringLiteral("build"));
    // A build of "*" matches any version; otherwise the whole text must match, ignoring case.
    // Several version entries can match, and each adds its files.
    if (build != QLatin1String("*") && build.compare(userVersion, Qt::CaseInsensitive) != 0)
      continue;
    for (QDomElement workspace = versions.at(v).firstChildElement(); !workspace.isNull();
         workspace = workspace.nextSiblingElement()) {
      const QString name = workspace.attribute(QStringLiteral("name"));
      // The name works like the build, except that an entry without one is skipped rather than
      // matched against an empty workspace name.
      if (!is(workspace, "workspace") || name.isEmpty() ||
          (name != QLatin1String("*") && name.compare(workspaceName, Qt::CaseInsensitive) != 0))
        continue;
      for (QDomElement setting = workspace.firstChildElement(); !setting.isNull();
           setting = setting.nextSiblingElement()) {
        if (!is(setting, "setting") ||
            setting.attribute(QStringLiteral("type")).compare(QLatin1String("QString"), Qt::CaseInsensitive) != 0)
          continue;
        const QString value = QDir::toNativeSeparators(setting.attribute(QStringLiteral("value")));
        // Each listed file is resolved once and judged where it lies.
        const QString absolute = value.isEmpty() ? QString() : QFileInfo(value).canonicalFilePath();
        // canonicalFilePath is empty for a file that doesn't exist and follows links, so the
        // installer check sees the real target. The written value is tested for being absolute
        // because the canonical path always is, even when the value was relative to the current
        // directory.
        if (!absolute.isEmpty() && QFileInfo(absolute).isFile() && QFileInfo(value).isAbsolute() &&
            CVyProfileManagerImpl::IsTrustedInstallerFile(absolute))
          files.append(absolute);
      }
    }
  }
  return files;
}

// Adds the listed items straight to the shown lists, behind what is already there, and leaves the
// stored pairs alone; Save derives those later. Entries whose group or item isn't found are
// skipped, and the result is true in any case.
bool CVyUIWorkspaceImpl::LoadCUI(const QDomElement& element, CVyUIImpl& manager)
{
  // Walks the direct children of one list element; a missing list is null and yields no entries.
  // The group comes from GetGroupImpl here, not from GetGroupImplById as with the stored pairs.
  auto each = [&element, &manager](const char* root, const char* tag, auto add) {
    const QDomElement list = element.firstChildElement(QLatin1String(root));
    for (QDomElement entry = list.firstChildElement(QLatin1String(tag)); !entry.isNull();
         entry = entry.nextSiblingElement(QLatin1String(tag))) {
      CVyUIGroupImpl* group = manager.GetGroupImpl(CVyString(entry.attribute(QStringLiteral("MenuGroup"))));
      if (group)
        add(*group, entry.attribute(QStringLiteral("pUID")));
    }
  };
  each("WSPopRoot", "WSPop", [this](CVyUIGroupImpl& group, const QString& uid) {
    if (CVyUIMenuItem* menu = group.GetMenusImpl()->FindByKey(uid))
      m_menus.Add(menu);
  });
  each("WSToolbarRoot", "WSToolbar", [this](CVyUIGroupImpl& group, const QString& uid) {
    if (CVyUIToolbarItem* toolbar = group.GetToolbarsImpl()->FindByKey(uid))
      m_toolbars.Add(toolbar);
  });
  return true;
}
