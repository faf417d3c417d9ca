#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QListWidget>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QWidget>

#include "DbObjectId.h"
#include "OdString.h"
#include "RxObject.h"

class CVyDatabase;
class CVyDocument;
class CVyViewDrawInfo;
class OdDbDatabase;
class OdGiDrawable;
class QPainter;
class QTimer;

// The plain list of layout names that stands in for the tiles while FILETABPREVIEW is 0; it hides
// when the mouse leaves it.
class CVyLayoutListWidget : public QListWidget
{
  Q_OBJECT

public:
  CVyLayoutListWidget();

protected:
  void leaveEvent(QEvent* event) override;
};

// The party that switches a drawing to a layout picked in the preview.
class CVyLayoutPreviewInterface
{
public:
  virtual ~CVyLayoutPreviewInterface() = default;
  virtual void ActivateLayout(CVyDocument* document, const OdString& layoutName) = 0;
};

// The point at radius and angle (degrees, counter-clockwise, y downwards) from p.
QPointF GetPolarPoint(const QPointF& p, double radius, double angle);

// The small window that pops up over a document tab and shows the drawing's layouts as a row of
// tiles, model first; a click on a tile switches the drawing to it, the arrows slide the row
// when not all layouts fit on the screen. One for the whole application.
class CVyDrawingPreview : public QWidget
{
  Q_OBJECT

public:
  enum DrawingPreviewAnchor
  {
    PreviewBelow = 0,
    PreviewRight = 1,
    PreviewLeft = 3
  };

  CVyDrawingPreview(QWidget* parent, CVyLayoutPreviewInterface* owner, int margin, int tileWidth,
                    int tileHeight);
  ~CVyDrawingPreview() override;

  static CVyDrawingPreview* m_Instance;

  void SetDocument(CVyDocument* document) { m_document = document; }
  CVyDocument* GetDocument() const { return m_document; }
  void SetAnchorPoint(const QPoint& point) { m_anchorPoint = point; }
  // How many tiles fit on the screen for the anchor; hides the window and empties the slots.
  void CalculateGeometry(int screen);
  void CalculateGeometryForScreen(const QRect& screen);
  // Re-reads the layouts and sizes the window for the tiles that show.
  void UpdateGeometryData();
  // The drawing's layouts by tab position, model 0, the sheets 1, 2, 3 ... in tab order.
  std::map<int, OdDbObjectId> GetLayoutTabs() const;
  int GetActiveLayoutIndex() const;
  // A thumbnail per layout, by its block record: the picture the drawing file keeps of the
  // layout it was saved in, placeholders for the others. Nothing is drawn or regenerated.
  QMap<OdDbObjectId, QImage> FetchLayoutPreviews();
  void SetPreviews(const QMap<OdDbObjectId, QImage>& previews) { m_previews = previews; }
  const QMap<OdDbObjectId, QImage>& Previews() const { return m_previews; }
  // The thumbnail a drawing file keeps (a device-independent bitmap, with or without its file
  // header), null when there is none or it does not read.
  static QImage DecodeThumbnail(const std::vector<unsigned char>& bytes);
  QImage CreateUnInitializedModelLayoutImage(int w, int h) const;
  QImage CreateUnInitializedPaperLayoutImage(int w, int h) const;
  // Places the window at pos by the anchor and shows it after a second.
  void Show(const QPoint& pos, DrawingPreviewAnchor anchor);
  void SetHideMode(bool hide, bool force);
  // The tab bar's showing: with showList the name list stands in for the tiles while
  // FILETABPREVIEW is 0, listWidth wide (0: the standard width) at pos.
  void Show(const QPoint& pos, DrawingPreviewAnchor anchor, bool showList, int listWidth);
  // The layout names below pos, the active one ticked; a click switches to it.
  void ShowDrawingPreviewListView(const QPoint& pos);
  CVyLayoutListWidget* GetLayoutListWidget() const { return m_listWidget.get(); }
  // The layout's sheet rendered at the image-area size on a white background; null without an
  // active document, for an id that is no layout of the drawing, or when nothing could be drawn.
  QImage CreateBlockPreviewImage(OdDbObjectId layoutId, OdSmartPtr<CVyDatabase> database) const;
  // The draw info of a view that frames the drawable (attribute definitions included) with a
  // fifth of room, in the palette of the background; false without an active document or a
  // pointer.
  static bool PrepareViewDrawInfo(OdDbDatabase* database, const OdGiDrawable* drawable, CVyViewDrawInfo* info,
                                  unsigned int background);

  int SlotCount() const { return m_slotCount; }
  int LayoutCount() const { return m_layoutCount; }
  int FirstVisibleLayout() const { return m_firstVisible; }
  const std::vector<int>& SlotTable() const { return m_slots; }
  bool LeftArrowShown() const { return m_firstVisible > 0; }
  bool RightArrowShown() const { return m_firstVisible < m_layoutCount - m_slotCount; }
  // A name longer than 20 characters: its first 9, "..." and its last 8.
  static QString ShortName(const QString& name);

public slots:
  void Show();
  void SlideTiles(bool resetCursorPos = false);
  void SlideLeft();
  void SlideRight();
  void ActivateLayout(int index);
  void OnDocumentPreViewClicked(QListWidgetItem* item);

protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QRect TileRect(int slot) const;
  QRect LeftZone() const;
  QRect RightZone() const;
  int TileAt(const QPoint& local) const;
  QString LayoutName(int index) const;
  void PaintImage(QPainter& painter, const QImage& image, int x, int y) const;
  bool IsModel(int index) const;
  // The timed showing puts up the name list instead of the tiles: true when it did.
  bool ShowsNameList();

  // The block editor is open in the preview's drawing or in the active one.
  bool BlockEditorActive() const;

  CVyLayoutPreviewInterface* m_owner;
  int m_margin;
  int m_tileWidth;
  int m_tileHeight;
  CVyDocument* m_document = nullptr;
  std::map<int, OdDbObjectId> m_layouts;
  QTimer* m_showTimer;
  QTimer* m_slideTimer;
  bool m_hideMode = true;
  bool m_slideLeft = false;
  bool m_slideRight = false;
  int m_left = 0;
  int m_top = 0;
  QPoint m_anchorPoint;
  DrawingPreviewAnchor m_anchor = PreviewBelow;
  QRect m_screen;
  int m_hoveredTile = -1;
  int m_firstVisible = 0;
  int m_layoutCount = -1;
  int m_slotCount = 0;
  std::vector<int> m_slots;
  // The name list of FILETABPREVIEW 0: made on first use, without parent.
  std::unique_ptr<CVyLayoutListWidget> m_listWidget;
  bool m_listModeWanted = false;
  int m_listWidth = 0;
  QPoint m_listPosition;
  QMap<OdDbObjectId, QImage> m_previews;
};
