// A drawing's preview picture and the graphics view of its active viewport, as the drawing
// library asks for them when it writes a drawing.
#include "moduleservices/cvydbextensionimpl.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "Gi/GiRasterImage.h"
#include "Gs/Gs.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvygdidisplay.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyrasterimage.h"
#include "cvysystemservices.h"
#include "cvyviewdrawinfo.h"

namespace
{
// Larger pictures than this are not made: a wild size must not ask for gigabytes.
constexpr int kLargestSide = 8192;

bool modelSpaceActive(OdDbDatabase* db)
{
  OdDbObjectPtr active = db->activeViewportId().openObject();
  return !active.isNull() && active->isKindOf(OdDbViewportTableRecord::desc());
}

// The background of the active space, 0x00BBGGRR as the preferences keep it; black without a
// profile, as the model space of a new profile.
unsigned int backgroundOf(OdDbDatabase* db)
{
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (!display)
    return modelSpaceActive(db) ? 0x000000u : 0xFFFFFFu;
  return modelSpaceActive(db) ? display->GetGraphicsWinModelBackgrndColor()
                              : display->GetGraphicsWinLayoutBackgrndColor();
}

// The picture in a raster of the hub's service; format 4 is the 32-bit form the service keeps
// (a palette picture keeps its palette), and the screen or off-screen picture is handed over with
// its transparency, which the thumbnail's background shows through.
OdGiRasterImagePtr toRaster(const QImage& picture, int format = 4)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyRasterImage* raster = hub ? hub->CreateRasterImage() : nullptr;
  // Without the hub's raster service the kernel's own holder takes the picture.
  CVyRasterImagePtr held = raster ? CVyRasterImagePtr(raster, kOdRxObjAttach)
                                  : CVyRasterImagePtr(OdRxObjectImpl<CVyRasterImage>::createObject());
  held->SetImage(picture, format);
  return CVyGiRasterImage::wrap(held.get());
}

// The active layout drawn into a picture of that size, the view fitted to its aspect.
QImage offScreenPicture(OdDbDatabase* db, int width, int height)
{
  QImage picture(width, height, QImage::Format_ARGB32);
  if (picture.isNull())
    return picture;
  picture.fill(0x00CDCDCDu);
  QPainter painter(&picture);
  CVyGDIContext context(false, &painter);
  CVyViewDrawInfo info;
  if (!info.InitializeFromDbViewport(db->activeViewportId(), width, height, false))
    return picture;
  const double fw = info.m_fieldWidth, fh = info.m_fieldHeight;
  const double a = double(width) / double(height);
  const double W = std::max(a * fh, fw);
  const double H = W > a * fh ? W / a : fh;
  info.m_eyeToDevice = OdGeMatrix3d::translation(OdGeVector3d(0, height, 0)) *
                       OdGeMatrix3d::scaling(OdGeScale3d(width, -height, 1)) *
                       OdGeMatrix3d::translation(OdGeVector3d(0.5, 0.5, 0)) *
                       OdGeMatrix3d::scaling(OdGeScale3d(1.0 / W, 1.0 / H, 1));
  info.m_box.set(OdGePoint3d(-0.5 * fw, -0.5 * fh, -1), OdGePoint3d(0.5 * fw, 0.5 * fh, 1));
  // The strokes in the colours they show in over the background they will be laid on.
  const unsigned int background = backgroundOf(db);
  info.InitializePalette(ODRGB(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
  context.SetWorldToDevice(info.m_eyeToDevice * info.GetWorldToEye());
  context.SetPalette(info.m_palette.data());
  if (OdDbObjectPtr layout = db->getActiveLayoutBTRId().openObject())
    context.DrawDrawable(layout.get());
  painter.end();
  return picture;
}
} // namespace

OdGiRasterImagePtr CVyDbExtensionImpl::GetThumbnailImage2(OdDbDatabase* db, int width, int height)
{
  if (!db)
    return OdGiRasterImagePtr();
  QImage picture;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* document = documents ? documents->GetVyDocument(db) : nullptr;
  // The window's picture where the drawing shows in one; a drawing open without a window on a
  // screen (a batch run) is rendered off-screen instead of giving an empty preview.
  if (!document || !document->GetScreenPicture(picture) || picture.isNull()) {
    const int w = std::min(width, kLargestSide), h = std::min(height, kLargestSide);
    picture = w > 0 && h > 0 ? offScreenPicture(db, w, h) : QImage();
  }
  return toRaster(picture, QImage::Format_ARGB32);
}

OdGiRasterImagePtr CVyDbExtensionImpl::GetThumbnailImage(OdDbDatabase* db, int width, int height)
{
  if (!db)
    return OdGiRasterImagePtr();
  OdGiRasterImagePtr made = GetThumbnailImage2(db, width, height);
  CVyRasterImage* raster = CVyGiRasterImage::rasterOf(made.get());
  const QImage picture = raster ? raster->GetImage() : QImage();
  if (picture.isNull())
    return toRaster(picture);
  const unsigned int c = backgroundOf(db);
  const QRgb fill = (c & 0xFF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
  QImage canvas(picture.size(), QImage::Format_RGB32);
  canvas.fill(fill);
  QImage result;
  {
    QPainter painter(&canvas);
    if (picture.width() == width && picture.height() == height) {
      painter.drawImage(0, 0, picture);
      painter.end();
      result = canvas;
    } else {
      // Thin lines one pixel thicker each way, so that they outlast the scaling down.
      for (const QPoint& at : {QPoint(-1, 1), QPoint(1, 1), QPoint(-1, -1), QPoint(1, -1), QPoint(0, 0)})
        painter.drawImage(at, picture);
      painter.end();
      // A multiple of 4 not above the width asked for, and never below 4 (nothing would show).
      result = canvas.scaledToWidth(std::max(4, width / 4 * 4), Qt::SmoothTransformation);
    }
  }
  return toRaster(result.convertToFormat(QImage::Format_Indexed8));
}

OdGsViewPtr CVyDbExtensionImpl::GetGsView(OdDbDatabase* db, bool modelSpace)
{
  if (!db)
    return OdGsViewPtr();
  OdDbObjectId viewportId;
  if (modelSpace) {
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
    if (!table.isNull())
      viewportId = table->getAt(OdString(L"*Active")); // the active one of the model viewports
  } else {
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject());
    if (!paper.isNull()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(paper->getLayoutId().openObject());
      if (layout.isNull())
        throw OdError(eNullObjectId);
      viewportId = layout->activeViewportId();
    }
  }
  if (CVyDatabase* database = dynamic_cast<CVyDatabase*>(db))
    return database->GetGsView(viewportId);
  return OdGsViewPtr();
}
