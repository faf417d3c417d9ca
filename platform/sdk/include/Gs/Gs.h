#pragma once

#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiContext.h"
#include "Gs/GsModel.h"
#include "RxObject.h"
#include "SmartPtr.h"

class OdGsDevice;

// A view of a graphics device: the drawables it shows, seen from a camera, in a part of the
// device's area.
class ODSDK_EXPORT OdGsView : public OdRxObject
{
public:
  virtual OdGsDevice* device() const = 0;
  // The drawable is shown (once); the model may be null. False for a null drawable.
  virtual bool add(OdGiDrawable* drawable, OdGsModel* model) = 0;
  virtual bool erase(OdGiDrawable* drawable) = 0;
  virtual void eraseAll() = 0;
  virtual int numRootDrawables() const = 0;
  virtual OdGiDrawable* rootDrawableAt(int index) const = 0;

  // The camera: looking from position at target, up along upVector, a field of the width and
  // height (world units) in sight. A position at the target or an up vector along the view
  // direction is refused (false, the view unchanged); so are fields that are not positive.
  virtual bool setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                       double fieldWidth, double fieldHeight) = 0;
  virtual OdGePoint3d position() const = 0;
  virtual OdGePoint3d target() const = 0;
  virtual OdGeVector3d upVector() const = 0;
  virtual double fieldWidth() const = 0;
  virtual double fieldHeight() const = 0;
  // The part of the device the view fills, as fractions (0,0 lower left to 1,1 upper right).
  virtual void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) = 0;
  virtual void getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const = 0;
  // World to the device's pixels (y down).
  virtual OdGeMatrix3d worldToDeviceMatrix() const = 0;
  // The field grows (factor below 1) or shrinks about the target.
  virtual void zoom(double factor) = 0;
  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;

  // The viewport object the view shows (a paper viewport or a model viewport record); null for
  // a view of none.
  virtual OdDbObjectId viewportObjectId() const { return m_viewportObjectId; }
  virtual void setViewportObjectId(const OdDbObjectId& id) { m_viewportObjectId = id; }

private:
  OdDbObjectId m_viewportObjectId;
};
using OdGsViewPtr = OdSmartPtr<OdGsView>;

// A graphics device: an area of pixels the views draw into.
class ODSDK_EXPORT OdGsDevice : public OdRxObject
{
public:
  virtual OdGsViewPtr createView() = 0;
  // A view of another device is refused.
  virtual bool addView(OdGsView* view) = 0;
  virtual bool eraseView(OdGsView* view) = 0;
  virtual void eraseAllViews() = 0;
  virtual int numViews() const = 0;
  virtual OdGsView* viewAt(int index) const = 0;
  // The device's size in pixels; negative sizes count as 0.
  virtual void onSize(int width, int height) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;
  // Draws the views that are not valid.
  virtual void update() = 0;

  // How shaded viewports are plotted (the plot settings' shade plot type; 0 as displayed).
  virtual void setShadePlotMode(int mode) { m_shadePlotMode = mode; }
  virtual int shadePlotMode() const { return m_shadePlotMode; }

  // The context of the drawing the device renders; null when it renders none.
  virtual OdGiContext* userGiContext() const { return nullptr; }

private:
  int m_shadePlotMode = 0;
};
using OdGsDevicePtr = OdSmartPtr<OdGsDevice>;

// A device that draws its views through the vectorizer into an output conveyor, in device
// pixels: what a device with its own rasterizer builds on.
class ODSDK_EXPORT OdGsBaseDevice : public OdGsDevice
{
public:
  static OdSmartPtr<OdGsBaseDevice> create();
  ~OdGsBaseDevice() override;

  void setContext(OdGiContext* context) { m_context = context; }
  OdGiContext* context() const { return m_context.get(); }
  OdGiContext* userGiContext() const override { return m_context.get(); }
  // Where the views' geometry goes; null draws nothing.
  void setOutput(OdGiConveyorGeometry* output) { m_output = output; }
  void setVectorizerFlags(OdUInt32 flags) { m_flags = flags; }
  int updateCount() const { return m_updates; }

  OdGsViewPtr createView() override;
  bool addView(OdGsView* view) override;
  bool eraseView(OdGsView* view) override;
  void eraseAllViews() override;
  int numViews() const override { return static_cast<int>(m_views.size()); }
  OdGsView* viewAt(int index) const override;
  void onSize(int width, int height) override;
  int width() const override { return m_width; }
  int height() const override { return m_height; }
  void invalidate() override;
  bool isValid() const override;
  void update() override;

protected:
  OdGsBaseDevice() = default;

private:
  OdGiContextPtr m_context;
  OdGiConveyorGeometry* m_output = nullptr;
  OdUInt32 m_flags = 0;
  std::vector<OdGsViewPtr> m_views;
  int m_width = 0;
  int m_height = 0;
  int m_updates = 0;
};
using OdGsBaseDevicePtr = OdSmartPtr<OdGsBaseDevice>;
