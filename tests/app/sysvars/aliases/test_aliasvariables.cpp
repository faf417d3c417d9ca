// Variables that read and write a setting another variable or the active drawing holds.
#include "support/sysvars/changetestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
class AliasTest : public ChangeTest
{};
} // namespace

// SELECTBOX and AUTOSNAP are PICKBOX and DYNASNAP: each side sees the other's writes, the
// other's check applies under the other's name, and only the other variable is announced.
TEST_F(AliasTest, SelectBoxAndAutoSnapAreTheirTargets)
{
  host->setSELECTBOX(10);
  EXPECT_EQ(host->getPICKBOX(), 10);
  host->setPICKBOX(7);
  EXPECT_EQ(host->getSELECTBOX(), 7);
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:PICKBOX", L"changed:PICKBOX", L"will:PICKBOX",
                                                       L"changed:PICKBOX"}));

  EXPECT_EQ(refusedName([&] { host->setSELECTBOX(60); }), "PICKBOX");
  // Only the low 16 bits count: 65546 is 10.
  host->setSELECTBOX(65546);
  EXPECT_EQ(host->getPICKBOX(), 10);

  host->setAUTOSNAP(5);
  EXPECT_EQ(host->getDYNASNAP(), 5);
  host->setDYNASNAP(17);
  EXPECT_EQ(host->getAUTOSNAP(), 17);
  EXPECT_EQ(refusedName([&] { host->setAUTOSNAP(64); }), "DYNASNAP");
  EXPECT_EQ(host->getDYNASNAP(), 17);
}

TEST_F(AliasTest, UnderlaySnapFollowsTheThreeFlags)
{
  host->setPDFOSNAP(true);
  host->setDWFOSNAP(false);
  host->setDGNOSNAP(true);
  EXPECT_EQ(host->getUOSNAP(), 2);

  host->setUOSNAP(1);
  EXPECT_TRUE(host->getPDFOSNAP());
  EXPECT_TRUE(host->getDWFOSNAP());
  EXPECT_TRUE(host->getDGNOSNAP());
  EXPECT_EQ(host->getUOSNAP(), 1);

  host->setUOSNAP(0);
  EXPECT_FALSE(host->getPDFOSNAP() || host->getDWFOSNAP() || host->getDGNOSNAP());
  EXPECT_EQ(host->getUOSNAP(), 0);

  // A refused value is an error and reaches none of the flags.
  host->setDWFOSNAP(true);
  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { host->setUOSNAP(5); }), "UOSNAP");
  EXPECT_FALSE(host->getPDFOSNAP());
  EXPECT_TRUE(host->getDWFOSNAP());
  EXPECT_FALSE(host->getDGNOSNAP());
  EXPECT_TRUE(recorder().events.empty());
}

TEST_F(AliasTest, TextEditorIsWrittenThroughToDtexted)
{
  ASSERT_EQ(host->getTEXTED(), 2);
  host->setDTEXTED(0);
  EXPECT_EQ(host->getTEXTED(), 0);
  // TEXTED's own value is still 2: writing 2 changes nothing of TEXTED but still reaches DTEXTED.
  host->setTEXTED(2);
  EXPECT_EQ(host->getDTEXTED(), 2);
  host->setTEXTED(1);
  EXPECT_EQ(host->getDTEXTED(), 1);

  EXPECT_EQ(refusedName([&] { host->setTEXTED(7); }), "TEXTED");
  EXPECT_EQ(host->getDTEXTED(), 1);
}

TEST_F(AliasTest, HatchSnapIsTheInvertedFirstOptionBit)
{
  ASSERT_EQ(host->getOSOPTIONS(), 7);
  EXPECT_EQ(host->getOSNAPHATCH(), 0);
  host->setOSNAPHATCH(1);
  EXPECT_EQ(host->getOSOPTIONS(), 6);
  EXPECT_EQ(host->getOSNAPHATCH(), 1);
  host->setOSNAPHATCH(0);
  EXPECT_EQ(host->getOSOPTIONS(), 7);

  host->setOSOPTIONS(2);
  EXPECT_EQ(host->getOSNAPHATCH(), 1);
  EXPECT_EQ(refusedName([&] { host->setOSNAPHATCH(3); }), "OSNAPHATCH");
  EXPECT_EQ(refusedName([&] { host->setOSNAPHATCH(-1); }), "OSNAPHATCH");
  EXPECT_EQ(host->getOSOPTIONS(), 2);
}

// DIMFIT is the active drawing's, so two drawings keep their own; with no drawing open the
// variable holds the value itself.
TEST_F(AliasTest, DimFitBelongsToTheActiveDrawing)
{
  SpyDatabasePtr first = newSpyDrawing();
  SpyDatabasePtr second = newSpyDrawing();
  FakeDocument& firstDocument = openDocument(first.get());
  host->setDIMFIT(1);
  EXPECT_EQ(first->dimfit(), 1);

  openDocument(second.get());
  EXPECT_EQ(host->getDIMFIT(), second->dimfit());
  host->setDIMFIT(4);
  EXPECT_EQ(second->dimfit(), 4);
  EXPECT_EQ(first->dimfit(), 1);
  EXPECT_EQ(refusedName([&] { host->setDIMFIT(6); }), "DIMFIT");
  EXPECT_EQ(second->dimfit(), 4);

  hub.manager.active = &firstDocument;
  EXPECT_EQ(host->getDIMFIT(), 1);

  hub.manager.active = nullptr;
  host->setDIMFIT(2);
  EXPECT_EQ(host->getDIMFIT(), 2);
  EXPECT_EQ(first->dimfit(), 1);
  EXPECT_EQ(refusedName([&] { host->setDIMFIT(6); }), "DIMFIT");
}
