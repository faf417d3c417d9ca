/*
 * Finds icon files by name and size and keeps the loaded icons and pixmaps in two caches. A
 * request first resolves the name to a path through GetIconNameBySize, and that path is the cache
 * key; pixmaps are made from the icon GetIcon returns. Clear can empty both caches and also
 * decides whether later requests are answered at all.
 */
#include "startup/cvyiconhandlerimpl.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QSet>

#include "cvyaccessors.h"
#include "services/cvypathshost.h"
#include "services/cvysystemfilesimpl.h"

// Its constructor makes it the program's icon handler during static initialisation.
CVyIconHandlerImpl vyIconHandler;

namespace
{
struct SizeVariants
{
  int size;
  const char* suffixes[2];
};

// Sizes that have variant files, and the suffixes tried in order (24 and 40 use the 48 and 20
// pixel artwork).
constexpr SizeVariants kVariants[] = {
  {20, {"-20.", nullptr}},
  {24, {"-48.", nullptr}},
  {32, {"-32.", "-48."}},
  {40, {"-20.", nullptr}},
};

// Only successes are remembered, so a resource file that could not be registered is tried again at
// the next request.
bool registerOnce(const QString& resourceFile)
{
  static QSet<QString> registered;
  if (registered.contains(resourceFile))
    return true;
  if (!QResource::registerResource(resourceFile))
    return false;
  registered.insert(resourceFile);
  return true;
}

// Shared by all handler objects; SetResourceRegistrar with null brings registerOnce back.
CVyIconHandlerImpl::ResourceRegistrar g_registrar = registerOnce;

// The getters return references, so "no icon" needs an object that outlives the call. All callers
// share it and must not assign to it.
QIcon& nullIcon()
{
  static QIcon icon;
  return icon;
}

QPixmap& nullPixmap()
{
  static QPixmap pixmap;
  return pixmap;
}

QString candidate(const QString& folder, const QString& name)
{
  return QDir::cleanPath(folder + QLatin1Char('/') + name);
}
} // namespace

CVyIconHandlerImpl::CVyIconHandlerImpl() { SetVyIconHandler(this); }

CVyIconHandlerImpl::~CVyIconHandlerImpl()
{
  m_icons.clear();
  m_pixmaps.clear();
  // Another handler may have been set since; that one must stay.
  if (GetVyIconHandler() == this)
    SetVyIconHandler(nullptr);
}

void CVyIconHandlerImpl::SetResourceRegistrar(ResourceRegistrar registrar)
{
  g_registrar = registrar ? registrar : registerOnce;
}

// Quotes are removed, then the name is tried as it stands, and after that in the custom icon
// folder, the support folders in their order and the application's folder. The first existing file
// wins; an empty string means nothing was found.
QString CVyIconHandlerImpl::GetBaseIconName(const QString& name)
{
  if (name.isEmpty())
    return QString();
  QString bare = name;
  bare.remove(QLatin1Char('"'));
  if (bare.isEmpty())
    return QString();
  if (QFileInfo::exists(bare))
    return bare;

  CVyPathsHost* host = GetVyPathsHost();
  if (!host->HasCurrentProfile())
    return QString();
  CVySystemFilesImpl* files = host->GetCurrentSystemFiles();
  if (!files)
    return QString();
  QStringList folders;
  folders.append(files->GetCustomIconPath());
  for (const CVyString& support : files->GetSupportPath())
    folders.append(support);
  // The application path is treated as a file, so its last part is dropped: /opt/app/bin/prog
  // gives /opt/app/bin.
  folders.append(QFileInfo(files->GetApplicationPath()).path());
  for (const QString& folder : folders) {
    // An unset folder would turn the name into one in the root folder.
    if (folder.isEmpty())
      continue;
    const QString path = candidate(folder, bare);
    if (QFileInfo::exists(path))
      return path;
  }
  return QString();
}

// The suffix brings its own dot, and the stem ends at the first dot while the extension starts
// after the last. So icons/open.v2.png with "-32." becomes icons/open-32.png.
QString CVyIconHandlerImpl::GenerateFilename(const QString& path, const QString& suffix)
{
  const QFileInfo info(path);
  const QString fileName = info.fileName();
  const QString stem = fileName.section(QLatin1Char('.'), 0, 0);
  const int lastDot = fileName.lastIndexOf(QLatin1Char('.'));
  const QString extension = lastDot < 0 ? QString() : fileName.mid(lastDot + 1);
  return QDir::cleanPath(info.path() + QLatin1Char('/') + stem + suffix + extension);
}

// Picks by which argument is strictly the smallest: (1, 2, 3) gives "-20." and (2, 1, 3) gives
// "-48.". A tie for the smallest, or a smallest z, gives no suffix.
QString CVyIconHandlerImpl::GenerateSuffixBySize(int x, int y, int z)
{
  if (x < y && x < z)
    return QStringLiteral("-20.");
  if (x > y && y < z)
    return QStringLiteral("-48.");
  return QString();
}

// For open.png at size 32 this tries open-32.png, then open-48.png, then settles for open.png. A
// size without a table entry, such as 16, gets the base file at once.
QString CVyIconHandlerImpl::GetIconNameBySize(const QString& name, int size)
{
  const QString base = GetBaseIconName(name);
  if (base.isEmpty())
    return QString();
  for (const SizeVariants& variants : kVariants) {
    if (variants.size != size)
      continue;
    for (const char* suffix : variants.suffixes) {
      if (!suffix)
        break;
      const QString variant = GenerateFilename(base, QLatin1String(suffix));
      if (QFileInfo::exists(variant))
        return variant;
    }
  }
  return base;
}

QString CVyIconHandlerImpl::cacheKey(const CVyString& name, int size)
{
  // The resolution is not cached: files may appear or go while the program runs.
  const QString resolved = GetIconNameBySize(name, size);
  // A name that resolves to no file is still a usable key, which is how GetIcon can find entries
  // made by AddIcon.
  return resolved.isEmpty() ? name.toQString() : resolved;
}

bool CVyIconHandlerImpl::LoadIconResource(const QString& resourceFile) { return g_registrar(resourceFile); }

QIcon CVyIconHandlerImpl::LoadIcon(const QString& fileName, const QString& resourceFile)
{
  if (!resourceFile.isEmpty())
    g_registrar(resourceFile);
  // A file that is no image gives a null icon rather than an icon that draws nothing.
  if (QPixmap(fileName).isNull())
    return QIcon();
  return QIcon(fileName);
}

// The reference is the cache entry itself: assigning to it changes what later calls get, and Clear
// makes it invalid.
QIcon& CVyIconHandlerImpl::GetIcon(const CVyString& name, int size, const CVyString& resourceFile)
{
  if (m_cleared)
    return nullIcon();
  const QString key = cacheKey(name, size);
  auto found = m_icons.find(key);
  // A null entry counts as missing, be it from a failed load or from AddIcon before its caller
  // filled it.
  if (found != m_icons.end() && !found->isNull())
    return *found;
  if (key.isEmpty()) {
    if (found == m_icons.end())
      found = m_icons.insert(key, QIcon());
    return *found;
  }
  // A failed load leaves a null entry, tried again at the next request.
  const QIcon icon = LoadIcon(key, resourceFile);
  QIcon& entry = m_icons[key];
  entry = icon;
  return entry;
}

QPixmap& CVyIconHandlerImpl::GetPixmap(const CVyString& name, int size, const CVyString& resourceFile)
{
  if (m_cleared)
    return nullPixmap();
  const QString key = cacheKey(name, size);
  // A pixmap that failed once is not tried again.
  auto found = m_pixmaps.find(key);
  // This also returns an entry AddPixmap made, even while it is still null.
  if (found != m_pixmaps.end())
    return *found;
  if (key.isEmpty())
    return *m_pixmaps.insert(key, QPixmap());
  const QIcon& icon = GetIcon(key, size, resourceFile);
  return *m_pixmaps.insert(key, icon.pixmap(QSize(size, size), QIcon::Normal, QIcon::Off));
}

// Returns the entry for the caller to fill, creating a null one if needed. The name is used as it
// is, without a search for files.
QIcon& CVyIconHandlerImpl::AddIcon(const CVyString& name)
{
  if (name.isEmpty())
    return nullIcon();
  return m_icons[name.toQString()];
}

QPixmap& CVyIconHandlerImpl::AddPixmap(const CVyString& name)
{
  if (name.isEmpty())
    return nullPixmap();
  return m_pixmaps[name.toQString()];
}

// With true the caches are emptied and GetIcon and GetPixmap give null objects until Clear(false)
// is called, which leaves the caches' content alone.
void CVyIconHandlerImpl::Clear(bool clear)
{
  if (clear) {
    m_icons.clear();
    m_pixmaps.clear();
  }
  m_cleared = clear;
}
