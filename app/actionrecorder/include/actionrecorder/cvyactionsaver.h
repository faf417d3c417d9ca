#pragma once

#include <QByteArray>
#include <QDomElement>

#include "ResBuf.h"

// A record that is written to and read from an action macro file.
class CVyActionSaver
{
public:
  virtual ~CVyActionSaver();
  // Fills an "action" element; false leaves it out of the file.
  virtual bool SaveXML(QDomElement& element) const = 0;
  virtual bool LoadXML(const QDomElement& element) = 0;

  // One buffer (not its chain) as the file carries it: the type code, then the value of the five
  // kinds a file keeps (real, angle, string, 3D point, 32-bit integer) in QDataStream's form.
  static QByteArray ResBuf2ByteArray(const OdResBuf* buffer);
  // Null for the types that a file does not read back (and for bytes too short to read); the
  // status types -5005, -5002 and -5001 come back without a value.
  static OdResBufPtr ByteArray2ResBuf(const QByteArray& bytes);
  // The buffer's encoded form as the file's attribute text, and back.
  static QString EncodeValue(const OdResBuf* buffer);
  static OdResBufPtr DecodeValue(const QString& text);
  // A new buffer of the same type and value (not the chain); null for null.
  static OdResBufPtr CopyBuffer(const OdResBuf* buffer);
};
