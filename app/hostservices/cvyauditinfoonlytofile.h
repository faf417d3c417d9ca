#pragma once

#include "cvyauditinfo.h"

// Recovery reports that go to the ".adt" file only, never to the command line.
class CVyAuditInfoOnlyToFile : public CVyAuditInfoToFile
{
public:
  using CVyAuditInfoToFile::CVyAuditInfoToFile;
  ~CVyAuditInfoOnlyToFile() override;

protected:
  void outputString(const OdString& text) override;
};
