#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint2d.h"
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
  // Pixels per hundredth of a millimetre of line weight; 0 (the default) draws strokes thin.
  void SetLineweightScale(double scale) { m_lineweightScale = scale; }
  // The sorted entities left out wherever they are drawn (within blocks too); none when null.
  void SetOffScreen(const std::vector<OdDbObjectId>* ids) { m_offScreen = ids; }
  // Every stroke and fill in this colour (0x00BBGGRR); negative: the entities' own colours.
  void SetSingleColor(long long color) { m_singleColor = color; }

  void DrawDrawable(OdGiDrawable* drawable, const OdGeMatrix3d& xform = OdGeMatrix3d::kIdentity,
                    int decoration = kPlain, bool flag = false) override;
  // Paints lines, polylines, circles, arcs, points and the boxes of other entities.
  void DrawEntity(const OdDbEntity* entity, int decoration = kPlain);

private:
  bool m_forTrackers;
  OdGeMatrix3d m_worldToDevice;
  const ODCOLORREF* m_palette = nullptr;
  double m_lineweightScale = 0.0;
  const std::vector<OdDbObjectId>* m_offScreen = nullptr;
  long long m_singleColor = -1;
};

// Paints a drawing as a view draw information describes it.
class RENDERBASE_EXPORT CVyVectorizeDevice
{
public:
  virtual ~CVyVectorizeDevice();
  // The picture of the output size in the draw information; null for an empty size.
  virtual QImage Render(const CVyViewDrawInfo& info) = 0;
};

// A shaded view's faces of the model space's solids (the info's render mode), painted far ones
// first; nothing in a wireframe view. The strokes are painted over them after.
RENDERBASE_EXPORT void VyPaintShadedFaces(QPainter& painter, const CVyViewDrawInfo& info);

class RENDERBASE_EXPORT CVyGDIBitmapDevice : public CVyVectorizeDevice
{
public:
  QImage Render(const CVyViewDrawInfo& info) override;
  // The listed entities are drawn highlighted (dashed).
  QImage Render(const CVyViewDrawInfo& info, const std::vector<OdDbObjectId>* highlighted);
  // The entities of one block (model space when null) drawn over the background of the palette.
  static QImage RenderSpace(const CVyViewDrawInfo& info, const OdDbObjectId& spaceId);
};

// A bitmap device that keeps its last picture (previews ask it again without painting).
class RENDERBASE_EXPORT CVyBitmapDevice : public CVyGDIBitmapDevice
{
public:
  QImage Render(const CVyViewDrawInfo& info) override;
  const QImage& GetImage() const { return m_image; }
  // The part of the page a print may change (page coordinates), when the output has one.
  void SetClipBox(const OdGePoint2d& min, const OdGePoint2d& max)
  {
    m_clipMin = min;
    m_clipMax = max;
    m_hasClipBox = true;
  }
  bool GetClipBox(OdGePoint2d& min, OdGePoint2d& max) const
  {
    if (!m_hasClipBox)
      return false;
    min = m_clipMin;
    max = m_clipMax;
    return true;
  }

private:
  QImage m_image;
  bool m_hasClipBox = false;
  OdGePoint2d m_clipMin;
  OdGePoint2d m_clipMax;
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

// The drawing window of a document while no OpenGL device paints it: it shows the picture of its
// display device with the input point manager's trackers and the cross-hair cursor over it, and
// hands the mouse, wheel and key-release events of the drawing to that manager. Key presses go
// on to the document window (and so to the command line).
class RENDERBASE_EXPORT CVyGDIDrawingWindow : public QWidget
{
public:
  explicit CVyGDIDrawingWindow(QWidget* parent);
  ~CVyGDIDrawingWindow() override;

  // Null while no device paints here: the window then shows the background only.
  void SetDevice(CVyDisplayDevice* device);
  CVyDisplayDevice* GetDevice() const { return m_device; }
  // update(), asked once until the paint that serves it.
  void RequestUpdate();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // No repaint on a change of focus.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}

private:
  // The event goes to the input point manager of the device's document; false without one.
  bool forward(QEvent* event);
  bool isActiveDocument() const;

  CVyDisplayDevice* m_device = nullptr;
  QPoint m_pointer;
  bool m_pointerInside = false;
  bool m_updateAsked = false;
};

// The painter display context of a document window: the picture is shown in a drawing window
// that the context puts into the document window and takes away with itself.
class RENDERBASE_EXPORT CVyGDIWindowDisplayContext : public CVyGDIDisplayContext
{
public:
  explicit CVyGDIWindowDisplayContext(QWidget* documentWindow);
  ~CVyGDIWindowDisplayContext() override;
  QWidget* GetWidget() const override { return m_window.data(); }
  void SetDevice(CVyDisplayDevice* device) override;
  void RequestRepaint() override;

private:
  QPointer<CVyGDIDrawingWindow> m_window;
};

class CVyGDIRenderer;

class RENDERBASE_EXPORT CVyGDIDisplayDevice : public CVyDisplayDevice
{
public:
  CVyGDIDisplayDevice(CVyDocument* document, QWidget* parent = nullptr);
  ~CVyGDIDisplayDevice() override;

  // Paints into the given context, which it takes over.
  CVyGDIDisplayDevice(CVyDocument* document, CVyDisplayContext* context);
  // The renderer that makes the device's pictures, pass by pass.
  CVyGDIRenderer* GetRenderer() const { return m_renderer.get(); }

protected:
  // One pass of the renderer: BeginUpdate, the entities of the model space, EndUpdate.
  QImage RenderPicture(const CVyViewDrawInfo& info, CVyViewImpl* view,
                       const std::vector<OdDbObjectId>* highlighted) override;

private:
  std::unique_ptr<CVyGDIRenderer> m_renderer;
};

class RENDERBASE_EXPORT CVyGDIDisplayFactory
{
public:
  // A painter context sized like the parent (0 by 0 without one); with a parent (the document
  // window) it shows its picture in a drawing window there.
  static CVyDisplayContext* CreateDisplayContext(QWidget* parent, CVyDocument* document);
  static CVyDisplayDevice* CreateDisplayDevice(CVyDocument* document, QWidget* parent = nullptr);
};
