#pragma once

#include <type_traits>

#include "DbEnums.h"
#include "OdString.h"
#include "sysvars/cvyvalidator.h"

// The vocabulary of the variable table (cvyappvariables.def): the validity test of a row, its
// storage kind and its flags.

// How LoadVariables and SaveVariables treat a variable.
enum class CVyVarStore
{
  SAVED, // read from the settings when the key is there and passes the test, written back
  READ,  // read like SAVED, never written
  FIXED, // reset to the default at every load, never written
  HOST   // a host registry variable: converted from text and handed to its setter
};

// Row flags.
constexpr int kVarReadOnly = 0x1;   // registered without a setter
constexpr int kVarSpecialGet = 0x2; // the getter computes the value or reads it elsewhere
constexpr int kVarSpecialSet = 0x4; // the setter guards the value or keeps it elsewhere

// The validity test of a variable: applied by its setter and, for stored values, by the load.
// Numbers are compared as doubles, which hold every value of the integer types exactly; a range
// that starts at 0 therefore refuses every negative value.
struct CVyVariableRule
{
  enum Kind
  {
    kAny,
    kRange,
    kAtLeast,
    kOneOf,
    kDirPath,
    kColor,
    kLineWeight
  };
  static constexpr int kMaxValues = 12;

  Kind kind = kAny;
  double lo = 0.0;
  double hi = 0.0;
  int count = 0;
  double values[kMaxValues] = {};

  template <class T>
  bool accepts(const T& value) const
  {
    if (kind == kAny)
      return true;
    if constexpr (std::is_same<T, OdString>::value) {
      if (kind == kDirPath)
        return CVyValidator<OdString>(value).ValidateDirPath();
      if (kind == kColor)
        return CVyValidator<OdString>(value).ValidateStringColor();
      return false;
    } else if constexpr (std::is_same<T, OdDb::LineWeight>::value) {
      if (kind == kLineWeight)
        return CVyValidator<OdDb::LineWeight>(value).ValidateLineWeight();
      return acceptsNumber(static_cast<double>(value));
    } else if constexpr (std::is_arithmetic<T>::value || std::is_enum<T>::value) {
      return acceptsNumber(static_cast<double>(value));
    } else {
      return false;
    }
  }

  constexpr bool acceptsNumber(double x) const
  {
    switch (kind) {
    case kAny:
      return true;
    case kRange:
      return lo <= x && x <= hi;
    case kAtLeast:
      return x >= lo;
    case kOneOf:
      for (int i = 0; i < count; ++i) {
        if (values[i] == x)
          return true;
      }
      return false;
    default:
      return false;
    }
  }
};

constexpr CVyVariableRule VyAny{CVyVariableRule::kAny};
constexpr CVyVariableRule VyDirPath{CVyVariableRule::kDirPath};
constexpr CVyVariableRule VyColor{CVyVariableRule::kColor};
constexpr CVyVariableRule VyLineWeight{CVyVariableRule::kLineWeight};

constexpr CVyVariableRule VyRange(double lo, double hi)
{
  return CVyVariableRule{CVyVariableRule::kRange, lo, hi};
}

constexpr CVyVariableRule VyAtLeast(double lo) { return CVyVariableRule{CVyVariableRule::kAtLeast, lo}; }

template <class... V>
constexpr CVyVariableRule VyOneOf(V... values)
{
  static_assert(sizeof...(V) <= CVyVariableRule::kMaxValues, "too many values for one rule");
  return CVyVariableRule{
    CVyVariableRule::kOneOf, 0.0, 0.0, static_cast<int>(sizeof...(V)), {static_cast<double>(values)...}};
}
