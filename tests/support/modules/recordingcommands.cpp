#include "recordingcommands.h"

#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "vycommandmodule.h"

namespace noru::test::modules
{
const wchar_t* const kRecordingModuleName = L"VyRecordingCommands";

const std::vector<OdString>& recordedCommandNames()
{
  static const std::vector<OdString> names = {
    // Selection, views and documents, as trackers and windows send them.
    L"_MAINSELECT", L"_SNAPGRIP", L"_PAN_INTERNAL", L"_ZOOM", L"_ACTIVATEVIEWPORT", L"_SETACTIVEDOCUMENT",
    L"_SELECT", L"_HELP", L"_REPEAT", L"_MULTIPLE", L"_MOVE", L"_UNDON", L"_REDON",
    // Sheet sets, publishing and pack-and-go.
    L"_SHEETSET", L"_OPENSHEETSET", L"_NEWSHEETSET", L"_HIDESHEETSET", L"_SSMPUBLISH", L"_SSMPACKANDGO",
    L"_PUBLISH", L"_ETRANSMIT",
    // Settings, customisation and toolbars.
    L"_OPTIONS", L"_CUSTOMIZE", L"_TOOLBARS", L"_TBCONFIG", L"_LOCKUI",
    // Printing and layouts.
    L"_PLOT", L"_PAGESETUP", L"_PRINTSTAMP", L"_LAYOUT",
    // Blocks, references, layers and properties.
    L"_INSERT", L"_EDITBLOCK", L"_REFEDIT", L"_XREF", L"_LAYER", L"_PROPERTIES", L"_CHPROP",
    // Images, DGN, dropped geometry, data and statistics.
    L"_IMAGE", L"_EDITIMAGE", L"_DGNATTACH", L"_DROPGEOMETRY", L"_SCRIPT", L"_STATISTICS",
    L"_EXTRACTDATA", L"_DRAWINGCOMPARE", L"_HIDEDRAWINGCOMPARE",
    // Cloud files.
    L"_CLOUDOPEN", L"_CLOUDSAVE",
  };
  return names;
}

QStringList& commandLog()
{
  static QStringList log;
  return log;
}

namespace
{
class RecordingModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"VYRECORDING"); }

  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    std::vector<OdSmartPtr<VyModuleCommand>> list;
    OdEdCommandStackPtr stack = odedRegCmds();
    for (const OdString& name : recordedCommandNames())
      // A name the stand-in modules own by now (the main tracker's) keeps its real command.
      if (stack.isNull() || stack->lookupCmd(name).isNull())
        list.push_back(VyModuleCommand::create(group(), name, [name](OdEdCommandContext*) {
          commandLog() << QString::fromStdWString(name.str());
          return RTNORM;
        }));
    return list;
  }
};
} // namespace

bool loadRecordingCommands()
{
  odrxRegisterModuleFactory(kRecordingModuleName, &odrxStaticModuleFactory<RecordingModule>);
  return !odrxDynamicLinker()->loadModule(kRecordingModuleName, false).isNull();
}
} // namespace noru::test::modules
