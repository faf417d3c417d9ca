#pragma once

// Header variables the drawing keeps a field for, with the group code of their value in DXF.
// Every other header variable of a file is kept as its groups and written back.
#define ODDXF_HEADER_VARS(X) \
  X(INSBASE, 10)             \
  X(EXTMIN, 10)              \
  X(EXTMAX, 10)              \
  X(LIMMIN, 10)              \
  X(LIMMAX, 10)              \
  X(ORTHOMODE, 70)           \
  X(REGENMODE, 70)           \
  X(FILLMODE, 70)            \
  X(LTSCALE, 40)             \
  X(TEXTSIZE, 40)            \
  X(CELTSCALE, 40)           \
  X(CELWEIGHT, 370)          \
  X(ELEVATION, 40)           \
  X(PEXTMIN, 10)             \
  X(PEXTMAX, 10)             \
  X(PLIMMIN, 10)             \
  X(PLIMMAX, 10)             \
  X(LUNITS, 70)              \
  X(LUPREC, 70)              \
  X(AUNITS, 70)              \
  X(AUPREC, 70)              \
  X(ANGDIR, 70)              \
  X(PDMODE, 70)              \
  X(PDSIZE, 40)              \
  X(SPLINESEGS, 70)          \
  X(MEASUREMENT, 70)         \
  X(INSUNITS, 70)            \
  X(DIMSCALE, 40)            \
  X(DIMASZ, 40)              \
  X(DIMEXO, 40)              \
  X(DIMEXE, 40)              \
  X(DIMTXT, 40)              \
  X(DIMGAP, 40)              \
  X(DIMDEC, 70)              \
  X(DIMTAD, 70)              \
  X(DIMZIN, 70)              \
  X(DIMTIH, 70)              \
  X(DIMTOH, 70)              \
  X(UCSORG, 10)              \
  X(UCSXDIR, 10)             \
  X(UCSYDIR, 10)             \
  X(PUCSORG, 10)             \
  X(PUCSXDIR, 10)            \
  X(PUCSYDIR, 10)            \
  X(LWDISPLAY, 290)          \
  X(PSTYLEMODE, 290)         \
  X(CECOLOR, 62)

// Header variables that name a table record.
#define ODDXF_HEADER_NAMES(X)  \
  X(CLAYER, 8, kLayerTable)    \
  X(CELTYPE, 6, kLtypeTable)   \
  X(TEXTSTYLE, 7, kStyleTable) \
  X(DIMSTYLE, 2, kDimstyleTable)

#include <cstring>
#include <string>

// Whether a header value is one the drawing can work with; others are read as their default.
inline bool headerValueInRange(const std::string& name, double v)
{
  struct Range
  {
    const char* name;
    double min, max;
    bool open; // min itself is out of range
  };
  static const Range kRanges[] = {
    {"$LTSCALE", 0, 1e100, true},   {"$TEXTSIZE", 0, 1e100, true}, {"$CELTSCALE", 0, 1e100, true},
    {"$DIMSCALE", 0, 1e100, false}, {"$DIMASZ", 0, 1e100, false},  {"$DIMTXT", 0, 1e100, true},
    {"$DIMEXO", 0, 1e100, false},   {"$DIMEXE", 0, 1e100, false},  {"$LUNITS", 1, 5, false},
    {"$LUPREC", 0, 8, false},       {"$AUNITS", 0, 4, false},      {"$AUPREC", 0, 8, false},
    {"$ANGDIR", 0, 1, false},       {"$MEASUREMENT", 0, 1, false}, {"$INSUNITS", 0, 24, false},
    {"$DIMDEC", 0, 8, false},       {"$DIMTAD", 0, 4, false},      {"$DIMZIN", 0, 15, false},
    {"$ORTHOMODE", 0, 1, false},    {"$REGENMODE", 0, 1, false},   {"$FILLMODE", 0, 1, false},
    {"$CELWEIGHT", -3, 211, false}, {"$DIMTIH", 0, 1, false},      {"$DIMTOH", 0, 1, false},
  };
  for (const Range& r : kRanges)
    if (name == r.name)
      return (r.open ? v > r.min : v >= r.min) && v <= r.max;
  return true;
}
