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
//   NORUTESTGRIPSTATE  "grip N at X,Y" for each grip of the first reference's values (where the
//                      reference shows it), then
//                      "flipped yes|no", also on stderr with "noru-test: " before it
//   NORUTESTSESSIONSHOWN "shown N of M" authoring entities of the active document's session
//   NORUTESTROWSBLOCK  name: a master "name" with a line from (0,0) to (10,0), a linear parameter
//                      along it and a rotation parameter turned a quarter, each driving an
//                      action; one reference
//                      at the origin scaled 2, 2, 2
//   NORUTESTCUSTOMROWS kind, value: the property palette's "Custom" rows of the first reference as
//                      "custom distance|angle|other NAME = V"; with kind distance or angle, the
//                      first such row set to value: "set KIND V taken|refused", then "parameter
//                      KIND holds P" (the parameter's own value); "." sets nothing
#include <QString>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "RxEvent.h"
#include "StaticRxObject.h"
#include "VyCustBlockAction.h"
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
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockSettingsElement.h"
#include "VyCustBlockUtilsImpl.h"
#include "VyCustBlockVisibilityParameter.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockGraph.h"
#include "VyDbCustBlockEntity.h"
#include "VyDbCustBlockReference.h"
#include "VyDbCustBlockStorage.h"
#include "VyCustBlockEditorHelper.h"
#include "VyCustBlockScaleAction.h"
#include "VyPropertyBlockPE.h"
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

CVyPreferencesDisplay* displayPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Display() : nullptr;
}

QString hex(unsigned int color) { return QStringLiteral("%1").arg(color & 0xffffffu, 6, 16, QLatin1Char('0')); }

int windowLook(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr;
  CVyPreferencesDisplay* display = displayPreferences();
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
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!db || !service)
    return RTERROR;
  const OdString name = context->userIO()->getString(L"Block name: ", 1);
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (name.isEmpty() || table->has(name))
    return RTERROR;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(name);
  const OdDbObjectId master = table->add(record);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(20, 0, 0));
  line->setColorIndex(1);
  const OdDbObjectId lineId = record->appendOdDbEntity(line);
  record.release();
  table.release();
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

int makeRowsBlock(OdEdCommandContext* context)
{
  OdDbDatabase* db = drawingOf(context);
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (!db || !service)
    return RTERROR;
  const OdString name = context->userIO()->getString(L"Block name: ", 1);
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (name.isEmpty() || table->has(name))
    return RTERROR;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(name);
  const OdDbObjectId master = table->add(record);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, 0, 0));
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  const OdDbObjectId lineId = record->appendOdDbEntity(line);
  record.release();
  table.release();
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

class CustBlocksModule : public VyCommandModule
{
public:
  // Everything the commands need is the program's module's: nothing of its own to register.
  void initApp() override { VyCommandModule::initApp(); }
  void uninitApp() override { VyCommandModule::uninitApp(); }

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
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSESSIONSHOWN"), sessionShown),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTROWSBLOCK"), makeRowsBlock),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTCUSTOMROWS"), customRows)};
  }

};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(CustBlocksModule)
