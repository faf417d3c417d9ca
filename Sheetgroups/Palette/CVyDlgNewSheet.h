#pragma once

#include <QString>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class CVyUISheetGroupTreeItem;
class CVyUISheetGroupTreeModel;

// "New Drawing Sheet": the number, title and file name of a new sheet made from the sheet
// creation template's layout. OK writes the drawing (its only paper layout named after the title,
// the sheet set's record in it) through a temporary file, adds the sheet to the sheet set and the
// tree, and accepts; a drawing that cannot be written fails the dialog and nothing is added.
class SHEETGROUPS_EXPORT CVyDlgNewSheet : public CVyDialog
{
  Q_OBJECT
public:
  // item: in, the sheet set, subset or sheet the sheet is made from; out, the new sheet's item
  // when it is to be opened, else none.
  CVyDlgNewSheet(CVyUISheetGroupTreeItem*& item, dst::OdSmDatabase* db, CVyUISheetGroupTreeModel* model,
                 const QString& templateFile, const QString& templateLayout);
  ~CVyDlgNewSheet() override;

  int GetHelpId() const override { return 134382; }
  dst::OdSmSheetPtr sheet() const { return m_sheet; }
  // The file the drawing is written to for a typed file name (".dxf": DWG is not written).
  static QString drawingFileName(const QString& typed);

  QLineEdit* numberEdit() const { return m_number; }
  QLineEdit* titleEdit() const { return m_title; }
  QLineEdit* fileNameEdit() const { return m_fileName; }
  QCheckBox* openBox() const { return m_open; }
  QPushButton* okButton() const { return m_ok; }

public slots:
  void clickedOk();

private:
  void setupUi();
  void setBoundedText(const QString& text, QLineEdit* edit, int maximum);
  void autoUpdateFileName();
  void setOkPBStats();
  // The drawing written; an error text otherwise.
  QString writeDrawing(const QString& path, const QString& title, const QString& number);

  CVyUISheetGroupTreeItem*& m_item;
  dst::OdSmDatabase* m_db;
  dst::OdSmSheetPtr m_sheet;
  CVyUISheetGroupTreeModel* m_model;
  QLineEdit* m_number = nullptr;
  QLineEdit* m_title = nullptr;
  QLineEdit* m_fileName = nullptr;
  QCheckBox* m_open = nullptr;
  QPushButton* m_ok = nullptr;
  bool m_autoFileName = true;
  QString m_templateFile;
  QString m_templateLayout;
};
