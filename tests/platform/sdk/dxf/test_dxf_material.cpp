// Materials of a drawing: the colours and gloss a MATERIAL object files, the material an entity
// names, and a file's material written back as it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbMaterial.h"
#include "OdError.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
// Tests get their materials either from brickDrawing, which builds a drawing with known values, or
// from a fixture file. materialNamed then finds a material again by name after a read, since ids
// do not carry over from one drawing to another.
class DxfMaterialTest : public DbTest
{
protected:
  // Gives a null id when the drawing has no material dictionary, so callers check the id or the
  // opened object before they use it.
  static OdDbObjectId materialNamed(OdDbDatabase* db, const OdString& name)
  {
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr materials = OdDbDictionary::cast(nod->getAt(L"ACAD_MATERIAL").openObject());
    return materials.isNull() ? OdDbObjectId() : materials->getAt(name);
  }

  // A drawing with a material "Brick" (diffuse overridden with true colour, ambient with ACI 3,
  // specular factor 0.25, gloss 0.75) that its one line uses.
  static OdDbDatabasePtr brickDrawing(OdDbObjectId& lineId)
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId dictId = nod->getAt(L"ACAD_MATERIAL");
    // A dictionary that the new drawing already has is kept along with its entries; one is created
    // only when there is none.
    if (dictId.isNull())
      dictId = nod->setAt(L"ACAD_MATERIAL", OdDbDictionary::createObject());
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    OdDbMaterialPtr brick = OdDbMaterial::createObject();
    brick->setName(L"Brick");
    brick->setDescription(L"red brick");
    OdCmEntityColor aci;
    aci.setColorIndex(3);
    brick->setAmbient(OdGiMaterialColor(OdGiMaterialColor::kOverride, 0.5, aci));
    brick->setDiffuse(
      OdGiMaterialColor(OdGiMaterialColor::kOverride, 0.5, OdCmEntityColor(0x20, 0x40, 0x60)));
    // The specular colour inherits, yet it gets a factor and a colour of its own. The read-back
    // test expects the method and the factor 0.25 to survive, and does not look at the colour (1,
    // 2, 3).
    brick->setSpecular(OdGiMaterialColor(OdGiMaterialColor::kInherit, 0.25, OdCmEntityColor(1, 2, 3)), 0.75);
    // The material gets its id by entering the dictionary, so this has to come before the line can
    // refer to it.
    const OdDbObjectId brickId = dict->setAt(L"Brick", brick);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 0, 0));
    line->setMaterial(brickId);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    lineId = ms->appendOdDbEntity(line);
    return db;
  }
};

TEST_F(DxfMaterialTest, ColoursGlossAndTheEntitysMaterialReadBack)
{
  OdDbObjectId lineId;
  OdDbDatabasePtr db = brickDrawing(lineId);
  // The same values are expected from both versions, so the older format may not drop or round any
  // of them.
  for (OdDb::DwgVersion version : {OdDb::kDHL_CURRENT, OdDb::kDHL_1015}) {
    const std::string bytes = writeDxf(db, version);
    OdDbDatabasePtr back = newDrawing();
    ASSERT_NO_THROW(readDxf(back, bytes));
    const OdDbObjectId id = materialNamed(back, L"Brick");
    OdDbMaterialPtr m = OdDbMaterial::cast(id.openObject());
    ASSERT_FALSE(m.isNull()) << version;
    EXPECT_EQ(m->name(), OdString(L"Brick"));
    EXPECT_EQ(m->description(), OdString(L"red brick"));
    OdGiMaterialColor ambient, diffuse, specular;
    double gloss = 0.0;
    m->ambient(ambient);
    m->diffuse(diffuse);
    m->specular(specular, gloss);
    EXPECT_EQ(ambient.method(), OdGiMaterialColor::kOverride);
    // The index 3 must come back as an index, not turned into the red, green and blue it stands
    // for; the diffuse colour below is the opposite case and must stay a true colour.
    EXPECT_EQ(ambient.color().colorMethod(), OdCmEntityColor::kByACI);
    EXPECT_EQ(ambient.color().colorIndex(), 3);
    EXPECT_DOUBLE_EQ(ambient.factor(), 0.5);
    EXPECT_EQ(diffuse.method(), OdGiMaterialColor::kOverride);
    EXPECT_EQ(diffuse.color().colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(diffuse.color().red(), 0x20);
    EXPECT_EQ(diffuse.color().green(), 0x40);
    EXPECT_EQ(diffuse.color().blue(), 0x60);
    EXPECT_EQ(specular.method(), OdGiMaterialColor::kInherit);
    EXPECT_DOUBLE_EQ(specular.factor(), 0.25);
    EXPECT_DOUBLE_EQ(gloss, 0.75);
    // The line names the material (group 347) and the read-back file is written the same.
    OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
    // The drawing holds a single entity, so the first one the iterator gives is the line.
    OdDbObjectIteratorPtr it = ms->newIterator();
    ASSERT_FALSE(it->done());
    OdDbEntityPtr line = it->entity();
    EXPECT_EQ(line->materialId(), id);
    // The whole file is compared, so handles, header and object order have to come back unchanged
    // as well as the material.
    EXPECT_EQ(writeDxf(back, version), bytes) << version;
  }
}

TEST_F(DxfMaterialTest, AFilesMaterialsReadAndWriteBackByteForByte)
{
  const std::string original = fixture("all_r2018.dxf");
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, original));
  // Its "ByBlock" material overrides the diffuse colour with white, the others inherit.
  OdDbMaterialPtr byBlock = OdDbMaterial::cast(materialNamed(db, L"ByBlock").openObject());
  ASSERT_FALSE(byBlock.isNull());
  OdGiMaterialColor diffuse, specular;
  double gloss = 0.0;
  byBlock->diffuse(diffuse);
  byBlock->specular(specular, gloss);
  EXPECT_EQ(diffuse.method(), OdGiMaterialColor::kOverride);
  // The top byte 0xC2 marks a true colour, and the three bytes below it are red, green and blue,
  // all at 255.
  EXPECT_EQ(diffuse.color().color(), 0xC2FFFFFFu);
  EXPECT_EQ(specular.method(), OdGiMaterialColor::kInherit);
  EXPECT_DOUBLE_EQ(gloss, 0.5);
  const std::string first = writeDxf(db, OdDb::kDHL_CURRENT);
  OdDbDatabasePtr again = newDrawing();
  ASSERT_NO_THROW(readDxf(again, first));
  // The measure is the drawing's first output, not the source text: reading that output and
  // writing it again must change nothing.
  EXPECT_EQ(writeDxf(again, OdDb::kDHL_CURRENT), first);
}

TEST_F(DxfMaterialTest, AChangedFileMaterialKeepsItsOtherGroups)
{
  OdDbDatabasePtr db = newDrawing();
  ASSERT_NO_THROW(readDxf(db, fixture("all_r2018.dxf")));
  const OdDbObjectId id = materialNamed(db, L"Global");
  ASSERT_FALSE(id.isNull());
  // The text to compare with comes from the writer, not from the fixture, so any difference from
  // the later output is due to the change alone.
  const std::string before = writeDxf(db, OdDb::kDHL_CURRENT);
  {
    OdDbMaterialPtr m = id.safeOpenObject(OdDb::kForWrite);
    m->setDiffuse(OdGiMaterialColor(OdGiMaterialColor::kOverride, 0.5, OdCmEntityColor(0x20, 0x40, 0x60)));
    OdGiMaterialColor specular;
    double gloss = 0.0;
    // The specular colour is read first and set back with only its method changed, which keeps the
    // factor and colour the file gave; the gloss becomes 0.25.
    m->specular(specular, gloss);
    specular.setMethod(OdGiMaterialColor::kOverride);
    m->setSpecular(specular, 0.25);
  }
  const std::string after = writeDxf(db, OdDb::kDHL_CURRENT);
  // Only the material's own groups differ: the file before and after it is the same, and its
  // maps and other groups keep their lines.
  const auto objectOf = [](const std::string& text) {
    // The span runs from the class marker followed by the name Global to the next group 0, where
    // another object begins. Including the name keeps it from stopping at some other material.
    const std::size_t name = text.find("AcDbMaterial\n  1\nGlobal\n");
    const std::size_t end = text.find("\n  0\n", name);
    return std::make_pair(name, end);
  };
  const auto [b0, b1] = objectOf(before);
  const auto [a0, a1] = objectOf(after);
  ASSERT_NE(b0, std::string::npos);
  // An equal offset means that the text ahead of the material kept its length.
  ASSERT_EQ(a0, b0);
  EXPECT_EQ(after.substr(a1), before.substr(b1));
  const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  // Only the values of colours that now override and had none are added.
  const std::string old = before.substr(b0, b1 - b0);
  // A group takes two lines, its code and its value. If the old text had neither 91 nor 92, the
  // material grows by 4 lines; if it had both, by 0.
  const auto added = [&](const char* group) { return old.find(group) == std::string::npos ? 2 : 0; };
  EXPECT_EQ(lines(after.substr(a0, a1 - a0)) - lines(old), added("\n 91\n") + added("\n 92\n"));
  OdDbDatabasePtr back = newDrawing();
  ASSERT_NO_THROW(readDxf(back, after));
  OdDbMaterialPtr m = OdDbMaterial::cast(materialNamed(back, L"Global").openObject());
  ASSERT_FALSE(m.isNull());
  OdGiMaterialColor diffuse, specular;
  double gloss = 0.0;
  m->diffuse(diffuse);
  m->specular(specular, gloss);
  EXPECT_EQ(diffuse.method(), OdGiMaterialColor::kOverride);
  EXPECT_EQ(diffuse.color().color(), OdCmEntityColor(0x20, 0x40, 0x60).color());
  EXPECT_DOUBLE_EQ(diffuse.factor(), 0.5);
  EXPECT_EQ(specular.method(), OdGiMaterialColor::kOverride);
  EXPECT_DOUBLE_EQ(gloss, 0.25);
  // Everything but the changed material is written as before.
  const std::string again = writeDxf(back, OdDb::kDHL_CURRENT);
  EXPECT_EQ(again, after);
}

// Seeded mutations inside the file's MATERIAL objects and the entity's 347 group: each read
// succeeds or fails with an SDK error, and what reads has factors and gloss in 0..1 and writes.
TEST_F(DxfMaterialTest, MutatedMaterialsNeverCrash)
{
  OdDbObjectId lineId;
  OdDbDatabasePtr made = brickDrawing(lineId);
  const std::string sources[] = {fixture("all_r2018.dxf"), writeDxf(made, OdDb::kDHL_CURRENT)};
  // The seed is fixed, so each run makes the same edits. The generator runs on from one mutation
  // to the next, so repeating number n means running the loop from its start.
  std::mt19937 rng(20261227);
  int readable = 0;
  const int kMutations = 2000;
  for (int n = 0; n < kMutations; ++n) {
    std::string bytes = sources[n % 2];
    // The spans of the materials and of the group 347 lines.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t at = bytes.find("\nMATERIAL\n"); at != std::string::npos;
         at = bytes.find("\nMATERIAL\n", at + 1))
      spans.emplace_back(at, bytes.find("\n  0\n", at + 1));
    // The pattern takes 5 characters, so a span of 12 reaches 7 characters into the handle and
    // what follows it.
    for (std::size_t at = bytes.find("\n347\n"); at != std::string::npos; at = bytes.find("\n347\n", at + 1))
      spans.emplace_back(at, at + 12);
    ASSERT_FALSE(spans.empty());
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      const auto& span = spans[rng() % spans.size()];
      // The end may be npos when no group 0 follows, or may lie past a text that earlier edits
      // made shorter; this brings it back within the string.
      const std::size_t end = std::min(span.second, bytes.size());
      // Without this check the modulo below could divide by zero: a span from 100 to 101 leaves
      // 101 - 100 - 1 = 0 places.
      if (end <= span.first + 1)
        continue;
      // For a span from 100 to 112 this gives 101 to 111, so the line break that opens the span is
      // not picked. The spans are not recomputed between edits, so later ones may be slightly
      // shifted.
      const std::size_t at = span.first + 1 + rng() % (end - span.first - 1);
      switch (rng() % 4) {
      case 0:
        // The 15 characters are those that numbers and lines are made of, so the damage often
        // still parses and gets further into the reader.
        bytes[at] = "0123456789-.e\n "[rng() % 15];
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 16);
        break;
      case 2:
        // Repeats up to 32 characters from the span's start in the middle of it, which can double
        // groups or break a line in two.
        bytes.insert(at, bytes.substr(span.first, std::min<std::size_t>(1 + rng() % 32, end - span.first)));
        break;
      default:
        bytes[at] = static_cast<char>(rng());
        break;
      }
    }
    OdDbDatabasePtr db = newDrawing();
    try {
      readDxf(db, bytes);
    } catch (const OdError&) {
      continue;
    }
    ++readable;
    OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr materials = OdDbDictionary::cast(nod->getAt(L"ACAD_MATERIAL").openObject());
    if (!materials.isNull()) {
      for (OdDbDictionaryIteratorPtr it = materials->newIterator(); !it->done(); it->next()) {
        OdDbMaterialPtr m = OdDbMaterial::cast(it->objectId().openObject());
        // A damaged entry may open as something other than a material, which is allowed and has
        // nothing to check.
        if (m.isNull())
          continue;
        OdGiMaterialColor a, d, sp;
        // Starting outside 0..1 makes the check below fail if specular does not set the gloss.
        double gloss = -1.0;
        m->ambient(a);
        m->diffuse(d);
        m->specular(sp, gloss);
        for (double f : {a.factor(), d.factor(), sp.factor(), gloss})
          ASSERT_TRUE(f >= 0.0 && f <= 1.0) << "mutation " << n << ": " << f;
      }
    }
    ASSERT_NO_THROW(writeDxf(db, OdDb::kDHL_CURRENT)) << "mutation " << n;
  }
  // More than 200 of the 2000 must read, or the checks inside the loop would have seen too little
  // to mean anything.
  EXPECT_GT(readable, kMutations / 10);
}
} // namespace
