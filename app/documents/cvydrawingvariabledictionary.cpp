// The drawing variables kept in the drawing itself, as dictionary variables in sub-dictionaries
// of the named-objects dictionary, so that they are saved and opened with the drawing. The
// variable's member in the drawing database only holds the fallback a read answers while the
// drawing has no entry. The rail, centre-line and nudge variables are written quietly; the
// compare variables are written as a change, with the editor's announcements and an undo record.
// None of them checks its value or tells the drawing's kernel reactors.

#include <type_traits>

#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "cvyaccessors.h"
#include "cvydrawingvariableaccess.h"
#include "cvyfiledata.h"

namespace
{
const OdChar kDimOffsetDictionary[] = L"DimOffsetDictionary";
const OdChar kCenterLineDictionary[] = L"CENTERLINE";
const OdChar kArrowKeyNudgeDictionary[] = L"ArrowKeyNudge";
const OdChar kCompareDictionary[] = L"AcDbVariableDictionary";

// The group's sub-dictionary for read, or null when the drawing has none. An object under the
// group's name that is no dictionary raises OdError_NotThatKindOfClass.
OdDbDictionaryPtr groupForRead(const OdDbDatabase* db, const OdChar* group)
{
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForRead);
  return OdDbDictionaryPtr(named->getAt(OdString(group), OdDb::kForRead));
}

// The named-objects dictionary for write and, in it, the group's sub-dictionary (null while
// there is none); the same error as above for an object that is no dictionary.
struct GroupForWrite
{
  OdDbDictionaryPtr named;
  OdDbDictionaryPtr group;
};

GroupForWrite openGroupForWrite(OdDbDatabase* db, const OdChar* group)
{
  GroupForWrite found;
  found.named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  found.group = OdDbDictionaryPtr(found.named->getAt(OdString(group), OdDb::kForWrite));
  return found;
}

OdDbDictionary* makeGroup(GroupForWrite& found, const OdChar* group)
{
  if (found.group.isNull()) {
    found.group = OdDbDictionary::createObject();
    found.named->setAt(OdString(group), found.group);
  }
  return found.group;
}

void readInto(const OdDbDictionaryVar& var, double& value) { var.valueAs(value); }

void readInto(const OdDbDictionaryVar& var, int& value) { var.valueAs(value); }

void readInto(const OdDbDictionaryVar& var, OdString& value) { value = var.value(); }

// A new dictionary variable holding the value; a short goes in widened to int.
template <class T>
OdDbDictionaryVarPtr newEntry(const T& value)
{
  OdDbDictionaryVarPtr var = OdDbDictionaryVar::createObject();
  if constexpr (std::is_same<T, short>::value || std::is_same<T, int>::value)
    var->setValue(static_cast<OdInt32>(value));
  else
    var->setValue(value);
  return var;
}

// The entry under the key, or the fallback when the drawing holds none or holds something else
// there.
template <class T>
T readEntry(const T& fallback, const OdChar* group, const wchar_t* key, const OdDbDatabase* db)
{
  T result = fallback;
  OdDbDictionaryPtr holder = groupForRead(db, group);
  const OdString name(key);
  if (holder.isNull() || !holder->has(name))
    return result;
  OdDbDictionaryVarPtr var = OdDbDictionaryVar::cast(holder->getAt(name, OdDb::kForRead));
  if (var.isNull())
    return result;
  readInto(*var, result);
  return result;
}

// Replaces the entry under the key with a new one holding the value, making the group's
// sub-dictionary when the drawing has none yet; nothing else happens.
template <class T>
bool writeEntryQuietly(const T& value, const OdChar* group, const wchar_t* key, OdDbDatabase* db)
{
  GroupForWrite found = openGroupForWrite(db, group);
  OdDbDictionaryVarPtr var = newEntry(value);
  makeGroup(found, group)->setAt(OdString(key), var);
  return true;
}

// The value a short variable reads as: the low 16 bits of what the entry holds.
short lowBits(int value)
{
  return static_cast<short>(static_cast<OdUInt16>(static_cast<unsigned int>(value) & 0xFFFFu));
}

// The type a variable's entry is read as: shorts as int.
template <class T>
using StoredType = std::conditional_t<std::is_same<T, short>::value, int, T>;

template <class T>
T fromStored(const StoredType<T>& value)
{
  if constexpr (std::is_same<T, short>::value)
    return lowBits(value);
  else
    return value;
}
} // namespace

template <class T>
T dim_offset_get(const T& fallback, const wchar_t* key, const OdDbDatabase* db)
{
  return readEntry<T>(fallback, kDimOffsetDictionary, key, db);
}

template <class T>
bool dim_offset_set(const T& value, const wchar_t* key, CVyDatabaseImpl* db)
{
  return writeEntryQuietly<T>(value, kDimOffsetDictionary, key, db);
}

template <class T>
T arrow_key_nudge_get(const T& fallback, const wchar_t* key, const OdDbDatabase* db)
{
  return readEntry<T>(fallback, kArrowKeyNudgeDictionary, key, db);
}

template <class T>
bool arrow_key_nudge_set(const T& value, const wchar_t* key, CVyDatabaseImpl* db)
{
  return writeEntryQuietly<T>(value, kArrowKeyNudgeDictionary, key, db);
}

template <class T>
T compare_drawing_get(const T& fallback, const wchar_t* key, const OdDbDatabase* db)
{
  return readEntry<T>(fallback, kCompareDictionary, key, db);
}

// A compare variable's write is a change of the variable: the editor hears of it before and after,
// and the value it replaces (the entry's, else the fallback) is recorded for undo. Every write
// counts, the same value included. The group is looked up before the announcement and made only
// after it, so a failing announcement leaves the drawing as it was.
template <int ID, class T>
bool compare_drawing_set(const T& value, const wchar_t* key, CVyDatabaseImpl* db,
                         CVyVariable<ID, T>* variable)
{
  const CVyString name{OdString(key)};
  GroupForWrite found = openGroupForWrite(db, kCompareDictionary);
  OdEditorImplPtr editor = CVyVariableImpl::Editor();
  CVyVariableImpl::Announce(editor.get(), db, name, false);
  const T old = fromStored<T>(compare_drawing_get<StoredType<T>>(StoredType<T>(variable->m_value), key, db));
  CVyVariableUndo::Record(db, ID, CVyVariableImpl::ToVariant(old));
  OdDbDictionaryVarPtr var = newEntry(value);
  makeGroup(found, kCompareDictionary)->setAt(OdString(key), var);
  CVyVariableImpl::Announce(editor.get(), db, name, true);
  return true;
}

template double dim_offset_get<double>(const double&, const wchar_t*, const OdDbDatabase*);
template int dim_offset_get<int>(const int&, const wchar_t*, const OdDbDatabase*);
template bool dim_offset_set<double>(const double&, const wchar_t*, CVyDatabaseImpl*);
template bool dim_offset_set<int>(const int&, const wchar_t*, CVyDatabaseImpl*);
template bool dim_offset_set<short>(const short&, const wchar_t*, CVyDatabaseImpl*);
template double arrow_key_nudge_get<double>(const double&, const wchar_t*, const OdDbDatabase*);
template int arrow_key_nudge_get<int>(const int&, const wchar_t*, const OdDbDatabase*);
template bool arrow_key_nudge_set<double>(const double&, const wchar_t*, CVyDatabaseImpl*);
template bool arrow_key_nudge_set<short>(const short&, const wchar_t*, CVyDatabaseImpl*);
template int compare_drawing_get<int>(const int&, const wchar_t*, const OdDbDatabase*);
template OdString compare_drawing_get<OdString>(const OdString&, const wchar_t*, const OdDbDatabase*);

// The rail and nudge variables.
#define CVY_QUIETLY_KEPT(X)                                                 \
  X(double, DIMRAILFIRSTOFFSET, dim_offset_get, dim_offset_set)             \
  X(double, DIMRAILOFFSET, dim_offset_get, dim_offset_set)                  \
  X(double, DIMRAILANGLE, dim_offset_get, dim_offset_set)                   \
  X(double, NUDGEOFFSET, arrow_key_nudge_get, arrow_key_nudge_set)          \
  X(double, NUDGECONSTMULTIPLIER, arrow_key_nudge_get, arrow_key_nudge_set) \
  X(short, NUDGEFACTOR, arrow_key_nudge_get, arrow_key_nudge_set)

#define CVY_DEFINE_QUIETLY_KEPT(T, NAME, GET, SET)                                                         \
  template <>                                                                                              \
  T CVyDrawingVariableImpl::get<kDrawingVar_##NAME, T>(const CVyVariable<kDrawingVar_##NAME, T>& variable, \
                                                       const OdDbDatabase* db)                             \
  {                                                                                                        \
    return fromStored<T>(GET<StoredType<T>>(StoredType<T>(variable.m_value), L"" #NAME, db));              \
  }                                                                                                        \
  template <>                                                                                              \
  bool CVyDrawingVariableImpl::set<kDrawingVar_##NAME, T>(CVyVariable<kDrawingVar_##NAME, T>*, T value,    \
                                                          CVyDatabaseImpl * db, const CVyString&, bool,    \
                                                          ReactorFn, ReactorFn)                            \
  {                                                                                                        \
    return SET<T>(value, L"" #NAME, db);                                                                   \
  }
CVY_QUIETLY_KEPT(CVY_DEFINE_QUIETLY_KEPT)
#undef CVY_DEFINE_QUIETLY_KEPT
#undef CVY_QUIETLY_KEPT

// DIMRAILSENABLED: while the dimension bounding-box service is there, a drawing without an entry
// reads the member's value. Without it a drawing opened from a file that lacks the entry has the
// rails off, while a new drawing has them as the defaults say and keeps that value from its first
// read on.
template <>
short CVyDrawingVariableImpl::get<kDrawingVar_DIMRAILSENABLED, short>(
  const CVyVariable<kDrawingVar_DIMRAILSENABLED, short>& variable, const OdDbDatabase* db)
{
  const wchar_t* key = L"DIMRAILSENABLED";
  if (GetVyDimBoundingBoxes())
    return lowBits(dim_offset_get<int>(variable.m_value, key, db));
  // The drawing is only handed over for read here; writing the entry back is its first use.
  CVyDatabaseImpl* drawing = const_cast<CVyDatabaseImpl*>(Drawing(db));
  CVyFileData* data = drawing->GetFileData();
  const bool isNew = !data || data->IsNew();
  const int value = dim_offset_get<int>(isNew ? int(variable.m_value) : 0, key, db);
  if (isNew)
    dim_offset_set<int>(value, key, drawing);
  return lowBits(value);
}

template <>
bool CVyDrawingVariableImpl::set<kDrawingVar_DIMRAILSENABLED, short>(
  CVyVariable<kDrawingVar_DIMRAILSENABLED, short>*, short value, CVyDatabaseImpl* db, const CVyString&, bool,
  ReactorFn, ReactorFn)
{
  return dim_offset_set<short>(value, L"DIMRAILSENABLED", db);
}

// CLEXTENSION: the centre-line group has a single variable, read and written here directly.
template <>
double CVyDrawingVariableImpl::get<kDrawingVar_CLEXTENSION, double>(
  const CVyVariable<kDrawingVar_CLEXTENSION, double>& variable, const OdDbDatabase* db)
{
  return readEntry<double>(variable.m_value, kCenterLineDictionary, L"CLEXTENSION", db);
}

template <>
bool CVyDrawingVariableImpl::set<kDrawingVar_CLEXTENSION, double>(
  CVyVariable<kDrawingVar_CLEXTENSION, double>*, double value, CVyDatabaseImpl* db, const CVyString&, bool,
  ReactorFn, ReactorFn)
{
  return writeEntryQuietly<double>(value, kCenterLineDictionary, L"CLEXTENSION", db);
}

// The compare variables.
#define CVY_COMPARE_KEPT(X)      \
  X(OdString, COMPARECOLORCLOUD) \
  X(short, COMPAREFRONT)         \
  X(short, COMPAREHATCH)         \
  X(short, COMPARERCMARGIN)      \
  X(short, COMPARERCSHAPE)       \
  X(short, COMPARESHOW1)         \
  X(short, COMPARESHOW2)         \
  X(short, COMPARESHOWCOMMON)    \
  X(short, COMPARETEXT)          \
  X(short, COMPARETOLERANCE)

#define CVY_DEFINE_COMPARE_KEPT(T, NAME)                                                                   \
  template <>                                                                                              \
  T CVyDrawingVariableImpl::get<kDrawingVar_##NAME, T>(const CVyVariable<kDrawingVar_##NAME, T>& variable, \
                                                       const OdDbDatabase* db)                             \
  {                                                                                                        \
    return fromStored<T>(                                                                                  \
      compare_drawing_get<StoredType<T>>(StoredType<T>(variable.m_value), L"" #NAME, db));                 \
  }                                                                                                        \
  template <>                                                                                              \
  bool CVyDrawingVariableImpl::set<kDrawingVar_##NAME, T>(CVyVariable<kDrawingVar_##NAME, T> * variable,   \
                                                          T value, CVyDatabaseImpl * db, const CVyString&, \
                                                          bool, ReactorFn, ReactorFn)                      \
  {                                                                                                        \
    return compare_drawing_set<kDrawingVar_##NAME, T>(value, L"" #NAME, db, variable);                     \
  }
CVY_COMPARE_KEPT(CVY_DEFINE_COMPARE_KEPT)
#undef CVY_DEFINE_COMPARE_KEPT
#undef CVY_COMPARE_KEPT
