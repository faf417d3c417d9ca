#pragma once

#include "custblocks_export.h"
#include "cvycommand.h"
#include "cvytexteditorextension.h"

// The block editor's commands as the module registers them. BVMODE sets the block editor's
// visibility mode; the others belong to a block-editing session and refuse outside one.
class CUSTBLOCKS_EXPORT CVyCustBlockEditorCommand : public CVyCommand
{
public:
  const OdString globalName() const override;
  const OdString localName() const override;
  int GetHelpId() const override;
  int Execute(OdEdCommandContext* context) override;

  // The English name as typed, and the translation context of the local name.
  virtual const char* EnglishName() const = 0;
  virtual const char* TranslationContext() const = 0;
  virtual int HelpId() const = 0;
};

#define VY_CUSTBLOCK_COMMAND(Name)                                   \
  class CUSTBLOCKS_EXPORT Name : public CVyCustBlockEditorCommand    \
  {                                                                  \
  public:                                                            \
    const char* EnglishName() const override;                        \
    const char* TranslationContext() const override;                 \
    int HelpId() const override;                                     \
  };

// A command that opens one of the block editor's dialogs (VyCustBlockDialogCommands.cpp).
#define VY_CUSTBLOCK_DIALOG_COMMAND(Name)                            \
  class CUSTBLOCKS_EXPORT Name : public CVyCustBlockEditorCommand    \
  {                                                                  \
  public:                                                            \
    const char* EnglishName() const override;                        \
    const char* TranslationContext() const override;                 \
    int HelpId() const override;                                     \
    int Execute(OdEdCommandContext* context) override;               \
  };

VY_CUSTBLOCK_COMMAND(CVyCommandBParameter)
VY_CUSTBLOCK_COMMAND(CVyCommandBParameterSet)
VY_CUSTBLOCK_COMMAND(CVyCommandBActionTool)
VY_CUSTBLOCK_COMMAND(CVyCommandBAction)
VY_CUSTBLOCK_COMMAND(CVyCommandBActionBar)
VY_CUSTBLOCK_COMMAND(CVyCommandBActionBarDelete)
VY_CUSTBLOCK_COMMAND(CVyCommandBActionBarNewSelSet)
VY_CUSTBLOCK_COMMAND(CVyCommandBActionBarModifySelSet)
VY_CUSTBLOCK_COMMAND(CVyCommandBActionBarRename)
VY_CUSTBLOCK_COMMAND(CVyCommandBVState)
VY_CUSTBLOCK_COMMAND(CVyCommandBVShow)
VY_CUSTBLOCK_COMMAND(CVyCommandBVHide)
VY_CUSTBLOCK_DIALOG_COMMAND(CVyQtCommandBVState)
VY_CUSTBLOCK_COMMAND(CVyQtCommandBLookupTable)
VY_CUSTBLOCK_DIALOG_COMMAND(CVyQtCommandBCycleOrder)
VY_CUSTBLOCK_COMMAND(CVyCommandBParameterEdit)
#undef VY_CUSTBLOCK_COMMAND
#undef VY_CUSTBLOCK_DIALOG_COMMAND

// BVMODE: 1 shows every entity of the edited block, 0 hides those the current visibility state
// hides.
class CUSTBLOCKS_EXPORT CVyCommandBVMode : public CVyCustBlockEditorCommand
{
public:
  const char* EnglishName() const override { return "BVMODE"; }
  const char* TranslationContext() const override { return "CVyCommandBVMode"; }
  int HelpId() const override { return CVyCommand::GetHelpId(); }
  int Execute(OdEdCommandContext* context) override;
};

// Labels of parameters are edited by the block editor; until it is there no entity is taken.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterTextEditorExtension : public CVyTextEditorExtension
{
public:
  bool CanEditText(const OdDbEntity* entity) override;
  int EditText(CVyCommandContext* context, OdDbEntity* entity) override;
};
