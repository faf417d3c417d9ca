// The typed accessors of the drawing variables, generated from cvydrawingvariables.def: the
// getter reads the member, the SDK or a special read; the setter checks the value and hands it
// to the change operation or a special write.

#include "cvydatabasereactor.h"
#include "cvydrawingvariableaccess.h"
#include "sysvars/cvyvariableundo.h"

namespace
{
// The flag is settled at compile time. Only the special read uses db, and the branch not taken is
// never instantiated, so an unflagged ID needs no get of its own.
template <bool special, int ID, class T, class Variable>
T readOwn(const Variable& variable, const CVyDatabaseImpl* db)
{
  if constexpr (special)
    return CVyDrawingVariableImpl::get<ID, T>(variable, db);
  else
    return variable.m_value;
}

// Works like readOwn, but the plain branch asks get_impl with the drawing instead of reading
// m_value.
template <bool special, int ID, class T, class Variable>
T readQuasi(const Variable& variable, const CVyDatabaseImpl* db)
{
  if constexpr (special)
    return CVyDrawingVariableImpl::get<ID, T>(variable, db);
  else
    return CVyDrawingVariableImpl::get_impl<ID, T>(variable, db);
}

// A value that failed the check is passed on too: valid is only handed over here, so the function
// called decides what to do with it and when to call the two reactor functions. Its result becomes
// the setter's result.
template <bool special, int ID, class T, class Variable>
bool write(Variable* variable, T value, CVyDatabaseImpl* db, const CVyString& name, bool valid,
           CVyDrawingVariableImpl::ReactorFn willChange, CVyDrawingVariableImpl::ReactorFn changed)
{
  if constexpr (special)
    return CVyDrawingVariableImpl::set<ID, T>(variable, value, db, name, valid, willChange, changed);
  else
    return CVyDrawingVariableImpl::set_impl<ID, T>(variable, value, db, name, valid, willChange, changed);
}
} // namespace

// Setter body for the CVY_DB_HEADER entries. The old value is recorded before writer runs, because
// afterwards the getter would return the new one. UndoId is a template argument so that the user
// timer's exceptions are chosen at compile time.
template <unsigned short UndoId, class T, class Getter, class Writer>
bool CVyDatabaseImpl::setHeader(T value, Getter getter, Writer writer)
{
  // The recorded TDINDWG includes the editing time still running; the user timer's is the stored
  // start, not the reading that counts from it.
  if constexpr (UndoId == kDrawingUndo_TDUSRTIMER)
    DoUndoRecordValue(OdDbDatabase::getTDUSRTIMER(), UndoId);
  else
    DoUndoRecordValue((this->*getter)(), UndoId);
  writer(*this, value);
  // Start and elapsed time change together, so time counted under the old start is not carried
  // over to the new one.
  if constexpr (UndoId == kDrawingUndo_TDUSRTIMER) {
    m_userTimerStart = value;
    m_userTimerElapsed.setToZero();
  }
  // No value is checked or refused on this path, so the setters built on it return true whatever
  // they are given.
  return true;
}

// Converts the value to a variant, so one record call serves every type, and files it under the
// variable's undo id. It does not touch the header, so the caller must call it before the write.
template <class T>
void CVyDatabaseImpl::DoUndoRecordValue(const T& oldValue, unsigned short id)
{
  CVyVariableUndo::Record(this, id, CVyVariableImpl::ToVariant(oldValue));
}

// Each entry becomes a getter and a setter: DBMOD gives getDBMOD, setDBMOD, the name text DBMOD
// and the reactor pair headerSysVar_DBMOD_WillChange and headerSysVar_DBMOD_Changed. The two flags
// are tested separately, so a special read can go with a plain write. The name object is never
// deleted and so outlives the other statics at exit.
#define CVY_DB_VAR(NAME, ID, TYPE, METRIC, IMPERIAL, RULE, FLAGS)               \
  TYPE CVyDatabaseImpl::get##NAME() const                                       \
  {                                                                             \
    return readOwn<((FLAGS)&kVarSpecialGet) != 0, ID, TYPE>(m_##NAME, this);    \
  }                                                                             \
  bool CVyDatabaseImpl::set##NAME(TYPE value)                                   \
  {                                                                             \
    /* Made once: some variables (DBMOD) are set by every command. */           \
    static const CVyString& name = *new CVyString(L"" #NAME);                   \
    const bool valid = CVyDrawingVariableImpl::IsValid(RULE, value, this);      \
    return write<((FLAGS)&kVarSpecialSet) != 0, ID, TYPE>(                      \
      static_cast<CVyVariable<ID, TYPE>*>(&m_##NAME), value, this, name, valid, \
      &CVyDatabaseReactor::headerSysVar_##NAME##_WillChange,                    \
      &CVyDatabaseReactor::headerSysVar_##NAME##_Changed);                      \
  }
#include "documents/cvydrawingvariables.def"

// Differs from the macro above in the write: kVarSpecialSet is not looked at and the setter goes
// straight to set_impl. Only the read follows its special flag.
#define CVY_DB_QUASI(NAME, ID, TYPE, RULE, FLAGS)                                                            \
  TYPE CVyDatabaseImpl::get##NAME() const                                                                    \
  {                                                                                                          \
    return readQuasi<((FLAGS)&kVarSpecialGet) != 0, ID, TYPE>(                                               \
      static_cast<const CVyQuasiVariable<ID, TYPE>&>(m_##NAME), this);                                       \
  }                                                                                                          \
  bool CVyDatabaseImpl::set##NAME(TYPE value)                                                                \
  {                                                                                                          \
    static const CVyString& name = *new CVyString(L"" #NAME);                                                \
    const bool valid = CVyDrawingVariableImpl::IsValid(RULE, value, this);                                   \
    return CVyDrawingVariableImpl::set_impl<ID, TYPE>(static_cast<CVyQuasiVariable<ID, TYPE>*>(&m_##NAME),   \
                                                      value, this, name, valid,                              \
                                                      &CVyDatabaseReactor::headerSysVar_##NAME##_WillChange, \
                                                      &CVyDatabaseReactor::headerSysVar_##NAME##_Changed);   \
  }
#include "documents/cvydrawingvariables.def"

// The SDK's own header values without a member here.
#define CVY_DB_BYNAME(NAME, TYPE)                                               \
  TYPE CVyDatabaseImpl::get##NAME() const { return OdDbDatabase::get##NAME(); } \
  bool CVyDatabaseImpl::set##NAME(TYPE value)                                   \
  {                                                                             \
    OdDbDatabase::set##NAME(value);                                             \
    return true;                                                                \
  }
#include "documents/cvydrawingvariables.def"

// Header values recorded for undo by the program and stored without the SDK's notification.
#define CVY_DB_HEADER(NAME, TYPE, UNDOID)                                         \
  bool CVyDatabaseImpl::set##NAME(TYPE value)                                     \
  {                                                                               \
    return setHeader<UNDOID>(value, &CVyDatabaseImpl::get##NAME, &odDbSet##NAME); \
  }
#include "documents/cvydrawingvariables.def"
