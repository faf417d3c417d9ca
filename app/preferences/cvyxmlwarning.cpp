#include "cvyxmlwarning.h"

#include <QCoreApplication>

QStringList vyXmlWarningTexts()
{
  static const char* const kTexts[] = {
    QT_TRANSLATE_NOOP("XML-Warning", "Warning!"),
    QT_TRANSLATE_NOOP(
      "XML-Warning",
      "Manually altering this file can generate unpredictable behavior in the application. You can lose "
      "customization and migration functionality."),
    QT_TRANSLATE_NOOP(
      "XML-Warning",
      "If you need to change information in the file, use the appropriate commands and dialog boxes in "
      "the software."),
  };
  QStringList texts;
  for (const char* text : kTexts)
    texts.append(QLatin1Char(' ') + QCoreApplication::translate("XML-Warning", text) + QLatin1Char(' '));
  return texts;
}
