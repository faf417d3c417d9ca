#include "vyuserdatafolder.h"

#include <QDir>
#include <QStandardPaths>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvyutilsbase.h"

QString vyUserDataFolder()
{
  const QString override = CVyUtilsBase::getenv(QStringLiteral("VY_VELKRANE_APPDATA_DIR"));
  if (!override.isEmpty())
    return override;

  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const CVyResources* resources = GetVyResources();
  const QString product = resources ? resources->GetProductName().toQString() : QString();
  if (base.isEmpty() || product.isEmpty())
    return QString();
  return QDir::toNativeSeparators(base + QDir::separator() + product);
}
