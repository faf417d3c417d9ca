#include "moduleservices/cvyotherextensionsimpl.h"

#include <boost/math/special_functions/ellint_2.hpp>

#include <cmath>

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

double CVyGeExtensionImpl::ellipsePerimeter(const OdGeEllipArc3d& arc)
{
  const double a = arc.majorRadius();
  const double b = arc.minorRadius();
  const long double k = std::sqrt(1.0L - static_cast<long double>((b * b) / (a * a)));
  const long double halfPi = 1.57079632679489661923132169163975144L;
  const double e1 = static_cast<double>(boost::math::ellint_2(k, halfPi - static_cast<long double>(arc.endAng())));
  const double e2 = static_cast<double>(boost::math::ellint_2(k, halfPi - static_cast<long double>(arc.startAng())));
  return a * std::fabs(e1 - e2);
}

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
  if (hatch->isSolidFill())
    return true;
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

bool CVyDbRootExtensionImpl::BeginNestedProgress(const OdGiDrawable* drawable)
{
  if (!drawable || !GetVyDbExtension())
    return false;
  const OdDbBlockTableRecord* block = dynamic_cast<const OdDbBlockTableRecord*>(drawable);
  if (!block)
    return false;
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
  OdDbObjectPtr viewport = viewInfo->viewportObjectId.openObject(OdDb::kForWrite);
  if (viewport.isNull())
    return;
  if (const OdDbAbstractViewportData* data = OdDbAbstractViewportData::of(viewport.get()))
    data->setCircleSides(viewport.get(), 20000);
}
