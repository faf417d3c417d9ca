// Class dictionary, system registry, iterators, events, SDK start and stop, assertion hook.
#include "asserts.h"
#include "testclasses.h"

using noru::test::AssertRecorder;

namespace sdkrt
{
namespace
{
std::vector<OdString> keysOf(const OdRxDictionary* dict, OdRx::DictIterType type)
{
  std::vector<OdString> keys;
  for (OdRxDictionaryIteratorPtr it = dict->newIterator(type); !it->done(); it->next())
    keys.push_back(it->getKey());
  return keys;
}

TEST_F(ClassesTest, ClassDictionaryFindsClassesByNameAndDxfName)
{
  OdRxDictionaryPtr classes = odrxClassDictionary();
  EXPECT_EQ(classes->getAt(OdString("TCircle")).get(), TCircle::desc());
  EXPECT_TRUE(classes->getAt(OdString("tcircle")).isNull()); // names are exact

  // Collated order: ordinal by name.
  std::vector<OdString> ours;
  for (const OdString& key : keysOf(classes, OdRx::kDictCollated))
    if (key == OdString("TCircle") || key == OdString("TOther") || key == OdString("TShape") ||
        key == OdString("OdRxObject"))
      ours.push_back(key);
  EXPECT_EQ(ours, (std::vector<OdString>{OdString("OdRxObject"), OdString("TCircle"), OdString("TOther"),
                                         OdString("TShape")}));

  EXPECT_EQ(odrxClassByDxfName(OdString("tcircle")).get(), TCircle::desc());
  EXPECT_TRUE(odrxClassByDxfName(OdString("NOSUCH")).isNull());
  EXPECT_TRUE(odrxClassByDxfName(OdString()).isNull()); // unfiled classes have no DXF name

  EXPECT_EQ(odrxCreateObject(OdString("TCircle"))->isA(), TCircle::desc());
  EXPECT_TRUE(odrxCreateObject(OdString("TShape")).isNull());
  EXPECT_TRUE(odrxCreateObject(OdString("NoSuchClass")).isNull());
}

TEST_F(SdkRuntime, SystemRegistryKeepsExactKeys)
{
  OdRxDictionaryPtr registry = odrxSysRegistry();
  OdRxObjectPtr first = OdRxObjectImpl<TProtocol>::createObject(1);
  OdRxObjectPtr second = OdRxObjectImpl<TProtocol>::createObject(2);

  EXPECT_TRUE(registry->putAt(OdString("OdEditor"), first).isNull());
  EXPECT_EQ(registry->putAt(OdString("OdEditor"), second).get(), first.get());
  EXPECT_EQ(registry->getAt(OdString("OdEditor")).get(), second.get());
  EXPECT_TRUE(registry->getAt(OdString("ODEDITOR")).isNull());
  EXPECT_TRUE(registry->remove(OdString("odeditor")).isNull());
  EXPECT_EQ(registry->remove(OdString("OdEditor")).get(), second.get());
  EXPECT_FALSE(registry->has(OdString("OdEditor")));

  // The SDK's own entries.
  EXPECT_EQ(registry->getAt(OdString(ODRX_DYNAMIC_LINKER)).get(), odrxDynamicLinker());
  EXPECT_EQ(registry->getAt(OdString(ODRX_EVENT_OBJECT)).get(), odrxEvent().get());
  EXPECT_EQ(registry->getAt(OdString(ODRX_CLASS_DICTIONARY)).get(), odrxClassDictionary().get());
}

TEST(RxDictionary, IteratesInKeyOrInsertionOrderAndStopsAtTheEnd)
{
  OdStaticRxObject<TProtocol> value; // outlives the dictionary that refers to it
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  for (const char* key : {"b", "C", "a"})
    dict->putAt(OdString(key), &value);
  EXPECT_EQ(keysOf(dict, OdRx::kDictCollated),
            (std::vector<OdString>{OdString("C"), OdString("a"), OdString("b")}));
  EXPECT_EQ(keysOf(dict, OdRx::kDictReserved),
            (std::vector<OdString>{OdString("b"), OdString("C"), OdString("a")}));

  OdRxDictionaryIteratorPtr it = dict->newIterator();
  dict->remove(OdString("a")); // the iterator walks its own snapshot
  EXPECT_TRUE(it->next());
  EXPECT_TRUE(it->next());
  EXPECT_FALSE(it->next());
  EXPECT_TRUE(it->done());
  EXPECT_FALSE(it->next());
  try {
    it->object();
    FAIL() << "object() past the end";
  } catch (const OdError& e) {
    EXPECT_EQ(e.description(), OdString("Iterator done"));
  }
}

class RecordingEventReactor : public OdRxEventReactor
{
public:
  void beginSave(OdDbDatabase*, const OdString& name) override
  {
    events.push_back(OdString("beginSave ") + name);
  }
  void abortSave(OdDbDatabase*) override { events.push_back(OdString("abortSave")); }
  std::vector<OdString> events;
};

TEST_F(SdkRuntime, EventReactorsHearFiredEventsUntilRemoved)
{
  OdStaticRxObject<RecordingEventReactor> reactor;
  OdRxEventPtr events = odrxEvent();
  ASSERT_FALSE(events.isNull());
  events->addReactor(&reactor);
  events->addReactor(&reactor); // once only
  events->fire_beginSave(nullptr, OdString("a.dxf"));
  events->fire_abortSave(nullptr);
  events->removeReactor(&reactor);
  events->fire_beginSave(nullptr, OdString("b.dxf"));
  EXPECT_EQ(reactor.events, (std::vector<OdString>{OdString("beginSave a.dxf"), OdString("abortSave")}));
}

TEST(SdkStartStop, LinkerAndEventsExistOnlyWhileInitialized)
{
  OdStaticRxObject<OdRxSystemServices> services;
  ASSERT_FALSE(odIsInitialized());
  EXPECT_EQ(odrxDynamicLinker(), nullptr);
  EXPECT_EQ(odSystemServices(), nullptr);
  EXPECT_TRUE(odrxEvent().isNull());

  odInitialize(&services);
  EXPECT_EQ(odSystemServices(), &services);
  EXPECT_EQ(odrxSystemServices(), &services);
  EXPECT_NE(odrxDynamicLinker(), nullptr);
  EXPECT_NE(OdRxObject::desc(), nullptr);
  odrxSysRegistry()->putAt(OdString("ODDB_SYSVARDICT"), odrxCreateRxDictionary().get());

  try {
    odInitialize(&services);
    ADD_FAILURE() << "second odInitialize";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eExtendedError);
  }
  EXPECT_TRUE(AssertRecorder::contains("already initialized"));

  odUninitialize();
  EXPECT_FALSE(odIsInitialized());
  EXPECT_EQ(odrxDynamicLinker(), nullptr);
  EXPECT_EQ(OdRxObject::desc(), nullptr);
  EXPECT_FALSE(odrxSysRegistry()->has(OdString("ODDB_SYSVARDICT")));
  EXPECT_TRUE(odrxSysRegistry()->has(OdString(ODRX_CLASS_DICTIONARY)));
  odUninitialize(); // harmless

  try {
    odInitialize(nullptr);
    ADD_FAILURE() << "odInitialize without services";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNullPtr);
  }
  EXPECT_FALSE(odIsInitialized());

  // And it starts again.
  odInitialize(&services);
  EXPECT_NE(odrxDynamicLinker(), nullptr);
  odUninitialize();
}

TEST(SdkStartStop, GraphicsCountAndMTextSwitch)
{
  EXPECT_FALSE(odgsIsInitialized());
  odgsInitialize();
  odgsInitialize();
  odgsUninitialize();
  EXPECT_TRUE(odgsIsInitialized());
  odgsUninitialize();
  odgsUninitialize(); // one too many does no harm
  EXPECT_FALSE(odgsIsInitialized());

  EXPECT_TRUE(oddbGetEnableMergeMTextFragments());
  oddbSetEnableMergeMTextFragments(false);
  EXPECT_FALSE(oddbGetEnableMergeMTextFragments());
  oddbSetEnableMergeMTextFragments(true);
}

int g_ownHandlerCalls = 0;
void ownHandler(const char*, const char*, int) { ++g_ownHandlerCalls; }

TEST(AssertHook, HandlerIsReplaceableAndTheDefaultCounts)
{
  g_ownHandlerCalls = 0;
  const OdAssertFuncPtr recorder = odGetAssertFunc();
  EXPECT_EQ(odSetAssertFunc(&ownHandler), recorder);
  ODA_ASSERT(1 == 2);
  ODA_ASSERT(1 == 1);
  EXPECT_EQ(g_ownHandlerCalls, 1);

  // Null puts the default back; it logs, counts and goes on.
  EXPECT_EQ(odSetAssertFunc(nullptr), &ownHandler);
  const int before = odAssertCount();
  ODA_FAIL();
  EXPECT_EQ(odAssertCount(), before + 1);

  odSetAssertFunc(recorder);
  ODA_FAIL();
  EXPECT_TRUE(AssertRecorder::contains("Invalid Execution."));
}
} // namespace
} // namespace sdkrt
