// Kit signals: slot order, connections made and cut during an emission, nested emission, handles
// that outlive their signal, blocked owners, and the sender seen by member handlers.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuisignal.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIConnection;
using VyUIKit::CVyUIObject;
using VyUIKit::CVyUISignal;

TEST(KitSignal, CallsSlotsInConnectionOrderAndNewSlotsFromTheNextEmission)
{
  CVyUISignal<void(int)> signal;
  std::vector<std::string> calls;
  signal.connect([&](int v) { calls.push_back("A" + std::to_string(v)); });
  bool connectedLate = false;
  signal.connect([&](int v) {
    calls.push_back("B" + std::to_string(v));
    if (!connectedLate) {
      connectedLate = true;
      signal.connect([&](int w) { calls.push_back("C" + std::to_string(w)); });
    }
  });
  signal.EmitAlways(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1"}));
  calls.clear();
  signal.EmitAlways(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"A2", "B2", "C2"}));
}

TEST(KitSignal, DisconnectDuringEmission)
{
  CVyUISignal<void()> signal;
  std::vector<char> calls;
  CVyUIConnection b;
  CVyUIConnection self;
  self = signal.connect([&] {
    calls.push_back('S');
    self.disconnect(); // its own call finishes normally
    calls.push_back('s');
  });
  signal.connect([&] {
    calls.push_back('A');
    b.disconnect(); // before B's turn
  });
  b = signal.connect([&] { calls.push_back('B'); });
  signal.connect([&] { calls.push_back('D'); });

  signal.EmitAlways();
  EXPECT_EQ(calls, (std::vector<char>{'S', 's', 'A', 'D'}));
  EXPECT_EQ(signal.connectedCount(), 2u);
  calls.clear();
  signal.EmitAlways();
  EXPECT_EQ(calls, (std::vector<char>{'A', 'D'}));
  b.disconnect(); // a second disconnect does nothing
  EXPECT_EQ(signal.connectedCount(), 2u);
}

TEST(KitSignal, NestedEmissionRunsCompletelyBeforeTheOuterContinues)
{
  CVyUISignal<void(int)> signal;
  std::vector<std::string> calls;
  CVyUIConnection second;
  signal.connect([&](int depth) {
    calls.push_back("first" + std::to_string(depth));
    if (depth == 0) {
      signal.EmitAlways(1);
      // Disconnected by the nested emission: not called again by the outer one.
    }
  });
  second = signal.connect([&](int depth) {
    calls.push_back("second" + std::to_string(depth));
    second.disconnect();
  });
  signal.connect([&](int depth) { calls.push_back("third" + std::to_string(depth)); });
  signal.EmitAlways(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "second1", "third1", "third0"}));
  EXPECT_EQ(signal.connectedCount(), 2u);
}

TEST(KitSignal, HandlesAfterTheSignalDiedAndDroppedHandles)
{
  CVyUIConnection handle;
  int calls = 0;
  {
    CVyUISignal<void()> signal;
    handle = signal.connect([&] { ++calls; });
    {
      CVyUIConnection dropped = signal.connect([&] { calls += 10; });
    }
    signal.EmitAlways();
    EXPECT_EQ(calls, 11) << "dropping a handle leaves the slot connected";
  }
  handle.disconnect(); // the signal is gone: nothing happens
  CVyUIConnection empty;
  empty.disconnect();
  CVyUISignal<void()> signal;
  EXPECT_EQ(signal.connectedCount(), 0u);
  signal.connect(std::function<void()>()); // an empty callable connects nothing
  EXPECT_EQ(signal.connectedCount(), 0u);
}

TEST(KitSignal, HandlerThatThrowsEndsTheEmissionAndTheSignalStaysUsable)
{
  CVyUISignal<void()> signal;
  int after = 0;
  CVyUIConnection dead = signal.connect([] {});
  signal.connect([&] {
    dead.disconnect();
    throw std::runtime_error("handler failed");
  });
  signal.connect([&] { ++after; });
  EXPECT_THROW(signal.EmitAlways(), std::runtime_error);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(signal.connectedCount(), 2u);
}

// A view whose click handler deletes the emitting view itself, as a panel closing itself does.
TEST(KitSignal, HandlerMayDestroyTheSignal)
{
  auto* owner = new CVyUIBaseView;
  auto* signal = &owner->aboutToShow();
  int later = 0;
  signal->connect([&] { delete owner; });
  signal->connect([&] { ++later; });
  signal->Emit();
  EXPECT_EQ(later, 0);
}

TEST(KitSignal, BlockedOwnerEmitsNothingAndNothingIsReplayed)
{
  CVyUIBaseView owner;
  CVyUISignal<void(int)> signal(&owner);
  std::vector<int> got;
  signal.connect([&](int v) { got.push_back(v); });
  owner.blockSignals(true);
  signal.Emit(1);
  owner.blockSignals(false);
  signal.Emit(2);
  EXPECT_EQ(got, (std::vector<int>{2}));
}

class Receiver : public CVyUIBaseView
{
public:
  void OnPlain() { senders.push_back(sender()); }
  void OnValue(int value)
  {
    values.push_back(value);
    senders.push_back(sender());
    if (inner && value == 0) {
      inner->Emit(1);
      // The inner handler on this receiver is over: the outer sender is ours again.
      senders.push_back(sender());
    }
  }
  std::vector<CVyUIObject*> senders;
  std::vector<int> values;
  CVyUISignal<void(int)>* inner = nullptr;
};

class Other : public CVyUIBaseView
{
public:
  void OnPlain() { ++calls; }
  int calls = 0;
};

TEST(KitSignal, MemberHandlersSeeTheOwnerAsSenderAndNestedScopesRestoreIt)
{
  CVyUIBaseView outerOwner;
  CVyUIBaseView innerOwner;
  CVyUISignal<void(int)> outer(&outerOwner);
  CVyUISignal<void(int)> inner(&innerOwner);
  Receiver receiver;
  receiver.inner = &inner;
  outer.connect(&receiver, &Receiver::OnValue);
  inner.connect(&receiver, &Receiver::OnValue);

  outer.Emit(0);
  EXPECT_EQ(receiver.values, (std::vector<int>{0, 1}));
  EXPECT_EQ(receiver.senders, (std::vector<CVyUIObject*>{&outerOwner, &innerOwner, &outerOwner}));
  EXPECT_EQ(receiver.sender(), nullptr) << "outside a handler";
}

TEST(KitSignal, ArgumentlessMemberFormChecksTheReceiverClassAndLife)
{
  CVyUIBaseView owner;
  CVyUISignal<void(int)> signal(&owner);
  Receiver receiver;
  CVyUIBaseView plainView;
  auto* dying = new Other;
  signal.connect(static_cast<CVyUIObject*>(&receiver), &Receiver::OnPlain);
  signal.connect(static_cast<CVyUIObject*>(&plainView), &Other::OnPlain); // not an Other: never called
  signal.connect(static_cast<CVyUIObject*>(dying), &Other::OnPlain);
  signal.connect(static_cast<CVyUIObject*>(nullptr), &Other::OnPlain);
  signal.Emit(5);
  EXPECT_EQ(receiver.senders, (std::vector<CVyUIObject*>{&owner}));
  EXPECT_EQ(dying->calls, 1);
  delete dying;
  signal.Emit(6); // the dead receiver's connection stays inert
  EXPECT_EQ(receiver.senders.size(), 2u);
}

struct PlainReceiver
{
  void OnValue(const QString& text) { texts.push_back(text); }
  std::vector<QString> texts;
};

TEST(KitSignal, MemberOfANonKitClassGetsTheArguments)
{
  CVyUISignal<void(const QString&)> signal;
  PlainReceiver receiver;
  signal.connect(&receiver, &PlainReceiver::OnValue);
  signal.EmitAlways(QStringLiteral("x"));
  EXPECT_EQ(receiver.texts, (std::vector<QString>{QStringLiteral("x")}));
}
} // namespace noru::test::sharedui
