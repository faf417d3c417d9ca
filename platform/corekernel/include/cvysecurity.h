#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class QString;

// Decides which files may be loaded as code (modules, add-ins, scripts).
class COREKERNEL_EXPORT CVySecurity
{
public:
  virtual ~CVySecurity();
  // path: the file to load; a module name without folder is allowed.
  virtual bool IsPathTrusted(const CVyString& path) = 0;
  // Why a file that IsPathTrusted refused is not trusted, in words for a message ("it is not in a
  // trusted folder", ...). The default tells only whether others can write to it or its folder.
  virtual QString WhyUntrusted(const CVyString& path);
};

// A file named for loading as code (a module, add-in, LISP file or script), resolved once: its
// absolute path with symbolic links followed, a relative name taken from the current folder;
// empty when no file of that name exists. What is judged is this path, and this path is loaded.
COREKERNEL_EXPORT QString VyCodeFilePath(const QString& name);
// Whether someone else can change this one file or folder: the group or everyone may write to it,
// or a user other than this one (or root) owns it. False when it does not exist.
COREKERNEL_EXPORT bool VyOthersCanChange(const QString& path);
// Why someone else can change this one file or folder, as the end of a sentence ("others can
// write to it", "another user, NAME, owns it"); empty when nobody else can. about names it ("it",
// "its folder /x").
COREKERNEL_EXPORT QString VyWhyOthersCanChange(const QString& path, const QString& about);
// The same for the file and then the folder it lies in.
COREKERNEL_EXPORT QString VyWhyWritableByOthers(const QString& file);
// Whether someone else can change the file or the folder it lies in: the group or everyone may
// write to it, or a user other than this one (or root) owns it.
COREKERNEL_EXPORT bool VyWritableByOthers(const QString& file);
// Why the named file may not be loaded as code ("no such file", "the file cannot be read",
// "others can write to it or to its folder", "it is not in a trusted folder"); empty when it may.
// file gets the path to load.
COREKERNEL_EXPORT QString VyCodeFileRefusal(const QString& name, QString* file = nullptr);
// "The application NAME could not be loaded." and, when it is the file that was refused or is
// missing, which file and why. A bare name may stand for a module of the program's folders: it
// counts as missing only when no module file of that name is there either. refused, when given,
// tells whether the file was refused or missing (and not a file that failed as it loaded).
COREKERNEL_EXPORT QString VyApplicationLoadFailure(const QString& name, bool* refused = nullptr);
// Says a load failure on the command line; with ending, also on standard error, and the program
// then ends with status 1 (a batch run nobody watches).
COREKERNEL_EXPORT void VyReportApplicationLoadFailure(const QString& message, bool ending);
