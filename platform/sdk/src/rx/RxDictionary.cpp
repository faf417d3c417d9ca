/*
 * Maps string keys to reference-counted objects, one mutex per dictionary, and holds the
 * process-wide registry with the class dictionary filed inside it. Look-ups and edits lock just
 * the one dictionary, while iteration copies the entries first and then runs without a lock. An
 * edit that takes effect also moves one atomic counter shared by all dictionaries, which lets
 * callers tell whether a pointer they kept may be out of date. The two registry dictionaries are
 * created together on first use.
 */
#include "RxDictionary.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "RxDictionaryChanges.h"
#include "RxSysRegistry.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject)

namespace
{
std::atomic<std::uint64_t> g_dictionaryChanges{0};

// The release half pairs with the acquire load in odrxDictionaryChanges, so a thread that sees the
// new count also sees the edit made before it.
void changed() { g_dictionaryChanges.fetch_add(1, std::memory_order_acq_rel); }

struct Entry
{
  OdString key;
  OdRxObjectPtr object;
};

// Walks a snapshot, so that entries added or removed meanwhile cannot invalidate it.
class DictionaryIterator : public OdRxDictionaryIterator
{
public:
  explicit DictionaryIterator(std::vector<Entry>&& entries) : m_entries(std::move(entries)) {}

  bool done() const override { return m_pos >= m_entries.size(); }
  // The iterator starts on the first entry, so a loop tests done() before the first object() and
  // calls next() after each one. Calling next() at the end changes nothing and returns false.
  bool next() override
  {
    if (m_pos < m_entries.size())
      ++m_pos;
    return m_pos < m_entries.size();
  }
  OdRxObjectPtr object() const override { return current().object; }
  OdString getKey() const override { return current().key; }

private:
  // Both getters come through here, so reading past the last entry throws instead of indexing
  // outside the vector.
  const Entry& current() const
  {
    if (done())
      throw OdError(OdString(L"Iterator done"));
    return m_entries[m_pos];
  }

  std::vector<Entry> m_entries;
  std::size_t m_pos = 0;
};

class Dictionary : public OdRxDictionary
{
public:
  ~Dictionary() override { changed(); }

  OdRxObjectPtr getAt(const OdString& key) const override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_map.find(std::wstring_view(key.c_str()));
    return it == m_map.end() ? OdRxObjectPtr() : it->second.object;
  }

  OdRxObjectPtr putAt(const OdString& key, OdRxObject* object) override
  {
    if (!object)
      throw OdError(eNullPtr);
    // Declared before the lock so that it outlives it: the replaced object is never destroyed
    // while the mutex is held, and its destructor may use this dictionary.
    OdRxObjectPtr previous;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_map.find(key.c_str());
    if (it != m_map.end()) {
      previous = it->second.object;
      // The slot keeps its sequence number, so a replaced entry stays at its old place in
      // insertion order.
      it->second.object = object;
    } else {
      m_map.emplace(key.c_str(), Slot{OdRxObjectPtr(object), ++m_sequence});
    }
    changed();
    return previous;
  }

  OdRxObjectPtr remove(const OdString& key) override
  {
    OdRxObjectPtr removed;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_map.find(key.c_str());
    if (it != m_map.end()) {
      removed = it->second.object;
      m_map.erase(it);
      changed();
    }
    return removed;
  }

  bool has(const OdString& key) const override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_map.count(std::wstring_view(key.c_str())) != 0;
  }

  OdUInt32 numEntries() const override
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<OdUInt32>(m_map.size());
  }

  // kDictReserved gives insertion order, any other type gives key order. After putting B, then A,
  // then B again, the sequences are B=1 and A=2, so kDictReserved walks B, A and the others walk
  // A, B.
  OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type) const override
  {
    std::vector<std::pair<OdUInt64, Entry>> items;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      items.reserve(m_map.size());
      for (const auto& kv : m_map)
        items.push_back({kv.second.sequence, Entry{OdString(kv.first), kv.second.object}});
    }
    if (type == OdRx::kDictReserved)
      std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (auto& item : items)
      entries.push_back(std::move(item.second));
    return OdRxObjectImpl<DictionaryIterator, OdRxDictionaryIterator>::createObject(std::move(entries));
  }

  bool isCaseSensitive() const override { return true; }

private:
  struct Slot
  {
    OdRxObjectPtr object;
    OdUInt64 sequence;
  };

  mutable std::mutex m_mutex;
  // Ordinal key order is the collated order; looked up without a key string made for each
  // lookup (the editor and the command stack are asked for several times a command).
  std::map<std::wstring, Slot, std::less<>> m_map;
  OdUInt64 m_sequence = 0;
};

// Never destroyed: modules and static objects may still reach the registry during exit. The class
// dictionary keeps a reference of its own, so removing it from the registry cannot free it.
struct Registry
{
  OdRxDictionary* root;
  OdRxDictionary* classes;
};

const Registry& registry()
{
  static const Registry reg = [] {
    // detach() gives up the smart pointer's reference without dropping it, which is what keeps
    // both dictionaries alive to the end.
    Registry r{OdRxObjectImpl<Dictionary, OdRxDictionary>::createObject().detach(),
               OdRxObjectImpl<Dictionary, OdRxDictionary>::createObject().detach()};
    r.root->putAt(ODRX_CLASS_DICTIONARY, r.classes);
    return r;
  }();
  return reg;
}
} // namespace

OdRxDictionaryPtr odrxCreateRxDictionary()
{
  return OdRxObjectImpl<Dictionary, OdRxDictionary>::createObject();
}

std::uint64_t odrxDictionaryChanges() { return g_dictionaryChanges.load(std::memory_order_acquire); }

OdRxDictionaryPtr odrxSysRegistry() { return OdRxDictionaryPtr(registry().root); }

OdRxDictionaryPtr odrxClassDictionary() { return OdRxDictionaryPtr(registry().classes); }
