#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "OdArray.h"
#include "RxClass.h"
#include "RxObject.h"

// The reactor list of an event source. Reactors are told in the order they were added; a firing
// tells only the reactors that were there when it began. A reactor removed while events are being
// fired leaves an empty entry, which firings skip and which is purged when the outermost firing
// ends, so a reactor may remove itself (or others) from inside its notification. An exception
// from a reactor ends the firing, lowers the depth and passes on. While the list is unchanged (its
// change count) a firing tells the reactors it began with from a copy, without taking the lock or
// a reference for each: a change on the firing's own thread is seen before the next reactor is
// told, a reactor removed while it is being told is let go of once its notification returns, and
// one another thread removes during a firing only when the outermost firing ends.
// A recursive lock that costs a few instructions when no other thread holds it: reactor lists
// are asked several times for every command, and hardly ever from two threads at once.
class OdEdReactorListLock
{
public:
  void lock()
  {
    const std::thread::id self = std::this_thread::get_id();
    if (m_owner.load(std::memory_order_relaxed) == self) {
      ++m_depth;
      return;
    }
    std::thread::id none;
    while (!m_owner.compare_exchange_weak(none, self, std::memory_order_acquire, std::memory_order_relaxed)) {
      none = std::thread::id();
      std::this_thread::yield();
    }
    m_depth = 1;
  }
  void unlock()
  {
    if (--m_depth == 0)
      m_owner.store(std::thread::id(), std::memory_order_release);
  }

private:
  std::atomic<std::thread::id> m_owner{std::thread::id()};
  int m_depth = 0;
};

// An interface object that is part of a reactor: it lives, and counts its references, with the
// reactor it belongs to (a face the reactor answers through queryX, say). A reactor list keeps
// such an answer, as it keeps a "not of that kind".
class OdEdReactorFace
{
public:
  virtual const OdRxObject* faceOwner() const = 0;

protected:
  ~OdEdReactorFace() = default;
};

template <class R>
class OdEdReactorList
{
public:
  using ReactorPtr = OdSmartPtr<R>;

  // False when the reactor is there already (or null).
  bool add(R* reactor)
  {
    if (!reactor)
      return false;
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    if (indexOf(reactor) >= 0)
      return false;
    m_items.emplace_back(reactor);
    changed();
    return true;
  }

  // False when the reactor is not there.
  bool remove(const R* reactor)
  {
    ReactorPtr dropped; // released after the lock
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    const int i = indexOf(reactor);
    if (!reactor || i < 0)
      return false;
    changed();
    if (m_depth > 0) {
      letGoDuringFiring(std::move(m_items[i]), dropped);
      m_emptied = true;
    } else {
      dropped = std::move(m_items[i]);
      m_items.erase(m_items.begin() + i);
    }
    return true;
  }

  bool contains(const R* reactor) const
  {
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    return reactor && indexOf(reactor) >= 0;
  }

  void clear()
  {
    std::vector<ReactorPtr> dropped;
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    changed();
    letGo(dropped);
  }

  // The entries in order; empty ones (removed during a firing) only when asked for.
  OdArray<ReactorPtr> snapshot(bool withEmptyEntries = false) const
  {
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    OdArray<ReactorPtr> result;
    for (const ReactorPtr& r : m_items)
      if (withEmptyEntries || !r.isNull())
        result.append(r);
    return result;
  }

  // Replaces the list by the given reactors (empty entries and repeats dropped).
  void assign(const OdArray<ReactorPtr>& reactors)
  {
    std::vector<ReactorPtr> dropped;
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    changed();
    letGo(dropped);
    m_items.clear();
    for (const ReactorPtr& r : reactors)
      if (!r.isNull() && indexOf(r.get()) < 0)
        m_items.push_back(r);
  }

  // Number of entries, empty ones included.
  int size() const
  {
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    return static_cast<int>(m_items.size());
  }

  int firingDepth() const
  {
    std::lock_guard<OdEdReactorListLock> lock(m_mutex);
    return m_depth;
  }

  // Calls fn(R*) for every reactor present when the firing began; the list's lock is not held
  // while a reactor runs.
  template <class Fn>
  void fire(Fn&& fn)
  {
    std::unique_lock<OdEdReactorListLock> lock(m_mutex);
    Firing firing(*this, lock);
    if (firing.count > kCopied) {
      fireFrom(firing, lock, 0, fn);
      return;
    }
    // The entries are copied under the lock the firing began with, and told from the copy while
    // the list stays as it was (a reactor another thread removes is parked meanwhile).
    R* copied[kCopied];
    const std::size_t count = firing.count;
    for (std::size_t i = 0; i < count; ++i)
      copied[i] = m_items[i].get();
    const std::uint64_t version = m_version.load(std::memory_order_relaxed);
    lock.unlock();
    for (std::size_t i = 0; i < count; ++i) {
      // Changed under a reactor: the rest is read from the list as it now is.
      if (m_version.load(std::memory_order_acquire) != version) {
        fireFrom(firing, lock, i, fn);
        return;
      }
      if (copied[i]) {
        firing.telling = copied[i];
        fn(copied[i]);
        firing.toldOne();
      }
    }
  }

  // As fire, for the reactors that are a T (asked through queryX), each given as its T. Every
  // command fires typed events at the whole list: an entry's answer is remembered while the list
  // is unchanged (its change count) and no class's protocol extensions change
  // (odrxExtensionsGeneration). Kept are "not a T" and answers that are the reactor itself or a
  // face of it (OdEdReactorFace), which live as long as the list's entry holds the reactor; nothing
  // else is held, and a reactor answering with another object is asked every time.
  // Once every entry's answer for T is known, the entries that are a T are listed with their
  // answers, and a firing walks that list alone. The list goes with the answers it was made from.
  template <class T, class Fn>
  void fireOf(Fn&& fn)
  {
    const void* const kind = T::desc();
    // The firing begins, and the entries of the kind are copied, under one lock.
    std::unique_lock<OdEdReactorListLock> lock(m_mutex);
    Firing firing(*this, lock);
    std::size_t slot = 0;
    const std::uint64_t version = m_version.load(std::memory_order_relaxed);
    const std::uint64_t extensions = odrxExtensionsGeneration();
    if (m_kindsVersion != version || m_kindsExtensions != extensions || !matchesOf(kind, slot) ||
        m_matches[slot].entries.size() > kCopied) {
      lock.unlock();
      fireOfFrom<T>(firing, kind, 0, fn);
      return;
    }
    // Made from the list as it is (the same change count), so every entry is one the firing
    // began with.
    Match copied[kCopied];
    const std::vector<Match>& entries = m_matches[slot].entries;
    const std::size_t count = entries.size();
    std::copy(entries.begin(), entries.end(), copied);
    lock.unlock();
    for (std::size_t j = 0; j < count; ++j) {
      // The list or a class changed under a reactor: the rest, from the entry after the last one
      // told, is asked as it now is. Unchanged, the entry holds the reactor the answer is part of.
      if (m_version.load(std::memory_order_acquire) != version || odrxExtensionsGeneration() != extensions) {
        fireOfFrom<T>(firing, kind, j == 0 ? 0 : copied[j - 1].index + 1, fn);
        return;
      }
      firing.telling = copied[j].reactor;
      fn(static_cast<T*>(copied[j].answer));
      firing.toldOne();
    }
  }

private:
  struct Firing;

  // Under the lock: the list changed (an add, removal, clearing or purge).
  void changed()
  {
    m_version.store(m_version.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  // Under the lock, during a firing: whether a reactor removed now is kept until the outermost
  // firing ends, as one running on another thread may be about to tell it.
  bool parksRemovals() const { return m_firingShared || m_firingThread != std::this_thread::get_id(); }

  // Under the lock, during a firing: a reactor taken out of the list goes to the caller to release
  // after the lock, to the outermost firing of this thread that is telling it (told from a copy,
  // which holds no reference of its own), or, removed from another thread, to the parked ones.
  void letGoDuringFiring(ReactorPtr&& reactor, ReactorPtr& dropped)
  {
    if (parksRemovals()) {
      m_parked.push_back(std::move(reactor));
      return;
    }
    Firing* teller = nullptr;
    for (Firing* f = m_innermost; f; f = f->outer)
      if (f->telling == reactor.get())
        teller = f;
    if (teller && teller->held.isNull())
      teller->held = std::move(reactor);
    else
      dropped = std::move(reactor);
  }

  // Under the lock: empties the list. The reactors are handed to the caller to release after the
  // lock, or parked.
  void letGo(std::vector<ReactorPtr>& dropped)
  {
    if (m_depth > 0) {
      for (ReactorPtr& r : m_items)
        if (!r.isNull())
          letGoDuringFiring(std::move(r), dropped.emplace_back());
      m_emptied = true;
    } else {
      dropped.swap(m_items);
    }
  }

  // fire from entry i on, reading each entry under the lock (held or not when called).
  template <class Fn>
  void fireFrom(const Firing& firing, std::unique_lock<OdEdReactorListLock>& lock, std::size_t i, Fn& fn)
  {
    for (; i < firing.count; ++i) {
      if (!lock.owns_lock())
        lock.lock();
      if (i >= m_items.size())
        break;
      ReactorPtr reactor = m_items[i];
      lock.unlock();
      if (!reactor.isNull())
        fn(reactor.get());
    }
  }

  // fireOf from entry i on, asking every entry whose answer is not known.
  template <class T, class Fn>
  void fireOfFrom(const Firing& firing, const void* kind, std::size_t i, Fn& fn)
  {
    for (;; ++i) {
      ReactorPtr reactor;
      void* kept = nullptr;
      std::uint64_t version = 0;
      std::uint64_t extensions = 0;
      {
        // Entries known not to be a T are passed over under one lock.
        std::lock_guard<OdEdReactorListLock> lock(m_mutex);
        const std::size_t end = std::min(firing.count, m_items.size());
        extensions = odrxExtensionsGeneration();
        const bool valid =
          m_kindsVersion == m_version.load(std::memory_order_relaxed) && m_kindsExtensions == extensions;
        for (; i < end; ++i) {
          if (m_items[i].isNull())
            continue;
          if (!valid || !knownAnswer(i, kind, kept))
            break;
          if (kept)
            break;
        }
        if (i >= end)
          break;
        reactor = m_items[i];
        version = m_version.load(std::memory_order_relaxed);
      }
      if (kept) {
        fn(static_cast<T*>(kept));
        continue;
      }
      OdSmartPtr<T> typed = OdSmartPtr<T>::cast(reactor.get());
      if (!typed.isNull()) {
        if (partOf(typed.get(), reactor.get())) {
          std::lock_guard<OdEdReactorListLock> lock(m_mutex);
          rememberAnswer(i, kind, static_cast<void*>(typed.get()), version, extensions);
        }
        fn(typed.get());
        continue;
      }
      std::lock_guard<OdEdReactorListLock> lock(m_mutex);
      rememberAnswer(i, kind, nullptr, version, extensions);
    }
  }

  struct Firing
  {
    // Begun under the caller's lock, which stays held.
    Firing(OdEdReactorList& list, const std::unique_lock<OdEdReactorListLock>&) : owner(list)
    {
      const std::thread::id self = std::this_thread::get_id();
      if (owner.m_depth++ == 0) {
        owner.m_firingThread = self;
        owner.m_firingShared = false;
      } else if (owner.m_firingThread != self) {
        owner.m_firingShared = true;
      }
      count = owner.m_items.size();
      outer = owner.m_innermost;
      owner.m_innermost = this;
    }
    ~Firing()
    {
      std::vector<ReactorPtr> parked; // released after the lock
      std::lock_guard<OdEdReactorListLock> lock(owner.m_mutex);
      // Firings of several threads may end out of order; the chain is walked only while one
      // thread fires.
      owner.m_innermost = owner.m_depth == 1 ? nullptr : outer;
      // Only a removal during a firing leaves empty entries to purge.
      if (--owner.m_depth == 0 && owner.m_emptied) {
        owner.m_emptied = false;
        parked.swap(owner.m_parked);
        for (auto it = owner.m_items.begin(); it != owner.m_items.end();) {
          if (it->isNull()) {
            it = owner.m_items.erase(it);
            owner.changed();
          } else {
            ++it;
          }
        }
      }
    }
    Firing(const Firing&) = delete;
    Firing& operator=(const Firing&) = delete;

    // The reactor just told from a copy has returned: let go of it if it was removed meanwhile.
    void toldOne()
    {
      telling = nullptr;
      if (!held.isNull())
        held.release();
    }

    OdEdReactorList& owner;
    std::size_t count = 0;
    Firing* outer = nullptr; // the firing of the list this one began inside
    R* telling = nullptr;    // told from the copy, without a reference
    ReactorPtr held;         // that reactor, when it was removed while being told
  };

  int indexOf(const R* reactor) const
  {
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i].get() == reactor)
        return static_cast<int>(i);
    return -1;
  }

  // The answers an entry gave for some kinds (null: not of the kind), as of m_kindsVersion and
  // m_kindsExtensions.
  struct Known
  {
    static constexpr int kKept = 4;
    const void* kinds[kKept];
    void* answers[kKept];
    int count;
  };

  // The typed answer lives with the reactor: it is the reactor itself or one of its faces.
  template <class T>
  static bool partOf(T* typed, const R* reactor)
  {
    const OdRxObject* owner = reactor;
    if (static_cast<const OdRxObject*>(typed) == owner)
      return true;
    const auto* face = dynamic_cast<const OdEdReactorFace*>(typed);
    return face && face->faceOwner() == owner;
  }

  // Under the lock, with m_known valid for the list as it is: whether the entry's answer for the
  // kind is known, and that answer.
  bool knownAnswer(std::size_t i, const void* kind, void*& answer) const
  {
    if (i >= m_known.size())
      return false;
    const Known& entry = m_known[i];
    for (int k = 0; k < entry.count; ++k) {
      if (entry.kinds[k] == kind) {
        answer = entry.answers[k];
        return true;
      }
    }
    return false;
  }

  // Under the lock, with m_known valid: the slot in m_matches of the entries that are of the kind,
  // made when every entry's answer for it is known. False while some answer is not.
  bool matchesOf(const void* kind, std::size_t& slot)
  {
    for (slot = 0; slot < m_matches.size(); ++slot)
      if (m_matches[slot].kind == kind)
        return true;
    Matches made{kind, {}};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      if (m_items[i].isNull())
        continue;
      void* answer = nullptr;
      if (!knownAnswer(i, kind, answer))
        return false;
      if (answer)
        made.entries.push_back({i, m_items[i].get(), answer});
    }
    m_matches.push_back(std::move(made));
    return true;
  }

  // Under the lock; version and extensions are those read before the reactor was asked, so an
  // answer given while the list or a class changed is not kept.
  void rememberAnswer(std::size_t i, const void* kind, void* answer, std::uint64_t version,
                      std::uint64_t extensions)
  {
    if (m_version.load(std::memory_order_relaxed) != version || odrxExtensionsGeneration() != extensions ||
        i >= m_items.size())
      return;
    if (m_kindsVersion != version || m_kindsExtensions != extensions) {
      m_known.assign(m_items.size(), Known{{}, {}, 0});
      m_matches.clear();
      m_kindsVersion = version;
      m_kindsExtensions = extensions;
    }
    Known& entry = m_known[i];
    if (entry.count < Known::kKept) {
      entry.kinds[entry.count] = kind;
      entry.answers[entry.count] = answer;
      ++entry.count;
    }
  }

  mutable OdEdReactorListLock m_mutex;
  std::vector<ReactorPtr> m_items;
  struct Match
  {
    std::size_t index;
    R* reactor;
    void* answer;
  };
  // Entries of a kind a firing copies (a longer list is walked as fireOfFrom walks it).
  static constexpr std::size_t kCopied = 16;
  struct Matches
  {
    const void* kind;
    std::vector<Match> entries; // in the list's order
  };

  std::vector<Known> m_known;  // by entry, valid only as of the two counts below
  std::vector<Matches> m_matches; // by kind, made from m_known and cleared with it
  // Reactors removed from another thread than the firings', let go of when the outermost firing
  // ends.
  std::vector<ReactorPtr> m_parked;
  Firing* m_innermost = nullptr;  // the firings running, innermost first (through outer)
  std::thread::id m_firingThread; // that began the outermost firing
  bool m_firingShared = false;    // firings of more than one thread have been running
  // Changes with every add, removal, clearing and purge; read without the lock by a firing.
  std::atomic<std::uint64_t> m_version{1};
  std::uint64_t m_kindsVersion = 0;
  std::uint64_t m_kindsExtensions = 0;
  int m_depth = 0;
  bool m_emptied = false; // an entry was emptied during a firing
};
