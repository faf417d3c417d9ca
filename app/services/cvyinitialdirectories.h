#pragma once

#include "cvystring.h"
#include "cvysystemservices.h"

class CVyFileData;

// Where each kind of file dialog starts, and the folder of the file last chosen in one. The hub
// keeps one and answers its GetInitialDirPath and SetInitialDirPath with it. The folders are
// remembered in application variables (LASTOPENFOLDER ...), used while REMEMBERFOLDERS is 1;
// otherwise the dialogs start in the first folder of the matching search path.
class CVyInitialDirectories
{
public:
  // Writes the starting folder into dir; a kind outside the table, and saving without file
  // data, leave dir as it is. fileData is read for saving only.
  void GetInitialDirPath(CVySystemServices::InitialDir kind, CVyString& dir,
                         const CVyFileData* fileData) const;
  // path names the chosen file (or is empty); its folder is remembered for the kind.
  void SetInitialDirPath(CVySystemServices::InitialDir kind, const CVyString& path);

  // The folder of the last drawing opened or saved in this run.
  const CVyString& GetRememberedFolder() const { return m_strRememberedFolder; }

private:
  CVyString m_strRememberedFolder;
};
