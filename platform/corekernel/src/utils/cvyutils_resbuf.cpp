#include "cvyutils.h"

#include <algorithm>
#include <cstdint>

#include <QLocale>

#include "DxfCode.h"
#include "OdError.h"
#include "ResBuf.h"

namespace
{
// Shortest text that reads back as the same double, always with "." and never grouped.
QString realText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString pointText(const OdGePoint3d& p, bool twoD)
{
  QString t = realText(p.x) + QLatin1Char(',') + realText(p.y);
  if (!twoD)
    t += QLatin1Char(',') + realText(p.z);
  return t;
}
} // namespace

int CVyUtils::ConvertToString(QString& text, const OdResBuf* rb, const CVyUnitsFormatter*, int)
{
  text.clear();
  if (!rb || rb->IsNull())
    return RTERROR;
  try {
    const int type = rb->restype();
    switch (OdDxfCode::_getType(type)) {
    case OdDxfCode::Name:
    case OdDxfCode::String:
    case OdDxfCode::LayerName:
      text = QString::fromStdWString(rb->getString().str());
      break;
    case OdDxfCode::Bool:
      text = rb->getBool() ? QStringLiteral("1") : QStringLiteral("0");
      break;
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
    case OdDxfCode::Integer32:
    case OdDxfCode::Integer64:
      text = QString::number(rb->getInt64());
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      text = realText(rb->getDouble());
      break;
    case OdDxfCode::Point:
      text = pointText(rb->getPoint3d(), type == OdResBuf::kRtPoint);
      break;
    case OdDxfCode::Handle:
      text = QString::fromStdWString(rb->getHandle().ascii().str());
      break;
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
      text = QString::fromStdWString(rb->getObjectId(nullptr).getHandle().ascii().str());
      break;
    case OdDxfCode::BinaryChunk:
      text = QString::fromLatin1(ConvertToByteArray(rb->getBinaryChunk()).toHex().toUpper());
      break;
    case OdDxfCode::Unknown:
      return RTERROR;
    }
  } catch (const OdError&) {
    // A buffer whose value does not match its type code has no text form.
    text.clear();
    return RTERROR;
  }
  return RTNORM;
}

namespace
{
// Every other value goes through the QString form; kept apart so the text answer's path above
// does not pay for its frame.
[[gnu::noinline]] int viaQString(CVyString& text, const OdResBuf* rb, const CVyUnitsFormatter* formatter,
                                 int format)
{
  QString t;
  const int result = CVyUtils::ConvertToString(t, rb, formatter, format);
  text = CVyString(t);
  return result;
}
} // namespace

int CVyUtils::ConvertToString(CVyString& text, const OdResBuf* rb, const CVyUnitsFormatter* formatter,
                              int format)
{
  // Text below the surrogates comes out of the QString round trip as it went in: every echoed
  // answer is one, so it is taken as it is. Typed text and script lines (5005, 1000) are known
  // texts without the look-up of the code's kind.
  if (rb && !rb->IsNull()) {
    const int type = rb->restype();
    const OdDxfCode::Type kind = type == OdResBuf::kRtString || type == OdResBuf::kDxfXdAsciiString
                                   ? OdDxfCode::String
                                   : OdDxfCode::_getType(type);
    if (kind == OdDxfCode::Name || kind == OdDxfCode::String || kind == OdDxfCode::LayerName) {
      try {
        // Read in place and assigned into the text's own buffer: no copy on the way.
        const std::wstring& wide = rb->getString().str();
        if (std::all_of(wide.begin(), wide.end(),
                        [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0xD800; })) {
          text.str().assign(wide);
          return RTNORM;
        }
      } catch (const OdError&) {
        text = CVyString();
        return RTERROR;
      }
    }
  }
  return viaQString(text, rb, formatter, format);
}
