/*
 * Sets up the customizable-blocks module around each test and builds the drawing content the tests
 * share. A master block is made in two parts: the block record with its line, then a graph of
 * parameters, grips and actions, which the storage ties to the record. In the graph a parameter
 * knows its grip and its action by element id, so an element is appended before its id is used.
 * The ids are left in the fixture's members for the tests to look elements up by. A reference is
 * placed on the master first and handed to the service afterwards, which gives it an instance.
 */
#include "moduletestsupport.h"

#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"

namespace noru::test::custblocks
{

void ModuleTest::SetUp()
{
  DrawingTest::SetUp();
  VyCustBlockModuleRegistry::Init();
}

// Undone in the reverse order of the set-up, so the drawings and host services are still there
// while the module is unregistered.
void ModuleTest::TearDown()
{
  VyCustBlockModuleRegistry::Uninit();
  DrawingTest::TearDown();
}

// Returns a null id when the storage refuses the master, so callers should check the result before
// using it.
OdDbObjectId ModuleTest::makeMaster(OdDbDatabase* db)
{
  OdDbObjectId master;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"Window");
    // The record joins the table before the line is appended, so the line goes into a block that
    // already belongs to the drawing.
    master = table->add(record);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    record->appendOdDbEntity(line);
  }
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();

  CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
  graph->AppendNode(width);
  place(width, 0, OdGePoint3d(0, 0, 0));
  place(width, 1, OdGePoint3d(10, 0, 0));
  CVyCustBlockGripPtr widthGrip = gripAt<CVyCustBlockLinearGrip>(graph, OdGePoint3d(10, 0, 0));
  width->SetGrip(1, widthGrip->GetElementId());
  // The action follows point 1, the end at (10,0) where the grip stands. The other drive calls
  // leave the index at its default 0, matching grips on point 0.
  drive<CVyCustBlockStretchAction>(graph, width, 1);

  CVyCustBlockPointParameterPtr corner = CVyCustBlockPointParameter::createObject();
  graph->AppendNode(corner);
  place(corner, 0, OdGePoint3d(5, 5, 0));
  CVyCustBlockGripPtr cornerGrip = gripAt<CVyCustBlockBaseGrip>(graph, OdGePoint3d(5, 5, 0));
  corner->SetGrip(0, cornerGrip->GetElementId());
  drive<CVyCustBlockMoveAction>(graph, corner);

  CVyCustBlockFlipParameterPtr mirror = CVyCustBlockFlipParameter::createObject();
  graph->AppendNode(mirror);
  place(mirror, 0, OdGePoint3d(0, 5, 0));
  place(mirror, 1, OdGePoint3d(10, 5, 0));
  CVyCustBlockGripPtr mirrorGrip = gripAt<CVyCustBlockFlipGrip>(graph, OdGePoint3d(0, 5, 0));
  mirror->SetGrip(0, mirrorGrip->GetElementId());
  drive<CVyCustBlockFlipAction>(graph, mirror);

  CVyCustBlockAlignmentParameterPtr align = CVyCustBlockAlignmentParameter::createObject();
  graph->AppendNode(align);
  place(align, 0, OdGePoint3d(0, -5, 0));
  place(align, 1, OdGePoint3d(10, -5, 0));
  CVyCustBlockGripPtr alignGrip = gripAt<CVyCustBlockAlignmentGrip>(graph, OdGePoint3d(0, -5, 0));
  align->SetGrip(0, alignGrip->GetElementId());
  drive<CVyCustBlockMoveAction>(graph, align);

  CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
  graph->AppendNode(states);
  CVyIntArray hidden;
  // State A hides by element id, and the entity lists of both states stay empty; state B hides
  // nothing, so switching to it brings the corner's grip back.
  hidden.append(cornerGrip->GetElementId());
  states->AddState(L"A", OdDbObjectIdArray(), hidden);
  states->AddState(L"B", OdDbObjectIdArray(), CVyIntArray());

  linear = width->GetElementId();
  linearGrip = widthGrip->GetElementId();
  point = corner->GetElementId();
  pointGrip = cornerGrip->GetElementId();
  flip = mirror->GetElementId();
  flipGrip = mirrorGrip->GetElementId();
  alignment = align->GetElementId();
  alignmentGrip = alignGrip->GetElementId();
  visibility = states->GetElementId();
  if (!storage->AppendMasterBlock(master, graph))
    return OdDbObjectId();
  return master;
}

OdDbObjectId ModuleTest::makeReference(OdDbDatabase* db, const OdDbObjectId& master, const OdGePoint3d& at)
{
  OdDbObjectIdArray refs;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setDatabaseDefaults(db);
    ref->setBlockTableRecord(master);
    ref->setPosition(at);
    refs.append(space->appendOdDbEntity(ref));
  }
  // The scope above has closed model space and the reference, so the service is free to open them
  // for writing.
  service()->CreateBlockInstance(master, &refs);
  return refs.first();
}
} // namespace noru::test::custblocks
