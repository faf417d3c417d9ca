#pragma once

#include <QString>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class QLineEdit;
class QListWidget;

// "Select Sheet as Drawing Sheet Template": a drawing file (template, drawing or standards file)
// and one of its initialized paper space layouts, from which new sheets are made.
class SHEETGROUPS_EXPORT CVyDlgSelectSheetCreationTemplate : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgSelectSheetCreationTemplate(QWidget* parent, const QString& fileName, const QString& layoutName);
  ~CVyDlgSelectSheetCreationTemplate() override;

  int GetHelpId() const override { return 134386; }

  // Read after the dialog was accepted; callers store the file in native separators.
  QString getFileName() const { return m_fileName; }
  QString getName() const { return m_layoutName; }

  // The browse filter: templates, drawings, drawing standards, and the DXF drawings the
  // program reads.
  static QString fileFilter();

  QLineEdit* fileNameField() const { return m_fileField; }
  QListWidget* layoutList() const { return m_list; }

public slots:
  void OnBrowseFile();
  void OnOk();
  void OnCancel();

private:
  void createUi();
  // The initialized paper layouts of the file in the field; says so when there are none.
  void fillListWidget();

  QString m_fileName;
  QString m_layoutName;
  QLineEdit* m_fileField = nullptr;
  QListWidget* m_list = nullptr;
  // The file the list shows the layouts of.
  QString m_listFile;
};
