/*
 * Carries out the modifiers of a point request: coordinate filters, an offset from a base point, a
 * midpoint, tracking and one-time object snaps. A modifier pushes its state on s_Stack, asks for
 * points through nested, which enters the point request again, and works its answer out from them.
 * The stack is shared by all instances, so a modifier started inside a nested request can see the
 * one around it and refuse to run or change it. ModifierScope takes the state off again, and
 * OsmodeKeeper restores the snap setting.
 */
#include "userinput/cvygetpointmodifier.h"

#include <QCoreApplication>

#include <cmath>

#include "cvycustomosnapmanager.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyexpressionparser.h"
#include "cvyinputcontext.h"
#include "cvyunitsformatter.h"
#include "cvyview.h"
#include "userinput/cvyextendedintersectiontracker.h"
#include "userinput/cvyuserioimpl.h"

// The innermost modifier is at the back; the queries below look at that one alone.
std::deque<CVyGetPointModifier::state> CVyGetPointModifier::s_Stack;

namespace
{
CVyString tr(const char* text) { return CVyString(QCoreApplication::translate("CVyGetPointModifier", text)); }

const CVyString lf(L"\n");

struct SnapName
{
  // Matched by its beginning in GetOsnapMode, leading underscore included.
  const wchar_t* global;
  int mode;
  const char* display;
};

// The mode numbers are compared literally in this code and by the intersection tracker, and
// SnapBit derives the setting's bit from them, so they cannot be renumbered here alone.
const SnapName kSnaps[] = {
  {L"_NONe", 0, "None"},
  {L"_ENDpoint", 1, "End point"},
  {L"_MIDpoint", 2, "Midpoint"},
  {L"_CENter", 3, "Center point"},
  {L"_NODe", 4, "Node"},
  {L"_QUAdrant", 5, "Quadrant point"},
  {L"_INTersection", 6, "Intersection"},
  {L"_INSert", 7, "Insert"},
  {L"_PERpend", 8, "Perpendicular"},
  {L"_TANgent", 9, "Tangent"},
  {L"_NEArest", 10, "Nearest"},
  {L"_GCENter", 11, "Geometric Center"},
  {L"_APPint", 12, "Virtual intersection"},
  {L"_EXTension", 13, "Extension"},
  {L"_PARallel", 14, "Parallel"},
};

CVyDatabase* databaseOf(CVyUserIOImpl* io)
{
  CVyDocument* document = io ? io->GetVyDocumentImpl() : nullptr;
  return document ? document->GetVyDatabase() : nullptr;
}

// Tracking runs along the drawing axis through the tracking point that the cursor is nearest.
OdGeVector3d trackingAxis(const OdGePoint3d& from, const OdGePoint3d& toward)
{
  // The larger of the x and y distances decides, with a tie going to x, and z plays no part. From
  // (0, 0) toward (-5, 3) the axis is (-1, 0, 0); toward (2, -7) it is (0, -1, 0). Equal points
  // give +X.
  const OdGeVector3d d = toward - from;
  if (std::fabs(d.x) >= std::fabs(d.y))
    return OdGeVector3d(d.x < 0 ? -1.0 : 1.0, 0.0, 0.0);
  return OdGeVector3d(0.0, d.y < 0 ? -1.0 : 1.0, 0.0);
}

// Ends the modifier on every way out, a nested request's error included.
struct ModifierScope
{
  CVyGetPointModifier* modifier;
  bool ended = false;
  // May be called early and again by the destructor; the flag stops a second pop, which would
  // remove the state of the modifier around this one.
  void end()
  {
    if (!ended)
      modifier->EndModifier();
    ended = true;
  }
  ~ModifierScope() { end(); }
};

// Puts the snap setting back when the snap ends, whatever happens.
struct OsmodeKeeper
{
  CVyUserIOImpl* io;
  OdUInt16 saved;
  // The old setting is read in the initialiser list, before the body overwrites it.
  OsmodeKeeper(CVyUserIOImpl* engine, int bits) : io(engine), saved(engine->GetCurrentOSMODE())
  {
    io->SetCurrentOSMODE(static_cast<OdUInt16>(bits));
  }
  ~OsmodeKeeper() { io->SetCurrentOSMODE(saved); }
};
} // namespace

// Without a list of trackers the object's own m_noTrackers is used, so m_trackers is never null.
CVyGetPointModifier::CVyGetPointModifier(CVyUserIOImpl* io, CVyTracker* tracker,
                                         std::vector<CVyTracker*>* trackers)
  : m_io(io), m_tracker(tracker), m_trackers(trackers ? trackers : &m_noTrackers)
{}

int CVyGetPointModifier::nested(const CVyString& prompt, OdGePoint3d& point, CVyTracker* tracker)
{
  // The request can start further modifiers before it returns; each of them removes its own state,
  // so the caller's state is at the back again afterwards.
  return m_io->GetPointInternal(false, prompt, nullptr, point, tracker, nullptr, m_trackers);
}

void CVyGetPointModifier::BeginModifier(InputModifierType, int kind, int axes, int snapMode)
{
  s_Stack.push_back({kind, axes, snapMode});
}

void CVyGetPointModifier::EndModifier()
{
  // The state goes first, then the snap result is settled for the request around this one: a snap
  // found in the nested request is set again with its mode and entities, otherwise the snap point
  // is cleared. This also happens when the modifier was cancelled or failed.
  if (!s_Stack.empty())
    s_Stack.pop_back();
  OdGePoint3d point;
  int mode = -1;
  std::vector<OdDbObjectId> paths;
  if (m_io->GetOsnapPoint(point, &mode, &paths)) {
    // A snapped pick is no selection: the request it answers prints no "found" counts.
    if (mode > 0)
      m_io->SetPrintSelectResults(false);
    m_io->SetOsnapPoint(mode, point, paths);
  } else
    m_io->ClearOsnapPoint();
}

const CVyGetPointModifier::state* CVyGetPointModifier::GetType()
{
  return s_Stack.empty() ? nullptr : &s_Stack.back();
}

// Gives the axes of the innermost modifier, not its snap mode; 0 stands for no axes or no
// modifier.
int CVyGetPointModifier::GetMode() { return s_Stack.empty() ? 0 : s_Stack.back().axes; }

bool CVyGetPointModifier::TakesCoordinate()
{
  // True while a filter waits for its last coordinate, the one case where DoGetPoint reads a bare
  // number as that coordinate.
  return !s_Stack.empty() && s_Stack.back().kind == kPointFilter && s_Stack.back().oneAxisLeft;
}

// ---- Point filters ----

int CVyGetPointModifier::DoGetPoint(InputModifierType type, int axes, OdGePoint3d& point)
{
  if (const state* inner = GetType())
    if (inner->kind == kPointFilter) {
      // A filter typed inside a filter switches the running one to the new axes.
      s_Stack.back().axes = axes;
      return CVyUserIOImpl::kNormal;
    }
  auto initget = m_io->InitgetCurrent(0);
  BeginModifier(type, kPointFilter, axes, -1);
  ModifierScope scope{this};
  // Coordinates are gathered in point until none is missing. With an XY filter, a pick at (1, 2,
  // 9) fills x and y, the next prompt is "(need Z)", and typing 5 completes (1, 2, 5).
  int missing = kX | kY | kZ;
  bool first = true;
  CVyDatabase* database = databaseOf(m_io);
  const CVyUnitsFormatter units(database);
  int code = CVyUserIOImpl::kNormal;
  for (;;) {
    const int current = GetMode();
    CVyString prompt;
    if (first || missing == (kX | kY | kZ)) {
      prompt = lf + tr("of ");
    } else {
      QString letters;
      if (missing & kX)
        letters += QLatin1Char('X');
      if (missing & kY)
        letters += QLatin1Char('Y');
      if (missing & kZ)
        letters += QLatin1Char('Z');
      prompt = CVyString(QCoreApplication::translate("CVyGetPointModifier", "(need %1) ").arg(letters));
    }
    const int left = ((missing & kX) ? 1 : 0) + ((missing & kY) ? 1 : 0) + ((missing & kZ) ? 1 : 0);
    // Set before the request, because TakesCoordinate is asked while the input is being read.
    s_Stack.back().oneAxisLeft = !first && left == 1;
    OdGePoint3d picked;
    code = nested(prompt, picked, m_tracker);
    if (code != CVyUserIOImpl::kNormal)
      break;
    // A filter typed at this prompt has changed the axes in the shared state. The pick is dropped
    // and the question asked anew, with coordinates already filled kept: after X is taken,
    // switching to Y at "(need YZ)" takes y next and leaves Z.
    if (GetMode() != current) {
      first = true;
      continue;
    }
    // The first pick gives the axes of the filter, the next one everything still missing. Axes of
    // 0 take nothing, and the following pick then supplies all three.
    const int take = first ? current : missing;
    if (take) {
      // Axes are those of the user coordinate system, so both points are converted to it before
      // coordinates are mixed, and the result is converted back.
      OdGePoint3d out = units.PointToUCS(point);
      OdGePoint3d pick = units.PointToUCS(picked);
      bool single = false;
      if (!first) {
        const int n = ((missing & kX) ? 1 : 0) + ((missing & kY) ? 1 : 0) + ((missing & kZ) ? 1 : 0);
        single = n == 1;
      }
      double typed = 0.0;
      // The number is put on all three axes, as just the one still missing is copied below. Text
      // that does not read as a number leaves the pick as it is.
      if (single && !m_io->GetUserInput().isEmpty() &&
          units.StringToReal(typed, m_io->GetUserInput()) == CVyUserIOImpl::kNormal)
        pick = OdGePoint3d(typed, typed, typed);
      if (take & kX)
        out.x = pick.x;
      if (take & kY)
        out.y = pick.y;
      if (take & kZ)
        out.z = pick.z;
      missing &= ~take;
      point = units.PointFromUCS(out);
    }
    if (!missing)
      break;
    first = false;
  }
  scope.end();
  return code;
}

// ---- FROM, MTP ----

int CVyGetPointModifier::DoFrom(OdGePoint3d& point)
{
  auto initget = m_io->InitgetCurrent(0);
  BeginModifier(0, kFrom, 0, -1);
  ModifierScope scope{this};
  // On a cancelled request the caller finds the origin here, together with the code that tells
  // why.
  point = OdGePoint3d::kOrigin;
  OdGePoint3d base;
  int code = nested(lf + tr("Base point"), base, m_tracker);
  if (code == CVyUserIOImpl::kNormal) {
    // Relative coordinates typed next refer to the base point; it stays the last point.
    if (CVyDatabase* database = databaseOf(m_io))
      database->setLASTPOINTImpl(base);
    // Having no base point differs from having one at the origin; the flag keeps the two apart, so
    // that null is put back where there was none.
    const bool hadBase = m_io->GetBasePoint() != nullptr;
    const OdGePoint3d earlier = hadBase ? *m_io->GetBasePoint() : OdGePoint3d::kOrigin;
    m_io->SetBasePoint(&base);
    code = nested(tr("(Offset)"), point, m_tracker);
    m_io->SetBasePoint(hadBase ? &earlier : nullptr);
  }
  scope.end();
  return code;
}

int CVyGetPointModifier::DoMTP(OdGePoint3d& point)
{
  auto initget = m_io->InitgetCurrent(128);
  BeginModifier(0, kMidpoint, 0, -1);
  ModifierScope scope{this};
  point = OdGePoint3d::kOrigin;
  OdGePoint3d a, b;
  int code = nested(lf + tr("First point of mid"), a, m_tracker);
  if (code == CVyUserIOImpl::kNormal)
    code = nested(lf + tr("Second point of mid"), b, m_tracker);
  // The points (0, 0, 0) and (10, 4, 2) give (5, 2, 1). If either request fails, point stays at
  // the origin.
  if (code == CVyUserIOImpl::kNormal)
    point = OdGePoint3d((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
  scope.end();
  return code;
}

// ---- Tracking ----

int CVyGetPointModifier::DoTrack(OdGePoint3d& point)
{
  auto initget = m_io->InitgetCurrent(128);
  BeginModifier(0, kTrack, 0, -1);
  ModifierScope scope{this};
  m_io->EnableOtrackCalculation(false);
  OdGePoint3d p;
  // p is the running position; each answer below moves it along one axis, and point is written
  // when tracking ends with ENTER.
  int code = nested(lf + tr("First temporary point"), p, nullptr);
  const CVyString prompt = lf + tr("Next point (Press ENTER to end inferencing) ");
  CVyDatabase* database = databaseOf(m_io);
  const CVyUnitsFormatter units(database);
  while (code == CVyUserIOImpl::kNormal) {
    OdGePoint3d picked;
    const int answer = nested(prompt, picked, m_tracker);
    if (answer == CVyUserIOImpl::kNormal) {
      // The pick is projected on the nearer axis: from (0, 0), a pick at (8, 3) moves p to (8, 0).
      // The smaller offset is lost and z stays that of p.
      const OdGeVector3d axis = trackingAxis(p, picked);
      p = p + axis * (picked - p).dotProduct(axis);
      continue;
    }
    if (answer == CVyUserIOImpl::kKeyword) {
      const CVyString text = m_io->GetUserInput();
      // Empty text is ENTER: code is still kNormal at this point, so the position reached is
      // returned as the answer.
      if (text.isEmpty()) {
        point = p;
        break;
      }
      double distance = 0.0;
      // A typed number is a distance toward the cursor. At (8, 0) with the cursor at (9, 6), 5
      // moves p to (8, 5), and -5 moves it the other way. Other text changes nothing and the
      // prompt is repeated.
      if (units.StringToReal(distance, text) == CVyUserIOImpl::kNormal) {
        OdGePoint3d cursor = p;
        m_io->GetPrimaryPoint(cursor);
        p = p + trackingAxis(p, cursor) * distance;
      }
      continue;
    }
    // Any other code, such as a cancel, ends the loop and is passed on with point untouched.
    code = answer;
  }
  scope.end();
  return code;
}

int CVyGetPointModifier::DoTempTrackPoint(InputModifierType type, OdGePoint3d& point)
{
  // A temporary point cannot be asked for directly inside the prompt for another one.
  if (const state* inner = GetType())
    if (inner->kind == kTempTrackPoint)
      return CVyUserIOImpl::kRejected;
  auto initget = m_io->InitgetCurrent(128);
  BeginModifier(type, kTempTrackPoint, 0, -1);
  ModifierScope scope{this};
  point = OdGePoint3d::kOrigin;
  OdGePoint3d picked;
  const int code = nested(lf + tr("Specify temporary point") + L": ", picked, m_tracker);
  // Ended before the tracking point is added, so that this happens with the modifier off the stack
  // and the snap result settled.
  scope.end();
  if (code != CVyUserIOImpl::kNormal)
    return code;
  m_io->AddOtrackBasePoint(picked, true);
  point = picked;
  // Not kNormal, although a point was picked: it serves as a base for tracking and does not answer
  // the request.
  return CVyUserIOImpl::kNone;
}

// ---- Object snaps ----

int CVyGetPointModifier::SnapBit(int mode)
{
  // Mode n has bit n - 1: 1 gives 1, 6 gives 32, 12 gives 2048 and 16 gives 32768. Mode 0 gives 0,
  // which switches the running snaps off for the request.
  if (mode <= 0)
    return 0;
  return (1 << (mode - 1)) & 0xFFFF;
}

int CVyGetPointModifier::GetOsnapMode(const CVyString& name, int& mode) const
{
  // Any beginning that fits one name will do, in any case: "_int" is mode 6, while "_in" fits both
  // _INTersection and _INSert and is an error.
  const CVyString typed = CVyString(name.toQString().toUpper());
  int found = 0;
  int candidate = -1;
  // An empty text is the beginning of every name and has to be kept out.
  if (!typed.isEmpty())
    for (const SnapName& snap : kSnaps) {
      const QString global = QString::fromWCharArray(snap.global).toUpper();
      if (global.startsWith(typed.toQString())) {
        ++found;
        candidate = snap.mode;
      }
    }
  // Custom snaps share mode 16. A name that fits a custom snap as well as a built-in one counts
  // twice and is refused as ambiguous.
  if (CVyCustomOsnapManager* custom = GetVyCustomOsnapManager())
    if (custom->getCustomOsnapMode(name)) {
      ++found;
      candidate = 16;
    }
  if (found != 1)
    return CVyUserIOImpl::kError;
  mode = candidate;
  return CVyUserIOImpl::kNormal;
}

bool CVyGetPointModifier::IsOsnapMode(const CVyString& name, int* mode) const
{
  // The caller's mode is left unchanged when the name is not recognised, and may be null when just
  // the test is wanted.
  int m = -1;
  if (GetOsnapMode(name, m) != CVyUserIOImpl::kNormal)
    return false;
  if (mode)
    *mode = m;
  return true;
}

CVyString CVyGetPointModifier::ConvertToString(int mode) const
{
  for (const SnapName& snap : kSnaps)
    if (snap.mode == mode)
      return tr(snap.display);
  // Reached by modes without a table entry, such as 16 for custom snaps.
  return tr("ESnaps");
}

void CVyGetPointModifier::notFound(int mode)
{
  m_io->Write(lf +
              CVyString(QCoreApplication::translate("CVyGetPointModifier", "No %1 found for specified point.")
                          .arg(ConvertToString(mode).toQString())));
}

int CVyGetPointModifier::DoOsnap(const CVyString& name, OdGePoint3d& point)
{
  // A snap named at the prompt of another snap is ignored. The test covers the innermost modifier
  // alone, so a snap inside a filter that itself runs inside a snap is accepted.
  if (const state* inner = GetType())
    if (inner->kind == kOsnap)
      return CVyUserIOImpl::kNone;
  int mode = -1;
  // An unknown or ambiguous name returns before anything is pushed or switched.
  const int found = GetOsnapMode(name, mode);
  if (found != CVyUserIOImpl::kNormal)
    return found;
  auto initget = m_io->InitgetCurrent(128);
  BeginModifier(0, kOsnap, 0, mode);
  ModifierScope scope{this};
  m_io->EnableOtrackCalculation(false);
  m_io->EnableOsnapCalculation(true);
  point = OdGePoint3d::kOrigin;
  const int code = mode == 6 || mode == 12 ? DoOsnapIntersection(mode, point) : DoOsnapNormal(mode, point);
  scope.end();
  return code;
}

int CVyGetPointModifier::DoOsnapNormal(int mode, OdGePoint3d& point)
{
  // Narrows the snap setting to this one mode until the method returns, the search at the pick
  // further down included.
  OsmodeKeeper keeper(m_io, SnapBit(mode));
  CVyString prompt;
  if (mode != 15) {
    prompt = lf;
    if (mode == 8 || mode == 9 || mode == 10 || mode == 14)
      prompt += tr("to ");
    else if (mode != 0)
      prompt += tr("of ");
  }
  // With no base point a perpendicular or tangent snap waits: the cursor shows it on the curve.
  struct DeferredHover
  {
    CVyUserIOImpl* io;
    DeferredHover(CVyUserIOImpl* engine, int mode) : io(engine) { io->SetDeferredHover(mode); }
    ~DeferredHover() { io->SetDeferredHover(0); }
  };
  OdGePoint3d picked;
  // The block ends the hover as soon as the request is over, by an error too, before the result is
  // worked out.
  int code = CVyUserIOImpl::kNormal;
  {
    DeferredHover hover(m_io, (mode == 8 || mode == 9) && !m_io->GetBasePoint() ? mode : 0);
    code = nested(prompt, picked, m_tracker);
  }
  if (code != CVyUserIOImpl::kNormal)
    return code;
  // With snapping off for this pick, the point is taken as it came.
  if (mode == 0) {
    point = picked;
    return CVyUserIOImpl::kNormal;
  }
  // Square to or touching nothing yet: the snap waits for the line's other end.
  if ((mode == 8 || mode == 9) && !m_io->GetBasePoint()) {
    if (m_io->DeferSnap(mode, picked, point))
      return CVyUserIOImpl::kNormal;
    notFound(mode);
    return CVyUserIOImpl::kNone;
  }
  // A base point exists here, yet the line may have begun at a tangent still waiting for its other
  // end, so that case is tried first; if it does not apply, the ordinary search follows.
  if (mode == 9 && m_io->TangentFromDeferred(picked, point))
    return CVyUserIOImpl::kNormal;
  OdGePoint3d tracked;
  const bool tracking = m_io->GetOtrackPointAndCurves(tracked);
  // Extension and parallel follow a tracking path when there is one; otherwise, like the other
  // snaps, the point found at the pick answers.
  if (tracking && (mode == 13 || mode == 14 || mode == 16)) {
    point = tracked;
    return CVyUserIOImpl::kNormal;
  }
  OdGePoint3d snapped;
  int snappedMode = -1;
  // A snap of another mode does not answer, except for custom snaps, where any found point is
  // accepted. Failing that, the pick becomes the primary point and a search is made right there.
  if (!m_io->GetOsnapPoint(snapped, &snappedMode) || (mode != 16 && snappedMode != mode)) {
    m_io->SetPrimaryPoint(picked, false);
    if (!m_io->FindOsnapAt(picked, snapped)) {
      notFound(mode);
      return CVyUserIOImpl::kNone;
    }
  }
  point = snapped;
  return CVyUserIOImpl::kNormal;
}

namespace
{
// A point typed at an intersection prompt stands for a pick there: it becomes the primary point
// and the place the curves are looked for, and no snap of an earlier cursor position answers.
// At the first stage the crossings under the aperture there are looked for, as a click finds them.
void takeTypedPoint(CVyUserIOImpl* io, const OdGePoint3d& point, bool findCrossing)
{
  // No typed text means the point was picked with the cursor, and the state already fits it.
  if (io->GetUserInput().isEmpty())
    return;
  io->SetPrimaryPoint(point, false);
  io->GetCursor().SetRawPoint(point);
  io->ClearOsnapPoint();
  OdGePoint3d found;
  if (findCrossing && !io->FindOsnapAt(point, found))
    io->ClearOsnapPoint();
}
} // namespace

int CVyGetPointModifier::DoOsnapIntersection(int mode, OdGePoint3d& point)
{
  const CVyString prompt = lf + tr("of ");
  // One tracker serves both stages, since it carries the first curve from one to the other; it
  // passes its calls on to m_tracker.
  CVyUserIOExtendedIntersectionTracker tracker(m_tracker, mode);
  CVyDocument* document = m_io->GetVyDocumentImpl();
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  OdGePoint3d picked;
  {
    OsmodeKeeper keeper(m_io, SnapBit(mode));
    const int code = nested(prompt, picked, &tracker);
    if (code != CVyUserIOImpl::kNormal)
      return code;
    // Inside the block, so that the search at a typed point still runs with the snap setting
    // narrowed to this mode.
    takeTypedPoint(m_io, picked, true);
  }
  // Run once more after the request, because the tracker last saw a cursor position, which need
  // not be the point that was given.
  tracker.UpdateInternal(m_io, view);
  if (tracker.IsIntersectionFound()) {
    point = tracker.GetIntersectionPoint();
    return CVyUserIOImpl::kNormal;
  }
  // Without a snap and without a single curve at the pick there is nothing to extend, and the snap
  // ends as not found.
  if (!tracker.GetFirstObject().empty()) {
    {
      OsmodeKeeper keeper(m_io, SnapBit(mode));
      // Switched before the request: in the first stage the tracker's next update would clear the
      // curve just chosen.
      tracker.SetSecondStage(true);
      const int code = nested(tr("and "), picked, &tracker);
      if (code != CVyUserIOImpl::kNormal)
        return code;
    }
    // No crossing is searched for at this point, as the second pick merely names a curve; the
    // crossing itself may lie far from it.
    takeTypedPoint(m_io, picked, false);
    tracker.UpdateInternal(m_io, view);
    if (tracker.IsIntersectionFound()) {
      point = tracker.GetIntersectionPoint();
      return CVyUserIOImpl::kNormal;
    }
  }
  notFound(mode);
  return CVyUserIOImpl::kNone;
}
