#pragma once

#include <QDialog>

#include "cvydialog.h"
#include "cvystring.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class CVyQtDialogButtonBox;

class Ui_CVyDlgNewWorkspace
{
public:
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QComboBox* newWorkspaceName = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

// Asks for the name the current workspace is saved under: the existing workspaces are offered,
// the current one proposed. Reserved names and names with characters a file name cannot hold
// are refused; an existing name must be confirmed. The dialog changes no workspace.
class CVyDlgNewWorkspace : public CVyDialog
{
  Q_OBJECT

public:
  explicit CVyDlgNewWorkspace(QWidget* parent);
  ~CVyDlgNewWorkspace() override;

  // The name typed, without leading and trailing blanks.
  CVyString getNewWSpaceName() const;
  QPushButton* saveButton() const;
  const Ui_CVyDlgNewWorkspace& form() const { return m_ui; }

public slots:
  void on_buttonBox_rejected();
  void on_buttonBox_saved();

private:
  Ui_CVyDlgNewWorkspace m_ui;
};
