// Property extensions on SDK classes: listing order, provider chains, set statuses, dynamic rows
// and object reports.
#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "StaticRxObject.h"
#include "cvyprintobjectinfo.h"
#include "cvyproperties.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// A value the test providers keep per process, so that a refused set can be told from a taken one.
double g_width = 2.5;

// Ignores the object and reads the shared width. The second constructor argument marks the value
// for units conversion, which the status test reads back.
CVyVariant getWidth(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&) { return CVyVariant(g_width, true); }

int setWidth(OdRxObject*, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&)
{
  // Zero and negative widths are refused before anything is stored, so a set of -1 leaves 2.5 in
  // place.
  if (value.GetDouble() <= 0.0)
    return kVyPropertyRefused;
  g_width = value.GetDouble();
  return kVyPropertyTaken;
}

int alwaysRefuse(OdRxObject*, const CVyPropertyDescription*, const CVyVariant&, const CVyVariant&)
{
  return kVyPropertyRefused;
}

// Answers with the name of the row it is called for, which shows that the row itself reaches the
// getter.
CVyVariant getName(OdRxObject*, const CVyPropertyDescription* row, const CVyVariant&)
{
  return CVyVariant(row->GetName());
}

// A provider with one static row, named after it; optionally a dynamic row made per call.
class TestProvider : public CVyEntityPE
{
public:
  // Whatever its name, the row carries the width GUID and works on the shared g_width, so two
  // providers differ in their row names but not in their value.
  TestProvider(const wchar_t* rowName, bool dynamic = false)
    : m_row(rowName, L"Test", CVyPropertyTypeImpl(CVyVariant::kDouble, CVyPropertyType::kWidthGUID), getWidth,
            setWidth),
      m_dynamic(dynamic)
  {
  }

  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override
  {
    // The base goes first: it makes the container and adds the generic rows and those of earlier
    // providers, so this provider's row comes after them.
    CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
    // The container stays null for an object that is no entity, and then there is nothing to add
    // to.
    if (container) {
      // The container receives the address of a member, so the provider has to outlive the use of
      // that container.
      const CVyPropertyDescription* rows[] = {&m_row};
      container->Add(rows, 1);
    }
  }
  // A provider without a dynamic row of its own still answers for the rest of the chain through
  // the base.
  bool HasDynamicProperties(OdRxObject* object) override
  {
    return m_dynamic || CVyEntityPE::HasDynamicProperties(object);
  }
  void GetPropertyNamesDynamicImpl(OdRxObject*, CVyPropertiesContainerImpl*& container, OdRxClass*, OdRxClass*,
                                   bool) override
  {
    if (!m_dynamic)
      return;
    // Made anew on each call and handed over to the container, which owns it from then on; this is
    // unlike the static row, which stays with the provider.
    auto* row = new CVyPropertyDescriptionImpl;
    row->SetName(L"Dynamic");
    row->SetIsDynamic(true);
    row->PutGetMethod(getName);
    container->AddDynamic(row);
  }

  CVyPropertyDescriptionImpl m_row;
  bool m_dynamic;
};

class PropertiesTest : public DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    vyPropertyKitInit();
  }
  static void TearDownTestSuite()
  {
    vyPropertyKitUninit();
    DbTest::TearDownTestSuite();
  }
  // Runs after a failed ASSERT too, so a provider left on either class does not reach the next
  // test. The width is process-wide and has to be put back as well.
  void TearDown() override
  {
    OdDbBlockReference::desc()->delX(CVyPropertyBase::desc());
    OdDbEntity::desc()->delX(CVyPropertyBase::desc());
    g_width = 2.5;
  }

  // Copies the names out as strings, because the container and its dynamic rows are destroyed on
  // return. An object without a property extension gives no container and so an empty list.
  static std::vector<std::wstring> names(OdRxObject* object)
  {
    std::vector<std::wstring> result;
    std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(object);
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      result.push_back(rows->GetAt(i)->GetName().str());
    return result;
  }
};

// The rows CVyEntityPE itself supplies, in listing order. A row added or moved there has to be
// changed here too, since whole lists are compared.
const std::vector<std::wstring> kGeneric{L"Color",      L"Layer",        L"Linetype", L"Linetype scale",
                                         L"Lineweight", L"Transparency", L"Hyperlink"};

std::vector<std::wstring> genericThen(std::initializer_list<std::wstring> more)
{
  std::vector<std::wstring> all = kGeneric;
  all.insert(all.end(), more);
  return all;
}
} // namespace

TEST_F(PropertiesTest, ProvidersChainInLoadOrderAndUnloadRestoresThePredecessor)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  EXPECT_TRUE(names(reference).empty()) << "no extension: no rows";

  OdSmartPtr<TestProvider> first(new TestProvider(L"First"), kOdRxObjAttach);
  OdSmartPtr<TestProvider> second(new TestProvider(L"Second"), kOdRxObjAttach);
  first->AttachTo(OdDbBlockReference::desc());
  // One provider brings the generic rows along with its own, as it derives from CVyEntityPE.
  EXPECT_EQ(names(reference), genericThen({L"First"}));
  second->AttachTo(OdDbBlockReference::desc());
  // The generic rows appear once although both providers inherit them; the second adds just its
  // own row after the first's.
  EXPECT_EQ(names(reference), genericThen({L"First", L"Second"}));
  // The lookup returns the provider attached last, the head of the chain.
  EXPECT_EQ(CVyPropertyBase::GetPropertyPE(reference).get(), second.get());

  second->DetachFrom(OdDbBlockReference::desc());
  EXPECT_EQ(names(reference), genericThen({L"First"}));
  EXPECT_EQ(CVyPropertyBase::GetPropertyPE(reference).get(), first.get());
  first->DetachFrom(OdDbBlockReference::desc());
  EXPECT_TRUE(names(reference).empty());

  // Unloaded out of order: the later provider stays and skips the one that went.
  first->AttachTo(OdDbBlockReference::desc());
  second->AttachTo(OdDbBlockReference::desc());
  // Takes out the lower link while the upper one is still attached, so the second provider must be
  // joined to what lay beneath the first.
  first->DetachFrom(OdDbBlockReference::desc());
  EXPECT_EQ(names(reference), genericThen({L"Second"}));
  second->DetachFrom(OdDbBlockReference::desc());
  EXPECT_TRUE(names(reference).empty());
  // One reference each, the one held by the smart pointer: repeated attaching and detaching has to
  // give back every reference it took.
  EXPECT_EQ(first->numRefs(), 1);
  EXPECT_EQ(second->numRefs(), 1);
}

TEST_F(PropertiesTest, GenericRowsReachEveryEntityAndNothingElse)
{
  OdSmartPtr<CVyEntityPE> generic(new CVyEntityPE, kOdRxObjAttach);
  // Attached to the entity base class, yet found for a line, because the extension lookup climbs
  // from an object's class to its parents.
  generic->AttachTo(OdDbEntity::desc());
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(names(line), kGeneric);

  // Starts as null to show that the call makes no container for a drawing. It is called directly,
  // since the lookup from a drawing would not arrive at an extension on entities.
  CVyPropertiesContainerImpl* container = nullptr;
  OdDbDatabasePtr drawing = newDrawing();
  generic->GetPropertyNames(drawing, container, drawing->isA(), generic->isA(), true);
  EXPECT_EQ(container, nullptr) << "a drawing is no entity";
  generic->DetachFrom(OdDbEntity::desc());
}

TEST_F(PropertiesTest, SetStatusesDecideWhetherTheValueChanges)
{
  OdSmartPtr<TestProvider> provider(new TestProvider(L"Width"), kOdRxObjAttach);
  provider->AttachTo(OdDbBlockReference::desc());
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(reference);
  ASSERT_FALSE(pe.isNull());

  CVyVariant value;
  // Finds the row by the GUID of its type rather than by its name.
  ASSERT_TRUE(pe->GetPropertyByGUID(reference, CVyPropertyType::kWidthGUID, value));
  EXPECT_EQ(value.GetType(), CVyVariant::kDouble);
  EXPECT_TRUE(value.UseUnitsConversion());
  EXPECT_DOUBLE_EQ(value.GetDouble(), 2.5);

  // The setter answers -5001: the edit is refused and the row keeps its value.
  EXPECT_FALSE(pe->SetPropertyByName(reference, L"width", CVyVariant(-1.0)));
  ASSERT_TRUE(pe->GetPropertyByName(reference, L"Width", value));
  EXPECT_DOUBLE_EQ(value.GetDouble(), 2.5);
  EXPECT_TRUE(pe->SetPropertyByName(reference, L"Width", CVyVariant(4.0)));
  // Reads back through the provider, so the result shows the setter's effect and not just its
  // status.
  ASSERT_TRUE(pe->GetPropertyByName(reference, L"Width", value));
  EXPECT_DOUBLE_EQ(value.GetDouble(), 4.0);
  // An unknown name is reported as false, the same as a refused value.
  EXPECT_FALSE(pe->SetPropertyByName(reference, L"No such row", CVyVariant(1.0)));

  // Read-only rows refuse without asking their setter; a row without setter is read-only.
  struct Case
  {
    // Either method may be null: without a read-only method the row can be edited, without a
    // setter it cannot, even when the read-only method says no.
    CVyPropertySetMethod set;
    CVyPropertyIsReadOnlyMethod readOnly;
    int status;
  } cases[] = {
    {setWidth, CVyPropertyPEImpl::IsReadOnlyTrue, kVyPropertyRefused},
    {setWidth, CVyPropertyPEImpl::IsReadOnlyFalse, kVyPropertyTaken},
    {setWidth, nullptr, kVyPropertyTaken},
    {nullptr, CVyPropertyPEImpl::IsReadOnlyFalse, kVyPropertyRefused},
    {alwaysRefuse, nullptr, kVyPropertyRefused},
  };
  for (const Case& c : cases) {
    // A taken set leaves 7.0 behind, which would hide a wrong result in the next case.
    g_width = 2.5;
    CVyPropertyDescriptionImpl row(L"Row", L"Test", CVyPropertyTypeImpl(CVyVariant::kDouble), getWidth, c.set,
                                   c.readOnly);
    EXPECT_EQ(row.SetValue(reference, CVyVariant(7.0)), c.status);
    // Ties status and value together: 7.0 where the set was taken, the starting 2.5 where it was
    // refused.
    EXPECT_DOUBLE_EQ(g_width, c.status == kVyPropertyTaken ? 7.0 : 2.5);
  }

  // The generic linetype scale refuses a scale of zero.
  EXPECT_FALSE(pe->SetPropertyByName(reference, L"Linetype scale", CVyVariant(0.0)));
  // This row comes from the generic part but is set through the attached provider. The entity's
  // own scale is checked, so a refused zero must leave it at 1.0.
  EXPECT_DOUBLE_EQ(reference->linetypeScale(), 1.0);
  EXPECT_TRUE(pe->SetPropertyByName(reference, L"Linetype scale", CVyVariant(2.0)));
  EXPECT_DOUBLE_EQ(reference->linetypeScale(), 2.0);
}

TEST_F(PropertiesTest, DynamicRowsFollowTheStaticOnesAndAreOwnedByTheContainer)
{
  OdSmartPtr<TestProvider> provider(new TestProvider(L"Static", true), kOdRxObjAttach);
  provider->AttachTo(OdDbBlockReference::desc());
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(reference);
  ASSERT_TRUE(rows);
  // The generic rows, the provider's static one, then its dynamic one.
  const int dynamic = static_cast<int>(kGeneric.size()) + 1;
  // Seven generic rows and one static row take indices 0 to 7, so the dynamic row is at 8 and the
  // count is 9.
  ASSERT_EQ(rows->GetCount(), dynamic + 1);
  EXPECT_EQ(rows->GetStaticList().size(), static_cast<size_t>(dynamic));
  EXPECT_TRUE(rows->GetAt(dynamic)->IsDynamic());
  EXPECT_EQ(rows->GetAt(dynamic)->GetValue(reference).GetString().str(), L"Dynamic");
  // One past the end, index 9 here, and -1 both give null rather than a row.
  EXPECT_EQ(rows->GetAt(dynamic + 1), nullptr);
  EXPECT_EQ(rows->GetAt(-1), nullptr);
  EXPECT_NE(rows->GetAt(0)->GetVisibility() & CVyPropertyDescription::kVisibleInWizard, 0);
}

TEST_F(PropertiesTest, ChoiceListsHandTheChosenElementToTheSetter)
{
  CVyVariantCollection choices;
  // The tags 10 and 20 differ from the positions 0 and 1, so handing over an index in place of a
  // tag would be noticed.
  choices.Add(CVyVariantCollectionElement(CVyVariant(CVyString(L"Left")), 10));
  choices.Add(CVyVariantCollectionElement(CVyVariant(CVyString(L"Right")), 20));
  // Set before the variant is built from the list, whose current element is then Right with tag
  // 20.
  choices.SetCurrentIndex(1);
  CVyVariant list(choices);
  EXPECT_EQ(list.GetType(), CVyVariant::kCollection);
  EXPECT_EQ(list.GetCollection()->GetCurrent()->GetTag(), 20);

  // Static, so that the lambda below can write to it without a capture.
  static int chosenTag = 0;
  // The initialiser of a static runs once, so a repeated run of the test needs this reset.
  chosenTag = 0;
  CVyPropertyDescriptionImpl row;
  row.SetType(CVyPropertyTypeImpl(CVyVariant::kCollection));
  row.PutSetMethod([](OdRxObject*, const CVyPropertyDescription*, const CVyVariant& value, const CVyVariant&) {
    // Null when the value is not a list element, as with the plain 3.0 further down; the setter
    // then refuses and the last chosen tag stays at 10.
    const CVyVariantCollectionElement* element = value.GetCollectionElement();
    // The casts make both returns an int, so the lambda has the same return type as the other
    // setters.
    if (!element)
      return static_cast<int>(kVyPropertyRefused);
    chosenTag = element->GetTag();
    return static_cast<int>(kVyPropertyTaken);
  });
  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(row.SetValue(line, CVyVariant(*choices.GetAt(0))), kVyPropertyTaken);
  EXPECT_EQ(chosenTag, 10);
  EXPECT_EQ(row.SetValue(line, CVyVariant(3.0)), kVyPropertyRefused);
  EXPECT_EQ(chosenTag, 10);
}

TEST_F(PropertiesTest, ObjectReportsPrintHeaderThenGenericLines)
{
  OdDbLinePtr line = OdDbLine::createObject();
  CVyPrintInfoContext none;
  // Without a report extension on the class, Report answers false.
  EXPECT_FALSE(CVyPrintObjectInfoPE::Report(line, none));

  class LineReport : public CVyPrintObjectInfoPE
  {
  public:
    CVyString GetClassName(OdRxObject*) override { return L"Test line"; }
    void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override
    {
      // The generic lines are printed first, so the two lines added here end up last, where the
      // checks look for them.
      CVyPrintObjectInfoPE::PrintObjectInfo(object, context);
      context.PrintPoint(L"Start", static_cast<OdDbLine*>(object)->startPoint());
      context.PrintBool(L"Closed", false);
    }
  };
  OdRxObjectPtr report(new LineReport, kOdRxObjAttach);
  OdDbLine::desc()->addX(CVyPrintObjectInfoPE::desc(), report);
  line->setStartPoint(OdGePoint3d(1, 2, 3));
  CVyPrintInfoContext context;
  ASSERT_TRUE(CVyPrintObjectInfoPE::Report(line, context));
  // Removed before the lines are checked, so that a failing ASSERT on them does not leave the
  // report on the line class; TearDown does not clear this extension.
  OdDbLine::desc()->delX(CVyPrintObjectInfoPE::desc());

  const auto& lines = context.GetLines();
  // Guards the access from the end below. Four is the header, at least one generic line and the
  // two lines of LineReport.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front().first.str(), L"Object");
  EXPECT_EQ(lines.front().second.str(), L"Test line");
  // Second from the end is the start point (1, 2, 3), written with four decimals; the last line
  // turns false into No.
  EXPECT_EQ(lines[lines.size() - 2].second.str(), L"X=1.0000  Y=2.0000  Z=3.0000");
  EXPECT_EQ(lines.back().second.str(), L"No");
}

TEST_F(PropertiesTest, TheGenericReportNamesTheObjectAndItsColourAsAUserReadsThem)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  struct Case
  {
    // Names the case in failure messages, as the loop runs the same checks for each colour.
    const char* what;
    OdCmColor color;
    const wchar_t* text;
  };
  OdCmColor byLayer, byBlock, index, rgb;
  byLayer.setColorMethod(OdCmEntityColor::kByLayer);
  byBlock.setColorMethod(OdCmEntityColor::kByBlock);
  index.setColorIndex(1);
  rgb.setRGB(10, 20, 30);
  const Case cases[] = {{"by layer", byLayer, L"BYLAYER"},
                        {"by block", byBlock, L"BYBLOCK"},
                        {"an index", index, L"1"},
                        {"a true colour", rgb, L"10,20,30"}};
  for (const Case& c : cases) {
    circle->setColor(c.color);
    // Lives on the stack and is attached to no class; its methods are called directly, header
    // first, to look at the generic report alone.
    OdStaticRxObject<CVyPrintObjectInfoPE> generic;
    CVyPrintInfoContext report;
    generic.PrintObjectHeader(circle, report);
    generic.PrintObjectInfo(circle, report);
    const auto& lines = report.GetLines();
    ASSERT_FALSE(lines.empty()) << c.what;
    EXPECT_EQ(lines.front().second.str(), L"CIRCLE") << c.what;
    // Colour has to be the last generic line, as the next check reads its text from the end of the
    // list.
    EXPECT_EQ(lines.back().first.str(), L"Color") << c.what;
    EXPECT_EQ(lines.back().second.str(), c.text) << c.what;
  }
}
