// Double-clicks and the mouse-button clicks that the input engine leaves to the customisation:
// the groups' double-click actions by the class of the object, the middle-button double-click
// definition and the numbered buttons.
#include "customisation/cvyuiimpl.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDimension.h"
#include "DbHatch.h"
#include "DbTable.h"
#include "RxClass.h"
#include "cassocpatternutils.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhittestinfo.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "customisation/cvyuibuttonimpl.h"
#include "customisation/cvyuidoubleclickactionimpl.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "userinput/cvymaintracker.h"

namespace
{
// Null when there is no hub or the services are of another type, so callers have to pick their own
// defaults.
CVyHostAppServices* appVars()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// A null definition, or one without a context, runs nothing and reports nothing.
void run(CVyUIItemDefinition* definition)
{
  if (CVyUIContext* context = definition ? definition->GetContext() : nullptr)
    context->OnCommand(definition);
}

CVyUIDoubleClickAction* action(CVyUIGroupImpl* group, const wchar_t* name)
{
  return group->GetDoubleClickActionsImpl()->GetItem(CVyString(name));
}

CVyString dxfNameOf(OdRxClass* cls) { return cls ? CVyString(cls->dxfName().c_str()) : CVyString(); }

// A running LISP expression counts as a command even while the context itself is quiescent.
bool inCommandMode(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && (!context->IsQuiescent() || context->IsLISPActive());
}
// What names its own double-click command (an authoring entity of the block editor) runs that
// one, as a menu macro, with the entity the pick-first selection and the picked place the last
// point (the label editor edits the label there).
bool runOwnCommand(CVyDocument* document, CVySelectionSetImplPrivate* selection, const OdGePoint3d& pick)
{
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  OdDbObjectId entity;
  const CVyString command = blocks ? blocks->GetDoubleClickCommand(document, selection->GetAt(0), pick, entity)
                                   : CVyString();
  // No command of its own: the caller goes on to the groups' actions, and neither the selection
  // nor the last point has been touched.
  if (command.isEmpty())
    return false;
  // The selection and the last point are set before the command runs because the command reads
  // them. The entity may differ from the picked object, and then it replaces the object in the
  // selection.
  if (!entity.isNull() && entity != selection->GetAt(0))
    selection->SetIdArray({entity});
  if (CVyDatabase* drawing = document->GetVyDatabase())
    drawing->setLASTPOINTImpl(pick);
  // A local definition that carries the command text through the usual route. It lives only until
  // this function returns.
  CVyUIItemDefinitionImpl definition(CVyString(L"ID_OBJECT_DOUBLECLICK"));
  definition.SetCommand(command);
  run(&definition);
  return true;
}
} // namespace

CVyUIDoubleClickAction* CVyUIImpl::FindDoubleClickAction(const OdDbObjectId& id, OdRxClass* common,
                                                        const OdGePoint3d*) const
{
  // Searches in two passes. The first asks each group for an action named after the object's
  // special nature, then after its exact class; the second climbs the parent classes. A special
  // action in a later group therefore wins over a parent-class action in an earlier one.
  OdDbObjectPtr object = id.openObject();
  if (object.isNull() || !common)
    return nullptr;
  for (const auto& entry : m_groups) {
    CVyUIGroupImpl* group = entry.second;
    CVyUIDoubleClickAction* candidate = nullptr;
    // Set for blocks with TB_S_MPD data. It keeps the first pass from falling back to the plain
    // class name when the group has no TB action.
    bool tbEntity = false;
    bool skip = false;
    if (common->isDerivedFrom(OdDbBlockReference::desc())) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(object.get());
      OdDbBlockTableRecordPtr block =
        reference.isNull() ? OdDbBlockTableRecordPtr()
                           : OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject().get());
      if (!reference.isNull()) {
        if (!block.isNull() && block->getName() == OdString(L"VNOTE") &&
            !reference->xData(OdString(L"FILE_ATTACHMENT")).isNull())
          candidate = action(group, L"VNOTE");
        if (!candidate && !block.isNull()) {
          OdResBufPtr frame = reference->xData(OdString(L"TB_S_MPD"));
          if (!frame.isNull()) {
            tbEntity = true;
            // Four steps from the head reach the fifth item of the chain. A shorter chain ends in
            // null and counts as TB_ENTITY, as does a fifth item that is not a string (group code
            // 1000).
            OdResBufPtr fifth = frame;
            for (int i = 0; i < 4 && !fifth.isNull(); ++i)
              fifth = fifth->next();
            const bool editFrame = !fifth.isNull() && fifth->restype() == 1000 &&
                                   fifth->getString() == OdString(L"TB_EDITFRAME");
            candidate = action(group, editFrame ? L"TB_EDITFRAME" : L"TB_ENTITY");
          }
        }
        // A table is no block to the user: only the class names of the second pass apply.
        if (!candidate && !tbEntity && !OdDbTable::cast(object.get()).isNull())
          skip = true;
        if (!skip) {
          if (!candidate) {
            OdDbObjectIteratorPtr attributes = reference->attributeIterator();
            if (!attributes.isNull() && !attributes->done())
              candidate = action(group, L"ATTBLOCKREF");
          }
          if (!candidate && !block.isNull() && block->isFromExternalReference())
            candidate = action(group, L"XREF");
          if (!candidate && !reference->xData(OdString(L"PE_CLOUD")).isNull()) {
            // A revision cloud runs its own action and nothing else.
            if (CVyUIDoubleClickAction* cloud = action(group, L"CLOUD"))
              return cloud;
          }
          // Unlike the tests above, this one does not ask whether a candidate exists: an
          // associative array takes the pattern action in place of an earlier find. Where the
          // group lacks that action the candidate becomes null, and the class name below is tried
          // unless tbEntity is set.
          CAssocpatternUtils* patterns = CVyAssocPatternUtils::Get();
          if (patterns && patterns->IsAssocArrayBlock(id))
            candidate = action(group, L"EDITPATTERN_UI");
        }
      }
    } else if (common->isDerivedFrom(OdDbDimension::desc())) {
      CVyConstraintUtils* constraints = GetConstraintUtils();
      if (constraints && constraints->IsConstraintDimension(id))
        candidate = action(group, L"DIMENSIONCONSTRAINED");
    } else if (common->isDerivedFrom(OdDbHatch::desc())) {
      OdDbHatchPtr hatch = OdDbHatch::cast(object.get());
      if (!hatch.isNull() && hatch->hatchObjectType() == OdDbHatch::kGradientObject)
        candidate = action(group, L"HATCH");
    }
    if (skip)
      continue;
    if (!candidate && !tbEntity)
      candidate = group->GetDoubleClickActionsImpl()->GetItem(dxfNameOf(common));
    if (candidate)
      return candidate;
  }
  // Reached when the first pass found nothing. Groups are the outer loop, so the first group that
  // knows the class or one of its parents wins, even if a later group knows a nearer class.
  // Classes without a DXF name are passed over.
  for (const auto& entry : m_groups) {
    for (OdRxClass* cls = common; cls; cls = cls->myParent()) {
      const CVyString name = dxfNameOf(cls);
      if (name.isEmpty())
        continue;
      if (CVyUIDoubleClickAction* found = entry.second->GetDoubleClickActionsImpl()->GetItem(name))
        return found;
    }
  }
  return nullptr;
}

bool CVyUIImpl::ProcessDoubleClick(CVyHitTestInfo* hit)
{
  // Returns true when the double-click was used up. It needs an active document, no running
  // command and exactly one selected object. DBLCLKEDIT at 0 turns it off, while missing variables
  // count as on.
  CVyHostAppServices* vars = appVars();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document || (vars && vars->getDBLCLKEDIT() == 0))
    return false;
  CVyCommandContext* context = document->GetCommandContext();
  if (context && !context->IsQuiescent())
    return false;
  CVySelectionSetImplPrivate* selection = CVyMainTrackerHost::Get().GetMainSelection(document);
  if (!selection || selection->Length() != 1)
    return false;
  const OdDbObjectId id = selection->GetAt(0);
  OdDbObjectPtr object = id.openObject();
  if (object.isNull())
    return false;
  // Without hit information the pick point is the origin, and that point is what a block's own
  // command would receive as the last point.
  const OdGePoint3d pick = hit ? hit->GetCursor().GetRawPoint() : OdGePoint3d();
  // An object's own command goes before the groups' actions, so a group cannot override it.
  if (runOwnCommand(document, selection, pick))
    return true;
  CVyUIDoubleClickAction* found = FindDoubleClickAction(id, object->isA(), &pick);
  if (!found)
    return false;
  run(found->GetDefinition());
  return true;
}

void CVyUIImpl::ProcessMiddleButtonDoubleClick()
{
  // The first group that defines the action wins; later ones are not asked.
  for (const auto& entry : m_groups) {
    if (CVyUIItemDefinition* definition = entry.second->GetMiddleButtonDoubleClickAction()) {
      run(definition);
      return;
    }
  }
}

void CVyUIImpl::ProcessMouseClick(int button, int kind)
{
  CVySystemServices* hub = GetVySystemServices();
  if (kind == 0 && hub) {
    CVyDocument* document = ACTIVE_DOCUMENT();
    CVyHostAppServices* vars = appVars();
    // Without variables 11 stands in, which is 8 + 2 + 1: the menus for a running command, for a
    // selection and for the idle state are all on.
    const int shortcutMenu = vars ? vars->getSHORTCUTMENU() : 11;
    CVySelectionSetImplPrivate* selection =
      document ? CVyMainTrackerHost::Get().GetMainSelection(document) : nullptr;
    // Each mode looks at its own bits. With SHORTCUTMENU at 2 and nothing selected, 2 & 1 is 0, so
    // the menu is off and the click becomes Enter; with a selection, 2 & 2 is set and the click
    // goes on to the buttons.
    bool off = false;
    if (inCommandMode(document))
      off = !(shortcutMenu & (4 | 8));
    else if (selection && selection->Length() != 0)
      off = !(shortcutMenu & 2);
    else
      off = !(shortcutMenu & 1);
    if (off) {
      // The click is Enter.
      const CVyString dynamic = document ? CVyMainTrackerHost::Get().GetDynamicInputText(document) : CVyString();
      // Text pending in the dynamic input goes before the command line's text, and just one of
      // them is sent.
      if (vars && vars->getDYNMODE() > 0 && !dynamic.isEmpty()) {
        CVySystemServices::CVyExpressionParserData data;
        data.ignoreMacroSymbols = false;
        const std::wstring text = (dynamic.toQString() + QLatin1Char('\n')).toStdWString();
        hub->SendStringToExecute(&data, 5005, text.c_str(), 5000);
        return;
      }
      // An empty command line still sends the space. Without a frame the click falls through to
      // the groups' buttons.
      if (CVyMainFrame* frame = hub->GetMainFrame()) {
        CVySystemServices::CVyExpressionParserData data;
        const std::wstring text = (frame->GetInput().toQString() + QLatin1Char(' ')).toStdWString();
        hub->SendStringToExecute(&data, 1000, text.c_str(), 5000);
        return;
      }
    }
  }
  for (const auto& entry : m_groups) {
    CVyUIButtonImpl* found = entry.second->GetMouseClicksImpl(kind)->GetButton(button);
    if (!found)
      continue;
    // An obsolete button ends the search without running anything, so a group can switch a button
    // off for the groups after it.
    if (!found->IsObsolete())
      run(found->GetDefinition());
    return;
  }
}
