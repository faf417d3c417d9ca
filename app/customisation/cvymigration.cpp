/*
 * Ports a user's own changes from an earlier version's user data folder into the running
 * version's. PortUserChanges drives the run: the fixed profile goes first, because it yields the
 * names of the active profiles, then the other profiles, the customisation files, workspaces and
 * aliases, and last the proxy settings. Profiles, customisation files and existing workspaces go
 * through a patch file: the earlier file is compared with the baseline kept beside it, and the
 * difference is applied to the running file. Alias files get the same three-way treatment in
 * memory. A step that returns false ends the run and leaves its text in m_error, whereas trouble
 * with a single profile or the proxy files does not stop it.
 */
#include "customisation/cvymigration.h"

#include <algorithm>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvyresources.h"
#include "cvyutils.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "vysafefileqt.h"

// One set of choices shared by every instance: the version to port from and which categories to
// carry. It has to be filled before PortUserChanges runs, which reads it at the start and again
// before each optional step.
CVyMigrationSettings CVyMigration::s_vyMigSettings;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyMigration", text); }

void logLine(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// QDir::filePath returns an absolute name unchanged and would then ignore the folder, so the name
// given here has to be relative. The result has native separators.
QString join(const QString& folder, const QString& name) { return native(QDir(folder).filePath(name)); }

const QString kFixed = QStringLiteral("profile_fixed");
const QString kExtension = QStringLiteral(".xml");
const QString kProxyFile = QStringLiteral("ProxyServerConfig.xml");
// The key that the proxy password is sealed with travels with the proxy settings, or the
// password could not be read again.
const QString kProxyKeyFile = QStringLiteral("ProxyServerConfig.key");

// One name of a path, as a version folder or a profile folder must be.
bool isPlainName(const QString& name)
{
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The active profile's name as a fixed profile file keeps it; empty when unknown.
CVyString activeProfileOf(const QString& fixedFile)
{
  // Both a file that does not open and one that does not parse give an empty name, so callers
  // cannot tell these from a file without the entry.
  QFile file(fixedFile);
  QSettings::SettingsMap map;
  if (!file.open(QIODevice::ReadOnly) || !CVySettingsImpl::ReadXmlFile(file, map))
    return CVyString();
  return CVyString(map.value(QStringLiteral("variables/cprofile")).toString());
}

// Subfolders to descend into: real folders only, so that a link cannot lead the port elsewhere.
QFileInfoList subfolders(const QString& folder)
{
  return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
}

// QDir matches name filters without regard to case unless told otherwise, so "MAIN.XML" is listed
// as well. Only the folder itself is read; callers that want the levels below walk subfolders()
// themselves.
QFileInfoList xmlFiles(const QString& folder)
{
  QDir dir(folder);
  dir.setNameFilters({QStringLiteral("*.xml")});
  return dir.entryInfoList(QDir::Files, QDir::Unsorted | QDir::IgnoreCase);
}

// Reads the source whole and hands the bytes to VySafeFile. The source is opened before anything
// is written, so one that cannot be opened leaves the target as it was. The mode goes on to
// writeFile unchanged, and the reason for a failure is stored only if the caller passed a place
// for it.
bool copyFile(const QString& from, const QString& to, int mode, QString* why)
{
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    if (why)
      *why = source.errorString();
    return false;
  }
  return VySafeFile::writeFile(to, source.readAll(), why, mode);
}

// The files that take part in porting one earlier file. Only the running file lies in this
// version's folder; the two possible baselines and the temporary patch lie beside the earlier
// file.
struct Paths
{
  QString running;
  QString pristine;
  QString backup;
  QString patch;
};

// For an earlier "main.xml" this gives "main.xml" in the running folder, and "main.original",
// "main.bak" and "main.patch" in the earlier one. Only the last suffix is replaced, so "a.b.xml"
// is paired with "a.b.original". Nothing is checked here: callers test which of the files exist.
Paths pathsFor(const QFileInfo& earlier, const QString& earlierFolder, const QString& runningFolder)
{
  const QString base = earlier.completeBaseName();
  return {join(runningFolder, earlier.fileName()), join(earlierFolder, base + QStringLiteral(".original")),
          join(earlierFolder, base + QStringLiteral(".bak")), join(earlierFolder, base + QStringLiteral(".patch"))};
}
} // namespace

// The manager may be null. PortProfileChanges tests for that before asking it for the user
// version, and then goes on without the profiles backup.
CVyMigration::CVyMigration(CVyProfileManagerImpl* manager) : m_manager(manager) {}

bool CVyMigration::splitVersion(const CVyString& version, int& major, int& minor, int& build)
{
  return VyVersion::Split(version, major, minor, build);
}

long long CVyMigration::versionAbsoluteValue(int major, int minor, int build)
{
  return VyVersion::AbsoluteValue(major, minor, build);
}

// Finds the name shown for a version: first from the release labels in the resources, and failing
// that, one built from the numbers. The label search relies on the entries being in ascending
// order, since it stops at the first whose version is equal or higher. Entries without exactly two
// parts, or whose version does not split, are passed over.
CVyString CVyMigration::DisplayName(int major, int minor, int build)
{
  const CVyResources* resources = GetVyResources();
  const long long value = versionAbsoluteValue(major, minor, build);
  if (resources) {
    // Labels are "label;version" in order; the first that is not older than the version names it.
    const QStringList labels = resources->GetReleaseLabels().toQString().split(QLatin1Char(','));
    for (const QString& entry : labels) {
      const QStringList parts = entry.split(QLatin1Char(';'));
      int a = 0;
      int b = 0;
      int c = 0;
      if (parts.size() == 2 && splitVersion(CVyString(parts[1]), a, b, c) && versionAbsoluteValue(a, b, c) >= value)
        return CVyString(resources->GetProductName().toQString() + QStringLiteral(" %1").arg(parts[0]));
    }
  }
  // Without a matching label the name is made from the numbers: 24 and 2 give the product folder
  // name followed by "2024.5", 24 and 1 give "2024.0". A major number of 2000 or more is taken as
  // the year itself.
  const int year = major <= 1999 ? major + 2000 : major;
  const int half = minor > 1 ? 5 : 0;
  const QString folder = resources ? resources->GetProductFolderName().toQString() : QString();
  return CVyString(folder + QStringLiteral(" %1.%2").arg(year).arg(half));
}

// A version can be ported from only if its Profiles folder holds "profile_fixed_copy.xml". That is
// the baseline PortFixedProfileChanges compares with, and without it the user's changes could not
// be told from the defaults.
bool CVyMigration::IsPortingSupported(const CVyString& version) const
{
  const QString profiles = CVyProfileManagerImpl::GetUserDataPath(version, CVyString(L"Profiles")).toQString();
  if (profiles.isEmpty())
    return false;
  return QFileInfo::exists(join(profiles, kFixed + QStringLiteral("_copy") + kExtension));
}

// Appends the versions that can be ported from, oldest first, to whatever the list already holds.
// The result does not simply mean that the list has entries: it is false as well when the running
// version's own folder qualifies, although older versions may have been appended by then. The
// running version comes from "version.xml" in the default files folder, and without a readable one
// nothing is offered.
bool CVyMigration::GetCurrentUserVersions(QList<CVyMigrationVersion>& versions, CVyString& currentVersion)
{
  currentVersion = CVyString();
  QFile file(QDir(CVyProfileManagerImpl::DefaultFilesFolder()).filePath(QStringLiteral("version.xml")));
  QSettings::SettingsMap map;
  if (file.open(QIODevice::ReadOnly) && CVySettingsImpl::ReadXmlFile(file, map)) {
    // The key is compared without regard to case, so the entry is looked for by walking the map
    // rather than by a direct lookup.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      if (it.key().compare(QLatin1String("Product/version"), Qt::CaseInsensitive) == 0)
        currentVersion = CVyString(it.value().toString());
    }
  }
  int major = 0;
  int minor = 0;
  int build = 0;
  if (!splitVersion(currentVersion, major, minor, build))
    return false;
  const long long running = versionAbsoluteValue(major, minor, build);
  const QString root = CVyProfileManagerImpl::UserDataRoot();
  if (root.isEmpty() || !QFileInfo(root).isDir())
    return false;

  // The patterns only ask that each part begin with a digit, so a folder that matches need not
  // have a name that splits into a version. The sort and the loop below both allow for that.
  QStringList names = QDir(root).entryList(
    {QStringLiteral("[0123456789]*.[0123456789]*.[0123456789]*"),
     QStringLiteral("[0123456789]*.[0123456789]*.[0123456789]*.[0123456789]*")},
    QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
  names.removeDuplicates();
  // By version value, so that 10.0.1 comes after 9.0.1; names that are no version last, by name.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    int a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0, b3 = 0;
    const bool va = splitVersion(CVyString(a), a1, a2, a3);
    const bool vb = splitVersion(CVyString(b), b1, b2, b3);
    if (va != vb)
      return va;
    if (va) {
      const long long x = versionAbsoluteValue(a1, a2, a3);
      const long long y = versionAbsoluteValue(b1, b2, b3);
      if (x != y)
        return x < y;
    }
    // Names of equal value, and names that are no version, are ordered as text, which gives
    // std::sort a definite order for every pair of different names.
    return a < b;
  });

  // Set when a folder with the running version's own value already has the porting baseline; the
  // method then returns false.
  bool ownQualifies = false;
  bool appended = false;
  for (const QString& name : names) {
    if (name.isEmpty() || !IsPortingSupported(CVyString(name)))
      continue;
    int a = 0;
    int b = 0;
    int c = 0;
    if (splitVersion(CVyString(name), a, b, c)) {
      const long long value = versionAbsoluteValue(a, b, c);
      if (value == running)
        ownQualifies = true;
      // The running version itself and newer ones are not offered: porting goes forward only.
      if (value >= running)
        continue;
      versions.append(CVyMigrationVersion(DisplayName(a, b, c), CVyString(name)));
    } else {
      // A qualifying folder whose name does not split cannot be compared with the running version.
      // It is offered with an empty display name, and counts as an entry.
      versions.append(CVyMigrationVersion(CVyString(), CVyString(name)));
    }
    appended = true;
  }
  return appended && !ownQualifies;
}

// ---- The porting run ----

QString CVyMigration::runningUserData() const
{
  // The folder this version's support paths are built on, which is where it reads them.
  const QString folder = CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, false).toQString();
  if (!folder.isEmpty())
    return QDir::cleanPath(folder);
  return CVyProfileManagerImpl::GetUserDataPath(m_currentVersion, CVyString()).toQString();
}

// Runs the whole port for the version chosen in s_vyMigSettings. With no earlier version chosen
// there is nothing to do, which counts as success; an empty running version is a failure without
// an error text. Steps done before a failure are not undone, so a false result can leave the
// running folder partly ported.
bool CVyMigration::PortUserChanges(const CVyString& currentVersion)
{
  m_previousVersion = s_vyMigSettings.GetMigrationVersion().GetVersionNumber();
  m_currentVersion = currentVersion;
  if (m_previousVersion.isEmpty())
    return true;
  if (m_currentVersion.isEmpty())
    return false;
  // Both versions become a folder name within a path, so separators, "." and ".." are refused
  // before any path is built from them.
  if (!isPlainName(m_previousVersion.toQString()) || !isPlainName(m_currentVersion.toQString())) {
    m_error = CVyString(tr("No such version: %1").arg(m_previousVersion.toQString()));
    return false;
  }
  // This version's folders, with their installed default files, so that there is something to
  // port the user's changes into.
  {
    CVySystemFilesImpl files;
    files.BuildPaths();
  }
  CVyString previousActive;
  CVyString currentActive;
  if (!PortFixedProfileChanges(previousActive, currentActive))
    return false;
  // Has no result to test: a profile that cannot be carried is logged and noted in m_profilesLeft,
  // and the other categories still run.
  PortProfileChanges(previousActive, currentActive);

  const auto earlier = [this](const wchar_t* name) {
    return CVyProfileManagerImpl::GetUserDataPath(m_previousVersion, CVyString(name));
  };
  // The target goes through runningUserData rather than GetUserDataPath, so that the ported files
  // land in the folder this version's support paths are built on.
  const auto running = [this](const wchar_t* name) { return CVyString(join(runningUserData(), QString::fromWCharArray(name))); };
  if (s_vyMigSettings.GetUserInterface()) {
    if (!PortUIChanges(earlier(L"UI"), running(L"UI")))
      return false;
    if (!PortWorkspaceChanges(earlier(L"Workspace"), running(L"Workspace")))
      return false;
  }
  if (s_vyMigSettings.GetAliasFileLocation()) {
    if (!PortAliasChanges(earlier(L"Alias"), running(L"Alias")))
      return false;
  }
  PortProxyServerConfigChanges();
  return true;
}

// Ports the profile_fixed file and returns the active profile names of both versions, which
// PortProfileChanges needs to pick and match folders. A missing earlier file is an error here, not
// an empty port.
bool CVyMigration::PortFixedProfileChanges(CVyString& previousActive, CVyString& currentActive)
{
  const QString previousFolder =
    CVyProfileManagerImpl::GetUserDataPath(m_previousVersion, CVyString(L"Profiles")).toQString();
  const QString currentFolder =
    CVyProfileManagerImpl::GetUserDataPath(m_currentVersion, CVyString(L"Profiles")).toQString();
  const QString previousFixed = join(previousFolder, kFixed + kExtension);
  if (previousFolder.isEmpty() || !QFileInfo::exists(previousFixed)) {
    m_error = CVyString(tr("Profile: File not found\nLocation: %1").arg(previousFixed));
    return false;
  }
  QDir().mkpath(currentFolder);
  const QString currentFixed = join(currentFolder, kFixed + kExtension);
  // Both names are read before the patch is applied, because the patch changes the very file that
  // the running name comes from.
  previousActive = activeProfileOf(previousFixed);
  currentActive = activeProfileOf(currentFixed);

  // Versions up to 11.0 named their first profile "<<unnamed profile>>" whatever it was called.
  int major = 0;
  int minor = 0;
  int build = 0;
  if (splitVersion(m_previousVersion, major, minor, build) &&
      versionAbsoluteValue(major, minor, build) <= 11009999LL) {
    // Angle brackets are replaced to get the folder form of a profile name: "<<unnamed profile>>"
    // becomes "__unnamed profile__". Say the running profile is "Main" and both versions have a
    // folder "Main", while the earlier file says "<<unnamed profile>>": the earlier active profile
    // is then taken to be "Main", and PortProfileChanges looks for that folder. If one of the
    // folders is missing, the stored name stands.
    QString name = currentActive.toQString();
    name.replace(QStringLiteral("<<"), QStringLiteral("__")).replace(QStringLiteral(">>"), QStringLiteral("__"));
    const CVyString unnamed(L"<<unnamed profile>>");
    if (isPlainName(name) && QFileInfo::exists(join(previousFolder, name)) &&
        QFileInfo::exists(join(currentFolder, name)) && previousActive == unnamed && currentActive != unnamed)
      previousActive = currentActive;
  }

  // The fixed profile is carried whole, whatever the categories.
  const QString patch = join(previousFolder, QStringLiteral("patch.xml"));
  CVyProfileImpl earlier(CVyString(previousFixed), true);
  // The null settings pointer goes where PortProfileChanges passes the chosen categories.
  if (!earlier.CreatePatch(CVyString(join(previousFolder, kFixed + QStringLiteral("_copy") + kExtension)),
                           CVyString(patch), nullptr)) {
    // A damaged shared profile would port the profiles under the wrong name: reported, not skipped.
    m_error = CVyString(tr("Profile: Xml Error\nLocation: %1").arg(previousFixed));
    return false;
  }
  CVyProfileImpl current(CVyString(currentFixed), true);
  const bool applied = current.ApplyPatch(CVyString(patch));
  // The patch file is only a carrier between the two profiles, so it goes whether or not it could
  // be applied.
  QFile::remove(patch);
  if (!applied) {
    m_error = CVyString(tr("Profile: Xml Error\nLocation: %1").arg(currentFixed));
    return false;
  }
  return true;
}

// Ports the profile folders one by one: just the earlier version's active one, or all of them if
// the settings say so. A profile that cannot be compared or patched is logged, its folder name is
// kept in m_profilesLeft, and the loop goes on to the next. The list is cleared first, so it
// describes the latest run only.
void CVyMigration::PortProfileChanges(const CVyString& previousActive, const CVyString& currentActive)
{
  const QString previousFolder =
    CVyProfileManagerImpl::GetUserDataPath(m_previousVersion, CVyString(L"Profiles")).toQString();
  const QString currentFolder =
    CVyProfileManagerImpl::GetUserDataPath(m_currentVersion, CVyString(L"Profiles")).toQString();
  const CVyString previousFile = CVyProfileManagerImpl::GetFileName(previousActive);
  const CVyString currentFile = CVyProfileManagerImpl::GetFileName(currentActive);
  const bool all = s_vyMigSettings.GetAllProfiles();
  m_profilesLeft.clear();
  for (const QFileInfo& entry : subfolders(previousFolder)) {
    const CVyString base(entry.fileName());
    if (!(base == previousFile) && !all)
      continue;
    // A folder that could not be a profile's is no profile to carry.
    const CVyString key = CVyProfileManagerImpl::GetFileName(base);
    if (!CVyProfileManagerImpl::IsValidProfileName(key)) {
      logLine(QStringLiteral("Migration: the folder %1 is no profile and is left.").arg(entry.filePath()));
      continue;
    }
    const QString targetFolder = join(currentFolder, key.toQString());
    if (!QFileInfo(targetFolder).isDir() && !QDir().mkpath(targetFolder))
      continue;
    const QString target = join(targetFolder, QStringLiteral("profile") + kExtension);
    // A profile other than the running active one may have no files in this version yet. Its
    // folder is first given the installed defaults of the active profile, so that the patch below
    // has a profile file to work on.
    if (!(currentActive == base)) {
      const QString defaults = QDir::cleanPath(CVyProfileManagerImpl::DefaultFilesFolder() +
                                               QStringLiteral("/Profiles/") + currentFile.toQString());
      // The name check also covers an empty name, for which the path above would be the Profiles
      // folder itself and its whole content would be copied into one profile.
      if (isPlainName(currentFile.toQString()) && QFileInfo(defaults).isDir())
        CVySystemFilesImpl::CopyFiles(defaults, targetFolder);
      if (m_manager)
        CVyProfileManagerImpl::CreateProfilesBackup(
          CVyProfileManagerImpl::GetUserDataPath(m_manager->GetUserVersion(), CVyString(L"Profiles")));
    }
    // All profiles use this one patch path in turn, so each pass removes the file before the next
    // begins; a leftover could otherwise be mistaken for the next profile's changes.
    const QString patch = join(previousFolder, QStringLiteral("patch.xml"));
    CVyProfileImpl earlier(CVyString(join(entry.filePath(), QStringLiteral("profile") + kExtension)), false);
    if (!earlier.CreatePatch(CVyString(join(entry.filePath(), QStringLiteral("profile_copy") + kExtension)),
                             CVyString(patch), &s_vyMigSettings)) {
      logLine(QStringLiteral("Migration: the profile %1 was not carried over.").arg(entry.filePath()));
      m_profilesLeft.append(entry.fileName());
      QFile::remove(patch);
      continue;
    }
    CVyProfileImpl current(CVyString(target), false);
    if (!current.ApplyPatch(CVyString(patch))) {
      logLine(QStringLiteral("Migration: the profile %1 was not patched.").arg(target));
      m_profilesLeft.append(entry.fileName());
    }
    QFile::remove(patch);
  }
}

// ---- Customisation, workspaces, aliases and proxy settings ----

bool CVyMigration::PortUIChanges(const CVyString& earlierFolder, const CVyString& runningFolder)
{
  const QString earlier = earlierFolder.toQString();
  const QString running = runningFolder.toQString();
  if (earlier.isEmpty() || running.isEmpty())
    return true;
  // canonicalFilePath gives an empty string for a folder that does not exist; the subfolders are
  // then skipped.
  const QString runningCanonical = QFileInfo(running).canonicalFilePath();
  for (const QFileInfo& sub : subfolders(earlier)) {
    const QString name = sub.completeBaseName();
    if (name.isEmpty() || runningCanonical.isEmpty())
      continue;
    const QString target = join(runningCanonical, name);
    // Only subfolders that the running version has too are entered. None are created here.
    if (QFileInfo(target).isDir() && !PortUIChanges(CVyString(sub.canonicalFilePath()), CVyString(target)))
      return false;
  }
  for (const QFileInfo& file : xmlFiles(earlier)) {
    const Paths p = pathsFor(file, earlier, running);
    // The ".original" file is preferred as the baseline and the ".bak" file is second choice. A
    // file that this version does not have, or that has no baseline, is skipped without an error.
    QString base;
    if (QFileInfo::exists(p.running) && QFileInfo::exists(p.pristine))
      base = p.pristine;
    else if (QFileInfo::exists(p.running) && QFileInfo::exists(p.backup))
      base = p.backup;
    else
      continue;
    if (!PortUIGroup(base, native(file.absoluteFilePath()), p.running, p.patch))
      return false;
  }
  return true;
}

// Compares the earlier group with its baseline, writes the difference to the patch file, applies
// that to the running group and saves it over the running file. The running file is not written
// until the end, so a failure to load or compare leaves it as it was.
bool CVyMigration::PortUIGroup(const QString& base, const QString& earlier, const QString& running,
                               const QString& patch)
{
  const auto fail = [this](const QString& path) {
    m_error = CVyString(tr("UI: Xml Error\nLocation: %1").arg(path));
    return false;
  };
  {
    CVyUIGroupImpl earlierGroup;
    if (!earlierGroup.LoadXML(CVyString(earlier), false))
      return fail(earlier);
    CVyUIGroupImpl baseGroup;
    if (!baseGroup.LoadXML(CVyString(base), false))
      return fail(base);
    if (!earlierGroup.CreatePatchFile(baseGroup, CVyString(patch))) {
      m_error = CVyString(tr("UI: Xml Error\nLocation: %1").arg(patch));
      return false;
    }
  }
  // The earlier and baseline groups went out of scope with the block above, so neither exists
  // while the running group is loaded and patched.
  CVyUIGroupImpl runningGroup;
  if (!runningGroup.LoadXML(CVyString(running), false)) {
    QFile::remove(patch);
    return fail(running);
  }
  runningGroup.ApplyPatchFile(CVyString(patch));
  const bool saved = runningGroup.SaveXML(CVyString(running));
  QFile::remove(patch);
  if (!saved) {
    m_error = CVyString(tr("UI: Xml Error\nLocation: %1").arg(running));
    return false;
  }
  return true;
}

// Like PortUIChanges, but for a single folder level, and a workspace file that this version lacks
// is copied whole instead of skipped: it holds nothing of this version to merge with.
bool CVyMigration::PortWorkspaceChanges(const CVyString& earlierFolder, const CVyString& runningFolder)
{
  const QString earlier = earlierFolder.toQString();
  const QString running = runningFolder.toQString();
  if (earlier.isEmpty() || running.isEmpty())
    return true;
  for (const QFileInfo& file : xmlFiles(earlier)) {
    const Paths p = pathsFor(file, earlier, running);
    if (!QFileInfo::exists(p.running)) {
      // The running folder itself may not exist yet. If it cannot be made, the copy below fails
      // and reports it.
      QDir().mkpath(running);
      QString why;
      if (!copyFile(file.absoluteFilePath(), p.running, -1, &why)) {
        m_error = CVyString(tr("Workspace: Xml Error\nLocation: %1").arg(p.running));
        logLine(QStringLiteral("Migration: %1 was not copied: %2").arg(p.running, why));
        return false;
      }
      // Write permission for the owner is added to whatever the copy has, so that a workspace
      // copied as read-only can still be saved later.
      QFile::setPermissions(p.running, QFile::permissions(p.running) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
      continue;
    }
    // From here on the file exists in both versions, and a patch needs a baseline. Without one the
    // running file is kept unchanged.
    QString base;
    if (QFileInfo::exists(p.pristine))
      base = p.pristine;
    else if (QFileInfo::exists(p.backup))
      base = p.backup;
    else
      continue;
    if (!PortUIWorkspace(base, native(file.absoluteFilePath()), p.running, p.patch))
      return false;
  }
  return true;
}

// Takes the same course as PortUIGroup with workspace objects, which start with empty strings and
// get their content from LoadXML. The patch file is removed on each way out once it has been
// written successfully.
bool CVyMigration::PortUIWorkspace(const QString& base, const QString& earlier, const QString& running,
                                   const QString& patch)
{
  const auto fail = [this](const QString& path) {
    m_error = CVyString(tr("Workspace: Xml Error\nLocation: %1").arg(path));
    return false;
  };
  {
    CVyUIWorkspaceImpl earlierWorkspace{CVyString(), CVyString()};
    if (!earlierWorkspace.LoadXML(earlier, false))
      return fail(earlier);
    CVyUIWorkspaceImpl baseWorkspace{CVyString(), CVyString()};
    if (!baseWorkspace.LoadXML(base, false))
      return fail(base);
    if (!earlierWorkspace.CreatePatchFile(baseWorkspace, patch))
      return fail(patch);
  }
  CVyUIWorkspaceImpl runningWorkspace{CVyString(), CVyString()};
  if (!runningWorkspace.LoadXML(running, false)) {
    QFile::remove(patch);
    return fail(running);
  }
  runningWorkspace.ApplyPatchFile(patch);
  const bool saved = runningWorkspace.SaveXML(running);
  QFile::remove(patch);
  if (!saved)
    return fail(running);
  return true;
}

// Walks the folders as PortUIChanges does, but only a failing file of the folder at hand makes it
// return false. Since a subfolder's result is dropped, m_error can hold a text even though
// PortUserChanges returns true.
bool CVyMigration::PortAliasChanges(const CVyString& earlierFolder, const CVyString& runningFolder)
{
  const QString earlier = earlierFolder.toQString();
  const QString running = runningFolder.toQString();
  if (earlier.isEmpty() || running.isEmpty())
    return true;
  const QString runningCanonical = QFileInfo(running).canonicalFilePath();
  for (const QFileInfo& sub : subfolders(earlier)) {
    const QString name = sub.completeBaseName();
    if (name.isEmpty() || runningCanonical.isEmpty())
      continue;
    const QString target = join(runningCanonical, name);
    // A subfolder that fails leaves its error text, but not the step.
    if (QFileInfo(target).isDir())
      PortAliasChanges(CVyString(sub.canonicalFilePath()), CVyString(target));
  }
  for (const QFileInfo& file : xmlFiles(earlier)) {
    const Paths p = pathsFor(file, earlier, running);
    // The ".bak" file is tried before the ".original" one, the reverse of the order used for
    // customisation files and workspaces.
    QString base;
    if (QFileInfo::exists(p.running) && QFileInfo::exists(p.backup))
      base = p.backup;
    else if (QFileInfo::exists(p.running) && QFileInfo::exists(p.pristine))
      base = p.pristine;
    else
      continue;
    if (!PatchAliasFile(p.running, native(file.absoluteFilePath()), base))
      return false;
  }
  return true;
}

// Merges the three alias tables in memory and writes the running file anew. Say the baseline has L
// for LINE and the earlier file has L for LAYER: L becomes LAYER in the running file. Had the
// earlier file kept LINE, the running version's own entry for L would stand, even if it differs
// from LINE.
bool CVyMigration::PatchAliasFile(const QString& running, const QString& earlier, const QString& base)
{
  CVyProfileImpl::AliasTable earlierMap;
  CVyProfileImpl::AliasTable baseMap;
  CVyProfileImpl::AliasTable runningMap;
  // All three files must load before anything is changed. The first that does not is named in the
  // error text and the running file stays untouched.
  for (const auto& [path, map] : {std::pair<const QString&, CVyProfileImpl::AliasTable*>{earlier, &earlierMap},
                                  {base, &baseMap},
                                  {running, &runningMap}}) {
    if (!CVyProfileImpl::LoadAliasFile(CVyString(path), *map)) {
      m_error = CVyString(tr("Alias: Xml Error\nLocation: %1").arg(path));
      return false;
    }
  }
  // What the user added, or gave another command, in the earlier version wins over this
  // version's defaults; what the user removed stays, as this version may rely on it.
  for (const auto& [alias, command] : earlierMap) {
    // An alias missing from the baseline was added by the user; one with another command was
    // changed. Either is taken over, and an unchanged one leaves this version's entry alone.
    const auto known = baseMap.find(alias);
    if (known == baseMap.end() || !(known->second == command))
      runningMap[alias] = command;
  }

  // The document is built from the merged table alone, so the written file holds just one record
  // for each alias with its command.
  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("aliases"));
  document.appendChild(root);
  for (const auto& [alias, command] : runningMap) {
    QDomElement record = document.createElement(QStringLiteral("record"));
    record.setAttribute(QStringLiteral("alias"), alias.toQString());
    record.setAttribute(QStringLiteral("command"), command.toQString());
    root.appendChild(record);
  }
  // UTF-8, the XML reader's default, and no declaration.
  const QByteArray bytes = document.toByteArray(4);
  QString why;
  if (!VySafeFile::writeFile(running, bytes, &why)) {
    m_error = CVyString(tr("Alias: Xml Error\nLocation: %1").arg(running));
    logLine(QStringLiteral("Migration: %1 was not written: %2").arg(running, why));
    return false;
  }
  return true;
}

// Runs whatever categories were chosen. Failures are only logged, so they do not turn the port
// into an error.
void CVyMigration::PortProxyServerConfigChanges()
{
  const QString runningFolder = runningUserData();
  const QString earlierFolder = CVyProfileManagerImpl::GetUserDataPath(m_previousVersion, CVyString()).toQString();
  if (runningFolder.isEmpty() || earlierFolder.isEmpty() || !QDir().mkpath(runningFolder))
    return;
  const QString earlier = join(earlierFolder, kProxyFile);
  // Without earlier proxy settings this version's own are kept rather than lost.
  if (!QFileInfo(earlier).isFile())
    return;
  QString why;
  // Mode 0600 limits reading and writing to the owner, for the settings as for the key below. The
  // key is copied only after the settings have arrived.
  if (!copyFile(earlier, join(runningFolder, kProxyFile), 0600, &why)) {
    logLine(QStringLiteral("Migration: the proxy settings were not carried over: %1").arg(why));
    return;
  }
  const QString key = join(earlierFolder, kProxyKeyFile);
  // Having no key file is no error: the settings are then carried alone.
  if (QFileInfo(key).isFile() && !copyFile(key, join(runningFolder, kProxyKeyFile), 0600, &why))
    logLine(QStringLiteral("Migration: the proxy key was not carried over: %1").arg(why));
}
