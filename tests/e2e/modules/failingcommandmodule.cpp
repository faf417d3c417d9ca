// The test support a run loads with "-ld" to have a command that ends with an error of the SDK's
// kind, as an add-in's command can: NORUTESTFAIL raises "The test command failed".
#include "OdError.h"
#include "vycommandmodule.h"

namespace
{
int fail(OdEdCommandContext*) { throw OdError(OdString(L"The test command failed"), eInvalidInput); }

class FailingCommandModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTFAIL"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTFAIL"), fail)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(FailingCommandModule)
