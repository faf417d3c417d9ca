#pragma once

#include <optional>
#include <utility>

#include "OdString.h"
#include "corekernel_export.h"

class OdDbDatabase;
class OdResBuf;

// Whether a new value of a system variable is one it can take: the ranges of the program's own
// variables and of the drawing's. One object for the process, made when the drawing library
// starts and gone when it ends.
class COREKERNEL_EXPORT CVySetVarValidator
{
public:
  static void CreateValidator();
  static void DestroyValidator();
  // Null before CreateValidator and after DestroyValidator.
  static CVySetVarValidator* GetValidator();

  virtual ~CVySetVarValidator();

  // The whole-number range (minimum, maximum) of a variable, none when it has no such range.
  // Names are compared ignoring case.
  virtual std::optional<std::pair<int, int>> GetRangeInt(const OdString& name) const;
  // The range of a variable held as a real number.
  virtual std::optional<std::pair<double, double>> GetRangeDouble(const OdString& name) const;
  // False when value lies outside the variable's range or is not a number where the variable
  // has one; true for a variable without a range, an unknown name and a value that is not a
  // number where none is needed.
  virtual bool IsValid(const OdString& name, const OdResBuf* value, const OdDbDatabase* db) const;

protected:
  CVySetVarValidator();
};
