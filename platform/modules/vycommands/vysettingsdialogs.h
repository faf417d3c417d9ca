#pragma once

// The settings dialogs of the status bar: lineweights (LINEWEIGHT) and the drawing's annotation
// scale list (EDITSCALELIST). Both write through the variables and objects a script would set.
#include <QString>

#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "ResBuf.h"

namespace vycommands
{
int LineweightSettings(OdEdCommandContext* context);
int EditScaleList(OdEdCommandContext* context);

// A whole-number variable read and set by name, in the type the variable keeps; false with the
// reason when it refused the value (it keeps the old one).
int integerVariable(OdDbDatabase* db, const wchar_t* name);
bool setIntegerVariable(OdDbDatabase* db, const wchar_t* name, int value, QString& why);
} // namespace vycommands
