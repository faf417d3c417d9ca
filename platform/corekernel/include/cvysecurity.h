#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

// Decides which files may be loaded as code (modules, add-ins, scripts).
class COREKERNEL_EXPORT CVySecurity
{
public:
  virtual ~CVySecurity();
  // path: the file to load; a module name without folder is allowed.
  virtual bool IsPathTrusted(const CVyString& path) = 0;
};

class QString;

// A file named for loading as code (a module, add-in, LISP file or script), resolved once: its
// absolute path with symbolic links followed, a relative name taken from the current folder;
// empty when no file of that name exists. What is judged is this path, and this path is loaded.
COREKERNEL_EXPORT QString VyCodeFilePath(const QString& name);
// Whether someone else can change the file or the folder it lies in: the group or everyone may
// write to it, or a user other than this one (or root) owns it.
COREKERNEL_EXPORT bool VyWritableByOthers(const QString& file);
// Why the named file may not be loaded as code ("no such file", "the file cannot be read",
// "others can write to it or to its folder", "it is not in a trusted folder"); empty when it may.
// file gets the path to load.
COREKERNEL_EXPORT QString VyCodeFileRefusal(const QString& name, QString* file = nullptr);
