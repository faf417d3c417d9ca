#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include "Dataextract/Wizard/cvytemplatepages.h"

// The last page: tells what Finish does; leaving it backwards writes the settings file too.
class DATAEXTRACT_EXPORT CVyFinishPage : public CVyTemplatePages
{
public:
  explicit CVyFinishPage(CVyDlgDataExtraction* dialog);
  ~CVyFinishPage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;
};
