// An evaluation graph as a chain of groups: a header, the nodes with the fields of each kind in
// the order of its class and its bases, then the edges. Ids of drawing objects are soft pointers,
// so they follow the objects through a save and a load.
#include <functional>
#include <utility>

#include "DbDynBlocks.h"
#include "DynBlockFilingImpl.h"

namespace
{
// The first group of a chain. readGraph gives up at once when the text differs, before it looks at
// anything else.
const OdChar* const kMarker = L"NoruEvalGraph";
// Compared for equality on reading. The chain carries no field names, so a change to the order or
// number of fields needs a new value here; otherwise chains already saved would be read with their
// fields shifted.
const OdInt32 kVersion = 1;

// Group codes as in DXF, where the code also decides the type of value a result buffer holds.
// Reader checks nothing but the code, so points and vectors, which share kPoint, can't be told
// apart if their order is mixed up, and neither can counts and plain integers.
enum Code
{
  kText = 1,
  kClass = 2,
  kPoint = 10,
  kReal = 40,
  kInt = 90,
  kNode = 160,
  kFlag = 290,
  kObject = 330
};

// Builds the chain front to back, one group per value. It records no field names, so the order of
// the calls is the format, and Reader has to make the matching calls in the same order.
class Writer
{
public:
  OdResBufPtr head() const { return m_head; }
  void text(const OdString& v) { add(kText)->setString(v); }
  void cls(const OdString& v) { add(kClass)->setString(v); }
  void point(const OdGePoint3d& v) { add(kPoint)->setPoint3d(v); }
  void vector(const OdGeVector3d& v) { add(kPoint)->setVector3d(v); }
  void real(double v) { add(kReal)->setDouble(v); }
  void integer(OdInt32 v) { add(kInt)->setInt32(v); }
  // Node ids are unsigned, but the group holds a signed 64-bit value. Reader::node casts back, so
  // an id with its top bit set survives the round trip.
  void node(OdUInt64 v) { add(kNode)->setInt64(static_cast<OdInt64>(v)); }
  void flag(bool v) { add(kFlag)->setBool(v); }
  void object(const OdDbObjectId& v) { add(kObject)->setObjectId(v); }
  // The count goes first because the list has no end mark. An empty list is a single group holding
  // 0.
  void objects(const OdArray<OdDbObjectId>& ids)
  {
    integer(static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids)
      object(id);
  }

private:
  OdResBuf* add(int code)
  {
    OdResBufPtr rb = OdResBuf::newRb(code);
    // The first group becomes both head and tail. Later ones are hung after the tail, which then
    // moves on to them, so appending needs no walk along the chain.
    m_tail = m_tail.isNull() ? (m_head = rb) : m_tail->setNext(rb);
    return m_tail.get();
  }
  // The head keeps the chain alive through its links. It stays null until something is added.
  OdResBufPtr m_head, m_tail;
};

// Every read checks the group's code; the first mismatch or the chain's end spoils the read.
class Reader
{
public:
  // The chain is held by a plain pointer, so the caller must keep it alive while reading. A null
  // chain is accepted here and makes the first read fail. The database is needed to turn object
  // groups into ids.
  Reader(const OdResBuf* chain, OdDbDatabase* database) : m_at(chain), m_db(database) {}
  // Once false it stays false, so callers may make a run of reads and test once at the end. Loops
  // test it on each turn to stop early.
  bool ok() const { return m_ok; }
  bool atEnd() const { return m_at == nullptr; }
  // A failed read gives an empty string, which looks the same as a filed empty one. The other
  // reads likewise give zero, false or a default value, so ok() is what tells them apart.
  OdString text()
  {
    const OdResBuf* rb = take(kText);
    return rb ? rb->getString() : OdString();
  }
  OdString cls()
  {
    const OdResBuf* rb = take(kClass);
    return rb ? rb->getString() : OdString();
  }
  OdGePoint3d point()
  {
    const OdResBuf* rb = take(kPoint);
    return rb ? rb->getPoint3d() : OdGePoint3d();
  }
  OdGeVector3d vector()
  {
    const OdResBuf* rb = take(kPoint);
    return rb ? rb->getVector3d() : OdGeVector3d();
  }
  double real()
  {
    const OdResBuf* rb = take(kReal);
    return rb ? rb->getDouble() : 0.0;
  }
  OdInt32 integer()
  {
    const OdResBuf* rb = take(kInt);
    return rb ? rb->getInt32() : 0;
  }
  OdUInt64 node()
  {
    const OdResBuf* rb = take(kNode);
    return rb ? static_cast<OdUInt64>(rb->getInt64()) : 0;
  }
  bool flag()
  {
    const OdResBuf* rb = take(kFlag);
    return rb ? rb->getBool() : false;
  }
  OdDbObjectId object()
  {
    const OdResBuf* rb = take(kObject);
    return rb ? rb->getObjectId(m_db) : OdDbObjectId();
  }
  // A count: never negative, and never more than the groups left could hold.
  OdInt32 count()
  {
    // A listed item takes at least one group, so a count above the number of groups left can't be
    // true. With 3 groups left a count of 5 fails here, before a loop starts filling an array.
    const OdInt32 n = integer();
    if (n < 0 || n > remaining())
      fail();
    // Zero after a failure keeps the caller's loop from running at all.
    return m_ok ? n : 0;
  }
  OdArray<OdDbObjectId> objects()
  {
    OdArray<OdDbObjectId> ids;
    for (OdInt32 i = 0, n = count(); m_ok && i < n; ++i)
      ids.push_back(object());
    return ids;
  }
  // For values that carry the right code but make no sense, such as an index out of range. The
  // effect is the same as that of a mismatched code.
  void fail() { m_ok = false; }

private:
  const OdResBuf* take(int code)
  {
    // A failed reader doesn't move any more, so later reads can't fall back into step by chance
    // and pick up values meant for other fields.
    if (!m_ok || !m_at || m_at->restype() != code) {
      m_ok = false;
      return nullptr;
    }
    const OdResBuf* rb = m_at;
    m_at = rb->next().get();
    // While the groups are still uncounted this drops further below zero, which still means
    // uncounted. Once they are counted it stays exact and can't pass zero, because getting here
    // took a group.
    --m_remaining;
    return rb;
  }
  OdInt32 remaining()
  {
    // Walks the rest of the chain once, at the first count, and relies on take to keep the number
    // current. Walking again for each list would make long chains slow. In readGraph four groups
    // are taken before this, so the value is -5 on arrival.
    if (m_remaining < 0) {
      m_remaining = 0;
      for (const OdResBuf* rb = m_at; rb; rb = rb->next().get())
        ++m_remaining;
    }
    return m_remaining;
  }
  const OdResBuf* m_at;
  OdDbDatabase* m_db;
  bool m_ok = true;
  OdInt32 m_remaining = -1;
};

// Writes four fixed groups, then the list with its count, so a set with no listed values takes
// five groups. The list is written whatever the flags say.
void writeValueSet(Writer& w, const OdDbBlockParamValueSet& set)
{
  w.integer(set.flags);
  w.real(set.minimum);
  w.real(set.maximum);
  w.real(set.increment);
  w.integer(static_cast<OdInt32>(set.values.size()));
  for (double v : set.values)
    w.real(v);
}

// A failure part way leaves a set with default values in it. It is still handed to the node, and
// readGraph then reports the whole read as failed.
OdDbBlockParamValueSet readValueSet(Reader& r)
{
  OdDbBlockParamValueSet set;
  set.flags = r.integer();
  set.minimum = r.real();
  set.maximum = r.real();
  set.increment = r.real();
  for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i)
    set.values.push_back(r.real());
  return set;
}

void writeInts(Writer& w, const OdArray<int>& values)
{
  w.integer(static_cast<OdInt32>(values.size()));
  for (int v : values)
    w.integer(v);
}

// If a group is missing, the last item may be a 0 made by the failed read, so the list counts only
// while ok() holds.
OdArray<int> readInts(Reader& r)
{
  OdArray<int> values;
  for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i)
    values.push_back(r.integer());
  return values;
}

// The fields of each level, written and read in the same order: base classes first.
void writeFields(Writer& w, const OdDbEvalExpr* node)
{
  // The tests below don't exclude one another: a node passes through the block of each class it
  // belongs to. A linear parameter with no listed values gives 21 groups: its name, 2 flags, 10
  // for the two points, 3 of its own and 5 for the value set. A new field must go into the same
  // place in readFields.
  const OdDbBlockElement* element = OdDbBlockElement::cast(node).get();
  // Such a node has no fields here; its class and id, written by writeGraph, are the whole record.
  // readFields returns at the same point, so both sides stay in step.
  if (!element)
    return;
  w.text(element->name());
  if (const OdDbBlockParameter* p = OdDbBlockParameter::cast(node).get()) {
    w.flag(p->chainActions());
    w.flag(p->showProperties());
  }
  if (const OdDbBlock1PtParameter* p = OdDbBlock1PtParameter::cast(node).get()) {
    w.point(p->definitionPoint());
    w.point(p->point());
    w.node(p->getAssociatedGrip());
  }
  if (const OdDbBlock2PtParameter* p = OdDbBlock2PtParameter::cast(node).get()) {
    w.point(p->definitionBasePoint());
    w.point(p->definitionEndPoint());
    w.point(p->basePoint());
    w.point(p->endPoint());
    // The four slots are written without a count, so the reader's loop must use the same fixed
    // number.
    for (int i = 0; i < 4; ++i)
      w.node(p->getAssociatedGrip(i));
    w.integer(p->baseLocation());
    w.vector(p->normal());
  }
  if (const OdDbBlockPointParameter* p = OdDbBlockPointParameter::cast(node).get()) {
    w.text(p->positionName());
    w.text(p->positionDescription());
    w.point(p->definitionLabelPoint());
  }
  if (const OdDbBlockXYParameter* p = OdDbBlockXYParameter::cast(node).get()) {
    w.text(p->horizontalName());
    w.text(p->horizontalDescription());
    w.text(p->verticalName());
    w.text(p->verticalDescription());
    w.real(p->xLabelOffset());
    w.real(p->yLabelOffset());
    writeValueSet(w, p->xValueSet());
    writeValueSet(w, p->yValueSet());
  }
  if (const OdDbBlockLinearParameter* p = OdDbBlockLinearParameter::cast(node).get()) {
    w.text(p->distanceName());
    w.text(p->distanceDescription());
    w.real(p->offset());
    writeValueSet(w, p->valueSet());
  }
  if (const OdDbBlockPolarParameter* p = OdDbBlockPolarParameter::cast(node).get()) {
    w.text(p->distanceName());
    w.text(p->distanceDescription());
    w.text(p->angleName());
    w.text(p->angleDescription());
    w.real(p->offset());
    writeValueSet(w, p->distanceValueSet());
    writeValueSet(w, p->angleValueSet());
    w.point(p->baseAnglePoint());
  }
  if (const OdDbBlockRotationParameter* p = OdDbBlockRotationParameter::cast(node).get()) {
    w.text(p->angleName());
    w.text(p->angleDescription());
    w.real(p->offset());
    writeValueSet(w, p->valueSet());
    w.point(p->definitionBaseAnglePoint());
    w.point(p->baseAnglePoint());
  }
  if (const OdDbBlockFlipParameter* p = OdDbBlockFlipParameter::cast(node).get()) {
    w.text(p->flipLabel());
    w.text(p->flipLabelDescription());
    w.point(p->definitionLabelPoint());
    w.text(p->baseStateLabel());
    w.text(p->flippedStateLabel());
    w.integer(p->flipState());
  }
  if (const OdDbBlockAlignmentParameter* p = OdDbBlockAlignmentParameter::cast(node).get())
    w.flag(p->alignPerpendicular());
  if (const OdDbBlockVisibilityParameter* p = OdDbBlockVisibilityParameter::cast(node).get()) {
    w.text(p->visibilityName());
    w.text(p->visibilityDescription());
    w.objects(p->blockEntities());
    // A state is its name, its entities and its node ids, the two lists with counts of their own.
    // The current index comes after the states, because the reader can select one only when they
    // exist.
    w.integer(static_cast<OdInt32>(p->states().size()));
    for (const auto& state : p->states()) {
      w.text(state.name);
      w.objects(state.visible);
      w.integer(static_cast<OdInt32>(state.visibleNodes.size()));
      for (OdUInt64 id : state.visibleNodes)
        w.node(id);
    }
    w.integer(p->currentState());
  }
  if (const OdDbBlockGrip* g = OdDbBlockGrip::cast(node).get()) {
    w.point(g->paramBasePoint());
    w.vector(g->definitionGripOffset());
    w.flag(g->insertionCycling());
    int component = 0;
    // The call also fills component, so it has to come before the line that writes it.
    w.node(g->getAssociatedParameter(&component));
    w.integer(component);
  }
  if (const OdDbBlockLinearGrip* g = OdDbBlockLinearGrip::cast(node).get())
    w.vector(g->orientation());
  if (const OdDbBlockFlipGrip* g = OdDbBlockFlipGrip::cast(node).get())
    w.vector(g->orientation());
  if (const OdDbBlockAction* a = OdDbBlockAction::cast(node).get()) {
    w.objects(a->entitySelectionSet());
    w.integer(static_cast<OdInt32>(a->elementSelectionSet().size()));
    for (OdUInt64 id : a->elementSelectionSet())
      w.node(id);
    w.node(a->parameter());
    w.point(a->displayLocation());
    w.integer(static_cast<OdInt32>(a->connectionNames().size()));
    // Filed as pairs of number and name, since the numbers need not run from 0 without gaps.
    for (const auto& c : a->connectionNames()) {
      w.integer(c.first);
      w.text(c.second);
    }
    w.integer(static_cast<OdInt32>(a->bindings().size()));
    for (const auto& b : a->bindings()) {
      w.text(b.connection);
      w.node(b.node);
      w.text(b.nodeConnection);
    }
  }
  if (const OdDbBlockActionWithBasePt* a = OdDbBlockActionWithBasePt::cast(node).get()) {
    w.flag(a->dependent());
    w.point(a->basePoint());
    w.vector(a->basePointOffset());
  }
  if (const OdDbBlockMoveAction* a = OdDbBlockMoveAction::cast(node).get()) {
    w.integer(a->distanceType());
    w.real(a->distanceMultiplier());
    w.real(a->angleOffset());
  }
  if (const OdDbBlockStretchAction* a = OdDbBlockStretchAction::cast(node).get()) {
    w.integer(static_cast<OdInt32>(a->frame().size()));
    for (const OdGePoint3d& p : a->frame())
      w.point(p);
    w.objects(a->stretchEntities());
    // The index lists have no count for the whole; there is one per stretch entity, in the same
    // order. For the two entities with indices {1} and {0} the groups are 2, id, id, then 1, 1,
    // then 1, 0.
    for (unsigned i = 0; i < a->stretchEntities().size(); ++i)
      writeInts(w, a->stretchPointIndices(i));
    w.integer(static_cast<OdInt32>(a->stretchElements().size()));
    for (const auto& e : a->stretchElements()) {
      w.node(e.first);
      writeInts(w, e.second);
    }
  }
  if (const OdDbBlockPolarStretchAction* a = OdDbBlockPolarStretchAction::cast(node).get()) {
    w.real(a->distanceMultiplier());
    w.real(a->angleOffset());
    w.integer(static_cast<OdInt32>(a->frame().size()));
    for (const OdGePoint3d& p : a->frame())
      w.point(p);
    w.objects(a->stretchEntities());
    for (unsigned i = 0; i < a->stretchEntities().size(); ++i)
      writeInts(w, a->stretchPointIndices(i));
    w.integer(static_cast<OdInt32>(a->stretchElements().size()));
    for (const auto& e : a->stretchElements()) {
      w.node(e.first);
      writeInts(w, e.second);
    }
    w.objects(a->rotateOnlySelectionSet());
    w.integer(static_cast<OdInt32>(a->rotateOnlyElementSelectionSet().size()));
    for (OdUInt64 id : a->rotateOnlyElementSelectionSet())
      w.node(id);
  }
  if (const OdDbBlockArrayAction* a = OdDbBlockArrayAction::cast(node).get()) {
    w.real(a->columnOffset());
    w.real(a->rowOffset());
  }
  if (const OdDbBlockLookUpParameter* p = OdDbBlockLookUpParameter::cast(node).get()) {
    w.text(p->lookupName());
    w.text(p->lookupDescription());
  }
  if (const OdDbBlockLookupAction* a = OdDbBlockLookupAction::cast(node).get()) {
    w.integer(static_cast<OdInt32>(a->columns().size()));
    for (const auto& c : a->columns()) {
      w.node(c.parameter);
      w.text(c.property);
      w.flag(c.isInput);
      w.text(c.unmatched);
      w.flag(c.allowUnmatched);
    }
    // Rows carry no length of their own, so each must have as many cells as there are columns. Two
    // rows under two columns make four text groups after the row count, and a shorter row would
    // shift whatever follows.
    w.integer(static_cast<OdInt32>(a->rows().size()));
    for (const auto& row : a->rows())
      for (const OdString& cell : row)
        w.text(cell);
  }
}

// The mirror of writeFields. Setters also run with the default values of failed reads, so a node
// is fit for use only if readGraph returns true in the end.
void readFields(Reader& r, OdDbEvalExpr* node)
{
  OdDbBlockElement* element = OdDbBlockElement::cast(node).get();
  if (!element)
    return;
  element->setName(r.text());
  if (OdDbBlockParameter* p = OdDbBlockParameter::cast(node).get()) {
    p->setChainActions(r.flag());
    p->setShowProperties(r.flag());
  }
  if (OdDbBlock1PtParameter* p = OdDbBlock1PtParameter::cast(node).get()) {
    p->setDefinitionPoint(r.point());
    p->setPoint(r.point());
    p->setAssociatedGrip(r.node());
  }
  if (OdDbBlock2PtParameter* p = OdDbBlock2PtParameter::cast(node).get()) {
    // Declarators are initialised from left to right, so the four reads keep the filed order. As
    // arguments of a single call they could be evaluated in any order and swap the points.
    const OdGePoint3d defBase = r.point(), defEnd = r.point(), base = r.point(), end = r.point();
    p->setDefinitionPoints(defBase, defEnd);
    p->setPoints(base, end);
    for (int i = 0; i < 4; ++i)
      p->setAssociatedGrip(i, r.node());
    const OdInt32 location = r.integer();
    // A value that is neither location fails the read and is never taken as one.
    if (location != OdDbBlock2PtParameter::kBasePoint && location != OdDbBlock2PtParameter::kMidpoint)
      r.fail();
    else
      p->setBaseLocation(static_cast<OdDbBlock2PtParameter::BaseLocation>(location));
    p->setNormal(r.vector());
  }
  if (OdDbBlockPointParameter* p = OdDbBlockPointParameter::cast(node).get()) {
    p->setPositionName(r.text());
    p->setPositionDescription(r.text());
    p->setDefinitionLabelPoint(r.point());
  }
  if (OdDbBlockXYParameter* p = OdDbBlockXYParameter::cast(node).get()) {
    p->setHorizontalName(r.text());
    p->setHorizontalDescription(r.text());
    p->setVerticalName(r.text());
    p->setVerticalDescription(r.text());
    p->setXLabelOffset(r.real());
    p->setYLabelOffset(r.real());
    p->setXValueSet(readValueSet(r));
    p->setYValueSet(readValueSet(r));
  }
  if (OdDbBlockLinearParameter* p = OdDbBlockLinearParameter::cast(node).get()) {
    p->setDistanceName(r.text());
    p->setDistanceDescription(r.text());
    p->setOffset(r.real());
    p->setValueSet(readValueSet(r));
  }
  if (OdDbBlockPolarParameter* p = OdDbBlockPolarParameter::cast(node).get()) {
    p->setDistanceName(r.text());
    p->setDistanceDescription(r.text());
    p->setAngleName(r.text());
    p->setAngleDescription(r.text());
    p->setOffset(r.real());
    p->setDistanceValueSet(readValueSet(r));
    p->setAngleValueSet(readValueSet(r));
    p->setBaseAnglePoint(r.point());
  }
  if (OdDbBlockRotationParameter* p = OdDbBlockRotationParameter::cast(node).get()) {
    p->setAngleName(r.text());
    p->setAngleDescription(r.text());
    p->setOffset(r.real());
    p->setValueSet(readValueSet(r));
    p->setDefinitionBaseAnglePoint(r.point());
    p->setBaseAnglePoint(r.point());
  }
  if (OdDbBlockFlipParameter* p = OdDbBlockFlipParameter::cast(node).get()) {
    p->setFlipLabel(r.text());
    p->setFlipLabelDescription(r.text());
    p->setDefinitionLabelPoint(r.point());
    p->setBaseStateLabel(r.text());
    p->setFlippedStateLabel(r.text());
    p->setFlipState(r.integer());
  }
  if (OdDbBlockAlignmentParameter* p = OdDbBlockAlignmentParameter::cast(node).get())
    p->setAlignPerpendicular(r.flag());
  if (OdDbBlockVisibilityParameter* p = OdDbBlockVisibilityParameter::cast(node).get()) {
    p->setVisibilityName(r.text());
    p->setVisibilityDescription(r.text());
    p->setBlockEntities(r.objects());
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
      // Read into locals one statement at a time, because the order in which the arguments of
      // addState would be evaluated is not fixed.
      const OdString name = r.text();
      const OdArray<OdDbObjectId> visible = r.objects();
      OdArray<OdUInt64> nodes;
      for (OdInt32 k = 0, m = r.count(); r.ok() && k < m; ++k)
        nodes.push_back(r.node());
      p->addState(name, visible, nodes);
    }
    const OdInt32 current = r.integer();
    // No states keeps the first; any other index must name one.
    if (r.ok() && !p->states().empty() && !p->setCurrentState(current))
      r.fail();
  }
  if (OdDbBlockGrip* g = OdDbBlockGrip::cast(node).get()) {
    g->setParamBasePoint(r.point());
    g->setDefinitionGripOffset(r.vector());
    g->setInsertionCycling(r.flag());
    const OdUInt64 parameter = r.node();
    const OdInt32 component = r.integer();
    // The same range as the four grip slots of a two-point parameter, 0 to 3.
    if (component < 0 || component > 3)
      r.fail();
    g->setAssociatedParameter(parameter, component);
  }
  if (OdDbBlockLinearGrip* g = OdDbBlockLinearGrip::cast(node).get())
    g->setOrientation(r.vector());
  if (OdDbBlockFlipGrip* g = OdDbBlockFlipGrip::cast(node).get())
    g->setOrientation(r.vector());
  if (OdDbBlockAction* a = OdDbBlockAction::cast(node).get()) {
    a->setEntitySelectionSet(r.objects());
    OdArray<OdUInt64> elements;
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i)
      elements.push_back(r.node());
    a->setElementSelectionSet(elements);
    a->setParameter(r.node());
    a->setDisplayLocation(r.point());
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
      const OdInt32 connection = r.integer();
      // One name per connection: a repeated one is damage, not a later choice.
      if (a->connectionNames().count(connection))
        r.fail();
      a->setConnectionName(connection, r.text());
    }
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
      // The first two values are read ahead of the call, which leaves a single read among its
      // arguments, so their order of evaluation doesn't matter.
      const OdString connection = r.text();
      const OdUInt64 other = r.node();
      a->bindConnection(connection, other, r.text());
    }
  }
  if (OdDbBlockActionWithBasePt* a = OdDbBlockActionWithBasePt::cast(node).get()) {
    a->setDependent(r.flag());
    a->setBasePoint(r.point());
    a->setBasePointOffset(r.vector());
  }
  if (OdDbBlockMoveAction* a = OdDbBlockMoveAction::cast(node).get()) {
    a->setDistanceType(r.integer());
    a->setDistanceMultiplier(r.real());
    a->setAngleOffset(r.real());
  }
  if (OdDbBlockStretchAction* a = OdDbBlockStretchAction::cast(node).get()) {
    OdArray<OdGePoint3d> frame;
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i)
      frame.push_back(r.point());
    a->setFrame(frame);
    a->setStretchEntities(r.objects());
    // The number of lists comes from the entities set just above, so that setter has to run first.
    // The loop matches the one in writeFields, which writes no count either.
    for (unsigned i = 0; r.ok() && i < a->stretchEntities().size(); ++i)
      a->setStretchPointIndices(i, readInts(r));
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
      const OdUInt64 element = r.node();
      a->addStretchElement(element, readInts(r));
    }
  }
  if (OdDbBlockPolarStretchAction* a = OdDbBlockPolarStretchAction::cast(node).get()) {
    a->setDistanceMultiplier(r.real());
    a->setAngleOffset(r.real());
    OdArray<OdGePoint3d> frame;
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i)
      frame.push_back(r.point());
    a->setFrame(frame);
    a->setStretchEntities(r.objects());
    for (unsigned i = 0; r.ok() && i < a->stretchEntities().size(); ++i)
      a->setStretchPointIndices(i, readInts(r));
    // These pairs do have a count, unlike the lists for entities: the node id is filed beside its
    // own indices.
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
      const OdUInt64 element = r.node();
      a->addStretchElement(element, readInts(r));
    }
    a->setRotateOnlySelectionSet(r.objects());
    OdArray<OdUInt64> rotateOnly;
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i)
      rotateOnly.push_back(r.node());
    a->setRotateOnlyElementSelectionSet(rotateOnly);
  }
  if (OdDbBlockArrayAction* a = OdDbBlockArrayAction::cast(node).get()) {
    a->setColumnOffset(r.real());
    a->setRowOffset(r.real());
  }
  if (OdDbBlockLookUpParameter* p = OdDbBlockLookUpParameter::cast(node).get()) {
    p->setLookupName(r.text());
    p->setLookupDescription(r.text());
  }
  if (OdDbBlockLookupAction* a = OdDbBlockLookupAction::cast(node).get()) {
    for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
      OdDbBlockLookupAction::Column column;
      column.parameter = r.node();
      column.property = r.text();
      column.isInput = r.flag();
      column.unmatched = r.text();
      column.allowUnmatched = r.flag();
      a->addColumn(column);
    }
    const OdInt32 rows = r.count();
    // Taken after the column loop, when the width is final. Reading the rows depends on it, as the
    // chain doesn't say where a row ends.
    const std::size_t width = a->columns().size();
    // An empty row would let a huge count pass without reading a group.
    if (rows > 0 && width == 0)
      r.fail();
    for (OdInt32 i = 0; r.ok() && i < rows; ++i) {
      std::vector<OdString> row;
      for (std::size_t c = 0; r.ok() && c < width; ++c)
        row.push_back(r.text());
      // A row cut short by a failure is dropped, so a table gets no row narrower than its columns.
      if (r.ok())
        a->addRow(row);
    }
  }
}

// The kinds a chain may name; abstract ones are never filed as such.
const std::vector<std::pair<OdRxClass* (*)(), OdDbEvalExprPtr (*)()>>& kinds()
{
  // Pairs the function that gives a class with one that creates an object of it, built once at the
  // first call. Holding desc as a function pointer puts off asking for the class until the table
  // is searched. A node class missing here can be neither written nor read, so a new one needs an
  // entry as well as its fields.
  static const std::vector<std::pair<OdRxClass* (*)(), OdDbEvalExprPtr (*)()>> table = {
    {&OdDbBlockGripExpr::desc, [] { return OdDbEvalExprPtr(OdDbBlockGripExpr::createObject()); }},
    {&OdDbBlockPointParameter::desc, [] { return OdDbEvalExprPtr(OdDbBlockPointParameter::createObject()); }},
    {&OdDbBlockBasepointParameter::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockBasepointParameter::createObject()); }},
    {&OdDbBlockLinearParameter::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockLinearParameter::createObject()); }},
    {&OdDbBlockVisibilityParameter::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockVisibilityParameter::createObject()); }},
    {&OdDbBlockXYParameter::desc, [] { return OdDbEvalExprPtr(OdDbBlockXYParameter::createObject()); }},
    {&OdDbBlockXYGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockXYGrip::createObject()); }},
    {&OdDbBlockGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockGrip::createObject()); }},
    {&OdDbBlockLinearGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockLinearGrip::createObject()); }},
    {&OdDbBlockVisibilityGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockVisibilityGrip::createObject()); }},
    {&OdDbBlockMoveAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockMoveAction::createObject()); }},
    {&OdDbBlockStretchAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockStretchAction::createObject()); }},
    {&OdDbBlockLookupAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockLookupAction::createObject()); }},
    {&OdDbBlockScaleAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockScaleAction::createObject()); }},
    {&OdDbBlockPolarStretchAction::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockPolarStretchAction::createObject()); }},
    {&OdDbBlockRotateAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockRotateAction::createObject()); }},
    {&OdDbBlockArrayAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockArrayAction::createObject()); }},
    {&OdDbBlockFlipAction::desc, [] { return OdDbEvalExprPtr(OdDbBlockFlipAction::createObject()); }},
    {&OdDbBlockLookUpParameter::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockLookUpParameter::createObject()); }},
    {&OdDbBlockPolarParameter::desc, [] { return OdDbEvalExprPtr(OdDbBlockPolarParameter::createObject()); }},
    {&OdDbBlockRotationParameter::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockRotationParameter::createObject()); }},
    {&OdDbBlockFlipParameter::desc, [] { return OdDbEvalExprPtr(OdDbBlockFlipParameter::createObject()); }},
    {&OdDbBlockAlignmentParameter::desc,
     [] { return OdDbEvalExprPtr(OdDbBlockAlignmentParameter::createObject()); }},
    {&OdDbBlockPolarGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockPolarGrip::createObject()); }},
    {&OdDbBlockRotationGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockRotationGrip::createObject()); }},
    {&OdDbBlockFlipGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockFlipGrip::createObject()); }},
    {&OdDbBlockLookupGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockLookupGrip::createObject()); }},
    {&OdDbBlockAlignmentGrip::desc, [] { return OdDbEvalExprPtr(OdDbBlockAlignmentGrip::createObject()); }},
  };
  return table;
}
} // namespace

namespace dynblocks
{
// Writes marker, version, next id, the counted nodes and the counted edges. A node that can't be
// filed makes the result null, so a caller gets the whole graph or nothing. nextId must be above
// the id of each node, or readGraph will refuse the chain.
OdResBufPtr writeGraph(const std::vector<std::pair<OdUInt64, OdDbEvalExprPtr>>& nodes,
                       const std::vector<OdDbEvalEdgeInfo>& edges, OdUInt64 nextId)
{
  Writer w;
  w.text(kMarker);
  w.integer(kVersion);
  w.node(nextId);
  w.integer(static_cast<OdInt32>(nodes.size()));
  for (const auto& entry : nodes) {
    OdRxClass* cls = entry.second.isNull() ? nullptr : entry.second->isA();
    bool known = false;
    for (const auto& kind : kinds())
      known = known || kind.first() == cls;
    if (!known)
      return OdResBufPtr();
    // The class goes before the id and the fields, because the reader must create the object
    // before it can fill it.
    w.cls(cls->name());
    w.node(entry.first);
    writeFields(w, entry.second.get());
  }
  w.integer(static_cast<OdInt32>(edges.size()));
  for (const OdDbEvalEdgeInfo& e : edges) {
    w.node(e.from());
    w.node(e.to());
    w.flag(e.isSuppressed());
  }
  return w.head();
}

// True means that the chain was read to its end without a mismatch. New entries are added to nodes
// and edges without clearing them, and after a false return both may hold part of a graph and
// nextId may have changed, so the caller has to discard them.
bool readGraph(const OdResBuf* chain, OdDbDatabase* database,
               std::vector<std::pair<OdUInt64, OdDbEvalExprPtr>>& nodes, std::vector<OdDbEvalEdgeInfo>& edges,
               OdUInt64& nextId)
{
  Reader r(chain, database);
  // The operands run from left to right, so the marker is taken before the version and a wrong
  // marker ends the test.
  if (r.text() != kMarker || r.integer() != kVersion || !r.ok())
    return false;
  nextId = r.node();
  std::set<OdUInt64> ids;
  for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
    const OdString name = r.cls();
    OdDbEvalExprPtr node;
    for (const auto& kind : kinds())
      if (node.isNull() && kind.first() && name == kind.first()->name())
        node = kind.second();
    // With nextId = 8 the ids 1 to 7 are accepted, once each, and 8 is refused. A failed read
    // gives 0 and is refused as well.
    const OdUInt64 id = r.node();
    // Ids are unique, non-zero and below the next one to be given.
    if (node.isNull() || id == 0 || id >= nextId || !ids.insert(id).second)
      return false;
    node->setNodeId(id);
    readFields(r, node.get());
    nodes.emplace_back(id, node);
  }
  for (OdInt32 i = 0, n = r.count(); r.ok() && i < n; ++i) {
    OdDbEvalEdgeInfo e;
    e.m_from = r.node();
    e.m_to = r.node();
    e.m_suppressed = r.flag();
    // Nodes come before edges in the chain, so the set is complete here and both ends can be
    // looked up. A failed read gives 0, which is not in the set.
    if (!ids.count(e.m_from) || !ids.count(e.m_to))
      return false;
    edges.push_back(e);
  }
  // Groups left over after the last edge also make the read fail, so a chain that merely begins
  // like a graph isn't taken for one.
  return r.ok() && r.atEnd();
}
} // namespace dynblocks
