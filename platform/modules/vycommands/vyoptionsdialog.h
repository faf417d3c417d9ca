#pragma once

// OPTIONS: the preferences the program keeps in one dialog of pages (files, display, open and
// save, print, system, drafting, selection, profiles). OK writes every change through the
// variables and the profile's preference setters, after every field is checked; Cancel changes
// nothing.
#include "EdCommandContext.h"

namespace vycommands
{
int Options(OdEdCommandContext* context);
} // namespace vycommands
