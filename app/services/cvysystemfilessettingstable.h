#pragma once

#include "services/cvysystemfilesimpl.h"

class CVySettings;

// The values of CVySystemFilesImpl in the settings group "files" of a profile: one row per key,
// in the order in which they are read and written.
struct CVySystemFilesSettingsTable
{
  struct Row
  {
    const wchar_t* key;
    CVySystemFilesImpl::PathList CVySystemFilesImpl::*list;
    CVyString CVySystemFilesImpl::*text;
  };

  // A row without a member is "log_file_path", which lives in the application variable
  // LOGFILEPATH.
  static const Row* rows(int& count);

  // Values go in as stored, without the setters' cleaning.
  static void Load(CVySystemFilesImpl& files, CVySettings* settings);
  // Folders are written with native separators.
  static void Save(CVySystemFilesImpl& files, CVySettings* settings);
};
