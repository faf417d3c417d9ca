#pragma once

#include "DbObjectId.h"
#include "Custblocks/Database/custblocks_export.h"
#include "VyCommandBBase.h"
#include "cvytexteditorextension.h"

class OdGePoint3d;

// The block editor's commands as the module registers them. BVMODE sets the block editor's
// visibility mode; the others belong to a block-editing session and refuse outside one.
class CUSTBLOCKS_EXPORT CVyCustBlockEditorCommand : public CVyCommandBBase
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

// A command whose body is its own (the element, activity, action-bar, visibility and dialog
// commands). CBACTIVITY asks the element first, CBACTIVITYTOOL the kind first; CBELEMENTSET makes
// one activity per grip point without selection sets; the action-bar commands typed without an
// active icon say they belong to the shortcut menu. The temporary reveal of CBSHOW and CBHIDE
// (alpha 128) is taken back from a snapshot, whether or not undo is recorded, and what the current
// state no longer hides is shown again afterwards.
#define VY_CUSTBLOCK_RUN_COMMAND(Name)                               \
  class CUSTBLOCKS_EXPORT Name : public CVyCustBlockEditorCommand    \
  {                                                                  \
  public:                                                            \
    const char* EnglishName() const override;                        \
    const char* TranslationContext() const override;                 \
    int HelpId() const override;                                     \
    int Execute(OdEdCommandContext* context) override;               \
  };

VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBParameter)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBParameterSet)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBActionTool)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBAction)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBActionBar)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBActionBarDelete)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBActionBarNewSelSet)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBActionBarModifySelSet)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBActionBarRename)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBVState)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBVShow)
VY_CUSTBLOCK_RUN_COMMAND(CVyCommandBVHide)
VY_CUSTBLOCK_RUN_COMMAND(CVyQtCommandBVState)
VY_CUSTBLOCK_RUN_COMMAND(CVyQtCommandBCycleOrder)
#undef VY_CUSTBLOCK_COMMAND
#undef VY_CUSTBLOCK_RUN_COMMAND

// CBELEMENTEDIT: the double-click command of the picked block-editor entity, queued with the
// entity pre-selected; it takes and keeps the pick-first set for that command.
class CUSTBLOCKS_EXPORT CVyCommandBParameterEdit : public CVyCustBlockEditorCommand
{
public:
  CVyCommandBParameterEdit() { AddFlags(0x4000002); }
  const char* EnglishName() const override;
  const char* TranslationContext() const override;
  int HelpId() const override;
  int Execute(OdEdCommandContext* context) override;
};

// CBVALUETABLE: the property value table of the table element picked in the block editor. On a
// block without a table activity it says so and asks nothing.
class CUSTBLOCKS_EXPORT CVyQtCommandBLookupTable : public CVyCustBlockEditorCommand
{
public:
  const char* EnglishName() const override;
  const char* TranslationContext() const override;
  int HelpId() const override;
  int Execute(OdEdCommandContext* context) override;
  // Runs the dialog on the lookup parameter of the two authoring entities: 5100 after OK,
  // -5002 after Cancel, -5001 when they do not open or the element is no lookup parameter.
  static int ShowLookupDialog(CVyDocument* document, const OdDbObjectId& parameterEntityId,
                              const OdDbObjectId& actionEntityId);
};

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

// The in-place editor of the labels of elements' authoring entities (VyCustBlockLabelEditor.cpp):
// the annotation edit asks it for an element entity that shows labels.
class CUSTBLOCKS_EXPORT CVyCustBlockParameterTextEditorExtension : public CVyTextEditorExtension
{
public:
  void AddFilter(std::vector<OdString>& classNames) override;
  bool CanEditText(const OdDbEntity* entity) override;
  bool CanEditText(CVyCommandContext* context, const OdDbEntity* entity, const OdGePoint3d& pickPoint) override;
  // The label of the entity under the pick point (without one, its first label).
  int EditText(CVyCommandContext* context, OdDbEntity* entity) override;
  int EditText(CVyCommandContext* context, OdDbEntity* entity, const OdGePoint3d& pickPoint) override;

private:
  int edit(CVyCommandContext* context, OdDbEntity* entity, const OdGePoint3d* pickPoint);
};
