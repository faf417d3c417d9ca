// The test support a run loads with "-ld" to reach the sheet set module as the sheet groups do,
// before they have commands of their own. It never registers the sheet set classes itself: they
// are there only when the start table loaded "TD_Sm".
//   NORUTESTSHEETSETMAKE <path>: a sheet set with a subset, two sheets and custom properties,
//     made through a manager of its own and saved; writes "sheet set saved: <path>".
//   NORUTESTSHEETSETREAD <path>: opens it through the sheet groups' shared manager and writes
//     one line per sheet: "sheet <number>|<title>|<layout>|<subset> <name>=<value>/<flags> ...".
//   NORUTESTSHEETSETRECORD <path>: adds a sheet for the open drawing's first paper layout to that
//     sheet set, saves it, writes the drawing's sheet set record and reports "record
//     UpdateCount <n>"; then looks the drawing up among the open documents by its path and by
//     the path in upper case: "open document exact: yes|no", "open document upper: yes|no", and in
//     any mode: "open document any mode: yes|no read-only yes|no".
//   NORUTESTSHEETFIELD: puts an MTEXT on the open drawing's first paper layout whose text is a
//     sheet field, the number and title of the layout's sheet; writes "sheet field added".
//   NORUTESTSHEETSERVICE: whether the kernel gives the sheet set service now: "sheet set
//     service: yes|no", and the sheet set files it says are open: "open sheet sets: <n>".
#include <QFileInfo>
#include <QString>

#include "DbDictionary.h"
#include "DbBlockTableRecord.h"
#include "DbField.h"
#include "DbLayout.h"
#include "DbMText.h"
#include "DbObjectFields.h"
#include "DbXrecord.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "ResBuf.h"
#include "RxDynamicLinker.h"
#include "SmSheetSet.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvysheetgroupinterface.h"
#include "vycommandmodule.h"

using namespace dst;

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}

QString qs(const OdString& s)
{
  return QString::fromStdWString(s.str());
}

OdString od(const QString& s)
{
  return OdString(s.toStdWString());
}

// The path argument; false (and a message) when the sheet set module did not start.
bool begin(OdEdCommandContext* context, QString& path)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  path = io ? qs(io->getString(OdString(L"Sheet set file: "), 1)) : QString();
  if (odrxDynamicLinker()->getModule(OdString(L"TD_Sm")).isNull() || !OdSmSheetSetMgr::desc()) {
    say(context, QStringLiteral("sheet set module not loaded"));
    return false;
  }
  say(context, QStringLiteral("sheet set module loaded"));
  return !path.isEmpty();
}

OdSmCustomPropertyValuePtr property(const OdChar* text, int flags)
{
  OdSmCustomPropertyValuePtr value = OdSmCustomPropertyValue::createObject();
  value->setFlags(flags);
  value->setValue(OdVariant(OdString(text)));
  return value;
}

int make(OdEdCommandContext* context)
{
  QString path;
  if (!begin(context, path))
    return RTERROR;
  try {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(path));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Tower");
    set->getCustomPropertyBag()->setProperty(L"Client", property(L"City", 1));
    set->getCustomPropertyBag()->setProperty(L"Checked by", property(L"RB", 2));
    OdSmSubsetPtr plans = set->createSubset(L"Plans", L"Floor plans");
    for (int i = 1; i <= 2; ++i) {
      OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
        db, plans, CVyString(QStringLiteral("/srv/A-10%1.dwg").arg(i)), CVyString(QStringLiteral("Layout%1").arg(i)),
        CVyString(QStringLiteral("Plan %1").arg(i)), CVyString(QStringLiteral("A-10%1").arg(i)),
        CVyString(QStringLiteral("2%1").arg(i)));
      sheet->getCustomPropertyBag()->setProperty(L"Sheet note", property(i == 1 ? L"first" : L"second", 2));
    }
    db->save();
    say(context, QStringLiteral("sheet set saved: ") + path);
  } catch (const OdError& error) {
    say(context, QStringLiteral("sheet set not saved: ") + qs(error.description()));
    return RTERROR;
  }
  return RTNORM;
}

void listSheets(OdEdCommandContext* context, const OdSmSubset* subset)
{
  auto children = subset->getSheetEnumerator();
  while (OdSmComponentPtr child = children.next()) {
    if (OdSmSubsetPtr inner = OdSmSubset::cast(child.get()); !inner.isNull()) {
      listSheets(context, inner);
      continue;
    }
    OdSmSheetPtr sheet = OdSmSheet::cast(child.get());
    if (sheet.isNull())
      continue;
    QString line = QStringLiteral("sheet %1|%2|%3|%4").arg(qs(sheet->getNumber()), qs(sheet->getTitle()),
                                                            qs(sheet->getLayout()->getName()), qs(subset->getName()));
    for (const auto& entry : sheet->getCustomPropertyBag()->properties())
      line += QStringLiteral(" %1=%2/%3").arg(qs(entry.name), qs(entry.value->getValue().getString())).arg(entry.value->getFlags());
    say(context, line);
  }
}

int read(OdEdCommandContext* context)
{
  QString path;
  if (!begin(context, path))
    return RTERROR;
  OdSmDatabasePtr db = CSheetgroupsHelper::openOdSmDatabase(CVyString(path));
  if (db.isNull()) {
    say(context, QStringLiteral("sheet set not opened: ") + path);
    return RTERROR;
  }
  say(context, QStringLiteral("sheet set opened: ") + qs(db->getSheetSet()->getName()));
  listSheets(context, db->getSheetSet());
  return RTNORM;
}

int recordDrawing(OdEdCommandContext* context)
{
  QString path;
  if (!begin(context, path))
    return RTERROR;
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* drawing = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* data = drawing ? drawing->GetFileData() : nullptr;
  if (!data) {
    say(context, QStringLiteral("no drawing"));
    return RTERROR;
  }
  const QString drawingPath = data->GetFileName().toQString();
  try {
    OdSmDatabasePtr db = CSheetgroupsHelper::openOdSmDatabase(CVyString(path));
    if (db.isNull()) {
      say(context, QStringLiteral("sheet set not opened: ") + path);
      return RTERROR;
    }
    OdDbLayoutPtr layout;
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(drawing->getLayoutDictionaryId().openObject().get());
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done() && layout.isNull(); it->next()) {
      OdDbLayoutPtr candidate = OdDbLayout::cast(it->getObject().get());
      if (!candidate.isNull() && candidate->getBlockTableRecordId() != drawing->getModelSpaceId())
        layout = candidate;
    }
    if (layout.isNull()) {
      say(context, QStringLiteral("no paper layout"));
      return RTERROR;
    }
    OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, db->getSheetSet(), CVyString(drawingPath), CVyString(qs(layout->getLayoutName())),
      CVyString(QStringLiteral("Plan")), CVyString(QStringLiteral("A-01")), CVyString(qs(layout->handle().ascii())));
    if (!CSheetgroupsHelper::saveSmDb(db)) {
      say(context, QStringLiteral("sheet set not saved"));
      return RTERROR;
    }
    CSheetgroupsHelper::addToSheetSetDataDict(drawing, CVyString(drawingPath), sheet->getLayout());
    OdDbDictionaryPtr record =
      OdDbDictionary::cast(CSheetgroupsHelper::getSheetSetDataDictionary(drawing).openObject().get());
    OdDbXrecordPtr count = record.isNull() ? OdDbXrecordPtr()
                                           : OdDbXrecord::cast(record->getAt(OdString(L"UpdateCount"), OdDb::kForRead).get());
    say(context, QStringLiteral("record UpdateCount %1").arg(count.isNull() ? -1 : count->rbChain()->getInt32()));
  } catch (const OdError& error) {
    say(context, QStringLiteral("record not written: ") + qs(error.description()));
    return RTERROR;
  }
  const bool exact = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(drawingPath), false) == document;
  const bool upper = CSheetgroupsHelper::getOpenedDocumentInMode(CVyString(drawingPath.toUpper()), false) != nullptr;
  say(context, QStringLiteral("open document exact: %1").arg(exact ? "yes" : "no"));
  say(context, QStringLiteral("open document upper: %1").arg(upper ? "yes" : "no"));
  bool readOnly = true;
  const bool any = CSheetgroupsHelper::getOpenedDocument(CVyString(drawingPath), readOnly) == document;
  say(context, QStringLiteral("open document any mode: %1 read-only %2").arg(any ? "yes" : "no", readOnly ? "yes" : "no"));
  return RTNORM;
}

int sheetField(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* drawing = document ? document->GetVyDatabase() : nullptr;
  if (!drawing) {
    say(context, QStringLiteral("no drawing"));
    return RTERROR;
  }
  try {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(drawing->getLayoutDictionaryId().openObject().get());
    OdDbObjectId paper;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done() && paper.isNull(); it->next()) {
      OdDbLayoutPtr candidate = OdDbLayout::cast(it->getObject().get());
      if (!candidate.isNull() && candidate->getBlockTableRecordId() != drawing->getModelSpaceId())
        paper = candidate->getBlockTableRecordId();
    }
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(paper.openObject(OdDb::kForWrite).get());
    if (space.isNull()) {
      say(context, QStringLiteral("no paper layout"));
      return RTERROR;
    }
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setDatabaseDefaults(drawing);
    text->setLocation(OdGePoint3d(1, 1, 0));
    text->setContents(OdString(L"----"));
    space->appendOdDbEntity(text);
    OdDbFieldPtr field = OdDbField::createObject();
    field->setFieldCode(OdString(L"%<\\AcSm Sheet.NumberAndTitle>%"));
    odDbSetField(text.get(), OdString(L"TEXT"), field.get());
  } catch (const OdError& error) {
    say(context, QStringLiteral("sheet field not added: ") + qs(error.description()));
    return RTERROR;
  }
  say(context, QStringLiteral("sheet field added"));
  return RTNORM;
}

int service(OdEdCommandContext* context)
{
  CVySheetGroupInterface* sheetSets = GetVySheetSetInterface();
  say(context, QStringLiteral("sheet set service: %1").arg(sheetSets ? "yes" : "no"));
  if (sheetSets)
    say(context, QStringLiteral("open sheet sets: %1").arg(sheetSets->GetOpenedSheetSetFileList().size()));
  return RTNORM;
}

class SheetSetModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTSHEETSET"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETSETMAKE"), make),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETSETREAD"), read),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETSETRECORD"), recordDrawing),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETFIELD"), sheetField),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSHEETSERVICE"), service)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SheetSetModule)
