// Drawing sheet selections: saved sets of sheet list items selected again with one click.
#include <algorithm>

#include <QCoreApplication>
#include <QMenu>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanelUi.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }
} // namespace

void CVySheetGroupPalettePanel::showSelectionsMenu(QMenu* menu)
{
  std::vector<std::pair<QString, QString>> sets;
  if (m_current && !m_current->getSheetSet().isNull()) {
    dst::OdSmEnum<dst::OdSmSheetSelSet> items = m_current->getSheetSet()->getSheetSelSets()->getEnumerator();
    for (dst::OdSmSheetSelSetPtr set = items.next(); !set.isNull(); set = items.next())
      sets.emplace_back(qs(set->getName()), qs(set->getObjectId()));
  }
  std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
    return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
  });
  for (const auto& set : sets)
    menu->addAction(set.first)->setData(set.second);
  if (!sets.empty())
    menu->addSeparator();
  const bool locked =
    m_current && CVySheetGroupFileWatcher::GetWatcher()->isFileLockedForWrite(qs(m_current->getFileName()));
  menu->addAction(tr("Manage..."))->setEnabled(!locked && !sets.empty());
  menu->addAction(tr("Create..."))->setEnabled(!locked);
}

void CVySheetGroupPalettePanel::actSaveDSSelection() {}

void CVySheetGroupPalettePanel::actCreateDSSelection() {}

void CVySheetGroupPalettePanel::actSetDSSelection() {}

void CVySheetGroupPalettePanel::actManageDSSelection() {}
