#pragma once

#include "DbEnums.h"
#include "corekernel_export.h"
#include "cvyfiledata.h"
#include "cvystring.h"

// The formats a drawing can be saved as, in the order of the save dialog's filter list, whose
// position SAVEFILTERINDEX keeps.
class COREKERNEL_EXPORT CVySaveFormats
{
public:
  struct Format
  {
    const wchar_t* description;
    const wchar_t* extension; // without the dot
    CVyFileData::FileType type;
    OdDb::DwgVersion version;
  };

  // The formats from the first-th on, at most count of them (count < 0: all the rest).
  CVySaveFormats(int first, int count);

  int GetCount() const;
  // Null past the end.
  const Format* GetFormat(int index) const;
  // Gives fileData the type and version of the format at index; false (fileData untouched) for
  // an index outside the table or a null fileData.
  bool GetFileData(int index, CVyFileData* fileData) const;

private:
  int m_first = 0;
  int m_count = 0;
};
