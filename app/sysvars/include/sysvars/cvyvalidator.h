#pragma once

#include "DbEnums.h"
#include "OdString.h"

// Checks of values that need more than a range: a colour given as text, a line weight and a
// folder path. An object holds a copy of the value to check; the checks never fail, a value
// they cannot interpret is simply invalid.
template <class T>
class CVyValidator
{
public:
  explicit CVyValidator(const T& value) : m_value(value) {}

  // A text the kernel reads as a colour (not as "no colour").
  bool ValidateStringColor() const;
  // An existing folder; the empty text stands for the current folder.
  bool ValidateDirPath() const;
  // By default, by block, by layer, or one of the standard weights.
  bool ValidateLineWeight() const;

private:
  T m_value;
};

template <>
bool CVyValidator<OdString>::ValidateStringColor() const;
template <>
bool CVyValidator<OdString>::ValidateDirPath() const;
template <>
bool CVyValidator<OdDb::LineWeight>::ValidateLineWeight() const;
