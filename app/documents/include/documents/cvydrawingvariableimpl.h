#pragma once

#include "DbObjectId.h"
#include "DbSysVarDict.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdCodePage.h"
#include "OdDbDate.h"
#include "OdString.h"
#include "ResBuf.h"
#include "documents/cvydrawingvariableids.h"
#include "sysvars/cvyquasivariable.h"
#include "cvystring.h"
#include "sysvars/cvyvariablerule.h"

class CVyDatabaseImpl;
class CVyDatabaseReactor;
class CVyDocument;
class OdDbDatabase;

// The machinery of the variables that every drawing holds: their registration by name, their
// defaults by measurement system, the change and read operations that the drawing database's
// accessors delegate to, and the special accessors of the variables that compute their value,
// keep it in the drawing's dictionaries or are written specially.
//
// The change operation and the special accessors are templates over the variable's id and type;
// their bodies are in cvydrawingvariableaccess.h and cvydrawingvariablespecial.cpp.
class CVyDrawingVariableImpl
{
public:
  // A variable's will-change or changed notification of the kernel's database reactor.
  using ReactorFn = void (CVyDatabaseReactor::*)(const OdDbDatabase*);

  // Registers the per-drawing variables (4098 to 4148) and takes over the SDK's header variables
  // (4502 to 4591) in the dictionary, in id order, and binds each to the drawing database's
  // accessor pair. Runs in the registration between the application variables and the host
  // registry variables. Registering again changes nothing: an entry that already is the
  // program's is never taken for the SDK's.
  static void Register(const OdRxDictionaryPtr& dict, OdSysVarInfoPtr& holder);

  // Writes the defaults of every per-drawing variable into the drawing's members, after the
  // drawing's MEASUREMENT: 1 metric, 0 imperial, any other value leaves them as they are.
  // Nothing is compared, announced or recorded for undo. Called when a drawing database is
  // constructed, created with default contents and opened from a file.
  static void SetVariablesDefault(CVyDatabaseImpl* db);

  // The registered name of a drawing variable's id ("CIRCLERAD" for 4098); null for other ids.
  static const OdChar* NameOf(int id);

  // The change of a variable the drawing holds: a value equal to the stored one is taken at once,
  // a differing one that the setter's check refused is refused (false); otherwise the drawing's
  // kernel reactors and the editor's reactors hear of the coming change, the replaced value is
  // recorded for undo in this drawing, the value is stored and both hear of the change.
  template <int ID, class T>
  static bool set_impl(CVyVariable<ID, T>* variable, T value, CVyDatabaseImpl* db, const CVyString& name,
                       bool valid, ReactorFn willChange, ReactorFn changed);
  // The same for a taken-over SDK variable: while the SDK has a setter of the name, the value goes
  // to it (the SDK's setter alone decides and acts) and the answer is true.
  template <int ID, class T>
  static bool set_impl(CVyQuasiVariable<ID, T>* variable, T value, CVyDatabaseImpl* db, const CVyString& name,
                       bool valid, ReactorFn willChange, ReactorFn changed);
  // The value of a taken-over SDK variable: the SDK's while it has a getter of the name, else the
  // member's.
  template <int ID, class T>
  static T get_impl(const CVyQuasiVariable<ID, T>& variable, const OdDbDatabase* db);

  // The special accessors; each is an explicit specialisation listed below.
  template <int ID, class T>
  static T get(const CVyVariable<ID, T>& variable, const OdDbDatabase* db);
  template <int ID, class T>
  static bool set(CVyVariable<ID, T>* variable, T value, CVyDatabaseImpl* db, const CVyString& name,
                  bool valid, ReactorFn willChange, ReactorFn changed);

  // The setter's check of a value: the row's rule; an object id passes when it opens for read,
  // erased objects included.
  template <class T>
  static bool IsValid(const CVyVariableRule& rule, const T& value, const OdDbDatabase* db)
  {
    return rule.accepts(value);
  }
  static bool IsValid(const CVyVariableRule& rule, const OdDbObjectId& value, const OdDbDatabase* db);

  // Whether a new value equals the stored one: points and vectors within the global tolerance,
  // texts character by character, everything else exactly (a NaN never equals).
  template <class T>
  static bool SameValue(const T& stored, const T& value)
  {
    return stored == value;
  }
  static bool SameValue(const OdString& stored, const OdString& value) { return stored.compare(value) == 0; }
  static bool SameValue(const OdGePoint2d& stored, const OdGePoint2d& value)
  {
    return stored.isEqualTo(value);
  }
  static bool SameValue(const OdGePoint3d& stored, const OdGePoint3d& value)
  {
    return stored.isEqualTo(value);
  }

  // A value that the SDK's own getter handed over, in the variable's type.
  template <class T>
  static T FromSdkValue(const OdResBufPtr& rb, const OdDbDatabase* db);

  // The drawing database behind a database the SDK hands over; OdError for none or another class.
  static CVyDatabaseImpl* Drawing(OdDbDatabase* db);
  static const CVyDatabaseImpl* Drawing(const OdDbDatabase* db);
  // The open document of the drawing, or null.
  static CVyDocument* DocumentOf(const OdDbDatabase* db);
};

// The variables with a special getter or setter (rows flagged kVarSpecialGet or kVarSpecialSet in
// cvydrawingvariables.def); one list entry per flagged row, named by its id
// (cvydrawingvariableids.h).
#define CVY_DRAWING_SPECIAL_GETTERS(X)        \
  X(kDrawingVar_DIMRAILFIRSTOFFSET, double)   \
  X(kDrawingVar_DIMRAILOFFSET, double)        \
  X(kDrawingVar_DIMRAILANGLE, double)         \
  X(kDrawingVar_DIMRAILSENABLED, short)       \
  X(kDrawingVar_CLEXTENSION, double)          \
  X(kDrawingVar_NUDGEOFFSET, double)          \
  X(kDrawingVar_NUDGECONSTMULTIPLIER, double) \
  X(kDrawingVar_NUDGEFACTOR, short)           \
  X(kDrawingVar_COMPARECOLORCLOUD, OdString)  \
  X(kDrawingVar_COMPAREFRONT, short)          \
  X(kDrawingVar_COMPAREHATCH, short)          \
  X(kDrawingVar_COMPARERCMARGIN, short)       \
  X(kDrawingVar_COMPARERCSHAPE, short)        \
  X(kDrawingVar_COMPARESHOW1, short)          \
  X(kDrawingVar_COMPARESHOW2, short)          \
  X(kDrawingVar_COMPARESHOWCOMMON, short)     \
  X(kDrawingVar_COMPARETEXT, short)           \
  X(kDrawingVar_COMPARETOLERANCE, short)      \
  X(kDrawingVar_UNDOCTL, short)               \
  X(kDrawingVar_CMDACTIVE, short)             \
  X(kDrawingVar_CMDNAMES, OdString)           \
  X(kDrawingVar_ERRNO, short)                 \
  X(kDrawingVar_LOGFILENAME, OdString)        \
  X(kDrawingVar_OPENFORMATVERSION, short)     \
  X(kDrawingVar_PREVCMD, OdString)            \
  X(kDrawingVar_DBMOD, short)                 \
  X(kDrawingVar_DWGNAME, OdString)            \
  X(kDrawingVar_DWGPREFIX, OdString)          \
  X(kDrawingVar_DWGTITLED, bool)              \
  X(kDrawingVar_GRIDMODE, bool)               \
  X(kDrawingVar_SNAPMODE, bool)

#define CVY_DRAWING_SPECIAL_SETTERS(X)        \
  X(kDrawingVar_DIMRAILFIRSTOFFSET, double)   \
  X(kDrawingVar_DIMRAILOFFSET, double)        \
  X(kDrawingVar_DIMRAILANGLE, double)         \
  X(kDrawingVar_DIMRAILSENABLED, short)       \
  X(kDrawingVar_CLEXTENSION, double)          \
  X(kDrawingVar_NUDGEOFFSET, double)          \
  X(kDrawingVar_NUDGECONSTMULTIPLIER, double) \
  X(kDrawingVar_NUDGEFACTOR, short)           \
  X(kDrawingVar_COMPARECOLORCLOUD, OdString)  \
  X(kDrawingVar_COMPAREFRONT, short)          \
  X(kDrawingVar_COMPAREHATCH, short)          \
  X(kDrawingVar_COMPARERCMARGIN, short)       \
  X(kDrawingVar_COMPARERCSHAPE, short)        \
  X(kDrawingVar_COMPARESHOW1, short)          \
  X(kDrawingVar_COMPARESHOW2, short)          \
  X(kDrawingVar_COMPARESHOWCOMMON, short)     \
  X(kDrawingVar_COMPARETEXT, short)           \
  X(kDrawingVar_COMPARETOLERANCE, short)      \
  X(kDrawingVar_UNDOCTL, short)               \
  X(kDrawingVar_DIASTAT, short)               \
  X(kDrawingVar_ERRNO, short)                 \
  X(kDrawingVar_DBMOD, short)

#define CVY_DECLARE_DRAWING_SPECIAL_GET(ID, T) \
  template <>                                  \
  T CVyDrawingVariableImpl::get<ID, T>(const CVyVariable<ID, T>& variable, const OdDbDatabase* db);
#define CVY_DECLARE_DRAWING_SPECIAL_SET(ID, T)                                                          \
  template <>                                                                                           \
  bool CVyDrawingVariableImpl::set<ID, T>(CVyVariable<ID, T> * variable, T value, CVyDatabaseImpl * db, \
                                          const CVyString& name, bool valid, ReactorFn willChange,      \
                                          ReactorFn changed);
CVY_DRAWING_SPECIAL_GETTERS(CVY_DECLARE_DRAWING_SPECIAL_GET)
CVY_DRAWING_SPECIAL_SETTERS(CVY_DECLARE_DRAWING_SPECIAL_SET)
#undef CVY_DECLARE_DRAWING_SPECIAL_GET
#undef CVY_DECLARE_DRAWING_SPECIAL_SET
