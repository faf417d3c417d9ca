/*
 * Holds pictures in memory in one process-wide store, a map of libraries to maps of pictures,
 * under a single mutex that each public call takes for itself. A file is read only when its
 * picture is added; look-ups hand out copies, so no caller keeps a reference into the store.
 */
#include "cvyimages.h"

#include <QImageReader>

#include <map>
#include <mutex>

namespace
{
struct Entry
{
  QImage image;
  unsigned short type = 0;
};

struct Store
{
  std::mutex mutex;
  std::map<QString, std::map<QString, Entry>> libraries;
};

// Built on first use, so it is ready even for callers that run during static initialisation.
Store& store()
{
  static Store s_store;
  return s_store;
}
} // namespace

bool CVyImages::VCLB_AddImageLib(const QString& library, const QString& name, const QString& file,
                                 unsigned short type)
{
  if (library.isEmpty() || name.isEmpty() || file.isEmpty())
    return false;
  // Decoded before the lock is taken, so a large file does not hold up other threads.
  QImageReader reader(file);
  QImage image = reader.read();
  if (image.isNull())
    return false;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.libraries[library][name] = Entry{std::move(image), type};
  return true;
}

bool CVyImages::VCLB_DelImageLib(const QString& library, const QString& name)
{
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto lib = s.libraries.find(library);
  if (lib == s.libraries.end() || lib->second.erase(name) == 0)
    return false;
  // Keeps the rule that no stored library is empty, on which GetLibraries() relies.
  if (lib->second.empty())
    s.libraries.erase(lib);
  return true;
}

unsigned short CVyImages::VCLB_GetImageType(const QString& library, const QString& name)
{
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto lib = s.libraries.find(library);
  if (lib == s.libraries.end())
    return 0;
  const auto entry = lib->second.find(name);
  return entry == lib->second.end() ? 0 : entry->second.type;
}

QImage CVyImages::GetImage(const QString& library, const QString& name) const
{
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto lib = s.libraries.find(library);
  if (lib == s.libraries.end())
    return QImage();
  const auto entry = lib->second.find(name);
  // QImage shares its pixels until one side writes, so this copy under the lock is cheap.
  return entry == lib->second.end() ? QImage() : entry->second.image;
}

QStringList CVyImages::GetImageNames(const QString& library) const
{
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  QStringList names;
  const auto lib = s.libraries.find(library);
  if (lib != s.libraries.end())
    for (const auto& [name, entry] : lib->second)
      names << name;
  return names;
}

QStringList CVyImages::GetLibraries() const
{
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  QStringList names;
  for (const auto& [name, pictures] : s.libraries)
    names << name;
  return names;
}
