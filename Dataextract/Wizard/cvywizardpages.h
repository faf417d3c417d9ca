#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

namespace VyUIKit
{
class CVyUIPushButton;
}

// The pages between Begin and Finish as far as the frame needs them: each owns its record,
// titles itself and sets its help topic when entered.

class DATAEXTRACT_EXPORT CVyDataSourcePage : public CVyTemplatePages
{
public:
  explicit CVyDataSourcePage(CVyDlgDataExtraction* dialog);
  ~CVyDataSourcePage() override;
  void onInitialised() override;
  void initPage() override {}
  void commitPage() override {}
  CVyString getWindowTitle() override;
  CVyDataSourceSettings* settings() const { return m_settings.get(); }
  void OnSettings();

private:
  std::unique_ptr<CVyDataSourceSettings> m_settings;
  VyUIKit::CVyUIPushButton* m_pSettings = nullptr;
};

class DATAEXTRACT_EXPORT CVySelectionPage : public CVyTemplatePages
{
public:
  explicit CVySelectionPage(CVyDlgDataExtraction* dialog);
  ~CVySelectionPage() override;
  void initPage() override;
  void commitPage() override {}
  CVyString getWindowTitle() override;
  CVySelectObjectSettings* settings() const { return m_settings.get(); }

private:
  std::unique_ptr<CVySelectObjectSettings> m_settings;
};
