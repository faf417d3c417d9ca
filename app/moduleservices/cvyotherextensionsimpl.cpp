/*
 * Implements extension points for ellipse geometry, PDF output, nested progress and TrueType
 * fonts. The work is mostly handed on: progress goes to the current task's static progressor,
 * closest points to the curve helper, and fonts to the font database. Each of these services may
 * be absent except the curve helper, and the methods then do nothing or return a neutral answer. A
 * nested progress that was begun has to be closed with EndNestedProgress.
 */
#include "moduleservices/cvyotherextensionsimpl.h"

#include <boost/math/special_functions/ellint_2.hpp>

#include <cmath>
#include <cwchar>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbExtension.h"
#include "DbHatch.h"
#include "DbLayout.h"
#include "Gs/GsClientViewInfo.h"
#include "cvyexportsettings.h"
#include "Ge/GeEllipArc3d.h"
#include "vyprogressorutils.h"
#include "vythreadutils.h"

// Measures the arc from its start to its end angle, not always the full ellipse, by an incomplete
// elliptic integral of the second kind. The major radius must be non-zero and no smaller than the
// minor one, or the root below has no real value.
double CVyGeExtensionImpl::ellipsePerimeter(const OdGeEllipArc3d& arc)
{
  const double a = arc.majorRadius();
  const double b = arc.minorRadius();
  const long double k = std::sqrt(1.0L - static_cast<long double>((b * b) / (a * a)));
  const long double halfPi = 1.57079632679489661923132169163975144L;
  // The integral counts from the minor axis, hence the angle is taken from a quarter turn. A full
  // circle of radius 2 has k = 0, giving e1 = -4.712 and e2 = 1.571; the difference 6.283 times 2
  // is 12.566. The larger angle gives the smaller integral, so the absolute value is needed.
  const double e1 = static_cast<double>(boost::math::ellint_2(k, halfPi - static_cast<long double>(arc.endAng())));
  const double e2 = static_cast<double>(boost::math::ellint_2(k, halfPi - static_cast<long double>(arc.startAng())));
  return a * std::fabs(e1 - e2);
}

// The return value is true on every path; the outcome is in the two flags. They are written only
// in certain cases, so the caller must set them beforehand.
bool CVyDbRootExtensionImpl::PDFHatch(const OdGiDrawable* drawable, double threshold, bool& firstFlag,
                                      bool& secondFlag)
{
  const OdDbHatch* hatch = dynamic_cast<const OdDbHatch*>(drawable);
  if (!hatch)
    return true;
  if (hatch->hatchObjectType() == OdDbHatch::kGradientObject) {
    // One colour over the whole gradient is a plain fill.
    if (hatch->gradientColorAt(0) == hatch->gradientColorAt(1)) {
      firstFlag = true;
      secondFlag = false;
    }
    return true;
  }
  // A solid fill has no pattern lines to check, so the flags stay as they are.
  if (hatch->isSolidFill())
    return true;
  // CheckPattern takes a whole pattern, so the hatch's definitions are gathered into one first.
  // Its result 0 sets firstFlag; secondFlag is not touched on this path.
  OdHatchPattern lines;
  for (int i = 0; i < hatch->numPatternDefinitions(); ++i)
    lines.push_back(hatch->patternDefinitionAt(i));
  if (CVyDbExtension* extension = GetVyDbExtension())
    if (extension->CheckPattern(&lines, threshold) == 0)
      firstFlag = true;
  return true;
}

void CVyDbRootExtensionImpl::BeginNestedProgress(int count)
{
  if (VyProgressorUtils::Progressor* meter = VyThreadUtils::Task::GetStaticProgressor())
    meter->BeginNestedObject(count);
}

// True tells the caller that a nested level was requested and must be ended. It is also true for
// an empty block, or when the task has no progressor. Drawables that are not blocks return false.
bool CVyDbRootExtensionImpl::BeginNestedProgress(const OdGiDrawable* drawable)
{
  if (!drawable || !GetVyDbExtension())
    return false;
  const OdDbBlockTableRecord* block = dynamic_cast<const OdDbBlockTableRecord*>(drawable);
  if (!block)
    return false;
  // The count must be known before the level begins, so the block is walked once just for that.
  int children = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ++children;
  BeginNestedProgress(children);
  return true;
}

void CVyDbRootExtensionImpl::EndNestedProgress()
{
  if (VyProgressorUtils::Progressor* meter = VyThreadUtils::Task::GetStaticProgressor())
    meter->EndNestedObject();
}

void CVyDbRootExtensionImpl::MeterProgress()
{
  if (VyProgressorUtils::Progressor* meter = VyThreadUtils::Task::GetStaticProgressor())
    meter->Meter();
}

void CVyDbRootExtensionImpl::SetupPDFShadeType(OdGsDevice* device, const OdDbObjectId& layoutId, OdGiDefaultContext*)
{
  // An id that does not open as a layout still sets the device up, as displayed.
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
  if (layout.isNull())
    CVyExportSettings::SetupShadePlotType(device, OdDbObjectId(), nullptr);
  else
    CVyExportSettings::SetupShadePlotType(device, layout->objectId(), layout.get());
}

void CVyDbRootExtensionImpl::SetupPDFCircleSides(const OdGsClientViewInfo* viewInfo)
{
  if (!viewInfo)
    return;
  // Opened for writing because setCircleSides changes the viewport object itself.
  OdDbObjectPtr viewport = viewInfo->viewportObjectId.openObject(OdDb::kForWrite);
  if (viewport.isNull())
    return;
  if (const OdDbAbstractViewportData* data = OdDbAbstractViewportData::of(viewport.get()))
    data->setCircleSides(viewport.get(), 20000);
}

// ---- Closest points and TrueType faces.
#include "Ge/GeEllipArc2d.h"
#include "cvyttfdatabase.h"
#include "vycurveshelper.h"

bool CVyGeExtensionImpl::getClosestPointTo(const OdGeEllipArc3d& arc, const OdGePoint3d& point, OdGePoint3d& result,
                                           const OdGeTol& tol)
{
  return VyCurvesHelper::GetClosestPointTo(arc, 0, point, result, tol, nullptr);
}

bool CVyGeExtensionImpl::getClosestPointTo(const OdGeEllipArc2d& arc, const OdGePoint2d& point, OdGePoint2d& result,
                                           const OdGeTol& tol)
{
  return VyCurvesHelper::GetClosestPointTo(arc, 0, point, result, tol, nullptr);
}

namespace
{
// Whether the name ends in the extension (".TTF", ".TTC"), letter case aside.
bool endsWithNoCase(const OdString& name, const wchar_t* extension)
{
  // The length test comes first so that right() is not asked for more characters than the name
  // has: ".TT" against ".TTF" is 3 against 4 and returns false.
  const std::size_t n = std::wcslen(extension);
  if (name.getLength() < static_cast<int>(n))
    return false;
  return name.right(static_cast<int>(n)).iCompare(OdString(extension)) == 0;
}
} // namespace

// 0 is both the first face and the answer for a file that is not a collection or has no match, so
// callers cannot tell these apart.
int CVyDbRootExtensionImpl::getTTCFontIndex(const OdString& fileName, const OdTtfDescriptor& descriptor)
{
  if (!endsWithNoCase(fileName, L".TTC"))
    return 0;
  CVyTTFDatabase* fonts = CVyTTFDatabase::instance();
  if (!fonts)
    return 0;
  const CVyString file(fileName);
  const CVyTTFStyle* style = fonts->findByDescriptor(descriptor, true);
  // A face index has meaning only within its own file, so a style found in another file is
  // rejected and the search is repeated with the file name set.
  if (style && style->isFromFile(file))
    return style->faceIndex;
  OdTtfDescriptor inFile = descriptor;
  inFile.setFileName(fileName);
  style = fonts->findByDescriptor(inFile, true);
  return style && style->isFromFile(file) ? style->faceIndex : 0;
}

// Looks up the descriptor, then falls back to a face name taken from the file name. On false,
// neither found nor path has been written.
bool CVyDbRootExtensionImpl::findTrueTypeFont(const OdTtfDescriptor& wanted, OdTtfDescriptor& found, OdString& path)
{
  CVyTTFDatabase* fonts = CVyTTFDatabase::instance();
  if (!fonts)
    return false;
  const CVyTTFStyle* style = fonts->findByDescriptor(wanted, false);
  if (!style) {
    // A named face that is not installed is not guessed.
    if (!wanted.typeface().isEmpty() || wanted.fileName().isEmpty())
      return false;
    // "arial" and "arial.ttf" both give "arial". A name with another extension, such as "txt.shx",
    // leaves the face empty and ends the search.
    OdString face;
    const OdString file = wanted.fileName();
    if (file.find(L'.') < 0)
      face = file;
    else if (endsWithNoCase(file, L".TTF") || endsWithNoCase(file, L".TTC"))
      face = file.left(file.getLength() - 4);
    if (face.isEmpty())
      return false;
    OdTtfDescriptor search = wanted;
    search.setTypeFace(face);
    style = fonts->findByDescriptor(search, false);
    if (!style)
      return false;
  }
  if (&found != &wanted)
    found = wanted;
  // Has to be read before setTypeFace: found and wanted may be the same object, and its typeface
  // would then no longer be empty.
  const bool fromFileName = wanted.typeface().isEmpty();
  found.setFileName(style->fileName().toOdString());
  found.setTypeFace(style->faceName().toOdString());
  if (fromFileName) {
    // Without a requested typeface the flags come from the font found. Old flags 0x1000022 with a
    // bold, upright style of pitch and family 0x31 become 0x2000031. For a named typeface the
    // caller's flags stay.
    OdUInt32 flags = found.getFlags() & ~(0x2000000u | 0x1000000u | 0xFFu);
    if (style->bold)
      flags |= 0x2000000u;
    if (style->italic)
      flags |= 0x1000000u;
    flags |= style->pitchAndFamily;
    found.setFlags(flags);
  }
  path = style->fullPath().toOdString();
  return true;
}

// Ignores its arguments and returns a copy of one default-constructed descriptor, so no particular
// font is proposed.
CVyDbRootExtension::ttf CVyDbRootExtensionImpl::GetFallbackFont(OdFont*, OdFont*, const wchar_t*, int, bool)
{
  static const ttf defaultOdTtfDescriptor;
  return defaultOdTtfDescriptor;
}
