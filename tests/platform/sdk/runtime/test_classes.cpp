// Objects, smart pointers, class registration, protocol extensions and overrules.
#include <atomic>
#include <thread>
#include <vector>

#include "asserts.h"
#include "testclasses.h"

using noru::test::AssertRecorder;

namespace sdkrt
{
namespace
{
// Runs fn and answers the code of the OdError it threw, or eOk when it threw nothing, so one
// EXPECT_EQ checks both that a call raised and what it raised. Only OdError is caught; another
// exception type passes through to the test.
template <class Fn>
int errorCode(Fn fn)
{
  try {
    fn();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

TEST(OdErrorCode, KeepsItsCode)
{
  EXPECT_EQ(OdError(48).code(), 48);
  EXPECT_EQ(OdError_NotThatKindOfClass().code(), eNotThatKindOfClass);
}

TEST_F(ClassesTest, ObjectImplCountsFromOneAndDeletesAtZero)
{
  // The counter belongs to the class, not to one object, so the test compares with its value on
  // entry instead of with zero.
  const int destroyedBefore = TCircle::destroyed;
  TCircle* raw = nullptr;
  {
    OdSmartPtr<TCircle> circle = TCircle::createObject();
    // raw holds no reference of its own. It may be used only inside this block; once circle is
    // gone the test reads nothing but the static counter.
    raw = circle.get();
    EXPECT_EQ(raw->numRefs(), 1);
    {
      // Copying into a pointer to the base class shares the object: the count goes 1, 2 and back
      // to 1 when second leaves its scope.
      OdRxObjectPtr second = circle;
      EXPECT_EQ(raw->numRefs(), 2);
    }
    EXPECT_EQ(raw->numRefs(), 1);
    EXPECT_EQ(TCircle::destroyed, destroyedBefore);
  }
  EXPECT_EQ(TCircle::destroyed, destroyedBefore + 1);
}

TEST_F(ClassesTest, StaticObjectIsNeverFreedByCounting)
{
  const int destroyedBefore = TCircle::destroyed;
  {
    OdStaticRxObject<TCircle> circle;
    circle.addRef();
    circle.release();
    circle.release(); // would free a counted object
    {
      // A smart pointer on a static object leaves the count at 1, and its destructor must not
      // delete an object that lives on the stack.
      OdSmartPtr<TCircle> p(&circle);
      EXPECT_EQ(p->numRefs(), 1);
    }
    EXPECT_EQ(TCircle::destroyed, destroyedBefore);
  }
  EXPECT_EQ(TCircle::destroyed, destroyedBefore + 1); // its own destructor, at scope end
}

TEST_F(ClassesTest, SmartPointerCastsThroughQueryX)
{
  OdRxObjectPtr circle = TCircle::createObject();
  OdRxObjectPtr other = TOther::createObject();

  // Soft: null for another kind, the object for its own kind and its parents.
  EXPECT_TRUE(TCircle::cast(other).isNull());
  // Comparing raw pointers shows that a cast answers the same object, not a copy.
  EXPECT_EQ(TShape::cast(circle).get(), circle.get());
  EXPECT_EQ(OdSmartPtr<TCircle>::cast(circle).get(), circle.get());

  // Hard: construction, assignment and castThrow from another class raise 63.
  EXPECT_EQ(errorCode([&] { OdSmartPtr<TCircle> p(other); }), eNotThatKindOfClass);
  EXPECT_EQ(errorCode([&] { OdSmartPtr<TCircle> p(other.get()); }), eNotThatKindOfClass);
  // p starts out null, so the raise can come only from the assignment.
  EXPECT_EQ(errorCode([&] {
              OdSmartPtr<TCircle> p;
              p = other;
            }),
            eNotThatKindOfClass);
  EXPECT_EQ(errorCode([&] { OdSmartPtr<TCircle>::castThrow(other); }), eNotThatKindOfClass);

  // A successful hard cast holds its own reference.
  const long before = circle->numRefs();
  {
    OdSmartPtr<TShape> shape(circle);
    EXPECT_EQ(shape.get(), circle.get());
    EXPECT_EQ(circle->numRefs(), before + 1);
  }
  EXPECT_EQ(circle->numRefs(), before);

  // Null stays null, and using it raises instead of crashing.
  OdSmartPtr<TCircle> none(OdRxObjectPtr{});
  EXPECT_TRUE(none.isNull());
  // The raise comes from operator->, before anything is written to value.
  EXPECT_EQ(errorCode([&] { none->value = 1; }), eNullPtr);
}

TEST_F(ClassesTest, ClassDescribesItself)
{
  OdRxClass* cls = TCircle::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), OdString("TCircle"));
  EXPECT_EQ(cls->dxfName(), OdString("TCIRCLE"));
  EXPECT_EQ(cls->appName(), OdString("TestApp|Test classes"));
  EXPECT_EQ(cls->myParent(), TShape::desc());
  int maint = 0;
  // One call gives two results: the version is returned and the maintenance number is written
  // through the pointer.
  EXPECT_EQ(cls->getClassVersion(&maint), OdDb::kDHL_1018);
  EXPECT_EQ(maint, 55);
  EXPECT_EQ(cls->proxyFlags(), 1153u);
  EXPECT_EQ(cls->customFlags(), 0u);
  // A class descriptor is itself an OdRxObject, and its own class is OdRxClass.
  EXPECT_EQ(cls->isA(), OdRxClass::desc());

  EXPECT_TRUE(cls->isDerivedFrom(TShape::desc()));
  EXPECT_TRUE(cls->isDerivedFrom(OdRxObject::desc()));
  // Derivation is asked upwards only: a parent does not count as derived from its child.
  EXPECT_FALSE(TShape::desc()->isDerivedFrom(cls));
  EXPECT_FALSE(cls->isDerivedFrom(TOther::desc()));

  // Creation through the descriptor needs no C++ type and answers a base pointer, so the class of
  // the result is checked at run time.
  OdRxObjectPtr made = cls->create();
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->isA(), cls);
  EXPECT_TRUE(made->isKindOf(TShape::desc()));
  EXPECT_FALSE(made->isKindOf(TOther::desc()));

  // Abstract classes have no constructor.
  EXPECT_TRUE(TShape::desc()->create().isNull());
  EXPECT_TRUE(TShape::createObject().isNull());
}

TEST_F(ClassesTest, RegistrationFailuresAssertAndRaise)
{
  OdRxClass* registered = TCircle::desc();
  EXPECT_EQ(errorCode([] { TCircle::rxInit(); }), eExtendedError);
  EXPECT_TRUE(AssertRecorder::contains("already initialized"));
  EXPECT_EQ(TCircle::desc(), registered);

  // Another class under a registered name: refused, the first one stays.
  EXPECT_EQ(errorCode([] { newOdRxClass(OdString("TCircle"), OdRxObject::desc()); }), eExtendedError);
  // The refused registration must leave the dictionary entry pointing at the first descriptor.
  EXPECT_EQ(odrxClassDictionary()->getAt(OdString("TCircle")).get(), registered);

  TOther::rxUninit();
  // Cleared after the legitimate rxUninit, so the count of 1 below belongs to the repeated call
  // alone.
  AssertRecorder::clearAll();
  EXPECT_EQ(errorCode([] { TOther::rxUninit(); }), eNotInitializedYet);
  EXPECT_EQ(AssertRecorder::count(), 1);
  // An unregistered class raises on createObject, whereas a registered abstract class such as
  // TShape answers null.
  EXPECT_EQ(errorCode([] { TOther::createObject(); }), eNotInitializedYet);
  EXPECT_FALSE(odrxClassDictionary()->has(OdString("TOther")));
}

TEST_F(ClassesTest, SubclassOfUnregisteredParentIsRefused)
{
  // The child goes before its parent; TCircle is then registered again while TShape has no
  // descriptor.
  TCircle::rxUninit();
  TShape::rxUninit();
  EXPECT_EQ(errorCode([] { TCircle::rxInit(); }), eNotInitializedYet);
  // A refused rxInit must leave no descriptor behind.
  EXPECT_EQ(TCircle::desc(), nullptr);
}

TEST_F(ClassesTest, CloneCopiesIntoObjectOfTheSameClass)
{
  OdSmartPtr<TCircle> circle = TCircle::createObject();
  circle->value = 7;
  // The clone comes back through a hard cast, so a clone of an unrelated class would raise here.
  OdSmartPtr<TCircle> copy(circle->clone());
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy.get(), circle.get());
  EXPECT_EQ(copy->value, 7);
  EXPECT_EQ(errorCode([&] { circle->copyFrom(TOther::createObject().get()); }), eNotThatKindOfClass);
}

TEST_F(ClassesTest, ReplacedPseudoConstructorMakesTheDerivedImplementation)
{
  // Registers no class of its own, so it goes by TCircle's description; the value 99 tells it from
  // a plain TCircle, whose value starts at 0.
  struct TCircleImpl : TCircle
  {
    TCircleImpl() { value = 99; }
  };
  static OdPseudoConstructorType makeImpl = [] {
    return OdRxObjectPtr(OdRxObjectImpl<TCircleImpl>::createObject());
  };
  // The constructor sits on the descriptor that all creation of TCircle shares. It is kept here
  // and put back below, or later objects would still be made with 99.
  const OdPseudoConstructorType original = TCircle::desc()->constructor();
  TCircle::desc()->setConstructor(makeImpl);
  EXPECT_EQ(TCircle::createObject()->value, 99);
  // Creation by name goes through the same replaced constructor as createObject.
  EXPECT_EQ(OdSmartPtr<TCircle>(odrxCreateObject(OdString("TCircle")))->value, 99);
  TCircle::desc()->setConstructor(original);
  EXPECT_EQ(TCircle::createObject()->value, 0);
}

TEST_F(ClassesTest, ProtocolExtensions)
{
  // The number given here is what answer() returns, so each check shows which extension the lookup
  // reached.
  OdRxObjectPtr onShape = OdRxObjectImpl<TProtocol>::createObject(1);
  OdRxObjectPtr onCircle = OdRxObjectImpl<TProtocol>::createObject(2);
  OdRxObjectPtr circle = TCircle::createObject();

  EXPECT_TRUE(TShape::desc()->addX(TProtocol::desc(), onShape).isNull());
  // The parent's extension serves the subclass...
  EXPECT_EQ(TProtocol::cast(circle)->answer(), 1);
  EXPECT_EQ(TCircle::desc()->getX(TProtocol::desc()).get(), onShape.get());
  // ...until the subclass has its own; addX answers what it replaces.
  EXPECT_TRUE(TCircle::desc()->addX(TProtocol::desc(), onCircle).isNull());
  EXPECT_EQ(TProtocol::cast(circle)->answer(), 2);
  OdRxObjectPtr third = OdRxObjectImpl<TProtocol>::createObject(3);
  EXPECT_EQ(TCircle::desc()->addX(TProtocol::desc(), third).get(), onCircle.get());

  // delX hands back what it removed and looks only at the class itself: the second call answers
  // null although TShape still has an extension, which then serves the circle again.
  EXPECT_EQ(TCircle::desc()->delX(TProtocol::desc()).get(), third.get());
  EXPECT_TRUE(TCircle::desc()->delX(TProtocol::desc()).isNull());
  EXPECT_EQ(TProtocol::cast(circle)->answer(), 1);
  EXPECT_EQ(TShape::desc()->delX(TProtocol::desc()).get(), onShape.get());

  EXPECT_TRUE(TProtocol::cast(circle).isNull());
  // With no extension left, cast answers null while x() raises.
  EXPECT_EQ(errorCode([&] { circle->x(TProtocol::desc()); }), eNotThatKindOfClass);

  AssertRecorder::clearAll();
  EXPECT_EQ(circle->queryX(nullptr), nullptr);
  EXPECT_TRUE(AssertRecorder::contains("pClass!=0"));
}

// A lookup that found nothing is remembered; adding or removing an extension anywhere up the
// chain must still be seen at once, on the subclass as on the parent.
TEST_F(ClassesTest, ProtocolExtensionsAddedAfterAFailedLookupAreFound)
{
  OdRxObjectPtr circle = TCircle::createObject();
  for (int round = 0; round < 3; ++round) {
    // These misses come first in each round, so a remembered miss is in place before addX. From
    // the second round on they also check that the removed extension is no longer answered.
    EXPECT_TRUE(TProtocol::cast(circle).isNull());
    EXPECT_TRUE(TCircle::desc()->getX(TProtocol::desc()).isNull());
    // Answers 10, 11 and 12 in turn, so an extension left over from an earlier round would show.
    OdRxObjectPtr onShape = OdRxObjectImpl<TProtocol>::createObject(10 + round);
    TShape::desc()->addX(TProtocol::desc(), onShape);
    EXPECT_EQ(TProtocol::cast(circle)->answer(), 10 + round);
    EXPECT_EQ(TCircle::desc()->getX(TProtocol::desc()).get(), onShape.get());
    TShape::desc()->delX(TProtocol::desc());
  }
  EXPECT_TRUE(TProtocol::cast(circle).isNull());
  EXPECT_TRUE(TShape::desc()->getX(TProtocol::desc()).isNull());
}

// More protocols missed than a class remembers: the oldest are forgotten, never answered wrongly.
TEST_F(ClassesTest, ManyMissedProtocolsStayMissedAndAnExtensionIsStillFound)
{
  std::vector<OdRxClass*> protocols;
  for (int i = 0; i < 80; ++i)
    protocols.push_back(newOdRxClass(OdString().format(L"TMissed%d", i), OdRxObject::desc()));
  OdRxObjectPtr other = OdRxObjectImpl<TProtocol>::createObject(5);
  // The shape has an extension of its own, so the circle's lookups stop at a class that remembers.
  TShape::desc()->addX(TOther::desc(), other);
  // The first pass makes 80 misses; the second asks again after later misses may have pushed out
  // earlier ones.
  for (int pass = 0; pass < 2; ++pass)
    for (OdRxClass* protocol : protocols)
      EXPECT_TRUE(TCircle::desc()->getX(protocol).isNull());
  OdRxObjectPtr found = OdRxObjectImpl<TProtocol>::createObject(7);
  // A protocol already missed twice must now be found, while its neighbour, protocols[4], stays
  // missed.
  TShape::desc()->addX(protocols[3], found);
  EXPECT_EQ(TCircle::desc()->getX(protocols[3]).get(), found.get());
  EXPECT_TRUE(TCircle::desc()->getX(protocols[4]).isNull());
  // Removed before the descriptors are deleted, or TShape would keep an extension filed under a
  // class that no longer exists.
  TShape::desc()->delX(protocols[3]);
  TShape::desc()->delX(TOther::desc());
  for (OdRxClass* protocol : protocols)
    deleteOdRxClass(protocol);
}

// Misses are read without a lock: readers racing a class that keeps changing its extensions see
// either nothing or the extension, and once the last change is made every reader sees it.
TEST_F(ClassesTest, LookupsRacingChangesOfExtensionsAnswerOneOrTheOther)
{
  OdRxObjectPtr other = OdRxObjectImpl<TProtocol>::createObject(5);
  OdRxObjectPtr answer = OdRxObjectImpl<TProtocol>::createObject(9);
  // An unrelated extension keeps TShape from being without any while the other one comes and goes.
  TShape::desc()->addX(TOther::desc(), other);
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      while (!stop.load()) {
        OdRxObjectPtr got = TCircle::desc()->getX(TProtocol::desc());
        // Null is a right answer while the extension is out; only a third object counts as wrong.
        if (!got.isNull() && got.get() != answer.get())
          ++wrong;
      }
    });
  for (int round = 0; round < 2000; ++round) {
    TShape::desc()->addX(TProtocol::desc(), answer);
    TShape::desc()->delX(TProtocol::desc());
  }
  // Added before the late threads start, so each of them must find it; a null there is a stale
  // miss.
  TShape::desc()->addX(TProtocol::desc(), answer);
  std::atomic<int> stale{0};
  std::vector<std::thread> late;
  for (int t = 0; t < 4; ++t)
    late.emplace_back([&] {
      if (TCircle::desc()->getX(TProtocol::desc()).get() != answer.get())
        ++stale;
    });
  // The late readers finish while the first four are still looking up, so their answers are taken
  // under contention.
  for (std::thread& t : late)
    t.join();
  // Must come before the join: the readers loop until they see it.
  stop = true;
  for (std::thread& t : readers)
    t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(stale.load(), 0);
  TShape::desc()->delX(TProtocol::desc());
  TShape::desc()->delX(TOther::desc());
}

// Applies when its own switch is on and the subject's value is not negative. The cast to TShape is
// unchecked, so it may be registered only on TShape or classes derived from it.
class TOverrule : public OdRxOverrule
{
public:
  bool isApplicable(const OdRxObject* subject) const override
  {
    return applicable && static_cast<const TShape*>(subject)->value >= 0;
  }
  bool applicable = true;
};

TEST_F(ClassesTest, OverrulesApplyWhileOverrulingIsOn)
{
  // They are registered by address and live on the stack, so both must be removed before the test
  // ends.
  OdStaticRxObject<TOverrule> first, second;
  OdSmartPtr<TCircle> circle = TCircle::createObject();

  EXPECT_TRUE(OdRxOverrule::addOverrule(TShape::desc(), &first));
  EXPECT_FALSE(OdRxOverrule::addOverrule(TShape::desc(), &first)); // already there
  EXPECT_TRUE(OdRxOverrule::addOverrule(TShape::desc(), &second, false));
  const std::vector<OdRxOverrule*> listed = TShape::desc()->overrules();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], &second); // not "at last": in front

  // Both overrules are registered, yet the search finds none while the switch is off.
  OdRxOverrule::setIsOverruling(false);
  EXPECT_EQ(OdRxOverrule::findOverrule(circle, OdRxOverrule::desc()), nullptr);
  OdRxOverrule::setIsOverruling(true);
  EXPECT_EQ(OdRxOverrule::findOverrule(circle, OdRxOverrule::desc()), &second);
  // An overrule that declines is passed over and the search goes on to the next in the list.
  second.applicable = false;
  EXPECT_EQ(OdRxOverrule::findOverrule(circle, OdRxOverrule::desc()), &first);
  // A negative value makes both decline, so there is no overrule although first is still switched
  // on.
  circle->value = -1;
  EXPECT_FALSE(OdRxOverrule::hasOverrule(circle, OdRxOverrule::desc()));

  EXPECT_TRUE(OdRxOverrule::removeOverrule(TShape::desc(), &first));
  EXPECT_FALSE(OdRxOverrule::removeOverrule(TShape::desc(), &first));
  EXPECT_TRUE(OdRxOverrule::removeOverrule(TShape::desc(), &second));
  EXPECT_TRUE(TShape::desc()->overrules().empty());
  // The switch is static and outlives this test, so it is turned off again for those that follow.
  OdRxOverrule::setIsOverruling(false);
}
} // namespace
} // namespace sdkrt
