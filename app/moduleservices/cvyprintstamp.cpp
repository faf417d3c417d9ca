// The print stamp: a view of its own, cloned from the sheet's main view, in which a drawable
// lays out the export library's stamp text in one corner of the sheet.
#include "moduleservices/cvyprintstamp.h"

#include <algorithm>
#include <cmath>

#include "DbDatabase.h"
#include "DbLayout.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiContext.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiWorldDraw.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvyplotconfig.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "moduleservices/cvyotherextensionsimpl.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Whether the block grows away from the chosen edge: its lines then go in reverse order.
bool reversed(const CVyPrintStampPlacement& p)
{
  // Locations 0 and 1 are the upper corners, 2 and 3 the lower ones, with the left corner first in
  // each pair. Plain text runs its lines downwards, which would leave the sheet at 2 and 3. Turned
  // text steps to the right and fails at 1 and 3. Upside down, the steps are opposite and so are
  // the corners.
  const int l = p.location;
  if (!p.upsideDown)
    return p.orientation == 0 ? (l == 2 || l == 3) : (l == 1 || l == 3);
  return p.orientation == 0 ? (l == 0 || l == 1) : (l == 0 || l == 2);
}

// Returns the start of the baseline for a line of width w and height h, so that its box touches
// the chosen corner of the rectangle from a (lower left) to b (upper right). With a = (0, 0), b =
// (100, 50), w = 20 and h = 5, location 1 gives (80, 45) for plain text and (100, 30) for turned
// text, which runs upwards from there.
OdGePoint3d basePoint(const CVyPrintStampPlacement& p, const OdGePoint3d& a, const OdGePoint3d& b, double w, double h)
{
  const bool turned = p.orientation != 0;
  switch (p.location) {
  case 0:
    return !p.upsideDown ? (turned ? OdGePoint3d(a.x + h, b.y - w, 0) : OdGePoint3d(a.x, b.y - h, 0))
                         : (turned ? OdGePoint3d(a.x, b.y, 0) : OdGePoint3d(a.x + w, b.y, 0));
  case 1:
    return !p.upsideDown ? (turned ? OdGePoint3d(b.x, b.y - w, 0) : OdGePoint3d(b.x - w, b.y - h, 0))
                         : (turned ? OdGePoint3d(b.x - h, b.y, 0) : OdGePoint3d(b.x, b.y, 0));
  case 2:
    return !p.upsideDown ? (turned ? OdGePoint3d(a.x + h, a.y, 0) : OdGePoint3d(a.x, a.y, 0))
                         : (turned ? OdGePoint3d(a.x, a.y + w, 0) : OdGePoint3d(a.x + w, a.y + h, 0));
  case 3:
    return !p.upsideDown ? (turned ? OdGePoint3d(b.x, a.y, 0) : OdGePoint3d(b.x - w, a.y, 0))
                         : (turned ? OdGePoint3d(b.x - h, a.y + w, 0) : OdGePoint3d(b.x, a.y + h, 0));
  default:
    // An unknown location puts the text at the origin, ignoring the rectangle.
    return OdGePoint3d::kOrigin;
  }
}

// Any missing link in the chain gives null, which the drawable takes as having nothing to draw.
CVyPreferencesOutput* outputPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Output() : nullptr;
}

OdString toOd(const QString& text) { return OdString(text.toStdWString().c_str()); }
} // namespace

// Breaks the text into lines and places each one in the rectangle from a to b. Breaks fall between
// any two characters, not at words. A single line is not checked against the room and may run past
// the rectangle; empty text gives one empty line.
CVyPrintStampLayout CVyPrintStampLayout::Lay(const QString& text, const OdGePoint3d& a, const OdGePoint3d& b,
                                             const CVyPrintStampPlacement& placement,
                                             const std::function<void(const QString&, double&, double&)>& measure)
{
  CVyPrintStampLayout layout;
  std::vector<QString> lines;
  if (placement.singleLine) {
    lines.push_back(text);
  } else {
    // Turned text runs along the vertical side, so the height limits its lines.
    const double room = placement.orientation != 0 ? b.y - a.y : b.x - a.x;
    QString current;
    for (const QChar ch : text) {
      double w = 0.0, h = 0.0;
      // Measures the whole line with the new character rather than adding up single widths. With a
      // room of 10 and characters 3 wide, ABCDE breaks into ABC (9) and DE, because ABCD would
      // need 12.
      measure(current + ch, w, h);
      if (w > room) {
        if (current.isEmpty())
          return layout; // not even one character fits
        lines.push_back(current);
        current = QString(ch);
      } else {
        current += ch;
      }
    }
    lines.push_back(current);
  }
  // Quarter turns counterclockwise: 0 for plain, 2 for upside down, 1 for turned and -1 for turned
  // upside down.
  const int k = placement.orientation == 0 ? (placement.upsideDown ? 2 : 0) : (placement.upsideDown ? -1 : 1);
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(k * 90.0 * kPi / 180.0, OdGeVector3d::kZAxis);
  layout.direction = (turn * OdGeVector3d::kXAxis).normal();
  // The direction from one line to the next, turned along with the text.
  OdGeVector3d step = (turn * -OdGeVector3d::kYAxis).normal();
  // Order and step are flipped together. Of two lines ABC and DE at location 2, DE then sits on
  // the lower edge and ABC one line above it, so the text still reads from the top. Flipping only
  // one of them would reverse the reading order or leave the sheet.
  if (reversed(placement)) {
    std::reverse(lines.begin(), lines.end());
    step = -step;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double w = 0.0, h = 0.0;
    measure(lines[i], w, h);
    CVyPrintStampLine line;
    line.text = lines[i];
    // Every line uses its own width, so at the right-hand corners lines of unequal length end
    // flush with the edge.
    line.position = basePoint(placement, a, b, w, h) + step * (double(i) * h);
    layout.lines.push_back(line);
  }
  return layout;
}

PrintStampDrawable::~PrintStampDrawable()
{
  m_view = nullptr;
  // The graphics cache node keeps a link back to its drawable; without this it would point to a
  // destroyed object.
  if (OdGsCache* node = gsNode())
    node->setDrawableNull();
}

OdUInt32 PrintStampDrawable::subSetAttributes(OdGiDrawableTraits*) const { return kDrawableIsAnEntity; }

// Works out the sheet in world coordinates, converts offsets and font size to that scale and draws
// the lines. It returns true on every path, which tells the library that no separate drawing per
// viewport is needed, even if nothing was drawn.
bool PrintStampDrawable::subWorldDraw(OdGiWorldDraw* draw) const
{
  // Each link is asked for only if the one before it exists, so a missing device or profile simply
  // means no stamp.
  auto* manager = dynamic_cast<CVyPlPlotConfigManagerImp*>(GetPlotConfigManager());
  CVyPlPlotConfig* config = manager ? manager->GetCurrentPlotConfig() : nullptr;
  CVyPlotDevice* device = config ? manager->GetPlotDevice(config->GetDeviceName()) : nullptr;
  CVyExportSettings* settings = device ? device->GetExportSettings() : nullptr;
  CVyPreferencesOutput* output = settings ? outputPreferences() : nullptr;
  if (!output || !draw || !m_view)
    return true;
  CVySheetGroupInterface* sheets = GetVySheetSetInterface();
  // While a sheet group is being printed, its own switch overrides the user's preference.
  const bool on = sheets && sheets->getInsideSSMPrint() ? sheets->getSSMPrintStampEnabled()
                                                        : output->GetPlotStampDisplayPlotStamp();
  if (!on || !CVyPlotstampSettings::isPrintStampPossible(config))
    return true;

  // The sheet in world coordinates: the view's pixel rectangle through the device matrix.
  OdGePoint2d lowerLeft, upperRight;
  m_view->getViewport(lowerLeft, upperRight);
  OdGsDevice* gs = m_view->device();
  const double dw = gs ? gs->width() : 0.0, dh = gs ? gs->height() : 0.0;
  const OdGeMatrix3d toWorld = m_view->worldToDeviceMatrix().inverse();
  // Viewport corners are fractions of the device with y pointing up, whereas device pixels count y
  // downwards, hence the 1 - y. On a device 800 pixels high, a lower edge at 0 lies at pixel row
  // 800.
  const OdGePoint3d c0 = toWorld * OdGePoint3d(lowerLeft.x * dw, (1.0 - lowerLeft.y) * dh, 0.0);
  const OdGePoint3d c1 = toWorld * OdGePoint3d(upperRight.x * dw, (1.0 - upperRight.y) * dh, 0.0);
  // The inverse matrix may swap the corners, so they are sorted again; the layout needs a below
  // and to the left of b.
  const OdGePoint3d p0(std::min(c0.x, c1.x), std::min(c0.y, c1.y), 0.0);
  const OdGePoint3d p1(std::max(c0.x, c1.x), std::max(c0.y, c1.y), 0.0);

  const CVyExportSettings::Paper paper = settings->GetPaper(CVyExportSettings::kPixels);
  // Written as a negation so that NaN is refused too; both values are divisors below.
  if (!(paper.size.width() > 0.0) || !(paper.size.height() > 0.0))
    return true;
  // World units per paper pixel. A sheet 420 units wide on 4200 pixels gives 0.1, so an offset of
  // 30 pixels becomes 3 units.
  const double sx = (p1.x - p0.x) / paper.size.width(), sy = (p1.y - p0.y) / paper.size.height();
  const QString text = CVyPlotterBase::getPrintStamp(settings);
  const CVyExportSettings::DPI dpi = settings->GetDPI();
  const bool pixels = output->GetPlotStampUnits() == CVyExportSettings::kPixels;
  const double ox = pixels ? output->GetPlotStampPixelOffsetX()
                           : CVyExportSettings::ConvertUnits(output->GetPlotStampOffsetX(),
                                                             CVyExportSettings::kMillimeters,
                                                             CVyExportSettings::kPixels, dpi.x);
  const double oy = pixels ? output->GetPlotStampPixelOffsetY()
                           : CVyExportSettings::ConvertUnits(output->GetPlotStampOffsetY(),
                                                             CVyExportSettings::kMillimeters,
                                                             CVyExportSettings::kPixels, dpi.y);
  // The font size is a height, so it is converted with the vertical resolution and later scaled
  // with sy.
  const double size = pixels ? output->GetPlotStampPixelFontSize()
                             : CVyExportSettings::ConvertUnits(output->GetPlotStampFontSize(),
                                                               CVyExportSettings::kMillimeters,
                                                               CVyExportSettings::kPixels, dpi.y);
  OdGiTextStyle style;
  style.setFont(output->GetPlotStampFontName().toOdString(), false, false, 0, 0);
  style.setTextSize(sy * size);
  OdGiContext* context = draw->context();
  // Loads the font for the style and has to follow setFont and come before any measuring.
  if (context)
    style.loadStyleRec(context->database());

  // The offset is taken off all four sides, so it holds for whichever corner is chosen: a sheet
  // from 0 to 420 with offset 3 leaves 3 to 417. It also narrows the room for line breaks.
  const OdGePoint3d a = p0 + OdGeVector3d(ox * sx, oy * sy, 0.0);
  const OdGePoint3d b = p1 - OdGeVector3d(ox * sx, oy * sy, 0.0);
  CVyPrintStampPlacement placement;
  placement.location = output->GetPlotStampLocation();
  placement.orientation = output->GetPlotStampOrientation();
  placement.upsideDown = output->GetPlotStampUpsideDown();
  placement.singleLine = output->GetPlotStampOnSingleLine();
  // Must use the same style as the drawing below, or the breaks and the flush edges would not fit
  // the text shown. It captures local variables by reference, which is fine because Lay calls it
  // only before returning.
  auto measure = [&](const QString& line, double& w, double& h) {
    OdGePoint3d lo, hi;
    const OdString odLine = toOd(line);
    if (context)
      context->textExtentsBox(style, odLine.c_str(), odLine.getLength(), 0x10000000u, lo, hi, nullptr);
    else
      odgiTextExtents(style, odLine.c_str(), odLine.getLength(), lo, hi, nullptr);
    w = hi.x - lo.x;
    h = hi.y - lo.y;
  };
  const CVyPrintStampLayout layout = CVyPrintStampLayout::Lay(text, a, b, placement, measure);
  for (const CVyPrintStampLine& line : layout.lines) {
    const OdString odLine = toOd(line.text);
    // The length -1 means a zero-terminated string, and the flag after it draws the text raw, so
    // that percent codes in it are not interpreted.
    draw->geometry().text(line.position, OdGeVector3d::kZAxis, layout.direction, odLine.c_str(), -1, true, &style);
  }
  return true;
}

// ---- The stamp's view.
void CVyDbRootExtensionImpl::vyPrintStamp(OdGsDevice* device)
{
  // Without a context that belongs to a drawing database there is no layout to take the sheet
  // from, and no stamp is made.
  OdGiContext* context = device ? device->userGiContext() : nullptr;
  OdDbDatabase* db = context ? context->database() : nullptr;
  if (!db)
    return;
  OdDbLayoutPtr layout = OdDbLayout::cast(db->currentLayoutId().openObject());
  if (layout.isNull())
    return;
  OdGsView* source = nullptr;
  OdGePoint3d position, target;
  OdGeVector3d up;
  double fieldWidth = 0.0, fieldHeight = 0.0;
  // In model space the stamp gets a plain view of its own, looking straight down at the origin
  // with the paper as its field. The camera of the model view therefore has no influence on it.
  if (layout->modelType()) {
    source = device->numViews() > 0 ? device->viewAt(0) : nullptr;
    if (!source)
      return;
    position = OdGePoint3d::kOrigin + OdGeVector3d::kZAxis;
    target = OdGePoint3d::kOrigin;
    up = OdGeVector3d::kYAxis;
    layout->getPlotPaperSize(fieldWidth, fieldHeight);
    // A layout without a paper size: the sheet is what the main view shows.
    if (!(fieldWidth > 0.0) || !(fieldHeight > 0.0)) {
      fieldWidth = source->fieldWidth();
      fieldHeight = source->fieldHeight();
    }
  } else {
    // In a paper layout the sheet is shown by the view of the overall viewport, found by its
    // object id. The null check matters, since a view without an id would otherwise match a layout
    // without one.
    const OdDbObjectId overall = layout->overallVportId();
    for (int i = 0; i < device->numViews() && !source; ++i)
      if (OdGsView* view = device->viewAt(i))
        if (!overall.isNull() && view->viewportObjectId() == overall)
          source = view;
    if (!source)
      return;
    fieldWidth = source->fieldWidth();
    fieldHeight = source->fieldHeight();
    position = source->position();
    target = source->target();
    up = source->upVector();
  }
  // A clone of the view's parameters, none of its drawables.
  OdGsViewPtr stamp = device->createView();
  if (stamp.isNull())
    return;
  OdGePoint2d lowerLeft, upperRight;
  source->getViewport(lowerLeft, upperRight);
  // Takes the same rectangle on the device as the main view, so the stamp's corners are those of
  // the sheet.
  stamp->setViewport(lowerLeft, upperRight);
  stamp->setViewportObjectId(source->viewportObjectId());
  stamp->setView(source->position(), source->target(), source->upVector(), source->fieldWidth(),
                 source->fieldHeight());
  // Sets the camera once more, which makes a difference in model space, where it replaces the one
  // copied from the main view.
  vyPrintStamp(position, target, up, fieldWidth, fieldHeight, stamp);
  // The view is added last, when its camera and drawable are complete, and so comes after the
  // existing views. With m_skipAddingView set, the device never receives it.
  if (!m_skipAddingView)
    device->addView(stamp.get());
}

// Aims the given view and puts a new stamp drawable into it; a null view is ignored.
void CVyDbRootExtensionImpl::vyPrintStamp(const OdGePoint3d& position, const OdGePoint3d& target,
                                          const OdGeVector3d& upVector, double fieldWidth, double fieldHeight,
                                          OdSmartPtr<OdGsView> view)
{
  if (view.isNull())
    return;
  view->setView(position, target, upVector, fieldWidth, fieldHeight);
  OdSmartPtr<PrintStampDrawable> drawable = OdRxObjectImpl<PrintStampDrawable>::createObject();
  // The drawable reads the sheet rectangle from this view and draws nothing without it, so it is
  // set before the drawable is added.
  drawable->setView(view.get());
  view->add(drawable.get(), nullptr);
}
