#include "actionrecorder/cvyactionsaver.h"

#include <QDataStream>
#include <QIODevice>

CVyActionSaver::~CVyActionSaver() = default;

namespace
{
QDataStream& writer(QDataStream& out)
{
  // QDataStream's defaults are the file's: big-endian, doubles as 8 bytes.
  out.setByteOrder(QDataStream::BigEndian);
  out.setFloatingPointPrecision(QDataStream::DoublePrecision);
  return out;
}
} // namespace

QByteArray CVyActionSaver::ResBuf2ByteArray(const OdResBuf* buffer)
{
  QByteArray bytes;
  if (!buffer)
    return bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  writer(out);
  const int type = buffer->restype();
  out << qint32(type);
  switch (type) {
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
    out << buffer->getDouble();
    break;
  case OdResBuf::kRtString:
    // An empty text goes as a null string; both read back empty.
    out << QString::fromStdWString(std::wstring(buffer->getString().c_str()));
    break;
  case OdResBuf::kRt3dPoint: {
    const OdGePoint3d p = buffer->getPoint3d();
    out << p.x << p.y << p.z;
    break;
  }
  case OdResBuf::kRtInt32:
    out << qint32(buffer->getInt32());
    break;
  case OdResBuf::kRtInt16:
  case OdResBuf::kRtColor:
    // Written as integers too, so that a control operation's value survives the file; readers
    // that do not know them keep the record without a result.
    out << qint32(buffer->getInt32());
    break;
  default:
    break;
  }
  return bytes;
}

OdResBufPtr CVyActionSaver::ByteArray2ResBuf(const QByteArray& bytes)
{
  QDataStream in(bytes);
  writer(in);
  qint32 type = 0;
  in >> type;
  if (in.status() != QDataStream::Ok)
    return OdResBufPtr();
  OdResBufPtr buffer;
  switch (type) {
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle: {
    double value = 0.0;
    in >> value;
    buffer = OdResBuf::newRb(type);
    buffer->setDouble(value);
    break;
  }
  case OdResBuf::kRtString: {
    QString text;
    in >> text;
    buffer = OdResBuf::newRb(type);
    buffer->setString(OdString(text.toStdWString().c_str()));
    break;
  }
  case OdResBuf::kRt3dPoint: {
    double x = 0.0, y = 0.0, z = 0.0;
    in >> x >> y >> z;
    buffer = OdResBuf::newRb(type);
    buffer->setPoint3d(OdGePoint3d(x, y, z));
    break;
  }
  case OdResBuf::kRtInt32:
  case OdResBuf::kRtInt16:
  case OdResBuf::kRtColor: {
    qint32 value = 0;
    in >> value;
    buffer = OdResBuf::newRb(type);
    if (type == OdResBuf::kRtInt16)
      buffer->setInt16(OdInt16(value));
    else
      buffer->setInt32(value);
    break;
  }
  case OdResBuf::kRtKeyword:
  case OdResBuf::kRtCancel:
  case OdResBuf::kRtError:
    return OdResBuf::newRb(type);
  default:
    return OdResBufPtr();
  }
  // A value cut short is no value.
  if (in.status() != QDataStream::Ok)
    return OdResBufPtr();
  return buffer;
}

QString CVyActionSaver::EncodeValue(const OdResBuf* buffer)
{
  return QString::fromLatin1(ResBuf2ByteArray(buffer).toBase64());
}

OdResBufPtr CVyActionSaver::DecodeValue(const QString& text)
{
  // Characters outside the alphabet are skipped.
  return ByteArray2ResBuf(QByteArray::fromBase64(text.toLatin1()));
}

OdResBufPtr CVyActionSaver::CopyBuffer(const OdResBuf* buffer)
{
  if (!buffer)
    return OdResBufPtr();
  OdResBufPtr copy = OdResBuf::newRb(buffer->restype());
  copy->copyFrom(buffer);
  copy->setNext(nullptr);
  return copy;
}
