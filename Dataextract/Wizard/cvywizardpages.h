#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvydatasourcepage.h"
#include "Dataextract/Wizard/cvyselectionpage.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

// The pages between Begin and Finish as far as the frame needs them: each owns its record,
// titles itself and sets its help topic when entered.

class DATAEXTRACT_EXPORT CVyPropertiesPage : public CVyTemplatePages
{
public:
  explicit CVyPropertiesPage(CVyDlgDataExtraction* dialog);
  ~CVyPropertiesPage() override;
  void initPage() override;
  void commitPage() override {}
  CVyString getWindowTitle() override;
  CVySelectPropertySettings* settings() const { return m_settings.get(); }

private:
  std::unique_ptr<CVySelectPropertySettings> m_settings;
};

class DATAEXTRACT_EXPORT CVyDataFilterPage : public CVyTemplatePages
{
public:
  explicit CVyDataFilterPage(CVyDlgDataExtraction* dialog);
  ~CVyDataFilterPage() override;
  void initPage() override;
  void commitPage() override {}
  CVyString getWindowTitle() override;
  CVyRefinedDataSettings* settings() const { return m_settings.get(); }

private:
  std::unique_ptr<CVyRefinedDataSettings> m_settings;
};

class DATAEXTRACT_EXPORT CVyOutputTablePage : public CVyTemplatePages
{
public:
  explicit CVyOutputTablePage(CVyDlgDataExtraction* dialog);
  ~CVyOutputTablePage() override;
  void initPage() override;
  void commitPage() override {}
  CVyString getWindowTitle() override;
  // No table to insert: the Table Style page is passed over.
  bool canSkipNext() override;
  CVyOutputSettings* settings() const { return m_settings.get(); }

private:
  std::unique_ptr<CVyOutputSettings> m_settings;
};

class DATAEXTRACT_EXPORT CVyTableStylePage : public CVyTemplatePages
{
public:
  explicit CVyTableStylePage(CVyDlgDataExtraction* dialog);
  ~CVyTableStylePage() override;
  void initPage() override;
  void commitPage() override {}
  CVyString getWindowTitle() override;
  CVyTableStyleSettings* settings() const { return m_settings.get(); }

private:
  std::unique_ptr<CVyTableStyleSettings> m_settings;
};
