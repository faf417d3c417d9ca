// The publish list of chosen sheets and the pack-and-go copy of a sheet set. A PDF publish gives
// every sheet a title unique in the list ("10 Plan", "10 Plan(1)", "Plan"), also against a sheet
// whose own title looks like a made one; a printer publish gives none; the list is well-formed
// UTF-8 XML indented by 4, in a new private file. Pack-and-go writes a copy of the sheet set whose
// references to files of the package name their temporary copies: one triple per file.
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

class PublishTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // The private folder of this run, so that nothing is left in the user's own.
    m_runtime = QDir(m_dir.path()).filePath("run");
    QDir().mkpath(m_runtime);
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
  }
  void TearDown() override
  {
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // A drawing with set-up paper layouts of these names (each with a viewport); its layout
  // handles by name.
  std::map<QString, OdString> makeDrawing(const QString& file, const QStringList& layouts)
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbLayoutManagerPtr manager = host().layoutManager();
    std::map<QString, OdString> handles;
    for (const QString& name : layouts) {
      OdDbObjectId id = manager->findLayoutNamed(od(name), db);
      if (id.isNull())
        id = manager->createLayout(od(name), db);
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
      OdDbViewportPtr viewport = OdDbViewport::createObject();
      block->appendOdDbEntity(viewport);
      handles[name] = layout->handle().ascii();
    }
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return handles;
  }

  QTemporaryDir m_dir;
  QString m_runtime;
  QByteArray m_oldRuntime;
};

OdSmSheetPtr addSheet(OdSmDatabase* db, OdSmSubset* subset, const QString& drawing, const QString& layout,
                      const OdString& handle, const QString& number, const QString& title)
{
  return CSheetgroupsHelper::addSheetToOdSmDatabase(db, subset, CVyString(drawing), CVyString(layout),
                                                    CVyString(title), CVyString(number), CVyString(handle));
}

struct Entry
{
  QString sheet, active, title;
  bool hasTitle;
};
std::vector<Entry> entriesOf(const QByteArray& text)
{
  QDomDocument document;
  EXPECT_TRUE(document.setContent(text)) << text.toStdString();
  std::vector<Entry> out;
  const QDomNodeList infos = document.documentElement().elementsByTagName("Info");
  for (int i = 0; i < infos.size(); ++i) {
    const QDomElement e = infos.at(i).toElement();
    out.push_back(
      {e.attribute("Sheet"), e.attribute("Active"), e.attribute("SheetTitle"), e.hasAttribute("SheetTitle")});
  }
  return out;
}

TEST_F(PublishTest, APdfPublishTitlesEverySheetUniquelyAndAPrinterPublishTitlesNone)
{
  const QString dwg = path("Plans.dxf");
  auto handles = makeDrawing(dwg, {"Layout1", "Layout2", "Ground", "Roof"});
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(path("Job.dst")));
  OdSmSheetSetPtr set = db->getSheetSet();
  OdSmSubsetPtr subset = set->createSubset(L"Floors", L"");
  set->insertComponent(subset);
  OdSmSubsetPtr excluded = set->createSubset(L"Old", L"");
  set->insertComponent(excluded);
  excluded->setOverrideSheetPublish(true);
  std::vector<OdSmComponentPtr> items;
  items.push_back(addSheet(db, set, dwg, "Layout1", handles["Layout1"], "10", "Plan"));
  items.push_back(addSheet(db, subset, dwg, "Layout2", handles["Layout2"], "10", "Plan"));
  items.push_back(addSheet(db, set, dwg, "Ground", handles["Ground"], "", "Plan"));
  // A sheet whose own title is what a made one would be: the next Plan does not take it.
  items.push_back(addSheet(db, set, dwg, "Roof", handles["Roof"], "", "Plan(1)"));
  items.push_back(addSheet(db, set, dwg, "Roof", handles["Roof"], "", "Plan"));
  // One that is not published.
  OdSmSheetPtr skipped = addSheet(db, set, dwg, "Layout1", handles["Layout1"], "99", "Skipped");
  skipped->setDoNotPlot(true);
  items.push_back(skipped);
  addSheet(db, excluded, dwg, "Layout1", handles["Layout1"], "98", "Hidden");
  items.push_back(excluded);
  // A sheet whose drawing is gone is left out.
  items.push_back(addSheet(db, set, path("gone.dxf"), "Layout1", OdString(L"1F"), "97", "Gone"));
  ASSERT_EQ(items.size(), 8u);
  // Swap the subset in for its one sheet: it stands for its sheets.
  items[1] = subset;

  const QByteArray pdf = CVySheetSetPublishList::document(QString(), QString(), items, kPublishPdf);
  EXPECT_TRUE(pdf.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<List>\n    <Info "))
    << pdf.toStdString();
  const auto entries = entriesOf(pdf);
  ASSERT_EQ(entries.size(), 5u) << pdf.toStdString();
  QStringList titles;
  for (const Entry& e : entries)
    titles << e.title;
  EXPECT_EQ(titles, (QStringList{"10 Plan", "10 Plan(1)", "Plan", "Plan(1)", "Plan(2)"}));
  EXPECT_EQ(entries[0].sheet, "Layout1");
  EXPECT_EQ(entries[1].sheet, "Layout2");
  // A layout without a page setup of its own names itself.
  EXPECT_EQ(entries[0].active, "Active: *Layout1*");

  const auto printed =
    entriesOf(CVySheetSetPublishList::document(QString(), QString(), items, kPublishPrinter));
  ASSERT_EQ(printed.size(), 5u);
  for (const Entry& e : printed)
    EXPECT_FALSE(e.hasTitle) << e.sheet.toStdString();

  // Page setup override: "Imported" first; an override file that does not read leaves no titles.
  const QByteArray imported =
    CVySheetSetPublishList::document(path("none.dwg"), "A1 PDF", items, kPublishPageSetupOverride);
  QDomDocument document;
  ASSERT_TRUE(document.setContent(imported));
  const QDomElement first = document.documentElement().firstChildElement();
  EXPECT_EQ(first.tagName(), "Imported");
  EXPECT_EQ(first.attribute("PageSetup"), "A1 PDF");
  const auto overridden = entriesOf(imported);
  ASSERT_EQ(overridden.size(), 5u);
  EXPECT_EQ(overridden[0].active, "<Imported: A1 PDF>");
  EXPECT_FALSE(overridden[0].hasTitle);
}

TEST_F(PublishTest, TheListIsANewPrivateFileAndNeverInTheWorkingFolder)
{
  const QString dwg = path("A.dxf");
  auto handles = makeDrawing(dwg, {"Layout1"});
  OdSmDatabasePtr db = CSheetgroupsHelper::getSheetSetMgr()->createDatabase(od(path("Job.dst")));
  std::vector<OdSmComponentPtr> items{
    addSheet(db, db->getSheetSet(), dwg, "Layout1", handles["Layout1"], "1", "Ü-Plan")};
  const QString a = CVySheetSetPublishList::write(QString(), QString(), items, kPublishPdf);
  const QString b = CVySheetSetPublishList::write(QString(), QString(), {}, kPublishPdf);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_NE(a, b) << "each publish gets a file of its own";
  EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(m_runtime).absoluteFilePath());
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QFile file(a);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("SheetTitle=\"1 \xC3\x9C-Plan\"")) << text.toStdString();
  QFile empty(b);
  ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
  EXPECT_EQ(empty.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<List/>\n"));

  // A runtime folder open to others is not used; the private one in the temporary folder is.
  QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                     QFile::WriteOther | QFile::ExeOther);
  const QString c = CVySheetSetPublishList::write(QString(), QString(), {}, kPublishPrinter);
  EXPECT_NE(QFileInfo(c).absolutePath(), QFileInfo(m_runtime).absoluteFilePath());
  EXPECT_FALSE(c.isEmpty());
  QFile::remove(c);
}

TEST_F(PublishTest, PackAndGoRedirectsTheCopyToThePackagedDrawingsOnly)
{
  QDir(m_dir.path()).mkpath("job");
  const QString dwg = path("job/Plans.dxf");
  const QString other = path("job/Other.dxf");
  auto handles = makeDrawing(dwg, {"Layout1", "Layout2"});
  auto otherHandles = makeDrawing(other, {"Layout1"});
  const QString dst = path("job/Job.dst");
  {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(dst));
    addSheet(db, db->getSheetSet(), dwg, "Layout1", handles["Layout1"], "1", "One");
    addSheet(db, db->getSheetSet(), dwg, "Layout2", handles["Layout2"], "2", "Two");
    addSheet(db, db->getSheetSet(), other, "Layout1", otherHandles["Layout1"], "3", "Three");
    db->save();
  }
  QFile original(dst);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray before = original.readAll();
  original.close();

  CVySheetGroupInterfaceImpl service;
  // The other drawing is in the list only in other letter case and with backslashes.
  const QStringList files{dwg, QString(other).toUpper(), QString(other).replace('/', '\\')};
  const auto triples = service.resolveSheetSetForPnG(dst, files, QDir(path("job")));
  ASSERT_EQ(triples.size(), 2u);
  const QString copy = m_runtime + "/PackAndGo/Job.dst";
  std::map<QString, std::tuple<QString, QString, QString>> bySource;
  for (const auto& t : triples)
    bySource[std::get<0>(t)] = t;
  ASSERT_TRUE(bySource.count(copy)) << "the sheet set's copy, under its bare name with option 0";
  EXPECT_EQ(std::get<2>(bySource[copy]), "Job.dst");
  ASSERT_TRUE(bySource.count(dwg));
  const QString temporary = std::get<1>(bySource[dwg]);
  EXPECT_TRUE(temporary.startsWith(m_runtime + "/PackAndGo/")) << temporary.toStdString();

  original.open(QIODevice::ReadOnly);
  EXPECT_EQ(original.readAll(), before) << "the sheet set file itself is unchanged";
  OdSmSheetSetMgrPtr reader = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr packed = reader->openDatabase(od(copy));
  ASSERT_FALSE(packed.isNull());
  QStringList layouts;
  auto components = packed->getSheetSet()->getSheetEnumerator();
  while (OdSmComponentPtr c = components.next())
    layouts << qs(OdSmSheet::cast(c)->getLayout()->getFileName());
  // The package's drawings by their names in it, relative to the set; the other keeps its path.
  EXPECT_EQ(layouts, (QStringList{"Plans.dxf", "Plans.dxf", other})) << layouts.join('\n').toStdString();

  // A subset's creation template in the package is redirected, its new sheet location never; a
  // label block whose file is gone is matched by its stored name.
  makeDrawing(path("job/Template.dxf"), {"Layout1"});
  const QString gone = path("job/Blocks.dxf");
  {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->openDatabase(od(dst));
    OdSmSubsetPtr subset = db->getSheetSet()->createSubset(L"Floors", L"");
    db->getSheetSet()->insertComponent(subset);
    CSheetgroupsHelper::createSmDbLayoutReference(subset, CVyString("Layout1"),
                                                  CVyString(path("job/Template.dxf")));
    CSheetgroupsHelper::createSmFileReference(subset, CVyString(path("job")));
    OdSmDbBlockRecordReferencePtr label = OdSmDbBlockRecordReference::createObject();
    label->setFileName(od(gone));
    label->setName(L"Label");
    db->getSheetSet()->setDefLabelBlk(label);
    db->save();
  }
  const auto more =
    service.resolveSheetSetForPnG(dst, {dwg, path("job/Template.dxf"), path("job"), gone}, QDir(path("job")));
  EXPECT_EQ(more.size(), 4u) << "the sheet set, the drawing, the template and the label block's file";
  OdSmSheetSetMgrPtr again = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr copied = again->openDatabase(od(copy));
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(qs(copied->getSheetSet()->getDefLabelBlk()->getFileName()), "Blocks.dxf");
  OdSmSubsetPtr floors;
  auto children = copied->getSheetSet()->getSheetEnumerator();
  while (OdSmComponentPtr c = children.next())
    if (OdSmSubsetPtr s = OdSmSubset::cast(c); !s.isNull())
      floors = s;
  ASSERT_FALSE(floors.isNull());
  EXPECT_EQ(qs(floors->getDefDwtLayout()->getFileName()), "Template.dxf");
  EXPECT_EQ(QDir::cleanPath(qs(floors->getNewSheetLocation()->getFileName())), path("job"));

  // A file that does not open gives nothing and writes nothing.
  EXPECT_TRUE(service.resolveSheetSetForPnG(path("job/none.dst"), files, QDir(path("job"))).empty());
}
} // namespace
