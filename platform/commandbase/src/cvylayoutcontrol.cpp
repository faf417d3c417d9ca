/*
 * Checks and carries out the renaming of sheets and gives a sheet its first viewport.
 * RefusalReason decides whether a new name can be used and returns the text to show, or an empty
 * string when it finds no objection. Rename runs that check first, then changes the name through
 * the layout manager or, without one, on the layout itself, and reads the result back.
 * FixEmptyLayout works on its own and adds to a sheet only if it has no viewport besides the
 * overall one.
 */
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
  // Trimming is only for this test; blanks around a name are otherwise kept and count towards its
  // length.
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
  // The layout being renamed is skipped in this search, so a change of case alone passes: Plan can
  // become PLAN unless another sheet is called plan.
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
    // Both ways may throw. safeOpenObject does so when the layout cannot be opened, which leads to
    // the catch below instead of a null pointer.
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
  // Success is judged by what the drawing now holds: the layout must be found under the new name
  // and carry it with the same case.
  OdDbLayoutPtr renamed = OdDbLayout::cast(database->findLayoutNamed(newName.toOdString()).openObject());
  return renamed && renamed->getLayoutName() == newName.toOdString();
}

namespace
{
// The viewport is centred on the area and covers the given share of each side: 297 by 210 from the
// origin with share 0.9 gives 267.3 by 189 around (148.5, 105).
OdDbViewportPtr newViewport(const OdGePoint2d& low, const OdGePoint2d& high, double share, OdInt16 number)
{
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setCenterPoint(OdGePoint3d((low.x + high.x) / 2.0, (low.y + high.y) / 2.0, 0.0));
  viewport->setWidth((high.x - low.x) * share);
  viewport->setHeight((high.y - low.y) * share);
  viewport->setNumber(number);
  viewport->setOn();
  return viewport;
}
} // namespace

// Returns the id of the viewport it adds. A null id is not always a failure: for the model layout,
// or a sheet that has a viewport already, result is 5100. An unknown name gives -5001.
OdDbObjectId CVyLayoutControl::FixEmptyLayout(const CVyString& name, CVyDatabase* database, bool activate,
                                              int* result)
{
  const auto answer = [result](int code) {
    if (result)
      *result = code;
  };
  OdDbLayoutPtr layout = database ? OdDbLayout::cast(database->findLayoutNamed(name.toOdString()).openObject(OdDb::kForWrite))
                                  : OdDbLayoutPtr();
  if (layout.isNull()) {
    answer(-5001);
    return OdDbObjectId();
  }
  // Model space needs nothing before its first entity.
  answer(5100);
  if (layout->modelType())
    return OdDbObjectId();
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
  if (sheet.isNull())
    return OdDbObjectId();
  OdDbObjectId overall = layout->overallVportId();
  // Only viewports count here: a sheet with lines but no viewport still gets one. The overall
  // viewport is the sheet's own view, so it is passed over.
  for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step()) {
    if (it->objectId() == overall)
      continue;
    OdDbEntityPtr entity = it->entity();
    if (!entity.isNull() && entity->isKindOf(OdDbViewport::desc()))
      return OdDbObjectId();
  }

  OdGePoint2d low = layout->getLIMMIN(), high = layout->getLIMMAX();
  // Limits that enclose no area give way to the paper size, and an unusable paper size to 297 by
  // 210. The negated tests also catch NaN.
  if (!(high.x > low.x && high.y > low.y)) {
    double width = 0.0, height = 0.0;
    layout->getPlotPaperSize(width, height);
    if (!(width > 0.0 && height > 0.0)) {
      width = 297.0;
      height = 210.0;
    }
    low = OdGePoint2d(0.0, 0.0);
    high = OdGePoint2d(width, height);
  }
  // The overall viewport is made first, as number 1 over the full area; a sheet that has one keeps
  // it.
  if (overall.isNull()) {
    OdDbViewportPtr sheetView = newViewport(low, high, 1.0, 1);
    overall = sheet->appendOdDbEntity(sheetView.get());
    layout->addViewport(overall);
  }
  OdDbViewportPtr viewport = newViewport(low, high, 0.9, 2);
  const OdDbObjectId id = sheet->appendOdDbEntity(viewport.get());
  layout->addViewport(id);
  if (activate)
    layout->setActiveViewportId(id);
  return id;
}
