#include "DbBlockExtents.h"

#include <future>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <vector>

#include "../dxf/DxfAccess.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbBlockThreads.h"
#include "DbImpl.h"
#include "DbLine.h"
#include "DbPolyline.h"

OdGeExtents3d oddbBlockExtents(const OdDbBlockTableRecord* block,
                               const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse)
{
  OdGeExtents3d ext;
  OdDbDatabaseImpl* d = block ? OdDbDatabaseImpl::of(block->database()) : nullptr;
  if (!d)
    return ext;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(block);
  const std::vector<const OdDbObject*> objects = d->objectsAt(ids);
  struct Part
  {
    OdGeExtents3d ext;
    std::vector<std::size_t> others;
  };
  // Only these four are measured off the calling thread: their extents read their own fields and
  // open nothing.
  auto measure = [&objects](std::size_t from, std::size_t to) {
    Part part;
    for (std::size_t i = from; i < to; ++i) {
      const OdDbObject* obj = objects[i];
      if (!obj || OdDbObjectImpl::of(obj)->hidden())
        continue;
      const std::type_info& type = typeid(*obj);
      if (type != typeid(OdDbLine) && type != typeid(OdDbCircle) && type != typeid(OdDbArc) &&
          type != typeid(OdDbPolyline)) {
        part.others.push_back(i);
        continue;
      }
      OdGeExtents3d e;
      try {
        if (static_cast<const OdDbEntity*>(obj)->subGetGeomExtents(e) == eOk && e.isValidExtents())
          part.ext.addExt(e);
      } catch (...) {
        // an entity without extents adds none
      }
    }
    return part;
  };
  const std::size_t threads = oddbBlockHelperThreads(objects.size());
  std::vector<std::future<Part>> futures;
  std::vector<Part> parts;
  const std::size_t chunk = objects.size() / (threads + 1);
  for (std::size_t t = 0; t < threads; ++t) {
    try {
      futures.push_back(std::async(std::launch::async, measure, t * chunk, (t + 1) * chunk));
    } catch (const std::system_error&) {
      parts.push_back(measure(t * chunk, (t + 1) * chunk)); // no thread to be had: here then
    }
  }
  parts.push_back(measure(threads * chunk, objects.size()));
  for (auto& f : futures)
    parts.push_back(f.get());
  for (const Part& part : parts) {
    ext.addExt(part.ext);
    for (std::size_t i : part.others) {
      OdDbEntityPtr ent = OdDbEntity::cast(ids[static_cast<unsigned>(i)].openObject());
      if (ent.isNull())
        continue;
      OdGeExtents3d e;
      try {
        if (ent->getGeomExtents(e) == eOk && e.isValidExtents()) {
          ext.addExt(e);
          continue;
        }
      } catch (const OdError&) {
        // an entity without extents adds none of its own
      }
      if (orElse) {
        OdGeExtents3d drawn;
        orElse(ent.get(), drawn);
        if (drawn.isValidExtents())
          ext.addExt(drawn);
      }
    }
  }
  return ext;
}
