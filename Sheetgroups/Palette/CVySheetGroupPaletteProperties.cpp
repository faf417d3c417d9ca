// The palette's property operations: the sheet set and subset property dialogs run over the main
// window under the sheet set's write lock, and the sheet set is saved after OK.
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QWidget>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Dialogs/CVyDlgSheetGroupProperty.h"
#include "Sheetgroups/Dialogs/CVyDlgSubGroupProperty.h"
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

// A save that failed is said, not passed over: the changes are still in the open sheet set.
void saveOrSay(CVyDWLFileWriteLocker& locker, dst::OdSmDatabase* db)
{
  // A successful save leaves here, so the message and the call to takeBack belong to the failed
  // save alone.
  if (locker.acceptChanges())
    return;
  CVyMessageBox::warning(
    mainWindow(), QString(),
    QCoreApplication::translate("CVyPaletteSheetGroup", "The drawing sheet set \"%1\" could not be saved.")
      .arg(QFileInfo(qs(db->getFileName())).fileName()));
  SheetSetChangeGuard::takeBack(db);
}

// Every sheet below subset ends with the sheet set's sheet properties, in their order, keeping its
// own values of those it had; its other valid properties go.
void updateSheetProperties(dst::OdSmSubset* subset, const std::vector<std::pair<OdString, QString>>& list)
{
  // Walks depth first and hands the same list down to nested subsets, so a sheet gets the same set
  // of names at whatever depth it sits.
  dst::OdSmEnum<dst::OdSmComponent> components = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next()) {
    if (auto* child = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      updateSheetProperties(child, list);
      continue;
    }
    auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get());
    dst::OdSmCustomPropertyBagPtr bag =
      sheet ? sheet->getCustomPropertyBag() : dst::OdSmCustomPropertyBagPtr();
    // One test covers two cases: a component that is no sheet was given a null bag above, and a
    // sheet may have no bag of its own.
    if (bag.isNull())
      continue;
    // The sheet's values are copied out before anything is removed, because the bag is emptied and
    // refilled below. Example: the list is A=1, B=2 and the sheet holds A=9, C=3. It ends with A=9
    // and B=2, and C is gone.
    std::vector<std::pair<OdString, QString>> own;
    for (const auto& entry : bag->properties())
      if (!entry.value.isNull() && CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()))
        own.emplace_back(entry.name,
                         CSheetgroupsHelper::getCustomProperty(entry.value->getValue()).toQString());
    // Just the names gathered above are removed; entries with a null or invalid value were not
    // gathered and stay in the bag.
    for (const auto& entry : own)
      bag->removeProperty(entry.first);
    for (const auto& [name, value] : list) {
      QString text = value;
      for (const auto& entry : own)
        if (entry.first == name)
          text = entry.second;
      // A new value object is made even for a name the sheet already had, so its flags are exactly
      // kSheetProperty and its value is stored as text.
      dst::OdSmCustomPropertyValuePtr made = dst::OdSmCustomPropertyValue::createObject();
      made->initNew(bag.get());
      made->setFlags(dst::OdSmCustomPropertyValue::kSheetProperty);
      made->setValue(OdVariant(od(text)));
      bag->setProperty(name, made.get());
    }
  }
}
} // namespace

void CVySheetGroupPalettePanel::rmbSheetSetProperty()
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (db.isNull() || db->getSheetSet().isNull())
    return;
  // The lock is taken before the dialog opens and held until the method returns, so it spans both
  // the editing and the save.
  CVyDWLFileWriteLocker locker(db.get());
  CVyDlgSheetGroupProperty dialog(mainWindow(), db.get(), false, QString(), true);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // The sheets are rewritten only if the dialog reports changed properties. If no sheet property
  // is left in the set, the list is empty and the sheets lose their valid custom properties.
  if (dialog.getIsPropertiesModified()) {
    std::vector<std::pair<OdString, QString>> list;
    dst::OdSmCustomPropertyBagPtr bag = db->getSheetSet()->getCustomPropertyBag();
    for (const auto& entry :
         bag.isNull() ? std::vector<dst::OdSmCustomPropertyBag::Entry>() : bag->properties())
      if (!entry.value.isNull() && CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()) &&
          entry.value->getFlags() == dst::OdSmCustomPropertyValue::kSheetProperty)
        list.emplace_back(entry.name,
                          CSheetgroupsHelper::getCustomProperty(entry.value->getValue()).toQString());
    updateSheetProperties(db->getSheetSet().get(), list);
  }
  // Saved after the sheets were brought in line, so one save covers the dialog's changes and
  // theirs. The list is refreshed whether or not the save worked.
  saveOrSay(locker, db.get());
  refreshSheetList(false);
}

void CVySheetGroupPalettePanel::rmbSubsetProperty(dst::OdSmSubset* subset, dst::OdSmSubset* parent)
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (db.isNull() || !subset)
    return;
  CVyDWLFileWriteLocker locker(db.get());
  CVyDlgSubGroupProperty dialog(mainWindow(), subset, parent);
  if (dialog.exec() != QDialog::Accepted)
    return;
  saveOrSay(locker, db.get());
  refreshSheetList(false);
}
