// A customizable block's graph read from any bytes of its DWG form: read or refused, never a
// crash, an overlong read or an allocation the bytes do not hold. What reads writes back the
// same bytes when read again. Every parameter and action kind and the grips are registered, so their records
// are read as those kinds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DbMemoryFiler.h"
#include "MemoryStream.h"
#include "OdError.h"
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
// Gives true only when dwgInFields returns eOk; an error code and a thrown OdError both count as a
// refusal. Another exception type is not caught here, so it would leave the fuzz entry and end the
// run as a finding.
bool read(CVyDbCustBlockGraph* graph, const void* data, std::size_t size)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  filer->setStream(OdFlatMemStream::createNew(data, size).get());
  try {
    return graph->dwgInFields(filer) == eOk;
  } catch (const OdError&) {
    return false;
  }
}

// Uses the same filer type as read(), so the bytes it returns can be fed straight back to read()
// and compared with a later writing.
std::string written(const CVyDbCustBlockGraph* graph)
{
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kFileFiler);
  graph->dwgOutFields(filer);
  std::string bytes(static_cast<std::size_t>(filer->stream()->length()), '\0');
  // Writing leaves the stream's position at its end; without the rewind getBytes would start there
  // and not at the first byte written.
  filer->stream()->rewind();
  if (!bytes.empty())
    filer->stream()->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  noru::fuzz::sdkHost();
  // The fuzzer calls this entry many times in one process; the static's initializer runs on the
  // first call only, so each class is registered once. General classes come before the kinds built
  // on them, so a new kind belongs after its parent.
  static const bool registered = [] {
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
    CVyCustBlockLinearGrip::rxInit();
    CVyCustBlockPolarGrip::rxInit();
    CVyCustBlockXYGrip::rxInit();
    CVyCustBlockRotationGrip::rxInit();
    CVyCustBlockVisibilityGrip::rxInit();
    CVyCustBlockFlipGrip::rxInit();
    CVyCustBlockLookupGrip::rxInit();
    CVyCustBlockAlignmentGrip::rxInit();
    CVyDbCustBlockGraph::rxInit();
    return true;
  }();
  (void)registered;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  if (!read(graph, data, size))
    return 0;
  // The first writing, not the input, is the reference: read() does not check that the whole input
  // was consumed, so an accepted input may differ from what the graph writes.
  const std::string once = written(graph);
  // A second, empty graph takes the reading, so nothing left in the first one can hide a field
  // that was not written.
  CVyDbCustBlockGraphPtr again = CVyDbCustBlockGraph::createObject();
  // Two failures end here: the graph's own output is refused, or it reads but writes different
  // bytes. The || keeps written() from running on a graph whose reading failed.
  if (!read(again, once.data(), once.size()) || written(again) != once)
    std::abort();
  return 0;
}
