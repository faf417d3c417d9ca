// The conversion commands: the pre-selected reference, then the host interface's conversion.
#include "VyConvertCommands.h"

#include <QCoreApplication>

#include "EdCommandContext.h"
#include "Blockconvert/ui/VyCustBlockConverterUtilsImpl.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"

namespace
{
constexpr int kNormal = 5100;
constexpr int kNone = 5000;
constexpr int kCancel = -5002;
constexpr int kError = -5001;

OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// What the command processor makes of a conversion's result: a cancel stays one, and a failure
// is one, never reported as done.
int commandResult(int result)
{
  if (result == kNormal || result == kNone)
    return kNormal;
  return result == kCancel ? kCancel : kError;
}
} // namespace

CVyCommandBConvert::CVyCommandBConvert()
{
  AddFlags(2);
  AddFlags(0x20000000);
  AddFlags(0x2000000);
}

const OdString CVyCommandBConvert::localName() const
{
  //: Command Name: Needs to be unique and all uppercase.
  return od(QCoreApplication::translate("CVyCommandBConvert", "-CBCONVERT"));
}

const OdString CVyQtCommandBConvert::localName() const
{
  //: Command Name: Needs to be unique and all uppercase.
  return od(QCoreApplication::translate("CVyQtCommandBConvert", "CBCONVERT"));
}

namespace
{
int runConversion(OdEdCommandContext* context, bool dialog)
{
  CVyCustBlockConverterUtilsImpl* utils = CVyCustBlockConverterUtilsImpl::Get();
  CVyCommandContext* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  if (!utils || !document)
    return kError;
  const OdDbObjectId preselected = utils->GetBlockPreSelection(context, nullptr);
  return commandResult(dialog ? utils->InteractiveGUIConvertion(document, preselected, nullptr)
                              : utils->InteractiveConvertion(document, preselected, nullptr));
}
} // namespace

int CVyCommandBConvert::Execute(OdEdCommandContext* context) { return runConversion(context, false); }
int CVyQtCommandBConvert::Execute(OdEdCommandContext* context) { return runConversion(context, true); }
