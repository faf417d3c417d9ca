// startup_writecheck_helper <folder> <depth>: prints what WriteProtected finds.
// startup_writecheck_helper --config: prints "ok", or "fail:" and the offending path.
#include <cstdio>
#include <cstring>

#include <QString>

#include "startup/cvystartupchecks.h"

int main(int argc, char** argv)
{
  if (argc == 2 && std::strcmp(argv[1], "--config") == 0) {
    QString offending;
    const QString answer =
      checkConfigPathIsAccessable(offending) ? QStringLiteral("ok") : QStringLiteral("fail:") + offending;
    std::fputs(answer.toUtf8().constData(), stdout);
    return 0;
  }
  if (argc == 3) {
    std::fputs(WriteProtected(QDir(QString::fromUtf8(argv[1])), QString::fromUtf8(argv[2]).toInt())
                 .toUtf8()
                 .constData(),
               stdout);
    return 0;
  }
  return 2;
}
