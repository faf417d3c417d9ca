// The graph in a drawing's DXF file: its class entry, its groups read back, a kind that is not
// registered kept as it was, a damaged sequence refused, and ezdxf keeping the object.
#include "support/custblocks/custblocktestsupport.h"

#include "DbAuditInfo.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "OdError.h"

#include "support/asserts.h"
#include "support/sdk/dxfcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// Saves a small drawing to DXF bytes in memory, reads them into a second database and compares the
// graph found there with the one written. The fixture's helpers are used in that order: drawing()
// builds the source, read() turns bytes into a database, and graphOf() fetches the graph from the
// named objects dictionary. Some tests change the bytes, the registered kinds or the graph between
// these steps to reach a failure or a fallback. Two tests leave the file format aside and check
// the version set on close and the audit.
class GraphFileTest : public CustBlockTest
{
protected:
  // A drawing whose block B has a graph of two elements, the first pointing at the block.
  OdDbDatabasePtr drawing()
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"B");
    // Adding the record gives it the id that the graph and element 1 both store, which lets the
    // tests compare the two pointers after reading.
    const OdDbObjectId blockId = table->add(block);
    CVyDbCustBlockGraphPtr graph = residentGraph(db);
    graph->SetBlockDefinitionId(blockId);
    OdSmartPtr<TestKind> a = kind(11, L"eleven");
    a->m_pointer = blockId;
    // The order of appending fixes the ids the tests rely on: this element is later fetched as
    // node 1 and the next one as node 2.
    graph->AppendNode(a);
    OdSmartPtr<TestKind> b = kind(12);
    graph->AppendNode(b);
    // The connection stores b's element id, so it is made after AppendNode has assigned that id.
    a->AddConnection(b->GetElementId(), false, true);
    return db;
  }

  static CVyDbCustBlockGraphPtr graphOf(OdDbDatabase* db)
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    return CVyDbCustBlockGraph::cast(nod->getAt(L"VY_TEST_GRAPH", OdDb::kForRead).get());
  }

  // The database is created without default contents, because the DXF bytes supply them.
  static OdDbDatabasePtr read(const std::string& bytes)
  {
    OdDbDatabasePtr db = host().createDatabase(false);
    readDxfBytes(db, bytes);
    return db;
  }
};

TEST_F(GraphFileTest, TheGraphReadsBackFromDxfWithItsClassEntry)
{
  OdDbDatabasePtr db = drawing();
  const std::string bytes = writeDxfBytes(db, OdDb::kDHL_CURRENT);
  // DXF puts each group code on a line before its value, so this text covers three values in a
  // row: the DXF name, the class name under code 2 and the application name under code 3.
  EXPECT_NE(bytes.find("VY_BLOCK_GRAPH\n  2\nVyDbCustBlockGraph\n  3\nVYDBCB Classes"), std::string::npos)
    << "the CLASSES section names the class";
  OdDbDatabasePtr back = read(bytes);
  CVyDbCustBlockGraphPtr graph = graphOf(back);
  ASSERT_FALSE(graph.isNull());
  OdSmartPtr<TestKind> a = TestKind::cast(graph->GetNode(1).get());
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a->m_number, 11);
  EXPECT_EQ(a->m_text, OdString(L"eleven"));
  EXPECT_EQ(a->m_pointer, graph->GetBlockDefinitionId()) << "ids travel as ids, translated on reading";
  EXPECT_FALSE(a->m_pointer.isNull());
  EXPECT_TRUE(a->HasConnection(2, false, true));
  EXPECT_EQ(writeDxfBytes(back, OdDb::kDHL_CURRENT), bytes) << "a second save changes nothing";
}

TEST_F(GraphFileTest, ClosingAfterAChangeBringsAnOlderGraphToTheCurrentVersion)
{
  OdDbDatabasePtr db = drawing();
  OdDbObjectId id = graphOf(db)->objectId();
  {
    // The version is decided when the graph closes, which happens as the smart pointer leaves this
    // scope. The inner braces are therefore part of the test.
    CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForWrite);
    graph->GetImpl()->m_minor = 6;
  }
  EXPECT_EQ(graphOf(db)->GetMinorVersion(), 6) << "a close without node changes keeps the version";
  {
    CVyDbCustBlockGraphPtr graph = id.safeOpenObject(OdDb::kForWrite);
    graph->GetNode(1)->SetName(L"Renamed");
  }
  EXPECT_EQ(graphOf(db)->GetMinorVersion(), 7);
}

TEST_F(GraphFileTest, AuditGivesEveryElementTheIdOfItsEntry)
{
  OdDbDatabasePtr db = drawing();
  CVyDbCustBlockGraphPtr graph = graphOf(db);
  graph->upgradeOpen();
  // Only the element's own id changes to 5. Its entry in the graph stays 2, which is why
  // GetNode(2) still finds it.
  graph->GetNode(2)->SetElementId(5);
  struct Row
  {
    bool fix;
    int errors;
    int fixes;
    // The row order matters. The first pass only reports, leaving id 5, and the second repairs it
    // to 2. The other way round, the reporting pass would find nothing.
    int id;
  } rows[] = {{false, 1, 0, 5}, {true, 1, 1, 2}};
  for (const Row& r : rows) {
    OdDbAuditInfo info;
    info.setFixErrors(r.fix);
    graph->audit(&info);
    EXPECT_EQ(info.numErrors(), r.errors);
    EXPECT_EQ(info.numFixes(), r.fixes);
    EXPECT_EQ(graph->GetNode(2)->GetElementId(), r.id);
  }
  // A graph whose block is gone is erased.
  CVyDbCustBlockGraphPtr orphan = residentGraph(db, L"VY_ORPHAN");
  OdDbAuditInfo info;
  info.setFixErrors(true);
  orphan->audit(&info);
  EXPECT_EQ(info.numErrors(), 1);
  EXPECT_TRUE(orphan->isErased());
}

TEST_F(GraphFileTest, AnElementThatCannotBeWrittenFailsTheDxfSave)
{
  OdDbDatabasePtr db = drawing();
  {
    CVyDbCustBlockGraphPtr graph = graphOf(db);
    graph->upgradeOpen();
    OdSmartPtr<FailingKind> failing = FailingKind::createObject();
    failing->m_fail = true;
    graph->AppendNode(failing);
  }
  EXPECT_THROW(writeDxfBytes(db, OdDb::kDHL_CURRENT), OdError);
}

TEST_F(GraphFileTest, AnUnregisteredKindSurvivesTheDxfFile)
{
  const std::string bytes = writeDxfBytes(drawing(), OdDb::kDHL_CURRENT);
  TestKind::rxUninit();
  OdDbDatabasePtr back = read(bytes);
  CVyDbCustBlockGraphPtr graph = graphOf(back);
  // The result is kept in a variable instead of asserted here, because a failing ASSERT would
  // return before rxInit and leave TestKind unregistered for later tests.
  const bool proxy =
    !graph.isNull() && CVyCustBlockProxyElement::cast(graph->GetNode(1).get()).get() != nullptr;
  // This save runs while the kind is still unregistered, so the bytes of element 1 come from the
  // proxy.
  const std::string again = writeDxfBytes(back, OdDb::kDHL_CURRENT);
  TestKind::rxInit();
  EXPECT_TRUE(proxy);
  EXPECT_EQ(again, bytes);
}

TEST_F(GraphFileTest, AnUnexpectedGroupEndsTheGraphsRead)
{
  std::string bytes = writeDxfBytes(drawing(), OdDb::kDHL_CURRENT);
  const std::size_t marker = bytes.find("100\nVyDbCustBlockGraph\n");
  ASSERT_NE(marker, std::string::npos);
  const std::size_t major = bytes.find(" 90\n", marker);
  ASSERT_NE(major, std::string::npos);
  // The replacement has the same length and changes only the group code of the first 90 after the
  // graph's marker; the value on the next line stays.
  bytes.replace(major, 4, " 91\n");
  AssertRecorder::clearAll();
  OdDbDatabasePtr back;
  // Both outcomes are accepted: the read may throw, leaving back null, or return a drawing whose
  // graph is missing or empty. The recorded assertion is required either way.
  try {
    back = read(bytes);
  } catch (const OdError& e) {
    // The reader reports the object that does not read, with the graph's result.
    EXPECT_NE(e.description().toUtf8().find("VY_BLOCK_GRAPH"), std::string::npos) << e.description().toUtf8();
    EXPECT_NE(e.description().toUtf8().find("69"), std::string::npos) << e.description().toUtf8();
  }
  EXPECT_TRUE(AssertRecorder::contains("Invalid Execution."));
  if (back.isNull())
    return;
  CVyDbCustBlockGraphPtr graph = graphOf(back);
  EXPECT_TRUE(graph.isNull() || graph->GetAllNodeIds().isEmpty());
}

TEST_F(GraphFileTest, EzdxfKeepsTheClassAndTheObject)
{
  const std::string bytes = writeDxfBytes(drawing(), OdDb::kDHL_CURRENT);
  const std::vector<std::string> facts = ezdxfFacts(bytes, NORU_CUSTBLOCK_CHECKER);
  if (facts.empty())
    GTEST_SKIP() << "ezdxf is not installed";
  auto has = [&](const std::string& line) {
    return std::find(facts.begin(), facts.end(), line) != facts.end();
  };
  std::string all;
  for (const std::string& f : facts)
    all += f + "\n";
  EXPECT_TRUE(has("errors 0")) << all;
  EXPECT_TRUE(has("read class VY_BLOCK_GRAPH VyDbCustBlockGraph VYDBCB Classes")) << all;
  EXPECT_TRUE(has("read object VY_BLOCK_GRAPH")) << all;
  EXPECT_TRUE(has("saved class VY_BLOCK_GRAPH VyDbCustBlockGraph VYDBCB Classes")) << all;
  EXPECT_TRUE(has("saved object VY_BLOCK_GRAPH")) << all;

  // The copy ezdxf wrote still holds the graph with its elements.
  auto copy =
    std::find_if(facts.begin(), facts.end(), [](const std::string& f) { return f.rfind("copy ", 0) == 0; });
  ASSERT_NE(copy, facts.end()) << all;
  // The prefix "copy " has five characters, so the rest of the line is the path of the file ezdxf
  // saved.
  const std::string path = copy->substr(5);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path.c_str());
  OdDbDatabasePtr back = read(text.str());
  CVyDbCustBlockGraphPtr graph = graphOf(back);
  ASSERT_FALSE(graph.isNull());
  OdSmartPtr<TestKind> a = TestKind::cast(graph->GetNode(1).get());
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a->m_text, OdString(L"eleven"));
  EXPECT_EQ(a->m_pointer, graph->GetBlockDefinitionId());
}
} // namespace
