// The import of customisation files of the CUI family into a group: the CUI document and the
// CUIX package that holds one or more of them with their bitmaps.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <private/qzipreader_p.h>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuixmlfile.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// A package entry beyond this is refused: a customisation file or a bitmap is never so large,
// and the entry is unpacked in memory.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

QString translated(const char* text) { return QCoreApplication::translate("CVyUIGroupImpl", text); }

// The elements of that local name among the element's descendants, in document order.
QList<QDomElement> below(const QDomElement& element, const QString& localName)
{
  QList<QDomElement> found;
  if (element.isNull())
    return found;
  QDomNode node = element.firstChild();
  while (!node.isNull() && node != element) {
    if (node.isElement() && CVyUILocalName(node.toElement()) == localName)
      found.append(node.toElement());
    if (!node.firstChild().isNull()) {
      node = node.firstChild();
      continue;
    }
    while (!node.isNull() && node != element && node.nextSibling().isNull())
      node = node.parentNode();
    if (!node.isNull() && node != element)
      node = node.nextSibling();
  }
  return found;
}

QDomElement firstBelow(const QDomElement& element, const QString& localName)
{
  const QList<QDomElement> found = below(element, localName);
  return found.isEmpty() ? QDomElement() : found.first();
}

CVySystemFilesImpl* currentFiles()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* manager = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = manager ? dynamic_cast<CVyProfileImpl*>(manager->ProfileGetCurrent()) : nullptr;
  return profile ? profile->GetSystemFilesImpl() : nullptr;
}

// An entry that names a plain file of the package's top folder: no folder part, no way out of
// the folder, no link.
bool isPlainTopEntry(const QZipReader::FileInfo& entry)
{
  const QString& name = entry.filePath;
  return entry.isFile && !entry.isSymLink && !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
         !name.contains(QLatin1Char('\\')) && name != QLatin1String("..") && name != QLatin1String(".") &&
         !name.contains(QLatin1Char(':')) && entry.size > 0 && entry.size <= kMaxEntryBytes;
}

// Writes the bitmap into the folder under its name unless a file of that name is there.
void keepBitmap(const QString& folder, const QString& name, const QByteArray& data)
{
  if (folder.isEmpty() || !QDir().mkpath(folder))
    return;
  const QString target = QDir(folder).filePath(name);
  if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
    return;
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
    VyUIXmlFile::Report(translated("Could not write the image %1: %2").arg(target, out.errorString()));
}
} // namespace

bool CVyUIGroupImpl::LoadCUI(const CVyString& filePath)
{
  QDomDocument document;
  QString error;
  // The user learns why the menus are missing; nothing of the file is read.
  if (!VyUIXmlFile::Read(filePath.toQString(), document, &error)) {
    VyUIXmlFile::Report(error);
    return false;
  }
  return LoadCUI(document.documentElement());
}

bool CVyUIGroupImpl::LoadCUI(const QDomElement& root)
{
  if (CVyUILocalName(root) == QLatin1String("MenuGroup") && root.hasAttribute(QStringLiteral("Name"))) {
    SetName(CVyString(root.attribute(QStringLiteral("Name"))));
  } else {
    const QDomElement group = firstBelow(root, QStringLiteral("MenuGroup"));
    if (group.hasAttribute(QStringLiteral("Name")))
      SetName(CVyString(group.attribute(QStringLiteral("Name"))));
  }
  for (const QDomElement& macros : below(root, QStringLiteral("MacroGroup")))
    m_definitions.LoadCUI(macros);
  const QList<QDomElement> roots = below(root, QStringLiteral("MenuRoot"));
  if (roots.isEmpty())
    LoadCUISubGroup(root);
  for (const QDomElement& menuRoot : roots)
    LoadCUISubGroup(menuRoot);
  return true;
}

void CVyUIGroupImpl::LoadCUISubGroup(const QDomElement& element)
{
  const auto section = [&element](const char* name) {
    const QString local = QLatin1String(name);
    return CVyUILocalName(element) == local ? element : firstBelow(element, local);
  };
  m_accelerators.LoadCUI(firstBelow(element, QStringLiteral("AcceleratorRoot")), this);
  m_tempOverrideKeys.LoadCUI(firstBelow(element, QStringLiteral("OverrideRoot")), this);
  // Plain, Shift, Ctrl and Ctrl+Shift clicks, one button group each.
  const QList<QDomElement> mouse = below(firstBelow(element, QStringLiteral("MouseButtonRoot")), QStringLiteral("ButtonGroup"));
  for (int i = 0; i < 4 && i < mouse.size(); ++i)
    m_mouseClicks[i].LoadCUI(mouse.at(i), this);
  const QList<QDomElement> tablet =
    below(firstBelow(element, QStringLiteral("DigitizerButtonRoot")), QStringLiteral("ButtonGroup"));
  for (int i = 0; i < 4 && i < tablet.size(); ++i)
    m_tabletClicks[i].LoadCUI(tablet.at(i), this);
  const QDomElement popups = section("PopMenuRoot");
  if (!popups.isNull())
    LoadCUIMenus(popups);
  const QDomElement toolbars = section("ToolbarRoot");
  if (!toolbars.isNull())
    m_toolbars.LoadCUI(toolbars, this);
  m_tabletMenus.LoadCUI(firstBelow(element, QStringLiteral("TabletMenuRoot")), this);
  m_doubleClickActions.LoadCUI(firstBelow(element, QStringLiteral("DoubleClickRoot")), this);
}

bool CVyUIGroupImpl::LoadCUIX(const CVyString& filePath)
{
  CVySystemFilesImpl* files = currentFiles();
  if (!files)
    return false;
  return LoadCUIX(filePath, files->GetCustomIconPath().toQString());
}

bool CVyUIGroupImpl::LoadCUIX(const CVyString& filePath, const QString& iconFolder)
{
  const QString path = filePath.toQString();
  QZipReader reader(path);
  if (!reader.isReadable() || reader.status() != QZipReader::NoError) {
    VyUIXmlFile::Report(translated("The customization package %1 cannot be read.").arg(path));
    return false;
  }
  // A file without a readable directory lists no entry at all.
  const QVector<QZipReader::FileInfo> entries = reader.fileInfoList();
  if (reader.status() != QZipReader::NoError || entries.isEmpty()) {
    VyUIXmlFile::Report(translated("The customization package %1 cannot be read.").arg(path));
    return false;
  }
  // The entries never reach the file system but the bitmaps, written by their own names into
  // the custom icon folder; a name with a folder part or a link is passed over.
  bool imported = false;
  for (const QZipReader::FileInfo& entry : entries) {
    if (!isPlainTopEntry(entry))
      continue;
    const QString suffix = QFileInfo(entry.filePath).suffix();
    const bool cui = suffix.compare(QLatin1String("cui"), Qt::CaseInsensitive) == 0;
    const bool bitmap = suffix.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    if (!cui && !bitmap)
      continue;
    const QByteArray data = reader.fileData(entry.filePath);
    if (data.isEmpty())
      continue;
    if (cui) {
      QDomDocument document;
      QString error;
      int line = 0;
      int column = 0;
      if (document.setContent(data, true, &error, &line, &column))
        imported = LoadCUI(document.documentElement()) || imported;
      else
        VyUIXmlFile::Report(VyUIXmlFile::ErrorText(error, line, column, path + QLatin1Char('/') + entry.filePath));
    } else {
      keepBitmap(iconFolder, entry.filePath, data);
    }
  }
  // Without a customisation file read the group stays empty: it must not be written over the
  // group file beside the package.
  if (!imported)
    VyUIXmlFile::Report(translated("The customization package %1 holds no customization file that could be read.").arg(path));
  return imported;
}
