/*
 * Holds the program's customisation at run time: a registry of groups, which define menus,
 * toolbars and commands, and a registry of workspaces, which choose among them. LoadInterface
 * fills both from the profile's files, SaveXMLFile writes them back and ClearInterface tears them
 * down; DoUpdate runs the three in the order save, clear, load when a reload is pending.
 * Workspaces and shown menus point into the groups, so they must go before the groups do. File
 * work runs under UserDataLock, which keeps other processes out and may be nested. The rest
 * applies the current workspace, the clean screen, toolbar locking and shortcuts to the main
 * window.
 */
#include "customisation/cvyuiimpl.h"
#include "customisation/cvytempoverridekey.h"
#include "customisation/cvyuiruntimemenu.h"
#include "cvyuiimpleventhandler.h"

#include <algorithm>
#include <cstdio>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <iterator>
#include <QEvent>
#include <QShortcut>
#include <QToolBar>
#include <QUuid>

#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

#include "startup/cvyapplication.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "mainwindow/cvystatusbarimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "customisation/cvydlgnewworkspace.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "customisation/cvyuixmlfile.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyresources.h"
#include "cvyutils.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvypathshost.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// Lies above QEvent::User, in the range Qt leaves to applications. Posting and removing must use
// the same value, or pending updates would pile up.
constexpr int kDeferredUpdateEvent = 1285;

CVyMainWindowImpl* MainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

// Walks a list of items fixed when the iterator was made.
class CVyUIListIterator : public CVyUIIterator
{
public:
  explicit CVyUIListIterator(std::vector<void*> items) : m_items(std::move(items)) {}
  bool Done() const override { return m_position >= m_items.size(); }
  void Next() override
  {
    if (!Done())
      ++m_position;
  }
  void Rewind() override { m_position = 0; }
  void* GetItem() const override { return Done() ? nullptr : m_items[m_position]; }

private:
  // The pointers go in as CVyUIGroup* or CVyUIWorkspace* and must be cast back to that same type,
  // since a void* loses the adjustment between base and derived class. The list is a copy, but the
  // objects in it are not kept alive.
  std::vector<void*> m_items;
  size_t m_position = 0;
};
} // namespace

// Set by LoadInterface while it loads the partial files and null again afterwards.
CVyUIImpl* g_pCurrCVyUIImpl = nullptr;

// The registered workspaces, by position in name order.
class CVyUIImpl::WorkspaceCollection : public CVyUIWorkspaceCollection
{
public:
  explicit WorkspaceCollection(const std::map<QString, std::unique_ptr<CVyUIWorkspaceImpl>>& registry)
    : m_registry(registry)
  {}
  int GetCount() const override { return static_cast<int>(m_registry.size()); }
  CVyUIWorkspace* GetItem(int index) const override
  {
    if (index < 0 || index >= GetCount())
      return nullptr;
    // A map has no access by position, so each call walks from the start. The order is that of the
    // map keys.
    auto it = m_registry.begin();
    std::advance(it, index);
    return it->second.get();
  }

private:
  // A reference to the live registry: counts and positions change as workspaces are added or
  // removed, so an index is not a lasting handle.
  const std::map<QString, std::unique_ptr<CVyUIWorkspaceImpl>>& m_registry;
};

namespace
{
constexpr int kEnglishLanguageId = 2;

CVyProfileImpl* currentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* manager = hub ? hub->GetVyProfileManager() : nullptr;
  return manager ? dynamic_cast<CVyProfileImpl*>(manager->ProfileGetCurrent()) : nullptr;
}

CVySystemFilesImpl* currentSystemFiles()
{
  CVyProfileImpl* profile = currentProfile();
  return profile ? profile->GetSystemFilesImpl() : nullptr;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

QString translated(const char* text) { return QCoreApplication::translate("CVyUIImpl", text); }

// The installers' folder for override files; empty when there is none that may be trusted.
QString programDataFile(const char* name)
{
  const CVyResources* resources = GetVyResources();
  if (!resources)
    return QString();
  const QString folder = CVyProfileManagerImpl::GetProgramDataFolder(resources->GetProgramDataFolderName(),
                                                                     resources->GetCompanyName())
                           .toQString();
  // For the name "workspace_overrides" this gives workspace_overrides.xml in that folder, whether
  // or not the file exists; callers test for it.
  return folder.isEmpty() ? QString()
                          : native(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".xml"));
}

void writeLine(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text), nullptr, false);
}

// Whether the file at the target may be replaced by the group: it is the group's own file, or
// a group file of the same name.
bool mayWriteGroupFile(const QString& target, const CVyUIGroupImpl& group)
{
  if (!QFileInfo::exists(target))
    return true;
  // Comparing QFileInfo objects rather than strings lets two spellings of one location count as
  // the same file.
  if (QFileInfo(target) == QFileInfo(group.GetSourcePath().toQString()))
    return true;
  QDomDocument document;
  // A file that cannot be read, or whose root is not ui, may hold something else and is left
  // alone.
  if (!VyUIXmlFile::Read(target, document, nullptr) ||
      document.documentElement().tagName() != QLatin1String("ui"))
    return false;
  const QDomNodeList found = document.documentElement().elementsByTagName(QStringLiteral("group"));
  // Only the first group element counts. Without one the name is empty, which matches only a group
  // that has no name either.
  const QString name =
    found.isEmpty() ? QString() : found.at(0).toElement().attribute(QStringLiteral("name"));
  return name.compare(group.GetName().toQString(), Qt::CaseInsensitive) == 0;
}

// Turns a group name into part of a file name: "My Tools/2" becomes "My_Tools_2". Letters outside
// ASCII stay, and different names can give the same result, so the caller still has to check the
// target.
QString fileSafe(QString name)
{
  for (QChar& c : name) {
    if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_'))
      c = QLatin1Char('_');
  }
  return name;
}
} // namespace

// The number of UserDataLock objects alive in this process.
std::atomic<int> CVyUIImpl::UserDataLock::m_locked{0};

QString CVyUIImpl::GetUserDataLockFilePath()
{
  CVySystemFilesImpl* files = currentSystemFiles();
  const QString folder = files ? files->GetUserDataPath().toQString() : QString();
  return folder.isEmpty() ? QString() : QDir::cleanPath(folder + QStringLiteral("/lock"));
}

CVyUIImpl::UserDataLock::UserDataLock()
{
  // Only the first lock takes the file. LoadInterface raises the count from 0 to 1 and locks;
  // LoadResourceFile, called within it, finds 1 and just counts. A second QLockFile on the same
  // path would wait for the first one without end.
  if (m_locked.fetch_add(1) != 0)
    return;
  const QString path = GetUserDataLockFilePath();
  // With no profile or no folder to write to, the work goes on without a file lock; the object is
  // still counted.
  if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
    return;
  m_file = std::make_unique<QLockFile>(path);
  // Another process that ended without unlocking leaves a stale lock that QLockFile takes over.
  if (!m_file->lock())
    m_file.reset();
}

CVyUIImpl::UserDataLock::~UserDataLock()
{
  // The file is released before the count falls, so a new lock that finds the count at zero does
  // not wait for this one.
  m_file.reset();
  m_locked.fetch_sub(1);
}

CVyUIImpl::CVyUIImpl()
  : m_workspaceCollection(std::make_unique<WorkspaceCollection>(m_workspaces)), m_eventHandler(CreateEventHandler()),
    m_eventCursor(QCursor::pos())
{}

CVyUIImpl::~CVyUIImpl()
{
  // Whatever points into the groups goes first: shown menus, then workspaces, then the groups. A
  // menu that Qt has already destroyed reads as null in its QPointer, and deleting null does
  // nothing.
  for (QPointer<CVyMenuImpl>& menu : m_shownMenus)
    delete menu.data();
  m_shownMenus.clear();
  m_currentWorkspace = nullptr;
  m_workspaces.clear();
  m_startUpWorkspace.reset();
  destroyGroups();
}

CVyString CVyUIImpl::GetLanguage(const int* languageId)
{
  CVyPathsHost* paths = GetVyPathsHost();
  return paths ? paths->GetLanguageFolder(languageId) : CVyString();
}

// The order matters: the start-up menu needs no profile and comes first, partial groups need the
// base group, workspaces are loaded once the groups are registered, and menus are built when a
// workspace is current.
void CVyUIImpl::LoadInterface()
{
  UserDataLock lock;
  loadStartUpMenu();

  CVyProfileImpl* profile = currentProfile();
  const QString menuFile = profile ? profile->GetSystemFilesImpl()->GetMenuFile().toQString() : QString();
  if (menuFile.isEmpty())
    return;

  // A working copy of the installed default that went missing comes back from the installed file.
  if (!QFileInfo::exists(menuFile) && CVyUIGroupImpl::IsPredefinedGroup(CVyString(menuFile)) &&
      QDir().mkpath(QFileInfo(menuFile).absolutePath()))
    CVyUIGroupImpl::CreateBackUp(CVyString(menuFile));

  const QString overrides = programDataFile("application_overrides");
  const CVyString overridesPath(overrides);
  auto base = std::make_unique<CVyUIGroupImpl>(CVyString(), CVyString(menuFile));
  // The result is remembered rather than acted on: a base group that failed to load is still
  // registered so the interface has one, and SaveXMLFile uses the flag to leave its file alone.
  m_baseGroupLoaded =
    base->Load(CVyString(menuFile), QFileInfo(overrides).isFile() ? &overridesPath : nullptr);
  // Marked before it is registered, because AddGroup asks for this when it decides whether to list
  // a group as a partial file.
  base->SetBaseGroup(true);
  if (!AddGroup(base.get()))
    return;
  m_baseGroup = base.release();

  g_pCurrCVyUIImpl = this;
  // A copy of the list, since each LoadResourceFile reaches AddGroup, which calls AddPartialFile
  // on the base group during the loop.
  const QStringList partials = m_baseGroup->GetPartialFiles();
  for (const QString& partial : partials)
    LoadResourceFile(CVyString(partial), nullptr);
  g_pCurrCVyUIImpl = nullptr;

  loadWorkspaces(profile);
  chooseCurrentWorkspace(profile);
  UpdateMenu();
  CVyTempOverrideKey::CreateForGroup(m_baseGroup, MainWindow());
}

void CVyUIImpl::loadStartUpMenu()
{
  const QString folder = CVyUtils::applicationDirPath() + QStringLiteral("/../Default Files/StartupMenu/");
  // The file of the current language is tried first, then the English one; with neither there is
  // no new start-up menu and the old one stays.
  QString path = QDir::cleanPath(folder + GetLanguage().toQString() + QStringLiteral("menu.xml"));
  if (!QFileInfo(path).isFile())
    path =
      QDir::cleanPath(folder + GetLanguage(&kEnglishLanguageId).toQString() + QStringLiteral("menu.xml"));
  if (!QFileInfo(path).isFile())
    return;
  auto group = std::make_unique<CVyUIGroupImpl>();
  if (!group->LoadXML(CVyString(path), false))
    return;
  auto workspace = std::make_unique<CVyUIWorkspaceImpl>(CVyString(L"StartUP"), CVyString());
  for (int i = 0; i < group->GetMenus()->GetCount(); ++i)
    workspace->GetMenus()->Add(group->GetMenus()->GetItem(i));
  for (int i = 0; i < group->GetToolbars()->GetCount(); ++i)
    workspace->GetToolbars()->Add(group->GetToolbars()->GetItem(i));
  // The old workspace holds items of the old group, so it goes before the group is replaced.
  m_startUpWorkspace.reset();
  m_startUpGroup = std::move(group);
  m_startUpWorkspace = std::move(workspace);
}

// Files are taken folder by folder in the order of the workspace path, and by name without regard
// to case inside a folder. AddWorkspace refuses a name already registered, so the first file with
// a name wins and later ones are dropped.
void CVyUIImpl::loadWorkspaces(CVyProfileImpl* profile)
{
  const QString overrides = programDataFile("workspace_overrides");
  const bool haveOverrides = QFileInfo(overrides).isFile();
  for (const CVyString& entry : profile->GetSystemFilesImpl()->GetWorkspacePath()) {
    const QString folder = entry.toQString();
    if (folder.isEmpty())
      continue;
    const QStringList names =
      QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
      const QString path = native(QDir(folder).filePath(name));
      std::unique_ptr<CVyUIWorkspaceImpl> workspace(CreateWorkspace(CVyString(), CVyString(path)));
      // A damaged file without an installed copy was said and kept aside: no empty workspace
      // takes its name.
      if (!workspace->Load(*this, haveOverrides ? &overrides : nullptr) && !QFileInfo(path).isFile())
        continue;
      // A workspace file without a name gets the translated default name. A second nameless file
      // then meets a taken name and is not added.
      if (workspace->GetName().isEmpty())
        workspace->SetName(CVyString(translated("Classic Default")));
      if (AddWorkspace(workspace.get()))
        workspace.release();
    }
  }
}

// Tries the workspace of the command line, then the profile's, then the default name, then the
// first one in the registry. If there are no workspaces at all it makes an empty one, so that a
// current workspace exists afterwards.
void CVyUIImpl::chooseCurrentWorkspace(CVyProfileImpl* profile)
{
  CVyString name;
  profile->GetCurrentWorkspace(name);
  // The workspace named at the start (-w) is current the first time the interface is made; an
  // unknown name is said and the profile's own workspace stays.
  if (!m_startWorkspaceTaken) {
    // Set before the switch is looked at, so a later reload of the interface keeps the workspace
    // the user has chosen since then.
    m_startWorkspaceTaken = true;
    const CVyApplication* application = GetApp();
    const CVyString wanted = application ? application->GetStartupSwitches().GetWorkspace() : CVyString();
    if (!wanted.isEmpty() && GetWorkspace(wanted)) {
      // Another workspace than the last one brings its palettes as it keeps them.
      m_placePalettes = m_placePalettes || name.toQString().compare(wanted.toQString(), Qt::CaseInsensitive) != 0;
      name = wanted;
    }
    else if (!wanted.isEmpty())
      std::fprintf(stderr, "noru: -w: there is no workspace %s; the workspace %s is current.\n",
                   wanted.toQString().toLocal8Bit().constData(),
                   (name.isEmpty() ? CVyString(translated("Classic Default")) : name).toQString().toLocal8Bit().constData());
  }
  if (name.isEmpty())
    name = CVyString(translated("Classic Default"));
  CVyUIWorkspace* chosen = GetWorkspace(name);
  if (!chosen && !m_workspaces.empty())
    chosen = m_workspaces.begin()->second.get();
  if (!chosen) {
    // This workspace has no file name, so SaveXMLFile passes over it until SaveWorkspace gives it
    // one. Adding it cannot fail, as the registry is empty here.
    auto* workspace = CreateWorkspace(CVyString(L"Classic Default"), CVyString());
    AddWorkspace(workspace);
    chosen = workspace;
  }
  SetCurrentWorkspace(chosen);
}

void CVyUIImpl::SaveInterface()
{
  UserDataLock lock;
  SaveXMLFile();
}

QString CVyUIImpl::SavePathOf(const CVyUIGroupImpl& group)
{
  const QString source = group.GetSourcePath().toQString();
  if (source.isEmpty())
    return QString();
  const QFileInfo info(source);
  return info.path() + QDir::separator() + info.baseName() + QStringLiteral(".xml");
}

bool CVyUIImpl::SaveXMLFile()
{
  UserDataLock lock;
  // Targets used in this pass. Without it a second group with the same target could overwrite what
  // the first has just written.
  QStringList written;
  for (const auto& entry : m_groups) {
    CVyUIGroupImpl* group = entry.second;
    // A main file that could not be read stays as it is: an empty group written in its place
    // would hide the installed default and the copy set aside.
    if (group->IsRuntimeGroup() || (group == m_baseGroup && !m_baseGroupLoaded))
      continue;
    QString target = SavePathOf(*group);
    if (target.isEmpty())
      continue;
    // Groups of one source, or a file of another group at the place: one file per group.
    if (written.contains(target) || !mayWriteGroupFile(target, *group)) {
      const QFileInfo info(target);
      // A group "My Tools" whose target tools.xml is taken goes to tools_My_Tools.xml. If that is
      // taken too, the group is reported and skipped rather than written over another.
      target = info.path() + QDir::separator() + info.completeBaseName() + QLatin1Char('_') +
               fileSafe(group->GetName().toQString()) + QStringLiteral(".xml");
      if (written.contains(target) || !mayWriteGroupFile(target, *group)) {
        writeLine(translated("The customization group %1 was not saved: %2 holds another group.")
                    .arg(group->GetName().toQString(), native(target)));
        continue;
      }
    }
    // Noted before the save, so a target whose save fails is not offered to another group in this
    // pass.
    written.append(target);
    if (!group->SaveXML(CVyString(target)))
      writeLine(translated("The customization file %1 could not be saved.").arg(native(target)));
  }
  for (const auto& entry : m_workspaces) {
    CVyUIWorkspaceImpl* workspace = entry.second.get();
    if (workspace->GetFileName().isEmpty())
      continue;
    if (!workspace->Save(*this))
      writeLine(
        translated("The workspace file %1 could not be saved.").arg(workspace->GetFileName().toQString()));
  }
  // A failed file is reported in the text output and does not keep the others from being saved;
  // the result stays true.
  return true;
}

void CVyUIImpl::ClearInterface()
{
  // The menus' actions point at the definitions that go now, the shown context menus too.
  ClearMenuBar();
  for (QPointer<CVyMenuImpl>& menu : m_shownMenus)
    delete menu.data();
  m_shownMenus.clear();
  m_cursorMenu = nullptr;
  // Needs the base group, so it runs before destroyGroups.
  CVyTempOverrideKey::RemoveAll(m_baseGroup, MainWindow());
  m_startUpWorkspace.reset();
  m_startUpGroup.reset();
  m_currentWorkspace = nullptr;
  m_workspaces.clear();
  destroyGroups();
}

void CVyUIImpl::destroyGroups()
{
  // The groups are moved to a local map first, so the registry and the base pointer are already
  // empty while the groups are being deleted.
  std::map<QString, CVyUIGroupImpl*> groups;
  groups.swap(m_groups);
  m_baseGroup = nullptr;
  m_baseGroupLoaded = false;
  for (auto& entry : groups) {
    // A runtime group is not deleted by the registry; it is only dropped from it, here as in
    // RemoveGroup.
    if (!entry.second->IsRuntimeGroup())
      delete entry.second;
  }
}

bool CVyUIImpl::LoadResourceFile(const CVyString& filePath, CVyUIGroup** out)
{
  // Cleared at once, so each failing return below leaves the caller with null.
  if (out)
    *out = nullptr;
  UserDataLock lock;
  CVySystemFilesImpl* files = currentSystemFiles();
  const QString main = files ? native(files->GetMenuFile().toQString()) : QString();
  // The path is tried as given, then through the program's file search, then beside the main
  // customisation file.
  QString candidate = filePath.toQString();
  if (candidate.isEmpty())
    return false;
  if (!QFileInfo(candidate).isFile()) {
    CVySystemServices* hub = GetVySystemServices();
    candidate = hub ? hub->FindFile(filePath).toQString() : QString();
  }
  if (!QFileInfo(candidate).isFile() && !main.isEmpty())
    candidate = QDir::cleanPath(QFileInfo(main).absolutePath() + QLatin1Char('/') + filePath.toQString());
  if (!QFileInfo(candidate).isFile())
    return false;

  auto group = std::make_unique<CVyUIGroupImpl>(CVyString(), filePath);
  const bool loaded = group->Load(CVyString(native(candidate)), nullptr);
  // Tested before the load result is looked at, so that a file which repeats the main group's name
  // or id gets the message. Registered under the same id, the two groups could not be told apart
  // by GetGroupImplById.
  if (m_baseGroup && (group->GetName() == m_baseGroup->GetName() || group->GetId() == m_baseGroup->GetId())) {
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    CVyMessageBox::information(
      frame ? frame->GetVyWidget() : nullptr, translated("Loading customization file"),
      translated("Partial customization file cannot be the same as the main customization file"),
      QMessageBox::Ok, QMessageBox::Ok);
    return false;
  }
  if (!loaded || !AddGroup(group.get()))
    return false;
  CVyUIGroupImpl* added = group.release();
  if (out)
    *out = added;
  return true;
}

// On success the registry holds the group; on false the caller keeps it. Names must differ by more
// than case, since GetGroupImpl ignores case, although the map key keeps the exact spelling.
bool CVyUIImpl::AddGroup(CVyUIGroupImpl* group)
{
  if (!group || GetGroupImpl(group->GetName()))
    return false;
  m_groups[group->GetName().toQString()] = group;
  // The base group lists the files of the other groups, and LoadInterface reads that list at the
  // next load. Runtime groups are left out.
  if (m_baseGroup && !group->IsBaseGroup() && !group->IsRuntimeGroup())
    m_baseGroup->AddPartialFile(group->GetFileName());
  return true;
}

bool CVyUIImpl::RemoveGroup(const CVyString& name)
{
  // Looks for the exact key, so unlike in GetGroupImpl the case of the name matters. The base
  // group cannot be removed.
  auto found = m_groups.find(name.toQString());
  if (found == m_groups.end() || found->second->IsBaseGroup())
    return false;
  CVyUIGroupImpl* group = found->second;
  // The workspaces drop the group's menus and toolbars while the group still exists; once it is
  // deleted those pointers would be invalid.
  for (auto& entry : m_workspaces) {
    for (int i = 0; i < group->GetMenus()->GetCount(); ++i)
      entry.second->GetMenus()->Remove(group->GetMenus()->GetItem(i));
    for (int i = 0; i < group->GetToolbars()->GetCount(); ++i)
      entry.second->GetToolbars()->Remove(group->GetToolbars()->GetItem(i));
  }
  if (m_startUpWorkspace) {
    for (int i = 0; i < group->GetMenus()->GetCount(); ++i)
      m_startUpWorkspace->GetMenus()->Remove(group->GetMenus()->GetItem(i));
  }
  RemoveEmptyWorkspaces();
  if (m_baseGroup)
    m_baseGroup->RemovePartialFile(group->GetFileName());
  m_groups.erase(found);
  // Shown context menus may run the group's definitions: they go with it.
  for (QPointer<CVyMenuImpl>& menu : m_shownMenus)
    delete menu.data();
  m_shownMenus.clear();
  m_cursorMenu = nullptr;
  if (!group->IsRuntimeGroup())
    delete group;
  return true;
}

CVyUIGroup* CVyUIImpl::GetGroup(const CVyString& name) { return GetGroupImpl(name); }

CVyUIGroupImpl* CVyUIImpl::GetGroupImpl(const CVyString& name) const
{
  for (const auto& entry : m_groups) {
    if (entry.second->GetName().toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0)
      return entry.second;
  }
  return nullptr;
}

CVyUIGroupImpl* CVyUIImpl::GetGroupImplById(const CVyString& id) const
{
  for (const auto& entry : m_groups) {
    if (entry.second->GetId() == id)
      return entry.second;
  }
  return nullptr;
}

CVyUIGroup* CVyUIImpl::GetBaseGroup() { return m_baseGroup; }
CVyUIGroup* CVyUIImpl::GetStartUpGroup() { return m_startUpGroup.get(); }
CVyUIWorkspace* CVyUIImpl::GetStartUpWorkspace() { return m_startUpWorkspace.get(); }
CVyUIWorkspaceCollection* CVyUIImpl::GetWorkspaceCollection() { return m_workspaceCollection.get(); }

// The caller owns the iterator. It works on a list taken now, so groups added later do not show up
// in it.
CVyUIIterator* CVyUIImpl::CreateGroupIterator(bool withStartUp)
{
  std::vector<void*> items;
  for (const auto& entry : m_groups)
    items.push_back(static_cast<CVyUIGroup*>(entry.second));
  if (withStartUp && m_startUpGroup)
    items.push_back(static_cast<CVyUIGroup*>(m_startUpGroup.get()));
  return new CVyUIListIterator(std::move(items));
}

CVyUIGroupImpl* CVyUIImpl::CreateGroup(const CVyString& name, const CVyString& fileName)
{
  return new CVyUIGroupImpl(name, fileName);
}

// The flag keeps the group out of SaveXMLFile and out of the base group's list of partial files,
// and leaves its deletion to someone other than the registry.
CVyUIGroupImpl* CVyUIImpl::CreateRuntimeGroup(const CVyString& name)
{
  auto* group = new CVyUIGroupImpl(name, CVyString());
  group->SetRuntimeGroup(true);
  return group;
}

CVyUIItemDefinition* CVyUIImpl::FindItem(const CVyString& groupName, const CVyString& id) const
{
  if (id.isEmpty())
    return nullptr;
  // Without a group name the groups are searched in the order of their keys and the first match
  // wins. The start-up group is not in this registry and is not searched.
  if (groupName.isEmpty()) {
    for (const auto& entry : m_groups) {
      if (CVyUIItemDefinition* found = entry.second->GetUIItemDefinitionsImpl()->FindItem(id))
        return found;
    }
    return nullptr;
  }
  CVyUIGroupImpl* group = GetGroupImpl(groupName);
  return group ? group->GetUIItemDefinitionsImpl()->FindItem(id) : nullptr;
}

// On true the registry owns the workspace and deletes it later; on false it still belongs to the
// caller, so a caller holding a unique_ptr releases it only after true.
bool CVyUIImpl::AddWorkspace(CVyUIWorkspaceImpl* workspace)
{
  if (!workspace || GetWorkspace(workspace->GetName()))
    return false;
  m_workspaces[workspace->GetName().toQString()].reset(workspace);
  return true;
}

bool CVyUIImpl::AddWorkspace(CVyUIWorkspace* workspace)
{
  return AddWorkspace(dynamic_cast<CVyUIWorkspaceImpl*>(workspace));
}

bool CVyUIImpl::SaveWorkspace(CVyUIWorkspace* workspace)
{
  auto found = workspace ? m_workspaces.find(workspace->GetName().toQString()) : m_workspaces.end();
  // The registered object itself is required; another workspace that merely has the same name is
  // refused.
  if (found == m_workspaces.end() || found->second.get() != workspace)
    return false;
  CVyUIWorkspaceImpl* saved = found->second.get();
  // A workspace that has no file yet gets one in the first non-empty folder of the workspace path,
  // named after it: "Draft" becomes Draft.xml. Without such a folder nothing is saved.
  if (saved->GetFileName().isEmpty()) {
    CVyProfileImpl* profile = currentProfile();
    const CVySystemFilesImpl::PathList folders =
      profile ? profile->GetSystemFilesImpl()->GetWorkspacePath() : CVySystemFilesImpl::PathList();
    auto folder = std::find_if(folders.begin(), folders.end(), [](const CVyString& f) { return !f.isEmpty(); });
    if (folder == folders.end())
      return false;
    QDir().mkpath(folder->toQString());
    saved->SetFileName(CVyString(native(QDir(folder->toQString()).filePath(saved->GetName().toQString() + ".xml"))));
  }
  UserDataLock lock;
  // The records of the palettes as they stand now: every palette, shown or hidden as it is.
  saved->GetDockableWindows()->TakeCurrentState();
  return saved->Save(*this);
}

// Returns 1 with the new name, 0 when the dialog was cancelled and -1 when there is no main window
// to show it on. The name is changed only for 1.
int CVyUIImpl::RunSaveWorkspaceDialog(CVyString& name)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow)
    return -1;
  CVyDlgNewWorkspace dialog(mainWindow);
  if (dialog.exec() != QDialog::Accepted)
    return 0;
  name = dialog.getNewWSpaceName();
  return 1;
}

bool CVyUIImpl::RemoveWorkspace(CVyUIWorkspace* workspace)
{
  auto found = workspace ? m_workspaces.find(workspace->GetName().toQString()) : m_workspaces.end();
  if (found == m_workspaces.end() || found->second.get() != workspace)
    return false;
  // The file goes too, or the workspace would be back at the next load.
  found->second->DeleteWorkspaceFile();
  if (m_currentWorkspace == workspace)
    m_currentWorkspace = nullptr;
  // This deletes the workspace, so the caller's pointer is invalid from here on. The current
  // workspace was cleared above for the same reason.
  m_workspaces.erase(found);
  return true;
}

void CVyUIImpl::RemoveEmptyWorkspaces()
{
  // Collected first: removing changes the registry.
  std::vector<CVyUIWorkspace*> empty;
  for (const auto& entry : m_workspaces) {
    if (entry.second->GetMenus()->GetCount() == 0 && entry.second->GetToolbars()->GetCount() == 0)
      empty.push_back(entry.second.get());
  }
  for (CVyUIWorkspace* workspace : empty) {
    if (workspace == m_currentWorkspace) {
      CVyUIWorkspace* replacement = GetWorkspace(CVyString(L"Drafting and Annotation"));
      // The replacement is made current while the old workspace still exists, as
      // SetCurrentWorkspace compares the two. If the empty workspace is itself the one named here,
      // or there is none of that name, no workspace is current afterwards.
      SetCurrentWorkspace(replacement == workspace ? nullptr : replacement);
    }
    RemoveWorkspace(workspace);
  }
}

CVyUIWorkspace* CVyUIImpl::GetWorkspace(const CVyString& name)
{
  // The name must match exactly, including case, unlike a group name in GetGroupImpl.
  auto found = m_workspaces.find(name.toQString());
  return found == m_workspaces.end() ? nullptr : found->second.get();
}

CVyUIIterator* CVyUIImpl::CreateWorkspaceIterator(bool withStartUp)
{
  std::vector<void*> items;
  for (const auto& entry : m_workspaces)
    items.push_back(static_cast<CVyUIWorkspace*>(entry.second.get()));
  if (withStartUp && m_startUpWorkspace)
    items.push_back(static_cast<CVyUIWorkspace*>(m_startUpWorkspace.get()));
  return new CVyUIListIterator(std::move(items));
}

CVyUIWorkspaceImpl* CVyUIImpl::CreateWorkspace(const CVyString& name, const CVyString& fileName)
{
  return new CVyUIWorkspaceImpl(name, fileName);
}

bool CVyUIImpl::SetCurrentWorkspace(CVyUIWorkspace* workspace)
{
  // Choosing a first workspace is not a change. ClearInterface sets the current one to null, so
  // the choice made during a reload does not count either, and the toolbar records survive it.
  const bool another = m_currentWorkspace && workspace != m_currentWorkspace;
  m_currentWorkspace = workspace;
  // Kept if already set, so choosing the same workspace again does not cancel an earlier request.
  m_placePalettes = m_placePalettes || another;
  CVyMainWindowImpl* mainWindow = MainWindow();
  // Another workspace brings its own toolbars: what the user did with the last one's goes.
  if (CVyToolBarsImpl* registry = another && mainWindow ? mainWindow->GetToolBarsImpl() : nullptr)
    registry->Layout(1).Records().clear();
  if (mainWindow && (mainWindow->isFullScreen() || m_cleanScreen)) {
    m_cleanScreen = false;
    mainWindow->setWindowState(mainWindow->GetPreviousFullScreenWindowState());
  }
  // Choosing null leaves the last name in the profile, so the next start still has a workspace to
  // look for.
  if (CVyProfileImpl* profile = workspace ? currentProfile() : nullptr)
    profile->SetCurrentWorkspace(workspace->GetName());
  if (CVyProfileImpl* profile = currentProfile())
    SaveToolMatrixContent(profile->GetSettingsImpl());
  return true;
}

// Only notes what is to be done and posts an event; the rebuild itself is in DoUpdate. A reload
// asked for once stays pending when a later call passes false.
void CVyUIImpl::Update(bool reload)
{
  if (reload)
    m_reloadPending = true;
  m_upToDate = false;
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow)
    return;
  // Several updates in a row are served by one rebuild.
  QCoreApplication::removePostedEvents(mainWindow, kDeferredUpdateEvent);
  QCoreApplication::postEvent(mainWindow, new QEvent(static_cast<QEvent::Type>(kDeferredUpdateEvent)));
}

void CVyUIImpl::DoUpdate()
{
  if (m_upToDate || !MainWindow())
    return;
  if (m_reloadPending) {
    // The callbacks run over a copy, so a reactor that adds or removes reactors does not disturb
    // the loops.
    const std::vector<CVyUIReactor*> reactors = m_reactors;
    for (CVyUIReactor* reactor : reactors)
      reactor->OnInterfaceAboutToReload();
    // ClearInterface deletes the groups and workspaces, so changes made in memory have to be in
    // the files before that.
    SaveInterface();
    ClearInterface();
    LoadInterface();
    for (CVyUIReactor* reactor : reactors)
      reactor->OnInterfaceReloaded();
    m_reloadPending = false;
  }
  // The menus, status bar and toolbars of the interface now current.
  UpdateMenu();
  UpdateDockMenu();
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (m_layoutState == 1 && m_currentWorkspace)
    if (auto* bar = dynamic_cast<CVyStatusBarImpl*>(mainWindow->GetStatusBar()))
      bar->SetVisible(m_currentWorkspace->GetStatusBarVisible());
  // The tool matrix as the user has it now is what the drawing interface reads back.
  if (m_layoutState == 1 && !m_cleanScreen)
    if (CVyProfileImpl* profile = currentProfile())
      SaveToolMatrixContent(profile->GetSettingsImpl());
  // Layout state 1 brings the settings of the workspace and 0 those for no document; with another
  // value neither is applied.
  if (m_layoutState == 1)
    applyWorkspaceSettings();
  else if (m_layoutState == 0)
    applyNoDocSettings();
  m_upToDate = true;
}

void CVyUIImpl::AddUIReactor(CVyUIReactor* reactor)
{
  // Null and repeated registrations are ignored, so a reactor gets one call for each event and one
  // RemoveUIReactor is enough.
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CVyUIImpl::RemoveUIReactor(CVyUIReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CVyUIImpl::SetCleanScreenState(bool clean)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  // Repeating the current state must do nothing: a second "clean" would find everything hidden
  // already and replace the lists needed for the way back with empty ones.
  if (!mainWindow || clean == m_cleanScreen)
    return;
  CVyToolBarsImpl* registry = mainWindow->GetToolBarsImpl();
  if (clean) {
    // Taken before anything is hidden, so the stored document layout is that of the normal screen.
    if (CVyMainWindowLayout* layout = vyMainWindowLayout(CVyMainWindowLayout::DocumentLayout))
      layout->getFrom(mainWindow, CVyMainWindowLayout::All, CVyMainWindowLayout::DocumentLayout);
    m_hiddenForCleanScreen.clear();
    m_toolbarsForCleanScreen.clear();
    // Where each palette is and which ones are in front, as the clean screen comes.
    m_cleanScreenDocks = std::make_shared<CVyMainWindowLayout>(CVyMainWindowLayout::DocumentLayout);
    m_cleanScreenDocks->getFrom(mainWindow, CVyMainWindowLayout::DockWidgets, CVyMainWindowLayout::DocumentLayout);
    if (registry) {
      std::vector<CVyToolBarImpl*> shown;
      for (CVyToolBarImpl* toolBar : registry->ToolBars()) {
        CVyUIToolbarItem* item = toolBar->GetUIToolBarItem();
        if (item && !item->IsInMatrixToolbar() && toolBar->GetWidget() && !toolBar->GetWidget()->isHidden()) {
          shown.push_back(toolBar);
          // Names are kept rather than pointers, so a toolbar rebuilt in the meantime is still
          // found on the way back, and one that is gone is skipped.
          m_toolbarsForCleanScreen.push_back(item->GetObjectName());
        }
      }
      registry->SetVisibleImpl(shown, false, 0, -1);
    }
    for (CVyDockWidgetImpl* frame : mainWindow->GetDockWidgetList()) {
      QWidget* widget = frame->GetVyWidget();
      // The command window stays visible. A palette that is hidden already is not recorded, or
      // leaving the clean screen would show one the user had closed.
      if (!widget || frame->GetObjectName().equalNoCase(CVyString(L"CommandWindow")) || widget->isHidden())
        continue;
      widget->hide();
      m_hiddenForCleanScreen.emplace_back(widget);
    }
    mainWindow->SetPreviousFullScreenWindowState(mainWindow->windowState());
    mainWindow->setWindowState(Qt::WindowNoState);
    mainWindow->setWindowState(Qt::WindowFullScreen);
  } else {
    // The window gets its former state first, then the palettes are shown, then the saved dock
    // layout puts them in place, and the toolbars come last.
    mainWindow->setWindowState(mainWindow->GetPreviousFullScreenWindowState());
    for (const QPointer<QWidget>& palette : m_hiddenForCleanScreen)
      if (palette)
        palette->show();
    // Each palette back in its place, the ones in front raised.
    if (m_cleanScreenDocks)
      m_cleanScreenDocks->applyTo(mainWindow, CVyMainWindowLayout::DockWidgets);
    m_cleanScreenDocks.reset();
    for (const CVyString& name : m_toolbarsForCleanScreen)
      if (CVyToolBarImpl* toolBar = registry ? registry->Find(name) : nullptr)
        registry->SetVisibleImpl({toolBar}, true, 0, -1);
    m_hiddenForCleanScreen.clear();
    m_toolbarsForCleanScreen.clear();
  }
  // Changed before UpdateMenu, so the menus are built for the new state.
  m_cleanScreen = clean;
  UpdateMenu();
}

// The text form of a QUuid includes the braces.
CVyString CVyUIImpl::CreateUniqueID() { return QUuid::createUuid().toString(); }

CVyString CVyUIImpl::ToolbarObjectName(CVyUIGroup* group, CVyUIToolbarItem* item)
{
  // A group of this program names its toolbars by its id, as the items do.
  auto* own = dynamic_cast<CVyUIGroupImpl*>(group);
  // With the id "G1" and an item UID "T7" the name is "G1_T7". A group of another implementation
  // gives its name instead of an id; without a group the result is "_T7", without an item "G1_".
  // OnLOCKUIChanged finds the Qt toolbar by this name, so both sides must build it the same way.
  CVyString name = own ? own->GetId() : (group ? group->GetName() : CVyString());
  name += L"_";
  if (item)
    name += item->GetUID();
  return name;
}

namespace
{
short currentLOCKUI()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  // Without host services nothing counts as locked.
  return host ? host->getLOCKUI() : 0;
}

QToolBar* findToolBar(QMainWindow* window, const CVyString& objectName)
{
  const QString name = objectName.toQString();
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    if (bar->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return bar;
  }
  return nullptr;
}

// Bit 1 locks docked toolbars, bit 4 floating ones; while the docked ones are locked a floating
// toolbar may not dock either.
void applyLOCKUI(QToolBar* bar, short lockui)
{
  // With the value 1 a docked toolbar cannot be moved, and a floating one can be moved but has no
  // area to dock in. With 4 only the floating ones are fixed, and with 5 both are.
  if (bar->isFloating()) {
    bar->setMovable(!(lockui & 4));
    bar->setAllowedAreas((lockui & 1) ? Qt::NoToolBarArea : Qt::AllToolBarAreas);
  } else {
    bar->setMovable(!(lockui & 1));
  }
}
} // namespace

void CVyUIImpl::OnLOCKUIChanged()
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  if (!mainWindow)
    return;
  const short lockui = currentLOCKUI();
  // The toolbars are reached through the groups' items, so a Qt toolbar that belongs to no item is
  // not touched, and an item without a Qt toolbar is skipped.
  std::unique_ptr<CVyUIIterator> groups(CreateGroupIterator());
  for (; groups && !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    CVyUIToolbarItemCollection* toolbars = group ? group->GetToolbars() : nullptr;
    // The count is read again after each item: a toolbar may change its group's collection.
    for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
      CVyUIToolbarItem* item = toolbars->GetItem(i);
      if (QToolBar* bar = item ? findToolBar(mainWindow, ToolbarObjectName(group, item)) : nullptr)
        applyLOCKUI(bar, lockui);
    }
  }
}

namespace
{
// Searches the child widgets too. This keeps a second call of CreateShortcutsForWidget from
// doubling the copies and lets a key the widget already uses win. Two shortcuts for one key in the
// same place would be ambiguous to Qt, and neither would simply fire.
bool hasShortcutFor(QWidget* widget, const QKeySequence& key)
{
  for (QShortcut* shortcut : widget->findChildren<QShortcut*>()) {
    if (shortcut->key() == key)
      return true;
  }
  return false;
}

// A shortcut on the widget for the key, named by its portable text like every runtime shortcut;
// it goes with the widget, and with the original when that goes first.
QShortcut* makeCopy(QWidget* widget, const QKeySequence& key, QObject* original)
{
  // The copy works while the focus is in the widget or one of its children. No handler is given
  // here, because the callers connect the signals themselves.
  auto* copy = new QShortcut(key, widget, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
  copy->setObjectName(key.toString(QKeySequence::PortableText));
  QObject::connect(original, &QObject::destroyed, copy, &QObject::deleteLater);
  return copy;
}
} // namespace

void CVyUIImpl::CreateShortcutsForWidget(QWidget* widget)
{
  CVyMainWindowImpl* mainWindow = MainWindow();
  // The main window already has these shortcuts, so it gets no copies.
  if (!widget || !mainWindow || widget == mainWindow)
    return;
  // The shortcut objects of the main window: the customisation's keys and the fixed function keys.
  for (QShortcut* original : mainWindow->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QKeySequence key = original->key();
    if (key.isEmpty() || hasShortcutFor(widget, key))
      continue;
    QShortcut* copy = makeCopy(widget, key, original);
    copy->setAutoRepeat(original->autoRepeat());
    // The original's own handlers run, as if it had been pressed in the main window; a disabled
    // original stays quiet here too.
    QObject::connect(copy, &QShortcut::activated, original, [original] {
      if (original->isEnabled())
        emit original->activated();
    });
    QObject::connect(copy, &QShortcut::activatedAmbiguously, original, [original] {
      if (original->isEnabled())
        emit original->activatedAmbiguously();
    });
  }
  // The keys of the main window's own actions.
  for (QAction* action : mainWindow->actions()) {
    // An action with several keys gets one copy for each. The shortcut objects were handled first,
    // so a key that both use goes to the shortcut object.
    for (const QKeySequence& key : action->shortcuts()) {
      if (key.isEmpty() || hasShortcutFor(widget, key))
        continue;
      QShortcut* copy = makeCopy(widget, key, action);
      QObject::connect(copy, &QShortcut::activated, action, [action] {
        if (action->isEnabled())
          action->trigger();
      });
    }
  }
}
