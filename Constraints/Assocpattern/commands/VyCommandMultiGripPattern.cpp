/*
 * Runs the commands behind the grips of an associative array, which change its counts, spacings,
 * angles and radius from a picked point or a typed value. Execute chooses the routine by the
 * command's word. startRun fills a Run with the hot grip's array, transform, trackers and prompt,
 * and a loop then asks until an answer ends the command. Common and rectangular arrays have one
 * path for typed values and another for picked points; polarLoop handles both for the polar
 * commands. Changes are written to the action body opened for write and then worked out by
 * evaluate.
 */
#include "VyCommandMultiGripPattern.h"

#include <cmath>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "Assocpattern/Properties/AssocpatternGripEdit.h"
#include "Assocpattern/commands/VyCircularArrayTracker.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvygriptracker.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvykeywordarray.h"
#include "cvyunitsformatter.h"
#include "cvyuserio.h"
#include "cvyview.h"
#include "cassocpatternutils.h"
#include "cvycommandcontext.h"
#include "cvygrips.h"

namespace
{
// Statuses the user I/O calls give back and the commands pass on. startRun and StartGripCommand
// add two of their own: 1 to go on, and 0 when the hot grip's entity is no block reference.
constexpr int kNormal = 5100;
constexpr int kError = -5001;
constexpr int kCancel = -5002;
constexpr int kText = -5005;
// Text that is no point comes back as text; no empty answer, no zero.
constexpr int kInitgetFlags = 642;
const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
// The translators' note beside every command word; it also keys the translation.
const char kCommandNameNote[] = "Command Name: Needs to be unique and all uppercase.";
// Grip commands run while grips are hot and keep them: they take and keep the pick-first set,
// are not remembered as the last command and run quietly.
constexpr OdInt32 kFlags[] = {0x800000, 2, 0x4000000, 0x10000000};

CVyString errorText(const char* text) { return CVyString(QCoreApplication::translate("errors", text)); }
CVyString baseText(const char* text)
{
  return CVyString(QCoreApplication::translate("CVyCommandMultiGripPatternBase", text));
}

// The SDK parameters hold angles in radians, while typed polar angles and updateFillAngle work in
// degrees; these two convert at the border.
double toRadians(double degrees) { return degrees * kPi / 180.0; }
double toDegrees(double radians) { return radians * 180.0 / kPi; }

// One run of a grip command: the hot grip's array, the trackers drawn while it asks.
struct Run
{
  // The raw pointers here are borrowed from the command's document; a Run owns only its trackers.
  CVyDocument* document = nullptr;
  CVyUserIO* io = nullptr;
  CVyGripPointSetEx* grips = nullptr;
  std::vector<CVyGripPointEx> hot;
  OdDbObjectId arrayId;
  OdGePoint3d gripPoint;
  double scale = 1.0;
  OdGeMatrix3d transform;
  OdGeMatrix3d reference;
  // From the array's origin to the grip, in drawing coordinates. startRun sets it for rectangular
  // arrays only; for others it stays the zero vector, whose dot products are 0 and so count as a
  // drag outward.
  OdGeVector3d gripDirection;
  CVyString prompt;
  CVyInputPointManagerImpl* manager = nullptr;
  std::unique_ptr<CVyGripTracker> gripTracker;
  std::unique_ptr<CVyMultiModesGripTracker> modes;
  std::unique_ptr<CVyCircularArrayTracker> circle;
  ~Run()
  {
    // The manager holds plain pointers to the trackers, so they must leave it before the
    // unique_ptr members free them. That works because a destructor's body runs before its members
    // are destroyed. Without a manager none was added.
    if (!manager)
      return;
    for (CVyTracker* tracker :
         std::initializer_list<CVyTracker*>{circle.get(), modes.get(), gripTracker.get()})
      if (tracker)
        manager->RemoveTracker(tracker);
  }

  // A point or a typed text: 5100 with the point, -5005 with the text in the user input.
  int ask(const OdGePoint3d& base, OdGePoint3d& point)
  {
    // The flags are set anew before each question, since the loops call this again after an answer
    // that could not be read.
    io->InitgetKeywords(kInitgetFlags, CVyKeywordArray());
    return io->AskPoint(prompt, &base, nullptr, false, point);
  }
  CVyUnitsFormatter* units() const
  {
    // Null without a document or database; toInt and toReal then parse the text with Qt instead.
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    return database ? database->GetUnitsFormatter() : nullptr;
  }
  int toInt(int& value) const
  {
    const CVyString text = io->GetUserInput();
    if (CVyUnitsFormatter* formatter = units())
      return formatter->StringToInt(value, text);
    // Without a formatter only a whole number passes: " 12 " gives 12, while "1.5" gives kError
    // and the caller asks again.
    bool ok = false;
    value = text.toQString().trimmed().toInt(&ok);
    return ok ? kNormal : kError;
  }
  int toReal(double& value) const
  {
    const CVyString text = io->GetUserInput();
    bool ok = false;
    int status = kError;
    if (CVyUnitsFormatter* formatter = units()) {
      status = formatter->StringToReal(value, text);
    } else {
      value = text.toQString().trimmed().toDouble(&ok);
      status = ok ? kNormal : kError;
    }
    // A value past what a real holds is no value.
    return status == kNormal && !std::isfinite(value) ? kError : status;
  }
};

// Steps shared by every grip command: the hot grip's array, the point of the grip edit's first
// answer, the trackers and the prompt of the grip's mode. 1 to go on, else the command's status.
int startRun(OdEdCommandContext* context, Run& run, bool withCircle, bool readReference)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  run.document = vyContext ? vyContext->GetVyDocument() : nullptr;
  run.io = run.document ? run.document->GetVyUserIO() : nullptr;
  run.grips = run.document ? CVyGripPointSetEx::GetInstance(run.document) : nullptr;
  if (!run.io || !run.grips) {
    if (run.io)
      run.io->Write(baseText("No array grip is hot: select an array and click one of its grips."));
    return kError;
  }
  run.hot = run.grips->GetActiveGrips();
  if (run.hot.empty()) {
    run.io->Write(baseText("No array grip is hot: select an array and click one of its grips."));
    return kError;
  }
  // The first hot grip decides which array is edited. The other hot grips only go to the grip
  // tracker and the prompt.
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(run.hot.front().entityId().openObject());
  if (reference.isNull())
    return 0;
  run.gripPoint = run.hot.front().point();
  // The size of the X scale alone, so a mirrored block still gives a positive value. Distances
  // picked in the drawing are divided by it to become distances in the array: at scale 2, a drag
  // of 10 counts as 5.
  run.scale = std::fabs(reference->scaleFactors().sx);
  run.transform = reference->blockTransform();
  // The grip edit's first answer: the point the grip was taken at.
  OdGePoint3d unused;
  // The answer is read and dropped. Left waiting, it would be taken as the answer to the command's
  // own question below.
  run.io->AskPoint(CVyString(), nullptr, nullptr, false, unused);
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  // For a block that is no array the run stops with kNormal, not with an error, and no tracker has
  // been made yet.
  if (!service || !service->IsAssocArrayBlock(reference.get()))
    return kNormal;
  run.arrayId = reference->objectId();
  if (readReference) {
    OdDbAssocArrayActionBodyPtr body;
    if (CVyCommandMultiGripPatternBase::getActionBody(run.arrayId, body, OdDb::kForRead)) {
      run.reference = body->getArrayTransform();
      if (auto* rect = OdDbAssocArrayRectangularParameters::cast(body->parameters()).get()) {
        OdDbVertexRef origin;
        OdGeVector3d normal;
        rect->getBasePlane(origin, normal);
        // The base plane's origin is in the array's own coordinates, so a copy of it is moved by
        // the block's transform before it is compared with the grip point.
        run.gripDirection = run.gripPoint - OdGePoint3d(origin.point()).transformBy(run.transform);
      }
    }
  }
  const bool polar = service->IsPolarAssocArrayBlock(reference.get());
  // Closes the block reference before the trackers are built. What is needed later is already
  // copied into the Run, and the edits open the array again by its id.
  reference.release();
  // When the user I/O is no such manager the command still asks and edits, only without trackers
  // on the screen.
  run.manager = dynamic_cast<CVyInputPointManagerImpl*>(run.io);
  run.gripTracker =
    std::make_unique<CVyGripTracker>(run.document, run.hot, run.gripPoint, CVyGripTracker::kStretch);
  run.modes = std::make_unique<CVyMultiModesGripTracker>(run.document, std::vector<CVyString>(),
                                                         std::vector<CVyString>(), CVyGripTracker::kStretch);
  if (withCircle && polar)
    run.circle = std::make_unique<CVyCircularArrayTracker>(run.arrayId);
  if (run.manager) {
    run.manager->AddTracker(run.gripTracker.get());
    run.manager->AddTracker(run.modes.get());
    if (run.circle)
      run.manager->AddTracker(run.circle.get());
  }
  std::vector<CVyString> keywords;
  CVyString prompt, status;
  // The question and the status line come from the mode the hot grip is in, so the commands share
  // this code and still ask in their own words.
  CVyMultiModesGripTracker::GetCurrentPrompt(run.hot, keywords, prompt, status);
  run.prompt = run.io->GetPrompt(prompt);
  run.io->Write(status);
  return 1;
}

OdDbAssocArrayActionBodyPtr writableBody(const OdDbObjectId& arrayId)
{
  // The result of getActionBody is not needed: it empties the pointer first, so a failure shows as
  // a null body, which callers must test before use.
  OdDbAssocArrayActionBodyPtr body;
  CVyCommandMultiGripPatternBase::getActionBody(arrayId, body, OdDb::kForWrite);
  return body;
}

// The divisor of a total spacing: with one row, column or level there is none.
bool divisorOf(int count, bool total, double& divisor)
{
  // A total spacing spans one gap fewer than there are rows: 20 over 5 rows is 20 / 4 = 5 each. A
  // count of 1 would give 0 and a division by zero, so it is refused with a message. A plain
  // spacing divides by 1.
  divisor = total ? count - 1 : 1;
  if (std::fabs(divisor) <= VyAssocGripEdit::kZero) {
    VyAssocGripEdit::Say(QCoreApplication::translate(
      "CVyCommandMultiGripPatternBase", "A total spacing needs two or more: the spacing is left unchanged."));
    return false;
  }
  return true;
}

// Picked points of the first loop turned into counts and spacings.
void pickedCommon(Run& run, CVyCommandMultiGripPatternBase::CommanPropertiesType type, bool total,
                  const OdGePoint3d& base, const OdGePoint3d& picked, const OdGeVector3d& view)
{
  OdDbAssocArrayActionBodyPtr body = writableBody(run.arrayId);
  if (body.isNull())
    return;
  // Measured from the point the question was asked from, which is the grip point except for the
  // level count of a full-circle polar array, where it is the centre.
  const OdGeVector3d offset = picked - base;
  // Positive when the drag goes away from the array's origin, negative when it goes towards it.
  // With the grip direction (10,0,0), a drag of (3,1,0) gives 30 and so 1, while (-3,1,0) gives
  // -1.
  const int sign = run.gripDirection.dotProduct(offset) >= 0.0 ? 1 : -1;
  OdDbAssocArrayCommonParametersPtr params = body->parameters();
  auto* rect = OdDbAssocArrayRectangularParameters::cast(params).get();
  auto* polar = OdDbAssocArrayPolarParameters::cast(params).get();
  // startRun goes on only when there is a service, which is why it is used below without another
  // test.
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  OdGePoint3d o;
  OdGeVector3d ax, ay, az;
  run.transform.getCoordSystem(o, ax, ay, az);
  switch (type) {
  case CVyCommandMultiGripPatternBase::kRowCount:
    if (rect) {
      if (VyAssocGripEdit::updateRowCount(offset, run.scale, rect, sign, run.transform))
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
    } else if (polar) {
      OdGePoint3d centre, source;
      if (!service->getPolarCentrePoint(run.arrayId, centre, source))
        return;
      // Rows of a polar array are counted by distance from the centre. With 2 rows 10 apart, the
      // grip 30 from the centre and the pick 50 from it, 2 + (50 - 30) / 10 passes 4 to CountOf.
      const double a = (offset + (run.gripPoint - centre)).length();
      const double b = (run.gripPoint - centre).length();
      // Keeps the division below away from a spacing of zero.
      if (std::fabs(polar->rowSpacing()) <= VyAssocGripEdit::kZero)
        return;
      const int n = VyAssocGripEdit::CountOf(polar->rowCount() + (a - b) / polar->rowSpacing());
      // SetCounts takes items or columns, then rows, then levels; zero is passed for those this
      // edit does not mean to change. Nothing is evaluated when the count stays the same.
      if (n != polar->rowCount() && n > 0 && VyAssocGripEdit::SetCounts(polar, 0, n, 0)) {
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      }
    }
    break;
  case CVyCommandMultiGripPatternBase::kLevelCount: {
    // Seen straight along Z a pick tells nothing about height, so it changes nothing. The same
    // happens without an active view, since the caller then leaves the view at the Z axis. A typed
    // count still works.
    if (view.isEqualTo(OdGeVector3d::kZAxis))
      return;
    const double d = service->distanceOfLevelOffset(base, run.transform, offset);
    int n = 0;
    double s = 0.0;
    // CountRule may answer with a spacing as well as a count, so both are written, the spacing
    // only once the count has been accepted, and the array is evaluated once for the two.
    if (VyAssocGripEdit::CountRule(params->levelCount(), params->levelSpacing(), run.scale, d, n, s) &&
        VyAssocGripEdit::SetCounts(params, 0, 0, n)) {
      params->setLevelSpacing(s, OdString(), OdString());
      CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
    }
    break;
  }
  case CVyCommandMultiGripPatternBase::kRowSpacing:
    if (rect) {
      // The part of the drag that runs along the row axis, without its sign; the next line gives
      // it the sign of an outward or inward drag and takes it back to array units.
      const double p = (ay * offset.dotProduct(ay)).length();
      const double delta = p * (run.gripDirection.dotProduct(offset) < 0.0 ? -1.0 : 1.0) / run.scale;
      double divisor = 1.0;
      if (!divisorOf(rect->rowCount(), total, divisor))
        return;
      // The change is shared among the gaps when the spacing is a total: at scale 1, a drag of 8
      // outward along the axis over 5 rows adds 8 / 4 = 2 to each.
      const double next = rect->rowSpacing() + delta / divisor;
      if (next != rect->rowSpacing()) {
        rect->setRowSpacing(next, OdString(), OdString());
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      }
    } else if (polar) {
      OdGePoint3d centre, source;
      if (!service->getPolarCentrePoint(run.arrayId, centre, source))
        return;
      const double a = (offset + (run.gripPoint - centre)).length();
      const double b = (run.gripPoint - centre).length();
      // The spacing follows the change in distance from the centre, and only when the picked point
      // lies outside the array's radius. With the grip at 30 and the pick at 36, it grows by 6.
      if (polar->radius() < a) {
        polar->setRowSpacing(polar->rowSpacing() + (a - b), OdString(), OdString());
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      }
    }
    break;
  case CVyCommandMultiGripPatternBase::kLevelSpacing: {
    const double d = service->distanceOfLevelOffset(base, run.transform, offset) / run.scale;
    double divisor = 1.0;
    if (!divisorOf(params->levelCount(), total, divisor))
      return;
    const double next = params->levelSpacing() + d / divisor;
    // A level spacing of about zero would put the levels on top of each other, so such a drag is
    // ignored: at 10, a drag of 10 downwards between two levels changes nothing.
    if (std::fabs(next) > VyAssocGripEdit::kZero && next != params->levelSpacing()) {
      params->setLevelSpacing(next, OdString(), OdString());
      CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
    }
    break;
  }
  }
}

void pickedRectangular(Run& run, CVyCommandMultiGripPatternBase::RectangularPropertiesType type, bool total,
                       const OdGePoint3d& picked)
{
  OdDbAssocArrayActionBodyPtr body = writableBody(run.arrayId);
  auto* rect = body.isNull() ? nullptr : OdDbAssocArrayRectangularParameters::cast(body->parameters()).get();
  if (!rect)
    return;
  // Taken once from the grip point and kept. The combined commands below change rows and columns
  // from this same drag, even after the array has been evaluated in between.
  const OdGeVector3d offset = picked - run.gripPoint;
  const int sign = run.gripDirection.dotProduct(offset) >= 0.0 ? 1 : -1;
  OdGePoint3d o;
  OdGeVector3d ax, ay, az;
  run.transform.getCoordSystem(o, ax, ay, az);
  // Adds the drag along one axis to the row or column spacing and evaluates the array at once. A
  // total spacing with a single row or column leaves that direction as it was.
  auto spacing = [&](const OdGeVector3d& axis, bool rows) {
    const double p = (axis * offset.dotProduct(axis)).length();
    const double delta = p * (run.gripDirection.dotProduct(offset) < 0.0 ? -1.0 : 1.0) / run.scale;
    double divisor = 1.0;
    if (!divisorOf(rows ? rect->rowCount() : rect->columnCount(), total, divisor))
      return;
    const double current = rows ? rect->rowSpacing() : rect->columnSpacing();
    const double next = current + delta / divisor;
    if (next == current)
      return;
    if (rows)
      rect->setRowSpacing(next, OdString(), OdString());
    else
      rect->setColumnSpacing(next, OdString(), OdString());
    CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
  };
  switch (type) {
  case CVyCommandMultiGripPatternBase::kColumnCount:
  case CVyCommandMultiGripPatternBase::kRowColumnCount: {
    bool changed = false;
    if (type == CVyCommandMultiGripPatternBase::kRowColumnCount)
      changed = VyAssocGripEdit::updateRowCount(offset, run.scale, rect, sign, run.transform);
    // The call stands before the || so that the columns are still updated when the rows have
    // already changed; the other way round it would be skipped.
    changed = VyAssocGripEdit::updateColumnCount(offset, run.scale, rect, sign, run.transform) || changed;
    if (changed)
      CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
    break;
  }
  case CVyCommandMultiGripPatternBase::kColumnSpacing:
    spacing(ax, false);
    break;
  case CVyCommandMultiGripPatternBase::kRowColumnSpacing:
    // Each direction is divided by its own count, so a refusal for the rows does not keep the
    // columns from changing.
    spacing(ay, true);
    spacing(ax, false);
    break;
  default:
    break;
  }
}

// The polar body open for write, for the four polar commands.
bool polarBody(const OdDbObjectId& arrayId, OdDbAssocArrayActionBodyPtr& body,
               OdDbAssocArrayPolarParameters*& polar)
{
  // Both out-arguments matter to the caller: body keeps the object open for write while polar is
  // used, and polar is null for an array of another kind.
  body = writableBody(arrayId);
  polar = body.isNull() ? nullptr : OdDbAssocArrayPolarParameters::cast(body->parameters()).get();
  return polar != nullptr;
}

// The normal of a polar array's base plane; the Z axis when it has none.
OdGeVector3d polarNormal(const OdDbObjectId& arrayId, bool* reversed = nullptr)
{
  OdDbAssocArrayActionBodyPtr body;
  // The default stays when the body cannot be opened or is not polar; reversed is then left as the
  // caller set it.
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  if (CVyCommandMultiGripPatternBase::getActionBody(arrayId, body, OdDb::kForRead)) {
    if (auto* polar = OdDbAssocArrayPolarParameters::cast(body->parameters()).get()) {
      OdDbVertexRef origin;
      polar->getBasePlane(origin, normal);
      if (reversed)
        *reversed = polar->direction() == OdDbAssocArrayPolarParameters::kClockwise;
    }
  }
  // The normal is returned at unit length, and a zero one is replaced first because it cannot be
  // normalized.
  return normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}
} // namespace

// Does the opening checks alone, without trackers, prompt or question. arrayId is set only when
// the answer is 1; a hot block that is no array refreshes the grips and gives kNormal.
int CVyCommandMultiGripPatternBase::StartGripCommand(OdEdCommandContext* context, OdDbObjectId& arrayId)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!service)
    return kNormal;
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  CVyGripPointSetEx* grips = document ? CVyGripPointSetEx::GetInstance(document) : nullptr;
  if (!grips)
    return kError;
  const std::vector<CVyGripPointEx> hot = grips->GetActiveGrips();
  if (hot.empty())
    return kError;
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(hot.front().entityId().openObject());
  if (reference.isNull())
    return 0;
  if (!service->IsAssocArrayBlock(reference.get())) {
    grips->UpdateAllGrips(true);
    return kNormal;
  }
  arrayId = reference->objectId();
  return 1;
}

bool CVyCommandMultiGripPatternBase::getActionBody(const OdDbObjectId& arrayId,
                                                   OdDbAssocArrayActionBodyPtr& body, OdDb::OpenMode mode)
{
  // Lets go of what the caller's pointer held before opening anything, so every failure below
  // leaves it null and an earlier open of the same body does not stand in the way of a new mode.
  body.release();
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(arrayId.openObject());
  if (reference.isNull())
    return false;
  // The block reference only leads to the body that controls it. A plain block has none, and the
  // answer is then false.
  const OdDbObjectId bodyId = OdDbAssocArrayActionBody::getControllingActionBody(reference);
  if (bodyId.isNull())
    return false;
  body = OdDbAssocArrayActionBody::cast(bodyId.openObject(mode));
  return !body.isNull();
}

bool CVyCommandMultiGripPatternBase::getCurRow(const OdDbObjectId& arrayId, int& value)
{
  OdDbAssocArrayActionBodyPtr body;
  // The row count belongs to the parameters all kinds of array share, so no cast is needed. On
  // false the caller's value is untouched, which is why callers set it beforehand.
  if (!getActionBody(arrayId, body, OdDb::kForRead) || body->parameters().isNull())
    return false;
  value = body->parameters()->rowCount();
  return true;
}

bool CVyCommandMultiGripPatternBase::getCurLevels(const OdDbObjectId& arrayId, int& value)
{
  OdDbAssocArrayActionBodyPtr body;
  if (!getActionBody(arrayId, body, OdDb::kForRead) || body->parameters().isNull())
    return false;
  value = body->parameters()->levelCount();
  return true;
}

namespace
{
// One value of the array's parameters of the kind P; false for an array of another kind.
template <class P, class T, class Read>
bool readParameter(const OdDbObjectId& arrayId, T& value, Read read)
{
  // The body is opened for read and closed again on return, so a later open for write is not held
  // up by it. The value is written only when the parameters are of the kind P.
  OdDbAssocArrayActionBodyPtr body;
  if (!CVyCommandMultiGripPatternBase::getActionBody(arrayId, body, OdDb::kForRead))
    return false;
  auto* parameters = P::cast(body->parameters()).get();
  if (!parameters)
    return false;
  value = read(*parameters);
  return true;
}
} // namespace

bool CVyCommandMultiGripPatternBase::getCurColumn(const OdDbObjectId& arrayId, int& value)
{
  return readParameter<OdDbAssocArrayRectangularParameters>(
    arrayId, value, [](const OdDbAssocArrayRectangularParameters& p) { return p.columnCount(); });
}

bool CVyCommandMultiGripPatternBase::getCurItems(const OdDbObjectId& arrayId, int& value)
{
  return readParameter<OdDbAssocArrayPolarParameters>(
    arrayId, value, [](const OdDbAssocArrayPolarParameters& p) { return p.itemCount(); });
}

bool CVyCommandMultiGripPatternBase::getCurFillAngle(const OdDbObjectId& arrayId, double& value)
{
  return readParameter<OdDbAssocArrayPolarParameters>(
    arrayId, value, [](const OdDbAssocArrayPolarParameters& p) { return p.fillAngle(); });
}

void CVyCommandMultiGripPatternBase::evaluate(OdDbAssocArrayActionBody* body, CVyGripPointSetEx* grips)
{
  // A null body is allowed and does nothing. Null grips leave the refresh to the caller, as the
  // update methods do; grips passed in are refreshed only after the evaluation, so they follow the
  // new layout.
  if (!body)
    return;
  body->evaluateOverride();
  body->evaluateOverride();
  if (grips)
    grips->UpdateAllGrips(true);
}

void CVyCommandMultiGripPatternBase::updateCommonProperties(const OdDbObjectId& arrayId,
                                                            CommanPropertiesType type, int rowCount,
                                                            int levelCount, double rowSpacing,
                                                            double levelSpacing, bool total)
{
  // Takes typed values, unlike pickedCommon: they replace the present ones and are not added to
  // them. Only the argument that belongs to the type is read.
  OdDbAssocArrayActionBodyPtr body = writableBody(arrayId);
  if (body.isNull() || body->parameters().isNull())
    return;
  OdDbAssocArrayCommonParametersPtr params = body->parameters();
  const bool rect = !OdDbAssocArrayRectangularParameters::cast(params).isNull();
  const bool polar = !OdDbAssocArrayPolarParameters::cast(params).isNull();
  bool changed = false;
  switch (type) {
  case kRowCount:
    if (rowCount != params->rowCount())
      changed = VyAssocGripEdit::SetCounts(params, 0, rowCount, 0);
    break;
  case kLevelCount:
    if (levelCount != params->levelCount())
      changed = VyAssocGripEdit::SetCounts(params, 0, 0, levelCount);
    break;
  case kRowSpacing:
    if (rect) {
      double divisor = 1.0;
      if (!divisorOf(params->rowCount(), total, divisor))
        return;
      // The typed value counts by its size and the direction comes from the array: rows at -5
      // given 8 go to -8, and a total of 20 over 5 rows at -5 gives -5 again.
      const double v = std::fabs(rowSpacing) / divisor;
      if (v != params->rowSpacing()) {
        params->setRowSpacing(params->rowSpacing() < -VyAssocGripEdit::kZero ? -v : v, OdString(),
                              OdString());
        changed = true;
      }
    } else if (polar && rowSpacing != params->rowSpacing()) {
      params->setRowSpacing(rowSpacing, OdString(), OdString());
      changed = true;
    }
    break;
  case kLevelSpacing: {
    double divisor = 1.0;
    if (!divisorOf(params->levelCount(), total, divisor))
      return;
    // For levels the typed size is used without a sign, whichever way the levels ran before: -5 is
    // stored as 5.
    const double v = std::fabs(levelSpacing) / divisor;
    if (v != params->levelSpacing()) {
      params->setLevelSpacing(v, OdString(), OdString());
      changed = true;
    }
    break;
  }
  }
  // Without a real change the array is not evaluated. The grips are not passed on, because the
  // callers refresh them after this returns.
  if (changed)
    evaluate(body, nullptr);
}

void CVyCommandMultiGripPatternBase::updateRectangularProperties(const OdDbObjectId& arrayId,
                                                                 RectangularPropertiesType type, double angle,
                                                                 int count, double spacing, bool total)
{
  OdDbAssocArrayActionBodyPtr body = writableBody(arrayId);
  auto* rect = body.isNull() ? nullptr : OdDbAssocArrayRectangularParameters::cast(body->parameters()).get();
  if (!rect)
    return;
  bool changed = false;
  // Sets one direction from the typed spacing. It only marks the change, so the combined type sets
  // rows and columns and is evaluated once at the end.
  auto setSpacing = [&](bool rows) {
    double divisor = 1.0;
    if (!divisorOf(rows ? rect->rowCount() : rect->columnCount(), total, divisor))
      return;
    const double v = std::fabs(spacing) / divisor;
    const double current = rows ? rect->rowSpacing() : rect->columnSpacing();
    if (v == current)
      return;
    // Keeps the side the array grows to: columns at -4 given 6 become -6, so typing a size does
    // not turn the array over.
    const double signed_ = current < -VyAssocGripEdit::kZero ? -v : v;
    if (rows)
      rect->setRowSpacing(signed_, OdString(), OdString());
    else
      rect->setColumnSpacing(signed_, OdString(), OdString());
    changed = true;
  };
  switch (type) {
  case kAxisAngle:
    if (angle != rect->axesAngle()) {
      rect->setAxesAngle(angle, OdString(), OdString());
      changed = true;
    }
    break;
  case kColumnCount:
    if (count != rect->columnCount())
      changed = VyAssocGripEdit::SetCounts(rect, count, 0, 0);
    break;
  case kRowColumnCount:
    // One typed number serves both directions, so the edit runs as soon as either differs: 4 makes
    // a 3 by 4 array 4 by 4.
    if (count != rect->rowCount() || count != rect->columnCount())
      changed = VyAssocGripEdit::SetCounts(rect, count, count, 0);
    break;
  case kColumnSpacing:
    setSpacing(false);
    break;
  case kRowColumnSpacing:
    setSpacing(true);
    setSpacing(false);
    break;
  }
  if (changed)
    evaluate(body, nullptr);
}

bool CVyCommandMultiGripPatternBase::updateFillAngle(const OdDbObjectId& arrayId, double x, bool relative)
{
  // Writes the fill angle and the step that goes with it but does not evaluate: on true the caller
  // opens the body again and does that. x is in degrees, and the body is closed on return.
  OdDbAssocArrayActionBodyPtr body;
  OdDbAssocArrayPolarParameters* polar = nullptr;
  if (!polarBody(arrayId, body, polar))
    return false;
  if (relative) {
    // A drag comes as a change to the present fill, brought back by one turn when it passes it:
    // 270 plus 100 gives 370 and so 10.
    x += toDegrees(polar->fillAngle());
    if (x >= 360.0)
      x -= 360.0;
  }
  // A fill of about zero would put the items on top of each other, so it is refused and the array
  // keeps its angles.
  if (std::fabs(x) <= VyAssocGripEdit::kZero)
    return false;
  const int n = polar->itemCount();
  // The division below is by the gaps between items, and a single item has none.
  if (n - 1 == 0) {
    VyAssocGripEdit::Say(QCoreApplication::translate(
      "CVyCommandMultiGripPatternBase", "A single item has no fill angle: it is left unchanged."));
    return false;
  }
  // A fill of 90 degrees over 4 items leaves 3 gaps of 30. Both values are set together, so that
  // they keep agreeing.
  polar->setAngleBetweenItems(toRadians(x / (n - 1)), OdString(), OdString());
  polar->setFillAngle(toRadians(x), OdString(), OdString());
  return true;
}

int CVyCommandMultiGripPatternBase::ExecuteBase(OdEdCommandContext* context, CommanPropertiesType type,
                                                bool total)
{
  Run run;
  const int started = startRun(context, run, true, true);
  if (started != 1)
    return started;
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  const bool integer = type == kRowCount || type == kLevelCount;
  OdGeVector3d view = OdGeVector3d::kZAxis;
  // Only a level count depends on where the viewer stands; the other types keep the default and do
  // not read it.
  if (type == kLevelCount)
    if (CVyView* active = run.document->GetActiveVyView())
      view = active->viewDir();
  for (;;) {
    OdGePoint3d base = run.gripPoint;
    if (type == kRowCount) {
      int rows = 0;
      getCurRow(run.arrayId, rows);
      run.io->Write(
        CVyString(QCoreApplication::translate("CVyCommandMultiGripPatternBase", "Rows = %1").arg(rows)));
    } else if (type == kLevelCount) {
      int levels = 1;
      if (!getCurLevels(run.arrayId, levels))
        levels = 1;
      run.io->Write(
        CVyString(QCoreApplication::translate("CVyCommandMultiGripPatternBase", "Levels = %1").arg(levels)));
      double fill = 0.0;
      OdGePoint3d centre, source;
      // A full circle has no end to drag from, so its levels are asked for from the centre. The
      // fill must equal a whole turn exactly; otherwise the grip point stays the base.
      if (getCurFillAngle(run.arrayId, fill) && fill == kTwoPi &&
          service->getPolarCentrePoint(run.arrayId, centre, source))
        base = centre;
    }
    OdGePoint3d picked;
    const int status = run.ask(base, picked);
    if (status == kText) {
      int count = 0;
      double value = 0.0;
      // Counts are read as whole numbers and spacings as reals. Text that cannot be read brings a
      // message and the same question again; a cancelled reading ends the command as a normal one.
      const int parsed = integer ? run.toInt(count) : run.toReal(value);
      if (parsed == kCancel)
        return kNormal;
      if (parsed == kError) {
        run.io->Write(errorText("Value must be valid"));
        continue;
      }
      if (parsed != kNormal)
        return kError;
      // Zero ends the command without an edit. Counts and the level spacing say why, while a row
      // spacing of zero ends quietly.
      if (integer ? count == 0 : std::fabs(value) <= VyAssocGripEdit::kZero) {
        if (integer || type == kLevelSpacing)
          run.io->Write(errorText("Value must be non-zero"));
        return kNormal;
      }
      // A count is taken by its size, so -3 gives 3 rows. The abs(-1) and the plain 1 only fill
      // the argument that this type does not read.
      updateCommonProperties(run.arrayId, type, std::abs(type == kRowCount ? count : -1),
                             std::abs(type == kLevelCount ? count : 1), type == kRowSpacing ? value : 0.0,
                             type == kLevelSpacing ? value : 0.0, total);
      run.grips->UpdateAllGrips(true);
      return kNormal;
    }
    if (status == kNormal) {
      pickedCommon(run, type, total, base, picked, view);
      return kNormal;
    }
    // A cancel at the question counts as a normal end here, unlike in polarLoop, which passes it
    // on.
    return status == kCancel ? kNormal : kError;
  }
}

int CVyCommandMultiGripPatternBase::ExecuteBase(OdEdCommandContext* context, RectangularPropertiesType type,
                                                bool total)
{
  Run run;
  const int started = startRun(context, run, false, true);
  if (started != 1)
    return started;
  // The axis angle has its own kind of question and is asked once, outside the loop. It is written
  // as the answer gives it, with no conversion.
  if (type == kAxisAngle) {
    double angle = 0.0;
    run.io->InitgetKeywords(0, CVyKeywordArray());
    const int status = run.io->AskAngle(run.prompt, &run.gripPoint, nullptr, false, angle);
    if (status == kNormal) {
      updateRectangularProperties(run.arrayId, type, angle, 0, 0.0, total);
      run.grips->UpdateAllGrips(true);
      return kNormal;
    }
    return status == kCancel ? kNormal : kError;
  }
  const bool integer = type == kColumnCount || type == kRowColumnCount;
  for (;;) {
    if (type == kColumnCount) {
      int columns = 0;
      getCurColumn(run.arrayId, columns);
      run.io->Write(CVyString(
        QCoreApplication::translate("CVyCommandMultiGripPatternBase", "Columns = %1").arg(columns)));
    } else if (type == kRowColumnCount) {
      int rows = 0, columns = 0;
      getCurRow(run.arrayId, rows);
      getCurColumn(run.arrayId, columns);
      run.io->Write(
        CVyString(QCoreApplication::translate("CVyCommandMultiGripPatternBase", "Rows = %1, Columns = %2")
                    .arg(rows)
                    .arg(columns)));
    }
    OdGePoint3d picked;
    const int status = run.ask(run.gripPoint, picked);
    if (status == kText) {
      int count = 0;
      double value = 0.0;
      const int parsed = integer ? run.toInt(count) : run.toReal(value);
      if (parsed == kCancel)
        return kNormal;
      if (parsed == kError) {
        run.io->Write(errorText("Value must be valid"));
        continue;
      }
      if (parsed != kNormal)
        return kError;
      if (integer ? count == 0 : std::fabs(value) <= VyAssocGripEdit::kZero) {
        if (integer)
          run.io->Write(errorText("Value must be non-zero"));
        return kNormal;
      }
      // The spacing keeps its typed sign here; the update method takes its size and the direction
      // of the array. The zero angle is not read, because the axis angle was handled above.
      updateRectangularProperties(run.arrayId, type, 0.0, std::abs(count), value, total);
      run.grips->UpdateAllGrips(true);
      return kNormal;
    }
    if (status == kNormal) {
      pickedRectangular(run, type, total, picked);
      return kNormal;
    }
    return status == kCancel ? kNormal : kError;
  }
}

namespace
{
enum class PolarCommand
{
  kRadius,
  kElements,
  kFill,
  kBetween
};

// Serves all four polar commands, which differ in the base point, in how text is read and in what
// is written. The update methods for common and rectangular arrays are not used here.
int polarLoop(OdEdCommandContext* context, PolarCommand which)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!service)
    return kNormal;
  Run run;
  const int started = startRun(context, run, true, false);
  if (started != 1) {
    // A hot block that is no array still gets its grips refreshed, as in StartGripCommand, before
    // the command ends.
    if (started == kNormal && run.grips)
      run.grips->UpdateAllGrips(true);
    return started;
  }
  if (which == PolarCommand::kBetween && !service->IsPolarAssocArrayBlock(run.arrayId)) {
    run.grips->UpdateAllGrips(true);
    return kNormal;
  }
  OdGePoint3d centre, source;
  OdGePoint3d base = run.gripPoint;
  bool reversed = false;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  // A radius is dragged from the grip itself; the other three measure angles about the centre and
  // need it, the source point and the plane's normal before the first question.
  if (which != PolarCommand::kRadius) {
    OdDbAssocArrayActionBodyPtr body;
    if (CVyCommandMultiGripPatternBase::getActionBody(run.arrayId, body, OdDb::kForRead)) {
      // This open only shows that the array has a body. It is closed before the service and
      // polarNormal open the same body for themselves.
      body.release();
      if (!service->getPolarCentrePoint(run.arrayId, centre, source))
        return kNormal;
      normal = polarNormal(run.arrayId, &reversed);
    }
    base = centre;
  }
  for (;;) {
    if (which == PolarCommand::kElements) {
      int items = 0;
      CVyCommandMultiGripPatternBase::getCurItems(run.arrayId, items);
      run.io->Write(CVyString(
        QCoreApplication::translate("CVyCommandMultiGripPatternElementCount", "Elements = %1").arg(items)));
    }
    OdGePoint3d picked;
    const int status = run.ask(base, picked);
    if (status == kCancel)
      return kCancel;
    if (status == kText) {
      int count = 0;
      double value = 0.0;
      const int parsed = which == PolarCommand::kElements ? run.toInt(count) : run.toReal(value);
      if (parsed == kCancel)
        return kCancel;
      if (parsed == kError) {
        run.io->Write(errorText("Value must be valid"));
        continue;
      }
      if (parsed != kNormal)
        continue;
      // Unlike in ExecuteBase, a zero ends the command without a message.
      if (which == PolarCommand::kElements ? count == 0 : std::fabs(value) <= VyAssocGripEdit::kZero)
        return kNormal;
      OdDbAssocArrayActionBodyPtr body;
      OdDbAssocArrayPolarParameters* polar = nullptr;
      switch (which) {
      case PolarCommand::kRadius:
        // The size is tested first, so a radius no larger than the point tolerance, or a negative
        // one, does not even open the body for write.
        if (value > OdGeContext::gTol.equalPoint() && polarBody(run.arrayId, body, polar)) {
          polar->setRadius(value, OdString(), OdString());
          CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
        }
        break;
      case PolarCommand::kElements:
        // A negative count is taken as its size, as the other counts are.
        if (polarBody(run.arrayId, body, polar) && VyAssocGripEdit::SetCounts(polar, std::abs(count), 0, 0)) {
          const int n = std::abs(count);
          const double fill = polar->fillAngle();
          // The fill is kept and spread over the new count: 6 items in a full circle stand 360 / 6
          // = 60 degrees apart.
          polar->setAngleBetweenItems(fill / n, OdString(), OdString());
          CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
        }
        break;
      case PolarCommand::kFill:
        value = VyAssocGripEdit::WithinOneTurn(value, 1e-10);
        // updateFillAngle has closed its own body by the time polarBody opens it again, here only
        // to evaluate what was written.
        if (CVyCommandMultiGripPatternBase::updateFillAngle(run.arrayId, value, false) &&
            polarBody(run.arrayId, body, polar))
          CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
        break;
      case PolarCommand::kBetween:
        if (value <= VyAssocGripEdit::kZero || !polarBody(run.arrayId, body, polar))
          return kNormal;
        {
          double a = value;
          double fill = 0.0;
          const int n = polar->itemCount();
          // A single item has no gap, so the typed angle itself, brought within one turn, becomes
          // the fill.
          if (n == 1) {
            a = VyAssocGripEdit::WithinOneTurn(a, 0.0);
            fill = a;
          } else {
            fill = (n - 1) * a;
            // 5 items at 60 degrees fill 240. 8 items at 60 would need 420, so the fill stops at
            // 360 and the step becomes 360 / 8 = 45: a full circle has as many gaps as items, and
            // the last does not land on the first.
            if (fill > 360.0) {
              fill = 360.0;
              a = 360.0 / n;
            }
          }
          polar->setFillAngle(toRadians(fill), OdString(), OdString());
          polar->setAngleBetweenItems(toRadians(a), OdString(), OdString());
          CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
        }
        break;
      }
      // Runs for edits that were turned down as well, so the grips are rebuilt whether or not the
      // array changed.
      run.grips->UpdateAllGrips(true);
      return kNormal;
    }
    if (status != kNormal)
      continue;
    OdDbAssocArrayActionBodyPtr body;
    OdDbAssocArrayPolarParameters* polar = nullptr;
    switch (which) {
    case PolarCommand::kRadius: {
      OdGePoint3d c, s;
      if (!service->getPolarCentrePoint(run.arrayId, c, s))
        c = OdGePoint3d::kOrigin;
      // The new radius is the distance from the centre to the pick, not the length of the drag:
      // centre (0,0,0) and pick (6,8,0) give 10.
      const double r = picked.distanceTo(c);
      if (r > OdGeContext::gTol.equalPoint() && polarBody(run.arrayId, body, polar)) {
        polar->setRadius(r, OdString(), OdString());
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      }
      break;
    }
    case PolarCommand::kElements: {
      if (!polarBody(run.arrayId, body, polar))
        break;
      const double a1 =
        VyAssocGripEdit::AngleAbout(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, source - centre);
      const double a2 =
        VyAssocGripEdit::AngleAbout(OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, picked - centre);
      // The angle from the source to the pick in the direction the array runs, brought into one
      // turn. With the source at 10 degrees and the pick at 350, it is 340 counterclockwise, and
      // 10 - 350 + 360 = 20 clockwise.
      double sweep = polar->direction() != OdDbAssocArrayPolarParameters::kClockwise ? a2 - a1 : a1 - a2;
      if (sweep < 0.0)
        sweep += 2.0 * kPi;
      if (sweep >= 2.0 * kPi)
        sweep -= 2.0 * kPi;
      const double step = polar->angleBetweenItems();
      // A pick in line with the source, or items with no angle between them, gives no count; the
      // second test also guards the division.
      if (sweep <= VyAssocGripEdit::kZero || std::fabs(step) <= VyAssocGripEdit::kZero)
        break;
      // This counts gaps, and the items are one more: a sweep of 90 degrees at a step of 30 gives
      // 3 gaps, so 4 items. A smaller pick still counts as one gap, which keeps at least two
      // items.
      int k = VyAssocGripEdit::CountOf(sweep / step);
      if (k == 0)
        k = 1;
      if (k + 1 != polar->itemCount() && VyAssocGripEdit::SetCounts(polar, k + 1, 0, 0)) {
        // The step from before the count changed is written back, so the items keep their distance
        // and the fill follows the count. Typing a count does the opposite and keeps the fill.
        polar->setAngleBetweenItems(step, OdString(), OdString());
        polar->setFillAngle(step * k, OdString(), OdString());
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      }
      break;
    }
    case PolarCommand::kFill: {
      const OdGeVector3d a = picked - centre;
      const OdGeVector3d b = run.gripPoint - centre;
      // A point on the centre has no direction, so there is no angle to take.
      if (a.isZeroLength() || b.isZeroLength())
        break;
      // angleTo answers between 0 and half a turn without a sign; the cross product tells which
      // way round the drag went.
      const double ang = a.angleTo(b);
      const OdGeVector3d cross = b.crossProduct(a);
      // Positive when the drag turns counterclockwise about the normal, and reversed for a
      // clockwise array, so that positive means a larger fill. Dragging from 90 to 120 degrees
      // adds 30 to a counterclockwise array and takes 30 from a clockwise one.
      int s = !cross.isZeroLength() && cross.isCodirectionalTo(normal) ? 1 : -1;
      if (reversed)
        s = -s;
      if (CVyCommandMultiGripPatternBase::updateFillAngle(run.arrayId, s * toDegrees(ang), true) &&
          polarBody(run.arrayId, body, polar))
        CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      break;
    }
    case PolarCommand::kBetween: {
      if (!polarBody(run.arrayId, body, polar))
        break;
      const OdGeVector3d u = picked - centre;
      const OdGeVector3d w = source - centre;
      if (u.isZeroLength() || w.isZeroLength())
        break;
      const double ang = toDegrees(u.angleTo(w));
      const OdGeVector3d cross = w.crossProduct(u);
      const bool g = !cross.isZeroLength() && cross.isCodirectionalTo(normal);
      const bool ccw = polar->direction() != OdDbAssocArrayPolarParameters::kClockwise;
      // The array is turned to run to the side of the source where the point was picked: a
      // counterclockwise array picked on its clockwise side becomes clockwise, and the other way
      // round.
      const bool flip = (ccw && !g) || (!ccw && g);
      const int n = polar->itemCount();
      double fill = (n - 1) * ang;
      double between = ang;
      // The small margin lets a fill of 360 pass when converting from radians has left it a trace
      // above. 4 items at 150 degrees would need 450, so they get a fill of 360 and a step of 360
      // / 4 = 90.
      if (fill > 360.0000000001) {
        fill = 360.0;
        between = 360.0 / n;
      }
      if (flip)
        polar->setDirection(ccw ? OdDbAssocArrayPolarParameters::kClockwise
                                : OdDbAssocArrayPolarParameters::kCounterClockwise);
      // With a single item the fill comes out as 0, and the stored angles are then left alone. A
      // change of direction above is still kept and evaluated.
      if (std::fabs(fill) > VyAssocGripEdit::kZero) {
        polar->setFillAngle(toRadians(fill), OdString(), OdString());
        polar->setAngleBetweenItems(toRadians(between), OdString(), OdString());
      }
      CVyCommandMultiGripPatternBase::evaluate(body, run.grips);
      break;
    }
    }
    return kNormal;
  }
}
} // namespace

int CVyCommandMultiGripPatternBase::ExecuteStretchRadius(OdEdCommandContext* c)
{
  return polarLoop(c, PolarCommand::kRadius);
}
int CVyCommandMultiGripPatternBase::ExecuteElementCount(OdEdCommandContext* c)
{
  return polarLoop(c, PolarCommand::kElements);
}
int CVyCommandMultiGripPatternBase::ExecuteFillAngle(OdEdCommandContext* c)
{
  return polarLoop(c, PolarCommand::kFill);
}
int CVyCommandMultiGripPatternBase::ExecuteAngleBetween(OdEdCommandContext* c)
{
  return polarLoop(c, PolarCommand::kBetween);
}

CVyCommandMultiGripPattern::CVyCommandMultiGripPattern(const char* word, const char* context)
  : m_word(word), m_context(context)
{
  for (OdInt32 flag : kFlags)
    AddFlags(flag);
}

const OdString CVyCommandMultiGripPattern::globalName() const
{
  // The underscore marks the untranslated name, as in _ROWCOUNT; localName gives the translated
  // one.
  return OdString(L"_") + OdString(QString::fromLatin1(m_word).toStdWString().c_str());
}

const OdString CVyCommandMultiGripPattern::localName() const
{
  // The class name is the translation context, and the note must match the one in the translation
  // file. Without a translation Qt gives the word itself back.
  return OdString(QCoreApplication::translate(m_context, m_word, kCommandNameNote).toStdWString().c_str());
}

int CVyCommandMultiGripPattern::Execute(OdEdCommandContext* context)
{
  // The words must match those passed to VY_ASSOC_GRIP_COMMAND below letter for letter; a word
  // that is not listed here ends in kError.
  const std::string word(m_word);
  using B = CVyCommandMultiGripPatternBase;
  if (word == "LEVELCOUNT")
    return ExecuteBase(context, B::kLevelCount, false);
  if (word == "ROWCOUNT")
    return ExecuteBase(context, B::kRowCount, false);
  if (word == "ROWSPACING")
    return ExecuteBase(context, B::kRowSpacing, false);
  if (word == "TOTALROWSPACING")
    return ExecuteBase(context, B::kRowSpacing, true);
  if (word == "LEVELSPACING")
    return ExecuteBase(context, B::kLevelSpacing, false);
  if (word == "TOTALLEVELSPACING")
    return ExecuteBase(context, B::kLevelSpacing, true);
  if (word == "AXISANGLE")
    return ExecuteBase(context, B::kAxisAngle, false);
  if (word == "COLUMNCOUNT")
    return ExecuteBase(context, B::kColumnCount, false);
  if (word == "COLUMNSPACING")
    return ExecuteBase(context, B::kColumnSpacing, false);
  if (word == "TOTALCOLUMNSPACING")
    return ExecuteBase(context, B::kColumnSpacing, true);
  if (word == "ROWCOLUMNCOUNT")
    return ExecuteBase(context, B::kRowColumnCount, false);
  // The combined spacing is read as a total, although its word does not say so: 20 over 5 rows and
  // 3 columns sets 5 between rows and 10 between columns.
  if (word == "ROWCOLUMNSPACING")
    return ExecuteBase(context, B::kRowColumnSpacing, true);
  if (word == "STRETCHRADIUS")
    return ExecuteStretchRadius(context);
  if (word == "ELEMENTCOUNT")
    return ExecuteElementCount(context);
  if (word == "FILLANGLE")
    return ExecuteFillAngle(context);
  if (word == "ANGLEBETWEEN")
    return ExecuteAngleBetween(context);
  return kError;
}

// Writes the constructor of one command class. Its name, turned into text, becomes the translation
// context, so renaming a class also cuts it off from its translations. Both strings are literals
// and outlive the command, which reads them later.
#define VY_ASSOC_GRIP_COMMAND(Class, Word) \
  Class::Class() : CVyCommandMultiGripPattern(Word, #Class) {}

// A new command needs a line here and a matching word in Execute.
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternLevelCount, "LEVELCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternLevelSpacing, "LEVELSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalLevelSpacing, "TOTALLEVELSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowCount, "ROWCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowSpacing, "ROWSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternAxisAngle, "AXISANGLE")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternColumnCount, "COLUMNCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternColumnSpacing, "COLUMNSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowColumnCount, "ROWCOLUMNCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternRowColumnSpacing, "ROWCOLUMNSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalColumnSpacing, "TOTALCOLUMNSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternTotalRowSpacing, "TOTALROWSPACING")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternStretchRadius, "STRETCHRADIUS")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternElementCount, "ELEMENTCOUNT")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternFillAngle, "FILLANGLE")
VY_ASSOC_GRIP_COMMAND(CVyCommandMultiGripPatternAngleBetween, "ANGLEBETWEEN")
