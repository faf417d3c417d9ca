// Entity functions of the API object: walking, reading, changing and deleting entities by name,
// and the geometric queries on curves.
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "Gs/GsModel.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvyeditedblock.h"
#include "devapi/cvyapiimpl.h"
#include "devapi/cvybagfilerimpl.h"

namespace
{
// Every entity of model space and of the paper space blocks, in the order they were made.
std::vector<OdDbObjectId> drawingEntities(OdDbDatabase* db)
{
  std::vector<OdDbObjectId> ids;
  if (!db)
    return ids;
  // A block-editing session walks the edited block alone.
  const OdDbObjectId edited = VyEditedBlock::Of(db);
  // The edited block, or else model space, comes first; in an editing session the table below
  // stays null and no other block is added.
  std::vector<OdDbObjectId> blocks = {edited.isNull() ? db->getModelSpaceId() : edited};
  OdDbBlockTablePtr table = edited.isNull() ? OdDbBlockTable::cast(db->getBlockTableId().openObject()) : OdDbBlockTablePtr();
  if (table)
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
      // Model space is a layout block too and is already in the list; without this test its
      // entities would appear twice.
      if (block && block->isLayout() && it->getRecordId() != db->getModelSpaceId())
        blocks.push_back(it->getRecordId());
    }
  for (const OdDbObjectId& blockId : blocks) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (!block)
      continue;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
  }
  // Handles are given out in rising order, so sorting by them turns the block-by-block list into
  // order of creation: 2A and 2F from model space and 2C from paper space become 2A, 2C, 2F.
  // qpx_entnext and qpx_entlast both depend on this order.
  std::sort(ids.begin(), ids.end(), [](const OdDbObjectId& a, const OdDbObjectId& b) {
    return a.getHandle().value() < b.getHandle().value();
  });
  return ids;
}

// Decides only which comparison appWanted uses. A plain name such as APP-1 lands among the
// patterns because of its dash, but still matches itself there.
bool isPattern(const std::wstring& text) { return text.find_first_of(L"[]*,@#~-.?`") != std::wstring::npos; }

// Plain names are compared whole and without regard to case. A pattern may hold several parts
// between commas, and each must cover the entire name: "APP1,TOOL*" accepts app1 and TOOLBOX, but
// not MYTOOL.
bool appWanted(const std::wstring& app, const std::vector<std::wstring>& names, const std::vector<std::wstring>& patterns)
{
  const QString name = QString::fromStdWString(app);
  for (const std::wstring& n : names)
    if (name.compare(QString::fromStdWString(n), Qt::CaseInsensitive) == 0)
      return true;
  for (const std::wstring& p : patterns)
    for (const QString& part : QString::fromStdWString(p).split(QLatin1Char(','))) {
      if (QRegExp(part.trimmed(), Qt::CaseInsensitive, QRegExp::Wildcard).exactMatch(name))
        return true;
    }
  return false;
}
} // namespace

// A name that converts to a null id starts the walk at the first entity. The list is built anew on
// each call, so entities added between two calls are seen.
int CVyAPIImpl::qpx_entnext(const qpx_name name, qpx_name next)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !next)
    return QPX_ERROR;
  OdDbObjectId id;
  const int converted = GetObjectId(name, id);
  if (converted != QPX_OK)
    return converted;
  const std::vector<OdDbObjectId> ids = drawingEntities(db);
  auto it = ids.begin();
  if (!id.isNull()) {
    it = std::find(ids.begin(), ids.end(), id);
    // The entity behind the given one is taken; a name that is not in the list leads back to the
    // first entity.
    it = it == ids.end() ? ids.begin() : it + 1;
  }
  // The given entity was the last one, or the drawing has none; this failure is what ends a
  // caller's loop.
  if (it == ids.end())
    return QPX_ERROR;
  return GetEntityName(*it, next);
}

int CVyAPIImpl::qpx_entlast(qpx_name name)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  // Cleared before anything can fail, so that an empty drawing leaves a zero name and not an old
  // one.
  name[0] = name[1] = 0;
  const std::vector<OdDbObjectId> ids = drawingEntities(GetVyDatabase());
  if (ids.empty())
    return QPX_ERROR;
  return GetEntityName(ids.back(), name);
}

int CVyAPIImpl::qpx_entdel(const qpx_name name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  OdDbObjectId id;
  // The status is not needed here, since id starts out null and the next test catches a name that
  // gave no object.
  GetObjectId(name, id);
  if (id.isNull() || !VyEditedBlock::Reaches(id))
    return QPX_ERROR;
  // The overall viewport of the current layout stays.
  OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
  if (layout && db->getModelSpaceId() != layout->getBlockTableRecordId()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (block) {
      OdDbObjectIteratorPtr it = block->newIterator();
      // Only the first entity of a paper space block is compared, as that is where the overall
      // viewport stands; other viewports can be deleted.
      if (!it->done() && it->objectId() == id && OdDbViewport::cast(it->entity()))
        return QPX_ERROR;
    }
  }
  try {
    // Opened even when erased, because the same call also brings an erased entity back.
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    if (!object || !OdDbEntity::cast(object))
      return QPX_ERROR;
    // Part of the evaluation's undo step, not of the command before it.
    StartUndo();
    // Erasing is a toggle: the first call on an entity deletes it, a second one restores it.
    return object->erase(!object->isErased()) == eOk ? QPX_OK : QPX_ERROR;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

// Position 0 gives the first entity of the block, 1 the last, 2 and 3 the neighbour after or
// before the current entity, and 4 the current entity itself. Erased entities are stepped over.
int CVyAPIImpl::qpx_entpos(int position, qpx_name name)
{
  ResetVCERRNO();
  if (!name)
    return QPX_ERROR;
  name[0] = name[1] = 0;
  CVyDatabase* db = GetVyDatabase();
  if (!db || position < 0 || position > 4)
    return QPX_ERROR;
  OdDbObjectIteratorPtr it;
  try {
    // Unlike drawingEntities, this walk covers a single block, the edited one or that of the
    // active layout, and follows the block's own order instead of the handles.
    const OdDbObjectId edited = VyEditedBlock::Of(db);
    OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast((edited.isNull() ? db->getActiveLayoutBTRId() : edited).openObject());
    if (block)
      it = block->newIterator(true, true);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (!it)
    return QPX_ERROR;
  // The current entity is where the walk stands; one that is gone starts the walk anew.
  if (!m_currentEntity.isNull()) {
    bool found = false;
    try {
      it->seek(m_currentEntity);
      // The place after a seek is trusted only if it holds the very entity sought; it may have
      // been erased or belong to another layout's block.
      found = !it->done() && it->objectId() == m_currentEntity && !m_currentEntity.isErased();
    } catch (const OdError&) {
    }
    if (!found) {
      m_currentEntity = OdDbObjectId();
      it->start(true, true);
    }
  } else if (!it->done()) {
    m_currentEntity = it->objectId();
  }
  switch (position) {
  case 0:
    it->start(true, true);
    break;
  case 1:
    it->start(false, true);
    break;
  case 2:
    if (!it->done())
      it->step(true, true);
    break;
  case 3:
    if (!it->done())
      it->step(false, true);
    break;
  default:
    break;
  }
  // Reached for an empty block and for a step beyond either end; the name is still zero from the
  // start of the function.
  if (it->done())
    return QPX_ERROR;
  return GetEntityName(it->objectId(), name);
}

int CVyAPIImpl::qpx_entupd(const qpx_name name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  OdDbObjectId id;
  if (!db || GetObjectId(name, id) != QPX_OK)
    return QPX_ERROR;
  try {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGsModel* model = db->GetVyGsModel();
    // Tells the graphics model that the entity changed, so that its stored graphics are made
    // again. Without a model, or for an object that is no entity, there is nothing to refresh and
    // the call still succeeds.
    if (entity && model)
      model->onModified(entity.get(), nullptr);
  } catch (const OdError&) {
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_entcheck(const qpx_name name)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  if (!name || (!name[0] && !name[1])) {
    setERRNO(2);
    return QPX_ERROR;
  }
  OdDbObjectId id;
  if (GetObjectId(name, id) != QPX_OK || id.isNull())
    return QPX_ERROR;
  try {
    // The true flag lets an erased entity pass the check as well; an object of another kind falls
    // through to the error below, as does one that throws on opening.
    if (OdDbEntity::cast(id.openObject(OdDb::kForRead, true)))
      return QPX_OK;
  } catch (const OdError&) {
  }
  setERRNO(2);
  return QPX_ERROR;
}

// Hatches are made by the HATCH command; this interface makes none.
int CVyAPIImpl::qpx_hatch(const qpx_name, qpx_name) { return 0; }

int CVyAPIImpl::qpx_handentW(const wchar_t* handle, qpx_name name)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !name)
    return QPX_ERROR;
  name[0] = name[1] = 0;
  // Only a whole hexadecimal number names a handle; "1G" or "" names none.
  bool ok = false;
  // Base 16 makes "2F" the value 47. Blanks around the number are allowed, and a value too large
  // for 64 bits clears ok.
  const OdUInt64 value = QString::fromWCharArray(handle ? handle : L"").trimmed().toULongLong(&ok, 16);
  if (!ok || !value)
    return QPX_ERROR;
  try {
    // The false argument keeps the lookup from creating an entry for an unknown handle. The object
    // must also open without the erased flag and lie within reach of a block-editing session.
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(value), false);
    if (id.isNull() || !id.openObject() || !VyEditedBlock::Reaches(id))
      return QPX_ERROR;
    return GetEntityName(id, name);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_handentA(const char* handle, qpx_name name)
{
  // The temporary wide string lives until the whole call has returned, so its buffer stays valid
  // inside qpx_handentW.
  return qpx_handentW(VyWideFromNarrow(handle).c_str(), name);
}

// Shorter form for the usual case: no default values added, and the full list instead of the
// common values alone.
int CVyAPIImpl::GetEntityW(const OdDbObject* object, const qpx_resbufW* applications, qpx_resbufW** out,
                           bool binaryExtendedData)
{
  return GetEntityW(object, applications, false, out, false, binaryExtendedData);
}

// Builds the list as a -1 node with the entity's name, followed by the object's groups. On success
// the caller owns the list; on failure everything built is freed and the caller's pointer is not
// touched.
int CVyAPIImpl::GetEntityW(const OdDbObject* object, const qpx_resbufW* applications, bool withDefaults,
                           qpx_resbufW** out, bool commonValuesOnly, bool binaryExtendedData)
{
  if (!object || !out)
    return QPX_ERROR;
  qpx_name name = {0, 0};
  GetEntityName(object->objectId(), name);
  qpx_resbufW* head = nullptr;
  if (WriteEnameW(-1, name, &head) != 0) {
    qpx_relrbW(head);
    return QPX_ERROR;
  }
  // The common values go out as they are; the application filter below is not applied to them.
  if (commonValuesOnly) {
    head->next = oddbEntGetExCommonEntityValues(object, this);
    if (!head->next) {
      qpx_relrbW(head);
      return QPX_ERROR;
    }
    *out = head;
    return QPX_OK;
  }
  head->next =
    withDefaults ? oddbEntGetExWithDefaults(object, this) : oddbEntGetEx(object, this, binaryExtendedData);
  if (!head->next) {
    qpx_relrbW(head);
    return QPX_ERROR;
  }
  // Without a list of applications nothing is filtered. A list that holds no usable string accepts
  // no application, so all the extended data goes.
  if (applications) {
    std::vector<std::wstring> names, patterns;
    for (const qpx_resbufW* a = applications; a; a = a->next)
      if (VyQpxKind(a->type) == QPX_T_STRING && a->value.string)
        (isPattern(a->value.string) ? patterns : names).push_back(a->value.string);
    qpx_resbufW* before = head;
    // Stops one node before -3, because that node's link must be cut if no segment is kept.
    while (before->next && before->next->type != -3)
      before = before->next;
    if (qpx_resbufW* minus3 = before->next) {
      // Keep only the segments of the wanted applications behind -3.
      qpx_resbufW* keptTail = minus3;
      // Everything behind -3 is detached and handled in segments, each starting at a 1001 node.
      // With B wanted, -3, 1001 A, 1000 x, 1001 B, 1070 5 becomes -3, 1001 B, 1070 5.
      qpx_resbufW* node = minus3->next;
      minus3->next = nullptr;
      while (node) {
        qpx_resbufW* end = node;
        while (end->next && end->next->type != 1001)
          end = end->next;
        qpx_resbufW* following = end->next;
        // Cut loose before the decision: qpx_relrbW frees a whole chain and would otherwise take
        // the following segments along.
        end->next = nullptr;
        const bool wanted = node->type == 1001 && node->value.string && appWanted(node->value.string, names, patterns);
        if (wanted) {
          keptTail->next = node;
          keptTail = end;
        } else {
          qpx_relrbW(node);
        }
        node = following;
      }
      // No segment was kept, so the bare -3 goes too. It is unlinked before it is freed, or the
      // list would end in a dangling pointer.
      if (!minus3->next) {
        before->next = nullptr;
        qpx_relrbW(minus3);
      }
    }
  }
  *out = head;
  return QPX_OK;
}

qpx_resbufW* CVyAPIImpl::qpx_entgetW(const qpx_name name, bool openErased)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return nullptr;
  OdDbObjectId id;
  if (GetObjectId(name, id) != QPX_OK || id.isNull())
    return nullptr;
  qpx_resbufW* head = nullptr;
  if (WriteEnameW(-1, name, &head) != 0) {
    qpx_relrbW(head);
    return nullptr;
  }
  // The flag lets an erased entity be read. The name node is already in place, so a failed read
  // has to free it.
  head->next = oddbEntGetEx(id, this, openErased);
  if (!head->next) {
    qpx_relrbW(head);
    return nullptr;
  }
  // Extended data is given out by qpx_entgetxW only; here the list ends before -3, and that node
  // is freed with all that follows it.
  for (qpx_resbufW* node = head; node->next; node = node->next)
    if (node->next->type == -3) {
      qpx_relrbW(node->next);
      node->next = nullptr;
      // The break is required: the link was just set to null, and the loop's own step would move
      // to a null node and read through it.
      break;
    }
  return head;
}

qpx_resbufA* CVyAPIImpl::qpx_entgetA(const qpx_name name, bool openErased)
{
  qpx_resbufW* wide = qpx_entgetW(name, openErased);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  return narrow;
}

// Returns the entity's groups with the extended data of the wanted applications; a null list of
// applications keeps all of it. The caller frees the result.
qpx_resbufW* CVyAPIImpl::qpx_entgetxW(const qpx_name name, const qpx_resbufW* applications, bool openErased)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return nullptr;
  OdDbObjectId id;
  if (GetObjectId(name, id) != QPX_OK) {
    setERRNO(2);
    return nullptr;
  }
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, openErased);
  if (!object)
    return nullptr;
  qpx_resbufW* list = nullptr;
  return GetEntityW(object.get(), applications, &list, true) == QPX_OK ? list : nullptr;
}

qpx_resbufA* CVyAPIImpl::qpx_entgetxA(const qpx_name name, const qpx_resbufA* applications, bool openErased)
{
  // Null is passed on as null, since GetEntityW takes it as no filter at all.
  qpx_resbufW* wideApps = applications ? ConvertToW(applications, 0) : nullptr;
  qpx_resbufW* wide = qpx_entgetxW(name, wideApps, openErased);
  qpx_resbufA* narrow = wide ? ConvertToA(wide, 0) : nullptr;
  qpx_relrbW(wide);
  qpx_relrbW(wideApps);
  return narrow;
}

// Writes a list behind its -1 group into the object; the reader's refusal is a failure, not
// success.
int CVyAPIImpl::ModifyEntityW(OdDbObject* object, const qpx_resbufW* list, bool mergeXData)
{
  // The reader works on a copy, so the caller's const list stays as it is. A null list goes
  // through as null and is left to the reader to judge.
  qpx_resbufW* copy = nullptr;
  if (list && qpx_copyresbufW(list, &copy) != QPX_OK)
    return QPX_NOMEM;
  OdResult result = eInvalidInput;
  try {
    result = oddbEntModEx(object, copy, mergeXData, this);
  } catch (const OdError& error) {
    result = error.code();
  }
  // Freed before the result is looked at, so the refused, the failed and the successful change all
  // release the copy.
  qpx_relrbW(copy);
  if (result != eOk) {
    setERRNO(50);
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_entmodW(const qpx_resbufW* list)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  // The first node must be the -1 group, because its value is the name of the entity to change, as
  // qpx_entgetW delivers it.
  if (!list || list->type != -1) {
    setERRNO(2);
    return QPX_ERROR;
  }
  // Comes before the object is opened for writing, so that the change falls into the undo step
  // started here.
  StartUndo();
  OdDbObjectId id;
  const int converted = GetObjectId(list->value.name, id);
  if (converted != QPX_OK || id.isNull()) {
    setERRNO(2);
    return converted != QPX_OK ? converted : QPX_ERROR;
  }
  if (!VyEditedBlock::Reaches(id))
    return QPX_ERROR;
  OdDbObjectPtr object;
  try {
    object = id.openObject(OdDb::kForWrite);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (!object)
    return QPX_ERROR;
  // Through the maker: a layer the list names is made as entmake makes it, and a refused list
  // leaves the entity as it was.
  return m_maker.ModifyEntityW(list->next, object.get(), true);
}

int CVyAPIImpl::qpx_entmodA(const qpx_resbufA* list)
{
  return VyApiOnWide(*this, list, [this](qpx_resbufW* wide) { return qpx_entmodW(wide); });
}

// ---------------------------------------------------------------------------------------------
// Curve queries: the named entity must be a curve; the SDK's status decides the result.
template <typename Query>
int CVyAPIImpl::curveQuery(const qpx_name name, const void* out, Query query)
{
  // The out pointer is only tested for null here. The query holds the typed pointer itself and
  // writes through it, and it runs only once a curve is open for reading.
  ResetVCERRNO();
  if (!GetVyDatabase() || !out)
    return QPX_ERROR;
  OdDbObjectId id;
  if (GetObjectId(name, id) != QPX_OK || id.isNull())
    return QPX_ERROR;
  OdDbObjectPtr object;
  try {
    object = id.openObject(OdDb::kForRead);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  // The cast gives null for a null object and for an entity that is no curve; both end as
  // QPX_ERROR.
  OdDbCurvePtr curve = OdDbCurve::cast(object);
  if (!curve)
    return QPX_ERROR;
  try {
    return query(*curve) == eOk ? QPX_OK : QPX_ERROR;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

namespace
{
void putPoint(const OdGePoint3d& p, qpx_point out)
{
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}
void putVector(const OdGeVector3d& v, qpx_point out)
{
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
OdGePoint3d point(const qpx_point p) { return OdGePoint3d(p[0], p[1], p[2]); }

// The value is written only on success.
template <typename T, typename Call>
OdResult valueQuery(T* out, Call call)
{
  T value{};
  const OdResult result = call(value);
  if (result == eOk)
    *out = value;
  return result;
}
template <typename Call>
OdResult pointQuery(qpx_point out, Call call)
{
  // The SDK answers with its own point type while the caller has three doubles, so a local takes
  // the answer and is copied over only on success.
  OdGePoint3d p;
  const OdResult result = call(p);
  if (result == eOk)
    putPoint(p, out);
  return result;
}
template <typename Call>
OdResult vectorQuery(qpx_point out, Call call)
{
  OdGeVector3d v;
  const OdResult result = call(v);
  if (result == eOk)
    putVector(v, out);
  return result;
}
} // namespace

int CVyAPIImpl::qpx_curve_getarea(const qpx_name name, double* area)
{
  return curveQuery(name, area, [&](const OdDbCurve& c) {
    return valueQuery(area, [&](double& v) { return c.getArea(v); });
  });
}

int CVyAPIImpl::qpx_curve_getclosestpointto(const qpx_name name, const qpx_point given, qpx_point closest, int extend)
{
  // Checked before curveQuery, which knows only the output pointer; the query reads all three
  // coordinates of the given point.
  if (!given)
    return QPX_ERROR;
  return curveQuery(name, closest, [&](const OdDbCurve& c) {
    // For a line from 0,0,0 to 10,0,0 and the point 15,5,0, extend 0 gives the end 10,0,0, and any
    // other value gives 15,0,0 on the lengthened line.
    return pointQuery(closest, [&](OdGePoint3d& p) { return c.getClosestPointTo(point(given), p, extend != 0); });
  });
}

int CVyAPIImpl::qpx_curve_getclosestpointtoprojection(const qpx_name name, const qpx_point given, const qpx_point normal,
                                                      qpx_point closest, int extend)
{
  if (!given || !normal)
    return QPX_ERROR;
  return curveQuery(name, closest, [&](const OdDbCurve& c) {
    return pointQuery(closest, [&](OdGePoint3d& p) {
      // Nearness is judged as seen along the normal, so a difference in height along that
      // direction does not count; the point returned still lies on the curve itself.
      return c.getClosestPointTo(point(given), OdGeVector3d(normal[0], normal[1], normal[2]), p, extend != 0);
    });
  });
}

int CVyAPIImpl::qpx_curve_getdistatparam(const qpx_name name, double param, double* dist)
{
  return curveQuery(name, dist, [&](const OdDbCurve& c) {
    // Distance is measured along the curve from its start. On a full circle of radius 2 the
    // parameter is the angle, so pi gives about 6.283.
    return valueQuery(dist, [&](double& v) { return c.getDistAtParam(param, v); });
  });
}

int CVyAPIImpl::qpx_curve_getdistatpoint(const qpx_name name, const qpx_point given, double* dist)
{
  if (!given)
    return QPX_ERROR;
  return curveQuery(name, dist, [&](const OdDbCurve& c) {
    // The point has to lie on the curve; for one beside it, qpx_curve_getclosestpointto can supply
    // a fitting point first.
    return valueQuery(dist, [&](double& v) { return c.getDistAtPoint(point(given), v); });
  });
}

int CVyAPIImpl::qpx_curve_getendparam(const qpx_name name, double* param)
{
  return curveQuery(name, param, [&](const OdDbCurve& c) {
    // The range depends on the kind of curve: a full circle ends at two pi, a polyline of three
    // segments at 3.
    return valueQuery(param, [&](double& v) { return c.getEndParam(v); });
  });
}

int CVyAPIImpl::qpx_curve_getendpoint(const qpx_name name, qpx_point out)
{
  return curveQuery(name, out, [&](const OdDbCurve& c) {
    return pointQuery(out, [&](OdGePoint3d& p) { return c.getEndPoint(p); });
  });
}

int CVyAPIImpl::qpx_curve_getstartparam(const qpx_name name, double* param)
{
  return curveQuery(name, param, [&](const OdDbCurve& c) {
    return valueQuery(param, [&](double& v) { return c.getStartParam(v); });
  });
}

int CVyAPIImpl::qpx_curve_getstartpoint(const qpx_name name, qpx_point out)
{
  return curveQuery(name, out, [&](const OdDbCurve& c) {
    return pointQuery(out, [&](OdGePoint3d& p) { return c.getStartPoint(p); });
  });
}

int CVyAPIImpl::qpx_curve_getparamatdist(const qpx_name name, double dist, double* param)
{
  return curveQuery(name, param, [&](const OdDbCurve& c) {
    // The reverse of qpx_curve_getdistatparam: on a polyline with segments of length 10 and 4, the
    // distance 12 lies halfway along the second and gives 1.5.
    return valueQuery(param, [&](double& v) { return c.getParamAtDist(dist, v); });
  });
}

int CVyAPIImpl::qpx_curve_getpointatdist(const qpx_name name, double dist, qpx_point out)
{
  return curveQuery(name, out, [&](const OdDbCurve& c) {
    return pointQuery(out, [&](OdGePoint3d& p) { return c.getPointAtDist(dist, p); });
  });
}

int CVyAPIImpl::qpx_curve_getpointatparam(const qpx_name name, double param, qpx_point out)
{
  return curveQuery(name, out, [&](const OdDbCurve& c) {
    return pointQuery(out, [&](OdGePoint3d& p) { return c.getPointAtParam(param, p); });
  });
}

int CVyAPIImpl::qpx_curve_getparamatpoint(const qpx_name name, const qpx_point given, double* param)
{
  if (!given)
    return QPX_ERROR;
  return curveQuery(name, param, [&](const OdDbCurve& c) {
    return valueQuery(param, [&](double& v) { return c.getParamAtPoint(point(given), v); });
  });
}

int CVyAPIImpl::qpx_curve_getfirstderiv(const qpx_name name, double param, qpx_point out)
{
  return curveQuery(name, out, [&](const OdDbCurve& c) {
    // The vector is not brought to unit length: a circle of radius 2 about the origin gives 0,2,0
    // at parameter 0.
    return vectorQuery(out, [&](OdGeVector3d& v) { return c.getFirstDeriv(param, v); });
  });
}

int CVyAPIImpl::qpx_curve_getsecondderiv(const qpx_name name, double param, qpx_point out)
{
  return curveQuery(name, out, [&](const OdDbCurve& c) {
    // For the same circle at parameter 0 this is -2,0,0, pointing to the centre.
    return vectorQuery(out, [&](OdGeVector3d& v) { return c.getSecondDeriv(param, v); });
  });
}

int CVyAPIImpl::qpx_curve_isclosed(const qpx_name name, int* closed)
{
  return curveQuery(name, closed, [&](const OdDbCurve& c) {
    *closed = c.isClosed() ? 1 : 0;
    // The answer is a plain yes or no without a status, so failure can come only from finding or
    // opening the curve, or from an exception.
    return eOk;
  });
}

int CVyAPIImpl::qpx_curve_isperiodic(const qpx_name name, int* periodic)
{
  return curveQuery(name, periodic, [&](const OdDbCurve& c) {
    *periodic = c.isPeriodic() ? 1 : 0;
    return eOk;
  });
}

int CVyAPIImpl::qpx_curve_isplanar(const qpx_name name, int* planar)
{
  return curveQuery(name, planar, [&](const OdDbCurve& c) {
    *planar = c.isPlanar() ? 1 : 0;
    return eOk;
  });
}
