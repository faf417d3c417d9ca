#pragma once

#include "OdString.h"
#include "custblocks_export.h"

class OdDbDatabase;
class OdDbHostAppServices;

// The application variables the module reads and sets by name (BVMODE, BTMARKDISPLAY, APBOX):
// they live in the program's variable table, which a run without the program does not have.
namespace VyCustBlockHostVars
{
CUSTBLOCKS_EXPORT OdDbHostAppServices* Services();
// The value, or the fallback when the variable is unknown or unreadable.
CUSTBLOCKS_EXPORT int GetInt(const OdString& name, int fallback, OdDbDatabase* database = nullptr);
// Raises the variable's own error when it refuses the value; false when there is no such
// variable or no drawing to ask.
CUSTBLOCKS_EXPORT bool SetInt(const OdString& name, int value, OdDbDatabase* database = nullptr);
CUSTBLOCKS_EXPORT bool SetBool(const OdString& name, bool value, OdDbDatabase* database = nullptr);
} // namespace VyCustBlockHostVars
