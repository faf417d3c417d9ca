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

class OdDbDatabase;
// Evaluates, for the context (an OdDbField evaluation option: on open, on save, ...), the fields
// of every entity and attribute in the drawing's blocks; a text whose "TEXT" field evaluated
// shows the field's value. Returns how many fields evaluated.
ODSDK_EXPORT int odDbEvaluateFields(OdDbDatabase* db, int context);
// The same for one object (an entity or an attribute): its fields evaluated, its text following
// its "TEXT" field. Returns how many fields evaluated.
ODSDK_EXPORT int odDbEvaluateFieldsOf(OdDbObject* object, OdDbDatabase* db, int context);
