// Columns from the property selection and rows combined with their counts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include "Dataextract/Output/cdataextracthelper.h"
#include "support/files.h"

namespace
{
using Row = std::vector<CVyString>;

// Turns wide literals into one Row, so expected tables can be written inline. In the counting test
// the first cell is the count, and the input leaves it empty.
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
  // The map key decides the place of a column and the display name gives its heading: the entry
  // stored under Length yields "Length (Geometry)".
  std::map<CVyString, CVyStorage> properties;
  properties[CVyString(L"Layer")] = CVyStorage{true, CVyString(L"Layer")};
  properties[CVyString(L"Color")] = CVyStorage{false, CVyString(L"Color")};
  properties[CVyString(L"Length")] =
    CVyStorage{true, CVyString(L"Length (Geometry)")}; // no key: as it stands
  properties[CVyString(L"Hidden")] =
    CVyStorage{false, CVyString(L"Hidden (General)")}; // unchecked: no column
  properties[CVyString(L"name")] = CVyStorage{true, CVyString(L"name")};
  std::vector<CVyString> columns;
  // With the third argument true, the ticked "name" entry gets no column of its own. The call
  // below passes false and the entry follows "Name" as a separate column.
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
  // The target already holds a row, which must stay first with its count of 9: new rows go after
  // it.
  std::vector<Row> combined{row({L"9", L"kept", L""})};
  // Line/0 stands at indexes 0, 2 and 4, so it becomes one row with count 3 in the place of index
  // 0. Line/A differs in its last cell and stays apart.
  CDataextractHelper::appendCountedRows(rows, true, combined);
  EXPECT_EQ(combined, (std::vector<Row>{row({L"9", L"kept", L""}), row({L"3", L"Line", L"0"}),
                                        row({L"1", L"Circle", L"0"}), row({L"1", L"Line", L"A"})}));
  std::vector<Row> separate;
  CDataextractHelper::appendCountedRows(rows, false, separate);
  // Stops here on a wrong size, because separate[3] is read below.
  ASSERT_EQ(separate.size(), 5u);
  for (const Row& r : separate)
    EXPECT_EQ(r[0], CVyString(L"1"));
  EXPECT_EQ(separate[3][2], CVyString(L"A"));
}

TEST(DataextractFolders, AScanListsEachDrawingOnceThroughALinkToItsParentAndIgnoresCase)
{
  QTemporaryDir dir;
  const QString root = dir.path();
  for (const char* name : {"a.dxf", "B.DXF", "notes.txt", ".hidden.dxf", "sub/c.dxf", "sub/deeper/d.Dxf"})
    noru::test::writeFile(root + QLatin1Char('/') + QLatin1String(name), QByteArray("0\nEOF\n"));
  // The link makes a cycle: sub/up leads back to the root, so a scan that followed it blindly
  // would meet a.dxf again as sub/up/a.dxf.
  ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/sub/up")));
  // Listed beforehand, a.dxf must not be added a second time.
  std::vector<CVyString> files{CVyString(QDir::toNativeSeparators(root + QStringLiteral("/a.dxf")))};
  CDataextractHelper::iterateFiles(CVyString(root), true, {CVyString(L"*.dxf")}, files);
  std::vector<QString> names;
  for (const CVyString& file : files)
    names.push_back(QDir(root).relativeFilePath(file.toQString()));
  // Sorting removes any dependence on scan order. Capitals sort before small letters, hence B.DXF
  // first.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("B.DXF"), QStringLiteral("a.dxf"),
                                         QStringLiteral("sub/c.dxf"), QStringLiteral("sub/deeper/d.Dxf")}));
  std::vector<CVyString> top;
  CDataextractHelper::iterateFiles(CVyString(root), false, {CVyString(L"*.dxf")}, top);
  EXPECT_EQ(top.size(), 2u);

  CVyDataSourceSettings source;
  source.folders.resize(2);
  source.folders[0].folderPath = CVyString(L"/Drawings/Site");
  source.folders[1].folderPath = CVyString(L"/drawings/site");
  // Both folders match when case is ignored, and the first wins. The result points into the
  // vector, so resizing folders would invalidate it.
  EXPECT_EQ(CDataextractHelper::getFolderSetting(&source, CVyString(L"/DRAWINGS/site")), &source.folders[0]);
  EXPECT_EQ(CDataextractHelper::getFolderSetting(&source, CVyString(L"/other")), nullptr);
}
