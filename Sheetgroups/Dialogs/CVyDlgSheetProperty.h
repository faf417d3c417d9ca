#pragma once

#include <functional>

#include <QString>

#include "DbObjectId.h"

#include "Sheetgroups/Dialogs/CVyBaseDlgProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgEditCustomProperty.h"

class QCheckBox;
class QTableWidgetItem;

// "Drawing Sheet Properties": one sheet's fields, custom properties and the renames of its
// layout and drawing file. The caller holds the lock, repoints the references of a renamed file
// (getOldFileName to getNewFileName) and saves.
class SHEETGROUPS_EXPORT CVyDlgSheetProperty : public CVyBaseDlgProperty
{
  Q_OBJECT
public:
  enum TableFields
  {
    kTitle,
    kNumber,
    kDescription,
    kIncludeForPublish,
    kExpectedSheet,
    kFoundSheet,
    kSheetSet,
    kRevisionNumber,
    kRevisionDate,
    kPurpose,
    kCategory,
  };

  // parentSubset: the subset holding the sheet (the sheet set for a top-level sheet).
  CVyDlgSheetProperty(QWidget* parent, dst::OdSmSheet* sheet, dst::OdSmSubset* parentSubset,
                      const QString& sheetSetName);
  ~CVyDlgSheetProperty() override;
  int GetHelpId() const override { return 134379; }

  // Both empty unless OK renamed the drawing file.
  QString getOldFileName() const { return m_oldFileName; }
  QString getNewFileName() const { return m_newFileName; }

  QTableWidgetItem* getField(int field) const;
  bool checkIfExpectedLayoutExists() const;
  void UpdateCustomPropertyTables(const CVyCustomPropertyList& properties);
  CVyCustomPropertyList collectProperties() const;
  void OnExpectedLayoutBtnClick();

  QTableWidget* propertyTable() const { return m_table; }
  QTableWidget* customTable() const { return m_customTable; }
  QCheckBox* renameSheetTitle() const { return m_sheetTitle; }
  QCheckBox* renameSheetPrefix() const { return m_sheetPrefix; }
  QCheckBox* renameFileTitle() const { return m_fileTitle; }
  QCheckBox* renameFilePrefix() const { return m_filePrefix; }

  // The file name a renamed drawing gets in its folder: "number title" (or "title") as one
  // component, with the drawing's own extension; empty when no safe name can be made.
  static QString renamedFilePath(const QString& drawing, const QString& number, const QString& title);

  // A layout renamed in a drawing: in the drawing's document when it is open here (left for the
  // user to save; a read-only one refuses), else in the file, written back through the safe save.
  // find picks the layout in the drawing's database.
  enum class LayoutRename
  {
    kRenamed,
    kNotFound,
    kFailed
  };
  using LayoutFinder = std::function<OdDbObjectId(OdDbDatabase*)>;
  static LayoutRename renameDrawingLayout(const QString& drawing, const LayoutFinder& find,
                                          const QString& newName);

public slots:
  void OnOk();
  void OnCancel();
  void OnCheckBoxChanged();
  void OnDelegateBtnClick();

private:
  void createUi();
  void fillUiWithInitData(const QString& sheetSetName);
  void showExpected();
  QString rowText(int row) const;
  bool renameLayout(const QString& drawing, const QString& oldName, const QString& newName);

  dst::OdSmSheet* m_sheet = nullptr;
  dst::OdSmSubset* m_parent = nullptr;
  QTableWidget* m_table = nullptr;
  QTableWidget* m_customTable = nullptr;
  QCheckBox* m_sheetTitle = nullptr;
  QCheckBox* m_sheetPrefix = nullptr;
  QCheckBox* m_fileTitle = nullptr;
  QCheckBox* m_filePrefix = nullptr;
  QString m_layoutName;
  QString m_layoutHandle;
  QString m_layoutFile;
  QString m_oldFileName;
  QString m_newFileName;
};
