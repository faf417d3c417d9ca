#pragma once

#include "DbSysVarDict.h"
#include "OdString.h"
#include "RxDictionary.h"
#include "cvystring.h"
#include "sysvars/cvyvariableimpl.h"

class CVyDatabaseImpl;
class CVyHostAppServicesImpl;
class OdDbDatabase;

// One system variable: its value object (a member of the object that stores it) and, as
// statics, the binding of its dictionary entry to that object's typed getter and setter. The
// dictionary entries themselves are separate OdSysVarInfo objects made or taken over by Add.

// A per-drawing variable, stored by the drawing database.
template <int ID, class T>
class CVyVariable : public OdSysVarInfo
{
public:
  using GetFn = T (CVyDatabaseImpl::*)() const;
  using SetFn = bool (CVyDatabaseImpl::*)(T);

  // Registers the variable under the name; the holder is left with its entry.
  static void Add(bool readOnly, OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder, const CVyString& name)
  {
    CVyVariableImpl::AddEntry(readOnly, dict, holder, name, &Get, &Set);
  }
  // The entry's getter and setter on the drawing passed in; they come with the drawing database.
  static OdResBufPtr Get(const OdDbDatabase* db);
  static void Set(OdDbDatabase* db, const OdResBuf* value);

  static GetFn s_getFn;
  static SetFn s_setFn;

  T m_value{};
};

template <int ID, class T>
typename CVyVariable<ID, T>::GetFn CVyVariable<ID, T>::s_getFn = nullptr;
template <int ID, class T>
typename CVyVariable<ID, T>::SetFn CVyVariable<ID, T>::s_setFn = nullptr;

// MENUNAME: the SDK's own value of the drawing passed in; read-only by name.
template <>
class CVyVariable<-1, OdString> : public OdSysVarInfo
{
public:
  using GetFn = OdString (OdDbDatabase::*)() const;

  static void Add(bool readOnly, OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder, const CVyString& name);
  static OdResBufPtr Get(const OdDbDatabase* db);

  static GetFn s_getFn;
};

// An application-wide variable, stored by the host application services whatever drawing the
// caller passes. Its statics hide those of the drawing family.
template <int ID, class T>
class CVySysVariable : public CVyVariable<ID, T>
{
public:
  using GetFn = T (CVyHostAppServicesImpl::*)() const;
  using SetFn = void (CVyHostAppServicesImpl::*)(T);

  static void Add(bool readOnly, OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder, const CVyString& name)
  {
    s_name = name.toOdString();
    CVyVariableImpl::AddEntry(readOnly, dict, holder, name, &Get, &Set);
  }

  // The value as a new resbuf; the drawing is not used.
  static OdResBufPtr Get(const OdDbDatabase*)
  {
    if (!s_getFn)
      throw OdError(eNotInitializedYet);
    CVyHostAppServicesImpl* host = CVyVariableImpl::HostServices();
    const T value = (host->*s_getFn)();
    return CVyVariableImpl::ToVariant(value).GetResBuf();
  }

  // Converts the resbuf before the host services are reached, so a value that does not convert
  // changes nothing; the setter's refusal (OdError_InvalidSysvarValue) passes to the caller.
  static void Set(OdDbDatabase* db, const OdResBuf* value)
  {
    if (!s_setFn)
      throw OdError(eNotInitializedYet);
    T converted = CVyVariableImpl::FromResBuf<T>(value, db, s_name);
    CVyHostAppServicesImpl* host = CVyVariableImpl::HostServices();
    (host->*s_setFn)(converted);
  }

  static GetFn s_getFn;
  static SetFn s_setFn;
  // The registered name, for the refusal of a value that does not fit T.
  static OdString s_name;
};

template <int ID, class T>
OdString CVySysVariable<ID, T>::s_name;
template <int ID, class T>
typename CVySysVariable<ID, T>::GetFn CVySysVariable<ID, T>::s_getFn = nullptr;
template <int ID, class T>
typename CVySysVariable<ID, T>::SetFn CVySysVariable<ID, T>::s_setFn = nullptr;
