/*
 * Builds sample dynamic blocks in a drawing database: a stretchable rectangle, one with several
 * visibility states, one with a lookup table, and one whose graph has no nodes. The makers share a
 * path: newBlock creates the block record and its lines, an evaluation graph is filled with nodes
 * that refer to one another by id, and setGraph attaches it to the block. Those ids come from the
 * graph's addNode, so a node must be added before another can name it. The factory's own addNode
 * extends a graph attached earlier, and addReference places a block in model space.
 */
#include "DynBlockFactory.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "OdError.h"

namespace
{
// The makers attach their graphs under this key and addNode looks them up under it, so the two
// sides must keep using the same constant.
const OdChar* const kGraphKey = L"ACAD_ENHANCEDBLOCK";
}

// Draws a 10 by 5 rectangle, or just its bottom edge when rectangle is false. The line ids are
// appended to entities, which is not cleared first, so a caller that counts on index 0 being the
// bottom edge must pass an empty array.
OdDbObjectId OdDynBlockFactory::newBlock(const OdString& name, OdArray<OdDbObjectId>& entities,
                                         bool rectangle)
{
  if (!m_db)
    throw OdError(eNoDatabase);
  OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  // Tested before the record is created, so a name clash leaves the table as it was. An empty name
  // skips the test.
  if (!name.isEmpty() && table->has(name))
    throw OdError(eDuplicateRecordName);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(name);
  // The record joins the table before the loop, so that the lines appended to it become objects of
  // the database and get ids.
  const OdDbObjectId id = table->add(block);
  const OdGePoint3d corners[4] = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 5, 0),
                                  OdGePoint3d(0, 5, 0)};
  for (int i = 0; i < (rectangle ? 4 : 1); ++i) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(corners[i]);
    // The modulo closes the outline: for i = 3 the end is corners[0], so the fourth line runs from
    // (0, 5) back to (0, 0). The order is therefore bottom, right, top, left, and the entity
    // indices used by the makers depend on it.
    line->setEndPoint(corners[(i + 1) % 4]);
    entities.push_back(block->appendOdDbEntity(line));
  }
  return id;
}

// Uses m_db without a test of its own. The makers call newBlock first, which throws eNoDatabase
// when there is no database.
OdDbObjectId OdDynBlockFactory::addReference(const OdDbObjectId& block, const OdGePoint3d& at)
{
  OdDbBlockTableRecordPtr space = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(block);
  reference->setPosition(at);
  return space->appendOdDbEntity(reference);
}

OdDynBlockFactoryResult OdDynBlockFactory::makeStretchBlock(const OdString& name, int references,
                                                            int representations)
{
  OdDynBlockFactoryResult r;
  r.block = newBlock(name, r.entities, true);

  OdDbEvalGraphPtr graph = OdDbEvalGraph::createObject();
  OdSmartPtr<OdDbBlockLinearParameter> linear = OdDbBlockLinearParameter::createObject();
  linear->setName(L"Linear");
  linear->setDistanceName(L"Distance1");
  linear->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  linear->setOffset(-1.0);
  OdDbBlockParamValueSet range;
  range.flags =
    OdDbBlockParamValueSet::kMin | OdDbBlockParamValueSet::kMax | OdDbBlockParamValueSet::kIncrement;
  // The defined length is 10. With these limits and this step the set describes the lengths 5, 10,
  // 15 and 20.
  range.minimum = 5.0;
  range.maximum = 20.0;
  range.increment = 5.0;
  linear->setValueSet(range);
  r.linearParameter = graph->addNode(linear);

  // Component 0 stands for the parameter's base point and 1 for its end point. The number has to
  // agree in both directions, from grip to parameter and from parameter to grip.
  for (int component = 0; component < 2; ++component) {
    OdSmartPtr<OdDbBlockLinearGrip> grip = OdDbBlockLinearGrip::createObject();
    grip->setName(component == 0 ? L"Grip" : L"Grip1");
    grip->setParamBasePoint(component == 0 ? linear->basePoint() : linear->endPoint());
    grip->setAssociatedParameter(r.linearParameter, component);
    grip->setOrientation(component == 0 ? -OdGeVector3d::kXAxis : OdGeVector3d::kXAxis);
    const OdUInt64 id = graph->addNode(grip);
    // The grip's id is known only once addNode has returned, so the link back from the parameter
    // is completed here.
    linear->setAssociatedGrip(component, id);
    (component == 0 ? r.baseGrip : r.endGrip) = id;
    graph->addEdge(r.linearParameter, id);
  }

  OdSmartPtr<OdDbBlockGripExpr> expr = OdDbBlockGripExpr::createObject();
  r.gripExpr = graph->addNode(expr);
  graph->addEdge(r.endGrip, r.gripExpr);

  OdSmartPtr<OdDbBlockStretchAction> stretch = OdDbBlockStretchAction::createObject();
  stretch->setName(L"Stretch");
  stretch->setParameter(r.linearParameter);
  stretch->setConnectionName(0, L"UpdatedEnd");
  // The stretch follows the parameter's end point, as the drawing binds it.
  stretch->bindConnection(L"DeltaX", r.linearParameter, L"EndXDelta");
  stretch->bindConnection(L"DeltaY", r.linearParameter, L"EndYDelta");
  OdArray<OdGePoint3d> frame;
  // The frame spans x 8 to 12 and y -1 to 6. It holds the corners (10, 0) and (10, 5), so the
  // right edge lies wholly inside, while the bottom and top edges cross its left side with one end
  // in and one end out.
  frame.push_back(OdGePoint3d(8, -1, 0));
  frame.push_back(OdGePoint3d(12, -1, 0));
  frame.push_back(OdGePoint3d(12, 6, 0));
  frame.push_back(OdGePoint3d(8, 6, 0));
  stretch->setFrame(frame);
  OdArray<OdDbObjectId> selection;
  selection.push_back(r.entities[0]);
  selection.push_back(r.entities[1]);
  selection.push_back(r.entities[2]);
  stretch->setEntitySelectionSet(selection);
  OdArray<OdDbObjectId> stretched;
  stretched.push_back(r.entities[0]);
  stretched.push_back(r.entities[2]);
  stretch->setStretchEntities(stretched);
  // The bottom edge stretches at its end, the top edge at its start: the points inside the frame.
  OdArray<int> endPoint, startPoint;
  endPoint.push_back(1);
  startPoint.push_back(0);
  // The first argument is a position in stretched, not in r.entities: 0 is the bottom edge, which
  // ends at (10, 0), and 1 is the top edge, which starts at (10, 5).
  stretch->setStretchPointIndices(0, endPoint);
  stretch->setStretchPointIndices(1, startPoint);
  stretch->setDisplayLocation(OdGePoint3d(10, -2, 0));
  r.stretchAction = graph->addNode(stretch);
  graph->addEdge(r.linearParameter, r.stretchAction);

  OdSmartPtr<OdDbBlockVisibilityParameter> visibility = OdDbBlockVisibilityParameter::createObject();
  visibility->setName(L"Visibility");
  visibility->setVisibilityName(L"Visibility1");
  visibility->setDefinitionPoint(OdGePoint3d(0, 6, 0));
  visibility->setBlockEntities(r.entities);
  r.visibilityParameter = graph->addNode(visibility);
  OdSmartPtr<OdDbBlockVisibilityGrip> visGrip = OdDbBlockVisibilityGrip::createObject();
  visGrip->setName(L"Grip2");
  visGrip->setParamBasePoint(visibility->point());
  visGrip->setAssociatedParameter(r.visibilityParameter, 0);
  r.visibilityGrip = graph->addNode(visGrip);
  // Every node shows in "All"; only the visibility parameter and its grip in "Frame only".
  OdArray<OdUInt64> allNodes;
  // Has to follow the last addNode. Seven nodes exist by now, and one added later would be missing
  // from the "All" state.
  graph->getAllNodes(allNodes);
  visibility->addState(L"All", r.entities, allNodes);
  OdArray<OdDbObjectId> frameOnly;
  frameOnly.push_back(r.entities[0]);
  frameOnly.push_back(r.entities[2]);
  OdArray<OdUInt64> ownNodes;
  ownNodes.push_back(r.visibilityParameter);
  ownNodes.push_back(r.visibilityGrip);
  visibility->addState(L"Frame only", frameOnly, ownNodes);
  visibility->setAssociatedGrip(r.visibilityGrip);
  graph->addEdge(r.visibilityParameter, r.visibilityGrip);

  OdDbEvalGraph::setGraph(r.block, kGraphKey, graph);

  // The copies stand 20 apart along y = 0, which leaves a gap of 10 between rectangles 10 wide. A
  // count of zero or less places nothing.
  for (int i = 0; i < references; ++i)
    r.references.push_back(addReference(r.block, OdGePoint3d(20.0 * i, 0, 0)));
  for (int i = 0; i < representations; ++i) {
    OdArray<OdDbObjectId> lines;
    // A name of "*U" asks the database for an anonymous block with a number of its own, so the
    // loop can pass the same name on each turn. The ids in lines are dropped, and the result keeps
    // just the block's id.
    const OdDbObjectId anonymous = newBlock(L"*U", lines, true);
    OdDbDynBlockTableRecord::addAnonymousBlock(r.block, anonymous);
    r.representations.push_back(anonymous);
    r.representationReferences.push_back(addReference(anonymous, OdGePoint3d(20.0 * i, 20, 0)));
  }
  return r;
}

OdDynBlockFactoryResult OdDynBlockFactory::makeVisibilityNamesBlock(const OdString& name)
{
  OdDynBlockFactoryResult r;
  r.block = newBlock(name, r.entities, true);
  OdDbEvalGraphPtr graph = OdDbEvalGraph::createObject();
  OdSmartPtr<OdDbBlockVisibilityParameter> visibility = OdDbBlockVisibilityParameter::createObject();
  visibility->setName(L"Visibility");
  visibility->setVisibilityName(L"Look");
  visibility->setDefinitionPoint(OdGePoint3d(0, 6, 0));
  visibility->setBlockEntities(r.entities);
  r.visibilityParameter = graph->addNode(visibility);
  OdSmartPtr<OdDbBlockVisibilityGrip> grip = OdDbBlockVisibilityGrip::createObject();
  grip->setName(L"Grip");
  grip->setParamBasePoint(visibility->point());
  grip->setAssociatedParameter(r.visibilityParameter, 0);
  r.visibilityGrip = graph->addNode(grip);
  visibility->setAssociatedGrip(r.visibilityGrip);
  graph->addEdge(r.visibilityParameter, r.visibilityGrip);
  OdArray<OdUInt64> own;
  own.push_back(r.visibilityParameter);
  own.push_back(r.visibilityGrip);
  OdArray<OdDbObjectId> bottom;
  bottom.push_back(r.entities[0]);
  visibility->addState(L"All", r.entities, own);
  visibility->addState(L"", bottom, own);
  // Passes the name "All" a second time, now with the bottom line alone, so one name is given with
  // two different sets of entities.
  visibility->addState(L"All", bottom, own);
  visibility->addState(L"Bottom", bottom, own);
  OdDbEvalGraph::setGraph(r.block, kGraphKey, graph);
  r.references.push_back(addReference(r.block, OdGePoint3d(0, -20, 0)));
  return r;
}

OdDynBlockFactoryResult OdDynBlockFactory::makeLookupBlock(const OdString& name)
{
  OdDynBlockFactoryResult r;
  r.block = newBlock(name, r.entities, true);
  OdDbEvalGraphPtr graph = OdDbEvalGraph::createObject();
  OdSmartPtr<OdDbBlockLinearParameter> linear = OdDbBlockLinearParameter::createObject();
  linear->setName(L"Linear");
  linear->setDistanceName(L"Distance1");
  linear->setDefinitionPoints(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  r.linearParameter = graph->addNode(linear);
  OdSmartPtr<OdDbBlockLookUpParameter> lookup = OdDbBlockLookUpParameter::createObject();
  lookup->setName(L"Lookup");
  lookup->setLookupName(L"Size");
  lookup->setDefinitionPoint(OdGePoint3d(12, 6, 0));
  const OdUInt64 lookupId = graph->addNode(lookup);
  OdSmartPtr<OdDbBlockLookupGrip> grip = OdDbBlockLookupGrip::createObject();
  grip->setName(L"Grip");
  grip->setParamBasePoint(OdGePoint3d(12, 6, 0));
  grip->setAssociatedParameter(lookupId, 0);
  const OdUInt64 gripId = graph->addNode(grip);
  lookup->setAssociatedGrip(gripId);
  graph->addEdge(lookupId, gripId);
  OdSmartPtr<OdDbBlockLookupAction> table = OdDbBlockLookupAction::createObject();
  table->setName(L"Table");
  table->setParameter(lookupId);
  OdDbBlockLookupAction::Column state;
  state.parameter = lookupId;
  state.isInput = false;
  state.unmatched = L"Custom";
  table->addColumn(state);
  OdDbBlockLookupAction::Column distance;
  // The column finds its parameter by node id and the property by name, so the text must equal the
  // distance name set on the linear parameter above.
  distance.parameter = r.linearParameter;
  distance.property = L"Distance1";
  table->addColumn(distance);
  // Cells follow the order of addColumn: "Small" belongs to the lookup column and "10" to
  // Distance1. Numbers are given as text.
  table->addRow({L"Small", L"10"});
  table->addRow({L"Big", L"20"});
  const OdUInt64 tableId = graph->addNode(table);
  graph->addEdge(lookupId, tableId);
  OdDbEvalGraph::setGraph(r.block, kGraphKey, graph);
  r.references.push_back(addReference(r.block, OdGePoint3d(0, -40, 0)));
  return r;
}

// Attaches a graph without nodes to a block with a single line. That differs from a block without
// a graph, for which addNode throws.
OdDbObjectId OdDynBlockFactory::makeEmptyGraphBlock(const OdString& name)
{
  OdArray<OdDbObjectId> lines;
  const OdDbObjectId id = newBlock(name, lines, false);
  OdDbEvalGraph::setGraph(id, kGraphKey, OdDbEvalGraph::createObject());
  return id;
}

OdUInt64 OdDynBlockFactory::addNode(const OdDbObjectId& block, OdDbEvalExpr* node)
{
  OdDbEvalGraphPtr graph = OdDbEvalGraph::getGraph(block, kGraphKey);
  if (graph.isNull())
    throw OdError(eKeyNotFound);
  return graph->addNode(node);
}
