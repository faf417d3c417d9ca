#include "documents/cvydocumentimpl.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include "DbBlockTableRecord.h"
#include "DbDimStyleTableRecord.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "cvyaccessors.h"
#include "cvygsmodelimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "documents/cvydatabaseimpl.h"
#include "cvycachedcast.h"

namespace
{
// DBMOD bits the reactions add.
constexpr short kObjectChanged = 1;
constexpr short kHeaderChanged = 4;
constexpr short kViewportChanged = 8;
// UPDATETHUMBNAIL bits.
constexpr short kThumbModel = 1;
constexpr short kThumbLayouts = 4;
constexpr short kThumbOnLeave = 8;
constexpr int kPreviewSize = 256;

void addDbmod(const OdDbDatabase* db, short bits)
{
  if (auto* impl = VyCachedCast<CVyDatabaseImpl>(const_cast<OdDbDatabase*>(db))) {
    impl->setDBMOD(static_cast<short>(impl->getDBMOD() | bits));
    impl->NoteChange();
  }
}

// A viewport entity, known by its DXF class name so that any class the drawing library
// registers for it counts.
bool isViewport(const OdDbObject* object)
{
  for (const OdRxClass* cls = object->isA(); cls; cls = cls->myParent())
    if (cls->dxfName() == L"VIEWPORT")
      return true;
  return false;
}

// The header takes the values of the dimension style that DIMSTYLE names, in the order the
// header lists them; the drawing library's style record carries these.
void copyDimensionStyle(OdDbDatabase* db)
{
  OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(db->getDIMSTYLE().openObject());
  if (style.isNull())
    return;
  db->setDIMASZ(style->dimasz());
  db->setDIMATFIT(static_cast<OdInt16>(style->dimatfit()));
  db->setDIMDEC(static_cast<OdInt16>(style->dimdec()));
  db->setDIMEXE(style->dimexe());
  db->setDIMEXO(style->dimexo());
  db->setDIMGAP(style->dimgap());
  db->setDIMLUNIT(static_cast<OdInt16>(style->dimlunit()));
  db->setDIMSCALE(style->dimscale());
  db->setDIMTAD(static_cast<OdInt16>(style->dimtad()));
  db->setDIMTMOVE(static_cast<OdInt16>(style->dimtmove()));
  db->setDIMTXT(style->dimtxt());
  db->setDIMZIN(static_cast<OdInt16>(style->dimzin()));
}

// A changed entity is painted anew at the device's next update.
void drawingChanged(CVyDisplayDevice* device)
{
  if (device)
    device->DrawingChanged();
}

void writeMessage(const char* text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->Write(CVyString(QCoreApplication::translate("CVyDocumentImpl", text)));
}
} // namespace

// Drawing ------------------------------------------------------------------------------------

void CVyDocumentImpl::drawingWillChange(const OdDbDatabase*)
{
  if (CVyDisplayDevice* device = GetVyPaintingDevice())
    device->DrawingWillChange();
}

void CVyDocumentImpl::objectAppended(const OdDbDatabase* db, const OdDbObject* object)
{
  // Only entities concern the picture and the hook: the class is asked once.
  if (!object || !object->isKindOf(OdDbEntity::desc()))
    return;
  // Told before the entity joins its owner's list: a view's framing still waiting leaves it out.
  drawingWillChange(db);
  drawingChanged(GetVyPaintingDevice());
  m_api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kAppended, object->objectId());
}

void CVyDocumentImpl::invalidatePictureFor(const OdDbObject* object)
{
  if (object && object->isKindOf(OdDbEntity::desc()))
    drawingChanged(GetVyPaintingDevice());
}

// An append undone takes the entity off the picture and out of the selection, as an erase
// does; a redo brings it back. A picture that still shows an undone entity tells the user the
// undo did nothing.
void CVyDocumentImpl::objectUnAppended(const OdDbDatabase*, const OdDbObject* object)
{
  invalidatePictureFor(object);
  if (object && m_mainSelection)
    m_mainSelection->Remove(object->objectId());
}

void CVyDocumentImpl::objectReAppended(const OdDbDatabase*, const OdDbObject* object)
{
  invalidatePictureFor(object);
}

void CVyDocumentImpl::objectModified(const OdDbDatabase* db, const OdDbObject* object)
{
  if (!object || object->isErased())
    return;
  // Asked once: a table, a block or a dictionary changes the drawing, not its picture.
  const bool entity = object->isKindOf(OdDbEntity::desc());
  if (entity && isViewport(object))
    addDbmod(db, kViewportChanged);
  addDbmod(db, kObjectChanged);
  if (entity) {
    drawingChanged(GetVyPaintingDevice());
    m_api.SetCurrentEntity(object->objectId());
    m_api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kModified, object->objectId());
    if (CVyAPI* api = VYAPI())
      api->qpxi_notify(9, nullptr);
  }
}

void CVyDocumentImpl::objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased)
{
  // An erase and a restore alike change the drawing.
  addDbmod(db, kObjectChanged);
  invalidatePictureFor(object);
  // What is erased is no longer picked: a later command would be handed an object that is gone.
  if (erased && object && m_mainSelection)
    m_mainSelection->Remove(object->objectId());
  if (erased && object && object->isKindOf(OdDbEntity::desc())) {
    if (m_api.GetCurrentEntity() == object->objectId())
      m_api.SetCurrentEntity(OdDbObjectId());
    m_api.GetDatabaseReactor()->CallHook(CQPXDatabaseReactor::kErased, object->objectId());
  }
}

void CVyDocumentImpl::headerSysVarChanged(const OdDbDatabase* db, const OdString& name)
{
  // The last dialog's result is no part of the drawing (it is not saved with it): a dialog that was
  // only shown and closed leaves the drawing unchanged.
  if (name != L"DIASTAT")
    addDbmod(db, kHeaderChanged);
  if (name == L"GRIDMODE") {
    if (GetVyPaintingDevice())
      GetVyPaintingDevice()->invalidate();
    return;
  }
  if (name == L"SNAPMODE")
    return;
  if (name == L"CVPORT") {
    if (GetVyPaintingDevice())
      GetVyPaintingDevice()->invalidate();
  }
  if (name == L"LWDISPLAY" || name == L"LWDISPSCALE") {
    if (GetVyPaintingDevice())
      GetVyPaintingDevice()->InvalidateAllViewports();
  }
  if (name == L"LTSCALE") {
    if (db && db->getREGENMODE()) {
      writeMessage("Rebuilding model.");
      if (GetVyPaintingDevice())
        GetVyPaintingDevice()->InvalidateAllViewports();
    } else {
      writeMessage("Rebuild queued.");
    }
  }
  if (name == L"DIMSTYLE" && db)
    copyDimensionStyle(const_cast<OdDbDatabase*>(db));
}

void CVyDocumentImpl::headerSysVar_TILEMODE_Changed(const OdDbDatabase*)
{
  // The status bar's model and sheet state follows with the status bar.
}

// Layouts ------------------------------------------------------------------------------------

void CVyDocumentImpl::layoutToBeDeactivated(const OdString&, const OdDbObjectId& layoutId)
{
  if (m_database.isNull() || layoutId.database() != m_database.get() || !GetVyPaintingDevice())
    return;
  if (m_database->getUPDATETHUMBNAIL() & kThumbOnLeave)
    UpdateThumbNail(layoutId);
  GetVyPaintingDevice()->DestroyLayout();
}

void CVyDocumentImpl::layoutSwitched(const OdString&, const OdDbObjectId& layoutId)
{
  if (m_database.isNull() || layoutId.database() != m_database.get() || !GetVyPaintingDevice())
    return;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  // The pick-first set keeps only what lies in the space now shown: the rest is neither seen nor
  // highlighted there.
  if (auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(GetVyMainSelectionSet());
      selection && !layout.isNull()) {
    const OdDbObjectId space = layout->getBlockTableRecordId();
    const std::vector<OdDbObjectId> ids = selection->GetIds();
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openObject();
      if (object.isNull() || object->ownerId() != space)
        selection->Remove(id);
    }
  }
  GetVyPaintingDevice()->InitializeLayout(layout.isNull() ? m_database->currentLayoutId() : layoutId);
  if (auto* model = dynamic_cast<CVyGsModelImpl*>(m_database->GetVyGsModel()))
    model->OnLayoutSwitch();
  GetVyPaintingDevice()->invalidate();
}

void CVyDocumentImpl::layoutRenamed(const OdString&, const OdString&, const OdDbObjectId&)
{
  // The plot settings kept under the old name move with the plot settings manager.
}

// Previews -----------------------------------------------------------------------------------

bool IsModelSpaceLayout(const OdDbObjectId& layoutId)
{
  try {
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (layout.isNull())
      return false;
    const OdDbObjectId block = layout->getBlockTableRecordId();
    OdDbDatabase* db = block.database();
    return db && block == db->getModelSpaceId();
  } catch (...) {
    return false;
  }
}

QImage VyLayOnBackground(const QImage& picture, ODCOLORREF background)
{
  QImage image(picture.width(), picture.height(), QImage::Format_RGB32);
  // The colour is 0x00BBGGRR; Qt fills with 0x00RRGGBB.
  const QRgb fill = qRgb(ODGETRED(background), ODGETGREEN(background), ODGETBLUE(background));
  image.fill(fill);
  QPixmap pixmap = QPixmap::fromImage(image);
  {
    QPainter painter(&pixmap);
    painter.drawImage(0, 0, picture);
  }
  return pixmap.toImage();
}

QImage ProcessImage(CVyDocumentImpl* document, const QImage& picture, const OdDbObjectId&)
{
  // The profile has no display colours yet: every layout lies on the device's background.
  CVyDisplayDevice* device = document ? document->GetVyPaintingDevice() : nullptr;
  return VyLayOnBackground(picture, device ? device->GetBackgroundColor() : 0);
}

QImage VyScalePreview(const QImage& picture)
{
  if (picture.isNull())
    return QImage();
  return picture.scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void CVyDocumentImpl::UpdateThumbNail(const OdDbObjectId& layoutId)
{
  if (m_database.isNull() || !GetVyPaintingDevice())
    return;
  const short allowed = m_database->getUPDATETHUMBNAIL();
  if (allowed == 0)
    return;
  if (!(allowed & (IsModelSpaceLayout(layoutId) ? kThumbModel : kThumbLayouts)))
    return;
  if (OdDbLayout::cast(layoutId.openObject()).isNull())
    return;
  CVyDisplayContext* context = GetVyPaintingDevice()->GetDisplayContext();
  const QImage picture = GetVyPaintingDevice()->GetScreenPicture(context->GetWidth(), context->GetHeight());
  if (picture.isNull())
    return;
  m_thumbnails[layoutId] = VyScalePreview(ProcessImage(this, picture, layoutId));
}
