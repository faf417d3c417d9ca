// The sheet set model and its ".dst" file: what is saved is what reopens, handle for handle; a
// second manager is independent of the first; injected failures throw and keep the old file;
// a file that is not ours is refused whole.
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "RxObjectImpl.h"
#include "SmSheetSet.h"
#include "support/sdk/dbtestsupport.h"
#include "support/files.h"

using namespace dst;

namespace
{
QString qs(const OdString& s)
{
  return QString::fromStdWString(s.str());
}
OdString od(const QString& s)
{
  return OdString(s.toStdWString());
}

// The letter in front keeps the types apart, so text 1, integer 1 and true give s:1, i:1 and b:1.
// A value that came back from the file with another type would then show as a difference.
QString value(const OdVariant& v)
{
  switch (v.varType()) {
  case OdVariant::kString:
    return "s:" + qs(v.getString());
  case OdVariant::kAnsiString:
    return "a:" + QString::fromLatin1(v.getAnsiString().c_str());
  case OdVariant::kInt32:
    return "i:" + QString::number(v.getInt32());
  case OdVariant::kDouble:
    // Seventeen significant digits are enough to tell any two doubles apart, so 0.1 + 0.2 shows as
    // 0.30000000000000004 and not as 0.3.
    return "d:" + QString::number(v.getDouble(), 'g', 17);
  case OdVariant::kBool:
    return v.getBool() ? "b:1" : "b:0";
  default:
    return "void";
  }
}

// A missing reference gives a dash, which differs from one with an empty file name. References to
// an object in a drawing add its handle and name, as in g5[a.dwg|1F|Label].
QString ref(const OdSmFileReference* r)
{
  if (!r)
    return "-";
  QString s = qs(r->getObjectId()) + "[" + qs(r->getFileName());
  if (auto* d = dynamic_cast<const OdSmDbObjectReference*>(r))
    s += "|" + qs(d->getAcDbHandle()) + "|" + qs(d->getName());
  return s + "]";
}

// The whole tree as the interface shows it (not as the file holds it).
void describe(const OdSmComponent* c, QStringList& out, int depth)
{
  const QString pad(depth * 2, ' ');
  // The object's own handle is part of the line, so two trees compare equal only if the handles
  // match as well as the content.
  out << pad + c->typeName() + " " + qs(c->getObjectId()) + " " + qs(c->getName()) + " / " + qs(c->getDesc());
  for (const auto& e : c->getCustomPropertyBag()->properties())
    out << pad + "  prop " + qs(e.name) + "=" + value(e.value->getValue()) + " flags " +
             QString::number(e.value->getFlags()) + " " + qs(e.value->getObjectId());
  // The three casts are separate tests and not an else chain, so a component that is of more than
  // one of these classes prints the lines of each.
  if (auto* s = dynamic_cast<const OdSmSheet*>(c)) {
    out << pad + "  sheet " + qs(s->getNumber()) + "|" + qs(s->getTitle()) + "|" + ref(s->getLayout().get()) +
             "|" + QString::number(s->getDoNotPlot()) + "|" + qs(s->getRevisionNumber()) + "|" +
             qs(s->getRevisionDate()) + "|" + qs(s->getIssuePurpose()) + "|" + qs(s->getCategory());
    auto views = s->getSheetViews()->getEnumerator();
    // The enumerators return a null pointer after the last item, which ends these loops.
    while (auto v = views.next()) {
      describe(v.get(), out, depth + 2);
      // A view without a category prints a dash, so losing the category in the file would be
      // noticed.
      out << pad + "    view " + qs(v->getNumber()) + "|" + qs(v->getTitle()) + "|" + ref(v->getNamedView().get()) +
               "|" + (v->getCategory().isNull() ? QString("-") : qs(v->getCategory()->getName()));
    }
  }
  if (auto* s = dynamic_cast<const OdSmSubset*>(c)) {
    out << pad + "  subset " + ref(s->getNewSheetLocation().get()) + " " + ref(s->getDefDwtLayout().get()) + " " +
             QString::number(s->getPromptForDwt()) + QString::number(s->getOverrideSheetPublish());
    // This recursion is what walks the tree: subsets inside subsets are followed to their sheets,
    // in the order the enumerator gives, so a changed order is a difference too.
    auto e = s->getSheetEnumerator();
    while (auto child = e.next())
      describe(child.get(), out, depth + 1);
  }
  if (auto* s = dynamic_cast<const OdSmSheetSet*>(c)) {
    out << pad + "  set " + ref(s->getAltPageSetups().get()) + " " + ref(s->getDefLabelBlk().get()) + " " +
             qs(s->getProjectNumber()) + "|" + qs(s->getProjectName()) + "|" + qs(s->getProjectPhase()) + "|" +
             qs(s->getProjectMilestone());
    auto res = s->getResources()->getEnumerator();
    while (auto r = res.next())
      out << pad + "  location " + ref(r.get());
    auto blocks = s->getCalloutBlocks()->getEnumerator();
    while (auto b = blocks.next())
      out << pad + "  callout " + ref(b.get());
    auto cats = s->getViewCategories()->getEnumerator();
    while (auto cat = cats.next()) {
      describe(cat.get(), out, depth + 1);
      auto cb = cat->getCalloutBlocks()->getEnumerator();
      while (auto b = cb.next())
        out << pad + "    category callout " + ref(b.get());
    }
    auto sets = s->getSheetSelSets()->getEnumerator();
    while (auto set = sets.next()) {
      describe(set.get(), out, depth + 1);
      auto members = set->getEnumerator();
      // Members are given by handle alone. They are components that have their own place in the
      // tree, and describing them again here would only repeat those lines.
      while (auto m = members.next())
        out << pad + "    member " + qs(m->getObjectId());
    }
  }
}

// Starts at the sheet set with depth 0. A list of lines, not one long text, is what the tests
// compare.
QStringList describe(const OdSmDatabase* db)
{
  QStringList out;
  describe(db->getSheetSet().get(), out, 0);
  return out;
}

template <class T>
OdSmartPtr<T> make()
{
  return T::createObject();
}

// The value is stored with its flags unchanged; the tests use 1 and 2 so that a mix-up of the two
// would show.
OdSmCustomPropertyValuePtr property(const OdVariant& v, int flags)
{
  auto p = make<OdSmCustomPropertyValue>();
  p->setValue(v);
  p->setFlags(flags);
  return p;
}

class SheetSetTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    // The base class is set up before the sheet set classes are registered, and the teardown runs
    // in the opposite order.
    DbTest::SetUpTestSuite();
    odSmInitialize();
  }
  static void TearDownTestSuite()
  {
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  // The hook is global and outlives the test body, while its lambda refers to local variables
  // there. It is cleared here so that a test that ends early leaves neither faults nor dangling
  // references to the next one.
  void TearDown() override { odSmSetFaultHook(nullptr); }

  // Each test has its own folder, so the same Tower.dst can be used in several tests.
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // A sheet set with something of every kind.
  OdSmDatabasePtr build(OdSmSheetSetMgr* mgr, const QString& file)
  {
    OdSmDatabasePtr db = mgr->createDatabase(od(file));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Tower");
    // The quotation marks have to be escaped in the JSON file and come back as they were.
    set->setDesc(L"Office tower, \"phase\" 2");
    set->setProjectNumber(L"P-17");
    set->setProjectName(L"Tower");
    set->setProjectPhase(L"Design");
    set->setProjectMilestone(L"Permit");
    // Covers a letter outside ASCII and an ampersand; the properties after it cover the integer,
    // double, narrow text and boolean types.
    set->getCustomPropertyBag()->setProperty(L"Client", property(OdVariant(OdString(L"Ämter & Co")), 1));
    set->getCustomPropertyBag()->setProperty(L"Checked by", property(OdVariant(OdString(L"RB")), 2));
    set->getCustomPropertyBag()->setProperty(L"Floors", property(OdVariant(std::int32_t(42)), 2));
    // The sum is not the double nearest to 0.3, so a file that wrote fewer than 17 digits could
    // bring back a different value.
    set->getCustomPropertyBag()->setProperty(L"Scale", property(OdVariant(0.1 + 0.2), 1));
    set->getCustomPropertyBag()->setProperty(L"Legacy", property(OdVariant::ansiString("plain"), 1));
    set->getCustomPropertyBag()->setProperty(L"Final", property(OdVariant(true), 1));

    auto pageSetups = make<OdSmFileReference>();
    pageSetups->setFileName(L"/srv/templates/pages.dwt");
    set->setAltPageSetups(pageSetups);
    auto location = make<OdSmFileReference>();
    location->setFileName(L"/srv/models");
    set->getResources()->add(location);
    auto callout = make<OdSmDbBlockRecordReference>();
    callout->setFileName(L"/srv/blocks/callouts.dwg");
    callout->setName(L"Callout A");
    callout->setAcDbHandle(L"1F");
    set->getCalloutBlocks()->add(callout);
    auto label = make<OdSmDbBlockRecordReference>();
    label->setFileName(L"/srv/blocks/labels.dwg");
    label->setName(L"Label");
    label->setAcDbHandle(L"2A");
    set->setDefLabelBlk(label);

    // Kept in a variable because the view of the first sheet is put into this category further
    // down.
    OdSmViewCategoryPtr sections = set->getViewCategories()->createViewCategory(L"Sections", L"Cuts");
    auto catCallout = make<OdSmDbBlockRecordReference>();
    catCallout->setName(L"Section mark");
    catCallout->setFileName(L"/srv/blocks/callouts.dwg");
    sections->getCalloutBlocks()->add(catCallout);

    OdSmSubsetPtr arch = set->createSubset(L"Architecture", L"A sheets");
    auto storage = make<OdSmFileReference>();
    storage->setFileName(L"/srv/sheets/arch");
    arch->setNewSheetLocation(storage);
    auto dwt = make<OdSmDbLayoutReference>();
    dwt->setFileName(L"/srv/templates/a1.dwt");
    dwt->setName(L"A1");
    arch->setDefDwtLayout(dwt);
    arch->setPromptForDwt(true);
    // A subset inside a subset, created before the sheets, so it is the first component of its
    // parent. The selection code below depends on that.
    OdSmSubsetPtr details = arch->createSubset(L"Details", L"");
    details->setOverrideSheetPublish(true);

    for (int i = 1; i <= 2; ++i) {
      auto layout = make<OdSmDbLayoutReference>();
      // The reference is given its owner before it is filled and handed to importSheet.
      layout->initNew(arch.get());
      // The handles are hexadecimal text: 0x20 + i gives 21 and 22.
      layout->setAcDbHandle(od(QString::number(0x20 + i, 16).toUpper()));
      layout->setName(od(QString("Layout%1").arg(i)));
      layout->setFileName(od(QString("/srv/sheets/arch/A-10%1.dwg").arg(i)));
      OdSmSheetPtr sheet = arch->importSheet(layout);
      sheet->setNumber(od(QString("A-10%1").arg(i)));
      sheet->setTitle(od(QString("Plan %1").arg(i)));
      sheet->setRevisionNumber(L"3");
      sheet->setRevisionDate(L"2026-12-01");
      sheet->setIssuePurpose(L"Permit");
      sheet->setCategory(L"Plans");
      // The two sheets differ here and in their view's category, so both states of each go through
      // the file.
      sheet->setDoNotPlot(i == 2);
      sheet->getCustomPropertyBag()->setProperty(L"Checked by", property(OdVariant(OdString(L"JS")), 2));
      // Only with this call does the sheet take its place among the components, after Details.
      arch->insertComponent(sheet);
      auto view = make<OdSmSheetView>();
      sheet->getSheetViews()->add(view);
      auto named = make<OdSmDbViewReference>();
      named->setName(L"North");
      named->setAcDbHandle(L"3C");
      view->setNamedView(named);
      view->setNumber(L"1");
      view->setTitle(L"North elevation");
      view->setCategory(i == 1 ? sections.get() : nullptr);
    }
    // A subset placed before the first sheet.
    OdSmSubsetPtr first = set->createSubset(L"General", L"");
    // createSubset put General after Architecture, so it is taken out and inserted again with
    // Architecture as the component to stand before. Order is part of what the file must keep.
    set->removeComponent(first);
    set->insertComponent(first, arch);

    OdSmSheetSelSetPtr selection = set->getSheetSelSets()->add(L"Permit set", L"For the authority");
    auto sheets = arch->getSheetEnumerator();
    sheets.next(); // the subset Details
    // Adds the first sheet, A-101, and then a subset, so the selection holds two kinds of
    // component.
    selection->add(sheets.next());
    selection->add(details);
    return db;
  }

  QTemporaryDir m_dir;
};

TEST_F(SheetSetTest, ASavedSheetSetReopensIdenticallyInASecondManager)
{
  OdSmSheetSetMgrPtr mgr = OdSmSheetSetMgr::createObject();
  const QString file = path("Tower.dst");
  OdSmDatabasePtr db = build(mgr, file);
  // Described before the save, so a change that saving itself made to the objects would show up
  // later as well.
  const QStringList before = describe(db);
  db->save();

  OdSmSheetSetMgrPtr other = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr reopened = other->openDatabase(od(file));
  ASSERT_FALSE(reopened.isNull());
  // Each manager has its own object for the file, though both live in one process.
  EXPECT_NE(reopened.get(), db.get());
  EXPECT_EQ(describe(reopened), before);
  EXPECT_EQ(qs(reopened->getFileName()), file);

  // Every handle names the same kind of object after the reopen, and they are unique.
  auto all = db->enumerate();
  int count = 0;
  QSet<QString> seen;
  while (auto o = all.next()) {
    ++count;
    const QString handle = qs(o->getObjectId());
    EXPECT_TRUE(handle.startsWith('g')) << handle.toStdString();
    EXPECT_FALSE(seen.contains(handle)) << handle.toStdString();
    seen.insert(handle);
    OdSmPersistPtr again = reopened->findObject(o->getObjectId());
    // Ends the test if the handle is not found, since the next lines use the object.
    ASSERT_FALSE(again.isNull()) << handle.toStdString();
    EXPECT_STREQ(again->typeName(), o->typeName());
    // The object must belong to the database it was found in, not to the one that wrote the file.
    EXPECT_EQ(again->getDatabase(), reopened.get());
  }
  // Without a lower limit the loop would pass even if the enumeration gave nothing.
  EXPECT_GT(count, 30);
  // The loop shows that no object is lost; the equal count shows that none was added.
  EXPECT_EQ(reopened->enumerate().count(), std::size_t(count));

  // Saved again unchanged, the file is the same; a new object takes a handle no one has.
  const QByteArray bytes = noru::test::readFile(file);
  reopened->save();
  // Byte for byte equality means that nothing in the file may vary from one save to the next, such
  // as a time or the order of the objects.
  EXPECT_EQ(noru::test::readFile(file), bytes);
  OdSmSubsetPtr added = reopened->getSheetSet()->createSubset(L"Added", L"");
  // After loading, new handles have to be chosen with regard to those read from the file; starting
  // again from the first would give one that is taken.
  EXPECT_FALSE(seen.contains(qs(added->getObjectId())));

  // The managers are independent: a change in one is not in the other, and each closes its own.
  EXPECT_EQ(describe(db), before);
  EXPECT_EQ(mgr->findOpenDatabase(od(file)).get(), db.get());
  EXPECT_EQ(other->findOpenDatabase(od(file)).get(), reopened.get());
  // Opening a file that the manager already has open returns the same object.
  EXPECT_EQ(mgr->openDatabase(od(file)).get(), db.get());
  // With the second argument true, an already open file is an error instead.
  EXPECT_THROW(other->openDatabase(od(file), true), OdError);
  other->closeDatabase(reopened);
  EXPECT_TRUE(other->findOpenDatabase(od(file)).isNull());
  // Closing in one manager leaves the other's database open.
  EXPECT_EQ(mgr->findOpenDatabase(od(file)).get(), db.get());
}

TEST_F(SheetSetTest, InjectedFailuresThrowAndKeepTheOldFile)
{
  OdSmSheetSetMgrPtr mgr = OdSmSheetSetMgr::createObject();
  const QString file = path("Tower.dst");
  OdSmDatabasePtr db = build(mgr, file);
  db->save();
  // The bytes on disk are the reference for the failed save below.
  const QByteArray saved = noru::test::readFile(file);

  int opens = 0;
  // Returning true makes the operation fail. The counter comes last in the condition, so it counts
  // only opens of this file: the first two fail and the third goes through. The lambda holds
  // references to opens and file, which must live as long as the hook is set.
  odSmSetFaultHook([&](const char* operation, const OdString& p) {
    return std::string(operation) == "open" && qs(p) == file && ++opens <= 2;
  });
  OdSmSheetSetMgrPtr other = OdSmSheetSetMgr::createObject();
  EXPECT_THROW(other->openDatabase(od(file)), OdError);
  EXPECT_THROW(other->openDatabase(od(file)), OdError);
  // A failed open must not leave an entry behind, or the next open would return a half-read
  // database.
  EXPECT_TRUE(other->findOpenDatabase(od(file)).isNull());
  // The same manager can open the file once the faults are used up.
  EXPECT_FALSE(other->openDatabase(od(file)).isNull());

  odSmSetFaultHook([](const char* operation, const OdString&) { return std::string(operation) == "save"; });
  // The name is changed so that the new content differs from the old; an overwritten file could
  // not pass for the kept one.
  db->getSheetSet()->setName(L"Renamed");
  try {
    db->save();
    ADD_FAILURE() << "the save did not throw";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eFileWriteError);
  }
  // The file still has the content of the first save, though the name in memory has changed.
  EXPECT_EQ(noru::test::readFile(file), saved);

  // A real write failure throws too: the folder is gone.
  odSmSetFaultHook(nullptr);
  EXPECT_THROW(db->save(od(path("missing/folder/Tower.dst"))), OdError);
  // A save under another name that fails leaves the database attached to its old file.
  EXPECT_EQ(qs(db->getFileName()), file);
}

TEST_F(SheetSetTest, FileReferencesResolveToTheFileThatIsThere)
{
  OdSmSheetSetMgrPtr mgr = OdSmSheetSetMgr::createObject();
  QDir(m_dir.path()).mkpath("set");
  const QString file = path("set/Tower.dst");
  noru::test::writeFile(path("set/A-101.dwg"), "x");
  noru::test::writeFile(path("set/sub/A-102.dwg"), "x");
  noru::test::writeFile(path("elsewhere.dwg"), "x");
  // Nothing is saved in this test: the folder of the name given here is enough to look files up
  // from.
  OdSmDatabasePtr db = mgr->createDatabase(od(file));
  // Each row pairs the stored name with the one expected from the lookup. For
  // /old/server/A-101.dwg the stored path does not exist, but a file of that name lies beside the
  // sheet set, so that one is taken. A-999.dwg is in neither place and gives an empty result.
  struct Case
  {
    QString stored;
    QString resolved;
  } cases[] = {
    {path("elsewhere.dwg"), path("elsewhere.dwg")},     // absolute and there
    {"sub/A-102.dwg", path("set/sub/A-102.dwg")},       // relative to the sheet set's folder
    {"/old/server/A-101.dwg", path("set/A-101.dwg")},   // moved with the sheet set
    {"/old/server/A-999.dwg", ""},                      // nowhere
    {"", ""},
  };
  for (const Case& c : cases) {
    auto r = make<OdSmFileReference>();
    // The owner leads to the database, whose folder a relative name is resolved against.
    r->initNew(db->getSheetSet().get());
    r->setFileName(od(c.stored));
    EXPECT_EQ(qs(r->resolveFileName()), QDir::toNativeSeparators(c.resolved)) << c.stored.toStdString();
    // Resolving is a query: the stored name stays as it was, so the file does not change just
    // because it was opened elsewhere.
    EXPECT_EQ(qs(r->getFileName()), c.stored);
  }
}

TEST_F(SheetSetTest, FilesThatAreNotSheetSetsAreRefusedWhole)
{
  OdSmSheetSetMgrPtr mgr = OdSmSheetSetMgr::createObject();
  const QString good = path("Tower.dst");
  build(mgr, good)->save();
  const QByteArray bytes = noru::test::readFile(good);
  QByteArray duplicate = bytes;
  // The second sheet's handle made equal to the first one's.
  {
    OdSmDatabasePtr db = mgr->openDatabase(od(good));
    auto arch = OdSmSubset::cast(db->getSheetSet()->getSheetEnumerator().next().get());
    auto e = db->getSheetSet()->getSheetEnumerator();
    // Skips General, which build() placed first, so the next component is Architecture.
    e.next();
    auto subset = OdSmSubset::cast(e.next().get());
    auto sheets = subset->getSheetEnumerator();
    // Skips Details, the subset that stands before the two sheets.
    sheets.next();
    // The quotation marks are part of the search text, so that a handle such as g1 is not also
    // replaced inside g1F.
    const QByteArray first = "\"" + qs(sheets.next()->getObjectId()).toUtf8() + "\"";
    const QByteArray second = "\"" + qs(sheets.next()->getObjectId()).toUtf8() + "\"";
    // The result is still well-formed JSON with valid handles; only their uniqueness is broken,
    // and no check of the syntax would find it.
    duplicate.replace(second, first);
  }
  QByteArray deep = "{\"format\":\"noru-dst\",\"version\":1,\"sheetSet\":";
  for (int i = 0; i < 80; ++i)
    deep += "{\"type\":\"AcSmSheetSet\",\"handle\":\"g" + QByteArray::number(i + 1, 16).toUpper() + "\",\"components\":[";
  // The rows go from text that is not JSON, through a wrong format or version, to a document that
  // has the right outer form but a bad handle, class or value type inside.
  const struct
  {
    const char* what;
    QByteArray bytes;
  } cases[] = {
    {"empty", ""},
    {"not JSON", "AcSmDatabase garbage"},
    {"a list", "[1,2]"},
    {"another format", "{\"format\":\"other\",\"version\":1}"},
    {"a later version", "{\"format\":\"noru-dst\",\"version\":9}"},
    {"no sheet set", "{\"format\":\"noru-dst\",\"version\":1}"},
    {"bad handle", "{\"format\":\"noru-dst\",\"version\":1,\"sheetSet\":{\"type\":\"AcSmSheetSet\",\"handle\":\"x1\"}}"},
    {"wrong class",
     "{\"format\":\"noru-dst\",\"version\":1,\"sheetSet\":{\"type\":\"AcSmSheetSet\",\"handle\":\"g1\","
     "\"components\":[{\"type\":\"AcSmDatabase\",\"handle\":\"g2\"}]}}"},
    {"text as a flag",
     "{\"format\":\"noru-dst\",\"version\":1,\"sheetSet\":{\"type\":\"AcSmSheetSet\",\"handle\":\"g1\","
     "\"promptForTemplate\":\"yes\"}}"},
    {"truncated", bytes.left(bytes.size() / 2)},
    {"the same handle twice", duplicate},
    {"nested too deep", deep},
  };
  for (const auto& c : cases) {
    // The row's description becomes the file name with blanks turned to hyphens, as in
    // bad-not-JSON.dst, so no two rows share a file.
    const QString file = path(QString("bad-%1.dst").arg(c.what).replace(' ', '-'));
    noru::test::writeFile(file, c.bytes);
    try {
      mgr->openDatabase(od(file));
      // This records a failure without leaving the loop, so one bad row does not hide the others.
      ADD_FAILURE() << c.what << " was read";
    } catch (const OdError&) {
    }
    // As after an injected fault, a refused file must not stay registered as open.
    EXPECT_TRUE(mgr->findOpenDatabase(od(file)).isNull()) << c.what;
  }
  // A path with no file and a path that is a folder fail with the same exception type as bad
  // content.
  EXPECT_THROW(mgr->openDatabase(od(path("missing.dst"))), OdError);
  EXPECT_THROW(mgr->openDatabase(od(m_dir.path())), OdError);

  // A database read over refuses the bad file and keeps what it held.
  OdSmDatabasePtr db = mgr->openDatabase(od(good));
  const QStringList before = describe(db);
  // The clash appears only at the second sheet, after much of the text has proved readable. The
  // unchanged description shows that none of that earlier part replaced what the database held.
  EXPECT_THROW(db->fromBytes(duplicate.toStdString()), OdError);
  EXPECT_EQ(describe(db), before);
}
} // namespace
