#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>

#include "sharedui/cvyuiobject.h"

namespace VyUIKit
{
// Records, for the length of one handler call, which kit object emitted: the receiver's sender is
// set on entry and the previous sender is put back on exit, so that a nested emission on the same
// receiver leaves the outer handler's sender in place.
class CVyUIEmitScope
{
public:
  CVyUIEmitScope(CVyUIObject* receiver, CVyUIObject* sender) : m_pReceiver(receiver)
  {
    if (m_pReceiver) {
      m_pPrevious = m_pReceiver->sender();
      m_life = m_pReceiver->lifeToken();
      m_pReceiver->setSender(sender);
    }
  }
  ~CVyUIEmitScope()
  {
    // The handler may have deleted its own receiver.
    if (m_pReceiver && !m_life.expired())
      m_pReceiver->setSender(m_pPrevious);
  }
  CVyUIEmitScope(const CVyUIEmitScope&) = delete;
  CVyUIEmitScope& operator=(const CVyUIEmitScope&) = delete;

private:
  CVyUIObject* m_pReceiver;
  CVyUIObject* m_pPrevious = nullptr;
  std::weak_ptr<const void> m_life;
};

namespace Detail
{
class CVyUISlotSource
{
public:
  virtual void DisconnectSlot(std::uint64_t id) = 0;

protected:
  ~CVyUISlotSource() = default;
};

// Shared between a signal and its connection handles; the signal clears the pointer when it dies.
struct CVyUISignalHolder
{
  CVyUISlotSource* pSignal;
};
} // namespace Detail

// Handle of one connection. Dropping it leaves the slot connected; disconnect() after the signal
// died does nothing.
class CVyUIConnection
{
public:
  CVyUIConnection() = default;
  CVyUIConnection(std::weak_ptr<Detail::CVyUISignalHolder> holder, std::uint64_t id)
    : m_holder(std::move(holder)), m_id(id)
  {}

  void disconnect() const
  {
    if (std::shared_ptr<Detail::CVyUISignalHolder> holder = m_holder.lock())
      if (holder->pSignal)
        holder->pSignal->DisconnectSlot(m_id);
  }

private:
  std::weak_ptr<Detail::CVyUISignalHolder> m_holder;
  std::uint64_t m_id = 0;
};

template <class F>
class CVyUISignalBase;

// A light single-threaded signal: slots run in connection order; slots connected during an
// emission first run in the next one; a slot disconnected before its turn is skipped; a handler
// may emit the same signal again (the nested emission runs completely first) or destroy the
// signal (the emission then stops). Disconnected records are dropped when the outermost emission
// ends. An exception from a handler ends the emission and reaches the emitter.
template <class... Args>
class CVyUISignalBase<void(Args...)> : private Detail::CVyUISlotSource
{
public:
  using Function = std::function<void(Args...)>;

  CVyUISignalBase() = default;
  CVyUISignalBase(const CVyUISignalBase&) = delete;
  CVyUISignalBase& operator=(const CVyUISignalBase&) = delete;
  ~CVyUISignalBase()
  {
    if (m_holder)
      m_holder->pSignal = nullptr;
  }

  // An empty callable connects nothing and gives an inert handle.
  CVyUIConnection connect(Function function)
  {
    if (!function || m_lastId > kLastSlotId)
      return CVyUIConnection();
    if (!m_holder)
      m_holder = std::make_shared<Detail::CVyUISignalHolder>(Detail::CVyUISignalHolder{this});
    const std::uint64_t id = m_lastId++;
    m_slots.push_back(Slot{std::move(function), id, true, false});
    ++m_connected;
    return CVyUIConnection(m_holder, id);
  }

  // Calls every connected slot, whatever the owner's blocked flag; kit emission sites use Emit of
  // CVyUISignal. (Not named emit: Qt defines that word away.)
  void EmitAlways(Args... args)
  {
    const std::shared_ptr<Detail::CVyUISignalHolder> holder = m_holder;
    if (!holder)
      return;
    ++m_depth;
    const std::size_t end = m_slots.size();
    for (std::size_t i = m_offset; i < end; ++i) {
      if (!m_slots[i].connected)
        continue;
      // A copy, so that a handler may destroy the signal while its own callable runs.
      const Function function = m_slots[i].function;
      m_slots[i].running = true;
      try {
        function(args...);
      } catch (...) {
        if (holder->pSignal) {
          m_slots[i].running = false;
          CloseEmission();
        }
        throw;
      }
      if (!holder->pSignal)
        return;
      m_slots[i].running = false;
    }
    CloseEmission();
  }

  std::size_t connectedCount() const { return m_connected; }

private:
  static constexpr std::uint64_t kLastSlotId = ~std::uint64_t(0) - 2;

  struct Slot
  {
    Function function;
    std::uint64_t id;
    bool connected;
    bool running;
  };

  void CloseEmission()
  {
    if (--m_depth != 0 || m_connected == m_slots.size())
      return;
    std::deque<Slot> kept;
    for (std::size_t i = m_offset; i < m_slots.size(); ++i)
      if (m_slots[i].connected)
        kept.push_back(std::move(m_slots[i]));
    m_slots.swap(kept);
    m_offset = 0;
  }

  void DisconnectSlot(std::uint64_t id) override
  {
    auto it = std::lower_bound(m_slots.begin() + m_offset, m_slots.end(), id,
                               [](const Slot& slot, std::uint64_t value) { return slot.id < value; });
    if (it == m_slots.end() || it->id != id || !it->connected)
      return;
    it->connected = false;
    if (!it->running)
      it->function = nullptr;
    --m_connected;
  }

  // A deque: records keep their place while handlers connect new ones.
  std::deque<Slot> m_slots;
  std::shared_ptr<Detail::CVyUISignalHolder> m_holder;
  std::uint64_t m_lastId = 0;
  std::size_t m_connected = 0;
  std::size_t m_offset = 0;
  int m_depth = 0;
};

template <class F>
class CVyUISignal;

// A kit signal: emitted on behalf of its owner, skipped while the owner's signals are blocked;
// member connections see the owner as sender().
template <class... Args>
class CVyUISignal<void(Args...)> : public CVyUISignalBase<void(Args...)>
{
  using Base = CVyUISignalBase<void(Args...)>;

public:
  explicit CVyUISignal(CVyUIObject* owner = nullptr) : m_pOwner(owner) {}

  CVyUIObject* owner() const { return m_pOwner; }

  void Emit(Args... args)
  {
    if (m_pOwner && m_pOwner->signalsBlocked())
      return;
    Base::EmitAlways(args...);
  }

  using Base::connect;

  // A member without arguments, for any signal: nothing happens when the receiver is null, is
  // not a T, or has died.
  template <class T>
  CVyUIConnection connect(CVyUIObject* receiver, void (T::*member)())
  {
    CVyUIObject* sender = m_pOwner;
    std::weak_ptr<const void> life = receiver ? receiver->lifeToken() : std::weak_ptr<const void>();
    return Base::connect([receiver, member, sender, life](Args...) {
      if (life.expired())
        return;
      T* target = dynamic_cast<T*>(receiver);
      if (!target)
        return;
      CVyUIEmitScope scope(receiver, sender);
      (target->*member)();
    });
  }

  // A member taking the signal's arguments. A receiver that is no kit object gets no sender.
  template <class T>
  CVyUIConnection connect(T* receiver, void (T::*member)(Args...))
  {
    CVyUIObject* sender = m_pOwner;
    if constexpr (std::is_base_of_v<CVyUIObject, T>) {
      CVyUIObject* object = receiver;
      std::weak_ptr<const void> life = object ? object->lifeToken() : std::weak_ptr<const void>();
      return Base::connect([receiver, member, sender, life](Args... args) {
        if (life.expired())
          return;
        CVyUIEmitScope scope(receiver, sender);
        (receiver->*member)(args...);
      });
    } else {
      if (!receiver)
        return CVyUIConnection();
      return Base::connect([receiver, member](Args... args) { (receiver->*member)(args...); });
    }
  }

private:
  CVyUIObject* m_pOwner;
};
} // namespace VyUIKit
