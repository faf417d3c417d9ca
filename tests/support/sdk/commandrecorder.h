#pragma once
// The names of the commands the SDK's command stack takes in and lets go, in their order, for the
// tests of what a module registers.
#include <QString>
#include <QStringList>

#include "EdCommandStack.h"

namespace noru::test
{
class CommandRecorder : public OdEdCommandStackReactor
{
public:
  void commandAdded(OdEdCommand* command) override { added << name(command); }
  void commandWillBeRemoved(OdEdCommand* command) override { removed << name(command); }
  QStringList added, removed;

private:
  static QString name(OdEdCommand* command) { return QString::fromStdWString(command->globalName().c_str()); }
};
} // namespace noru::test
