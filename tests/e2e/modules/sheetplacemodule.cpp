// The senders a run loads with "-ld" in place of the sheet set palette: they hand the sheet group
// service what the palette would (a pending model view or sheet view, by identifier) and call the
// service's sheet operations, all through the kernel's published service.
//   NORUTESTADDSHEET <dst> <drawing, * the active one> <layout> <title> <number>: a sheet added
//     to the sheet set file (made when missing) and saved: "added sheet: <title>|<layout>".
//   NORUTESTSETLABEL <dst> <label drawing>: the sheet set's label block "LABEL" of that drawing.
//   NORUTESTOPENSET <dst>: the sheet set opened in the palette, the active drawing's sheet record
//     naming it: "open sheet sets <n>".
//   NORUTESTMAKELABEL: the block "LABEL" in the active drawing, with the attributes NUMBER and
//     TITLE whose fields read the sheet's number and title ("?Sheet." placeholders).
//   NORUTESTMAKESHEET <template> <layout> <number> <title> <out>: a sheet drawing written from the
//     template, its layout renamed to the title and its title block given MTEXT whose fields read
//     the sheet set's name and project and the sheet's title and number, their cached texts the
//     values given (sheet set "Sheet Set Example", project "Example Project"): "sheet <handle>".
//     It makes the shipped example's sheets (see make_sheet_set_example.scr).
//   NORUTESTPENDMODEL <drawing> <view handle>: the model view SSMPLACEONSHEET places next.
//   NORUTESTPENDSHEETVIEW <dst> <view name>: the sheet view VIEWLABLE links its block to.
//   NORUTESTRENAME <old dst> <new dst> <old folder> <new folder>: the service's rename with the
//     active drawing.
//   NORUTESTIMPORT <dst> <drawing>: the service's import of the drawing's layouts.
//   NORUTESTLISTSHEETS <dst>: "sheet <title>|<layout>|<drawing>" per sheet, depth first.
//   NORUTESTLAYOUTADDED <layout>, NORUTESTLAYOUTREMOVED <layout>, NORUTESTLAYOUTRENAMED <old> <new>:
//     the service told that the active drawing's layout became, or stopped being, a sheet or was
//     renamed (the layout's handle read from the drawing).
//   NORUTESTPUBLISHMENU: "publish menu none" or "publish menu actions <n>".
#include <QFileInfo>
#include <QMenu>
#include <QString>

#include "DbAttributeDefinition.h"
#include "DbBlockTable.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "OdFileModes.h"
#include "DbMText.h"
#include "DbBlockTableRecord.h"
#include "DbField.h"
#include "DbObjectFields.h"
#include "DbViewTable.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "SmSheetSet.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "vycommandmodule.h"

using namespace dst;

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
}
QString qs(const OdString& s) { return QString::fromStdWString(s.c_str()); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }

QString ask(OdEdCommandContext* context, const char* prompt)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  return io ? qs(io->getString(OdString(prompt), 1)) : QString();
}

CVyDatabase* activeDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// The sheet set of the file, made when it does not exist yet.
OdSmDatabasePtr sheetSetFile(OdSmSheetSetMgr* manager, const QString& path)
{
  OdSmDatabasePtr db;
  try {
    db = manager->openDatabase(od(path));
  } catch (const OdError&) {
  }
  if (db.isNull()) {
    db = manager->createDatabase(od(path));
    db->getSheetSet()->setName(od(QFileInfo(path).completeBaseName()));
  }
  return db;
}

int addSheet(OdEdCommandContext* context)
{
  const QString path = ask(context, "Sheet set file: ");
  QString drawing = ask(context, "Drawing: ");
  const QString layoutName = ask(context, "Layout: ");
  const QString title = ask(context, "Title: ");
  const QString number = ask(context, "Number: ");
  try {
    QString handle = QStringLiteral("1F");
    if (drawing == QLatin1String("*")) {
      CVyDatabase* active = activeDrawing();
      if (!active)
        return RTERROR;
      drawing = qs(active->getFilename());
      OdDbDictionaryPtr layouts = OdDbDictionary::cast(active->getLayoutDictionaryId().openObject());
      handle = qs(layouts->getAt(od(layoutName)).getHandle().ascii());
    }
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = sheetSetFile(manager, path);
    CSheetgroupsHelper::addSheetToOdSmDatabase(db, db->getSheetSet(), CVyString(drawing),
                                               CVyString(layoutName), CVyString(title), CVyString(number),
                                               CVyString(handle));
    db->save();
    say(context, QStringLiteral("added sheet: %1|%2").arg(title, layoutName));
  } catch (const OdError& error) {
    say(context, QStringLiteral("no sheet added: ") + qs(error.description()));
    return RTERROR;
  }
  return RTNORM;
}

int setLabel(OdEdCommandContext* context)
{
  const QString path = ask(context, "Sheet set file: ");
  const QString label = ask(context, "Label drawing: ");
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr db = sheetSetFile(manager, path);
  OdSmDbBlockRecordReferencePtr block = OdSmDbBlockRecordReference::createObject();
  block->initNew(db->getSheetSet().get());
  block->setFileName(od(label));
  block->setName(L"LABEL");
  db->getSheetSet()->setDefLabelBlk(block.get());
  db->save();
  return RTNORM;
}

int openSet(OdEdCommandContext* context)
{
  const QString path = ask(context, "Sheet set file: ");
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  if (!service)
    return RTERROR;
  service->OpenSheetSetFile(CVyString(path), false);
  if (CVyDatabase* drawing = activeDrawing()) {
    const CVyString file(qs(drawing->getFilename()));
    CSheetgroupsHelper::setSheetSetDataDictionary(drawing, file, CVyString(path));
    // A drawing that is no sheet of it still names it (as a copied sheet set's drawing does).
    if (CSheetgroupsHelper::getSheetSetDataDictionary(drawing).isNull()) {
      CSheetgroupsHelper::createSheetSetDataDictionary(drawing);
      CSheetgroupsHelper::updateFilenamesInSheetSetDataDict(drawing, file, CVyString(path));
    }
  }
  say(context, QStringLiteral("open sheet sets %1").arg(service->GetOpenedSheetSetFileList().size()));
  return RTNORM;
}

// The object's text becomes one field reading code, as the text field of the drawing library keeps
// it: a top field "%<\\_FldIdx 0>%" with the code's field as its child.
void attachField(OdDbDatabase* db, OdDbObject* object, const OdChar* code)
{
  OdDbFieldPtr top = OdDbField::createObject();
  top->setFieldCode(L"%<\\_FldIdx 0>%");
  odDbSetField(object, OdString(L"TEXT"), top.get());
  OdDbFieldPtr child = OdDbField::createObject();
  child->setFieldCode(code);
  OdDbObjectIdArray children;
  children.append(db->addOdDbObject(child.get(), top->objectId()));
  top->setChildren(children);
}

void addFieldAttribute(OdDbDatabase* db, OdDbBlockTableRecord* block, const OdChar* tag, const OdChar* code,
                       double y)
{
  OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::createObject();
  definition->setDatabaseDefaults(db);
  definition->setTag(tag);
  definition->setPrompt(tag);
  definition->setTextString(L"-");
  definition->setHeight(2.5);
  definition->setPosition(OdGePoint3d(0, y, 0));
  block->appendOdDbEntity(definition.get());
  attachField(db, definition.get(), code);
}

int makeLabel(OdEdCommandContext* context)
{
  CVyDatabase* drawing = activeDrawing();
  if (!drawing)
    return RTERROR;
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(drawing->getBlockTableId().openObject(OdDb::kForWrite));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"LABEL");
  blocks->add(block.get());
  addFieldAttribute(drawing, block.get(), L"NUMBER", L"%<\\AcSm ?Sheet.Number>%", 0.0);
  addFieldAttribute(drawing, block.get(), L"TITLE", L"%<\\AcSm ?Sheet.Title \\href \"?href###0\">%", -4.0);
  say(context, QStringLiteral("label block made"));
  return RTNORM;
}

// An MTEXT in the block whose only field reads code; text is what shows before it is evaluated.
void addFieldText(OdDbDatabase* db, OdDbBlockTableRecord* block, const OdGePoint3d& at, const OdString& text,
                  const OdChar* code)
{
  OdDbMTextPtr mtext = OdDbMText::createObject();
  mtext->setDatabaseDefaults(db);
  mtext->setLocation(at);
  mtext->setTextHeight(2.5);
  mtext->setAttachment(7); // bottom left: on the label's base line
  mtext->setContents(text);
  block->appendOdDbEntity(mtext.get());
  attachField(db, mtext.get(), code);
}

int makeSheet(OdEdCommandContext* context)
{
  const QString templ = ask(context, "Template: ");
  const QString layoutName = ask(context, "Layout: ");
  const QString number = ask(context, "Number: ");
  const QString title = ask(context, "Title: ");
  const QString out = ask(context, "Drawing: ");
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  OdDbDatabasePtr drawing;
  try {
    if (host)
      drawing = host->readFile(od(templ), false, false, Oda::kShareDenyNo);
  } catch (const OdError&) {
  }
  if (drawing.isNull()) {
    say(context, QStringLiteral("no template"));
    return RTERROR;
  }
  try {
    const OdDbObjectId id = drawing->findLayoutNamed(od(layoutName));
    OdDbLayoutPtr layout = id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject(OdDb::kForWrite));
    if (layout.isNull()) {
      say(context, QStringLiteral("no layout"));
      return RTERROR;
    }
    layout->setLayoutName(od(title));
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
    const struct
    {
      double x, y;
      QString text;
      const wchar_t* code;
    } cells[] = {{275, 43, QStringLiteral("Sheet Set Example"), L"%<\\AcSm SheetSet.Name>%"},
                 {275, 33, title, L"%<\\AcSm Sheet.Title>%"},
                 {275, 23, number, L"%<\\AcSm Sheet.Number>%"},
                 {275, 13, QStringLiteral("Example Project"), L"%<\\AcSm SheetSet.ProjectName>%"}};
    for (const auto& cell : cells)
      addFieldText(drawing.get(), space.get(), OdGePoint3d(cell.x, cell.y, 0), od(cell.text), cell.code);
    layout = OdDbLayoutPtr();
    drawing->setCurrentLayout(id);
    QString error;
    if (!CSheetgroupsHelper::writeDrawing(drawing, out, &error)) {
      say(context, QStringLiteral("not written: ") + error);
      return RTERROR;
    }
    say(context, QStringLiteral("sheet ") + qs(id.getHandle().ascii()));
  } catch (const OdError& error) {
    say(context, QStringLiteral("no sheet: ") + qs(error.description()));
    return RTERROR;
  }
  return RTNORM;
}

int pendModel(OdEdCommandContext* context)
{
  const QString drawing = ask(context, "Model drawing: ");
  const QString handle = ask(context, "View handle: ");
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    service->SetPendingModelView(CVyString(drawing),
                                 CVyString(handle == QLatin1String("*") ? QString() : handle));
  return RTNORM;
}

// The view is named; the palette knows its handle, this sender looks it up in the active drawing.
int pendSheetView(OdEdCommandContext* context)
{
  const QString path = ask(context, "Sheet set file: ");
  const QString name = ask(context, "View name: ");
  CVyDatabase* drawing = activeDrawing();
  if (!drawing)
    return RTERROR;
  OdDbViewTablePtr views = OdDbViewTable::cast(drawing->getViewTableId().openObject());
  const QString handle = views->has(od(name)) ? qs(views->getAt(od(name)).getHandle().ascii()) : QString();
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    service->SetPendingSheetView(CVyString(path), CVyString(handle));
  return RTNORM;
}

int rename(OdEdCommandContext* context)
{
  const QString oldPath = ask(context, "Old sheet set: ");
  const QString newPath = ask(context, "New sheet set: ");
  const QString oldFolder = ask(context, "Old folder: ");
  const QString newFolder = ask(context, "New folder: ");
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    service->Rename(activeDrawing(), CVyString(oldPath), CVyString(newPath), CVyString(oldFolder),
                    CVyString(newFolder));
  return RTNORM;
}

int import(OdEdCommandContext* context)
{
  const QString path = ask(context, "Sheet set file: ");
  const QString drawing = ask(context, "Drawing: ");
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    service->ImportSheets(CVyString(path), CVyString(drawing));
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
    if (!sheet.isNull())
      say(context, QStringLiteral("sheet %1|%2|%3")
                     .arg(qs(sheet->getTitle()), qs(sheet->getLayout()->getName()),
                          qs(sheet->getLayout()->getFileName())));
  }
}

int list(OdEdCommandContext* context)
{
  const QString path = ask(context, "Sheet set file: ");
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr db;
  try {
    db = manager->openDatabase(od(path));
  } catch (const OdError&) {
  }
  if (db.isNull()) {
    say(context, QStringLiteral("sheet set not opened"));
    return RTERROR;
  }
  say(context, QStringLiteral("sheet set name %1").arg(qs(db->getSheetSet()->getName())));
  listSheets(context, db->getSheetSet());
  return RTNORM;
}

// The active drawing's path and the handle text of its layout of that name (empty when none).
bool activeLayout(const QString& name, QString& drawing, QString& handle)
{
  CVyDatabase* active = activeDrawing();
  if (!active)
    return false;
  drawing = qs(active->getFilename());
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(active->getLayoutDictionaryId().openObject());
  const OdDbObjectId id = layouts.isNull() ? OdDbObjectId() : layouts->getAt(od(name));
  handle = id.isNull() ? QString() : qs(id.getHandle().ascii());
  return true;
}

int layoutAdded(OdEdCommandContext* context)
{
  const QString name = ask(context, "Layout: ");
  QString drawing, handle;
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  if (!service || !activeLayout(name, drawing, handle))
    return RTERROR;
  service->AddSheet(CVyString(drawing), CVyString(name), CVyString(handle));
  return RTNORM;
}

int layoutRemoved(OdEdCommandContext* context)
{
  const QString name = ask(context, "Layout: ");
  QString drawing, handle;
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  if (!service || !activeLayout(name, drawing, handle))
    return RTERROR;
  service->RemoveSheet(CVyString(drawing), CVyString(name), CVyString(handle));
  return RTNORM;
}

int layoutRenamed(OdEdCommandContext* context)
{
  const QString oldName = ask(context, "Old layout: ");
  const QString newName = ask(context, "New layout: ");
  QString drawing, handle;
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  if (!service || !activeLayout(oldName, drawing, handle))
    return RTERROR;
  service->RenameSheet(CVyString(drawing), CVyString(oldName), CVyString(handle), CVyString(oldName),
                       CVyString(newName));
  return RTNORM;
}

int publishMenu(OdEdCommandContext* context)
{
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  const std::shared_ptr<QMenu> menu = service ? service->PublishMenu() : std::shared_ptr<QMenu>();
  say(context, menu ? QStringLiteral("publish menu actions %1").arg(menu->actions().size())
                    : QStringLiteral("publish menu none"));
  return RTNORM;
}

class SheetPlaceModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTSHEETPLACE"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTADDSHEET"), addSheet),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTSETLABEL"), setLabel),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTOPENSET"), openSet),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTMAKELABEL"), makeLabel),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTMAKESHEET"), makeSheet),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPENDMODEL"), pendModel),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPENDSHEETVIEW"), pendSheetView),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTRENAME"), rename),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTIMPORT"), import),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLISTSHEETS"), list),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLAYOUTADDED"), layoutAdded),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLAYOUTREMOVED"), layoutRemoved),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTLAYOUTRENAMED"), layoutRenamed),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTPUBLISHMENU"), publishMenu)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SheetPlaceModule)
