// Entity making, the selection sets handed out by name, the pick-first set and entity picks.
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "cvyeditedblock.h"
#include "DbPolylines.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyquiescentuserio.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "devapi/cvyapiimpl.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// ERRNO values of these functions.
constexpr int kErrBadName = 2;
constexpr int kErrNothingPicked = 7;
constexpr int kErrNullAnswer = 52;
constexpr int kErrIndex = 137;
constexpr int kErrHookRefused = 144;

OdGePoint3d pointOf(const qpx_point point) { return OdGePoint3d(point[0], point[1], point[2]); }

void writePoint(const OdGePoint3d& from, qpx_point to)
{
  to[0] = from.x;
  to[1] = from.y;
  to[2] = from.z;
}

// Rows and columns keep their places, and qpx_xformss reads its matrix in the same order, so a
// matrix handed out by a nested pick can be passed back to it unchanged.
void writeMatrix(const OdGeMatrix3d& from, double to[4][4])
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      to[r][c] = from[r][c];
}

// A variable of the drawing set for the life of a request and put back on every path.
class ScopedIntVariable
{
public:
  // Reads the old value first and keeps it, then writes the new one. A null database, an unknown
  // variable or an OdError leaves m_set false, and the request simply runs with the drawing as it
  // was.
  ScopedIntVariable(CVyDatabase* db, const wchar_t* name, int value) : m_db(db), m_name(name)
  {
    if (!m_db)
      return;
    try {
      OdResBufPtr old = m_db->getSysVar(m_name);
      if (old.isNull())
        return;
      m_old = old;
      // The new buffer takes the type code of the old value, so the variable is written back with
      // the type it was read with. A 16-bit variable gets its value through the 16-bit setter.
      OdResBufPtr now = OdResBuf::newRb(old->restype());
      now->setInt32(value);
      if (old->restype() == OdResBuf::kRtInt16)
        now->setInt16(static_cast<OdInt16>(value));
      m_db->setSysVar(m_name, now.get());
      // Set only once setSysVar has returned without throwing, so the destructor never restores a
      // value that was not replaced.
      m_set = true;
    } catch (const OdError&) {
    }
  }
  // Errors are swallowed because a destructor is noexcept by default: an OdError leaving it would
  // end the program.
  ~ScopedIntVariable()
  {
    if (!m_set)
      return;
    try {
      m_db->setSysVar(m_name, m_old.get());
    } catch (const OdError&) {
    }
  }
  // A copy would put the old value back a second time, possibly over a later change, so copying is
  // ruled out.
  ScopedIntVariable(const ScopedIntVariable&) = delete;
  ScopedIntVariable& operator=(const ScopedIntVariable&) = delete;

private:
  // Not owned. The database has to outlive this object, since the destructor writes to it.
  CVyDatabase* m_db;
  OdString m_name;
  OdResBufPtr m_old;
  bool m_set = false;
};

// Gives null for a null document, for a document without a main set and for a set of another
// class. Callers test for null only and need not tell these apart.
CVySelectionSetImplPrivate* mainSetOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
}

// Asks the document manager for the document in front, which need not be m_document. Each link of
// the chain may be null, and then the answer is null.
CVyDocument* activeDocument()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager ? manager->GetActiveDocument() : nullptr;
}
} // namespace

// ---- Making entities ---------------------------------------------------------------------------

int CVyAPIImpl::qpx_entmakexW(const qpx_resbufW* list, qpx_name entity)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  // The maker keeps its state between calls, because a sequence may be opened by one list and
  // continued by later ones. That state belongs to one database, so a change of database drops it
  // before the new list is looked at.
  if (m_makerDatabase != GetVyDatabase()) {
    m_maker.Clear();
    m_makerDatabase = GetVyDatabase();
  }
  // The list and a null result id have to be in the maker before the mode is worked out. The null
  // id also keeps an entity of an earlier call from being reported as made by this one.
  m_maker.SetMakeResBufW(list);
  m_maker.SetMakeEntity(OdDbObjectId());
  // The caller's name is cleared before anything can fail in the maker, so a failed call does not
  // leave an old name there.
  if (entity)
    entity[0] = entity[1] = 0;
  int kind = CVyEntityMaker::kNone;
  int result = m_maker.GetMakeModeW(list, kind);
  if (result == QPX_OK) {
    // A table record is made by qpx_tblmakeW. The other kinds go through SetMakeMode, which does
    // the making for the kind just found.
    if (kind == CVyEntityMaker::kTableRecord)
      result = qpx_tblmakeW(list);
    else
      result = m_maker.SetMakeMode(kind);
  } else {
    // A list that says nothing abandons the open sequence too.
    m_maker.SetMakeMode(CVyEntityMaker::kNone);
    if (!list)
      setERRNO(kErrBadName);
  }
  // The list belongs to the caller and may be freed after the return, so the maker must not keep
  // the pointer.
  m_maker.SetMakeResBufW(nullptr);
  if (result == QPX_OK && entity)
    result = GetEntityName(m_maker.GetMakeEntity(), entity);
  // The id is cleared only after GetEntityName has read it; clearing it earlier would lose the
  // name of the new entity.
  m_maker.SetMakeEntity(OdDbObjectId());
  return result;
}

int CVyAPIImpl::qpx_entmakeW(const qpx_resbufW* list)
{
  // A real array is passed rather than null, so the name lookup in qpx_entmakexW takes place here
  // too and its failure becomes the result of this call.
  qpx_name dropped = {0, 0};
  return qpx_entmakexW(list, dropped);
}

int CVyAPIImpl::qpx_entmakexA(const qpx_resbufA* list, qpx_name entity)
{
  // The lambda captures the caller's name array as a pointer, so the wide call writes the name
  // straight into it and nothing has to be converted back.
  return VyApiOnWide(*this, list, [&](qpx_resbufW* wide) { return qpx_entmakexW(wide, entity); });
}

int CVyAPIImpl::qpx_entmakeA(const qpx_resbufA* list)
{
  return VyApiOnWide(*this, list, [&](qpx_resbufW* wide) { return qpx_entmakeW(wide); });
}

int CVyAPIImpl::qpx_getinputW(wchar_t* text, int size)
{
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  CVyUserIO* io = m_document->GetVyUserIO();
  const std::wstring last = io ? io->GetUserInput().str() : std::wstring();
  // Empty input counts as an error here, while qpx_getinputA answers QPX_OK and an empty string
  // for it.
  if (last.empty() || !text || size <= 0)
    return QPX_ERROR;
  // The size includes the closing zero. With size 4 and the input "HELLO", n is min(5, 3) = 3 and
  // the caller gets "HEL" plus the zero.
  const size_t n = std::min(last.size(), static_cast<size_t>(size - 1));
  std::copy_n(last.c_str(), n, text);
  text[n] = 0;
  return QPX_OK;
}

int CVyAPIImpl::qpx_getinputA(char* text, int size)
{
  if (!GetVyDatabase() || !m_document)
    return QPX_ERROR;
  CVyUserIO* io = m_document->GetVyUserIO();
  const std::string last = io ? io->GetUserInput().ansi_str() : std::string();
  if (text && size > 0) {
    const size_t n = std::min(last.size(), static_cast<size_t>(size - 1));
    std::copy_n(last.c_str(), n, text);
    text[n] = 0;
  }
  return QPX_OK;
}

// ---- Selection sets ----------------------------------------------------------------------------

int CVyAPIImpl::qpx_ssfree(const qpx_name set)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  return m_selectionSets.RemoveSS(set);
}

int CVyAPIImpl::qpx_sslength(const qpx_name set, int* length)
{
  ResetVCERRNO();
  // Zeroed before the checks, so a caller that ignores the return code sees an empty set rather
  // than an old count.
  if (length)
    *length = 0;
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  if (length)
    *length = found->Length();
  return QPX_OK;
}

// Does two jobs: with a null set it makes and registers a new one, and with a name it adds to the
// set already registered under it. The entity is optional in both cases.
int CVyAPIImpl::qpx_ssadd(const qpx_name entity, const qpx_name set, qpx_name result, int currentSpace)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  // The caller may pass one array as both set and result. Clearing it then would wipe the name
  // before it is looked up, so the shared case is left alone here and again where the name is
  // copied out.
  if (result && result != set)
    result[0] = result[1] = 0;
  // Only a null pointer asks for a new set. An array holding two zeros is a name that stands for
  // no set, and is refused.
  if (set && set[0] == 0 && set[1] == 0)
    return QPX_ERROR;
  OdDbObjectId id;
  if (entity) {
    if (entity[0] != 0) {
      setERRNO(kErrBadName);
      return QPX_ERROR;
    }
    GetObjectId(entity, id);
  }
  CVySelectionSetImplPrivate* target = nullptr;
  if (set) {
    target = m_selectionSets.GetSS(set);
    if (!target)
      return QPX_ERROR;
    if (result && result != set) {
      result[0] = set[0];
      result[1] = set[1];
    }
  } else {
    target = new (std::nothrow) CVySelectionSetImplPrivate(m_document, false, false);
    if (!target)
      return QPX_ERROR;
    target->SetDatabase(db);
    // Registration comes before the entity is examined. If the entity is then refused, the call
    // returns an error but the new, empty set stays registered and its name is already in result.
    m_selectionSets.AddSS(target);
    if (result)
      GetSSName(target, result);
  }
  // No entity is not an error: this is how a caller gets a new empty set, or has the name of an
  // existing one echoed.
  if (id.isNull())
    return QPX_OK;
  if (!VyEditedBlock::Reaches(id))
    return QPX_ERROR;
  try {
    OdDbEntityPtr object = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    if (object) {
      const OdDbObjectId edited = VyEditedBlock::Of(db);
      // The space to compare with is the block being edited, if there is one, and otherwise the
      // block of the active layout.
      const OdDbObjectId space = edited.isNull() ? db->getActiveLayoutBTRId() : edited;
      bool qualifies = object->ownerId() == space;
      // Attributes and polyline vertices are owned by their block reference or polyline, not by
      // the space itself. For these the owner's owner is compared, one step further up.
      if (!qualifies && (object->isKindOf(OdDbAttribute::desc()) || object->isKindOf(OdDbVertex::desc()))) {
        OdDbObjectPtr owner = object->ownerId().openObject();
        qualifies = owner && owner->ownerId() == space;
      }
      // The space matters only when currentSpace is nonzero. With zero, an entity from another
      // layout or block goes on to be added.
      if (!qualifies && currentSpace)
        return QPX_ERROR;
    } else if (currentSpace) {
      return QPX_ERROR;
    }
    target->Add(id);
    if (GetSelectReactor()->CallHook(id) != QPX_OK) {
      setERRNO(kErrHookRefused);
      return QPX_ERROR;
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_ssname(const qpx_name set, int index, qpx_name entity)
{
  ResetVCERRNO();
  if (entity)
    entity[0] = entity[1] = 0;
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  // Indexes count from zero. A set of three answers 0 to 2, and index 3 gives kErrIndex.
  if (index < 0 || index >= found->Length()) {
    setERRNO(kErrIndex);
    return QPX_ERROR;
  }
  const OdDbObjectId id = found->GetAt(index);
  if (id.isNull() || !entity)
    return QPX_ERROR;
  return GetEntityName(id, entity);
}

int CVyAPIImpl::qpx_ssdbnr(const qpx_name set, int* number)
{
  ResetVCERRNO();
  // Stays -1 on every failure. A real answer passes through a 16-bit unsigned cast and lies
  // between 0 and 65535, so the two cannot be confused.
  if (number)
    *number = -1;
  if (!GetVyDatabase())
    return QPX_ERROR;
  if (!set || (set[0] == 0 && set[1] == 0)) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found || !found->GetVyDocument())
    return QPX_ERROR;
  if (number)
    *number = static_cast<std::uint16_t>(found->GetVyDocument()->GetVyNumber());
  return QPX_OK;
}

int CVyAPIImpl::qpx_ssmemb(const qpx_name entity, const qpx_name set)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  OdDbObjectId id;
  if (GetObjectId(entity, id) != QPX_OK)
    return QPX_ERROR;
  // An entity that is not in the set gives the same return code and ERRNO as an unknown set, so a
  // caller cannot tell the two apart by these.
  if (found->IsMember(id))
    return QPX_OK;
  setERRNO(kErrBadName);
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_ssdel(const qpx_name entity, const qpx_name set)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  OdDbObjectId id;
  if (GetObjectId(entity, id) != QPX_OK)
    return QPX_ERROR;
  // Removing an entity that was not in the set is reported as an error, not passed over.
  if (found->Remove(id))
    return QPX_OK;
  setERRNO(kErrBadName);
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_ssdel_all(const qpx_name entity)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  int error = 0;
  // The registry reports its ERRNO value through the second argument, and zero means there is
  // nothing to set.
  const int result = m_selectionSets.RemoveFromAll(entity, &error);
  if (error)
    setERRNO(error);
  return result;
}

int CVyAPIImpl::qpx_xformss(const qpx_name set, const double matrix[4][4])
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  if (!matrix)
    return QPX_ERROR;
  OdGeMatrix3d transform;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      transform[r][c] = matrix[r][c];
  // Undo is started only after the name and matrix have been accepted, so a refused call does not
  // touch it.
  StartUndo();
  // The loop stops at the first entity that cannot be opened or transformed. Those before it in
  // the set have already been moved when the error is returned.
  for (const OdDbObjectId& id : found->GetIds()) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (!entity || entity->transformBy(transform) != eOk)
        return QPX_ERROR;
    } catch (const OdError&) {
      return QPX_ERROR;
    }
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_remove(const qpx_name set)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  for (const OdDbObjectId& id : found->GetIds()) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      // Ids that do not open as entities are passed over; they neither stop the loop nor get
      // erased.
      if (!OdDbEntity::cast(object))
        continue;
      if (object->erase(true) != eOk)
        return QPX_ERROR;
    } catch (const OdError&) {
      return QPX_ERROR;
    }
  }
  // Reached only when every erase succeeded. The set loses its members but stays registered, so
  // its name can still be used.
  found->Clear();
  // Erased this way, the entities cannot be brought back.
  db->clearUndo();
  return QPX_OK;
}

int CVyAPIImpl::qpxi_ssinc(const qpx_name set)
{
  m_selectionSets.ssinc(set);
  return QPX_OK;
}

int CVyAPIImpl::qpxi_clear_sset(int value)
{
  ClearSS(value);
  return QPX_OK;
}

// Hands out a separate, newly registered set holding the ids of the pick-first set, wrapped in a
// result buffer. The caller can add to or delete from that set by name. The grips answer is always
// null.
int CVyAPIImpl::qpx_ssgetfirstW(qpx_resbufW** grips, qpx_resbufW** picks)
{
  if (grips)
    *grips = nullptr;
  if (picks)
    *picks = nullptr;
  // The pick-first set comes from the active document here, whereas qpx_setpreselect writes to
  // that of m_document.
  CVyDocument* active = activeDocument();
  CVySelectionSetImplPrivate* pickfirst = mainSetOf(active);
  if (!pickfirst || pickfirst->IsEmpty())
    return QPX_REJECT;
  auto* copy = new (std::nothrow) CVySelectionSetImplPrivate(active, false, false);
  if (!copy)
    return QPX_NOMEM;
  copy->SetDatabase(pickfirst->GetDatabase());
  copy->SetIdArray(pickfirst->GetIds());
  // The buffer is allocated before the copy is registered. If that fails, the copy is known
  // nowhere else and can simply be deleted; after AddSS this function must not delete it any more.
  qpx_resbufW* node = qpx_newrbW(QPX_T_SELECTION_SET);
  if (!node) {
    delete copy;
    return QPX_NOMEM;
  }
  m_selectionSets.AddSS(copy);
  const int result = GetSSName(copy, node->value.name);
  if (picks)
    *picks = node;
  else
    qpx_relrbW(node);
  return result;
}

int CVyAPIImpl::qpx_ssgetfirstA(qpx_resbufA** grips, qpx_resbufA** picks)
{
  qpx_resbufW* wideGrips = nullptr;
  qpx_resbufW* widePicks = nullptr;
  // Locals are passed for both answers, so the wide buffers come back here even when the caller
  // wants neither, and both are released below after conversion.
  const int result = qpx_ssgetfirstW(&wideGrips, &widePicks);
  if (grips)
    *grips = wideGrips ? ConvertToA(wideGrips, 0) : nullptr;
  if (picks)
    *picks = widePicks ? ConvertToA(widePicks, 0) : nullptr;
  qpx_relrbW(wideGrips);
  qpx_relrbW(widePicks);
  return result;
}

int CVyAPIImpl::qpx_setpreselect(const qpx_name set)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* pickfirst = mainSetOf(m_document);
  if (!pickfirst)
    return QPX_ERROR;
  // A null pointer and a name of two zeros both mean "clear the pick-first set". A nonzero name
  // that is not registered is an error and leaves the current pick-first set as it was.
  const bool null = !set || (set[0] == 0 && set[1] == 0);
  // Only a set of this registry is read; any other name is refused.
  CVySelectionSetImplPrivate* found = null ? nullptr : m_selectionSets.GetSS(set);
  if (!null && !found) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  if (found)
    pickfirst->SetIdArray(found->GetIds());
  else
    pickfirst->Clear();
  // Sent after the set has been changed, so whoever reacts to it finds the new contents.
  qpxi_notify_short(12, 1);
  return QPX_OK;
}

// The second name is ignored; only the picks are set.
int CVyAPIImpl::qpx_sssetfirst(const qpx_name picks, const qpx_name) { return qpx_setpreselect(picks); }

// ---- Picks -------------------------------------------------------------------------------------

int CVyAPIImpl::qpx_entselW(const wchar_t* prompt, qpx_name entity, qpx_point point)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db || !m_document)
    return QPX_ERROR;
  // A null prompt and an empty one both fall back to the translated default text.
  OdString text = prompt && *prompt ? OdString(prompt)
                                    : OdString(QCoreApplication::translate("CQPXWrapper", "Specify entity")
                                                 .toStdWString()
                                                 .c_str());
  OdDbObjectId picked;
  OdGePoint3d at;
  int result;
  {
    // PICKAUTO controls automatic window selection. It is 0 only inside these braces: a drawing
    // that had 1 has it back before the result is examined, and also if the pick throws.
    ScopedIntVariable pickAuto(db, L"PICKAUTO", 0);
    result = CVyQuiescentUserIO(m_document).DoEntsel(text, picked, at);
  }
  if (result == QPX_OK) {
    // A pick can end with QPX_OK and still have no entity, which is reported as nothing picked.
    if (picked.isNull()) {
      setERRNO(kErrNothingPicked);
      return QPX_ERROR;
    }
    const OdGePoint3d ucs = CVyUnitsFormatter(db).PointToUCS(at);
    // The name is converted into a local first, so entity and point are written only once nothing
    // can fail any more.
    qpx_name name = {0, 0};
    const int converted = GetEntityName(picked, name);
    if (converted != QPX_OK)
      return converted;
    if (entity) {
      entity[0] = name[0];
      entity[1] = name[1];
    }
    if (point)
      writePoint(ucs, point);
    return QPX_OK;
  }
  if (result == QPX_CANCEL) {
    setERRNO(kErrNullAnswer);
    return QPX_CANCEL;
  }
  if (result == QPX_KEYWORD) {
    // A keyword answer counts only if there is text behind it for qpx_getinputW to fetch. Without
    // text it is treated as a null answer.
    CVyUserIO* io = m_document->GetVyUserIO();
    if (!io || io->GetUserInput().str().empty()) {
      setERRNO(kErrNullAnswer);
      return QPX_ERROR;
    }
    return QPX_KEYWORD;
  }
  // An ERRNO already set during the pick is more exact and is kept; the general value is used only
  // when there is none.
  if (picked.isNull() && db->getERRNO() == 0)
    setERRNO(kErrNothingPicked);
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_entselA(const char* prompt, qpx_name entity, qpx_point point)
{
  const std::wstring wide = VyWideFromNarrow(prompt);
  return qpx_entselW(wide.c_str(), entity, point);
}

int CVyAPIImpl::qpx_nentselpW(const wchar_t* prompt, qpx_name entity, qpx_point point, int pickFlag,
                              double matrix[4][4], qpx_resbufW** containers)
{
  return nestedPick(prompt, entity, point, pickFlag, matrix, containers, false);
}

// The last two arguments are accepted but not used: nothing is written through the marker pointer.
// The other difference from qpx_nentselpW is how nestedPick reports failures.
int CVyAPIImpl::qpx_nentselpexW(const wchar_t* prompt, qpx_name entity, qpx_point point, int pickFlag,
                                double matrix[4][4], qpx_resbufW** containers, unsigned int, std::int32_t*)
{
  return nestedPick(prompt, entity, point, pickFlag, matrix, containers, true);
}

int CVyAPIImpl::qpx_nentselpexA(const char* prompt, qpx_name entity, qpx_point point, int pickFlag,
                                double matrix[4][4], qpx_resbufA** containers, unsigned int flags,
                                std::int32_t* marker)
{
  if (containers)
    *containers = nullptr;
  const std::wstring wide = VyWideFromNarrow(prompt);
  qpx_resbufW* wideContainers = nullptr;
  const int result =
    qpx_nentselpexW(wide.c_str(), entity, point, pickFlag, matrix, &wideContainers, flags, marker);
  if (containers && wideContainers)
    *containers = ConvertToA(wideContainers, 0);
  qpx_relrbW(wideContainers);
  return result;
}

// Shared body of the nested picks. The entity under the pick is named, and the blocks it sits in
// come back as a transform and a list of containers. When extended is set, a pick that did not
// succeed returns its code at once, without ERRNO being set here.
int CVyAPIImpl::nestedPick(const wchar_t* prompt, qpx_name entity, qpx_point point, int pickFlag,
                           double matrix[4][4], qpx_resbufW** containers, bool extended)
{
  ResetVCERRNO();
  if (containers)
    *containers = nullptr;
  CVyDatabase* db = GetVyDatabase();
  if (!db || !m_document)
    return QPX_ERROR;
  // Identity is written up front, so a call that fails before the real transform is known leaves a
  // usable matrix.
  if (matrix)
    writeMatrix(OdGeMatrix3d::kIdentity, matrix);
  if (entity)
    entity[0] = entity[1] = 0;
  const OdString text = prompt && *prompt ? OdString(prompt)
                                          : OdString(QCoreApplication::translate("CQPXWrapper", "Specify entity: ")
                                                       .toStdWString()
                                                       .c_str());
  CVyUnitsFormatter units(db);
  OdGePoint3d at;
  if (point) {
    // The point is input as well as output. One NaN or infinite coordinate would spoil all three
    // in the UCS conversion, so it is refused before the user is asked.
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(point[i]))
        return QPX_ERROR;
    at = units.PointFromUCS(pointOf(point));
  }
  OdDbObjectId picked;
  OdGeMatrix3d transform;
  std::vector<OdDbObjectId> path;
  int result;
  {
    ScopedIntVariable pickAuto(db, L"PICKAUTO", 0);
    result = CVyQuiescentUserIO(m_document).DoNentsel(text, picked, at, pickFlag != 0, transform, path);
  }
  if (extended && result != QPX_OK)
    return result;
  if (extended && picked.isNull())
    return QPX_ERROR;
  if (result == QPX_KEYWORD) {
    CVyUserIO* io = m_document->GetVyUserIO();
    if (!io || io->GetUserInput().str().empty()) {
      setERRNO(kErrNullAnswer);
      return QPX_ERROR;
    }
    return QPX_KEYWORD;
  }
  if (result == QPX_CANCEL)
    return QPX_CANCEL;
  if (result != QPX_OK || picked.isNull()) {
    if (picked.isNull())
      setERRNO(kErrNothingPicked);
    return QPX_ERROR;
  }
  // Written before the entity is named, so a later failure can return an error with the point
  // already updated.
  if (point)
    writePoint(units.PointToUCS(at), point);
  // An old-style 2D polyline is named by its first vertex.
  OdDbObjectId named = picked;
  bool attribute = false;
  try {
    OdDbObjectPtr object = picked.openObject();
    attribute = object && object->isKindOf(OdDbAttribute::desc());
    // Vertices are objects of their own in this kind of polyline. One without vertices keeps its
    // own name, and if the object cannot be opened the picked id is used as it is.
    if (OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(object)) {
      OdDbObjectIteratorPtr vertices = polyline->vertexIterator();
      if (!vertices->done())
        named = vertices->objectId();
    }
  } catch (const OdError&) {
  }
  qpx_name name = {0, 0};
  result = GetEntityName(named, name);
  if (result != QPX_OK)
    return result;
  if (entity) {
    entity[0] = name[0];
    entity[1] = name[1];
  }
  if (matrix)
    writeMatrix(transform, matrix);
  // Innermost container first; an attribute's own reference is not among its containers.
  if (attribute && !path.empty())
    path.pop_back();
  qpx_resbufW* list = nullptr;
  // The path runs from the outermost block inwards, so it is walked backwards. For an entity in B,
  // itself inserted in A, the path is A, B and the list becomes B, A. For an attribute of B the
  // last step has been dropped and only A is listed.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    qpx_name container = {0, 0};
    const int converted = GetEntityName(*it, container);
    if (converted != QPX_OK) {
      // The part built so far is released, and containers keeps the null it was given at the
      // start.
      qpx_relrbW(list);
      return converted;
    }
    if (qpxi_resbuf_addW(list, QPX_T_ENTITY_NAME, container) != 0) {
      qpx_relrbW(list);
      return QPX_NOMEM;
    }
  }
  // An entity that lies in no block has an empty path, so the answer is a null list together with
  // QPX_OK.
  if (containers)
    *containers = list;
  else
    qpx_relrbW(list);
  return QPX_OK;
}

int CVyAPIImpl::qpx_nentselpA(const char* prompt, qpx_name entity, qpx_point point, int pickFlag,
                              double matrix[4][4], qpx_resbufA** containers)
{
  if (containers)
    *containers = nullptr;
  const std::wstring wide = VyWideFromNarrow(prompt);
  qpx_resbufW* wideContainers = nullptr;
  const int result = qpx_nentselpW(wide.c_str(), entity, point, pickFlag, matrix, &wideContainers);
  if (containers && wideContainers)
    *containers = ConvertToA(wideContainers, 0);
  qpx_relrbW(wideContainers);
  return result;
}

int CVyAPIImpl::qpx_nentselW(const wchar_t* prompt, qpx_name entity, qpx_point point, double matrix[4][4],
                             qpx_resbufW** containers)
{
  // Here the point is output only, so the caller's array may be uninitialized. Passing it on would
  // let nestedPick read it and perhaps refuse it, hence the zeroed local.
  qpx_point at = {0, 0, 0};
  const int result = qpx_nentselpW(prompt, entity, at, 0, matrix, containers);
  // Copied whatever the result: after a cancelled pick the caller gets 0,0,0.
  if (point)
    writePoint(pointOf(at), point);
  return result;
}

int CVyAPIImpl::qpx_nentselA(const char* prompt, qpx_name entity, qpx_point point, double matrix[4][4],
                             qpx_resbufA** containers)
{
  qpx_point at = {0, 0, 0};
  const int result = qpx_nentselpA(prompt, entity, at, 0, matrix, containers);
  if (point)
    writePoint(pointOf(at), point);
  return result;
}

int CVyAPIImpl::qpx_selcheck(const qpx_name entity)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  // The name is checked for its form before any lookup: the first half must be zero and the second
  // nonzero. For example {0, 0} is refused here with kErrBadName.
  if (!entity || entity[0] != 0 || entity[1] == 0) {
    setERRNO(kErrBadName);
    return QPX_ERROR;
  }
  OdDbObjectId id;
  if (GetObjectId(entity, id) != QPX_OK || id.isNull())
    return QPX_ERROR;
  try {
    // A name that resolves is not enough, as it may belong to an object that is no entity. That
    // case and a failed open both fall through to kErrBadName.
    if (OdDbEntity::cast(id.openObject()))
      return QPX_OK;
  } catch (const OdError&) {
  }
  setERRNO(kErrBadName);
  return QPX_ERROR;
}
