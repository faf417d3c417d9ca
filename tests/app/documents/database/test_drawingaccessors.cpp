/*
 * These tests set drawing variables through the typed setters of `CVyDatabaseImpl` and read them
 * back through its own getters, through the base class with qualified `OdDbDatabase::` calls, or
 * from the stored dictionary object. Setters answer with a bool, and tests check that answer
 * separately from the stored value, because true does not prove that the new value replaced the
 * old one. The undo test also attaches a counting reactor, which must be detached before it is
 * destroyed. Each test makes its own drawings, so nothing carries over between tests, but steps
 * inside a test build on one another.
 */
#include <cmath>
#include <functional>

#include "DbDatabaseReactor.h"
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
// Adds nothing to the base fixture; the derived name groups these tests in a suite of their own,
// since GoogleTest wants one fixture class per suite name.
class DrawingAccessorTest : public DrawingTest
{};

// Counts the SDK's notifications of header values.
class HeaderReactor : public OdDbDatabaseReactor
{
public:
  // Runs up over the reactor's whole life and is never reset, so a later check for 0 also covers
  // the setters called before it.
  int willChange = 0;
  void headerSysVarWillChange(const OdDbDatabase*, const OdString&) override { ++willChange; }
};

// Looks past the getters: goes from the named objects dictionary to the given dictionary and then
// to the entry, both opened for reading. A null result means that nothing is stored under that
// name, which lets a test tell a default from a stored value.
OdDbDictionaryVarPtr dictionaryVar(OdDbDatabase* db, const wchar_t* dictionary, const wchar_t* key)
{
  OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject());
  OdDbDictionaryPtr holder = OdDbDictionary::cast(named->getAt(OdString(dictionary), OdDb::kForRead));
  // A drawing in which the variable was never set may have no such dictionary at all, and the
  // lookup below would then go through a null pointer.
  if (holder.isNull())
    return OdDbDictionaryVarPtr();
  return OdDbDictionaryVar::cast(holder->getAt(OdString(key), OdDb::kForRead));
}
} // namespace

// Each setter's check: a refused value answers false and leaves the value as it was.
TEST_F(DrawingAccessorTest, SettersCheckTheirValues)
{
  // All rows run on this one drawing in table order, so the values checked at the end are those of
  // the last accepted row for each variable. Adding or moving a row can change them.
  CVyDatabaseImplPtr db = newDrawing();
  struct Row
  {
    const char* what;
    // The setters take different argument types, so each row wraps its call in a function of one
    // common shape.
    std::function<bool(CVyDatabaseImpl&)> set;
    bool accepted;
  };
  // The upper end of HPANG's range belongs to it: this value is accepted and 6.3 is refused. The
  // lambda has to capture it, as a const double cannot be used there otherwise.
  const double twoPi = 6.283185307179586;
  const Row rows[] = {
    {"CMDECHO 0", [](CVyDatabaseImpl& d) { return d.setCMDECHO(0); }, true},
    {"CMDECHO 1", [](CVyDatabaseImpl& d) { return d.setCMDECHO(1); }, true},
    {"CMDECHO 2", [](CVyDatabaseImpl& d) { return d.setCMDECHO(2); }, false},
    {"CMDECHO -1", [](CVyDatabaseImpl& d) { return d.setCMDECHO(-1); }, false},
    {"CIRCLERAD -0.5", [](CVyDatabaseImpl& d) { return d.setCIRCLERAD(-0.5); }, false},
    {"CIRCLERAD 2.5", [](CVyDatabaseImpl& d) { return d.setCIRCLERAD(2.5); }, true},
    {"HPANG 2pi", [twoPi](CVyDatabaseImpl& d) { return d.setHPANG(twoPi); }, true},
    {"HPANG 0", [](CVyDatabaseImpl& d) { return d.setHPANG(0.0); }, true},
    {"HPANG 6.3", [](CVyDatabaseImpl& d) { return d.setHPANG(6.3); }, false},
    {"HPANG -0.1", [](CVyDatabaseImpl& d) { return d.setHPANG(-0.1); }, false},
    {"HPDRAWORDER 5", [](CVyDatabaseImpl& d) { return d.setHPDRAWORDER(5); }, false},
    // The variables kept in the drawing's dictionaries take any value.
    {"NUDGEFACTOR 1", [](CVyDatabaseImpl& d) { return d.setNUDGEFACTOR(1); }, true},
    {"NUDGEFACTOR 10", [](CVyDatabaseImpl& d) { return d.setNUDGEFACTOR(10); }, true},
    {"NUDGEFACTOR 0", [](CVyDatabaseImpl& d) { return d.setNUDGEFACTOR(0); }, true},
    {"NUDGEFACTOR 11", [](CVyDatabaseImpl& d) { return d.setNUDGEFACTOR(11); }, true},
    {"COMPARERCMARGIN 25", [](CVyDatabaseImpl& d) { return d.setCOMPARERCMARGIN(25); }, true},
    {"COMPARERCMARGIN 26", [](CVyDatabaseImpl& d) { return d.setCOMPARERCMARGIN(26); }, true},
    {"COMPARERCMARGIN 0", [](CVyDatabaseImpl& d) { return d.setCOMPARERCMARGIN(0); }, true},
    {"COMPARETOLERANCE 14", [](CVyDatabaseImpl& d) { return d.setCOMPARETOLERANCE(14); }, true},
    {"COMPARETOLERANCE 15", [](CVyDatabaseImpl& d) { return d.setCOMPARETOLERANCE(15); }, true},
    {"COMPAREFRONT 3", [](CVyDatabaseImpl& d) { return d.setCOMPAREFRONT(3); }, true},
    {"COMPARECOLORCLOUD red", [](CVyDatabaseImpl& d) { return d.setCOMPARECOLORCLOUD(OdString(L"1")); },
     true},
    {"COMPARECOLORCLOUD none",
     [](CVyDatabaseImpl& d) { return d.setCOMPARECOLORCLOUD(OdString(L"no colour")); }, true},
    {"CMDACTIVE 128", [](CVyDatabaseImpl& d) { return d.setCMDACTIVE(128); }, false},
    {"CTAB model layout", [](CVyDatabaseImpl& d) { return d.setCTAB(d.currentLayoutId()); }, true},
    {"USERS3", [](CVyDatabaseImpl& d) { return d.setUSERS3(OdString(L"note")); }, true},
    {"BINDTYPE", [](CVyDatabaseImpl& d) { return d.setBINDTYPE(1); }, true},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's text
  // tells which one failed.
  for (const Row& row : rows)
    EXPECT_EQ(row.set(*db), row.accepted) << row.what;

  // Left by the row that set 1; the refused 2 and -1 that came after it must not show here.
  EXPECT_EQ(db->getCMDECHO(), 1);
  EXPECT_EQ(db->getCIRCLERAD(), 2.5);
  // 2pi was stored first and then replaced by 0, so the refused 6.3 and -0.1 have to leave 0.
  EXPECT_EQ(db->getHPANG(), 0.0);
  // The only row for this variable is refused, so 3 is what the new drawing started with.
  EXPECT_EQ(db->getHPDRAWORDER(), 3);
  // Four values were accepted in turn (1, 10, 0, 11) and the last one stays, without being clamped
  // to 10.
  EXPECT_EQ(db->getNUDGEFACTOR(), 11);
  EXPECT_EQ(db->getCOMPARERCMARGIN(), 0);
  EXPECT_EQ(db->getCOMPARETOLERANCE(), 15);
  EXPECT_EQ(db->getCOMPAREFRONT(), 3);
  EXPECT_EQ(db->getCOMPARECOLORCLOUD(), OdString(L"no colour"));
  // Read through the base class as well, to show that the setter put the text where the SDK itself
  // reads it.
  EXPECT_EQ(db->OdDbDatabase::getUSERS3(), OdString(L"note"));
  EXPECT_EQ(db->getUSERS3(), OdString(L"note"));
  EXPECT_EQ(db->OdDbDatabase::getBINDTYPE(), 1);
}

TEST_F(DrawingAccessorTest, EqualValuesAreEqualWithinTheirTolerance)
{
  // The setter answers true in each case here, even where the old value is kept, so only the
  // getter shows whether the new one was taken.
  CVyDatabaseImplPtr db = newDrawing();
  const OdGePoint3d point(1.0, 2.0, 3.0);
  ASSERT_TRUE(db->setLASTPOINT(point));
  // Within the global tolerance the stored point stays.
  EXPECT_TRUE(db->setLASTPOINT(OdGePoint3d(1.0 + 1e-12, 2.0, 3.0)));
  // The comparison is exact: 1.0 + 1e-12 is a different double from 1.0, so this would fail had
  // the second point been stored.
  EXPECT_EQ(db->getLASTPOINT().x, 1.0);
  // Reals compare exactly.
  const double radius = 2.0;
  ASSERT_TRUE(db->setCIRCLERAD(radius));
  // The next double above 2.0, about 4.4e-16 away, is the smallest change there can be and still
  // has to be stored.
  EXPECT_TRUE(db->setCIRCLERAD(std::nextafter(radius, 3.0)));
  EXPECT_EQ(db->getCIRCLERAD(), std::nextafter(radius, 3.0));
  // Texts compare with case.
  ASSERT_TRUE(db->setHPNAME(OdString(L"ANSI31")));
  EXPECT_TRUE(db->setHPNAME(OdString(L"ansi31")));
  EXPECT_EQ(db->getHPNAME(), OdString(L"ansi31"));
}

TEST_F(DrawingAccessorTest, DictionaryKeptVariablesLiveInTheDrawing)
{
  CVyDatabaseImplPtr db = newDrawing(OdDb::kMetric);
  // Checked before any setter runs: with no entry in the dictionary, the 6.0 read next can only be
  // a default.
  EXPECT_TRUE(dictionaryVar(db.get(), L"DimOffsetDictionary", L"DIMRAILOFFSET").isNull());
  EXPECT_EQ(db->getDIMRAILOFFSET(), 6.0);

  ASSERT_TRUE(db->setDIMRAILOFFSET(3.0));
  OdDbDictionaryVarPtr var = dictionaryVar(db.get(), L"DimOffsetDictionary", L"DIMRAILOFFSET");
  ASSERT_FALSE(var.isNull());
  EXPECT_EQ(var->valueAs<double>(), 3.0);
  EXPECT_EQ(db->getDIMRAILOFFSET(), 3.0);
  // Taken unchecked, as every variable kept in the drawing's dictionaries.
  EXPECT_TRUE(db->setDIMRAILOFFSET(-1.0));
  EXPECT_EQ(db->getDIMRAILOFFSET(), -1.0);

  struct Row
  {
    const wchar_t* dictionary;
    const wchar_t* key;
    std::function<bool(CVyDatabaseImpl&)> set;
    // Written as text for all rows and turned into a number for the comparison, so "4" matches a
    // stored 4.0.
    const wchar_t* stored;
  };
  const Row rows[] = {
    {L"CENTERLINE", L"CLEXTENSION", [](CVyDatabaseImpl& d) { return d.setCLEXTENSION(4.0); }, L"4"},
    {L"ArrowKeyNudge", L"NUDGEFACTOR", [](CVyDatabaseImpl& d) { return d.setNUDGEFACTOR(7); }, L"7"},
    {L"AcDbVariableDictionary", L"COMPARECOLORCLOUD",
     [](CVyDatabaseImpl& d) { return d.setCOMPARECOLORCLOUD(OdString(L"3")); }, L"3"},
    {L"AcDbVariableDictionary", L"COMPARESHOW2", [](CVyDatabaseImpl& d) { return d.setCOMPARESHOW2(0); },
     L"0"},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(row.set(*db)) << CVyString(row.key).ansi_str();
    OdDbDictionaryVarPtr stored = dictionaryVar(db.get(), row.dictionary, row.key);
    ASSERT_FALSE(stored.isNull()) << CVyString(row.key).ansi_str();
    EXPECT_EQ(stored->valueAs<double>(), CVyString(row.stored).toQString().toDouble())
      << CVyString(row.key).ansi_str();
  }
  EXPECT_EQ(db->getCLEXTENSION(), 4.0);
  EXPECT_EQ(db->getCOMPARESHOW2(), 0);

  // Another drawing keeps its own values.
  CVyDatabaseImplPtr other = newDrawing(OdDb::kMetric);
  // The first drawing holds -1.0 and 0 by now, so these defaults show that the values are kept per
  // drawing.
  EXPECT_EQ(other->getDIMRAILOFFSET(), 6.0);
  EXPECT_EQ(other->getCOMPARESHOW2(), 1);
}

TEST_F(DrawingAccessorTest, HeaderSettersRecordTheValueTheyReplace)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdStaticRxObject<HeaderReactor> reactor;
  // The reactor lives on the stack and is destroyed before `db`, which was declared earlier, so it
  // has to be removed again or the drawing would keep a dangling pointer.
  db->addReactor(&reactor);
  const OdGePoint3d origin(5.0, 6.0, 0.0);

  db->startUndoRecord();
  // The new record starts empty, so the true answer after the next setter is owed to that setter
  // alone.
  ASSERT_FALSE(db->hasUndo());
  EXPECT_TRUE(db->setUCSORG(origin));
  EXPECT_EQ(db->getUCSORG(), origin);
  EXPECT_TRUE(db->hasUndo());
  EXPECT_EQ(reactor.willChange, 0);

  // These three changes join the UCSORG change in the same undo record, which is why a single undo
  // below brings back all four values.
  EXPECT_TRUE(db->setUCSXDIR(OdGeVector3d(0.0, 1.0, 0.0)));
  EXPECT_TRUE(db->setPSTYLEMODE(false));
  EXPECT_TRUE(db->setDWGCODEPAGE(CP_ANSI_1251));
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d(0.0, 1.0, 0.0));
  EXPECT_FALSE(db->getPSTYLEMODE());
  EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_1251);
  EXPECT_EQ(reactor.willChange, 0);
  db->removeReactor(&reactor);

  // Undo restores the values through the same setters, which record the way back.
  db->undo();
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d::kOrigin);
  EXPECT_EQ(db->getUCSXDIR(), OdGeVector3d::kXAxis);
  EXPECT_TRUE(db->getPSTYLEMODE());
  EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_1252);
  db->redo();
  EXPECT_EQ(db->getUCSORG(), origin);
  EXPECT_EQ(db->getDWGCODEPAGE(), CP_ANSI_1251);

  // Without undo recording nothing is recorded, and the value is stored all the same.
  CVyDatabaseImplPtr quiet = newDrawing();
  // Has to come before the record is started and the value is set, since `hasUndo` is expected to
  // stay false through both.
  quiet->disableUndoRecording(true);
  quiet->startUndoRecord();
  EXPECT_TRUE(quiet->setUCSORG(origin));
  EXPECT_EQ(quiet->getUCSORG(), origin);
  EXPECT_FALSE(quiet->hasUndo());
}

TEST_F(DrawingAccessorTest, TakenOverVariablesGoThroughTheSdk)
{
  CVyDatabaseImplPtr db = newDrawing();
  EXPECT_TRUE(db->setSNAPANG(0.5));
  EXPECT_EQ(db->OdDbDatabase::getSNAPANG(), 0.5);
  EXPECT_EQ(db->getSNAPANG(), 0.5);
  // The opposite direction: written by the SDK's setter and read by the drawing's own getter, so
  // both must share one stored value.
  db->OdDbDatabase::setSNAPUNIT(OdGePoint2d(2.0, 3.0));
  EXPECT_EQ(db->getSNAPUNIT(), OdGePoint2d(2.0, 3.0));
  EXPECT_EQ(db->getVIEWSIZE(), db->OdDbDatabase::getVIEWSIZE());
  // The SDK's setter stores the value, but only one the variable's own range allows (0 to 3):
  // the SDK checks the type alone.
  EXPECT_FALSE(db->setNAVVCUBEDISPLAY(9));
  EXPECT_EQ(db->OdDbDatabase::getNAVVCUBEDISPLAY(), 3);
  EXPECT_TRUE(db->setNAVVCUBEDISPLAY(1));
  EXPECT_EQ(db->OdDbDatabase::getNAVVCUBEDISPLAY(), 1);
}
