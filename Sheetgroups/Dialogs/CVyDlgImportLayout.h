#pragma once

#include <vector>

#include <QList>
#include <QStringList>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "SmSheetSet.h"
#include "cvydialog.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

// "Import Sheet as Drawing Sheet ": the initialised paper layouts of drawings, each with whether
// it can become a sheet; the ticked ones come back as (drawing path, layout name, handle text).
// Import mode ticks several (importable ones pre-ticked), choice mode at most one.
class SHEETGROUPS_EXPORT CVyDlgImportLayout : public CVyDialog
{
  Q_OBJECT
public:
  enum SheetStatus
  {
    kNoSheetSet = 0,
    kAvailable = 1,
    kInSheetSet = 2,
    kMayBelongElsewhere = 3,
  };
  enum Column
  {
    kKeyColumn,
    kCheckColumn,
    kDrawingColumn,
    kSheetColumn,
    kStatusColumn,
    kInformationColumn,
  };

  CVyDlgImportLayout(QWidget* parent, const std::vector<dst::OdSmDatabasePtr>& sheetSets,
                     bool multipleSelection);
  ~CVyDlgImportLayout() override;
  int GetHelpId() const override { return 134388; }

  void setDrawingFileListToTable(const QStringList& paths, const QStringList& names);
  const QList<QStringList>& getImportableLayouts() const { return m_result; }
  bool isCheckBoxChecked() const;

  void OnBrowseFile();
  void OnOk();
  void OnCancel();
  void OnTableHeaderClicked(int section);
  void OnCheckBoxClicked(QCheckBox* sender, bool checked);

  QTableWidget* table() const { return m_table; }
  QCheckBox* checkBoxAt(int row) const;
  QPushButton* okButton() const { return m_ok; }
  QCheckBox* prefixBox() const { return m_prefix; }
  static void getStatusMessages(int status, QString& statusText, QString& information);

  // The prefix box's state from one dialog to the next while the program runs.
  static bool s_bCheckStatus;

private:
  void fillTableWidget(const QString& layout, const QString& handle, const QString& path, int status,
                       bool preTick);
  void updateButtonState();
  void setHiddenColumnValue(QCheckBox* box, int row);

  bool m_multiple;
  std::vector<dst::OdSmDatabasePtr> m_sheetSets;
  QList<QStringList> m_result;
  QTableWidget* m_table = nullptr;
  QCheckBox* m_prefix = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_browse = nullptr;
};
