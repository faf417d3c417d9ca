#include "Sheetgroups/Dialogs/CVyDlgSheetProperty.h"

CVyDlgSheetProperty::CVyDlgSheetProperty(QWidget* parent, dst::OdSmSheet* sheet, dst::OdSmSubset* parentSubset,
                                         const QString& sheetSetName)
    : CVyBaseDlgProperty(parent), m_sheet(sheet), m_parent(parentSubset)
{
  setWindowTitle(tr("Drawing Sheet Properties"));
  Q_UNUSED(sheetSetName);
}

CVyDlgSheetProperty::~CVyDlgSheetProperty() = default;
