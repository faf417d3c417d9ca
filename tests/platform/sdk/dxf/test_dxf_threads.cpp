// A large drawing is read on several threads: what comes of it is what the read on one thread
// makes, object for object and handle for handle, and a damaged one fails or is mended with the
// same words at the same line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include <string>
#include <thread>
#include <vector>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockExtents.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDimension.h"
#include "DbDatabaseReactor.h"
#include "DbDxfIo.h"
#include "DbEllipse.h"
#include "DbHatch.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbLinetypeTable.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "DbObjectReactor.h"
#include "ResBuf.h"
#include "OdError.h"
#include "OdStreamBuf.h"
#include "StaticRxObject.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
class DxfThreadsTest : public DbTest
{
protected:
  void TearDown() override { oddbSetDxfReadThreads(0); }

  static void append(OdDbDatabase* db, const OdDbObjectId& spaceId, OdDbEntity* ent,
                     const OdDbObjectId& layer)
  {
    OdDbBlockTableRecordPtr space = spaceId.safeOpenObject(OdDb::kForWrite);
    ent->setLayer(layer.isNull() ? db->getLayerZeroId() : layer);
    space->appendOdDbEntity(ent);
  }

  static OdDbObjectId blockAwayFromItsOrigin(OdDbDatabase* db, const OdString& name)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
    btr->setName(name);
    btr->setOrigin(OdGePoint3d(0.5, -0.25, 0.125));
    return table->add(btr);
  }

  // Blocks the extents tests refer to: one of entities measured from their own fields (with an
  // attribute definition far off, which references do not measure, and an entity erased), one
  // that holds a reference to it, and one of an ellipse, which is measured otherwise.
  struct MeasuredBlocks
  {
    OdDbObjectId plain, nested, curved;
  };
  static MeasuredBlocks measuredBlocks(OdDbDatabase* db)
  {
    MeasuredBlocks b;
    b.plain = blockAwayFromItsOrigin(db, L"PLAIN");
    b.nested = blockAwayFromItsOrigin(db, L"NESTED");
    b.curved = blockAwayFromItsOrigin(db, L"CURVED");
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(-1.0 / 3.0, 0.1, 0));
    line->setEndPoint(OdGePoint3d(2, 1.0 / 7.0, 0.3));
    append(db, b.plain, line, OdDbObjectId());
    OdDbLinePtr gone = OdDbLine::createObject();
    gone->setEndPoint(OdGePoint3d(-700, 900, 0));
    append(db, b.plain, gone, OdDbObjectId());
    gone->erase();
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(OdGePoint3d(1, 1, 0));
    arc->setRadius(0.75);
    arc->setStartAngle(0.3);
    arc->setEndAngle(2.9);
    append(db, b.plain, arc, OdDbObjectId());
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    for (unsigned k = 0; k < 4; ++k)
      pline->addVertexAt(k, OdGePoint2d(k * 0.7, (k & 1) * 1.3), k == 1 ? -0.6 : 0.0);
    pline->setClosed(true);
    append(db, b.plain, pline, OdDbObjectId());
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(0.2, 2, 0));
    text->setHeight(0.4);
    text->setRotation(0.2);
    text->setTextString(L"Door");
    append(db, b.plain, text, OdDbObjectId());
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
    def->setTag(L"NO");
    def->setTextString(L"far away");
    def->setPosition(OdGePoint3d(500, 500, 0));
    def->setHeight(0.5);
    append(db, b.plain, def, OdDbObjectId());
    OdDbLinePtr inner = OdDbLine::createObject();
    inner->setEndPoint(OdGePoint3d(0.5, 3, 0));
    append(db, b.nested, inner, OdDbObjectId());
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(b.plain);
    ref->setPosition(OdGePoint3d(4, 0, 0));
    ref->setRotation(0.7);
    append(db, b.nested, ref, OdDbObjectId());
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->set(OdGePoint3d(1, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(2, 1, 0), 0.4);
    append(db, b.curved, ellipse, OdDbObjectId());
    return b;
  }

  // Empty blocks of these names, in order.
  static std::vector<OdDbObjectId> addBlocks(OdDbDatabase* db, std::initializer_list<const OdChar*> names)
  {
    std::vector<OdDbObjectId> ids;
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (const OdChar* name : names) {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
      btr->setName(name);
      ids.push_back(table->add(btr));
    }
    return ids;
  }
  static void reference(OdDbDatabase* db, const OdDbObjectId& space, const OdDbObjectId& block, double x)
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setPosition(OdGePoint3d(x, 0, 0));
    append(db, space, ref, OdDbObjectId());
  }

  // Some 40,000 entities of many classes on a few layers, in both spaces, with block references
  // that carry attributes, fills and dimensions among them: well above the size that is read on several threads.
  static const std::string& mixedFile()
  {
    static const std::string bytes = [] {
      OdDbDatabasePtr db = newDrawing();
      std::vector<OdDbObjectId> layers;
      {
        OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        for (const OdChar* name : {L"WALLS", L"DOORS", L"Text", L"dims"}) {
          OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
          layer->setName(name);
          layers.push_back(table->add(layer));
        }
      }
      OdDbObjectId blockId;
      {
        OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
        btr->setName(L"TAG");
        blockId = table->add(btr);
        OdDbLinePtr line = OdDbLine::createObject();
        line->setEndPoint(OdGePoint3d(1, 1, 0));
        append(db, blockId, line, OdDbObjectId());
        OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
        def->setTag(L"NO");
        def->setTextString(L"0");
        def->setPrompt(L"Number");
        def->setHeight(0.5);
        append(db, blockId, def, OdDbObjectId());
      }
      for (int i = 0; i < 4000; ++i) {
        const OdDbObjectId layer = layers[i % layers.size()];
        const OdDbObjectId space = i % 97 == 0 ? db->getPaperSpaceId() : db->getModelSpaceId();
        const double x = i * 1.5, y = (i % 300) * 0.25;
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(x, y, 0));
        line->setEndPoint(OdGePoint3d(x + 1.0 / 3.0, y - 2, 0.5));
        append(db, space, line, layer);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(x, -y, 0));
        circle->setRadius(0.1 + i % 7);
        append(db, space, circle, layer);
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(OdGePoint3d(-x, y, 0));
        arc->setRadius(2.5);
        arc->setStartAngle(0.1 * (i % 10));
        arc->setEndAngle(3.0);
        append(db, space, arc, layer);
        OdDbPointPtr point = OdDbPoint::createObject();
        point->setPosition(OdGePoint3d(x, y, 1e-7 * i));
        append(db, space, point, layer);
        OdDbPolylinePtr pline = OdDbPolyline::createObject();
        for (unsigned k = 0; k < 4; ++k)
          pline->addVertexAt(k, OdGePoint2d(x + k, y + (k & 1)), k == 2 ? 0.5 : 0.0);
        pline->setClosed(i % 2 == 0);
        append(db, space, pline, layer);
        OdDbTextPtr text = OdDbText::createObject();
        text->setPosition(OdGePoint3d(x, y + 3, 0));
        text->setHeight(0.25);
        text->setTextString(OdString(L"Text \u00e9 ") + OdString(std::to_string(i).c_str()));
        append(db, space, text, layers[2]);
        OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
        ellipse->set(OdGePoint3d(x, y, 0), OdGeVector3d::kZAxis, OdGeVector3d(2, 0, 0), 0.5);
        append(db, space, ellipse, layer);
        if (i % 5 == 0) {
          OdDbMTextPtr mtext = OdDbMText::createObject();
          mtext->setLocation(OdGePoint3d(x, y - 3, 0));
          mtext->setContents(L"Two\\Plines");
          append(db, space, mtext, layers[2]);
        }
        if (i % 7 == 0) {
          OdDbHatchPtr hatch = OdDbHatch::createObject();
          hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
          hatch->appendLoop(1, {OdGePoint2d(x, y), OdGePoint2d(x + 1, y), OdGePoint2d(x + 1, y + 1)});
          append(db, space, hatch, layers[0]);
          OdDbAlignedDimensionPtr dim = OdDbAlignedDimension::createObject();
          dim->setXLine1Point(OdGePoint3d(x, y, 0));
          dim->setXLine2Point(OdGePoint3d(x + 2, y, 0));
          dim->setDimLinePoint(OdGePoint3d(x + 1, y + 1, 0));
          append(db, space, dim, layers[3]);
        }
        if (i % 3 == 0) {
          OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
          ref->setBlockTableRecord(blockId);
          ref->setPosition(OdGePoint3d(x, y, 0));
          append(db, space, ref, layer);
          OdDbAttributePtr attr = OdDbAttribute::createObject();
          attr->setTag(L"NO");
          attr->setTextString(OdString(std::to_string(i).c_str()));
          attr->setHeight(0.5);
          attr->setLayer(layer);
          OdDbBlockReferencePtr open = ref->objectId().safeOpenObject(OdDb::kForWrite);
          open->appendAttribute(attr);
        }
      }
      return writeDxf(db, OdDb::kDHL_1032);
    }();
    return bytes;
  }

  // The value of the n-th group of the code after the first "after" text from the middle of
  // the entities on: where a test puts its damage.
  static std::size_t valueInEntities(const std::string& bytes, const std::string& group, double share)
  {
    const std::size_t section = bytes.find("ENTITIES\n");
    const std::size_t end = bytes.find("ENDSEC\n", section);
    const std::size_t at = bytes.find(group, section + static_cast<std::size_t>((end - section) * share));
    EXPECT_NE(at, std::string::npos);
    return at + group.size();
  }

  struct Outcome
  {
    std::string message; // empty when it read
    std::string written;
    std::vector<std::string> repairs;
  };

  static Outcome readOn(unsigned threads, const std::string& bytes, bool recover)
  {
    oddbSetDxfReadThreads(threads);
    Outcome out;
    OdDbDatabasePtr db = newDrawing();
    try {
      OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
      if (recover)
        oddbRecoverDxf(db, stream);
      else
        db->readFile(stream);
      out.written = writeDxf(db, OdDb::kDHL_1032);
      for (const OdString& r : oddbDxfReadRepairs(db))
        out.repairs.push_back(r.toUtf8());
    } catch (const OdError& e) {
      out.message = e.description().toUtf8();
    }
    return out;
  }

  // Hears objects close, and whether on another thread than the one that made it.
  struct Listener : OdDbObjectReactor
  {
    int closed = 0, elsewhere = 0;
    void objectClosed(const OdDbObjectId&) override
    {
      ++closed;
      elsewhere += std::this_thread::get_id() != thread;
    }
    std::thread::id thread = std::this_thread::get_id();
  };

  // Each write on threads gives the file of one thread (which holds the text given), and the
  // listener hears its objects close as often, on the writer's thread.
  static void expectWritesAsOnOne(OdDbDatabase* db, Listener& listener,
                                  std::initializer_list<OdDb::DwgVersion> versions, const char* holds)
  {
    for (OdDb::DwgVersion version : versions) {
      oddbSetDxfReadThreads(1);
      int before = listener.closed;
      const std::string serial = writeDxf(db, version);
      const int closedOnOne = listener.closed - before;
      EXPECT_GT(closedOnOne, 0);
      ASSERT_NE(serial.find(holds), std::string::npos);
      for (unsigned threads : {3u, 8u}) {
        SCOPED_TRACE(threads);
        oddbSetDxfReadThreads(threads);
        before = listener.closed;
        EXPECT_TRUE(writeDxf(db, version) == serial) << "the files differ";
        EXPECT_EQ(listener.closed - before, closedOnOne);
      }
    }
    EXPECT_EQ(listener.elsewhere, 0);
  }

  // The file read on one thread and on several gives the same, read strictly and recovered.
  // The strict read's message is expected where one is given.
  static void expectSameOnThreads(const std::string& bytes, const char* expectedMessage)
  {
    for (bool recover : {false, true}) {
      SCOPED_TRACE(recover ? "recovered" : "read");
      const Outcome serial = readOn(1, bytes, recover);
      if (!recover && expectedMessage)
        EXPECT_EQ(serial.message, expectedMessage);
      for (unsigned threads : {3u, 8u}) {
        SCOPED_TRACE(threads);
        const Outcome parallel = readOn(threads, bytes, recover);
        EXPECT_EQ(parallel.message, serial.message);
        EXPECT_EQ(parallel.repairs, serial.repairs);
        EXPECT_TRUE(parallel.written == serial.written) << "the drawings differ";
      }
    }
  }

  // Whether a repair of the read holds the text.
  static bool said(const Outcome& out, const std::string& text)
  {
    return std::any_of(out.repairs.begin(), out.repairs.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }

  // The value at "at" up to its line's end replaced: the strict read fails with words that hold
  // "said", on one thread as on several, and recovery mends the same.
  static void expectDamageSameOnThreads(std::string bytes, std::size_t at, const char* value, const char* said)
  {
    bytes.replace(at, bytes.find('\n', at) - at, value);
    const Outcome broken = readOn(1, bytes, false);
    EXPECT_NE(broken.message.find(said), std::string::npos) << broken.message;
    expectSameOnThreads(bytes, broken.message.c_str());
  }
};

TEST_F(DxfThreadsTest, ALargeDrawingReadsOnThreadsAsOnOne)
{
  const std::string& bytes = mixedFile();
  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  // What one thread reads writes the file it came from.
  EXPECT_TRUE(serial.written == bytes);
  expectSameOnThreads(bytes, "");
}

// Large drawings read at the same time on several threads, each of them read on several more,
// come out as one read alone, and go again side by side.
TEST_F(DxfThreadsTest, LargeDrawingsReadAtOnceAsAlone)
{
  const std::string& bytes = mixedFile();
  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  std::vector<Outcome> outcomes(3);
  std::vector<std::thread> readers;
  for (Outcome& out : outcomes)
    readers.emplace_back([&bytes, &out] { out = readOn(4, bytes, false); });
  for (std::thread& t : readers)
    t.join();
  for (const Outcome& out : outcomes) {
    EXPECT_EQ(out.message, "");
    EXPECT_TRUE(out.written == serial.written) << "the drawings differ";
  }
}

// A large drawing is written on several threads byte for byte as on one: entities of every class,
// in both spaces, with attributes, extended data and a reactor among them.
TEST_F(DxfThreadsTest, ALargeDrawingWritesOnThreadsAsOnOne)
{
  // Made before the drawing, which it outlives: it hears the drawing's objects go.
  OdStaticRxObject<Listener> listener;
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, mixedFile());
  {
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
    int n = 0;
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step(), ++n) {
      if (n % 1000 == 7) {
        OdDbEntityPtr ent = it->objectId().safeOpenObject(OdDb::kForWrite);
        OdResBufPtr xdata = OdResBuf::newRb(1001);
        xdata->setString(L"ACAD");
        OdResBufPtr x = xdata->setNext(OdResBuf::newRb(1000));
        x->setString(L"kept \u00e9");
        x = x->setNext(OdResBuf::newRb(1040));
        x->setDouble(2.5);
        ent->setXData(xdata);
      }
      if (n == 20011) {
        OdDbEntityPtr ent = it->objectId().safeOpenObject();
        ent->addReactor(&listener);
      }
    }
  }
  // Each write on threads gives the file of one thread, and the reactor hears its entity close as
  // often, on the writer's thread.
  expectWritesAsOnOne(db, listener, {OdDb::kDHL_1032, OdDb::kDHL_1015, OdDb::kDHL_1021}, "kept");
}

// A plan's kinds in many blocks and in the model space, each part above the size written on
// several threads: texts of no style, paragraph texts, fills, dimensions and references whose
// attributes end in a SEQEND, one attribute erased and one watched by a reactor. The file is the
// one thread's, and the reactor hears its attribute close as often, on the writer's thread.
TEST_F(DxfThreadsTest, BlocksAndReferencesWithAttributesWriteOnThreadsAsOnOne)
{
  OdStaticRxObject<Listener> listener;
  OdDbDatabasePtr db = newDrawing();
  std::vector<OdDbObjectId> blocks;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (int b = 0; b < 2600; ++b) {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
      btr->setName(OdString(L"*D") + OdString(std::to_string(b).c_str()));
      blocks.push_back(table->add(btr));
    }
  }
  std::vector<OdDbObjectId> attributes;
  // A reference with an attribute, into the space given.
  auto reference = [&](const OdDbObjectId& space, const OdDbObjectId& block, double x) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    ref->setPosition(OdGePoint3d(x, 1, 0));
    append(db, space, ref, OdDbObjectId());
    OdDbAttributePtr attr = OdDbAttribute::createObject();
    attr->setTag(L"NO");
    attr->setTextString(OdString(std::to_string(attributes.size()).c_str()));
    attr->setHeight(0.5);
    OdDbBlockReferencePtr open = ref->objectId().safeOpenObject(OdDb::kForWrite);
    attributes.push_back(open->appendAttribute(attr));
  };
  auto text = [&](const OdDbObjectId& space, double x) {
    OdDbTextPtr t = OdDbText::createObject();
    t->setPosition(OdGePoint3d(x, 2, 0));
    t->setHeight(0.25);
    t->setTextString(OdString(L"T\u00e9 ") + OdString(std::to_string(x).c_str()));
    t->setTextStyle(OdDbObjectId());
    append(db, space, t, OdDbObjectId());
    OdDbMTextPtr m = OdDbMText::createObject();
    m->setLocation(OdGePoint3d(x, 3, 0));
    m->setContents(L"Two\\Plines");
    append(db, space, m, OdDbObjectId());
  };
  for (int b = 0; b < 2600; ++b) {
    for (int k = 0; k < 5; ++k) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(b, k + 1.0 / 3.0, 0));
      append(db, blocks[b], line, OdDbObjectId());
    }
    text(blocks[b], b);
    if (b % 2)
      reference(blocks[b], blocks[b - 1], b);
    OdDbAlignedDimensionPtr dim = OdDbAlignedDimension::createObject();
    dim->setXLine2Point(OdGePoint3d(b, 0, 0));
    append(db, blocks[b], dim, OdDbObjectId());
  }
  for (int i = 0; i < 4200; ++i) {
    reference(db->getModelSpaceId(), blocks[i % blocks.size()], i);
    text(db->getModelSpaceId(), i);
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    hatch->appendLoop(1, {OdGePoint2d(i, 0), OdGePoint2d(i + 1, 0), OdGePoint2d(i + 1, 1)});
    append(db, db->getModelSpaceId(), hatch, OdDbObjectId());
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(1 + i % 3);
    append(db, db->getModelSpaceId(), circle, OdDbObjectId());
  }
  {
    OdDbObjectPtr gone = attributes[attributes.size() / 2].safeOpenObject(OdDb::kForWrite);
    gone->erase();
  }
  OdDbObjectPtr watched = attributes[attributes.size() / 3].safeOpenObject();
  watched->addReactor(&listener);
  watched.release();
  expectWritesAsOnOne(db, listener, {OdDb::kDHL_1032, OdDb::kDHL_1015}, "SEQEND");
  // What was written reads back to the same file.
  oddbSetDxfReadThreads(1);
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  const Outcome again = readOn(8, written, false);
  ASSERT_EQ(again.message, "");
  EXPECT_TRUE(again.written == written) << "the drawing read back differs";
}

// A large drawing's entities are freed on several threads when it goes: one held elsewhere lives on
// out of any drawing, and a reactor hears its entity go on the thread that lets the drawing go.
TEST_F(DxfThreadsTest, ALargeDrawingGoesWithWhatIsHeldLeft)
{
  struct Listener : OdDbObjectReactor
  {
    int gone = 0, elsewhere = 0;
    void goodbye(const OdDbObject*) override
    {
      ++gone;
      elsewhere += std::this_thread::get_id() != thread;
    }
    std::thread::id thread = std::this_thread::get_id();
  };
  OdStaticRxObject<Listener> listener;
  OdDbEntityPtr held;
  {
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, mixedFile());
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = model->newIterator();
    for (int n = 0; !it->done() && n < 30000; it->step(), ++n) {
      if (n == 10)
        held = it->objectId().safeOpenObject();
      if (n == 25000)
        it->objectId().safeOpenObject()->addReactor(&listener);
    }
  }
  EXPECT_EQ(listener.gone, 1);
  EXPECT_EQ(listener.elsewhere, 0);
  ASSERT_TRUE(held.get());
  EXPECT_EQ(held->database(), nullptr);
  EXPECT_TRUE(held->objectId().isNull());
  EXPECT_EQ(held->numRefs(), 1);
}

// Layers the tables do not list are made by the reader as it meets them, with the next free
// handles: on threads too, in the same order.
TEST_F(DxfThreadsTest, LayersTheTablesLackAreMadeInFileOrder)
{
  std::string bytes = mixedFile();
  for (double share : {0.1, 0.35, 0.6, 0.9}) {
    const std::size_t at = valueInEntities(bytes, "\n  8\nWALLS\n", share);
    bytes.replace(at - 6, 5, share < 0.5 ? "NEW1" : "NEW2");
  }
  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  EXPECT_NE(serial.written.find("\n  2\nNEW1\n"), std::string::npos);
  EXPECT_NE(serial.written.find("\n  2\nNEW2\n"), std::string::npos);
  expectSameOnThreads(bytes, "");
}

// A layer named in several spellings across the entities read ahead (another letter case, an
// escape kept as it stands, nothing at all): every spelling finds the record it always did, the
// record lacking is made once, on threads as on one.
TEST_F(DxfThreadsTest, LayerNamesInEverySpellingFindTheirRecordsOnThreads)
{
  std::string bytes = mixedFile();
  const char* const spellings[] = {"walls", "Walls", "", "NEW\\U+00C4", "new\\u+00c4", "WALLS"};
  const std::string given = "\n  8\nWALLS\n";
  std::size_t at = bytes.find("ENTITIES\n"), k = 0;
  for (; (at = bytes.find(given, at)) != std::string::npos; ++k) {
    const std::string spelling = spellings[k % 6];
    bytes.replace(at + 5, 5, spelling);
    at += 5 + spelling.size();
  }
  ASSERT_GT(k, 1000u);
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    oddbSetDxfReadThreads(threads);
    OdDbDatabasePtr db = newDrawing();
    readDxf(db, bytes);
    int made = 0, walls = 0;
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) {
      const OdString name = OdDbSymbolTableRecordPtr(it->getRecordId().safeOpenObject())->getName();
      made += name.iCompare(L"NEW\\U+00C4") == 0;
    }
    EXPECT_EQ(made, 1);
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
      walls += OdDbEntityPtr(it->objectId().safeOpenObject())->layer() == L"WALLS";
    EXPECT_GT(walls, 0);
  }
  expectSameOnThreads(bytes, "");
}

// Entities that name a layer or a linetype the tables lack: each record is made once, every entity
// keeps the name it gave, on threads as on one, and one audit line names what was made. A thousand
// entities stay below the size read on threads; the large drawing is read ahead on them.
TEST_F(DxfThreadsTest, RecordsTheTablesLackAreMadeOnceAndSaidOnce)
{
  // Every model space entity's layer renamed to one the file never defines, every seventh with a
  // linetype it never defines either.
  auto lacking = [](std::string bytes, int renames) {
    const std::size_t entities = bytes.find("ENTITIES\n");
    std::size_t at = entities;
    for (int k = 0; (at = bytes.find("\nAcDbEntity\n  8\n", at)) != std::string::npos; ++k) {
      at += 16;
      const std::size_t end = bytes.find('\n', at);
      std::string given = "GONE" + std::to_string(k % renames);
      if (k % 7 == 0)
        given += "\n  6\nDASHDOTX";
      bytes.replace(at, end - at, given);
    }
    return bytes;
  };
  const std::string small = [] {
    OdDbDatabasePtr db = newDrawing();
    for (int i = 0; i < 1000; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i, 1, 0));
      append(db, db->getModelSpaceId(), line, OdDbObjectId());
    }
    return writeDxf(db, OdDb::kDHL_1032);
  }();
  const struct
  {
    const char* what;
    std::string bytes;
    int layers;
  } cases[] = {
    {"a thousand entities, one layer", lacking(small, 1), 1},
    {"a large drawing, three layers", lacking(mixedFile(), 3), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t dashedOnOne = 0;
    for (unsigned threads : {1u, 8u}) {
      SCOPED_TRACE(threads);
      oddbSetDxfReadThreads(threads);
      OdDbDatabasePtr db = newDrawing();
      readDxf(db, c.bytes);
      int made = 0;
      OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
      for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
        made += OdDbSymbolTableRecordPtr(it->getRecordId().safeOpenObject())->getName().left(4) == L"GONE";
      EXPECT_EQ(made, c.layers);
      OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject();
      EXPECT_TRUE(linetypes->has(L"DASHDOTX"));
      // Each entity on the layer its file named, the seventh ones with the linetype too.
      std::size_t onMade = 0, dashed = 0, entities = 0;
      OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
      for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step(), ++entities) {
        OdDbEntityPtr ent = it->objectId().safeOpenObject();
        onMade += ent->layer().left(4) == L"GONE";
        dashed += ent->linetype() == L"DASHDOTX";
      }
      EXPECT_EQ(onMade, entities);
      // Attributes take their share of the sevenths too; on threads, as many as on one.
      EXPECT_GT(dashed, entities / 8);
      if (threads == 1)
        dashedOnOne = dashed;
      EXPECT_EQ(dashed, dashedOnOne);
      std::vector<std::string> said;
      for (const OdString& r : oddbDxfReadRepairs(db))
        if (r.toUtf8().find("that the tables lack") != std::string::npos)
          said.push_back(r.toUtf8());
      ASSERT_EQ(said.size(), 1u);
      EXPECT_NE(said[0].find(std::to_string(c.layers) + (c.layers == 1 ? " layer (GONE0" : " layers (GONE0")),
                std::string::npos)
        << said[0];
      EXPECT_NE(said[0].find("1 linetype (DASHDOTX)"), std::string::npos) << said[0];
    }
  }
  expectSameOnThreads(cases[1].bytes, "");
}

// A drawing whose blocks hold most of its entities (the pictures of many dimensions): the BLOCKS
// section is read ahead on threads as the ENTITIES section is, and comes out as on one thread,
// references to later blocks, attribute definitions and a damaged entity among them.
TEST_F(DxfThreadsTest, ManyBlocksReadOnThreadsAsOnOne)
{
  const std::string good = [] {
    OdDbDatabasePtr db = newDrawing();
    std::vector<OdDbObjectId> blocks;
    {
      OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      for (int b = 0; b < 400; ++b) {
        OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
        btr->setName(OdString(L"DIM") + OdString(std::to_string(b).c_str()));
        blocks.push_back(table->add(btr));
      }
    }
    for (int b = 0; b < 400; ++b) {
      for (int k = 0; k < 150; ++k) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(b, k, 0));
        line->setEndPoint(OdGePoint3d(b + 1.0 / 3.0, k, 0.5));
        append(db, blocks[b], line, OdDbObjectId());
        OdDbPointPtr point = OdDbPoint::createObject();
        point->setPosition(OdGePoint3d(b, k, 1e-7 * k));
        append(db, blocks[b], point, OdDbObjectId());
      }
      // A reference to a block defined later in the file.
      if (b + 1 < 400) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(blocks[b + 1]);
        ref->setPosition(OdGePoint3d(b, 0, 0));
        append(db, blocks[b], ref, OdDbObjectId());
      }
      OdDbMTextPtr mtext = OdDbMText::createObject();
      mtext->setContents(OdString(L"Dim ") + OdString(std::to_string(b).c_str()));
      append(db, blocks[b], mtext, OdDbObjectId());
      if (b % 50 == 0) {
        OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
        def->setTag(L"NO");
        def->setHeight(0.5);
        append(db, blocks[b], def, OdDbObjectId());
      }
    }
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(blocks[7]);
    append(db, db->getModelSpaceId(), ref, OdDbObjectId());
    return writeDxf(db, OdDb::kDHL_1032);
  }();
  const Outcome serial = readOn(1, good, false);
  ASSERT_EQ(serial.message, "");
  EXPECT_TRUE(serial.written == good);
  expectSameOnThreads(good, "");
  // A point that does not read, deep among the blocks: the same message and the same mending.
  std::string damaged = good;
  const std::string marker = "\nAcDbPoint\n 10\n";
  const std::size_t at = damaged.find(marker, damaged.size() / 3) + marker.size();
  ASSERT_GT(at, marker.size());
  damaged.replace(at, damaged.find('\n', at) - at, "x1.5");
  expectSameOnThreads(damaged, nullptr);
  EXPECT_NE(readOn(8, damaged, false).message, "");
  // Far into the blocks, past the text the reader gave back as it went: the message names the
  // line of the damage, on one thread and on several.
  const std::size_t blocks = good.find("\nBLOCKS\n");
  const std::size_t blocksEnd = good.find("\nENDSEC\n", blocks);
  ASSERT_GT(blocksEnd - blocks, std::size_t(12) << 20);
  std::string late = good;
  const std::size_t lateAt = late.find(marker, blocks + (blocksEnd - blocks) * 9 / 10) + marker.size();
  ASSERT_LT(lateAt, blocksEnd);
  late.replace(lateAt, late.find('\n', lateAt) - lateAt, "x2.5");
  const std::string line = "line " + std::to_string(std::count(late.begin(), late.begin() + lateAt, '\n') + 1);
  const Outcome lateSerial = readOn(1, late, false);
  EXPECT_NE(lateSerial.message.find(line), std::string::npos) << lateSerial.message << " / " << line;
  expectSameOnThreads(late, lateSerial.message.c_str());
}

// The blocks many references name are looked up on threads: a block that comes to hold a
// reference to itself, behind thousands of references, is refused and said as on one thread.
TEST_F(DxfThreadsTest, ABlockHoldingItselfBehindManyReferencesIsSaidAsOnOne)
{
  const std::string good = [] {
    OdDbDatabasePtr db = newDrawing();
    const std::vector<OdDbObjectId> ids = addBlocks(db, {L"TAG", L"LOOPX", L"LOOPY"});
    const OdDbObjectId tag = ids[0], outer = ids[1], inner = ids[2];
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    append(db, tag, line, OdDbObjectId());
    reference(db, outer, inner, 0);
    reference(db, inner, tag, 0);
    for (int i = 0; i < 9000; ++i)
      reference(db, db->getModelSpaceId(), i == 6000 ? outer : tag, i);
    return writeDxf(db, OdDb::kDHL_1032);
  }();
  expectSameOnThreads(good, "");
  // The reference in LOOPX comes to name LOOPX itself.
  std::string looped = good;
  const std::size_t block = looped.find("\nBLOCK\n", looped.find("BLOCKS\n"));
  const std::size_t def = looped.find("\n  2\nLOOPX\n", block);
  const std::size_t name = looped.find("\n  2\nLOOPY\n", looped.find("\nINSERT\n", def));
  ASSERT_NE(name, std::string::npos);
  ASSERT_LT(name, looped.find("\nENDBLK\n", def));
  looped.replace(name, 12, "\n  2\nLOOPX\n");
  expectSameOnThreads(looped, nullptr);
  EXPECT_NE(readOn(8, looped, false).message.find("the INSERT makes its block hold a reference to itself"),
            std::string::npos);
  EXPECT_FALSE(readOn(8, looped, true).repairs.empty());
}

// A loop of blocks through three of them (AAAA holds BBBB, which holds CCCC, which holds AAAA),
// among thousands of references to a block that holds none: the read refuses it; recovery leaves
// out the first reference that closes the loop, once, and keeps the others, as on one thread.
TEST_F(DxfThreadsTest, ALoopThroughSeveralBlocksIsCutOnceAsOnOne)
{
  std::string bytes = [] {
    OdDbDatabasePtr db = newDrawing();
    const std::vector<OdDbObjectId> ids = addBlocks(db, {L"TAG", L"AAAA", L"BBBB", L"CCCC", L"DDDD"});
    const OdDbObjectId tag = ids[0], a = ids[1], b = ids[2], c = ids[3], d = ids[4];
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    append(db, tag, line, OdDbObjectId());
    for (int k = 0; k < 3; ++k)
      reference(db, a, tag, k);
    reference(db, a, b, 0);
    reference(db, b, tag, 0);
    reference(db, b, c, 0);
    reference(db, c, tag, 0);
    reference(db, c, d, 0); // named AAAA in the file below
    for (int i = 0; i < 9000; ++i)
      reference(db, i % 2 ? db->getModelSpaceId() : db->getPaperSpaceId(), i == 4000 ? a : tag, i);
    return writeDxf(db, OdDb::kDHL_1032);
  }();
  const std::size_t cBlock = bytes.find("\nAcDbBlockBegin\n  2\nCCCC\n");
  const std::size_t toD = bytes.find("\n  2\nDDDD\n", cBlock);
  ASSERT_NE(toD, std::string::npos);
  ASSERT_LT(toD, bytes.find("\nENDBLK\n", cBlock));
  bytes.replace(toD, 11, "\n  2\nAAAA\n");

  expectSameOnThreads(bytes, nullptr);
  EXPECT_NE(readOn(8, bytes, false).message.find("the INSERT makes its block hold a reference to itself"),
            std::string::npos);
  oddbSetDxfReadThreads(8);
  OdDbDatabasePtr db = newDrawing();
  OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  oddbRecoverDxf(db, stream);
  std::size_t cut = 0;
  for (const OdString& r : oddbDxfReadRepairs(db))
    cut += r.find(L"a reference to itself") != -1;
  EXPECT_EQ(cut, 1u);
  // What each block holds now: AAAA's reference to BBBB closed the loop first and went.
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  auto names = [&](const OdChar* block) {
    std::vector<std::string> out;
    OdDbBlockTableRecordPtr btr = table->getAt(block).safeOpenObject();
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step())
      if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->objectId().openObject())) {
        OdDbBlockTableRecordPtr named = ref->blockTableRecord().safeOpenObject();
        out.push_back(named->getName().toUtf8());
      }
    return out;
  };
  EXPECT_EQ(names(L"AAAA"), (std::vector<std::string>{"TAG", "TAG", "TAG"}));
  EXPECT_EQ(names(L"BBBB"), (std::vector<std::string>{"TAG", "CCCC"}));
  EXPECT_EQ(names(L"CCCC"), (std::vector<std::string>{"TAG", "AAAA"}));
}

// A drawing of thousands of blocks reads its block records on threads: deep among them, a name an
// earlier record holds, one no record may take, a second handle and a flag that does not read come
// out with the same drawing, the same repairs and the same message as on one thread.
TEST_F(DxfThreadsTest, ManyBlockRecordsReadOnThreadsAsOnOne)
{
  const std::string good = [] {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (int b = 0; b < 3000; ++b) {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
      btr->setName(OdString(L"B") + OdString(std::to_string(b).c_str()));
      const OdDbObjectId id = table->add(btr);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(b, 1, 0));
      append(db, id, line, OdDbObjectId());
    }
    return writeDxf(db, OdDb::kDHL_1032);
  }();
  const Outcome serial = readOn(1, good, false);
  ASSERT_EQ(serial.message, "");
  EXPECT_TRUE(serial.written == good);
  expectSameOnThreads(good, "");
  // The name group of block record n, in the table (it comes before the blocks).
  auto name = [](const std::string& bytes, int n) {
    const std::string group = "\n  2\nB" + std::to_string(n) + "\n";
    const std::size_t at = bytes.find(group);
    EXPECT_LT(at, bytes.find("\nBLOCKS\n"));
    return at + 5;
  };
  std::string mended = good;
  mended.replace(name(mended, 2500), 5, "B100");
  mended.replace(name(mended, 2700), 5, "B<2>");
  mended.insert(name(mended, 2900) + 6, "  5\nABC\n");
  const Outcome repaired = readOn(1, mended, false);
  ASSERT_EQ(repaired.message, "");
  EXPECT_TRUE(said(repaired, "\"B100\" is an earlier record's"));
  EXPECT_TRUE(said(repaired, "\"B<2>\" is not allowed"));
  EXPECT_TRUE(said(repaired, "holds a second handle (group 5) \"ABC\""));
  expectSameOnThreads(mended, "");
  expectDamageSameOnThreads(mended, mended.find("\n 70\n", name(mended, 2800)) + 5, "x", "group 70");
}

// Among thousands of block records, those of further paper spaces (a name "*Paper_Space" begins,
// in any case) each get a layout of their own in the table's order, and the two spaces are the
// records of their names; blocks and references found by names in another case come out as on
// one thread.
TEST_F(DxfThreadsTest, FurtherPaperSpacesAmongManyBlockRecordsGetTheirLayouts)
{
  std::string bytes = [] {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    // Named with "Q" for now: the "*" is put in the file, as another program writes it.
    const std::vector<std::pair<int, const OdChar*>> special = {
      {700, L"QPaper_Space1"}, {1500, L"QPaper_Spac"}, {2200, L"QPAPER_SPACE2"}, {2900, L"Qpaper_spaceX"}};
    std::size_t next = 0;
    for (int b = 0; b < 3000; ++b) {
      OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
      const bool own = next < special.size() && special[next].first == b;
      btr->setName(own ? OdString(special[next++].second) : OdString(L"B") + OdString(std::to_string(b).c_str()));
      const OdDbObjectId id = table->add(btr);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(b, 1, 0));
      append(db, id, line, OdDbObjectId());
      if (b % 500 == 7) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(id);
        append(db, db->getModelSpaceId(), ref, OdDbObjectId());
      }
    }
    return writeDxf(db, OdDb::kDHL_1032);
  }();
  for (std::size_t at = bytes.find("\nQ"); at != std::string::npos; at = bytes.find("\nQ", at))
    bytes[++at] = '*';
  // A reference names its block in another case than the block's own.
  const std::size_t ref = bytes.find("\n  2\nB1507\n", bytes.find("\nENTITIES\n"));
  ASSERT_NE(ref, std::string::npos);
  bytes.replace(ref + 5, 5, "b1507");

  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  std::vector<std::string> made;
  for (const std::string& r : serial.repairs)
    if (r.find("a paper space without its layout") != std::string::npos)
      made.push_back(r);
  EXPECT_EQ(made, (std::vector<std::string>{
                    "Block \"*Paper_Space1\": a paper space without its layout; layout \"Layout2\" made for it",
                    "Block \"*PAPER_SPACE2\": a paper space without its layout; layout \"Layout3\" made for it",
                    "Block \"*paper_spaceX\": a paper space without its layout; layout \"Layout4\" made for it"}));
  expectSameOnThreads(bytes, "");

  oddbSetDxfReadThreads(8);
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, bytes);
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject();
  EXPECT_EQ(model->getName(), OdString(L"*Model_Space"));
  EXPECT_EQ(paper->getName(), OdString(L"*Paper_Space"));
  OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  for (const auto& [layout, block] : {std::pair<const OdChar*, const OdChar*>{L"Layout2", L"*Paper_Space1"},
                                      {L"Layout3", L"*PAPER_SPACE2"},
                                      {L"Layout4", L"*paper_spaceX"}}) {
    SCOPED_TRACE(OdString(layout).toUtf8());
    OdDbLayoutPtr read = OdDbLayout::cast(layouts->getAt(layout).openObject());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->getBlockTableRecordId(), blocks->getAt(block));
  }
  EXPECT_TRUE(layouts->getAt(L"Layout5").isNull());
  OdDbBlockTableRecordPtr short11 = blocks->getAt(L"*Paper_Spac").safeOpenObject();
  EXPECT_TRUE(short11->getLayoutId().isNull());
  // The reference in another case found its block.
  std::size_t found = 0;
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
    if (OdDbBlockReferencePtr br = OdDbBlockReference::cast(it->objectId().openObject()))
      found += br->blockTableRecord() == blocks->getAt(L"B1507");
  EXPECT_EQ(found, 1u);
}

// The entities of the ENTITIES section are read ahead while the reader is still in the blocks:
// what the blocks add to the tables, a layer the tables lack that a block's entity names first and
// a block that no record names, which references among the entities name, and a handle a block's
// entity took, come out as on one thread; so does damage in a block's header.
TEST_F(DxfThreadsTest, EntitiesReadAheadOfTheBlocksComeOutAsAfterThem)
{
  std::string bytes = mixedFile();
  const std::size_t blocks = bytes.find("\nBLOCKS\n");
  ASSERT_NE(blocks, std::string::npos);
  // The block TAG renamed: no record names the block now.
  const std::size_t tag = bytes.find("\n  2\nTAG\n", blocks);
  ASSERT_NE(tag, std::string::npos);
  bytes.replace(tag, 9, "\n  2\nTAGX\n");
  // Its line on a layer the tables lack.
  const std::size_t layer = bytes.find("\nAcDbEntity\n  8\n0\n", tag);
  ASSERT_LT(layer, bytes.find("\nENDBLK\n", tag));
  bytes.replace(layer + 16, 1, "FROMBLOCK");
  const std::size_t lineHandle = bytes.find("\nLINE\n  5\n", tag) + 10;
  const std::string handle = bytes.substr(lineHandle, bytes.find('\n', lineHandle) - lineHandle);
  // Deep among the entities: the same layer, references to the renamed block, the line's handle.
  for (double share : {0.2, 0.7}) {
    const std::size_t at = valueInEntities(bytes, "\n  8\nWALLS\n", share);
    bytes.replace(at - 6, 5, "FROMBLOCK");
    const std::size_t ref = bytes.find("\n  2\nTAG\n", valueInEntities(bytes, "\nAcDbBlockReference\n", share));
    ASSERT_NE(ref, std::string::npos);
    bytes.replace(ref, 9, "\n  2\nTAGX\n");
  }
  const std::size_t circle = valueInEntities(bytes, "\nCIRCLE\n  5\n", 0.5);
  bytes.replace(circle, bytes.find('\n', circle) - circle, handle);
  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  EXPECT_NE(serial.written.find("\n  2\nFROMBLOCK\n"), std::string::npos);
  EXPECT_NE(serial.written.find("\n  2\nTAGX\n"), std::string::npos);
  expectSameOnThreads(bytes, "");
  // The block's base point does not read: the same message, and recovered, the same left out.
  expectDamageSameOnThreads(bytes, bytes.find("\n 10\n", bytes.find("\n  2\nTAGX\n", blocks)) + 5, "1.5x", "1.5x");
}

// Deep among the entities read ahead: a paragraph text and a dimension name styles the tables
// lack (the text style is made, the dimension style left out), and the end of a reference's
// attributes gives a handle an object holds. Each is mended and said as on one thread.
TEST_F(DxfThreadsTest, KeptEntitiesAndAttributeEndsReadAheadAreMendedAsOnOne)
{
  std::string bytes = mixedFile();
  // A style group put first in the part the marker begins, from share of the entities on.
  auto name = [&](const std::string& marker, double share, const std::string& group) {
    bytes.insert(valueInEntities(bytes, marker, share), group);
  };
  name("\nAcDbMText\n", 0.6, "  7\nNoSuchStyle\n");
  name("\nAcDbDimension\n", 0.7, "  3\nNoSuchDims\n");
  // The handle of a SEQEND after attributes, further on.
  const std::size_t seqEnd = bytes.find("\n  5\n", valueInEntities(bytes, "\nSEQEND\n", 0.8) - 1) + 5;
  ASSERT_GT(seqEnd, 5u);
  bytes.replace(seqEnd, bytes.find('\n', seqEnd) - seqEnd, "1");
  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  EXPECT_TRUE(said(serial, "1 text style (NoSuchStyle) that the tables lack: the records are made"));
  EXPECT_TRUE(said(serial, "names the dimension style \"NoSuchDims\""));
  expectSameOnThreads(bytes, "");
}

// Damage deep in the entities: the strict read names the same line on any number of threads, and
// the recovered read leaves out the same and keeps the same.
TEST_F(DxfThreadsTest, DamageDeepInTheEntitiesGivesTheSameMessage)
{
  const std::string& good = mixedFile();
  const struct
  {
    const char* what;
    const char* group;
    double share;
    const char* value;
    const char* problem;
  } cases[] = {
    {"a coordinate", "\nAcDbLine\n 10\n", 0.55, "1.5x", "the value \"1.5x\" of group 10 is not a number"},
    {"a centre", "\nAcDbCircle\n 10\n", 0.3, "nan", "the value \"nan\" of group 10 is not a number"},
    {"a handle", "\nLINE\n  5\n", 0.7, "XYZ", "the handle \"XYZ\" is not a hexadecimal number"},
    {"a flag", "\nAcDbPolyline\n 90\n", 0.8, "4.5", "the value \"4.5\" of group 90 is not an integer"},
    {"an entity name", "\n  0\n", 0.45, "LI NE", "an entity name that is not one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    const std::size_t at = valueInEntities(bytes, c.group, c.share);
    const std::size_t lineEnd = bytes.find('\n', at);
    bytes.replace(at, lineEnd - at, c.value);
    const std::string line =
      "line " + std::to_string(1 + std::count(bytes.begin(), bytes.begin() + at, '\n'));
    expectSameOnThreads(bytes, ("DXF " + line + ": " + c.problem).c_str());
  }
  // What the threads that read ahead look at for the reader: a reference's block name, the part a
  // fill or a paragraph text needs. The message names the entity's line.
  const struct
  {
    const char* what;
    const char* text;
    const char* damaged;
    const char* problem;
  } parts[] = {
    {"a reference without its block name", "\nAcDbBlockReference\n", nullptr,
     "an INSERT without the name of its block (group 2)"},
    {"a fill without its part", "\n100\nAcDbHatch\n", "\n100\nAcDbHatcx\n", "the HATCH lacks its AcDbHatch part"},
    {"a paragraph text without its part", "\n100\nAcDbMText\n", "\n100\nAcDbMTexx\n",
     "the MTEXT lacks its AcDbMText part"},
  };
  for (const auto& c : parts) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    const std::size_t section = bytes.find("ENTITIES\n");
    const std::size_t at = bytes.find(c.text, section + (bytes.find("ENDSEC\n", section) - section) / 2);
    ASSERT_NE(at, std::string::npos);
    if (c.damaged) {
      bytes.replace(at, std::strlen(c.text), c.damaged);
    } else {
      // The block name's line goes blank.
      const std::size_t name = bytes.find("\n  2\n", at) + 5;
      bytes.replace(name, bytes.find('\n', name) - name, " ");
    }
    const Outcome serial = readOn(1, bytes, false);
    EXPECT_NE(serial.message.find(c.problem), std::string::npos) << serial.message;
    expectSameOnThreads(bytes, serial.message.c_str());
  }
}

// Handles the file gives twice, or leaves empty, deep in the entities: those read ahead get the
// same fresh handles as on one thread.
TEST_F(DxfThreadsTest, HandlesGivenTwiceOrLeftEmptyAreMadeAlike)
{
  std::string bytes = mixedFile();
  const std::size_t first = valueInEntities(bytes, "\nCIRCLE\n  5\n", 0.2);
  const std::string taken = bytes.substr(first, bytes.find('\n', first) - first);
  for (double share : {0.4, 0.65}) {
    const std::size_t at = valueInEntities(bytes, "\nCIRCLE\n  5\n", share);
    bytes.replace(at, bytes.find('\n', at) - at, share < 0.5 ? taken : std::string());
  }
  const Outcome serial = readOn(1, bytes, false);
  ASSERT_EQ(serial.message, "");
  EXPECT_FALSE(serial.written == mixedFile()) << "the handles were not changed";
  expectSameOnThreads(bytes, "");
}

// An entity read ahead that names a handle above every object (a reactor of another program's
// drawing) keeps the seed above it, as on one thread: a fresh object must never take that handle.
TEST_F(DxfThreadsTest, AHandleNamedAboveEveryObjectKeepsTheSeedAboveIt)
{
  for (const char* kind : {"\nLINE\n  5\n", "\nMTEXT\n  5\n"}) {
    SCOPED_TRACE(kind);
    std::string bytes = mixedFile();
    const std::size_t at = valueInEntities(bytes, kind, 0.7);
    bytes.insert(bytes.find('\n', at) + 1, "102\n{ACAD_REACTORS\n330\nFFFFFF0\n102\n}\n");
    const Outcome serial = readOn(1, bytes, false);
    ASSERT_EQ(serial.message, "");
    EXPECT_NE(serial.written.find("$HANDSEED\n  5\nFFFFFF1\n"), std::string::npos);
    expectSameOnThreads(bytes, "");
  }
}

// Every object a large read gives the drawing is closed and neither new nor changed, at the
// handle its file gives it: where the handles stand close together, and where one lies far above
// the rest (the drawing keeps such a one apart); the seed is above them all.
TEST_F(DxfThreadsTest, ObjectsReadAreClosedAndUnchangedAtTheirHandles)
{
  std::string sparse = mixedFile();
  const std::size_t at = valueInEntities(sparse, "\nLINE\n  5\n", 0.5);
  sparse.replace(at, sparse.find('\n', at) - at, "7FFFFFFF");
  for (const std::string* bytes : {&mixedFile(), static_cast<const std::string*>(&sparse)}) {
    SCOPED_TRACE(bytes == &sparse ? "one handle far above" : "handles close together");
    for (unsigned threads : {1u, 8u}) {
      SCOPED_TRACE(threads);
      oddbSetDxfReadThreads(threads);
      OdDbDatabasePtr db = newDrawing();
      OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes->data(), bytes->size());
      db->readFile(stream);
      std::size_t seen = 0, fresh = 0, changed = 0;
      auto look = [&](const OdDbObjectId& id) {
        OdDbObjectPtr obj = id.openObject();
        ASSERT_FALSE(obj.isNull());
        ++seen;
        fresh += obj->isNewObject();
        changed += obj->isModified();
      };
      OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
      for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
        look(it->getRecordId());
        OdDbBlockTableRecordPtr btr = it->getRecordId().safeOpenObject();
        for (OdDbObjectIteratorPtr e = btr->newIterator(); !e->done(); e->step())
          look(e->objectId());
      }
      OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
      for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
        look(it->getRecordId());
      EXPECT_GT(seen, 30000u);
      EXPECT_EQ(fresh, 0u);
      EXPECT_EQ(changed, 0u);
      if (bytes == &sparse) {
        OdDbObjectId far = db->getOdDbObjectId(OdDbHandle(0x7FFFFFFFull));
        ASSERT_FALSE(far.isNull());
        EXPECT_TRUE(OdDbLine::cast(far.openObject()).get() != nullptr);
        EXPECT_GT(db->handseed().value(), 0x7FFFFFFFull);
      }
    }
  }
}

// A read outside a load (the reader called on its own) tells the drawing's reactors of each
// object it takes, on threads as on one.
TEST_F(DxfThreadsTest, ReactorsHearOfEachObjectOutsideALoad)
{
  struct Count : OdStaticRxObject<OdDbDatabaseReactor>
  {
    void objectAppended(const OdDbDatabase*, const OdDbObject*) override { ++appended; }
    std::size_t appended = 0;
  };
  std::size_t counts[2] = {};
  for (unsigned threads : {1u, 8u}) {
    oddbSetDxfReadThreads(threads);
    OdDbDatabasePtr db = newDrawing();
    Count count;
    db->addReactor(&count);
    const std::string& bytes = mixedFile();
    OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
    oddbReadDxf(db, stream);
    db->removeReactor(&count);
    counts[threads == 1 ? 0 : 1] = count.appended;
  }
  EXPECT_GT(counts[0], std::size_t(30000));
  EXPECT_EQ(counts[1], counts[0]);
}

// The header's extents are each entity's own, measured opened one after another: on threads as on
// one, for references turned, scaled unevenly, mirrored and tilted, with attributes (one erased,
// one watched), references whose blocks hold another reference or a curve measured otherwise,
// texts, paragraph texts, fills and dimensions, and entities erased. Those without extents of
// their own go to the caller's measure once each, on its thread.
TEST_F(DxfThreadsTest, TheHeadersExtentsAreEachEntitysOwnOnThreadsAsOnOne)
{
  OdStaticRxObject<Listener> listener;
  OdDbDatabasePtr db = newDrawing();
  const OdDbObjectId model = db->getModelSpaceId();
  const MeasuredBlocks blocks = measuredBlocks(db);
  const OdDbObjectId plain = blocks.plain, nested = blocks.nested, curved = blocks.curved;
  const OdDbObjectId watchedBlock = blockAwayFromItsOrigin(db, L"WATCHED");
  {
    OdDbLinePtr seen = OdDbLine::createObject();
    seen->setEndPoint(OdGePoint3d(1, 2, 0));
    append(db, watchedBlock, seen, OdDbObjectId());
    seen->addReactor(&listener);
  }
  const double kPi = 3.14159265358979323846;
  const double rotations[] = {0.0, kPi / 6, kPi / 2, kPi, 4.1};
  const OdGeScale3d scales[] = {OdGeScale3d(1, 1, 1), OdGeScale3d(2, -1, 3), OdGeScale3d(-0.5, 0.5, 1)};
  const OdGeVector3d normals[] = {OdGeVector3d::kZAxis, OdGeVector3d(0.3, 0.2, 1).normal()};
  std::vector<OdDbObjectId> attributes, erasable;
  for (int i = 0; i < 2400; ++i) {
    const double x = (i % 200) * 3.25 - 300, y = (i / 200) * 2.5 - 15;
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(i % 41 == 0   ? nested
                             : i % 43 == 0 ? curved
                             : i % 53 == 0 ? watchedBlock
                                           : plain);
    ref->setPosition(OdGePoint3d(x, y, i % 5 * 0.5));
    ref->setRotation(rotations[i % 5]);
    ref->setScaleFactors(scales[i % 3]);
    ref->setNormal(normals[i % 7 == 0 ? 1 : 0]);
    append(db, model, ref, OdDbObjectId());
    if (i % 2) {
      OdDbAttributePtr attr = OdDbAttribute::createObject();
      attr->setTag(L"NO");
      attr->setTextString(OdString(std::to_string(i).c_str()));
      attr->setPosition(OdGePoint3d(x + 0.3, y - 0.4, 0));
      attr->setHeight(0.5);
      attr->setRotation(rotations[i % 4]);
      OdDbBlockReferencePtr open = ref->objectId().safeOpenObject(OdDb::kForWrite);
      attributes.push_back(open->appendAttribute(attr));
    }
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(-x, y * 3, 0));
    text->setHeight(0.25 + i % 3);
    text->setRotation(rotations[(i + 2) % 5]);
    text->setTextString(OdString(L"Room ") + OdString(std::to_string(i).c_str()));
    append(db, model, text, OdDbObjectId());
    erasable.push_back(text->objectId());
    if (i % 4 == 0) {
      OdDbMTextPtr m = OdDbMText::createObject();
      m->setLocation(OdGePoint3d(x, -y, 0));
      m->setContents(L"Two\\Plines");
      append(db, model, m, OdDbObjectId());
      OdDbHatchPtr hatch = OdDbHatch::createObject();
      hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
      hatch->appendLoop(1, {OdGePoint2d(x, y), OdGePoint2d(x + 1, y), OdGePoint2d(x + 1, y + 1)});
      append(db, model, hatch, OdDbObjectId());
      OdDbAlignedDimensionPtr dim = OdDbAlignedDimension::createObject();
      dim->setXLine1Point(OdGePoint3d(x, y, 0));
      dim->setXLine2Point(OdGePoint3d(x + 2, y, 0));
      dim->setDimLinePoint(OdGePoint3d(x + 1, y + 1, 0));
      append(db, model, dim, OdDbObjectId());
      OdDbPointPtr point = OdDbPoint::createObject();
      point->setPosition(OdGePoint3d(x * 1.5, y, -1));
      append(db, model, point, OdDbObjectId());
    }
    if (i % 97 == 0)
      erasable.push_back(ref->objectId());
  }
  // The farthest text and reference gone, and others.
  for (std::size_t n = 0; n < erasable.size(); n += 13) {
    OdDbObjectPtr gone = erasable[n].safeOpenObject(OdDb::kForWrite);
    gone->erase();
  }
  {
    OdDbObjectPtr gone = attributes[attributes.size() / 2].safeOpenObject(OdDb::kForWrite);
    gone->erase();
  }
  OdDbObjectPtr watched = attributes[attributes.size() / 3].safeOpenObject();
  watched->addReactor(&listener);
  watched.release();
  // Each entity opened and measured in turn.
  OdGeExtents3d expected, expectedDrawn;
  std::vector<OdUInt64> withoutExtents;
  {
    OdDbBlockTableRecordPtr space = model.safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr ent = it->entity();
      OdGeExtents3d e;
      if (ent->getGeomExtents(e) == eOk && e.isValidExtents()) {
        expected.addExt(e);
        expectedDrawn.addExt(e);
      } else {
        withoutExtents.push_back(ent->handle().value());
        expectedDrawn.addPoint(OdGePoint3d(ent->handle().value() % 11, -1e3, 0));
      }
    }
  }
  ASSERT_TRUE(expected.isValidExtents());
  ASSERT_GT(withoutExtents.size(), 1500u);
  OdDbBlockTableRecordPtr space = model.safeOpenObject();
  for (unsigned threads : {1u, 3u, 8u}) {
    SCOPED_TRACE(threads);
    // The watched line opened for each reference to its block, on this thread.
    const int closed = listener.closed;
    const OdGeExtents3d ext = oddbBlockExtents(space, {}, threads);
    EXPECT_GE(listener.closed - closed, 2400 / 53 - 3);
    EXPECT_EQ(listener.elsewhere, 0);
    EXPECT_EQ(ext.minPoint(), expected.minPoint());
    EXPECT_EQ(ext.maxPoint(), expected.maxPoint());
    // The caller's own measure, asked on its thread for those without extents, in their order.
    std::vector<OdUInt64> asked;
    const std::thread::id caller = std::this_thread::get_id();
    const auto drawnHere = [&](OdDbEntity* ent, OdGeExtents3d& box) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      asked.push_back(ent->handle().value());
      box.addPoint(OdGePoint3d(ent->handle().value() % 11, -1e3, 0));
    };
    const OdGeExtents3d drawn = oddbBlockExtents(space, drawnHere, threads);
    EXPECT_EQ(asked, withoutExtents);
    EXPECT_EQ(drawn.minPoint(), expectedDrawn.minPoint());
    EXPECT_EQ(drawn.maxPoint(), expectedDrawn.maxPoint());
    // Begun ahead while this thread goes on, the same; one given up before its result ends too.
    asked.clear();
    OdDbBlockExtentsAhead ahead(space, drawnHere, threads);
    {
      OdDbBlockExtentsAhead givenUp(space, {}, threads);
    }
    const OdGeExtents3d drawnAhead = ahead.result();
    EXPECT_EQ(asked, withoutExtents);
    EXPECT_EQ(drawnAhead.minPoint(), expectedDrawn.minPoint());
    EXPECT_EQ(drawnAhead.maxPoint(), expectedDrawn.maxPoint());
    EXPECT_EQ(listener.elsewhere, 0);
  }
  space.release();
  // The file holds them, and is the same on any number of threads.
  expectWritesAsOnOne(db, listener, {OdDb::kDHL_1032}, "SEQEND");
  const std::string written = writeDxf(db, OdDb::kDHL_1032);
  const std::size_t at = written.find("$EXTMIN\n 10\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NEAR(std::stod(written.substr(at + 12)), expected.minPoint().x, 1e-9);
}

// Each entity alone in a block measures as it measures itself: references turned, scaled
// unevenly, mirrored and tilted, to a block away from its origin, with an attribute far off (or
// erased), to a block that holds another reference or an ellipse, and texts.
TEST_F(DxfThreadsTest, EachEntityAloneMeasuresAsItself)
{
  OdDbDatabasePtr db = newDrawing();
  const MeasuredBlocks blocks = measuredBlocks(db);
  const OdDbObjectId plain = blocks.plain, nested = blocks.nested, curved = blocks.curved;
  const double rotations[] = {0.0, 0.5235987755982988, 1.5707963267948966, 4.1};
  const OdGeScale3d scales[] = {OdGeScale3d(1, 1, 1), OdGeScale3d(2, -1, 3), OdGeScale3d(-0.5, 0.5, 1)};
  const OdGeVector3d normals[] = {OdGeVector3d::kZAxis, OdGeVector3d(0.3, 0.2, 1).normal()};
  std::vector<OdDbObjectId> holders;
  int n = 0;
  auto holder = [&](OdDbEntity* ent) {
    holders.push_back(blockAwayFromItsOrigin(db, OdString(L"H") + OdString(std::to_string(n++).c_str())));
    append(db, holders.back(), ent, OdDbObjectId());
  };
  for (const OdDbObjectId& target : {plain, nested, curved})
    for (double rotation : rotations)
      for (const OdGeScale3d& scale : scales)
        for (const OdGeVector3d& normal : normals)
          for (int attribute = 0; attribute < 3; ++attribute) { // none, far off, erased
            OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
            ref->setBlockTableRecord(target);
            ref->setPosition(OdGePoint3d(3, -2, 0.5));
            ref->setRotation(rotation);
            ref->setScaleFactors(scale);
            ref->setNormal(normal);
            holder(ref);
            if (!attribute)
              continue;
            OdDbAttributePtr attr = OdDbAttribute::createObject();
            attr->setTag(L"NO");
            attr->setTextString(L"12");
            attr->setPosition(OdGePoint3d(-40, 30, 0));
            attr->setHeight(0.5);
            attr->setRotation(rotation);
            OdDbBlockReferencePtr open = ref->objectId().safeOpenObject(OdDb::kForWrite);
            const OdDbObjectId id = open->appendAttribute(attr);
            if (attribute == 2) {
              OdDbObjectPtr gone = id.safeOpenObject(OdDb::kForWrite);
              gone->erase();
            }
          }
  for (double rotation : rotations) {
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(1, 2, 0));
    text->setHeight(2.5);
    text->setRotation(rotation);
    text->setTextString(L"Room");
    holder(text);
  }
  for (const OdDbObjectId& id : holders) {
    OdDbBlockTableRecordPtr btr = id.safeOpenObject();
    SCOPED_TRACE(btr->getName().toUtf8());
    OdDbEntityPtr ent = OdDbEntity::cast(btr->newIterator()->entity());
    OdGeExtents3d own;
    const bool measured = ent->getGeomExtents(own) == eOk && own.isValidExtents();
    ent.release();
    const OdGeExtents3d ext = oddbBlockExtents(btr, {}, 1);
    ASSERT_EQ(ext.isValidExtents(), measured);
    if (!measured)
      continue;
    EXPECT_EQ(ext.minPoint(), own.minPoint());
    EXPECT_EQ(ext.maxPoint(), own.maxPoint());
  }
}

// A stream that fails part way through a large drawing (a full disk) fails the write with its
// error, on threads as on one, wherever it fails; one that fails at its first byte too.
TEST_F(DxfThreadsTest, AStreamThatFailsFailsTheWriteOnThreadsAsOnOne)
{
  struct FailingStream : OdStreamBuf
  {
    std::size_t room = 0, taken = 0;
    void addRef() override {}
    void release() override {}
    void putBytes(const void*, OdUInt32 n) override
    {
      if (taken + n > room)
        throw OdError(eFileWriteError);
      taken += n;
    }
  };
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, mixedFile());
  const std::size_t size = mixedFile().size();
  for (std::size_t room : {std::size_t(0), size / 3, size - 10}) {
    for (unsigned threads : {1u, 3u, 8u}) {
      SCOPED_TRACE(std::to_string(room) + " bytes, threads " + std::to_string(threads));
      oddbSetDxfReadThreads(threads);
      FailingStream stream;
      stream.room = room;
      try {
        db->writeFile(&stream, OdDb::kDxf, OdDb::kDHL_1032);
        ADD_FAILURE() << "the write did not fail";
      } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eFileWriteError);
      }
      EXPECT_LE(stream.taken, room);
    }
  }
  // The drawing writes whole afterwards.
  oddbSetDxfReadThreads(8);
  FailingStream stream;
  stream.room = size * 2;
  db->writeFile(&stream, OdDb::kDxf, OdDb::kDHL_1032);
  EXPECT_GT(stream.taken, size / 2);
}

TEST_F(DxfThreadsTest, AFileCutShortIsMendedAlike)
{
  const std::string& good = mixedFile();
  const std::string bytes = good.substr(0, valueInEntities(good, "\nAcDbArc\n 50\n", 0.75) + 2);
  expectSameOnThreads(bytes, nullptr);
  EXPECT_NE(readOn(1, bytes, false).message, "");
  EXPECT_FALSE(readOn(4, bytes, true).repairs.empty());
}
} // namespace

// The file's text is split into groups on threads too: line ends, comments, faults in the lines
// themselves and what stands after the end of file come out as from one thread.
TEST_F(DxfThreadsTest, TheLinesOfALargeFileSplitAsOnOneThread)
{
  const std::string& good = mixedFile();
  ASSERT_GT(good.size(), std::size_t(4) << 20);
  auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    std::size_t at = 0;
    for (std::size_t hit; (hit = s.find(from, at)) != std::string::npos; at = hit + from.size())
      out.append(s, at, hit - at).append(to);
    return out.append(s, at, std::string::npos);
  };
  auto withAt = [&](double share, const std::string& group, const std::string& text) {
    std::string bytes = good;
    const std::size_t at = valueInEntities(bytes, group, share);
    return bytes.replace(at, bytes.find('\n', at) + 1 - at, text);
  };
  std::string comments = good;
  for (double share : {0.2, 0.5, 0.51, 0.8})
    comments.insert(valueInEntities(comments, "\n  0\n", share) - 4, "999\nA comment\n");
  const struct
  {
    const char* what;
    std::string bytes;
  } cases[] = {
    {"line ends of two characters", replaceAll(good, "\n", "\r\n")},
    {"comments", comments},
    {"a code that is no number", withAt(0.6, "\nAcDbLine\n", " 1x\n")},
    {"a code out of range", withAt(0.3, "\nAcDbCircle\n", "40000\n")},
    {"the file ending after a code", good.substr(0, valueInEntities(good, "\nAcDbLine\n 10\n", 0.7) - 1)},
    {"lines after the end of file", good + "junk\n\n 12\n"},
    {"a byte-order mark", "\xEF\xBB\xBF" + good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectSameOnThreads(c.bytes, nullptr);
  }
  EXPECT_EQ(readOn(4, cases[1].bytes, false).written, readOn(4, good, false).written);
  EXPECT_EQ(readOn(8, good + "junk\n\n 12\n", false).message, "");
  EXPECT_NE(readOn(8, cases[2].bytes, false).message.find(": the group code \"1x\" is not a number"),
            std::string::npos);
}
