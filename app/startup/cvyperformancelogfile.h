#pragma once

#include <QString>

#include "noru_export.h"

// Writes "performance.log" once, on construction: where the running program keeps the current
// profile's user data and temporary files, the add-in configurations and the installed default
// files. Nothing in the program creates it; modules outside it do, once a profile is current.
class NORU_EXPORT CVyPerformanceLogFile
{
public:
  CVyPerformanceLogFile();
  ~CVyPerformanceLogFile();
  CVyPerformanceLogFile(const CVyPerformanceLogFile&) = delete;
  CVyPerformanceLogFile& operator=(const CVyPerformanceLogFile&) = delete;

  // The file the constructor writes: "performance.log" in the program's own configuration folder
  // (the organisation's folder in the first configuration folder). Empty when the platform gives
  // no configuration folder or the program has no organisation name.
  static QString FileName();
};
