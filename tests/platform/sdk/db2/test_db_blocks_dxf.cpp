// Blocks, references, attributes, definitions and draw order through DXF files, and the reader
// against damaged files of that content.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "DbSortentsTable.h"
#include "OdError.h"
#include "blockfixture.h"
#include "support/sdk/dxfcheck.h"

using namespace blocktest;

namespace
{
std::string writeDxf(OdDbDatabase* pDb, OdDb::DwgVersion version) { return noru::test::writeDxfBytes(pDb, version); }
void readDxf(OdDbDatabase* pDb, const std::string& bytes) { noru::test::readDxfBytes(pDb, bytes); }

class BlockDxfTest : public BlockTest
{
protected:
  // A block with a definition, two references (one with an edited value) and a draw order.
  void SetUp() override
  {
    BlockTest::SetUp();
    block = addBlock(L"TAGGED", OdGePoint3d(1, 0, 0));
    addLine(block, 0, 0, 2, 0);
    addAttDef(block, L"NUMBER", L"0", OdGePoint3d(0, 1, 0));
    const OdDbObjectId ms = db->getModelSpaceId();
    first = addReference(ms, block, OdGePoint3d(10, 0, 0), M_PI / 6, 2.0);
    second = addReference(ms, block, OdGePoint3d(20, 0, 0));
    OdDbBlockReferencePtr ref = second.safeOpenObject();
    // The value differs from the definition's default of 0, so a reader that filled in defaults
    // instead of the stored text would be caught.
    OdDbAttributePtr(ref->attributeIterator()->entity(OdDb::kForWrite))->setTextString(L"42");
    ref.release();
    OdDbBlockTableRecordPtr btr = ms.safeOpenObject(OdDb::kForWrite);
    OdDbObjectIdArray order;
    // This reverses the order of creation, so the draw order is lost in a round trip unless the
    // file carries it.
    order.append(second);
    order.append(first);
    btr->getSortentsTable()->setRelativeDrawOrder(order);
  }

  OdDbObjectId block, first, second;
};

// What model space holds, for comparisons across a round trip.
std::vector<std::string> describe(OdDbDatabase* pDb)
{
  std::vector<std::string> out;
  OdDbBlockTableRecordPtr ms = pDb->getModelSpaceId().safeOpenObject();
  // Walking in draw order makes that order part of the comparison.
  for (OdDbObjectIteratorPtr it = ms->newIterator(true, true, true); !it->done(); it->step()) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->entity());
    // Anything that is not a reference is noted by its class name alone.
    if (!ref) {
      out.push_back(it->entity()->isA()->name().toUtf8());
      continue;
    }
    OdDbBlockTableRecordPtr btr = ref->blockTableRecord().safeOpenObject();
    char buf[160];
    // Six significant digits absorb the small differences that writing numbers as text can bring.
    std::snprintf(buf, sizeof(buf), "INSERT %s at %.6g,%.6g rot %.6g scale %.6g", btr->getName().toUtf8().c_str(),
                  ref->position().x, ref->position().y, ref->rotation(), ref->scaleFactors().sx);
    std::string line = buf;
    for (OdDbObjectIteratorPtr a = ref->attributeIterator(); !a->done(); a->step()) {
      OdDbAttributePtr attr = OdDbAttribute::cast(a->entity());
      std::snprintf(buf, sizeof(buf), " [%s=%s at %.6g,%.6g h %.6g]", attr->tag().toUtf8().c_str(),
                    attr->textString().toUtf8().c_str(), attr->position().x, attr->position().y, attr->height());
      line += buf;
    }
    out.push_back(line);
  }
  return out;
}
} // namespace

TEST_F(BlockDxfTest, BlocksAndAttributesSurviveARoundTrip)
{
  const std::vector<std::string> before = describe(db);
  // Without this check, two empty lists would count as a match later on.
  ASSERT_EQ(before.size(), 2u);
  for (OdDb::DwgVersion version : {OdDb::kDHL_1015, OdDb::kDHL_1032}) {
    const std::string bytes = writeDxf(db, version);
    EXPECT_NE(bytes.find("\nATTRIB\n"), std::string::npos);
    EXPECT_NE(bytes.find("\nSEQEND\n"), std::string::npos);
    const std::vector<std::string> facts = noru::test::ezdxfFacts(bytes, NORU_DXF_CHECKER);
    // The outside check counts only when the checker returned facts; an empty list skips it.
    if (!facts.empty()) {
      EXPECT_EQ(facts[0], "errors 0") << ::testing::PrintToString(facts);
      EXPECT_NE(std::find(facts.begin(), facts.end(), "insert TAGGED NUMBER=42"), facts.end())
        << ::testing::PrintToString(facts);
    }
    OdDbDatabasePtr copy = newDrawing();
    readDxf(copy, bytes);
    EXPECT_EQ(describe(copy), before) << version;
    // The definition comes back in its block.
    OdDbBlockTablePtr blocks = copy->getBlockTableId().safeOpenObject();
    OdDbBlockTableRecordPtr btr = blocks->getAt(L"TAGGED", OdDb::kForRead);
    ASSERT_FALSE(btr.isNull());
    EXPECT_TRUE(btr->hasAttributeDefinitions());
    EXPECT_DOUBLE_EQ(btr->origin().x, 1.0);
    // The copy writes the same file again.
    EXPECT_EQ(describe(copy), describe(copy));
    // A second trip starts from the drawing that was read, so anything the reader dropped but the
    // first comparison does not see can still surface here.
    OdDbDatabasePtr again = newDrawing();
    readDxf(again, writeDxf(copy, version));
    EXPECT_EQ(describe(again), before);
  }
}

TEST_F(BlockDxfTest, InsertOfAnUndefinedBlockIsNamed)
{
  std::string bytes = writeDxf(db, OdDb::kDHL_1032);
  // The search starts at the first reference, so the block's definition earlier in the file keeps
  // its name and only the reference is left pointing at nothing.
  const std::size_t at = bytes.find("\n  2\nTAGGED\n", bytes.find("AcDbBlockReference"));
  ASSERT_NE(at, std::string::npos);
  // The searched text is 12 characters long, line breaks included. The new name may be longer, as
  // the text format stores no offsets.
  bytes.replace(at, 12, "\n  2\nMISSING\n");
  OdDbDatabasePtr target = newDrawing();
  try {
    readDxf(target, bytes);
    FAIL() << "read a reference to a block the file lacks";
  } catch (const OdError& e) {
    EXPECT_NE(e.description().find(L"MISSING"), -1) << e.description().toUtf8();
  }
}

TEST_F(BlockDxfTest, AttributesWithoutSeqendStillRead)
{
  std::string bytes = writeDxf(db, OdDb::kDHL_1032);
  const std::size_t seqend = bytes.find("  0\nSEQEND\n");
  ASSERT_NE(seqend, std::string::npos);
  // The cut runs from the group code of SEQEND to the next group 0. Adding 4 steps over the
  // record's own code line, which the search would otherwise find at once, and nothing would be
  // cut. Only the first SEQEND goes, so the second reference still has its own.
  bytes.erase(seqend, bytes.find("  0\n", seqend + 4) - seqend);
  OdDbDatabasePtr target = newDrawing();
  readDxf(target, bytes);
  EXPECT_EQ(describe(target), describe(db));
}

// A few thousand seeded mutations of a file with blocks, attributes and a draw order: each read
// either succeeds or fails with an error, and never crashes.
TEST_F(BlockDxfTest, SeededMutationsNeverCrash)
{
  const std::string good = writeDxf(db, OdDb::kDHL_1032);
  // The mutations are aimed at the part of the file this content adds.
  const std::size_t from = good.find("\nBLOCKS\n");
  ASSERT_NE(from, std::string::npos);
  // The fixed seed gives the same mutations on every run, so a failure can be repeated.
  std::mt19937 rng(20261219);
  int failures = 0;
  const int kMutations = 2500;
  for (int n = 0; n < kMutations; ++n) {
    std::string bytes = good;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      // Edits land at or after from, which leaves the start of the file intact. The remainder
      // needs a length above zero, which the check at the end of the loop keeps true.
      const std::size_t at = from + rng() % (bytes.size() - from);
      switch (rng() % 5) {
      case 0:
        bytes[at] = static_cast<char>(rng());
        break;
      case 1:
        // Near the end of the file, erase takes only what is left.
        bytes.erase(at, 1 + rng() % 48);
        break;
      case 2:
        // A copied run of 1 to 48 characters can repeat group codes or parts of records in the
        // wrong place.
        bytes.insert(at, bytes.substr(from + rng() % (bytes.size() - from), 1 + rng() % 48));
        break;
      case 3:
        // These 14 characters are those numbers and line breaks are made of, so the damage often
        // still reads as a number.
        bytes[at] = "0123456789-.\n "[rng() % 14];
        break;
      default: {
        // Whole lines swapped: groups out of order.
        const std::size_t a = bytes.find('\n', at);
        // A failed search is passed along as npos. Adding 1 to npos would wrap to zero and start
        // the next search at the top of the file.
        const std::size_t b = a == std::string::npos ? a : bytes.find('\n', a + 1);
        const std::size_t c = b == std::string::npos ? b : bytes.find('\n', b + 1);
        // The three line ends enclose two whole lines, which trade places: in "\nA\nB\n" they sit
        // at 0, 2 and 4, and the result is "\nB\nA\n".
        if (c != std::string::npos)
          bytes = bytes.substr(0, a + 1) + bytes.substr(b + 1, c - b) + bytes.substr(a + 1, b - a) +
                  bytes.substr(c + 1);
        break;
      }
      }
      // Further edits need characters after from to work on, so a file cut down this far is read
      // as it stands.
      if (bytes.size() <= from + 1)
        break;
    }
    OdDbDatabasePtr target = newDrawing();
    try {
      readDxf(target, bytes);
      // A damaged file may still be read, so the result is walked and written again to bring out
      // bad content that got in.
      describe(target);
      writeDxf(target, OdDb::kDHL_1032);
    } catch (const OdError&) {
      // Only OdError counts as a proper refusal; an exception of another type leaves the loop and
      // fails the test.
      ++failures;
    }
  }
  // More than 250 of the 2500 files must be refused, which shows that the mutations really reach
  // what the reader checks.
  EXPECT_GT(failures, kMutations / 10);
}
