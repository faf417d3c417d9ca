#pragma once

#include <functional>

#include "OdString.h"
#include "Drawcomparecore/Core/drawcomparecore_export.h"

// Names the reference drawing. It holds one function (which may be empty) answering the path; the
// argument asks it to make the file available first (true: the caller is about to read it, so a
// file that is not local may be fetched; false: only the name is wanted).
//
// Equality: two empty resolvers are equal; an empty one never equals one with a function.
// Otherwise both are asked with false (nothing is fetched): two empty answers are not equal (so
// the cache counts such a reference as changed on every run), else the texts must match exactly,
// case included.
class DRAWCOMPARECORE_EXPORT CDrawcompareFileResolver
{
public:
  CDrawcompareFileResolver() = default;
  // Answers the path for either argument.
  CDrawcompareFileResolver(const OdString& path);
  CDrawcompareFileResolver(std::function<OdString(bool)> function);

  // The answer to true; empty without a function.
  operator OdString() const;
  // The answer to the argument; empty without a function.
  OdString GetString(bool fetch) const;

  bool operator==(const CDrawcompareFileResolver& other) const;
  bool operator!=(const CDrawcompareFileResolver& other) const { return !(*this == other); }

private:
  std::function<OdString(bool)> m_function;
};
