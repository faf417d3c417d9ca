#pragma once
// Temporary: accessors not written yet keep the plain behaviour.
#include "cvyvariableimpl.h"
#define CVY_STORED_GET(ID, T)                                                  \
  template <>                                                                  \
  T CVyVariableImpl::get<ID, T>(const CVySysVariable<ID, T>& variable)         \
  {                                                                            \
    return variable.m_value;                                                   \
  }
#define CVY_STORED_SET(ID, T)                                                                          \
  template <>                                                                                          \
  bool CVyVariableImpl::set<ID, T>(CVySysVariable<ID, T> * variable, T value, const CVyString& name, \
                                   bool valid, T* secondDestination)                                  \
  {                                                                                                    \
    return set_impl(variable, value, name, valid, secondDestination);                                  \
  }

