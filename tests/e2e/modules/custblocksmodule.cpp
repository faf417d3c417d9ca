// The test support a run loads with "-ld" beside the customizable-blocks module, which the program
// loads at its start and which registers the classes, the block service and the clone reactor.
// Its commands make a customizable block, tell what the references of model space show, and turn
// instance blocks into named blocks through the kernel's block service.
//   NORUTESTCUSTBLOCK  name: a master "name" with a line and a linear parameter, and one reference
//                      at the origin showing an instance block of it
//   NORUTESTCUSTINFO   "documents N", then "reference N block B custom yes|no master M" for every
//                      reference of the active drawing
//   NORUTESTSTRIPINSTANCES  "stripped B as NAME" for every reference showing an instance block
//   NORUTESTPROPERTIES value: "property NAME type T units U value V" for each property of the first
//                      reference, then its distance set to value: "set yes|no now V"
//   NORUTESTBEDIT      name: the block service is told a block-editing session on the block began
//                      in the active document, as the block editor tells it ("." for the block
//                      the first reference of model space shows)
//   NORUTESTTESTWINDOW the test block window of the active document's session: "test window N
//                      documents, shown: yes|no"
//   NORUTESTCLOSEWINDOW closes the test block window: "closed test window"
//   NORUTESTWINDOWLOOK "window title T background B refedit R model M" of the active drawing's
//                      window (colours in hex; R and M the profile's reference-edit and model
//                      backgrounds)
//   NORUTESTDETACHWINDOW the test block window stays as an ordinary drawing: "detached test window"
//   NORUTESTEDITORNAME name: BEDITNAME becomes name, as the block editor sets it
//   NORUTESTSTATES     model space, as a block editor session shows it, becomes a customizable
//                      block whose graph has the visibility states Open and Closed
//   NORUTESTVISIBILITY index: every reference of model space joins the main selection, then the
//                      block service switches the shown block to that state: "state I of N,
//                      picked P, left L"
//   NORUTESTGRIPBLOCK  name: a master "name" with a red line from (0,0) to (20,0), a point
//                      parameter at its end whose grip moves the line, and a flip parameter whose
//                      grip at (10,5) mirrors it, and states "A" (hiding the move action) and
//                      "B"; one reference at the origin
//   NORUTESTTURNBLOCK  name: a master "name" with a red line from (0,0) to (20,0) and a rotation
//                      parameter about the origin whose grip at (20,0) turns the line; one
//                      reference at the origin
//   NORUTESTPOLARBLOCK name: the same with a polar parameter from the origin to (20,0) whose grip
//                      there moves the line
//   NORUTESTSTATESBLOCK name: a master "name" with a red line from (0,0) to (20,0) and states
//                      "Shown" and "Hidden" (which hides the line), their grip at (10,5); one
//                      reference at the origin
//   NORUTESTGRIPSTATE  "grip N at X,Y" for each grip of the first reference's values (where the
//                      reference shows it), then
//                      "flipped yes|no", also on stderr with "noru-test: " before it
//   NORUTESTSESSIONSHOWN "shown N of M" authoring entities of the active document's session
//   NORUTESTTABLEBLOCK name: a master "name" with a red line from (0,0) to (20,0), the linear
//                      parameters "Width" (the line) and "Height" (0,0)-(0,8), and a table at
//                      (30,0) with its table activity "Sizes": column Width, states "Short" (10)
//                      and "Long" (20); one reference at the origin
//   NORUTESTTABLEINFO  "table B columns C1,C2 states S=V;V ... unmatched U" for every table of
//                      the graphs of the drawing's blocks, also on stderr with "noru-test: "
//   NORUTESTROWSBLOCK  name: a master "name" with a line from (0,0) to (10,0), a linear parameter
//                      along it and a rotation parameter turned a quarter, each driving an
//                      action; one reference
//                      at the origin scaled 2, 2, 2
//   NORUTESTCUSTOMROWS kind, value: the property palette's "Custom" rows of the first reference as
//                      "custom distance|angle|other NAME = V"; with kind distance or angle, the
//                      first such row set to value: "set KIND V taken|refused", then "parameter
//                      KIND holds P" (the parameter's own value); "." sets nothing
//   NORUTESTSTATELIST  "states S1, S2, ... editor N" of the visibility element of the block the
//                      active document's session edits, also on stderr with "noru-test: "
//   NORUTESTACTIONBLOCK name: a master "name" with a red line from (0,0) to (20,0) and a linear
//                      parameter along it with a move and a stretch action on the line; one
//                      reference at the origin
//   NORUTESTACTIONBAR  the action bars of the active document's session: "bar N icons at X,Y"
//                      for each, "selected activities K" of the main selection, and "line X1,Y1
//                      X2,Y2" for each line of the edited block; also on stderr after "noru-test: "
//   NORUTESTACTIONTABLEBLOCK name: a master "name" with a green line from (0,0) to (20,0) and a table
//                      parameter at (0,0) with a table action; one reference at the origin
// While loaded, every command that starts is told on stderr: "noru-test: command NAME starts,
// active activity yes|no" (whether an action bar's shortcut menu names its action then).

//   NORUTESTROTATIONINPUT the rotation element's point input about a centre at the origin, as the
//                      element creation asks it: radius, default angle (with "Base angle") and
//                      label location; "rotation R p1 X,Y p2 X,Y label X,Y fixed none|set"
//   NORUTESTELEMENTKIND the block-editor commands' element-kind question: "element kind CLASS R"
//   NORUTESTREFEDITNAME name: REFEDITNAME becomes name, as in-place reference editing sets it
//   NORUTESTALIGNMENTINPUT the alignment element's direction asked about a base point at the
//                      origin: "alignment R p1 X,Y perpendicular yes|no"
//   NORUTESTPICKELEMENT the block-editor commands' element pick for a Move activity: "picked
//                      CLASS R"
#include <QString>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "EdCommandContext.h"
#include "EdCommandStack.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "VyCommandBBase.h"
#include "VyCustBlockAction.h"
#include "VyCustBlockElementUtils.h"
#include "VyDbCustBlockEntities.h"
#include "VyCustBlockAlignmentParameter.h"
#include "VyCustBlockArrayAction.h"
#include "VyCustBlockBasePointParameter.h"
#include "VyCustBlockClasses.h"
#include "VyCustBlockDeepClone.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockMoveAction.h"
#include "VyCustBlockParameterValueInfo.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockSettingsElement.h"
#include "VyCustBlockUtilsImpl.h"
#include "VyActionBarTracker.h"
#include "VyCustBlockVisibilityParameter.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockGraph.h"
#include "VyDbCustBlockEntity.h"
#include "VyDbCustBlockEntities.h"
#include "VyDbCustBlockReference.h"
#include "VyDbCustBlockStorage.h"
#include "VyCustBlockEditorHelper.h"
#include "VyCustBlockScaleAction.h"
#include "VyPropertyBlockPE.h"
#include "VyCustBlockContext.h"
#include "VyCustBlockParameterValueInfo.h"
#include "cvyproperties.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvydocument.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "vycommandmodule.h"

#include <cstdio>
#include <memory>

namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }
void say(OdEdCommandContext* context, const QString& line)
{
  context->userIO()->putString(OdString(line.toStdWString().c_str()));
}
OdString blockName(const OdDbObjectId& id)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
  return block.isNull() ? OdString(L"-") : block->getName();
}

OdDbObjectIdArray references(OdDbDatabase* db)
{
  OdDbObjectIdArray ids;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!OdDbBlockReference::cast(it->objectId().openObject()).isNull())
      ids.append(it->objectId());
  return ids;
}

OdDbDatabase* drawingOf(OdEdCommandContext* context)
{
  return context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
}

int documentCount()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager ? manager->GetDocumentCount() : -1;
}

// A reference of the master in model space, then the instance the service makes for it, said
// as the kind's block of that name and its instance block.
int placeInstance(OdEdCommandContext* context, OdDbDatabase* db, CVyCustBlockUtils* service,
                  const OdDbObjectId& master, const QString& kind, const OdString& name)
{
  OdDbObjectIdArray refs;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setDatabaseDefaults(db);
    ref->setBlockTableRecord(master);
    refs.append(space->appendOdDbEntity(ref));
  }
  const OdDbObjectId instance = service->CreateBlockInstance(master, &refs);
  say(context, QStringLiteral("%1 block %2 instance %3").arg(kind, text(name), text(blockName(instance))));
  return instance.isNull() ? RTERROR : RTNORM;
}

// A master block the test commands make: the name asked for, holding one line between the
// points in the colour (none for 0). False, with nothing made, when there is no drawing or
// service or the name is empty or taken.
struct Master
{
  OdDbDatabase* db = nullptr;
  CVyCustBlockUtils* service = nullptr;
  OdString name;
  OdDbObjectId id;
  OdDbObjectId line;
};

bool newMaster(OdEdCommandContext* context, const OdGePoint3d& from, const OdGePoint3d& to, OdUInt16 color,
               Master& made)
{
  made.db = drawingOf(context);
  made.service = CVyCustBlockUtils::Get();
  if (!made.db || !made.service)
    return false;
  made.name = context->userIO()->getString(L"Block name: ", 1);
  OdDbBlockTablePtr table = made.db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (made.name.isEmpty() || table->has(made.name))
    return false;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(made.name);
  made.id = table->add(record);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(from);
  line->setEndPoint(to);
  if (color != 0)
    line->setColorIndex(color);
  made.line = record->appendOdDbEntity(line);
  return true;
}

int makeBlock(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!db || !service)
    return RTERROR;
  const OdString name = context->userIO()->getString(L"Block name: ", 1);
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (name.isEmpty() || table->has(name)) {
    say(context, QStringLiteral("no block %1").arg(text(name)));
    return RTERROR;
  }
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(name);
  const OdDbObjectId master = table->add(record);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  record->appendOdDbEntity(line);
  record.release();
  table.release();
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    const OdGePoint3d ends[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)};
    for (unsigned i = 0; i < 2; ++i) {
      width->SetDefinedPosition(i, ends[i]);
      width->SetCurrentPosition(i, ends[i]);
      width->SetUpdatedPosition(i, ends[i]);
    }
    graph->AppendNode(width);
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph)) {
      say(context, QStringLiteral("no graph for %1").arg(text(name)));
      return RTERROR;
    }
  }
  return placeInstance(context, db, service, master, QStringLiteral("custom"), name);
}

int info(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!db || !service)
    return RTERROR;
  say(context, QStringLiteral("documents %1").arg(documentCount()));
  int n = 0;
  for (const OdDbObjectId& id : references(db)) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject());
    const OdDbObjectId block = ref->blockTableRecord();
    ref.release();
    const bool custom = service->IsCustomBlock(block, true);
    say(context, QStringLiteral("reference %1 block %2 custom %3 master %4")
                   .arg(++n)
                   .arg(text(blockName(block)), custom ? QStringLiteral("yes") : QStringLiteral("no"),
                        text(blockName(service->GetMasterBlock(block)))));
  }
  return RTNORM;
}

int stripInstances(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!db || !service)
    return RTERROR;
  for (const OdDbObjectId& id : references(db)) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject());
    const OdDbObjectId block = ref->blockTableRecord();
    ref.release();
    if (!service->IsCustomBlock(block, false) || service->IsMasterBlock(block, false))
      continue;
    const OdString before = blockName(block);
    const bool done = service->RemoveBlockInstanceCustomization(block);
    say(context, QStringLiteral("stripped %1 as %2 %3")
                   .arg(text(before), text(blockName(block)), done ? QStringLiteral("ok") : QStringLiteral("failed")));
  }
  return RTNORM;
}

QString valueText(const OdResBufPtr& value)
{
  if (value.isNull())
    return QStringLiteral("none");
  if (value->restype() == 5005 || value->restype() == 1)
    return text(value->getString());
  return QString::number(value->getDouble());
}

int properties(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  if (!db)
    return RTERROR;
  const double wanted = context->userIO()->getReal(L"Distance: ");
  const OdDbObjectIdArray refs = references(db);
  if (refs.isEmpty())
    return RTERROR;
  OdArray<CVyDbCustBlockReferencePropertyPtr> list;
  CVyDbCustBlockReference(refs.first()).GetBlockProperties(list);
  CVyDbCustBlockReferencePropertyPtr distance;
  for (const CVyDbCustBlockReferencePropertyPtr& p : list) {
    say(context, QStringLiteral("property %1 type %2 units %3 value %4")
                   .arg(text(p->GetPropertyName()))
                   .arg(p->GetPropertyType())
                   .arg(p->GetUnitsType())
                   .arg(valueText(p->GetValue())));
    if (p->GetUnitsType() == CVyDbBlkElementPropertyDescriptor::kUnitsDistance)
      distance = p;
  }
  if (distance.isNull())
    return RTNORM;
  OdResBufPtr rb = OdResBuf::newRb(5001);
  rb->setDouble(wanted);
  const bool set = distance->SetValue(rb);
  say(context, QStringLiteral("set %1 now %2").arg(set ? QStringLiteral("yes") : QStringLiteral("no"),
                                                   valueText(distance->GetValue())));
  return RTNORM;
}

OdDbObjectId blockNamed(OdDbDatabase* db, const OdString& name)
{
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  return table->getAt(name);
}

int beginSession(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!db || !service || !document)
    return RTERROR;
  const OdString name = context->userIO()->getString(L"Block name: ", 1);
  OdDbObjectId block;
  if (name == L".") {
    const OdDbObjectIdArray refs = references(db);
    if (!refs.isEmpty())
      block = OdDbBlockReference::cast(refs.first().openObject())->blockTableRecord();
  } else {
    block = blockNamed(db, name);
  }
  if (block.isNull())
    return RTERROR;
  service->AfterBEDITStarted(document, block, block, false);
  say(context, QStringLiteral("editing %1").arg(service->IsBEDITActive(document) ? QStringLiteral("yes") : QStringLiteral("no")));
  return RTNORM;
}

CVyDocument* s_testWindow = nullptr;

int openTestWindow(OdEdCommandContext* context)
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* source = ACTIVE_DOCUMENT();
  if (!service || !source)
    return RTERROR;
  service->OpenTestMode(source);
  CVyDocument* active = ACTIVE_DOCUMENT();
  const bool shown = active && active != source && service->IsTestMode(active);
  s_testWindow = shown ? active : nullptr;
  say(context, QStringLiteral("test window %1 documents, shown: %2")
                 .arg(documentCount())
                 .arg(shown ? QStringLiteral("yes") : QStringLiteral("no")));
  return RTNORM;
}

int closeTestWindow(OdEdCommandContext* context)
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!service)
    return RTERROR;
  service->CloseTestMode(s_testWindow);
  s_testWindow = nullptr;
  say(context, QStringLiteral("closed test window"));
  return RTNORM;
}

QString hex(unsigned int color) { return QStringLiteral("%1").arg(color & 0xffffffu, 6, 16, QLatin1Char('0')); }

int windowLook(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr;
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (!file || !display) {
    say(context, QStringLiteral("no window look"));
    return RTERROR;
  }
  say(context, QStringLiteral("window title %1 background %2 refedit %3 model %4")
                 .arg(file->GetDisplayPath().toQString(),
                      device ? hex(device->GetBackgroundColor()) : QStringLiteral("none"),
                      hex(display->GetRefeditBackgrndColor()), hex(display->GetGraphicsWinModelBackgrndColor())));
  return RTNORM;
}

int detachTestWindow(OdEdCommandContext* context)
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!service || !s_testWindow)
    return RTERROR;
  service->DetachTestMode(s_testWindow);
  s_testWindow = nullptr;
  say(context, QStringLiteral("detached test window"));
  return RTNORM;
}

int editorName(OdEdCommandContext* context)
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  if (!host)
    return RTERROR;
  host->setBEDITNAME(context->userIO()->getString(L"Block name: ", 1));
  say(context, QStringLiteral("BEDITNAME %1").arg(text(host->getBEDITNAME())));
  return RTNORM;
}

int refEditName(OdEdCommandContext* context)
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  if (!host)
    return RTERROR;
  host->setREFEDITNAME(context->userIO()->getString(L"Reference name: ", 1));
  say(context, QStringLiteral("REFEDITNAME %1").arg(text(host->getREFEDITNAME())));
  return RTNORM;
}

int makeStates(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  if (!db)
    return RTERROR;
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
  graph->AppendNode(states);
  states->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
  states->AddState(L"Closed", OdDbObjectIdArray(), CVyIntArray());
  const bool made = !storage.isNull() && storage->AppendMasterBlock(db->getModelSpaceId(), graph);
  say(context, QStringLiteral("states %1").arg(made ? QStringLiteral("made") : QStringLiteral("not made")));
  return made ? RTNORM : RTERROR;
}

int switchVisibility(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* picked = document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
  if (!db || !service || !picked)
    return RTERROR;
  const int index = context->userIO()->getInt(L"State: ");
  for (const OdDbObjectId& id : references(db))
    picked->Add(id);
  const int before = picked->Length();
  const OdDbObjectId shown = db->getModelSpaceId();
  try {
    service->SetActiveVisibilityStateIndex(shown, unsigned(index));
  } catch (const OdError& error) {
    say(context, QStringLiteral("no state: %1").arg(text(error.description())));
    return RTERROR;
  }
  say(context, QStringLiteral("state %1 of %2, picked %3, left %4")
                 .arg(service->GetActiveVisibilityStateIndex(shown))
                 .arg(service->GetVisibilityStateCount(shown))
                 .arg(before)
                 .arg(picked->Length()));
  return RTNORM;
}

template <class Action>
void drive(CVyDbCustBlockGraph* graph, CVyCustBlockParameter* parameter, int point, const OdDbObjectId& line)
{
  OdSmartPtr<Action> action = Action::createObject();
  graph->AppendNode(action);
  parameter->AddConnection(action->GetElementId(), false, true);
  action->SetParameter(parameter->GetElementId());
  action->SetParameterPointIndex(point);
  OdDbObjectIdArray selected;
  selected.append(line);
  action->SetEntities(0, selected);
}

template <class Grip>
OdSmartPtr<Grip> gripAt(CVyDbCustBlockGraph* graph, CVyCustBlockParameter* parameter, unsigned index,
                        const OdGePoint3d& at)
{
  OdSmartPtr<Grip> grip = Grip::createObject();
  graph->AppendNode(grip);
  grip->SetDefindedPosition(at);
  grip->SetCurrentPosition(at);
  grip->SetUpdatedPosition(at);
  grip->SetDisplayPosition(at);
  parameter->SetGrip(index, grip->GetElementId());
  return grip;
}

void place(CVyCustBlockParameter* parameter, unsigned index, const OdGePoint3d& at)
{
  parameter->SetDefinedPosition(index, at);
  parameter->SetCurrentPosition(index, at);
  parameter->SetUpdatedPosition(index, at);
}

int makeGripBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), 1, made))
    return RTERROR;
  OdDbDatabase* db = made.db;
  CVyCustBlockUtils* service = made.service;
  const OdString name = made.name;
  const OdDbObjectId master = made.id;
  const OdDbObjectId lineId = made.line;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockPointParameterPtr end = CVyCustBlockPointParameter::createObject();
    graph->AppendNode(end);
    place(end, 0, OdGePoint3d(20, 0, 0));
    gripAt<CVyCustBlockBaseGrip>(graph, end, 0, OdGePoint3d(20, 0, 0));
    drive<CVyCustBlockMoveAction>(graph, end, 0, lineId);
    CVyCustBlockFlipParameterPtr mirror = CVyCustBlockFlipParameter::createObject();
    graph->AppendNode(mirror);
    place(mirror, 0, OdGePoint3d(10, 5, 0));
    place(mirror, 1, OdGePoint3d(20, 5, 0));
    // The mirror line's far end, as the block editor makes it: point 1 mirrored about point 0.
    place(mirror, 2, OdGePoint3d(0, 5, 0));
    gripAt<CVyCustBlockFlipGrip>(graph, mirror, 0, OdGePoint3d(10, 5, 0));
    drive<CVyCustBlockFlipAction>(graph, mirror, 0, lineId);
    // States "A" and "B"; A hides the point parameter's move action from the block editor.
    CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
    graph->AppendNode(states);
    CVyIntArray hidden;
    for (int id : graph->GetAllNodeIds())
      if (!CVyCustBlockMoveAction::cast(graph->GetNode(id).get()).isNull())
        hidden.append(id);
    states->AddState(L"A", OdDbObjectIdArray(), hidden);
    states->AddState(L"B", OdDbObjectIdArray(), CVyIntArray());
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  return placeInstance(context, db, service, master, QStringLiteral("grip"), name);
}

int makeTurnBlock(OdEdCommandContext* context, bool polar)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), 1, made))
    return RTERROR;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(made.db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    if (polar) {
      CVyCustBlockPolarParameterPtr length = CVyCustBlockPolarParameter::createObject();
      graph->AppendNode(length);
      place(length, 0, OdGePoint3d(0, 0, 0));
      place(length, 1, OdGePoint3d(20, 0, 0));
      gripAt<CVyCustBlockPolarGrip>(graph, length, 1, OdGePoint3d(20, 0, 0));
      drive<CVyCustBlockMoveAction>(graph, length, 1, made.line);
    } else {
      CVyCustBlockRotationParameterPtr turn = CVyCustBlockRotationParameter::createObject();
      graph->AppendNode(turn);
      place(turn, 0, OdGePoint3d(0, 0, 0));
      // The grip keeps the radius of the base angle's point.
      place(turn, 1, OdGePoint3d(20, 0, 0));
      place(turn, 2, OdGePoint3d(20, 0, 0));
      gripAt<CVyCustBlockRotationGrip>(graph, turn, 2, OdGePoint3d(20, 0, 0));
      drive<CVyCustBlockRotateAction>(graph, turn, 2, made.line);
    }
    if (storage.isNull() || !storage->AppendMasterBlock(made.id, graph))
      return RTERROR;
  }
  return placeInstance(context, made.db, made.service, made.id, QStringLiteral("turn"), made.name);
}
int makeRotationBlock(OdEdCommandContext* context) { return makeTurnBlock(context, false); }

int makeStatesBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), 1, made))
    return RTERROR;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(made.db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
    graph->AppendNode(states);
    place(states, 0, OdGePoint3d(10, 5, 0));
    OdDbObjectIdArray line;
    line.append(made.line);
    states->AddState(L"Shown", OdDbObjectIdArray(), CVyIntArray());
    states->AddState(L"Hidden", line, CVyIntArray());
    gripAt<CVyCustBlockVisibilityGrip>(graph, states, 0, OdGePoint3d(10, 5, 0));
    if (storage.isNull() || !storage->AppendMasterBlock(made.id, graph))
      return RTERROR;
  }
  return placeInstance(context, made.db, made.service, made.id, QStringLiteral("states"), made.name);
}
int makePolarBlock(OdEdCommandContext* context) { return makeTurnBlock(context, true); }

void tell(OdEdCommandContext* context, const QString& line)
{
  say(context, line);
  fprintf(stderr, "noru-test: %s\n", line.toUtf8().constData());
}

int gripState(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  const OdDbObjectIdArray refs = db ? references(db) : OdDbObjectIdArray();
  if (!service || refs.isEmpty())
    return RTERROR;
  // Read only: the report is no change of the drawing, so no undo step.
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refs.first().openObject(OdDb::kForRead).get());
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service->CreateEditorHelper(ref));
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  if (graph.isNull())
    return RTERROR;
  bool flipped = false;
  for (int id : graph->GetAllNodeIds()) {
    if (CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(graph->GetNode(id).get()))
      tell(context, QStringLiteral("grip %1 at %2,%3")
                      .arg(id)
                      .arg(grip->GetCurrentPosition().x, 0, 'f', 3)
                      .arg(grip->GetCurrentPosition().y, 0, 'f', 3));
    if (CVyCustBlockFlipParameterPtr mirror = CVyCustBlockFlipParameter::cast(graph->GetNode(id).get()))
      flipped = mirror->IsCurrentFlipped();
  }
  tell(context, QStringLiteral("flipped %1").arg(flipped ? QStringLiteral("yes") : QStringLiteral("no")));
  return RTNORM;
}

// The authoring entities of the active document's block-editing session, and how many are shown.
int sessionShown(OdEdCommandContext* context)
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!service || !document || !service->IsBEDITActive(document))
    return RTERROR;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(service->GetCurrentBlockId(document).openObject().get());
  if (block.isNull())
    return RTERROR;
  int all = 0;
  int shown = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(it->objectId().openObject().get());
    if (entity.isNull())
      continue;
    ++all;
    shown += entity->visibility() == OdDb::kVisible ? 1 : 0;
  }
  say(context, QStringLiteral("shown %1 of %2").arg(shown).arg(all));
  return RTNORM;
}

// A linear parameter of the graph along the segment, its value named.
int linearAlong(CVyDbCustBlockGraph* graph, const OdGePoint3d& from, const OdGePoint3d& to, const OdString& name)
{
  CVyCustBlockLinearParameterPtr linear = CVyCustBlockLinearParameter::createObject();
  graph->AppendNode(linear);
  place(linear, 0, from);
  place(linear, 1, to);
  linear->GetValueInfoForModify(0)->SetName(name, linear);
  return linear->GetElementId();
}

int makeTableBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), 1, made))
    return RTERROR;
  OdDbDatabase* db = made.db;
  CVyCustBlockUtils* service = made.service;
  const OdString name = made.name;
  const OdDbObjectId master = made.id;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    const int width = linearAlong(graph, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), L"Width");
    linearAlong(graph, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 8, 0), L"Height");
    CVyCustBlockLookupParameterPtr sizes = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(sizes);
    place(sizes, 0, OdGePoint3d(30, 0, 0));
    CVyCustBlockLookupActionPtr action = CVyCustBlockLookupAction::createObject();
    graph->AppendNode(action);
    action->SetName(L"Sizes");
    sizes->AddConnection(action->GetElementId(), false, true);
    action->SetParameter(sizes->GetElementId());
    sizes->AddParameterId(width, 0);
    const std::pair<const wchar_t*, double> rows[] = {{L"Short", 10.0}, {L"Long", 20.0}};
    for (const auto& row : rows) {
      sizes->AddState();
      const unsigned state = sizes->GetStateCount() - 1;
      sizes->SetStateName(state, row.first);
      OdResBufPtr value = OdResBuf::newRb(5001);
      value->setDouble(row.second);
      sizes->SetParameterValue(0, state, value);
    }
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  return placeInstance(context, db, service, master, QStringLiteral("table"), name);
}

QString cellText(const OdResBufPtr& value)
{
  if (value.isNull())
    return QStringLiteral("-");
  if (value->restype() == 5010)
    return QString::number(value->getInt32());
  return QString::number(value->getDouble());
}

int tableInfo(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyDbCustBlockStoragePtr storage = db ? CVyDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false)
                                        : CVyDbCustBlockStoragePtr();
  if (storage.isNull())
    return RTERROR;
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
    OdDbObjectId graphId;
    if (!storage->GetMasterBlockGraphId(it->getRecordId(), graphId) || graphId.isNull())
      continue;
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject().get());
    if (graph.isNull())
      continue;
    for (int id : graph->GetAllNodeIds()) {
      CVyCustBlockLookupParameterPtr sizes = CVyCustBlockLookupParameter::cast(graph->GetNode(id).get());
      if (sizes.isNull())
        continue;
      QStringList columns;
      for (unsigned c = 0; c < sizes->GetParameterCount(); ++c) {
        const std::pair<int, int> column = sizes->GetParameterId(c);
        CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(column.first).get());
        const CVyCustBlockParameterValueInfo* info =
          parameter.isNull() || column.second < 0 ? nullptr : parameter->GetValueInfo(unsigned(column.second));
        columns << (info ? text(info->GetName()) : QStringLiteral("?"));
      }
      QStringList states;
      for (unsigned s = 0; s < sizes->GetStateCount(); ++s) {
        QStringList values;
        for (unsigned c = 0; c < sizes->GetParameterCount(); ++c)
          values << cellText(sizes->GetParameterValue(c, s));
        states << text(sizes->GetStateName(s)) + QLatin1Char('=') + values.join(QLatin1Char(';'));
      }
      tell(context, QStringLiteral("table %1 columns %2 states %3 unmatched %4")
                      .arg(text(blockName(it->getRecordId())), columns.join(QLatin1Char(',')),
                           states.join(QLatin1Char(' ')), text(sizes->GetUnmatchedStateName())));
    }
  }
  return RTNORM;
}

int makeRowsBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), 0, made))
    return RTERROR;
  OdDbDatabase* db = made.db;
  CVyCustBlockUtils* service = made.service;
  const OdString name = made.name;
  const OdDbObjectId master = made.id;
  const OdDbObjectId lineId = made.line;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    graph->AppendNode(width);
    place(width, 0, OdGePoint3d(0, 0, 0));
    place(width, 1, OdGePoint3d(10, 0, 0));
    drive<CVyCustBlockStretchAction>(graph, width, 1, lineId);
    CVyCustBlockRotationParameterPtr turn = CVyCustBlockRotationParameter::createObject();
    graph->AppendNode(turn);
    place(turn, 0, OdGePoint3d(0, 0, 0));
    place(turn, 1, OdGePoint3d(5, 0, 0));
    place(turn, 2, OdGePoint3d(0, 5, 0));
    drive<CVyCustBlockMoveAction>(graph, turn, 2, lineId);
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  const int placed = placeInstance(context, db, service, master, QStringLiteral("rows"), name);
  const OdDbObjectIdArray refs = references(db);
  if (placed != RTNORM || refs.isEmpty())
    return RTERROR;
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refs.last().openObject(OdDb::kForWrite).get());
  ref->setScaleFactors(OdGeScale3d(2, 2, 2));
  return RTNORM;
}

QString rowKind(const CVyCustBlockPropertyDescription* row, OdDbBlockReference* ref)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service ? service->CreateEditorHelper(ref) : nullptr);
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  CVyCustBlockParameterPtr parameter =
    graph.isNull() ? CVyCustBlockParameterPtr() : CVyCustBlockParameter::cast(graph->GetNode(row->GetElementId()).get());
  const CVyCustBlockParameterValueInfo* info =
    parameter.isNull() ? nullptr : parameter->GetValueInfo(row->GetValueIndex());
  if (!info)
    return QStringLiteral("other");
  if (info->GetValueType() == CVyCustBlockParameterValueInfo::kDistance)
    return QStringLiteral("distance");
  if (info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle)
    return QStringLiteral("angle");
  return QStringLiteral("other");
}

double parameterValue(const CVyCustBlockPropertyDescription* row, OdDbBlockReference* ref)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  std::unique_ptr<CVyCustBlockEditorHelper> helper(service ? service->CreateEditorHelper(ref) : nullptr);
  CVyDbCustBlockGraphPtr graph = helper ? helper->GetRepresentation(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  CVyCustBlockParameterPtr parameter =
    graph.isNull() ? CVyCustBlockParameterPtr() : CVyCustBlockParameter::cast(graph->GetNode(row->GetElementId()).get());
  OdResBufPtr value = parameter.isNull() ? OdResBufPtr() : parameter->GetValue(row->GetValueIndex());
  return value.isNull() ? -1 : value->getDouble();
}

// What the property palette would show and write, through the property framework itself.
int customRows(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  const OdDbObjectIdArray refs = db ? references(db) : OdDbObjectIdArray();
  if (refs.isEmpty())
    return RTERROR;
  const QString kind = text(context->userIO()->getString(L"Row kind: ", 1));
  double wanted = 0;
  if (kind != QStringLiteral("."))
    wanted = context->userIO()->getReal(L"Value: ");
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(refs.first().openObject(OdDb::kForWrite).get());
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(ref.get());
  const CVyCustBlockPropertyDescription* chosen = nullptr;
  for (int i = 0; rows && i < rows->GetCount(); ++i) {
    const auto* row = dynamic_cast<const CVyCustBlockPropertyDescription*>(rows->GetAt(i));
    if (!row || row->GetCategory().toQString() != QStringLiteral("Custom"))
      continue;
    const QString rowOf = rowKind(row, ref.get());
    if (!chosen && rowOf == kind)
      chosen = row;
    const CVyVariant value = row->GetValue(ref.get());
    say(context, QStringLiteral("custom %1 %2 = %3")
                   .arg(rowOf, row->GetName().toQString(), QString::number(value.GetDouble(), 'g', 12)));
  }
  if (!chosen)
    return RTNORM;
  const int result = chosen->SetValue(ref.get(), CVyVariant(wanted));
  say(context, QStringLiteral("set %1 %2 %3")
                 .arg(kind, QString::number(wanted), result == kVyPropertyTaken ? QStringLiteral("taken")
                                                                                : QStringLiteral("refused")));
  say(context, QStringLiteral("parameter %1 holds %2").arg(kind, QString::number(parameterValue(chosen, ref.get()), 'g', 12)));
  return RTNORM;
}

int stateList(OdEdCommandContext* context)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyCustBlockContext* session = service && document ? service->GetContext(document) : nullptr;
  if (!session)
    return RTERROR;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(session->GetGraphId(false).openObject().get());
  CVyCustBlockVisibilityParameterPtr states;
  for (int id : graph.isNull() ? CVyIntArray() : graph->GetAllNodeIds())
    if (states.isNull())
      states = CVyCustBlockVisibilityParameter::cast(graph->GetNode(id).get());
  if (states.isNull())
    return RTERROR;
  QStringList names;
  for (unsigned i = 0; i < states->GetStateCount(); ++i)
    names << text(states->GetStateName(i));
  tell(context, QStringLiteral("states %1 editor %2").arg(names.join(QStringLiteral(", "))).arg(states->GetBlockEditorState()));
  return RTNORM;
}

// The rotation element's point input as the element creation runs it after its first point.
int rotationInput(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  OdSmartPtr<CVyCustBlockRotationParameterUtilsPE> utils = CVyCustBlockRotationParameterUtilsPE::cast(
    CVyCustBlockElementUtilsPE::GetUtils(CVyDbCustBlockRotationParameterEntity::desc()).get());
  if (!document || utils.isNull())
    return RTERROR;
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d::kOrigin);
  int result = 5100;
  for (unsigned i = 0; i < utils->GetRequiredDefinitionPointCount() && result == 5100; ++i)
    result = utils->SpecifyParameterPoint(document, nullptr, points);
  auto at = [&](unsigned i) {
    return i < points.size() ? QStringLiteral("%1,%2").arg(points[i].x, 0, 'f', 3).arg(points[i].y, 0, 'f', 3)
                             : QStringLiteral("-");
  };
  say(context, QStringLiteral("rotation %1 p1 %2 p2 %3 label %4 fixed %5")
                 .arg(result)
                 .arg(at(1), at(2), at(3), utils->FixedRadius() ? QStringLiteral("set") : QStringLiteral("none")));
  return RTNORM;
}

int alignmentInput(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  OdSmartPtr<CVyCustBlockParameterUtilsPE> utils = CVyCustBlockParameterUtilsPE::cast(
    CVyCustBlockElementUtilsPE::GetUtils(CVyDbCustBlockAlignmentParameterEntity::desc()).get());
  if (!document || utils.isNull())
    return RTERROR;
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d::kOrigin);
  const int result = utils->SpecifyParameterPoint(document, nullptr, points);
  CVyDbCustBlockParameterEntityPtr made = utils->CreateParameterEntity(points);
  const bool perpendicular = CVyDbCustBlockAlignmentParameterEntity::cast(made.get()).get() &&
                             CVyDbCustBlockAlignmentParameterEntity::cast(made.get())->IsPerpendicular();
  say(context, QStringLiteral("alignment %1 p1 %2 perpendicular %3")
                 .arg(result)
                 .arg(points.size() > 1 ? QStringLiteral("%1,%2").arg(points[1].x, 0, 'f', 3).arg(points[1].y, 0, 'f', 3)
                                        : QStringLiteral("-"))
                 .arg(perpendicular ? QStringLiteral("yes") : QStringLiteral("no")));
  return RTNORM;
}

// The kind question of the block-editor commands, through a command of their base.
class ElementKindQuestion : public CVyCommandBBase
{
public:
  const OdString globalName() const override { return OdString(L"NORUTESTELEMENTKIND"); }
  int Execute(OdEdCommandContext*) override { return 5100; }
};

int elementKind(OdEdCommandContext* context)
{
  OdStaticRxObject<ElementKindQuestion> question;
  OdRxClass* chosen = nullptr;
  const int result = question.SelectParameterType(CVyCommandBBase::CommandContext(context), chosen);
  say(context, QStringLiteral("element kind %1 %2")
                 .arg(chosen ? QString::fromStdWString(chosen->name().c_str()) : QStringLiteral("none"))
                 .arg(result));
  return RTNORM;
}

// ---------------------------------------------------------------------------------------------
// Conversions of a block-editing session through the elements' utility extensions.
//   NORUTESTAPPENDLINEAR  a linear parameter entity from (0,10) to (10,10) appended to the edited
//                         block with two grips: "appended linear element E grips G"
//   NORUTESTMOVEPOINT     the point parameter entity's point moves to (25,5): "moved point"
//   NORUTESTSTEP          "node ID KIND x,y" for every parameter (its first point) and grip (its
//                         place) of the session's graph, then "entity ID KIND x,y" for every
//                         authoring entity of the edited block standing for one
OdDbObjectId editedBlock()
{
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!service || !document || !service->IsBEDITActive(document))
    return OdDbObjectId();
  return service->GetCurrentBlockId(document);
}

QString at(const OdGePoint3d& p) { return QStringLiteral("%1,%2").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3); }

int appendLinear(OdEdCommandContext* context)
{
  const OdDbObjectId block = editedBlock();
  auto utils = CVyCustBlockParameterUtilsPE::cast(
    CVyCustBlockElementUtilsPE::GetUtils(CVyDbCustBlockLinearParameterEntity::desc()).get());
  if (block.isNull() || utils.isNull())
    return RTERROR;
  OdArray<OdGePoint3d> points;
  points.append(OdGePoint3d(0, 10, 0));
  points.append(OdGePoint3d(10, 10, 0));
  const OdDbObjectId id = utils->CreateParameterEntity(points, block);
  CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(id.openObject(OdDb::kForWrite).get());
  if (entity.isNull())
    return RTERROR;
  const OdUInt32 grips = utils->SetEffectiveGripCount(entity, 2);
  say(context, QStringLiteral("appended linear element %1 grips %2").arg(entity->GetAssociatedElement()).arg(grips));
  return RTNORM;
}

int movePoint(OdEdCommandContext* context)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(editedBlock().openObject().get());
  if (block.isNull())
    return RTERROR;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockPointParameterEntityPtr entity =
      CVyDbCustBlockPointParameterEntity::cast(it->objectId().openObject(OdDb::kForWrite).get());
    if (entity.isNull())
      continue;
    OdArray<OdGePoint3d> points;
    points.append(OdGePoint3d(25, 5, 0));
    entity->SetDefinitionPoints(points);
    say(context, QStringLiteral("moved point"));
    return RTNORM;
  }
  return RTERROR;
}

QString kindOf(const OdRxObject* object)
{
  QString name = QString::fromStdWString(object->isA()->name().c_str());
  name.remove(QStringLiteral("CVyDbCustBlock")).remove(QStringLiteral("VyDbCustBlock")).remove(QStringLiteral("CVyCustBlock"));
  name.remove(QStringLiteral("Entity"));
  return name;
}

int step(OdEdCommandContext* context)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  const OdDbObjectId blockId = editedBlock();
  CVyDbCustBlockGraphPtr graph = service ? service->GetGraph(blockId, OdDb::kForRead) : CVyDbCustBlockGraphPtr();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (graph.isNull() || block.isNull())
    return RTERROR;
  for (int id : graph->GetAllNodeIds()) {
    CVyCustBlockElementPtr node = graph->GetNode(id);
    if (CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(node.get()))
      say(context, QStringLiteral("node %1 %2 %3").arg(id).arg(kindOf(node)).arg(at(parameter->GetDefinedPosition(0))));
    else if (CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(node.get()))
      say(context, QStringLiteral("node %1 %2 %3")
                     .arg(id)
                     .arg(kindOf(node))
                     .arg(at(grip->GetDefindedPosition() + grip->GetDefinitionOffset())));
  }
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(it->objectId().openObject().get());
    if (entity.isNull())
      continue;
    if (CVyDbCustBlockParameterEntityPtr parameter = CVyDbCustBlockParameterEntity::cast(entity.get()))
      say(context, QStringLiteral("entity %1 %2 %3")
                     .arg(entity->GetAssociatedElement())
                     .arg(kindOf(entity))
                     .arg(at(parameter->GetDefinitionPoints().isEmpty() ? OdGePoint3d() : parameter->GetDefinitionPoints()[0])));
    else if (CVyDbCustBlockGripEntityPtr grip = CVyDbCustBlockGripEntity::cast(entity.get()))
      say(context, QStringLiteral("entity %1 %2 %3").arg(entity->GetAssociatedElement()).arg(kindOf(entity)).arg(at(grip->GetPosition())));
  }
  return RTNORM;
}

int pickElement(OdEdCommandContext* context)
{
  OdStaticRxObject<ElementKindQuestion> question;
  OdDbObjectId picked;
  const int result =
    question.SelectParameter(CVyCommandBBase::CommandContext(context), picked, CVyCustBlockMoveAction::desc());
  OdDbObjectPtr object = picked.isNull() ? OdDbObjectPtr() : picked.openObject();
  say(context, QStringLiteral("picked %1 %2")
                 .arg(object.isNull() ? QStringLiteral("none") : QString::fromStdWString(object->isA()->name().c_str()))
                 .arg(result));
  return RTNORM;
}

//   NORUTESTKINDSBLOCK    name: a master "name" with a red line from (0,-10) to (200,-10) and one
//                         parameter of every kind, kind i in the cell at (40 (i mod 5), 35 (i div
//                         5)) in the order point, linear, polar, XY, rotation, flip, visibility,
//                         lookup, base point, alignment, each with a grip on its first point (the
//                         base point none) and its labels at (10,-5) in the cell; one reference at
//                         the origin
template <class Parameter, class Grip>
void addKind(CVyDbCustBlockGraph* graph, int cell, std::initializer_list<OdGePoint3d> points, bool grip = true)
{
  const OdGeVector3d o(40.0 * (cell % 5), 35.0 * (cell / 5), 0);
  OdSmartPtr<Parameter> parameter = Parameter::createObject();
  if (!graph->AppendNode(parameter))
    return;
  unsigned k = 0;
  for (const OdGePoint3d& p : points)
    if (k < parameter->GetPointCount())
      place(parameter, k++, p + o);
  for (unsigned i = 0; i < parameter->GetValueInfoCount(); ++i)
    if (CVyCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(i))
      info->SetPosition(OdGePoint3d(10, -5, 0) + o);
  if (grip)
    gripAt<Grip>(graph, parameter, 0, parameter->GetDefinedPosition(0));
}

int makeKindsBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, -10, 0), OdGePoint3d(200, -10, 0), 1, made))
    return RTERROR;
  OdDbDatabase* db = made.db;
  CVyCustBlockUtils* service = made.service;
  const OdString name = made.name;
  const OdDbObjectId master = made.id;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    const OdGePoint3d a(0, 0, 0), b(20, 0, 0), m(10, 0, 0);
    addKind<CVyCustBlockPointParameter, CVyCustBlockBaseGrip>(graph, 0, {m});
    addKind<CVyCustBlockLinearParameter, CVyCustBlockLinearGrip>(graph, 1, {a, b});
    addKind<CVyCustBlockPolarParameter, CVyCustBlockPolarGrip>(graph, 2, {a, b});
    addKind<CVyCustBlockXYParameter, CVyCustBlockXYGrip>(graph, 3, {a, OdGePoint3d(20, 15, 0)});
    addKind<CVyCustBlockRotationParameter, CVyCustBlockRotationGrip>(graph, 4, {m, b, OdGePoint3d(10, 10, 0)});
    addKind<CVyCustBlockFlipParameter, CVyCustBlockFlipGrip>(graph, 5, {m, b, a});
    addKind<CVyCustBlockVisibilityParameter, CVyCustBlockVisibilityGrip>(graph, 6, {m});
    addKind<CVyCustBlockLookupParameter, CVyCustBlockLookupGrip>(graph, 7, {m});
    addKind<CVyCustBlockBasePointParameter, CVyCustBlockBaseGrip>(graph, 8, {m}, false);
    addKind<CVyCustBlockAlignmentParameter, CVyCustBlockAlignmentGrip>(graph, 9, {a, b});
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  return placeInstance(context, db, service, master, QStringLiteral("kinds"), name);
}

int makeActionBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), 1, made))
    return RTERROR;
  OdDbDatabase* db = made.db;
  CVyCustBlockUtils* service = made.service;
  const OdString name = made.name;
  const OdDbObjectId master = made.id;
  const OdDbObjectId lineId = made.line;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    graph->AppendNode(width);
    place(width, 0, OdGePoint3d(0, 0, 0));
    place(width, 1, OdGePoint3d(20, 0, 0));
    drive<CVyCustBlockMoveAction>(graph, width, 0, lineId);
    drive<CVyCustBlockStretchAction>(graph, width, 1, lineId);
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  return placeInstance(context, db, service, master, QStringLiteral("action"), name);
}

int makeActionTableBlock(OdEdCommandContext* context)
{
  Master made;
  if (!newMaster(context, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0), 3, made))
    return RTERROR;
  OdDbDatabase* db = made.db;
  CVyCustBlockUtils* service = made.service;
  const OdString name = made.name;
  const OdDbObjectId master = made.id;
  const OdDbObjectId lineId = made.line;
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(lookup);
    place(lookup, 0, OdGePoint3d(0, 0, 0));
    drive<CVyCustBlockLookupAction>(graph, lookup, 0, lineId);
    if (storage.isNull() || !storage->AppendMasterBlock(master, graph))
      return RTERROR;
  }
  return placeInstance(context, db, service, master, QStringLiteral("table"), name);
}

int actionBarState(OdEdCommandContext* context)
{
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyCustBlockContext* session = service && document ? service->GetContext(document) : nullptr;
  CVyActionBarTracker* tracker = session ? session->GetReactor().GetTracker() : nullptr;
  if (!tracker)
    return RTERROR;
  int index = 0;
  for (const auto& bar : tracker->GetActionBars())
    tell(context, QStringLiteral("bar %1 icons %2 at %3,%4")
                    .arg(index++)
                    .arg(bar.second->GetItemCount())
                    .arg(bar.second->GetPosition().x, 0, 'f', 3)
                    .arg(bar.second->GetPosition().y, 0, 'f', 3));
  auto* picked = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  int activities = 0;
  if (picked)
    for (const OdDbObjectId& id : picked->GetIds())
      activities += CVyDbCustBlockActionEntity::cast(id.openObject().get()).isNull() ? 0 : 1;
  tell(context, QStringLiteral("selected activities %1").arg(activities));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(session->GetCurrentBlockId().openObject().get());
  if (!block.isNull())
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (OdDbLinePtr shown = OdDbLine::cast(it->objectId().openObject().get()))
        tell(context, QStringLiteral("line %1,%2 %3,%4")
                        .arg(shown->startPoint().x, 0, 'f', 3)
                        .arg(shown->startPoint().y, 0, 'f', 3)
                        .arg(shown->endPoint().x, 0, 'f', 3)
                        .arg(shown->endPoint().y, 0, 'f', 3));
  return RTNORM;
}

class CommandTeller : public OdEdCommandStackReactor
{
public:
  void commandWillStart(OdEdCommand* command, OdEdCommandContext*) override
  {
    fprintf(stderr, "noru-test: command %s starts, active activity %s\n",
            text(command->globalName()).toUtf8().constData(),
            CVyActionBarContextMenu::GetActiveElement().isNull() ? "no" : "yes");
  }
};
OdStaticRxObject<CommandTeller> s_teller;


// As CBELEMENTEDIT does for a labelled element: the element's entity made the pick-first set,
// the pick point the drawing's last point, and "_EDITANNOTATION" queued.
//   NORUTESTEDITLABEL   element number n: the n-th element entity with labels of the edited
//                       block (from 1); writes "labels <its label> others <the other labels>"
int editLabel(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  OdDbDatabase* db = drawingOf(context);
  if (!document || !service || !db)
    return RTERROR;
  const int wanted = context->userIO()->getInt(L"Element number: ");
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(service->GetCurrentBlockId(document).openObject());
  if (block.isNull())
    return RTERROR;
  OdDbObjectId chosen;
  OdGePoint3d at;
  QString mine;
  QStringList others;
  int n = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockParameterEntityPtr entity = CVyDbCustBlockParameterEntity::cast(it->objectId().openObject());
    if (entity.isNull() || entity->GetLabelCount() == 0)
      continue;
    if (++n == wanted) {
      chosen = it->objectId();
      at = entity->GetLabelPosition(0);
      mine = text(entity->GetLabelText(0));
      for (unsigned i = 1; i < entity->GetLabelCount(); ++i)
        others << text(entity->GetLabelText(i));
    } else {
      for (unsigned i = 0; i < entity->GetLabelCount(); ++i)
        others << text(entity->GetLabelText(i));
    }
  }
  if (chosen.isNull())
    return RTERROR;
  tell(context, QStringLiteral("labels %1 others %2").arg(mine, others.join(QLatin1Char('|'))));
  auto* pickfirst = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  CVyDatabase* drawing = document->GetVyDatabase();
  CVySystemServices* hub = GetVySystemServices();
  if (!pickfirst || !drawing || !hub)
    return RTERROR;
  pickfirst->Add(chosen);
  drawing->setLASTPOINTImpl(at);
  CVySystemServices::CVyExpressionParserData data;
  hub->QueueExpr(&data, 5005, L"_EDITANNOTATION", 5000);
  return RTNORM;
}

class CustBlocksModule : public VyCommandModule
{
public:
  // Everything the commands need is the program's module's: nothing of its own to register.
  void initApp() override
  {
    VyCommandModule::initApp();
    odedRegCmds()->addReactor(&s_teller);
  }
  void uninitApp() override
  {
    odedRegCmds()->removeReactor(&s_teller);
    VyCommandModule::uninitApp();
  }

protected:
  OdString group() const override { return OdString(L"NORUTESTCUSTBLOCKS"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTCUSTBLOCK"), makeBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTCUSTINFO"), info),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSTRIPINSTANCES"), stripInstances),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPROPERTIES"), properties),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTBEDIT"), beginSession),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTTESTWINDOW"), openTestWindow),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTCLOSEWINDOW"), closeTestWindow),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTWINDOWLOOK"), windowLook),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTDETACHWINDOW"), detachTestWindow),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTEDITORNAME"), editorName),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSTATES"), makeStates),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTVISIBILITY"), switchVisibility),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTGRIPBLOCK"), makeGripBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTGRIPSTATE"), gripState),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTTURNBLOCK"), makeRotationBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPOLARBLOCK"), makePolarBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSTATESBLOCK"), makeStatesBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSESSIONSHOWN"), sessionShown),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTTABLEBLOCK"), makeTableBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTTABLEINFO"), tableInfo),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTROWSBLOCK"), makeRowsBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTCUSTOMROWS"), customRows),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSTATELIST"), stateList),

            VyModuleCommand::create(group(), OdString(L"_NORUTESTROTATIONINPUT"), rotationInput),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTELEMENTKIND"), elementKind),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTREFEDITNAME"), refEditName),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTALIGNMENTINPUT"), alignmentInput),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPICKELEMENT"), pickElement),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTAPPENDLINEAR"), appendLinear),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTMOVEPOINT"), movePoint),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSTEP"), step),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTKINDSBLOCK"), makeKindsBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTACTIONBLOCK"), makeActionBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTACTIONTABLEBLOCK"), makeActionTableBlock),
            // It reads the pickfirst set: the program keeps it for commands that use it (0x2).
            VyModuleCommand::create(group(), OdString(L"_NORUTESTACTIONBAR"), actionBarState, 0x00000002),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTEDITLABEL"), editLabel, 0x04000000 /* keeps the pick-first set */)};
  }

};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CustBlocksModule)
