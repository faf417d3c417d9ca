/*
 * Builds the kit's style sheet by putting colours from a key table into a sheet template, and
 * shares one lazily created result through GetStyle(). Both texts come from Qt resources by
 * default, and the sheet stays empty unless both can be read.
 */
#include "sharedui/cvyuistyle.h"

#include <QFile>
#include <QMap>
#include <QStringList>

namespace VyUIKit
{
// Filled by the first GetStyle() call. The object then exists even if its load failed, so later
// calls do not retry the load.
std::shared_ptr<CVyUIStyle> g_pStyle;

namespace
{
bool ReadText(const QString& path, QString& text)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  text = QString::fromUtf8(file.readAll());
  return true;
}
} // namespace

CVyUIStyle::CVyUIStyle() { Load(); }

void CVyUIStyle::Load()
{
  Load(QStringLiteral(":/sharedui/resources/qss/style.colors"),
       QStringLiteral(":/sharedui/resources/qss/style.qss"));
}

void CVyUIStyle::Load(const QString& colorsPath, const QString& sheetPath)
{
  // Cleared first, so a failed reload leaves an empty sheet and not the previous one.
  m_styleSheet.clear();
  QString table;
  QString sheet;
  if (ReadText(colorsPath, table) && ReadText(sheetPath, sheet))
    m_styleSheet = FillColourKeys(table, sheet);
}

QString CVyUIStyle::FillColourKeys(const QString& table, const QString& sheet)
{
  // Ordered by key: the order decides the result when a key occurs inside another's colour.
  QMap<QString, QString> colors;
  for (const QString& line : table.split(QLatin1Char('\n'))) {
    const QStringList parts = line.split(QLatin1Char('='));
    // Lines that do not split into exactly two parts, or have no key, are skipped: "A=1=2" gives
    // three parts. "A=" is kept and erases A from the sheet. Nothing is trimmed, and a repeated
    // key takes its last colour.
    if (parts.size() == 2 && !parts.at(0).isEmpty())
      colors.insert(parts.at(0), parts.at(1));
  }
  QString filled = sheet;
  // Replacements run on the result of the earlier ones: with a=b and b=c, the text "a" becomes "b"
  // and then "c".
  for (auto it = colors.cbegin(); it != colors.cend(); ++it)
    filled.replace(it.key(), it.value(), Qt::CaseSensitive);
  return filled;
}

std::shared_ptr<CVyUIStyle> CVyUIStyle::GetStyle()
{
  if (!g_pStyle)
    g_pStyle = std::make_shared<CVyUIStyle>();
  return g_pStyle;
}
} // namespace VyUIKit
