// The maker's main command module: documents and the commands of a scripted session.
#include "vycommandmodule.h"
#include "vycommandsupport.h"
#include "vydocumentcommands.h"
#include "vydrawingcommands.h"

namespace
{
class VYCommandsModule : public VyCommandModule
{
public:
  void initApp() override
  {
    vycommands::noteStartFolder();
    VyCommandModule::initApp();
  }

protected:
  OdString group() const override { return vycommands::groupName(); }

  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    struct Row
    {
      const wchar_t* name;
      VyModuleCommand::Body body;
      OdInt32 flags = 0;
    };
    // A document made by DOCINIT runs its start-up (add-ins, the start-up script) when it ends.
    constexpr OdInt32 kDocumentStartup = OdInt32(0x80000000);
    // DOCINIT's arguments (a password among them) are neither shown nor remembered: not in the
    // history, no echo of the command or of its answers.
    constexpr OdInt32 kNotRemembered = 0x00800000;
    constexpr OdInt32 kSilent = 0x10000000;
    // Undo and redo step through the drawing's records: they must not open one of their own.
    constexpr OdInt32 kNoUndoRecord = 0x01000000;
    // Also when no drawing is open, as after the last one was closed.
    constexpr OdInt32 kNoDocument = 0x40000000;
    const Row rows[] = {
      {L"_DOCINIT", vycommands::DocInit, kDocumentStartup | kNotRemembered | kSilent},
      {L"_NEW", vycommands::New, kNoDocument},
      {L"_OPEN", vycommands::Open, kNoDocument},
      {L"_CLOSE", vycommands::Close},
      {L"_CLOSEALL", vycommands::CloseAll},
      {L"_SAVE", vycommands::Save},
      {L"_QSAVE", vycommands::Save},
      {L"_SAVEAS", vycommands::SaveAs},
      {L"_LOADSCRIPT", vycommands::LoadScript},
      {L"_EXIT", vycommands::Exit, kNoDocument},
      {L"_QUIT", vycommands::Exit, kNoDocument},
      {L"_LINE", vycommands::Line},
      {L"_U", vycommands::U, kNoUndoRecord},
      {L"_UNDO", vycommands::Undo, kNoUndoRecord},
      {L"_REDO", vycommands::Redo, kNoUndoRecord},
      {L"_SETVAR", vycommands::SetVar},
      {L"_ERASE", vycommands::Erase},
    };
    std::vector<OdSmartPtr<VyModuleCommand>> list;
    for (const Row& row : rows)
      list.push_back(VyModuleCommand::create(group(), row.name, row.body, row.flags));
    return list;
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(VYCommandsModule)
