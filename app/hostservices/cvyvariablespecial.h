/*
 * Turns two lists of id and type pairs into declarations of explicit specialisations of
 * CVyVariableImpl::get and CVyVariableImpl::set, whose bodies are defined in source files that
 * include it. Code that uses an accessor for a listed id has to see the declaration first. C++
 * demands that order: if the general template is instantiated for such an id before its
 * specialisation is declared, the program is ill-formed and the compiler need not report it.
 */
#pragma once

#include "cvyappvariableids.h"
#include "sysvars/cvyvariable.h"

// The application variables whose getter or setter does more than read or change their own
// value object: they compute the value from the running application, keep it in the profile,
// the active drawing or the machine-wide settings, or forward it to another variable. Their
// accessors on the host services call these specialisations (rows flagged kVarSpecialGet and
// kVarSpecialSet in cvyappvariables.def); one list entry per flagged row, named by its id
// (cvyappvariableids.h).

#define CVY_SPECIAL_GETTERS(X)            \
  X(kAppVar_ANNOAUTOSCALE, short)         \
  X(kAppVar_DCTCUST, OdString)            \
  X(kAppVar_DCTMAIN, OdString)            \
  X(kAppVar_DIMFIT, short)                \
  X(kAppVar_TEXTED, short)                \
  X(kAppVar_AUTOSNAP, short)              \
  X(kAppVar_FILETABSTATE, short)          \
  X(kAppVar_FONTMAP, OdString)            \
  X(kAppVar_MTEXTED, OdString)            \
  X(kAppVar_OSNAPHATCH, int)              \
  X(kAppVar_SELECTBOX, int)               \
  X(kAppVar_UOSNAP, short)                \
  X(kAppVar_SECURELOAD, short)            \
  X(kAppVar_TRUSTEDPATHS, OdString)       \
  X(kAppVar_LEGACYCODESEARCH, bool)       \
  X(kAppVar_ACADLSPASDOC, bool)           \
  X(kAppVar_SECUREREMOTEACCESS, bool)     \
  X(kAppVar_ACADPREFIX, OdString)         \
  X(kAppVar_ACTDB, short)                 \
  X(kAppVar_CLEANSCREENSTATE, short)      \
  X(kAppVar_CPROFILE, OdString)           \
  X(kAppVar_LOCALE, OdString)             \
  X(kAppVar_MEMORYSIZE, int)              \
  X(kAppVar_MYDOCUMENTSPREFIX, OdString)  \
  X(kAppVar_OPMSTATE, short)              \
  X(kAppVar_CLOUDSTORAGESTATE, short)     \
  X(kAppVar_COMMENTSPALETTESTATE, short)  \
  X(kAppVar_DRAWINGCOMPARESTATE, short)   \
  X(kAppVar_PLATFORM, OdString)           \
  X(kAppVar_REFEDITNAME, OdString)        \
  X(kAppVar_BEDITNAME, OdString)          \
  X(kAppVar_ROAMABLEROOTPREFIX, OdString) \
  X(kAppVar_SCREENSIZE, OdGePoint2d)      \
  X(kAppVar_SSFOUND, OdString)            \
  X(kAppVar_TEMPPREFIX, OdString)         \
  X(kAppVar_VPMAXIMIZEDSTATE, short)      \
  X(kAppVar_ADCSTATE, short)              \
  X(kAppVar_CLISTATE, short)              \
  X(kAppVar_DRSTATE, short)               \
  X(kAppVar_LAYERMANAGERSTATE, short)     \
  X(kAppVar_PRODUCT, OdString)            \
  X(kAppVar_PROGRAM, OdString)            \
  X(kAppVar_SSMSTATE, short)              \
  X(kAppVar_ACTRECORDERSTATE, short)      \
  X(kAppVar_BUILDVERSION, OdString)       \
  X(kAppVar_WSCURRENT, OdString)

// Kept apart from the getters because a variable may need only one side: LANGUAGE,
// PRESELECTIONEFFECT, SDI and SELECTIONEFFECT have no getter entry, while CPROFILE and PLATFORM
// have no entry here. The type must equal the definition's template argument, as short and int
// select different specialisations.
#define CVY_SPECIAL_SETTERS(X)         \
  X(kAppVar_ANNOAUTOSCALE, short)      \
  X(kAppVar_DCTCUST, OdString)         \
  X(kAppVar_DCTMAIN, OdString)         \
  X(kAppVar_DIMFIT, short)             \
  X(kAppVar_TEXTED, short)             \
  X(kAppVar_AUTOSNAP, short)           \
  X(kAppVar_FILETABSTATE, short)       \
  X(kAppVar_FONTMAP, OdString)         \
  X(kAppVar_LANGUAGE, int)             \
  X(kAppVar_MTEXTED, OdString)         \
  X(kAppVar_OSNAPHATCH, int)           \
  X(kAppVar_PRESELECTIONEFFECT, short) \
  X(kAppVar_SDI, bool)                 \
  X(kAppVar_SELECTBOX, int)            \
  X(kAppVar_SELECTIONEFFECT, short)    \
  X(kAppVar_UOSNAP, short)             \
  X(kAppVar_SECURELOAD, short)         \
  X(kAppVar_TRUSTEDPATHS, OdString)    \
  X(kAppVar_LEGACYCODESEARCH, bool)    \
  X(kAppVar_ACADLSPASDOC, bool)        \
  X(kAppVar_SECUREREMOTEACCESS, bool)  \
  X(kAppVar_ACTDB, short)              \
  X(kAppVar_REFEDITNAME, OdString)     \
  X(kAppVar_BEDITNAME, OdString)       \
  X(kAppVar_WSCURRENT, OdString)

// The entry for DIMFIT, for example, declares get<kAppVar_DIMFIT, short> returning short. The
// semicolon belongs to the macro because the list puts nothing between its entries.
#define CVY_DECLARE_SPECIAL_GET(ID, T) \
  template <>                          \
  T CVyVariableImpl::get<ID, T>(const CVySysVariable<ID, T>& variable);
// A false result means the value was not taken. The valid flag is a verdict passed in, and the
// bodies weigh it differently: OSNAPHATCH refuses at once, TEXTED hands it to set_impl, SELECTBOX
// ignores it. secondDestination can be null, so ACTDB tests it before writing.
#define CVY_DECLARE_SPECIAL_SET(ID, T)                                                               \
  template <>                                                                                        \
  bool CVyVariableImpl::set<ID, T>(CVySysVariable<ID, T> * variable, T value, const CVyString& name, \
                                   bool valid, T* secondDestination);
// Only the two helper macros are undefined afterwards; the lists stay defined, so an includer can
// expand them with a macro of its own.
CVY_SPECIAL_GETTERS(CVY_DECLARE_SPECIAL_GET)
CVY_SPECIAL_SETTERS(CVY_DECLARE_SPECIAL_SET)
#undef CVY_DECLARE_SPECIAL_GET
#undef CVY_DECLARE_SPECIAL_SET
