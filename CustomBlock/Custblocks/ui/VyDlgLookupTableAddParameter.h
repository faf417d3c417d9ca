#pragma once

#include "Custblocks/Database/custblocks_export.h"
#include "cvydialog.h"

#include "Custblocks/Database/VyCustBlockLookupParameter.h"

#include <QPoint>
#include <QSize>

#include <utility>
#include <vector>

class QDialogButtonBox;
class QFrame;
class QLabel;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

class CUSTBLOCKS_EXPORT Ui_CVyDlgLookupTableAddParameter
{
public:
  QVBoxLayout* verticalLayout_2 = nullptr;
  QLabel* label = nullptr;
  QTableWidget* tableWidget = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QLabel* label_2 = nullptr;
  QFrame* line = nullptr;
  QRadioButton* radioButtonHide = nullptr;
  QRadioButton* radioButtonShow = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

// "Add Element Properties": the value sets of the block's other parameters that a lookup
// parameter's table can still take as columns, input properties (of parameters that are no
// tables) or table properties (of other tables that do not read this one). Changes nothing.
class CUSTBLOCKS_EXPORT CVyDlgLookupTableAddParameter : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgLookupTableAddParameter(const CVyCustBlockLookupParameterPtr& parameter, QWidget* parent = nullptr);
  ~CVyDlgLookupTableAddParameter() override;

  int GetHelpId() const override;
  // The picked (element id, value set index) pairs; empty after Cancel.
  const std::vector<std::pair<OdUInt32, OdUInt32>>& GetSelectedParameters() const;
  QTableWidget* Table() const;
  const Ui_CVyDlgLookupTableAddParameter& Form() const { return m_ui; }
  // The kind's name as the palette shows it ("Linear", "Mirror", "Table"), "Undefined" else.
  static QString KindName(const CVyCustBlockParameter* parameter);

public slots:
  void accept() override;
  void reject() override;
  void OnDoubleClick();
  void OnSelectionChanged();
  void OnModeChanged();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FillTable();

  Ui_CVyDlgLookupTableAddParameter m_ui;
  CVyCustBlockLookupParameterPtr m_parameter;
  std::vector<std::pair<OdUInt32, OdUInt32>> m_selected;

  static QSize s_DialogSize;
  static QPoint s_DialogPosition;
};
