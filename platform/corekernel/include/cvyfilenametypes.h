#pragma once

#include "corekernel_export.h"

// The file-name request types of the kernel's user input. The user input interface (CVyUserIO)
// derives from this, so that callers name them CVyUserIO::_FileNameType and so on; the file
// picker uses them without the whole interface.
struct COREKERNEL_EXPORT CVyUserIOFileNameTypes
{
  // How a file question ended.
  enum _FileNameRetVal
  {
    kFileNameNone = 0,  // nothing chosen
    kFileNameLocal = 1, // a file of the local file system
  };

  enum _FileNameType
  {
    kFileNameOpen = 2, // an existing file
    kFileNameSave = 4, // a file to write
  };

  enum _FileNameFlags
  {
    kFileNameNoFlags = 0,
  };
};
