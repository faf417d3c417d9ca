// Columns from the property selection and rows combined with their counts.
#include <gtest/gtest.h>

#include "Dataextract/Output/cdataextracthelper.h"

namespace
{
using Row = std::vector<CVyString>;

Row row(std::initializer_list<const wchar_t*> texts)
{
  Row result;
  for (const wchar_t* text : texts)
    result.emplace_back(text);
  return result;
}
} // namespace

TEST(DataextractRows, ColumnsAreCountNameAndTheCheckedPropertiesInKeyOrder)
{
  std::map<CVyString, CVyStorage> properties;
  properties[CVyString(L"Layer")] = CVyStorage{true, CVyString(L"Layer")};
  properties[CVyString(L"Color")] = CVyStorage{false, CVyString(L"Color")};
  properties[CVyString(L"Length")] =
    CVyStorage{true, CVyString(L"Length (Geometry)")}; // no key: as it stands
  properties[CVyString(L"Hidden")] =
    CVyStorage{false, CVyString(L"Hidden (General)")}; // unchecked: no column
  properties[CVyString(L"name")] = CVyStorage{true, CVyString(L"name")};
  std::vector<CVyString> columns;
  CDataextractHelper::addColumns(properties, true, true, columns);
  EXPECT_EQ(columns, row({L"Count", L"Name", L"Layer", L"Length (Geometry)"}));
  columns.clear();
  CDataextractHelper::addColumns(properties, true, false, columns);
  EXPECT_EQ(columns, row({L"Count", L"Name", L"Layer", L"Length (Geometry)", L"name"}));
  columns.clear();
  CDataextractHelper::addColumns({}, true, true, columns);
  EXPECT_EQ(columns, row({L"Count", L"Name"}));
}

TEST(DataextractRows, EqualRowsCombineWithTheirCountWhereTheFirstStood)
{
  const std::vector<Row> rows = {row({L"", L"Line", L"0"}), row({L"", L"Circle", L"0"}),
                                 row({L"", L"Line", L"0"}), row({L"", L"Line", L"A"}),
                                 row({L"", L"Line", L"0"})};
  std::vector<Row> combined{row({L"9", L"kept", L""})};
  CDataextractHelper::appendCountedRows(rows, true, combined);
  EXPECT_EQ(combined, (std::vector<Row>{row({L"9", L"kept", L""}), row({L"3", L"Line", L"0"}),
                                        row({L"1", L"Circle", L"0"}), row({L"1", L"Line", L"A"})}));
  std::vector<Row> separate;
  CDataextractHelper::appendCountedRows(rows, false, separate);
  ASSERT_EQ(separate.size(), 5u);
  for (const Row& r : separate)
    EXPECT_EQ(r[0], CVyString(L"1"));
  EXPECT_EQ(separate[3][2], CVyString(L"A"));
}
