#pragma once

// The template bodies behind the drawing variables: the dictionary entries' getter and setter,
// and the change and read operations that the drawing database's accessors delegate to. They
// need the drawing database class itself, so they live apart from its declarations.

#include <type_traits>

#include "OdError.h"
#include "ResBuf.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydrawingvariableimpl.h"
#include "cvyresbufvariant.h"
#include "sysvars/cvyvariableimpl.h"
#include "sysvars/cvyvariableundo.h"

// The entry's getter: the drawing's value, as a new resbuf.
template <int ID, class T>
OdResBufPtr CVyVariable<ID, T>::Get(const OdDbDatabase* db)
{
  const CVyDatabaseImpl* drawing = CVyDrawingVariableImpl::Drawing(db);
  if (!s_getFn)
    throw OdError(eNotInitializedYet);
  const T value = (drawing->*s_getFn)();
  return CVyVariableImpl::ToVariant(value).GetResBuf();
}

// The entry's setter: converts the resbuf before the drawing is reached, so a value that does
// not convert changes nothing. A value the drawing refuses is an error for whoever set it by
// name (SETVAR, setvar in LISP): answering as if it was taken would hide that nothing changed.
template <int ID, class T>
void CVyVariable<ID, T>::Set(OdDbDatabase* db, const OdResBuf* value)
{
  CVyDatabaseImpl* drawing = CVyDrawingVariableImpl::Drawing(db);
  if (!s_setFn)
    throw OdError(eNotInitializedYet);
  const T converted = CVyVariableImpl::FromResBuf<T>(value, db, OdString(CVyDrawingVariableImpl::NameOf(ID)));
  if (!(drawing->*s_setFn)(converted))
    throw OdError_InvalidSysvarValue(OdString(CVyDrawingVariableImpl::NameOf(ID)));
}

template <int ID, class T>
bool CVyDrawingVariableImpl::set_impl(CVyVariable<ID, T>* variable, T value, CVyDatabaseImpl* db,
                                      const CVyString& name, bool valid, ReactorFn willChange,
                                      ReactorFn changed)
{
  if (SameValue(variable->m_value, value))
    return true;
  if (!valid)
    return false;
  // The drawing's reactors hear first, on this thread; then the editor's, on the main thread. The
  // replaced value is recorded before the store, in the drawing that holds the variable.
  const OdString text = name.toOdString();
  OdEditorImplPtr editor = CVyVariableImpl::Editor();
  CVyVariableImpl::fireWillChange(db, willChange, text);
  CVyVariableImpl::Announce(editor.get(), db, name, false);
  CVyVariableUndo::Record(db, ID, CVyVariableImpl::ToVariant(variable->m_value));
  variable->m_value = value;
  CVyVariableImpl::fireChanged(db, changed, text);
  CVyVariableImpl::Announce(editor.get(), db, name, true);
  return true;
}

template <int ID, class T>
bool CVyDrawingVariableImpl::set_impl(CVyQuasiVariable<ID, T>* variable, T value, CVyDatabaseImpl* db,
                                      const CVyString& name, bool valid, ReactorFn willChange,
                                      ReactorFn changed)
{
  if (OdSysVarSetFn sdkSetter = CVyQuasiVariable<ID, T>::s_oldSetFn) {
    // The SDK's setter checks the type only: the variable's own range decides first.
    if (!valid)
      return false;
    const OdResBufPtr rb = CVyVariableImpl::ToVariant(value).GetResBuf();
    sdkSetter(db, rb.get());
    return true;
  }
  return set_impl<ID, T>(static_cast<CVyVariable<ID, T>*>(variable), value, db, name, valid, willChange,
                         changed);
}

template <int ID, class T>
T CVyDrawingVariableImpl::get_impl(const CVyQuasiVariable<ID, T>& variable, const OdDbDatabase* db)
{
  if (OdSysVarGetFn sdkGetter = CVyQuasiVariable<ID, T>::s_oldGetFn)
    return FromSdkValue<T>(sdkGetter(db), db);
  return variable.m_value;
}

template <class T>
T CVyDrawingVariableImpl::FromSdkValue(const OdResBufPtr& rb, const OdDbDatabase* db)
{
  if constexpr (std::is_same<T, OdDbDate>::value) {
    // The SDK hands its dates over as a Julian day with the time as the fraction.
    if (!rb.isNull() && rb->restype() == OdResBuf::kRtDouble) {
      const double julian = rb->getDouble();
      const OdInt32 day = static_cast<OdInt32>(julian);
      return OdDbDate(day, static_cast<OdInt32>((julian - day) * OdTimeStamp::kMsecsPerDay + 0.5));
    }
  }
  const CVyResBufVariant variant(rb, dynamic_cast<const CVyDatabase*>(db));
  const T value = variant;
  return value;
}
