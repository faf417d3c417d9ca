// External references: the graph of the drawings they load, nesting, missing files, detaching,
// and their blocks through DXF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbXrefGraph.h"
#include "OdError.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::DbTest;

// Each test gets its own temporary folder, where save writes drawings as DXF files so that
// references have real paths to load. Chains are built from the innermost drawing outwards, since
// a file carries only the references its drawing held when it was saved.
class XrefTest : public DbTest
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/noru_xrefs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  // Returns the full path for use in reference. The stream is a temporary, so the file is flushed
  // and closed before the path is handed out.
  std::string save(OdDbDatabase* db, const char* name)
  {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
    return path;
  }
  // Adds a block for the file at path, which need not exist, and with insert also places it in
  // model space. The id returned is the block's, not the insert's, and is what the detach, load
  // and graph lookups take.
  static OdDbObjectId reference(OdDbDatabase* db, const std::string& path, const wchar_t* name,
                                bool insert = true)
  {
    const OdDbObjectId block = OdDbXRefManExt::addNewXRefDefBlock(db, OdString(path.c_str()), name, false);
    if (insert) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setBlockTableRecord(block);
      ref->setLayer(db->getLayerZeroId());
      OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      ms->appendOdDbEntity(ref);
    }
    return block;
  }

  std::string dir;
};

// The host A refers to B and B refers to C, while A also has a block for a missing file and one
// for C.dxf that nothing inserts.
TEST_F(XrefTest, AGraphOfThreeDrawingsReportsTheNestedOneAndDetachingKeepsTheReferencedOnes)
{
  OdDbDatabasePtr c = newDrawing();
  const std::string cPath = save(c, "C.dxf");
  OdDbDatabasePtr b = newDrawing();
  // Done before B is saved, so that B.dxf brings C along when the host loads it.
  reference(b, cPath, L"C");
  const std::string bPath = save(b, "B.dxf");
  OdDbDatabasePtr a = newDrawing();
  const OdDbObjectId toB = reference(a, bPath, L"B");
  reference(a, dir + "/gone.dxf", L"Gone");
  const OdDbObjectId lonely = reference(a, cPath, L"Lonely", false);

  OdDbXrefGraph graph;
  ASSERT_EQ(OdDbXrefGraph::getFrom(a, graph), eOk);
  ASSERT_EQ(graph.numNodes(), 4); // the host, B, Gone and C: Lonely has no reference
  // B and Gone; C hangs from B, not from the host.
  EXPECT_EQ(graph.rootNode()->numOut(), 2);
  OdDbXrefGraphNode* nodeB = graph.xrefNode(toB);
  ASSERT_NE(nodeB, nullptr);
  EXPECT_EQ(nodeB->xrefStatus(), OdDb::kXrfResolved);
  EXPECT_FALSE(nodeB->isNested());
  ASSERT_EQ(nodeB->numOut(), 1);
  OdDbXrefGraphNode* nodeC = nodeB->out(0);
  EXPECT_EQ(nodeC->name(), OdString(L"C"));
  EXPECT_TRUE(nodeC->isNested());
  EXPECT_NE(nodeC->database(), nullptr);
  EXPECT_EQ(graph.xrefNode(L"Gone")->xrefStatus(), OdDb::kXrfFileNotFound);
  EXPECT_TRUE(graph.hasUnresolved());
  // Ghosts on request: the block without a reference, which names C's file, is C's node.
  OdDbXrefGraph ghosts;
  OdDbXrefGraph::getFrom(a, ghosts, true);
  // Still four, because C.dxf has one node however many blocks name it. It now goes by the host's
  // block name, Lonely, so the lookup of C below finds nothing.
  EXPECT_EQ(ghosts.numNodes(), 4);
  OdDbXrefGraphNode* shared = ghosts.xrefNode(L"Lonely");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->numIn(), 2); // the host and B
  // An edge straight from the host is enough to end nesting, even though B refers to the drawing
  // too.
  EXPECT_FALSE(shared->isNested());
  EXPECT_EQ(ghosts.xrefNode(L"C"), nullptr);

  OdDbObjectIdArray nested;
  OdDbXRefManExt::getNestedXRefIds(OdDbBlockTableRecordPtr(toB.safeOpenObject()), nested);
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(OdDbBlockTableRecordPtr(nested[0].safeOpenObject())->getName(), OdString(L"C"));
  // The result counts the references that failed to load, so B and Lonely add nothing to it.
  EXPECT_EQ(OdDbXRefMan::loadAll(a), 1); // Gone

  // Detaching the unreferenced block keeps the referenced drawings.
  EXPECT_EQ(OdDbXRefMan::detach(OdDbBlockTableRecordPtr(lonely.safeOpenObject(OdDb::kForWrite))), eOk);
  EXPECT_TRUE(lonely.isErased());
  OdDbXrefGraph after;
  OdDbXrefGraph::getFrom(a, after, true);
  // The count is the same as before but the nodes differ: with Lonely gone, C is reached through B
  // alone and is nested under its own name again.
  EXPECT_EQ(after.numNodes(), 4); // the host, B, Gone and C
  ASSERT_NE(after.xrefNode(L"C"), nullptr);
  EXPECT_TRUE(after.xrefNode(L"C")->isNested());
  EXPECT_EQ(after.xrefNode(toB)->xrefStatus(), OdDb::kXrfResolved);
  // Detaching a referenced one takes its inserts along.
  EXPECT_EQ(OdDbXRefMan::detach(OdDbBlockTableRecordPtr(toB.safeOpenObject(OdDb::kForWrite))), eOk);
  OdDbXrefGraph last;
  OdDbXrefGraph::getFrom(a, last);
  // The host and Gone. C leaves with B, which was the last drawing referring to it.
  EXPECT_EQ(last.numNodes(), 2);
  EXPECT_EQ(last.xrefNode(L"C"), nullptr);

  // A reference to something that is no drawing file (a device that never ends) does not load.
  const OdDbObjectId device = reference(a, "/dev/zero", L"Endless");
  // The device yields zeros without end, so a load that read up to the end of the file would never
  // return.
  EXPECT_EQ(OdDbXRefMan::load(OdDbBlockTableRecordPtr(device.safeOpenObject())), eFileAccessErr);
  // Not kXrfFileNotFound, since the path does exist.
  EXPECT_EQ(OdDbXRefMan::status(OdDbBlockTableRecordPtr(device.safeOpenObject())), OdDb::kXrfUnresolved);
  // Bad requests are refused.
  EXPECT_THROW(OdDbXRefManExt::addNewXRefDefBlock(a, L"", L"Empty", false), OdError);
  // The name Gone is already taken by a block of this drawing; a different path does not make it
  // acceptable.
  EXPECT_THROW(OdDbXRefManExt::addNewXRefDefBlock(a, L"x.dxf", L"Gone", false), OdError);
}

// Among a plan's thousands of blocks, its reference blocks are found wherever they lie in the
// table; one detached (erased) is found no more.
TEST_F(XrefTest, ReferenceBlocksAreFoundAmongManyBlocksAndAnErasedOneIsNot)
{
  OdDbDatabasePtr a = newDrawing();
  OdDbBlockTablePtr blocks = a->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  std::vector<OdDbObjectId> references;
  for (int i = 0; i < 3000; ++i) {
    // The first, a middle and the last place in the loop. The middle one gets no insert, so the
    // graphs below ask for ghosts to see it.
    if (i == 0 || i == 1500 || i == 2999) {
      const std::wstring name = L"Missing" + std::to_wstring(i);
      references.push_back(reference(a, dir + "/missing" + std::to_string(i) + ".dxf", name.c_str(), i != 1500));
      continue;
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString((L"B" + std::to_wstring(i)).c_str()));
    blocks->add(block);
  }
  // Gives up the write access to the table before the graph is built from it.
  blocks.release();
  OdDbXrefGraph graph;
  ASSERT_EQ(OdDbXrefGraph::getFrom(a, graph, true), eOk);
  EXPECT_EQ(graph.rootNode()->numOut(), 3);
  // None of the three files exists, so each counts as a failure; the ordinary blocks are not
  // counted.
  EXPECT_EQ(OdDbXRefMan::loadAll(a), 3);
  ASSERT_EQ(OdDbXRefMan::detach(OdDbBlockTableRecordPtr(references[1].safeOpenObject(OdDb::kForWrite))), eOk);
  ASSERT_TRUE(references[1].isErased());
  OdDbXrefGraph after;
  ASSERT_EQ(OdDbXrefGraph::getFrom(a, after, true), eOk);
  EXPECT_EQ(after.rootNode()->numOut(), 2);
  EXPECT_EQ(after.xrefNode(references[1]), nullptr);
  EXPECT_NE(after.xrefNode(references[2]), nullptr);
  EXPECT_EQ(OdDbXRefMan::loadAll(a), 2);
}

TEST_F(XrefTest, ReferenceBlocksKeepTheirPathThroughAFile)
{
  OdDbDatabasePtr a = newDrawing();
  reference(a, dir + "/gone.dxf", L"Gone");
  const std::string bytes = noru::test::writeDxfBytes(a, OdDb::kDHL_1032);
  // An empty list skips the outside check, and the round trip below still runs.
  const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_TABLES_CHECKER);
  if (!facts.empty()) {
    const std::string all = ::testing::PrintToString(facts);
    EXPECT_NE(std::find(facts.begin(), facts.end(), "errors 0"), facts.end()) << all;
    EXPECT_NE(std::find(facts.begin(), facts.end(), "xref Gone " + dir + "/gone.dxf"), facts.end()) << all;
    EXPECT_NE(std::find(facts.begin(), facts.end(), "insert Gone"), facts.end()) << all;
  }
  OdDbDatabasePtr copy = newDrawing();
  // The bytes are all that links the copy to the first drawing, so what is found below came
  // through the file.
  noru::test::readDxfBytes(copy, bytes);
  OdDbBlockTablePtr blocks = copy->getBlockTableId().safeOpenObject();
  OdDbBlockTableRecordPtr btr = blocks->getAt(L"Gone", OdDb::kForRead);
  ASSERT_FALSE(btr.isNull());
  EXPECT_TRUE(btr->isFromExternalReference());
  EXPECT_EQ(btr->pathName(), OdString((dir + "/gone.dxf").c_str()));
  EXPECT_EQ(OdDbXRefMan::loadAll(copy), 1);
  // Asked after loadAll, whose failed attempt to find the file is what this status reports.
  EXPECT_EQ(OdDbXRefMan::status(btr), OdDb::kXrfFileNotFound);
}
} // namespace
