// The drawing variables kept as dictionary variables in sub-dictionaries of the drawing's
// named-objects dictionary.
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "DbXrecord.h"
#include "OdError.h"
#include "support/sysvars/changetestsupport.h"
#include "cvyaccessors.h"
#include "cvyfiledata.h"
#include "cvyresbufvariant.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
OdDbDictionaryPtr namedObjects(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead)
{
  return db->getNamedObjectsDictionaryId().safeOpenObject(mode);
}

// The sub-dictionary of the named-objects dictionary, or null.
OdDbDictionaryPtr group(OdDbDatabase* db, const OdString& name)
{
  return OdDbDictionary::cast(namedObjects(db)->getAt(name, OdDb::kForRead));
}

// The text of the entry, or "<none>".
OdString entryText(OdDbDatabase* db, const OdString& groupName, const OdString& key)
{
  OdDbDictionaryPtr holder = group(db, groupName);
  if (holder.isNull())
    return OdString(L"<none>");
  OdDbDictionaryVarPtr var = OdDbDictionaryVar::cast(holder->getAt(key, OdDb::kForRead));
  return var.isNull() ? OdString(L"<none>") : var->value();
}

// Puts an object under the key of a sub-dictionary, making the sub-dictionary as needed.
void putEntry(OdDbDatabase* db, const OdString& groupName, const OdString& key, OdDbObject* object)
{
  OdDbDictionaryPtr named = namedObjects(db, OdDb::kForWrite);
  OdDbDictionaryPtr holder = OdDbDictionary::cast(named->getAt(groupName, OdDb::kForWrite));
  if (holder.isNull()) {
    holder = OdDbDictionary::createObject();
    named->setAt(groupName, holder);
  }
  holder->setAt(key, object);
}

void putText(OdDbDatabase* db, const OdString& groupName, const OdString& key, const OdString& text)
{
  OdDbDictionaryVarPtr var = OdDbDictionaryVar::createObject();
  var->setValue(text);
  putEntry(db, groupName, key, var);
}

class DictionaryVariablesTest : public ChangeTest
{
protected:
  // A drawing opened from a file: its file data is no longer that of a new drawing.
  void markOpenedFromFile(CVyDatabaseImpl* db)
  {
    CVyFileDataPtr data = CVyFileData::Create(CVyString(L"/drawings/plan.dxf"));
    data->SetFileType(CVyFileData::kDXF);
    db->SetFileData(*data);
  }
};

// Which sub-dictionary each variable lives in, and the value it is written with.
struct Placement
{
  const wchar_t* name;
  const wchar_t* group;
  CVyResBufVariant value;
  const wchar_t* text;
};
} // namespace

// Each variable is written as a dictionary variable under its own name in its group's
// sub-dictionary, and reads back from there.
TEST_F(DictionaryVariablesTest, EachVariableLivesInItsGroup)
{
  const Placement rows[] = {
    {L"DIMRAILFIRSTOFFSET", L"DimOffsetDictionary", 12.5, L"12.5"},
    {L"DIMRAILOFFSET", L"DimOffsetDictionary", 7.0, L"7"},
    {L"DIMRAILANGLE", L"DimOffsetDictionary", 0.5, L"0.5"},
    {L"DIMRAILSENABLED", L"DimOffsetDictionary", short(0), L"0"},
    {L"CLEXTENSION", L"CENTERLINE", 3.5, L"3.5"},
    {L"NUDGEOFFSET", L"ArrowKeyNudge", 5.0, L"5"},
    {L"NUDGECONSTMULTIPLIER", L"ArrowKeyNudge", 2.0, L"2"},
    {L"NUDGEFACTOR", L"ArrowKeyNudge", short(4), L"4"},
    {L"COMPARECOLORCLOUD", L"AcDbVariableDictionary", OdString(L"12"), L"12"},
    {L"COMPAREFRONT", L"AcDbVariableDictionary", short(2), L"2"},
    {L"COMPAREHATCH", L"AcDbVariableDictionary", short(1), L"1"},
    {L"COMPARERCMARGIN", L"AcDbVariableDictionary", short(9), L"9"},
    {L"COMPARERCSHAPE", L"AcDbVariableDictionary", short(1), L"1"},
    {L"COMPARESHOW1", L"AcDbVariableDictionary", short(0), L"0"},
    {L"COMPARESHOW2", L"AcDbVariableDictionary", short(0), L"0"},
    {L"COMPARESHOWCOMMON", L"AcDbVariableDictionary", short(0), L"0"},
    {L"COMPARETEXT", L"AcDbVariableDictionary", short(0), L"0"},
    {L"COMPARETOLERANCE", L"AcDbVariableDictionary", short(3), L"3"},
  };
  SpyDatabasePtr db = newSpyDrawing();
  for (const Placement& row : rows) {
    SCOPED_TRACE(CVyString(row.name).ansi_str());
    db->setSysVar(row.name, rbOf(row.value));
    EXPECT_EQ(entryText(db.get(), row.group, row.name), OdString(row.text));
    EXPECT_TRUE(*db->getSysVar(row.name) == *row.value.GetResBuf());
  }
  // A second drawing keeps its own values.
  SpyDatabasePtr other = newSpyDrawing();
  EXPECT_EQ(other->getNUDGEOFFSET(), 2.5);
  EXPECT_EQ(other->getCOMPAREFRONT(), 1);
}

TEST_F(DictionaryVariablesTest, NudgeOffsetOfANewMetricDrawing)
{
  SpyDatabasePtr db = newSpyDrawing();
  EXPECT_EQ(db->getNUDGEOFFSET(), 2.5);
  EXPECT_TRUE(group(db.get(), L"ArrowKeyNudge").isNull());

  db->startUndoRecord();
  EXPECT_TRUE(db->setNUDGEOFFSET(5.0));
  OdDbDictionaryPtr nudge = group(db.get(), L"ArrowKeyNudge");
  ASSERT_FALSE(nudge.isNull());
  EXPECT_TRUE(nudge->has(L"NUDGEOFFSET"));
  EXPECT_EQ(db->getNUDGEOFFSET(), 5.0);
  EXPECT_EQ(db->getSysVar(L"NUDGEOFFSET")->getDouble(), 5.0);
  // A quiet write: no announcement and no variable record of the program's.
  EXPECT_TRUE(recorder().events.empty());
  db->undo();
  EXPECT_TRUE(db->seen.empty());
}

// No range is enforced for these variables, neither by their setters nor by name.
TEST_F(DictionaryVariablesTest, ValuesAreTakenUnchecked)
{
  SpyDatabasePtr db = newSpyDrawing();
  EXPECT_TRUE(db->setNUDGEFACTOR(-3));
  EXPECT_EQ(db->getNUDGEFACTOR(), -3);
  db->setSysVar(L"NUDGEFACTOR", rbOf(CVyResBufVariant(short(11))));
  EXPECT_EQ(db->getSysVar(L"NUDGEFACTOR")->getInt16(), 11);
  EXPECT_TRUE(db->setCOMPARETOLERANCE(99));
  EXPECT_EQ(db->getCOMPARETOLERANCE(), 99);
  EXPECT_TRUE(db->setDIMRAILFIRSTOFFSET(-1.0));
  EXPECT_EQ(db->getDIMRAILFIRSTOFFSET(), -1.0);
}

// Every compare write is a change: announced before and after and recorded for undo, also when
// the value is the one the drawing already holds.
TEST_F(DictionaryVariablesTest, CompareWritesAreAnnouncedAndRecordedEveryTime)
{
  SpyDatabasePtr db = newSpyDrawing();
  SpyDatabasePtr active = newSpyDrawing();
  openDocument(active.get());
  db->startUndoRecord();
  EXPECT_TRUE(db->setCOMPAREFRONT(2));
  EXPECT_TRUE(db->setCOMPAREFRONT(2));
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:COMPAREFRONT", L"changed:COMPAREFRONT",
                                                       L"will:COMPAREFRONT", L"changed:COMPAREFRONT"}));
  // The announcements name the variable's own drawing, not the active one.
  for (OdDbDatabase* announced : recorder().databases)
    EXPECT_EQ(announced, db.get());

  db->undo();
  ASSERT_EQ(db->seen.size(), 2u);
  EXPECT_EQ(db->seen[0].id, 4123);
  EXPECT_EQ(db->seen[0].value->getInt16(), 2);
  // The first change replaced no entry: its record holds the fallback.
  EXPECT_EQ(db->seen[1].id, 4123);
  EXPECT_EQ(db->seen[1].value->getInt16(), 1);
  EXPECT_EQ(db->getCOMPAREFRONT(), 1);
}

TEST_F(DictionaryVariablesTest, UndoAndRedoOfACompareChange)
{
  SpyDatabasePtr db = newSpyDrawing();
  db->startUndoRecord();
  EXPECT_TRUE(db->setCOMPARECOLORCLOUD(OdString(L"3")));
  db->startUndoRecord();
  EXPECT_TRUE(db->setCOMPARECOLORCLOUD(OdString(L"5")));

  db->undo();
  EXPECT_EQ(db->getCOMPARECOLORCLOUD(), OdString(L"3"));
  db->undo();
  EXPECT_EQ(db->getCOMPARECOLORCLOUD(), OdString(L"40"));
  db->redo();
  EXPECT_EQ(db->getCOMPARECOLORCLOUD(), OdString(L"3"));
}

TEST_F(DictionaryVariablesTest, ImperialFallbacks)
{
  CVyDatabaseImplPtr db = newDrawing(OdDb::kEnglish);
  EXPECT_EQ(db->getDIMRAILFIRSTOFFSET(), 0.4);
  EXPECT_EQ(db->getDIMRAILOFFSET(), 0.25);
  EXPECT_EQ(db->getCLEXTENSION(), 0.25);
  EXPECT_EQ(db->getNUDGEOFFSET(), 0.1);
  // The fallbacks are not written into the drawing.
  EXPECT_TRUE(group(db.get(), L"DimOffsetDictionary").isNull());
  EXPECT_TRUE(group(db.get(), L"CENTERLINE").isNull());
}

// Without the dimension bounding-box service, a drawing opened from a file that lacks the entry
// has the rails off and stays unmodified; a new drawing has them on and keeps the entry.
TEST_F(DictionaryVariablesTest, RailsEnabledOfNewAndOpenedDrawings)
{
  ASSERT_EQ(GetVyDimBoundingBoxes(), nullptr);
  CVyDatabaseImplPtr opened = newDrawing();
  markOpenedFromFile(opened.get());
  opened->setModified(false);
  EXPECT_EQ(opened->getDIMRAILSENABLED(), 0);
  EXPECT_EQ(opened->getSysVar(L"DIMRAILSENABLED")->getInt16(), 0);
  EXPECT_TRUE(group(opened.get(), L"DimOffsetDictionary").isNull());
  EXPECT_FALSE(opened->isModified());
  // An entry the file brought is read as it is.
  EXPECT_TRUE(opened->setDIMRAILSENABLED(1));
  EXPECT_EQ(opened->getDIMRAILSENABLED(), 1);

  CVyDatabaseImplPtr created = newDrawing();
  EXPECT_TRUE(group(created.get(), L"DimOffsetDictionary").isNull());
  // Read through the entry's getter, which has the drawing for read only.
  const OdDbDatabase* forRead = created.get();
  EXPECT_EQ(forRead->getSysVar(L"DIMRAILSENABLED")->getInt16(), 1);
  EXPECT_EQ(entryText(created.get(), L"DimOffsetDictionary", L"DIMRAILSENABLED"), OdString(L"1"));
  // From then on the entry, not the file state, decides.
  EXPECT_TRUE(created->setDIMRAILSENABLED(0));
  EXPECT_EQ(created->getDIMRAILSENABLED(), 0);
}

// A short variable takes the low 16 bits of what its entry holds.
TEST_F(DictionaryVariablesTest, ShortEntriesReadAsTheirLowBits)
{
  CVyDatabaseImplPtr db = newDrawing();
  putText(db.get(), L"ArrowKeyNudge", L"NUDGEFACTOR", L"70000");
  putText(db.get(), L"AcDbVariableDictionary", L"COMPARETOLERANCE", L"70000");
  EXPECT_EQ(db->getNUDGEFACTOR(), 4464);
  EXPECT_EQ(db->getCOMPARETOLERANCE(), 4464);
  EXPECT_EQ(db->getSysVar(L"NUDGEFACTOR")->getInt16(), 4464);
}

// An object under a group's name that is no dictionary is an error for reading and writing alike.
TEST_F(DictionaryVariablesTest, GroupThatIsNoDictionaryIsAnError)
{
  CVyDatabaseImplPtr db = newDrawing();
  {
    OdDbDictionaryPtr named = namedObjects(db.get(), OdDb::kForWrite);
    named->setAt(L"ArrowKeyNudge", OdDbXrecord::createObject());
  }
  EXPECT_THROW(db->getNUDGEOFFSET(), OdError_NotThatKindOfClass);
  EXPECT_THROW(db->getNUDGEFACTOR(), OdError_NotThatKindOfClass);
  EXPECT_THROW(db->setNUDGEOFFSET(1.0), OdError_NotThatKindOfClass);
  EXPECT_THROW(db->setNUDGEFACTOR(2), OdError_NotThatKindOfClass);
  EXPECT_THROW(db->getSysVar(L"NUDGECONSTMULTIPLIER"), OdError_NotThatKindOfClass);
  // The other groups are not affected.
  EXPECT_EQ(db->getCLEXTENSION(), 2.5);
}

// An entry that is no dictionary variable counts as absent, and the next write replaces it.
TEST_F(DictionaryVariablesTest, EntryThatIsNoDictionaryVariableIsReplaced)
{
  SpyDatabasePtr db = newSpyDrawing();
  putEntry(db.get(), L"AcDbVariableDictionary", L"COMPAREHATCH", OdDbXrecord::createObject());
  EXPECT_EQ(db->getCOMPAREHATCH(), 0);

  db->startUndoRecord();
  EXPECT_TRUE(db->setCOMPAREHATCH(1));
  EXPECT_EQ(entryText(db.get(), L"AcDbVariableDictionary", L"COMPAREHATCH"), OdString(L"1"));
  EXPECT_EQ(db->getCOMPAREHATCH(), 1);
  db->undo();
  ASSERT_EQ(db->seen.size(), 1u);
  EXPECT_EQ(db->seen[0].value->getInt16(), 0);
}

// Defaults by measurement system move the fallbacks only; an entry in the drawing still wins.
TEST_F(DictionaryVariablesTest, EntriesOutlastTheDefaults)
{
  CVyDatabaseImplPtr db = newDrawing();
  EXPECT_TRUE(db->setCLEXTENSION(4.0));
  db->OdDbDatabase::setMEASUREMENT(OdDb::kEnglish);
  CVyDrawingVariableImpl::SetVariablesDefault(db.get());
  EXPECT_EQ(db->getCLEXTENSION(), 4.0);
  EXPECT_EQ(db->getDIMRAILOFFSET(), 0.25);
}
