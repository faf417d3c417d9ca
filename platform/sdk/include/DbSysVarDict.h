#pragma once

#include "DbObjectId.h"
#include "ResBuf.h"
#include "RxDictionary.h"

class OdDbDatabase;

// Key of the system-variable dictionary in odrxSysRegistry().
#define ODDB_SYSVARDICT L"ODDB_SYSVARDICT"

// Reads a variable of the drawing as a result buffer.
using OdSysVarGetFn = OdResBufPtr (*)(const OdDbDatabase* pDb);
// Writes a variable of the drawing; raises OdError for a value it refuses.
using OdSysVarSetFn = void (*)(OdDbDatabase* pDb, const OdResBuf* pValue);
// Converts a value between its stored form and the form callers see: mode 0 on the way out
// (after the getter), 1 on the way in (before the setter).
using OdSysVarMapTypeFn = void (*)(OdDbDatabase* pDb, OdResBuf* pValue, int mode);

// One entry of "ODDB_SYSVARDICT": getter, setter (null = read-only) and type-mapping hook.
class ODSDK_EXPORT OdSysVarInfo : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdSysVarInfo);

public:
  OdSysVarGetFn m_getFn = nullptr;
  OdSysVarSetFn m_setFn = nullptr;
  OdSysVarMapTypeFn m_mapTypeFn = nullptr;
};

using OdSysVarInfoPtr = OdSmartPtr<OdSysVarInfo>;

// The system-variable dictionary (made on first use).
ODSDK_EXPORT OdRxDictionaryPtr odDbSysVarDictionary();

// The range a drawing's whole-number variable must lie in beyond its type; false for a name
// without one.
ODSDK_EXPORT bool odDbSysVarIntRange(const OdString& name, int& lo, int& hi);
// The same for a real variable: from lo (excluded when loOpen) to hi.
ODSDK_EXPORT bool odDbSysVarRealRange(const OdString& name, double& lo, double& hi, bool& loOpen);

// Maps between an entry of the dictionary dictId and its name: mode 0 turns an object id into
// the entry's name (defaultName when the id is not there), mode 1 a name into the entry's id (an
// unknown name raises eInvalidSysvarValue unless defaultName names an entry). Values already in
// the target form pass unchanged.
ODSDK_EXPORT void map_type_DICT_ITEM_ID(OdDbDatabase* pDb, const OdDbObjectId& dictId, OdResBuf* pValue,
                                        int mode, const OdString& defaultName = OdString::kEmpty);
// The hook of CTAB: layouts by name.
ODSDK_EXPORT void MapTypeFn_LayoutId(OdDbDatabase* pDb, OdResBuf* pValue, int mode);
