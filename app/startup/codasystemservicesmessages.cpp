// The result-code texts of CODASystemServices.
#include <array>
#include <cstdarg>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "codasystemservices.h"
#include "cvystring.h"

namespace
{
// Decides how textOf builds a message: Translated is looked up as it stands, Filled also puts
// first and second in place of %1 and %2, Suffixed gets first appended untranslated, and Fixed
// skips translation.
enum class MessageKind
{
  Translated,
  Filled,
  Suffixed,
  Fixed
};

struct MessageRow
{
  unsigned int code;
  MessageKind kind;
  const char* text;
  const char* first;
  const char* second;
};

constexpr MessageRow kMessageRows[] = {
#define CODA_MESSAGE(code, kind, text, first, second) \
  {code, MessageKind::kind, QT_TRANSLATE_NOOP("CODASystemServices", text), first, second},
#include "codasystemservicesmessages.def"
#undef CODA_MESSAGE
};

constexpr unsigned int kTableSize = 853;    // codes 0 to 852
constexpr unsigned int kFirstUnknown = 860; // from here on the fallback text

// Gives null for a code without a row, be it a gap in the table or a code past its end. The index
// is built once, on the first call.
const MessageRow* rowOf(unsigned int code)
{
  static const std::array<const MessageRow*, kTableSize> table = [] {
    std::array<const MessageRow*, kTableSize> rows{};
    // Each code must be below kTableSize, as the index is not checked here; of two rows with the
    // same code the later one wins.
    for (const MessageRow& row : kMessageRows)
      rows[row.code] = &row;
    return rows;
  }();
  return code < kTableSize ? table[code] : nullptr;
}

// The printf conversions of a text in order ("%ls", "%08X", ...), "%%" left out.
QStringList conversionsOf(const QString& text)
{
  static const QString flags = QStringLiteral("-+ #0");
  static const QString lengths = QStringLiteral("hlLqjzt");
  QStringList conversions;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('%'))
      continue;
    if (i + 1 < text.size() && text[i + 1] == QLatin1Char('%')) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j < text.size() && flags.contains(text[j]))
      ++j;
    // A star stays in the collected conversion because it takes an argument of its own, so "%*d"
    // and "%d" compare as different.
    while (j < text.size() && (text[j].isDigit() || text[j] == QLatin1Char('*')))
      ++j;
    if (j < text.size() && text[j] == QLatin1Char('.')) {
      ++j;
      while (j < text.size() && (text[j].isDigit() || text[j] == QLatin1Char('*')))
        ++j;
    }
    while (j < text.size() && lengths.contains(text[j]))
      ++j;
    if (j < text.size())
      ++j; // the conversion character
    conversions << text.mid(i, j - i);
    // The loop's own increment then lands on j: in "%d%s" the first conversion ends at j = 2, i
    // becomes 1, and the scan goes on at the second percent sign.
    i = j - 1;
  }
  return conversions;
}

QString fillWords(QString text, const MessageRow& row)
{
  if (row.first)
    text.replace(QStringLiteral("%1"), QString::fromUtf8(row.first));
  if (row.second)
    text.replace(QStringLiteral("%2"), QString::fromUtf8(row.second));
  return text;
}

QString textOf(const MessageRow& row)
{
  const QString source = QString::fromUtf8(row.text);
  if (row.kind == MessageKind::Fixed)
    return source;
  QString translated = QCoreApplication::translate("CODASystemServices", row.text);
  QString untranslated = source;
  // Filling must come before the comparison below, since conversionsOf would take a leftover "%1 "
  // for a conversion of width 1.
  if (row.kind == MessageKind::Filled) {
    translated = fillWords(translated, row);
    untranslated = fillWords(untranslated, row);
  }
  // The text becomes a printf format for the caller's arguments: a translation whose conversions
  // differ from the source's would read the arguments wrongly, so the source stands instead.
  QString text = conversionsOf(translated) == conversionsOf(untranslated) ? translated : untranslated;
  // Added after the comparison, so the suffix is the same whether the translation or the source
  // was chosen.
  if (row.kind == MessageKind::Suffixed)
    text += QString::fromUtf8(row.first);
  return text;
}
} // namespace

OdString CODASystemServices::formatMessage(unsigned int formatId, va_list* argList)
{
  // Code 860 gets the fallback text with its number, while 855 passes this test, finds no row and
  // yields an empty string.
  if (formatId >= kFirstUnknown) {
    OdString fallback;
    fallback.format(L"Unknown message (code: %u)", formatId);
    return fallback;
  }
  const MessageRow* row = rowOf(formatId);
  if (!row)
    return OdString();
  const CVyString text(textOf(*row));
  // Without arguments the text goes out unformatted, with "%ls" and a doubled percent sign still
  // in it.
  if (!argList || text.isEmpty())
    return text.toOdString();
  // Formatting consumes a va_list, so it works on a copy and the caller's list stays at its
  // position.
  va_list args;
  va_copy(args, *argList);
  CVyString filled;
  filled.vformat(text.c_str(), args);
  va_end(args);
  return filled.toOdString();
}
