// Settings files that change a profile from outside its own load and save: installers' override
// files merged into the store, and the migration's patches measured against a backup copy.
#include "preferences/cvyprofileimpl.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "cvylogging.h"
#include "cvyplotsettingsbase.h"
#include "preferences/cvymigrationsettings.h"
#include "preferences/cvysettingsimpl.h"
#include "vysafefileqt.h"

namespace
{
// A patch key is one of these prefixes followed by a settings key, such as
// "changed/files/temp_path". ApplyPatch cuts them off by length, 8 or 6 characters, so text and
// numbers must change together.
const QString kChanged = QStringLiteral("changed/");
const QString kAdded = QStringLiteral("added/");
const QString kRemoved = QStringLiteral("removed/");
const QString kMatrixToolbars = QStringLiteral("preferences_matrixtoolbar/toolbars");
const QString kMatrixToolbarsPrefix = QStringLiteral("preferences_matrixtoolbar/toolbars/");
const QString kWorkspaceKey = QStringLiteral("current workspace/workspace name");
const QString kSupportPaths = QStringLiteral("files/support_paths");
const QString kHelpFile = QStringLiteral("files/help_file");

void logLine(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }

// The settings keys whose values are lists of folders; an override puts its folders first.
bool isPathKey(const QString& name)
{
  static const QSet<QString> names = {
    QStringLiteral("support_paths"),     QStringLiteral("workspace_path"),
    QStringLiteral("drivers_path"),      QStringLiteral("drawings_paths"),
    QStringLiteral("menus_paths"),       QStringLiteral("printer_config_path"),
    QStringLiteral("printer_desc_path"), QStringLiteral("color_book_path"),
    QStringLiteral("tool_palette_path"), QStringLiteral("texture_map_path"),
    QStringLiteral("fonts_paths"),       QStringLiteral("printer_style_sheet_path")};
  return names.contains(name);
}

// A settings file into a flat map. A missing file reads as empty; one that exists but cannot be
// read or parsed is a failure, so that nothing is measured against, or written over, a file
// whose content is unknown.
bool readSettingsFile(const QString& path, QSettings::SettingsMap& map, bool missingIsEmpty)
{
  map.clear();
  // An empty path fails even when missingIsEmpty is set, so a store without a file name is not
  // mistaken for an empty profile.
  if (path.isEmpty())
    return false;
  QFile file(path);
  if (!file.exists())
    return missingIsEmpty;
  if (!file.open(QIODevice::ReadOnly)) {
    logLine(QStringLiteral("Profile: %1 could not be read: %2").arg(path, file.errorString()));
    return false;
  }
  if (!CVySettingsImpl::ReadXmlFile(file, map)) {
    logLine(QStringLiteral("Profile: %1 is no settings file.").arg(path));
    map.clear();
    return false;
  }
  return true;
}

// Builds the whole XML in memory before the target path is touched, so settings that cannot be
// turned into XML leave an existing file as it was.
bool writeSettingsFile(const QString& path, const QSettings::SettingsMap& map)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !CVySettingsImpl::WriteXmlFile(buffer, map))
    return false;
  buffer.close();
  QString why;
  if (!VySafeFile::writeFile(path, bytes, &why)) {
    logLine(QStringLiteral("Profile: %1 was not written: %2").arg(path, why));
    return false;
  }
  return true;
}

// Files the keys of one migration choice under include when it is on and under exclude when it is
// off. CreatePatch consults exclude when everything is carried and include when only chosen
// categories are.
void addCategory(QSet<QString>& include, QSet<QString>& exclude, bool on, std::initializer_list<const char*> keys)
{
  for (const char* key : keys)
    (on ? include : exclude).insert(QString::fromLatin1(key));
}

// Removes one trailing separator, for comparing folders only.
QString withoutTrailingSeparator(QString folder)
{
  if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
    folder.chop(1);
  return folder;
}
} // namespace

// Writes the entries of an override file into the store. A missing file is a failure here, and no
// entry is written before the whole file has been parsed.
bool CVyProfileImpl::Apply3PPatch(const CVyString& path)
{
  if (!m_settings)
    return false;
  QSettings::SettingsMap overrides;
  if (!readSettingsFile(path.toQString(), overrides, false))
    return false;
  for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
    const QStringList parts = it.key().split(QLatin1Char('/'));
    // A key must be exactly group and name: "files/fonts_paths" has 2 parts and is taken, while a
    // deeper key such as "a/b/c" is passed over.
    if (parts.size() != 2)
      continue;
    const CVyString group(parts[0]);
    const CVyString name(parts[1]);
    QVariant value = it.value();
    if (value.type() == QVariant::String && isPathKey(parts[1])) {
      const QString current = m_settings->Read<QString>(group, name);
      if (!current.isEmpty()) {
        // An override of "X;Y" over a current "Y;Z" gives "X;Y;Z": only Z is appended. Applying
        // the same file again finds X and Y present and changes nothing.
        QString merged = value.toString();
        const QStringList ours = merged.split(QLatin1Char(';'));
        for (const QString& folder : current.split(QLatin1Char(';'))) {
          if (!ours.contains(folder))
            merged += QLatin1Char(';') + folder;
        }
        value = merged;
      }
    }
    m_settings->Write<QVariant>(group, name, value);
  }
  return true;
}

// Besides exact matches this knows matrix toolbar entries, unless toplevelmode is nonzero. A
// toolbar's visible flag then counts as found in any set that is not empty, even if its toolbar is
// not listed.
bool CVyProfileImpl::FindKey(const CVyString& key, const QSet<QString>& keys)
{
  if (keys.isEmpty())
    return false;
  const QString text = key.toQString();
  if (text.startsWith(kMatrixToolbarsPrefix)) {
    const bool topLevel = m_settings && m_settings->HasKey(CVyString(L"preferences_system"), CVyString(L"toplevelmode")) &&
                          m_settings->Read<int>(CVyString(L"preferences_system"), CVyString(L"toplevelmode")) != 0;
    if (!topLevel) {
      if (text.endsWith(QStringLiteral("/visible")))
        return true;
      // Cuts a key back to its toolbar: for ".../toolbars/Draw/x" it finds the slash after "Draw"
      // and looks up ".../toolbars/Draw", the form in which CreatePatch lists hidden toolbars.
      const int slash = text.indexOf(QLatin1Char('/'), kMatrixToolbarsPrefix.size());
      if (slash >= 0 && keys.contains(text.left(slash)))
        return true;
    }
  }
  return keys.contains(text);
}

// Writes a patch from this profile's settings file and the base copy, filtered by the migration's
// choices. A null migration carries everything except what the matrix toolbar rules leave out.
bool CVyProfileImpl::CreatePatch(const CVyString& basePath, const CVyString& patchPath,
                                 const CVyMigrationSettings* migration)
{
  if (!m_settings)
    return false;
  QSettings::SettingsMap own;
  QSettings::SettingsMap base;
  // A missing file counts as empty, so without a base copy the carried entries all become
  // "added/". An unreadable one stops here, before the patch file is touched.
  if (!readSettingsFile(m_settings->GetFileName(), own, true) || !readSettingsFile(basePath.toQString(), base, true))
    return false;

  QSet<QString> include;
  QSet<QString> exclude;
  if (migration) {
    const bool printConfigurations =
      CVyPlotSettingsBase::defaultStorageType() == CVyPlotSettingsBase::kStoragePrintConfigurations;
    addCategory(include, exclude, migration->GetDrawingSupportFolders(),
                {"files/drawings_paths", "files/template_dwg_path", "files/xref_path", "files/font_file_map",
                 "files/wblock_path", "files/linetypes_path", "files/multiline_style_path",
                 "files/color_book_path"});
    addCategory(include, exclude,
                printConfigurations ? migration->GetDrawingSupportFolders() : migration->GetPrintSettings(),
                {"files/print_settings_path"});
    addCategory(include, exclude, migration->GetSystemFolders(),
                {"files/custom_dictionary", "files/fonts_paths", "files/help_file", "files/log_file_path",
                 "files/alt_tablet_menu_file", "files/custom_icon_path", "files/default_internet_url",
                 "files/drivers_path", "files/smartnew_template_file", "files/temp_path",
                 "files/texture_map_path", "files/tool_palette_path"});
    addCategory(include, exclude, migration->GetPrintStyles(),
                {"files/page_setup_overrides_template_path", "files/plot_log_file_path",
                 "files/plot_style_tables_path", "files/post_script_prolog_file", "files/print_file",
                 "files/print_spool_executable", "files/print_spooler_path", "files/printer_config_path",
                 "files/printer_desc_path", "files/printer_style_sheet_path", "files/support_paths"});
    addCategory(include, exclude, migration->GetUserInterface(), {"current workspace/workspace name"});
    // These two lists depend on no choice. The cip keys are forced into include, which matters
    // when only chosen categories are carried; the next list is forced into exclude, which matters
    // when everything is.
    addCategory(include, exclude, true, {"cip/cipbuilds", "cip/cipconfirm", "cip/cipguid"});
    addCategory(include, exclude, false,
                {"files/alias_path", "files/menus_paths", "files/enterprise_menu_file", "files/menu_file",
                 "files/workspace_path", "files/vsta_templates", "files/plot_file"});
  }

  // Tool matrix toolbars that are hidden are not carried, once any toolbar tells its visibility.
  if (m_settings->HasGroup(CVyString(kMatrixToolbars))) {
    // A toolbar without a visible flag is collected along with those whose flag is 0, but the list
    // takes effect only if some toolbar has a flag. With A=0, B=1 and C unset, A and C are
    // excluded; with all three unset, none is.
    QStringList hidden;
    bool anyVisibility = false;
    for (const CVyString& child : m_settings->GetGroups(CVyString(kMatrixToolbars))) {
      const QString path = kMatrixToolbars + QLatin1Char('/') + child.toQString();
      if (m_settings->HasKey(CVyString(path), CVyString(L"visible"))) {
        anyVisibility = true;
        if (m_settings->Read<int>(CVyString(path), CVyString(L"visible")) == 0)
          hidden << path;
      } else {
        hidden << path;
      }
    }
    if (anyVisibility) {
      for (const QString& path : hidden)
        exclude.insert(path);
    }
  }

  const bool everything = !migration || migration->GetPreferencesAndSystemVariables();
  const bool window = !migration || migration->GetUserInterface();
  QSettings::SettingsMap patch;
  for (auto it = own.cbegin(); it != own.cend(); ++it) {
    const QString& key = it.key();
    const bool isWindow = key.startsWith(QStringLiteral("window/"));
    // With everything on, a key passes unless it is excluded; otherwise it must be included or be
    // a window entry. The window test in between drops window entries in both cases when the user
    // interface choice is off.
    if (everything && FindKey(CVyString(key), exclude))
      continue;
    if (isWindow && !window)
      continue;
    if (!everything && !(isWindow && window) && !FindKey(CVyString(key), include))
      continue;
    QVariant value = it.value();
    if (key == QLatin1String("variables/displayoptions"))
      value = QVariant(value.toLongLong());
    else if (key == kWorkspaceKey && value.toString() == QLatin1String("Classic Default"))
      value = QStringLiteral("Classic");
    // The workspace name goes under "added/" even when the base holds it. ApplyPatch writes both
    // kinds alike, but only "changed/window" entries can make it clear the window group.
    const bool changed = base.contains(key) && key.compare(kWorkspaceKey, Qt::CaseInsensitive) != 0;
    patch.insert((changed ? kChanged : kAdded) + key, value);
  }
  for (auto it = base.cbegin(); it != base.cend(); ++it) {
    const QString& key = it.key();
    // Keys found only in the base are recorded just for toolbars. For a "removed/" entry
    // ApplyPatch uses the key and ignores the value; a window toolbar's visible flag is written as
    // false instead.
    if (own.contains(key))
      continue;
    if (key.startsWith(kMatrixToolbarsPrefix))
      patch.insert(kRemoved + key, QVariant(it.value().toInt()));
    else if (key.startsWith(QStringLiteral("window/toolbars/")) && key.endsWith(QStringLiteral("/visible")))
      patch.insert(kChanged + key, QVariant(false));
  }
  return writeSettingsFile(patchPath.toQString(), patch);
}

// Merges a patch into this profile's settings file. It works on maps read from disk and writes the
// result back there; m_settings only supplies the file name and receives no values here.
bool CVyProfileImpl::ApplyPatch(const CVyString& patchPath)
{
  if (!m_settings)
    return false;
  QSettings::SettingsMap current;
  QSettings::SettingsMap patch;
  // A settings file of this profile that cannot be read, or a patch that cannot, changes nothing.
  if (!readSettingsFile(patchPath.toQString(), patch, false) ||
      !readSettingsFile(m_settings->GetFileName(), current, true))
    return false;

  bool windowChanged = false;
  for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
    if (it.key().startsWith(QStringLiteral("changed/window")))
      windowChanged = true;
  }
  // When the patch changes window entries but has no "changed/window/version", the profile's own
  // window entries are dropped first, so that old and new are not mixed. With that key present
  // they stay, and the patch overwrites them one by one.
  if (windowChanged && !patch.contains(QStringLiteral("changed/window/version"))) {
    for (auto it = current.begin(); it != current.end();) {
      if (it.key().startsWith(QStringLiteral("window")))
        it = current.erase(it);
      else
        ++it;
    }
  }
  // Removals come before additions, so a key named by both ends up with the added value.
  for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
    if (it.key().startsWith(QStringLiteral("removed")))
      current.remove(it.key().mid(8));
  }
  for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
    QString key;
    if (it.key().startsWith(QStringLiteral("added")))
      key = it.key().mid(6);
    else if (it.key().startsWith(QStringLiteral("changed")))
      key = it.key().mid(8);
    else
      continue;
    // Only the support paths are merged; other keys take the patch's value outright. Profile
    // folders that the patch lacks go in front, compared without a trailing separator: "A;B/" with
    // a patch of "B;C" gives "A;B;C".
    if (key == kSupportPaths && current.contains(key)) {
      const QString patchValue = it.value().toString();
      QStringList patchList = patchValue.split(QLatin1Char(';'));
      for (QString& folder : patchList)
        folder = withoutTrailingSeparator(folder);
      QString merged = patchValue;
      for (const QString& folder : current.value(key).toString().split(QLatin1Char(';'))) {
        const QString bare = withoutTrailingSeparator(folder);
        if (!patchList.contains(bare))
          merged = bare + QLatin1Char(';') + merged;
      }
      current.insert(key, merged);
    } else {
      current.insert(key, it.value());
    }
  }
  // Set last, so neither the profile's own help file entry nor one brought by the patch survives.
  current.insert(kHelpFile, QString());
  return writeSettingsFile(m_settings->GetFileName(), current);
}
