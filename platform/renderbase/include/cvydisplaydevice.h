#pragma once

#include <QImage>
#include <QPoint>

#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi/GiPalette.h"
#include "cvydisplaydevicebase.h"
#include "renderbase_export.h"

class CVyDocument;
class CVyDisplayDevice;
class CVyInputPointManagerImpl;
class CVyView;
class CVyViewDrawInfo;
class QPainter;
class CVyViewImpl;
class OdDbDatabase;
class QPainter;
class QWidget;

// Told when a device starts and finishes an update of its picture.
class RENDERBASE_EXPORT CVyDeviceReactor
{
public:
  virtual ~CVyDeviceReactor();
  virtual void OnUpdateStarted() {}
  virtual void OnUpdateFinished() {}
};

// Where a display device paints: the picture of the drawing window.
class RENDERBASE_EXPORT CVyDisplayContext
{
public:
  virtual ~CVyDisplayContext();
  virtual QWidget* GetWidget() const = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // Negative sizes count as 0.
  virtual void Resize(int width, int height) = 0;
  // The picture as last painted (the window's size).
  virtual QImage& GetPicture() = 0;
  // The picture at the requested size; a null image for non-positive sizes.
  virtual QImage GetScreenPicture(int width, int height) = 0;
  // The device that paints into the context tells it of itself (null when it goes), and asks
  // for the window to be shown anew whenever its picture changes or becomes stale. A context
  // without a window has nothing to do for either.
  virtual void SetDevice(CVyDisplayDevice*) {}
  virtual void RequestRepaint() {}
  // The drawing window that gets the drawing's mouse input: the context's widget.
  virtual QWidget* GetOverallWindow() { return GetWidget(); }
  virtual const QWidget* GetOverallWindow() const { return GetWidget(); }
  // Told when the document goes before the context: a context keeps nothing of it by default.
  virtual void OnDocumentDestroyed() {}
};

// The display device of a document: paints the drawing's views into its display context.
class RENDERBASE_EXPORT CVyDisplayDevice : public CVyDisplayDeviceBase
{
public:
  // The device owns the context.
  CVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context);
  ~CVyDisplayDevice() override;

  CVyDocument* GetVyDocument() const { return m_document; }
  CVyDisplayContext* GetDisplayContext() const { return m_context.get(); }
  // The drawing painted: the document's unless set.
  void SetDatabase(OdDbDatabase* db) { m_db = db; }
  OdDbDatabase* GetDatabase() const;

  // 0x00BBGGRR; a change invalidates the picture and renews the palette.
  ODCOLORREF GetBackgroundColor() const { return m_background; }
  void SetBackgroundColor(ODCOLORREF color);
  void SetBackground(unsigned int color) override { SetBackgroundColor(static_cast<ODCOLORREF>(color)); }
  const ODCOLORREF* GetPalette() const { return m_palette.data(); }
  // The current profile's background for what the window shows: the model colour in model
  // space, the sheet colour on a sheet. A reference edit or the block editor keeps its own
  // colour while it runs. Without a profile the colour stays.
  void ShowProfileBackground();
  // Whether a profile colour was shown: a device without a profile keeps its own colours.
  bool ShowsProfileBackground() const { return m_profileBackground; }
  // The cross-hair's colour (0x00BBGGRR) from the display preferences: the model's or, on a
  // layout's paper, the layout's.
  ODCOLORREF GetCrosshairColor() const;

  CVyViewImpl* GetActiveView() const;
  // A view of another device is refused (nothing changes).
  void SetActiveView(CVyViewImpl* view);
  // The view under a device point: the maximized one, else the first that contains it.
  CVyViewImpl* HitTest(const QPoint& point) const;

  // Once per reactor; not owned.
  void AddReactor(CVyDeviceReactor* reactor);
  void RemoveReactor(CVyDeviceReactor* reactor);

  bool IsValid() const { return m_valid; }
  // The picture is painted anew at the next update; the window is asked to show it.
  void invalidate();
  // Paints when the picture is invalid; Redraw always paints; Regen also forgets caches.
  void Update();
  void Redraw();
  void Regen();
  // The window changed size: the context and every view follow.
  void onSize(int width, int height);
  // The trackers of the input point manager over the picture.
  void DrawTrackers(CVyInputPointManagerImpl* manager);
  // The same through another painter (a window's), leaving the picture as it is.
  void DrawTrackers(CVyInputPointManagerImpl* manager, QPainter& painter);
  QImage GetScreenPicture(int width, int height);
  int GetUpdateCount() const { return m_updates; }

  // The kind of device the gate made: 0 OpenGL, 1 painter-based.
  int GetDeviceType() const { return m_type; }
  void SetDeviceType(int type) { m_type = type; }
  // The layout shown; null after DestroyLayout. Either change invalidates the picture; a layout
  // shown takes the profile's background.
  void InitializeLayout(const OdDbObjectId& layoutId);
  void DestroyLayout();
  const OdDbObjectId& GetLayoutId() const { return m_layout; }
  // Fits the drawing's model space into the view (with a small margin); an empty drawing leaves
  // the view as it is.
  static void ZoomToDrawingExtents(CVyView& view, OdDbDatabase* db);
  // The extents of what the drawing's model space shows; false (and invalid extents) when it
  // shows nothing.
  static bool DrawingExtents(OdDbDatabase* db, OdGeExtents3d& extents);
  // Fits the box into the view with the small margin; invalid extents leave the view as it is.
  static void ZoomToExtents(CVyView& view, const OdGeExtents3d& extents);
  // Keeps a model-space view as the view the drawing's model space keeps (its "*Active"
  // viewport record, which VIEWCTR and VIEWSIZE answer), while model space is current. A view
  // without a device size keeps the record's shape. False when nothing changed. Neither this
  // nor StoreDrawingExtents records undo.
  static bool StoreView(const CVyView& view, OdDbDatabase* db);
  // The other way: the view takes the one the drawing's model space keeps (its centre, height,
  // direction and up). False, the view as it was, when there is none or it is unusable.
  static bool LoadView(CVyView& view, OdDbDatabase* db);
  // The model view a drawing keeps, as read from it: valid when it is usable.
  struct KeptView
  {
    OdGePoint3d centre;
    OdGeVector3d direction, up;
    double width = 0.0, height = 0.0;
    bool valid = false;
  };
  static bool ReadKeptView(OdDbDatabase* db, KeptView& kept);
  // The view takes the kept one, grown to the window's shape so that both its width and height
  // show, when that is a close-up of the extents (narrower and lower than they are) showing part
  // of them; false, the view as it was, otherwise.
  static bool ShowKeptView(CVyView& view, const KeptView& kept, const OdGeExtents3d& extents);
  // EXTMIN and EXTMAX as the drawing's model space stands: the empty box for an empty one.
  static void StoreDrawingExtents(OdDbDatabase* db);
  // One line of the drawing grid, in world coordinates; major lines every GRIDMAJOR.
  struct GridLine
  {
    OdGePoint3d from, to;
    bool major = false;
  };
  // The grid a model-space plan view of a window shows as GRIDMODE, GRIDUNIT (0: SNAPUNIT),
  // GRIDMAJOR, GRIDDISPLAY (1 adaptive, 2 beyond LIMITS) and LIMMIN/LIMMAX say: none while it
  // is off, for other views, or where it would be too dense to read. Bounded in count. Devices
  // draw it before the drawing, so that it never covers it.
  static std::vector<GridLine> GridLines(const CVyViewDrawInfo& info, OdDbDatabase* db);
  // The colours a grid's lines take on the background: faint, major lines less so.
  static ODCOLORREF GridColor(ODCOLORREF background, bool major);
  // Paints the grid into a painter on the info's picture when the info asks for it (kDrawGrid).
  static void PaintGrid(QPainter& painter, const CVyViewDrawInfo& info);
  // An entity of the drawing changed: the picture is stale and the drawing is measured anew
  // when the view fits it next.
  virtual void DrawingChanged();
  // The drawing is about to change: a view's framing still waiting is made of it as it stands.
  void DrawingWillChange();
  // The document's window shows for the first time in between: meanwhile a device may make
  // what its first picture needs on other threads, and none of that runs after EndFirstShow.
  virtual void BeginFirstShow() {}
  virtual void EndFirstShow() {}
  // How often the device measured the drawing for a fit.
  int GetExtentsMeasures() const { return m_extentsMeasures; }
  // Whether an update may regenerate the picture of the layout.
  void SetRegeneration(bool on) { m_regeneration = on; }
  bool IsRegenerationEnabled() const { return m_regeneration; }
  // Paints at the given size when it differs from the context's, else as Update.
  void Update(double width, double height, bool force);
  // Every viewport of the layout is painted anew at the next update.
  void InvalidateAllViewports();
  int GetViewportInvalidations() const { return m_viewportInvalidations; }
  // The picture of the trackers that do not follow the cursor is drawn anew at the next update.
  void InvalidateStaticTrackersPicture() { ++m_staticTrackerInvalidations; }
  int GetStaticTrackerInvalidations() const { return m_staticTrackerInvalidations; }

protected:
  // The picture of one pass over the view (null when none is shown); the base paints it with
  // the painter. The highlighted entities, when given, are drawn dashed.
  virtual QImage RenderPicture(const CVyViewDrawInfo& info, CVyViewImpl* view,
                               const std::vector<OdDbObjectId>* highlighted);

private:
  void paint();
  // Fits the drawing into the view with the measure kept since the drawing last changed.
  void fitToDrawing(CVyView& view);
  // The open's framing made the drawing's view once a window shows it on a screen.
  void keepShownFraming(const CVyView& view);

  CVyDocument* m_document;
  std::unique_ptr<CVyDisplayContext> m_context;
  OdDbDatabase* m_db = nullptr;
  ODCOLORREF m_background = 0;
  bool m_profileBackground = false;
  std::vector<ODCOLORREF> m_palette;
  CVyViewImpl* m_active = nullptr;
  std::vector<CVyDeviceReactor*> m_reactors;
  bool m_valid = false;
  int m_updates = 0;
  int m_type = 1;
  OdDbObjectId m_layout;
  bool m_regeneration = false;
  int m_viewportInvalidations = 0;
  int m_staticTrackerInvalidations = 0;
  // The drawing opened with all of it in sight before its window had its size: while nobody has
  // moved the view since, each new size fits it again.
  bool m_fittedAtOpen = false;
  bool m_framingToKeep = false;
  OdGePoint3d m_fittedTarget;
  double m_fittedHeight = 0.0;
  OdGeExtents3d m_extents;
  OdDbDatabase* m_extentsOf = nullptr;
  bool m_extentsKnown = false;
  int m_extentsMeasures = 0;
  KeptView m_keptView;
  OdDbDatabase* m_keptViewOf = nullptr;
};
