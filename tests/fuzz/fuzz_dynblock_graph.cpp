// A dynamic block's filed graph (the xrecord chain under a block's "ACAD_ENHANCEDBLOCK" entry)
// built from any bytes: read or refused, never a crash; a graph that reads writes a chain that
// reads again to the same length.
#include <cstdint>

#include "DbDynBlocks.h"
#include "fuzzsdk.h"

namespace
{
// A code 2 group takes its text from here by its byte modulo the count of names, so adding,
// removing or reordering names changes what an existing input builds. With 29 names, byte 30 picks
// index 1, the point parameter.
const wchar_t* const kClasses[] = {L"OdDbBlockGripExpr",
                                   L"OdDbBlockPointParameter",
                                   L"OdDbBlockBasepointParameter",
                                   L"OdDbBlockLinearParameter",
                                   L"OdDbBlockVisibilityParameter",
                                   L"OdDbBlockGrip",
                                   L"OdDbBlockLinearGrip",
                                   L"OdDbBlockVisibilityGrip",
                                   L"OdDbBlockMoveAction",
                                   L"OdDbBlockStretchAction",
                                   L"OdDbBlockLookupAction",
                                   L"OdDbBlockElement",
                                   L"OdDbBlockXYParameter",
                                   L"OdDbBlockXYGrip",
                                   L"OdDbBlockLookUpParameter",
                                   L"OdDbBlockPolarParameter",
                                   L"OdDbBlockRotationParameter",
                                   L"OdDbBlockFlipParameter",
                                   L"OdDbBlockAlignmentParameter",
                                   L"OdDbBlockPolarGrip",
                                   L"OdDbBlockRotationGrip",
                                   L"OdDbBlockFlipGrip",
                                   L"OdDbBlockLookupGrip",
                                   L"OdDbBlockAlignmentGrip",
                                   L"OdDbBlockScaleAction",
                                   L"OdDbBlockRotateAction",
                                   L"OdDbBlockArrayAction",
                                   L"OdDbBlockFlipAction",
                                   L"OdDbBlockPolarStretchAction"};

// Each entry: a byte choosing the group code, then one or a few bytes of its value (see below).
OdResBufPtr chainOf(const std::uint8_t* data, std::size_t size, const OdDbObjectId& someObject)
{
  // One code for each kind of value the switch below fills; the last, 330, is handled by its
  // default branch.
  static const int codes[] = {1, 2, 10, 40, 90, 160, 290, 330};
  OdResBufPtr head, last;
  std::size_t at = 0;
  // Past the end of the input this gives 0, so a group cut short still gets a complete value. Each
  // pass of the loop takes at least the code byte, which is what makes it end.
  auto byte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const int code = codes[byte() % 8];
    OdResBufPtr rb = OdResBuf::newRb(code);
    switch (code) {
    case 1: {
      // 0: the chain's marker; otherwise up to 7 characters.
      const std::uint8_t n = byte();
      // The length byte is taken modulo 8, and only an exact 0 stands for the marker: 13 reads
      // five characters, while 8 gives an empty string that is not the marker.
      OdString text = n == 0 ? OdString(L"NoruEvalGraph") : OdString();
      for (std::uint8_t i = 0; n != 0 && i < n % 8 && at < size; ++i)
        text += static_cast<OdChar>(byte());
      rb->setString(text);
      break;
    }
    case 2:
      rb->setString(kClasses[byte() % (sizeof(kClasses) / sizeof(kClasses[0]))]);
      break;
    case 10: {
      // Separate declarators are evaluated in order, so the bytes go to x, y and z as they come;
      // calls placed in the constructor's argument list would have no fixed order. The signed cast
      // lets coordinates run from -128 to 127.
      const double x = static_cast<std::int8_t>(byte()), y = static_cast<std::int8_t>(byte()),
                   z = static_cast<std::int8_t>(byte());
      rb->setPoint3d(OdGePoint3d(x, y, z));
      break;
    }
    case 40:
      rb->setDouble(static_cast<std::int8_t>(byte()));
      break;
    case 90: {
      const std::uint8_t v = byte();
      // One byte reaches the edge values too: 0 to 0xFD stand for themselves, 0xFE gives -1 and
      // 0xFF the largest 32-bit integer.
      rb->setInt32(v == 0xFF ? 0x7FFFFFFF : v == 0xFE ? -1 : v);
      break;
    }
    case 160:
      rb->setInt64(byte());
      break;
    case 290:
      rb->setBool(byte() & 1);
      break;
    default:
      // A zero byte gives a null id, any other the one real object the caller passed.
      rb->setObjectId(byte() ? someObject : OdDbObjectId());
      break;
    }
    // The first group becomes both head and tail; each later one is linked after the tail, and the
    // result of setNext is the new tail.
    last = head.isNull() ? (head = rb) : last->setNext(rb);
  }
  // Null when the input is empty, and the caller hands that on to the reader as well.
  return head;
}

int length(const OdResBuf* chain)
{
  // Counts through raw pointers, so the caller must hold the chain's head meanwhile; a null chain
  // has length 0.
  int n = 0;
  for (; chain; chain = chain->next().get())
    ++n;
  return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  OdDbHostAppServices& host = noru::fuzz::sdkHost();
  // The static's initializer runs once per process, before the first graph is read.
  static const bool registered = (odDynBlocksInit(), true);
  (void)registered;
  OdDbDatabasePtr db = host.createDatabase(true);
  OdResBufPtr chain = chainOf(data, size, db->getModelSpaceId());
  OdDbEvalGraphPtr graph = OdDbEvalGraph::fromResBuf(chain, db);
  if (graph.isNull())
    return 0;
  OdResBufPtr written = graph->toResBuf();
  // The null test comes first because the written chain is then read again. Lengths are compared
  // as counts of groups; the values in them are not compared.
  if (written.isNull() || OdDbEvalGraph::fromResBuf(written, db).isNull() || length(written) != length(chain))
    __builtin_trap();
  // The edges found are dropped: asking for them at each node only exercises the graph's links.
  OdArray<OdUInt64> ids;
  graph->getAllNodes(ids);
  for (OdUInt64 id : ids) {
    OdArray<OdDbEvalEdgeInfo> edges;
    graph->getIncomingEdges(id, edges);
  }
  return 0;
}
