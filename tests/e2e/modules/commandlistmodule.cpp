// The test support a run loads with "-ld" to learn which commands the running program has: its
// command NORUTESTCOMMANDS writes "COMMAND local global" for every registered command and
// "VARIABLE name" for every system variable, one a line, to the file that NORU_TEST_COMMAND_LIST
// names.
#include <QFile>
#include <QSaveFile>

#include "DbSysVarDict.h"
#include "EdCommandStack.h"
#include "RxDictionary.h"
#include "RxSysRegistry.h"
#include "vycommandmodule.h"

namespace
{
int listCommands(OdEdCommandContext*)
{
  QSaveFile out(qEnvironmentVariable("NORU_TEST_COMMAND_LIST"));
  if (!out.open(QIODevice::WriteOnly))
    return RTERROR;
  OdEdCommandStackPtr stack = odedRegCmds();
  for (OdRxIteratorPtr it = stack.isNull() ? OdRxIteratorPtr() : stack->newIterator();
       !it.isNull() && !it->done(); it->next()) {
    OdEdCommandPtr command = OdEdCommand::cast(it->object());
    if (command.isNull())
      continue;
    out.write("COMMAND " + QString::fromStdWString(command->localName().str()).toUtf8() + ' ' +
              QString::fromStdWString(command->globalName().str()).toUtf8() + '\n');
  }
  OdRxDictionaryPtr variables = OdRxDictionary::cast(odrxSysRegistry()->getAt(ODDB_SYSVARDICT).get());
  for (OdRxDictionaryIteratorPtr it = variables.isNull() ? OdRxDictionaryIteratorPtr()
                                                         : variables->newIterator();
       !it.isNull() && !it->done(); it->next())
    out.write("VARIABLE " + QString::fromStdWString(it->getKey().str()).toUtf8() + '\n');
  return out.commit() ? RTNORM : RTERROR;
}

class CommandListModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTEST"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTCOMMANDS"), listCommands)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CommandListModule)
