// The kernel's system-services interface keeps the hub's slot order, which outside modules are
// built against, and the operations whose owners a program lacks answer null, false or nothing.
// The order is read from the pointers to the virtual operations (Itanium C++ ABI: the vtable
// offset plus one), so a moved or inserted operation shows here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cvyarxengine.h"
#include "cvydatabase.h"
#include "cvyplotsettingsmanager.h"
#include "cvysystemservices.h"
#include "support/fakesystemservices.h"

namespace
{
using S = CVySystemServices;
using Data = S::CVyExpressionParserData;
using Names = CVyUserIOFileNameTypes;

template <class Pmf>
std::ptrdiff_t slotOf(Pmf pmf)
{
  static_assert(sizeof(Pmf) == 2 * sizeof(std::uintptr_t), "Itanium member function pointer");
  std::uintptr_t words[2];
  std::memcpy(words, &pmf, sizeof words);
  // Odd: a virtual operation, at (value - 1) bytes into the vtable.
  if ((words[0] & 1) == 0)
    return -1;
  return static_cast<std::ptrdiff_t>((words[0] - 1) / sizeof(void*));
}

// Qt defines SLOT for its string connections; this file names slots of its own.
#undef SLOT
#define SLOT(...) std::make_pair(std::string(#__VA_ARGS__), slotOf(__VA_ARGS__))

TEST(SystemServicesSlots, OperationsFollowTheSlotTableInOrder)
{
  const std::vector<std::pair<std::string, std::ptrdiff_t>> table = {
    SLOT(&S::GetPassword),
    SLOT(&S::AuditPrintReport),
    SLOT(&S::FindFile),
    SLOT(&S::IsValidFileName),
    SLOT(&S::Write),
    SLOT(&S::WriteLine),
    SLOT(&S::GetMainFrame),
    SLOT(&S::MessageBox),
    SLOT(&S::GetVyDocumentManager),
    SLOT(&S::GetHostAppServices),
    SLOT(&S::GetSystemServices),
    SLOT(static_cast<OdResBufPtr (S::*)(const CVyString&, const Data*)>(&S::SendStringToExecute)),
    SLOT(static_cast<OdResBufPtr (S::*)(const Data*, int, ...)>(&S::SendStringToExecute)),
    SLOT(&S::SendStringToExecuteV),
    SLOT(static_cast<OdResBufPtr (S::*)(const Data*, const OdResBufPtr&)>(&S::SendStringToExecute)),
    SLOT(static_cast<OdResBufPtr (S::*)(CVyDocument*, const Data*, const OdResBufPtr&)>(
      &S::SendStringToExecute)),
    SLOT(static_cast<void (S::*)(const Data*, const OdResBufPtr&)>(&S::QueueExpr)),
    SLOT(static_cast<void (S::*)(const Data*, int, ...)>(&S::QueueExpr)),
    SLOT(&S::GetVyGDIDevice),
    SLOT(&S::CreateRasterImage),
    SLOT(&S::GetAvailableFonts),
    SLOT(&S::GetVyProfileManager),
    SLOT(&S::GetVyIO),
    SLOT(&S::GetVyApplications),
    SLOT(&S::GetVSTA),
    SLOT(&S::ActivateRibbon),
    SLOT(&S::GetIApplication),
    SLOT(static_cast<int (S::*)(Names::_FileNameRetVal*, CVyString*, int, Names::_FileNameType,
                                const CVyString&, const CVyString&, const CVyString&, const CVyString&, int*,
                                CVyString*, Names::_FileNameFlags, OdCodePageId**)>(&S::FileDialog)),
    SLOT(static_cast<int (S::*)(Names::_FileNameRetVal*, std::vector<CVyString>*, int, Names::_FileNameType,
                                const CVyString&, const CVyString&, const CVyString&, const CVyString&, int*,
                                CVyString*, Names::_FileNameFlags, OdCodePageId**)>(&S::FileDialog)),
    SLOT(&S::GetVyUI),
    SLOT(&S::Help),
    SLOT(&S::ExitApplication),
    SLOT(&S::IsApplicationExiting),
    SLOT(&S::GetVyNetworkAccessManager),
    SLOT(&S::CreateGeometryClipper),
    SLOT(&S::GetInitialDirPath),
    SLOT(&S::SetInitialDirPath),
    SLOT(&S::GetObjectManager),
    SLOT(&S::CreateBagFiler),
    SLOT(&S::userBreak),
    SLOT(&S::SetUserBreak),
    SLOT(&S::GetInferencePointManager),
    SLOT(&S::GetSystemCodepage),
    SLOT(&S::SetSystemCodepage),
    SLOT(&S::DoVerb),
    SLOT(&S::AddOleDataToClipboard),
    SLOT(&S::GetGeomUtils),
    SLOT(&S::GetModelerManufacture),
    SLOT(static_cast<bool (S::*)(int*, int*, int*, int*) const>(&S::GetVersion)),
    SLOT(static_cast<CVyString (S::*)() const>(&S::GetVersion)),
    SLOT(&S::SetOEMVersion),
    SLOT(&S::GetOEMVersion),
    SLOT(&S::GetAppDataVersion),
    SLOT(&S::GetOpenDefaultExtension),
    SLOT(&S::DisableUI),
    SLOT(static_cast<CVyActionMacroManager* (S::*)()>(&S::GetVyActionMacroManager)),
    SLOT(static_cast<const CVyActionMacroManager* (S::*)() const>(&S::GetVyActionMacroManager)),
    SLOT(&S::CreateDrawablePreview),
    SLOT(&S::GetVyAPI),
    SLOT(&S::StopATFBomb),
    SLOT(&S::GetRibbonTheme),
    SLOT(&S::SetRibbonTheme),
    SLOT(&S::AddOutputDevice),
    SLOT(&S::RemoveOutputDevice),
    SLOT(&S::ShowPropertiesWindow),
    SLOT(&S::GetVyExtendedApi),
    SLOT(&S::GetVyMFCUIImpl),
    SLOT(&S::GetVyLISPModule),
    SLOT(&S::GetVyApplicationsImpl),
    SLOT(&S::OnIdle),
    SLOT(&S::OnDWGDirectInitialized),
    SLOT(&S::OnDWGDirectUninitialized),
    SLOT(&S::OnMainFrameCreated),
    SLOT(&S::OnMainFrameAboutToDestroy),
    SLOT(&S::OnArxDllInitialized),
    SLOT(&S::OnArxDllUninitialized),
  };
  // The two destructor entries come first.
  std::ptrdiff_t expected = 2;
  for (const auto& entry : table) {
    EXPECT_EQ(entry.second, expected) << entry.first;
    expected = entry.second + 1;
  }
  EXPECT_EQ(table.size(), 76u); // every operation of the table, overloads counted one by one
}

// A program without the owners of these operations: the hub double overrides none of them.
TEST(SystemServicesSlots, OperationsWithoutOwnersAnswerNullOrNothing)
{
  noru::test::FakeSystemServices hub;
  S& services = hub;
  const S& constant = hub;
  EXPECT_EQ(services.GetVyGDIDevice(), nullptr);
  EXPECT_EQ(services.GetAvailableFonts(1).size(), 0u);
  EXPECT_EQ(services.GetVyIO(), nullptr);
  EXPECT_EQ(services.GetVSTA(), nullptr);
  EXPECT_FALSE(services.ActivateRibbon(true));
  EXPECT_EQ(services.GetIApplication(), nullptr);
  EXPECT_TRUE(services.CreateGeometryClipper().isNull());
  EXPECT_EQ(services.GetObjectManager(), nullptr);
  EXPECT_TRUE(services.CreateBagFiler(nullptr, OdDb::kDHL_1027, nullptr, true).isNull());
  EXPECT_EQ(services.GetInferencePointManager(), nullptr);
  EXPECT_FALSE(constant.DoVerb(OdDbObjectId()));
  EXPECT_FALSE(constant.AddOleDataToClipboard(nullptr, OdSmartPtr<CVyDatabase>(), 0, 0));
  EXPECT_EQ(constant.GetGeomUtils(), nullptr);
  EXPECT_EQ(services.GetModelerManufacture(), 0);
  services.SetOEMVersion(CVyString(L"OEM 1"));
  EXPECT_TRUE(constant.GetOEMVersion().isEmpty());
  EXPECT_TRUE(services.GetAppDataVersion().isEmpty());
  EXPECT_EQ(services.GetOpenDefaultExtension(), CVyString(L".dwg"));
  EXPECT_EQ(services.GetVyActionMacroManager(), nullptr);
  EXPECT_EQ(constant.GetVyActionMacroManager(), nullptr);
  EXPECT_EQ(services.CreateDrawablePreview(10, 10, nullptr, OdArray<const OdGiDrawable*>(), nullptr),
            nullptr);
  EXPECT_EQ(services.GetVyExtendedApi(), nullptr);
  EXPECT_EQ(services.GetVyMFCUIImpl(), nullptr);
  EXPECT_EQ(services.GetVyLISPModule(), nullptr);
  EXPECT_EQ(services.GetVyApplicationsImpl(), nullptr);
  // Nothing to do, and nothing breaks.
  services.StopATFBomb();
  services.ShowPropertiesWindow(true);
  services.OnDWGDirectInitialized();
  services.OnDWGDirectUninitialized();
  services.OnMainFrameCreated();
  services.OnMainFrameAboutToDestroy();
  services.OnArxDllInitialized();
  services.OnArxDllUninitialized();
}

TEST(KernelServices, PlotSettingsManagerAndARXEngineAreNullUntilInstalled)
{
  EXPECT_EQ(CVyPlotSettingsManager::GetManager(), nullptr);
  EXPECT_EQ(GetVyARXEngine(), nullptr);
  {
    CVyPlotSettingsManager manager;
    CVyARXEngine engine;
    CVyPlotSettingsManager::SetManager(&manager);
    SetVyARXEngine(&engine);
    EXPECT_EQ(CVyPlotSettingsManager::GetManager(), &manager);
    EXPECT_EQ(GetVyARXEngine(), &engine);
  }
  // Gone with their objects, never left dangling.
  EXPECT_EQ(CVyPlotSettingsManager::GetManager(), nullptr);
  EXPECT_EQ(GetVyARXEngine(), nullptr);
}
} // namespace
