// The sheet group module's shared functions: opening and saving sheet sets with retries, new
// sheets taking the sheet set's per-sheet properties, the sheet set record in a drawing, and the
// text checks of the palette.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbXrecord.h"
#include "ResBuf.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "support/files.h"
#include "support/sdk/dbtestsupport.h"

using namespace dst;

namespace
{
// Goes through std::wstring, whose conversions in Qt handle both 16-bit and 32-bit wchar_t, so
// names outside Latin-1 survive the trip in both directions.
QString qs(const OdString& s)
{
  return QString::fromStdWString(s.str());
}
OdString od(const QString& s)
{
  return OdString(s.toStdWString());
}

// The library is initialised once for the suite, but the retry policy, the fault hook and the open
// databases are shared by the whole process. Each test therefore sets its policy in SetUp and puts
// all three back in TearDown, or the next test would inherit them.
class SheetgroupsHelperTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    // Databases are closed while the sheet set library is still up, and the base class goes last,
    // the reverse of SetUpTestSuite.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    CSheetgroupsHelper::RetryPolicy policy;
    // Only the pause is replaced, so the number of attempts and the 500 ms the tests expect are
    // the policy's own defaults. The waits are recorded rather than slept. The lambda holds this,
    // which is why TearDown must install a fresh policy before the fixture is destroyed.
    policy.pause = [this](int ms) { m_pauses.push_back(ms); };
    CSheetgroupsHelper::setRetryPolicy(policy);
  }
  void TearDown() override
  {
    // The hooks capture local variables of the test body by reference, and those are gone by now.
    // The hook is removed first, so that closing the databases cannot call into it.
    odSmSetFaultHook(nullptr);
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }

  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // A saved sheet set of one sheet for the first paper layout of drawing.
  OdSmDatabasePtr sheetSetFor(const QString& file, OdDbDatabase* drawing, const QString& drawingPath,
                              OdDbLayoutPtr* layoutOut = nullptr)
  {
    OdSmSheetSetMgrPtr mgr = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = mgr->createDatabase(od(file));
    OdDbLayoutPtr layout = firstPaperLayout(drawing);
    EXPECT_FALSE(layout.isNull());
    // The sheet keeps the layout's name and handle as text, next to the drawing path as given. The
    // drawing itself lives in memory, so nothing needs to exist at drawingPath.
    CSheetgroupsHelper::addSheetToOdSmDatabase(db, db->getSheetSet(), CVyString(drawingPath),
                                               CVyString(qs(layout->getLayoutName())), CVyString(QStringLiteral("Plan")),
                                               CVyString(QStringLiteral("A-101")), CVyString(qs(layout->handle().ascii())));
    // Puts the file on disk, which the opening test depends on: a missing file is refused before
    // any attempt is made.
    db->save();
    if (layoutOut)
      *layoutOut = layout;
    return db;
  }

  // First in the iteration order of the layout dictionary, which need not be the order of the
  // tabs. Null when the drawing has model space only.
  static OdDbLayoutPtr firstPaperLayout(OdDbDatabase* drawing)
  {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(drawing->getLayoutDictionaryId().openObject().get());
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
      OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject().get());
      // The dictionary lists the model layout too; it is recognised by its block being the model
      // space block.
      if (!layout.isNull() && layout->getBlockTableRecordId() != drawing->getModelSpaceId())
        return layout;
    }
    return OdDbLayoutPtr();
  }

  // Looks the record up afresh on each call, so a test calls it again after a write. Null while
  // the drawing has no record.
  static OdDbDictionaryPtr record(OdDbDatabase* drawing)
  {
    return OdDbDictionary::cast(CSheetgroupsHelper::getSheetSetDataDictionary(drawing).openObject().get());
  }

  // Returns the head of the record's value chain, which is the value itself for the single-valued
  // entries read here. Null when the key is absent or holds something other than an xrecord.
  static OdResBufPtr entry(const OdDbDictionary* dictionary, const OdChar* name)
  {
    OdDbXrecordPtr x = OdDbXrecord::cast(dictionary->getAt(OdString(name), OdDb::kForRead).get());
    return x.isNull() ? OdResBufPtr() : x->rbChain();
  }

  QTemporaryDir m_dir;
  // Milliseconds of each pause asked for, in order.
  std::vector<int> m_pauses;
};

TEST_F(SheetgroupsHelperTest, OpeningAndSavingRetryThroughTheInjectedPolicy)
{
  OdDbDatabasePtr drawing = newDrawing();
  const QString file = path("Tower.dst");
  sheetSetFor(file, drawing, path("A-101.dwg"));

  // Two failed opens, then the database, after two pauses of 500 ms.
  int failures = 0;
  // True makes the operation fail. Because of the &&, only opens are counted: the first two give 1
  // and 2 and fail, the third gives 3 and goes through.
  odSmSetFaultHook([&](const char* operation, const OdString&) {
    return std::string(operation) == "open" && ++failures <= 2;
  });
  OdSmDatabasePtr db = CSheetgroupsHelper::openOdSmDatabase(CVyString(file));
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(qs(db->getFileName()), file);
  EXPECT_EQ(m_pauses, (std::vector<int>{500, 500}));

  // Failing for good: null after ten attempts and ten pauses; a folder or a missing file is not
  // tried at all.
  CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  // Drops the two pauses of the first part, so the count below belongs to the failing run alone.
  m_pauses.clear();
  int opens = 0;
  odSmSetFaultHook([&](const char* operation, const OdString&) {
    // Adds 1 for an open and 0 for anything else, while every operation fails.
    opens += std::string(operation) == "open";
    return true;
  });
  EXPECT_TRUE(CSheetgroupsHelper::openOdSmDatabase(CVyString(file)).isNull());
  EXPECT_EQ(opens, 10);
  // A pause follows each failure, the tenth included, so at 500 ms each a lasting failure costs
  // about five seconds before null comes back.
  EXPECT_EQ(m_pauses.size(), 10u);
  opens = 0;
  EXPECT_TRUE(CSheetgroupsHelper::openOdSmDatabase(CVyString(m_dir.path())).isNull());
  EXPECT_TRUE(CSheetgroupsHelper::openOdSmDatabase(CVyString(path("missing.dst"))).isNull());
  // The hook still fails everything, so a null result alone would prove nothing. The zero shows
  // that both paths were turned down before an open was tried.
  EXPECT_EQ(opens, 0);

  // Saving: nine failures then success answers true; ten answer false.
  for (const int failing : {9, 10}) {
    int saves = 0;
    odSmSetFaultHook([&](const char* operation, const OdString&) {
      return std::string(operation) == "save" && ++saves <= failing;
    });
    EXPECT_EQ(CSheetgroupsHelper::saveSmDb(db), failing < 10) << failing;
    // Both rounds end at ten saves: with 9 failures the tenth call gives 10 <= 9, false, and
    // succeeds; with 10 it still fails. Only the returned value tells them apart.
    EXPECT_EQ(saves, failing < 10 ? failing + 1 : 10);
  }
}

TEST_F(SheetgroupsHelperTest, ANewSheetTakesOnlyThePerSheetPropertiesOfTheSheetSet)
{
  OdSmSheetSetMgrPtr mgr = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr db = mgr->createDatabase(od(path("Props.dst")));
  OdSmSheetSetPtr set = db->getSheetSet();
  const struct
  {
    const OdChar* name;
    // 2 marks a property that each sheet gets, 1 one that stays with the sheet set, as "Client"
    // does below.
    int flags;
  } properties[] = {{L"Checked by", 2}, {L"Client", 1}, {L"Drawn by", 2}};
  for (const auto& p : properties) {
    OdSmCustomPropertyValuePtr value = OdSmCustomPropertyValue::createObject();
    value->setFlags(p.flags);
    value->setValue(OdVariant(OdString(p.name) + L" value"));
    set->getCustomPropertyBag()->setProperty(p.name, value);
  }
  // The sheet goes into a subset while the properties sit on the sheet set, so they must be taken
  // from the set and not from the direct parent.
  OdSmSubsetPtr subset = set->createSubset(L"Plans", L"");
  OdSmSheetPtr sheet = CSheetgroupsHelper::addSheetToOdSmDatabase(
    db, subset, CVyString(QStringLiteral("/p/A-101.dwg")), CVyString(QStringLiteral("Layout1")),
    CVyString(QStringLiteral("Ground floor")), CVyString(QStringLiteral("A-101")), CVyString(QStringLiteral("2F")));
  ASSERT_FALSE(sheet.isNull());
  QStringList got;
  for (const auto& e : sheet->getCustomPropertyBag()->properties())
    got << qs(e.name) + "=" + qs(e.value->getValue().getString()) + "/" + QString::number(e.value->getFlags());
  // The flags are copied along with name and value.
  EXPECT_EQ(got, (QStringList{"Checked by=Checked by value/2", "Drawn by=Drawn by value/2"}));
  EXPECT_EQ(qs(sheet->getLayout()->getAcDbHandle()), "2F");
  EXPECT_EQ(qs(sheet->getLayout()->getFileName()), "/p/A-101.dwg");
  EXPECT_EQ(sheet->getOwner(), subset.get());
  EXPECT_EQ(subset->getSheetEnumerator().count(), 1u);
  EXPECT_EQ(CSheetgroupsHelper::getSheetTitle(sheet).toQString(), "A-101 - Ground floor");
  // Without a number the separator goes too, leaving the bare title.
  sheet->setNumber(L"");
  EXPECT_EQ(CSheetgroupsHelper::getSheetTitle(sheet).toQString(), "Ground floor");
}

TEST_F(SheetgroupsHelperTest, TheSheetSetRecordCountsFullWritesAndARenameKeepsTheCount)
{
  OdDbDatabasePtr drawing = newDrawing();
  const QString dwg = path("A-101.dwg");
  const QString dst = path("Tower.dst");
  OdDbLayoutPtr layout;
  OdSmDatabasePtr db = sheetSetFor(dst, drawing, dwg, &layout);
  OdSmSheetPtr sheet = OdSmSheet::cast(db->getSheetSet()->getSheetEnumerator().next().get());
  ASSERT_FALSE(sheet.isNull());

  // Asking for the record does not create it; the first write does.
  EXPECT_FALSE(CSheetgroupsHelper::getSheetSetDataDictionary(drawing).isValid());
  CSheetgroupsHelper::addToSheetSetDataDict(drawing, CVyString(dwg), sheet->getLayout());
  OdDbDictionaryPtr dict = record(drawing);
  ASSERT_FALSE(dict.isNull());
  QStringList names;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    names << qs(it->name());
  names.sort();
  QStringList expected{"LayoutHandle", "LayoutName", "SheetDwgName", "ShSetFileName", "ShSetVersion", "UpdateCount",
                       "UpdateTime"};
  // Both lists are sorted by the same case-sensitive rule, which puts "ShSet" before "Sheet", so
  // neither the dictionary's order nor the order typed above matters.
  expected.sort();
  EXPECT_EQ(names, expected);
  EXPECT_EQ(qs(entry(dict, L"LayoutHandle")->getString()), qs(layout->handle().ascii()));
  EXPECT_EQ(qs(entry(dict, L"LayoutName")->getString()), qs(layout->getLayoutName()));
  EXPECT_EQ(qs(entry(dict, L"SheetDwgName")->getString()), dwg);
  // This path was not passed in: it is reached through the layout reference, which belongs to the
  // sheet set's database.
  EXPECT_EQ(qs(entry(dict, L"ShSetFileName")->getString()), dst);
  // 90 is the DXF group code of a 32-bit integer. Only the type is checked here, not the version's
  // value.
  EXPECT_EQ(entry(dict, L"ShSetVersion")->restype(), 90);
  EXPECT_EQ(entry(dict, L"UpdateCount")->getInt32(), 1);
  const QString firstTime = qs(entry(dict, L"UpdateTime")->getString());
  EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$").match(firstTime).hasMatch())
    << firstTime.toStdString();

  // A rename rewrites the names and the time, not the count; the next full write counts 2.
  const QString moved = path("moved/A-101.dwg");
  // Neither new path exists on disk; the call only rewrites text in the record.
  CSheetgroupsHelper::updateFilenamesInSheetSetDataDict(drawing, CVyString(moved), CVyString(path("New.dst")));
  dict = record(drawing);
  EXPECT_EQ(qs(entry(dict, L"SheetDwgName")->getString()), moved);
  EXPECT_EQ(qs(entry(dict, L"ShSetFileName")->getString()), path("New.dst"));
  EXPECT_EQ(entry(dict, L"UpdateCount")->getInt32(), 1);
  // Besides counting, this full write puts the original drawing and sheet set paths back, and the
  // association cases below expect that sheet set path.
  CSheetgroupsHelper::addToSheetSetDataDict(drawing, CVyString(dwg), sheet->getLayout());
  EXPECT_EQ(entry(record(drawing), L"UpdateCount")->getInt32(), 2);

  // Association: the same path, or the same file name elsewhere; letter case counts.
  const struct
  {
    QString path;
    bool associated;
  } cases[] = {{dwg, true}, {path("other/A-101.dwg"), true}, {path("a-101.dwg"), false}, {path("B.dwg"), false}};
  for (const auto& c : cases) {
    CVyString found;
    EXPECT_EQ(CSheetgroupsHelper::isDwgAssociatedWithSheetSet(drawing, CVyString(c.path), found), c.associated)
      << c.path.toStdString();
    // The out parameter stays empty when the drawing is not associated.
    EXPECT_EQ(found.toQString(), c.associated ? dst : QString());
  }

  // The layout is found by handle, and by name once its handle changed; no database throws.
  EXPECT_EQ(CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(drawing, sheet->getLayout()), layout->objectId());
  // With a handle that no longer fits, the search falls back to the layout's name. It also writes
  // the right handle back into the reference, as the third check shows.
  sheet->getLayout()->setAcDbHandle(L"FFFF");
  EXPECT_EQ(CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(drawing, sheet->getLayout()), layout->objectId());
  EXPECT_EQ(qs(sheet->getLayout()->getAcDbHandle()), qs(layout->handle().ascii()));
  // The result is an index into the list: the null entry at 0 is skipped but still counted, so db
  // answers 1. No match answers -1.
  EXPECT_EQ(CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(CVyString(dwg), {OdSmDatabasePtr(), db}), 1);
  EXPECT_EQ(CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(CVyString(path("a-101.dwg")), {db}), -1);
  EXPECT_FALSE(CSheetgroupsHelper::IsDrawingCanBeImported(CVyString(dwg), drawing));
  EXPECT_THROW(CSheetgroupsHelper::getSheetSetDataDictionary(nullptr), OdError);
  EXPECT_THROW(CSheetgroupsHelper::createSheetSetDataDictionary(nullptr), OdError);

  // A reference of no sheet set leaves an empty record.
  OdDbDatabasePtr other = newDrawing();
  OdSmDbLayoutReferencePtr loose = OdSmDbLayoutReference::createObject();
  CSheetgroupsHelper::addToSheetSetDataDict(other, CVyString(dwg), loose);
  ASSERT_FALSE(record(other).isNull());
  EXPECT_TRUE(record(other)->newIterator()->done());
}

TEST_F(SheetgroupsHelperTest, SizesAndNamesReadAsThePaletteShowsThem)
{
  const struct
  {
    qint64 bytes;
    const char* text;
  } sizes[] = {
    {500, "500.00 Bytes"},       {1023, "1023.00 Bytes"},       {1024, "1.00 KB"},
    {1536, "1.50 KB"},           {1048575, "1024.00 KB"},       {1048576, "1.00 MB"},
    {-5, "-5.00 Bytes"},         {qint64(1) << 50, "1.00 PB"},  {qint64(1) << 62, "4096.00 PB"},
  };
  // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, still under 1024, so it stays
  // in KB and prints as 1024.00. PB is the largest unit, hence 2^62 / 2^50 = 4096.00 PB. Negative
  // sizes are not scaled.
  for (const auto& s : sizes)
    EXPECT_EQ(CSheetgroupsHelper::fileFormatSize(s.bytes).toQString(), QString(s.text)) << s.bytes;

  const struct
  {
    QString name;
    bool refused;
  } names[] = {
    {"Plan, ground", true}, {"Plan`s", true},     {"a\\b", true},          {"a/b", true},   {"why?", true},
    {"\"q\"", true},        {"a:b", true},        {"a;b", true},           {"a*", true},    {"a|b", true},
    {"a=b", true},          {"<a>", true},        {"Plan 1.2 - [A] (x)", false}, {QString::fromUtf8("План Ä"), false},
    {"", false},
  };
  // One listed character anywhere is enough to refuse a name. Dots, hyphens, brackets, parentheses
  // and non-Latin letters pass, and so does empty text.
  for (const auto& n : names)
    EXPECT_EQ(CSheetgroupsHelper::isTextContainsSpecialSymols(CVyString(n.name)), n.refused) << n.name.toStdString();

  const struct
  {
    QString in, out;
  } lists[] = {{"a;b;", "a;b"}, {"a;b;;", "a;b;"}, {"a,b,", "a,b,"}, {"", ""}, {";", ""}};
  for (const auto& l : lists) {
    CVyString text(l.in);
    // Edits the text in place and, whatever its name says, takes off a semicolon: one at most, and
    // only at the end. Commas stay.
    CSheetgroupsHelper::removeLastCommaChar(text);
    EXPECT_EQ(text.toQString(), l.out) << l.in.toStdString();
  }

  CVyString user(QStringLiteral("unchanged"));
  EXPECT_EQ(CSheetgroupsHelper::getFileStatusString(CVyString(path("missing.dwg")), user).toQString(), "File is missing");
  // For a missing file the user name is left as the caller set it.
  EXPECT_EQ(user.toQString(), "unchanged");
  // No drawing database is given, only an existing folder. The name depends on the machine, so the
  // test asks merely that there is one.
  EXPECT_FALSE(CSheetgroupsHelper::getDwgFileLastEditedUserName(nullptr, CVyString(m_dir.path())).toQString().isEmpty());
}
TEST_F(SheetgroupsHelperTest, SheetAndSubsetStatesAndTheImportTestFollowTheFiles)
{
  OdDbDatabasePtr drawing = newDrawing();
  const QString dwg = path("A-101.dwg");
  noru::test::writeFile(dwg, "x");
  OdDbLayoutPtr layout;
  OdSmDatabasePtr db = sheetSetFor(path("Tower.dst"), drawing, dwg, &layout);
  OdSmSheetPtr sheet = OdSmSheet::cast(db->getSheetSet()->getSheetEnumerator().next().get());
  ASSERT_FALSE(sheet.isNull());

  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(sheet, false), 1);
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(sheet, true), 1);
  sheet->setDoNotPlot(true);
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(sheet, true), 22);
  sheet->getLayout()->setFileName(od(path("gone/B-1.dwg")));
  // Do-not-plot is still set, so a missing file (8) outranks it (22).
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(sheet, true), 8);
  // Put back because the import checks further down compare this path.
  sheet->getLayout()->setFileName(od(dwg));

  OdSmSubsetPtr subset = db->getSheetSet()->createSubset(L"Plans", L"");
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(subset, true), 1); // no storage location
  // Creates the reference but with an empty path, which counts the same as having no location.
  CSheetgroupsHelper::createSmFileReference(subset, CVyString(QString()));
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(subset, true), 1); // nothing stored
  CSheetgroupsHelper::createSmFileReference(subset, CVyString(QStringLiteral("/nowhere/plans")));
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(subset, true), 8);
  CSheetgroupsHelper::createSmFileReference(subset, CVyString(m_dir.path()));
  subset->setOverrideSheetPublish(true);
  EXPECT_EQ(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(subset, true), 22);
  EXPECT_EQ(qs(subset->getNewSheetLocation()->getFileName()), m_dir.path()); // one reference, reused

  // A layout already a sheet: by handle whatever its letter case, else by name; the path exactly.
  OdSmDbLayoutReferencePtr found;
  sheet->getLayout()->setAcDbHandle(od(qs(layout->handle().ascii()).toLower()));
  // With the name changed as well, only the handle can still match.
  sheet->getLayout()->setName(L"Renamed");
  EXPECT_TRUE(CSheetgroupsHelper::IsSheetUnavailableForImport(db->getSheetSet(), layout, CVyString(dwg), found));
  EXPECT_EQ(found.get(), sheet->getLayout().get());
  // Now neither handle nor name fits, so the layout is free for import although the drawing path
  // is the same.
  sheet->getLayout()->setAcDbHandle(L"FFFF");
  EXPECT_FALSE(CSheetgroupsHelper::IsSheetUnavailableForImport(db->getSheetSet(), layout, CVyString(dwg), found));
  sheet->getLayout()->setName(layout->getLayoutName());
  EXPECT_TRUE(CSheetgroupsHelper::IsSheetUnavailableForImport(db->getSheetSet(), layout, CVyString(dwg), found));
  // The name matches again, yet a path differing only in letter case makes it another drawing.
  EXPECT_FALSE(CSheetgroupsHelper::IsSheetUnavailableForImport(db->getSheetSet(), layout,
                                                               CVyString(path("a-101.dwg")), found));
}
} // namespace
