#pragma once

#include <functional>
#include <tuple>
#include <vector>

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include "Sheetgroups/Dialogs/CVyBaseDlgProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgEditCustomProperty.h"

class QTableWidget;
class QTableWidgetItem;

// The properties of one sheet set in five tables (sheet set, project control, sheet creation, and
// the sheet set's and the sheets' custom properties). Nothing reaches the sheet set before OK; OK
// writes what changed, and may pass changed sheet creation settings to the nested subsets. The
// caller holds the write lock and saves.
class SHEETGROUPS_EXPORT CVyDlgSheetGroupProperty : public CVyBaseDlgProperty
{
  Q_OBJECT
public:
  // The fixed value cells, for getField.
  enum TableFields : int
  {
    kName = 0,
    kDataFile = 1,
    kDescription = 2,
    kModelView = 3,
    kLabelBlock = 4,
    kCalloutBlocks = 5,
    kProjectNumber = 6,
    kProjectName = 7,
    kProjectPhase = 8,
    kProjectMilestone = 9,
    kSheetStorageLocation = 10,
    kSheetCreationTemplate = 11,
    kPromptForTemplate = 12,
    kPageSetupOverrides = 13
  };
  // A callout block: drawing file, block name, block record handle as hexadecimal text.
  using CalloutEntry = std::tuple<QString, QString, QString>;

  // The dialogs behind the "Model view", "Label block for views" and "Callout blocks" buttons,
  // which the module's registry puts in; a button without its dialog does nothing. Each
  // answers true when accepted and then gives its result through its arguments.
  struct SheetViewDialogs
  {
    std::function<bool(QWidget* parent, QStringList& locations)> modelViewLocations;
    // file in and out; blocks: (block name, handle text) pairs, empty when the drawing was chosen.
    std::function<bool(QWidget* parent, QString& file, QList<QPair<QString, QString>>& blocks)> labelBlock;
    std::function<bool(QWidget* parent, std::vector<CalloutEntry>& blocks)> calloutBlocks;
  };
  static void SetSheetViewDialogs(const SheetViewDialogs& dialogs);
  // True when all three are in.
  static bool HasSheetViewDialogs();

  CVyDlgSheetGroupProperty(QWidget* parent, dst::OdSmDatabase* db, bool newSheetSet, const QString& folder,
                           bool askForNestedSubsets);
  ~CVyDlgSheetGroupProperty() override;

  int GetHelpId() const override { return 134380; }

  bool getIsPropertiesModified() const { return m_propertiesModified; }
  bool getIsModelViewModified() const { return m_modelViewModified; }
  // The value cell of a fixed row; null outside the rows.
  QTableWidgetItem* getField(int field) const;

  void UpdateCustomPropertyTables(const CVyCustomPropertyList& properties);
  // The custom property tables' rows, in the order of the list they were shown from.
  CVyCustomPropertyList collectProperties() const;

  QTableWidget* sheetSetTable() const { return m_sheetSetTable; }
  QTableWidget* projectTable() const { return m_projectTable; }
  QTableWidget* sheetCreationTable() const { return m_creationTable; }
  QTableWidget* sheetSetCustomTable() const { return m_sheetSetCustomTable; }
  QTableWidget* sheetCustomTable() const { return m_sheetCustomTable; }

public slots:
  void OnOk();
  void OnCancel();
  void OnEditCustomPropertyBtnClick();
  void OnDelegateBtnClick();

public:
  void OnModelViewBtnClick();
  void OnLabelBlockViewsBtnClick();
  void OnCalloutBlocksBtnClick();
  void OnPageSetupOverridesFileBtnClick();
  void OnSheetStorageLocationBtnClick();
  void OnSheetCreationTemplateBtnClick();

private:
  void createUi();
  void fillUiWithInitData();
  void showLabelBlock();
  void showCalloutBlocks();
  void showTemplate();
  void applyToNestedSubsets(dst::OdSmSubset* subset, bool location, bool templ, bool prompt,
                            const QString& locationText);

  QTableWidget* m_sheetSetTable = nullptr;
  QTableWidget* m_projectTable = nullptr;
  QTableWidget* m_creationTable = nullptr;
  QTableWidget* m_sheetCustomTable = nullptr;
  QTableWidget* m_sheetSetCustomTable = nullptr;
  dst::OdSmDatabase* m_db = nullptr;
  bool m_newSheetSet = false;
  QString m_folder;
  QString m_templateName;
  QString m_templateFile;
  bool m_propertiesModified = false;
  QStringList m_modelViewLocations;
  bool m_modelViewModified = false;
  QString m_labelBlockFile;
  QString m_labelBlockName;
  QString m_labelBlockHandle;
  std::vector<CalloutEntry> m_calloutBlocks;
  bool m_calloutsModified = false;
  bool m_askForNestedSubsets = false;

  // What the cells showed when filled, against which OK tells an untouched reference (written
  // back in its stored form) from a changed one.
  QString m_shownLocation, m_shownPageSetups, m_shownTemplateName, m_shownTemplateFile, m_shownLabelFile;
  std::vector<std::pair<CalloutEntry, QString>> m_shownCallouts; // shown entry, its stored file
  QStringList m_loadedProperties;                                // names shown in the tables
};
