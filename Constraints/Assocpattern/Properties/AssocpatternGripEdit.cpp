/*
 * Turns the drag of an array grip into new counts, spacings, angles or a new position for the
 * array. MoveGripAt is the way in: it finds the action body behind the block reference, settles
 * the grip's mode and hands the array's parameters to the rectangular or the polar edit. Those
 * edits change the parameters first and then have the body evaluate them. Counts changed by a drag
 * pass through CountRule or CountOf and then SetCounts, which refuses more items than the bound
 * and says so on the command line. The remaining functions serve these steps with angles, the view
 * direction and messages.
 */
#include "AssocpatternGripEdit.h"

#include <cmath>

#include <QCoreApplication>

#include "Assocpattern/Properties/AssocpatternGripPoints.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "OdError.h"
#include "cassocpatternutils.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyview.h"

namespace
{
const double kPi = 3.141592653589793;

// Null when the services, the document manager or an active document is missing, so callers test
// the result before using it.
CVyDocument* activeDocument()
{
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  return documents ? documents->GetActiveDocument() : nullptr;
}

// The length of the offset's projection on an axis that is not normalised (its length is the
// block's scale), divided by the scale, with the drag's sign.
double axisDistance(const OdGeVector3d& offset, const OdGeVector3d& axis, int sign, double scale)
{
  // length() drops the sign of the dot product, so the direction of the drag comes from the sign
  // argument alone.
  const double along = (axis * offset.dotProduct(axis)).length();
  return sign * along / scale;
}

// Unlike axisDistance, this leaves the distance undivided, because CountRule multiplies the
// spacing by the scale before comparing the two. The outputs are written only when the answer is
// true.
bool countOnAxis(const OdGeVector3d& offset, double scale, int sign, const OdGeVector3d& axis, int count,
                 double spacing, int& newCount, double& newSpacing)
{
  const double d = sign * (axis * offset.dotProduct(axis)).length();
  return VyAssocGripEdit::CountRule(count, spacing, scale, d, newCount, newSpacing);
}

// Also called where the divisor is a count less one, so a single row, column, level or item gives
// this message too.
void reportZero()
{
  VyAssocGripEdit::Say(QStringLiteral("The spacing is zero: the value is left unchanged."));
}

// Polar modes 512 and 1024 reckon in degrees, while the parameters take and give radians; these
// two convert at the border.
double degrees(double radians) { return radians * 180.0 / kPi; }
double radians(double degrees) { return degrees * kPi / 180.0; }

// A cross product is zero when its vectors lie in one line. It then has no direction, so the
// answer is false and the length is tested first.
bool codirectional(const OdGeVector3d& v, const OdGeVector3d& normal)
{
  return !v.isZeroLength() && v.isCodirectionalTo(normal);
}

// Each mode value picks one edit; a value not listed changes nothing. Rows follow the Y axis of
// the block transform and columns its X axis, while level distances come from the service.
void rectangularEdit(unsigned mode, OdDbBlockReference* reference, OdDbAssocArrayActionBody* body,
                     OdDbAssocArrayRectangularParameters* p, const OdGePoint3d& grip,
                     const OdGeVector3d& offset, const OdGeMatrix3d& t, double scale,
                     const OdGeVector3d& view)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  OdDbVertexRef origin;
  OdGeVector3d normal;
  p->getBasePlane(origin, normal);
  const OdGePoint3d base = OdGePoint3d(origin.point()).transformBy(t);
  // Positive when the drag leads away from the base point or runs square to the line from base to
  // grip, negative when it leads back. Both axes share this one sign.
  const int sign = offset.dotProduct(grip - base) >= 0.0 ? 1 : -1;
  OdGeVector3d ax, ay, az;
  OdGePoint3d o;
  t.getCoordSystem(o, ax, ay, az);
  auto levelDistance = [&] { return service ? service->distanceOfLevelOffset(grip, t, offset) : 0.0; };
  // Called after the setters of an edit, so that the evaluation sees the new values.
  auto evaluate = [&] { body->evaluateOverride(); };
  // With total set, the drag is shared among the count - 1 gaps; otherwise one gap takes it whole.
  // For 5 rows spaced 10 and a distance of 8, the spacing becomes 10 + 8 / 4 = 12 with total and
  // 18 without.
  auto spacingEdit = [&](const OdGeVector3d& axis, bool rows, bool total) {
    const double e = axisDistance(offset, axis, sign, scale);
    const double spacing = rows ? p->rowSpacing() : p->columnSpacing();
    const int count = rows ? p->rowCount() : p->columnCount();
    double next = spacing + e;
    if (total) {
      // Leaving here on a zero drag keeps a single row or column from raising the message below
      // when nothing was moved.
      if (e == 0.0)
        return;
      if (count - 1 == 0) {
        reportZero();
        return;
      }
      next = spacing + e / (count - 1);
    }
    if (next == spacing)
      return;
    if (rows)
      p->setRowSpacing(next);
    else
      p->setColumnSpacing(next);
    evaluate();
  };
  switch (mode) {
  case 1:
    reference->transformBy(OdGeMatrix3d::translation(offset));
    break;
  case 2:
    if (VyAssocGripEdit::updateRowCount(offset, scale, p, sign, t))
      evaluate();
    break;
  case 4:
    spacingEdit(ay, true, false);
    break;
  case 8:
    spacingEdit(ay, true, true);
    break;
  case 16:
    if (VyAssocGripEdit::updateColumnCount(offset, scale, p, sign, t))
      evaluate();
    break;
  case 32:
    spacingEdit(ax, false, false);
    break;
  case 64:
    spacingEdit(ax, false, true);
    break;
  case 128: {
    // Both results are stored before they are tested, so the columns are still updated when the
    // rows changed; joining the calls with || would skip them. One evaluation then covers both.
    const bool rows = VyAssocGripEdit::updateRowCount(offset, scale, p, sign, t);
    const bool columns = VyAssocGripEdit::updateColumnCount(offset, scale, p, sign, t);
    if (rows || columns)
      evaluate();
    break;
  }
  case 256:
    spacingEdit(ay, true, true);
    spacingEdit(ax, false, true);
    break;
  case 2048: {
    // Only the level count is held back in this view; the level spacing modes below have no such
    // test.
    if (view.isEqualTo(OdGeVector3d::kZAxis))
      break;
    int n = 0;
    double s = 0.0;
    if (VyAssocGripEdit::CountRule(p->levelCount(), p->levelSpacing(), scale, levelDistance(), n, s) &&
        VyAssocGripEdit::SetCounts(p, 0, 0, n)) {
      p->setLevelSpacing(s);
      evaluate();
    }
    break;
  }
  case 4096:
  case 8192: {
    const double d = levelDistance() / scale;
    double next = p->levelSpacing() + d;
    if (mode == 8192) {
      if (p->levelCount() - 1 == 0) {
        reportZero();
        break;
      }
      next = p->levelSpacing() + d / (p->levelCount() - 1);
    }
    // A spacing that would come out as zero is dropped without a message, as it would put the
    // levels on top of each other.
    if (std::fabs(next) > VyAssocGripEdit::kZero && next != p->levelSpacing()) {
      p->setLevelSpacing(next);
      evaluate();
    }
    break;
  }
  default:
    break;
  }
}

// Works from distances and angles about the array's centre, in the same pattern as the rectangular
// edit: setters first, then the evaluation.
void polarEdit(unsigned mode, OdDbBlockReference* reference, OdDbAssocArrayActionBody* body,
               OdDbAssocArrayPolarParameters* p, const OdGePoint3d& grip, const OdGeVector3d& offset,
               const OdGeMatrix3d& t, const OdGeVector3d& view)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  // Handled before the centre is looked up, so a move does not depend on finding it.
  if (mode == 1) {
    reference->transformBy(OdGeMatrix3d::translation(offset));
    return;
  }
  OdGePoint3d centre, source;
  if (!service || !service->getPolarCentrePoint(reference->objectId(), centre, source))
    return;
  OdDbVertexRef origin;
  OdGeVector3d normal;
  p->getBasePlane(origin, normal);
  // A zero vector cannot be normalised, so Z stands in. The normal serves modes 512 and 1024, to
  // tell on which side of the array the drag went.
  if (normal.isZeroLength())
    normal = OdGeVector3d::kZAxis;
  normal.normalize();
  const OdGePoint3d moved = grip + offset;
  const double l1 = moved.distanceTo(centre);
  const double l0 = grip.distanceTo(centre);
  auto evaluate = [&] { body->evaluateOverride(); };
  auto levelDistance = [&] { return service->distanceOfLevelOffset(grip, t, offset); };
  switch (mode) {
  case 2:
    // A point on the centre would give a zero radius, so it is ignored.
    if (l1 > OdGeContext::gTol.equalPoint()) {
      p->setRadius(l1);
      evaluate();
    }
    break;
  case 4: {
    if (std::fabs(p->rowSpacing()) <= VyAssocGripEdit::kZero) {
      reportZero();
      break;
    }
    // The row count follows the change in distance from the centre. With 3 rows spaced 10 and a
    // grip dragged from 120 to 145, 3 + 25 / 10 = 5.5 is cut to 5 rows. A result of zero or less
    // is ignored.
    const int k = VyAssocGripEdit::CountOf(p->rowCount() + (l1 - l0) / p->rowSpacing());
    if (k > 0 && k != p->rowCount() && VyAssocGripEdit::SetCounts(p, 0, k, 0)) {
      evaluate();
    }
    break;
  }
  case 8:
    // The spacing changes only while the dragged point stays outside the array's radius.
    if (p->radius() < l1) {
      p->setRowSpacing(p->rowSpacing() + (l1 - l0));
      evaluate();
    }
    break;
  case 32: {
    if (view.isEqualTo(OdGeVector3d::kZAxis))
      break;
    int n = 0;
    double s = 0.0;
    // Polar levels take the spacing as it stands, without the scale.
    if (VyAssocGripEdit::CountRule(p->levelCount(), p->levelSpacing(), 1.0, levelDistance(), n, s) &&
        VyAssocGripEdit::SetCounts(p, 0, 0, n)) {
      p->setLevelSpacing(s);
      evaluate();
    }
    break;
  }
  case 64:
  case 128: {
    const double d = levelDistance();
    double next = p->levelSpacing() + d;
    if (mode == 128) {
      if (p->levelCount() - 1 == 0) {
        reportZero();
        break;
      }
      next = p->levelSpacing() + d / (p->levelCount() - 1);
    }
    if (std::fabs(next) > VyAssocGripEdit::kZero && next != p->levelSpacing()) {
      p->setLevelSpacing(next);
      evaluate();
    }
    break;
  }
  case 256: {
    // The working plane is the drawing's XY plane.
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    const OdGeVector3d n = OdGeVector3d::kZAxis;
    const double a0 = VyAssocGripEdit::AngleAbout(x, n, source - centre);
    const double a1 = VyAssocGripEdit::AngleAbout(x, n, moved - centre);
    const bool ccw = p->direction() == OdDbAssocArrayPolarParameters::kCounterClockwise;
    // The sweep runs from the source to the dragged point in the array's own direction, brought
    // into one turn. Counterclockwise from 350 to 20 degrees gives -330, which becomes 30.
    double sweep = ccw ? a1 - a0 : a0 - a1;
    if (sweep < 0.0)
      sweep += 2.0 * kPi;
    if (sweep >= 2.0 * kPi)
      sweep -= 2.0 * kPi;
    if (sweep <= VyAssocGripEdit::kZero)
      break;
    const double step = p->angleBetweenItems();
    if (std::fabs(step) <= VyAssocGripEdit::kZero) {
      reportZero();
      break;
    }
    // Whole steps that fit in the sweep. A step of 30 degrees and a sweep of 100 give k = 3, hence
    // 4 items over a fill angle of 90. At least one step is kept, so this drag never leaves fewer
    // than two items.
    int k = VyAssocGripEdit::CountOf(sweep / step);
    if (k == 0)
      k = 1;
    if (k + 1 != p->itemCount() && VyAssocGripEdit::SetCounts(p, k + 1, 0, 0)) {
      // The step read before the count was set is written back, so the outcome does not rest on
      // what setting the count does to the angles.
      p->setAngleBetweenItems(step);
      p->setFillAngle(step * k);
      evaluate();
    }
    break;
  }
  case 512: {
    const OdGeVector3d v = moved - centre;
    const OdGeVector3d w = source - centre;
    if (v.isZeroLength() || w.isZeroLength())
      break;
    double alpha = degrees(v.angleTo(w));
    const bool ccw = p->direction() != OdDbAssocArrayPolarParameters::kClockwise;
    // True when the dragged point lies counterclockwise of the source about the normal. If that
    // disagrees with the array's direction, the direction is reversed, since angleTo gives only an
    // unsigned angle of at most 180 degrees.
    const bool g = codirectional(w.crossProduct(v), normal);
    const bool flip = (ccw && !g) || (!ccw && g);
    const int items = p->itemCount();
    double fill = (items - 1) * alpha;
    // More than a full turn is spread evenly over the circle: 8 items at 60 degrees would span
    // 420, so the fill becomes 360 and the step 360 / 8 = 45. The small excess in the limit lets 7
    // items at 60 degrees, exactly 360, keep their step despite rounding.
    if (fill > 360.0000000001) {
      fill = 360.0;
      alpha = 360.0 / items;
    }
    if (flip)
      p->setDirection(ccw ? OdDbAssocArrayPolarParameters::kClockwise
                          : OdDbAssocArrayPolarParameters::kCounterClockwise);
    // With a single item the fill is zero and the angles stay as they are, though a reversed
    // direction is still evaluated.
    if (std::fabs(fill) > VyAssocGripEdit::kZero) {
      p->setFillAngle(radians(fill));
      p->setAngleBetweenItems(radians(alpha));
    }
    evaluate();
    break;
  }
  case 1024: {
    const OdGeVector3d v = moved - centre;
    const OdGeVector3d w = grip - centre;
    if (v.isZeroLength() || w.isZeroLength())
      break;
    const double alpha = degrees(v.angleTo(w));
    const bool ccw = p->direction() != OdDbAssocArrayPolarParameters::kClockwise;
    // Positive when the drag follows the array's direction, negative against it. The angle is the
    // smaller one between the two rays, so a drag of 200 degrees counts as 160 the other way.
    const double delta = ccw == codirectional(w.crossProduct(v), normal) ? alpha : -alpha;
    double f = degrees(p->fillAngle()) + delta;
    if (f > 360.0)
      f -= 360.0;
    if (std::fabs(f) <= VyAssocGripEdit::kZero)
      break;
    const int items = p->itemCount();
    if (items - 1 == 0) {
      reportZero();
      break;
    }
    p->setItemCount(items);
    // The fill is divided over the gaps: 7 items filling 180 degrees, dragged on by 30, give 210
    // and a step of 35.
    p->setAngleBetweenItems(radians(f / (items - 1)));
    p->setFillAngle(radians(f));
    evaluate();
    break;
  }
  default:
    break;
  }
}
} // namespace

namespace VyAssocGripEdit
{
// A remainder within the slack is raised to a full turn, so that whole multiples give 360 and not
// 0. The negated test returns NaN as it came.
double WithinOneTurn(double degrees, double slack)
{
  if (!(degrees > 360.0 + slack))
    return degrees;
  const double rest = std::fmod(degrees, 360.0);
  return rest <= slack ? rest + 360.0 : rest;
}

// fmod keeps the sign of its first argument, so the remainder is negative or zero and needs at
// most one turn added: -450 leaves -90 and gives 270, while -720 stays at zero.
double NotBelowZero(double degrees, double slack)
{
  if (!(degrees < -slack))
    return degrees;
  const double rest = std::fmod(degrees, 360.0);
  return rest < -slack ? rest + 360.0 : rest;
}

bool ItemsFit(const OdDbAssocArrayCommonParameters& p, int perRow, int rows, int levels)
{
  return odDbAssocArrayItemsFit(perRow ? perRow : p.itemsPerRow(), rows ? rows : p.rowCount(),
                                levels ? levels : p.levelCount());
}

QString TooManyItems(const OdDbAssocArrayCommonParameters& p, int perRow, int rows, int levels)
{
  // Held as doubles so that the product of the three cannot overflow an int in the very case where
  // the counts are too large.
  const double a = perRow ? perRow : p.itemsPerRow();
  const double b = rows ? rows : p.rowCount();
  const double c = levels ? levels : p.levelCount();
  const bool columns = !OdDbAssocArrayRectangularParameters::cast(&p).isNull();
  return QCoreApplication::translate("VyAssocGripEdit",
                                     "%1 %2 x %3 rows x %4 levels would make %5 items; an array has at most "
                                     "%6 items: the counts are left unchanged.")
    .arg(a, 0, 'f', 0)
    .arg(columns ? QCoreApplication::translate("VyAssocGripEdit", "columns")
                 : QCoreApplication::translate("VyAssocGripEdit", "items"))
    .arg(b, 0, 'f', 0)
    .arg(c, 0, 'f', 0)
    .arg(a * b * c, 0, 'f', 0)
    .arg(kOdDbAssocArrayMaxItems);
}

// The value is clamped before the cast, because converting a double outside the range of int is
// undefined. The clamp sits one past the bound on either side, so an oversized count still fails
// the check in SetCounts instead of passing as the maximum. NaN counts as too large.
int CountOf(double value)
{
  const double limit = double(kOdDbAssocArrayMaxItems);
  if (!std::isfinite(value))
    return value < 0 ? -kOdDbAssocArrayMaxItems - 1 : kOdDbAssocArrayMaxItems + 1;
  return static_cast<int>(std::max(-limit - 1, std::min(limit + 1, value)));
}

bool SetCounts(OdDbAssocArrayCommonParameters* p, int perRow, int rows, int levels)
{
  if (!p)
    return false;
  // Tested before the first setter, so a refusal leaves all three counts alone. A zero argument
  // stands for the present count here and skips its setter below.
  if (!ItemsFit(*p, perRow, rows, levels)) {
    Say(TooManyItems(*p, perRow, rows, levels));
    return false;
  }
  if (perRow) {
    if (auto* rect = OdDbAssocArrayRectangularParameters::cast(p).get())
      rect->setColumnCount(perRow, OdString(), OdString());
    else if (auto* polar = OdDbAssocArrayPolarParameters::cast(p).get())
      polar->setItemCount(perRow, OdString(), OdString());
    else if (auto* path = OdDbAssocArrayPathParameters::cast(p).get())
      path->setItemCount(perRow, OdString(), OdString());
  }
  if (rows)
    p->setRowCount(rows, OdString(), OdString());
  if (levels)
    p->setLevelCount(levels, OdString(), OdString());
  return true;
}

// Works on the signed extent of the array. With 4 rows spaced 10 at scale 1, a drag of 25 gives
// (30 + 25) / 10 = 5.5, cut to 5, so 6 rows. A drag of -50 gives -2, so 3 rows spaced -10, on the
// other side of the base. Adding needs a full spacing, while the slightest drag back drops a row:
// -1 gives 2.9, so 3 rows.
bool CountRule(int count, double spacing, double scale, double distance, int& newCount, double& newSpacing)
{
  const double s = spacing * scale;
  // The divisor loses its sign, so the sign of the quotient tells on which side of the base the
  // array ends.
  const double divisor = s < -kZero ? std::fabs(s) : s;
  if (std::fabs(divisor) <= kZero) {
    if (std::fabs(distance) > kZero)
      reportZero();
    return false;
  }
  // A drag far past the bound counts past it, which the bound then refuses.
  int k = CountOf(((count - 1) * s + distance) / divisor);
  // Turns gaps into items, keeping the sign. Zero gaps count as one item, so the new count is
  // never below 1.
  k = k >= 0 ? k + 1 : k - 1;
  if (std::fabs(distance) <= kZero || k == count)
    return false;
  newCount = std::abs(k);
  newSpacing = (k < 0 ? -std::fabs(s) : std::fabs(s)) / scale;
  return true;
}

bool updateRowCount(const OdGeVector3d& offset, double scale, OdDbAssocArrayRectangularParameters* p,
                    int sign, const OdGeMatrix3d& t)
{
  if (!p)
    return false;
  OdGePoint3d o;
  OdGeVector3d ax, ay, az;
  t.getCoordSystem(o, ax, ay, az);
  int n = 0;
  double s = 0.0;
  // The spacing is written only once SetCounts has accepted the count, so a refusal leaves both as
  // they were. The evaluation is left to the caller, which may combine rows and columns.
  if (!countOnAxis(offset, scale, sign, ay, p->rowCount(), p->rowSpacing(), n, s) || !SetCounts(p, 0, n, 0))
    return false;
  p->setRowSpacing(s, OdString(), OdString());
  return true;
}

bool updateColumnCount(const OdGeVector3d& offset, double scale, OdDbAssocArrayRectangularParameters* p,
                       int sign, const OdGeMatrix3d& t)
{
  if (!p)
    return false;
  OdGePoint3d o;
  OdGeVector3d ax, ay, az;
  t.getCoordSystem(o, ax, ay, az);
  int n = 0;
  double s = 0.0;
  if (!countOnAxis(offset, scale, sign, ax, p->columnCount(), p->columnSpacing(), n, s) ||
      !SetCounts(p, n, 0, 0))
    return false;
  p->setColumnSpacing(s, OdString(), OdString());
  return true;
}

// Without a view the Z axis is returned, and the edits of the level count then do nothing.
OdGeVector3d ActiveViewDirection()
{
  CVyDocument* document = activeDocument();
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  return view ? view->viewDir() : OdGeVector3d::kZAxis;
}

// The text is dropped when there is no active document or it has no command line.
void Say(const QString& text)
{
  CVyDocument* document = activeDocument();
  if (CVyUserIO* io = document ? document->GetVyUserIO() : nullptr)
    io->Write(CVyString(text));
}

double AngleAbout(const OdGeVector3d& xAxis, const OdGeVector3d& normal, const OdGeVector3d& v)
{
  const OdGeVector3d yAxis = normal.crossProduct(xAxis);
  double a = std::atan2(v.dotProduct(yAxis), v.dotProduct(xAxis));
  if (a < 0.0)
    a += 2.0 * kPi;
  // A tiny negative angle plus a full turn can round to exactly 2 pi; this takes it to 0 and keeps
  // the range half open.
  if (a >= 2.0 * kPi)
    a -= 2.0 * kPi;
  return a;
}

int MoveGripAt(CAssocpatternCustomGrip& grip, OdDbBlockReference* reference, const OdGeVector3d& offset,
               const OdGeMatrix3d& t)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!grip.appData() || !service || !reference || !CVyMultiModesGripPE::desc())
    return 20;
  OdSmartPtr<CVyMultiModesGripPE> modes = CVyMultiModesGripPE::cast(reference);
  if (modes.isNull())
    return 20;
  const OdGePoint3d at = grip.gripPoint();
  const OdGeVector3d view = ActiveViewDirection();
  // A mirrored reference has a negative factor, so the size alone is taken. The X factor stands
  // for all axes.
  const double scale = std::fabs(reference->scaleFactors().sx);
  const OdDbObjectId bodyId = OdDbAssocArrayActionBody::getControllingActionBody(reference);
  OdDbAssocArrayActionBodyPtr body = bodyId.isNull()
                                       ? OdDbAssocArrayActionBodyPtr()
                                       : OdDbAssocArrayActionBody::cast(bodyId.openObject(OdDb::kForWrite));
  // A reference that no array controls, or one with a zero scale that could not be divided by,
  // counts as handled without a change.
  if (body.isNull() || scale <= kZero)
    return 0;
  unsigned mode = modes->mode(reference, &grip);
  // Move is the base grip's own edit; on any other grip it means that grip's own.
  if (mode == 1)
    mode = static_cast<unsigned>(grip.GetKey());
  // Keeps the parameters alive during the edit: the raw pointers below come from temporary smart
  // pointers that are gone after each test.
  OdDbAssocArrayCommonParametersPtr parameters = body->parameters();
  if (auto* rect = OdDbAssocArrayRectangularParameters::cast(parameters).get())
    rectangularEdit(mode, reference, body.get(), rect, at, offset, t, scale, view);
  else if (auto* polar = OdDbAssocArrayPolarParameters::cast(parameters).get())
    polarEdit(mode, reference, body.get(), polar, at, offset, t, view);
  else if (mode == 1)
    reference->transformBy(OdGeMatrix3d::translation(offset));
  return 0;
}
} // namespace VyAssocGripEdit
