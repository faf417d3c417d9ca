// The theme, icon and screen members of CVyUtils.
#include "cvyutils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>

#include <atomic>
#include <mutex>

namespace
{
// ---- Theme colours: the dark interface theme's roles. ----
struct ColorRole
{
  int role;
  QRgb rgb;
};
// The role numbers have gaps, so entries are found by comparing the role, not by index. A role
// without an entry, such as 4, gives an invalid QColor.
constexpr ColorRole kColorRoles[] = {
  {0, qRgb(0x33, 0x36, 0x3b)}, // window and control background
  {1, qRgb(0x2a, 0x2c, 0x30)}, // header background, end of the tool bar gradient
  {2, qRgb(0x3c, 0x3f, 0x45)}, // palette window brush, start of the tool bar gradient
  {3, qRgb(0x1f, 0x7a, 0xd1)}, // hover and accent
  {7, qRgb(0xe4, 0xe6, 0xea)}, // text
  {8, qRgb(0x55, 0x59, 0x61)}, // frames and borders
};

// ---- Fixed texts of the kernel. ----
struct BaseString
{
  int id;
  const char* text;
};
// QT_TRANSLATE_NOOP only marks the text for the translation tools; the lookup happens in
// getBaseString. The context name has to be the same in both places or the translation is not
// found.
constexpr BaseString kBaseStrings[] = {
  {3, QT_TRANSLATE_NOOP("CVyUtils", "The command failed.")},
};

// ---- Icons: drawn at the asked size, so every id exists at every size. ----
enum class Glyph
{
  Document,
  DocumentFrame,
  Folder,
  Cloud,
  CloudUpload,
  Disk,
  Disks,
  DiskPen,
  Cross,
  DoubleCross,
  CrossOthers,
  TabFirst,
  TabLast,
  Help,
  Pick,
  Letter,
  MenuArrow,
  Tick,
  CloudComment,
  Scale,
  ScaleOff,
  ChevronDown,
  ChevronUp,
};

struct IconEntry
{
  int id;
  Glyph glyph;
  QRgb fill;
  const char* letter; // for Glyph::Letter
};
// Ids are sparse and must be unique, as the search stops at the first match. Two ids may share a
// drawing, as 3 and 61 do.
constexpr IconEntry kIcons[] = {
  {0, Glyph::Document, qRgb(0xff, 0xff, 0xff), ""},     {1, Glyph::DocumentFrame, qRgb(0xff, 0xff, 0xff), ""},
  {2, Glyph::Folder, qRgb(0xf2, 0xc1, 0x4e), ""},       {3, Glyph::Cloud, qRgb(0x6a, 0xb0, 0xe8), ""},
  {4, Glyph::Disk, qRgb(0x3d, 0x7e, 0xc7), ""},         {5, Glyph::Disks, qRgb(0x3d, 0x7e, 0xc7), ""},
  {6, Glyph::DiskPen, qRgb(0x3d, 0x7e, 0xc7), ""},      {7, Glyph::CloudUpload, qRgb(0x6a, 0xb0, 0xe8), ""},
  {8, Glyph::Cross, qRgb(0xd9, 0x4a, 0x3d), ""},        {9, Glyph::DoubleCross, qRgb(0xd9, 0x4a, 0x3d), ""},
  {10, Glyph::CrossOthers, qRgb(0xd9, 0x4a, 0x3d), ""}, {11, Glyph::TabFirst, qRgb(0x4c, 0xa3, 0x5a), ""},
  {12, Glyph::TabLast, qRgb(0x4c, 0xa3, 0x5a), ""},     {13, Glyph::Help, qRgb(0x3d, 0x7e, 0xc7), ""},
  {26, Glyph::Pick, qRgb(0xff, 0xff, 0xff), ""},        {29, Glyph::Letter, qRgb(0x8a, 0x6f, 0xc9), "S"},
  {35, Glyph::Letter, qRgb(0x4c, 0xa3, 0x5a), "T"},     {43, Glyph::Letter, qRgb(0xe0, 0x8a, 0x2e), "B"},
  {58, Glyph::MenuArrow, qRgb(0x50, 0x50, 0x50), ""},   {59, Glyph::Tick, qRgb(0x2e, 0x9e, 0x44), ""},
  {61, Glyph::Cloud, qRgb(0x6a, 0xb0, 0xe8), ""},       {62, Glyph::CloudComment, qRgb(0x6a, 0xb0, 0xe8), ""},
  {78, Glyph::Scale, qRgb(0xf2, 0xc1, 0x4e), ""},       {79, Glyph::ScaleOff, qRgb(0xb0, 0xb0, 0xb0), ""},
  {138, Glyph::ChevronDown, qRgb(0x50, 0x50, 0x50), ""}, {139, Glyph::ChevronUp, qRgb(0x50, 0x50, 0x50), ""},
};

// The pointer refers to the constant table, so it stays valid and nobody has to free it. An
// unknown id gives null.
const IconEntry* findIcon(int id)
{
  for (const IconEntry& entry : kIcons)
    if (entry.id == id)
      return &entry;
  return nullptr;
}

// All glyphs are laid out on a 16 by 16 grid and scaled to the asked size.
void drawDocument(QPainter& p, const QColor& fill, const QColor& ink, double x = 3, double y = 1)
{
  // The page is 10 units wide and 14 high with its top right corner cut by 3; the two lines at the
  // end draw the fold. At the default position it covers 3 to 13 across and 1 to 15 down.
  QPainterPath page;
  page.moveTo(x, y);
  page.lineTo(x + 7, y);
  page.lineTo(x + 10, y + 3);
  page.lineTo(x + 10, y + 14);
  page.lineTo(x, y + 14);
  page.closeSubpath();
  p.setBrush(fill);
  p.setPen(QPen(ink, 1));
  p.drawPath(page);
  p.drawLine(QPointF(x + 7, y), QPointF(x + 7, y + 3));
  p.drawLine(QPointF(x + 7, y + 3), QPointF(x + 10, y + 3));
}

void drawCloud(QPainter& p, const QColor& fill, const QColor& ink)
{
  QPainterPath cloud;
  cloud.addEllipse(QRectF(2, 6, 6, 6));
  cloud.addEllipse(QRectF(5, 3, 7, 7));
  cloud.addEllipse(QRectF(9, 6, 5, 6));
  cloud.addRect(QRectF(4, 9, 8, 3));
  p.setPen(QPen(ink, 1));
  p.setBrush(fill);
  // Merging the overlapping shapes first makes the pen follow the outer edge only; otherwise the
  // arcs inside the cloud would be drawn too.
  p.drawPath(cloud.simplified());
}

void drawDisk(QPainter& p, const QColor& fill, const QColor& ink, double x = 2, double y = 2, double s = 12)
{
  p.setPen(QPen(ink, 1));
  p.setBrush(fill);
  p.drawRect(QRectF(x, y, s, s));
  p.setBrush(Qt::white);
  // The parts are fractions of the side s, so the disk can be drawn at several sizes: with s = 12
  // this one starts 3 units in and is 6 wide and 4.2 high.
  p.drawRect(QRectF(x + s * 0.25, y, s * 0.5, s * 0.35));
  p.drawRect(QRectF(x + s * 0.2, y + s * 0.6, s * 0.6, s * 0.4));
}

void drawCross(QPainter& p, const QColor& fill, double x = 3, double y = 3, double s = 10)
{
  p.setPen(QPen(fill, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x, y), QPointF(x + s, y + s));
  p.drawLine(QPointF(x + s, y), QPointF(x, y + s));
}

void drawTab(QPainter& p, const QColor& fill, const QColor& ink, bool first)
{
  p.setPen(QPen(ink, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(1, 4, 14, 9));
  p.setBrush(fill);
  p.setPen(Qt::NoPen);
  // The half unit of inset keeps the filled part inside the frame's outline.
  p.drawRect(first ? QRectF(1.5, 4.5, 4, 8) : QRectF(10.5, 4.5, 4, 8));
}

void drawGlyph(QPainter& p, const IconEntry& entry, bool dark)
{
  // Outlines are light on a dark background and dark on a light one, while the fill comes from the
  // table in both cases.
  const QColor ink = dark ? QColor(0xe4, 0xe6, 0xea) : QColor(0x3a, 0x3a, 0x3a);
  const QColor fill = QColor::fromRgb(entry.fill);
  switch (entry.glyph) {
  case Glyph::Document:
    drawDocument(p, fill, ink);
    break;
  case Glyph::DocumentFrame:
    drawDocument(p, fill, ink);
    p.setPen(QPen(QColor(0x3d, 0x7e, 0xc7), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 6, 6, 7));
    break;
  case Glyph::Folder: {
    QPainterPath folder;
    folder.moveTo(1, 3);
    folder.lineTo(6, 3);
    folder.lineTo(7.5, 5);
    folder.lineTo(15, 5);
    folder.lineTo(15, 14);
    folder.lineTo(1, 14);
    folder.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(fill);
    p.drawPath(folder);
    break;
  }
  case Glyph::Cloud:
    drawCloud(p, fill, ink);
    break;
  case Glyph::CloudUpload:
    drawCloud(p, fill, ink);
    p.setPen(QPen(ink, 1.5));
    p.drawLine(QPointF(8, 13), QPointF(8, 7));
    p.drawLine(QPointF(5.5, 9.5), QPointF(8, 7));
    p.drawLine(QPointF(10.5, 9.5), QPointF(8, 7));
    break;
  case Glyph::CloudComment:
    drawCloud(p, fill, ink);
    p.setPen(QPen(ink, 1));
    p.drawLine(QPointF(6, 9), QPointF(11, 9));
    p.drawLine(QPointF(6, 11), QPointF(9, 11));
    break;
  case Glyph::Disk:
    drawDisk(p, fill, ink);
    break;
  case Glyph::Disks:
    // The rear disk comes first and is darker, so that the front one covers part of it and still
    // stands out.
    drawDisk(p, fill.darker(130), ink, 4, 1, 10);
    drawDisk(p, fill, ink, 1, 5, 10);
    break;
  case Glyph::DiskPen:
    drawDisk(p, fill, ink, 1, 1, 11);
    p.setPen(QPen(QColor(0xe0, 0x8a, 0x2e), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 14), QPointF(14.5, 8.5));
    break;
  case Glyph::Cross:
    drawCross(p, fill);
    break;
  case Glyph::DoubleCross:
    drawCross(p, fill.darker(130), 5, 1, 9);
    drawCross(p, fill, 1, 5, 9);
    break;
  case Glyph::CrossOthers:
    drawDocument(p, Qt::white, ink, 1, 1);
    drawCross(p, fill, 8, 8, 6);
    break;
  case Glyph::TabFirst:
  case Glyph::TabLast:
    drawTab(p, fill, ink, entry.glyph == Glyph::TabFirst);
    break;
  case Glyph::Help: {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont font = p.font();
    font.setBold(true);
    // Font sizes are in grid units too, since the painter's scale applies to text: 11 becomes 22
    // pixels in an icon of 32.
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    break;
  }
  case Glyph::Pick: {
    QPainterPath arrow;
    arrow.moveTo(3, 1);
    arrow.lineTo(3, 13);
    arrow.lineTo(6, 10);
    arrow.lineTo(8.5, 15);
    arrow.lineTo(10.5, 14);
    arrow.lineTo(8, 9);
    arrow.lineTo(12, 9);
    arrow.closeSubpath();
    p.setPen(QPen(ink, 1));
    p.setBrush(fill);
    p.drawPath(arrow);
    break;
  }
  case Glyph::Letter: {
    p.setPen(QPen(ink, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, QString::fromLatin1(entry.letter));
    break;
  }
  case Glyph::MenuArrow: {
    QPainterPath triangle;
    triangle.moveTo(4, 6);
    triangle.lineTo(12, 6);
    triangle.lineTo(8, 11);
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    // The table's dark grey would hardly show on a dark background, so the light ink replaces it
    // there.
    p.setBrush(dark ? ink : fill);
    p.drawPath(triangle);
    break;
  }
  case Glyph::ChevronDown:
  case Glyph::ChevronUp: {
    // Collapsed boxes show the way they open, open ones the way they close.
    const bool down = entry.glyph == Glyph::ChevronDown;
    p.setPen(QPen(dark ? ink : fill, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Only the heights change places: y runs 6, 10, 6 for the chevron down and 10, 6, 10 for the
    // one up.
    p.drawPolyline(QPolygonF({QPointF(4, down ? 6 : 10), QPointF(8, down ? 10 : 6), QPointF(12, down ? 6 : 10)}));
    break;
  }
  case Glyph::Tick:
    p.setPen(QPen(fill, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
    break;
  case Glyph::Scale:
  case Glyph::ScaleOff: {
    p.setPen(QPen(ink, 1));
    p.setBrush(fill);
    QPainterPath triangle;
    triangle.moveTo(8, 2);
    triangle.lineTo(14.5, 14);
    triangle.lineTo(1.5, 14);
    triangle.closeSubpath();
    p.drawPath(triangle);
    // The stroke goes on last, over the finished triangle.
    if (entry.glyph == Glyph::ScaleOff) {
      p.setPen(QPen(QColor(0xd9, 0x4a, 0x3d), 1.5));
      p.drawLine(QPointF(2, 2), QPointF(14, 14));
    }
    break;
  }
  }
}

QPixmap paintIcon(const IconEntry& entry, int size, bool dark)
{
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the 16 unit grid to the image: at size 24 the factor is 1.5 and the grid's centre (8, 8)
  // falls on pixel 12.
  painter.scale(size / 16.0, size / 16.0);
  drawGlyph(painter, entry, dark);
  // The painter has to let go of the image before the image is turned into a pixmap.
  painter.end();
  return QPixmap::fromImage(image);
}

// Pixmaps and screens need a QGuiApplication. With a plain QCoreApplication, or none at all, the
// callers return an empty icon or a neutral value instead.
bool hasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Guards the icon cache; whoever calls iconCache() must hold it.
std::mutex g_iconMutex;
QHash<quint64, QIcon>& iconCache()
{
  static QHash<quint64, QIcon> s_cache;
  return s_cache;
}

// Pixmaps must go before the application object does, not at static destruction.
void clearIconCache()
{
  std::lock_guard<std::mutex> lock(g_iconMutex);
  iconCache().clear();
}

// Atomic, so that it can be read and set from several threads without the icon lock.
std::atomic<int> g_toolbarsIconSize{16};
} // namespace

QColor CVyUtils::GetQuintarColor(int role)
{
  for (const ColorRole& entry : kColorRoles)
    if (entry.role == role)
      return QColor::fromRgb(entry.rgb);
  return QColor();
}

// The same colour as role 3 in kColorRoles, written out a second time: a change of the accent has
// to be made in both places.
QString CVyUtils::getKwdOptionColor() { return QStringLiteral("#1f7ad1"); }

QString CVyUtils::getKwdDefaultColor() { return QStringLiteral("#d9822b"); }

QString CVyUtils::getBaseString(int id)
{
  for (const BaseString& entry : kBaseStrings)
    if (entry.id == id)
      return QCoreApplication::translate("CVyUtils", entry.text);
  return QString();
}

QIcon CVyUtils::GetIcon(int id, int size, bool flag)
{
  const IconEntry* entry = findIcon(id);
  if (!entry || size <= 0 || !hasGuiApplication())
    return QIcon();
  // The id fills the upper 32 bits, the size sits above bit 0, and bit 0 is the flag. Id 3 at size
  // 16 with the flag set gives 0x300000021. As size is a positive int, its shifted value still
  // fits below the id.
  const quint64 key = (quint64(quint32(id)) << 32) | (quint64(quint32(size)) << 1) | quint64(flag);
  // Held until the icon is stored, so two threads asking for the same icon do not both paint it.
  std::lock_guard<std::mutex> lock(g_iconMutex);
  auto found = iconCache().constFind(key);
  if (found != iconCache().constEnd())
    return *found;
  QIcon icon;
  icon.addPixmap(paintIcon(*entry, size, flag));
  // An empty cache means that no clean-up is pending: either this is the first icon or the
  // clean-up has already run. Registering at this point gives one pending call for each filling of
  // the cache.
  if (iconCache().isEmpty())
    qAddPostRoutine(clearIconCache);
  iconCache().insert(key, icon);
  return icon;
}

QIcon CVyUtils::LoadIconFromResource(const QString& path, int size)
{
  // A missing file is caught here, as QIcon can be built from a path that does not exist.
  if (path.isEmpty() || size <= 0 || !hasGuiApplication() || !QFileInfo::exists(path))
    return QIcon();
  // Rendered once at the asked size, so an SVG is not re-rendered on every paint.
  const QPixmap pixmap = QIcon(path).pixmap(size, size);
  if (pixmap.isNull())
    return QIcon();
  QIcon icon;
  icon.addPixmap(pixmap);
  return icon;
}

// Without a usable screen the factor is 1, so sizes pass unchanged. A screen of 144 dots per inch
// gives 1.5.
double CVyUtils::dpiFactor()
{
  if (!hasGuiApplication())
    return 1.0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return 1.0;
  // 96 dots per inch is the size the program's pixel values were chosen for.
  const double factor = screen->logicalDotsPerInch() / 96.0;
  return factor > 0.0 ? factor : 1.0;
}

// The fraction is cut off, not rounded: 15 pixels at a factor of 1.25 are 18.75 and become 18.
int CVyUtils::dpiScaled(int pixels) { return static_cast<int>(pixels * dpiFactor()); }

double CVyUtils::dpiScaled(double pixels) { return pixels * dpiFactor(); }

int CVyUtils::GetToolbarsIconSize() { return g_toolbarsIconSize.load(); }

void CVyUtils::SetToolbarsIconSize(int size)
{
  // Zero and negative sizes are ignored and the previous size stays.
  if (size > 0)
    g_toolbarsIconSize.store(size);
}

bool CVyUtils::isPointOnVisibleScreen(const QPoint& point)
{
  if (!hasGuiApplication())
    return false;
  // The whole area of each screen counts, including what a task bar covers. A point in a gap
  // between screens of different size belongs to none.
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().contains(point))
      return true;
  return false;
}
