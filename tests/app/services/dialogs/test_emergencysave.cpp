// The emergency save: a copy beside each drawing under a "_recover_" name of the day that takes
// no existing file, saved only when the user says yes, and a closing message that names the
// copies that failed; a drawing never saved goes to the first drawings folder.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "StaticRxObject.h"
#include "cvyfiledata.h"
#include "cvyprofile.h"
#include "cvysystemservicesimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "support/documents/drawingtestsupport.h"
#include "support/services/hubtestsupport.h"

namespace noru::test::services
{
namespace
{
using documents::DrawingTest;

// Walks a borrowed vector by index, so documents appended while a walk is under way are still
// reached. The list must be set before the first call, because Done() reads its size without a
// null test.
class Documents : public CVyDocumentIterator
{
public:
  std::vector<CVyDocument*>* list = nullptr;
  std::size_t at = 0;
  bool Done() const override { return at >= list->size(); }
  void Step() override { ++at; }
  // Past the end the answer is null instead of a read beyond the vector.
  CVyDocument* Document() override { return Done() ? nullptr : (*list)[at]; }
  bool Seek(CVyDocument*) override { return false; }
  void Start() override { at = 0; }
};

class Manager : public documents::FakeDocumentManager
{
public:
  // The object is created through the drawing library's counted wrapper, and its list is set
  // before anyone else sees it. It points at this manager's own vector, so an iterator must not
  // outlive the manager.
  CVyDocumentIteratorPtr NewIterator() override
  {
    CVyDocumentIteratorPtr it = OdRxObjectImpl<Documents>::createObject();
    static_cast<Documents*>(it.get())->list = &documents;
    return it;
  }
};

class Profile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"p"); }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return &files; }
  CVySystemFilesImpl files;
};

class Profiles : public ProfileManager
{
public:
  // Hands out the address of a member, so the profile lives exactly as long as this object.
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  Profile profile;
};

class EmergencyHost : public RecordingHost
{
public:
  CVyDocumentManager* GetDocumentManager() override { return &manager; }
  Manager manager;
};

// Answers the questions in turn and keeps them.
class EmergencyHub : public CVySystemServicesImpl
{
public:
  explicit EmergencyHub(CVySystemServicesHost* host) : CVySystemServicesImpl(host) {}
  // Shows no dialog: the question is kept as caption, text and decimal style joined by bars, and
  // the next scripted answer is returned. A style of 0x14 therefore ends the entry with "|20".
  // With no answers left the result is 1, the code of Ok.
  int MessageBox(const CVyString& text, const CVyString& caption, unsigned int style) override
  {
    asked << QStringLiteral("%1|%2|%3").arg(caption.toQString(), text.toQString()).arg(style);
    return answers.empty() ? 1 : answers.takeFirst();
  }
  QStringList asked;
  QList<int> answers;
};

// The hub is built with the address of the host, and the host is given that of the profiles, so
// the members stand in that order and are destroyed in the reverse one.
class EmergencySaveTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    host.profileManager = &profiles;
    // One drawings folder, given with its closing slash. It is a different directory from the one
    // the tests put their drawings in, so a copy that went to the wrong one shows.
    profiles.profile.files.SetDrawingsPath({CVyString(drawings.path() + QLatin1Char('/'))});
  }

  // Makes a drawing that believes it belongs to the given path. Nothing is written there: a test
  // that wants the file on disk creates it itself. The file data is set before the document is
  // opened on the drawing.
  CVyDatabaseImplPtr drawingAt(const QString& path, int kind = CVyFileData::kDXF)
  {
    CVyDatabaseImplPtr drawing = newDrawing();
    CVyFileDataPtr data = CVyFileData::Create(CVyString(path));
    data->SetFileType(kind);
    data->SetDwgVersion(OdDb::kDHL_1027);
    drawing->SetFileData(*data);
    // The fixture keeps a reference of its own, so a test may ignore the returned pointer.
    m_keep.push_back(drawing);
    // The iterator walks this vector from the front, so the order of the calls is the order in
    // which the questions come.
    host.manager.documents.push_back(&openDocument(drawing.get(), false));
    return drawing;
  }

  QString today() const { return QDate::currentDate().toString(Qt::ISODate); }

  QTemporaryDir folder;
  QTemporaryDir drawings;
  Profiles profiles;
  EmergencyHost host;
  EmergencyHub emergency{&host};

private:
  std::vector<CVyDatabaseImplPtr> m_keep;
};

// The day is passed in, so the expected names are constants; the folder is a real one because the
// function looks for names already taken.
TEST_F(EmergencySaveTest, CopyNamesCarryTheDayAndNeverTakeAnExistingFile)
{
  const QDate day(2026, 3, 7);
  const QString base = folder.path() + QLatin1Char('/');
  EXPECT_EQ(CVySystemServicesImpl::EmergencyCopyName(base, QStringLiteral("house.dxf"), day),
            base + QStringLiteral("house_recover_2026-03-07.dxf"));
  // Several dots: the middle part comes twice, as the file name splits.
  EXPECT_EQ(CVySystemServicesImpl::EmergencyCopyName(base, QStringLiteral("site.plan.dxf"), day),
            base + QStringLiteral("site.plan_recover_2026-03-07.plan.dxf"));
  // Opening for writing creates each file, empty. The first candidate has no counter and the
  // second has 0, so with both taken the next free name carries 1.
  for (const char* taken : {"house_recover_2026-03-07.dxf", "house_recover_0_2026-03-07.dxf"})
    QFile(base + QLatin1String(taken)).open(QIODevice::WriteOnly);
  EXPECT_EQ(CVySystemServicesImpl::EmergencyCopyName(base, QStringLiteral("house.dxf"), day),
            base + QStringLiteral("house_recover_1_2026-03-07.dxf"));
}

TEST_F(EmergencySaveTest, AcceptedCopiesAreSavedAndTheFailedOnesNamed)
{
  const QString house = folder.filePath(QStringLiteral("house.dxf"));
  // The drawing's own file is empty. A copy with a size above zero must therefore have been
  // written from the drawing and not duplicated from this file.
  QFile(house).open(QIODevice::WriteOnly);
  drawingAt(house);
  // A DWG cannot be written here, so its copy fails.
  drawingAt(folder.filePath(QStringLiteral("shed.dwg")), CVyFileData::kDWG);
  drawingAt(folder.filePath(QStringLiteral("skip.dxf")));
  // Yes for the house, yes for the shed, no for the third drawing, and Ok for the closing message.
  emergency.answers = {6, 6, 7, 1};

  const QStringList failed = emergency.SaveEmergencyCopies();

  const QString houseCopy = QDir::toNativeSeparators(folder.path() + QStringLiteral("/house_recover_") + today() +
                                                     QStringLiteral(".dxf"));
  const QString shedCopy = QDir::toNativeSeparators(folder.path() + QStringLiteral("/shed_recover_") + today() +
                                                    QStringLiteral(".dwg"));
  // The declined drawing is not in the list: a refusal is not a failure.
  EXPECT_EQ(failed, QStringList({shedCopy}));
  EXPECT_TRUE(QFileInfo(houseCopy).size() > 0);
  EXPECT_FALSE(QFileInfo::exists(shedCopy));
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("skip_recover_") + today() + QStringLiteral(".dxf"))));
  // The drawing keeps its own file.
  ASSERT_EQ(emergency.asked.size(), 4);
  EXPECT_TRUE(emergency.asked[0].contains(houseCopy));
  // 20 is 0x14: 0x10 gives the critical icon and 4 the Yes and No buttons.
  EXPECT_TRUE(emergency.asked[0].endsWith(QStringLiteral("|20")));
  // The first section, up to the first bar, is the caption. What stands before " Alert" is left
  // open.
  EXPECT_TRUE(emergency.asked[0].section(QLatin1Char('|'), 0, 0).endsWith(QStringLiteral(" Alert")));
  // Three questions come first, one for each drawing, so the closing message is the fourth entry.
  const QString closing = emergency.asked[3];
  EXPECT_TRUE(closing.contains(shedCopy)) << closing.toStdString();
  EXPECT_FALSE(closing.contains(QStringLiteral("Saving Completed.")));
  // 16 is 0x10: the same critical icon, with an Ok button alone.
  EXPECT_TRUE(closing.endsWith(QStringLiteral("|16")));
}

TEST_F(EmergencySaveTest, ANeverSavedDrawingsCopyGoesToTheFirstDrawingsFolder)
{
  // Built by hand and not with drawingAt(), because the file data must hold a bare name without a
  // folder. The local pointer keeps the drawing alive for the whole test.
  CVyDatabaseImplPtr drawing = newDrawing();
  CVyFileDataPtr data = CVyFileData::Create(CVyString(L"Drawing1.dxf"));
  drawing->SetFileData(*data);
  host.manager.documents.push_back(&openDocument(drawing.get(), false));
  // The test rests on this: a drawing that counted as saved would have its copy placed beside its
  // own file.
  ASSERT_TRUE(drawing->GetFileData()->IsNew());
  emergency.answers = {6, 1};
  const QStringList failed = emergency.SaveEmergencyCopies();
  ASSERT_EQ(emergency.asked.size(), 2);
  const QString copy = drawings.path() + QStringLiteral("/Drawing1_recover_") + today() + QStringLiteral(".dxf");
  EXPECT_TRUE(emergency.asked[0].contains(copy)) << emergency.asked[0].toStdString();
  // A never-saved drawing is copied as DXF, which this build writes.
  EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(QFileInfo::exists(copy));
  EXPECT_TRUE(emergency.asked[1].contains(QStringLiteral("Saving Completed.")));
}

TEST_F(EmergencySaveTest, WhenEveryCopyIsSavedTheClosingMessageSaysSo)
{
  // Neither original exists on disk, so the copies show that saving does not need the drawing's
  // own file.
  drawingAt(folder.filePath(QStringLiteral("a.dxf")));
  drawingAt(folder.filePath(QStringLiteral("b.dxf")));
  emergency.answers = {6, 6, 1};
  EXPECT_TRUE(emergency.SaveEmergencyCopies().isEmpty());
  ASSERT_EQ(emergency.asked.size(), 3);
  // The bar before the phrase ties it to the start of the text, directly after the caption.
  EXPECT_TRUE(emergency.asked[2].contains(QStringLiteral("|Saving Completed. ")));
  EXPECT_TRUE(emergency.asked[2].endsWith(QStringLiteral(" will now create a crash report.|16")));
  EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("b_recover_") + today() + QStringLiteral(".dxf"))));
}

TEST_F(EmergencySaveTest, NoAnswerYesMeansNoClosingMessageAndTheGuardRunsOnce)
{
  drawingAt(folder.filePath(QStringLiteral("a.dxf")));
  // 7 is No. The single entry checked below is the question itself, so no closing message followed
  // it.
  emergency.answers = {7};
  EXPECT_TRUE(emergency.SaveEmergencyCopies().isEmpty());
  EXPECT_EQ(emergency.asked.size(), 1);

  emergency.asked.clear();
  // Two answers are ready although one is used. Were the second call to run, it would take the
  // other and leave two questions. The direct call of SaveEmergencyCopies() above does not count
  // for the guard, since the first SaveEmergency() still asks.
  emergency.answers = {7, 7};
  emergency.SaveEmergency();
  emergency.SaveEmergency();
  EXPECT_EQ(emergency.asked.size(), 1);
}
} // namespace
} // namespace noru::test::services

namespace noru::test::services
{
namespace
{
// The hub's other temporary files and the drawings' own search caches, which need drawings too.
using HubFilesTest = EmergencySaveTest;

TEST_F(HubFilesTest, TheTemporaryFolderLockMovesWithTheFolderAndGoesWithTheHub)
{
  QTemporaryDir second;
  // The lock shows itself as a .tmp file in the folder, so counting those files tells where it is.
  auto locks = [](const QString& path) { return QDir(path).entryList({QStringLiteral("*.tmp")}, QDir::Files); };
  {
    // A hub of its own in an inner block, so that its destructor has run before the last check.
    CVySystemServicesImpl hub(&host);
    hub.LockTempFolder(CVyString(folder.path()));
    EXPECT_EQ(locks(folder.path()).size(), 1);
    hub.LockTempFolder(CVyString(second.path()));
    EXPECT_TRUE(locks(folder.path()).isEmpty());
    EXPECT_EQ(locks(second.path()).size(), 1);
  }
  EXPECT_TRUE(locks(second.path()).isEmpty());
}

TEST_F(HubFilesTest, AReferenceFoundForADrawingIsKeptInThatDrawingsCache)
{
  QTemporaryDir xrefs;
  profiles.profile.files.SetXRefPath(CVyString(xrefs.path()));
  // The capital extension matters: the name asked for is "base", so the search must both add the
  // extension and ignore its letter case.
  const QString path = xrefs.filePath(QStringLiteral("base.DWG"));
  QFile(path).open(QIODevice::WriteOnly);
  CVyDatabaseImplPtr drawing = drawingAt(folder.filePath(QStringLiteral("site.dxf")));
  CVyDatabaseImplPtr other = drawingAt(folder.filePath(QStringLiteral("other.dxf")));
  CVySystemServicesImpl hub(&host);
  EXPECT_EQ(hub.FindFile(CVyString(L"base"), false, drawing.get(), 5).toQString(), path);
  // Found by the search over the folders: not cached anywhere.
  EXPECT_TRUE(hub.LookInDatabaseCache(drawing.get(), CVyString(L"base.dwg")).isEmpty());
  // The entry is made under an old full path and found below by the file name alone, so the folder
  // the drawing remembers plays no part in the lookup.
  hub.AddToDatabaseCache(drawing.get(), CVyString(L"C:/old/place/base.dwg"), CVyString(path));
  EXPECT_EQ(hub.LookInDatabaseCache(drawing.get(), CVyString(L"base.dwg")).toQString(), path);
  EXPECT_TRUE(hub.LookInDatabaseCache(other.get(), CVyString(L"base.dwg")).isEmpty());
  // The search made for a drawing leaves no record in the hub's own cache under the name asked
  // for.
  EXPECT_EQ(hub.GetFileData(CVyString(L"base")), nullptr);
  // A cached path whose file has gone is no answer.
  QFile::remove(path);
  EXPECT_TRUE(hub.LookInDatabaseCache(drawing.get(), CVyString(L"base.dwg")).isEmpty());
}

// While an external reference loads, its own references are also searched and kept as the
// drawing that receives it knows them.
TEST_F(HubFilesTest, AReferenceOfAnExternalReferenceUsesTheReceivingDrawingsCache)
{
  class XrefHost : public EmergencyHost
  {
  public:
    CVyDatabase* GetXrefRootDatabase() override { return root; }
    // Null means that no external reference is loading; a test sets it to the drawing that
    // receives the reference.
    CVyDatabase* root = nullptr;
  };
  // With host services of its own, so that the drawing library's search runs first.
  class XrefHub : public CVySystemServicesImpl
  {
  public:
    using CVySystemServicesImpl::CVySystemServicesImpl;
    OdDbHostAppServices* GetHostAppServices() override { return &services; }
    OdStaticRxObject<HostServices> services;
  };
  QTemporaryDir xrefs;
  const QString known = xrefs.filePath(QStringLiteral("known.dxf"));
  const QString fresh = xrefs.filePath(QStringLiteral("fresh.dxf"));
  QFile(known).open(QIODevice::WriteOnly);
  QFile(fresh).open(QIODevice::WriteOnly);
  CVyDatabaseImplPtr site = drawingAt(folder.filePath(QStringLiteral("site.dxf")));
  CVyDatabaseImplPtr nested = drawingAt(folder.filePath(QStringLiteral("nested.dxf")));
  XrefHost xrefHost;
  // SetUp() wired the fixture's host, not this one, so the profiles have to be given again.
  xrefHost.profileManager = &profiles;
  XrefHub hub(&xrefHost);
  // The folder of this file is in none of the search paths, so the cache entry is the one way to
  // find it by its bare name.
  hub.AddToDatabaseCache(site.get(), CVyString(L"known.dxf"), CVyString(known));

  // Without a loading reference the receiving drawing's cache is not asked.
  EXPECT_TRUE(hub.FindFile(CVyString(L"known.dxf"), false, nested.get(), 4).isEmpty());

  // From here on the nested drawing counts as loading into the site drawing, and the same question
  // as above is answered from the site's cache.
  xrefHost.root = site.get();
  EXPECT_EQ(hub.FindFile(CVyString(L"known.dxf"), false, nested.get(), 4).toQString(), known);
  // A file searches find is kept for both drawings; a search of another kind asks neither.
  EXPECT_EQ(hub.FindFile(CVyString(fresh), false, nested.get(), 9).toQString(),
            QDir::toNativeSeparators(fresh));
  EXPECT_EQ(hub.LookInDatabaseCache(nested.get(), CVyString(L"fresh.dxf")).toQString(),
            QDir::toNativeSeparators(fresh));
  EXPECT_EQ(hub.LookInDatabaseCache(site.get(), CVyString(L"fresh.dxf")).toQString(),
            QDir::toNativeSeparators(fresh));
  // The root is still set and the entry still there; the kind 0 alone makes the difference.
  EXPECT_TRUE(hub.FindFile(CVyString(L"known.dxf"), false, nested.get(), 0).isEmpty());
}
} // namespace
} // namespace noru::test::services
