#pragma once

#include <QLineEdit>

#include "cvydialog.h"
#include "cvystring.h"

class CVyQtDialogButtonBox;
class QCheckBox;
class QGridLayout;
class QLabel;
class QSpacerItem;

// The form of the "Rename Sheet" dialog.
class Ui_CVyDlgLayoutRename
{
public:
  QGridLayout* gridLayout = nullptr;
  QLabel* label = nullptr;
  QLineEdit* layoutName = nullptr;
  QSpacerItem* spacer = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;
  QCheckBox* cbCopyActivePrintCfg = nullptr;

  void setupUi(CVyDialog* dialog);
  void retranslateUi(CVyDialog* dialog);
};

// "Rename" of the sheet tab menu: the new name of a sheet of the active drawing, and in the print
// configuration mode whether the sheet's active print configuration follows the rename. OK
// renames through the command base; a refused name keeps the dialog open. A rename is recorded
// as custom action 13 while the document's recorder records in detailed mode.
class CVyDlgLayoutRename : public CVyDialog
{
  Q_OBJECT

public:
  static constexpr int kRenameAction = 13;

  CVyDlgLayoutRename(const CVyString& name, QWidget* parent);
  ~CVyDlgLayoutRename() override;

  // Puts a name in the edit and selects it; the old name stays the one renamed.
  void SetLayoutName(const CVyString& name);
  CVyString GetLayoutName() const;

  const Ui_CVyDlgLayoutRename& form() const { return m_ui; }

public slots:
  void on_buttonBox_accepted();
  void on_buttonBox_rejected();

private:
  CVyString m_oldName;
  Ui_CVyDlgLayoutRename m_ui;
};

// The edit a double click on a sheet tab opens over the tab: Enter or Return renames (a refused
// name keeps the edit open), Escape closes it unchanged, losing the focus renames and closes it.
// It deletes itself on closing.
class CVyLayoutRenameControl : public QLineEdit
{
  Q_OBJECT

public:
  CVyLayoutRenameControl(int tabIndex, QWidget* parent);
  ~CVyLayoutRenameControl() override;

  // The sheet's current name and the edit's text.
  void setText(const QString& text);
  int tabIndex() const { return m_tabIndex; }
  void close();
  bool renameSheet();

signals:
  void textChanged(const QString& text, int tabIndex);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
  void onTextChanged(const QString& text);

private:
  CVyString m_currentName;
  int m_tabIndex;
  bool m_closing = false;
};
