// A block's saved values (the instance state chain the storage keeps per block) built from any
// bytes and loaded into a graph of every parameter and grip kind (and, by a bit of the first
// byte, of the action kinds): loaded or refused, never a
// crash; the graph then still evaluates and saves.
#include <cstdint>
#include <cstring>

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockArrayAction.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockMoveAction.h"
#include "Custblocks/Database/VyCustBlockScaleAction.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockSettingsElement.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "fuzzsdk.h"

namespace
{
// Each entry: one byte choosing the type, then its value's bytes (as many as are left).
OdResBufPtr chainOf(const std::uint8_t* data, std::size_t size)
{
  // The if chain below must name every code but the last: 5003 is handled by the final else, so a
  // code added here without its own branch would be stored as a 16-bit integer.
  static const int types[] = {5005, 5010, 5009, 290, 5001, 5003};
  OdResBufPtr head, last;
  std::size_t at = 0;
  // Fills n bytes of out from the input and zeroes what the input cannot supply, so a value cut
  // short is still defined. With 3 bytes left, a double gets those 3 and five zero bytes, and at
  // stops exactly at size.
  auto take = [&](void* out, std::size_t n) {
    std::memset(out, 0, n);
    const std::size_t k = size - at < n ? size - at : n;
    std::memcpy(out, data + at, k);
    at += k;
  };
  while (at < size) {
    // The remainder keeps the index inside the table: byte 7 gives 7 % 6 = 1, hence type 5010.
    const int type = types[data[at++] % (sizeof(types) / sizeof(types[0]))];
    OdResBufPtr rb = OdResBuf::newRb(type);
    if (type == 5005) {
      std::uint8_t n = 0;
      take(&n, 1);
      OdString s;
      // A string has at most 15 characters, one per input byte: a length byte of 20 gives 20 % 16
      // = 4. It ends sooner if the input does.
      for (std::uint8_t i = 0; i < n % 16 && at < size; ++i)
        s += static_cast<OdChar>(data[at++]);
      rb->setString(s);
    } else if (type == 5010) {
      OdInt32 v;
      take(&v, sizeof v);
      rb->setInt32(v);
    } else if (type == 5009) {
      // Raw bytes become the coordinates, so NaN, infinities and huge values reach the graph as
      // well.
      double v[3];
      take(v, sizeof v);
      rb->setPoint3d(OdGePoint3d(v[0], v[1], v[2]));
    } else if (type == 290) {
      std::uint8_t v;
      take(&v, 1);
      rb->setBool(v & 1);
    } else if (type == 5001) {
      double v;
      take(&v, sizeof v);
      rb->setDouble(v);
    } else {
      OdInt16 v;
      take(&v, sizeof v);
      rb->setInt16(v);
    }
    // The first entry becomes the head and each later one is linked behind last, so the chain
    // keeps the input's order.
    last = head.isNull() ? (head = rb) : last->setNext(rb);
  }
  // Null when there were no bytes, which is the chain an input of a single byte loads.
  return head;
}

// Each kind the fuzz entry creates has to be registered here before its first createObject; a kind
// added there needs its line here too.
void registerKinds()
{
  CVyCustBlockElement::rxInit();
  CVyCustBlockProxyElement::rxInit();
  CVyCustBlockSettingsElement::rxInit();
  CVyCustBlockParameter::rxInit();
  CVyCustBlockPointParameter::rxInit();
  CVyCustBlockBasePointParameter::rxInit();
  CVyCustBlockAlignmentParameter::rxInit();
  CVyCustBlock2PointParameter::rxInit();
  CVyCustBlockLinearParameter::rxInit();
  CVyCustBlockPolarParameter::rxInit();
  CVyCustBlockXYParameter::rxInit();
  CVyCustBlockRotationParameter::rxInit();
  CVyCustBlockFlipParameter::rxInit();
  CVyCustBlockVisibilityParameter::rxInit();
  CVyCustBlockLookupParameter::rxInit();
  CVyCustBlockAction::rxInit();
  CVyCustBlockMoveAction::rxInit();
  CVyCustBlockStretchAction::rxInit();
  CVyCustBlockPolarStretchAction::rxInit();
  CVyCustBlockScaleAction::rxInit();
  CVyCustBlockRotateAction::rxInit();
  CVyCustBlockFlipAction::rxInit();
  CVyCustBlockArrayAction::rxInit();
  CVyCustBlockLookupAction::rxInit();
  CVyCustBlockGrip::rxInit();
  CVyCustBlockBaseGrip::rxInit();
  CVyCustBlockFlipGrip::rxInit();
  CVyCustBlockVisibilityGrip::rxInit();
  CVyCustBlockAlignmentGrip::rxInit();
  CVyDbCustBlockGraph::rxInit();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  // The comma expression runs registerKinds() once, on the first call, and stores true.
  static const bool registered = (registerKinds(), true);
  (void)registered;
  // The first byte is read as flags below, and size - 1 would wrap around for an empty input.
  if (size == 0)
    return 0;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  CVyCustBlockPointParameterPtr point = CVyCustBlockPointParameter::createObject();
  CVyCustBlockGripPtr grip = CVyCustBlockBaseGrip::createObject();
  CVyCustBlockAlignmentParameterPtr alignment = CVyCustBlockAlignmentParameter::createObject();
  CVyCustBlockGripPtr alignmentGrip = CVyCustBlockAlignmentGrip::createObject();
  // Nodes join the graph before their element ids are taken for SetGrip, AddState, AddParameterId
  // or SetParameter; keep that order when adding a kind.
  graph->AppendNode(point);
  graph->AppendNode(grip);
  graph->AppendNode(CVyCustBlockBasePointParameter::createObject());
  graph->AppendNode(alignment);
  graph->AppendNode(alignmentGrip);
  point->SetGrip(0, grip->GetElementId());
  alignment->SetGrip(0, alignmentGrip->GetElementId());
  // The measuring and state kinds, each with a grip on every point it drags.
  const CVyCustBlockParameterPtr kinds[] = {
    CVyCustBlockLinearParameter::createObject(), CVyCustBlockPolarParameter::createObject(),
    CVyCustBlockXYParameter::createObject(), CVyCustBlockRotationParameter::createObject()};
  for (const CVyCustBlockParameterPtr& kind : kinds) {
    graph->AppendNode(kind);
    for (unsigned i = 0; i < kind->GetPointCount(); ++i) {
      CVyCustBlockGripPtr g = CVyCustBlockBaseGrip::createObject();
      graph->AppendNode(g);
      kind->SetGrip(i, g->GetElementId());
      // The points lie on a parabola, (0,0), (1,1), (2,4), (3,9), so no two coincide and no three
      // are in line; the measured kinds start with non-zero distances.
      kind->SetDefinedPosition(i, OdGePoint3d(i, i * i, 0));
    }
  }
  CVyCustBlockFlipParameterPtr flip = CVyCustBlockFlipParameter::createObject();
  CVyCustBlockGripPtr flipGrip = CVyCustBlockFlipGrip::createObject();
  graph->AppendNode(flip);
  graph->AppendNode(flipGrip);
  flip->SetGrip(0, flipGrip->GetElementId());
  CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::createObject();
  graph->AppendNode(visibility);
  visibility->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
  CVyIntArray hidden;
  hidden.append(point->GetElementId());
  // The two states differ in their element lists: "Open" has none, while "Closed" carries the
  // point parameter's id.
  visibility->AddState(L"Closed", OdDbObjectIdArray(), hidden);
  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::createObject();
  graph->AppendNode(lookup);
  // Refers to the point parameter by id, so the lookup has one real column source before its state
  // is added.
  lookup->AddParameterId(point->GetElementId(), 1);
  lookup->AddState();
  // With bit 3 of the first byte the graph also holds an action of each modifier kind, the
  // array and the lookup action, whose values follow the parameters'.
  if (data[0] & 8) {
    const CVyCustBlockActionPtr actions[] = {
      CVyCustBlockMoveAction::createObject(), CVyCustBlockPolarStretchAction::createObject(),
      CVyCustBlockScaleAction::createObject(), CVyCustBlockArrayAction::createObject()};
    for (const CVyCustBlockActionPtr& a : actions) {
      graph->AppendNode(a);
      // The polar stretch is tied to kinds[1], the polar parameter, and the other three actions to
      // kinds[0], the linear one. Reordering kinds would silently change these pairs.
      a->SetParameter(a->isKindOf(CVyCustBlockPolarStretchAction::desc()) ? kinds[1]->GetElementId()
                                                                          : kinds[0]->GetElementId());
    }
    CVyCustBlockLookupActionPtr table = CVyCustBlockLookupAction::createObject();
    graph->AppendNode(table);
    table->SetParameter(lookup->GetElementId());
  }
  // The first byte picks the load's mode; the rest is the chain.
  CVyDbCustBlockGraphInstanceContext context(nullptr, data[0] & 7);
  // Bits 0 to 2 give a mode from 0 to 7 and bit 3 adds the actions, so a first byte of 11 means
  // mode 3 with actions; the upper four bits change nothing. The result is not checked, because
  // the calls below must also hold up after a refused load.
  graph->LoadInstance(chainOf(data + 1, size - 1), &context);
  graph->Evaluate(OdDbObjectId(), false);
  // Saves through the context used for loading, so both run under the same mode.
  graph->SaveInstance(&context);
  graph->GetCyclingPoints(nullptr);
  // The value is dropped; the call is here only to run the lookup on whatever state the load and
  // the evaluation left.
  lookup->GetValue(0);
  return 0;
}
