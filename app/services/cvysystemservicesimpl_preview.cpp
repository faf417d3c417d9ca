#include <algorithm>

#include <QImage>
#include <QPainter>

#include "DbDatabase.h"
#include "DbExtension.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiDrawable.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvydatabase.h"
#include "cvygdidisplay.h"
#include "cvyrasterimage.h"
#include "cvysystemservicesimpl.h"
#include "cvyviewdrawinfo.h"

namespace
{
// Sets the view up to show the drawables' united extents with a fifth of room around them.
void frameDrawables(CVyViewDrawInfo& info, OdDbDatabase* database,
                    const OdArray<const OdGiDrawable*>& drawables)
{
  auto* owned = dynamic_cast<CVyDatabase*>(database);
  info.InitializeDatabase(database, owned ? owned->GetVyGsModel() : nullptr);
  CVyDbExtension* extension = GetVyDbExtension();
  if (extension)
    extension->EnableDrawAttDefs(true);
  OdGeExtents3d all;
  for (const OdGiDrawable* drawable : drawables) {
    OdGeExtents3d part;
    if (drawable && drawable->getGeomExtents(part) == eOk && part.isValidExtents())
      all.addExt(part);
  }
  if (extension)
    extension->EnableDrawAttDefs(false);
  if (all.isValidExtents()) {
    const OdGePoint3d centre = all.minPoint() + (all.maxPoint() - all.minPoint()) * 0.5;
    all.transformBy(OdGeMatrix3d::scaling(1.2, centre));
  }
  info.InitializeViewByExtents(all);
  info.m_noOutput = false;
  // Without a profile's colours here the default background stays.
  info.InitializePalette(info.m_background);
}

// Eye coordinates to picture pixels: the field widened to the picture's proportion, its centre
// in the picture's centre, y down.
OdGeMatrix3d eyeToPicture(double fieldWidth, double fieldHeight, unsigned int width, unsigned int height)
{
  const double aspect = double(width) / double(height);
  const double w = std::max(aspect * fieldHeight, fieldWidth);
  const double h = w > aspect * fieldHeight ? w / aspect : fieldHeight;
  OdGeMatrix3d toUnit;
  toUnit.entry[0][0] = 1.0 / std::max(w, 1e-10);
  toUnit.entry[1][1] = 1.0 / std::max(h, 1e-10);
  OdGeMatrix3d toPixels;
  toPixels.entry[0][0] = double(width);
  toPixels.entry[1][1] = -double(height);
  return OdGeMatrix3d::translation(OdGeVector3d(0, double(height), 0)) * toPixels *
         OdGeMatrix3d::translation(OdGeVector3d(0.5, 0.5, 0)) * toUnit;
}
} // namespace

CVyRasterImage* CVySystemServicesImpl::CreateDrawablePreview(unsigned int width, unsigned int height,
                                                             OdDbDatabase* database,
                                                             const OdArray<const OdGiDrawable*>& drawables,
                                                             const CVyViewDrawInfo* drawInfo)
{
  // Bounded so that a wild size cannot ask for gigabytes.
  const unsigned int w = std::min(width, 8192u), h = std::min(height, 8192u);
  QImage picture(int(w), int(h), QImage::Format_ARGB32);
  CVyViewDrawInfo info;
  try {
    if (drawInfo)
      info = *drawInfo;
    else
      frameDrawables(info, database, drawables);
    info.InitializeOutputSize(int(w), int(h));
    if (!picture.isNull()) {
      const ODCOLORREF background = info.m_background;
      picture.fill(QColor(ODGETRED(background), ODGETGREEN(background), ODGETBLUE(background)));
      info.m_eyeToDevice = eyeToPicture(info.m_fieldWidth, info.m_fieldHeight, w, h);
      QPainter painter(&picture);
      CVyGDIContext context(false, &painter);
      context.SetWorldToDevice(info.m_eyeToDevice * info.GetWorldToEye());
      context.SetPalette(info.m_palette.size() == 256 ? info.m_palette.data() : nullptr);
      for (const OdGiDrawable* drawable : drawables)
        context.DrawDrawable(const_cast<OdGiDrawable*>(drawable));
    }
  } catch (const OdError&) {
    // The picture as far as it was painted.
  }
  CVyRasterImage* raster = static_cast<CVySystemServices*>(this)->CreateRasterImage();
  // Without the raster services the kernel's own holder takes the picture.
  if (!raster)
    raster = OdRxObjectImpl<CVyRasterImage>::createObject().detach();
  raster->SetImage(picture, 4);
  return raster;
}
