#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvycommand.h"

#include <QString>

// The sheet group commands. Four are for the user; the others carry work that the palette, the
// service and the drawing windows hand to the command processor.
class SHEETGROUPS_EXPORT CVySheetGroupCommandBase : public CVyCommand
{
public:
  enum
  {
    RTNORM = 5100,
    RTERROR = -5001,
    RTCAN = -5002
  };
  CVySheetGroupCommandBase(const char* name, const char* context, int helpId);
  const OdString globalName() const override;
  const OdString localName() const override;
  int GetHelpId() const override { return m_helpId; }
  // Says why and does nothing while the module lacks what it needs; otherwise runs Execute.
  void execute(OdEdCommandContext* context) override;

  // Why the commands cannot run (what the module could not load); empty when they can.
  static void SetUnavailableReason(const QString& reason);
  static QString UnavailableReason();

protected:
  // One string typed with spaces; empty when the input is cancelled or missing.
  static OdString askString(OdEdCommandContext* context);

private:
  const char* m_name;
  const char* m_context;
  int m_helpId;
};

#define VY_SHEETGROUP_COMMAND(Class)                                                                                   \
  class SHEETGROUPS_EXPORT Class : public CVySheetGroupCommandBase                                                     \
  {                                                                                                                    \
  public:                                                                                                              \
    Class();                                                                                                           \
    int Execute(OdEdCommandContext* context) override;                                                                 \
  };

VY_SHEETGROUP_COMMAND(CVyCommandSheetGroup)
VY_SHEETGROUP_COMMAND(CVyCommandHideSheetGroup)
VY_SHEETGROUP_COMMAND(CVyCommandNewSheetGroup)
VY_SHEETGROUP_COMMAND(CVyCommandOpenSheetGroup)
VY_SHEETGROUP_COMMAND(CVyCommandDropDst)
VY_SHEETGROUP_COMMAND(CVyCommandSSMPlaceOnSheet)

// SSMCALLOUT and VIEWLABLE share their procedure: a block name and the drawing that holds it.
class SHEETGROUPS_EXPORT CVyCommandSSMPlaceBlockBase : public CVySheetGroupCommandBase
{
public:
  using CVySheetGroupCommandBase::CVySheetGroupCommandBase;
  int Execute(OdEdCommandContext* context) override;
};

class SHEETGROUPS_EXPORT CVyCommandSSMPlaceCallout : public CVyCommandSSMPlaceBlockBase
{
public:
  CVyCommandSSMPlaceCallout();
};

class SHEETGROUPS_EXPORT CVyCommandSSMPlaceViewLable : public CVyCommandSSMPlaceBlockBase
{
public:
  CVyCommandSSMPlaceViewLable();
};

VY_SHEETGROUP_COMMAND(CVyCommandEditSheetListTable)

#undef VY_SHEETGROUP_COMMAND
