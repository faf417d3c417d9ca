// The program's extensions of the drawing libraries: their registration, the MText and hatch
// pattern checks, purge and references, external-reference cycles, the storage and ranges of
// system variables, the command vetoes and the diagnostic logs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbHatch.h"
#include "DbRootExtension.h"
#include "DbXrefGraph.h"
#include "EdCommandStack.h"
#include "Ge/GeEllipArc3d.h"
#include "GeExtension.h"
#include "OdError.h"
#include "RootExtension.h"
#include "RxObjectImpl.h"
#include "cvyeditor.h"
#include "DbPlotSettings.h"
#include "cvyundocontroller.h"
#include "DbUndoController.h"
#include "StaticRxObject.h"
#include "cvygsviewgate.h"
#include "Gi/GiWorldDraw.h"
#include "cvymodificationfilter.h"
#include "cvyplotconfig.h"
#include "cvysetvarvalidator.h"
#include "documents/cvyxrefsymbolsreactor.h"
#include "moduleservices/cvydbextensionimpl.h"
#include "moduleservices/cvyddextensionimpl.h"
#include "moduleservices/cvyotherextensionsimpl.h"
#include "moduleservices/cvyrootextensionimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::documents::DrawingTest;

// The text goes through std::wstring, whose conversion to QString fits whatever width wchar_t has
// on the platform. Comparisons made on the result are QString comparisons, so a failed check can
// print readable text.
QString q(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }

// The extensions registered for each test as the hub registers them when the SDK starts.
class KernelExtensionTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    // The base sets up first, and the extensions are registered on top of it. The pointer is
    // fetched last because DbExtension() answers null while nothing is registered.
    DrawingTest::SetUp();
    CVyDDExtensionImpl::OnDWGDirectInitialized();
    ext = CVyDDExtensionImpl::DbExtension();
  }
  void TearDown() override
  {
    // Runs in the reverse order of SetUp: the extensions go while everything the base prepared
    // still stands.
    CVyDDExtensionImpl::OnDWGDirectUninitialized();
    DrawingTest::TearDown();
  }

  // Saves a drawing as DXF in the test's folder; the hub finds it by its full path.
  QString save(OdDbDatabase* db, const QString& name)
  {
    const QString path = folder.filePath(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before anything can look it up. Binary mode keeps the bytes exactly as the
    // writer made them.
    std::ofstream(path.toStdString(), std::ios::binary) << noru::test::writeDxfBytes(db, OdDb::kDHL_1032);
    hub.files[path.toStdWString()] = CVyString(path.toStdWString());
    return path;
  }
  // Adds a block to db that stands for the external drawing at path and returns the block's id.
  // With insert false the block exists but no entity in model space uses it, which is the state
  // the detaching tests need. The file is not read here, so path may name a drawing that is
  // written later or never.
  static OdDbObjectId reference(OdDbDatabase* db, const QString& path, const wchar_t* name, bool insert = true)
  {
    const OdDbObjectId block =
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(path.toUtf8().constData()), name, false);
    if (insert) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setBlockTableRecord(block);
      ref->setLayer(db->getLayerZeroId());
      OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      ms->appendOdDbEntity(ref);
    }
    return block;
  }
  // Counts the hub's lines that equal the whole message for this name; each comparison adds 0 or
  // 1. A line with other text around the message does not count, so a test can tell "reported
  // once" from "reported again".
  int circularMessages(const QString& name) const
  {
    int n = 0;
    for (const CVyString& line : hub.lines)
      n += line.toQString() == QStringLiteral("Error: Xref \"%1\" contains circular reference").arg(name);
    return n;
  }

  // Not owned. It points to the extension registered at the moment it was fetched, so a test that
  // removes and registers the extensions again has to fetch it anew.
  CVyDbExtensionImpl* ext = nullptr;
  QTemporaryDir dir;
  // Built from dir, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  QDir folder{dir.path()};
};

TEST_F(KernelExtensionTest, RegistrationAndRemovalAreHarmlessWhenRepeated)
{
  EXPECT_EQ(GetVyDbExtension(), ext);
  EXPECT_NE(GetVyGeExtension(), nullptr);
  EXPECT_NE(GetVyDbRootExtension(), nullptr);
  EXPECT_EQ(GetVyRootExtension(), CVyDDExtensionImpl::RootExtension());
  // Image frames are drawn unless switched off.
  EXPECT_TRUE(ext->IsDrawImageFrameEnabled());
  // Each round removes twice and registers once. The second removal finds nothing registered and
  // must leave the getters at null as the first did. The second round shows that registering after
  // a removal gives a state that can be removed again. The loop ends registered, which is what
  // TearDown expects to find.
  for (int round = 0; round < 2; ++round) {
    CVyDDExtensionImpl::OnDWGDirectUninitialized();
    CVyDDExtensionImpl::OnDWGDirectUninitialized();
    EXPECT_EQ(GetVyDbExtension(), nullptr);
    EXPECT_EQ(GetVyGeExtension(), nullptr);
    EXPECT_EQ(GetVyDbRootExtension(), nullptr);
    EXPECT_EQ(GetVyRootExtension(), nullptr);
    EXPECT_EQ(CVyDDExtensionImpl::DbExtension(), nullptr);
    CVyDDExtensionImpl::OnDWGDirectInitialized();
    EXPECT_NE(GetVyDbExtension(), nullptr);
    EXPECT_NE(GetVyRootExtension(), nullptr);
  }
  // The loop removed the extension that SetUp fetched, so the old pointer must not be used any
  // more.
  ext = CVyDDExtensionImpl::DbExtension();
}

TEST_F(KernelExtensionTest, SmallStateOperationsKeepWhatTheyAreGiven)
{
  const OdGePoint2d points[] = {OdGePoint2d(0, 0), OdGePoint2d(1, 0), OdGePoint2d(1, 1)};
  ext->SetBoundaryInverted(3, points);
  EXPECT_EQ(ext->GetBoundaryInverted().size(), 3u);
  // The count decides, not the pointer: with 0 the stored boundary is emptied although the array
  // still holds three points.
  ext->SetBoundaryInverted(0, points);
  EXPECT_TRUE(ext->GetBoundaryInverted().isEmpty());
  ext->OnOle2FrameCreate();
  ext->OnOle2FrameCreate();
  EXPECT_EQ(ext->Ole2FrameCount(), 2);
  ext->InitOle2FrameCount();
  EXPECT_EQ(ext->Ole2FrameCount(), 0);
  // The accessor hands out a reference, so the flag is set by assigning to the call's result and
  // read through the same call.
  ext->SuppressWriteFileEvents() = true;
  EXPECT_TRUE(ext->SuppressWriteFileEvents());
  ext->OnUndoGroupEnd(nullptr);
  EXPECT_TRUE(hub.writtenLines.contains(QStringLiteral("GROUP")));
  // The path comes without a closing slash, so whoever appends a file name has to add the
  // separator.
  EXPECT_FALSE(q(ext->GetPDFFontsPath()).endsWith(QLatin1Char('/')));
  EXPECT_TRUE(q(ext->GetPDFFontsPath()).endsWith(QStringLiteral("Fonts")));
}

TEST_F(KernelExtensionTest, MTextAuditTurnsTrueTypeSwitchesToShxFontsIntoShxSwitches)
{
  struct Case
  {
    const wchar_t* in;
    bool changed;
    const wchar_t* out;
  };
  // Only a \f switch whose font name carries the shx extension, in any mix of cases, becomes \F;
  // the name keeps its spelling. In the second row both switches of one string change. Arial|b0
  // has no such extension, \Fsimplex.shx is an SHX switch already, and the hyphen in my-font.shx
  // keeps that name from matching, so these come back as they were and the answer is false.
  const Case cases[] = {
    {L"\\fArial.shx;abc", true, L"\\FArial.shx;abc"},
    {L"\\fromans.SHX;x \\ftxt.Shx;y", true, L"\\Fromans.SHX;x \\Ftxt.Shx;y"},
    {L"\\fArial|b0;abc", false, L"\\fArial|b0;abc"},
    {L"\\Fsimplex.shx;abc", false, L"\\Fsimplex.shx;abc"},
    {L"\\fmy-font.shx;abc", false, L"\\fmy-font.shx;abc"},
    {L"plain text", false, L"plain text"},
  };
  for (const Case& c : cases) {
    // The audit edits the string it is given, so each case works on its own copy and c.in stays
    // whole for the failure message.
    OdString contents(c.in);
    EXPECT_EQ(ext->AuditMTextContents(contents), c.changed) << q(OdString(c.in)).toStdString();
    EXPECT_EQ(q(contents), q(OdString(c.out)));
  }
}

TEST_F(KernelExtensionTest, CheckPatternComparesGapsAndSpacingStrictly)
{
  // In a list of dashes a positive number is a drawn length and a negative one a gap. The offset
  // leads from one line of the family to the next.
  auto line = [](std::vector<double> dashes, OdGeVector2d offset, double angle = 0.0) {
    OdHatchPatternLine l;
    l.m_dashes = std::move(dashes);
    l.m_patternOffset = offset;
    l.m_dLineAngle = angle;
    return l;
  };
  const OdHatchPattern dashed = {line({0.5, -0.2}, OdGeVector2d(0, 0.05))};
  // The result is a sum of bits: 1 for a gap longer than the limit, 2 for lines spaced wider than
  // it. Here the gap of 0.2 exceeds 0.1 and the spacing of 0.05 does not, which gives 1.
  EXPECT_EQ(ext->CheckPattern(&dashed, 0.1), 1);
  EXPECT_EQ(ext->CheckPattern(&dashed, 0.2), 0); // equal is not longer
  const OdHatchPattern wide = {line({}, OdGeVector2d(0, 3))};
  EXPECT_EQ(ext->CheckPattern(&wide, 3.0), 0);
  EXPECT_EQ(ext->CheckPattern(&wide, 2.0), 2);
  // The spacing is measured across the turned line: at 90 degrees an x offset is the spacing.
  const OdHatchPattern turned = {line({-0.5}, OdGeVector2d(3, 0), M_PI / 2)};
  // Across a line turned by 90 degrees the offset (3, 0) measures 3, above 0.1, and the gap of 0.5
  // is above it too: 2 + 1 = 3. Taking the y offset alone would give a spacing of 0 and the answer
  // 1.
  EXPECT_EQ(ext->CheckPattern(&turned, 0.1), 3);
  const OdHatchPattern none;
  // With a limit of 0 the slightest gap or spacing would count, so the 0 here shows that an empty
  // pattern, like a null one, has nothing to measure.
  EXPECT_EQ(ext->CheckPattern(&none, 0.0), 0);
  EXPECT_EQ(ext->CheckPattern(nullptr, 0.0), 0);
}

TEST_F(KernelExtensionTest, HatchPatternSizeIsTheMeanOfTheHarmonicAndTheSmallestFamilySize)
{
  CVyDatabaseImplPtr db = newDrawing();
  auto hatchWith = [&](const OdHatchPattern& lines, int loopType) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setDatabaseDefaults(db);
    hatch->setPattern(OdDbHatch::kCustomDefined, L"TEST", lines);
    hatch->appendLoop(loopType, {OdGePoint2d(0, 0), OdGePoint2d(10, 0), OdGePoint2d(10, 10)});
    return hatch;
  };
  auto family = [](double spacing, std::vector<double> dashes) {
    OdHatchPatternLine l;
    l.m_patternOffset = OdGeVector2d(0, spacing);
    l.m_dashes = std::move(dashes);
    return l;
  };
  struct Case
  {
    OdHatchPattern lines;
    double size;
    double longest;
  };
  const double largest = std::numeric_limits<double>::max();
  // A family's size is the larger of its spacing and its gap: the third row has spacing 1 and a
  // gap of 5, so 5. Several families combine as 1 / (1/s1 + 1/s2 + ...), averaged with the
  // smallest size. In the second row the sizes are 1 and 3: 1 / (1 + 1/3) = 0.75, and (0.75 + 1) /
  // 2 = 0.875. The longest dash is reported apart from this, and a family without dashes, an
  // unbroken line, gives the largest double.
  const Case cases[] = {
    {{family(2, {})}, 2.0, largest},
    {{family(1, {1.0, -0.5}), family(3, {2.0, -1.0})}, 0.875, 2.0},
    {{family(1, {0.25, -5.0})}, 5.0, 0.25},
  };
  for (const Case& c : cases) {
    OdDbHatchPtr hatch = hatchWith(c.lines, 1);
    double size = 0.0;
    double longest = 0.0;
    // Starts as the opposite of the expected answer, so a call that left it untouched would fail
    // the check. The open loop further down starts from true for the same reason.
    bool solid = false;
    ext->GetHatchPatternSize(hatch, size, longest, solid);
    EXPECT_NEAR(size, c.size, 1e-12);
    EXPECT_EQ(longest, c.longest);
    EXPECT_TRUE(solid);
  }
  // An open loop cannot be solid; the size is still measured.
  OdDbHatchPtr open = hatchWith({family(2, {1.0})}, 1 | 0x20);
  double size = 0.0, longest = 0.0;
  bool solid = true;
  ext->GetHatchPatternSize(open, size, longest, solid);
  EXPECT_FALSE(solid);
  EXPECT_NEAR(size, 2.0, 1e-12);
  // A solid fill has no pattern.
  OdDbHatchPtr fill = OdDbHatch::createObject();
  fill->setDatabaseDefaults(db);
  fill->setPattern(OdDbHatch::kPreDefined, L"SOLID");
  // Values a patterned hatch could have left behind: size still holds 2 from the call before, and
  // longest and solid are set by hand. A solid fill has to overwrite all three, not just return
  // early.
  longest = 7.0;
  solid = true;
  ext->GetHatchPatternSize(fill, size, longest, solid);
  EXPECT_EQ(size, 0.0);
  EXPECT_EQ(longest, 0.0);
  EXPECT_FALSE(solid);
  // While a solid hatch draws for a plot the flags say so, and only then.
  EXPECT_EQ(ext->DrawSolidHatchFlags(), 0);
  // A value the flags do not take here, so a callback that is never run would show as -1.
  int during = -1;
  ext->DrawSolidHatchFor(true, [&] { during = ext->DrawSolidHatchFlags(); });
  EXPECT_EQ(during, 1);
  // The error passes through to the caller, and the flags must still fall back to 0 on the way
  // out. Otherwise each later draw would look like a solid hatch being plotted.
  EXPECT_THROW(ext->DrawSolidHatchFor(true, [] { throw OdError(eInvalidInput); }), OdError);
  EXPECT_EQ(ext->DrawSolidHatchFlags(), 0);
}

TEST_F(KernelExtensionTest, PurgeKeepsProtectedObjectsAndTheNamedDictionarysEntries)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbObjectIdArray named;
  OdDbDictionaryPtr dictionary = db->getNamedObjectsDictionaryId().safeOpenObject();
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next())
    named.append(it->objectId());
  // With an empty dictionary the checks on its entries below would hold without proving anything.
  ASSERT_FALSE(named.isEmpty());
  const OdDbObjectId kept = db->getLayerZeroId();
  const OdDbObjectId other = db->getTextStyleStandardId();
  // Protects the layer from purging. The same protection later shows up as a hard reference in
  // countHardReferences.
  db->BlockPurge(kept, true);
  OdDbObjectIdArray candidates;
  candidates.append(kept);
  candidates.append(other);
  candidates.append(kept);
  for (const OdDbObjectId& id : named)
    candidates.append(id);
  // The array is both input and output: ids that must not be purged are taken out, and what
  // remains may go. The list [kept, other, kept, dictionary entries] becomes [other, kept], in the
  // old order.
  EXPECT_EQ(ext->purge(db, candidates), eOk);
  // A protected id listed twice loses only its first place; the dictionary's entries all go.
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0], other);
  EXPECT_EQ(candidates[1], kept);

  OdDbObjectIdArray counted;
  counted.append(other);
  counted.append(kept);
  counted.append(kept);
  // One counter for each id at the same index, so the array has to be as long as the id list. The
  // protection is counted at the first place of an id only: [other, kept, kept] gives 0, 1, 0.
  // That matches purge, which drops only the first of the two. A null array is accepted as well.
  unsigned int counts[3] = {0, 0, 0};
  EXPECT_EQ(ext->countHardReferences(db, counted, counts), eOk);
  EXPECT_EQ(counts[0], 0u);
  EXPECT_EQ(counts[1], 1u);
  EXPECT_EQ(counts[2], 0u);
  EXPECT_EQ(ext->countHardReferences(db, counted, nullptr), eOk);
  // The SDK's purge asks the extension too.
  OdDbObjectIdArray asked = named;
  db->purge(asked);
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(KernelExtensionTest, AReferenceThatLeadsBackToItsFileIsReportedOnceAndNotLoaded)
{
  // A.dxf references B.dxf, which references A.dxf again.
  const QString aPath = folder.filePath(QStringLiteral("A.dxf"));
  // The two files name each other, so one path has to be fixed and known to the hub before its
  // file exists. B is written first with a reference to A's path, and A is then saved at that same
  // path.
  hub.files[aPath.toStdWString()] = CVyString(aPath.toStdWString());
  CVyDatabaseImplPtr b = newDrawing();
  reference(b, aPath, L"A");
  const QString bPath = save(b, QStringLiteral("B.dxf"));
  CVyDatabaseImplPtr a = newDrawing();
  reference(a, bPath, L"B");
  save(a, QStringLiteral("A.dxf"));
  CVyDatabaseImplPtr host = newDrawing();
  const OdDbObjectId toA = reference(host, aPath, L"A");

  OdDbBlockTableRecordPtr blockA = toA.safeOpenObject();
  // The way from the host's block leads A, B, A. Loading is refused as a whole, so the block stays
  // unresolved with no drawing attached, rather than holding a half-read one.
  EXPECT_NE(OdDbXRefMan::load(blockA), eOk);
  EXPECT_EQ(OdDbXRefMan::status(blockA), OdDb::kXrfUnresolved);
  EXPECT_EQ(OdDbXRefMan::xrefDatabase(blockA), OdDbDatabasePtr());
  // Asked again (as opening and the reference reactor do), it is not read or reported again.
  EXPECT_NE(OdDbXRefMan::load(blockA), eOk);
  // Loading all references and building the graph are further ways to reach the same block.
  // Neither may add a second message, which the count below checks after all of them have run.
  OdDbXRefMan::loadAll(host);
  OdDbXrefGraph graph;
  OdDbXrefGraph::getFrom(host, graph, true);
  EXPECT_EQ(circularMessages(QStringLiteral("A")), 1) << hub.lines.size();
  // The block and its insert stay.
  EXPECT_FALSE(toA.isErased());
  OdDbObjectIdArray inserts;
  // Refusing to load must not cost the user anything in the drawing: the insert made by
  // reference() is still listed.
  blockA->getBlockReferenceIds(inserts);
  EXPECT_EQ(inserts.size(), 1u);
}

TEST_F(KernelExtensionTest, TwoDrawingsThatReferenceEachOtherEachLeadBackToThemselves)
{
  // B.dxf and D.dxf reference each other; the host references both and neither references it.
  const QString dPath = folder.filePath(QStringLiteral("D.dxf"));
  hub.files[dPath.toStdWString()] = CVyString(dPath.toStdWString());
  CVyDatabaseImplPtr b = newDrawing();
  reference(b, dPath, L"D");
  const QString bPath = save(b, QStringLiteral("B.dxf"));
  CVyDatabaseImplPtr d = newDrawing();
  reference(d, bPath, L"B");
  save(d, QStringLiteral("D.dxf"));
  CVyDatabaseImplPtr host = newDrawing();
  const OdDbObjectId toB = reference(host, bPath, L"B");
  const OdDbObjectId toD = reference(host, dPath, L"D");
  // Loading B would nest B in itself through D: refused, as D is.
  EXPECT_NE(OdDbXRefMan::load(OdDbBlockTableRecordPtr(toB.safeOpenObject())), eOk);
  // D is tested on its own way round, D, B, D, and reported under its own name. The refusal of B
  // before it neither covers D nor repeats a message, hence one message for each name.
  EXPECT_NE(OdDbXRefMan::load(OdDbBlockTableRecordPtr(toD.safeOpenObject())), eOk);
  EXPECT_EQ(circularMessages(QStringLiteral("B")), 1);
  EXPECT_EQ(circularMessages(QStringLiteral("D")), 1);
}

TEST_F(KernelExtensionTest, ACircleAmongNestedReferencesThatMissesTheTargetEnds)
{
  // Host -> A -> B <-> C: B and C lead to each other, never back to A.
  const QString cPath = folder.filePath(QStringLiteral("C.dxf"));
  hub.files[cPath.toStdWString()] = CVyString(cPath.toStdWString());
  CVyDatabaseImplPtr b = newDrawing();
  reference(b, cPath, L"C");
  const QString bPath = save(b, QStringLiteral("B.dxf"));
  CVyDatabaseImplPtr c = newDrawing();
  reference(c, bPath, L"B");
  save(c, QStringLiteral("C.dxf"));
  CVyDatabaseImplPtr a = newDrawing();
  reference(a, bPath, L"B");
  const QString aPath = save(a, QStringLiteral("A.dxf"));
  CVyDatabaseImplPtr host = newDrawing();
  const OdDbObjectId toA = reference(host, aPath, L"A");
  OdDbBlockTableRecordPtr blockA = toA.safeOpenObject();
  // The walk from A goes on to B, C and B again without meeting A. It has to remember what it has
  // visited, since otherwise the circle of B and C would keep it going forever. As the circle
  // misses A, loading A succeeds.
  EXPECT_EQ(OdDbXRefMan::load(blockA), eOk);
  EXPECT_FALSE(ext->XrefHasCircularReference(host, blockA));
  EXPECT_EQ(circularMessages(QStringLiteral("A")), 0);
  // Seen from A's drawing, B leads back to itself through C: the nested B is refused there, once.
  OdDbXrefGraph graph;
  OdDbXrefGraph::getFrom(host, graph);
  OdDbXrefGraph::getFrom(host, graph);
  // The same graph was filled twice. It still holds three nodes, so a second filling neither
  // doubles the nodes nor reports B again.
  EXPECT_EQ(graph.numNodes(), 3);
  EXPECT_EQ(circularMessages(QStringLiteral("B")), 1);
  EXPECT_EQ(circularMessages(QStringLiteral("A")), 0);
}

TEST_F(KernelExtensionTest, ABlockHoldsTheNameItIsAskedForDirectlyOrNested)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  auto block = [&](const wchar_t* name) {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
    btr->setName(name);
    return table->add(btr);
  };
  auto insert = [&](const OdDbObjectId& into, const OdDbObjectId& what) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(what);
    OdDbBlockTableRecordPtr owner = into.safeOpenObject(OdDb::kForWrite);
    owner->appendOdDbEntity(ref);
  };
  const OdDbObjectId door = block(L"DOOR");
  const OdDbObjectId frame = block(L"FRAME");
  const OdDbObjectId hinge = block(L"HINGE");
  insert(door, frame);
  insert(frame, hinge);
  // HINGE can now be reached in two ways, directly from DOOR and through FRAME, so a search
  // through DOOR may meet the same block twice.
  insert(door, hinge);
  // The block's own name counts as held, and names compare without regard to case: "door" finds
  // DOOR.
  EXPECT_TRUE(ext->BlockHasSelfReferences(door, L"door"));
  EXPECT_TRUE(ext->BlockHasSelfReferences(door, L"Frame"));
  EXPECT_FALSE(ext->BlockHasSelfReferences(door, L"WINDOW"));
  // Through nested references, not upwards.
  EXPECT_TRUE(ext->BlockHasSelfReferences(door, L"HINGE"));
  // The search goes from a block down to what it inserts, so HINGE does not hold the DOOR that
  // contains it. A null id holds nothing and gives false.
  EXPECT_FALSE(ext->BlockHasSelfReferences(hinge, L"DOOR"));
  EXPECT_FALSE(ext->BlockHasSelfReferences(OdDbObjectId(), L"x"));
}

TEST_F(KernelExtensionTest, TheReferenceReactorDetachesOnlyWhatNothingLeadsTo)
{
  // N.dxf is used by R.dxf (inserted in the host) and by U.dxf (not inserted anywhere).
  CVyDatabaseImplPtr n = newDrawing();
  const QString nPath = save(n, QStringLiteral("N.dxf"));
  CVyDatabaseImplPtr r = newDrawing();
  reference(r, nPath, L"N");
  const QString rPath = save(r, QStringLiteral("R.dxf"));
  CVyDatabaseImplPtr u = newDrawing();
  reference(u, nPath, L"N");
  const QString uPath = save(u, QStringLiteral("U.dxf"));
  // X.dxf and Y.dxf lead to each other, and nothing inserts them.
  const QString yPath = folder.filePath(QStringLiteral("Y.dxf"));
  hub.files[yPath.toStdWString()] = CVyString(yPath.toStdWString());
  CVyDatabaseImplPtr x = newDrawing();
  reference(x, yPath, L"Y");
  const QString xPath = save(x, QStringLiteral("X.dxf"));
  CVyDatabaseImplPtr y = newDrawing();
  reference(y, xPath, L"X");
  save(y, QStringLiteral("Y.dxf"));

  CVyDatabaseImplPtr host = newDrawing();
  const OdDbObjectId toR = reference(host, rPath, L"R");
  // A block without an insert. R's block is the only one of the readable files with an insert, so
  // it is the one starting point from which others can be reached.
  const OdDbObjectId toU = reference(host, uPath, L"U", false);
  // The host's block for the nested N: in use through R, so it stays.
  const OdDbObjectId toN = reference(host, nPath, L"N", false);
  const OdDbObjectId toX = reference(host, xPath, L"X", false);
  // Inserted, but its file does not exist. The insert alone keeps it, so a drawing whose reference
  // cannot be found does not lose the block.
  const OdDbObjectId missing = reference(host, folder.filePath(QStringLiteral("gone.dxf")), L"Gone");

  // The two are U and X. X is referenced by Y, yet Y is itself reached only from X, so counting
  // references would keep the pair alive; what decides is whether a way leads there from an insert
  // in the host. N has no insert of its own, but the inserted R leads to it.
  EXPECT_EQ(CVyXrefSymbolsReactor::DetachUnreferenced(host), 2);
  EXPECT_TRUE(toU.isErased());
  EXPECT_TRUE(toX.isErased());
  EXPECT_FALSE(toR.isErased());
  EXPECT_FALSE(toN.isErased());
  EXPECT_FALSE(missing.isErased());
  // Nothing more goes a second time.
  EXPECT_EQ(CVyXrefSymbolsReactor::DetachUnreferenced(host), 0);

  // Without R, N is reached only through U, which nothing inserts: both go.
  CVyDatabaseImplPtr other = newDrawing();
  const OdDbObjectId onlyU = reference(other, uPath, L"U", false);
  const OdDbObjectId onlyN = reference(other, nPath, L"N", false);
  // Both go in one call. The reference from U to N does not keep N, because U itself is not
  // reached.
  EXPECT_EQ(CVyXrefSymbolsReactor::DetachUnreferenced(other), 2);
  EXPECT_TRUE(onlyU.isErased());
  EXPECT_TRUE(onlyN.isErased());

  // A lone reference block nothing inserts goes; a drawing without any has nothing to detach.
  CVyDatabaseImplPtr lone = newDrawing();
  const OdDbObjectId loneN = reference(lone, nPath, L"N", false);
  EXPECT_EQ(CVyXrefSymbolsReactor::DetachUnreferenced(lone), 1);
  EXPECT_TRUE(loneN.isErased());
  EXPECT_EQ(CVyXrefSymbolsReactor::DetachUnreferenced(newDrawing()), 0);
}

TEST_F(KernelExtensionTest, StorageKindsFollowTheTableExactly)
{
  struct Case
  {
    const wchar_t* name;
    int kind;
  };
  // The lookup is exact to the letter: CIRCLERAD has kind 2 and circlerad is unknown, while
  // PersistentUndoMode is found only in its mixed spelling. Unknown and empty names give -1, so
  // callers have to pass a name as the table spells it.
  const Case cases[] = {
    {L"PersistentUndoMode", 0}, {L"persistentundomode", -1}, {L"", -1},        {L"CIRCLERAD", 2},
    {L"circlerad", -1},         {L"AUTONEW", 1},              {L"ANGBASE", 0}, {L"ATTREQ", 0},
    {L"NOSUCHVARIABLE", -1},    {L"OFFSETDIST", 2},           {L"ZOOMWHEEL", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ext->GetSysVarStorageType(c.name), c.kind) << q(OdString(c.name)).toStdString();
}

TEST_F(KernelExtensionTest, RangesAreReportedInTheirOwnKind)
{
  // The ranges come from the validator, so it must exist before the first question. The last check
  // of this test asks again for TSPACEFAC after it is destroyed and gets false.
  CVySetVarValidator::CreateValidator();
  OdResBufPtr minimum, maximum;
  ASSERT_TRUE(ext->GetSystemVariableRange(minimum, maximum, L"TSPACEFAC"));
  EXPECT_EQ(minimum->restype(), OdResBuf::kRtDouble);
  EXPECT_EQ(minimum->getDouble(), 0.25);
  EXPECT_EQ(maximum->getDouble(), 4.0);
  ASSERT_TRUE(ext->GetSystemVariableRange(minimum, maximum, L"CDEFAULTCOLOR"));
  EXPECT_EQ(minimum->restype(), OdResBuf::kRtInt32);
  // 16777215 is 2^24 - 1, far beyond 16 bits, so this range has to come in 32-bit buffers. The
  // buffer's type tells the caller which getter to use.
  EXPECT_EQ(maximum->getInt32(), 16777215);
  // No range: the caller's values stay.
  OdResBufPtr mine = OdResBuf::newRb(OdResBuf::kRtInt16);
  OdResBufPtr kept = mine;
  EXPECT_FALSE(ext->GetSystemVariableRange(mine, maximum, L"NOSUCHVARIABLE"));
  EXPECT_EQ(mine.get(), kept.get());
  CVySetVarValidator::DestroyValidator();
  EXPECT_FALSE(ext->GetSystemVariableRange(minimum, maximum, L"TSPACEFAC"));
}

TEST_F(KernelExtensionTest, VetoesAreAllowedReadAndResetOnEveryReactor)
{
  if (!CVyEditorReactor::desc())
    CVyEditorReactor::rxInit();
  OdSmartPtr<CVyEditorReactor> first = OdRxObjectImpl<CVyEditorReactor>::createObject();
  OdSmartPtr<CVyEditorReactor> second = OdRxObjectImpl<CVyEditorReactor>::createObject();
  OdEdCommandStackReactorArray reactors;
  // An empty entry in front of the real ones. AllowVeto and IsVeto have to step over it and still
  // reach the reactors behind it.
  reactors.append(OdEdCommandStackReactorPtr());
  reactors.append(OdEdCommandStackReactorPtr(first->commandStackReactor()));
  reactors.append(OdEdCommandStackReactorPtr(second->commandStackReactor()));
  CVyRootExtension* root = GetVyRootExtension();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->AllowVeto(reactors));
  EXPECT_EQ(first->GetVetoBits(), CVyEditorReactor::kVetoAllowed);
  second->veto();
  EXPECT_TRUE(second->GetVetoBits() & CVyEditorReactor::kVetoed);
  // One veto among the reactors is enough. Asking also clears the bits, including the allowed bit
  // of the first reactor, which vetoed nothing. The answer can therefore be had once: the same
  // question below gives false, so a caller has to keep the first result.
  EXPECT_TRUE(root->IsVeto(reactors));
  EXPECT_EQ(first->GetVetoBits(), 0);
  EXPECT_EQ(second->GetVetoBits(), 0);
  EXPECT_FALSE(root->IsVeto(reactors));
}

// The logs go to the user's own data folder when no session runs.
class DiagnosticLogTest : public KernelExtensionTest
{
protected:
  void SetUp() override
  {
    KernelExtensionTest::SetUp();
    m_previous = qgetenv("XDG_DATA_HOME");
    // The log folder follows this variable, so it is set before LogFolder() is asked. The logs
    // then land in the test's temporary folder and not in the real user's data.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    logs = CVyRootExtensionImpl::LogFolder();
  }
  void TearDown() override
  {
    // The environment belongs to the whole process, so the former value goes back before the base
    // tears down.
    qputenv("XDG_DATA_HOME", m_previous);
    KernelExtensionTest::TearDown();
  }
  QString logFile(const char* name) const { return logs + QLatin1Char('/') + QLatin1String(name); }

  QString logs;

private:
  QByteArray m_previous;
};

TEST_F(DiagnosticLogTest, LogsAreWrittenOnlyWithTheDiagnosticBitIntoAPrivateFolder)
{
  ASSERT_FALSE(logs.isEmpty());
  CVyRootExtension* root = GetVyRootExtension();
  const OdString message(L"Something failed");
  const OdString file(L"here.cpp");
  const OdString line(L"12");
  const OdError none(eOk);
  const OdError failure(eInvalidInput);
  // The bits on either side of 0x40 are tried along with 0. A check for "any debug mode" or for a
  // neighbouring bit would create the files that must not exist here.
  for (int debugMode : {0, 0x20, 0x80}) {
    host->setDEBUGMODE(debugMode);
    root->ExceptionCallback(&message, &file, &line);
    root->ExceptionCallback(&failure, nullptr, nullptr);
    root->LogAPIInfo("acedCommand", "api.log", nullptr);
  }
  EXPECT_FALSE(QFileInfo::exists(logFile("noru_exceptions.log")));
  EXPECT_FALSE(QFileInfo::exists(logFile("api.log")));

  host->setDEBUGMODE(0x40);
  root->ExceptionCallback(&message, nullptr, nullptr);
  // An error object that carries eOk reports no failure and writes nothing, so the four calls here
  // leave three records.
  root->ExceptionCallback(&none, nullptr, nullptr);
  root->ExceptionCallback(&message, &file, &line);
  root->ExceptionCallback(&failure, nullptr, nullptr);
  QFile exceptions(logFile("noru_exceptions.log"));
  ASSERT_TRUE(exceptions.open(QIODevice::ReadOnly));
  const QStringList records = QString::fromLocal8Bit(exceptions.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(records.size(), 3);
  EXPECT_TRUE(records[0].endsWith(QStringLiteral("\tSomething failed"))) << records[0].toStdString();
  // A null file and line leave out their fields together with the tabs: one tab stands between the
  // leading field and the message. With both given, the next record has "File" and "Line" fields
  // in front of the message.
  EXPECT_EQ(records[0].count(QLatin1Char('\t')), 1);
  EXPECT_TRUE(records[1].contains(QStringLiteral("\tFile here.cpp\tLine 12\tSomething failed")));
  EXPECT_TRUE(records[2].endsWith(q(failure.description())));
  EXPECT_EQ(QFileInfo(logs).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther), 0);
  struct stat info;
  // Asks the system for the exact mode. The mask 0777 removes the file type bits, and 0600 means
  // that only the owner may read and write the log.
  ASSERT_EQ(::stat(QFile::encodeName(logFile("noru_exceptions.log")).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A command that ends with an error of the SDK's kind.
class FailingCommand : public OdEdCommand
{
public:
  const OdString groupName() const override { return L"TEST"; }
  const OdString globalName() const override { return L"FAILING"; }
  // Does not touch the context, so the tests can run the command with a null one.
  void execute(OdEdCommandContext*) override { throw OdError(eInvalidInput); }
};

TEST_F(DiagnosticLogTest, AnErrorACommandEndsWithIsLoggedByTheCommandStack)
{
  OdEdCommandStackPtr stack = odedRegCmds();
  ASSERT_FALSE(stack.isNull());
  OdSmartPtr<FailingCommand> command = OdRxObjectImpl<FailingCommand>::createObject();
  // The stack logs the error and still passes it on, with the log on or off, so the caller of
  // executeCommand has to handle it in both cases.
  EXPECT_THROW(stack->executeCommand(command, nullptr), OdError);
  EXPECT_FALSE(QFileInfo::exists(logFile("noru_exceptions.log")));
  host->setDEBUGMODE(0x40);
  EXPECT_THROW(stack->executeCommand(command, nullptr), OdError);
  QFile log(logFile("noru_exceptions.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).trimmed().endsWith(q(OdError(eInvalidInput).description())));
}

TEST_F(DiagnosticLogTest, TheApiLogStartsWithADateAndStaysOffBesideAForeignFile)
{
  host->setDEBUGMODE(0x40);
  CVyRootExtension* root = GetVyRootExtension();
  const OdString more(L"(command \"LINE\")");
  // A file of that name that this process did not make keeps the log off.
  {
    // The inner block closes this file before the log is used, so its content is on disk when
    // LogAPIInfo meets it and when it is compared.
    QFile foreign(logFile("api.log"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("left over\n");
  }
  root->LogAPIInfo("acedCommand", "api.log", nullptr);
  QFile log(logFile("api.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll(), QByteArray("left over\n"));
  log.close();
  // With the foreign file gone the next call creates the log itself. From then on the file counts
  // as this process's own, and the second call appends to it.
  QFile::remove(logFile("api.log"));
  root->LogAPIInfo("acedCommand", "api.log", nullptr);
  root->LogAPIInfo("acedEntGet", "api.log", &more);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The date line is written once, when the file is created: one line for it and one for each of
  // the two calls. Entries start with a tab and the date line does not, which is how the two are
  // told apart.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_FALSE(lines[0].startsWith(QLatin1Char('\t')));
  EXPECT_EQ(lines[1], QStringLiteral("\tAPI Name: acedCommand"));
  EXPECT_EQ(lines[2], QStringLiteral("\tAPI Name: acedEntGet\t\t\tMore Info: (command \"LINE\")"));
  // A name with folders in it writes only in the log folder, under its last part.
  root->LogAPIInfo("acedCommand", "../../outside.log", nullptr);
  EXPECT_FALSE(QFileInfo::exists(QDir(logs).filePath(QStringLiteral("../../outside.log"))));
  EXPECT_TRUE(QFileInfo::exists(logFile("outside.log")));
  // A link in the log's place is not followed.
  const QString target = dir.filePath(QStringLiteral("target.txt"));
  QFile::remove(logFile("noru_exceptions.log"));
  // The target does not exist, so opening the log through the link would create it. That it is
  // still absent afterwards shows the link was not followed. The old log was removed first because
  // QFile::link does not replace an existing file.
  ASSERT_TRUE(QFile::link(target, logFile("noru_exceptions.log")));
  const OdString message(L"m");
  root->ExceptionCallback(&message, nullptr, nullptr);
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(KernelExtensionTest, GeometryAndOutputHooks)
{
  // With both radii 2 and a sweep from 0 to pi this is half a circle: 2 * pi. It shows that the
  // length follows the arc's angles and is not that of the whole ellipse.
  const OdGeEllipArc3d half(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2.0, 2.0, 0.0, M_PI);
  EXPECT_NEAR(GetVyGeExtension()->ellipsePerimeter(half), 2.0 * M_PI, 1e-9);
  const OdGeEllipArc3d full(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 3.0, 1.0);
  // 4·a·E(k) for a = 3, b = 1.
  EXPECT_NEAR(GetVyGeExtension()->ellipsePerimeter(full), 13.364893203, 1e-6);

  CVyDbRootExtension* dbRoot = GetVyDbRootExtension();
  bool first = false, second = true;
  EXPECT_TRUE(dbRoot->PDFHatch(nullptr, 1.0, first, second));
  EXPECT_FALSE(first);
  // With no task running progress does nothing.
  dbRoot->BeginNestedProgress(3);
  dbRoot->MeterProgress();
  dbRoot->EndNestedProgress();
  CVyDatabaseImplPtr db = newDrawing();
  OdDbObjectPtr ms = db->getModelSpaceId().safeOpenObject();
  // This overload takes a drawable and answers by its kind: true for the block table record of
  // model space, false for a layer record.
  EXPECT_TRUE(dbRoot->BeginNestedProgress(dynamic_cast<const OdGiDrawable*>(ms.get())));
  OdDbObjectPtr layer = db->getLayerZeroId().safeOpenObject();
  EXPECT_FALSE(dbRoot->BeginNestedProgress(dynamic_cast<const OdGiDrawable*>(layer.get())));
}
// The further hooks: modification filters, objects changed through automation, add-ins loaded
// on demand, the plot device.
class EvenHandles : public CVyDbModificationFilter
{
public:
  // Depends only on the id, so the answer is the same each time. The test can therefore work out
  // the expected ids by asking the filter itself, without knowing which handles the new drawing
  // gave out.
  bool Accept(const OdDbObjectId& id) const override { return (id.getHandle().ascii().getLength() % 2) == 0 || keepAll; }
  bool keepAll = false;
};

TEST_F(KernelExtensionTest, FurtherHooksFilterFollowAndLoadOnlyWhatTheyShould)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdDbObjectIdArray ids = {db->getModelSpaceId(), db->getLayerZeroId(), db->getBlockTableId()};
  // No filter: every id passes, in its order.
  EXPECT_EQ(ext->ApplyModificationFilters(ids), ids);
  {
    EvenHandles filter;
    ext->AddModificationFilter(&filter);
    // Were the filter held twice, the single removal below would leave one entry behind and the
    // ids would still be filtered.
    ext->AddModificationFilter(&filter); // once only
    OdDbObjectIdArray expected;
    for (const OdDbObjectId& id : ids)
      if (filter.Accept(id))
        expected.push_back(id);
    EXPECT_EQ(ext->ApplyModificationFilters(ids), expected);
    ext->RemoveModificationFilter(&filter);
    EXPECT_EQ(ext->ApplyModificationFilters(ids), ids);
    // Added again and deliberately not removed. The extension holds only a pointer, so the filter
    // has to sign itself off as it is destroyed; the call after the block would otherwise reach an
    // object that is gone.
    ext->AddModificationFilter(&filter);
  } // a filter that goes is not asked again
  EXPECT_EQ(ext->ApplyModificationFilters(ids), ids);

  // Viewports and layouts need nothing; with DEVOPTIONS bit 20 the hook is off for every object.
  OdDbObjectPtr viewport = db->activeViewportId().safeOpenObject();
  OdDbObjectPtr layer = db->getLayerZeroId().safeOpenObject();
  EXPECT_TRUE(ext->OnCOMObjectUpdate(viewport.get()));
  EXPECT_TRUE(ext->OnCOMObjectUpdate(layer.get()));
  // 0x100000 is 1 << 20. The bit is added to the current options and later taken out again by
  // itself, so the other options keep their values.
  host->setDEVOPTIONS(host->getDEVOPTIONS() | 0x100000);
  EXPECT_FALSE(ext->OnCOMObjectUpdate(viewport.get()));
  EXPECT_FALSE(ext->OnCOMObjectUpdate(layer.get()));
  host->setDEVOPTIONS(host->getDEVOPTIONS() & ~0x100000);

  // An application the registry does not hold is not loaded.
  EXPECT_FALSE(ext->AutoloadApp(OdString(L"nosuchapp.lsp")));

  // The plot device: the same name in other letters changes nothing, a known other one is made
  // current, an unknown one leaves the current.
  CVyPlPlotConfigManagerImp* manager = dynamic_cast<CVyPlPlotConfigManagerImp*>(GetPlotConfigManager());
  ASSERT_TRUE(manager);
  // A second known device, so that a change of the current one can be seen at all.
  manager->AddPlotDevice(CVyString(QStringLiteral("Office Printer")));
  // The name matches without regard to case, and the device keeps its stored spelling: asking for
  // "dwg to pdf.PC3" leaves "DWG To PDF.pc3" current.
  ext->OnSetPlotDevice(OdString(L"dwg to pdf.PC3"));
  EXPECT_EQ(manager->GetCurrentPlotConfig()->GetDeviceName().toQString(), QStringLiteral("DWG To PDF.pc3"));
  ext->OnSetPlotDevice(OdString(L"office printer"));
  EXPECT_EQ(manager->GetCurrentPlotConfig()->GetDeviceName().toQString(), QStringLiteral("Office Printer"));
  ext->OnSetPlotDevice(OdString(L"No Such Device"));
  EXPECT_EQ(manager->GetCurrentPlotConfig()->GetDeviceName().toQString(), QStringLiteral("Office Printer"));
  // Makes the device current again that was current when this part began.
  ext->OnSetPlotDevice(OdString(L"DWG To PDF.pc3"));

  // Highlighting is known only to the render framework's views: any of the bits 0xe.
  struct GateDraw : OdGiWorldDraw, CVyGsViewGate
  {
    OdGiGeometry& geometry() override { return *static_cast<OdGiGeometry*>(nullptr); }
  };
  struct PlainDraw : OdGiWorldDraw
  {
    OdGiGeometry& geometry() override { return *static_cast<OdGiGeometry*>(nullptr); }
  };
  // Both are world draws, but only this one is also a CVyGsViewGate, which is where the highlight
  // state lives. The plain one has no state to ask for, so the answer for it is false. A gate
  // whose state was never set gives false too.
  GateDraw gate;
  PlainDraw plain;
  EXPECT_FALSE(ext->IsHighlighted(&plain));
  EXPECT_FALSE(ext->IsHighlighted(&gate));
  for (int state : {0x2, 0x4, 0x8, 0xe}) {
    gate.SetHighlightState(state);
    EXPECT_TRUE(ext->IsHighlighted(&gate)) << state;
  }
  // 0x11 has the bits just below and just above the mask: 0x11 & 0xe = 0. A test for "any state
  // set" would answer true here.
  gate.SetHighlightState(0x1 | 0x10);
  EXPECT_FALSE(ext->IsHighlighted(&gate));
}
// Two records, the newest "new".
class TwoRecords : public CVyUndoController
{
public:
  void pushData(OdStreamBuf*, OdUInt32, OdUInt32) override {}
  bool hasData() const override { return true; }
  OdUInt32 popData(OdStreamBuf*) override { return 0; }
  OdRxIteratorPtr newRecordStackIterator() const override { return OdRxIteratorPtr(); }
  void clearData() override {}
  void EnablePermanentUndo(bool) override {}
  bool IsPermanentUndoEnabled() const override { return false; }
  void StoreData(const CVyString&, OdDbDatabase*) override {}
  void LoadData(const CVyString&, OdDbDatabase*) override {}
  // Index 0 is the newest record. Any other index answers "old", even one past the end, so the
  // empty result the test expects for index 2 has to come from the extension comparing the index
  // with GetRecordCount().
  QByteArray GetRecordData(OdUInt32 index) const override { return index == 0 ? QByteArray("new") : QByteArray("old"); }
  OdUInt32 GetRecordCount() const override { return 2; }
};

TEST_F(KernelExtensionTest, UndoRecordsAreTheProgramsControllersOwn)
{
  // Lives on the stack: OdStaticRxObject keeps the reference count from deleting it, so smart
  // pointers may come and go during the calls.
  OdStaticRxObject<TwoRecords> own;
  EXPECT_EQ(ext->GetRecordCount(&own), 2u);
  EXPECT_EQ(ext->GetRecordData(&own, 0), (std::vector<OdUInt8>{'n', 'e', 'w'}));
  EXPECT_EQ(ext->GetRecordData(&own, 1), (std::vector<OdUInt8>{'o', 'l', 'd'}));
  // Beyond the last record, and for the library's own controller: nothing.
  EXPECT_TRUE(ext->GetRecordData(&own, 2).empty());
  // This controller is not a CVyUndoController, so it has no records to offer in this form. The
  // answer is 0 and an empty list, the same as for null, and not an error.
  OdDbUndoControllerPtr library = OdDbMemoryUndoController::createObject();
  EXPECT_EQ(ext->GetRecordCount(library.get()), 0u);
  EXPECT_TRUE(ext->GetRecordData(library.get(), 0).empty());
  EXPECT_EQ(ext->GetRecordCount(nullptr), 0u);
}
TEST_F(KernelExtensionTest, ThePapersCornersAndItsPrintableAreaTurnWithThePlot)
{
  OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
  OdDbPlotSettingsValidator* validator = OdDbPlotSettingsValidator::instance();
  ASSERT_TRUE(validator);
  validator->setPlotPaperSize(settings.get(), 210, 297);
  validator->setMargins(settings.get(), 5, 10, 15, 20);
  OdGePoint3dArray paper, printable;
  ASSERT_EQ(ext->GetPaperProperties(settings.get(), paper, printable), eOk);
  ASSERT_EQ(paper.size(), 4u);
  ASSERT_EQ(printable.size(), 4u);
  EXPECT_EQ(paper[2], OdGePoint3d(210, 297, 0));
  // The corners run round the rectangle, so index 2 lies opposite index 0. The margins 5, 10, 15
  // and 20 are left, bottom, right and top: the area begins at (5, 10) and ends at (210 - 15, 297
  // - 20) = (195, 277).
  EXPECT_EQ(printable[0], OdGePoint3d(5, 10, 0));
  EXPECT_EQ(printable[2], OdGePoint3d(195, 277, 0));
  // On its side the sheet is as wide as it was high.
  validator->setPlotRotation(settings.get(), OdDbPlotSettings::k90degrees);
  ASSERT_EQ(ext->GetPaperProperties(settings.get(), paper, printable), eOk);
  EXPECT_EQ(paper[2], OdGePoint3d(297, 210, 0));
  // The margins turn with the sheet. These checks ask only that the far corner stays inside the
  // turned paper of 297 by 210.
  EXPECT_LT(printable[2].x, 297.0);
  EXPECT_LT(printable[2].y, 210.0);
  EXPECT_EQ(ext->GetPaperProperties(nullptr, paper, printable), eInvalidInput);
  // The array still held the four corners of the call before. Without settings it is emptied, so a
  // caller who ignores the error does not go on with another layout's paper.
  EXPECT_TRUE(paper.isEmpty());
}
} // namespace
