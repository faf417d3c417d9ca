// The commands on the program's own drawings (the kernel's CVyDatabase): saving goes through the
// drawing's own save, with its file record.
#include "modulestest.h"

#include "DbHostAppServices.h"
#include "EdExceptions.h"
#include "RxObjectImpl.h"
#include "cvydatabase.h"
#include "cvyfiledata.h"

namespace modtest
{
// Outside the unnamed namespace: the class macros define members it would leave unused.
class ProgramDrawing : public CVyDatabase
{
  // Gives the class its runtime description, which desc() returns and rxInit registers.
  ODRX_DECLARE_MEMBERS(ProgramDrawing);

public:
  struct SaveCall
  {
    bool ownFile = false;
    QString name;
    int type = 0;
    OdDb::DwgVersion version = OdDb::kDHL_Unknown;
  };
  std::vector<SaveCall> saves;
  bool saveResult = true;
  CVyFileDataPtr fileData = CVyFileData::Create(CVyString(L"Drawing3.dwg"));

  // Writes nothing and only notes the request. A null target means the drawing's own file, and
  // then name, type and version keep the defaults of SaveCall.
  bool SaveFile(const CVyFileData* target, bool) override
  {
    SaveCall call;
    call.ownFile = target == nullptr;
    if (target) {
      call.name = target->GetFileName().toQString();
      call.type = target->GetFileType();
      call.version = target->GetDwgVersion();
    }
    saves.push_back(call);
    return saveResult;
  }
  bool LockFile(bool) override { return true; }
  CVyUnitsFormatter* GetUnitsFormatter() override { return nullptr; }
  CVyFileData* GetFileData() override { return fileData.get(); }
  // The method is const, yet it may change the record because fileData only points to it.
  void SetFileData(const CVyFileData& data) const override { fileData->Assign(data); }
  OdGsModel* GetVyGsModel() override { return nullptr; }
  const OdGsModel* GetVyGsModel() const override { return nullptr; }
  void StartUndoRecord(const CVyString&) override { startUndoRecord(); }
  CVyDatabaseHistory* GetDatabaseHistory() override { return nullptr; }
  OdDbObjectId GetActiveBlockId() override { return getModelSpaceId(); }
  bool IsModelLayoutActive() override { return true; }
  OdDbObjectId GetActiveViewportId() override { return OdDbObjectId(); }
};
ODRX_CONS_DEFINE_MEMBERS(ProgramDrawing, OdDbDatabase, NEWOBJ_CONSTR)

namespace
{
class ProgramHost : public OdDbHostAppServices
{
public:
  // Makes createDatabase build a ProgramDrawing, which is what allows the static_cast in the
  // fixture's SetUp.
  OdRxClass* databaseClass() const override { return ProgramDrawing::desc(); }
};

class ProgramDrawingTest : public CommandsTest
{
protected:
  // The class must be registered before the host creates a drawing of it. The base SetUp runs
  // first; its drawing is then replaced, and the context has to be pointed at the new one.
  void SetUp() override
  {
    CommandsTest::SetUp();
    ProgramDrawing::rxInit();
    m_db = m_host.createDatabase(true, OdDb::kMetric);
    m_context.db = m_db.get();
    drawing = static_cast<ProgramDrawing*>(m_db.get());
  }
  // Reverses SetUp: the class is unregistered last, after the base teardown.
  void TearDown() override
  {
    drawing = nullptr;
    CommandsTest::TearDown();
    ProgramDrawing::rxUninit();
  }

  OdStaticRxObject<ProgramHost> m_host;
  ProgramDrawing* drawing = nullptr;
};
} // namespace

// Enter takes the default DXF, "2010" picks the version that is recorded as kDHL_1024, and the
// last answer is the file name. The fake save writes no file, so the recorded call is the
// evidence.
TEST_F(ProgramDrawingTest, SaveAsHandsTheChosenFileAndVersionToTheDrawingsOwnSave)
{
  const QString file = path("plan.dxf");
  run("_SAVEAS", {"", "2010", file.toUtf8().constData()});
  // The untitled drawing proposes its automatic name as DXF.
  EXPECT_TRUE(m_context.io.prompts.contains("Save drawing as <Drawing3.dxf>: "));
  ASSERT_EQ(drawing->saves.size(), 1u);
  EXPECT_FALSE(drawing->saves[0].ownFile);
  EXPECT_EQ(drawing->saves[0].name, file);
  EXPECT_EQ(drawing->saves[0].type, int(CVyFileData::kDXF));
  EXPECT_EQ(drawing->saves[0].version, OdDb::kDHL_1024);
}

TEST_F(ProgramDrawingTest, QuickSaveOfANamedDrawingSavesItsOwnFileWithoutAsking)
{
  drawing->fileData->SetFileName(CVyString(path("named.dxf")));
  drawing->fileData->SetFileType(CVyFileData::kDXF);
  // Runs without answers, so any prompt would cancel and throw.
  run("_QSAVE");
  EXPECT_TRUE(m_context.io.prompts.isEmpty());
  ASSERT_EQ(drawing->saves.size(), 1u);
  EXPECT_TRUE(drawing->saves[0].ownFile);

  // A read-only drawing is saved under another name.
  drawing->fileData->SetReadOnly(true);
  EXPECT_THROW(run("_QSAVE"), OdEdCancel); // no answers given: the save-as prompts ran
  EXPECT_EQ(m_context.io.prompts.first(), "Enter file format [DXF/DWG/DWF] <DXF>: ");
}

// The prompts succeed and only the drawing's save returns false, which the command has to turn
// into an error and a message.
TEST_F(ProgramDrawingTest, AFailedSaveIsReportedAsFailure)
{
  drawing->saveResult = false;
  const QString file = path("plan.dxf");
  EXPECT_THROW(run("_SAVEAS", {"", "", file.toUtf8().constData()}), OdError);
  ASSERT_FALSE(m_context.io.output.isEmpty());
  EXPECT_TRUE(m_context.io.output.last().contains("could not be saved"));
}
} // namespace modtest
