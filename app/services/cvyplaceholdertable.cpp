/*
 * Keeps a table of (token name, folder) rows and uses it both ways: Expand turns tokens in a text
 * into folders, Fold turns leading folders into tokens. Both read the shared s_rows, which is
 * empty until Rebuild has run, and until then they leave texts as they are. The order of the rows
 * matters, since Fold takes the first row that fits.
 */
#include "cvyplaceholdertable.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include "cvyutils.h"
#include "services/cvyuserdatafolder.h"

CVyPlaceholderTable::Rows CVyPlaceholderTable::s_rows;

namespace
{
QString firstLocation(QStandardPaths::StandardLocation location)
{
  const QStringList locations = QStandardPaths::standardLocations(location);
  return locations.isEmpty() ? QString() : locations.first();
}

void addRow(CVyPlaceholderTable::Rows& rows, const QString& name, const QString& folder)
{
  if (!name.isEmpty() && !folder.isEmpty())
    rows.emplace_back(name, QDir::toNativeSeparators(folder));
}

QString token(const CVyString& name)
{
  return QString::fromWCharArray(CVyPlaceholderTable::kTokenBegin) + name.toQString() +
         QString::fromWCharArray(CVyPlaceholderTable::kTokenEnd);
}

// The folder is a whole leading part of the text: the text ends there or goes on with a separator.
bool startsWithFolder(const QString& text, const QString& folder)
{
  if (!text.startsWith(folder, Qt::CaseSensitive))
    return false;
  return text.size() == folder.size() || folder.endsWith(QDir::separator()) ||
         text.at(folder.size()) == QDir::separator();
}
} // namespace

void CVyPlaceholderTable::Rebuild()
{
  // The rows are gathered apart and moved in at the end, so the old table stays whole until every
  // folder has been asked for.
  Rows rows;
  addRow(rows, QStringLiteral("VY_APPLICATION_PATH"),
         QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/..")));
  addRow(rows, QStringLiteral("VY_APPDATA_PATH"), CVyUserDataFolder::Path(true, false, false));
  // This row shares its token with the row above. A path in the previous folder therefore folds to
  // the common token, which expands to the current folder as long as that row exists.
  const QString previousData = CVyUserDataFolder::Path(true, false, true);
  addRow(rows, QStringLiteral("VY_APPDATA_PATH"), previousData);
  const QString temp = firstLocation(QStandardPaths::TempLocation);
  addRow(rows, QStringLiteral("VY_TEMP_PATH"), temp.isEmpty() ? previousData : temp);
  addRow(rows, QStringLiteral("VY_DOCUMENTS_PATH"), firstLocation(QStandardPaths::DocumentsLocation));
  // Home comes after documents because it often contains it: "/home/u/Documents/a" should fold by
  // the longer folder.
  addRow(rows, QStringLiteral("VY_HOME_PATH"), firstLocation(QStandardPaths::HomeLocation));
  s_rows = std::move(rows);
}

const CVyPlaceholderTable::Rows& CVyPlaceholderTable::GetRows() { return s_rows; }

void CVyPlaceholderTable::Expand(CVyString& path)
{
  QString text = path;
  for (const auto& row : s_rows)
    text.replace(token(row.first), row.second.toQString(), Qt::CaseInsensitive);
  path = text;
}

void CVyPlaceholderTable::Fold(CVyString& path)
{
  // Each ";"-separated part is folded on its own, so that a stored list folds every folder.
  QStringList parts = path.toQString().split(QLatin1Char(';'));
  for (QString& part : parts) {
    for (const auto& row : s_rows) {
      const QString folder = row.second;
      // The root folder begins every absolute path; folding it would say nothing.
      if (folder == QDir::rootPath() || !startsWithFolder(part, folder))
        continue;
      // With the folder "/home/u/Documents" (17 characters), "/home/u/Documents/a" keeps "/a"
      // behind the token.
      part = token(row.first) + part.mid(folder.size());
      break;
    }
  }
  path = parts.join(QLatin1Char(';'));
}
