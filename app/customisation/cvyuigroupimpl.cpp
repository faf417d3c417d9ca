#include "customisation/cvyuigroupimpl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>

#include <iterator>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "customisation/cvymenufileparsers.h"
#include "customisation/cvyuixmlfile.h"
#include "cvyhostappservices.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvypathshost.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// A customisation file of another format larger than this is no menu a user wrote: its import
// would hold the start for minutes.
constexpr qint64 kMaxImportBytes = 32 * 1024 * 1024;

CVyString newId()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui ? ui->CreateUniqueID() : CVyString(QUuid::createUuid().toString());
}

// The first element of that name anywhere below the element.
QDomElement firstBelow(const QDomElement& element, const QString& name)
{
  const QDomNodeList found = element.elementsByTagName(name);
  return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The language folder with its separator, as the paths give it.
QString languageFolder()
{
  CVyPathsHost* paths = GetVyPathsHost();
  return paths ? paths->GetLanguageFolder(nullptr).toQString() : QString();
}

// A copy that takes the place of whatever is at the target.
bool replaceWithCopy(const QString& source, const QString& target)
{
  if (QFileInfo::exists(target) && !QFile::remove(target))
    return false;
  if (!QFile::copy(source, target))
    return false;
  QFile::setPermissions(target,
                        QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  return true;
}
} // namespace

CVyUIGroupImpl::CVyUIGroupImpl()
  : m_definitions(this), m_doubleClickActions(this), m_accelerators(this),
    m_tabletMenus(this), m_tempOverrideKeys(this),
    m_id(newId())
{
  for (CVyUIMenuItemCollectionImpl* menus : {&m_menus, &m_contextMenus}) {
    menus->SetOwnerGroup(this);
    menus->SetIsGroupMember(true);
  }
  m_toolbars.SetOwnerGroup(this);
  m_toolbars.SetIsGroupMember(true);
  m_imageItems.SetOwnerGroup(this);
  m_imageItems.SetIsGroupMember(true);
  for (int i = 0; i < 4; ++i) {
    m_mouseClicks[i].SetOwnerGroup(this);
    m_tabletClicks[i].SetOwnerGroup(this);
  }
}

CVyUIGroupImpl::CVyUIGroupImpl(const CVyString& name, const CVyString& fileName) : CVyUIGroupImpl()
{
  m_name = name;
  m_fileName = fileName;
  m_sourcePath = fileName;
}

CVyUIGroupImpl::~CVyUIGroupImpl() = default;

CVyUIItemDefinition* CVyUIGroupImpl::GetMiddleButtonDoubleClickAction() const
{
  return m_middleButtonAction.isEmpty() ? nullptr : m_definitions.FindItem(CVyString(m_middleButtonAction));
}

void CVyUIGroupImpl::SetMiddleButtonDoubleClickAction(CVyUIItemDefinition* definition)
{
  // Kept by id: a definition taken out of the group later leaves no dangling action.
  m_middleButtonAction =
    definition && m_definitions.Has(definition) ? definition->GetID().toQString() : QString();
}

bool CVyUIGroupImpl::LoadXML(const QDomElement& root, bool merge)
{
  const QDomElement partials = firstBelow(root, QStringLiteral("partial_file_list"));
  for (QDomElement entry = partials.firstChildElement(QStringLiteral("partial_file")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("partial_file")))
    m_partialFiles.append(entry.attribute(QStringLiteral("file_name")));

  const QDomElement group = firstBelow(root, QStringLiteral("group"));
  m_name = group.attribute(QStringLiteral("name"));
  m_id = group.attribute(QStringLiteral("id"));

  const Section sections[] = {
    {"definitions", &m_definitions},
    {"menus", &m_menus},
    {"toolbars", &m_toolbars},
    {"context_menus", &m_contextMenus},
    {"double_click_actions", &m_doubleClickActions},
    {"shortcut_keys", &m_accelerators},
    {"mouse_clicks", &m_mouseClicks[0]},
    {"mouse_shift_clicks", &m_mouseClicks[1]},
    {"mouse_ctrl_clicks", &m_mouseClicks[2]},
    {"mouse_ctrl_shift_clicks", &m_mouseClicks[3]},
    {"tablet_menus", &m_tabletMenus},
    {"tablet_clicks", &m_tabletClicks[0]},
    {"tablet_shift_clicks", &m_tabletClicks[1]},
    {"tablet_ctrl_clicks", &m_tabletClicks[2]},
    {"tablet_ctrl_shift_clicks", &m_tabletClicks[3]},
    {"temp_override_keys", &m_tempOverrideKeys},
  };
  bool result = true;
  for (const Section& section : sections) {
    if (!section.collection->LoadXML(firstBelow(group, QLatin1String(section.name)), merge)) {
      result = false;
      break;
    }
  }

  const QString middle =
    firstBelow(group, QStringLiteral("middle_button_double_click_action")).attribute(QStringLiteral("id"));
  CVyUIItemDefinition* definition = middle.isEmpty() ? nullptr : m_definitions.FindItem(CVyString(middle));
  SetMiddleButtonDoubleClickAction(definition);

  const QDomElement images = firstBelow(group, QStringLiteral("imagemenus"));
  if (result && !images.isNull())
    result = m_imageItems.LoadXML(images, merge);
  return result;
}

bool CVyUIGroupImpl::SaveXML(QDomElement& root) const
{
  QDomDocument document = root.ownerDocument();
  QDomElement partials = document.createElement(QStringLiteral("partial_file_list"));
  for (const QString& file : m_partialFiles) {
    QDomElement entry = document.createElement(QStringLiteral("partial_file"));
    entry.setAttribute(QStringLiteral("file_name"), file);
    partials.appendChild(entry);
  }
  root.appendChild(partials);

  QDomElement group = document.createElement(QStringLiteral("group"));
  group.setAttribute(QStringLiteral("name"), m_name.toQString());
  group.setAttribute(QStringLiteral("id"), m_id.toQString());
  root.appendChild(group);
  const std::pair<const char*, const CVyUIXmlSection*> sections[] = {
    {"menus", &m_menus},
    {"toolbars", &m_toolbars},
    {"context_menus", &m_contextMenus},
    {"double_click_actions", &m_doubleClickActions},
    {"shortcut_keys", &m_accelerators},
    {"mouse_clicks", &m_mouseClicks[0]},
    {"mouse_shift_clicks", &m_mouseClicks[1]},
    {"mouse_ctrl_clicks", &m_mouseClicks[2]},
    {"mouse_ctrl_shift_clicks", &m_mouseClicks[3]},
    {"tablet_menus", &m_tabletMenus},
    {"tablet_clicks", &m_tabletClicks[0]},
    {"tablet_shift_clicks", &m_tabletClicks[1]},
    {"tablet_ctrl_clicks", &m_tabletClicks[2]},
    {"tablet_ctrl_shift_clicks", &m_tabletClicks[3]},
    {"temp_override_keys", &m_tempOverrideKeys},
    {"imagemenus", &m_imageItems},
  };
  for (const auto& section : sections) {
    QDomElement element = document.createElement(QLatin1String(section.first));
    section.second->SaveXML(element);
    group.appendChild(element);
  }
  QDomElement middle = document.createElement(QStringLiteral("middle_button_double_click_action"));
  CVyUIItemDefinition* definition = GetMiddleButtonDoubleClickAction();
  middle.setAttribute(QStringLiteral("id"), definition ? definition->GetID().toQString() : QString());
  group.appendChild(middle);
  QDomElement definitions = document.createElement(QStringLiteral("definitions"));
  m_definitions.SaveXML(definitions);
  group.appendChild(definitions);
  return true;
}

bool CVyUIGroupImpl::LoadXML(const CVyString& filePath, bool merge)
{
  const QString path = filePath.toQString();
  QDomDocument document;
  QString error;
  bool fromOriginal = false;
  bool movedAside = false;
  QString original;
  if (!VyUIXmlFile::Read(path, document, &error)) {
    const bool existed = QFileInfo::exists(path);
    movedAside = VyUIXmlFile::KeepDamaged(path);
    VyUIXmlFile::Report(existed && movedAside ? error + QLatin1Char('\n') + VyUIXmlFile::KeptText(path) : error);
    // The copy of the installed default beside the file: "<file>.original", or the one the
    // backups make, "<complete base name>.original".
    const QFileInfo info(path);
    for (const QString& candidate :
         {path + QStringLiteral(".original"),
          info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".original")}) {
      if (QFileInfo::exists(candidate)) {
        original = candidate;
        break;
      }
    }
    if (original.isEmpty())
      return false;
    document = QDomDocument();
    if (!VyUIXmlFile::Read(original, document, &error)) {
      VyUIXmlFile::Report(error);
      return false;
    }
    fromOriginal = true;
  }
  // The copy takes the file's place only once the damaged file is safe under its other name.
  if (fromOriginal && movedAside)
    replaceWithCopy(original, path);

  const bool result = LoadXML(document.documentElement(), merge);
  if (result && IsPredefinedGroup(filePath)) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    for (const QString& backup : {stem + QStringLiteral(".bak"), stem + QStringLiteral(".original")}) {
      if (!QFileInfo::exists(backup))
        CreateBackUp(CVyString(backup));
    }
  }
  return result;
}

bool CVyUIGroupImpl::SaveXML(const CVyString& path) const
{
  QDomDocument document = VyUIXmlFile::NewDocumentWithWarning();
  QDomElement root = document.createElement(QStringLiteral("ui"));
  document.appendChild(root);
  SaveXML(root);
  return VyUIXmlFile::Write(document, path.toQString());
}

bool CVyUIGroupImpl::IsPredefinedGroup(const CVyString& path)
{
  const CVyResources* resources = GetVyResources();
  if (!resources)
    return false;
  const QFileInfo info(path.toQString());
  if (info.fileName() != resources->GetPredefinedCustomizationFile().toQString())
    return false;
  const QString userData =
    native(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, false).toQString());
  return !userData.isEmpty() && native(info.absolutePath()).startsWith(userData);
}

void CVyUIGroupImpl::CreateBackUp(const CVyString& target)
{
  const QString source =
    QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../Default Files/UI/") +
                    languageFolder() + QStringLiteral("application.xml"));
  const QString path = target.toQString();
  if (QFileInfo::exists(path) || !QFile::copy(source, path))
    return;
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

CVyUIMenuItem* CVyUIGroupImpl::ResolveAlias(const CVyString& text) const
{
  QString key = text.toQString();
  const int dot = key.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0)
    key = key.mid(dot + 1);
  if (key.isEmpty())
    return nullptr;
  // A later alias replaces an earlier one, as each menu registers its aliases in turn.
  CVyUIMenuItem* found = nullptr;
  for (const CVyUIMenuItemCollectionImpl* menus : {&m_menus, &m_contextMenus}) {
    for (CVyUIMenuItemImpl* item : menus->Items()) {
      for (const CVyString& alias : item->GetAliases()) {
        if (alias.toQString() == key)
          found = item;
      }
    }
  }
  return found;
}

void CVyUIGroupImpl::LoadCUIMenus(const QDomElement& root)
{
  CVyUIMenuItemCollectionImpl pool;
  // The popups hand their content over to references in this group.
  pool.SetOwnerGroup(this);
  std::vector<CVyUIMenuItemImpl*> filed;
  const QDomNodeList popups = root.elementsByTagNameNS(QStringLiteral("*"), QStringLiteral("PopMenu"));
  const QDomNodeList plain = popups.isEmpty() ? root.elementsByTagName(QStringLiteral("PopMenu")) : popups;
  for (int i = 0; i < plain.count(); ++i) {
    auto* item = new CVyUIMenuItemImpl();
    item->LoadPopItem(plain.at(i).toElement(), this);
    QStringList aliases;
    for (const CVyString& alias : item->GetAliases())
      aliases.append(alias.toQString());
    CVyUIMenuItemCollectionImpl& target =
      aliases.isEmpty() ? pool : (IsContextMenu(aliases) ? m_contextMenus : m_menus);
    if (!target.Add(item)) {
      delete item;
      continue;
    }
    if (&target != &pool)
      filed.push_back(item);
  }
  for (CVyUIMenuItemImpl* item : filed)
    item->ResolveReferences(pool);
}

bool CVyUIGroupImpl::IsContextMenu(const QStringList& aliases)
{
  for (const QString& alias : aliases) {
    if (!alias.startsWith(QLatin1String("POP")))
      continue;
    bool number = false;
    const int value = alias.mid(3).toInt(&number, 10);
    if (number && value > 0 && value < 500)
      return false;
  }
  return true;
}

void CVyUIGroupImpl::AddPartialFile(const CVyString& fileName)
{
  if (!m_partialFiles.contains(fileName.toQString(), Qt::CaseSensitive))
    m_partialFiles.append(fileName.toQString());
}

void CVyUIGroupImpl::RemovePartialFile(const CVyString& fileName)
{
  m_partialFiles.removeOne(fileName.toQString());
}

bool CVyUIGroupImpl::Load(const CVyString& filePath, const CVyString* overridesPath)
{
  const QString path = filePath.toQString();
  const QFileInfo info(path);
  if (!info.exists())
    return false;
  m_sourcePath = filePath;
  const QString suffix = info.suffix().toLower();
  if (suffix != QLatin1String("xml")) {
    // An imported file is kept as a group file of its base name beside it.
    const QString folder =
      path.contains(QLatin1Char('/')) ? path.left(path.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    m_fileName = CVyString(folder + info.baseName() + QStringLiteral(".xml"));
    m_sourcePath = m_fileName;
  }
  if (suffix != QLatin1String("xml")) {
    // The group file of an earlier import stands for the file until the file changes.
    const QFileInfo written(m_fileName.toQString());
    if (written.isFile() && written.lastModified() >= info.lastModified() && LoadXML(m_fileName, false))
      return true;
    if (info.size() > kMaxImportBytes) {
      VyUIXmlFile::Report(QCoreApplication::translate("CVyUIGroupImpl",
                                                      "The menu file %1 is too large to import (%2 MB at most).")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(kMaxImportBytes / (1024 * 1024)));
      return false;
    }
    if (!import(path, suffix))
      return false;
    // Later starts read the group file, not the import.
    if (!SaveXML(m_sourcePath))
      VyUIXmlFile::Report(QCoreApplication::translate("CVyUIGroupImpl", "Could not write %1").arg(m_sourcePath.toQString()));
    return true;
  }

  bool result = LoadXML(filePath, false);
  if (!result || !overridesPath)
    return result;
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  const CVyString version = profiles ? profiles->GetUserVersion() : CVyString();
  for (const QString& file : Get3PPatchFiles(*overridesPath, version, CVyString(languageFolder()))) {
    result = LoadXML(CVyString(file), true);
    if (!result)
      break;
  }
  return result;
}

bool CVyUIGroupImpl::import(const QString& path, const QString& suffix)
{
  if (suffix == QLatin1String("cui"))
    return LoadCUI(CVyString(path));
  if (suffix == QLatin1String("cuix")) {
    CVySystemServices* hub = GetVySystemServices();
    auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
    constexpr int kNoPackagesBit = 0x40000000;
    if (host && (host->getDEBUGMODE() & kNoPackagesBit))
      return false;
    return LoadCUIX(CVyString(path));
  }
  if (suffix == QLatin1String("mnu") || suffix == QLatin1String("mns"))
    return CVyMNUFileParser(this).LoadFile(CVyString(path), false);
  if (suffix == QLatin1String("mnp"))
    return CVyMNPFileParser().LoadFile(CVyString(path), this);
  if (suffix == QLatin1String("mni"))
    return CVyMNIFileParser(this).LoadFile(CVyString(path), false);
  return false;
}

QStringList CVyUIGroupImpl::Get3PPatchFiles(const CVyString& overridesPath, const CVyString& userVersion,
                                            const CVyString& language)
{
  QStringList files;
  const QString path = overridesPath.toQString();
  if (path.isEmpty() || !QFileInfo(path).isFile() || !CVyProfileManagerImpl::IsTrustedInstallerFile(path))
    return files;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return files;
  // What parsed before an error still counts.
  QDomDocument document;
  document.setContent(file.readAll());
  const QDomElement overrides =
    firstBelow(document.documentElement(), QStringLiteral("applicationoverrides"));
  const QDomElement root = document.documentElement().tagName() == QLatin1String("applicationoverrides")
                             ? document.documentElement()
                             : overrides;
  if (root.isNull())
    return files;
  const QString version = userVersion.toQString();
  const QString languageText = language.toQString();
  const QDomNodeList versions = root.elementsByTagName(QStringLiteral("version"));
  for (int v = 0; v < versions.count(); ++v) {
    const QString build = versions.at(v).toElement().attribute(QStringLiteral("build"));
    if (build != QLatin1String("*") && build.compare(version, Qt::CaseInsensitive) != 0)
      continue;
    for (QDomElement language = versions.at(v).firstChildElement(); !language.isNull();
         language = language.nextSiblingElement()) {
      if (language.tagName().compare(QLatin1String("language"), Qt::CaseInsensitive) != 0)
        continue;
      const QString name = language.attribute(QStringLiteral("name"));
      if (name.isEmpty() || (name != QLatin1String("*") && !languageText.contains(name, Qt::CaseInsensitive)))
        continue;
      for (QDomElement setting = language.firstChildElement(); !setting.isNull();
           setting = setting.nextSiblingElement()) {
        if (setting.tagName().compare(QLatin1String("setting"), Qt::CaseInsensitive) != 0 ||
            setting.attribute(QStringLiteral("type"))
                .compare(QLatin1String("QString"), Qt::CaseInsensitive) != 0)
          continue;
        const QString value = native(setting.attribute(QStringLiteral("value")));
        if (!value.isEmpty() && QFileInfo(value).isFile() &&
            CVyProfileManagerImpl::IsTrustedInstallerFile(value))
          files.append(value);
      }
    }
  }
  return files;
}

namespace
{
const char* const kPatchSections[] = {
  "definitions",        "menus",        "toolbars",           "accelerators",      "double_click_actions",
  "context_menus",      "mouse_clicks", "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks",
  "temp_override_keys", "imagemenus"};
} // namespace

bool CVyUIGroupImpl::CreatePatchFile(const CVyUIGroupImpl& reference, const CVyString& path) const
{
  QDomDocument document;
  QDomElement root = document.createElement(QStringLiteral("ovverides"));
  document.appendChild(root);
  QDomElement partials = document.createElement(QStringLiteral("partial_file_list"));
  CreateArrayDiff(partials, m_partialFiles, reference.m_partialFiles);
  root.appendChild(partials);
  const CVyUIXmlSection* mine[] = {
    &m_definitions,        &m_menus,          &m_toolbars,         &m_accelerators,
    &m_doubleClickActions, &m_contextMenus,   &m_mouseClicks[0],   &m_mouseClicks[1],
    &m_mouseClicks[2],     &m_mouseClicks[3], &m_tempOverrideKeys, &m_imageItems};
  const CVyUIXmlSection* theirs[] = {&reference.m_definitions,        &reference.m_menus,
                                     &reference.m_toolbars,           &reference.m_accelerators,
                                     &reference.m_doubleClickActions, &reference.m_contextMenus,
                                     &reference.m_mouseClicks[0],     &reference.m_mouseClicks[1],
                                     &reference.m_mouseClicks[2],     &reference.m_mouseClicks[3],
                                     &reference.m_tempOverrideKeys,   &reference.m_imageItems};
  for (size_t i = 0; i < std::size(kPatchSections); ++i) {
    QDomElement section = document.createElement(QLatin1String(kPatchSections[i]));
    root.appendChild(section);
    mine[i]->CreateDiff(section, *theirs[i]);
  }
  return VyUIXmlFile::Write(document, path.toQString());
}

void CVyUIGroupImpl::ApplyPatchFile(const CVyString& filePath)
{
  const QString path = filePath.toQString();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  file.close();
  QDomDocument document;
  QString error;
  if (!VyUIXmlFile::Read(path, document, &error)) {
    VyUIXmlFile::Report(error);
    return;
  }
  const QDomElement root = document.documentElement();
  QDomElement partials = firstBelow(root, QStringLiteral("partial_file_list"));
  const QString folder = QFileInfo(path).absolutePath();
  for (QDomElement added = partials.firstChildElement(QStringLiteral("added")); !added.isNull();
       added = added.nextSiblingElement(QStringLiteral("added"))) {
    const QString value = native(added.attribute(QStringLiteral("value")));
    if (!QFileInfo::exists(value) && !value.contains(QDir::separator()))
      added.setAttribute(QStringLiteral("value"), native(folder + QLatin1Char('/') + value));
  }
  ApplyCollectionDiff(partials, m_partialFiles);
  CVyUIXmlSection* mine[] = {&m_definitions,        &m_menus,          &m_toolbars,         &m_accelerators,
                             &m_doubleClickActions, &m_contextMenus,   &m_mouseClicks[0],   &m_mouseClicks[1],
                             &m_mouseClicks[2],     &m_mouseClicks[3], &m_tempOverrideKeys, &m_imageItems};
  for (size_t i = 0; i < std::size(kPatchSections); ++i)
    mine[i]->ApplyDiff(firstBelow(root, QLatin1String(kPatchSections[i])));
}

bool CreateArrayDiff(QDomElement& element, const QStringList& now, const QStringList& reference)
{
  QDomDocument document = element.ownerDocument();
  QStringList left = reference;
  bool wrote = false;
  for (const QString& value : now) {
    if (reference.contains(value)) {
      left.removeOne(value);
      continue;
    }
    QDomElement added = document.createElement(QStringLiteral("added"));
    added.setAttribute(QStringLiteral("value"), value);
    element.appendChild(added);
    wrote = true;
  }
  for (const QString& value : left) {
    QDomElement removed = document.createElement(QStringLiteral("removed"));
    removed.setAttribute(QStringLiteral("value"), value);
    element.appendChild(removed);
    wrote = true;
  }
  return wrote;
}

void ApplyCollectionDiff(const QDomElement& element, QStringList& list)
{
  for (QDomElement removed = element.firstChildElement(QStringLiteral("removed")); !removed.isNull();
       removed = removed.nextSiblingElement(QStringLiteral("removed")))
    list.removeOne(removed.attribute(QStringLiteral("value")));
  for (QDomElement added = element.firstChildElement(QStringLiteral("added")); !added.isNull();
       added = added.nextSiblingElement(QStringLiteral("added")))
    list.append(added.attribute(QStringLiteral("value")));
}
