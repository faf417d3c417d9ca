// A linear dimension's picture made anew from its points and its style: when a point moves the
// block the file gave would show the old measurement, so the block is filled again with the
// extension lines, the dimension line, the arrowheads, the measured text and the definition
// points, as another program draws them.
#include "DbDimensionPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbDimension.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbSolid.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "Gi/GiContext.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiWorldDraw.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "ResBuf.h"
#include "../dxf/DxfOcs.h"

namespace
{
bool finitePoint(const OdGePoint3d& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The plane's x and y axes by the arbitrary-axis rule.
void planeAxes(const OdGeVector3d& n, OdGeVector3d& x, OdGeVector3d& y)
{
  // A normal close to the world's Z is crossed with Y, since a cross product with Z would nearly
  // vanish. For the normal (0,0,1) this gives x as (1,0,0) and y as (0,1,0).
  const double limit = 1.0 / 64.0;
  x = (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? OdGeVector3d::kYAxis.crossProduct(n)
                                                         : OdGeVector3d::kZAxis.crossProduct(n);
  x = x.normal();
  y = n.crossProduct(x).normal();
}

// The angle is in radians from the plane's x axis, between -pi and pi. The part of v along the
// normal does not count, and v need not have unit length.
double angleInPlane(const OdGeVector3d& n, const OdGeVector3d& v)
{
  OdGeVector3d x, y;
  planeAxes(n, x, y);
  return std::atan2(v.dotProduct(y), v.dotProduct(x));
}

// What the style says, with the dimension's own overrides.
struct Look
{
  // Once lookOf has run, asz, exo, exe, txt and gap are already multiplied by scale. lfac and rnd
  // are not, because they act on the measured number and not on the drawing.
  double scale = 1.0, asz = 0.18, exo = 0.0625, exe = 0.18, txt = 0.18, gap = 0.09, lfac = 1.0, rnd = 0.0;
  int dec = 4, tad = 0, zin = 0, lunit = 2, tmove = 0, dsep = '.';
  bool se1 = false, se2 = false, sah = false;
  OdString post;
  OdDbObjectId blk, blk1, blk2, txsty;
  OdCmColor clrd, clre, clrt;
};

OdCmColor byBlock()
{
  OdCmColor c;
  c.setColorMethod(OdCmEntityColor::kByBlock);
  return c;
}

// An index the style cannot hold (past 256, or none) draws by block.
OdCmColor colorOfIndex(int index)
{
  return index >= 0 && index <= 256 ? oddbColorOfIndex(static_cast<OdInt16>(index)) : byBlock();
}

void readStyle(Look& look, const OdDbDimension* d, OdDbDatabase* db)
{
  // Set before the first return, so that the colours have a value without a database too.
  look.clrd = look.clre = look.clrt = byBlock();
  if (!db)
    return;
  // The drawing's own values come first and stay in force where no style record is found. What is
  // read from the record alone, such as lfac, post and the arrow blocks, then keeps the default
  // from Look.
  look.scale = db->getDIMSCALE();
  look.asz = db->getDIMASZ();
  look.txt = db->getDIMTXT();
  look.exo = db->getDIMEXO();
  look.exe = db->getDIMEXE();
  look.gap = db->getDIMGAP();
  look.dec = db->getDIMDEC();
  look.tad = db->getDIMTAD();
  look.zin = db->getDIMZIN();
  look.tmove = db->getDIMTMOVE();
  look.lunit = db->getDIMLUNIT();
  look.dsep = db->getDIMDSEP();
  OdDbDimStyleTablePtr styles = OdDbDimStyleTable::cast(db->getDimStyleTableId().openObject());
  if (styles.isNull())
    return;
  const OdString name = d->dimensionStyleName();
  OdDbDimStyleTableRecordPtr s =
    OdDbDimStyleTableRecord::cast(styles->getAt(name.isEmpty() ? OdString(L"Standard") : name).openObject());
  if (s.isNull())
    return;
  look.scale = s->dimscale();
  look.asz = s->dimasz();
  look.txt = s->dimtxt();
  look.exo = s->dimexo();
  look.exe = s->dimexe();
  look.gap = s->dimgap();
  look.dec = s->dimdec();
  look.tad = s->dimtad();
  look.zin = s->dimzin();
  look.lunit = s->dimlunit();
  look.tmove = s->dimtmove();
  look.lfac = s->dimlfac();
  look.rnd = s->dimrnd();
  look.se1 = s->dimse1();
  look.se2 = s->dimse2();
  look.sah = s->dimsah();
  look.post = s->dimpost();
  look.blk = s->dimblk();
  look.blk1 = s->dimblk1();
  look.blk2 = s->dimblk2();
  look.txsty = s->dimtxsty();
  look.dsep = s->dimdsep();
  look.clrd = s->dimclrd();
  look.clre = s->dimclre();
  look.clrt = s->dimclrt();
}

// The overrides another program keeps with the dimension: ACAD's DSTYLE list of pairs (the
// variable's group code, its value) between braces.
void readOverrides(Look& look, const OdDbDimension* d, OdDbDatabase* db)
{
  OdResBufPtr rb = d->xData(L"ACAD");
  bool inList = false, seenName = false;
  for (; !rb.isNull(); rb = rb->next()) {
    const int type = rb->restype();
    if (!seenName) {
      // Everything before the DSTYLE string belongs to other data and is passed over.
      seenName = type == 1000 && rb->getString().iCompare(L"DSTYLE") == 0;
      continue;
    }
    if (type == 1002) {
      // The opening brace starts the list; a different string here, such as the closing brace,
      // ends it.
      if (rb->getString() == L"{")
        inList = true;
      else
        break;
      continue;
    }
    if (!inList || type != 1070)
      continue;
    const int code = rb->getInt16();
    OdResBufPtr value = rb->next();
    if (value.isNull())
      break;
    // Steps onto the value, so that the loop goes on with the next code. Otherwise a value of type
    // 1070 would itself be taken for a code. The pair 1070 with 41 and 1040 with 2.5 sets asz to
    // 2.5.
    rb = value;
    const int vt = value->restype();
    // A size may be stored as an integer too, and is taken as a real then.
    const double real = vt == 1040                 ? value->getDouble()
                        : vt == 1070 || vt == 1071 ? double(value->getInt32())
                                                   : 0.0;
    // A real is cut to a whole number just within a range that int can hold, since the conversion
    // would be undefined beyond it.
    const int whole = vt == 1070   ? value->getInt16()
                      : vt == 1071 ? value->getInt32()
                                   : (std::isfinite(real) && std::fabs(real) < 1e9 ? int(real) : 0);
    auto handleId = [&]() {
      // Without a database, or with a value that is not a handle, the id is null.
      return vt == 1005 && db ? db->getOdDbObjectId(value->getHandle()) : OdDbObjectId();
    };
    // A value past what a picture can use is left out; the style's stays.
    auto size = [&](double& into) {
      if (std::isfinite(real) && real >= 0.0 && real < 1e12)
        into = real;
    };
    switch (code) {
    case 40:
      size(look.scale);
      break;
    case 41:
      size(look.asz);
      break;
    case 42:
      size(look.exo);
      break;
    case 44:
      size(look.exe);
      break;
    case 140:
      size(look.txt);
      break;
    case 147:
      size(look.gap);
      break;
    case 45:
      size(look.rnd);
      break;
    case 144:
      // Zero is refused as it would make every measurement show as zero. A negative factor is let
      // through, unlike a negative size.
      if (std::isfinite(real) && std::fabs(real) < 1e12 && real != 0.0)
        look.lfac = real;
      break;
    case 271:
      look.dec = whole;
      break;
    case 77:
      look.tad = whole;
      break;
    case 78:
      look.zin = whole;
      break;
    case 277:
      look.lunit = whole;
      break;
    case 279:
      look.tmove = whole;
      break;
    case 278:
      look.dsep = whole;
      break;
    case 75:
      look.se1 = whole != 0;
      break;
    case 76:
      look.se2 = whole != 0;
      break;
    case 173:
      look.sah = whole != 0;
      break;
    case 3:
      if (vt == 1000)
        look.post = value->getString();
      break;
    case 176:
      look.clrd = colorOfIndex(whole);
      break;
    case 177:
      look.clre = colorOfIndex(whole);
      break;
    case 178:
      look.clrt = colorOfIndex(whole);
      break;
    case 340:
      look.txsty = handleId();
      break;
    case 342:
      look.blk = handleId();
      break;
    case 343:
      look.blk1 = handleId();
      break;
    case 344:
      look.blk2 = handleId();
      break;
    default:
      break;
    }
  }
}

} // namespace

// Look lives in an unnamed namespace; this type gives it a name that can be used outside, for the
// pointer a dimension keeps to its copied look.
struct OdDbDimensionLook : Look
{};

namespace
{
// Builds the look in layers: defaults, the drawing's values, the style, then the dimension's
// overrides. After that it brings the numbers into a range the drawing code can rely on.
Look lookOf(const OdDbDimension* d, OdDbDatabase* db)
{
  // A copy outside its drawing looks as its original did.
  if (!db)
    if (const std::shared_ptr<const OdDbDimensionLook> copied = d->copiedLook())
      return *copied;
  Look look;
  readStyle(look, d, db);
  readOverrides(look, d, db);
  // Written so that a scale that is not a number fails the test as well.
  if (!(look.scale > 0.0) || !std::isfinite(look.scale))
    look.scale = 1.0;
  // A size past what can be drawn draws nothing of that part.
  for (double* v : {&look.asz, &look.exo, &look.exe, &look.txt, &look.gap}) {
    *v = std::isfinite(*v) && *v >= 0.0 ? *v * look.scale : 0.0;
    if (!std::isfinite(*v) || *v > 1e15)
      *v = 0.0;
  }
  look.dec = std::max(0, std::min(8, look.dec));
  // Kept within 1 to 0x7e, so that the cast to char in formatMeasurement keeps the character.
  if (look.dsep <= 0 || look.dsep > 0x7e)
    look.dsep = '.';
  return look;
}

// The measurement as the style writes it (decimal and scientific forms).
std::string formatMeasurement(double value, const Look& look)
{
  value *= look.lfac;
  // With rnd at 0.25, 3.3 becomes 13.2 steps, then 13, then 3.25. A rnd of 0 means no rounding,
  // and one so small that the division overflows is passed over.
  if (look.rnd > 0.0 && std::isfinite(value / look.rnd))
    value = std::round(value / look.rnd) * look.rnd;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, look.lunit == 1 ? "%.*E" : "%.*f", look.dec, value);
  std::string s = buffer;
  // No minus before a value that shows as zero.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
    s.erase(0, 1);
  if (look.lunit != 1) {
    // Bit 8 drops trailing zeros: "2.5000" gives "2.5" and "3.0000" gives "3". The test for a
    // point keeps "100" from being cut to "1".
    if ((look.zin & 8) && s.find('.') != std::string::npos) {
      s.erase(s.find_last_not_of('0') + 1);
      if (!s.empty() && s.back() == '.')
        s.pop_back();
    }
    // Bit 4 drops the zero before the point, so "0.5" gives ".5" and "-0.5" gives "-.5". With both
    // bits set "0.0000" ends as "0", because the trailing zeros and the point have gone already.
    if (look.zin & 4) {
      if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
      else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    }
  }
  // The separator is put in last, since the steps above look for a point.
  const std::size_t dot = s.find('.');
  if (dot != std::string::npos)
    s[dot] = static_cast<char>(look.dsep);
  return s;
}

// Replaces the first "<>" and leaves later ones alone. Text without the mark comes back unchanged,
// so a dimension's own text can hide the measurement altogether.
OdString replaced(const OdString& text, const OdString& measured)
{
  const int at = text.find(L"<>");
  if (at < 0)
    return text;
  return text.left(at) + measured + text.mid(at + 2);
}

// The text shown: the measurement in the style's suffix, or the dimension's own text with the
// measurement in place of "<>"; a single space shows none.
OdString shownText(const OdDbDimension* d, double measurement, const Look& look)
{
  OdString measured = OdString(formatMeasurement(measurement, look).c_str());
  // With a measurement of 25, both "<> mm" and " mm" give "25 mm". The dimension's own text "about
  // <>" then shows as "about 25 mm".
  if (!look.post.isEmpty())
    measured = look.post.find(L"<>") >= 0 ? replaced(look.post, measured) : measured + look.post;
  const OdString own = d->dimensionText();
  if (own.isEmpty())
    return measured;
  if (own == L" ")
    return OdString();
  return replaced(own, measured);
}

double textWidth(const OdString& text, double height)
{
  if (text.isEmpty() || !(height > 0.0))
    return 0.0;
  OdGiTextStyle style;
  style.setTextSize(height);
  OdGePoint3d min, max;
  odgiTextExtents(style, text.c_str(), -1, min, max);
  const double w = max.x - min.x;
  // Where the extents give no usable width, 0.6 of the height is taken for each character: four
  // characters 2.5 high come to 6.
  return std::isfinite(w) && w > 0.0 ? w : 0.6 * height * text.getLength();
}

// What the picture holds, in world points.
struct Picture
{
  struct Segment
  {
    OdGePoint3d from, to;
    // Chooses between clre and clrd when the block is filled.
    bool extension;
  };
  std::vector<Segment> lines;
  struct Arrow
  {
    OdGePoint3d tip;
    // Unit vector along the dimension line, outward from its middle towards the tip.
    OdGeVector3d pointing;
    // A null id stands for the plain filled triangle.
    OdDbObjectId block;
  };
  std::vector<Arrow> arrows;
  OdString text;
  // The middle of the text, not its starting corner.
  OdGePoint3d textAt;
  OdGeVector3d textDirection;
  double textHeight = 0.0;
  double measurement = 0.0;
};

// The text reads from left to right (or from below).
OdGeVector3d readingDirection(const OdGeVector3d& n, const OdGeVector3d& along)
{
  const double angle = angleInPlane(n, along);
  // An angle of 180 degrees is turned to 0, and one of -90 to 90. The small tolerance keeps
  // rounding noise from deciding which way a vertical line reads.
  const bool backwards =
    std::cos(angle) < -1e-9 || (std::fabs(std::cos(angle)) <= 1e-9 && std::sin(angle) < 0);
  return backwards ? -along : along;
}

OdGePoint3d defaultTextPosition(const OdDbLinearDimensionFrame& f, const Look& look)
{
  // Signed distances of the two measured points along the line, counted from linePoint. Their mean
  // gives the middle of the dimension line, wherever linePoint itself lies on it.
  const double t1 = (f.xLine1 - f.linePoint).dotProduct(f.along);
  const double t2 = (f.xLine2 - f.linePoint).dotProduct(f.along);
  const OdGePoint3d middle = f.linePoint + f.along * ((t1 + t2) / 2);
  if (look.tad == 0)
    return middle;
  // Up is taken from the reading direction, so that the text lands above the line as it is read.
  // With txt at 2.5 and gap at 0.625 its middle is 1.875 off the line.
  const OdGeVector3d up = f.normal.crossProduct(readingDirection(f.normal, f.along)).normal();
  return middle + up * (look.gap + look.txt / 2);
}

Picture pictureOf(const OdDbDimension* d, const OdDbLinearDimensionFrame& f, const Look& look,
                  const OdGePoint3d& textAt)
{
  Picture p;
  // Both points are projected onto the line. With along (1,0,0), linePoint (0,5,0) and points
  // (2,0,0) and (7,0,0), t1 is 2, t2 is 7, the line runs from (2,5,0) to (7,5,0) and the
  // measurement is 5.
  const double t1 = (f.xLine1 - f.linePoint).dotProduct(f.along);
  const double t2 = (f.xLine2 - f.linePoint).dotProduct(f.along);
  const OdGePoint3d d1 = f.linePoint + f.along * t1, d2 = f.linePoint + f.along * t2;
  p.measurement = std::fabs(t2 - t1);
  // Extension lines: from off the measured point to beyond the dimension line.
  auto extension = [&](const OdGePoint3d& from, const OdGePoint3d& to) {
    OdGeVector3d e = to - from;
    const double length = e.length();
    // A measured point that lies on the dimension line gives no direction of its own, so the
    // frame's side is used.
    if (length > 1e-12)
      e /= length;
    else
      e = (f.linePoint - from).dotProduct(f.side) < 0 ? -f.side : f.side;
    // The sum is the length that remains to be drawn. For a length of 10 with exo 0.625 and exe
    // 1.25 it is 10.625; where the offset uses up everything, no line is made.
    if (length + look.exe - look.exo > 1e-12)
      p.lines.push_back({from + e * look.exo, to + e * look.exe, true});
  };
  if (!look.se1)
    extension(f.xLine1, d1);
  if (!look.se2)
    extension(f.xLine2, d2);
  p.text = shownText(d, p.measurement, look);
  p.textAt = textAt;
  p.textDirection = readingDirection(f.normal, f.along);
  p.textHeight = look.txt;
  // The dimension line, broken where the text stands on it.
  double lo = std::min(t1, t2), hi = std::max(t1, t2);
  // The text's place is split into a distance along the line and one away from it. The first says
  // where a gap falls, the second whether there is one.
  const double tText = (textAt - f.linePoint).dotProduct(f.along);
  const double offLine = std::fabs((textAt - f.linePoint).dotProduct(f.side));
  const double halfWidth = textWidth(p.text, look.txt) / 2 + look.gap;
  // Text over the line (not set above it) breaks it.
  const bool breaks = !p.text.isEmpty() && offLine < look.txt / 2 + look.gap / 2;
  const auto at = [&](double t) { return f.linePoint + f.along * t; };
  // On a line from 0 to 10, text at 5 with a half width of 2 leaves the pieces 0 to 3 and 7 to 10.
  // Text wider than the line leaves neither, and text beyond the ends leaves the line whole.
  if (breaks && tText + halfWidth > lo && tText - halfWidth < hi) {
    if (tText - halfWidth > lo)
      p.lines.push_back({at(lo), at(tText - halfWidth), false});
    if (tText + halfWidth < hi)
      p.lines.push_back({at(tText + halfWidth), at(hi), false});
  } else if (hi - lo > 1e-12) {
    p.lines.push_back({at(lo), at(hi), false});
  }
  // A line without length has no direction for its arrowheads.
  if (hi - lo > 1e-12) {
    const OdGeVector3d out1 = (d1 - d2).normal(), out2 = (d2 - d1).normal();
    // sah chooses a block for each end; otherwise both ends share blk.
    p.arrows.push_back({d1, out1, look.sah ? look.blk1 : look.blk});
    p.arrows.push_back({d2, out2, look.sah ? look.blk2 : look.blk});
  }
  return p;
}

void dress(OdDbEntity* e, OdDbDatabase* db, const OdCmColor& color, const OdDbObjectId& layer)
{
  // The defaults go first, because the calls below replace some of them. Linetype and lineweight
  // by block let the parts follow the dimension that shows the block.
  e->setDatabaseDefaults(db);
  e->setLayer(layer);
  e->setColor(color);
  e->setLinetype(db->getLinetypeByBlockId());
  e->setLineWeight(OdDb::kLnWtByBlock);
}

OdDbKeptGroups withNormal(OdDbKeptGroups groups, const OdGeVector3d& n)
{
  // The normal is written just where it differs from the world's plane.
  if (!oddxf::isWorldPlane(n)) {
    groups.push_back({210, oddbFormatReal(n.x), {}});
    groups.push_back({220, oddbFormatReal(n.y), {}});
    groups.push_back({230, oddbFormatReal(n.z), {}});
  }
  return groups;
}

// The layer of the definition points, made (not plotted) where the drawing has none.
OdDbObjectId defpointsLayer(OdDbDatabase* db)
{
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  if (layers.isNull())
    return db->getLayerZeroId();
  const OdDbObjectId found = layers->getAt(L"Defpoints");
  if (!found.isNull())
    return found;
  // The table is opened for reading and raised to writing no sooner than a layer has to be added.
  layers->upgradeOpen();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(L"Defpoints");
  layer->setIsPlottable(false);
  return layers->add(layer);
}

// Whether another dimension of the same space draws the block too (a copy made before its points
// moved): it keeps that block, this one gets its own.
bool sharedWithAnother(const OdDbDimension* d, const OdString& name)
{
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(d->ownerId().openObject());
  if (owner.isNull())
    return false;
  const OdDbObjectId self = d->objectId();
  for (OdDbObjectIteratorPtr it = owner->newIterator(); !it->done(); it->step()) {
    // The dimension itself names the block too and must not count as another user of it.
    if (it->objectId() == self)
      continue;
    OdDbDimensionPtr other = OdDbDimension::cast(it->objectId().openObject());
    if (!other.isNull() && other->dimBlockName().iCompare(name) == 0)
      return true;
  }
  return false;
}

// Gives the block to fill, or a null id when the block table does not open. made tells the caller
// that the block is new.
OdDbObjectId blockFor(OdDbDimension* d, OdDbDatabase* db, bool& made)
{
  made = false;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  if (table.isNull())
    return OdDbObjectId();
  const OdString name = d->dimBlockName();
  if (!name.isEmpty()) {
    const OdDbObjectId id = table->getAt(name);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
    // Only an anonymous block is the dimension's own picture.
    if (!block.isNull() && block->isAnonymous() && !sharedWithAnother(d, name))
      return id;
  }
  table->upgradeOpen();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  // The caller reads the name back from the record after it is added and does not count on this
  // text.
  block->setName(L"*D");
  made = true;
  return table->add(block);
}
} // namespace

// Gives the directions and points that the drawing and the block are both built from. False means
// a dimension of another kind, or points or directions that cannot be used; f may be partly filled
// by then.
bool oddbLinearDimensionFrame(const OdDbDimension* d, OdDbLinearDimensionFrame& f)
{
  const OdDbRotatedDimension* rotated = OdDbRotatedDimension::cast(d).get();
  const OdDbAlignedDimension* aligned = OdDbAlignedDimension::cast(d).get();
  if (!rotated && !aligned)
    return false;
  f.normal = d->normal();
  f.xLine1 = rotated ? rotated->xLine1Point() : aligned->xLine1Point();
  f.xLine2 = rotated ? rotated->xLine2Point() : aligned->xLine2Point();
  f.linePoint = d->dimLinePoint();
  OdGeVector3d x, y;
  planeAxes(f.normal, x, y);
  if (rotated) {
    const double r = rotated->rotation();
    // The rotation is in radians from the plane's x axis.
    f.along = x * std::cos(r) + y * std::sin(r);
  } else {
    const OdGeVector3d v = f.xLine2 - f.xLine1;
    // The part along the normal is taken out, so that the distance is measured within the
    // dimension's plane.
    f.along = v - f.normal * v.dotProduct(f.normal);
    // Two points on one spot measure along the plane's x axis.
    f.along = f.along.length() > 1e-12 ? f.along.normal() : x;
  }
  // Lies in the plane, square to the dimension line; pictureOf uses it to tell how far the text is
  // off the line.
  f.side = f.normal.crossProduct(f.along).normal();
  // The length test accepts a unit vector and turns away one that came out as zero.
  return finitePoint(f.xLine1) && finitePoint(f.xLine2) && finitePoint(f.linePoint) &&
         std::isfinite(f.along.x) && std::isfinite(f.along.y) && std::isfinite(f.along.z) &&
         f.along.length() > 0.5;
}

// Draws straight to the given geometry and changes neither the dimension nor its block. It shares
// pictureOf with recomputeDimBlock, so both work from the same lines, arrows and text.
bool oddbDrawLinearDimension(const OdDbDimension* d, OdGiWorldDraw* draw)
{
  OdDbLinearDimensionFrame frame;
  if (!draw || !oddbLinearDimensionFrame(d, frame))
    return false;
  OdDbDatabase* db = d->database() ? d->database() : draw->context() ? draw->context()->database() : nullptr;
  const Look look = lookOf(d, db);
  const OdGePoint3d textAt =
    d->isUsingDefaultTextPosition() ? defaultTextPosition(frame, look) : d->textPosition();
  const Picture picture = pictureOf(d, frame, look, textAt);
  OdGiGeometry& geometry = draw->geometry();
  for (const Picture::Segment& s : picture.lines) {
    const OdGePoint3d ends[2] = {s.from, s.to};
    geometry.polyline(2, ends);
  }
  for (const Picture::Arrow& a : picture.arrows) {
    if (!(look.asz > 0.0))
      break;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(a.block.openObject());
    if (!block.isNull()) {
      // Read from right to left: the block is scaled to asz, turned to the arrow's direction, laid
      // into the dimension's plane and moved so that its origin meets the tip.
      const OdGeMatrix3d place =
        OdGeMatrix3d::translation(a.tip - OdGePoint3d::kOrigin) * OdGeMatrix3d::planeToWorld(frame.normal) *
        OdGeMatrix3d::rotation(angleInPlane(frame.normal, a.pointing), OdGeVector3d::kZAxis) *
        OdGeMatrix3d::scaling(look.asz);
      geometry.pushModelTransform(place);
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        if (OdDbEntityPtr e = it->entity())
          geometry.draw(e.get());
      // Must pair with the push above, or the next arrowhead and the text would be placed within
      // this one.
      geometry.popModelTransform();
      continue;
    }
    const OdGePoint3d base = a.tip - a.pointing * look.asz;
    const OdGeVector3d across = frame.normal.crossProduct(a.pointing).normal() * (look.asz / 6);
    const OdGePoint3d corners[3] = {a.tip, base + across, base - across};
    OdGiSubEntityTraits& traits = draw->subEntityTraits();
    // The fill type is kept and put back, so that what is drawn next is not filled as well.
    const OdGiFillType fill = traits.fillType();
    traits.setFillType(kOdGiFillAlways);
    geometry.polygon(3, corners);
    traits.setFillType(fill);
  }
  if (!picture.text.isEmpty() && picture.textHeight > 0.0) {
    const OdGeVector3d up = frame.normal.crossProduct(picture.textDirection).normal();
    // The text is drawn from its lower starting corner, so half its width and half its height are
    // taken off the middle point.
    const OdGePoint3d start = picture.textAt -
                              picture.textDirection * (textWidth(picture.text, picture.textHeight) / 2) -
                              up * (picture.textHeight / 2);
    geometry.text(start, frame.normal, picture.textDirection, picture.textHeight, 1.0, 0.0, picture.text);
  }
  return true;
}

OdRxObjectPtr OdDbDimension::clone() const
{
  OdRxObjectPtr copy = OdDbKeptGroupsEntity::clone();
  if (OdDbDimension* d = dynamic_cast<OdDbDimension*>(copy.get())) {
    if (OdDbDatabase* db = database()) {
      auto look = std::make_shared<OdDbDimensionLook>();
      // The look is worked out now, while the database is at hand; the copy may have none to ask
      // later.
      static_cast<Look&>(*look) = lookOf(this, db);
      // Blocks of the drawing are not opened from a copy that may outlive it.
      look->blk = look->blk1 = look->blk2 = look->txsty = OdDbObjectId();
      d->m_copiedLook = look;
    } else {
      // A copy of a copy has no database to read from and shares the look its source holds.
      d->m_copiedLook = m_copiedLook;
    }
  }
  return copy;
}

// A rotated or aligned dimension moves, turns, scales or mirrors with its points, and is drawn
// anew; the other kinds keep theirs.
OdResult OdDbDimension::subTransformBy(const OdGeMatrix3d& xfm)
{
  OdDbLinearDimensionFrame f;
  if (!oddbLinearDimensionFrame(this, f))
    return eNotApplicable;
  OdGeVector3d n = f.normal;
  n.transformBy(xfm);
  OdGeVector3d along = f.along;
  along.transformBy(xfm);
  if (!(n.length() > 1e-12) || !std::isfinite(n.length()) || !std::isfinite(along.length()))
    return eInvalidInput;
  n.normalize();
  OdGePoint3d p1 = f.xLine1, p2 = f.xLine2, line = f.linePoint, text = textPosition();
  // The points are moved and tested before the first setter runs, so a transform that fails here
  // leaves the dimension as it was.
  for (OdGePoint3d* p : {&p1, &p2, &line, &text}) {
    p->transformBy(xfm);
    if (!finitePoint(*p))
      return eInvalidInput;
  }
  // Noted before the groups change, to know whether the text's own place has to be carried along.
  const bool placed = !isUsingDefaultTextPosition();
  setGroupPoint(13, p1, "AcDbAlignedDimension");
  setGroupPoint(14, p2, "AcDbAlignedDimension");
  setGroupPoint(10, line, "AcDbDimension");
  setNormal(n);
  if (OdDbRotatedDimension::cast(this).get()) {
    // Rotation is stored in degrees against the axes of the new normal: a dimension at 0 turned by
    // 90 degrees about Z gets 90. An aligned one takes its direction from its points and stores no
    // angle.
    along -= n * along.dotProduct(n);
    if (along.length() > 1e-12)
      setGroupDouble(50, angleInPlane(n, along) * 180.0 / M_PI, "AcDbAlignedDimension");
  }
  // Group 11 is kept in the plane's coordinates, unlike the three points above, so the text's
  // place is converted with the new normal.
  if (placed)
    setGroupPoint(11, oddxf::worldToPlane(n, text), "AcDbDimension");
  // Has to come last, as it reads back the points and the normal just set.
  return recomputeDimBlock();
}

// Goes through lookOf, so an override kept with the dimension wins over its style.
int OdDbDimension::dimtmove() const { return lookOf(this, database()).tmove; }

OdResult OdDbDimension::recomputeDimBlock()
{
  OdDbLinearDimensionFrame frame;
  // Kinds 0 and 1 are drawn here, so a missing frame means their points are unusable. Other kinds
  // are not handled at all.
  if (!oddbLinearDimensionFrame(this, frame))
    return dimensionKind() == 0 || dimensionKind() == 1 ? eInvalidInput : eNotApplicable;
  assertWriteEnabled();
  OdDbDatabase* db = database();
  const Look look = lookOf(this, db);
  const OdGePoint3d textAt = isUsingDefaultTextPosition() ? defaultTextPosition(frame, look) : textPosition();
  const Picture picture = pictureOf(this, frame, look, textAt);
  // Stored as measured, before lfac and rounding, which formatMeasurement applies to the shown
  // text alone.
  setGroupDouble(42, picture.measurement, "AcDbDimension");
  if (isUsingDefaultTextPosition()) {
    setGroupPoint(11, oddxf::worldToPlane(frame.normal, textAt), "AcDbDimension");
  }
  // Outside a database there is no block to fill, but the measurement and the default text place
  // have been brought up to date.
  if (!db)
    return eOk;

  bool made = false;
  const OdDbObjectId blockId = blockFor(this, db, made);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
  if (block.isNull())
    return eNullObjectPointer;
  if (made || dimBlockName() != block->getName())
    setGroupText(2, block->getName().toUtf8(), "AcDbDimension");
  // The ids are gathered first, so that nothing is erased from the block while the iterator walks
  // it.
  std::vector<OdDbObjectId> old;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    old.push_back(it->objectId());
  for (const OdDbObjectId& id : old)
    if (OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
      e->erase();

  const OdDbObjectId layer0 = db->getLayerZeroId();
  for (const Picture::Segment& s : picture.lines) {
    OdDbLinePtr line = OdDbLine::createObject();
    dress(line, db, s.extension ? look.clre : look.clrd, layer0);
    line->setStartPoint(s.from);
    line->setEndPoint(s.to);
    line->setNormal(frame.normal);
    block->appendOdDbEntity(line);
  }
  for (const Picture::Arrow& a : picture.arrows) {
    if (!(look.asz > 0.0))
      break;
    // A named arrowhead goes in as a reference to its block, placed, turned and scaled as the
    // direct drawing does it.
    if (!a.block.isNull()) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      dress(ref, db, look.clrd, layer0);
      ref->setBlockTableRecord(a.block);
      ref->setNormal(frame.normal);
      ref->setPosition(a.tip);
      ref->setScaleFactors(OdGeScale3d(look.asz));
      ref->setRotation(angleInPlane(frame.normal, a.pointing));
      block->appendOdDbEntity(ref);
      continue;
    }
    // The closed filled arrow: its tip on the line's end, a sixth of its length each side.
    OdDbSolidPtr solid = OdDbSolid::createObject();
    // The normal is handed over through the kept groups.
    solid->setKeptGroups(withNormal(solid->keptGroups().list(), frame.normal));
    dress(solid, db, look.clrd, layer0);
    const OdGePoint3d base = a.tip - a.pointing * look.asz;
    const OdGeVector3d across = frame.normal.crossProduct(a.pointing).normal() * (look.asz / 6);
    solid->setPointAt(0, a.tip);
    solid->setPointAt(1, base + across);
    solid->setPointAt(2, base - across);
    // The fourth corner repeats the third, which makes the four-cornered solid a triangle.
    solid->setPointAt(3, base - across);
    block->appendOdDbEntity(solid);
  }
  if (!picture.text.isEmpty() && picture.textHeight > 0.0) {
    OdDbMTextPtr text = OdDbMText::createObject();
    dress(text, db, look.clrt, layer0);
    text->setLocation(picture.textAt);
    text->setTextHeight(picture.textHeight);
    // Attachment 5 is middle centre, which fits textAt being the middle of the text.
    text->setAttachment(5);
    text->setContents(picture.text);
    OdDbKeptGroups groups = text->keptGroups().list();
    // Without a style record that opens, no style name is added to the groups.
    if (OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(look.txsty.openObject()))
      groups.push_back({7, style->getName().toUtf8(), {}});
    const OdGeVector3d& t = picture.textDirection;
    groups = withNormal(groups, frame.normal);
    // The text's direction goes in as a world vector, so that it reads along the dimension line.
    groups.push_back({11, oddbFormatReal(t.x), {}});
    groups.push_back({21, oddbFormatReal(t.y), {}});
    groups.push_back({31, oddbFormatReal(t.z), {}});
    text->setKeptGroups(groups);
    block->appendOdDbEntity(text);
  }
  const OdDbObjectId defpoints = defpointsLayer(db);
  // The point on the dimension line and the two measured points, each marked on the definition
  // layer and not on layer 0 with the rest.
  for (const OdGePoint3d& at : {frame.linePoint, frame.xLine1, frame.xLine2}) {
    OdDbPointPtr point = OdDbPoint::createObject();
    dress(point, db, byBlock(), defpoints);
    point->setPosition(at);
    point->setNormal(frame.normal);
    block->appendOdDbEntity(point);
  }
  return eOk;
}
