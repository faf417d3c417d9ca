#pragma once

#include "sysvars/cvyvariable.h"

// An SDK header variable that the program registers again under the drawing database's
// accessors. The SDK's own getter and setter of the name are kept, and the database goes on
// reading and writing through them wherever they exist; both stay null when the SDK has no entry
// of the name, and then the database holds the value itself.
template <int ID, class T>
class CVyQuasiVariable : public CVyVariable<ID, T>
{
public:
  // Takes the SDK's entry of the name out of the dictionary (keeping its getter and setter) and
  // registers the name afresh, as a per-drawing variable is registered. An entry that already is
  // the program's is replaced without keeping anything: its accessors are no SDK's.
  static void Add(bool readOnly, OdRxDictionaryPtr dict, OdSysVarInfoPtr& holder, const CVyString& name)
  {
    const OdString key = name.toOdString();
    holder = OdSysVarInfoPtr(dict->getAt(key));
    if (!holder.isNull()) {
      if (holder->m_getFn != &CVyVariable<ID, T>::Get) {
        s_oldGetFn = holder->m_getFn;
        s_oldSetFn = holder->m_setFn;
      }
      dict->remove(key);
    }
    CVyVariable<ID, T>::Add(readOnly, dict, holder, name);
  }

  static OdSysVarGetFn s_oldGetFn;
  static OdSysVarSetFn s_oldSetFn;
};

template <int ID, class T>
OdSysVarGetFn CVyQuasiVariable<ID, T>::s_oldGetFn = nullptr;
template <int ID, class T>
OdSysVarSetFn CVyQuasiVariable<ID, T>::s_oldSetFn = nullptr;
