/*
 * Checks the program's variable table against a separately written list, kExpectedVariables. The
 * rows of cvyappvariables.def are expanded by local macros into ActualRow objects, whose closures
 * hide each variable's C++ type behind double or text accessors. One test compares the recorded
 * facts of each row with the list. The parameterised test then drives a live host object through
 * the setters, SaveVariables and LoadVariables, using probe values derived from the list. Both
 * tests share the one map from actualRows(), which is built on first use and not changed
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "hostservices/cvyhostappservicesimpl.h"
#include "support/hostservices/expectedvariables.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;

namespace
{
// These words are compared with the type column of the expected list, so both must use the same
// spelling. A type without a branch gives "?" instead of failing to compile.
template <class T>
std::string typeWord()
{
  if constexpr (std::is_same<T, bool>::value)
    return "bool";
  else if constexpr (std::is_same<T, OdInt8>::value)
    return "int8";
  else if constexpr (std::is_same<T, OdInt16>::value)
    return "int16";
  else if constexpr (std::is_same<T, OdUInt16>::value)
    return "uint16";
  else if constexpr (std::is_same<T, OdInt32>::value)
    return "int32";
  else if constexpr (std::is_same<T, OdUInt32>::value)
    return "uint32";
  else if constexpr (std::is_same<T, double>::value)
    return "real";
  else if constexpr (std::is_same<T, OdString>::value)
    return "string";
  else if constexpr (std::is_same<T, OdDb::LineWeight>::value)
    return "line weight";
  else if constexpr (std::is_same<T, OdDb::ProxyImage>::value)
    return "proxy image";
  else if constexpr (std::is_same<T, OdGePoint2d>::value)
    return "2D point";
  else
    return "?";
}

// One row of the program's table, with accessors that carry every value as a double (numbers
// and truth values) or as text.
struct ActualRow
{
  int id = 0;
  std::string type;
  CVyVarStore store = CVyVarStore::HOST;
  // True for rows that come from CVY_HOST_VAR_NV. The load checks then do not read the value back
  // through the getter.
  bool libraryHeld = false;
  int flags = 0;
  CVyVariableRule rule;
  bool numeric = false; // numbers and truth values
  bool integral = false;
  // Limits of the C++ type, not of the variable's rule. probes() uses them to drop values the type
  // cannot hold.
  double lowest = 0.0;
  double highest = 0.0;
  double number = 0.0;
  std::string text;
  // The number pair is filled for numeric rows and the text pair for strings; a 2D point has
  // neither. Calling an empty std::function throws, so callers test numeric or getText first.
  std::function<double(CVyHostAppServicesImpl&)> getNumber;
  std::function<void(CVyHostAppServicesImpl&, double)> setNumber;
  std::function<std::string(CVyHostAppServicesImpl&)> getText;
  std::function<void(CVyHostAppServicesImpl&, const std::string&)> setText;
};

// The closures take the host as an argument instead of capturing one, because the rows live for
// the whole run while the tests keep replacing their host.
template <class T>
ActualRow makeRow(int id, CVyVarStore store, bool libraryHeld, int flags, const CVyVariableRule& rule,
                  T (CVyHostAppServicesImpl::*getter)() const, void (CVyHostAppServicesImpl::*setter)(T),
                  const T& defaultValue)
{
  ActualRow row;
  row.id = id;
  row.type = typeWord<T>();
  row.store = store;
  row.libraryHeld = libraryHeld;
  row.flags = flags;
  row.rule = rule;
  // Enums are handled as int, since std::numeric_limits is not specialised for enum types and
  // would report 0 for both limits.
  if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value) {
    using Number = std::conditional_t<std::is_enum<T>::value, int, T>;
    row.numeric = true;
    row.integral = std::is_integral<Number>::value;
    // lowest() is needed rather than min(), which for double is the smallest positive value.
    row.lowest = static_cast<double>(std::numeric_limits<Number>::lowest());
    row.highest = static_cast<double>(std::numeric_limits<Number>::max());
    row.number = static_cast<double>(static_cast<Number>(defaultValue));
    row.getNumber = [getter](CVyHostAppServicesImpl& h) {
      return static_cast<double>(static_cast<Number>((h.*getter)()));
    };
    // Converting a double that lies outside the target type's range is undefined, so callers may
    // pass only values that probes() let through.
    row.setNumber = [setter](CVyHostAppServicesImpl& h, double v) {
      (h.*setter)(static_cast<T>(static_cast<Number>(v)));
    };
  } else if constexpr (std::is_same<T, OdString>::value) {
    row.text = CVyString(defaultValue).ansi_str();
    row.getText = [getter](CVyHostAppServicesImpl& h) { return CVyString((h.*getter)()).ansi_str(); };
    row.setText = [setter](CVyHostAppServicesImpl& h, const std::string& v) {
      (h.*setter)(CVyString::from_ansi_str(v).toOdString());
    };
  } else {
    // Whatever is neither number, enum nor string ends here and needs x and y members, so a table
    // row of another type fails to compile until it gets its own branch.
    row.text = "(" + QString::number(defaultValue.x).toStdString() + ", " +
               QString::number(defaultValue.y).toStdString() + ")";
  }
  return row;
}

const std::map<std::string, ActualRow>& actualRows()
{
  static const std::map<std::string, ActualRow> rows = [] {
    std::map<std::string, ActualRow> all;
// The macros turn each table row into one map entry keyed by the variable's name, and paste that
// name onto get and set to find the accessors. Here the storage kind comes from the row itself.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)                                             \
  all[#NAME] = makeRow<TYPE>(ID, CVyVarStore::STORE, false, FLAGS, RULE, &CVyHostAppServicesImpl::get##NAME, \
                             &CVyHostAppServicesImpl::set##NAME, TYPE(DEFAULT));
// Host rows have no storage column, so HOST is fixed here. CONVERTER has to be accepted to match
// the row's shape but is not used.
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                                       \
  all[#NAME] = makeRow<TYPE>(ID, CVyVarStore::HOST, false, FLAGS, RULE, &CVyHostAppServicesImpl::get##NAME, \
                             &CVyHostAppServicesImpl::set##NAME, TYPE(DEFAULT));
#define CVY_HOST_VAR_NV(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                                   \
  all[#NAME] = makeRow<TYPE>(ID, CVyVarStore::HOST, true, FLAGS, RULE, &CVyHostAppServicesImpl::get##NAME, \
                             &CVyHostAppServicesImpl::set##NAME, TYPE(DEFAULT));
#include "cvyappvariables.def"
    return all;
  }();
  return rows;
}

// Gives the words used in the stored column of the expected list. HOST has no case of its own and
// falls to the default.
const char* storeWord(CVyVarStore store)
{
  switch (store) {
  case CVyVarStore::SAVED:
    return "saved";
  case CVyVarStore::READ:
    return "read";
  case CVyVarStore::FIXED:
    return "fixed";
  default:
    return "host";
  }
}

// Parses the list's text form: "0, 1, 3" gives 0, 1 and 3. The separator must be a comma and one
// space, and a part that is no number reads as 0.
std::vector<double> oneOfValues(const ExpectedVariable& e)
{
  std::vector<double> values;
  for (const QString& part : QString::fromLatin1(e.oneOf).split(QStringLiteral(", ")))
    values.push_back(part.toDouble());
  return values;
}

// Gives the verdict from the expected list alone, without consulting the program's rule, so that
// the two can be compared. Both ends of a range count as valid.
bool expectedAccepts(const ExpectedVariable& e, double v)
{
  switch (e.valid) {
  case Valid::kRange:
    return e.lo <= v && v <= e.hi;
  case Valid::kAtLeast:
    return v >= e.lo;
  case Valid::kOneOf: {
    for (double allowed : oneOfValues(e)) {
      if (allowed == v)
        return true;
    }
    return false;
  }
  default:
    return true;
  }
}

// The values to try on a numeric row, by label: both limits and the values just beyond them
// (those the type can hold).
std::vector<std::pair<std::string, double>> probes(const ExpectedVariable& e, const ActualRow& row)
{
  // Whole numbers step by 1 and reals by 0.01, so a real range of 0 to 1 is also tried at -0.01
  // and 1.01.
  const double step = row.integral ? 1.0 : 0.01;
  std::vector<std::pair<std::string, double>> all;
  switch (e.valid) {
  case Valid::kRange:
    all = {{"min", e.lo}, {"max", e.hi}, {"min-1", e.lo - step}, {"max+1", e.hi + step}};
    break;
  case Valid::kAtLeast:
    all = {{"min", e.lo}, {"min-1", e.lo - step}, {"large", e.lo + 1000.0}};
    break;
  case Valid::kOneOf: {
    const std::vector<double> values = oneOfValues(e);
    for (double v : values) {
      all.push_back({"listed " + std::to_string(int(v)), v});
      // The value after a listed one may be listed too. With 0, 1, 3 the probe after 0 is the
      // valid 1, while 2 and 4 are refused; expectedAccepts() decides, not the label.
      all.push_back({"after " + std::to_string(int(v)), v + 1});
    }
    all.push_back({"min-1", values.front() - 1});
    break;
  }
  case Valid::kAny:
    if (row.integral)
      all = {{"min", row.lowest}, {"max", row.highest}};
    else
      all = {{"min", -1.0e6}, {"max", 1.0e6}};
    break;
  default:
    break;
  }
  std::vector<std::pair<std::string, double>> held;
  for (const auto& probe : all) {
    // An unsigned row with minimum 0 loses its -1 probe here, and a bool row with range 0 to 1
    // loses both -1 and 2.
    if (probe.second >= row.lowest && probe.second <= row.highest)
      held.push_back(probe);
  }
  return held;
}

// Seventeen significant digits are enough for a double to survive the trip through text, so loaded
// values can be compared exactly.
std::string numberText(double v) { return QString::number(v, 'g', 17).toStdString(); }
} // namespace

// The program's table holds exactly the listed variables, each with its id, type, default,
// valid values and storage.
TEST(VariableTables, EveryRowMatchesTheLists)
{
  const std::map<std::string, ActualRow>& actual = actualRows();
  // Equal sizes, together with finding each listed name below, show that the table has no unlisted
  // row.
  EXPECT_EQ(actual.size(), std::size(kExpectedVariables));
  for (const ExpectedVariable& e : kExpectedVariables) {
    SCOPED_TRACE(e.name);
    auto it = actual.find(e.name);
    // Must be fatal, because the iterator is dereferenced next. It ends the whole test, so later
    // rows stay unchecked.
    ASSERT_NE(it, actual.end());
    const ActualRow& row = it->second;
    EXPECT_EQ(row.id, e.id);
    EXPECT_EQ(row.type, e.type);
    EXPECT_STREQ(storeWord(row.store), e.stored);
    if (e.text)
      EXPECT_EQ(row.text, e.text);
    else
      EXPECT_EQ(row.number, e.number);

    const CVyVariableRule& rule = row.rule;
    switch (e.valid) {
    case Valid::kAny:
      EXPECT_EQ(rule.kind, CVyVariableRule::kAny);
      break;
    case Valid::kRange:
      EXPECT_EQ(rule.kind, CVyVariableRule::kRange);
      EXPECT_EQ(rule.lo, e.lo);
      EXPECT_EQ(rule.hi, e.hi);
      break;
    case Valid::kAtLeast:
      EXPECT_EQ(rule.kind, CVyVariableRule::kAtLeast);
      EXPECT_EQ(rule.lo, e.lo);
      break;
    case Valid::kOneOf: {
      EXPECT_EQ(rule.kind, CVyVariableRule::kOneOf);
      const std::vector<double> values = oneOfValues(e);
      // The counts must agree before rule.values is indexed. The loop also requires the same order
      // as in the list.
      ASSERT_EQ(rule.count, static_cast<int>(values.size()));
      for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(rule.values[i], values[i]);
      break;
    }
    case Valid::kDirPath:
      EXPECT_EQ(rule.kind, CVyVariableRule::kDirPath);
      break;
    case Valid::kColor:
      EXPECT_EQ(rule.kind, CVyVariableRule::kColor);
      break;
    case Valid::kLineWeight:
      EXPECT_EQ(rule.kind, CVyVariableRule::kLineWeight);
      break;
    }
  }
}

// Per row: the default after construction, the limits and just beyond them through the setter
// and through a stored value, and whether the value is saved.
class VariableRowTest : public HostVarsTest, public ::testing::WithParamInterface<ExpectedVariable>
{
protected:
  void SetUp() override
  {
    // Rows kept in the machine-wide settings must not reach the real one.
    ASSERT_TRUE(m_machine.isValid());
    // The path affects only QSettings objects created afterwards, so it is set before the base
    // class does its own setup.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine.path());
    HostVarsTest::SetUp();
  }

  // Loads into a fresh host, so a value left by an earlier probe cannot pass for a loaded one. The
  // hub holds a plain pointer and must follow each replacement.
  void reload(MemorySettings& settings)
  {
    host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
    hub.host = host.get();
    host->LoadVariables(&settings);
  }

private:
  QTemporaryDir m_machine;
};

TEST_P(VariableRowTest, DefaultLimitsAndStorage)
{
  const ExpectedVariable& e = GetParam();
  const ActualRow& row = actualRows().at(e.name);
  const bool plainGet = !(row.flags & kVarSpecialGet);
  const bool plainSet = !(row.flags & kVarSpecialSet);

  if (plainGet && row.numeric) {
    EXPECT_EQ(row.getNumber(*host), e.number) << "default";
  }
  if (plainGet && row.getText && e.text) {
    EXPECT_EQ(row.getText(*host), e.text) << "default";
  }

  // Saved and host variables are written, the others never.
  {
    MemorySettings settings;
    host->SaveVariables(&settings);
    // The variable's name is its key in the settings, and a null result means that nothing was
    // written under it.
    const bool written = !settings.stored(CVyString::from_ansi_str(e.name)).isNull();
    const std::string stored = e.stored;
    EXPECT_EQ(written, stored == "saved" || stored == "host") << "stored";
  }

  if (row.numeric) {
    for (const auto& probe : probes(e, row)) {
      SCOPED_TRACE(probe.first + " = " + numberText(probe.second));
      const bool accepted = expectedAccepts(e, probe.second);
      // The rule is asked directly first, then the same verdict is expected from the setter and
      // from loading.
      EXPECT_EQ(row.rule.acceptsNumber(probe.second), accepted);

      if (plainSet && !(row.flags & kVarReadOnly)) {
        // A new host for each probe means a refused set must leave the default. With range 0 to 3
        // and default 1, setting 4 has to name the variable and still read 1.
        host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
        hub.host = host.get();
        const std::string refused = refusedName([&] { row.setNumber(*host, probe.second); });
        EXPECT_EQ(refused, accepted ? std::string() : std::string(e.name)) << "set";
        if (plainGet) {
          EXPECT_EQ(row.getNumber(*host), accepted ? probe.second : e.number) << "set";
        }
      }

      // A stored value: kept when valid, the default when not; a fixed row never reads it; a
      // host row hands it to its setter, which refuses it with the variable's error.
      MemorySettings settings;
      settings.put(CVyString::from_ansi_str(e.name), CVyString::from_ansi_str(numberText(probe.second)));
      const std::string stored = e.stored;
      if (stored == "host") {
        const std::string refused = refusedName([&] { reload(settings); });
        EXPECT_EQ(refused, accepted ? std::string() : std::string(e.name)) << "load";
        if (accepted && !row.libraryHeld) {
          EXPECT_EQ(row.getNumber(*host), probe.second) << "load";
        }
      } else if (plainGet) {
        reload(settings);
        // The whole "fixed or not accepted" condition selects the default; only a valid value in a
        // row that is not fixed is expected back.
        const double expected = stored == "fixed" || !accepted ? e.number : probe.second;
        EXPECT_EQ(row.getNumber(*host), expected) << "load";
      }
    }
  } else if (row.getText && plainGet && row.rule.kind == CVyVariableRule::kAny && !row.libraryHeld) {
    // Any text is kept, the empty one included; a fixed row keeps its default.
    const std::string stored = e.stored;
    for (const std::string& text : {std::string("Some text"), std::string()}) {
      MemorySettings settings;
      settings.put(CVyString::from_ansi_str(e.name), CVyString::from_ansi_str(text));
      reload(settings);
      EXPECT_EQ(row.getText(*host), stored == "fixed" ? std::string(e.text) : text)
        << "load '" << text << "'";
      if (plainSet && !(row.flags & kVarReadOnly)) {
        // Appending a letter makes the new text differ from the loaded one, so a setter that did
        // nothing would be noticed.
        EXPECT_EQ(refusedName([&] { row.setText(*host, text + "x"); }), "");
        EXPECT_EQ(row.getText(*host), text + "x");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, VariableRowTest, ::testing::ValuesIn(kExpectedVariables),
                         [](const ::testing::TestParamInfo<ExpectedVariable>& info) {
                           // GoogleTest requires these names to be unique and made of letters,
                           // digits and underscores, which the variable names must satisfy.
                           return std::string(info.param.name);
                         });
