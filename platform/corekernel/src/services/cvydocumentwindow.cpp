/*
 * Builds document window titles and creates windows through a registered factory. The preferences
 * and the factory are plain globals shared by all windows.
 */
#include "cvydocumentwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace
{
int g_useFullPath = 0;
bool g_fullPathInTitleBar = false;
CVyDocumentWindow::Factory g_factory = nullptr;
// Qt shows this placeholder as the modified mark or hides it.
const QString kModifiedMark = QStringLiteral("[*]");
} // namespace

CVyDocumentWindow::CVyDocumentWindow() = default;
CVyDocumentWindow::~CVyDocumentWindow() = default;

QString CVyDocumentWindow::TitleText(const QString& file, int limit, bool fullPath)
{
  if (limit <= 0)
    return QFileInfo(file).fileName() + kModifiedMark;
  if (file.length() <= limit)
    return file + kModifiedMark;
  const QChar separator = QDir::separator();
  const QStringList parts = file.split(separator, Qt::KeepEmptyParts);
  // With fewer than three parts there is no middle to leave out.
  if (parts.size() < 3)
    return file + kModifiedMark;
  int counter = parts.last().length();
  QStringList kept;
  // With limit 20, "/home/user/plans/house.dwg" starts at 9 for the file name, reaches 10 and 15,
  // and stops at 20 before "user", giving "/home/.../house.dwg".
  for (int i = 0; i + 1 < parts.size(); ++i) {
    counter += parts[i].length() + 1;
    if (counter >= limit)
      break;
    kept << parts[i];
  }
  if (fullPath)
    return file + kModifiedMark;
  kept << QStringLiteral("...") << parts.last();
  return kept.join(separator) + kModifiedMark;
}

void CVyDocumentWindow::SetTitlePreferences(int useFullPath, bool fullPathInTitleBar)
{
  g_useFullPath = useFullPath;
  g_fullPathInTitleBar = fullPathInTitleBar;
}

// A limit of 1 is positive, so TitleText() does not fall back to the bare file name.
int CVyDocumentWindow::TitleWidthLimit() { return g_fullPathInTitleBar ? 1 : g_useFullPath; }

bool CVyDocumentWindow::FullPathInTitleBar() { return g_fullPathInTitleBar; }

void CVyDocumentWindow::SetFactory(Factory factory) { g_factory = factory; }

bool CVyDocumentWindow::HasFactory() { return g_factory != nullptr; }

// Null until a factory is set.
CVyDocumentWindow* CVyDocumentWindow::Create(CVyDocument* document)
{
  return g_factory ? g_factory(document) : nullptr;
}
