/*
 * Describes the running system; kernel type "linux" with version "5.15.0" adds " (Linux 5.15.0)"
 * to the product name.
 */
#include "cvyenvironmentunix.h"

#include <QSysInfo>

CVyString CVyEnvironmentUnix::getMacOSVersion()
{
  QString text = QSysInfo::prettyProductName();
  const QString kernel = QSysInfo::kernelVersion();
  if (!kernel.isEmpty()) {
    QString kernelType = QSysInfo::kernelType();
    if (!kernelType.isEmpty())
      kernelType[0] = kernelType[0].toUpper();
    text += QStringLiteral(" (%1 %2)").arg(kernelType, kernel);
  }
  return CVyString(text);
}
