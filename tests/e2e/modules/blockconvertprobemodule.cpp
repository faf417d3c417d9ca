// The test support a run loads with "-ld" to look at the dynamic block converter from inside the
// running program. NORUTESTCONVERTSTATE writes "converter: commands N, classes N, interface N" (the
// conversion commands in the command stack, the converter classes in the class dictionary, and
// whether the host interface answers); NORUTESTUNLOADCONVERT and NORUTESTLOADCONVERT unload and
// load "Blockconvert" through the SDK's linker and then write the same line; NORUTESTFASTCONVERT
// asks for a block name and converts that block through the host interface.
#include <QString>

#include "DbBlockTable.h"
#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdCommandStack.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxSysRegistry.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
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

int writeState(OdEdCommandContext* context)
{
  int commands = 0;
  OdEdCommandStackPtr stack = odedRegCmds();
  for (const wchar_t* name : {L"-CBCONVERT", L"CBCONVERT"})
    if (!stack.isNull() && !stack->lookupCmd(OdString(name)).isNull())
      ++commands;
  int classes = 0;
  OdRxDictionaryPtr dictionary = odrxClassDictionary();
  for (const wchar_t* name :
       {L"VyCustBlockConverter::ElementConverter", L"VyCustBlockConverter::ParameterConverter",
        L"VyCustBlockConverter::ActionConverter", L"VyCustBlockConverter::GripConverter",
        L"VyCustBlockConverter::DummyConverter"})
    if (!dictionary.isNull() && dictionary->has(OdString(name)))
      ++classes;
  say(context, QStringLiteral("converter: commands %1, classes %2, interface %3")
                 .arg(commands)
                 .arg(classes)
                 .arg(CVyCustBlockConverterUtils::Get() ? 1 : 0));
  return RTNORM;
}

int unloadConverter(OdEdCommandContext* context)
{
  if (!odrxDynamicLinker()->unloadModule(OdString(L"Blockconvert")))
    say(context, QStringLiteral("Blockconvert was not unloaded"));
  return writeState(context);
}

int loadConverter(OdEdCommandContext* context)
{
  if (odrxDynamicLinker()->loadModule(OdString(L"Blockconvert"), false).isNull())
    say(context, QStringLiteral("Blockconvert was not loaded"));
  return writeState(context);
}

int fastConvert(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!db || !io)
    return RTERROR;
  const OdString name = io->getString(OdString(L"Block name: "));
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  const OdDbObjectId block = table->getAt(name);
  CVyCustBlockConverterUtils* converter = CVyCustBlockConverterUtils::Get();
  if (block.isNull() || !converter) {
    say(context, QStringLiteral("nothing to convert"));
    return RTERROR;
  }
  say(context, QStringLiteral("needs conversion: %1").arg(converter->NeedConversion(block) ? 1 : 0));
  converter->FastConvertion(document, block);
  say(context, QStringLiteral("needs conversion after: %1").arg(converter->NeedConversion(block) ? 1 : 0));
  return RTNORM;
}

class BlockconvertProbeModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTCONVERT"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTCONVERTSTATE"), writeState),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTUNLOADCONVERT"), unloadConverter),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLOADCONVERT"), loadConverter),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTFASTCONVERT"), fastConvert)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(BlockconvertProbeModule)
