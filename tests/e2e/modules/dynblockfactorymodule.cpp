// The test support a run loads with "-ld" to meet a dynamic block: no drawing of the program's
// own making holds one until this makes it, so NORUTESTDYNBLOCK makes one in the open drawing, the
// block "DYNDOOR" with two references and one representation block with its reference, and
// writes "dynamic block DYNDOOR: 2 references, 1 representations".
#include <QString>

#include "DbDatabase.h"
#include "DynBlockFactory.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "vycommandmodule.h"

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

int makeDynamicBlock(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db) {
    say(context, QStringLiteral("no drawing"));
    return RTERROR;
  }
  try {
    OdDynBlockFactory factory(db);
    const OdDynBlockFactoryResult made = factory.makeStretchBlock(L"DYNDOOR", 2, 1);
    say(context, QStringLiteral("dynamic block DYNDOOR: %1 references, %2 representations")
                   .arg(made.references.size())
                   .arg(made.representations.size()));
  } catch (const OdError& error) {
    say(context, QStringLiteral("dynamic block not made: ") + QString::fromStdWString(error.description().str()));
    return RTERROR;
  }
  return RTNORM;
}

class DynBlockFactoryModule : public VyCommandModule
{
public:
  void initApp() override
  {
    odDynBlocksInit();
    VyCommandModule::initApp();
  }
  void uninitApp() override
  {
    VyCommandModule::uninitApp();
    odDynBlocksUninit();
  }

protected:
  OdString group() const override { return OdString(L"NORUTESTDYNBLOCKS"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTDYNBLOCK"), makeDynamicBlock)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(DynBlockFactoryModule)
