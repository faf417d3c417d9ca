#include <functional>
#include <set>

#include <QFile>
#include <QTemporaryDir>

#include "DbDatabaseReactor.h"
#include "OdError.h"
#include "asserts.h"
#include "cvydatabasehistoryimpl.h"
#include "cvydatabasereactor.h"
#include "documents/cvyhistorystacks.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
class DatabaseTest : public DrawingTest
{};

// Remembers the header variable events it hears, the generic ones only.
class NameReactor : public OdDbDatabaseReactor
{
public:
  std::vector<OdString> changed;
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override { changed.push_back(name); }
};

class KernelReactor : public CVyDatabaseReactor
{};

int errorCode(const std::function<void()>& fn)
{
  try {
    fn();
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

// Counts its own destruction, so a test sees which stacks the history deletes.
class CountedStack : public CVyHistoryStack
{
public:
  explicit CountedStack(int& deleted) : m_deleted(deleted) {}
  ~CountedStack() override { ++m_deleted; }

private:
  int& m_deleted;
};

QString makeFile(const QTemporaryDir& dir, const QString& name)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("0\nEOF\n");
  return path;
}
} // namespace

TEST_F(DatabaseTest, ClassIsRegisteredAsTheDrawingClass)
{
  OdRxClass* cls = CVyDatabaseImpl::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), OdString(L"CVyDatabaseImpl"));
  EXPECT_EQ(cls->myParent(), OdDbDatabase::desc());

  OdRxObjectPtr made = cls->create();
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(made->isA(), cls);
  EXPECT_EQ(made->numRefs(), 1);
  OdRxObjectPtr self(made->queryX(cls), kOdRxObjAttach);
  EXPECT_EQ(self.get(), made.get());
  OdRxObjectPtr asDatabase(made->queryX(OdDbDatabase::desc()), kOdRxObjAttach);
  EXPECT_EQ(asDatabase.get(), made.get());

  EXPECT_EQ(errorCode([] { CVyDatabaseImpl::rxInit(); }), 313);
  EXPECT_TRUE(AssertRecorder::contains("already initialized"));
  made.release();
  self.release();
  asDatabase.release();
  CVyDatabaseImpl::rxUninit();
  EXPECT_EQ(errorCode([] { CVyDatabaseImpl::rxUninit(); }), 255);
  CVyDatabaseImpl::rxInit();
  EXPECT_NE(CVyDatabaseImpl::desc(), nullptr);
}

TEST_F(DatabaseTest, FileNameAndFileData)
{
  CVyDatabaseImplPtr db = newDrawing();
  // A new drawing's file data has no name: the SDK's own name shows.
  EXPECT_TRUE(db->GetFileData()->GetFileName().isEmpty());
  db->setFilename(L"/drawings/sdk.dxf");
  EXPECT_EQ(db->getFilename(), OdString(L"/drawings/sdk.dxf"));

  QTemporaryDir dir;
  const QString first = makeFile(dir, "first.dxf");
  const QString second = makeFile(dir, "second.dxf");
  CVyFileDataPtr data = CVyFileData::Create(CVyString(first));
  data->SetFileType(CVyFileData::kDXF);
  db->SetFileData(*data);
  EXPECT_EQ(db->getFilename(), CVyString(first).toOdString());
  EXPECT_EQ(db->GetFileData()->GetFileType(), int(CVyFileData::kDXF));

  // The lock follows the drawing to its new name.
  ASSERT_TRUE(db->LockFile(true));
  db->SetFileData(*CVyFileData::Create(CVyString(second)));
  EXPECT_EQ(db->getFilename(), CVyString(second).toOdString());
  EXPECT_TRUE(db->GetFileData()->IsLocked());
  EXPECT_TRUE(db->LockFile(false));
  EXPECT_FALSE(db->GetFileData()->IsLocked());
}

TEST_F(DatabaseTest, PurgeBlockingKeepsOneEntryPerObject)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdDbObjectId layer0 = db->getLayerZeroId();
  const OdDbObjectId textStyle = db->getTextStyleStandardId();

  EXPECT_EQ(db->BlockPurge(layer0, true), 5100);
  EXPECT_EQ(db->BlockPurge(layer0, true), 5100);
  EXPECT_EQ(db->GetBlockedPurge().size(), 1u);
  EXPECT_EQ(db->BlockPurge(textStyle, false), 5100);
  EXPECT_EQ(db->GetBlockedPurge().size(), 1u);
  EXPECT_EQ(db->BlockPurge(textStyle, true), 5100);
  EXPECT_EQ(db->BlockPurge(layer0, false), 5100);
  ASSERT_EQ(db->GetBlockedPurge().size(), 1u);
  EXPECT_EQ(*db->GetBlockedPurge().begin(), textStyle);
}

TEST_F(DatabaseTest, KernelReactorsStandInTheListAsOftenAsAdded)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdStaticRxObject<KernelReactor> kernel;
  OdStaticRxObject<NameReactor> plain;

  db->addReactor(&kernel);
  db->addReactor(&kernel);
  db->addReactor(&plain);
  ASSERT_EQ(db->GetVyReactors().size(), 2u);
  EXPECT_EQ(db->GetVyReactors()[0], &kernel);
  EXPECT_EQ(db->GetVyReactors()[1], &kernel);

  // Every reactor is also the SDK drawing's own.
  db->OdDbDatabase::setLTSCALE(2.0);
  EXPECT_EQ(plain.changed, std::vector<OdString>{OdString(L"LTSCALE")});

  db->removeReactor(&kernel);
  EXPECT_TRUE(db->GetVyReactors().empty());
  db->removeReactor(&plain);
  db->OdDbDatabase::setLTSCALE(3.0);
  EXPECT_EQ(plain.changed.size(), 1u);
}

TEST_F(DatabaseTest, UserTimerRestartsOnlyForTheActiveDrawing)
{
  CVyDatabaseImplPtr active = newDrawing();
  CVyDatabaseImplPtr background = newDrawing();
  openDocument(active.get(), true);
  openDocument(background.get(), false);

  const OdDbDate past(OdTimeStamp(OdTimeStamp::kInitUniversalTime) - OdTimeStamp(0, 3600000));
  odDbSetTDUSRTIMER(*background, past);
  background->ResetTime();
  EXPECT_EQ(background->OdDbDatabase::getTDUSRTIMER(), past);

  odDbSetTDUSRTIMER(*active, past);
  active->ResetTime();
  EXPECT_GT(active->OdDbDatabase::getTDUSRTIMER(), past);
  // The elapsed time counts from the restart.
  EXPECT_LT(active->getElapsedTime().packedValue(), 3600000);
}

TEST_F(DatabaseTest, ElapsedTimeStandsStillWhileTheTimerIsOff)
{
  CVyDatabaseImplPtr db = newDrawing();
  db->setTDUSRTIMER(OdDbDate(OdTimeStamp(OdTimeStamp::kInitUniversalTime) - OdTimeStamp(0, 60000)));
  EXPECT_GE(db->getElapsedTime().packedValue(), 60000);
  db->setUSRTIMER(false);
  const OdTimeStamp stopped = db->getElapsedTime();
  EXPECT_GE(stopped.packedValue(), 60000);
  EXPECT_EQ(db->getElapsedTime(), stopped);
}

TEST_F(DatabaseTest, HistoryHoldsTheTwelveStacksByName)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyDatabaseHistory* history = db->GetDatabaseHistory();
  ASSERT_NE(history, nullptr);

  struct Row
  {
    const wchar_t* name;
    bool (*isRightClass)(CVyHistoryStack*);
  };
  const Row rows[] = {
    {L"VERTEXMARKER", [](CVyHistoryStack* s) { return dynamic_cast<CVyPLineVertexHistory*>(s) != nullptr; }},
    {L"CCS", [](CVyHistoryStack* s) { return dynamic_cast<CVyUCSHistory*>(s) != nullptr; }},
    {L"REFEDIT", [](CVyHistoryStack* s) { return dynamic_cast<CVyRefEditHistory*>(s) != nullptr; }},
    {L"REFEDITUNDO",
     [](CVyHistoryStack* s) { return dynamic_cast<CVyRefEditHistoryForUndo*>(s) != nullptr; }},
    {L"BEDIT", [](CVyHistoryStack* s) { return dynamic_cast<CVyRefEditHistory*>(s) != nullptr; }},
    {L"BEDITUNDO", [](CVyHistoryStack* s) { return dynamic_cast<CVyRefEditHistoryForUndo*>(s) != nullptr; }},
    {L"FINDFILEDATA",
     [](CVyHistoryStack* s) { return dynamic_cast<CVyFindFileDatabaseCache*>(s) != nullptr; }},
    {L"LASTDIM", [](CVyHistoryStack* s) { return dynamic_cast<CVyDimensionHistory*>(s) != nullptr; }},
    {L"AUTOSAVE", [](CVyHistoryStack* s) { return dynamic_cast<CVyAutoSaveHistory*>(s) != nullptr; }},
    {L"MLEADERCMDSETTINGS",
     [](CVyHistoryStack* s) { return dynamic_cast<CVyMLeaderCmdSettingsHistory*>(s) != nullptr; }},
    {L"TRACK_UCS", [](CVyHistoryStack* s) { return dynamic_cast<CVyUCSHistory*>(s) != nullptr; }},
    {L"DWG_HIGHER_VERSION",
     [](CVyHistoryStack* s) { return dynamic_cast<CVyHigherVersionDWGHistory*>(s) != nullptr; }},
  };
  std::set<CVyHistoryStack*> distinct;
  for (const Row& row : rows) {
    CVyHistoryStack* stack = history->Get(CVyString(row.name));
    ASSERT_NE(stack, nullptr) << CVyString(row.name).ansi_str();
    EXPECT_TRUE(row.isRightClass(stack)) << CVyString(row.name).ansi_str();
    distinct.insert(stack);
  }
  EXPECT_EQ(distinct.size(), 12u);

  // The drawing's stacks belong to it; the undo-side partners to no drawing.
  EXPECT_EQ(static_cast<CVyDrawingHistoryStack*>(history->Get(CVyString(L"CCS")))->GetDatabase(), db.get());
  EXPECT_EQ(static_cast<CVyDrawingHistoryStack*>(history->Get(CVyString(L"BEDITUNDO")))->GetDatabase(),
            nullptr);

  // Names match exactly.
  EXPECT_EQ(history->Get(CVyString(L"ccs")), nullptr);
  EXPECT_EQ(history->Get(CVyString(L"CCS ")), nullptr);
  EXPECT_EQ(history->Get(CVyString(L"NOSUCH")), nullptr);
}

TEST_F(DatabaseTest, HistoryDeletesTheStacksBoundAtTheEnd)
{
  int deleted = 0;
  auto* replaced = new CountedStack(deleted);
  {
    CVyDatabaseHistoryImpl history(nullptr);
    history.Add(CVyString(L"EXTRA"), new CountedStack(deleted));
    EXPECT_NE(history.Get(CVyString(L"EXTRA")), nullptr);
    // Rebinding a name hands the old stack back to whoever rebinds it.
    history.Add(CVyString(L"MINE"), replaced);
    history.Add(CVyString(L"MINE"), new CountedStack(deleted));
    EXPECT_NE(history.Get(CVyString(L"MINE")), replaced);
  }
  EXPECT_EQ(deleted, 2);
  delete replaced;
  EXPECT_EQ(deleted, 3);
}
