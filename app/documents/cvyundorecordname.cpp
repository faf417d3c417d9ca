#include "documents/cvyundorecordname.h"

#include <QtCore/QString>

namespace
{
void trimRight(QString& text, QChar c)
{
  while (text.endsWith(c))
    text.chop(1);
}

void trimLeft(QString& text, QChar c)
{
  while (text.startsWith(c))
    text.remove(0, 1);
}
} // namespace

CVyString VySetVarUndoRecordName(const CVyString& tokenText)
{
  QString text = tokenText.toQString();
  trimRight(text, QLatin1Char(' '));
  trimRight(text, QLatin1Char('\n'));
  trimLeft(text, QLatin1Char('\''));
  trimLeft(text, QLatin1Char('_'));
  trimLeft(text, QLatin1Char('.'));
  return CVyString(text);
}
