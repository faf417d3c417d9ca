#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QPoint>
#include <QString>

#include <map>
#include <memory>

#include "Dataextract/Settings/cvyextractionsettings.h"
#include "sharedui/cvyuidialog.h"

class CVyDataTableView;
class CVyDlgDataExtraction;
namespace VyUIKit
{
class CVyUITextEdit;
class CVyUITextView;
} // namespace VyUIKit

// "Data Extraction - Full Preview": the Refine Data table in a large window, same rows, order
// and hidden columns.
class DATAEXTRACT_EXPORT CVyDlgFullPreview : public VyUIKit::CVyUIDialog
{
public:
  explicit CVyDlgFullPreview(CVyDataTableView* source);
  ~CVyDlgFullPreview() override;
  void setupUi() override;
  int GetHelpId() const override { return 0; }

  static void showTableData(CVyDlgDataExtraction* parent, CVyDataTableView* table);
  CVyDataTableView* previewTable() const { return m_pPreview; }

private:
  CVyDataTableView* m_pSource;
  CVyDataTableView* m_pPreview = nullptr;
};

// "Insert Formula Column": a formula over the extracted columns, checked on Validate and Ok.
class DATAEXTRACT_EXPORT VyDlgFormula : public VyUIKit::CVyUIDialog
{
public:
  explicit VyDlgFormula(std::map<CVyString, CVyStorage>* properties);
  ~VyDlgFormula() override;
  void setupUi() override;
  int GetHelpId() const override { return 0; }

  static int showWindow(CVyDlgDataExtraction* parent, std::map<CVyString, CVyStorage>* properties);

  // Numbers, property names in angle brackets, + - * / and parentheses; tells the user when not.
  bool validateFormula(bool report = true);
  void setFormula(const QString& text);
  QString formula() const;
  void onOperatorClicked(const QString& op);
  void onColumnsDoubleClicked(const QModelIndex& index);
  void onValidateClicked();
  void onOkClicked();
  int counter() const { return m_counter; }

private:
  int m_counter = 1;
  std::map<CVyString, CVyStorage>* m_pProperties;
  VyUIKit::CVyUITextView* m_pFormula = nullptr;
  CVyDataTableView* m_pColumns = nullptr;
  std::shared_ptr<QPoint> m_point;
};
