#pragma once

// The customizable-blocks module registered as its load does, over real drawings, host services
// and an active document; and a master block with a few kinds of elements and their grips.
#include "Custblocks/Module/VyCustBlockModuleRegistry.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "DbBlockReference.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::custblocks
{
// A grip element of the kind standing at the point (every one of its positions there).
template <class Grip>
OdSmartPtr<Grip> gripAt(CVyDbCustBlockGraph* graph, const OdGePoint3d& at)
{
  OdSmartPtr<Grip> grip = Grip::createObject();
  graph->AppendNode(grip);
  grip->SetDefindedPosition(at);
  grip->SetCurrentPosition(at);
  grip->SetUpdatedPosition(at);
  grip->SetDisplayPosition(at);
  return grip;
}

// The same, as the parameter's grip of its point index.
template <class Grip>
OdSmartPtr<Grip> gripAt(CVyDbCustBlockGraph* graph, CVyCustBlockParameter* parameter, unsigned index,
                        const OdGePoint3d& at)
{
  OdSmartPtr<Grip> grip = gripAt<Grip>(graph, at);
  parameter->SetGrip(index, grip->GetElementId());
  return grip;
}

// Grips show only on parameters that drive an action.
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

inline void place(CVyCustBlockParameter* parameter, unsigned index, const OdGePoint3d& at)
{
  parameter->SetDefinedPosition(index, at);
  parameter->SetCurrentPosition(index, at);
  parameter->SetUpdatedPosition(index, at);
}

class ModuleTest : public documents::DrawingTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // "Window": a line from (0,0) to (10,0); a linear parameter along it with a linear grip at its
  // end, a point parameter at (5,5) with a base grip, a flip parameter with its grip at (0,5), an
  // alignment parameter with its grip at (0,-5), and a visibility parameter with states "A" and
  // "B" whose state A hides the point parameter's grip. Ids of the elements are kept.
  OdDbObjectId makeMaster(OdDbDatabase* db);
  // A reference of the master at the point, showing an instance block of its own.
  OdDbObjectId makeReference(OdDbDatabase* db, const OdDbObjectId& master, const OdGePoint3d& at);

  CVyCustBlockUtilsImpl* service() const { return VyCustBlockModuleRegistry::Service(); }

  int linear = 0, linearGrip = 0, point = 0, pointGrip = 0, flip = 0, flipGrip = 0, alignment = 0,
      alignmentGrip = 0, visibility = 0;
};
} // namespace noru::test::custblocks
