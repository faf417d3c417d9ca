#pragma once

#include "cvystring.h"

// One record of the hub's file-name cache: the name asked for, the path found, and whether a
// miss of the name has been reported.
class CVyResolvedFileData
{
public:
  CVyResolvedFileData() = default;
  CVyResolvedFileData(const CVyString& name, const CVyString& path, bool found, bool reported)
    : m_strName(name), m_strPath(path), m_bFound(found), m_bReported(reported)
  {
  }
  CVyResolvedFileData(const CVyResolvedFileData&) = default;
  // Takes "found" over only while the source's file still exists.
  CVyResolvedFileData& operator=(const CVyResolvedFileData& other);

  // Found, and the file is there now.
  bool IsValid() const;

  CVyString m_strName;
  CVyString m_strPath;
  bool m_bFound = false;
  bool m_bReported = false;
};
