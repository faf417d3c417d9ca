#include "DbBlockEntities.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "../dxf/DxfAccess.h"
#include "../values/OdThreads.h"
#include "DbAttribute.h"
#include "DbBlockTableRecord.h"
#include "DbBlockThreads.h"
#include "DbImpl.h"
#include "DbText.h"

struct OdDbTextAlignment
{
  static bool moves(const OdDbText* text) { return text->movesWithAlignment(); }
};

namespace
{
// How far ahead of a walk over a block's objects their memory is asked for.
constexpr std::size_t kAhead = 8;

// fn(from, to, piece) over the pieces of a block's objects: a large block is looked through on a
// few kept threads besides the caller's, as the memory of its objects is the cost.
template <class Fn>
void onPieces(std::size_t count, Fn fn)
{
  const std::size_t pieces = oddbBlockHelperThreads(count) + 1;
  const std::size_t chunk = count / pieces;
  onThreads(pieces, static_cast<unsigned>(pieces),
            [&](std::size_t k) { fn(k * chunk, k + 1 == pieces ? count : (k + 1) * chunk, k); });
}

// Whether an object's class is one of the wanted ones or derives from one; a block holds a few
// classes only, each matched against the wanted ones once per piece.
class ClassMatch
{
public:
  explicit ClassMatch(std::initializer_list<const OdRxClass*> wanted) : m_wanted(wanted.begin(), wanted.end()) {}
  // The index in the wanted list of the first the class derives from; -1 for none.
  int of(const OdRxClass* cls)
  {
    auto known = std::find_if(m_seen.begin(), m_seen.end(), [cls](const auto& s) { return s.first == cls; });
    if (known == m_seen.end()) {
      int which = -1;
      int i = 0;
      for (const OdRxClass* c : m_wanted) {
        if (which < 0 && cls && cls->isDerivedFrom(c))
          which = i;
        ++i;
      }
      known = m_seen.emplace(m_seen.end(), cls, which);
    }
    return known->second;
  }

private:
  std::vector<const OdRxClass*> m_wanted;
  std::vector<std::pair<const OdRxClass*, int>> m_seen;
};
} // namespace

OdDbObjectIdArray oddbBlockEntitiesOfClass(const OdDbBlockTableRecord* block,
                                           std::initializer_list<const OdRxClass*> classes)
{
  OdDbObjectIdArray found;
  OdDbDatabaseImpl* d = block ? OdDbDatabaseImpl::of(block->database()) : nullptr;
  if (!d)
    return found;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(block);
  const std::vector<const OdDbObject*> objects = d->objectsAt(ids);
  // Each piece marks its entities that match.
  std::vector<char> match(objects.size(), 0);
  onPieces(objects.size(), [&](std::size_t from, std::size_t to, std::size_t) {
    ClassMatch wanted(classes);
    for (std::size_t i = from; i < to; ++i) {
      const OdDbObject* obj = objects[i];
      match[i] = obj && !OdDbObjectImpl::of(obj)->hidden() && wanted.of(obj->isA()) >= 0 ? 1 : 0;
    }
  });
  for (std::size_t i = 0; i < match.size(); ++i)
    if (match[i])
      found.push_back(ids[static_cast<unsigned>(i)]);
  return found;
}

OdDbObjectIdArray oddbBlockTextsToAlign(const OdDbBlockTableRecord* block)
{
  OdDbObjectIdArray found;
  OdDbDatabaseImpl* d = block ? OdDbDatabaseImpl::of(block->database()) : nullptr;
  if (!d)
    return found;
  const OdDbObjectIdArray& ids = OdDbDxfLoader::entities(block);
  const std::size_t count = ids.size();
  const std::size_t pieces = oddbBlockHelperThreads(count) + 1;
  std::vector<std::vector<OdDbObjectId>> parts(pieces);
  onPieces(count, [&](std::size_t from, std::size_t to, std::size_t k) {
    // Each piece looks its own objects up: one piece's look-up goes on while others look.
    std::vector<const OdDbObject*> objects(to - from);
    d->objectsAt(ids.asArrayPtr() + from, to - from, objects.data());
    ClassMatch wanted({OdDbText::desc(), OdDbBlockReference::desc()});
    // One look at each entity: a text to align is taken at once; a reference's attributes are
    // looked up together afterwards and taken at its place.
    std::vector<OdDbObjectId>& part = parts[k];
    std::vector<OdDbObjectId> attributeIds;
    std::vector<std::pair<std::size_t, std::size_t>> attributeRanges; // (place in part, count)
    for (std::size_t i = from; i < to; ++i) {
      // The objects lie apart in memory: the next ones are asked for while this one is looked at.
      if (i + kAhead < to)
        __builtin_prefetch(objects[i + kAhead - from]);
      const OdDbObject* obj = objects[i - from];
      const int which = obj ? wanted.of(obj->isA()) : -1;
      if (which < 0 || OdDbObjectImpl::of(obj)->hidden())
        continue;
      if (which == 0) {
        if (OdDbTextAlignment::moves(static_cast<const OdDbText*>(obj)))
          part.push_back(ids[static_cast<unsigned>(i)]);
        continue;
      }
      const OdDbObjectIdArray& attributes =
        OdDbDxfLoader::attributes(static_cast<const OdDbBlockReference*>(obj));
      if (attributes.isEmpty())
        continue;
      attributeIds.insert(attributeIds.end(), attributes.begin(), attributes.end());
      attributeRanges.emplace_back(part.size(), attributes.size());
    }
    if (attributeIds.empty())
      return;
    std::vector<const OdDbObject*> attributeObjects(attributeIds.size());
    d->objectsAt(attributeIds.data(), attributeIds.size(), attributeObjects.data());
    ClassMatch attribute({OdDbAttribute::desc()});
    std::vector<OdDbObjectId> placed;
    placed.reserve(part.size() + attributeIds.size());
    std::size_t taken = 0, next = 0;
    for (const auto& range : attributeRanges) {
      placed.insert(placed.end(), part.begin() + static_cast<std::ptrdiff_t>(taken),
                    part.begin() + static_cast<std::ptrdiff_t>(range.first));
      taken = range.first;
      for (std::size_t a = 0; a < range.second; ++a, ++next) {
        if (next + kAhead < attributeObjects.size())
          __builtin_prefetch(attributeObjects[next + kAhead]);
        const OdDbObject* obj = attributeObjects[next];
        if (obj && attribute.of(obj->isA()) == 0 && !OdDbObjectImpl::of(obj)->hidden() &&
            OdDbTextAlignment::moves(static_cast<const OdDbText*>(obj)))
          placed.push_back(attributeIds[next]);
      }
    }
    placed.insert(placed.end(), part.begin() + static_cast<std::ptrdiff_t>(taken), part.end());
    part.swap(placed);
  });
  for (const std::vector<OdDbObjectId>& part : parts)
    for (const OdDbObjectId& id : part)
      found.push_back(id);
  return found;
}
