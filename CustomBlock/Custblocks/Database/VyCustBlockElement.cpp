#include "VyCustBlockElementImpl.h"

#include "VyDbCustBlockGraph.h"

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbAuditInfo.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDxfFiler.h"
#include "MemoryStream.h"
#include "OdAssert.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvystring.h"
#include "cvyunitsformatter.h"

#include <QCoreApplication>

#include <algorithm>

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockElement, OdRxObject)
ODRX_DEFINE_MEMBERS(CVyCustBlockProxyElement, CVyCustBlockElement)

namespace
{
bool removeFirst(std::vector<int>& list, int id)
{
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end())
    return false;
  list.erase(it);
  return true;
}

bool readIdList(OdDbDwgFiler* filer, std::vector<int>& list)
{
  OdInt32 n = 0;
  if (!vyReadCount(filer, 4, n))
    return false;
  list.resize(static_cast<std::size_t>(n));
  for (int& id : list)
    id = filer->rdInt32();
  return true;
}

void writeIdList(OdDbDwgFiler* filer, const std::vector<int>& list)
{
  filer->wrInt32(static_cast<OdInt32>(list.size()));
  for (int id : list)
    filer->wrInt32(id);
}

bool readDxfIdList(OdDbDxfFiler* filer, std::vector<int>& list)
{
  if (!vyDxfExpect(filer, 90))
    return false;
  const OdInt32 n = filer->rdInt32();
  if (n < 0) {
    ODA_FAIL();
    return false;
  }
  list.clear();
  for (OdInt32 i = 0; i < n; ++i) {
    if (!vyDxfExpect(filer, 90))
      return false;
    list.push_back(filer->rdInt32());
  }
  return true;
}

void writeDxfIdList(OdDbDxfFiler* filer, const std::vector<int>& list)
{
  filer->wrInt32(90, static_cast<OdInt32>(list.size()));
  for (int id : list)
    filer->wrInt32(90, id);
}

// The counter of a generated name, as the drawing's units formatter writes integers.
OdString counterText(CVyDbCustBlockGraph* graph, int n)
{
  OdDbDatabase* db = graph->database();
  if (CVyDatabase* vyDb = dynamic_cast<CVyDatabase*>(db))
    if (CVyUnitsFormatter* formatter = vyDb->GetUnitsFormatter())
      return formatter->IntToString(n).toOdString();
  return CVyUnitsFormatter(db).IntToString(n).toOdString();
}

// The base fields' copy between an element and its proxy record.
void copyBaseFields(const CVyCustBlockElementImpl& from, CVyCustBlockElementImpl& to)
{
  to.m_elementId = from.m_elementId;
  to.m_visible = from.m_visible;
  to.m_name = from.m_name;
  to.m_in = from.m_in;
  to.m_out = from.m_out;
}
} // namespace

OdString vyCounterText(CVyDbCustBlockGraph* graph, int n) { return counterText(graph, n); }

OdUInt64 vyBytesLeft(OdDbDwgFiler* filer)
{
  const OdUInt64 pos = filer->tell();
  filer->seek(0, OdDb::kSeekFromEnd);
  const OdUInt64 end = filer->tell();
  filer->seek(static_cast<OdInt64>(pos), OdDb::kSeekFromStart);
  return end > pos ? end - pos : 0;
}

bool vyReadCount(OdDbDwgFiler* filer, unsigned itemSize, OdInt32& count)
{
  count = filer->rdInt32();
  if (count < 0)
    return false;
  return static_cast<OdUInt64>(count) * std::max(itemSize, 1u) <= vyBytesLeft(filer);
}

bool vyDxfExpect(OdDbDxfFiler* filer, int code)
{
  if (filer->nextItem() == code)
    return true;
  ODA_FAIL();
  return false;
}

// ---------------------------------------------------------------------------------------------
// Private part

CVyCustBlockElementImpl::CVyCustBlockElementImpl() = default;
CVyCustBlockElementImpl::~CVyCustBlockElementImpl() = default;
void CVyCustBlockElementImpl::OnConnectionRemoved(int) {}

CVyCustBlockElementPtr CVyCustBlockElementImpl::GetNode(int id) const
{
  return m_graph ? m_graph->GetNode(id) : CVyCustBlockElementPtr();
}

CVyDbCustBlockGraphPtr CVyCustBlockElementImpl::GetGraph() const { return CVyDbCustBlockGraphPtr(m_graph); }

OdDbObjectId CVyCustBlockElementImpl::GetGraphId() const
{
  return m_graph ? m_graph->objectId() : OdDbObjectId();
}

bool CVyCustBlockElementImpl::HasConnection(int id, bool in) const
{
  const std::vector<int>& list = in ? m_in : m_out;
  return std::find(list.begin(), list.end(), id) != list.end();
}

void CVyCustBlockElementImpl::GetConnections(CVyIntArray& ids, bool in) const
{
  for (int id : in ? m_in : m_out)
    ids.append(id);
}

void CVyCustBlockElementImpl::AddConnection(int id, bool in) { (in ? m_in : m_out).push_back(id); }

void CVyCustBlockElementImpl::RemoveConnection(int id, bool in) { removeFirst(in ? m_in : m_out, id); }

void CVyCustBlockElementImpl::RemoveValueFrom(int removedId, CVyCustBlockElementIdConnection& slot)
{
  if (slot.Get() != removedId)
    return;
  if (CVyCustBlockElementPtr self = GetNode(m_elementId))
    if (slot.Get() != 0)
      self->RemoveConnection(slot.Get(), slot.IsIn(), !slot.IsIn());
  slot.Set(nullptr, 0);
}

bool CVyCustBlockElementImpl::GetAttribute(const OdDbEntityPtr& entity, OdDbEntityPtr& attribute,
                                           OdGeMatrix3d& transform)
{
  OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity);
  if (definition.isNull())
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(definition->blockId().openObject());
  if (block.isNull())
    return false;
  OdDbObjectIdArray references;
  block->getBlockReferenceIds(references, true, false);
  if (references.isEmpty())
    return false;
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(references[0].openObject());
  if (reference.isNull())
    return false;
  for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
    OdDbAttributePtr attr = OdDbAttribute::cast(it->entity());
    if (!attr.isNull() && attr->tag() == definition->tag()) {
      transform = reference->blockTransform();
      attribute = attr;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Element

CVyCustBlockElement::CVyCustBlockElement() : m_pImpl(new CVyCustBlockElementImpl) {}
CVyCustBlockElement::CVyCustBlockElement(CVyCustBlockElementImpl* impl) : m_pImpl(impl) {}
CVyCustBlockElement::~CVyCustBlockElement() = default;

OdString CVyCustBlockElement::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Element").toStdWString());
}

bool CVyCustBlockElement::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext*) { return true; }
bool CVyCustBlockElement::Evaluate(CVyDbCustBlockGraphEvaluationContext*) { return true; }
bool CVyCustBlockElement::EndEvaluate(CVyDbCustBlockGraphEvaluationContext*) { return true; }
bool CVyCustBlockElement::Reset(CVyDbCustBlockGraphEvaluationContext*) { return true; }
bool CVyCustBlockElement::Transform(const OdGeMatrix3d&, bool) { return true; }

bool CVyCustBlockElement::StretchPoints(const CVyIntArray& indices, const OdGeVector3d& offset,
                                        bool keepUpdated)
{
  if (indices.isEmpty() || offset.isZeroLength())
    return true;
  return Transform(OdGeMatrix3d::translation(offset), keepUpdated);
}

OdArray<OdGePoint3d> CVyCustBlockElement::GetStretchPoints() const { return OdArray<OdGePoint3d>(); }
void CVyCustBlockElement::ComposeInstanceForLoad() {}
void CVyCustBlockElement::DecomposeInstanceForSave() {}

bool CVyCustBlockElement::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext*)
{
  if (cursor.isNull() || cursor->restype() != 290)
    return false;
  m_pImpl->m_visible = cursor->getBool();
  cursor = cursor->next();
  return true;
}

OdResBufPtr CVyCustBlockElement::SaveInstance(CVyDbCustBlockGraphInstanceContext*) const
{
  OdResBufPtr rb = OdResBuf::newRb(290);
  rb->setBool(m_pImpl->m_visible);
  return rb;
}

bool CVyCustBlockElement::IsConnectionSuppressed(int) const { return false; }
bool CVyCustBlockElement::NeedEvaluate() const { return false; }
bool CVyCustBlockElement::IsValid() const { return false; }
bool CVyCustBlockElement::IsUnique() const { return false; }

bool CVyCustBlockElement::IsVisible() const
{
  AssertReadEnabled();
  return IsAlwaysVisible() || m_pImpl->m_visible;
}

bool CVyCustBlockElement::IsAlwaysVisible() const { return false; }

const OdString& CVyCustBlockElement::GetName() const
{
  AssertReadEnabled();
  return m_pImpl->m_name;
}

void CVyCustBlockElement::SetName(const OdString& name)
{
  if (name == m_pImpl->m_name)
    return;
  AssertWriteEnabled();
  m_pImpl->m_name = name;
}

void CVyCustBlockElement::ValidateAndUpdateName(CVyDbCustBlockGraph* graph)
{
  if (!ValidateName(GetName(), graph, this))
    SetName(GenerateName(graph));
}

bool CVyCustBlockElement::IsProxy() const { return false; }
int CVyCustBlockElement::GetPriority() const { return 2; }

OdResult CVyCustBlockElement::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph*)
{
  CVyCustBlockElementImpl& d = *m_pImpl;
  if (d.m_skipBaseFields) {
    d.m_elementId = 0;
    d.m_visible = true;
    d.m_name = OdString();
    d.m_in.clear();
    d.m_out.clear();
    return eOk;
  }
  AssertWriteEnabled();
  d.m_elementId = filer->rdInt32();
  d.m_visible = filer->rdBool();
  d.m_name = filer->rdString();
  if (!readIdList(filer, d.m_in) || !readIdList(filer, d.m_out))
    return eDwgObjectImproperlyRead;
  return eOk;
}

void CVyCustBlockElement::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph*) const
{
  const CVyCustBlockElementImpl& d = *m_pImpl;
  if (d.m_skipBaseFields)
    return;
  filer->wrInt32(d.m_elementId);
  filer->wrBool(d.m_visible);
  filer->wrString(d.m_name);
  writeIdList(filer, d.m_in);
  writeIdList(filer, d.m_out);
}

OdResult CVyCustBlockElement::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph*)
{
  CVyCustBlockElementImpl& d = *m_pImpl;
  if (d.m_skipBaseFields) {
    d.m_elementId = 0;
    d.m_visible = true;
    d.m_name = OdString();
    d.m_in.clear();
    d.m_out.clear();
    return eOk;
  }
  AssertWriteEnabled();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  d.m_elementId = filer->rdInt32();
  if (!vyDxfExpect(filer, 290))
    return eBadDxfSequence;
  d.m_visible = filer->rdBool();
  if (!vyDxfExpect(filer, 100))
    return eBadDxfSequence;
  d.m_name = filer->rdString();
  if (!readDxfIdList(filer, d.m_in) || !readDxfIdList(filer, d.m_out))
    return eBadDxfSequence;
  return eOk;
}

void CVyCustBlockElement::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph*) const
{
  const CVyCustBlockElementImpl& d = *m_pImpl;
  if (d.m_skipBaseFields)
    return;
  filer->wrInt32(90, d.m_elementId);
  filer->wrBool(290, d.m_visible);
  filer->wrString(100, d.m_name);
  writeDxfIdList(filer, d.m_in);
  writeDxfIdList(filer, d.m_out);
}

void CVyCustBlockElement::Audit(OdDbAuditInfo* auditInfo)
{
  CVyCustBlockElementImpl& d = *m_pImpl;
  const bool fix = auditInfo->fixErrors();
  if (fix && IsAlwaysVisible() && !d.m_visible)
    d.m_visible = true;
  int errors = 0;
  int fixes = 0;
  const std::vector<int> incoming = d.m_in;
  for (int id : incoming) {
    CVyCustBlockElementPtr other = d.GetNode(id);
    if (!other.isNull() && other->m_pImpl->HasConnection(d.m_elementId, false))
      continue;
    ++errors;
    if (!fix)
      continue;
    if (other.isNull()) {
      d.RemoveConnection(id, true);
    } else {
      RemoveConnection(id, true, false);
      other->RemoveConnection(d.m_elementId, false, true);
    }
    ++fixes;
  }
  auditInfo->errorsFound(errors);
  auditInfo->errorsFixed(fixes);
}

void CVyCustBlockElement::Cleanup() {}

void CVyCustBlockElement::OnRemoved()
{
  CVyCustBlockElementImpl& d = *m_pImpl;
  std::vector<int> ids = d.m_in;
  ids.insert(ids.end(), d.m_out.begin(), d.m_out.end());
  for (int id : ids) {
    d.OnConnectionRemoved(id);
    if (CVyCustBlockElementPtr other = d.GetNode(id))
      other->m_pImpl->OnConnectionRemoved(d.m_elementId);
  }
  d.m_elementId = 0;
  d.m_graph = nullptr;
}

int CVyCustBlockElement::GetElementId() const { return m_pImpl->m_elementId; }
void CVyCustBlockElement::SetElementId(int id) { m_pImpl->m_elementId = id; }
void CVyCustBlockElement::SetGraph(CVyDbCustBlockGraph* graph) { m_pImpl->m_graph = graph; }

CVyDbCustBlockGraphPtr CVyCustBlockElement::GetBlockGraph(OdDb::OpenMode) const
{
  return m_pImpl->GetGraph();
}
OdDbObjectId CVyCustBlockElement::GetBlockGraphId() const { return m_pImpl->GetGraphId(); }
CVyCustBlockElementPtr CVyCustBlockElement::GetProxyElement() const { return m_pImpl->m_proxy; }
void CVyCustBlockElement::SetProxyElement(CVyCustBlockElement* proxy) { m_pImpl->m_proxy = proxy; }

void CVyCustBlockElement::AddConnection(int id, bool in, bool out)
{
  CVyCustBlockElementImpl& d = *m_pImpl;
  if (IsNullId(id) || !d.m_graph)
    return;
  CVyCustBlockElementPtr other = d.GetNode(id);
  if (other.isNull())
    return;
  AssertWriteEnabled();
  if (in) {
    d.m_in.push_back(id);
    other->m_pImpl->m_out.push_back(d.m_elementId);
  }
  if (out) {
    d.m_out.push_back(id);
    other->m_pImpl->m_in.push_back(d.m_elementId);
  }
}

void CVyCustBlockElement::RemoveConnection(int id, bool in, bool out)
{
  CVyCustBlockElementImpl& d = *m_pImpl;
  if (IsNullId(id) || !d.m_graph)
    return;
  CVyCustBlockElementPtr other = d.GetNode(id);
  AssertWriteEnabled();
  if (in) {
    removeFirst(d.m_in, id);
    if (!other.isNull())
      removeFirst(other->m_pImpl->m_out, d.m_elementId);
  }
  if (out) {
    removeFirst(d.m_out, id);
    if (!other.isNull())
      removeFirst(other->m_pImpl->m_in, d.m_elementId);
  }
}

bool CVyCustBlockElement::HasConnection(int id, bool in, bool out) const
{
  AssertReadEnabled();
  return (in && m_pImpl->HasConnection(id, true)) || (out && m_pImpl->HasConnection(id, false));
}

void CVyCustBlockElement::GetConnections(CVyIntArray& ids, bool in, bool out) const
{
  AssertReadEnabled();
  if (in)
    m_pImpl->GetConnections(ids, true);
  if (out)
    m_pImpl->GetConnections(ids, false);
}

bool CVyCustBlockElement::IsNullId(int id) { return id == 0; }

void CVyCustBlockElement::SetVisible(bool visible)
{
  if (IsAlwaysVisible() || visible == m_pImpl->m_visible)
    return;
  AssertWriteEnabled();
  m_pImpl->m_visible = visible;
}

OdString CVyCustBlockElement::GenerateName(CVyDbCustBlockGraph* graph) const
{
  if (!graph)
    return OdString();
  const OdString base = GetBaseName();
  // One more candidate than there are nodes is always free.
  const int limit = static_cast<int>(graph->GetAllNodeIds().size()) + 1;
  for (int n = 1; n <= limit; ++n) {
    const OdString candidate = base + counterText(graph, n);
    if (ValidateName(candidate, graph, nullptr))
      return candidate;
  }
  return OdString();
}

OdString CVyCustBlockElement::GenerateName(const OdDbObjectId& graphId) const
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead));
  return GenerateName(graph.get());
}

bool CVyCustBlockElement::ValidateName(const OdString& name, CVyDbCustBlockGraph* graph,
                                       const CVyCustBlockElement* self)
{
  if (name.isEmpty())
    return false;
  if (!graph)
    return true;
  for (int id : graph->GetAllNodeIds()) {
    CVyCustBlockElementPtr node = graph->GetNode(id);
    if (node.get() != self && node->m_pImpl->m_name == name)
      return false;
  }
  return true;
}

bool CVyCustBlockElement::ValidateName(const OdString& name, const OdDbObjectId& graphId,
                                       const CVyCustBlockElement* self)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
  return ValidateName(name, graph.get(), self);
}

void CVyCustBlockElement::ValidateAndUpdateName(const OdDbObjectId& graphId)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
  ValidateAndUpdateName(graph.get());
}

void CVyCustBlockElement::OnElementRemoved(int id) { m_pImpl->OnConnectionRemoved(id); }

void CVyCustBlockElement::AssertReadEnabled() const
{
  if (m_pImpl->m_graph)
    m_pImpl->m_graph->AssertNodeReadEnabled(this);
}

void CVyCustBlockElement::AssertWriteEnabled()
{
  if (m_pImpl->m_graph)
    m_pImpl->m_graph->AssertNodeWriteEnabled(this);
}

// ---------------------------------------------------------------------------------------------
// Connection slots

CVyCustBlockElementIdConnection::~CVyCustBlockElementIdConnection() = default;

void CVyCustBlockElementIdConnection::Set(CVyCustBlockElement* owner, int id)
{
  if (!owner) {
    m_id = id;
    return;
  }
  if (m_id != 0)
    owner->RemoveConnection(m_id, IsIn(), !IsIn());
  m_id = id;
  if (id != 0)
    owner->AddConnection(id, IsIn(), !IsIn());
}

void CVyCustBlockElementIdConnection::Reset(CVyCustBlockElement* owner)
{
  if (owner && m_id != 0)
    owner->RemoveConnection(m_id, IsIn(), !IsIn());
  m_id = 0;
}

// ---------------------------------------------------------------------------------------------
// Proxy element

namespace
{
CVyCustBlockProxyElementImpl& proxyImpl(CVyCustBlockElement* e)
{
  return static_cast<CVyCustBlockProxyElementImpl&>(*CVyCustBlockElementImpl::GetImplBase(e));
}
const CVyCustBlockProxyElementImpl& proxyImpl(const CVyCustBlockElement* e)
{
  return static_cast<const CVyCustBlockProxyElementImpl&>(*CVyCustBlockElementImpl::GetImplBase(e));
}

using IdReader = OdDbObjectId (OdDbDwgFiler::*)();
using IdWriter = void (OdDbDwgFiler::*)(const OdDbObjectId&);
const int kDxfIdCodes[4] = {350, 360, 330, 340};
} // namespace

CVyCustBlockProxyElement::CVyCustBlockProxyElement() : CVyCustBlockElement(new CVyCustBlockProxyElementImpl)
{}

const OdString& CVyCustBlockProxyElement::GetClassName() const { return proxyImpl(this).m_className; }
const OdBinaryData& CVyCustBlockProxyElement::GetPayload() const { return proxyImpl(this).m_payload; }

OdResult CVyCustBlockProxyElement::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  OdResult res = CVyCustBlockElement::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockProxyElementImpl& d = proxyImpl(this);
  d.m_className = filer->rdString();
  OdInt32 size = 0;
  if (!vyReadCount(filer, 1, size))
    return eDwgObjectImproperlyRead;
  d.m_payload.resize(static_cast<unsigned>(size));
  if (size > 0)
    filer->rdBytes(d.m_payload.asArrayPtr(), static_cast<OdUInt32>(size));
  OdDbObjectIdArray* lists[4] = {&d.m_softOwnership, &d.m_hardOwnership, &d.m_softPointer, &d.m_hardPointer};
  const IdReader readers[4] = {&OdDbDwgFiler::rdSoftOwnershipId, &OdDbDwgFiler::rdHardOwnershipId,
                               &OdDbDwgFiler::rdSoftPointerId, &OdDbDwgFiler::rdHardPointerId};
  for (int k = 0; k < 4; ++k) {
    OdInt32 n = 0;
    if (!vyReadCount(filer, 1, n))
      return eDwgObjectImproperlyRead;
    lists[k]->clear();
    for (OdInt32 i = 0; i < n; ++i)
      lists[k]->append((filer->*readers[k])());
  }
  return eOk;
}

void CVyCustBlockProxyElement::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dwgOutFields(filer, graph);
  const CVyCustBlockProxyElementImpl& d = proxyImpl(this);
  filer->wrString(d.m_className);
  filer->wrInt32(static_cast<OdInt32>(d.m_payload.size()));
  if (!d.m_payload.isEmpty())
    filer->wrBytes(d.m_payload.asArrayPtr(), static_cast<OdUInt32>(d.m_payload.size()));
  const OdDbObjectIdArray* lists[4] = {&d.m_softOwnership, &d.m_hardOwnership, &d.m_softPointer,
                                       &d.m_hardPointer};
  const IdWriter writers[4] = {&OdDbDwgFiler::wrSoftOwnershipId, &OdDbDwgFiler::wrHardOwnershipId,
                               &OdDbDwgFiler::wrSoftPointerId, &OdDbDwgFiler::wrHardPointerId};
  for (int k = 0; k < 4; ++k) {
    filer->wrInt32(static_cast<OdInt32>(lists[k]->size()));
    for (const OdDbObjectId& id : *lists[k])
      (filer->*writers[k])(id);
  }
}

OdResult CVyCustBlockProxyElement::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  OdResult res = CVyCustBlockElement::dxfInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockProxyElementImpl& d = proxyImpl(this);
  if (!vyDxfExpect(filer, 100))
    return eBadDxfSequence;
  d.m_className = filer->rdString();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  const OdInt32 size = filer->rdInt32();
  if (size < 0) {
    ODA_FAIL();
    return eBadDxfSequence;
  }
  d.m_payload.clear();
  d.m_damaged = false;
  d.m_filedSize = size;
  // The chunks hold the bytes; a size beyond them ends the payload at the next other group, and
  // the record is kept as it came.
  while (d.m_payload.size() < static_cast<unsigned>(size)) {
    if (filer->nextItem() != 310) {
      filer->pushBackItem();
      d.m_damaged = true;
      break;
    }
    OdBinaryData chunk;
    filer->rdBinaryChunk(chunk);
    if (chunk.isEmpty()) {
      ODA_FAIL();
      return eBadDxfSequence;
    }
    d.m_payload.append(chunk);
  }
  OdDbObjectIdArray* lists[4] = {&d.m_softOwnership, &d.m_hardOwnership, &d.m_softPointer, &d.m_hardPointer};
  for (int k = 0; k < 4; ++k) {
    if (!vyDxfExpect(filer, 90))
      return eBadDxfSequence;
    const OdInt32 n = filer->rdInt32();
    if (n < 0) {
      ODA_FAIL();
      return eBadDxfSequence;
    }
    d.m_filedCounts[k] = n;
    lists[k]->clear();
    for (OdInt32 i = 0; i < n; ++i) {
      if (filer->nextItem() != kDxfIdCodes[k]) {
        filer->pushBackItem();
        d.m_damaged = true;
        break;
      }
      lists[k]->append(filer->rdObjectId());
    }
  }
  return eOk;
}

void CVyCustBlockProxyElement::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dxfOutFields(filer, graph);
  const CVyCustBlockProxyElementImpl& d = proxyImpl(this);
  filer->wrString(100, d.m_className);
  filer->wrInt32(90, d.m_damaged ? d.m_filedSize : static_cast<OdInt32>(d.m_payload.size()));
  if (!d.m_payload.isEmpty())
    filer->wrBinaryChunk(310, d.m_payload);
  const OdDbObjectIdArray* lists[4] = {&d.m_softOwnership, &d.m_hardOwnership, &d.m_softPointer,
                                       &d.m_hardPointer};
  for (int k = 0; k < 4; ++k) {
    filer->wrInt32(90, d.m_damaged ? d.m_filedCounts[k] : static_cast<OdInt32>(lists[k]->size()));
    for (const OdDbObjectId& id : *lists[k])
      filer->wrObjectId(kDxfIdCodes[k], id);
  }
}

CVyCustBlockProxyElementPtr
CVyCustBlockProxyElement::CreateProxyFromElement(const CVyCustBlockElement* element,
                                                 const CVyDbCustBlockGraph* graph)
{
  if (!element)
    return CVyCustBlockProxyElementPtr();
  CVyCustBlockProxyElementPtr proxy = CVyCustBlockProxyElement::createObject();
  CVyCustBlockProxyElementImpl& d = proxyImpl(proxy.get());
  d.m_className = element->isA()->name();
  copyBaseFields(*CVyCustBlockElementImpl::GetImplBase(element), d);
  CVySkipBaseFields skip(element);
  OdMemoryStreamPtr stream = OdMemoryStream::createNew(2048);
  OdStaticRxObject<CVyCustBlockElementFiler> filer(stream.get(), d.m_softOwnership, d.m_hardOwnership,
                                                   d.m_softPointer, d.m_hardPointer);
  filer.setDatabase(graph ? graph->database() : nullptr);
  try {
    element->dwgOutFields(&filer, graph);
  } catch (const OdError&) {
    // A half-written record would lose the element's data on the next read.
    return CVyCustBlockProxyElementPtr();
  }
  d.m_payload.resize(static_cast<unsigned>(stream->length()));
  stream->rewind();
  if (!d.m_payload.isEmpty())
    stream->getBytes(d.m_payload.asArrayPtr(), static_cast<OdUInt32>(d.m_payload.size()));
  return proxy;
}

CVyCustBlockElementPtr CVyCustBlockProxyElement::CreateElement(CVyDbCustBlockGraph* graph) const
{
  const CVyCustBlockProxyElementImpl& d = proxyImpl(this);
  if (d.m_damaged)
    return CVyCustBlockElementPtr();
  CVyCustBlockElementPtr element = CVyCustBlockElement::cast(::odrxCreateObject(d.m_className).get());
  if (element.isNull())
    return element;
  CVySkipBaseFields skip(element.get());
  OdDbObjectIdArray lists[4] = {d.m_softOwnership, d.m_hardOwnership, d.m_softPointer, d.m_hardPointer};
  OdFlatMemStreamPtr stream =
    OdFlatMemStream::createNew(static_cast<const void*>(d.m_payload.asArrayPtr()), d.m_payload.size());
  OdStaticRxObject<CVyCustBlockElementFiler> filer(stream.get(), lists[0], lists[1], lists[2], lists[3]);
  filer.setDatabase(graph ? graph->database() : nullptr);
  OdResult res = eOk;
  try {
    res = element->dwgInFields(&filer, graph);
  } catch (const OdError&) {
    return CVyCustBlockElementPtr();
  }
  if (res != eOk)
    return CVyCustBlockElementPtr();
  copyBaseFields(d, *CVyCustBlockElementImpl::GetImplBase(element.get()));
  return element;
}

// ---------------------------------------------------------------------------------------------
// Element filer

CVyCustBlockElementFiler::CVyCustBlockElementFiler(OdStreamBuf* stream, OdDbObjectIdArray& softOwnership,
                                                   OdDbObjectIdArray& hardOwnership,
                                                   OdDbObjectIdArray& softPointer,
                                                   OdDbObjectIdArray& hardPointer)
  : OdFlatFiler(stream), m_stream(stream), m_lists{&softOwnership, &hardOwnership, &softPointer, &hardPointer}
{}

void CVyCustBlockElementFiler::wrSoftOwnershipId(const OdDbObjectId& id) { m_lists[0]->append(id); }
void CVyCustBlockElementFiler::wrHardOwnershipId(const OdDbObjectId& id) { m_lists[1]->append(id); }
void CVyCustBlockElementFiler::wrSoftPointerId(const OdDbObjectId& id) { m_lists[2]->append(id); }
void CVyCustBlockElementFiler::wrHardPointerId(const OdDbObjectId& id) { m_lists[3]->append(id); }
OdDbObjectId CVyCustBlockElementFiler::rdSoftOwnershipId() { return next(0); }
OdDbObjectId CVyCustBlockElementFiler::rdHardOwnershipId() { return next(1); }
OdDbObjectId CVyCustBlockElementFiler::rdSoftPointerId() { return next(2); }
OdDbObjectId CVyCustBlockElementFiler::rdHardPointerId() { return next(3); }

OdDbObjectId CVyCustBlockElementFiler::next(int list)
{
  // A payload asking for more ids than its record holds is damaged.
  if (m_positions[list] >= m_lists[list]->size())
    throw OdError(eEndOfFile);
  return (*m_lists[list])[m_positions[list]++];
}

void CVyCustBlockElementFiler::wrString(const OdString& value)
{
  const CVyString copy(value);
  OdFlatFiler::wrString(copy.toOdString());
}
