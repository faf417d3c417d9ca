#pragma once

#include <QString>

#include "Sheetgroups/Dialogs/CVyBaseDlgProperty.h"

class QTableWidget;
class QTableWidgetItem;

// "Subset Properties": a subset's name, publishing, new sheet location, sheet creation template
// and prompt for template. OK refuses a sibling subset's name, writes what changed and may pass
// the changed settings (not the name) to the subsets below. The caller holds the lock and saves.
class SHEETGROUPS_EXPORT CVyDlgSubGroupProperty : public CVyBaseDlgProperty
{
  Q_OBJECT
public:
  enum TableFields : int
  {
    kSubsetName = 0,
    kPublishSheets = 1,
    kNewSheetLocation = 2,
    kSheetCreationTemplate = 3,
    kPromptForTemplate = 4
  };

  // parent: the subset holding it (the sheet set for a top-level subset).
  CVyDlgSubGroupProperty(QWidget* parent, dst::OdSmSubset* subset, dst::OdSmSubset* parentSubset);
  ~CVyDlgSubGroupProperty() override;

  int GetHelpId() const override { return 134381; }

  QTableWidgetItem* getField(int field) const;
  QTableWidget* table() const { return m_table; }

public slots:
  void OnOk();
  void OnCancel();
  void OnDelegateBtnClick();

public:
  void OnNewSheetLocationBtnClick();
  void OnSheetCreationTemplateBtnClick();

private:
  void createUi();
  void fillUiWithInitData();
  void showTemplate();
  QString rowText(int row) const;
  void applyToNestedSubsets(dst::OdSmSubset* subset, bool publish, bool location, bool templ, bool prompt);

  dst::OdSmSubset* m_subset = nullptr;
  dst::OdSmSubset* m_parent = nullptr;
  QTableWidget* m_table = nullptr;
  QString m_templateName;
  QString m_templateFile;
  // As shown when filled: an untouched reference keeps its stored form.
  QString m_shownLocation;
  QString m_shownTemplateName;
  QString m_shownTemplateFile;
};
