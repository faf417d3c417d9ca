/*
 * Turns page setups into PDF files or printer jobs, and draws single pages for other callers too.
 * CVyPrintGeometry::Of works out in millimetres where the page, its printable part and the
 * drawing's area lie. DrawPage scales that to the pixels of its target, renders the part that
 * falls on printable paper and adds the stamp if asked. Print checks the request first, then goes
 * through the pages, setting each page's layout before drawing it.
 */
#include "cvyprintpipeline.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewportTableRecord.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvygdidisplay.h"
#include "cvyplotconfig.h"
#include "cvypreferences.h"
#include "cvypreviewhandler.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "cvyviewdrawinfo.h"
#include "vysafefileqt.h"

namespace
{
constexpr double kMmPerInch = 25.4;
constexpr int kDefaultDpi = 300;
// A print's picture is drawn in one piece: beyond this many pixels it is drawn coarser and
// scaled up by the painter, so that a large page never asks for an unbounded image.
constexpr double kMaxPicturePixels = 64.0e6;
const wchar_t* const kPdfConfig = L"DWG To PDF.pc3";

OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString qs(const OdString& text) { return QString::fromWCharArray(text.c_str(), text.getLength()); }

// Joins the extents of the entities that report valid ones. A space that is empty or cannot be
// cast gives a box that was never extended, so callers test isValidExtents() before using it.
OdGeExtents3d extentsOf(const OdDbObjectId& spaceId)
{
  OdGeExtents3d all;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
  if (space.isNull())
    return all;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    OdGeExtents3d ext;
    if (!entity.isNull() && entity->getGeomExtents(ext) == eOk && ext.isValidExtents())
      all.addExt(ext);
  }
  return all;
}

// Rejects NaN, infinite, empty and inverted boxes, so that after this test both sides can be
// divided by.
bool finiteBox(double x0, double y0, double x1, double y1)
{
  return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
         x1 - x0 > 1e-12 && y1 - y0 > 1e-12;
}

// Any link of the chain may be missing. Callers take null as "no preferences" and use their own
// defaults.
CVyPreferencesOutput* outputPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Output() : nullptr;
}

// A layout that does not open, or has no block, stands for model space; without a database the id
// is null.
OdDbObjectId spaceOfLayout(OdDbDatabase* db, const OdDbObjectId& layoutId)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  if (!layout.isNull() && !layout->getBlockTableRecordId().isNull())
    return layout->getBlockTableRecordId();
  return db ? db->getModelSpaceId() : OdDbObjectId();
}

// The page layout Qt writes: a page of the given size (Qt keeps sizes upright, a wide page is an
// upright one turned), no margins of its own.
QPageLayout pageLayoutOf(const QSizeF& mm)
{
  // A 297 x 210 page is passed on as 210 x 297 with landscape orientation. ExactMatch keeps Qt
  // from replacing the size with a similar standard one.
  return QPageLayout(QPageSize(QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
                               QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                     mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

void drawStamp(QPainter& painter, const QRectF& pagePx, double pxPerMm, const QString& text)
{
  CVyPreferencesOutput* output = outputPreferences();
  if (text.isEmpty())
    return;
  // Unit value 2 selects the pixel settings; with any other value the ordinary settings are taken
  // as millimetres.
  const bool pixels = output && output->GetPlotStampUnits() == 2;
  // Offsets and size in page pixels; the pixel settings are pixels of the print's resolution.
  double ox = 5.0 * pxPerMm, oy = 5.0 * pxPerMm, size = 2.5 * pxPerMm;
  if (output) {
    ox = pixels ? output->GetPlotStampPixelOffsetX() : output->GetPlotStampOffsetX() * pxPerMm;
    oy = pixels ? output->GetPlotStampPixelOffsetY() : output->GetPlotStampOffsetY() * pxPerMm;
    size = pixels ? output->GetPlotStampPixelFontSize() : output->GetPlotStampFontSize() * pxPerMm;
  }
  // A negative offset would push the text off the page, and NaN would spoil the whole rectangle.
  if (!std::isfinite(ox) || ox < 0.0)
    ox = 0.0;
  if (!std::isfinite(oy) || oy < 0.0)
    oy = 0.0;
  // The negated test also catches NaN. The fallback is 2.5 mm, about 30 pixels at 300 dpi.
  if (!(size >= 1.0) || !std::isfinite(size))
    size = std::max(1.0, 2.5 * pxPerMm);
  const QRectF inner = pagePx.adjusted(ox, oy, -ox, -oy);
  // Offsets that use up the whole page leave no room, and the stamp is left out.
  if (inner.width() < 1.0 || inner.height() < 1.0)
    return;
  const int location = output ? output->GetPlotStampLocation() : 2;
  const bool turned = output && output->GetPlotStampOrientation() != 0;
  const bool upsideDown = output && output->GetPlotStampUpsideDown();
  const bool single = output && output->GetPlotStampOnSingleLine();
  QFont font(output ? output->GetPlotStampFontName().toQString() : QString());
  if (font.family().isEmpty())
    font.setFamily(QStringLiteral("Sans"));
  // Set in pixels, because the size has already been scaled to the page; a point size would be
  // scaled again by the device's resolution.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The text is laid out in a box turned with it: vertical text runs along the page's height.
  const double angle = turned ? (upsideDown ? 90.0 : -90.0) : (upsideDown ? 180.0 : 0.0);
  // Swapping the sides makes the box cover the inner rectangle exactly once it is turned about
  // their common centre. An inner area of 200 x 100 needs a box of 100 x 200.
  const QSizeF box = turned ? QSizeF(inner.height(), inner.width()) : inner.size();
  painter.translate(inner.center());
  painter.rotate(angle);
  const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
  // Where the corner lands once turned: the text's own corner in the turned box.
  const bool right = location == 1 || location == 3, bottom = location == 2 || location == 3;
  // The corner is a pair of signs with y pointing down, so (-1, 1) is bottom left. At an angle of
  // -90 it maps back to (-1, -1): the text is aligned top left in its box, and the rotation
  // carries that corner to the page's bottom left.
  QPointF corner(right ? 1 : -1, bottom ? 1 : -1);
  QTransform back;
  back.rotate(-angle);
  corner = back.map(corner);
  Qt::Alignment align =
    (corner.x() > 0 ? Qt::AlignRight : Qt::AlignLeft) | (corner.y() > 0 ? Qt::AlignBottom : Qt::AlignTop);
  // Wrapping anywhere lets even a long name without blanks break at the edge of the box.
  painter.drawText(local, static_cast<int>(align) | (single ? 0 : Qt::TextWrapAnywhere), text);
  painter.restore();
}
} // namespace

// The result is in millimetres from the page's top left corner, y downwards. When no usable area
// is found it is returned early with only page and printable filled in, and DrawPage then leaves
// the paper blank.
CVyPrintGeometry CVyPrintGeometry::Of(OdDbPlotSettings& s, OdDbDatabase* db, const OdDbObjectId& layoutId)
{
  CVyPrintGeometry g;
  double w = 0.0, h = 0.0, l = 0.0, b = 0.0, r = 0.0, t = 0.0;
  s.getPlotPaperSize(w, h);
  s.getPlotPaperMargins(l, b, r, t);
  const OdDbPlotSettings::PlotPaperUnits units = s.plotPaperUnits();
  if (units == OdDbPlotSettings::kPixels) {
    // A raster paper: its pixels at the print's resolution.
    const double k = kMmPerInch / CVyPrintPipeline::Resolution(s);
    // At 300 dpi a width of 3000 pixels becomes 3000 * 25.4 / 300 = 254 mm. Margins are dropped
    // for such paper.
    w *= k, h *= k, l = b = r = t = 0.0;
  }
  // Settings never set up (no paper) say nothing of area and scale: the extents fit ISO A4.
  const bool configured = w > 0.0 && h > 0.0 && std::isfinite(w) && std::isfinite(h);
  if (!configured)
    w = 210.0, h = 297.0, l = b = r = t = 0.0;
  // The margins turn with the plot: the paper's bottom edge is the page's left at 90 degrees.
  double pl = l, pb = b, pr = r, pt = t;
  // For 210 x 297 paper with a bottom margin of 20 at 90 degrees, the page is 297 x 210 and its
  // left margin is 20.
  switch (s.plotRotation()) {
  case OdDbPlotSettings::k90degrees:
    std::swap(w, h);
    pl = b, pb = r, pr = t, pt = l;
    break;
  case OdDbPlotSettings::k180degrees:
    pl = r, pb = t, pr = l, pt = b;
    break;
  case OdDbPlotSettings::k270degrees:
    std::swap(w, h);
    pl = t, pb = l, pr = b, pt = r;
    break;
  default:
    break;
  }
  g.page = QSizeF(w, h);
  g.printable = QRectF(pl, pt, w - pl - pr, h - pt - pb);
  // Margins that leave less than a millimetre are ignored and the whole page counts as printable.
  if (g.printable.width() < 1.0 || g.printable.height() < 1.0)
    g.printable = QRectF(0, 0, w, h);

  const double unitMm = units == OdDbPlotSettings::kInches ? kMmPerInch : 1.0;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  // A layout that cannot be opened is treated as model space, in step with spaceOfLayout.
  const bool model = layout.isNull() || layout->modelType();
  const OdDbObjectId spaceId = spaceOfLayout(db, layoutId);
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  // Also the fallback for the other area types. If nothing has valid extents the box stays as it
  // was, and the final test turns it down.
  auto useExtents = [&] {
    const OdGeExtents3d ext = extentsOf(spaceId);
    if (ext.isValidExtents()) {
      x0 = ext.minPoint().x, y0 = ext.minPoint().y, x1 = ext.maxPoint().x, y1 = ext.maxPoint().y;
      // A single point or a straight line still gets some room.
      if (x1 - x0 < 1e-9)
        x0 -= 0.5, x1 += 0.5;
      if (y1 - y0 < 1e-9)
        y0 -= 0.5, y1 += 0.5;
    }
  };
  // Limits that are missing or empty give way to the extents.
  auto useLimits = [&] {
    if (!layout.isNull()) {
      x0 = layout->getLIMMIN().x, y0 = layout->getLIMMIN().y;
      x1 = layout->getLIMMAX().x, y1 = layout->getLIMMAX().y;
    }
    if (!finiteBox(x0, y0, x1, y1))
      useExtents();
  };
  auto useRecord = [&](const OdDbAbstractViewTableRecord* view) {
    const OdGePoint2d c = view->centerPoint();
    x0 = c.x - view->width() / 2, x1 = c.x + view->width() / 2;
    y0 = c.y - view->height() / 2, y1 = c.y + view->height() / 2;
  };
  // Standard scale type 0 means fit to paper; the stored scale factor is then not used.
  bool fitArea = !configured || (s.useStandardScale() && s.stdScaleType() == 0);
  // Millimetres of paper per drawing unit: a factor of 0.01 on millimetre paper gives 0.01, a
  // factor of 1 on inch paper gives 25.4.
  double mmPerUnit = s.plotScaleFactor() * unitMm;
  try {
    switch (configured ? s.plotType() : OdDbPlotSettings::kExtents) {
    case OdDbPlotSettings::kDisplay:
      if (model && db) {
        OdDbViewportTableRecordPtr active =
          OdDbViewportTableRecord::cast(db->activeViewportId().openObject());
        if (!active.isNull())
          useRecord(active.get());
      }
      // The box is still all zero if no active viewport was read, as for a paper space layout, and
      // that leads to the extents as well.
      if (!finiteBox(x0, y0, x1, y1))
        useExtents();
      break;
    case OdDbPlotSettings::kExtents:
      useExtents();
      break;
    case OdDbPlotSettings::kLimits:
      useLimits();
      break;
    case OdDbPlotSettings::kView: {
      OdDbViewTablePtr views =
        db ? OdDbViewTable::cast(db->getViewTableId().openObject()) : OdDbViewTablePtr();
      OdDbViewTableRecordPtr view =
        views.isNull() ? OdDbViewTableRecordPtr()
                       : OdDbViewTableRecord::cast(views->getAt(s.getPlotViewName()).openObject());
      // A view name that is not found prints the extents instead of failing.
      if (!view.isNull())
        useRecord(view.get());
      else
        useExtents();
      break;
    }
    case OdDbPlotSettings::kWindow:
      s.getPlotWindowArea(x0, y0, x1, y1);
      if (!finiteBox(x0, y0, x1, y1))
        useExtents();
      break;
    case OdDbPlotSettings::kLayout:
      if (model) {
        // Model space has no sheet to print: what it holds is printed, fitted and centred.
        useExtents();
        fitArea = true;
      } else {
        // The sheet itself: paper space's origin is the printable area's lower left corner.
        x0 = 0.0, y0 = 0.0, x1 = g.printable.width() / unitMm, y1 = g.printable.height() / unitMm;
        fitArea = false;
        mmPerUnit = unitMm;
      }
      break;
    }
  } catch (const OdError&) {
    // A record that throws on opening costs only the chosen area; the page is still printed with
    // the extents.
    useExtents();
  }
  if (!finiteBox(x0, y0, x1, y1))
    return g;
  g.hasArea = true;
  g.areaMin = OdGePoint2d(x0, y0);
  g.areaMax = OdGePoint2d(x1, y1);
  // The smaller ratio keeps the whole area on the paper. An area of 400 x 200 on a printable 200 x
  // 280 gives min(0.5, 1.4) = 0.5 and is drawn 200 x 100. A scale that is zero, negative or not
  // finite is replaced in the same way.
  if (fitArea || !(mmPerUnit > 0.0) || !std::isfinite(mmPerUnit))
    mmPerUnit = std::min(g.printable.width() / (x1 - x0), g.printable.height() / (y1 - y0));
  const QSizeF drawn((x1 - x0) * mmPerUnit, (y1 - y0) * mmPerUnit);
  if (s.plotCentered() || fitArea) {
    g.drawn = QRectF(g.printable.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
  } else {
    double ox = 0.0, oy = 0.0;
    s.getPlotOrigin(ox, oy);
    // The plot origin counts from the printable area's lower left corner upwards, while page y
    // runs down. With the bottom at 290, an offset of 10 and a height of 100, the top edge lies at
    // 180.
    g.drawn = QRectF(g.printable.left() + ox * unitMm, g.printable.bottom() - oy * unitMm - drawn.height(),
                     drawn.width(), drawn.height());
  }
  return g;
}

QStringList CVyPrintPipeline::PrinterQueues()
{
  QStringList queues = QPrinterInfo::availablePrinterNames();
  const QString preferred = QPrinterInfo::defaultPrinterName();
  // The default printer moves to the front. Removing it first avoids listing it twice, and a
  // default that is not among the queues is not added.
  if (queues.removeAll(preferred) > 0)
    queues.prepend(preferred);
  // Done on each call, so asking for the queues also refreshes the devices the validator knows.
  OdArray<OdString> known;
  for (const QString& q : queues)
    known.append(od(q));
  // The settings' validator takes these names as devices.
  OdDbPlotSettingsValidator::setSystemPrinters(known);
  return queues;
}

// The PDF device leads the list and is there even on a system without printers.
QStringList CVyPrintPipeline::DeviceNames() { return QStringList{PdfDevice()} + PrinterQueues(); }

// Accepts the device's display name as well as its configuration name, in any case.
bool CVyPrintPipeline::IsPdfDevice(const QString& device)
{
  return device.compare(PdfDevice(), Qt::CaseInsensitive) == 0 ||
         device.compare(qs(kPdfConfig), Qt::CaseInsensitive) == 0;
}

QString CVyPrintPipeline::ConfigNameOf(const QString& device)
{
  return IsPdfDevice(device) ? qs(kPdfConfig) : device;
}

QString CVyPrintPipeline::DeviceOfConfigName(const QString& configName)
{
  if (IsPdfDevice(configName) || configName.endsWith(QLatin1String("PDF"), Qt::CaseInsensitive) ||
      configName.endsWith(QLatin1String("PDF.pc3"), Qt::CaseInsensitive))
    return PdfDevice();
  // A name that is neither a PDF one nor a present queue also gives the PDF device, so settings
  // that name a printer missing here still lead to a usable choice. Queue names must match in
  // case.
  return PrinterQueues().contains(configName) ? configName : PdfDevice();
}

int CVyPrintPipeline::Resolution(const OdDbPlotSettings& settings)
{
  // Only level 5 uses the custom value; the other levels print at 300 dpi.
  return settings.shadePlotResLevel() == 5 ? settings.shadePlotCustomDPI() : kDefaultDpi;
}

// The painter is saved on entry and restored on each normal way out, so clip, pen and hints do not
// leak into the next page.
void CVyPrintPipeline::DrawPage(QPainter& painter, const QRect& pageRect, const CVyPrintPage& page,
                                bool stamp)
{
  painter.save();
  painter.fillRect(pageRect, Qt::white);
  if (page.settings.isNull() || !page.database || pageRect.isEmpty()) {
    painter.restore();
    return;
  }
  const CVyPrintGeometry g = CVyPrintGeometry::Of(*page.settings, page.database, page.layoutId);
  // One factor serves both axes, so the caller's rectangle should have the page's proportions. A
  // 210 mm page 2480 pixels wide has about 11.8 pixels per millimetre.
  const double pxPerMm = pageRect.width() / g.page.width();
  auto toPx = [&](const QRectF& mm) {
    return QRectF(pageRect.left() + mm.left() * pxPerMm, pageRect.top() + mm.top() * pxPerMm,
                  mm.width() * pxPerMm, mm.height() * pxPerMm);
  };
  const QRectF printable = toPx(g.printable);
  const QRectF drawn = toPx(g.drawn);
  // Only the part of the area on the printable paper is drawn: the view is narrowed to it.
  const QRect target = drawn.intersected(printable).toAlignedRect().intersected(printable.toAlignedRect());
  // Without an area, or with a target of a pixel or less in either direction, the paper stays
  // white apart from the stamp.
  if (g.hasArea && target.width() > 1 && target.height() > 1) {
    // The target is snapped to whole pixels, so its edges are mapped back to drawing units instead
    // of taking the area's own. With an area from 0 to 100 drawn 1000 pixels wide from 50, a
    // target starting at 150 gives wx0 = (150 - 50) * 0.1 = 10.
    const double unitsPerPx = (g.areaMax.x - g.areaMin.x) / drawn.width();
    const double wx0 = g.areaMin.x + (target.left() - drawn.left()) * unitsPerPx;
    // Left plus width is the true edge; QRect::right() would be one pixel short.
    const double wx1 = g.areaMin.x + (target.left() + target.width() - drawn.left()) * unitsPerPx;
    // Page y runs down and drawing y up, so the target's top edge gives the upper bound.
    const double wy1 = g.areaMax.y - (target.top() - drawn.top()) * unitsPerPx;
    const double wy0 = g.areaMax.y - (target.top() + target.height() - drawn.top()) * unitsPerPx;
    const double pixels = double(target.width()) * target.height();
    // For 256 million pixels this is sqrt(64 / 256) = 0.5, a picture of half the width and height.
    const double shrink = pixels > kMaxPicturePixels ? std::sqrt(kMaxPicturePixels / pixels) : 1.0;
    CVyViewDrawInfo info;
    info.m_database = page.database;
    info.m_width = std::max(2, static_cast<int>(target.width() * shrink));
    info.m_height = std::max(2, static_cast<int>(target.height() * shrink));
    info.m_background = ODRGB(255, 255, 255);
    // The view is described by its centre and field size, which together cover exactly the
    // target's part of the drawing.
    info.m_target = OdGePoint3d((wx0 + wx1) / 2, (wy0 + wy1) / 2, 0.0);
    info.m_fieldWidth = wx1 - wx0;
    info.m_fieldHeight = wy1 - wy0;
    if (page.settings->printLineweights())
      info.m_drawMode |= CVyViewDrawInfo::kDrawLineweights;
    // A monochrome table prints every colour black.
    if (qs(page.settings->getCurrentStyleSheet())
          .startsWith(QLatin1String("monochrome"), Qt::CaseInsensitive))
      info.m_singleColor = ODRGB(0, 0, 0);
    const OdDbObjectId spaceId = spaceOfLayout(page.database, page.layoutId);
    painter.setClipRect(printable);
    bool drawnByGL = false;
    // The installed drawer is asked only for an unreduced picture. If there is none, or it returns
    // false, the bitmap device draws the view.
    if (shrink == 1.0)
      if (CVyPrintViewDrawer* drawer = CVyPrintViewDrawer::Installed())
        drawnByGL = drawer->DrawView(painter, target, info, spaceId);
    if (!drawnByGL) {
      const QImage picture = CVyGDIBitmapDevice::RenderSpace(info, spaceId);
      // Smoothing matters only when the picture is stretched; at full size its pixels are copied
      // one to one.
      painter.setRenderHint(QPainter::SmoothPixmapTransform, shrink < 1.0);
      painter.drawImage(QRectF(target), picture);
    }
    // Lifted so that the stamp, placed relative to the whole page, is not cut at the printable
    // area.
    painter.setClipping(false);
  }
  if (stamp)
    drawStamp(painter, QRectF(pageRect), pxPerMm, StampText(page, qs(page.settings->getPlotCfgName())));
  painter.restore();
}

// During a sheet set print the sheet set's own switch decides and the preferences are not
// consulted. Outside it, missing preferences mean no stamp.
bool CVyPrintPipeline::StampWanted()
{
  CVySheetGroupInterface* sheets = GetVySheetSetInterface();
  if (sheets && sheets->getInsideSSMPrint())
    return sheets->getSSMPrintStampEnabled();
  CVyPreferencesOutput* output = outputPreferences();
  return output && output->GetPlotStampDisplayPlotStamp();
}

QString CVyPrintPipeline::StampText(const CVyPrintPage& page, const QString& device)
{
  // A configured device's own fields come first, as the export library composes them.
  if (auto* manager = dynamic_cast<CVyPlPlotConfigManagerImp*>(GetPlotConfigManager()))
    if (CVyPlotDevice* known = manager->GetPlotDevice(CVyString(device)))
      if (CVyExportSettings* settings = known->GetExportSettings())
        if (!settings->GetStampFields().isEmpty())
          return CVyPlotterBase::getPrintStamp(settings);
  CVyPreferencesOutput* output = outputPreferences();
  QStringList fields;
  double w = 0.0, h = 0.0;
  if (!page.settings.isNull())
    page.settings->getPlotPaperSize(w, h);
  // Without preferences the drawing name, layout name and date are used; the remaining fields
  // appear only when the preferences ask for them.
  if (!output || output->GetPlotStampDisplayDrawingName())
    fields << page.drawingName;
  if (!output || output->GetPlotStampDisplayLayoutName())
    fields << page.layoutName;
  if (!output || output->GetPlotStampDisplayDate())
    fields << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  if (output && output->GetPlotStampDisplayLoginName())
    fields << qEnvironmentVariable("USER");
  if (output && output->GetPlotStampDisplayPlotDeviceName())
    fields << DeviceOfConfigName(device);
  if (output && output->GetPlotStampDisplayPaperSize())
    fields << QStringLiteral("%1 x %2 mm").arg(w).arg(h);
  if (output && output->GetPlotStampDisplayPlotScale() && !page.settings.isNull()) {
    double n = 1.0, d = 1.0;
    page.settings->getCustomPrintScale(n, d);
    fields << QStringLiteral("%1:%2").arg(n).arg(d);
  }
  if (output && !output->GetPlotStampUserFields().isEmpty())
    fields << output->GetPlotStampUserFields().toQString();
  // Fields without a value would otherwise leave bare separators, as in "a, , b".
  fields.removeAll(QString());
  // A stamp switched on with no field chosen still says what was printed.
  if (fields.isEmpty())
    fields << page.drawingName << page.layoutName;
  // The fallback names may be empty as well. The text can then be empty, and drawStamp draws
  // nothing.
  fields.removeAll(QString());
  return fields.join(QStringLiteral(", "));
}

bool CVyPrintPipeline::Print(const QList<CVyPrintPage>& pages, const QString& device, const QString& file,
                             const QString& title, bool stamp, QString* why)
{
  // Returns false so that each check can report its reason and leave in one statement; the reason
  // is dropped if the caller passed no string.
  auto fail = [&](const QString& reason) {
    if (why)
      *why = reason;
    return false;
  };
  if (pages.isEmpty() || pages.front().settings.isNull())
    return fail(QStringLiteral("nothing to print"));
  if (IsPdfDevice(device)) {
    if (file.isEmpty())
      return fail(QStringLiteral("no file name is given"));
    const QFileInfo target(file);
    if (target.isDir())
      return fail(QStringLiteral("\"%1\" is a folder").arg(file));
    if (!target.absoluteDir().exists())
      return fail(QStringLiteral("the folder \"%1\" does not exist").arg(target.absolutePath()));
    // The PDF is built in memory first, so a failure while drawing leaves an existing file of that
    // name untouched.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
      // The inner block ends the writer's life before the bytes are used. The painter is declared
      // after the writer and so is destroyed before it, also on the early return.
      QPdfWriter pdf(&bytes);
      pdf.setTitle(title);
      pdf.setCreator(QStringLiteral("noru"));
      // The first page's resolution holds for the whole document, and the writer's width and
      // height in pixels follow from it.
      pdf.setResolution(Resolution(*pages.front().settings));
      QPainter painter;
      for (int i = 0; i < pages.size(); ++i) {
        const CVyPrintPage& page = pages[i];
        const CVyPrintGeometry g = CVyPrintGeometry::Of(*page.settings, page.database, page.layoutId);
        // The layout has to be in place before begin() or newPage(), since it applies to the page
        // that is started next.
        pdf.setPageLayout(pageLayoutOf(g.page));
        // begin() opens the first page itself; a newPage() here would put a blank sheet in front.
        if (i == 0) {
          if (!painter.begin(&pdf))
            return fail(QStringLiteral("the PDF cannot be started"));
        } else {
          pdf.newPage();
        }
        // The size is read anew for each page, because pages may differ in format.
        DrawPage(painter, QRect(0, 0, pdf.width(), pdf.height()), page, stamp);
      }
      painter.end();
    }
    QString error;
    if (!VySafeFile::writeFile(target.absoluteFilePath(), bytes.data(), &error))
      return fail(error.isEmpty() ? QStringLiteral("it cannot be written") : error);
    return true;
  }
  const QStringList queues = PrinterQueues();
  if (queues.isEmpty())
    return fail(QStringLiteral("no printer queue is set up on this system, nothing was sent"));
  // The name must match a queue exactly, including case, so a job never goes to a printer other
  // than the one named.
  if (!queues.contains(device))
    return fail(QStringLiteral("the device \"%1\" is not a printer queue of this system").arg(device));
  QPrinter printer(QPrinterInfo::printerInfo(device), QPrinter::HighResolution);
  printer.setDocName(title);
  // Puts the painter's origin at the paper's corner instead of the printer's printable area, which
  // is where the geometry measures from.
  printer.setFullPage(true);
  printer.setResolution(Resolution(*pages.front().settings));
  QPainter painter;
  for (int i = 0; i < pages.size(); ++i) {
    const CVyPrintPage& page = pages[i];
    const CVyPrintGeometry g = CVyPrintGeometry::Of(*page.settings, page.database, page.layoutId);
    // As with the PDF, set before the page is started, so that mixed formats work within one job.
    printer.setPageLayout(pageLayoutOf(g.page));
    if (i == 0) {
      if (!painter.begin(&printer))
        return fail(QStringLiteral("the printer queue \"%1\" refused the job").arg(device));
    } else {
      printer.newPage();
    }
    DrawPage(painter, QRect(0, 0, printer.width(), printer.height()), page, stamp);
  }
  // Ending the painter closes the job, so a refusal at that point is still reported to the caller.
  if (!painter.end())
    return fail(QStringLiteral("the printer queue \"%1\" did not take the job").arg(device));
  return true;
}
