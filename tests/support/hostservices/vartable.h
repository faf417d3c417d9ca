#pragma once

#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "hostservices/cvyhostappservicesimpl.h"
#include "sysvars/cvyvariablerule.h"

namespace noru::test::hostservices
{
// One row of the variable table as the tests see it.
struct VarRow
{
  std::string name;
  int id = 0;
  bool host = false;        // a host registry variable of the drawing library
  bool libraryHeld = false; // one of the three the library keeps without virtual dispatch
  CVyVarStore store = CVyVarStore::HOST;
  int flags = 0;
  CVyVariableRule rule;
  bool defaultAccepted = false; // the default passes the row's own test
  // Numeric rows only: the value type's limits, whether it is an integer type, the default,
  // and the accessors with the value as a double.
  bool numeric = false;
  bool integral = false;
  double lowest = 0.0;
  double highest = 0.0;
  double defaultValue = 0.0;
  std::function<double(CVyHostAppServicesImpl&)> get;
  std::function<void(CVyHostAppServicesImpl&, double)> set;
};

template <class T>
VarRow makeVarRow(const char* name, int id, bool host, bool libraryHeld, CVyVarStore store, int flags,
                  const CVyVariableRule& rule, T (CVyHostAppServicesImpl::*getter)() const,
                  void (CVyHostAppServicesImpl::*setter)(T), const T& defaultValue)
{
  VarRow row;
  row.name = name;
  row.id = id;
  row.host = host;
  row.libraryHeld = libraryHeld;
  row.store = store;
  row.flags = flags;
  row.rule = rule;
  row.defaultAccepted = rule.accepts(defaultValue);
  if constexpr ((std::is_arithmetic<T>::value || std::is_enum<T>::value) && !std::is_same<T, bool>::value) {
    using Number = std::conditional_t<std::is_enum<T>::value, int, T>;
    row.numeric = true;
    row.integral = std::is_integral<Number>::value;
    row.lowest = static_cast<double>(std::numeric_limits<Number>::lowest());
    row.highest = static_cast<double>(std::numeric_limits<Number>::max());
    row.defaultValue = static_cast<double>(defaultValue);
    row.get = [getter](CVyHostAppServicesImpl& h) { return static_cast<double>((h.*getter)()); };
    row.set = [setter](CVyHostAppServicesImpl& h, double v) {
      (h.*setter)(static_cast<T>(static_cast<Number>(v)));
    };
  }
  return row;
}

// Every row, in table order.
inline const std::vector<VarRow>& varRows()
{
  static const std::vector<VarRow> rows = [] {
    std::vector<VarRow> all;
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS)                                         \
  all.push_back(makeVarRow<TYPE>(#NAME, ID, false, false, CVyVarStore::STORE, FLAGS, RULE,               \
                                 &CVyHostAppServicesImpl::get##NAME, &CVyHostAppServicesImpl::set##NAME, \
                                 TYPE(DEFAULT)));
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                                    \
  all.push_back(makeVarRow<TYPE>(#NAME, ID, true, false, CVyVarStore::HOST, FLAGS, RULE,                 \
                                 &CVyHostAppServicesImpl::get##NAME, &CVyHostAppServicesImpl::set##NAME, \
                                 TYPE(DEFAULT)));
#define CVY_HOST_VAR_NV(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS)                                 \
  all.push_back(makeVarRow<TYPE>(#NAME, ID, true, true, CVyVarStore::HOST, FLAGS, RULE,                  \
                                 &CVyHostAppServicesImpl::get##NAME, &CVyHostAppServicesImpl::set##NAME, \
                                 TYPE(DEFAULT)));
#include "cvyappvariables.def"
    return all;
  }();
  return rows;
}
} // namespace noru::test::hostservices
