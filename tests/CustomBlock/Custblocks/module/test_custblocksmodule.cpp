// The module's registrations: every class, extension, reactor and command is there while it is
// loaded and nothing of it stays once it unloads; block references get their previous grip
// extension back; the model's seams to the UI are filled while it is loaded and answer as if
// there were no UI otherwise.
#include "moduletestsupport.h"

#include "Custblocks/GripPoints/VyBlockInstanceGripPoints.h"
#include "Custblocks/Database/VyCustBlockDeepClone.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyCustBlockMainWindowEvents.h"
#include "Custblocks/Database/VyCustBlockSessionListener.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Properties/VyPropertyBlockPE.h"
#include "Custblocks/Properties/VyPropertyEntityPEs.h"
#include "Custblocks/ui/VyActionBarTracker.h"
#include "cvycommand.h"

#include "DbGripPoints.h"
#include "EdCommandStack.h"
#include "RxDictionary.h"
#include "StaticRxObject.h"
#include "cvycustblockutils.h"
#include "cvydraggingpreview.h"
#include "cvytexteditorextension.h"

#include <gtest/gtest.h>

#include <QEvent>

#include <memory>
#include <set>
#include <string>

using namespace noru::test::custblocks;

namespace
{
std::set<std::wstring> registeredClasses()
{
  std::set<std::wstring> names;
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next())
    names.insert(it->getKey().c_str());
  return names;
}

bool hasCommand(const OdString& name)
{
  OdEdCommandStackPtr stack = odedRegCmds();
  return !stack.isNull() && !stack->lookupCmd(name).isNull();
}

// The grip extension the program's own grip module gives block references.
class EarlierGrips : public CVyGripPointsPE
{
};

class CustBlocksModuleTest : public ModuleTest
{
protected:
  // Loaded by each test itself.
  void SetUp() override { DrawingTest::SetUp(); }
  void TearDown() override
  {
    VyCustBlockModuleRegistry::Uninit();
    DrawingTest::TearDown();
  }
};

TEST_F(CustBlocksModuleTest, UnloadingLeavesNoClassCommandOrExtensionBehind)
{
  static OdStaticRxObject<EarlierGrips> earlier;
  earlier.AttachTo(OdDbBlockReference::desc());
  const std::set<std::wstring> before = registeredClasses();
  const int factories = CVyDraggingPreview::FactoryCount();
  const size_t editors = CVyTextEditorExtension::Extensions().size();

  VyCustBlockModuleRegistry::Init();
  const std::set<std::wstring> loaded = registeredClasses();
  // One of each family: elements, authoring entities, utility, property and grip extensions,
  // the graph, the storage and the dragging preview's override.
  for (const wchar_t* name :
       {L"CVyCustBlockElement", L"CVyCustBlockLinearParameter", L"CVyCustBlockFlipGrip", L"CVyCustBlockLookupAction",
        L"VyDbCustBlockEntity", L"VyDbCustBlockAlignmentGripEntity", L"CVyDbCustBlockLinearParameterEntity",
        L"VyDbCustBlockScaleActionEntity", L"CVyCustBlockElementUtilsPE", L"CVyCustBlockBaseOverrideActionUtilsPE",
        L"CVyCustBlockXYParameterUtilsPE", L"CVyCustBlockLookupGripUtilsPE", L"CVyPropertyBlockEditorEntityPE",
        L"CVyProperty2PtParameterEntityPE", L"CVyPropertyPolarStretchActionEntityPE", L"CVyPropertyBlockInstancePE",
        L"CVyBlockRefGripPointsPEProxy", L"CVyBlockInstanceGripPoints", L"CVyGripEntityGripPoints",
        L"CVyActionEntityGripPoints", L"CVyBlockInstanceDraggingPreviewOverride"})
    EXPECT_EQ(loaded.count(name), 1u) << OdString(name).toUtf8().c_str();
  EXPECT_GE(loaded.size(), before.size() + 100u) << "every kind of every family";
  ASSERT_EQ(VyCustBlockModuleRegistry::CommandCount(), 17);
  for (int i = 0; i < 17; ++i)
    EXPECT_TRUE(hasCommand(VyCustBlockModuleRegistry::CommandGlobalName(i)))
      << OdString(VyCustBlockModuleRegistry::CommandGlobalName(i)).toUtf8().c_str();
  EXPECT_STREQ(VyCustBlockModuleRegistry::CommandGlobalName(0), L"_CBELEMENT");
  EXPECT_STREQ(VyCustBlockModuleRegistry::CommandGlobalName(9), L"_BVMODE");
  EXPECT_STREQ(VyCustBlockModuleRegistry::CommandGlobalName(16), L"_CBELEMENTEDIT");
  EXPECT_NE(CVyCustBlockUtils::Get(), nullptr);
  EXPECT_NE(CVyCustBlockDeepCloneEvalWatcher::Get(), nullptr);
  EXPECT_EQ(CVyDraggingPreview::FactoryCount(), factories + 1);
  EXPECT_EQ(CVyTextEditorExtension::Extensions().size(), editors + 1);
  OdRxObjectPtr grips = OdDbBlockReference::desc()->getX(OdDbGripPointsPE::desc());
  EXPECT_FALSE(CVyBlockRefGripPointsPEProxy::cast(grips.get()).isNull());
  grips.release(); // the proxy is the module's, gone once it unloads
  // The kinds' utility extensions answer on both sides.
  CVyCustBlockFlipGripPtr element = CVyCustBlockFlipGrip::createObject();
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(element);
  ASSERT_FALSE(utils.isNull());
  EXPECT_EQ(utils->GetEntityClass(), CVyDbCustBlockFlipGripEntity::desc());
  utils.release();
  element.release();

  VyCustBlockModuleRegistry::Uninit();
  EXPECT_EQ(registeredClasses(), before);
  for (int i = 0; i < 17; ++i)
    EXPECT_FALSE(hasCommand(VyCustBlockModuleRegistry::CommandGlobalName(i)));
  EXPECT_EQ(CVyCustBlockUtils::Get(), nullptr);
  EXPECT_EQ(CVyCustBlockDeepCloneEvalWatcher::Get(), nullptr);
  EXPECT_EQ(CVyDraggingPreview::FactoryCount(), factories);
  EXPECT_EQ(CVyTextEditorExtension::Extensions().size(), editors);
  grips = OdDbBlockReference::desc()->getX(OdDbGripPointsPE::desc());
  EXPECT_EQ(grips.get(), static_cast<OdRxObject*>(&earlier)) << "block references have their grips back";
  earlier.DetachFrom(OdDbBlockReference::desc());
}

TEST_F(CustBlocksModuleTest, TheModelReachesTheUIOnlyThroughWhatTheLoadInstalls)
{
  // Without the module: no session listener, no palette filter, no value list or value table
  // dialog, and an event for the main window is dropped.
  const auto unfilled = [] {
    EXPECT_EQ(CVyCustBlockSessionListener::Create(), nullptr);
    EXPECT_EQ(VyGetValueSetListDialogRunner(), nullptr);
    EXPECT_EQ(VyGetLookupTableDialogRunner(), nullptr);
    OdArray<const OdRxClass*> classes;
    classes.append(OdDbBlockReference::desc());
    EXPECT_FALSE(CVyCustBlockUtilsImpl::Get() && CVyCustBlockUtilsImpl::Get()->FilterOutCustomBlocks(classes));
    VyPostCustBlockEventToMainWindow(new QEvent(QEvent::User)); // deleted, not leaked (sanitizer build)
  };
  unfilled();

  VyCustBlockModuleRegistry::Init();
  std::unique_ptr<CVyCustBlockSessionListener> listener(CVyCustBlockSessionListener::Create());
  ASSERT_NE(listener, nullptr);
  EXPECT_NE(dynamic_cast<CVyActionBarTracker*>(listener.get()), nullptr) << "each session gets its action bars";
  EXPECT_EQ(listener->AsTracker(), static_cast<CVyTracker*>(dynamic_cast<CVyActionBarTracker*>(listener.get())));
  listener.reset();
  EXPECT_NE(VyGetValueSetListDialogRunner(), nullptr);
  EXPECT_NE(VyGetLookupTableDialogRunner(), nullptr) << "the palette's Value Table row opens its dialog";
  // The block service filters a mixed selection with the palette's own filter.
  OdArray<const OdRxClass*> classes;
  classes.append(CVyPropertyBlockInstancePE::desc());
  classes.append(OdDbBlockReference::desc());
  ASSERT_NE(CVyCustBlockUtilsImpl::Get(), nullptr);
  OdArray<const OdRxClass*> same = classes;
  EXPECT_EQ(CVyCustBlockUtilsImpl::Get()->FilterOutCustomBlocks(classes), VyFilterCustomBlockPaletteClasses(same));
  EXPECT_EQ(classes.size(), same.size());

  VyCustBlockModuleRegistry::Uninit();
  unfilled();
}

TEST_F(CustBlocksModuleTest, TheModuleLoadsAgainAfterUnloadingAndALoadTwiceRegistersOnce)
{
  const std::set<std::wstring> before = registeredClasses();
  for (int round = 0; round < 2; ++round) {
    VyCustBlockModuleRegistry::Init();
    // A second start while loaded changes nothing (each class refuses a second registration).
    EXPECT_NO_THROW(VyCustBlockModuleRegistry::Init());
    EXPECT_TRUE(hasCommand(L"_BVMODE"));
    VyCustBlockModuleRegistry::Uninit();
    EXPECT_EQ(registeredClasses(), before) << "round " << round;
  }
  EXPECT_NO_THROW(VyCustBlockModuleRegistry::Uninit());
}

TEST_F(CustBlocksModuleTest, EditorCommandsRefuseOutsideASession)
{
  VyCustBlockModuleRegistry::Init();
  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing);
  OdEdCommandPtr command = odedRegCmds()->lookupCmd(L"_CBELEMENT");
  ASSERT_FALSE(command.isNull());
  CVyCommand* body = dynamic_cast<CVyCommand*>(command.get());
  ASSERT_NE(body, nullptr);
  // Refused commands end normally and change nothing.
  EXPECT_EQ(body->Execute(nullptr), 5100);
  ASSERT_FALSE(hub.lines.empty());
  EXPECT_TRUE(hub.lines.back().toQString().contains(QStringLiteral("CBELEMENT command is active in block editor only")))
    << hub.lines.back().toQString().toStdString();
}
} // namespace

namespace
{
TEST_F(CustBlocksModuleTest, ALoadThatFailsHalfWayTakesBackWhatItDid)
{
  // A class of the module's that someone registered already: its registration refuses.
  CVyDbCustBlockEntity::rxInit();
  const std::set<std::wstring> before = registeredClasses();
  const int factories = CVyDraggingPreview::FactoryCount();
  EXPECT_ANY_THROW(VyCustBlockModuleRegistry::Init());
  EXPECT_FALSE(VyCustBlockModuleRegistry::IsInitialized());
  EXPECT_EQ(registeredClasses(), before);
  EXPECT_EQ(CVyCustBlockUtils::Get(), nullptr);
  EXPECT_EQ(CVyDraggingPreview::FactoryCount(), factories);
  EXPECT_FALSE(hasCommand(L"_BVMODE"));
  CVyDbCustBlockEntity::rxUninit();
  // Then it loads as usual.
  VyCustBlockModuleRegistry::Init();
  EXPECT_TRUE(hasCommand(L"_BVMODE"));
}
} // namespace
