// A second start in a process of its own: hands its arguments (after the instance name) to the
// running instance and exits 0 once that took them, 1 otherwise.
#include <QCoreApplication>
#include <QStringList>

#include "startup/cvysingleapplication.h"

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 2)
    return 2;
  arguments.removeFirst();
  const QString instance = arguments.takeFirst();
  return CVySingleApplication::sendArguments(instance, arguments, 5000) ? 0 : 1;
}
