/*
 * Declares the dialog that edits the collecting options of one data source record in place. The
 * caller passes the record in, runs the dialog and finds the new values in the same record if it
 * was accepted.
 */
#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "sharedui/cvyuidialog.h"

namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIPushButton;
class CVyUIRadioButton;
} // namespace VyUIKit

class CVyDlgDataExtractionSettings;

class DATAEXTRACT_EXPORT Ui_VyDlgDataExtractionSettings
{
public:
  void setupUi(CVyDlgDataExtractionSettings* dialog);
};

// "Data Extraction - More Settings": which entities a data source collects. OK writes the
// record; Cancel, Escape and the close button leave it as it was.
class DATAEXTRACT_EXPORT CVyDlgDataExtractionSettings : public VyUIKit::CVyUIDialog
{
public:
  // Takes a pointer because OnOk writes through it; null is allowed and gives a dialog that stores
  // nothing.
  explicit CVyDlgDataExtractionSettings(CVyDataSourceSettings* settings);
  ~CVyDlgDataExtractionSettings() override;

  void setupUi() override;
  int GetHelpId() const override { return 1617; }

  void OnOk();
  void OnCancel();
  void OnHelp();
  void OnRadioBtnClicked(bool modelSpace);

  // The control getters return null until setupUi has built the dialog.
  VyUIKit::CVyUICheckBox* blocksBox() const { return m_pBlocks; }
  VyUIKit::CVyUICheckBox* xrefsBox() const { return m_pXrefs; }
  VyUIKit::CVyUICheckBox* xrefCountsBox() const { return m_pXrefCounts; }
  VyUIKit::CVyUIRadioButton* modelSpaceButton() const { return m_pModelSpace; }
  VyUIKit::CVyUIRadioButton* allEntitiesButton() const { return m_pAllEntities; }
  VyUIKit::CVyUIPushButton* okButton() const { return m_pOk; }
  VyUIKit::CVyUIPushButton* cancelButton() const { return m_pCancel; }

private:
  void createLayouts();

  Ui_VyDlgDataExtractionSettings m_ui;
  // Not owned: the record must outlive the dialog, which reads it in createLayouts and writes it
  // in OnOk.
  CVyDataSourceSettings* m_pSettings;
  VyUIKit::CVyUICheckBox* m_pBlocks = nullptr;
  VyUIKit::CVyUICheckBox* m_pXrefs = nullptr;
  VyUIKit::CVyUICheckBox* m_pXrefCounts = nullptr;
  VyUIKit::CVyUIRadioButton* m_pModelSpace = nullptr;
  VyUIKit::CVyUIRadioButton* m_pAllEntities = nullptr;
  VyUIKit::CVyUIPushButton* m_pOk = nullptr;
  VyUIKit::CVyUIPushButton* m_pCancel = nullptr;
  VyUIKit::CVyUIPushButton* m_pHelp = nullptr;
};
