#pragma once

#include <QPointer>
#include <QStringList>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class QPushButton;
class QVBoxLayout;
class QTableWidget;
class CVySheetGroupProjectGroupBox;

// The shared look of the sheet set, subset and sheet property dialogs: each property is a row of a
// two-column table (name, value) in a collapsible group box, and a click anywhere on a row edits
// its value.
class SHEETGROUPS_EXPORT CVyBaseDlgProperty : public CVyDialog
{
  Q_OBJECT
public:
  explicit CVyBaseDlgProperty(QWidget* parent);
  ~CVyBaseDlgProperty() override;

  // A property table in box, one row per label: the label in column 0, an empty value in column 1.
  void createTable(QTableWidget*& table, CVySheetGroupProjectGroupBox* box, const QStringList& labels);
  // Whether a direct component of the subset is itself a subset.
  static bool hasSubsetAsDecendent(const dst::OdSmSubsetPtr& subset);

  // The OK button of the property dialog built last (the dialogs are modal: the open one).
  static QPointer<QPushButton> pGlobalOkButton;

public slots:
  void OnCellClicked(int row, int column);

protected:
  // The label columns fitted to their texts once the rows are filled.
  void showEvent(QShowEvent* event) override;
  // Before a table is read: an editor still open commits its value.
  static void focusOkButton();
  // The scrolling column the property boxes stand in, added to the dialog's layout: the layout
  // the boxes go into, with the widget they belong to in contents.
  QVBoxLayout* createScrollColumn(QVBoxLayout* dialogLayout, QWidget*& contents);
  // The value shown in a row of a property table (empty for a row without one).
  static QString cellText(const QTableWidget* table, int row);

  // The new sheet location and creation template as the dialog shows them, with what it showed
  // first: a cell left as shown keeps the reference in its stored form.
  struct CreationCells
  {
    QString location, shownLocation;
    QString templateName, shownTemplateName, templateFile, shownTemplateFile;
  };
  struct CreationChanges
  {
    bool location = false;
    bool sheetTemplate = false;
  };
  // Writes the cells into the subset's (or sheet set's) references, made when it has none, and
  // says which of the two changed.
  static CreationChanges applyCreationCells(dst::OdSmSubset* subset, const CreationCells& cells);
};
