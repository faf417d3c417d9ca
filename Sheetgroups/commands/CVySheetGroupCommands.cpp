#include "Sheetgroups/commands/CVySheetGroupCommands.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/include/csheetgroupshelper.h"

namespace
{
CVyPaletteSheetGroup* palette() { return CVySheetGroupController::Get()->GetWidget(); }
} // namespace


CVySheetGroupCommandBase::CVySheetGroupCommandBase(const char* name, const char* context, int helpId)
  : m_name(name), m_context(context), m_helpId(helpId)
{
}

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

CVyCommandSheetGroup::CVyCommandSheetGroup() : CVySheetGroupCommandBase("SHEETSET", "CVyCommandSheetGroup", 134372)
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
{
}

int CVyCommandHideSheetGroup::Execute(OdEdCommandContext*)
{
  CVySheetGroupController::Get()->HideSheetGroupPalette();
  return RTNORM;
}

CVyCommandNewSheetGroup::CVyCommandNewSheetGroup()
  : CVySheetGroupCommandBase("NEWSHEETSET", "CVyCommandNewSheetGroup", 0)
{
}

// The creation wizard comes with the palette; without it nothing is created.
int CVyCommandNewSheetGroup::Execute(OdEdCommandContext*) { return RTCAN; }

CVyCommandOpenSheetGroup::CVyCommandOpenSheetGroup()
  : CVySheetGroupCommandBase("OPENSHEETSET", "CVyCommandOpenSheetGroup", 0)
{
  AddFlags(0x40000000);
}

int CVyCommandOpenSheetGroup::Execute(OdEdCommandContext*)
{
  if (CVyPaletteSheetGroup* p = palette())
    p->openSheetGroup();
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

// Placing the pending model view comes with the placing of views; typed, nothing is pending.
int CVyCommandSSMPlaceOnSheet::Execute(OdEdCommandContext*)
{
  CSheetgroupsHelper::isCommandMode = false;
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
  (void)blockName;
  (void)drawing;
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
