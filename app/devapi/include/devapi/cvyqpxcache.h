#pragma once

#include <cstdint>
#include <set>
#include <unordered_map>

#include "DbDatabaseReactor.h"
#include "qpxresbuf.h"

class CVyAPIImpl;
class OdDbObject;

// The entity lists an API object built for the objects of its drawing, kept until the object or
// an object it refers to changes or goes. Main thread only; at most kLimit items in the process.
class CVyQPXCache : public OdDbDatabaseReactor
{
public:
  static constexpr int kLimit = 8192;
  // Live items of every cache.
  static int s_Count;

  explicit CVyQPXCache(CVyAPIImpl* api) : m_api(api) {}
  ~CVyQPXCache() override;
  void addRef() override {}
  void release() override {}

  void attach(OdDbDatabase* database);
  void detach();
  // A copy of the object's kept list (or of its list with default values); null when none is
  // kept. Callers get copies, so whatever they change of a list leaves the kept one as it was.
  qpx_resbufW* get(const OdDbObject* object, bool withDefaults = false);
  // Keeps a copy of the list and the objects it refers to; nothing is kept when an item cannot
  // be made for the object or one it refers to.
  void keep(const OdDbObject* object, const qpx_resbufW* list, bool withDefaults = false);
  // Drops the object's list and, through the objects that refer to it, theirs.
  void Reset(std::uint64_t id);
  bool holds(std::uint64_t id, bool withDefaults = false) const;

  void objectOpenedForModify(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override;
  void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectReAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void goodbye(const OdDbDatabase* db) override;

private:
  struct Item
  {
    const OdDbObject* object = nullptr;
    qpx_resbufW* list = nullptr;
    qpx_resbufW* withDefaults = nullptr;
    std::set<std::uint64_t> dependents;
    std::set<std::uint64_t> dependencies;
  };
  Item* item(std::uint64_t id, bool make);
  void dropIfEmpty(std::uint64_t id);
  void resetKept(const OdDbObject* object);
  void clear();

  CVyAPIImpl* m_api;
  OdDbDatabase* m_database = nullptr;
  std::unordered_map<std::uint64_t, Item> m_items;
};
