#pragma once

#include <cstddef>
#include <vector>

#include "DbEnums.h"
#include "OdString.h"

class OdDbDatabase;
class OdStreamBuf;

// What a file is, from its first bytes.
enum class OdDbFileFormat
{
  kUnknown,
  kDxfText,
  kDxfBinary,
  kDwg
};

// The format of a file that starts with these bytes (a few hundred are enough for text DXF).
ODSDK_EXPORT OdDbFileFormat oddbSniffFileFormat(const void* data, std::size_t size);
// The version of a DWG magic or $ACADVER value ("AC1032"); kDHL_Unknown for other text.
ODSDK_EXPORT OdDb::DwgVersion oddbDwgVersionFromName(const OdString& name);
// "AC1015" ... "AC1032" for a version (kDHL_Unknown gives an empty text).
ODSDK_EXPORT OdString oddbDwgVersionName(OdDb::DwgVersion version);
// The version a DXF file announces in $ACADVER, read from its start; kDHL_Unknown when the bytes
// hold none.
ODSDK_EXPORT OdDb::DwgVersion oddbSniffDxfVersion(const void* data, std::size_t size);

// The DXF reader and writer of the SDK (readFile and writeFile reach them through oddbSetDxfIo).
// Reading replaces the drawing's content; on bad input it raises OdError(eBadDxfFile) with a
// message that names the line or byte offset, and the drawing stays as it was.
ODSDK_EXPORT void oddbReadDxf(OdDbDatabase* pDb, OdStreamBuf* pStream);
// Reads a damaged DXF file as far as it goes: objects that do not read, and a cut tail, are left
// out, each named in oddbDxfReadRepairs; raises OdError only when nothing of a drawing is there.
ODSDK_EXPORT void oddbRecoverDxf(OdDbDatabase* pDb, OdStreamBuf* pStream);
// The threads a DXF read or write of a large drawing splits its work over: 0 (the default) as many
// as the machine has, at most 12; 1 works on the calling thread alone. The result is the same
// either way.
ODSDK_EXPORT void oddbSetDxfReadThreads(unsigned threads);
ODSDK_EXPORT unsigned oddbDxfReadThreads();
// What the last DXF read of the drawing mended as it read (a header value out of range, ...), one
// line each; empty after a clean read.
ODSDK_EXPORT std::vector<OdString> oddbDxfReadRepairs(const OdDbDatabase* pDb);
// Of those lines, the ones that left out an entity, a table record, an object or the rest of the
// file: what a drawing lost, as against what was mended.
ODSDK_EXPORT std::vector<OdString> oddbDxfReadLosses(const OdDbDatabase* pDb);
// The preview image a DXF file held (its THUMBNAILIMAGE bytes), kept with the drawing and written
// back on saving as DXF; empty when there is none. Setting an empty one drops it.
ODSDK_EXPORT std::vector<OdUInt8> oddbDxfThumbnail(const OdDbDatabase* pDb);
ODSDK_EXPORT void oddbSetDxfThumbnail(OdDbDatabase* pDb, const std::vector<OdUInt8>& bytes);
// Writes text DXF of 2000 to 2018 (other versions raise eNotApplicable with a message).
ODSDK_EXPORT void oddbWriteDxf(const OdDbDatabase* pDb, OdStreamBuf* pStream, OdDb::DwgVersion version,
                               int precision);
// Writes binary DXF of 2000 to 2018, with the same groups as the text form.
ODSDK_EXPORT void oddbWriteDxfBinary(const OdDbDatabase* pDb, OdStreamBuf* pStream, OdDb::DwgVersion version);
