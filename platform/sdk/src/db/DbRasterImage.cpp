// Pictures placed in a drawing: their definitions (file and size) and the placed images, whose
// own data is kept group by group so a round trip leaves them as they were.
#include "DbRasterImage.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "DbDatabase.h"
#include "Gi/GiWorldDraw.h"
#include "RxInit.h"
#include "RxRasterServices.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbRasterImageDef, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "IMAGEDEF",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRasterImage, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "IMAGE", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbRasterImageDef, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRasterImage, 3);

namespace
{
// These marker texts do two jobs: they fill the leading group 100 of the default lists below, and
// they name the part in which each group look-up searches. Both uses have to keep the same text.
constexpr const char* kDefPart = "AcDbRasterImageDef";
constexpr const char* kImagePart = "AcDbRasterImage";

// Held as a bare pointer that nothing here deletes, so whoever sets it keeps the object alive for
// as long as pictures may be loaded.
OdRxRasterServices* g_rasterServices = nullptr;

bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool isFile(const std::filesystem::path& p)
{
  // The overload taking an error code answers false for a path that cannot be examined; the one
  // without it would throw.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The clamp comes before the narrowing: 4294967346 gives 100, while casting it to int first would
// wrap it to 50.
int clampPercent(OdInt64 v) { return static_cast<int>(v < 0 ? 0 : v > 100 ? 100 : v); }
} // namespace

void odrxSetRasterServices(OdRxRasterServices* services) { g_rasterServices = services; }
OdRxRasterServices* odrxRasterServices() { return g_rasterServices; }

// ---------------------------------------------------------------------------------------------
OdDbRasterImageDef::OdDbRasterImageDef()
{
  // A new definition has an empty file name and a size of 0 by 0 until the setters replace these
  // values.
  setKeptGroups({{100, kDefPart, {}},
                 {90, "0", {}},
                 {1, "", {}},
                 {10, "0.0", {}},
                 {20, "0.0", {}},
                 {11, "1.0", {}},
                 {21, "1.0", {}},
                 {280, "0", {}},
                 {281, "0", {}}});
}
OdString OdDbRasterImageDef::sourceFileName() const { return groupString(1, kDefPart); }
void OdDbRasterImageDef::setSourceFileName(const OdString& fileName)
{
  setGroupText(1, fileName.toUtf8(), kDefPart);
  // The name is already stored when the cached outcome is reset, so the next image() looks for the
  // new file. The lock keeps image() in another thread from seeing the flag and the picture half
  // changed.
  std::lock_guard<std::mutex> lock(m_lock);
  m_tried = false;
  m_image.release();
}
OdGeVector2d OdDbRasterImageDef::size() const
{
  const OdGePoint3d p = groupPoint(10, kDefPart);
  return OdGeVector2d(p.x, p.y);
}
void OdDbRasterImageDef::setSize(const OdGeVector2d& pixels)
{
  // Written as two single values, since the definition's list has 10 and 20 but no 30 for a z.
  setGroupDouble(10, pixels.x, kDefPart);
  setGroupDouble(20, pixels.y, kDefPart);
}
std::vector<const char*> OdDbRasterImageDef::impliedMarkers(int) const { return {kDefPart}; }

// Tries the name as given if absolute, then relative to the drawing's folder, then its last part
// alone in that folder. With the drawing /work/a.dwg and the name C:\pics\b.png on a system where
// that is not absolute, the last try is /work/b.png. Gives an empty string when nothing is found.
OdString OdDbRasterImageDef::foundFileName() const
{
  const std::string name = sourceFileName().toUtf8();
  if (name.empty())
    return OdString();
  // Names written on Windows use backslashes.
  std::string portable = name;
  for (char& c : portable)
    if (c == '\\')
      c = '/';
  const std::filesystem::path given(portable);
  if (given.is_absolute() && isFile(given))
    return OdString(given.string());
  // Stays empty without a database, or when the drawing's file name has no folder part; both
  // look-ups beside the drawing are then skipped.
  std::filesystem::path folder;
  if (OdDbDatabase* db = database())
    folder = std::filesystem::path(db->getFilename().toUtf8()).parent_path();
  if (!folder.empty()) {
    if (given.is_relative() && isFile(folder / given))
      return OdString((folder / given).string());
    if (isFile(folder / given.filename()))
      return OdString((folder / given.filename()).string());
  }
  return OdString();
}

OdGiRasterImagePtr OdDbRasterImageDef::image() const
{
  // Held during the load as well, so a second thread waits and gets the same picture. The mutex is
  // not recursive: loadRasterImage must not call back into image(), isLoaded() or
  // setSourceFileName() of this definition.
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_tried) {
    // Set before the attempt, so a missing file, a failed load or absent services is remembered as
    // a null picture and not tried at each redraw. setSourceFileName() clears it.
    m_tried = true;
    OdRxRasterServices* services = odrxRasterServices();
    const OdString file = services ? foundFileName() : OdString();
    if (!file.isEmpty())
      m_image = services->loadRasterImage(file);
  }
  return m_image;
}

// Reports on the cache without filling it: false until an image() call has got a picture.
bool OdDbRasterImageDef::isLoaded() const
{
  std::lock_guard<std::mutex> lock(m_lock);
  return !m_image.isNull();
}

// ---------------------------------------------------------------------------------------------
OdDbRasterImage::OdDbRasterImage()
{
  // The clip points stand after group 91 because clipBoundary() searches from there. For the
  // default size of 1 by 1, the corners -0.5,-0.5 and 0.5,0.5 enclose the whole picture, and group
  // 280 at 0 leaves clipping off.
  setKeptGroups({{100, kImagePart, {}}, {90, "0", {}},   {10, "0.0", {}},  {20, "0.0", {}},  {30, "0.0", {}},
                 {11, "1.0", {}},       {21, "0.0", {}}, {31, "0.0", {}},  {12, "0.0", {}},  {22, "1.0", {}},
                 {32, "0.0", {}},       {13, "1.0", {}}, {23, "1.0", {}},  {340, "0", {}},   {70, "7", {}},
                 {280, "0", {}},        {281, "50", {}}, {282, "50", {}},  {283, "0", {}},   {360, "0", {}},
                 {71, "1", {}},         {91, "2", {}},   {14, "-0.5", {}}, {24, "-0.5", {}}, {14, "0.5", {}},
                 {24, "0.5", {}}});
}
std::vector<const char*> OdDbRasterImage::impliedMarkers(int) const { return {kImagePart}; }
OdGePoint3d OdDbRasterImage::position() const { return groupPoint(10, kImagePart); }
OdGeVector3d OdDbRasterImage::uVector() const { return groupVector(11, OdGeVector3d::kXAxis, kImagePart); }
OdGeVector3d OdDbRasterImage::vVector() const { return groupVector(12, OdGeVector3d::kYAxis, kImagePart); }
// u and v are the steps of one pixel, not the full sides: frame() multiplies them by imageSize().
void OdDbRasterImage::setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v)
{
  setGroupPoint(10, origin, kImagePart);
  setGroupPoint(11, OdGePoint3d(u.x, u.y, u.z), kImagePart);
  setGroupPoint(12, OdGePoint3d(v.x, v.y, v.z), kImagePart);
}
OdGeVector2d OdDbRasterImage::imageSize() const
{
  const OdGePoint3d p = groupPoint(13, kImagePart);
  return OdGeVector2d(p.x, p.y);
}
void OdDbRasterImage::setImageSize(const OdGeVector2d& pixels)
{
  setGroupDouble(13, pixels.x, kImagePart);
  setGroupDouble(23, pixels.y, kImagePart);
}
OdDbObjectId OdDbRasterImage::imageDefId() const
{
  const int k = findGroup(340, kImagePart);
  return k < 0 ? OdDbObjectId() : keptGroups().id(static_cast<std::size_t>(k));
}
void OdDbRasterImage::setImageDefId(const OdDbObjectId& id)
{
  int k = findGroup(340, kImagePart);
  if (k < 0) {
    // The group is created first where it is missing, then sought again, because setGroupValueAt
    // needs its index.
    setGroupText(340, "0", kImagePart);
    k = findGroup(340, kImagePart);
  }
  // The handle text and the id are written in one call so that both name the same object; a null
  // id is written as handle 0.
  setGroupValueAt(k, id.isNull() ? "0" : id.getHandle().ascii().toUtf8(), id);
}
int OdDbRasterImage::displayOptions() const { return static_cast<int>(groupInt(70, 0, kImagePart)); }
void OdDbRasterImage::setDisplayOpt(ImageDisplayOpt option, bool on)
{
  const int flags = displayOptions();
  setGroupInt(70, on ? (flags | option) : (flags & ~option), kImagePart);
}
// Needs both the clipping state in group 280 and the kClip display bit; either one off shows the
// full picture.
bool OdDbRasterImage::isClipped() const
{
  return groupInt(280, 0, kImagePart) != 0 && (displayOptions() & kClip) != 0;
}
OdDbRasterImage::ClipBoundaryType OdDbRasterImage::clipBoundaryType() const
{
  const OdInt64 t = groupInt(71, 0, kImagePart);
  return t == 1 ? kRect : t == 2 ? kPoly : kInvalid;
}
// Group 91 marks where the clip points begin, and the 14 groups after it are gathered. One
// coordinate that is not finite empties the whole boundary, which makes frame() fall back to the
// full outline.
OdGePoint2dArray OdDbRasterImage::clipBoundary() const
{
  OdGePoint2dArray points;
  const int count = findGroup(91, kImagePart);
  if (count < 0)
    return points;
  for (int k = findGroup(14, kImagePart, count + 1); k >= 0; k = findGroup(14, kImagePart, k + 1)) {
    const OdGePoint3d p = groupPoint(14, kImagePart, k);
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return OdGePoint2dArray();
    points.push_back(OdGePoint2d(p.x, p.y));
  }
  return points;
}
int OdDbRasterImage::brightness() const { return clampPercent(groupInt(281, 50, kImagePart)); }
int OdDbRasterImage::contrast() const { return clampPercent(groupInt(282, 50, kImagePart)); }
int OdDbRasterImage::fade() const { return clampPercent(groupInt(283, 0, kImagePart)); }

OdResult OdDbRasterImage::getVertices(OdGePoint3dArray& vertices) const
{
  assertReadEnabled();
  vertices.clear();
  for (const OdGePoint3d& p : frame())
    vertices.push_back(p);
  return eOk;
}

// Gives the outline as a closed ring in drawing coordinates, or nothing if the placement is not
// finite. With a height of 100, clip point 9.5,19.5 maps to o + u*10 + v*80, since clip rows count
// downwards and v points up.
std::vector<OdGePoint3d> OdDbRasterImage::frame() const
{
  const OdGePoint3d o = position();
  const OdGeVector3d u = uVector(), v = vVector();
  const OdGeVector2d size = imageSize();
  std::vector<OdGePoint3d> points;
  if (!finite(o) || !finite(u) || !finite(v) || !std::isfinite(size.x) || !std::isfinite(size.y))
    return points;
  // Clip points count pixels from the top left corner, the centre of the first pixel at 0.
  auto at = [&](const OdGePoint2d& p) { return o + u * (p.x + 0.5) + v * (size.y - (p.y + 0.5)); };
  const OdGePoint2dArray clip = isClipped() ? clipBoundary() : OdGePoint2dArray();
  // Two points are opposite corners and are widened to four; a rectangle with another number of
  // points takes the full outline below.
  if (clipBoundaryType() == kRect && clip.size() == 2) {
    const OdGePoint2d a = clip[0], b = clip[1];
    for (const OdGePoint2d& p : {a, OdGePoint2d(b.x, a.y), b, OdGePoint2d(a.x, b.y)})
      points.push_back(at(p));
  } else if (clipBoundaryType() == kPoly && clip.size() >= 3) {
    for (const OdGePoint2d& p : clip)
      points.push_back(at(p));
  } else {
    points = {o, o + u * size.x, o + u * size.x + v * size.y, o + v * size.y};
  }
  // Each branch above has added at least three points, so front() and back() exist. A clip polygon
  // that already ends at its start gets no second closing point.
  if (points.front() != points.back())
    points.push_back(points.front());
  return points;
}

// Draws the picture where one can be had and then the outline in any case, so an image whose file
// is missing still shows its frame.
bool OdDbRasterImage::subWorldDraw(OdGiWorldDraw* draw) const
{
  const std::vector<OdGePoint3d> outline = frame();
  if (outline.size() < 2)
    return true;
  const OdGeVector2d size = imageSize();
  if ((displayOptions() & kShow) && size.x > 0 && size.y > 0) {
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(imageDefId().openObject());
    OdGiRasterImagePtr picture = def.isNull() ? OdGiRasterImagePtr() : def->image();
    if (!picture.isNull() && picture->pixelWidth() > 0 && picture->pixelHeight() > 0) {
      // The file's picture may hold other pixels than the drawing says: it fills the same place.
      const OdGeVector3d u = uVector() * (size.x / picture->pixelWidth());
      // With a recorded size of 200 and 100 pixels in the file the step doubles, so the place
      // covered stays the same. The test above keeps the divisor from being zero.
      const OdGeVector3d v = vVector() * (size.y / picture->pixelHeight());
      draw->geometry().rasterImageDc(position(), u, v, picture.get());
    }
  }
  draw->geometry().polyline(static_cast<OdInt32>(outline.size()), outline.data());
  return true;
}
