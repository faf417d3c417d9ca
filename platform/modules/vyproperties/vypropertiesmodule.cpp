// The maker's properties module: the command that brings up the properties palette.
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "vycommandmodule.h"

namespace
{
// Shows the palette's dock, raised when it shows already. A run without a main window (a batch
// run) has nothing to show and carries on.
int showProperties(OdEdCommandContext*)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->ShowPropertiesWindow(true);
  return RTNORM;
}

class VYPropertiesModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"VYPROPERTIES"); }

  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    // The selection stays what the palette shows, and there is nothing to undo.
    constexpr OdInt32 kKeepsPickfirstSet = 0x04000000;
    constexpr OdInt32 kNoUndoRecord = 0x01000000;
    constexpr OdInt32 kNoDocument = 0x40000000;
    return {VyModuleCommand::create(group(), OdString(L"_PROPERTIES"), showProperties,
                                    kKeepsPickfirstSet | kNoUndoRecord | kNoDocument)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(VYPropertiesModule)
