#pragma once

#include <QString>

#include "Sheetgroups/Dialogs/CVyBaseDlgProperty.h"

// "Drawing Sheet Properties": one sheet's fields, custom properties and the renames of its
// layout and drawing file. The caller holds the lock, repoints the references of a renamed file
// (getOldFileName to getNewFileName) and saves.
class SHEETGROUPS_EXPORT CVyDlgSheetProperty : public CVyBaseDlgProperty
{
  Q_OBJECT
public:
  // parentSubset: the subset holding the sheet (the sheet set for a top-level sheet).
  CVyDlgSheetProperty(QWidget* parent, dst::OdSmSheet* sheet, dst::OdSmSubset* parentSubset,
                      const QString& sheetSetName);
  ~CVyDlgSheetProperty() override;

  // Both empty unless OK renamed the drawing file.
  QString getOldFileName() const { return m_oldFileName; }
  QString getNewFileName() const { return m_newFileName; }

private:
  dst::OdSmSheet* m_sheet = nullptr;
  dst::OdSmSubset* m_parent = nullptr;
  QString m_oldFileName;
  QString m_newFileName;
};
