// The preview picture of a DXF file, found by walking its group pairs up to the THUMBNAILIMAGE
// section, a line at a time so that a large drawing is never held whole.
#include "cvypreviewbitmap.h"

#include <QBuffer>
#include <QFile>

#include "RxObjectImpl.h"

namespace
{
// A line of the file without its end; false at the end of the device.
bool nextLine(QIODevice& device, QByteArray& line)
{
  if (device.atEnd())
    return false;
  // A line longer than any DXF line is cut; its rest then reads as lines that match nothing.
  line = device.readLine(4096).trimmed();
  return true;
}

int hexDigit(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

bool parse(QIODevice& device, QByteArray& bytes)
{
  bytes.clear();
  QByteArray code, value;
  bool sectionStart = false, found = false;
  while (!found && nextLine(device, code) && nextLine(device, value)) {
    found = sectionStart && code == "2" && value == "THUMBNAILIMAGE";
    sectionStart = code == "0" && value == "SECTION";
    if (code == "0" && value == "EOF")
      return false;
  }
  if (!found)
    return false;
  qint64 declared = -1;
  while (nextLine(device, code) && nextLine(device, value)) {
    if (code == "0")
      break;
    if (code == "90") {
      bool ok = false;
      declared = value.toLongLong(&ok);
      if (!ok || declared <= 0 || declared > CVyPreviewBitmap::kMaxBytes)
        return false;
    } else if (code == "310") {
      if (value.size() % 2 != 0 || bytes.size() + value.size() / 2 > CVyPreviewBitmap::kMaxBytes)
        return false;
      for (int i = 0; i < value.size(); i += 2) {
        const int high = hexDigit(value[i]), low = hexDigit(value[i + 1]);
        if (high < 0 || low < 0)
          return false;
        bytes.append(static_cast<char>(high * 16 + low));
      }
    }
  }
  if (code != "0" || value != "ENDSEC" || bytes.isEmpty() || (declared >= 0 && declared != bytes.size())) {
    bytes.clear();
    return false;
  }
  return true;
}
} // namespace

CVyPreviewBitmapPtr CVyPreviewBitmap::Create() { return OdRxObjectImpl<CVyPreviewBitmap>::createObject(); }

CVyPreviewBitmap::~CVyPreviewBitmap() = default;

bool CVyPreviewBitmap::ReadFromFile(const CVyString& path)
{
  m_bytes.clear();
  QFile file(path.toQString());
  if (!file.open(QIODevice::ReadOnly))
    return false;
  QByteArray bytes;
  if (!parse(file, bytes))
    return false;
  m_bytes = bytes;
  return true;
}

bool CVyPreviewBitmap::Parse(const QByteArray& text, QByteArray& bytes)
{
  QByteArray copy(text);
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  const bool found = parse(buffer, bytes);
  if (!found)
    bytes.clear();
  return found;
}
