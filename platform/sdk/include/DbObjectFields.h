#pragma once

#include "DbObject.h"
#include "DbObjectId.h"
#include "OdString.h"

// Fields of an object (an attribute's value, a text's): the dictionary "ACAD_FIELD" of its
// extension dictionary, one field per key ("TEXT" for the text). Null ids when there is none.
ODSDK_EXPORT bool odDbHasFields(const OdDbObject* object);
ODSDK_EXPORT OdDbObjectId odDbGetFieldDictionary(const OdDbObject* object);
ODSDK_EXPORT OdDbObjectId odDbGetField(const OdDbObject* object, const OdString& key = OdString(L"TEXT"));
// The object resident and open for write; the field becomes resident, owned by the dictionary.
ODSDK_EXPORT OdDbObjectId odDbSetField(OdDbObject* object, const OdString& key, OdDbObject* field);
