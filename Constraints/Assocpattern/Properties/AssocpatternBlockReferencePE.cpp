/*
 * Adds the values of an associative array to the property palette of a block reference and writes
 * edits back to the array. Listing puts the replaced extension's rows first, then those for the
 * array's kind. The added rows share the same static callbacks, so a row is recognised later by
 * its translated name, which is mapped to a Param that selects the read or the write. A write
 * checks the value, opens the action body, checks the array's kind and the bound on items, sets
 * the parameter and then evaluates the body.
 */
#include "AssocpatternBlockReferencePE.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>

#include "Assocpattern/Properties/AssocpatternGripEdit.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "OdError.h"
#include "RxClass.h"
#include "cassocpatternutils.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

namespace
{
// An absolute tolerance, used alike on lengths, radians and degrees: a spacing of 1e-11 counts as
// zero.
const double kTolerance = 1e-10;
const double kPi = 3.141592653589793;
// The two answers of the set callback. kTaken also stands for an edit that found nothing to
// change, such as one on an object that is no longer an array.
constexpr int kTaken = 5100;
constexpr int kRefused = -5001;

CVyString tr(const char* context, const char* text)
{
  return CVyString(QCoreApplication::translate(context, text));
}

CVyString typeText(const char* text) { return tr("property_types", text); }

// Written with negated comparisons, so a NaN counts as zero as well, and so do the two bounds
// themselves.
bool isZero(double v) { return !(v < -kTolerance) && !(v > kTolerance); }
double toDegrees(double radians) { return radians / kPi * 180.0; }
double toRadians(double degrees) { return degrees * kPi / 180.0; }

bool editingInPlace()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* app = dynamic_cast<CVyHostAppServices*>(hub ? hub->GetHostAppServices() : nullptr);
  return app && (!app->getREFEDITNAME().isEmpty() || !app->getBEDITNAME().isEmpty());
}

bool isArray(OdRxObject* object)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  // The smart pointer made by the cast ends with this statement; the raw pointer stays valid
  // because the caller holds the object. The other casts followed by get() rely on the same thing.
  const OdDbObject* dbObject = OdDbObject::cast(object).get();
  return service && dbObject && service->IsAssocArrayBlock(dbObject);
}

void tellNonZero()
{
  const CVyString text = tr("errors", "Value must be non-zero");
  if (CVySystemServices* hub = GetVySystemServices())
    hub->MessageBox(text, tr("errors", "Error"), 0);
  // The palette tells the reason on its own line too.
  CVyPropertyDescription::SetRefusalReason(text);
}

// The array's action body, opened as asked; null when the object is no array.
OdDbAssocArrayActionBodyPtr bodyOf(OdRxObject* object, OdDb::OpenMode mode)
{
  const OdDbEntity* entity = OdDbEntity::cast(object).get();
  if (!entity)
    return OdDbAssocArrayActionBodyPtr();
  // An OdError ends as the same null that stands for no array, so the callers have one case to
  // test.
  try {
    const OdDbObjectId bodyId = OdDbAssocArrayActionBody::getControllingActionBody(entity);
    if (bodyId.isNull())
      return OdDbAssocArrayActionBodyPtr();
    return OdDbAssocArrayActionBody::cast(bodyId.openObject(mode));
  } catch (const OdError&) {
    return OdDbAssocArrayActionBodyPtr();
  }
}

// The common values read from a block reference that is open for read, as every caller of the
// palette holds it.
bool readableReference(OdRxObject* object)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  return reference && reference->isReadEnabled();
}

enum class Kind
{
  Rectangular,
  Polar,
  Path,
  Common
};

// Gives the parameters only when they are of the class that kind names, otherwise null. writeValue
// depends on this: after it, the cast pointer for that kind can be used without a test. Asking for
// Polar on a rectangular array gives null, and the write then ends without a change.
OdDbAssocArrayCommonParametersPtr paramsOf(const OdDbAssocArrayActionBodyPtr& body, Kind kind)
{
  if (body.isNull())
    return OdDbAssocArrayCommonParametersPtr();
  OdDbAssocArrayCommonParametersPtr params = body->parameters();
  if (params.isNull())
    return params;
  switch (kind) {
  case Kind::Rectangular:
    return OdDbAssocArrayRectangularParameters::cast(params.get()).isNull()
             ? OdDbAssocArrayCommonParametersPtr()
             : params;
  case Kind::Polar:
    return OdDbAssocArrayPolarParameters::cast(params.get()).isNull() ? OdDbAssocArrayCommonParametersPtr()
                                                                      : params;
  case Kind::Path:
    return OdDbAssocArrayPathParameters::cast(params.get()).isNull() ? OdDbAssocArrayCommonParametersPtr()
                                                                     : params;
  // Common takes the parameters of whatever array it is, for the row and level values that the
  // kinds share.
  case Kind::Common:
    break;
  }
  return params;
}

// Tag and position are the same number, so active serves as the index. writeValue decodes the tags
// again, so the order of the two texts must match its tests: tag 1 is counter-clockwise or
// Measure, tag 0 is Yes.
CVyVariant choiceList(const char* first, const char* second, int active)
{
  CVyVariantCollection choices;
  choices.Add(CVyVariantCollectionElement(CVyVariant(tr("CAssocpatternBlockReferencePE", first)), 0));
  choices.Add(CVyVariantCollectionElement(CVyVariant(tr("CAssocpatternBlockReferencePE", second)), 1));
  choices.SetCurrentIndex(active);
  return CVyVariant(choices);
}

// What a row holds: which parameter, read and written how.
enum class Param
{
  // Stands for a missing description and for a name that kDispatch does not hold.
  None,
  FillEntirePath,
  Columns,
  ColumnSpacing,
  Rows,
  RowSpacing,
  RowElevation,
  LevelCount,
  LevelSpacing,
  AxisAngle,
  Direction,
  TotalNumber,
  AngleBetween,
  FillAngle,
  Rotate,
  Method,
  ItemCount,
  ItemSpacing,
  StartOffset,
  AlignItems
};

struct RowText
{
  const char* text;
  Param param;
};

// The order in which a name is matched.
const RowText kDispatch[] = {{"Horizontal axis", Param::Columns},
                             {"Horizontal axis spacing", Param::ColumnSpacing},
                             {"Vertical axis", Param::Rows},
                             {"Rows", Param::Rows},
                             {"Vertical axis spacing", Param::RowSpacing},
                             {"Row spacing", Param::RowSpacing},
                             {"Row elevation increment", Param::RowElevation},
                             {"Levels", Param::LevelCount},
                             {"Level spacing", Param::LevelSpacing},
                             {"Pattern angle", Param::AxisAngle},
                             {"Direction", Param::Direction},
                             {"Total number", Param::TotalNumber},
                             {"Angle between", Param::AngleBetween},
                             {"Fill angle", Param::FillAngle},
                             {"Orient element", Param::Rotate},
                             {"Method", Param::Method},
                             {"Fill entire path", Param::FillEntirePath},
                             {"Item count", Param::ItemCount},
                             {"Item spacing", Param::ItemSpacing},
                             {"Start offset", Param::StartOffset},
                             {"Align items", Param::AlignItems}};

// Compares translated texts, so a row is found only while the language it was built in is active.
// Should two texts translate alike, the earlier entry of kDispatch wins. Two labels can lead to
// one parameter: both Vertical axis and Rows give Param::Rows.
Param paramOf(const CVyPropertyDescription* description)
{
  if (!description)
    return Param::None;
  const CVyString name = description->GetName();
  for (const RowText& row : kDispatch)
    if (name == typeText(row.text))
      return row.param;
  return Param::None;
}

// An integer as the palette hands it: typed numbers arrive as reals, so a whole real counts.
bool integerOf(const CVyVariant& value, int& out)
{
  if (value.GetType() == CVyVariant::kInt32) {
    out = value.GetInt32();
    return true;
  }
  if (value.GetType() == CVyVariant::kDouble) {
    const double v = value.GetDouble();
    // 3.0 passes as 3, while 2.5, NaN and the infinities are refused. The size test has to come
    // before the cast, since converting a real outside the range of int is undefined.
    if (!std::isfinite(v) || std::floor(v) != v || std::fabs(v) > 2147483647.0)
      return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

// Takes reals and integers alike. A real that is not finite is refused although out has been
// written, so out may be used only after true.
bool realOf(const CVyVariant& value, double& out)
{
  if (value.GetType() == CVyVariant::kDouble) {
    out = value.GetDouble();
    return std::isfinite(out);
  }
  if (value.GetType() == CVyVariant::kInt32) {
    out = value.GetInt32();
    return true;
  }
  return false;
}

// A count that must be positive: 0 tells why, a negative one is refused silently.
int checkCount(const CVyVariant& value, int& count)
{
  if (!integerOf(value, count))
    return kRefused;
  if (count == 0) {
    tellNonZero();
    return kRefused;
  }
  return count < 0 ? kRefused : kTaken;
}

// Refuses values within the tolerance of zero and says why; a value that is no number is refused
// silently. Negative values pass, which lets a spacing run the other way, so a caller that needs a
// positive value must test for it.
int checkNonZero(const CVyVariant& value, double& real)
{
  if (!realOf(value, real))
    return kRefused;
  if (isZero(real)) {
    tellNonZero();
    return kRefused;
  }
  return kTaken;
}

// The counts with the new one stay within the bound of an array's items; otherwise a box says why.
bool fitsBound(const OdDbAssocArrayCommonParameters& params, Param param, int count)
{
  // Columns, polar items and path items are all counts within one row, so they share one argument.
  // The counts that the edit leaves alone are passed as 0; with a new row count of 5 the call is
  // ItemsFit(params, 0, 5, 0).
  const bool perRow = param == Param::Columns || param == Param::TotalNumber || param == Param::ItemCount;
  const int rows = param == Param::Rows ? count : 0;
  const int levels = param == Param::LevelCount ? count : 0;
  // A parameter that is no count cannot change the number of items.
  if (!perRow && !rows && !levels)
    return true;
  if (VyAssocGripEdit::ItemsFit(params, perRow ? count : 0, rows, levels))
    return true;
  const CVyString text(VyAssocGripEdit::TooManyItems(params, perRow ? count : 0, rows, levels));
  if (CVySystemServices* hub = GetVySystemServices())
    hub->MessageBox(text, tr("errors", "Error"), 0);
  CVyPropertyDescription::SetRefusalReason(text);
  return false;
}

void evaluate(const OdDbAssocArrayActionBodyPtr& body, int times)
{
  for (int i = 0; i < times; ++i)
    body->evaluateOverride();
}

// Reads one value afresh from the action body; nothing is cached between calls. An empty variant
// stands for every way of having no value: no array, an array of another kind, or a row without a
// parameter.
CVyVariant readValue(OdRxObject* object, Param param)
{
  const bool common = param == Param::Rows || param == Param::RowSpacing || param == Param::RowElevation ||
                      param == Param::LevelCount || param == Param::LevelSpacing;
  if (common && !readableReference(object))
    return CVyVariant();
  OdDbAssocArrayActionBodyPtr body = bodyOf(object, OdDb::kForRead);
  if (body.isNull())
    return CVyVariant();
  OdDbAssocArrayCommonParametersPtr params = body->parameters();
  // At most one of the three is set, so a row that does not belong to the array's kind reads as
  // empty. The raw pointers are valid as long as params holds the object.
  auto* rect = OdDbAssocArrayRectangularParameters::cast(params.get()).get();
  auto* polar = OdDbAssocArrayPolarParameters::cast(params.get()).get();
  auto* path = OdDbAssocArrayPathParameters::cast(params.get()).get();
  if (params.isNull())
    return CVyVariant();
  switch (param) {
  case Param::Columns:
    return rect ? CVyVariant(rect->columnCount()) : CVyVariant();
  case Param::ColumnSpacing:
    return rect ? CVyVariant(rect->columnSpacing(), true) : CVyVariant();
  case Param::Rows:
    return CVyVariant(params->rowCount());
  case Param::RowSpacing:
    return CVyVariant(params->rowSpacing(), true);
  case Param::RowElevation:
    return CVyVariant(params->rowElevation(), true);
  case Param::LevelCount:
    return CVyVariant(params->levelCount());
  case Param::LevelSpacing:
    return CVyVariant(params->levelSpacing(), true);
  case Param::AxisAngle:
    return rect ? CVyVariant(rect->axesAngle(), true) : CVyVariant();
  case Param::Direction:
    // The last argument is the position of the active text: 1 for counter-clockwise, 0 for
    // clockwise.
    return polar ? choiceList("Clockwise", "Counter-clockwise",
                              polar->direction() == OdDbAssocArrayPolarParameters::kCounterClockwise ? 1 : 0)
                 : CVyVariant();
  case Param::TotalNumber:
    return polar ? CVyVariant(polar->itemCount()) : CVyVariant();
  case Param::AngleBetween:
    return polar ? CVyVariant(polar->angleBetweenItems(), true) : CVyVariant();
  case Param::FillAngle:
    return polar ? CVyVariant(polar->fillAngle(), true) : CVyVariant();
  case Param::Rotate:
    // Yes stands first in the list, so a true flag selects position 0.
    return polar ? choiceList("Yes", "No", polar->rotateItems() ? 0 : 1) : CVyVariant();
  case Param::Method:
    return path ? choiceList("Divide", "Measure",
                             path->method() == OdDbAssocArrayPathParameters::kMeasure ? 1 : 0)
                : CVyVariant();
  case Param::ItemCount:
    return path ? CVyVariant(path->itemCount()) : CVyVariant();
  case Param::ItemSpacing:
    return path ? CVyVariant(path->itemSpacing(), true) : CVyVariant();
  case Param::StartOffset:
    return path ? CVyVariant(path->startOffset(), true) : CVyVariant();
  case Param::AlignItems:
    return path ? choiceList("Yes", "No", path->alignItems() ? 0 : 1) : CVyVariant();
  case Param::None:
  case Param::FillEntirePath:
    break;
  }
  return CVyVariant();
}

// The polar setters that keep fill angle, step and count in step with each other, in degrees.
void setTotalNumber(OdDbAssocArrayPolarParameters* polar, int count)
{
  // The new count and the fill angle are kept and the step follows from them. The count must be at
  // least 1, which checkCount has ensured, because the full circle divides by it.
  polar->setItemCount(count);
  const double fill = toDegrees(polar->fillAngle());
  // A full circle has as many gaps as items, a part of one has a gap less: four items over 360
  // degrees stand 90 apart, four over 90 degrees stand 30 apart.
  if (std::fabs(fill - 360.0) > kTolerance) {
    // One item over part of a circle has no step to work out: the one it had stays.
    if (count > 1)
      polar->setAngleBetweenItems(toRadians(fill / (count - 1)));
  } else {
    polar->setAngleBetweenItems(toRadians(fill / count));
  }
}

// Here the new step leads and the fill angle follows: five items 30 degrees apart fill 4 * 30 =
// 120. A fill beyond the full turn is cut to 360 and the step is worked out anew: five items at
// 100 would fill 400, so they get 360 and a step of 360 / 5 = 72. False means that the item count
// is below 1 and nothing was set.
bool setAngleBetween(OdDbAssocArrayPolarParameters* polar, double radians)
{
  double d = toDegrees(radians);
  const int count = polar->itemCount();
  if (count < 1)
    return false;
  double fill = d;
  double step = d;
  // One item has no gaps, and (count - 1) * d would give a fill of 0, so the angle itself serves
  // as both fill and step.
  if (count == 1) {
    fill = step = VyAssocGripEdit::WithinOneTurn(d, 0.0);
  } else {
    fill = (count - 1) * d;
    if (fill > 360.0) {
      fill = 360.0;
      step = 360.0 / count;
    }
  }
  polar->setFillAngle(toRadians(fill));
  polar->setAngleBetweenItems(toRadians(step));
  return true;
}

// The fill angle leads, limited to 360 degrees, the item count stays and the step follows. With
// four items a fill of 180 gives 180 / 3 = 60 and a fill of 360 gives 360 / 4 = 90. False means
// that the item count is below 1 and nothing was set.
bool setFillAngle(OdDbAssocArrayPolarParameters* polar, double radians)
{
  const double d = VyAssocGripEdit::NotBelowZero(toDegrees(radians), kTolerance);
  const double fill = std::min(d, 360.0);
  const int count = polar->itemCount();
  if (count < 1)
    return false;
  // A single item keeps the fill as its step; this also avoids dividing by count - 1, which would
  // be 0.
  double step = fill;
  if (count > 1)
    step = std::fabs(fill - 360.0) <= kTolerance ? fill / count : fill / (count - 1);
  polar->setFillAngle(toRadians(fill));
  polar->setAngleBetweenItems(toRadians(step));
  return true;
}

// Works in stages: the first switch checks the value and notes the kind of array it needs, then
// the body is opened and the kind and bound are checked, and the second switch sets the value.
// Until that second switch no parameter is touched, so a refused edit leaves the array as it was.
// A new Param needs a case in both switches.
int writeValue(OdRxObject* object, Param param, const CVyVariant& value)
{
  // The checks first, before the object is looked at.
  int count = 0;
  double real = 0.0;
  int tag = 0;
  // Two evaluations unless a case lowers it: the row, level and elevation edits, which suit each
  // kind of array, ask for one.
  int evaluations = 2;
  Kind kind = Kind::Common;
  switch (param) {
  case Param::None:
  case Param::FillEntirePath:
    return kTaken;
  case Param::Columns:
    if (checkCount(value, count) != kTaken)
      return kRefused;
    kind = Kind::Rectangular;
    break;
  case Param::ColumnSpacing:
    if (checkNonZero(value, real) != kTaken)
      return kRefused;
    kind = Kind::Rectangular;
    break;
  case Param::Rows:
  case Param::LevelCount:
    if (checkCount(value, count) != kTaken)
      return kRefused;
    // An object that is no block reference is refused here, while an array of the wrong kind
    // further down ends as taken without a change.
    if (!OdDbBlockReference::cast(object).get())
      return kRefused;
    evaluations = 1;
    break;
  case Param::RowSpacing:
  case Param::LevelSpacing:
    if (checkNonZero(value, real) != kTaken)
      return kRefused;
    if (!OdDbBlockReference::cast(object).get())
      return kRefused;
    evaluations = 1;
    break;
  case Param::RowElevation:
    // Zero is allowed here, unlike for the spacings, since rows may well lie at one height.
    if (!realOf(value, real) || !OdDbBlockReference::cast(object).get())
      return kRefused;
    evaluations = 1;
    break;
  case Param::AxisAngle:
    // The angle is in radians. At 0, pi and 2 pi the two axes lie along one line, so the rows
    // would fall onto the columns.
    if (!realOf(value, real) || isZero(real) || isZero(real - kPi) || isZero(real - 2 * kPi))
      return kRefused;
    kind = Kind::Rectangular;
    break;
  case Param::Direction:
  case Param::Rotate:
  case Param::Method:
  case Param::AlignItems: {
    // The palette hands back the chosen element of the list; its tag decides, not its translated
    // text.
    const CVyVariantCollectionElement* chosen = value.GetCollectionElement();
    if (value.GetType() != CVyVariant::kCollectionElement || !chosen)
      return kRefused;
    tag = chosen->GetTag();
    kind = param == Param::Method || param == Param::AlignItems ? Kind::Path : Kind::Polar;
    break;
  }
  case Param::TotalNumber:
    if (checkCount(value, count) != kTaken)
      return kRefused;
    kind = Kind::Polar;
    break;
  case Param::AngleBetween:
    if (checkNonZero(value, real) != kTaken)
      return kRefused;
    // checkNonZero lets negative values through. They are refused here without a message, as the
    // sense of rotation is a parameter of its own, Direction.
    if (real < -kTolerance)
      return kRefused;
    kind = Kind::Polar;
    break;
  case Param::FillAngle:
    // Only zero is refused here; the limits of the angle are applied in setFillAngle.
    if (checkNonZero(value, real) != kTaken)
      return kRefused;
    kind = Kind::Polar;
    break;
  case Param::ItemCount:
    if (!integerOf(value, count))
      return kRefused;
    kind = Kind::Path;
    break;
  case Param::ItemSpacing:
  case Param::StartOffset:
    if (!realOf(value, real))
      return kRefused;
    kind = Kind::Path;
    break;
  }

  // Opened for write only after the value has passed, so a refused value does not touch the body.
  OdDbAssocArrayActionBodyPtr body = bodyOf(object, OdDb::kForWrite);
  OdDbAssocArrayCommonParametersPtr params = paramsOf(body, kind);
  // An object that is gone or of another kind: nothing to do.
  if (params.isNull())
    return kTaken;
  // Since paramsOf has matched the kind, the pointer that a case below uses is set; the other two
  // are null and must not be used there.
  auto* rect = OdDbAssocArrayRectangularParameters::cast(params.get()).get();
  auto* polar = OdDbAssocArrayPolarParameters::cast(params.get()).get();
  auto* path = OdDbAssocArrayPathParameters::cast(params.get()).get();
  // Counts past the bound of items would store a count the array cannot show.
  if (count >= 1 && !fitsBound(*params, param, count))
    return kRefused;
  switch (param) {
  case Param::Columns:
    rect->setColumnCount(count);
    break;
  case Param::ColumnSpacing:
    rect->setColumnSpacing(real);
    break;
  case Param::Rows:
    params->setRowCount(count);
    break;
  case Param::RowSpacing:
    params->setRowSpacing(real);
    break;
  case Param::RowElevation:
    params->setRowElevation(real);
    break;
  case Param::LevelCount:
    params->setLevelCount(count);
    break;
  case Param::LevelSpacing:
    params->setLevelSpacing(real);
    break;
  case Param::AxisAngle:
    rect->setAxesAngle(real);
    break;
  case Param::Direction:
    polar->setDirection(tag == 1 ? OdDbAssocArrayPolarParameters::kCounterClockwise
                                 : OdDbAssocArrayPolarParameters::kClockwise);
    break;
  case Param::Rotate:
    polar->setRotateItems(tag == 0);
    break;
  case Param::Method:
    path->setMethod(tag == 1 ? OdDbAssocArrayPathParameters::kMeasure
                             : OdDbAssocArrayPathParameters::kDivide);
    break;
  case Param::AlignItems:
    path->setAlignItems(tag == 0);
    break;
  case Param::TotalNumber:
    setTotalNumber(polar, count);
    break;
  case Param::AngleBetween:
    // False means that nothing was set, so the evaluation is skipped and the edit ends as taken.
    if (!setAngleBetween(polar, real))
      return kTaken;
    break;
  case Param::FillAngle:
    // As with the angle between items, nothing was set when the answer is false.
    if (!setFillAngle(polar, real))
      return kTaken;
    break;
  case Param::ItemCount:
    path->setItemCount(count);
    break;
  case Param::ItemSpacing:
    path->setItemSpacing(real);
    break;
  case Param::StartOffset:
    path->setStartOffset(real);
    break;
  case Param::None:
  case Param::FillEntirePath:
    break;
  }
  // Comes after the setters, so that the evaluation works with the new values, including a step or
  // fill angle that was adjusted along the way.
  evaluate(body, evaluations);
  return kTaken;
}

// The look of one palette row. The text must also stand in kDispatch, otherwise the row reads as
// empty and edits of it are dropped, because paramOf answers None. The angle flag gives a real the
// angle type instead of a plain one.
struct RowLook
{
  const char* text;
  int kind;
  bool angle;
  const char* icon;
};

// The order in these tables is the order in which the rows are added to the container.
const RowLook kRect[] = {{"Horizontal axis", CVyVariant::kInt32, false, "array_columns.svg"},
                         {"Horizontal axis spacing", CVyVariant::kDouble, false, "array_column_spacing.svg"},
                         {"Vertical axis", CVyVariant::kInt32, false, "array_rows.svg"},
                         {"Vertical axis spacing", CVyVariant::kDouble, false, "array_row_spacing.svg"}};
const RowLook kPolar[] = {{"Direction", CVyVariant::kCollection, false, "array_direction.svg"},
                          {"Total number", CVyVariant::kInt32, false, "array_items.svg"},
                          {"Angle between", CVyVariant::kDouble, true, "angle_between_items.svg"},
                          {"Fill angle", CVyVariant::kDouble, true, "fill_angle.svg"},
                          {"Rows", CVyVariant::kInt32, false, "array_rows.svg"},
                          {"Row spacing", CVyVariant::kDouble, false, "array_row_spacing.svg"}};
const RowLook kPath[] = {{"Method", CVyVariant::kCollection, false, "method.svg"},
                         {"Fill entire path", CVyVariant::kCollection, false, "fill_entire_path.svg"},
                         {"Item count", CVyVariant::kInt32, false, "array_items.svg"},
                         {"Item spacing", CVyVariant::kDouble, false, "item_space.svg"},
                         {"Start offset", CVyVariant::kDouble, false, "start_offset.svg"}};
// Added for each kind of array, between the rows of the kind and its closing row.
const RowLook kCommon[] = {
  {"Row elevation increment", CVyVariant::kDouble, false, "array_row_elevation_increment.svg"},
  {"Levels", CVyVariant::kInt32, false, "array_levels.svg"},
  {"Level spacing", CVyVariant::kDouble, false, "array_levels_spacing.svg"}};
// The closing rows, one for each kind, which come after the common ones.
const RowLook kRectClose = {"Pattern angle", CVyVariant::kDouble, true, "axis_angle.svg"};
const RowLook kPolarClose = {"Orient element", CVyVariant::kCollection, false, "orient_point-20.svg"};
const RowLook kPathClose = {"Align items", CVyVariant::kCollection, false, "array_align_items.svg"};

// The container is passed by reference to a pointer because the first row may have to create it;
// the caller then sees the new one.
void addRow(CVyPropertiesContainerImpl*& container, const RowLook& look)
{
  // Held by a unique_ptr while it is filled in, so an exception on the way frees it; release()
  // hands it to the container at the end.
  std::unique_ptr<CVyPropertyDescriptionImpl> row(new CVyPropertyDescriptionImpl);
  row->SetName(typeText(look.text));
  row->SetType(
    CVyPropertyTypeImpl(look.kind, look.angle ? CVyString(CVyPropertyType::kAngleGUID) : CVyString()));
  row->SetIcon(CVyString());
  const QString icon = QString::fromLatin1(look.icon);
  row->SetDarkIcon(CVyString(QStringLiteral(":/images/svg_icons/dark/assoc_array/") + icon));
  row->SetLightIcon(CVyString(QStringLiteral(":/images/svg_icons/light/assoc_array/") + icon));
  row->SetCategory(tr("property_groups", "Misc"));
  // The same three callbacks for each row: they get the description back and find the parameter by
  // its name.
  row->PutGetMethod(&CAssocpatternBlockReferencePE::GetDynamicPropertyValue);
  row->PutSetMethod(&CAssocpatternBlockReferencePE::SetDynamicPropertyValue);
  row->PutIsReadOnlyMethod(&CAssocpatternBlockReferencePE::IsDynamicPropertyReadOnly);
  row->SetIsDynamic(true);
  if (!container)
    container = new CVyPropertiesContainerImpl;
  container->AddDynamic(row.release());
}

// N is deduced from the table, so a table can grow without a count to keep in step.
template <size_t N>
void addRows(CVyPropertiesContainerImpl*& container, const RowLook (&rows)[N])
{
  for (const RowLook& look : rows)
    addRow(container, look);
}
} // namespace

ODRX_NO_CONS_DEFINE_MEMBERS(CAssocpatternBlockReferencePE, CVyPropertyBase)

void CAssocpatternBlockReferencePE::Init() { AttachTo(OdDbBlockReference::desc()); }

void CAssocpatternBlockReferencePE::Uninit() { DetachFrom(OdDbBlockReference::desc()); }

// Finds the extension that answers for what is not an array: the one replaced on the class, else
// the one inherited from the parent class. It may be null, so callers have to test it.
CVyPropertyBase* CAssocpatternBlockReferencePE::GetOriginal() const
{
  if (CVyPropertyBase* predecessor = GetPredecessor())
    return predecessor;
  // Nothing on the class itself: what the parent class answers (the entities' extension).
  OdRxClass* parent = OdDbBlockReference::desc() ? OdDbBlockReference::desc()->myParent() : nullptr;
  OdRxObjectPtr inherited =
    parent && CVyPropertyBase::desc() ? parent->getX(CVyPropertyBase::desc()) : OdRxObjectPtr();
  CVyPropertyBase* base = CVyPropertyBase::cast(inherited.get()).get();
  // Answering with itself would make the listing call its own GetPropertyNames again without end.
  return base == this ? nullptr : base;
}

// Empty when there is no array service or the object is no database object; otherwise the service
// decides the name.
CVyString CAssocpatternBlockReferencePE::GetClassName(OdRxObject* object)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  const OdDbObject* dbObject = OdDbObject::cast(object).get();
  return service && dbObject ? service->GetAssocClassName(dbObject) : CVyString();
}

void CAssocpatternBlockReferencePE::GetPropertyNames(OdRxObject* object,
                                                     CVyPropertiesContainerImpl*& container,
                                                     OdRxClass* objectClass, OdRxClass* extensionClass,
                                                     bool flag)
{
  // The base would list the replaced extension's rows; the merge below does, before the array's.
  GetPropertyNamesDynamicImpl(object, container, objectClass, extensionClass, flag);
}

// True for whatever object is asked about; whether there are array rows to show is settled while
// listing.
bool CAssocpatternBlockReferencePE::HasDynamicProperties(OdRxObject*) { return true; }

// Chooses who answers for an object: this extension for an array, the original for other objects
// and for arrays while a reference or block is edited in place.
CVyPropertyBase* CAssocpatternBlockReferencePE::GetPropertyPEOverride(OdRxObject* object)
{
  if (OdDbBlockReference::cast(object).get() && isArray(object) && !editingInPlace())
    return this;
  return GetOriginal();
}

void CAssocpatternBlockReferencePE::GetPropertyNamesDynamic(OdRxObject* object,
                                                            CVyPropertiesContainerImpl*& container)
{
  // A container with rows in it gets just the array's rows, since listing the replaced extension's
  // again would show them twice. An empty or null one gets the full list; passing desc() makes the
  // call below append the array's rows too.
  if (container && container->GetCount() > 0)
    displayArrayAssociativeProperties(object, container);
  else
    GetPropertyNamesDynamicImpl(object, container, OdDbBlockReference::desc(), desc(), true);
}

void CAssocpatternBlockReferencePE::GetPropertyNamesDynamicImpl(OdRxObject* object,
                                                                CVyPropertiesContainerImpl*& container,
                                                                OdRxClass* objectClass,
                                                                OdRxClass* extensionClass, bool flag)
{
  // The replaced extension's rows first, listed straight into the container so that the rows it
  // owns stay owned once.
  if (CVyPropertyBase* original = GetOriginal()) {
    // A request made under this class is passed on under the original's own class; a request for
    // another extension goes through unchanged.
    OdRxClass* asked = extensionClass == desc() ? original->isA() : extensionClass;
    original->GetPropertyNames(object, container, objectClass, asked, flag);
  } else if (OdDbEntity::cast(object).get()) {
    // With no other extension to ask, an entity still gets the generic rows.
    if (!container)
      container = new CVyPropertiesContainerImpl;
    container->Add(CVyEntityPE::GenericRows());
  }
  // When an extension class is named, it alone decides; when it is null, the object has to be an
  // array. A plain block reference asked for under this class gets no extra rows, as the call
  // below finds no parameters.
  const bool append = extensionClass ? extensionClass == desc() : isArray(object);
  if (append)
    displayArrayAssociativeProperties(object, container);
}

// Adds nothing and leaves the container as it is, possibly null, when the object has no array
// parameters.
void CAssocpatternBlockReferencePE::displayArrayAssociativeProperties(OdRxObject* object,
                                                                      CVyPropertiesContainerImpl*& container)
{
  OdDbAssocArrayActionBodyPtr body = bodyOf(object, OdDb::kForRead);
  OdDbAssocArrayCommonParametersPtr params =
    body.isNull() ? OdDbAssocArrayCommonParametersPtr() : body->parameters();
  if (params.isNull())
    return;
  const bool rect = !OdDbAssocArrayRectangularParameters::cast(params.get()).isNull();
  const bool polar = !OdDbAssocArrayPolarParameters::cast(params.get()).isNull();
  const bool path = !OdDbAssocArrayPathParameters::cast(params.get()).isNull();
  // Rows of the kind, then the common ones, then the closing one: a rectangular array gets 4 + 3 +
  // 1 = 8 rows, a polar one 6 + 3 + 1 = 10 and a path one 5 + 3 + 1 = 9.
  if (rect)
    addRows(container, kRect);
  else if (polar)
    addRows(container, kPolar);
  else if (path)
    addRows(container, kPath);
  addRows(container, kCommon);
  if (rect)
    addRow(container, kRectClose);
  else if (polar)
    addRow(container, kPolarClose);
  else if (path)
    addRow(container, kPathClose);
}

CVyVariant CAssocpatternBlockReferencePE::GetDynamicPropertyValue(OdRxObject* object,
                                                                  const CVyPropertyDescription* description,
                                                                  const CVyVariant&)
{
  // An OdError ends here as an empty value instead of passing into the palette that made the call.
  try {
    return readValue(object, paramOf(description));
  } catch (const OdError&) {
    return CVyVariant();
  }
}

int CAssocpatternBlockReferencePE::SetDynamicPropertyValue(OdRxObject* object,
                                                           const CVyPropertyDescription* description,
                                                           const CVyVariant& value, const CVyVariant&)
{
  try {
    return writeValue(object, paramOf(description), value);
  } catch (const OdError&) {
    // The array could not be changed: say so rather than report it taken.
    return kRefused;
  }
}

// No row is locked beforehand; a value that does not suit is turned away when it is written.
bool CAssocpatternBlockReferencePE::IsDynamicPropertyReadOnly(OdRxObject*, const CVyPropertyDescription*)
{
  return false;
}
