#pragma once

#include <QDateTime>
#include <QString>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Palette/CVyProgressDialog.h"
#include "cvydialog.h"

class QLabel;
class QPushButton;
class QTableWidget;

// "Resave All Drawing Sheets - <sheet set>": the sheets that were not resaved, with why and
// where. The report is appended to the monthly log beside the sheet set file
// ("<sheet set>_Resave All Drawing Sheets Report_<month year>.log"), whose path the dialog shows.
class SHEETGROUPS_EXPORT CVyDlgResaveAllSheets : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgResaveAllSheets(QWidget* parent, const CVyResaveStatusList& list, const QString& sheetSetPath,
                        const QString& sheetSetName);
  ~CVyDlgResaveAllSheets() override;

  // The log beside the sheet set file for the month of when; the sheet set's name reduced to one
  // file name (no folder separators), so the log never leaves the sheet set's folder.
  static QString logFilePath(const QString& sheetSetPath, const QString& sheetSetName, const QDateTime& when);
  // The entries appended to the log, its earlier reports kept; false and why when it could not be
  // written (the old log stays as it was).
  static bool saveToLogFile(const QString& path, const CVyResaveStatusList& list, QString* error = nullptr);

  QTableWidget* table() const { return m_table; }
  QLabel* pathLabel() const { return m_pathLabel; }
  QPushButton* okButton() const { return m_ok; }
  const QString& logPath() const { return m_logPath; }
  bool logSaved() const { return m_logSaved; }

public slots:
  void OnOk();

private:
  void createUi();
  void fillTable(const CVyResaveStatusList& list);
  void fitToColumns();

  QTableWidget* m_table = nullptr;
  QLabel* m_savedIn = nullptr;
  QLabel* m_pathLabel = nullptr;
  QPushButton* m_ok = nullptr;
  QString m_logPath;
  bool m_logSaved = false;
};
