/*
 * Reads and writes system variables by name, on the given drawing or else the active document's.
 * Each access first looks the name up in the variable dictionary, so an unknown name yields the
 * fallback or false before the drawing is asked for it. Reading swallows an OdError and gives the
 * fallback, while writing lets it through to the caller.
 */
#include "VyCustBlockHostVars.h"

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSysVarDict.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"

namespace
{
// Null when no drawing was given and no document is active.
OdDbDatabase* drawing(OdDbDatabase* database)
{
  if (database)
    return database;
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

bool known(const OdString& name) { return !odDbSysVarDictionary()->getAt(name).isNull(); }
} // namespace

namespace VyCustBlockHostVars
{
OdDbHostAppServices* Services()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetHostAppServices() : nullptr;
}

int GetInt(const OdString& name, int fallback, OdDbDatabase* database)
{
  OdDbDatabase* db = drawing(database);
  if (!db || !known(name))
    return fallback;
  try {
    OdResBufPtr value = db->getSysVar(name);
    if (value.isNull())
      return fallback;
    const int type = value->restype();
    // The ranges are DXF group codes by value type: 70 or 175 is read as 16 bits, 90 as 32 bits
    // and 290 as a switch. Anything else, such as text, gives the fallback.
    if (type == OdResBuf::kRtInt16 || (type >= 70 && type <= 79) || (type >= 170 && type <= 179))
      return value->getInt16();
    if (type == OdResBuf::kRtInt32 || (type >= 90 && type <= 99))
      return value->getInt32();
    if (type >= 290 && type <= 299)
      return value->getBool() ? 1 : 0;
    return fallback;
  } catch (const OdError&) {
    return fallback;
  }
}

bool SetInt(const OdString& name, int value, OdDbDatabase* database)
{
  OdDbDatabase* db = drawing(database);
  if (!db || !known(name))
    return false;
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
  rb->setInt16(static_cast<OdInt16>(value));
  db->setSysVar(name, rb);
  return true;
}

bool SetBool(const OdString& name, bool value, OdDbDatabase* database)
{
  OdDbDatabase* db = drawing(database);
  if (!db || !known(name))
    return false;
  // The variable table takes a switch as a whole number, as SETVAR types it.
  return SetInt(name, value ? 1 : 0, db);
}
} // namespace VyCustBlockHostVars
