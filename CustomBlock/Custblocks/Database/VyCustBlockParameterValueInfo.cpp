/*
 * Limits the values a parameter may take and moves a requested value to the closest allowed one.
 * Each value set keeps its state in an implementation object: a limit type, bounds, an increment
 * and a sorted list. The limit setters ask the parameter passed in for its value at the defined
 * positions and fit the new limits around it; GetClosestValue later applies them and counts
 * increments from that same value. Value sets can be linked as parent and children without owning
 * each other, and a child may take its name from its parent. Names are generated and checked
 * against the other value sets in the graph.
 */
#include "VyCustBlockParameterValueInfo.h"

#include "VyCustBlockElementImpl.h"
#include "VyDbCustBlockGraph.h"

#include "OdError.h"
#include "cvydatabase.h"
#include "cvyunitsformatter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTol = 1e-10;
constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pi = 2 * kPi;

// Brings an angle in radians into one turn starting at 0. Values within kTol of 0 or of a full
// turn both become exactly 0, so 360 degrees and 0 degrees compare equal afterwards; -90 degrees
// becomes 270.
double normalize(double a)
{
  // Far-off angles come back in one step; the loops only finish the last turns.
  if (std::fabs(a) > 1e6 * k2Pi)
    a = std::fmod(a, k2Pi);
  while (a < -kTol)
    a += k2Pi;
  while (a - kTol > k2Pi)
    a -= k2Pi;
  if (std::fabs(a) <= kTol || std::fabs(a - k2Pi) <= kTol)
    a = 0;
  return a;
}

// Shortest way round the circle, never more than half a turn. For 350 and 10 degrees the plain
// difference is 340, which exceeds 180, so the result is 20.
double angularDistance(double a, double b)
{
  double d = std::fabs(normalize(a) - normalize(b));
  if (d > kPi + kTol)
    d = k2Pi - d;
  return d;
}

// Tests the arc running counterclockwise from minimum to maximum, which may cross 0. With 270 to
// 90 degrees, the maximum becomes 450; 30 becomes 390 and is inside, while 180 becomes 540 and is
// outside.
bool inAngularRange(double v, double minimum, double maximum)
{
  const double m = normalize(minimum);
  const double M = normalize(maximum);
  const double v1 = v < m - kTol ? v + k2Pi : v;
  // Equal bounds also get the extra turn, so they mean the full circle and not a single angle.
  const double M1 = M <= m + kTol ? M + k2Pi : M;
  return m <= v1 + kTol && v1 <= M1 + kTol;
}

// The texts are translated under one context, so type names and generated names depend on the
// translator installed in the application.
QString text(const char* source) { return QCoreApplication::translate("value_type", source); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }
} // namespace

class CVyCustBlockParameterValueInfoImpl
{
public:
  using ValueType = CVyCustBlockParameterValueInfo::ValueType;

  explicit CVyCustBlockParameterValueInfoImpl(ValueType type) : m_type(type) {}

  // Depends on the numeric order of the ValueType enumerators: renumbering them changes which
  // types accept limits. For types outside this range the limit setters do nothing and
  // GetClosestValue returns its input.
  bool UsesLimits() const { return m_type >= 3 && m_type <= 6; }
  bool IsAngle() const { return m_type == CVyCustBlockParameterValueInfo::kAngle; }
  double Distance(double a, double b) const { return IsAngle() ? angularDistance(a, b) : std::fabs(a - b); }
  bool InRange(double v) const
  {
    return IsAngle() ? inAngularRange(v, m_minimum, m_maximum)
                     : (m_minimum - kTol <= v && v <= m_maximum + kTol);
  }

  // The parameter's value at this value set's place, when it is a real or an angle.
  bool DefinitionValue(const CVyCustBlockParameterValueInfo* self, const CVyCustBlockParameterPtr& parameter,
                       double& value) const
  {
    // A null parameter is accepted and simply means that there is no definition value to respect.
    if (parameter.isNull())
      return false;
    const unsigned count = parameter->GetValueInfoCount();
    for (unsigned i = 0; i < count; ++i) {
      // A value set does not know its own index, so it finds itself by pointer among the
      // parameter's value sets. The parameter passed in must therefore be the one that lists this
      // very object; with another one the search ends with false.
      if (parameter->GetValueInfo(i) != self)
        continue;
      OdResBufPtr rb = parameter->GetDefinitionValue(static_cast<int>(i));
      // The output is left untouched on failure, so callers must check the result before using it.
      if (rb.isNull() || (rb->restype() != 5001 && rb->restype() != 5004))
        return false;
      value = rb->getDouble();
      return true;
    }
    return false;
  }

  // Undoes what SetList adds. With the list 1, 2, 3 and a definition value of 2, leaving list mode
  // keeps 1, 3; a later SetList with no values starts from those and puts the then current
  // definition value back in.
  void RemoveDefinitionValue(const CVyCustBlockParameterValueInfo* self,
                             const CVyCustBlockParameterPtr& parameter)
  {
    double v = 0;
    if (DefinitionValue(self, parameter, v))
      m_list.erase(
        std::remove_if(m_list.begin(), m_list.end(), [v](double x) { return std::fabs(x - v) <= kTol; }),
        m_list.end());
    std::sort(m_list.begin(), m_list.end());
  }

  ValueType m_type;
  // Kept as a plain 32-bit integer because it is read from and written to the drawing in that
  // form; GetLimitType casts it.
  OdInt32 m_limitType = CVyCustBlockParameterValueInfo::kLimitNone;
  OdString m_name;
  OdString m_description;
  OdGePoint3d m_position;
  // There is no flag for a missing minimum: it starts at 0, and for distances GetClosestValue
  // applies it even when no maximum is set.
  double m_minimum = 0;
  double m_maximum = 0;
  // Tells a missing maximum from a maximum of 0, since m_maximum is 0 in both cases.
  bool m_hasMaximum = false;
  double m_increment = 0;
  // Survives a change to another limit type, so SetList can take it up again when it is given no
  // values.
  std::vector<double> m_list;
  // Neither this link nor m_children owns anything; the constructor and destructor of the value
  // set keep both sides in step.
  CVyCustBlockParameterValueInfo* m_parent = nullptr;
  std::list<CVyCustBlockParameterValueInfo*> m_children;
};

CVyCustBlockParameterValueInfo::CVyCustBlockParameterValueInfo(ValueType type,
                                                               CVyCustBlockParameterValueInfo* parent)
  : m_pImpl(new CVyCustBlockParameterValueInfoImpl(type))
{
  if (parent) {
    m_pImpl->m_parent = parent;
    parent->m_pImpl->m_children.push_back(this);
  }
}

CVyCustBlockParameterValueInfo::~CVyCustBlockParameterValueInfo()
{
  // The links are not owning: whichever goes first unhooks itself from the other.
  if (m_pImpl->m_parent)
    m_pImpl->m_parent->m_pImpl->m_children.remove(this);
  // An orphaned child counts as having no parent from here on, and GetName returns its own stored
  // name.
  for (CVyCustBlockParameterValueInfo* child : m_pImpl->m_children)
    child->m_pImpl->m_parent = nullptr;
}

CVyCustBlockParameterValueInfo::ValueType CVyCustBlockParameterValueInfo::GetValueType() const
{
  return m_pImpl->m_type;
}

CVyCustBlockParameterValueInfo::LimitType CVyCustBlockParameterValueInfo::GetLimitType() const
{
  return static_cast<LimitType>(m_pImpl->m_limitType);
}

bool CVyCustBlockParameterValueInfo::UseValueSet() const { return m_pImpl->UsesLimits(); }

OdString CVyCustBlockParameterValueInfo::GetValueTypeName() const
{
  switch (m_pImpl->m_type) {
  case kPosition:
    return od(text("Position"));
  case kDistance:
    return od(text("Distance"));
  case kXDistance:
    return od(text("X Distance"));
  case kYDistance:
    return od(text("Y Distance"));
  case kAngle:
    return od(text("Angle"));
  case kMirrorState:
    return od(text("Mirror State"));
  case kVisibilityState:
    return od(text("Visibility State"));
  case kValueState:
    return od(text("Value State"));
  default:
    return od(text("Undefined"));
  }
}

// The stem to which GenerateName appends a number. It is separate from GetValueTypeName because
// the two differ for some types: a visibility state is shown as "Visibility State" but named from
// "Visibility".
OdString CVyCustBlockParameterValueInfo::GetBaseName() const
{
  switch (m_pImpl->m_type) {
  case kPosition:
    return od(text("Position"));
  case kXPosition:
    return od(text("X Position"));
  case kYPosition:
    return od(text("Y Position"));
  case kDistance:
    return od(text("Distance"));
  case kXDistance:
    return od(text("X Distance"));
  case kYDistance:
    return od(text("Y Distance"));
  case kAngle:
    return od(text("Angle"));
  case kMirrorState:
    return od(text("Mirror State"));
  case kVisibilityState:
    return od(text("Visibility"));
  case kValueState:
    return od(text("Table"));
  default:
    return OdString();
  }
}

// X and Y position children build their name from the parent's on each call, so renaming a parent
// called "Position1" to "Base" turns "Position1 X" into "Base X" with no further update. Their
// stored name is not used while the parent exists.
OdString CVyCustBlockParameterValueInfo::GetName() const
{
  if (m_pImpl->m_parent && m_pImpl->m_type == kYPosition)
    return m_pImpl->m_parent->GetName() + L" Y";
  if (m_pImpl->m_parent && m_pImpl->m_type == kXPosition)
    return m_pImpl->m_parent->GetName() + L" X";
  return m_pImpl->m_name;
}

// Stores any text, including an empty or duplicate one, and reports success; testing the name is
// left to ValidateName.
bool CVyCustBlockParameterValueInfo::SetName(const OdString& name, const CVyCustBlockParameterPtr&)
{
  m_pImpl->m_name = name;
  return true;
}

const OdString& CVyCustBlockParameterValueInfo::GetDescription() const { return m_pImpl->m_description; }
void CVyCustBlockParameterValueInfo::SetDescription(const OdString& description)
{
  m_pImpl->m_description = description;
}
const OdGePoint3d& CVyCustBlockParameterValueInfo::GetPosition() const { return m_pImpl->m_position; }
void CVyCustBlockParameterValueInfo::SetPosition(const OdGePoint3d& position)
{
  m_pImpl->m_position = position;
}

// In list mode there are no bounds, so this returns false and leaves the argument alone. Otherwise
// it succeeds even if no minimum was ever set, giving the default 0.
bool CVyCustBlockParameterValueInfo::GetMimimum(double& value) const
{
  if (m_pImpl->m_limitType == kLimitList)
    return false;
  value = m_pImpl->m_minimum;
  return true;
}

bool CVyCustBlockParameterValueInfo::GetMaximum(double& value) const
{
  if (m_pImpl->m_limitType == kLimitList || !m_pImpl->m_hasMaximum)
    return false;
  value = m_pImpl->m_maximum;
  return true;
}

bool CVyCustBlockParameterValueInfo::GetIncrement(double& value) const
{
  if (m_pImpl->m_limitType != kLimitIncrement)
    return false;
  value = m_pImpl->m_increment;
  return true;
}

bool CVyCustBlockParameterValueInfo::GetList(OdArray<double>& values) const
{
  // Checked before clearing, so the caller's array keeps its contents when there is no list.
  if (m_pImpl->m_limitType != kLimitList)
    return false;
  values.clear();
  for (double v : m_pImpl->m_list)
    values.append(v);
  return true;
}

// Drops the increment and leaves list mode, but keeps the minimum and maximum: GetClosestValue
// goes on clamping to them.
void CVyCustBlockParameterValueInfo::SetNone(const CVyCustBlockParameterPtr& parameter)
{
  CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  if (!d.UsesLimits())
    return;
  d.m_limitType = kLimitNone;
  d.RemoveDefinitionValue(this, parameter);
  d.m_increment = 0;
}

// The new bound may not shut out the definition value. With a definition value of 5, a minimum of
// 2 is taken as it is, while 8 is pulled back to 5. Without a definition value, x is stored
// unchanged. List mode ignores the call.
void CVyCustBlockParameterValueInfo::SetMinimum(double x, const CVyCustBlockParameterPtr& parameter)
{
  CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  if (!d.UsesLimits() || d.m_limitType == kLimitList)
    return;
  double v = 0;
  if (!d.DefinitionValue(this, parameter, v))
    d.m_minimum = x;
  else if (d.IsAngle())
    d.m_minimum = d.m_hasMaximum && !inAngularRange(v, x, d.m_maximum) ? v : x;
  else
    d.m_minimum = v < x - kTol ? v : x;
}

// A null pointer removes the maximum. Otherwise a bound that would leave out the definition value
// is replaced by that value: with minimum 0 and definition value 5, asking for 3 stores 5. The
// test uses the minimum stored at this moment, so the order in which the two bounds are set can
// change the outcome.
void CVyCustBlockParameterValueInfo::SetMaximum(const double* x, const CVyCustBlockParameterPtr& parameter)
{
  CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  if (!d.UsesLimits() || d.m_limitType == kLimitList)
    return;
  d.m_hasMaximum = x != nullptr;
  double v = 0;
  if (!x)
    d.m_maximum = 0;
  else if (!d.DefinitionValue(this, parameter, v))
    d.m_maximum = *x;
  else if (d.IsAngle())
    d.m_maximum = inAngularRange(v, d.m_minimum, *x) ? *x : v;
  else
    d.m_maximum = d.m_minimum <= v + kTol && v <= *x + kTol ? *x : v;
}

// Switches to increment mode and keeps the bounds. The sign is dropped, so -0.5 is stored as 0.5,
// and an angular step is capped at one full turn. A step of 0 is stored too, and GetClosestValue
// then does not snap.
void CVyCustBlockParameterValueInfo::SetIncrement(double x, const CVyCustBlockParameterPtr& parameter)
{
  CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  if (!d.UsesLimits())
    return;
  d.m_limitType = kLimitIncrement;
  d.RemoveDefinitionValue(this, parameter);
  d.m_increment = x < -kTol ? -x : x;
  if (d.IsAngle() && d.m_increment > k2Pi + kTol)
    d.m_increment = k2Pi;
}

// Replaces the bounds and the increment by a list of allowed values, which ends up sorted and free
// of duplicates.
void CVyCustBlockParameterValueInfo::SetList(const OdArray<double>& values,
                                             const CVyCustBlockParameterPtr& parameter)
{
  CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  if (!d.UsesLimits())
    return;
  d.m_limitType = kLimitList;
  d.m_increment = d.m_minimum = d.m_maximum = 0;
  d.m_hasMaximum = false;
  // No values given means reusing the list stored earlier.
  std::vector<double> list = values.isEmpty() ? d.m_list : std::vector<double>(values.begin(), values.end());
  double v = 0;
  // The definition value joins the list if it is not there yet, so the block's defined state
  // remains one of the choices.
  if (d.DefinitionValue(this, parameter, v) &&
      std::none_of(list.begin(), list.end(), [v](double x) { return std::fabs(x - v) <= kTol; }))
    list.push_back(v);
  std::sort(list.begin(), list.end());
  // Reached when there are no new values, no stored ones and no definition value; an empty list
  // would allow nothing, so the limit type falls back to none.
  if (list.empty()) {
    SetNone(parameter);
    return;
  }
  if (d.IsAngle())
    for (double& a : list)
      a = normalize(a);
  // Normalizing can change the order, as 370 degrees becomes 10. The loop below compares each
  // value with the last one kept, so it finds duplicates only in sorted data; 0 and 360 degrees
  // merge into one entry here.
  std::sort(list.begin(), list.end());
  std::vector<double> kept;
  for (double x : list)
    if (kept.empty() || std::fabs(x - kept.back()) > kTol)
      kept.push_back(x);
  d.m_list = kept;
}

// Applies the limits in a fixed order: a list decides alone, then a value outside the bounds goes
// to a bound, and what remains is snapped to the increment.
double CVyCustBlockParameterValueInfo::GetClosestValue(double x,
                                                       const CVyCustBlockParameterPtr& parameter) const
{
  const CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  if (!d.UsesLimits())
    return x;
  if (d.IsAngle())
    x = normalize(x);
  if (d.m_limitType == kLimitList) {
    if (d.m_list.empty())
      return x;
    // An entry must be closer by more than kTol to replace the best so far, so a tie goes to the
    // earlier one: from 10 and 20, a request for 15 gives 10.
    double best = d.m_list.front();
    for (double entry : d.m_list)
      if (d.Distance(entry, x) < d.Distance(best, x) - kTol)
        best = entry;
    return best;
  }
  // Goes to the nearer bound, the minimum on a tie. Angles are measured round the circle: with 0
  // to 90 degrees, 300 is 60 away from the minimum and 150 from the maximum, so it gives 0.
  if (d.m_hasMaximum && !d.InRange(x))
    return d.Distance(x, d.m_maximum) + kTol >= d.Distance(x, d.m_minimum) ? d.m_minimum : d.m_maximum;
  if (!d.IsAngle() && x < d.m_minimum - kTol)
    x = d.m_minimum;
  double b = 0;
  const double s = d.m_increment;
  // Steps are counted from the definition value, not from the minimum; without one there is no
  // origin to count from and the value is returned unsnapped.
  if (d.m_limitType != kLimitIncrement || std::fabs(s) <= kTol || !d.DefinitionValue(this, parameter, b))
    return x;
  // The distance has no sign, so both directions are tried and the closer one wins. With origin 5
  // and step 2, a request for 1.9 is 3.1 away, or 1.55 steps, rounded to 2; the candidates are 9
  // and 1, and 1 is chosen.
  const double steps = d.Distance(x, b) / s;
  // Rounded to the closest integer, halves upwards.
  const double n = std::floor(steps + 0.5);
  const double up = b + n * s;
  const double down = b - n * s;
  const double dUp = d.Distance(d.IsAngle() ? normalize(up) : up, x);
  const double dDown = d.Distance(d.IsAngle() ? normalize(down) : down, x);
  double snapped = dDown < dUp - kTol ? down : up;
  // Snapping can overshoot a bound that the request itself respected: with a range of 0 to 10,
  // origin 5 and step 6, a request for 9 snaps to 11 and is brought back to 10.
  if (d.m_hasMaximum) {
    if (!d.InRange(snapped))
      snapped = d.Distance(snapped, d.m_maximum) < d.Distance(snapped, d.m_minimum) - kTol ? d.m_maximum
                                                                                           : d.m_minimum;
  } else if (!d.IsAngle() && snapped < d.m_minimum - kTol) {
    snapped = d.m_minimum;
  }
  // The bounds can be chosen even when they do not lie on a step. With a range of 0 to 10, origin
  // 5 and step 2, a request for 9.8 snaps to 9, but 10 is closer and is returned.
  double result = d.Distance(x, d.m_minimum) < d.Distance(x, snapped) - kTol ? d.m_minimum : snapped;
  if (d.m_hasMaximum && d.Distance(x, d.m_maximum) < d.Distance(x, result) - kTol)
    result = d.m_maximum;
  return result;
}

OdString CVyCustBlockParameterValueInfo::GenerateName(CVyDbCustBlockGraph* graph) const
{
  if (!graph)
    return OdString();
  const OdString base = GetBaseName();
  unsigned sets = 0;
  for (int id : graph->GetAllNodeIds())
    if (CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(graph->GetNode(id).get()))
      sets += p->GetValueInfoCount();
  // With that many value sets at most that many names are taken, so one more candidate than there
  // are sets is enough to find a free one. If "Distance1" and "Distance3" exist, the second try
  // finds "Distance2".
  for (unsigned n = 1; n <= sets + 1; ++n) {
    OdDbDatabase* db = graph->database();
    CVyDatabase* vyDb = dynamic_cast<CVyDatabase*>(db);
    CVyUnitsFormatter local(db);
    // The database's own formatter is preferred, if there is one; the local one serves other
    // databases.
    CVyUnitsFormatter* formatter = vyDb && vyDb->GetUnitsFormatter() ? vyDb->GetUnitsFormatter() : &local;
    const OdString candidate = base + formatter->IntToString(static_cast<int>(n)).toOdString();
    if (ValidateName(candidate, graph, nullptr))
      return candidate;
  }
  return OdString();
}

OdString CVyCustBlockParameterValueInfo::GenerateName(const OdDbObjectId& graphId) const
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
  return GenerateName(graph.get());
}

// A name is valid if it is not empty and no other value set in the graph bears it. Passing the
// value set being renamed as self lets it keep its own name; null checks against all of them.
bool CVyCustBlockParameterValueInfo::ValidateName(const OdString& name, CVyDbCustBlockGraph* graph,
                                                  const CVyCustBlockParameterValueInfo* self)
{
  if (!graph || name.isEmpty())
    return false;
  for (int id : graph->GetAllNodeIds()) {
    CVyCustBlockParameterPtr p = CVyCustBlockParameter::cast(graph->GetNode(id).get());
    if (p.isNull())
      continue;
    for (unsigned i = 0; i < p->GetValueInfoCount(); ++i) {
      const CVyCustBlockParameterValueInfo* info = p->GetValueInfo(i);
      // Compares through GetName, so the derived X and Y names of position children count as taken
      // too.
      if (info && info != self && info->GetName() == name)
        return false;
    }
  }
  return true;
}

bool CVyCustBlockParameterValueInfo::ValidateName(const OdString& name, const OdDbObjectId& graphId,
                                                  const CVyCustBlockParameterValueInfo* self)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
  return ValidateName(name, graph.get(), self);
}

bool CVyCustBlockParameterValueInfo::IsStandAlone() const
{
  return !m_pImpl->m_parent && m_pImpl->m_children.empty();
}
bool CVyCustBlockParameterValueInfo::IsParent() const { return !m_pImpl->m_children.empty(); }
bool CVyCustBlockParameterValueInfo::IsChild() const { return m_pImpl->m_parent != nullptr; }
const CVyCustBlockParameterValueInfo* CVyCustBlockParameterValueInfo::GetParent() const
{
  return m_pImpl->m_parent;
}
CVyCustBlockParameterValueInfo* CVyCustBlockParameterValueInfo::GetParentForModify()
{
  return m_pImpl->m_parent;
}

std::list<const CVyCustBlockParameterValueInfo*> CVyCustBlockParameterValueInfo::GetChildren() const
{
  return std::list<const CVyCustBlockParameterValueInfo*>(m_pImpl->m_children.begin(),
                                                          m_pImpl->m_children.end());
}

std::list<CVyCustBlockParameterValueInfo*> CVyCustBlockParameterValueInfo::GetChildrenForModify()
{
  return m_pImpl->m_children;
}

// Reads the fields in exactly the order dwgOutFields writes them; a change to one needs the same
// change in the other. The value type and the parent links are not stored, so the object must
// already have been constructed with the right ones.
OdResult CVyCustBlockParameterValueInfo::dwgInFields(OdDbDwgFiler* filer)
{
  CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  d.m_limitType = filer->rdInt32();
  d.m_name = filer->rdString();
  d.m_description = filer->rdString();
  d.m_position = filer->rdPoint3d();
  d.m_minimum = filer->rdDouble();
  d.m_maximum = filer->rdDouble();
  d.m_increment = filer->rdDouble();
  d.m_hasMaximum = filer->rdBool();
  OdInt32 n = 0;
  // The count is checked before the list is resized. On failure the old list remains, but the
  // fields read above have already been replaced.
  if (!vyReadCount(filer, 8, n))
    return eDwgObjectImproperlyRead;
  d.m_list.resize(static_cast<std::size_t>(n));
  for (double& v : d.m_list)
    v = filer->rdDouble();
  return eOk;
}

void CVyCustBlockParameterValueInfo::dwgOutFields(OdDbDwgFiler* filer) const
{
  const CVyCustBlockParameterValueInfoImpl& d = *m_pImpl;
  filer->wrInt32(d.m_limitType);
  filer->wrString(d.m_name);
  filer->wrString(d.m_description);
  filer->wrPoint3d(d.m_position);
  filer->wrDouble(d.m_minimum);
  filer->wrDouble(d.m_maximum);
  filer->wrDouble(d.m_increment);
  filer->wrBool(d.m_hasMaximum);
  filer->wrInt32(static_cast<OdInt32>(d.m_list.size()));
  for (double v : d.m_list)
    filer->wrDouble(v);
}

// In DXF a value set travels inside its parameter's binary record.
OdResult CVyCustBlockParameterValueInfo::dxfInFields(OdDbDxfFiler*) { return eOk; }
void CVyCustBlockParameterValueInfo::dxfOutFields(OdDbDxfFiler*) const {}
