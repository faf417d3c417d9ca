/*
 * Answers which values a setting may take, for checks before a value is set and for showing its
 * limits. Rules come from two places: a table built once from the application's variable list, and
 * the drawing database's integer ranges, asked when the table has no rule for the name. Names are
 * put in upper case on both paths, so case does not matter. The validator object has no data of
 * its own in the code here; its lifetime is controlled by explicit create and destroy calls.
 */
#include "cvysetvarvalidator.h"

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "DbSysVarDict.h"
#include "ResBuf.h"

namespace
{
// What the variable table says of a value's range; the other tests (folders, colours, line
// weights) are the setters' own.
struct Rule
{
  // kRange uses lo and hi, both inclusive; kAtLeast is decided by lo alone; kOneOf looks just at
  // values.
  enum Kind
  {
    kNone,
    kRange,
    kAtLeast,
    kOneOf
  } kind = kNone;
  double lo = 0.0, hi = 0.0;
  std::vector<double> values;
  bool integral = false;
};

// The names below stand in the rule column of variables whose value is not limited here. Being
// int, they select the asRule overload that yields a kNone rule.
constexpr int kNoRule = 0;
[[maybe_unused]] constexpr int VyAny = kNoRule;
[[maybe_unused]] constexpr int VyDirPath = kNoRule;
[[maybe_unused]] constexpr int VyColor = kNoRule;
[[maybe_unused]] constexpr int VyLineWeight = kNoRule;
Rule VyRange(double lo, double hi) { return Rule{Rule::kRange, lo, hi, {}}; }
Rule VyAtLeast(double lo) { return Rule{Rule::kAtLeast, lo, std::numeric_limits<double>::max(), {}}; }
template <class... V>
Rule VyOneOf(V... values)
{
  return Rule{Rule::kOneOf, 0.0, 0.0, {static_cast<double>(values)...}};
}
Rule asRule(int) { return Rule{}; }
Rule asRule(const Rule& rule) { return rule; }

OdString upper(OdString name)
{
  name.makeUpper();
  return name;
}

using Table = std::unordered_map<std::wstring, Rule>;

// Built on first use and not changed afterwards, so the pointers that appRule returns stay valid.
const Table& appRules()
{
  static const Table table = [] {
    Table t;
    auto add = [&t](const wchar_t* name, Rule rule, bool integral) {
      // Variables without a rule stay out of the table, so a look-up for them goes on to the
      // database's ranges.
      if (rule.kind == Rule::kNone)
        return;
      rule.integral = integral;
      OdString key(name);
      key.makeUpper();
      t.emplace(key.c_str(), rule);
    };
// Enums and bool count as integral, so fractional values are refused for them as well.
#define VY_INTEGRAL(TYPE) (std::is_integral<TYPE>::value || std::is_enum<TYPE>::value)
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) add(L## #NAME, asRule(RULE), VY_INTEGRAL(TYPE));
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  add(L## #NAME, asRule(RULE), VY_INTEGRAL(TYPE));
#include "cvyappvariables.def"
#undef VY_INTEGRAL
    return t;
  }();
  return table;
}

const Rule* appRule(const OdString& name)
{
  const Table& table = appRules();
  const auto it = table.find(upper(name).c_str());
  return it == table.end() ? nullptr : &it->second;
}

// Reads the numeric type codes into a double, which holds each 32-bit integer exactly. A null
// buffer, another type, NaN or infinity gives false.
bool numberOf(const OdResBuf* value, double& number)
{
  if (!value)
    return false;
  switch (value->restype()) {
  case OdResBuf::kRtInt16:
    number = value->getInt16();
    return true;
  case OdResBuf::kRtInt32:
    number = value->getInt32();
    return true;
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient:
    number = value->getDouble();
    return std::isfinite(number);
  default:
    return false;
  }
}

// One holder shared by the create, destroy and get calls.
std::unique_ptr<CVySetVarValidator>& instance()
{
  static std::unique_ptr<CVySetVarValidator> validator;
  return validator;
}
} // namespace

CVySetVarValidator::CVySetVarValidator() = default;
CVySetVarValidator::~CVySetVarValidator() = default;

void CVySetVarValidator::CreateValidator()
{
  // A second call keeps the existing validator, so pointers already handed out stay valid.
  if (!instance())
    instance().reset(new CVySetVarValidator);
}

void CVySetVarValidator::DestroyValidator() { instance().reset(); }

CVySetVarValidator* CVySetVarValidator::GetValidator() { return instance().get(); }

std::optional<std::pair<int, int>> CVySetVarValidator::GetRangeInt(const OdString& name) const
{
  if (const Rule* rule = appRule(name)) {
    // A table rule has the last word: a variable ruled by a list or a lower bound reports no
    // range, and the database is not asked.
    if (rule->kind != Rule::kRange || !rule->integral)
      return std::nullopt;
    return std::make_pair(static_cast<int>(rule->lo), static_cast<int>(rule->hi));
  }
  int lo = 0, hi = 0;
  if (odDbSysVarIntRange(upper(name), lo, hi))
    return std::make_pair(lo, hi);
  return std::nullopt;
}

// Looks just at the application table, as the database query used here gives integer ranges.
std::optional<std::pair<double, double>> CVySetVarValidator::GetRangeDouble(const OdString& name) const
{
  const Rule* rule = appRule(name);
  if (!rule || rule->kind != Rule::kRange || rule->integral)
    return std::nullopt;
  return std::make_pair(rule->lo, rule->hi);
}

bool CVySetVarValidator::IsValid(const OdString& name, const OdResBuf* value, const OdDbDatabase*) const
{
  double number = 0.0;
  if (const Rule* rule = appRule(name)) {
    if (!numberOf(value, number))
      return false;
    // An integral variable may arrive as a real: 2.0 passes and 2.5 is refused.
    if (rule->integral && number != std::floor(number))
      return false;
    switch (rule->kind) {
    case Rule::kRange:
      return rule->lo <= number && number <= rule->hi;
    case Rule::kAtLeast:
      return number >= rule->lo;
    case Rule::kOneOf:
      for (double allowed : rule->values)
        if (allowed == number)
          return true;
      return false;
    default:
      return true;
    }
  }
  int lo = 0, hi = 0;
  if (odDbSysVarIntRange(upper(name), lo, hi))
    return numberOf(value, number) && number == std::floor(number) && lo <= number && number <= hi;
  // With no rule in either place the value is accepted, whatever its type, and even when it is
  // null.
  return true;
}
