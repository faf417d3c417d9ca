/*
 * Converts values between the forms a drawing stores and the forms people type or read: angles,
 * colours, line weights, units, byte buffers and text encodings. Each conversion stands alone and
 * keeps nothing between calls; what they share is the angle constants, one unit table and a few
 * file-local helpers. Input that has no conversion shows in the result, as RTERROR, the caller's
 * fallback, a neutral factor or null. The two colour functions form a pair: text written by one
 * can be parsed by the other.
 */
#include "cvyutils.h"

#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTextCodec>

#include <cmath>
#include <cstring>

#include "ResBuf.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Brings an angle into [0, 2π). fmod keeps the sign of its argument, so -π/2 stays -π/2 and needs
// one full turn added to become 3π/2.
double normalized(double angle)
{
  double a = std::fmod(angle, kTwoPi);
  if (a < 0.0)
    a += kTwoPi;
  // fmod of a value just below 0 can round up to 2π itself.
  if (a >= kTwoPi)
    a = 0.0;
  return a;
}

struct UnitInfo
{
  OdDb::UnitsValue units;
  double metres;
  const char* shortName;
};

// Sizes of the drawing units in metres; one table for the factor and the name.
constexpr UnitInfo kUnits[] = {
  {OdDb::kUnitsUndefined, 1.0, ""},
  {OdDb::kUnitsInches, 0.0254, "in"},
  {OdDb::kUnitsFeet, 0.3048, "ft"},
  {OdDb::kUnitsMiles, 1609.344, "mi"},
  {OdDb::kUnitsMillimeters, 0.001, "mm"},
  {OdDb::kUnitsCentimeters, 0.01, "cm"},
  {OdDb::kUnitsMeters, 1.0, "m"},
  {OdDb::kUnitsKilometers, 1000.0, "km"},
  {OdDb::kUnitsMicroinches, 0.0254e-6, "\xc2\xb5in"},
  {OdDb::kUnitsMils, 0.0254e-3, "mil"},
  {OdDb::kUnitsYards, 0.9144, "yd"},
  {OdDb::kUnitsAngstroms, 1e-10, "\xc3\x85"},
  {OdDb::kUnitsNanometers, 1e-9, "nm"},
  {OdDb::kUnitsMicrons, 1e-6, "\xc2\xb5m"},
  {OdDb::kUnitsDecimeters, 0.1, "dm"},
  {OdDb::kUnitsDekameters, 10.0, "dam"},
  {OdDb::kUnitsHectometers, 100.0, "hm"},
  {OdDb::kUnitsGigameters, 1e9, "Gm"},
  {OdDb::kUnitsAstronomical, 149597870700.0, "AU"},
  {OdDb::kUnitsLightYears, 9460730472580800.0, "ly"},
  {OdDb::kUnitsParsecs, 3.0856775814913673e16, "pc"},
  {OdDb::kUnitsUSSurveyFeet, 1200.0 / 3937.0, "US ft"},
  {OdDb::kUnitsUSSurveyInch, 100.0 / 3937.0, "US in"},
  {OdDb::kUnitsUSSurveyYard, 3600.0 / 3937.0, "US yd"},
  {OdDb::kUnitsUSSurveyMile, 6336000.0 / 3937.0, "US mi"},
};

// Null means the unit is not in the table; both callers turn that into a neutral answer of their
// own.
const UnitInfo* findUnits(OdDb::UnitsValue units)
{
  for (const UnitInfo& info : kUnits)
    if (info.units == units)
      return &info;
  return nullptr;
}

// Accepts a decimal number from 0 to 255 with blanks around it, so "255, 128, 0" works once split.
// On failure out keeps its old value.
bool readByte(const QString& text, std::uint8_t& out)
{
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (!ok || v < 0 || v > 255)
    return false;
  out = static_cast<std::uint8_t>(v);
  return true;
}
} // namespace

QString CVyUtils::ConvertFromArray(const QStringList& list, const QString& separator)
{
  return list.join(separator);
}

OdBinaryData CVyUtils::ConvertToBinaryData(const QByteArray& bytes)
{
  OdBinaryData data;
  data.resize(static_cast<OdBinaryData::size_type>(bytes.size()));
  // An empty array skips the copy, so memcpy is not handed a pointer into a buffer of no elements.
  if (!bytes.isEmpty())
    std::memcpy(data.asArrayPtr(), bytes.constData(), static_cast<size_t>(bytes.size()));
  return data;
}

QByteArray CVyUtils::ConvertToByteArray(const OdBinaryData& data)
{
  // This constructor copies the bytes, so the result does not depend on the lifetime of data.
  return QByteArray(reinterpret_cast<const char*>(data.getPtr()), static_cast<int>(data.size()));
}

QString CVyUtils::quoteString(const QString& text, bool flag)
{
  if (flag)
    return QLatin1Char('*') + text + QLatin1Char('*');
  return QLatin1Char('"') + text + QLatin1Char('"');
}

// Turns a number given in the angular unit aunits into radians: 90 in mode 0 and 100 in mode 2
// both give π/2. On RTERROR, for a non-finite value or an unknown mode, angle is left untouched.
int CVyUtils::ConvertAngle(double& angle, double value, int aunits)
{
  if (!std::isfinite(value))
    return RTERROR;
  switch (aunits) {
  case 0: // decimal degrees
  case 1: // degrees/minutes/seconds
  case 4: // surveyor's units: a bare number is degrees
    angle = value * kPi / 180.0;
    return RTNORM;
  case 2: // grads
    angle = value * kPi / 200.0;
    return RTNORM;
  case 3: // radians
    angle = value;
    return RTNORM;
  default:
    return RTERROR;
  }
}

// Expresses an absolute angle relative to angbase, counted clockwise when angdir is 1. With a base
// of π/2 and angdir 1, an angle of π gives -π/2, which is normalized to 3π/2. getOrientationOf
// undoes this for the same angdir and angbase.
double CVyUtils::getRemAngleOf(double angle, short angdir, double angbase)
{
  return normalized(angdir == 1 ? angbase - angle : angle - angbase);
}

double CVyUtils::getOrientationOf(double angle, short angdir, double angbase)
{
  // With angdir 1 the formula is its own inverse: base π/2 and relative angle 3π/2 give -π,
  // normalized to π, the angle getRemAngleOf started from.
  return normalized(angdir == 1 ? angbase - angle : angbase + angle);
}

namespace
{
// Colours are built and read through the packed word (method byte, then the index or 0xRRGGBB),
// the form in which drawings store them.
OdCmColor packedColor(OdCmEntityColor::ColorMethod method, OdUInt32 data = 0)
{
  OdCmColor c;
  // The mask keeps data out of the top byte, which holds the method.
  c.setColor((static_cast<OdUInt32>(method) << 24) | (data & 0xFFFFFFu));
  return c;
}
} // namespace

OdCmColor CVyUtils::ConvertStringToColor(const QString& text, const OdCmColor& fallback)
{
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
    return packedColor(OdCmEntityColor::kNone);
  if (t.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0)
    return packedColor(OdCmEntityColor::kByLayer);
  if (t.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) == 0)
    return packedColor(OdCmEntityColor::kByBlock);

  // A plain integer is settled here: 0 and 256 are the index forms of ByBlock and ByLayer, 1 to
  // 255 are palette entries, and any other number gives the fallback. "1,2,3" is not an integer,
  // so it goes on to the RGB branch.
  bool ok = false;
  const int index = t.toInt(&ok, 10);
  if (ok) {
    if (index == 0)
      return packedColor(OdCmEntityColor::kByBlock);
    if (index == 256)
      return packedColor(OdCmEntityColor::kByLayer);
    if (index < 1 || index > 255)
      return fallback;
    return packedColor(OdCmEntityColor::kByACI, static_cast<OdUInt32>(index));
  }

  // The prefix is optional: "RGB:255,128,0" and "255,128,0" both give 0xFF8000. A part that is
  // missing, extra or outside a byte gives the fallback.
  QString rgb = t;
  if (rgb.startsWith(QLatin1String("RGB:"), Qt::CaseInsensitive))
    rgb = rgb.mid(4);
  const QStringList parts = rgb.split(QLatin1Char(','));
  std::uint8_t r = 0, g = 0, b = 0;
  if (parts.size() == 3 && readByte(parts[0], r) && readByte(parts[1], g) && readByte(parts[2], b))
    return packedColor(OdCmEntityColor::kByColor, (OdUInt32(r) << 16) | (OdUInt32(g) << 8) | OdUInt32(b));
  return fallback;
}

QString CVyUtils::ConvertColorToString(const OdCmEntityColor& color)
{
  const OdUInt32 data = color.color() & 0xFFFFFFu;
  switch (color.colorMethod()) {
  case OdCmEntityColor::kByLayer:
    return QStringLiteral("BYLAYER");
  case OdCmEntityColor::kByBlock:
    return QStringLiteral("BYBLOCK");
  case OdCmEntityColor::kByACI:
    return QString::number(data & 0xFFu);
  case OdCmEntityColor::kForeground:
    // The foreground colour is written as index 7, so parsing the text again gives a kByACI
    // colour, not kForeground.
    return QStringLiteral("7");
  case OdCmEntityColor::kByColor:
    return QStringLiteral("RGB:%1,%2,%3").arg((data >> 16) & 0xFF).arg((data >> 8) & 0xFF).arg(data & 0xFF);
  default:
    break;
  }
  return QStringLiteral("none");
}

QString CVyUtils::LineWeightToDisplayString(OdDb::LineWeight weight)
{
  switch (weight) {
  case OdDb::kLnWtByLayer:
    return QStringLiteral("ByLayer");
  case OdDb::kLnWtByBlock:
    return QStringLiteral("ByBlock");
  case OdDb::kLnWtByLwDefault:
    return QStringLiteral("Default");
  default:
    break;
  }
  // Other weights count hundredths of a millimetre: 25 becomes "0.25 mm" and 5 becomes "0.05 mm",
  // the two-digit padding keeping the zero. Negative values without a name are shown as the bare
  // number.
  const int hundredths = static_cast<int>(weight);
  if (hundredths < 0)
    return QString::number(hundredths);
  return QStringLiteral("%1.%2 mm").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

// Gives metres per unit, so the ratio of two results converts between units: inches to millimetres
// is 0.0254 / 0.001 = 25.4. An unlisted unit counts as 1.0, the same as undefined.
double CVyUtils::GetUnitScalingFactor(OdDb::UnitsValue units)
{
  const UnitInfo* info = findUnits(units);
  return info ? info->metres : 1.0;
}

QString CVyUtils::GetStringForUnitScalingFactorShort(OdDb::UnitsValue units)
{
  const UnitInfo* info = findUnits(units);
  // The table holds UTF-8 bytes for the micro and ångström signs, so a Latin-1 conversion would
  // garble them.
  return info ? QString::fromUtf8(info->shortName) : QString();
}

QTextCodec* CVyUtils::DetermineCharFormat(QIODevice& file)
{
  if (!file.isOpen() || !file.isReadable())
    return nullptr;
  // peek leaves the read position alone, so the caller still meets the mark when it reads. The
  // test looks at the current position, so the device has to stand at its start.
  const QByteArray head = file.peek(4);
  const auto starts = [&head](std::initializer_list<unsigned char> bom) {
    // A file shorter than the mark cannot match, and this check also keeps the loop inside head.
    if (head.size() < static_cast<int>(bom.size()))
      return false;
    int i = 0;
    for (unsigned char b : bom)
      if (static_cast<unsigned char>(head[i++]) != b)
        return false;
    return true;
  };
  // UTF-32LE before UTF-16LE: its mark begins with the UTF-16LE one.
  if (starts({0xFF, 0xFE, 0x00, 0x00}))
    return QTextCodec::codecForName("UTF-32LE");
  if (starts({0x00, 0x00, 0xFE, 0xFF}))
    return QTextCodec::codecForName("UTF-32BE");
  if (starts({0xEF, 0xBB, 0xBF}))
    return QTextCodec::codecForName("UTF-8");
  if (starts({0xFF, 0xFE}))
    return QTextCodec::codecForName("UTF-16LE");
  if (starts({0xFE, 0xFF}))
    return QTextCodec::codecForName("UTF-16BE");
  // Null here means that no byte order mark was found; the choice of a default encoding is left to
  // the caller.
  return nullptr;
}

QTextCodec* CVyUtils::DetermineCharFormat(const QString& filePath)
{
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly))
    return nullptr;
  return DetermineCharFormat(file);
}
