/*
 * Supplies the names, translation contexts and help ids of the block editor's commands, a default
 * body that refuses to run, and the body of BVMODE. The VY_COMMAND rows at the end define three
 * small virtuals for each listed class, and the base class derives the global name, local name and
 * help id from them. A command without its own Execute falls back to the base one, which writes a
 * message and ends normally.
 */
#include "VyCustBlockCommands.h"

#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"

#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvycommandcontext.h"
#include "cvycustblockutils.h"
#include "cvydocument.h"

#include <QCoreApplication>
#include <QString>

namespace
{
// Qt looks a translation up by context, source text and this disambiguation together, so editing
// the wording here would lose the translated command names.
const char* const kDisambiguation = "Command Name: Needs to be unique and all uppercase.";
constexpr int kNormal = 5100;
constexpr int kError = -5001;

OdString odText(const QString& text) { return OdString(text.toStdWString().c_str()); }
} // namespace

// Without a matching translation Qt returns the source text, so the local name is then the English
// one.
const OdString CVyCustBlockEditorCommand::localName() const
{
  return odText(QCoreApplication::translate(TranslationContext(), EnglishName(), kDisambiguation));
}

// Puts an underscore before the untranslated name: "CBSHOW" becomes "_CBSHOW" and "-CBVISIBILITY"
// becomes "_-CBVISIBILITY".
const OdString CVyCustBlockEditorCommand::globalName() const
{
  return OdString(L"_") + OdString(QString::fromLatin1(EnglishName()).toStdWString().c_str());
}

int CVyCustBlockEditorCommand::GetHelpId() const { return HelpId(); }

int CVyCustBlockEditorCommand::Execute(OdEdCommandContext* context)
{
  CVyCommandContext* own = CVyCommandBBase::CommandContext(context);
  CVyDocument* document = own ? own->GetVyDocument() : ACTIVE_DOCUMENT();
  if (SkipOutsideBlockEditor(document, CVyString(localName())))
    return kNormal;
  // The authoring tools themselves are the block editor's.
  if (context && context->userIO())
    context->userIO()->putString(odText(QCoreApplication::translate("cust_block", "%1 is not available in this block editor.")
                                          .arg(QString::fromLatin1(EnglishName()))));
  return kNormal;
}

// Does not call SkipOutsideBlockEditor, so unlike the base body it also runs while the block
// editor is closed. It needs a user IO and a drawing database, or it returns kError.
int CVyCommandBVMode::Execute(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  if (!io || !db)
    return kError;
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  if (!app) {
    io->putString(L"BVMODE is not available.");
    return kError;
  }
  const int current = app->getBVMODE();
  const QString prompt = QCoreApplication::translate("cust_block", "Enter new value for BVMODE <%1>: ").arg(current);
  const OdString typed = io->getString(odText(prompt), 0);
  // An empty answer keeps the current value, the one shown in the prompt's angle brackets.
  if (typed.isEmpty())
    return kNormal;
  bool ok = false;
  // Spaces around the number are dropped. "on" or "1.5" leaves ok false and "2" fails the range
  // test; either way the command ends with kError and does not ask again.
  const int value = QString::fromStdWString(typed.c_str()).trimmed().toInt(&ok);
  if (!ok || value < 0 || value > 1) {
    io->putString(odText(QCoreApplication::translate("cust_block", "Requires 0 or 1.")));
    return kError;
  }
  try {
    // Only 0 or 1 gets this far, so the cast to short loses nothing. The setter may still throw,
    // and its description is then shown to the user.
    app->setBVMODE(static_cast<short>(value));
  } catch (const OdError& error) {
    io->putString(error.description());
    return kError;
  }
  return kNormal;
}


// Each row defines the three virtuals its class declares in the header, so a new command needs
// both the declaration and a row. BVMODE has no row because its class defines them inline.
#define VY_COMMAND(Name, English, Context, Help)                       \
  const char* Name::EnglishName() const { return English; }           \
  const char* Name::TranslationContext() const { return Context; }    \
  int Name::HelpId() const { return Help; }

VY_COMMAND(CVyCommandBParameter, "CBELEMENT", "CVyCommandBParameter", 1366)
VY_COMMAND(CVyCommandBParameterSet, "CBELEMENTSET", "CVyCommandBParameterSet", 1374)
VY_COMMAND(CVyCommandBActionTool, "CBACTIVITYTOOL", "CVyCommandBActionTool", 1361)
VY_COMMAND(CVyCommandBAction, "CBACTIVITY", "CVyCommandBAction", 1359)
VY_COMMAND(CVyCommandBActionBar, "CBACTIVITYICON", "CVyCommandBActionBar", 1360)
VY_COMMAND(CVyCommandBActionBarDelete, "CBREMOVEACTIVITY", "CVyCommandBActionBarDelete", -1)
VY_COMMAND(CVyCommandBActionBarNewSelSet, "CBNEWACTIVITYSELECTION", "CVyCommandBActionBarNewSelSet", -1)
VY_COMMAND(CVyCommandBActionBarModifySelSet, "CBMODIFYACTIVITYSELECTION", "CVyCommandBActionBarModifySelSet", -1)
VY_COMMAND(CVyCommandBActionBarRename, "CBRENAMEACTIVITY", "CVyCommandBActionBarModifySelSet", -1)
VY_COMMAND(CVyCommandBVState, "-CBVISIBILITY", "CVyCommandBVState", 1373)
VY_COMMAND(CVyCommandBVShow, "CBSHOW", "CVyCommandBVShow", 1370)
VY_COMMAND(CVyCommandBVHide, "CBHIDE", "CVyCommandBVHide", 1369)
VY_COMMAND(CVyQtCommandBVState, "CBVISIBILITY", "CVyQtCommandBVState", 1371)
VY_COMMAND(CVyQtCommandBLookupTable, "CBVALUETABLE", "CVyQtCommandBLookupTable", 1365)
VY_COMMAND(CVyQtCommandBCycleOrder, "CBCYCLEORDER", "CVyQtCommandBCycleOrder", 1376)
VY_COMMAND(CVyCommandBParameterEdit, "CBELEMENTEDIT", "CVyCommandBParameterEdit", -1)
#undef VY_COMMAND
