// Pack-and-go of a sheet set in the program: the program's own hosts, started as its entry
// starts them, load "Sheetgroups" from the start table and publish the sheet set service, which
// the pack-and-go command reaches through GetVySheetSetInterface. A sheet set (made through the
// sheet set module) whose two sheets lie in one drawing of the package gives two triples, the
// sheet set and the drawing; the copy in the pack-and-go temporary folder names the drawing by
// its name in the package, relative to the set (so the package finds it wherever it is
// unpacked), while the sheet set file itself is unchanged. With the profile's pack-and-go
// file path option 2 only the sheet set's triple comes back and the copy keeps every reference.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "SmSheetSet.h"
#include "app/program/commandline/runningprogram.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysheetgroupinterface.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using namespace dst;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

class SheetgroupsPackAndGoTest : public ProgramRunTest
{};

QByteArray contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList layoutFilesOf(const QString& sheetSet)
{
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  OdSmDatabasePtr db = manager->openDatabase(od(sheetSet));
  QStringList out;
  if (db.isNull())
    return out;
  auto components = db->getSheetSet()->getSheetEnumerator();
  while (OdSmComponentPtr c = components.next())
    if (OdSmSheetPtr sheet = OdSmSheet::cast(c); !sheet.isNull())
      out << qs(sheet->getLayout()->getFileName());
  return out;
}

TEST_F(SheetgroupsPackAndGoTest, TheServiceCopiesTheSheetSetWithItsDrawingRedirected)
{
  write(QStringLiteral("make.scr"), "_LINE\n0,0\n10,10\n\n_SAVEAS\nDXF\n2018\nsheets.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult made =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}, options);
  ASSERT_FALSE(made.timedOut) << made.out.toStdString();
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const QString drawing = file(QStringLiteral("sheets.dxf"));
  ASSERT_TRUE(QFileInfo::exists(drawing));

  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join('|').toStdString();
  ASSERT_TRUE(processUntil([&] { return GetVySheetSetInterface() != nullptr; }))
    << "the module publishes its service with the main window";
  CVySheetGroupInterface* service = GetVySheetSetInterface();

  // The drawing's paper layouts, read as the program reads drawings.
  OdDbDatabasePtr db =
    program.hub.GetHostAppServices()->readFile(od(drawing), false, false, Oda::kShareDenyNo);
  ASSERT_FALSE(db.isNull());
  QList<QPair<QString, QString>> layouts; // name, handle
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject());
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    if (!layout.isNull() && layout->getBlockTableRecordId() != db->getModelSpaceId())
      layouts << qMakePair(qs(layout->getLayoutName()), qs(layout->handle().ascii()));
  }
  db.release();
  ASSERT_FALSE(layouts.isEmpty());
  if (layouts.size() == 1)
    layouts << layouts.first(); // two sheets of one layout lie in one drawing all the same

  const QString dst = file(QStringLiteral("Project.dst"));
  {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr set = manager->createDatabase(od(dst));
    ASSERT_FALSE(set.isNull());
    for (int i = 0; i < 2; ++i) {
      OdSmDbLayoutReferencePtr reference = OdSmDbLayoutReference::createObject();
      reference->initNew(set->getSheetSet());
      reference->setFileName(od(drawing));
      reference->setName(od(layouts[i].first));
      reference->setAcDbHandle(od(layouts[i].second));
      OdSmSheetPtr sheet = set->getSheetSet()->importSheet(reference);
      ASSERT_FALSE(sheet.isNull());
      sheet->setNumber(od(QString::number(i + 1)));
      set->getSheetSet()->insertComponent(sheet);
    }
    set->save();
  }
  const QByteArray before = contents(dst);
  ASSERT_FALSE(before.isEmpty());

  const CVySheetGroupInterface::PnGTriples triples =
    service->resolveSheetSetForPnG(dst, {drawing}, QDir(folder()));
  QStringList seen;
  for (const auto& t : triples)
    seen << std::get<0>(t) + " | " + std::get<1>(t) + " | " + std::get<2>(t);
  ASSERT_EQ(triples.size(), 2u) << seen.join('\n').toStdString() << "\n"
                                << layoutFilesOf(dst).join(',').toStdString();
  QString copy, temporary;
  for (const auto& t : triples) {
    if (std::get<0>(t) == drawing)
      temporary = std::get<1>(t);
    else if (std::get<2>(t) == QLatin1String("Project.dst"))
      copy = std::get<0>(t);
  }
  ASSERT_FALSE(copy.isEmpty()) << "the sheet set's triple";
  ASSERT_FALSE(temporary.isEmpty()) << "the drawing's triple";
  EXPECT_TRUE(copy.startsWith(CVySheetGroupInterface::GetTempLocationForPnG() + '/')) << copy.toStdString();
  EXPECT_NE(QFileInfo(copy).absolutePath(), QFileInfo(dst).absolutePath());
  EXPECT_EQ(layoutFilesOf(copy), (QStringList{"sheets.dxf", "sheets.dxf"}));
  EXPECT_EQ(contents(dst), before) << "the sheet set file is unchanged";
  EXPECT_EQ(layoutFilesOf(dst), (QStringList{drawing, drawing}));

  // The profile's pack-and-go file path option 2: the sheet set alone, references unchanged.
  CVyProfile* profile = program.hub.GetVyProfileManager()->ProfileGetCurrent();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(profile->GetPreferences(), nullptr);
  profile->GetPreferences()->PackAndGo()->SetFilePathOption(2);
  QFile::remove(copy);
  const CVySheetGroupInterface::PnGTriples alone =
    service->resolveSheetSetForPnG(dst, {drawing}, QDir(folder()));
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(layoutFilesOf(std::get<0>(*alone.begin())), (QStringList{drawing, drawing}));
  EXPECT_EQ(contents(dst), before);
  profile->GetPreferences()->PackAndGo()->SetFilePathOption(0);
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
