#include "cvylayoutcontrol.h"

#include <QCoreApplication>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvysystemservices.h"

namespace
{
constexpr int kMaxNameLength = 255;

QString tr(const char* text) { return QCoreApplication::translate("CVyLayoutControl", text); }
} // namespace

QString CVyLayoutControl::RefusalReason(CVyDatabase* database, const CVyString& oldName,
                                        const CVyString& newName)
{
  if (!database)
    return tr("No drawing is open.");
  const QString name = newName.toQString();
  if (name.trimmed().isEmpty())
    return tr("A sheet name cannot be empty.");
  if (name.size() > kMaxNameLength)
    return tr("A sheet name can have at most 255 characters.");
  static const QString forbidden = QStringLiteral("<>/\\\":;?*|,=`");
  for (const QChar c : name)
    if (forbidden.contains(c) || c.unicode() < 32)
      return tr("The sheet name \"%1\" holds a character that a sheet name cannot have.").arg(name);
  if (name.compare(QLatin1String("Model"), Qt::CaseInsensitive) == 0)
    return tr("\"Model\" is the name of the model layout.");
  const OdDbObjectId layoutId = database->findLayoutNamed(oldName.toOdString());
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  if (!layout)
    return tr("The sheet \"%1\" was not found.").arg(oldName.toQString());
  if (layout->modelType())
    return tr("The model layout cannot be renamed.");
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(false).openObject());
  if (layouts)
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
      if (it->objectId() != layoutId &&
          QString::fromStdWString(it->name().c_str()).compare(name, Qt::CaseInsensitive) == 0)
        return tr("A sheet named \"%1\" exists already.").arg(name);
  return QString();
}

bool CVyLayoutControl::Rename(CVyDatabase* database, const CVyString& oldName, const CVyString& newName)
{
  const QString reason = RefusalReason(database, oldName, newName);
  if (!reason.isEmpty()) {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(reason));
    return false;
  }
  if (oldName.toQString() == newName.toQString())
    return true;
  try {
    OdDbLayoutManagerPtr manager =
      database->appServices() ? database->appServices()->layoutManager() : OdDbLayoutManagerPtr();
    if (manager)
      manager->renameLayout(oldName.toOdString(), newName.toOdString(), database);
    else
      OdDbLayout::cast(database->findLayoutNamed(oldName.toOdString()).safeOpenObject(OdDb::kForWrite))
        ->setLayoutName(newName.toOdString());
  } catch (const OdError& error) {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(
        tr("The sheet could not be renamed: %1").arg(QString::fromStdWString(error.description().c_str()))));
    return false;
  }
  OdDbLayoutPtr renamed = OdDbLayout::cast(database->findLayoutNamed(newName.toOdString()).openObject());
  return renamed && renamed->getLayoutName() == newName.toOdString();
}

bool CVyLayoutControl::FixEmptyLayout(const CVyString& layoutName, CVyDatabase* database, bool makeCurrent,
                                      int& result)
{
  constexpr int kOk = 5100;
  constexpr int kError = -5001;
  result = kError;
  if (!database)
    return false;
  try {
    const OdDbObjectId layoutId = database->findLayoutNamed(OdString(layoutName.c_str()));
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForWrite));
    if (layout.isNull())
      return false;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
    if (block.isNull())
      return false;
    // Model space, and a sheet that already has its paper, need nothing.
    if (!layout->modelType() && block->newIterator()->done() && layout->overallVportId().isNull()) {
      OdGePoint2d low = layout->getLIMMIN(), high = layout->getLIMMAX();
      if (!(high.x > low.x && high.y > low.y)) {
        low = OdGePoint2d(0.0, 0.0);
        high = OdGePoint2d(297.0, 210.0);
      }
      OdDbViewportPtr paper = OdDbViewport::createObject();
      paper->setDatabaseDefaults(database);
      paper->setCenterPoint(OdGePoint3d((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, 0.0));
      paper->setWidth(high.x - low.x);
      paper->setHeight(high.y - low.y);
      paper->setNumber(1);
      const OdDbObjectId id = block->appendOdDbEntity(paper);
      layout->addViewport(id);
    }
    layout.release();
    block.release();
    if (makeCurrent)
      database->setCurrentLayout(layoutId);
  } catch (const OdError&) {
    return false;
  }
  result = kOk;
  return true;
}
