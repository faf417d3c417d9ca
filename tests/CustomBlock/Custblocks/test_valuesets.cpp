// Value sets: the limits a value keeps and how new values snap to the allowed ones.
#include "support/custblocks/custblocktestsupport.h"

#include "DbMemoryFiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace noru::test::custblocks;
using VI = CVyCustBlockParameterValueInfo;

namespace
{
const double kPi = 3.14159265358979323846;

std::vector<double> listOf(const VI* info)
{
  OdArray<double> values;
  if (!info->GetList(values))
    return {};
  return std::vector<double>(values.begin(), values.end());
}

OdArray<double> arr(std::initializer_list<double> values)
{
  OdArray<double> a;
  for (double v : values)
    a.append(v);
  return a;
}

class ValueSetTest : public CustBlockTest
{};

struct SnapRow
{
  const char* what;
  VI::ValueType type;
  double definition;
  std::function<void(VI*, const CVyCustBlockParameterPtr&)> setup;
  double value;
  double expected;
};

TEST_F(ValueSetTest, ClosestValueSnapsToTheAllowedValues)
{
  const double eleven = 11;
  auto increment = [](double minimum, const double* maximum) {
    return [minimum, maximum](VI* v, const CVyCustBlockParameterPtr& p) {
      v->SetIncrement(2.5, p);
      v->SetMinimum(minimum, p);
      v->SetMaximum(maximum, p);
    };
  };
  const SnapRow rows[] = {
    {"list 2, 4: 3 takes the first of equals", VI::kDistance, 4,
     [](VI* v, const CVyCustBlockParameterPtr& p) {
       v->SetList(arr({2, 4}), p);
     },
     3, 2},
    {"increment up", VI::kDistance, 10, increment(0, nullptr), 13.6, 12.5},
    {"increment down", VI::kDistance, 10, increment(0, nullptr), 7.6, 7.5},
    {"below the minimum", VI::kDistance, 10, increment(0, nullptr), -5, 0},
    {"the maximum off the grid", VI::kDistance, 10, increment(0, &eleven), 11, 11},
    {"beyond the maximum", VI::kDistance, 10, increment(0, &eleven), 20, 11},
    {"no limit returns the value", VI::kDistance, 10, [](VI*, const CVyCustBlockParameterPtr&) {}, 7.3, 7.3},
    {"a type without limits", VI::kMirrorState, 0,
     [](VI* v, const CVyCustBlockParameterPtr& p) { v->SetList(arr({1}), p); }, 5, 5},
    {"angle list, normalised value", VI::kAngle, 0,
     [](VI* v, const CVyCustBlockParameterPtr& p) { v->SetList(arr({kPi / 2}), p); }, 2 * kPi + 1.5, kPi / 2},
    {"angle across zero", VI::kAngle, 0,
     [](VI* v, const CVyCustBlockParameterPtr& p) {
       v->SetList(arr({kPi / 2, 3 * kPi / 2}), p);
     },
     2 * kPi - 0.1, 0},
  };
  for (const SnapRow& r : rows) {
    OdSmartPtr<TestParameter> p = TestParameter::createObject();
    p->Make(r.type, r.definition);
    r.setup(p->m_info, p);
    EXPECT_NEAR(p->m_info->GetClosestValue(r.value, p), r.expected, 1e-9) << r.what;
  }
}

struct ListRow
{
  const char* what;
  VI::ValueType type;
  double definition;
  std::vector<double> given;
  std::vector<double> stored;
};

TEST_F(ValueSetTest, ListModeKeepsTheDefinitionValueSortedWithoutNearDuplicates)
{
  const ListRow rows[] = {
    {"distance", VI::kDistance, 3, {5, 2, 2 + 1e-11}, {2, 3, 5}},
    {"angle", VI::kAngle, 0, {-kPi / 2, 2 * kPi}, {0, 3 * kPi / 2}},
    {"already listed", VI::kDistance, 2, {2, 1}, {1, 2}},
  };
  for (const ListRow& r : rows) {
    OdSmartPtr<TestParameter> p = TestParameter::createObject();
    p->Make(r.type, r.definition);
    OdArray<double> given;
    for (double v : r.given)
      given.append(v);
    p->m_info->SetList(given, p);
    const std::vector<double> stored = listOf(p->m_info);
    ASSERT_EQ(stored.size(), r.stored.size()) << r.what;
    for (std::size_t i = 0; i < stored.size(); ++i)
      EXPECT_NEAR(stored[i], r.stored[i], 1e-9) << r.what << " entry " << i;
  }
}

TEST_F(ValueSetTest, LeavingAndReenteringListModeRestoresTheKeptList)
{
  OdSmartPtr<TestParameter> p = TestParameter::createObject();
  p->Make(VI::kDistance, 3);
  p->m_info->SetList(arr({5, 2}), p);
  p->m_info->SetNone(p);
  EXPECT_EQ(p->m_info->GetLimitType(), VI::kLimitNone);
  p->m_info->SetList(OdArray<double>(), p);
  EXPECT_EQ(listOf(p->m_info), (std::vector<double>{2, 3, 5}));
  double value = 0;
  EXPECT_FALSE(p->m_info->GetMimimum(value)) << "no minimum in list mode";
  EXPECT_FALSE(p->m_info->GetIncrement(value)) << "no increment outside increment mode";
  // An empty list with nothing kept and no definition value falls back to no limit.
  VI lonely(VI::kDistance, nullptr);
  lonely.SetList(OdArray<double>(), CVyCustBlockParameterPtr());
  EXPECT_EQ(lonely.GetLimitType(), VI::kLimitNone);
}

TEST_F(ValueSetTest, LimitsNeverExcludeTheDefinitionValue)
{
  OdSmartPtr<TestParameter> p = TestParameter::createObject();
  p->Make(VI::kDistance, 10);
  const double below = 4;
  p->m_info->SetMaximum(&below, p);
  double value = 0;
  ASSERT_TRUE(p->m_info->GetMaximum(value));
  EXPECT_DOUBLE_EQ(value, 10);
  p->m_info->SetMinimum(12, p);
  ASSERT_TRUE(p->m_info->GetMimimum(value));
  EXPECT_DOUBLE_EQ(value, 10);
  p->m_info->SetMaximum(nullptr, p);
  EXPECT_FALSE(p->m_info->GetMaximum(value));

  p->m_info->SetIncrement(-2, p);
  ASSERT_TRUE(p->m_info->GetIncrement(value));
  EXPECT_DOUBLE_EQ(value, 2);
  OdSmartPtr<TestParameter> angle = TestParameter::createObject();
  angle->Make(VI::kAngle, 0);
  angle->m_info->SetIncrement(7, angle);
  ASSERT_TRUE(angle->m_info->GetIncrement(value));
  EXPECT_DOUBLE_EQ(value, 2 * kPi);
}

TEST_F(ValueSetTest, ChildrenOfAPositionAreNamedAfterIt)
{
  VI position(VI::kPosition, nullptr);
  VI x(VI::kXPosition, &position);
  VI y(VI::kYPosition, &position);
  position.SetName(L"Position1", CVyCustBlockParameterPtr());
  EXPECT_EQ(x.GetName(), OdString(L"Position1 X"));
  EXPECT_EQ(y.GetName(), OdString(L"Position1 Y"));
  EXPECT_TRUE(position.IsParent());
  EXPECT_TRUE(x.IsChild());
  EXPECT_EQ(x.GetValueTypeName(), OdString(L"Undefined"));
  EXPECT_EQ(x.GetBaseName(), OdString(L"X Position"));
  EXPECT_EQ(position.GetChildren().size(), 2u);
}

TEST_F(ValueSetTest, NamesAreUniqueAmongTheGraphsValueSets)
{
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
  OdSmartPtr<TestParameter> p = TestParameter::createObject();
  EXPECT_EQ(p->m_info->GenerateName(graph.get()), OdString(L"Distance1"));
  // Appending the parameter names its unnamed value sets by the same rule.
  ASSERT_TRUE(graph->AppendNode(p));
  EXPECT_EQ(p->m_info->GetName(), OdString(L"Distance1"));
  EXPECT_EQ(p->m_info->GenerateName(graph.get()), OdString(L"Distance2"));
  EXPECT_TRUE(VI::ValidateName(L"Distance1", graph.get(), p->m_info));
  EXPECT_FALSE(VI::ValidateName(L"Distance1", graph.get(), nullptr));
  EXPECT_FALSE(VI::ValidateName(L"Distance1", static_cast<CVyDbCustBlockGraph*>(nullptr), nullptr));
}

TEST_F(ValueSetTest, FilingRoundTripsEveryField)
{
  OdSmartPtr<TestParameter> p = TestParameter::createObject();
  p->Make(VI::kDistance, 3);
  p->m_info->SetList(arr({1, 5}), p);
  p->m_info->SetName(L"D", p);
  p->m_info->SetDescription(L"width");
  p->m_info->SetPosition(OdGePoint3d(1, 2, 3));
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew();
  p->m_info->dwgOutFields(filer);
  filer->seek(0);
  VI copy(VI::kDistance, nullptr);
  ASSERT_EQ(copy.dwgInFields(filer), eOk);
  EXPECT_EQ(listOf(&copy), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(copy.GetName(), OdString(L"D"));
  EXPECT_EQ(copy.GetDescription(), OdString(L"width"));
  EXPECT_EQ(copy.GetPosition(), OdGePoint3d(1, 2, 3));

  // A damaged list count is refused before anything is allocated.
  OdDbMemoryFilerPtr bad = OdDbMemoryFiler::createNew();
  p->m_info->dwgOutFields(bad);
  const OdUInt64 end = bad->tell();
  bad->seek(static_cast<OdInt64>(end - 3 * 8 - 4));
  bad->wrInt32(0x7fffffff);
  bad->seek(0);
  VI broken(VI::kDistance, nullptr);
  EXPECT_NE(broken.dwgInFields(bad), eOk);
}
} // namespace
