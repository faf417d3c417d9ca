#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "DbObject.h"
#include "DbObjectId.h"
#include "OdResult.h"
#include "corekernel_export.h"

// What the kernel keeps of one object between questions about it. The extents records hold two
// boxes (minimum x, y, z, maximum x, y, z): box A the quick one, box B the exact one; flag bit 0
// says box A is filled, bit 1 box B.
class COREKERNEL_EXPORT CVyObjContext
{
public:
  virtual ~CVyObjContext();
  double boxA[6] = {0, 0, 0, 0, 0, 0};
  double boxB[6] = {0, 0, 0, 0, 0, 0};
  unsigned int flags = 0;
};
class COREKERNEL_EXPORT CVyArcCtx : public CVyObjContext
{};
class COREKERNEL_EXPORT CVyCircleCtx : public CVyObjContext
{};
class COREKERNEL_EXPORT CVyEllipseCtx : public CVyObjContext
{};
class COREKERNEL_EXPORT CVyPolylineCtx : public CVyObjContext
{};
class COREKERNEL_EXPORT CVySplineCtx : public CVyObjContext
{};

// One cache item per database object, dropped when the object changes or goes. Items are shared:
// one that is reset while a caller holds it stays whole for that caller.
class COREKERNEL_EXPORT CVyObjectManager
{
public:
  class COREKERNEL_EXPORT Item
  {
  public:
    // Bit 0: the context holds valid data.
    unsigned int GetFlags() const { return m_flags; }
    void SetFlags(unsigned int flags) { m_flags = flags; }
    // The item's record of that kind, made (empty) when it holds none or one of another kind.
    template <class Ctx> Ctx* GetContext()
    {
      Ctx* ctx = dynamic_cast<Ctx*>(m_context.get());
      if (!ctx) {
        m_context.reset(ctx = new Ctx());
        m_flags = 0;
      }
      return ctx;
    }

  private:
    unsigned int m_flags = 0;
    std::unique_ptr<CVyObjContext> m_context;
  };
  using ItemPtr = std::shared_ptr<Item>;

  // The process-wide manager.
  static CVyObjectManager* GetObjectManager();

  // The object's item, made when it has none (created then true). Null for an object outside a
  // database: nothing tells the manager when such an object changes.
  ItemPtr InsertObj(const OdDbObject* object, const OdDbObjectId& id, CVyObjContext* context, bool& created);
  // Drops what the item of the object holds (what: -1 everything).
  void ResetObj(const OdDbObject* object, const OdDbObjectId& id, int what, OdResult& status);
  std::size_t Count() const;

private:
  mutable std::mutex m_mutex;
  std::map<const OdDbObject*, ItemPtr> m_items;
  // m_items' size, written under the lock, read without it.
  std::atomic<std::size_t> m_count{0};
};

// The cache transaction of one call: an item that the call made and did not fill is reset when
// the record ends, on every return and on an exception.
template <class Manager> struct TTypeDeclare
{
  template <class Ctx> class TLocalTransactor
  {
  public:
    explicit TLocalTransactor(Manager* manager) : m_manager(manager) {}
    ~TLocalTransactor()
    {
      if (m_resetOnExit && m_item && m_manager) {
        OdResult status = eOk;
        m_manager->ResetObj(m_object.get(), m_id, -1, status);
      }
    }
    TLocalTransactor(const TLocalTransactor&) = delete;
    TLocalTransactor& operator=(const TLocalTransactor&) = delete;

    void Attach(const OdDbObject* object, const OdDbObjectId& id, typename Manager::ItemPtr item, bool created)
    {
      m_object = OdDbObjectPtr(const_cast<OdDbObject*>(object));
      m_id = id;
      m_item = std::move(item);
      m_resetOnExit = created;
    }
    typename Manager::Item* GetItem() const { return m_item.get(); }
    Ctx* GetContext() const { return m_item ? m_item->template GetContext<Ctx>() : nullptr; }
    void SetResetOnExit(bool reset) { m_resetOnExit = reset; }

  private:
    Manager* m_manager;
    OdDbObjectPtr m_object;
    OdDbObjectId m_id;
    typename Manager::ItemPtr m_item;
    bool m_resetOnExit = true;
  };
};
