#pragma once

#include <QFileInfo>
#include <QStringList>

#include "cvystring.h"

// Turns the name of an add-in that a user, a LISP program or a module gave into the file meant.
// Nothing is reported: a name that leads nowhere comes back as it was given.

// The path to use for the name: "arx"/"dbx" become ".vrx"; a name of another kind that is not a
// file is searched for as name.tx, .vrx, .lsp and .so; a relative name is searched for along the
// active profile's support path. An absolute name stays as given.
CVyString ResolveFileName(const CVyString& name);

// True when the folder holds a plain file (no folder, no symbolic link) matching one of the names,
// compared without case; path then holds its absolute path. path is written only on true.
bool FindFile(const CVyString& folder, const QStringList& fileNames, CVyString& path);
// An absolute file: its own folder. A relative one: its folder part under each support folder of
// the active profile, in order.
bool FindFile(const QFileInfo& file, const QStringList& fileNames, CVyString& path);

// The support folders of the active profile, in order; empty without a profile.
std::vector<CVyString> VyAddInSupportFolders();
