// The sheet set palette's publish menus: the Publish button, the sheet list menu's submenu and the
// menu the service hands to the application.
#include <QCoreApplication>
#include <QMenu>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"


void CVySheetGroupPalettePanel::showPublishMenu(QMenu*)
{
  CVyUISheetGroupTreeModel* model = currentSheetListModel();
  if (!model || !model->getRootNode() || model->getRootNode()->childrenCount() == 0)
    return;
  m_selected = {model->getRootNode()->childAt(0)};
}

std::shared_ptr<QMenu> CVySheetGroupPalettePanel::createPublishSubmenues(bool, short, QWidget* parent)
{
  return std::make_shared<QMenu>(parent);
}
