// Page setups and the validator of the devices and papers this SDK knows.
#include "DbPlotSettings.h"

#include <cmath>

#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "OdError.h"
#include "RxInit.h"
#include "StaticRxObject.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "PLOTSETTINGS",
                        "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbPlotSettings, 2);
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdDbPlotSettingsValidator, 1);

namespace
{
// One row is one paper of one device. A zero width marks the user paper, which has no size of its
// own, so code that compares or copies sizes tests the width first.
struct Media
{
  const wchar_t* device;
  const wchar_t* name;
  // For the PNG device these are the pixel counts given in the names, such as 640 by 480.
  double width, height; // mm
  double margin;        // mm on every side
};
// The order of rows counts: a device set without a paper name gets its first row, which for the
// PDF device is ISO A4.
const Media kMedia[] = {
  {L"None", L"none_user_media", 0.0, 0.0, 0.0},
  {L"DWG To PDF.pc3", L"ISO_A4_(210.00_x_297.00_MM)", 210.0, 297.0, 5.0},
  {L"DWG To PDF.pc3", L"ISO_A3_(297.00_x_420.00_MM)", 297.0, 420.0, 5.0},
  {L"DWG To PDF.pc3", L"ISO_A1_(594.00_x_841.00_MM)", 594.0, 841.0, 5.0},
  {L"DWG To PDF.pc3", L"ANSI_A_(8.50_x_11.00_Inches)", 215.9, 279.4, 6.35},
  {L"DWG To PDF.pc3", L"ANSI_B_(11.00_x_17.00_Inches)", 279.4, 431.8, 6.35},
  {L"PublishToWeb PNG.pc3", L"VGA_(640.00_x_480.00_Pixels)", 640.0, 480.0, 0.0},
  {L"PublishToWeb PNG.pc3", L"Sun_Hi-Res_(1600.00_x_1280.00_Pixels)", 1600.0, 1280.0, 0.0},
};
// Each name here needs at least one row in kMedia, or plotDeviceList would offer a device that
// setPlotCfgName refuses.
const wchar_t* const kDevices[] = {L"None", L"DWG To PDF.pc3", L"PublishToWeb PNG.pc3"};

// The device is compared without regard to case, the paper name exactly. An unknown pair gives
// null.
const Media* media(const OdString& device, const OdString& name)
{
  for (const Media& m : kMedia)
    if (device.iCompare(m.device) == 0 && name == m.name)
      return &m;
  return nullptr;
}
// Serves both as the test for a known device and as the source of its default paper and its
// spelling in the table.
const Media* firstMedia(const OdString& device)
{
  for (const Media& m : kMedia)
    if (device.iCompare(m.device) == 0)
      return &m;
  return nullptr;
}
// NaN fails the first comparison and infinity the second test, so a value that passes can be used
// as a divisor.
bool positive(double v) { return v > 0.0 && std::isfinite(v); }
// This bit has no field of its own; it lives in m_otherFlags, where the DXF reader leaves it.
constexpr OdInt16 kPlotFlagLineweights = 128;
// A window or offset beyond this is not a drawing's: it is refused as a damaged value.
constexpr double kMaxCoordinate = 1e12;
bool coordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
// One list for the whole process, built at first use. It belongs to no page setup, so replacing it
// changes what every validator call accepts from then on.
OdArray<OdString>& printerQueues()
{
  static OdArray<OdString> queues;
  return queues;
}
// Case counts here, unlike for the devices of the table.
bool isPrinterQueue(const OdString& device)
{
  for (const OdString& q : printerQueues())
    if (q == device)
      return true;
  return false;
}
// The length test is strict, so a bare ending does not pass: "a.CTB" ends with ".ctb", but ".ctb"
// alone is refused.
bool endsWithNoCase(const OdString& s, const wchar_t* tail)
{
  const OdString t(tail);
  return s.getLength() > t.getLength() && s.right(t.getLength()).iCompare(t) == 0;
}
} // namespace

OdDbPlotSettings::OdDbPlotSettings() = default;

OdString OdDbPlotSettings::getPlotSettingsName() const
{
  assertReadEnabled();
  return m_name;
}
void OdDbPlotSettings::setPlotSettingsName(const OdString& name)
{
  assertWriteEnabled();
  m_name = name;
}
OdString OdDbPlotSettings::getPlotCfgName() const
{
  assertReadEnabled();
  return m_device;
}
OdString OdDbPlotSettings::getCanonicalMediaName() const
{
  assertReadEnabled();
  return m_media;
}
void OdDbPlotSettings::getPlotPaperSize(double& width, double& height) const
{
  assertReadEnabled();
  width = m_paperWidth;
  height = m_paperHeight;
}
// The array runs left, bottom, right, top, the same order as DXF groups 40 to 43.
void OdDbPlotSettings::getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const
{
  assertReadEnabled();
  left = m_margins[0];
  bottom = m_margins[1];
  right = m_margins[2];
  top = m_margins[3];
}
OdDbPlotSettings::PlotPaperUnits OdDbPlotSettings::plotPaperUnits() const
{
  assertReadEnabled();
  return m_units;
}
OdDbPlotSettings::PlotRotation OdDbPlotSettings::plotRotation() const
{
  assertReadEnabled();
  return m_rotation;
}
OdDbPlotSettings::PlotType OdDbPlotSettings::plotType() const
{
  assertReadEnabled();
  return m_type;
}
OdString OdDbPlotSettings::getPlotViewName() const
{
  assertReadEnabled();
  return m_view;
}
OdString OdDbPlotSettings::getCurrentStyleSheet() const
{
  assertReadEnabled();
  return m_styleSheet;
}
bool OdDbPlotSettings::plotCentered() const
{
  assertReadEnabled();
  return m_centered;
}
bool OdDbPlotSettings::useStandardScale() const
{
  assertReadEnabled();
  return m_standardScale;
}
// These are the stored custom values, even while a standard scale is in force; plotScaleFactor
// gives the scale that applies.
void OdDbPlotSettings::getCustomPrintScale(double& numerator, double& denominator) const
{
  assertReadEnabled();
  numerator = m_numerator;
  denominator = m_denominator;
}
OdDbPlotSettings::ShadePlotType OdDbPlotSettings::shadePlot() const
{
  assertReadEnabled();
  return m_shade;
}
void OdDbPlotSettings::setShadePlot(ShadePlotType type)
{
  // The range is tested before the object is touched, so a refused value leaves the setting as it
  // was.
  if (type < kAsDisplayed || type > kRendered)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_shade = type;
}
bool OdDbPlotSettings::plotPlotStyles() const
{
  assertReadEnabled();
  return m_plotStyles;
}
void OdDbPlotSettings::setPlotPlotStyles(bool plot)
{
  assertWriteEnabled();
  m_plotStyles = plot;
}
bool OdDbPlotSettings::modelType() const
{
  assertReadEnabled();
  return m_model;
}
void OdDbPlotSettings::setModelType(bool model)
{
  assertWriteEnabled();
  m_model = model;
}

void OdDbPlotSettings::getPlotOrigin(double& x, double& y) const
{
  assertReadEnabled();
  x = m_origin[0];
  y = m_origin[1];
}
void OdDbPlotSettings::getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const
{
  assertReadEnabled();
  xmin = m_window[0];
  ymin = m_window[1];
  xmax = m_window[2];
  ymax = m_window[3];
}
int OdDbPlotSettings::stdScaleType() const
{
  assertReadEnabled();
  return m_stdScaleType;
}
// Gives paper units per drawing unit. A custom scale is the quotient of its pair, so 1 to 50 gives
// 0.02; a standard one is looked up by its type, so type 25 gives the same 0.02. Type 0 yields
// 0.0, which a caller must not divide by.
double OdDbPlotSettings::plotScaleFactor() const
{
  assertReadEnabled();
  if (!m_standardScale)
    return m_numerator / m_denominator;
  // Paper per drawing unit of the standard scales: imperial ones as inches to feet, then metric.
  static const double kStandard[] = {
    0.0,      1.0 / 1536, 1.0 / 768, 1.0 / 384, 1.0 / 192, 1.0 / 128, 1.0 / 96, 1.0 / 64, 1.0 / 48,
    1.0 / 32, 1.0 / 24,   1.0 / 16,  1.0 / 12,  1.0 / 4,   1.0 / 2,   1.0,      1.0,      1.0 / 2,
    1.0 / 4,  1.0 / 8,    1.0 / 10,  1.0 / 16,  1.0 / 20,  1.0 / 30,  1.0 / 40, 1.0 / 50, 1.0 / 100,
    2.0,      4.0,        8.0,       10.0,      100.0,     1000.0};
  // The DWG reader stores the type unchecked, so the index is bounded here. Entry 16 is 1.0, and
  // the DXF reader falls back to the same type.
  const int type = m_stdScaleType >= 0 && m_stdScaleType <= 32 ? m_stdScaleType : 16;
  return kStandard[type];
}
bool OdDbPlotSettings::printLineweights() const
{
  assertReadEnabled();
  return (m_otherFlags & kPlotFlagLineweights) != 0;
}
void OdDbPlotSettings::setPrintLineweights(bool print)
{
  assertWriteEnabled();
  // The bit operations work on int, hence the cast back. The other bits of m_otherFlags stay as
  // they are.
  m_otherFlags = static_cast<OdInt16>(print ? (m_otherFlags | kPlotFlagLineweights)
                                            : (m_otherFlags & ~kPlotFlagLineweights));
}
OdInt16 OdDbPlotSettings::shadePlotResLevel() const
{
  assertReadEnabled();
  return m_resLevel;
}
OdInt16 OdDbPlotSettings::shadePlotCustomDPI() const
{
  assertReadEnabled();
  return m_customDpi;
}
void OdDbPlotSettings::setShadePlotResLevel(OdInt16 level)
{
  // The DXF reader uses the same limits, but puts 2 in place of a bad level where this setter
  // throws.
  if (level < 0 || level > 5)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_resLevel = level;
}
void OdDbPlotSettings::setShadePlotCustomDPI(OdInt16 dpi)
{
  // Both limits are allowed. The DXF reader shares them and takes 300 for a value outside.
  if (dpi < 100 || dpi > 2400)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_customDpi = dpi;
}

// Sizes are stored in millimetres and converted only for inch units. ANSI A is 215.9 by 279.4 with
// margins of 6.35, which leaves 203.2 by 266.7, or 8 by 10.5 inches. Pixel sizes come out
// unconverted.
void OdDbPlotSettings::getPrintableSize(double& width, double& height) const
{
  assertReadEnabled();
  // Margins wider than the paper give zero, not a negative size.
  width = std::max(0.0, m_paperWidth - m_margins[0] - m_margins[2]);
  height = std::max(0.0, m_paperHeight - m_margins[1] - m_margins[3]);
  if (m_units == kInches) {
    width /= 25.4;
    height /= 25.4;
  }
  // The margins belong to the unturned sheet, so they are taken off before the swap. A4 with 5 mm
  // margins is 200 by 287, and 287 by 200 after a quarter turn.
  if (m_rotation == k90degrees || m_rotation == k270degrees)
    std::swap(width, height);
}

void OdDbPlotSettings::copyFrom(const OdRxObject* pSource)
{
  // The cast gives null for a null source too, so that case throws the same error as a wrong
  // class.
  const OdDbPlotSettings* src = dynamic_cast<const OdDbPlotSettings*>(pSource);
  if (!src)
    throw OdError(eNotThatKindOfClass);
  assertWriteEnabled();
  copyPlotFields(*src);
}

// Copies field by field, so a new member has to be added here as well as to the DWG and DXF
// readers and writers, or copies will lose it.
void OdDbPlotSettings::copyPlotFields(const OdDbPlotSettings& source)
{
  const OdDbPlotSettings* src = &source;
  m_name = src->m_name;
  m_device = src->m_device;
  m_media = src->m_media;
  m_view = src->m_view;
  m_styleSheet = src->m_styleSheet;
  m_paperWidth = src->m_paperWidth;
  m_paperHeight = src->m_paperHeight;
  for (int i = 0; i < 4; ++i)
    m_margins[i] = src->m_margins[i];
  m_units = src->m_units;
  m_rotation = src->m_rotation;
  m_type = src->m_type;
  for (int i = 0; i < 2; ++i)
    m_origin[i] = src->m_origin[i];
  for (int i = 0; i < 4; ++i)
    m_window[i] = src->m_window[i];
  m_stdScaleType = src->m_stdScaleType;
  m_resLevel = src->m_resLevel;
  m_customDpi = src->m_customDpi;
  m_centered = src->m_centered;
  m_standardScale = src->m_standardScale;
  m_numerator = src->m_numerator;
  m_denominator = src->m_denominator;
  m_shade = src->m_shade;
  m_plotStyles = src->m_plotStyles;
  m_model = src->m_model;
  m_otherFlags = src->m_otherFlags;
  // Both objects may refer to the same kept groups afterwards. The DXF reader builds a new set and
  // swaps the pointer, so reading into one does not alter the other.
  m_kept = src->m_kept;
}

OdResult OdDbPlotSettings::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  dwgInPlotFields(pFiler);
  return eOk;
}

// Reads the plot fields without those of OdDbObject. The values carry no tags, so their order and
// types must match dwgOutPlotFields exactly; one field put in on one side only would shift
// everything after it.
void OdDbPlotSettings::dwgInPlotFields(OdDbDwgFiler* pFiler)
{
  m_name = pFiler->rdString();
  m_device = pFiler->rdString();
  m_media = pFiler->rdString();
  m_view = pFiler->rdString();
  m_styleSheet = pFiler->rdString();
  m_paperWidth = pFiler->rdDouble();
  m_paperHeight = pFiler->rdDouble();
  for (double& m : m_margins)
    m = pFiler->rdDouble();
  // A damaged record may hold any value: one outside its list reads as the DXF reader takes it.
  const int units = pFiler->rdInt16();
  m_units = units >= kInches && units <= kPixels ? static_cast<PlotPaperUnits>(units) : kInches;
  const int rotation = pFiler->rdInt16();
  m_rotation = rotation >= k0degrees && rotation <= k270degrees ? static_cast<PlotRotation>(rotation) : k0degrees;
  const int type = pFiler->rdInt16();
  m_type = type >= kDisplay && type <= kLayout ? static_cast<PlotType>(type) : kLayout;
  m_centered = pFiler->rdBool();
  m_standardScale = pFiler->rdBool();
  m_numerator = pFiler->rdDouble();
  m_denominator = pFiler->rdDouble();
  const int shade = pFiler->rdInt16();
  m_shade = shade >= kAsDisplayed && shade <= kRendered ? static_cast<ShadePlotType>(shade) : kAsDisplayed;
  m_plotStyles = pFiler->rdBool();
  m_model = pFiler->rdBool();
  m_otherFlags = pFiler->rdInt16();
  for (double& v : m_origin)
    v = pFiler->rdDouble();
  for (double& v : m_window)
    v = pFiler->rdDouble();
  m_stdScaleType = pFiler->rdInt16();
  m_resLevel = pFiler->rdInt16();
  m_customDpi = pFiler->rdInt16();
}

void OdDbPlotSettings::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  dwgOutPlotFields(pFiler);
}

// The counterpart of dwgInPlotFields, in the same order. The groups kept from a DXF file are not
// part of this stream.
void OdDbPlotSettings::dwgOutPlotFields(OdDbDwgFiler* pFiler) const
{
  pFiler->wrString(m_name);
  pFiler->wrString(m_device);
  pFiler->wrString(m_media);
  pFiler->wrString(m_view);
  pFiler->wrString(m_styleSheet);
  pFiler->wrDouble(m_paperWidth);
  pFiler->wrDouble(m_paperHeight);
  for (double m : m_margins)
    pFiler->wrDouble(m);
  pFiler->wrInt16(static_cast<OdInt16>(m_units));
  pFiler->wrInt16(static_cast<OdInt16>(m_rotation));
  pFiler->wrInt16(static_cast<OdInt16>(m_type));
  pFiler->wrBool(m_centered);
  pFiler->wrBool(m_standardScale);
  pFiler->wrDouble(m_numerator);
  pFiler->wrDouble(m_denominator);
  pFiler->wrInt16(static_cast<OdInt16>(m_shade));
  pFiler->wrBool(m_plotStyles);
  pFiler->wrBool(m_model);
  pFiler->wrInt16(m_otherFlags);
  for (double v : m_origin)
    pFiler->wrDouble(v);
  for (double v : m_window)
    pFiler->wrDouble(v);
  pFiler->wrInt16(m_stdScaleType);
  pFiler->wrInt16(m_resLevel);
  pFiler->wrInt16(m_customDpi);
}

namespace
{
// These four bits of group 70 have bool members of their own. The reader splits them off and the
// writer merges them back; the remaining bits travel in m_otherFlags.
constexpr OdInt16 kFlagCentered = 4;
constexpr OdInt16 kFlagPlotStyles = 32;
constexpr OdInt16 kFlagStandardScale = 16;
constexpr OdInt16 kFlagModel = 1024;
} // namespace

OdResult OdDbPlotSettings::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // With no marker to stop at, the reader takes all groups up to the extended data or the end.
  dxfInPlotFields(pFiler, nullptr);
  return eOk;
}

// Reads tagged groups in whatever order they come. A caller whose record continues with another
// subclass passes that marker as stopAt, so that the groups behind it are left unread. Values out
// of range are replaced, not reported.
void OdDbPlotSettings::dxfInPlotFields(OdDbDxfFiler* pFiler, const wchar_t* stopAt)
{
  pFiler->atSubclassData(L"AcDbPlotSettings");
  // Without a group 70, plot styles are on while centring, standard scale and model type are off.
  OdInt16 flags = kFlagPlotStyles;
  auto kept = std::make_shared<oddbdxf::KeptGroups>();
  while (!pFiler->atEOF() && !pFiler->atExtendedData() && !(stopAt && pFiler->atSubclassData(stopAt))) {
    const int code = pFiler->nextItem();
    // Subclass markers are passed over, or they would end up among the kept groups.
    if (code == 100)
      continue;
    switch (code) {
    case 1:
      m_name = pFiler->rdString();
      break;
    case 2:
      m_device = pFiler->rdString();
      break;
    case 4:
      m_media = pFiler->rdString();
      break;
    case 6:
      m_view = pFiler->rdString();
      break;
    case 7:
      m_styleSheet = pFiler->rdString();
      break;
    case 40:
    case 41:
    case 42:
    case 43: {
      const double v = pFiler->rdDouble();
      // Code 41 lands in index 1, the bottom margin. A negative or non-finite value becomes 0.
      m_margins[code - 40] = v >= 0.0 && std::isfinite(v) ? v : 0.0;
      break;
    }
    case 44:
    case 45: {
      const double v = pFiler->rdDouble();
      (code == 44 ? m_paperWidth : m_paperHeight) = v >= 0.0 && std::isfinite(v) ? v : 0.0;
      break;
    }
    case 46:
    case 47: {
      const double v = pFiler->rdDouble();
      m_origin[code - 46] = coordinate(v) ? v : 0.0;
      break;
    }
    case 48:
    case 49:
    case 140:
    case 141: {
      const double v = pFiler->rdDouble();
      // The window's codes are not in one run: 48 and 49 map to indexes 0 and 1, 140 and 141 to 2
      // and 3.
      m_window[code < 100 ? code - 48 : code - 138] = coordinate(v) ? v : 0.0;
      break;
    }
    case 75: {
      const int t = pFiler->rdInt16();
      // Type 16 stands for the factor 1.0 in plotScaleFactor, so a damaged type plots at full
      // size.
      m_stdScaleType = static_cast<OdInt16>(t >= 0 && t <= 32 ? t : 16);
      break;
    }
    case 77: {
      const int l = pFiler->rdInt16();
      m_resLevel = static_cast<OdInt16>(l >= 0 && l <= 5 ? l : 2);
      break;
    }
    case 78: {
      const int d = pFiler->rdInt16();
      m_customDpi = static_cast<OdInt16>(d >= 100 && d <= 2400 ? d : 300);
      break;
    }
    case 142:
    case 143: {
      const double v = pFiler->rdDouble();
      // A bad value is dropped and the former one stays, since a zero denominator would spoil the
      // quotient in plotScaleFactor and in group 147.
      if (positive(v))
        (code == 142 ? m_numerator : m_denominator) = v;
      break;
    }
    case 70:
      // Only noted here and taken apart after the loop, so that the default applies when the group
      // is absent.
      flags = pFiler->rdInt16();
      break;
    case 72: {
      const int u = pFiler->rdInt16();
      m_units = u >= kInches && u <= kPixels ? static_cast<PlotPaperUnits>(u) : kInches;
      break;
    }
    case 73: {
      const int r = pFiler->rdInt16();
      m_rotation = r >= k0degrees && r <= k270degrees ? static_cast<PlotRotation>(r) : k0degrees;
      break;
    }
    case 74: {
      const int t = pFiler->rdInt16();
      m_type = t >= kDisplay && t <= kLayout ? static_cast<PlotType>(t) : kLayout;
      break;
    }
    case 76: {
      const int s = pFiler->rdInt16();
      m_shade = s >= kAsDisplayed && s <= kRendered ? static_cast<ShadePlotType>(s) : kAsDisplayed;
      break;
    }
    default:
      // Groups without a case are kept and written back by dxfOutPlotFields, so that they survive
      // a read and a write.
      kept->keep(pFiler, code);
      break;
    }
  }
  // A null pointer means that nothing was kept, and the writer tests for it. Groups from an
  // earlier read are dropped here.
  m_kept = kept->empty() ? nullptr : kept;
  m_centered = (flags & kFlagCentered) != 0;
  m_plotStyles = (flags & kFlagPlotStyles) != 0;
  m_standardScale = (flags & kFlagStandardScale) != 0;
  m_model = (flags & kFlagModel) != 0;
  // Flags of 688 are 512 + 128 + 32 + 16: the 32 turns plot styles on, the 16 the standard scale,
  // and 640 remains. The lineweight bit, 128, is thus still there for printLineweights.
  m_otherFlags =
    static_cast<OdInt16>(flags & ~(kFlagCentered | kFlagPlotStyles | kFlagStandardScale | kFlagModel));
}

void OdDbPlotSettings::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  dxfOutPlotFields(pFiler);
}

void OdDbPlotSettings::dxfOutPlotFields(OdDbDxfFiler* pFiler) const
{
  pFiler->wrSubclassMarker(L"AcDbPlotSettings");
  // Groups written with a value of their own unless a file gave one.
  auto written = [&](int code, auto writeDefault) {
    if (m_kept)
      m_kept->writeOr(pFiler, code, writeDefault);
    else
      writeDefault();
  };
  pFiler->wrString(1, m_name);
  pFiler->wrString(2, m_device);
  pFiler->wrString(4, m_media);
  pFiler->wrString(6, m_view);
  for (int i = 0; i < 4; ++i)
    pFiler->wrDouble(40 + i, m_margins[i]);
  pFiler->wrDouble(44, m_paperWidth);
  pFiler->wrDouble(45, m_paperHeight);
  pFiler->wrDouble(46, m_origin[0]);
  pFiler->wrDouble(47, m_origin[1]);
  pFiler->wrDouble(48, m_window[0]);
  pFiler->wrDouble(49, m_window[1]);
  pFiler->wrDouble(140, m_window[2]);
  pFiler->wrDouble(141, m_window[3]);
  pFiler->wrDouble(142, m_numerator);
  pFiler->wrDouble(143, m_denominator);
  // The bits can simply be added, because the DXF reader has removed these four from m_otherFlags.
  // If they were left in, a bool switched off since would come back on.
  OdInt16 flags = m_otherFlags;
  flags |= m_centered ? kFlagCentered : 0;
  flags |= m_plotStyles ? kFlagPlotStyles : 0;
  flags |= m_standardScale ? kFlagStandardScale : 0;
  flags |= m_model ? kFlagModel : 0;
  pFiler->wrInt16(70, flags);
  pFiler->wrInt16(72, static_cast<OdInt16>(m_units));
  pFiler->wrInt16(73, static_cast<OdInt16>(m_rotation));
  pFiler->wrInt16(74, static_cast<OdInt16>(m_type));
  pFiler->wrString(7, m_styleSheet);
  pFiler->wrInt16(75, m_stdScaleType);
  // A derived value, always from the custom pair, even under a standard scale. The reader has no
  // case for it, so a 147 from a file is only kept, and left out below.
  pFiler->wrDouble(147, m_numerator / m_denominator);
  pFiler->wrInt16(76, static_cast<OdInt16>(m_shade));
  pFiler->wrInt16(77, m_resLevel);
  pFiler->wrInt16(78, m_customDpi);
  written(148, [&] { pFiler->wrDouble(148, 0.0); });
  written(149, [&] { pFiler->wrDouble(149, 0.0); });
  // The codes listed are already written above and must not come out twice. Whoever writes another
  // group above that the reader does not handle has to add its code here.
  if (m_kept)
    m_kept->write(pFiler, 0, {46, 47, 48, 49, 140, 141, 75, 77, 78, 147, 148, 149});
}

// ---------------------------------------------------------------------------------------------
OdDbPlotSettingsValidator* OdDbPlotSettingsValidator::instance()
{
  // The one shared object is of the derived class, so a caller can cast the base pointer to reach
  // the try forms.
  static OdStaticRxObject<OdDbPlotSettingsValidator2> validator;
  return &validator;
}

void OdDbPlotSettingsValidator::plotDeviceList(OdArray<OdString>& devices)
{
  // The caller's array is emptied first, then filled with the built-in devices followed by the
  // printer queues.
  devices.clear();
  for (const wchar_t* d : kDevices)
    devices.append(d);
  for (const OdString& q : printerQueues())
    devices.append(q);
}

// Sets device and paper together, since the papers allowed depend on the device. All lookups come
// before the first assignment, so a refused call leaves the settings unchanged.
void OdDbPlotSettingsValidator::setPlotCfgName(OdDbPlotSettings* ps, const OdString& device,
                                               const OdString& mediaName)
{
  if (!ps)
    throw OdError(eInvalidInput);
  // The queue branch is only for calls without a paper name; with one, the device has to be in the
  // table.
  if (isPrinterQueue(device) && mediaName.isEmpty()) {
    // A queue takes the paper the settings have; an empty one gets ISO A4.
    ps->assertWriteEnabled();
    ps->m_device = device;
    ps->m_media = L"none_user_media";
    if (!(ps->m_paperWidth > 0.0 && ps->m_paperHeight > 0.0)) {
      ps->m_paperWidth = 210.0;
      ps->m_paperHeight = 297.0;
    }
    // Pixels may remain from a raster device set before and do not suit a queue. Inches and
    // millimetres are left alone.
    if (ps->m_units == OdDbPlotSettings::kPixels)
      ps->m_units = OdDbPlotSettings::kMillimeters;
    return;
  }
  const Media* first = firstMedia(device);
  if (!first)
    throw OdError(eInvalidInput);
  // An empty name picks the device's first row; any other must belong to this device.
  const Media* m = mediaName.isEmpty() ? first : media(first->device, mediaName);
  if (!m)
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  // The table's spelling is stored, so "dwg to pdf.pc3" is saved as "DWG To PDF.pc3".
  ps->m_device = first->device;
  ps->m_media = m->name;
  // The user paper of "None" has no size, so the size and margins already set stay in place.
  if (m->width > 0.0) {
    ps->m_paperWidth = m->width;
    ps->m_paperHeight = m->height;
    for (double& margin : ps->m_margins)
      margin = m->margin;
  }
  // The units are read from the paper's name: "Pixels" or "Inches" decide, and anything else
  // counts as millimetres. A new row in kMedia therefore needs the right word in its name.
  ps->m_units = OdString(m->name).find(L"Pixels") >= 0   ? OdDbPlotSettings::kPixels
                : OdString(m->name).find(L"Inches") >= 0 ? OdDbPlotSettings::kInches
                                                         : OdDbPlotSettings::kMillimeters;
}

void OdDbPlotSettingsValidator::canonicalMediaNameList(const OdDbPlotSettings* ps,
                                                       OdArray<OdString>& mediaNames)
{
  // Cleared before the null test, so null settings give an empty list, as does a device without
  // rows in the table.
  mediaNames.clear();
  if (!ps)
    return;
  for (const Media& m : kMedia)
    if (ps->getPlotCfgName().iCompare(m.device) == 0)
      mediaNames.append(m.name);
}

OdString OdDbPlotSettingsValidator::getLocaleMediaName(const OdDbPlotSettings* ps,
                                                       const OdString& canonicalName)
{
  // Only papers of the current device have a shown name; others give an empty string.
  // "ISO_A4_(210.00_x_297.00_MM)" is shown as "ISO A4 (210.00 x 297.00 MM)".
  if (!ps || !media(ps->getPlotCfgName(), canonicalName))
    return OdString();
  OdString shown = canonicalName;
  shown.replace(L'_', L' ');
  return shown;
}

void OdDbPlotSettingsValidator::setCanonicalMediaName(OdDbPlotSettings* ps, const OdString& mediaName)
{
  if (!ps)
    throw OdError(eInvalidInput);
  // Goes through the device setter with the device unchanged, so size, margins and units follow
  // the new paper. An empty name brings back the device's first one.
  setPlotCfgName(ps, ps->getPlotCfgName(), mediaName);
}

void OdDbPlotSettingsValidator::setPlotPaperUnits(OdDbPlotSettings* ps,
                                                  OdDbPlotSettings::PlotPaperUnits units)
{
  if (!ps || units < OdDbPlotSettings::kInches || units > OdDbPlotSettings::kPixels)
    throw OdError(eInvalidInput);
  // Pixels belong to raster devices, lengths to the others.
  const bool raster = ps->getPlotCfgName().iCompare(L"PublishToWeb PNG.pc3") == 0;
  // One comparison refuses both mismatches: pixels on a device that is not raster, and inches or
  // millimetres on the PNG device.
  if ((units == OdDbPlotSettings::kPixels) != raster)
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_units = units;
}

void OdDbPlotSettingsValidator::setPlotRotation(OdDbPlotSettings* ps, OdDbPlotSettings::PlotRotation rotation)
{
  if (!ps || rotation < OdDbPlotSettings::k0degrees || rotation > OdDbPlotSettings::k270degrees)
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_rotation = rotation;
}

void OdDbPlotSettingsValidator::setPlotType(OdDbPlotSettings* ps, OdDbPlotSettings::PlotType type)
{
  if (!ps || type < OdDbPlotSettings::kDisplay || type > OdDbPlotSettings::kLayout)
    throw OdError(eInvalidInput);
  // A view plot needs its view first. Call setPlotViewName before this, which also sets the type
  // itself.
  if (type == OdDbPlotSettings::kView && ps->getPlotViewName().isEmpty())
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_type = type;
}

// Sets the plot type to kView along with the name. Settings outside a database have no view table
// to check against, so they take any name that is not empty.
void OdDbPlotSettingsValidator::setPlotViewName(OdDbPlotSettings* ps, const OdString& viewName)
{
  if (!ps || viewName.isEmpty())
    throw OdError(eInvalidInput);
  // A drawing's page setup names one of its views.
  if (OdDbDatabase* db = ps->database()) {
    OdDbSymbolTablePtr views = OdDbSymbolTable::cast(db->getViewTableId().openObject());
    if (views.isNull() || !views->has(viewName))
      throw OdError(eInvalidInput);
  }
  ps->assertWriteEnabled();
  ps->m_view = viewName;
  ps->m_type = OdDbPlotSettings::kView;
}

void OdDbPlotSettingsValidator::setPlotViewId(OdDbPlotSettings* ps, const OdDbObjectId& viewId)
{
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(viewId.openObject());
  // Settings that belong to a database accept only views of that same database; otherwise a view
  // of the same name elsewhere could pass.
  if (!ps || view.isNull() || (ps->database() && view->database() != ps->database()))
    throw OdError(eInvalidInput);
  // The settings hold the view's name, not its id, so the rest is left to the setter by name.
  setPlotViewName(ps, view->getName());
}

// An empty name is allowed and removes the style sheet. Otherwise the ending must be .ctb or .stb,
// in upper or lower case.
void OdDbPlotSettingsValidator::setCurrentStyleSheet(OdDbPlotSettings* ps, const OdString& styleSheet)
{
  if (!ps ||
      (!styleSheet.isEmpty() && !endsWithNoCase(styleSheet, L".ctb") && !endsWithNoCase(styleSheet, L".stb")))
    throw OdError(eInvalidInput);
  // A name, not a path: the plot style folder is searched for it.
  if (styleSheet.find(L'/') >= 0 || styleSheet.find(L'\\') >= 0)
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_styleSheet = styleSheet;
}

void OdDbPlotSettingsValidator::setPlotCentered(OdDbPlotSettings* ps, bool centered)
{
  if (!ps)
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_centered = centered;
}

void OdDbPlotSettingsValidator::setUseStandardScale(OdDbPlotSettings* ps, bool standard)
{
  if (!ps)
    throw OdError(eInvalidInput);
  // Only the switch changes. The standard type and the custom pair both stay stored, so turning it
  // back restores the former scale.
  ps->assertWriteEnabled();
  ps->m_standardScale = standard;
}

void OdDbPlotSettingsValidator::setCustomPrintScale(OdDbPlotSettings* ps, double numerator,
                                                    double denominator)
{
  if (!ps || !positive(numerator) || !positive(denominator))
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_numerator = numerator;
  ps->m_denominator = denominator;
  // Without this, plotScaleFactor would go on using the standard type, which stays stored but
  // unused.
  ps->m_standardScale = false;
}

void OdDbPlotSettingsValidator::setPlotPaperSize(OdDbPlotSettings* ps, double width, double height)
{
  if (!ps || !positive(width) || !positive(height))
    throw OdError(eInvalidInput);
  // Null for a queue, whose papers are not in the table, so any positive size is then accepted.
  const Media* m = media(ps->getPlotCfgName(), ps->getCanonicalMediaName());
  // A device's paper has its size; only the user paper of "None" takes another.
  if (m && m->width > 0.0 && (std::fabs(m->width - width) > 1e-6 || std::fabs(m->height - height) > 1e-6))
    throw OdError(eInvalidInput);
  // Width and height are compared in the table's order: 210 by 297 passes for A4, but 297 by 210
  // does not. A sheet is turned by setPlotRotation instead.
  ps->assertWriteEnabled();
  ps->m_paperWidth = width;
  ps->m_paperHeight = height;
}

void OdDbPlotSettingsValidator::setMargins(OdDbPlotSettings* ps, double left, double bottom, double right,
                                           double top)
{
  if (!ps)
    throw OdError(eInvalidInput);
  // Written as a negated comparison so that NaN is refused too; v < 0.0 would let it through.
  for (double v : {left, bottom, right, top})
    if (!(v >= 0.0) || !std::isfinite(v))
      throw OdError(eInvalidInput);
  double w = 0.0, h = 0.0;
  ps->getPlotPaperSize(w, h);
  // Some paper must remain between the margins: on a sheet 210 wide, 100 and 110 are refused
  // because they add up to its width. A size not yet set, with width 0, skips the test.
  if (w > 0.0 && (left + right >= w || bottom + top >= h))
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_margins[0] = left;
  ps->m_margins[1] = bottom;
  ps->m_margins[2] = right;
  ps->m_margins[3] = top;
}

void OdDbPlotSettingsValidator::setPlotOrigin(OdDbPlotSettings* ps, double x, double y)
{
  // Negative offsets are fine; only non-finite values and those beyond kMaxCoordinate are refused.
  if (!ps || !coordinate(x) || !coordinate(y))
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_origin[0] = x;
  ps->m_origin[1] = y;
}

// The corners may come in either order and are stored as minimum and maximum: x values of 10 and 0
// become 0 and 10.
void OdDbPlotSettingsValidator::setPlotWindowArea(OdDbPlotSettings* ps, double xmin, double ymin, double xmax,
                                                  double ymax)
{
  if (!ps)
    throw OdError(eInvalidInput);
  for (double v : {xmin, ymin, xmax, ymax})
    if (!coordinate(v))
      throw OdError(eInvalidInput);
  if (xmin > xmax)
    std::swap(xmin, xmax);
  if (ymin > ymax)
    std::swap(ymin, ymax);
  // Tested after the swaps, so only a window without width or height fails here.
  if (!(xmax - xmin > 0.0) || !(ymax - ymin > 0.0))
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_window[0] = xmin;
  ps->m_window[1] = ymin;
  ps->m_window[2] = xmax;
  ps->m_window[3] = ymax;
}

void OdDbPlotSettingsValidator::setStdScaleType(OdDbPlotSettings* ps, int scaleType)
{
  // The limits are the index range of the table in plotScaleFactor, and have to change with it.
  if (!ps || scaleType < 0 || scaleType > 32)
    throw OdError(eInvalidInput);
  ps->assertWriteEnabled();
  ps->m_stdScaleType = static_cast<OdInt16>(scaleType);
  // Choosing a type also puts it in force, as setCustomPrintScale does for the custom pair.
  ps->m_standardScale = true;
}

void OdDbPlotSettingsValidator::setSystemPrinters(const OdArray<OdString>& queues)
{
  // Replaces the whole list. Settings that already name a queue now gone keep that name.
  printerQueues() = queues;
}

OdArray<OdString> OdDbPlotSettingsValidator::systemPrinters() { return printerQueues(); }

namespace
{
// Runs a throwing setter and turns an OdError into its code. Exceptions of other types still pass
// through to the caller.
template <class Fn>
OdResult resultOf(Fn fn)
{
  try {
    fn();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}
} // namespace

OdResult OdDbPlotSettingsValidator2::trySetPlotViewId(OdDbPlotSettings* pPlotSettings, const OdDbObjectId& viewId)
{
  // Tested ahead of the setter so that null settings get a code of their own; the setter would
  // report eInvalidInput, the same as for a bad view.
  if (!pPlotSettings)
    return eNullObjectPointer;
  return resultOf([&] { setPlotViewId(pPlotSettings, viewId); });
}

OdResult OdDbPlotSettingsValidator2::trySetPlotPaperSize(OdDbPlotSettings* pPlotSettings, double width, double height)
{
  if (!pPlotSettings)
    return eNullObjectPointer;
  return resultOf([&] { setPlotPaperSize(pPlotSettings, width, height); });
}

OdResult OdDbPlotSettingsValidator2::trySetMargins(OdDbPlotSettings* pPlotSettings, double left, double bottom,
                                                   double right, double top)
{
  if (!pPlotSettings)
    return eNullObjectPointer;
  // Margins that leave no paper come back as eInvalidInput, with the old ones still in place,
  // because the setter checks before it writes.
  return resultOf([&] { setMargins(pPlotSettings, left, bottom, right, top); });
}

OdResult OdDbPlotSettingsValidator2::trySetStyleSheet(OdDbPlotSettings* pPlotSettings, const OdString& styleSheet)
{
  if (!pPlotSettings)
    return eNullObjectPointer;
  return resultOf([&] { setStyleSheet(pPlotSettings, styleSheet); });
}
