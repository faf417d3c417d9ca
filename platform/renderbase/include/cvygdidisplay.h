#pragma once

#include <QImage>
#include <QPainter>

#include <memory>

#include "cvydisplaydevice.h"
#include "cvytracker.h"
#include "cvyviewdrawinfo.h"
#include "renderbase_export.h"

class OdDbEntity;

// The painter (QPainter) forms of the display devices: they need no graphics hardware, so the
// program uses them headless and for previews and thumbnails.

// A tracker context that paints with a painter: it records every drawable it is asked to draw
// and paints entities into the painter's target through a world-to-device transform.
class RENDERBASE_EXPORT CVyGDIContext : public CVyTrackerContext
{
public:
  // forTrackers: paints dynamic feedback (dashed highlight for decoration 4).
  explicit CVyGDIContext(bool forTrackers, QPainter* painter = nullptr, CVyDocument* document = nullptr,
                         CVyView* view = nullptr);
  bool IsForTrackers() const { return m_forTrackers; }
  void SetWorldToDevice(const OdGeMatrix3d& xform) { m_worldToDevice = xform; }
  const OdGeMatrix3d& GetWorldToDevice() const { return m_worldToDevice; }
  void SetPalette(const ODCOLORREF* palette) { m_palette = palette; }

  void DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform = OdGeMatrix3d::kIdentity,
                    int decoration = kPlain, bool flag = false) override;
  // Paints lines, polylines, circles, arcs, points and the boxes of other entities.
  void DrawEntity(const OdDbEntity* entity, int decoration = kPlain);

private:
  bool m_forTrackers;
  OdGeMatrix3d m_worldToDevice;
  const ODCOLORREF* m_palette = nullptr;
};

// Paints a drawing as a view draw information describes it.
class RENDERBASE_EXPORT CVyVectorizeDevice
{
public:
  virtual ~CVyVectorizeDevice();
  // The picture of the output size in the draw information; null for an empty size.
  virtual QImage Render(const CVyViewDrawInfo& info) = 0;
};

class RENDERBASE_EXPORT CVyGDIBitmapDevice : public CVyVectorizeDevice
{
public:
  QImage Render(const CVyViewDrawInfo& info) override;
};

// A bitmap device that keeps its last picture (previews ask it again without painting).
class RENDERBASE_EXPORT CVyBitmapDevice : public CVyGDIBitmapDevice
{
public:
  QImage Render(const CVyViewDrawInfo& info) override;
  const QImage& GetImage() const { return m_image; }

private:
  QImage m_image;
};

// The painter display context: an image the size of the drawing window (no window needed).
class RENDERBASE_EXPORT CVyGDIDisplayContext : public CVyDisplayContext
{
public:
  explicit CVyGDIDisplayContext(QWidget* parent = nullptr);
  QWidget* GetWidget() const override { return m_widget; }
  int GetWidth() const override { return m_picture.width(); }
  int GetHeight() const override { return m_picture.height(); }
  void Resize(int width, int height) override;
  QImage& GetPicture() override { return m_picture; }
  QImage GetScreenPicture(int width, int height) override;

private:
  QWidget* m_widget;
  QImage m_picture;
};

class RENDERBASE_EXPORT CVyGDIDisplayDevice : public CVyDisplayDevice
{
public:
  CVyGDIDisplayDevice(CVyDocument* document, QWidget* parent = nullptr);
};

class RENDERBASE_EXPORT CVyGDIDisplayFactory
{
public:
  // A painter context sized like the parent (0 by 0 without one).
  static CVyDisplayContext* CreateDisplayContext(QWidget* parent, CVyDocument* document);
  static CVyDisplayDevice* CreateDisplayDevice(CVyDocument* document, QWidget* parent = nullptr);
};
