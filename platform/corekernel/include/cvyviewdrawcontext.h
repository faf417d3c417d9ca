#pragma once

#include "Ge/GePoint2dArray.h"
#include "corekernel_export.h"

class CVyGsMetafileContext;
class CVyVectorizeDevice;
class CVyView;
class CVyViewDrawInfo;
class OdGiDrawable;
class OdGiGeometry;

// The protocol of one drawing pass into an output (a window, a picture, a print): adjust, begin,
// draw objects and clip paths, end. Implemented by the renderers and the print context; the
// defaults draw nothing and answer empty.
class COREKERNEL_EXPORT CVyViewDrawContext
{
public:
  virtual ~CVyViewDrawContext();
  virtual void AdjustBeforeUpdate(CVyVectorizeDevice& device, CVyViewDrawInfo& info, CVyView& view);
  virtual void BeginUpdate(CVyViewDrawInfo& info);
  virtual void DrawObject(const OdGiDrawable* drawable);
  virtual void EndUpdate();
  virtual const CVyViewDrawInfo* GetViewDrawInfo() const;
  virtual CVyViewDrawInfo* GetViewDrawInfo();
  // Colour packed red in bits 0 to 7, green, blue, alpha in 24 to 31.
  virtual void ClearBackground(unsigned int color);
  virtual void SetClipPath(const OdGePoint2dArray& path);
  virtual OdGiGeometry* GetGiGeometry();
  virtual CVyGsMetafileContext* GetMetafileContext();
};
