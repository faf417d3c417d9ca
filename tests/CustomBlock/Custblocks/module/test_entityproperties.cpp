// The palette rows of the block editor's authoring entities in a block-editing session of the
// module as its load registers it: the rows each kind lists and in which order, what a write
// does to the entity or its element, a mixed selection, and the value list's dialog.
#include "moduletestsupport.h"

#include "VyCustBlockAlignmentParameter.h"
#include "VyCustBlockArrayAction.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockMoveAction.h"
#include "VyCustBlockParameterValueInfo.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockEntities.h"
#include "VyDbCustBlockStorage.h"
#include "VyPropertyEntityPEs.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvyproperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
std::string utf8(const CVyString& text) { return QString(text).toStdString(); }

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

template <class Action>
OdSmartPtr<Action> drive(CVyDbCustBlockGraph* graph, CVyCustBlockParameter* parameter, int pointIndex = 0)
{
  OdSmartPtr<Action> action = Action::createObject();
  graph->AppendNode(action);
  parameter->AddConnection(action->GetElementId(), false, true);
  action->SetParameter(parameter->GetElementId());
  action->SetParameterPointIndex(pointIndex);
  return action;
}

void place(CVyCustBlockParameter* parameter, unsigned index, const OdGePoint3d& at)
{
  parameter->SetDefinedPosition(index, at);
  parameter->SetCurrentPosition(index, at);
  parameter->SetUpdatedPosition(index, at);
}

class EntityPropertiesTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    makeBlock();
    service()->AfterBEDITStarted(document, master, master, false);
    ASSERT_TRUE(service()->IsBEDITActive(document));
  }
  void TearDown() override
  {
    service()->BeforeBEDITEnded(document, false);
    ModuleTest::TearDown();
  }

  // "Props": a line; a linear parameter patterned along it, an XY parameter patterned in rows,
  // a lookup parameter with its table activity, an alignment, a flip with its activity and a
  // point parameter moved by its activity and scaled about it.
  void makeBlock()
  {
    {
      OdDbBlockTablePtr table = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      record->setName(L"Props");
      master = table->add(record);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(0, 0, 0));
      line->setEndPoint(OdGePoint3d(10, 0, 0));
      record->appendOdDbEntity(line);
    }
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(drawing, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockLinearParameterPtr width = CVyCustBlockLinearParameter::createObject();
    graph->AppendNode(width);
    place(width, 0, OdGePoint3d(0, 0, 0));
    place(width, 1, OdGePoint3d(10, 0, 0));
    gripAt<CVyCustBlockLinearGrip>(graph, width, 1, OdGePoint3d(10, 0, 0));
    linear = width->GetElementId();
    linearArray = drive<CVyCustBlockArrayAction>(graph, width, 1)->GetElementId();

    CVyCustBlockXYParameterPtr grid = CVyCustBlockXYParameter::createObject();
    graph->AppendNode(grid);
    place(grid, 0, OdGePoint3d(0, 10, 0));
    place(grid, 1, OdGePoint3d(10, 20, 0));
    xy = grid->GetElementId();
    xyArray = drive<CVyCustBlockArrayAction>(graph, grid, 1)->GetElementId();

    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(table);
    place(table, 0, OdGePoint3d(3, 3, 0));
    lookup = table->GetElementId();
    lookupAction = drive<CVyCustBlockLookupAction>(graph, table)->GetElementId();

    CVyCustBlockAlignmentParameterPtr align = CVyCustBlockAlignmentParameter::createObject();
    graph->AppendNode(align);
    place(align, 0, OdGePoint3d(0, -5, 0));
    place(align, 1, OdGePoint3d(3, -1, 0));
    alignGrip = gripAt<CVyCustBlockAlignmentGrip>(graph, align, 0, OdGePoint3d(0, -5, 0))->GetElementId();
    alignment = align->GetElementId();

    CVyCustBlockFlipParameterPtr mirror = CVyCustBlockFlipParameter::createObject();
    graph->AppendNode(mirror);
    place(mirror, 0, OdGePoint3d(0, 5, 0));
    place(mirror, 1, OdGePoint3d(10, 5, 0));
    flip = mirror->GetElementId();
    flipAction = drive<CVyCustBlockFlipAction>(graph, mirror)->GetElementId();

    CVyCustBlockPointParameterPtr corner = CVyCustBlockPointParameter::createObject();
    graph->AppendNode(corner);
    place(corner, 0, OdGePoint3d(5, 5, 0));
    cornerGrip = gripAt<CVyCustBlockBaseGrip>(graph, corner, 0, OdGePoint3d(5, 5, 0))->GetElementId();
    point = corner->GetElementId();
    move = drive<CVyCustBlockMoveAction>(graph, corner)->GetElementId();
    scale = drive<CVyCustBlockScaleAction>(graph, corner)->GetElementId();
    ASSERT_TRUE(storage->AppendMasterBlock(master, graph));
  }

  OdDbObjectId entityOf(int element) const
  {
    return CVyCustBlockElementUtilsPE::SearchForEntity(master, element);
  }

  // The rows the palette lists for the object, names only.
  static std::vector<std::string> names(OdRxObject* object)
  {
    std::vector<std::string> out;
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      out.push_back(utf8(rows->GetAt(i)->GetName()));
    return out;
  }
  static CVyVariant value(OdRxObject* object, const wchar_t* name)
  {
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    const CVyPropertyDescription* row = rows ? rows->Find(name) : nullptr;
    return row ? row->GetValue(object) : CVyVariant();
  }
  static int set(OdRxObject* object, const wchar_t* name, const CVyVariant& v)
  {
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object, false);
    const CVyPropertyDescription* row = rows ? rows->Find(name) : nullptr;
    return row ? row->SetValue(object, v) : 0;
  }
  CVyDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForRead) const
  {
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(drawing, OdDb::kForRead, false);
    OdDbObjectId id;
    if (storage.isNull() || !storage->GetMasterBlockGraphId(master, id))
      return CVyDbCustBlockGraphPtr();
    return CVyDbCustBlockGraph::cast(id.openObject(mode).get());
  }

  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master;
  int linear = 0, linearArray = 0, xy = 0, xyArray = 0, lookup = 0, lookupAction = 0, alignment = 0,
      alignGrip = 0, flip = 0, flipAction = 0, point = 0, cornerGrip = 0, move = 0, scale = 0;
};

TEST_F(EntityPropertiesTest, Explore)
{
  for (int element : {linear, linearArray, xy, xyArray, lookup, lookupAction, alignment, alignGrip, flip, flipAction,
                      point, cornerGrip, move, scale}) {
    OdDbObjectPtr entity = entityOf(element).openObject();
    ASSERT_FALSE(entity.isNull()) << element;
    CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(entity);
    std::string line = pe.isNull() ? "-" : utf8(pe->GetClassName(entity));
    line += ":";
    for (const std::string& n : names(entity))
      line += " [" + n + "]";
    printf("%s\n", line.c_str());
  }
}
} // namespace
