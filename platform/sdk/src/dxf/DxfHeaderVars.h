/*
 * Holds the drawing's header variables as X-macro tables, with the helpers that match a table row
 * to a name in a DXF file and check a value read for it. Code that expands a table passes a macro
 * as X and gets one expansion for each row: a name and a group code, then in the second table the
 * first version that carries it and in the third the symbol table it refers to. Rows are spelt
 * without the dollar sign, while the helpers take or give the file's spelling with it.
 * headerDxfName and isHeaderDxfName must therefore treat a row's leading underscore alike, or a
 * variable would be written under one name and looked for under another.
 */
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

// Header variables the drawing keeps a field for that the format carries from a version on: they
// are written to files of that version and later (a name that begins with a digit is spelt with a
// leading underscore, as in the drawing's table).
#define ODDXF_HEADER_VARS_SINCE(X)       \
  X(_3DDWFPREC, 40, kDHL_1021)           \
  X(ATTMODE, 70, kDHL_1009)              \
  X(CAMERADISPLAY, 290, kDHL_1021)       \
  X(CAMERAHEIGHT, 40, kDHL_1021)         \
  X(CEPSNTYPE, 380, kDHL_1015)           \
  X(CHAMFERA, 40, kDHL_1009)             \
  X(CHAMFERB, 40, kDHL_1009)             \
  X(CHAMFERC, 40, kDHL_1015)             \
  X(CHAMFERD, 40, kDHL_1015)             \
  X(CMLJUST, 70, kDHL_1015)              \
  X(CMLSCALE, 40, kDHL_1015)             \
  X(CSHADOW, 280, kDHL_1021)             \
  X(DGNFRAME, 280, kDHL_1021)            \
  X(DIMASO, 70, kDHL_1009)               \
  X(DIMASSOC, 280, kDHL_1018)            \
  X(DIMSHO, 70, kDHL_1009)               \
  X(DISPSILH, 70, kDHL_1015)             \
  X(DWFFRAME, 280, kDHL_1021)            \
  X(ENDCAPS, 280, kDHL_1015)             \
  X(EXTNAMES, 290, kDHL_1015)            \
  X(FILLETRAD, 40, kDHL_1009)            \
  X(FINGERPRINTGUID, 2, kDHL_1015)       \
  X(HALOGAP, 280, kDHL_1018)             \
  X(HIDETEXT, 280, kDHL_1018)            \
  X(HYPERLINKBASE, 1, kDHL_1015)         \
  X(INDEXCTL, 280, kDHL_1018)            \
  X(INTERFERECOLOR, 62, kDHL_1021)       \
  X(INTERSECTIONCOLOR, 70, kDHL_1018)    \
  X(INTERSECTIONDISPLAY, 280, kDHL_1018) \
  X(JOINSTYLE, 280, kDHL_1015)           \
  X(LATITUDE, 40, kDHL_1021)             \
  X(LENSLENGTH, 40, kDHL_1021)           \
  X(LIGHTGLYPHDISPLAY, 280, kDHL_1021)   \
  X(LOFTANG1, 40, kDHL_1021)             \
  X(LOFTANG2, 40, kDHL_1021)             \
  X(LOFTMAG1, 40, kDHL_1021)             \
  X(LOFTMAG2, 40, kDHL_1021)             \
  X(LOFTNORMALS, 280, kDHL_1021)         \
  X(LOFTPARAM, 70, kDHL_1021)            \
  X(LONGITUDE, 40, kDHL_1021)            \
  X(MAXACTVP, 70, kDHL_1009)             \
  X(MIRRTEXT, 70, kDHL_1009)             \
  X(NORTHDIRECTION, 40, kDHL_1021)       \
  X(OLESTARTUP, 290, kDHL_1015)          \
  X(PELEVATION, 40, kDHL_1009)           \
  X(PINSBASE, 10, kDHL_1015)             \
  X(PLINEGEN, 70, kDHL_1009)             \
  X(PLINEWID, 40, kDHL_1009)             \
  X(PROJECTNAME, 1, kDHL_1018)           \
  X(PROXYGRAPHICS, 70, kDHL_1015)        \
  X(PSLTSCALE, 70, kDHL_1009)            \
  X(PSOLHEIGHT, 40, kDHL_1021)           \
  X(PSOLWIDTH, 40, kDHL_1021)            \
  X(PSVPSCALE, 40, kDHL_1015)            \
  X(PUCSBASE, 2, kDHL_1015)              \
  X(PUCSORGBACK, 10, kDHL_1015)          \
  X(PUCSORGBOTTOM, 10, kDHL_1015)        \
  X(PUCSORGFRONT, 10, kDHL_1015)         \
  X(PUCSORGLEFT, 10, kDHL_1015)          \
  X(PUCSORGRIGHT, 10, kDHL_1015)         \
  X(PUCSORGTOP, 10, kDHL_1015)           \
  X(PUCSORTHOVIEW, 70, kDHL_1015)        \
  X(QTEXTMODE, 70, kDHL_1009)            \
  X(REALWORLDSCALE, 290, kDHL_1021)      \
  X(REQUIREDVERSIONS, 160, kDHL_1027)    \
  X(SHADEDGE, 70, kDHL_1009)             \
  X(SHADEDIF, 70, kDHL_1009)             \
  X(SHADOWPLANELOCATION, 40, kDHL_1021)  \
  X(SHOWHIST, 280, kDHL_1021)            \
  X(SKETCHINC, 40, kDHL_1009)            \
  X(SKPOLY, 70, kDHL_1009)               \
  X(SOLIDHIST, 280, kDHL_1021)           \
  X(SORTENTS, 280, kDHL_1018)            \
  X(SPLFRAME, 70, kDHL_1009)             \
  X(SPLINETYPE, 70, kDHL_1009)           \
  X(STEPSIZE, 40, kDHL_1021)             \
  X(STEPSPERSEC, 40, kDHL_1021)          \
  X(STYLESHEET, 1, kDHL_1015)            \
  X(SURFTAB1, 70, kDHL_1009)             \
  X(SURFTAB2, 70, kDHL_1009)             \
  X(SURFTYPE, 70, kDHL_1009)             \
  X(SURFU, 70, kDHL_1009)                \
  X(SURFV, 70, kDHL_1009)                \
  X(THICKNESS, 40, kDHL_1009)            \
  X(TILEMODELIGHTSYNCH, 280, kDHL_1021)  \
  X(TIMEZONE, 70, kDHL_1021)             \
  X(TRACEWID, 40, kDHL_1009)             \
  X(TREEDEPTH, 70, kDHL_1015)            \
  X(UCSBASE, 2, kDHL_1015)               \
  X(UCSORGBACK, 10, kDHL_1015)           \
  X(UCSORGBOTTOM, 10, kDHL_1015)         \
  X(UCSORGFRONT, 10, kDHL_1015)          \
  X(UCSORGLEFT, 10, kDHL_1015)           \
  X(UCSORGRIGHT, 10, kDHL_1015)          \
  X(UCSORGTOP, 10, kDHL_1015)            \
  X(UCSORTHOVIEW, 70, kDHL_1015)         \
  X(UNITMODE, 70, kDHL_1009)             \
  X(USERI1, 70, kDHL_1009)               \
  X(USERI2, 70, kDHL_1009)               \
  X(USERI3, 70, kDHL_1009)               \
  X(USERI4, 70, kDHL_1009)               \
  X(USERI5, 70, kDHL_1009)               \
  X(USERR1, 40, kDHL_1009)               \
  X(USERR2, 40, kDHL_1009)               \
  X(USERR3, 40, kDHL_1009)               \
  X(USERR4, 40, kDHL_1009)               \
  X(USERR5, 40, kDHL_1009)               \
  X(VERSIONGUID, 2, kDHL_1015)           \
  X(VISRETAIN, 70, kDHL_1009)            \
  X(WORLDVIEW, 70, kDHL_1009)            \
  X(XCLIPFRAME, 280, kDHL_1018)          \
  X(XEDIT, 290, kDHL_1015)               \
  X(ANGBASE, 50, kDHL_1009)              \
  X(LIMCHECK, 70, kDHL_1009)             \
  X(PLIMCHECK, 70, kDHL_1009)            \
  X(USRTIMER, 70, kDHL_1009)

// Header variables that name a table record.
#define ODDXF_HEADER_NAMES(X)  \
  X(CLAYER, 8, kLayerTable)    \
  X(CELTYPE, 6, kLtypeTable)   \
  X(TEXTSTYLE, 7, kStyleTable) \
  X(DIMSTYLE, 2, kDimstyleTable)

#include <cstring>
#include <string>

#include "../db/DbImpl.h"

// Whether a header value is one the drawing can work with; others are read as their default.
inline bool headerValueInRange(const std::string& name, double v)
{
  // A limit for one variable. The rows are keyed by the file's spelling, dollar sign included,
  // because the name is compared just as the caller passes it; a row added without the sign would
  // not match.
  struct Range
  {
    // Points at a string literal, so the static table owns nothing and needs no cleanup.
    const char* name;
    // The upper bound is part of the range, and so is the lower one unless the row is marked open.
    // $LUNITS with 1 and 5 takes 1 and 5 themselves and refuses 0 and 6. Integer variables are
    // held as double too, so one comparison serves them and the reals.
    double min, max;
    bool open; // min itself is out of range
  };
  // The lengths and scales are the drawing's own ranges (oddbHeaderValueInRange), which its
  // setters keep as well.
  static const Range kRanges[] = {
    {"$LUNITS", 1, 5, false},
    {"$LUPREC", 0, 8, false},       {"$AUNITS", 0, 4, false},      {"$AUPREC", 0, 8, false},
    {"$ANGDIR", 0, 1, false},       {"$MEASUREMENT", 0, 1, false}, {"$INSUNITS", 0, 24, false},
    {"$DIMDEC", 0, 8, false},       {"$DIMTAD", 0, 4, false},      {"$DIMZIN", 0, 15, false},
    {"$ORTHOMODE", 0, 1, false},    {"$REGENMODE", 0, 1, false},   {"$FILLMODE", 0, 1, false},
    {"$CELWEIGHT", -3, 211, false}, {"$DIMTIH", 0, 1, false},      {"$DIMTOH", 0, 1, false},
  };
  // The first row with the name decides alone, and the drawing's own ranges are not asked after
  // it. A NaN fails both comparisons, so for a variable listed here it counts as out of range.
  for (const Range& r : kRanges)
    if (name == r.name)
      return (r.open ? v > r.min : v >= r.min) && v <= r.max;
  // Names without a row go to the drawing's check, which is given the name without its first
  // character: $LTSCALE is asked for as LTSCALE. The size test has to stand first, since substr(1)
  // throws on an empty string. A name of fewer than two characters has no variable to look up and
  // is accepted.
  return name.size() < 2 || oddbHeaderValueInRange(OdString(name.substr(1).c_str()), v);
}

// "$NAME" of a row of the drawing's table.
inline std::string headerDxfName(const char* row)
{
  // Only one leading underscore is dropped, the one a row needs because a C++ identifier cannot
  // begin with a digit: _3DDWFPREC gives $3DDWFPREC, and LTSCALE gives $LTSCALE.
  return std::string("$") + (row[0] == '_' ? row + 1 : row);
}
// Gives the same answer as comparing the name with headerDxfName(row), but builds no string, which
// counts when a name is tried against row after row of a long table. The match is of the whole
// name and depends on case.
inline bool isHeaderDxfName(const std::string& name, const char* row)
{
  // The empty test guards name[0], and the dollar test then guarantees that c_str() + 1 is still
  // inside the string: for a lone dollar sign it points at the terminator and compares as an empty
  // name.
  return !name.empty() && name[0] == '$' && std::strcmp(name.c_str() + 1, row[0] == '_' ? row + 1 : row) == 0;
}
