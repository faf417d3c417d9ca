#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace noru::test::startup
{
// Root passes every permission test, so checks of unwritable files run as "nobody" when the
// tests run as root. Fixtures for such a run must belong to that user (handOver).
class UnprivilegedProcess : public QProcess
{
public:
  static bool dropsPrivileges();
  // Gives the tree to the unprivileged user when privileges are dropped; else does nothing.
  static void handOver(const QString& path);
  // Runs the program to its end and answers its standard output.
  static QString run(const QString& program, const QStringList& arguments,
                     const QProcessEnvironment& environment);

protected:
  void setupChildProcess() override;
};
} // namespace noru::test::startup
