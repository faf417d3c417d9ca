/*
 * Answers a command's requests for selections, picks and typed values on behalf of one document,
 * and turns each outcome into an integer result code. Selections without dialogue are computed
 * straight on the selection set; interactive ones go first to the document's own input engine and,
 * when that returns 0, to the OdEdUserIO of its command context. Calls on that OdEdUserIO that
 * wait for the user run through ask(), which turns its exceptions into codes. Nested picks start
 * from an ordinary pick or a point and then descend through block references.
 */
#include "cvyquiescentuserio.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbCurve.h"
#include "DbEntity.h"
#include <algorithm>
#include <cmath>
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "cvyapi.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"

namespace
{
// Zero is not among these codes, which lets the calls into the document's engine use 0 for "not
// handled here, ask elsewhere".
constexpr int kNormal = 5100;
constexpr int kNone = 5000;
constexpr int kError = -5001;
constexpr int kCancel = -5002;
constexpr int kKeyword = -5005;

// Takes its argument by value, so the caller's string keeps its case.
OdString upper(OdString text)
{
  text.makeUpper();
  return text;
}

// The blocks whose entities "X" offers: model space and every paper space.
std::vector<OdDbObjectId> layoutBlocks(OdDbDatabase* db)
{
  std::vector<OdDbObjectId> blocks;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  // Without a block table the list stays empty, and a selection over it ends as kNone rather than
  // as an error.
  if (table.isNull())
    return blocks;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
    if (!block.isNull() && block->isLayout())
      blocks.push_back(it->getRecordId());
  }
  return blocks;
}
} // namespace

// The document may be null; the methods that use it test for that and report kError.
CVyQuiescentUserIO::CVyQuiescentUserIO(CVyDocument* document) : m_document(document) {}

namespace
{
// The prompt as a command's question reaches the engine: encoded, on a line of its own.
CVyString enginePrompt(const OdString& prompt)
{
  // "Select" becomes a newline followed by "Select", a prompt already starting with a newline is
  // left alone, and an empty one stays empty. The emptiness test has to come first, since front()
  // needs a character.
  CVyString text = CVyString(prompt).EncodeHTML();
  if (!text.isEmpty() && text.str().front() != L'\n')
    text = CVyString(L"\n") + text;
  return text;
}

// An interactive selection by the document's engine into the request's set, its filter the
// set's own; 0 when the document's input selects none itself.
int selectInto(CVyUserIO& own, CVySelectionSetImplPrivate& set, int keywordMask, const OdString& selectPrompt,
               const OdString& removePrompt, bool single, int removalFlags)
{
  // Copied before the engine runs, because the copy is both passed to the engine and put back on
  // the set afterwards.
  const CVySelectionSetImplPrivate::Filter filter = set.GetFilter();
  std::vector<OdGePoint3d> none;
  const int code = own.SelectInto(set, 1, keywordMask ? keywordMask : 0x7F1FF, enginePrompt(selectPrompt),
                                  removePrompt.isEmpty() ? CVyString() : enginePrompt(removePrompt),
                                  filter ? &filter : nullptr, none, single, removalFlags);
  if (code == 0)
    return 0;
  // The engine's selection ends with the set's own filter back; the request's stays for the
  // caller to take off.
  set.SetFilter(filter);
  // An engine answer of "nothing" becomes kNormal here, so that DoSSGet decides by whether the set
  // is empty.
  return code == kNone ? kNormal : code;
}
} // namespace

OdEdUserIO* CVyQuiescentUserIO::UserIO() const
{
  // Looked up on each call instead of being kept, so a changed command context is picked up; null
  // when there is no document or no context.
  CVyCommandContext* context = m_document ? m_document->GetCommandContext() : nullptr;
  return context ? context->userIO() : nullptr;
}

// Runs one question and maps its outcome to a code. Callers assign their output inside the
// callable, so when the input call throws, the output keeps the value it had.
template <class Ask>
int CVyQuiescentUserIO::ask(Ask&& ask)
{
  OdEdUserIO* io = UserIO();
  if (!io)
    return kError;
  // Handlers are tried in order, so the general OdError must stay last or it would swallow the
  // specific outcomes derived from it.
  try {
    return ask(io);
  } catch (const OdEdCancel&) {
    return kCancel;
  } catch (const OdEdKeyword&) {
    return kKeyword;
  } catch (const OdEdEmptyInput&) {
    return kNone;
  } catch (const OdError&) {
    return kError;
  }
}

// Fills the set by the mode string. Settings go on first, one branch selects, and all branches
// then meet at the common clean-up, so a new mode should set result instead of returning early.
int CVyQuiescentUserIO::DoSSGet(const OdString& modeText, CVySelectionSetImplPrivate& set, int keywordMask,
                                const OdString& selectPrompt, const OdString& removePrompt, const qpx_resbufW* filter,
                                const std::vector<OdGePoint3d>& points, bool single, int removalFlags,
                                std::vector<CVyTracker*>*)
{
  CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!db)
    return kError;
  // Saved before Clear(), because mode "P" selects from what the set held on entry.
  const std::vector<OdDbObjectId> previous = set.Save();
  CVyAPI* api = m_document->GetVyAPI();
  set.Clear();
  set.SetDatabase(db);
  set.SetRemoveFlags(removalFlags);
  // Every candidate goes through the API's filter, as the request's filter list says.
  set.SetFilter([api, filter](const OdDbEntity* entity) {
    if (!filter || !api)
      return true;
    // An entity is refused when no name can be had for it, since the filter check works on names.
    // With no filter list every entity passes.
    qpx_name name = {0, 0};
    if (CVyAPI::GetEntityName(entity->objectId(), name) != 5100)
      return false;
    return api->CheckFilter(name, filter);
  });
  // Upper-casing makes "wp" and "WP" the same mode. A string matching no named mode, such as ":S"
  // or the empty one, falls through to the interactive branches.
  const OdString mode = upper(modeText);
  // The engine branch assigns result inside its own condition: a nonzero code ends the chain
  // there, while 0 moves on to the last branch, which overwrites it.
  int result = kNormal;
  if (mode == L"X") {
    for (const OdDbObjectId& block : layoutBlocks(db)) {
      // SelectAll() works on the space set here, so the space is switched for each layout and
      // reset once the selection is over.
      set.SetSpaceId(block);
      set.SelectAll();
    }
  } else if (mode == L"A") {
    set.SelectAll();
  } else if (mode == L"L") {
    set.SelectLast();
  } else if (mode == L"P") {
    set.SelectPrevious(previous);
  } else if (mode == L"W" || mode == L"C") {
    // Both corners are needed; with fewer than two points the request fails and the set is emptied
    // below.
    if (points.size() < 2)
      result = kError;
    else if (mode == L"W")
      set.SelectWindow(points[0], points[1]);
    else
      set.SelectCrossing(points[0], points[1]);
  } else if (mode == L"WP") {
    set.SelectWindowPolygon(points);
  } else if (mode == L"CP") {
    set.SelectCrossingPolygon(points);
  } else if (mode == L"F") {
    set.SelectFence(points);
  } else if (mode == L"#POINT") {
    if (points.empty())
      result = kError;
    else
      set.SelectByPoint(points[0], 1.0);
  } else if (mode == L"I") {
    OdEdUserIO* io = UserIO();
    OdDbSelectionSetPtr pickfirst = io ? io->pickfirst() : OdDbSelectionSetPtr();
    // No input or no pickfirst set is not an error: nothing is added and the request ends as
    // kNone.
    if (!pickfirst.isNull()) {
      const OdDbObjectIdArray ids = pickfirst->objectIdArray();
      set.SelectPrevious(std::vector<OdDbObjectId>(ids.begin(), ids.end()));
    }
  } else if (CVyUserIO* own = m_document->GetVyUserIO();
             own && (result = selectInto(*own, set, keywordMask, selectPrompt, removePrompt, single,
                                         removalFlags)) != 0) {
    // The document's own engine filled the set itself, with the set's settings and keywords.
  } else {
    // Asked on the document's input; what the user picks passes the same checks.
    result = ask([&](OdEdUserIO* io) {
      OdDbSelectionSetPtr picked =
        io->select(selectPrompt.isEmpty() ? OdString(L"Select objects: ") : selectPrompt, single ? 1 : 0);
      // A null selection still counts as a normal answer; the emptiness check at the end turns it
      // into kNone.
      if (!picked.isNull()) {
        const OdDbObjectIdArray ids = picked->objectIdArray();
        set.SelectPrevious(std::vector<OdDbObjectId>(ids.begin(), ids.end()));
      }
      return kNormal;
    });
  }
  // The filter holds the caller's filter list by pointer, so it must come off before returning or
  // later selections on this set would use a list that may be gone.
  set.SetFilter(CVySelectionSetImplPrivate::Filter());
  set.SetSpaceId(OdDbObjectId());
  // A failed or cancelled request never leaves a partial selection behind.
  if (result != kNormal) {
    set.Clear();
    return result;
  }
  return set.IsEmpty() ? kNone : kNormal;
}

// Translates the numeric mode into the mode string of the other overload, which does the work.
int CVyQuiescentUserIO::DoSSGet(int mode, CVySelectionSetImplPrivate& set, int keywordMask,
                                const OdString& selectPrompt, const OdString& removePrompt,
                                const qpx_resbufW* filter, const std::vector<OdGePoint3d>& points, bool single,
                                int removalFlags, std::vector<CVyTracker*>* trackers)
{
  const bool underPickBox = (mode & 1024) != 0;
  OdString code;
  // The pick box flag is masked out so the cases see the plain mode: 1024 + 9 is handled as 9, a
  // window.
  switch (mode & ~1024) {
  case 2: code = L"I"; break;
  case 3: code = L"C"; break;
  case 5: code = L"CP"; break;
  case 6: code = L"F"; break;
  case 7: code = L"L"; break;
  case 8: code = L"P"; break;
  case 9: code = L"W"; break;
  case 10: code = L"WP"; break;
  case 11: code = L"X"; break;
  case 12:
    // A box dragged to the right is a window, to the left a crossing.
    code = points.size() >= 2 && points[1].x < points[0].x ? L"C" : L"W";
    break;
  case 14: code = L"#POINT"; break;
  default:
    // Asked; with the pick box flag and a point the point is the pick.
    code = underPickBox && !points.empty() ? OdString(L"#POINT") : OdString(L":S");
    if (!single && !underPickBox)
      code = OdString();
    break;
  }
  return DoSSGet(code, set, keywordMask, selectPrompt, removePrompt, filter, points, single, removalFlags, trackers);
}

// Tries the document's engine first and the command context's input second. A normal code without
// an entity is reported as kNone, so callers can rely on an entity after kNormal.
int CVyQuiescentUserIO::DoEntsel(const OdString& prompt, OdDbObjectId& entity, OdGePoint3d& point)
{
  // The document's own input engine picks one entity at one point, scripts answering as users do.
  if (CVyUserIO* own = m_document ? m_document->GetVyUserIO() : nullptr) {
    const int code =
      own->PickEntity(CVyString(prompt.isEmpty() ? OdString(L"Select object: ") : prompt), entity, point);
    if (code != 0)
      return code == kNormal && entity.isNull() ? kNone : code;
  }
  return ask([&](OdEdUserIO* io) {
    OdGePoint3dArray picks;
    OdDbSelectionSetPtr picked = io->select(prompt.isEmpty() ? OdString(L"Select object: ") : prompt, 1, nullptr,
                                            OdString::kEmpty, nullptr, &picks);
    // Tested before taking element 0; entity and point stay as they were when nothing was picked.
    if (picked.isNull() || picked->numEntities() == 0)
      return kNone;
    entity = picked->objectIdArray()[0];
    // The input may return an entity without a pick point, in which case the origin stands in.
    point = picks.empty() ? OdGePoint3d::kOrigin : picks[0];
    return kNormal;
  });
}

// This form returns the entity as picked and does not descend into block references; the longer
// overload does.
int CVyQuiescentUserIO::DoNentsel(const OdString& prompt, OdDbObjectId& entity, OdGePoint3d& point)
{
  return DoEntsel(prompt, entity, point);
}

namespace
{
// How far an entity lies from a point in the XY plane: along a curve, else from its extents.
double distanceTo(const OdDbEntity* entity, const OdGePoint3d& point)
{
  // Z is dropped on both sides, so height differences do not affect which entity counts as
  // nearest.
  OdGePoint3d flat(point.x, point.y, 0.0);
  if (const OdDbCurve* curve = OdDbCurve::cast(entity).get()) {
    OdGePoint3d closest;
    if (curve->getClosestPointTo(point, closest) == eOk)
      return OdGePoint3d(closest.x, closest.y, 0.0).distanceTo(flat);
  }
  OdGeExtents3d extents;
  // 1e300 equals the starting best in NestedPath, where the comparison is strict, so an entity
  // without extents is never chosen.
  if (entity->getGeomExtents(extents) != eOk)
    return 1e300;
  // Each term is zero while the point is within the box on that axis. For a box from x = 0 to 10
  // and a point at x = 13, the largest of -13, 0 and 3 is 3; a point inside the box has distance
  // 0.
  const double dx = std::max({extents.minPoint().x - point.x, 0.0, point.x - extents.maxPoint().x});
  const double dy = std::max({extents.minPoint().y - point.y, 0.0, point.y - extents.maxPoint().y});
  return std::sqrt(dx * dx + dy * dy);
}
} // namespace

// With usePoint the point is input and nobody is asked; otherwise DoEntsel fills it in. Outputs
// are reset first, so an early return leaves no stale path.
int CVyQuiescentUserIO::DoNentsel(const OdString& prompt, OdDbObjectId& entity, OdGePoint3d& point, bool usePoint,
                                  OdGeMatrix3d& transform, std::vector<OdDbObjectId>& containers)
{
  transform = OdGeMatrix3d::kIdentity;
  containers.clear();
  entity = OdDbObjectId();
  CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!db)
    return kError;
  int result = kNormal;
  if (usePoint) {
    CVySelectionSetImplPrivate set(m_document, false, false);
    set.SetDatabase(db);
    set.SetSpaceId(db->getActiveLayoutBTRId());
    // The pick box of the drawing's PICKBOX in drawing units is beyond this stand-in; a point
    // names what lies within a unit of it.
    set.SelectByPoint(point, 1.0);
    if (set.IsEmpty())
      return kNone;
    entity = set.GetAt(0);
  } else {
    result = DoEntsel(prompt, entity, point);
    if (result != kNormal)
      return result;
  }
  // Into the references, as deep as they go.
  return NestedPath(entity, point, transform, containers) ? kNormal : kError;
}

// Replaces entity by the innermost one near the point, collecting the references passed through,
// outermost first, and their combined transform. An entity that is no block reference comes back
// unchanged.
bool CVyQuiescentUserIO::NestedPath(OdDbObjectId& entity, const OdGePoint3d& point, OdGeMatrix3d& transform,
                                    std::vector<OdDbObjectId>& containers)
{
  // Each step takes the nearest entity of the block.
  try {
    // The bound ends the descent even if references form a cycle.
    for (int depth = 0; depth < 64; ++depth) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity.openObject());
      if (reference.isNull())
        break;
      // Maps this block's coordinates to those of the outermost space, so its inverse brings the
      // point inwards. If the combined transform is a shift by (100, 0), the point (103, 2)
      // becomes (3, 2) in the block.
      const OdGeMatrix3d inner = transform * reference->blockTransform();
      const OdGePoint3d local = inner.inverse() * point;
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
      if (block.isNull())
        break;
      OdDbObjectId nearest;
      double best = 1e300;
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr candidate = it->entity();
        if (candidate.isNull() || candidate->isKindOf(OdDbAttributeDefinition::desc()))
          continue;
        const double d = distanceTo(candidate.get(), local);
        // On equal distances the entity met first wins.
        if (d < best) {
          best = d;
          nearest = it->objectId();
        }
      }
      // Checked before the outputs change, so a block with nothing to pick leaves the reference
      // itself as the result.
      if (nearest.isNull())
        break;
      containers.push_back(entity);
      transform = inner;
      entity = nearest;
    }
  } catch (const OdError&) {
    // Steps already taken remain in the outputs, so callers must go by the result before using
    // them.
    return false;
  }
  return true;
}

int CVyQuiescentUserIO::GetPoint(const OdString& prompt, const OdGePoint3d* base, OdGePoint3d& point)
{
  return ask([&](OdEdUserIO* io) {
    // The flag makes an empty answer throw, which ask() reports as kNone; without it, kNone could
    // not be told from a given value. The other numeric questions do the same.
    point = io->getPoint(prompt, OdEd::kInpThrowEmpty, base);
    return kNormal;
  });
}

int CVyQuiescentUserIO::GetDist(const OdString& prompt, const OdGePoint3d*, double& distance)
{
  return ask([&](OdEdUserIO* io) {
    distance = io->getDist(prompt, OdEd::kInpThrowEmpty);
    return kNormal;
  });
}

int CVyQuiescentUserIO::GetAngle(const OdString& prompt, const OdGePoint3d*, double& angle)
{
  return ask([&](OdEdUserIO* io) {
    angle = io->getAngle(prompt, OdEd::kInpThrowEmpty);
    return kNormal;
  });
}

int CVyQuiescentUserIO::GetOrient(const OdString& prompt, const OdGePoint3d* base, double& angle)
{
  return GetAngle(prompt, base, angle);
}

int CVyQuiescentUserIO::GetInt(const OdString& prompt, int& value)
{
  return ask([&](OdEdUserIO* io) {
    value = io->getInt(prompt, OdEd::kInpThrowEmpty);
    return kNormal;
  });
}

int CVyQuiescentUserIO::GetDouble(const OdString& prompt, double& value)
{
  return ask([&](OdEdUserIO* io) {
    value = io->getReal(prompt, OdEd::kInpThrowEmpty);
    return kNormal;
  });
}

int CVyQuiescentUserIO::GetKeyword(const OdString& prompt, const OdString& keywords, OdString& keyword)
{
  return ask([&](OdEdUserIO* io) {
    const int index = io->getKeyword(prompt, keywords);
    // A negative index names no word in the list, so it counts as no choice.
    if (index < 0)
      return kNone;
    // The keyword list is blank-separated; the chosen one is the index-th.
    int at = 0;
    OdString word;
    // Runs one step past the end, where a made-up blank closes the last word. For "Yes No" and
    // index 1, the blank at 3 closes word 0 and the end at 6 closes word 1, "No".
    for (int i = 0, n = keywords.getLength(); i <= n; ++i) {
      const wchar_t c = i < n ? keywords.getAt(i) : L' ';
      if (c == L' ') {
        // The empty test comes first, so repeated blanks do not advance the word count.
        if (!word.isEmpty() && at++ == index) {
          keyword = word;
          return kNormal;
        }
        // On OdString, empty() clears the text; it is not a test.
        word.empty();
      } else {
        word += c;
      }
    }
    return kError;
  });
}

int CVyQuiescentUserIO::GetString(const OdString& prompt, bool blanks, OdString& value)
{
  return ask([&](OdEdUserIO* io) {
    // No flag for throwing on empty input is passed here, unlike in the numeric questions.
    value = io->getString(prompt, blanks ? 1 : 0);
    return kNormal;
  });
}
