#include "Sheetgroups/commands/CVySheetGroupCommands.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "cvycommandcontext.h"
#include "Sheetgroups/include/csheetgroupshelper.h"

namespace
{
CVyPaletteSheetGroup* palette() { return CVySheetGroupController::Get()->GetWidget(); }
} // namespace

CVySheetGroupCommandBase::CVySheetGroupCommandBase(const char* name, const char* context, int helpId)
  : m_name(name), m_context(context), m_helpId(helpId)
{}

const OdString CVySheetGroupCommandBase::globalName() const
{
  return OdString(QStringLiteral("_%1").arg(QLatin1String(m_name)).toStdWString().c_str());
}

const OdString CVySheetGroupCommandBase::localName() const
{
  const QString local =
    QCoreApplication::translate(m_context, m_name, "Command Name: Needs to be unique and all uppercase.");
  return OdString(local.toStdWString().c_str());
}

OdString CVySheetGroupCommandBase::askString(OdEdCommandContext* context)
{
  try {
    return context->userIO()->getString(OdString(), 1, OdString());
  } catch (const OdError&) {
    return OdString();
  }
}

CVyCommandSheetGroup::CVyCommandSheetGroup()
  : CVySheetGroupCommandBase("SHEETSET", "CVyCommandSheetGroup", 134372)
{
  AddFlags(0x40000000);
}

int CVyCommandSheetGroup::Execute(OdEdCommandContext*)
{
  CVySheetGroupController::Get()->ShowSheetGroupPalette();
  return RTNORM;
}

CVyCommandHideSheetGroup::CVyCommandHideSheetGroup()
  : CVySheetGroupCommandBase("HIDESHEETSET", "CVyCommandHideSheetGroup", 0)
{}

int CVyCommandHideSheetGroup::Execute(OdEdCommandContext*)
{
  CVySheetGroupController::Get()->HideSheetGroupPalette();
  return RTNORM;
}

CVyCommandNewSheetGroup::CVyCommandNewSheetGroup()
  : CVySheetGroupCommandBase("NEWSHEETSET", "CVyCommandNewSheetGroup", 0)
{}

// The creation wizard comes with the palette's dialogs; until then nothing is created, and the
// user is told so. A cancel would end the script a batch run is reading.
int CVyCommandNewSheetGroup::Execute(OdEdCommandContext* context)
{
  if (context && context->userIO())
    context->userIO()->putString(OdString(
      QCoreApplication::translate("CVyCommandNewSheetGroup", "The new sheet set wizard is not available.")
        .toStdWString()
        .c_str()));
  return RTNORM;
}

CVyCommandOpenSheetGroup::CVyCommandOpenSheetGroup()
  : CVySheetGroupCommandBase("OPENSHEETSET", "CVyCommandOpenSheetGroup", 0)
{
  AddFlags(0x40000000);
}

// The file is asked as every file question of the program is (a dialog, or a script's next line
// under FILEDIA 0 and in a batch run), so that no batch run waits on a chooser.
int CVyCommandOpenSheetGroup::Execute(OdEdCommandContext* context)
{
  CVyPaletteSheetGroup* p = palette();
  if (!p)
    return RTNORM;
  if (!context || !context->userIO()) {
    p->openSheetGroup();
    return RTNORM;
  }
  QString path;
  try {
    const OdString chosen = context->userIO()->getFilePath(
      OdString(QCoreApplication::translate("CVyCommandOpenSheetGroup", "Drawing sheet set file")
                 .toStdWString()
                 .c_str()),
      0,
      OdString(
        QCoreApplication::translate("CVyPaletteSheetGroup", "Open Drawing Sheet Set").toStdWString().c_str()),
      OdString(L"dst"), OdString(),
      OdString(QCoreApplication::translate("CVyPaletteSheetGroup", "Drawing Sheet Set (*.dst)|*.dst")
                 .toStdWString()
                 .c_str()));
    path = QString::fromStdWString(std::wstring(chosen.c_str()));
  } catch (const OdError&) {
    return RTNORM; // cancelled: nothing is opened
  }
  if (!path.isEmpty() && QFileInfo(path).isFile())
    p->openSheetGroupFromFile(path);
  return RTNORM;
}

CVyCommandDropDst::CVyCommandDropDst() : CVySheetGroupCommandBase("SSMATTACHDST", "CVyCommandDropDst", 0)
{
  AddFlags(0x10800000);
}

int CVyCommandDropDst::Execute(OdEdCommandContext* context)
{
  if (!context || !context->userIO())
    return RTERROR;
  const QString path = QString::fromStdWString(std::wstring(askString(context).c_str()));
  if (!path.isEmpty() && QFileInfo(path).isFile())
    if (CVyPaletteSheetGroup* p = palette())
      p->openSheetGroupFromFile(path);
  return RTNORM;
}

CVyCommandSSMPlaceOnSheet::CVyCommandSSMPlaceOnSheet()
  : CVySheetGroupCommandBase("SSMPLACEONSHEET", "CVyCommandSSMPlaceOnSheet", 0)
{
  AddFlags(0x10800000);
}

// Places the model view the palette (or the service) left pending; typed, nothing is pending.
int CVyCommandSSMPlaceOnSheet::Execute(OdEdCommandContext* context)
{
  if (!CSheetgroupsHelper::isCommandMode) {
    CSheetgroupsPlacement::pendingModelView.reset();
    return RTNORM;
  }
  CSheetgroupsHelper::isCommandMode = false;
  CSheetgroupsPlacement::commandMVPlaceOnSheet(dynamic_cast<CVyCommandContext*>(context));
  return RTNORM;
}

int CVyCommandSSMPlaceBlockBase::Execute(OdEdCommandContext* context)
{
  if (!CSheetgroupsHelper::isCommandMode)
    return RTNORM;
  CSheetgroupsHelper::isCommandMode = false;
  if (!context || !context->userIO())
    return RTERROR;
  const OdString blockName = askString(context);
  const OdString drawing = askString(context);
  OdDbBlockReferencePtr reference;
  CSheetgroupsPlacement::placeBlock(dynamic_cast<CVyCommandContext*>(context),
                                    CVyString(QString::fromStdWString(std::wstring(blockName.c_str()))),
                                    CVyString(QString::fromStdWString(std::wstring(drawing.c_str()))), reference,
                                    true, OdDbObjectId());
  return RTNORM;
}

CVyCommandSSMPlaceCallout::CVyCommandSSMPlaceCallout()
  : CVyCommandSSMPlaceBlockBase("SSMCALLOUT", "CVyCommandSSMPlaceBlock", 0)
{
  AddFlags(0x10800000);
}

CVyCommandSSMPlaceViewLable::CVyCommandSSMPlaceViewLable()
  : CVyCommandSSMPlaceBlockBase("VIEWLABLE", "CVyCommandSSMPlaceBlock", 0)
{
  AddFlags(0x10800000);
}

CVyCommandEditSheetListTable::CVyCommandEditSheetListTable()
  : CVySheetGroupCommandBase("EDITSHEETLISTTABLE", "CVyCommandEditSheetListTable", 0)
{
  AddFlags(0x10800002);
}

// The sheet list table's editing comes with the table; until then there is nothing to edit.
int CVyCommandEditSheetListTable::Execute(OdEdCommandContext*) { return RTNORM; }
