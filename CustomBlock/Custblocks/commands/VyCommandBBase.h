#pragma once

#include <functional>

#include <vector>

#include "DbObjectId.h"
#include "DbObject.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvycommand.h"
#include "cvystring.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include <utility>

class CVyCommandContext;
class CVyCustBlockInput;
class CVyDbCustBlockGraph;
class CVyDocument;
class OdRxClass;

// What the block editor's commands share: the element and activity kinds with their keywords,
// the questions that choose a kind or pick an element, and the guard that keeps them inside the
// block editor.
class CUSTBLOCKS_EXPORT CVyCommandBBase : public CVyCommand
{
public:
  // One kind: its keywords and its class (an element kind's authoring entity class, an activity
  // kind's element class), with a second pair of keywords accepted but not shown.
  struct ElementInfo
  {
    CVyString globalKeyword;
    CVyString localKeyword;
    OdRxClass* cls = nullptr;
    CVyString aliasGlobalKeyword;
    CVyString aliasLocalKeyword;
  };
  using ElementInfoList = std::vector<ElementInfo>;

  const OdString globalName() const override = 0;
  int Execute(OdEdCommandContext* context) override = 0;

  // The ten element kinds, in the order the prompt shows them.
  static ElementInfoList GetParameterInfo();
  // The activity kinds an element kind takes (its authoring entity class); all eight for null.
  static ElementInfoList GetActionInfo(OdRxClass* parameterEntityClass);

  int SelectParameterType(CVyCommandContext* context, OdRxClass*& entityClass);
  int SelectActionType(CVyCommandContext* context, OdRxClass*& actionClass, OdRxClass* parameterEntityClass);
  // An element picked in the drawing, one the activity kind can act on when one is given; other
  // picks are refused with "No valid element found" or ActivityRequiresText.
  int SelectParameter(CVyCommandContext* context, OdDbObjectId& parameterEntityId, OdRxClass* actionClass);

  static int SpecifyString(CVyCustBlockInput* input, const CVyString& prompt, const CVyString& defaultText,
                           CVyString& result);
  static int SpecifyYesNo(CVyCustBlockInput* input, const CVyString& prompt, bool defaultIsYes, bool& result);

  // True, after saying why, when the command must not run now: a reference is being edited in
  // place ("*NAME* command is not active during in-place reference editing"), or the block editor
  // is not open (the service's refusal). The command then ends normally.
  static bool SkipOutsideBlockEditor(CVyDocument* document, const CVyString& commandName);

  // The graph of the block the block editor shows, opened in mode; null when it has none (with
  // create, the block becomes customizable first).
  OdSmartPtr<CVyDbCustBlockGraph> GetGraph(CVyCommandContext* context, OdDb::OpenMode mode, bool create);

  // The refusal of a pick that is none of the named element kinds.
  static CVyString ActivityRequiresText(const std::vector<CVyString>& names);

  static CVyCommandContext* CommandContext(OdEdCommandContext* context);
  // The element dialogue: options, points with a preview, grip count; the new parameter
  // entity's id on 5100. With gripCount given the count is not asked. Enter at the maximum of an
  // increment means no maximum.
  int CreateParameter(CVyCommandContext* context, OdRxClass* entityClass, OdDbObjectId& parameterEntityId,
                      const unsigned* gripCount);
  // An activity of the kind on the element: its point, selection sets and pattern distances.
  // With skip nothing is asked of the sets and no value table opens; a given point index is used
  // without asking. Once the activity element is in the graph, any later failure removes it again.
  int CreateAction(CVyCommandContext* context, OdRxClass* actionClass, const OdDbObjectId& parameterEntityId,
                   bool skip, const unsigned* pointIndex);
  // The selection sets of an activity (with modify, starting from and offering to keep list).
  int CreateActionSelectionSet(CVyCommandContext* context, OdRxClass* actionClass,
                               const OdDbObjectId& parameterEntityId,
                               OdArray<std::pair<OdDbObjectIdArray, std::pair<OdUInt32, OdArray<OdGePoint3d>>>>& list,
                               bool skip, bool modify);
  // The value table of a table activity; always 5100.
  int ShowLookupDialog(CVyCommandContext* context, const OdDbObjectId& parameterEntityId,
                       const OdDbObjectId& actionEntityId);
  // What runs the value table dialog (document, graph id, entity ids, element id); none set
  // shows nothing.
  using LookupDialogRunner = int (*)(CVyDocument* document, const OdDbObjectId& graphId,
                                     const OdDbObjectIdArray& entities, int elementId);
  static void SetLookupDialogRunner(LookupDialogRunner runner);

  // The block the block editor shows: the session's block, else the drawing's active block.
  static OdDbObjectId EditedBlockId(CVyDocument* document);
  // The edited block's entity the filter admits nearest the point within a unit (the first of
  // equals); a pick lands on the first entity at the point, often one of the block's own lines.
  static OdDbObjectId NearestEditedEntity(CVyDocument* document, const OdGePoint3d& point,
                                          const std::function<bool(const OdDbObjectId&)>& admitted);
};
