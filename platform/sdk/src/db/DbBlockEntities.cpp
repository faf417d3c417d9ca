#include "DbBlockEntities.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "../dxf/DxfAccess.h"
#include "DbBlockTableRecord.h"
#include "DbBlockThreads.h"
#include "DbImpl.h"

OdDbObjectIdArray oddbBlockEntitiesOfClass(const OdDbBlockTableRecord* block,
                                           std::initializer_list<const OdRxClass*> classes)
{
  OdDbObjectIdArray found;
  OdDbDatabaseImpl* d = block ? OdDbDatabaseImpl::of(block->database()) : nullptr;
  if (!d)
    return found;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(block);
  const std::vector<const OdDbObject*> objects = d->objectsAt(ids);
  // Each piece marks its entities that match; a block holds a few classes only, each of which is
  // matched against the wanted ones once per piece.
  std::vector<char> match(objects.size(), 0);
  auto mark = [&objects, &match, &classes](std::size_t from, std::size_t to) {
    std::vector<std::pair<const OdRxClass*, bool>> seen;
    for (std::size_t i = from; i < to; ++i) {
      const OdDbObject* obj = objects[i];
      if (!obj || OdDbObjectImpl::of(obj)->hidden())
        continue;
      const OdRxClass* cls = obj->isA();
      auto known = std::find_if(seen.begin(), seen.end(), [cls](const auto& s) { return s.first == cls; });
      if (known == seen.end()) {
        bool wanted = false;
        for (const OdRxClass* c : classes)
          wanted = wanted || (cls && cls->isDerivedFrom(c));
        known = seen.emplace(seen.end(), cls, wanted);
      }
      match[i] = known->second ? 1 : 0;
    }
  };
  // A large block is looked through on a few threads: the memory of its objects is the cost.
  const std::size_t threads = oddbBlockHelperThreads(objects.size());
  const std::size_t chunk = objects.size() / (threads + 1);
  std::vector<std::future<void>> pieces;
  for (std::size_t t = 0; t < threads; ++t) {
    try {
      pieces.push_back(std::async(std::launch::async, mark, t * chunk, (t + 1) * chunk));
    } catch (const std::system_error&) {
      mark(t * chunk, (t + 1) * chunk); // no thread to be had: here then
    }
  }
  mark(threads * chunk, objects.size());
  for (auto& piece : pieces)
    piece.get();
  for (std::size_t i = 0; i < match.size(); ++i)
    if (match[i])
      found.push_back(ids[static_cast<unsigned>(i)]);
  return found;
}
