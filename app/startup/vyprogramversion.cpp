#include "vyprogramversion.h"

QString vyProgramVersionText()
{
  const QString major = QString::number(NORU_VERSION_MAJOR).right(2);
  return QStringLiteral("%1.%2.%3.%4")
    .arg(major)
    .arg(NORU_VERSION_MINOR)
    .arg(NORU_VERSION_PATCH)
    .arg(NORU_VERSION_TWEAK);
}
