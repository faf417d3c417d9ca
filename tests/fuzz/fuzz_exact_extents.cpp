// The exact extents and the preview of any drawing the DXF reader accepts: each entity measured
// through the program's database extension (exact and quick, cached and not), the model space's
// box, and the off-screen preview at a small size. Only a crash, a hang, a sanitizer finding or
// an exception other than OdError is a finding.
#include <cstdint>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDxfIo.h"
#include "MemoryStream.h"
#include "Gi/GiRasterImage.h"
#include "OdError.h"
#include "fuzzsdk.h"
#include "moduleservices/cvydbextensionimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static CVyDbExtensionImpl extension;
  SetVyDbExtension(&extension);
  OdDbHostAppServices& host = noru::fuzz::sdkHost();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  OdDbDatabasePtr db = host.createDatabase(true, OdDb::kEnglish);
  OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(const_cast<char*>(bytes.data()), bytes.size());
  try {
    db->readFile(stream);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull())
        continue;
      for (int flags = 0; flags < 4; ++flags) {
        OdGeExtents3d box;
        try {
          extension.getGeomExtents(entity.get(), box, flags & 1, flags & 2);
        } catch (const OdError&) {
        }
      }
    }
    oddbExtentsThroughExtension(ms.get());
    ms.release();
    extension.GetThumbnailImage(db, 32, 24);
  } catch (const OdError&) {
  }
  db.release();
  SetVyDbExtension(nullptr);
  return 0;
}
