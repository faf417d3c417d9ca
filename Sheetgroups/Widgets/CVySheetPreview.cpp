/*
 * Puts a picture of a layout, a model view or a block into a preview widget and lists the details
 * of a sheet. updatePreviewAndDetails follows the sheet's layout reference to its drawing, loads
 * that once and hands it to updatePreview in layout mode. Layouts and the model space as a whole
 * show the bitmap stored in the drawing; a single view or a block is drawn from the database.
 * showNotAvailable swaps the preview for the placeholder, or leaves that to one handler shared by
 * all callers.
 */
#include "Sheetgroups/Widgets/CVySheetPreview.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbDxfIo.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewportTableRecord.h"
#include "OdError.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvypreviewwidget.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CSheetgroupsHelper", text); }

// Returned by reference so that setNotAvailableHandler can assign to the one shared instance. It
// is empty, and the default behaviour applies, until that is called.
CVySheetPreview::NoticeHandler& noticeHandler()
{
  static CVySheetPreview::NoticeHandler handler;
  return handler;
}

void showNotAvailable(CVyPreviewWidget* preview, QWidget* placeholder)
{
  // A handler takes over completely: neither widget is touched here afterwards.
  if (noticeHandler()) {
    noticeHandler()(preview, placeholder);
    return;
  }
  if (preview) {
    preview->Destroy();
    preview->hide();
  }
  if (placeholder)
    placeholder->show();
}

// A bitmap as the drawing keeps it: a BMP file, or a bare one (its info header first).
QImage decodeBitmap(const std::vector<OdUInt8>& bytes)
{
  if (bytes.size() < 2)
    return QImage();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  if (!data.startsWith("BM")) {
    // The fields read below reach up to byte 35, so anything shorter than a full 40-byte info
    // header is turned away first.
    if (bytes.size() < 40)
      return QImage();
    const auto word = [&](int at) {
      return quint32(bytes[at]) | quint32(bytes[at + 1]) << 8 | quint32(bytes[at + 2]) << 16 |
             quint32(bytes[at + 3]) << 24;
    };
    const quint32 headerSize = word(0);
    const quint32 bitCount = quint32(bytes[14]) | quint32(bytes[15]) << 8;
    quint32 colours = word(32);
    // A colour count of zero stands for the full palette at up to 8 bits per pixel: 256 entries
    // for 8 bits, 2 for 1 bit. Deeper images have none unless they say so.
    if (colours == 0 && bitCount <= 8)
      colours = 1u << bitCount;
    // These limits also keep the sums below small: the palette adds at most 1024 bytes to the
    // offset.
    if (headerSize < 12 || headerSize > bytes.size() || colours > 256)
      return QImage();
    // The pixels start after the file header, the info header and the palette of four bytes a
    // colour. An 8-bit image with a 40-byte header gives 14 + 40 + 1024 = 1078, a 24-bit one
    // without a palette 54.
    const quint32 offset = 14 + headerSize + colours * 4;
    const quint32 size = 14 + quint32(bytes.size());
    QByteArray header("BM", 2);
    // Completes the 14-byte file header: the two letters, then size, a reserved zero and the pixel
    // offset, each as four bytes with the lowest first, whatever the machine's byte order.
    for (quint32 value : {size, quint32(0), offset})
      for (int i = 0; i < 4; ++i)
        header.append(char((value >> (8 * i)) & 0xFF));
    data.prepend(header);
  }
  return QImage::fromData(data, "BMP");
}

void renderModelView(OdDbDatabase* db, CVyPreviewWidget* preview, QWidget* placeholder, const QString& name)
{
  OdDbViewTablePtr views = OdDbViewTable::cast(db->getViewTableId().openObject(OdDb::kForRead));
  OdDbViewTableRecordPtr found;
  if (!views.isNull())
    for (OdDbSymbolTableIteratorPtr it = views->newIterator(); !it->done(); it->step()) {
      OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(it->getRecord(OdDb::kForRead));
      // The name passed in for a view is its handle as text, not the name a user sees.
      if (!view.isNull() && qs(view->handle().ascii()) == name) {
        found = view;
        break;
      }
    }
  if (found.isNull()) {
    showNotAvailable(preview, placeholder);
    return;
  }
  // The values are copied and the view record released before the active viewport is opened for
  // writing.
  const OdGePoint2d centre = found->centerPoint();
  const double height = found->height();
  const double width = found->width();
  found.release();
  // Tile mode has to be on before the active viewport is asked for, so that it is a model space
  // viewport record. The caller's database keeps this mode and the new view afterwards.
  if (!db->getTILEMODE())
    db->setTILEMODE(true);
  OdDbViewportTableRecordPtr active =
    OdDbViewportTableRecord::cast(db->activeViewportId().openObject(OdDb::kForWrite));
  if (!active.isNull()) {
    active->setCenterPoint(centre);
    active->setHeight(height);
    active->setWidth(width);
    // Puts the viewport back to the world axes, so a user coordinate system saved in the drawing
    // does not stay with it.
    active->setUcs(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
    // Closed before drawing, so the new centre and size are in the database when the preview reads
    // it.
    active.release();
  }
  preview->CreatePreview(db, true, false, false);
}

void renderBlock(OdDbDatabase* db, CVyPreviewWidget* preview, const QString& name)
{
  // An empty name means the drawing itself and not one of its blocks.
  if (name.isEmpty()) {
    preview->CreatePreview(db, false, false, true);
    return;
  }
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForRead));
  OdDbBlockTableRecordPtr block =
    blocks.isNull() ? OdDbBlockTableRecordPtr()
                    : OdDbBlockTableRecord::cast(blocks->getAt(od(name)).openObject(OdDb::kForRead));
  if (block.isNull()) {
    preview->LoadPreview(OdGiRasterImagePtr(), false);
    preview->update();
    return;
  }
  // The preview draws databases, not single blocks, so the block's entities are copied with wblock
  // into a new database of their own, which is then shown.
  OdDbObjectIdArray entities;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    entities.push_back(it->objectId());
  try {
    OdDbDatabasePtr only = db->wblock(entities, OdGePoint3d::kOrigin);
    if (!only.isNull())
      preview->CreatePreview(only, true, true, true);
  } catch (const OdError&) {
    // The preview keeps what it showed.
  }
}
} // namespace

// Replaces any earlier handler; an empty one brings back the default of hiding the preview.
void CVySheetPreview::setNotAvailableHandler(const NoticeHandler& handler) { noticeHandler() = handler; }

QImage CVySheetPreview::storedPicture(OdDbDatabase* db, const OdDbObjectId& layoutId)
{
  if (!db || layoutId.isNull())
    return QImage();
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForRead));
  // The drawing stores a single bitmap, which is taken as the picture of the layout that is active
  // in it. Any other layout gets a null image, and updatePreview then reports it as not available.
  if (layout.isNull() || layout->getBlockTableRecordId() != db->getActiveLayoutBTRId())
    return QImage();
  return decodeBitmap(oddbDxfThumbnail(db));
}

OdGiRasterImagePtr CVySheetPreview::toRasterImage(const QImage& image)
{
  if (image.isNull())
    return OdGiRasterImagePtr();
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  OdSmartPtr<OdGiRasterImageMem> raster = OdGiRasterImageMem::create(argb.width(), argb.height(), 32);
  for (int y = 0; y < argb.height(); ++y) {
    // Bottom row first, BGRA: Format_ARGB32 on a little-endian machine.
    OdUInt8* line = raster->scanLine(OdUInt32(argb.height() - 1 - y));
    if (line)
      memcpy(line, argb.constScanLine(y), size_t(argb.width()) * 4);
  }
  return OdGiRasterImagePtr(raster.get());
}

void CVySheetPreview::updatePreview(OdDbDatabase* db, CVyPreviewWidget* preview, QWidget* placeholder,
                                    int mode, const QString& name)
{
  if (!preview)
    return;
  // Blocks are dealt with before the placeholder logic, so this mode never shows or hides either
  // widget, and without a database it leaves the preview as it was.
  if (mode == kBlock) {
    if (db)
      renderBlock(db, preview, name);
    return;
  }
  if (!db) {
    showNotAvailable(preview, placeholder);
    return;
  }
  // Undoes an earlier "not available" before the new picture is tried; the branches below may
  // switch back to the placeholder.
  if (placeholder && placeholder->isVisible()) {
    preview->show();
    placeholder->hide();
  }
  if (mode == kLayout) {
    const OdDbObjectId id = db->findLayoutNamed(od(name));
    if (id.isNull() || !id.isValid()) {
      preview->hide();
      if (placeholder)
        placeholder->show();
      return;
    }
    // A null image from storedPicture ends up here as well, through a load that fails.
    if (!preview->LoadPreview(toRasterImage(storedPicture(db, id)), false))
      showNotAvailable(preview, placeholder);
    return;
  }
  if (mode == kModelView) {
    if (!name.isEmpty()) {
      renderModelView(db, preview, placeholder, name);
      return;
    }
    // Without a view name the stored bitmap of model space is wanted. Its layout is found by its
    // block table record, and there is a picture only if model space is the active layout.
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject(OdDb::kForRead));
    if (layouts.isNull())
      return;
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead));
      if (layout.isNull())
        break;
      if (layout->getBlockTableRecordId() == db->getModelSpaceId()) {
        preview->LoadPreview(toRasterImage(storedPicture(db, layout->objectId())), false);
        return;
      }
    }
  }
}

void CVySheetPreview::updatePreviewAndDetails(int flags, OdSmSheet* sheet, CVyPreviewWidget* preview,
                                              QWidget* placeholder, QListWidget* details)
{
  if (!sheet)
    return;
  OdSmDbLayoutReferencePtr reference = sheet->getLayout();
  // The file the reference resolves to, the stored name when nothing resolves.
  QString drawing = reference.isNull() ? QString() : qs(reference->resolveFileName());
  if (drawing.isEmpty() && !reference.isNull())
    drawing = qs(reference->getFileName());
  const QString layoutName = reference.isNull() ? QString() : qs(reference->getName());
  // Loaded ahead of both flag tests because the details and the preview use the same database. It
  // may be null, which each of them checks for.
  OdDbDatabasePtr db = CVySheetSetPublishList::loadDrawing(CVyString(drawing));
  if ((flags & kDetails) && details) {
    details->clear();
    CVyString user;
    const QFileInfo info(drawing);
    // This call also fills in user, which is shown further down as the one who has the file open,
    // so it has to come before that line.
    details->addItem(tr("Status: ") +
                     CSheetgroupsHelper::getFileStatusString(CVyString(drawing), user).toQString());
    details->addItem(tr("Drawing sheet name: ") + CSheetgroupsHelper::getSheetTitle(sheet).toQString());
    details->addItem(tr("Description: ") + qs(sheet->getDesc()));
    details->addItem(QString());
    details->addItem(tr("Views:"));
    if (OdSmSheetViewsPtr views = sheet->getSheetViews(); !views.isNull()) {
      auto it = views->getEnumerator();
      while (OdSmSheetViewPtr view = it.next()) {
        OdSmViewCategoryPtr category = view->getCategory();
        details->addItem((category.isNull() ? QString() : qs(category->getName())) + QStringLiteral(" - ") +
                         qs(view->getTitle()));
      }
    }
    details->addItem(QString());
    details->addItem(tr("File name: ") + info.fileName());
    if (!drawing.isEmpty() && info.exists()) {
      details->addItem(tr("Location: ") + info.absolutePath());
      details->addItem(tr("File size: ") + CSheetgroupsHelper::fileFormatSize(info.size()).toQString());
      details->addItem(tr("Current open by: ") + user.toQString());
      details->addItem(tr("Last save (data): ") + info.lastModified().toString(Qt::TextDate));
      details->addItem(
        tr("Last edit by: ") +
        CSheetgroupsHelper::getDwgFileLastEditedUserName(db.get(), CVyString(drawing)).toQString());
      // Stays empty when the drawing did not load or the layout is not found in it; the label is
      // listed all the same. A size of 297 by 210 reads "297.0 x 210.0".
      QString paper;
      if (!db.isNull()) {
        const OdDbObjectId id = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db, reference);
        OdDbPlotSettingsPtr settings = id.isNull() || !id.isValid()
                                         ? OdDbPlotSettingsPtr()
                                         : OdDbPlotSettings::cast(id.openObject(OdDb::kForRead));
        if (!settings.isNull()) {
          double width = 0, height = 0;
          settings->getPlotPaperSize(width, height);
          paper = QStringLiteral("%1 x %2").arg(width, 0, 'f', 1).arg(height, 0, 'f', 1);
        }
      }
      details->addItem(tr("Paper size: ") + paper);
    } else {
      // With no file on disk, only the folder where it should be is given, and nothing at all when
      // the sheet names no drawing.
      details->addItem(tr("Expected location: ") + (drawing.isEmpty() ? QString() : info.absolutePath()));
    }
  }
  if (flags & kPreview)
    updatePreview(db, preview, placeholder, kLayout, layoutName);
}

void CVySheetPreview::clearDetailsAndPreview(CVyPreviewWidget* preview, QWidget* placeholder,
                                             QListWidget* details)
{
  // A preview that is already hidden is left alone, placeholder included; the details below are
  // cleared in either case.
  if (preview && preview->isVisible()) {
    preview->Destroy();
    preview->update();
    preview->hide();
    if (placeholder)
      placeholder->show();
  }
  if (details)
    details->clear();
}
