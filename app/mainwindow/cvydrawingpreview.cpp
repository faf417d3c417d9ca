/*
 * Pops up a row of layout thumbnails at an anchor point, slides it by arrows or wheel and asks its
 * owner to switch layout on a click; it also makes the thumbnail images.
 * CalculateGeometryForScreen settles how many tiles fit, UpdateGeometryData fills the row, Show
 * with a position places it and starts a timer, and the plain Show makes it visible when the timer
 * fires. m_layouts maps indices counted from 0 to layout ids, and m_slots holds the index shown at
 * each place. Images are keyed by the layout's block table record, both in FetchLayoutPreviews and
 * in painting.
 */
#include "mainwindow/cvydrawingpreview.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include "DbDatabase.h"
#include "DbBlockTableRecord.h"
#include "DbDxfIo.h"
#include "DbExtension.h"
#include "OdError.h"
#include "Ge/GeMatrix3d.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvymainframe.h"
#include "cvyrasterimage.h"
#include "cvysystemservices.h"
#include "cvyviewdrawinfo.h"
#include "preferences/cvyprofileimpl.h"
#include "DbLayout.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "docking/cvysheettaborder.h"

CVyDrawingPreview* CVyDrawingPreview::m_Instance = nullptr;

// The angle is in degrees and runs counter-clockwise on the screen; y is subtracted because it
// grows downwards. From (0, 0), radius 10 at 90 degrees gives (0, -10).
QPointF GetPolarPoint(const QPointF& p, double radius, double angle)
{
  const double a = angle * M_PI / 180.0;
  return QPointF(p.x() + std::cos(a) * radius, p.y() - std::sin(a) * radius);
}

CVyDrawingPreview::CVyDrawingPreview(QWidget* parent, CVyLayoutPreviewInterface* owner, int margin,
                                     int tileWidth, int tileHeight)
  : QWidget(parent, Qt::ToolTip), m_owner(owner), m_margin(margin), m_tileWidth(tileWidth),
    m_tileHeight(tileHeight)
{
  // Without tracking, move events would arrive only with a button pressed, and hovering could not
  // be followed.
  setMouseTracking(true);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(36, 36, 36));
  setPalette(colours);
  m_showTimer = new QTimer(this);
  connect(m_showTimer, &QTimer::timeout, this, qOverload<>(&CVyDrawingPreview::Show));
  m_slideTimer = new QTimer(this);
  // Passing false keeps the direction flags, so the row goes on sliding at each timeout while the
  // pointer rests on an arrow.
  connect(m_slideTimer, &QTimer::timeout, this, [this] { SlideTiles(false); });
  resize(3 * tileWidth + 4 * margin, tileHeight + 2 * margin);
  CalculateGeometry(0);
  SetHideMode(true, false);
}

CVyDrawingPreview::~CVyDrawingPreview()
{
  // Clears the shared pointer only if it still refers to this object, so another registered
  // instance is left in place.
  if (m_Instance == this)
    m_Instance = nullptr;
}

std::map<int, OdDbObjectId> CVyDrawingPreview::GetLayoutTabs() const
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return {};
  std::map<int, OdDbObjectId> tabs = VySheetTabOrder(database);
  // Entry 0 is dropped when its id is null, as it would otherwise become a tile with no layout to
  // open.
  auto model = tabs.find(0);
  if (model != tabs.end() && model->second.isNull())
    tabs.erase(model);
  return tabs;
}

// Returns an empty string for an index not in the map, such as the -1 of an unused slot, and for a
// layout that cannot be opened. ActivateLayout relies on this to ignore such tiles.
QString CVyDrawingPreview::LayoutName(int index) const
{
  auto found = m_layouts.find(index);
  if (found == m_layouts.end())
    return QString();
  OdDbLayoutPtr layout = OdDbLayout::cast(found->second.openObject());
  return layout.isNull() ? QString() : QString::fromStdWString(layout->getLayoutName().c_str());
}

bool CVyDrawingPreview::IsModel(int index) const { return index == 0 && m_layouts.count(0) > 0; }

// Finds the active layout by comparing block table records, since the database names it by its
// record while m_layouts holds layout ids. The position counted here equals the map key because
// UpdateGeometryData numbers from 0 without gaps. Returns -1 if nothing matches.
int CVyDrawingPreview::GetActiveLayoutIndex() const
{
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return -1;
  const OdDbObjectId active = database->getActiveLayoutBTRId();
  int i = 0;
  for (const auto& entry : m_layouts) {
    OdDbLayoutPtr layout = OdDbLayout::cast(entry.second.openObject());
    if (!layout.isNull() && layout->getBlockTableRecordId() == active)
      return i;
    ++i;
  }
  return -1;
}

// Shortened names are 9 + 3 + 8 = 20 characters long, the same as the longest name left whole: the
// 26 letters of the alphabet become "ABCDEFGHI...STUVWXYZ".
QString CVyDrawingPreview::ShortName(const QString& name)
{
  return name.size() > 20 ? name.left(9) + QStringLiteral("...") + name.right(8) : name;
}

// An index outside the list of screens falls back to the primary screen, and with no screen at all
// to 1024 by 768.
void CVyDrawingPreview::CalculateGeometry(int screen)
{
  const QList<QScreen*> screens = QGuiApplication::screens();
  QRect geometry(0, 0, 1024, 768);
  if (screen >= 0 && screen < screens.size())
    geometry = screens[screen]->geometry();
  else if (QScreen* primary = QGuiApplication::primaryScreen())
    geometry = primary->geometry();
  CalculateGeometryForScreen(geometry);
}

// Picks the side with more room and counts the tiles that fit. It reads m_anchor and
// m_anchorPoint, so both must be set beforehand.
void CVyDrawingPreview::CalculateGeometryForScreen(const QRect& screen)
{
  m_screen = screen;
  int available = screen.width();
  if (m_anchor != PreviewBelow) {
    // QRect::right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919 with the
    // anchor at x 300 there are 1620 pixels to the right and 300 to the left, so the row goes
    // right; a tie goes left.
    const int right = screen.right() + 1 - m_anchorPoint.x();
    const int left = m_anchorPoint.x() - screen.left();
    if (right <= left) {
      m_anchor = PreviewLeft;
      available = left;
    } else {
      m_anchor = PreviewRight;
      available = right;
    }
  }
  // With tiles of 200 and a margin of 10, 1620 pixels hold 7 tiles, less the one held back on the
  // right: 6 slots. Zero is the floor, so a narrow space gives an empty row and not a negative
  // size.
  m_slotCount = std::max(0, available / (m_tileWidth + m_margin) - (m_anchor == PreviewRight ? 1 : 0));
  m_hideMode = true;
  m_slots.assign(m_slotCount, -1);
}

void CVyDrawingPreview::UpdateGeometryData()
{
  m_layouts.clear();
  // Dense indices: the map's keys are tab positions, the tiles count from 0.
  int i = 0;
  for (const auto& entry : GetLayoutTabs())
    m_layouts[i++] = entry.second;
  m_layoutCount = static_cast<int>(m_layouts.size());
  const int n = std::min(m_layoutCount, m_slotCount);
  // Puts the row back to its start. The code relies on a used slot holding m_firstVisible plus its
  // own position, so this goes together with the reset of m_firstVisible in Show with a position.
  for (int slot = 0; slot < m_slotCount; ++slot)
    m_slots[slot] = slot < n ? slot : -1;
  // There is one margin more than there are tiles: 3 tiles of 200 with margins of 10 need 4 * 10 +
  // 600 = 640.
  resize((n + 1) * m_margin + n * m_tileWidth, 2 * m_margin + m_tileHeight);
}

// Works out where the popup goes and arms the timer; nothing is visible until the plain Show runs
// a second later.
void CVyDrawingPreview::Show(const QPoint& pos, DrawingPreviewAnchor anchor)
{
  m_listModeWanted = false;
  SetHideMode(true, false);
  m_hoveredTile = -1;
  m_firstVisible = 0;
  m_showTimer->stop();
  m_anchor = anchor;
  const int W = width();
  const int H = height();
  switch (anchor) {
  case PreviewBelow:
    // Centred on the point: a popup 640 wide at x 500 starts at 180.
    m_left = static_cast<int>(pos.x() - 0.5 * W);
    m_top = pos.y();
    break;
  case PreviewRight:
    m_left = pos.x();
    m_top = static_cast<int>(pos.y() - 0.5 * H);
    break;
  case PreviewLeft:
    m_left = pos.x() - W;
    m_top = static_cast<int>(pos.y() - 0.5 * H);
    break;
  }
  // Keeps the popup on the screen at the left, top and bottom. The right edge is dealt with in the
  // plain Show, from the width the popup has by then.
  m_left = std::max(m_left, m_screen.left());
  m_top = std::max(m_top, m_screen.top());
  if (m_top + H > m_screen.bottom() + 1)
    m_top = m_screen.bottom() + 1 - H;
  // With these arguments the call only clears m_hideMode, which the plain Show tests before it
  // shows anything.
  SetHideMode(false, false);
  m_showTimer->start(1000);
}

bool CVyDrawingPreview::BlockEditorActive() const
{
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  if (!blocks)
    return false;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  // Either document counts, as the one previewed need not be the active one.
  return (m_document && blocks->IsBEDITActive(m_document)) || (active && blocks->IsBEDITActive(active));
}

void CVyDrawingPreview::Show()
{
  // The timer repeats by itself; stopping it here makes it fire once per request.
  m_showTimer->stop();
  // The text window covers the drawing, and layouts are not switched from inside the block editor.
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  if ((frame && frame->IsTextWindowVisible()) || (m_document && !m_document->GetVyDatabase()) ||
      BlockEditorActive())
    return;
  if (ShowsNameList())
    return;
  if (m_hideMode || m_layoutCount <= 0)
    return;
  const int W = width();
  // The width may have changed with the number of layouts since the position was worked out.
  if (m_left + W > m_screen.right() + 1)
    m_left = m_screen.right() + 1 - W;
  setGeometry(m_left, m_top, W, height());
  show();
  // The row opens with the active layout first, as far as the row allows.
  m_slideRight = true;
  // One step for each layout ahead of the active one, with SlideTiles refusing to pass the end.
  // For 10 layouts, 6 slots and active index 7, the row stops after 4 steps and shows 4 to 9. An
  // index of 0 or -1 leaves it at the start.
  for (int i = GetActiveLayoutIndex(); i > 0; --i)
    SlideTiles(false);
  m_slideRight = false;
}

// Unforced, this records the wish and hides the popup only if the pointer is not over it. Forced,
// it hides at once and leaves m_hideMode as it was.
void CVyDrawingPreview::SetHideMode(bool hide, bool force)
{
  if (!force)
    m_hideMode = hide;
  if (!force && (rect().contains(mapFromGlobal(QCursor::pos())) && isVisible()))
    return;
  if (!force && !m_hideMode)
    return;
  m_showTimer->stop();
  QWidget::hide();
  m_hoveredTile = -1;
  // The name list goes with the tiles, unless the pointer has moved onto it to pick a name.
  if (m_listWidget && m_listWidget->isVisible() && !m_listWidget->geometry().contains(QCursor::pos()))
    m_listWidget->hide();
}

void CVyDrawingPreview::SlideTiles(bool resetCursorPos)
{
  int step = 0;
  // The last allowed start is m_layoutCount - m_slotCount, so the row does not run past its end.
  // If both flags are set, right wins while it can still move.
  if (m_slideRight && m_firstVisible < m_layoutCount - m_slotCount)
    step = 1;
  else if (m_slideLeft && m_firstVisible > 0)
    step = -1;
  if (!step)
    return;
  m_firstVisible += step;
  // Unused slots stay at -1; shifting them would turn them into layout indices.
  for (int& slot : m_slots)
    if (slot >= 0)
      slot += step;
  // Ends the movement after one step, as the wheel needs; otherwise the flags stay set for the
  // slide timer.
  if (resetCursorPos)
    m_slideLeft = m_slideRight = false;
  update();
}

void CVyDrawingPreview::SlideLeft()
{
  // The opposite flag must go first, because SlideTiles looks at the right one before the left.
  m_slideRight = false;
  m_slideLeft = true;
  SlideTiles(true);
}

void CVyDrawingPreview::SlideRight()
{
  m_slideLeft = false;
  m_slideRight = true;
  SlideTiles(true);
}

void CVyDrawingPreview::ActivateLayout(int index)
{
  // Tested again although the plain Show has done so, since the block editor may have started
  // while the popup was open.
  if (BlockEditorActive()) {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->Write(CVyString(QCoreApplication::translate("CVyDrawingPreview",
                                                       "Sheet switching not allowed during block editing.")));
    QWidget::hide();
    return;
  }
  const QString name = LayoutName(index);
  if (name.isEmpty())
    return;
  if (m_owner)
    m_owner->ActivateLayout(m_document, OdString(name.toStdWString().c_str()));
  QWidget::hide();
}

// Slot 2 with a margin of 10 and tiles of 200 starts at x 10 + 2 * 210 = 430.
QRect CVyDrawingPreview::TileRect(int slot) const
{
  return QRect(m_margin + slot * (m_tileWidth + m_margin), m_margin, m_tileWidth, m_tileHeight);
}

// Covers the chevron that paintEvent draws at this end, which spans about x 12.5 to 36.9.
QRect CVyDrawingPreview::LeftZone() const { return QRect(12, height() / 2 - 25, 25, 50); }

QRect CVyDrawingPreview::RightZone() const { return QRect(width() - 38, height() / 2 - 25, 25, 50); }

// Returns the slot, not the layout index; m_slots translates between them. Points in the margins
// give -1.
int CVyDrawingPreview::TileAt(const QPoint& local) const
{
  const int n = std::min(m_layoutCount, m_slotCount);
  for (int i = 0; i < n; ++i)
    if (TileRect(i).contains(local))
      return i;
  return -1;
}

void CVyDrawingPreview::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint local = event->pos();
  m_slideLeft = LeftArrowShown() && LeftZone().contains(local);
  m_slideRight = !m_slideLeft && RightArrowShown() && RightZone().contains(local);
  // Each move restarts the timer, so sliding begins half a second after the pointer comes to rest
  // on an arrow. Off the arrows the timer may run on, but SlideTiles then finds no direction set
  // and does nothing.
  if (m_slideLeft || m_slideRight)
    m_slideTimer->start(500);
  m_hoveredTile = TileAt(local);
  update();
}

void CVyDrawingPreview::mousePressEvent(QMouseEvent* event)
{
  const QPoint local = event->pos();
  // The arrows lie over the ends of the row, so they are tested before the tiles; otherwise a
  // click on one would switch the layout underneath.
  if (LeftArrowShown() && LeftZone().contains(local)) {
    m_slideLeft = true;
    SlideTiles(false);
    return;
  }
  m_slideLeft = false;
  if (RightArrowShown() && RightZone().contains(local)) {
    m_slideRight = true;
    SlideTiles(false);
    return;
  }
  m_slideRight = false;
  const int tile = TileAt(local);
  m_hoveredTile = tile;
  // The slot is turned into a layout index here, as the two differ once the row has been slid.
  if (tile >= 0 && tile < static_cast<int>(m_slots.size()))
    ActivateLayout(m_slots[tile]);
}

void CVyDrawingPreview::wheelEvent(QWheelEvent* event)
{
  // Stops a slide begun by hovering, so that one turn of the wheel moves the row by one tile.
  m_slideTimer->stop();
  if (event->angleDelta().y() > 0)
    SlideLeft();
  else
    SlideRight();
}

void CVyDrawingPreview::leaveEvent(QEvent*)
{
  // Also makes a later plain Show do nothing until a new position has been given.
  m_hideMode = true;
  m_slideTimer->stop();
  m_showTimer->stop();
  QWidget::hide();
}

void CVyDrawingPreview::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const int n = std::min(m_layoutCount, m_slotCount);
  // For tiles of 200 by 150 and a margin of 10 the picture gets 180 by 110, from y 20 to 130. The
  // name follows in the 30 pixels below, which end with the tile at 160.
  const int imageWidth = m_tileWidth - 2 * m_margin;
  const int imageHeight = m_tileHeight - 4 * m_margin;
  for (int i = 0; i < n; ++i) {
    const int index = m_slots[i];
    const QRect tile = TileRect(i);
    if (i == m_hoveredTile)
      painter.fillRect(tile, QColor(218, 238, 242));
    else if (IsModel(index))
      painter.fillRect(tile, QColor(46, 48, 50));
    const QRect image(tile.x() + m_margin, 2 * m_margin, imageWidth, imageHeight);
    if (index >= 0) {
      auto found = m_layouts.find(index);
      if (found != m_layouts.end()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(found->second.openObject());
        // A layout that can no longer be opened means the map is out of date, so the popup closes
        // and does not paint half a row.
        if (layout.isNull()) {
          QWidget::hide();
          return;
        }
        // PaintImage adds a margin in both directions itself, so the picture lands in the
        // rectangle that is outlined for the active layout.
        PaintImage(painter, m_previews.value(layout->getBlockTableRecordId()), tile.x(), m_margin);
      }
    }
    if (index == GetActiveLayoutIndex()) {
      painter.setPen(QPen(QColor(116, 137, 168), 5));
      painter.drawRect(image);
    }
    painter.setPen(i == m_hoveredTile ? Qt::black : Qt::white);
    painter.drawText(QRect(tile.x(), m_tileHeight - 2 * m_margin, m_tileWidth, 3 * m_margin), Qt::AlignCenter,
                     ShortName(LayoutName(index)));
  }
  if (m_layoutCount > m_slotCount) {
    // Chevrons at both ends while there is a row to slide.
    auto chevron = [&](const QPointF& p, double s, bool left, bool active) {
      const double start = left ? 0 : 180;
      const double angles[] = {left ? 45.0 : 135.0,  left ? 0.0 : 180.0, left ? 225.0 : 315.0,
                               left ? 315.0 : 225.0, left ? 180.0 : 0.0, left ? 135.0 : 45.0};
      const double lengths[] = {0.85, 0.375, 0.85, 0.85, 0.375, 0.85};
      // Starts at the tip and goes round six edges whose lengths and angles lead back to it. At
      // the left, with size 25, the tip is at x 12.5, the arms reach 36.9 and the inner corner is
      // at 21.9.
      QPointF point = GetPolarPoint(p, s / 2, start);
      QPainterPath path(point);
      for (int k = 0; k < 6; ++k) {
        point = GetPolarPoint(point, lengths[k] * s, angles[k]);
        path.lineTo(point);
      }
      path.closeSubpath();
      painter.fillPath(path, active ? QColor(0, 0, 255) : QColor(0, 162, 232));
    };
    if (LeftArrowShown())
      chevron(QPointF(0, height() / 2.0), 25, true, m_slideLeft);
    if (RightArrowShown())
      chevron(QPointF(width(), height() / 2.0), 25, false, m_slideRight);
  }
}

// Draws the image unscaled in the tile's picture area. An image of 180 by 90 in an area of 180 by
// 110 moves down by 10; a square one stays at the upper left.
void CVyDrawingPreview::PaintImage(QPainter& painter, const QImage& image, int x, int y) const
{
  if (image.isNull())
    return;
  const int areaWidth = m_tileWidth - 2 * m_margin;
  const int areaHeight = m_tileHeight - 4 * m_margin;
  int left = x + m_margin;
  int top = y + m_margin;
  // Centred across the short side.
  if (image.height() < image.width())
    top += static_cast<int>((areaHeight - image.height()) / 2.0);
  else if (image.width() < image.height())
    left += static_cast<int>((areaWidth - image.width()) / 2.0);
  painter.drawImage(QPoint(left, top), image);
}

// Turns stored thumbnail bytes into an image and returns a null image for anything it cannot
// accept. Data without the "BM" mark is taken as a bitmap that lacks its 14-byte file header,
// which is rebuilt here.
QImage CVyDrawingPreview::DecodeThumbnail(const std::vector<unsigned char>& bytes)
{
  if (bytes.size() < 2)
    return QImage();
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
  if (!data.startsWith("BM")) {
    // A bare bitmap: its info header first; the file header in front says where the pixels are.
    if (bytes.size() < 40)
      return QImage();
    // Reads 32 bits with the lowest byte first. The check for 40 bytes above covers the furthest
    // read, bytes 32 to 35.
    auto word = [&](int at) {
      return quint32(bytes[at]) | quint32(bytes[at + 1]) << 8 | quint32(bytes[at + 2]) << 16 |
             quint32(bytes[at + 3]) << 24;
    };
    const quint32 headerSize = word(0);
    const quint32 bitCount = quint32(bytes[14]) | quint32(bytes[15]) << 8;
    const quint32 compression = word(16);
    // A count of 0 stands for a full palette at 8 bits or fewer, so 8 bits give 256 entries.
    // Deeper images have none unless the header gives a count.
    quint32 colours = word(32);
    if (colours == 0 && bitCount <= 8)
      colours = 1u << bitCount;
    if (headerSize < 12 || headerSize > bytes.size() || colours > 256)
      return QImage();
    // The pixels follow both headers and the palette, 4 bytes per entry: 14 + 40 + 4 * 256 = 1078
    // for a full 8-bit palette. The sum is 64 bits wide so that it cannot wrap before the
    // comparison with the total.
    quint64 offset = 14ull + headerSize + 4ull * colours;
    // In this format compression 3 puts three 4-byte colour masks between a 40-byte header and the
    // pixels.
    if (compression == 3 && headerSize == 40)
      offset += 12;
    const quint64 total = 14ull + bytes.size();
    if (offset > total)
      return QImage();
    QByteArray header(14, '\0');
    header[0] = 'B';
    header[1] = 'M';
    // File size at byte 2 and pixel offset at byte 10, both lowest byte first; the four bytes
    // between them stay zero.
    for (int i = 0; i < 4; ++i) {
      header[2 + i] = char((total >> (8 * i)) & 0xff);
      header[10 + i] = char((offset >> (8 * i)) & 0xff);
    }
    data.prepend(header);
  }
  // A damaged size would have the reader allocate for a picture that is not there.
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "BMP");
  // size() is taken from the header before any pixels are decoded. The area limit allows up to 8
  // pixels per byte, so 1000 by 1000 needs about 125,000 bytes to be accepted.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > 2048 || size.height() > 2048 ||
      qint64(size.width()) * size.height() > 8ll * data.size() + 64)
    return QImage();
  QImage image;
  if (!reader.read(&image))
    return QImage();
  return image;
}

namespace
{
// The painted placeholder as the hub's raster object returns it, or as painted when it has none.
QImage throughRaster(const QImage& painted)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyRasterImage* raster = hub ? hub->CreateRasterImage() : nullptr;
  if (!raster)
    return painted;
  // Attaching takes over the reference that comes with the new object and adds none, so the object
  // is released when held goes out of scope.
  OdSmartPtr<CVyRasterImage> held(raster, kOdRxObjAttach);
  held->SetImage(painted, 4);
  return held->GetImage();
}

// Falls back to 0, which is black, when any link from the hub to the display preferences is
// absent.
unsigned int modelBackground()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferencesDisplay* display = profile ? profile->GetPreferences()->Display() : nullptr;
  return display ? display->GetGraphicsWinModelBackgrndColor() : 0u;
}
} // namespace

// Stands in for the model layout when there is no stored picture of it: a dark image with a band
// in the model background colour across its middle half. At a height of 110 the band starts at 27
// and is 55 high.
QImage CVyDrawingPreview::CreateUnInitializedModelLayoutImage(int w, int h) const
{
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(QColor(46, 48, 50));
  const unsigned int colour = modelBackground();
  QPainter painter(&image);
  // Red in the lowest byte, then green, then blue.
  painter.fillRect(QRect(0, static_cast<int>(0.25 * h), w, static_cast<int>(0.5 * h)),
                   QColor(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff));
  // The painter must let go of the image before it is passed on.
  painter.end();
  return throughRaster(image);
}

QImage CVyDrawingPreview::CreateUnInitializedPaperLayoutImage(int w, int h) const
{
  QImage image(w, h, QImage::Format_ARGB32);
  // White with zero alpha: the strips above and below the sheet stay transparent and show the
  // tile's colour.
  image.fill(0x00FFFFFFu);
  const int m = m_margin;
  QPainter painter(&image);
  painter.fillRect(QRect(0, static_cast<int>(h / 6.0), w, static_cast<int>(4.0 * h / 6.0)), Qt::white);
  // Set in from the white sheet by 2 margins at the sides and 1.5 above and below. For 180 by 110
  // and a margin of 10 this gives x 20, y 33, width 140 and height 43.
  const QRect frame(2 * m, static_cast<int>(h / 6.0 + 1.5 * m), static_cast<int>(w - 4.0 * m),
                    static_cast<int>(4.0 * h / 6.0 - 3.0 * m));
  painter.drawRect(frame);
  // A set square in the frame's lower-left corner, and a pencil beside it.
  painter.setPen(QPen(Qt::blue));
  // The figures below are measured from this corner in fractions of the frame, so the drawing
  // scales with the tile.
  const QPointF corner(frame.left(), frame.bottom());
  const double across = frame.width() / 3.0;
  const double up = frame.height() * 0.9;
  painter.drawPolygon(QPolygonF({corner, corner + QPointF(across, 0), corner - QPointF(0, up)}));
  const double mark = frame.width() / 10.0;
  painter.drawRect(QRectF(corner.x(), corner.y() - mark, mark, mark));
  const QPointF tip = corner + QPointF(across + 0.5 * mark, -0.5 * mark);
  painter.drawLine(tip, tip + QPointF(1.5 * mark, -3 * mark));
  painter.drawLine(tip, tip + QPointF(2.0 * mark, -2.6 * mark));
  painter.drawLine(tip + QPointF(1.5 * mark, -3 * mark), tip + QPointF(2.0 * mark, -2.6 * mark));
  painter.end();
  return throughRaster(image);
}

// Makes one image per layout, keyed by block table record, and returns an empty map without a
// database. As a side effect it rebuilds m_layouts and puts the row back to its start.
QMap<OdDbObjectId, QImage> CVyDrawingPreview::FetchLayoutPreviews()
{
  QMap<OdDbObjectId, QImage> previews;
  CVyDatabase* database = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!database)
    return previews;
  UpdateGeometryData();
  const int w = m_tileWidth - 2 * m_margin;
  const int h = m_tileHeight - 4 * m_margin;
  // The file keeps one picture: of the layout it was saved in, the one current now.
  const QImage stored = DecodeThumbnail(oddbDxfThumbnail(database));
  const OdDbObjectId active = database->getActiveLayoutBTRId();
  for (const auto& entry : m_layouts) {
    OdDbLayoutPtr layout = OdDbLayout::cast(entry.second.openObject());
    if (layout.isNull())
      break;
    const OdDbObjectId record = layout->getBlockTableRecordId();
    QImage thumbnail;
    // The stored picture keeps its proportions and may come out smaller than w by h in one
    // direction; PaintImage centres it.
    if (!stored.isNull() && record == active)
      thumbnail = stored.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else if (record == database->getModelSpaceId())
      thumbnail = CreateUnInitializedModelLayoutImage(w, h);
    else
      thumbnail = CreateUnInitializedPaperLayoutImage(w, h);
    previews.insert(record, thumbnail);
  }
  return previews;
}

// Sets up info so that the view frames the whole drawable on the given background. Returns false,
// with info untouched, if there is no active document or an argument is null.
bool CVyDrawingPreview::PrepareViewDrawInfo(OdDbDatabase* database, const OdGiDrawable* drawable,
                                            CVyViewDrawInfo* info, unsigned int background)
{
  if (!ACTIVE_DOCUMENT() || !database || !drawable || !info)
    return false;
  auto* owned = dynamic_cast<CVyDatabase*>(database);
  info->InitializeDatabase(database, owned ? owned->GetVyGsModel() : nullptr);
  CVyDbExtension* extension = GetVyDbExtension();
  // Switched on just for the measurement and off again straight after it, whatever the result, so
  // that later drawing is not affected.
  if (extension)
    extension->EnableDrawAttDefs(true);
  OdGeExtents3d extents;
  const OdResult measured = drawable->getGeomExtents(extents);
  if (extension)
    extension->EnableDrawAttDefs(false);
  if (measured == eOk && extents.isValidExtents()) {
    const OdGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
    // Grows the box by a fifth about its centre, so that 100 by 50 becomes 120 by 60 and the
    // content keeps clear of the edges.
    extents.transformBy(OdGeMatrix3d::scaling(1.2, centre));
  }
  info->InitializeViewByExtents(extents);
  info->m_noOutput = false;
  info->InitializePalette(background);
  return true;
}

// Renders a layout's block through the hub and returns a null image on any failure, including an
// OdError thrown on the way. The smart pointer taken by value holds the database during the
// rendering.
QImage CVyDrawingPreview::CreateBlockPreviewImage(OdDbObjectId layoutId,
                                                  OdSmartPtr<CVyDatabase> database) const
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbDatabase* db = database.get();
  if (!hub || !db)
    return QImage();
  try {
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    // A layout of another drawing would be drawn with this one's tables.
    if (layout.isNull() || layout->database() != db)
      return QImage();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (record.isNull())
      return QImage();
    CVyViewDrawInfo info;
    if (!PrepareViewDrawInfo(db, record.get(), &info, 0xffffff))
      return QImage();
    OdArray<const OdGiDrawable*> drawables;
    drawables.push_back(record.get());
    // The sizes are held at 0 or above before the conversion, as a negative number would become a
    // huge unsigned one.
    CVyRasterImage* raster =
      hub->CreateDrawablePreview(unsigned(std::max(m_tileWidth - 2 * m_margin, 0)),
                                 unsigned(std::max(m_tileHeight - 4 * m_margin, 0)), db, drawables, &info);
    if (!raster)
      return QImage();
    OdSmartPtr<CVyRasterImage> held(raster, kOdRxObjAttach);
    return held->GetImage();
  } catch (const OdError&) {
    return QImage();
  }
}
