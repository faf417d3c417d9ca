// Rename and renumber of the sheets under one parent, with their layouts and drawing files.
#include <memory>

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgSheetRenameAndRenumber.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

void CVySheetGroupPalettePanel::rmbRenameAndRenumber()
{
  dst::OdSmDatabase* db = m_current;
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!db || !model)
    return;
  CVyDWLFileWriteLocker locker(db);
  if (m_selected.size() != 1 || m_selected.front()->getItemType() != kItemSheet)
    return;
  auto dialog =
    std::make_unique<CVyDlgSheetRenameAndRenumber>(m_selected.front(), m_ui->sheetListTree, db, model);
  if (dialog->exec() == QDialog::Accepted && !locker.acceptChanges()) {
    // The saved sheet set still names the files and layouts as they were: they go back.
    dialog->undoStagedRenames();
    CVySystemServices* services = GetVySystemServices();
    CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    CVyMessageBox::warning(
      frame ? dynamic_cast<QWidget*>(frame) : nullptr, QString(),
      QCoreApplication::translate("CVyPaletteSheetGroup", "The drawing sheet set \"%1\" could not be saved.")
        .arg(QFileInfo(QString::fromStdWString(std::wstring(db->getFileName().c_str()))).fileName()));
  }
  emitOdSmDbListUpdated(db, 4);
  dialog.reset();
  refreshSheetList(false);
}
