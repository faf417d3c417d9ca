// The maker's main command module: documents and the commands of a scripted session.
#include "vyhelpcommand.h"
#include "vycommandmodule.h"
#include "vyarraycommand.h"
#include "vyattachcommands.h"
#include "vylistcommand.h"
#include "vyauditcommands.h"
#include "vyactionrecordercommands.h"
#include "vyprofilecommands.h"
#include "vyblockcommands.h"
#include "vymakeblockcommand.h"
#include "vycirclecommand.h"
#include "cvycommandsavebase.h"
#include "vycommandsupport.h"
#include "vydocumentcommands.h"
#include "vydrawingcommands.h"
#include "vyselectioncommands.h"
#include "vyplotcommands.h"
#include "vypublishcommand.h"
#include "vyprintcommands.h"
#include "vypackandgocommand.h"
#include "vysheetcommands.h"
#include "vyfieldcommand.h"
#include "vyviewcommands.h"
#include "vywindowcommands.h"
#include "vyworkspacecommands.h"
#include "vydraftingcommands.h"
#include "vyhatchcommand.h"
#include "vysolidcommands.h"
#include "vyviewpointcommands.h"
#include "vyblockeditorcommands.h"
#include "DbAssocArrays.h"

namespace
{
class VYCommandsModule : public VyCommandModule
{
public:
  void initApp() override
  {
    vycommands::noteStartFolder();
    // Arrays of the drawings opened from now on read as arrays.
    odAssocArraysInit();
    VyCommandModule::initApp();
    vycommands::startBlockEditor();
    vycommands::RegisterLineGrips();
  }
  void uninitApp() override
  {
    vycommands::CloseHelp();
    vycommands::UnregisterLineGrips();
    vycommands::stopBlockEditor();
    VyCommandModule::uninitApp();
    odAssocArraysUninit();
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
      const wchar_t* localName = nullptr;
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
    // A command takes the pick-first set as its selection, or leaves it as it is; any other
    // empties it when it starts.
    constexpr OdInt32 kUsesPickfirstSet = 0x00000002;
    constexpr OdInt32 kKeepsPickfirstSet = 0x04000000;
    // The program's own commands (a click's selection, a tab's switch): neither echoed on the
    // command line nor repeated by Enter or the menus' Repeat.
    constexpr OdInt32 kNoRepeat = 0x00000010;
    // Runs inside another command ('ZOOM), which then goes on.
    constexpr OdInt32 kTransparent = 0x00000001;
    const Row rows[] = {
      {L"_DOCINIT", vycommands::DocInit, kDocumentStartup | kNotRemembered | kSilent},
      {L"_NEW", vycommands::New, kNoDocument},
      {L"_SMARTNEW", vycommands::SmartNew, kNoDocument},
      {L"_OPEN", vycommands::Open, kNoDocument},
      {L"_CLOSE", vycommands::Close},
      {L"_CLOSEALL", vycommands::CloseAll},
      // A save changes nothing to take back: no step of its own, and the step before it (a
      // palette change, which no command closes) stays the one U takes back.
      {L"_SAVEALL", vycommands::SaveAll, kNoUndoRecord},
      {L"_SAVE", vycommands::Save, kNoUndoRecord},
      {L"_QSAVE", vycommands::Save, kNoUndoRecord},
      {L"_SAVEAS", vycommands::SaveAs, kNoUndoRecord},
      {L"_LOADSCRIPT", vycommands::LoadScript},
      {L"_EXIT", vycommands::Exit, kNoDocument},
      {L"_QUIT", vycommands::Exit, kNoDocument},
      {L"_HELP", vycommands::Help, kNoDocument | kNoUndoRecord},
      {L"_LINE", vycommands::Line},
      {L"_CIRCLE", vycommands::Circle},
      {L"_U", vycommands::U, kNoUndoRecord},
      {L"_UNDO", vycommands::Undo, kNoUndoRecord},
      {L"_REDO", vycommands::Redo, kNoUndoRecord},
      // A variable is set also inside another command ('ORTHOMODE at a point prompt).
      {L"_SETVAR", vycommands::SetVar, kTransparent},
      {L"_ANNOTATIVEINTERNAL", vycommands::AnnotativeInternal, kSilent | kKeepsPickfirstSet | kNoRepeat},
      // The erase command's own name is DELETE (the name the recently-erased list tracks); it is
      // typed as ERASE, and scripts reach it as _ERASE.
      {L"_DELETE", vycommands::Erase, kUsesPickfirstSet, L"ERASE"},
      // The main tracker's clicks: a selection changes nothing that undo could step back.
      {L"_MAINSELECT", vycommands::MainSelect, kNoUndoRecord | kKeepsPickfirstSet | kSilent | kNoRepeat},
      {L"_SNAPGRIP", vycommands::SnapGrip,
       kUsesPickfirstSet | kKeepsPickfirstSet | kNotRemembered | kNoRepeat},
      // Views and screens change nothing of the drawing, and keep the selection.
      {L"_ZOOM", vycommands::Zoom, kTransparent | kNoUndoRecord | kKeepsPickfirstSet},
      // The middle-button pan: not for typing.
      {L"_PAN_INTERNAL", vycommands::PanInternal, kNoUndoRecord | kKeepsPickfirstSet | kSilent | kNoRepeat},
      {L"_PAN", vycommands::Pan, kTransparent | kNoUndoRecord | kKeepsPickfirstSet},
      {L"_SHADEMODE", vycommands::ShadeMode, kKeepsPickfirstSet},
      {L"_TEXTSCR", vycommands::TextScreen, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_GRAPHSCR", vycommands::GraphicsScreen, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_CLEANSCREENON", vycommands::CleanScreenOn, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      {L"_CLEANSCREENOFF", vycommands::CleanScreenOff, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      {L"_WSSAVE", vycommands::WorkspaceSave, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_CUILOAD", vycommands::CuiLoad, kNoUndoRecord | kKeepsPickfirstSet},
      // The drafting settings change variables only, also inside another command.
      {L"_DRAFTINGOPTIONS", vycommands::DraftingOptions, kTransparent | kNoUndoRecord | kKeepsPickfirstSet},
      {L"_+DRAFTINGOPTIONS", vycommands::DraftingOptionsAtPage, kTransparent | kNoUndoRecord | kKeepsPickfirstSet},
      {L"_PREVIEW", vycommands::Preview, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_PRINT", vycommands::Print, kKeepsPickfirstSet},
      {L"_-PRINT", vycommands::PrintCommandLine, kKeepsPickfirstSet},
      {L"_PRINTCONFIGURATION", vycommands::PrintConfiguration, kKeepsPickfirstSet},
      {L"_PAGELAYOUT", vycommands::PrintConfiguration, kKeepsPickfirstSet},
      {L"_PRINTSTAMP", vycommands::PrintStamp, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      {L"_SSMPAGELAYOUT", vycommands::SsmPageLayout, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      // The sheet set palette's publish: its queued answers are the command's, never commands.
      {L"_SSMPUBLISH", vycommands::SsmPublish, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      {L"_SSMPACKANDGO", vycommands::SsmPackAndGo, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      // The sheet tabs' operations: not for typing.
      {L"_SHEET_CONTROL", vycommands::SheetControl, kKeepsPickfirstSet},
      // Into a sheet's viewport and out again; the status bar's MODEL button sends the second
      // pair of names.
      {L"_MSPACE", vycommands::ModelSpaceInViewport, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_PSPACE", vycommands::SheetSpace, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_MODELMODE", vycommands::ModelSpaceInViewport, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_SHEETMODE", vycommands::SheetSpace, kNoUndoRecord | kKeepsPickfirstSet},
      // Switching drawings changes none and keeps each drawing's selection; a tab's click is not
      // the command Repeat offers.
      {L"_SETACTIVEDOCUMENT", vycommands::SetActiveDocument, kNoUndoRecord | kKeepsPickfirstSet | kSilent | kNoRepeat},
      {L"_FIELD", vycommands::Field},
      {L"_-FIELD", vycommands::FieldCommandLine},
      // Regeneration evaluates the drawing's fields: their texts change, the view does not.
      {L"_REGEN", vycommands::Regen, kKeepsPickfirstSet},
      {L"_REGENALL", vycommands::Regen, kKeepsPickfirstSet},
      {L"_-INSERTBLOCK", vycommands::InsertBlock},
      {L"_-INSERT", vycommands::InsertByName},
      // The command base's annotation edit: text editor extensions first, then texts in place.
      {L"_EDITANNOTATION", VyEditAnnotation, kUsesPickfirstSet},
      {L"_PURGE", vycommands::Purge},
      {L"_AUDIT", vycommands::Audit},
      // Recording action macros changes nothing of the drawing.
      {L"_ACTRECORD", vycommands::ActRecord, kNoUndoRecord | kKeepsPickfirstSet},
      {L"_ACTSTOP", vycommands::ActStop, kNoUndoRecord | kKeepsPickfirstSet},
      // The user's profiles change nothing of the drawing.
      {L"_-PROFILE", vycommands::Profile, kNoUndoRecord | kKeepsPickfirstSet | kNoDocument},
      {L"_EXPLODE", vycommands::Explode, kUsesPickfirstSet},
      {L"_HATCH", vycommands::Hatch, kUsesPickfirstSet},
      {L"_COPY", vycommands::Copy, kUsesPickfirstSet},
      {L"_MOVE", vycommands::Move, kUsesPickfirstSet},
      {L"_ARRAY", vycommands::Array, kUsesPickfirstSet},
      {L"_LIST", vycommands::List, kUsesPickfirstSet},
      {L"_WBLOCK", vycommands::WBlock, kUsesPickfirstSet},
      {L"_MAKEBLOCK", vycommands::MakeBlock, kUsesPickfirstSet, L"BLOCK"},
      {L"_-MAKEBLOCK", vycommands::MakeBlockCommandLine, kUsesPickfirstSet, L"-BLOCK"},
      // The block editor under the names its UI reactor watches, BEDIT, BSAVE and BCLOSE besides.
      {L"_EDITBLOCK", vycommands::BEdit, kUsesPickfirstSet},
      {L"_-EDITBLOCK", vycommands::BEdit, kUsesPickfirstSet},
      {L"_EDITBLOCKDRAWING", vycommands::BEditDrawing},
      {L"_CBSAVE", vycommands::BSave},
      {L"_CBCLOSE", vycommands::BClose},
      {L"_BEDIT", vycommands::BEdit, kUsesPickfirstSet},
      {L"_BSAVE", vycommands::BSave},
      {L"_BCLOSE", vycommands::BClose},
    };
    std::vector<OdSmartPtr<VyModuleCommand>> list;
    for (const Row& row : rows) {
      list.push_back(VyModuleCommand::create(group(), row.name, row.body, row.flags,
                                             row.localName ? OdString(row.localName) : OdString()));
      // Scripts write the global form of the typed name ("_ERASE"): a command whose own global
      // name is another word answers that form too, and stays itself when it runs.
      if (row.localName) {
        const OdString scripted = OdString(L"_") + row.localName;
        if (scripted.iCompare(row.name) != 0)
          list.back()->addGlobalName(scripted);
      }
    }
    vycommands::addSolidCommands(group(), list);
    vycommands::addSettingsCommands(group(), list);
    vycommands::addViewPointCommands(group(), list);
    return list;
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(VYCommandsModule)
