#include "unprivilegedprocess.h"

#include <QDirIterator>

#include <grp.h>
#include <unistd.h>

namespace noru::test::startup
{
namespace
{
constexpr uid_t kNobody = 65534;
}

bool UnprivilegedProcess::dropsPrivileges() { return ::geteuid() == 0; }

void UnprivilegedProcess::handOver(const QString& path)
{
  if (!dropsPrivileges())
    return;
  (void)::chown(QFile::encodeName(path).constData(), kNobody, kNobody);
  QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext())
    (void)::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody);
}

QString UnprivilegedProcess::run(const QString& program, const QStringList& arguments,
                                 const QProcessEnvironment& environment)
{
  UnprivilegedProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

void UnprivilegedProcess::setupChildProcess()
{
  if (!dropsPrivileges())
    return;
  // In the child after fork: only plain system calls.
  (void)::setgroups(0, nullptr);
  (void)::setgid(kNobody);
  (void)::setuid(kNobody);
}
} // namespace noru::test::startup
