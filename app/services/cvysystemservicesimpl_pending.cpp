// Operations of the hub whose own work (file finding, message boxes and dialogs, UI disabling)
// is built with the areas that own it. Until then they answer as a program without those
// services: nothing found, nothing shown.
#include "cvysystemservicesimpl.h"

CVyString CVySystemServicesImpl::FindFile(const CVyString&, bool, OdDbDatabase*, int) { return CVyString(); }

bool CVySystemServicesImpl::IsValidFileName(const CVyString&) { return false; }

int CVySystemServicesImpl::MessageBox(const CVyString&, const CVyString&, unsigned int)
{
  // The answer of a message box with nothing but OK.
  return 1;
}

CVyRasterImage* CVySystemServicesImpl::CreateRasterImage() { return nullptr; }

int CVySystemServicesImpl::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result, CVyString*, int,
                                      CVyUserIOFileNameTypes::_FileNameType, const CVyString&,
                                      const CVyString&, const CVyString&, const CVyString&, int*, CVyString*,
                                      CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**)
{
  return result ? RTCAN : RTERROR;
}

int CVySystemServicesImpl::FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result,
                                      std::vector<CVyString>*, int, CVyUserIOFileNameTypes::_FileNameType,
                                      const CVyString&, const CVyString&, const CVyString&, const CVyString&,
                                      int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags,
                                      OdCodePageId**)
{
  return result ? RTCAN : RTERROR;
}

void CVySystemServicesImpl::Help(const CVyString&) {}

void CVySystemServicesImpl::DisableUI(bool, bool, bool, bool) {}

void CVySystemServicesImpl::OnIdle() {}
