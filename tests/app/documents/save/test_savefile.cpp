// Saving a drawing: the temporary file and the backup, the veto, a failed write that must leave
// the old drawing alone, the refusal of a read-only drawing and of a file locked elsewhere, and
// the SDK's save notices.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <algorithm>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "RxSysRegistry.h"
#include "cvydwlfilemanager.h"
#include "cvyeditor.h"
#include "cvyfiledata.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "support/documents/drawingtestsupport.h"

namespace noru::test::documents
{
namespace
{
// A file that cannot be opened reads as empty, so comparing with non-empty expected bytes also
// fails when the file is missing.
QByteArray contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the file or replaces its whole content. A failed ASSERT returns from this helper only;
// the calling test is marked failed but runs on.
void put(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Records the save notices; vetoes when asked to.
class SaveReactor : public CVyEditorReactor
{
public:
  QStringList events;
  // Stays in force until the test clears it: every beginSaveEx is vetoed while it is true.
  bool vetoNext = false;

  void beginSave(OdDbDatabase*, const OdString& name) override
  {
    // The path is cut to its file name because the temporary folder differs on each run; a path
    // ending in /house.dxf is recorded as "beginSave house.dxf".
    events << QStringLiteral("beginSave ") + QFileInfo(CVyString(name).toQString()).fileName();
  }
  void saveComplete(OdDbDatabase*, const OdString& name) override
  {
    events << QStringLiteral("saveComplete ") + QFileInfo(CVyString(name).toQString()).fileName();
  }
  void abortSave(OdDbDatabase*) override { events << QStringLiteral("abortSave"); }
  void beginSaveEx(OdDbDatabase*, const OdString&, int kind, int version) override
  {
    // Kind and version are recorded as plain numbers: a kDXF save at kDHL_1027 gives "beginSaveEx
    // 1 31".
    events << QStringLiteral("beginSaveEx %1 %2").arg(kind).arg(version);
    if (vetoNext)
      veto();
  }
};

// Puts the program's own editor in the SDK registry for the length of a test, with a recording
// reactor attached, and gives each test a fresh folder. Tests build on drawingOnDisk, call
// SaveFile, then compare the folder, the bytes and the order of notices.
class SaveFileTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    // Both classes are registered before an object of either is created below.
    CVyEditorReactor::rxInit();
    CVyEditor::rxInit();
    // Fetched before putAt replaces the registry entry, so TearDown can put it back. It is null
    // when no editor was registered.
    m_sdkEditor = odrxSysRegistry()->getAt(ODED_EDITOR_OBJECT);
    editor = CVyEditor::createObject();
    odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, editor.get());
    reactor = OdRxObjectImpl<SaveReactor>::createObject();
    editor->addReactor(reactor.get());
    // Checked after the registrations: gtest still runs TearDown when SetUp fails here, and
    // TearDown expects editor and reactor to exist.
    ASSERT_TRUE(folder.isValid());
    drawingPath = folder.filePath(QStringLiteral("house.dxf"));
    backupPath = folder.filePath(QStringLiteral("house.bak"));
  }
  // Undoes SetUp backwards: the reactor is detached, the registry restored, the objects released,
  // then their classes unregistered, and the base fixture goes last.
  void TearDown() override
  {
    editor->removeReactor(reactor.get());
    editor->Clear();
    // A null here means the registry had no editor before the test, so the entry is removed
    // instead of being set to null.
    if (m_sdkEditor.isNull())
      odrxSysRegistry()->remove(ODED_EDITOR_OBJECT);
    else
      odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, m_sdkEditor.get());
    // The references are dropped before rxUninit, so this fixture keeps no object of a class that
    // is being unregistered.
    reactor.release();
    editor.release();
    CVyEditor::rxUninit();
    CVyEditorReactor::rxUninit();
    DrawingTest::TearDown();
  }

  // A drawing whose own file is house.dxf, holding the old bytes.
  CVyDatabaseImplPtr drawingOnDisk(OdDb::DwgVersion version = OdDb::kDHL_1027)
  {
    // The file is written before the drawing gets its file data, so the name already stands for an
    // existing file. Tests that need it unlocked call LockFile(false) afterwards.
    put(drawingPath, oldBytes);
    CVyDatabaseImplPtr drawing = newDrawing();
    CVyFileDataPtr data = CVyFileData::Create(CVyString(drawingPath));
    data->SetFileType(CVyFileData::kDXF);
    data->SetDwgVersion(version);
    drawing->SetFileData(*data);
    return drawing;
  }

  // Hidden files are listed too, so a leftover temporary file shows even with a leading dot.
  // Folders are left out, and sorting by name lets tests compare with a fixed list.
  QStringList entries() const
  {
    // The lock-info files of the locks are not the save's.
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) { return n.endsWith(QStringLiteral(".dwl")); }),
                names.end());
    return names;
  }

  // Holds no version string, so finding AC1027 in house.dxf proves that the writer replaced these
  // bytes.
  const QByteArray oldBytes = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n";
  QTemporaryDir folder;
  QString drawingPath;
  QString backupPath;
  OdSmartPtr<CVyEditor> editor;
  OdSmartPtr<SaveReactor> reactor;

private:
  OdRxObjectPtr m_sdkEditor;
};

TEST_F(SaveFileTest, ASaveKeepsTheOldFileAsBackupAndWritesANewDrawing)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  put(backupPath, "older backup");
  // Cleared first, so that the true value checked below can only come from the save.
  drawing->SetTitled(false);
  ASSERT_TRUE(drawing->SaveFile(nullptr, false));
  // The exact list also shows that no temporary file stayed behind.
  EXPECT_EQ(entries(), QStringList({QStringLiteral("house.bak"), QStringLiteral("house.dxf")}));
  EXPECT_EQ(contents(backupPath), oldBytes);
  const QByteArray written = contents(drawingPath);
  EXPECT_TRUE(written.contains("AC1027")) << written.left(200).constData();
  EXPECT_TRUE(written.trimmed().endsWith("EOF"));
  EXPECT_TRUE(drawing->IsTitled());
  EXPECT_TRUE(drawing->GetFileData()->IsLocked());
  EXPECT_EQ(reactor->events,
            QStringList({QStringLiteral("beginSave house.dxf"), QStringLiteral("beginSaveEx 1 31"),
                         QStringLiteral("saveComplete house.dxf")}));
}

// The backup is the old file itself under a second name (the same inode), so that the drawing's
// name holds a whole file at every moment: the new one replaces the old in one rename.
TEST_F(SaveFileTest, TheBackupIsASecondNameOfTheOldFileAndTheDrawingIsReplacedInOneStep)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  struct stat before
  {};
  ASSERT_EQ(::stat(QFile::encodeName(drawingPath).constData(), &before), 0);
  ASSERT_TRUE(drawing->SaveFile(nullptr, false));
  struct stat backup
  {};
  ASSERT_EQ(::stat(QFile::encodeName(backupPath).constData(), &backup), 0);
  // A copy would pass the content check on the next line but have another inode number; this
  // comparison tells a second name from a copy.
  EXPECT_EQ(backup.st_ino, before.st_ino);
  EXPECT_EQ(contents(backupPath), oldBytes);
  EXPECT_TRUE(contents(drawingPath).contains("AC1027"));
  // A save that made its backup prints nothing. The count of one line further down relies on this,
  // as the lines are not cleared in between.
  EXPECT_TRUE(hub.lines.empty());

  // A folder in the backup's place: the save goes on, says that no backup was made, and the
  // folder stays.
  QFile::remove(backupPath);
  ASSERT_TRUE(QDir().mkdir(backupPath));
  ASSERT_TRUE(drawing->SaveFile(nullptr, false));
  // entries() lists files only, so the folder needs a check of its own.
  EXPECT_TRUE(QFileInfo(backupPath).isDir());
  ASSERT_EQ(hub.lines.size(), 1u);
  EXPECT_TRUE(hub.lines[0].toQString().contains(QStringLiteral("No backup was made")))
    << hub.lines[0].toQString().toStdString();
  EXPECT_EQ(entries(), QStringList({QStringLiteral("house.dxf")}));
}

// A failed save says why, and leaves nothing beside the target: no temporary file, no lock-info.
TEST_F(SaveFileTest, AFailedSaveSaysWhyAndLeavesNothingBesideTheTarget)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  const QString other = folder.filePath(QStringLiteral("other.dxf"));
  // The target exists beforehand, so its bytes can show whether the failed save touched it.
  put(other, "other drawing");
  CVyFileDataPtr target = CVyFileData::Create(CVyString(other));
  target->SetFileType(CVyFileData::kDXF);
  target->SetDwgVersion(OdDb::kDHL_1009); // a version the writer refuses
  EXPECT_FALSE(drawing->SaveFile(target.get(), false));
  EXPECT_EQ(contents(other), QByteArray("other drawing"));
  ASSERT_FALSE(hub.lines.empty());
  EXPECT_TRUE(hub.lines.back().toQString().contains(QStringLiteral("could not be written")))
    << hub.lines.back().toQString().toStdString();
  // The folder is listed directly because entries() would hide the lock-info file that this test
  // looks for.
  QStringList all = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  // Takes out the lock-info name of house.dxf, the drawing's own file, so one left for other.dxf
  // would still make the comparison fail. The name is built from the canonical path, which needs
  // house.dxf to exist.
  all.removeAll(
    QFileInfo(
      CVyDwlFileManager::GetDwlFileName(CVyString(QFileInfo(drawingPath).canonicalFilePath())).toQString())
      .fileName());
  EXPECT_EQ(all, QStringList({QStringLiteral("house.dxf"), QStringLiteral("other.dxf")}));
}

TEST_F(SaveFileTest, TheNoBackupFlagReplacesTheFileAndLeavesAnOldBackupAlone)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  put(backupPath, "older backup");
  ASSERT_TRUE(drawing->SaveFile(nullptr, true));
  EXPECT_EQ(contents(backupPath), QByteArray("older backup"));
  EXPECT_TRUE(contents(drawingPath).contains("AC1027"));
  // The two are house.dxf and the untouched house.bak; a third would be a leftover of the save.
  EXPECT_EQ(entries().size(), 2);
}

TEST_F(SaveFileTest, AVetoWritesAndMovesNothingAndEndsWithAbortSave)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  reactor->vetoNext = true;
  drawing->SetTitled(false);
  EXPECT_FALSE(drawing->SaveFile(nullptr, false));
  EXPECT_EQ(entries(), QStringList({QStringLiteral("house.dxf")}));
  EXPECT_EQ(contents(drawingPath), oldBytes);
  EXPECT_FALSE(drawing->IsTitled());
  // The veto comes in beginSaveEx, so both begin notices are recorded first, and abortSave takes
  // the place of saveComplete.
  EXPECT_EQ(reactor->events, QStringList({QStringLiteral("beginSave house.dxf"),
                                          QStringLiteral("beginSaveEx 1 31"), QStringLiteral("abortSave")}));
  // The veto held for that save only.
  reactor->vetoNext = false;
  EXPECT_TRUE(drawing->SaveFile(nullptr, false));
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldDrawingAndLeavesNoPartialFile)
{
  // Each kind fails in its own place: the SDK refusing the version after the temporary file was
  // made (text and binary DXF), the SDK refusing the format, and kinds that have no writer.
  struct Case
  {
    int kind;
    OdDb::DwgVersion version;
  };
  // Every round uses the same folder and house.dxf; drawingOnDisk writes the old bytes afresh each
  // time, so one case cannot hide the damage of another.
  for (const Case& c :
       {Case{CVyFileData::kDXF, OdDb::kDHL_1014}, Case{CVyFileData::kDWG, OdDb::kDHL_1027},
        Case{CVyFileData::kBinaryDXF, OdDb::kDHL_1014}, Case{CVyFileData::kZAZ, OdDb::kDHL_1027},
        Case{CVyFileData::kSHP, OdDb::kDHL_1027}, Case{9, OdDb::kDHL_1027}}) {
    SCOPED_TRACE(c.kind);
    CVyDatabaseImplPtr drawing = drawingOnDisk(c.version);
    CVyFileDataPtr data = CVyFileData::Create(CVyString(drawingPath));
    // Starts from the drawing's own data, keeping its version, and changes just the kind, which
    // drawingOnDisk had set to kDXF.
    data->Assign(*drawing->GetFileData());
    data->SetFileType(c.kind);
    drawing->SetFileData(*data);
    drawing->SetTitled(false);
    reactor->events.clear();
    EXPECT_FALSE(drawing->SaveFile(nullptr, false));
    EXPECT_EQ(entries(), QStringList({QStringLiteral("house.dxf")}));
    EXPECT_EQ(contents(drawingPath), oldBytes);
    EXPECT_FALSE(drawing->IsTitled());
    // Only the last notice is compared, since the cases fail at different points. last() needs a
    // non-empty list, so a save refused before any notice does not belong in this table.
    EXPECT_EQ(reactor->events.last(), QStringLiteral("abortSave"));
    // A failed save must not cost the drawing the lock on its own file.
    EXPECT_TRUE(drawing->GetFileData()->IsLocked());
  }
}

TEST_F(SaveFileTest, AFirstSaveToANewNameMakesNoBackupAndTakesOverTheName)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  // The second dot matters: the backup must lose only the last extension, giving sub.plan.bak and
  // not sub.bak.
  const QString target = folder.filePath(QStringLiteral("sub.plan.dxf"));
  CVyFileDataPtr data = CVyFileData::Create(CVyString(target));
  data->SetFileType(CVyFileData::kDXF);
  data->SetDwgVersion(OdDb::kDHL_1032);
  ASSERT_TRUE(drawing->SaveFile(data.get(), false));
  EXPECT_EQ(entries(), QStringList({QStringLiteral("sub.plan.dxf")}));
  EXPECT_EQ(drawing->GetFileData()->GetFileName().toQString(), target);
  EXPECT_FALSE(drawing->GetFileData()->IsReadOnly());
  EXPECT_TRUE(drawing->GetFileData()->IsLocked());
  // A second save keeps the first file as sub.plan.bak.
  ASSERT_TRUE(drawing->SaveFile(nullptr, false));
  EXPECT_EQ(entries(), QStringList({QStringLiteral("sub.plan.bak"), QStringLiteral("sub.plan.dxf")}));
}

TEST_F(SaveFileTest, AReadOnlyDrawingIsSavedOnlyUnderAnotherName)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  drawing->LockFile(false);
  drawing->GetFileData()->SetReadOnly(true);
  EXPECT_FALSE(drawing->SaveFile(nullptr, false));
  // The "/./" makes the text differ while the path still leads to the same file, so comparing the
  // names as strings would let this save through.
  CVyFileDataPtr same = CVyFileData::Create(CVyString(folder.path() + QStringLiteral("/./house.dxf")));
  same->Assign(*drawing->GetFileData());
  // Set after Assign, so that whatever Assign copies cannot replace the spelling under test.
  same->SetFileName(CVyString(folder.path() + QStringLiteral("/./house.dxf")));
  EXPECT_FALSE(drawing->SaveFile(same.get(), false));
  // Both refusals come before beginSave, so reactors hear nothing, not even abortSave.
  EXPECT_TRUE(reactor->events.isEmpty());
  EXPECT_EQ(entries(), QStringList({QStringLiteral("house.dxf")}));

  // A name that differs in case is another file on this system.
  CVyFileDataPtr other = CVyFileData::Create();
  other->Assign(*drawing->GetFileData());
  other->SetFileName(CVyString(folder.filePath(QStringLiteral("HOUSE.dxf"))));
  // The target gets its own writable state after Assign, whatever the read-only drawing passed on.
  other->SetReadOnly(false);
  EXPECT_TRUE(drawing->SaveFile(other.get(), false));
  EXPECT_EQ(contents(drawingPath), oldBytes);
  EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("HOUSE.dxf"))));
}

TEST_F(SaveFileTest, AFileOpenForEditingElsewhereIsNotReplaced)
{
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  // The drawing gives up its own lock first, so that the lock taken below can stand for another
  // session.
  drawing->LockFile(false);
  // Another session holds the lock-info file: a lock on an open of its own stands for it.
  const QByteArray dwl = QFile::encodeName(
    CVyDwlFileManager::GetDwlFileName(CVyString(QFileInfo(drawingPath).canonicalFilePath())).toQString());
  // flock belongs to the open file, not to the process, so a separate open in this same process
  // conflicts like one from another program. LOCK_NB makes a lock still held fail at once instead
  // of hanging the test.
  const int fd = ::open(dwl.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // Closes the descriptor, and with it drops the lock, also when an ASSERT below returns early.
  struct Closer
  {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Proves that the staged lock is seen, so the refusal that follows has the intended cause.
  ASSERT_TRUE(drawing->GetFileData()->IsLockedElsewhere());
  EXPECT_FALSE(drawing->SaveFile(nullptr, false));
  EXPECT_EQ(contents(drawingPath), oldBytes);
  ASSERT_EQ(hub.messages.size(), 1);
  EXPECT_TRUE(hub.messages.first().contains(drawingPath + QStringLiteral(" exists and is open")))
    << hub.messages.first().toStdString();
  EXPECT_TRUE(hub.messages.first().endsWith(QStringLiteral("|64")));
  // The refusal comes before the first notice, unlike a veto, which ends with abortSave.
  EXPECT_TRUE(reactor->events.isEmpty());
}
class BackupProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"fixed"); }
  CVySettings* GetSettings() override { return &settings; }
  CVySystemFiles* GetSystemFiles() override { return nullptr; }
  hostservices::MemorySettings settings;
};

// The current and the fixed profile are the same object, so a setting stored once is found through
// either. The pointers lead to a member and are valid as long as the manager lives.
class BackupProfiles : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(L"R1"); }
  BackupProfile profile;
};

// Supplies the settings to the save: hub, then profile manager, then profile, then the
// MemorySettings that the test fills.
class BackupHub : public DrawingTestHub
{
public:
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  BackupProfiles profiles;
};

TEST_F(SaveFileTest, ABackupFolderThatTakesFilesReceivesTheBackup)
{
  BackupHub backupHub;
  backupHub.host = host.get();
  // Replaces the fixture's hub for the whole program, with a local object that dies at the end of
  // the test.
  SetVySystemServices(&backupHub);
  QTemporaryDir backups;
  backupHub.profiles.profile.settings.put(CVyString(L"setbackupfolder"), CVyString(backups.path()),
                                          CVyString(L"SETBACKUPFOLDER"));
  CVyDatabaseImplPtr drawing = drawingOnDisk();
  // Must be gone after the save: the list below expects house.dxf alone, so no outdated backup
  // stays beside the drawing when the new one goes to the folder.
  put(backupPath, "stale backup beside the drawing");
  const QString moved = backups.filePath(QStringLiteral("house.bak"));
  // An earlier backup of the same name in the folder is to be replaced, not kept or numbered.
  put(moved, "older backup in the folder");
  EXPECT_TRUE(drawing->SaveFile(nullptr, false));
  EXPECT_EQ(contents(moved), oldBytes);
  EXPECT_EQ(entries(), QStringList({QStringLiteral("house.dxf")}));
  // Only the backup is there: the probe of the folder left nothing.
  EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({QStringLiteral("house.bak")}));

  // A folder that does not exist gives the backup beside the drawing.
  backupHub.profiles.profile.settings.put(CVyString(L"setbackupfolder"),
                                          CVyString(backups.filePath(QStringLiteral("missing"))),
                                          CVyString(L"SETBACKUPFOLDER"));
  EXPECT_TRUE(drawing->SaveFile(nullptr, false));
  // The first save left no house.bak here, so this one comes from the second save. It also shows
  // that the changed setting took effect without a new drawing or hub.
  EXPECT_TRUE(QFileInfo::exists(backupPath));
  // Must be reached before backupHub is destroyed, or the services would point to a dead object.
  // The test body therefore uses EXPECT; an ASSERT added above would return past this line.
  SetVySystemServices(&hub);
}
} // namespace
} // namespace noru::test::documents
