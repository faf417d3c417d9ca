#pragma once

#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QString>

#include "cvyiconhandler.h"
#include "cvystring.h"

// The program's one source of icons and pixmaps of interface items. A name is resolved to a file
// (as given, else in the custom icon folder, the support folders and the program's folder) and
// to the variant made for the size asked for; what is loaded is kept by file name for the rest
// of the run. Main thread only.
class CVyIconHandlerImpl : public CVyIconHandler
{
public:
  // Registers a Qt resource file so that icons inside it can be loaded; answers whether it is
  // registered. The UI manager's registration once it exists; until then each file once with Qt.
  using ResourceRegistrar = bool (*)(const QString& resourceFile);

  // Registers itself as the kernel's icon handler.
  CVyIconHandlerImpl();
  // Not virtual: the one instance lives as long as the program.
  ~CVyIconHandlerImpl();

  QIcon& GetIcon(const CVyString& name, int size, const CVyString& resourceFile) override;
  QPixmap& GetPixmap(const CVyString& name, int size, const CVyString& resourceFile) override;
  QIcon& AddIcon(const CVyString& name) override;
  QPixmap& AddPixmap(const CVyString& name) override;

  // true empties both caches and stops loading (every request then gets a null result); false
  // loads again and keeps the caches.
  void Clear(bool clear);

  // The file to load for the name at the size, or empty.
  static QString GetIconNameBySize(const QString& name, int size);
  // The existing file the name stands for, or empty.
  static QString GetBaseIconName(const QString& name);
  // The path of a size variant: "icons/line.png" with "-20." gives "icons/line-20.png".
  static QString GenerateFilename(const QString& path, const QString& suffix);
  static QString GenerateSuffixBySize(int x, int y, int z);

  QIcon LoadIcon(const QString& fileName, const QString& resourceFile);
  bool LoadIconResource(const QString& resourceFile);

  static void SetResourceRegistrar(ResourceRegistrar registrar);

  int iconCount() const { return m_icons.size(); }
  int pixmapCount() const { return m_pixmaps.size(); }
  bool isCleared() const { return m_cleared; }

private:
  static QString cacheKey(const CVyString& name, int size);

  QMap<QString, QIcon> m_icons;
  QMap<QString, QPixmap> m_pixmaps;
  bool m_cleared = false;
};

// The instance built at program load; main ends loading with Clear(true).
extern CVyIconHandlerImpl vyIconHandler;
