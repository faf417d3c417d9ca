#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbSysVarDict.h"
#include "EdEditorImpl.h"
#include "OdError.h"
#include "RxDictionary.h"
#include "cvydatabase.h"
#include "cvyresbufvariant.h"
#include "cvystring.h"
#include "sysvars/cvyvariableundo.h"

template <int ID, class T>
class CVySysVariable;
class CVyHostAppServicesImpl;
class CVyDatabaseImpl;
class CVyDatabaseReactor;

// The machinery of the system variables: registration of every variable in the SDK's
// system-variable dictionary, the change operation of the application variables and the
// special accessors of the variables that compute their value or keep it elsewhere.
// The members that need the objects storing the variables are defined by the areas that own
// those objects, above this one: HostServices and the application variables' special accessors
// by the host services, Initialize, fireWillChange and fireChanged by the drawing database.
// Nothing in this area calls them.
class CVyVariableImpl
{
public:
  // Fills "ODDB_SYSVARDICT" once, during the SDK's start-up, right after the host application
  // services exist: MENUNAME, the application variables, the host registry variables; then
  // RE_INIT moves to the key "RE-INIT" and CTAB gets the layout mapping. Catches nothing.
  static void Initialize();
  // "ODDB_SYSVARDICT" of the SDK's registry; made now when the SDK has not made it yet.
  static OdRxDictionaryPtr SysVarDictionary();
  // Looks the SDK's own variable names up, one after the other; changes nothing.
  static void Check();
  // The entry of the name, or null; an entry that is no OdSysVarInfo raises
  // OdError_NotThatKindOfClass.
  static void CheckVaiable(OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder, const CVyString& name);
  // The type-mapping hook of CTAB: layout ids to and from layout names.
  static void MapTypeFn_LayoutId(OdDbDatabase* db, OdResBuf* value, int mode);

  // The change of an application variable. A value equal to the stored one is accepted at once;
  // a differing one that the caller found invalid is refused (false). Otherwise the change is
  // announced to the editor's reactors on the main thread, the old value is recorded for undo
  // in the active drawing, the value is stored (and into the second destination, when given)
  // and the change is announced again.
  template <int ID, class T>
  static bool set_impl(CVySysVariable<ID, T>* variable, T value, const CVyString& name, bool valid,
                       T* secondDestination);

  // set_impl on the value object of the variable with the id. Defined once per value type, out of
  // line: inlined into the setter of every row it made the table-wide files take minutes to
  // compile under the sanitizers.
  template <class T>
  static bool change(T& stored, int id, const T& value, const CVyString& name, bool valid,
                     T* secondDestination);

  // The special accessors of the variables flagged kVarSpecialGet and kVarSpecialSet in the
  // variable table; each is an explicit specialisation (cvyvariablespecial.h).
  template <int ID, class T>
  static T get(const CVySysVariable<ID, T>& variable);
  template <int ID, class T>
  static bool set(CVySysVariable<ID, T>* variable, T value, const CVyString& name, bool valid,
                  T* secondDestination);

  // The host application services that the hub hands out; OdError when there is none.
  static CVyHostAppServicesImpl* HostServices();
  // Makes or takes over the entry of the name: its getter becomes get, its setter set unless the
  // variable is read-only (then it has none), its type-mapping hook none.
  static void AddEntry(bool readOnly, const OdRxDictionaryPtr& dict, OdSysVarInfoPtr& holder,
                       const CVyString& name, OdSysVarGetFn get, OdSysVarSetFn set);

  // A value as the resbuf variant of its type (an unsigned short widened to int).
  template <class T>
  static CVyResBufVariant ToVariant(const T& value)
  {
    if constexpr (std::is_same<T, OdUInt16>::value)
      return CVyResBufVariant(static_cast<int>(value));
    else
      return CVyResBufVariant(value);
  }

  // A resbuf handed over for the drawing, converted to T; OdError when it does not convert. An
  // integer that does not fit T is refused rather than cut to its low bits (an unsigned 32-bit
  // value may come in its signed bit pattern, as the variant itself makes it), and so is a switch
  // other than 0 or 1 and a real or coordinate that is not finite (a drawing would store it as
  // something else), as a value the variable refuses: OdError_InvalidSysvarValue with the
  // variable's name.
  template <class T>
  static T FromResBuf(const OdResBuf* value, OdDbDatabase* db, const OdString& name)
  {
    if constexpr (std::is_same<T, bool>::value) {
      if (value && !value->IsNull()) {
        OdInt64 number = 0;
        bool integer = true;
        try {
          number = value->getInt64();
        } catch (const OdError&) {
          integer = false;
        }
        if (integer && number != 0 && number != 1)
          throw OdError_InvalidSysvarValue(name);
      }
    }
    if constexpr (std::is_integral<T>::value && !std::is_same<T, bool>::value) {
      if (value && !value->IsNull()) {
        OdInt64 number = 0;
        bool integer = true;
        try {
          number = value->getInt64();
        } catch (const OdError&) {
          integer = false; // not an integer kind: the conversion below decides
        }
        const OdInt64 lowest = std::is_same<T, OdUInt32>::value
                                 ? static_cast<OdInt64>(std::numeric_limits<OdInt32>::min())
                                 : static_cast<OdInt64>(std::numeric_limits<T>::min());
        const OdInt64 highest = static_cast<OdInt64>(std::numeric_limits<T>::max());
        if (integer && (number < lowest || number > highest))
          throw OdError_InvalidSysvarValue(name);
      }
    }
    const CVyResBufVariant variant(OdResBufPtr(value), dynamic_cast<const CVyDatabase*>(db));
    const T converted = variant;
    if (!IsFinite(converted))
      throw OdError_InvalidSysvarValue(name);
    return converted;
  }

  // False for a real, point or vector with a coordinate that is infinite or not a number.
  template <class T>
  static bool IsFinite(const T& value)
  {
    if constexpr (std::is_floating_point<T>::value)
      return std::isfinite(value);
    else if constexpr (std::is_same<T, OdGePoint2d>::value)
      return std::isfinite(value.x) && std::isfinite(value.y);
    else if constexpr (std::is_same<T, OdGePoint3d>::value || std::is_same<T, OdGeVector3d>::value)
      return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
    else
      return true;
  }

  // A drawing variable's will-change or changed notification of the kernel's database reactor.
  using ReactorFn = void (CVyDatabaseReactor::*)(const OdDbDatabase*);
  // Tell the drawing's kernel reactors, in the order they were added and on the caller's thread,
  // that a variable of the drawing will change or changed: each reactor hears the generic
  // notification with the name, then the variable's own one.
  static void fireWillChange(CVyDatabaseImpl* db, ReactorFn willChange, const OdString& name);
  static void fireChanged(CVyDatabaseImpl* db, ReactorFn changed, const OdString& name);

  // The SDK's editor as an OdEditorImpl (null when there is none).
  static OdEditorImplPtr Editor();
  // Tells the editor's reactors, on the main thread, that the variable will change or changed;
  // returns once they have heard it. Without an editor there is nobody to tell.
  static void Announce(OdEditorImpl* editor, OdDbDatabase* db, const CVyString& name, bool changed);

private:
  // The drawing of the active document, or null.
  static OdDbDatabase* ActiveDatabase();
};

template <int ID, class T>
bool CVyVariableImpl::set_impl(CVySysVariable<ID, T>* variable, T value, const CVyString& name, bool valid,
                               T* secondDestination)
{
  return change<T>(variable->m_value, ID, value, name, valid, secondDestination);
}
