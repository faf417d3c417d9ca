#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "DbObjectId.h"
#include "cvydialog.h"

class CVyDocumentImpl;
class CVyQtDialogButtonBox;
class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;

// The form of the sheet move/copy dialog.
class Ui_CVyDlgLayoutMoveCopyUI
{
public:
  QGridLayout* gridLayout = nullptr;
  CVyQtDialogButtonBox* buttonBox = nullptr;
  QLabel* label_2 = nullptr;
  QListWidget* listWidget = nullptr;
  QCheckBox* checkBox = nullptr;
  QCheckBox* cbCopyActiveCfg = nullptr;
  QLabel* label = nullptr;

  void setupUi(CVyDialog* dialog);
  void retranslateUi(CVyDialog* dialog);
};

// "Move or Copy..." of the sheet tabs: where the chosen sheets go (before the selected sheet of
// the list, whose last row is "(move to end)") and whether they are copied, in the print
// configuration mode with their active print configurations. It only collects the answer.
class CVyDlgLayoutMoveCopy : public CVyDialog
{
  Q_OBJECT

public:
  CVyDlgLayoutMoveCopy(CVyDocumentImpl* document, const QList<OdDbObjectId>& sheets, QWidget* parent);
  ~CVyDlgLayoutMoveCopy() override;

  bool isCreateCopy() const;
  // The list's current row: 0 is the first sheet after the Model tab, the last row the end.
  int getSelected() const;
  // Per chosen sheet, in order: whether its active print configuration is copied with it.
  QList<bool> getIsCopyActiveCfg() const;

  const Ui_CVyDlgLayoutMoveCopyUI& form() const { return m_ui; }

public slots:
  void on_buttonBox_accepted();
  void on_buttonBox_rejected();
  void on_CopyCheckbox_clicked(bool checked);

private:
  CVyDocumentImpl* m_document;
  QList<OdDbObjectId> m_sheets;
  QMap<QString, bool> m_configurations;
  Ui_CVyDlgLayoutMoveCopyUI m_ui;
};
