#pragma once

#include <QByteArray>

#include "RxObject.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyPreviewBitmap;
using CVyPreviewBitmapPtr = OdSmartPtr<CVyPreviewBitmap>;

// The preview picture a drawing file carries, read without reading the drawing: the bytes of the
// THUMBNAILIMAGE section of a text DXF file, as the file keeps them (a bitmap without its file
// header). Reference counted.
class COREKERNEL_EXPORT CVyPreviewBitmap : public OdRxObject
{
public:
  static CVyPreviewBitmapPtr Create();
  ~CVyPreviewBitmap() override;

  // False when the file cannot be read or holds no whole preview; the bytes are then empty.
  bool ReadFromFile(const CVyString& path);
  const QByteArray& GetBytes() const { return m_bytes; }

  // The preview of a DXF file's text: false for none, a damaged one (odd or non-hex digits, a
  // size that disagrees with the data) or one above the limit.
  static bool Parse(const QByteArray& text, QByteArray& bytes);
  // The largest preview taken (a DXF preview is a small picture).
  static constexpr int kMaxBytes = 16 * 1024 * 1024;

private:
  QByteArray m_bytes;
};
