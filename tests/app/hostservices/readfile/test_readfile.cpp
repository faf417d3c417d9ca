// Reading drawing files through the host services: the reader by extension, the boxes and lines
// of each failure, the recovery question and the audit report file, and recoverFile's kinds.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "readfiletest.h"

namespace noru::test::hostservices
{
void ReadFileTest::SetUp()
{
  HostVarsTest::SetUp();
  scripted = OdRxObjectImpl<ScriptedHost>::createObject();
  readHub.host = scripted.get();
  SetVySystemServices(&readHub);
  opens = OdRxObjectImpl<OpenRecorder>::createObject();
  odedEditor()->addReactor(opens.get());
}

void ReadFileTest::TearDown()
{
  odedEditor()->removeReactor(opens.get());
  opens.release();
  SetVySystemServices(nullptr);
  scripted.release();
  HostVarsTest::TearDown();
}

QString ReadFileTest::drawingFile(const QString& name, const QByteArray& bytes)
{
  const QString path = folder.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.isEmpty() ? QByteArray("0\nEOF\n") : bytes);
  return path;
}

namespace
{
OdString od(const QString& text) { return CVyString(text).toOdString(); }

const QString kUnableToOpen = QStringLiteral("Open Drawing|Unable to open file|16");
} // namespace

TEST_F(ReadFileTest, DxfFilesOfAnyLetterCaseReadWithATableStyleAndBothNotifications)
{
  for (const QString& name : {QStringLiteral("A.DXF"), QStringLiteral("b.dxf"), QStringLiteral("c.Dxf")}) {
    const QString path = drawingFile(name);
    OdDbDatabasePtr db = scripted->readFile(od(path));
    ASSERT_FALSE(db.isNull()) << name.toStdString() << readHub.writtenLines.join('\n').toStdString();
    EXPECT_FALSE(db->getCTABLESTYLE().isNull());
    EXPECT_EQ(opens->events, (QStringList{"begin " + path, "end " + path}));
    opens->events.clear();
  }
  EXPECT_TRUE(readHub.messages.isEmpty()) << readHub.messages.join('\n').toStdString();
  EXPECT_EQ(scripted->recoveries, 0);
}

TEST_F(ReadFileTest, AnUnsupportedTypeShowsItsBoxAndEndsWithoutTheEndNotification)
{
  const QString path = drawingFile(QStringLiteral("plan"));
  EXPECT_TRUE(scripted->readFile(od(path)).isNull());
  EXPECT_EQ(readHub.messages,
            (QStringList{QStringLiteral("Unsupported file type|Cannot open selected file type:\n\"%1\"|48").arg(path)}));
  EXPECT_EQ(opens->events, (QStringList{"begin " + path}));
  EXPECT_EQ(scripted->recoveries, 0);
}

// Each library error with what the user sees: boxes in order, command-line lines, whether a
// recovery is offered.
struct ErrorCase
{
  int code;
  QStringList boxes;
  QStringList lines; // their beginnings
};

TEST_F(ReadFileTest, EachReadErrorShowsItsOwnMessageAndThenTheOpenFailure)
{
  const QString program = CVyString(scripted->program()).toQString();
  const std::vector<ErrorCase> cases = {
    {42, {program + "|This version of drawing file is not supported.|16", kUnableToOpen}, {}},
    {306, {program + "|Drawing file is password protected.|16", kUnableToOpen}, {}},
    {308, {program + "|Drawing file is password protected.|16", kUnableToOpen}, {}},
    {77, {kUnableToOpen}, {"Drawing file is not valid. "}},
    // A cancelled open shows nothing at all.
    {293, {}, {}},
  };
  const QString path = drawingFile(QStringLiteral("site.dwg"));
  for (const ErrorCase& row : cases) {
    readHub.messages.clear();
    readHub.writtenLines.clear();
    opens->events.clear();
    scripted->readError = row.code;
    EXPECT_TRUE(scripted->readFile(od(path)).isNull()) << row.code;
    EXPECT_EQ(readHub.messages, row.boxes) << row.code;
    ASSERT_EQ(readHub.writtenLines.size(), row.lines.size()) << row.code;
    for (int i = 0; i < row.lines.size(); ++i)
      EXPECT_TRUE(readHub.writtenLines[i].startsWith(row.lines[i])) << readHub.writtenLines[i].toStdString();
    EXPECT_EQ(opens->events, (QStringList{"begin " + path, "end " + path})) << row.code;
  }
  EXPECT_EQ(scripted->recoveries, 0);
}

TEST_F(ReadFileTest, RecoveryWritesItsReportBesideTheDrawingAndNotToTheCommandLine)
{
  const QString path = drawingFile(QStringLiteral("site.plan.dwg"));
  const QString report = folder.filePath(QStringLiteral("site.plan.adt"));
  {
    QFile old(report);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier report that is much longer than the new one\n");
  }
  scripted->setAUDITCTL(1);
  scripted->readError = eFileAccessErr;
  readHub.answer = 6;

  OdDbDatabasePtr db = scripted->readFile(od(path));
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(scripted->recoveries, 1);
  EXPECT_EQ(readHub.messages,
            (QStringList{"Open Drawing|Drawing file requires recovery.\nDo you want to proceed?|52"}));
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()),
            QStringLiteral("Auditing Header\nAcDbLine(2A)  Layer 0  invalid  set to 0\n"));
  ASSERT_EQ(readHub.writtenLines.size(), 2);
  EXPECT_TRUE(readHub.writtenLines[0].startsWith("Unable to open file. Error "));
  EXPECT_EQ(readHub.writtenLines[1], QString());
  EXPECT_FALSE(readHub.writtenLines.join('\n').contains("Auditing"));
  EXPECT_EQ(readHub.auditLines, (QStringList{QString()}));
}

TEST_F(ReadFileTest, RecoveryAnswersFollowTheQuestionAndTheDebugBit)
{
  const QString path = drawingFile(QStringLiteral("site.dwg"));
  scripted->readError = eFileAccessErr;

  // No: nothing is recovered, the open fails.
  readHub.answer = 7;
  EXPECT_TRUE(scripted->readFile(od(path)).isNull());
  EXPECT_EQ(scripted->recoveries, 0);
  EXPECT_EQ(readHub.messages.last(), kUnableToOpen);

  // Yes, and the recovery fails: both recovery boxes.
  readHub.messages.clear();
  readHub.answer = 6;
  scripted->recoverFails = true;
  EXPECT_TRUE(scripted->readFile(od(path)).isNull());
  EXPECT_EQ(readHub.messages, (QStringList{"Open Drawing|Drawing file requires recovery.\nDo you want to proceed?|52",
                                            "Recover Drawing|Unable to recover drawing file|0",
                                            "Open Drawing|Drawing file is not valid|16"}));

  // No question with the debug bit; a failed recovery shows only the open failure.
  readHub.messages.clear();
  scripted->setDEBUGMODE(0x800000);
  EXPECT_TRUE(scripted->readFile(od(path)).isNull());
  EXPECT_EQ(scripted->recoveries, 2);
  EXPECT_EQ(readHub.messages, (QStringList{kUnableToOpen}));
  // No report file without AUDITCTL.
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("site.adt"))));
}

TEST_F(ReadFileTest, FormatsWithoutAReaderEndWithTheOpenFailureAndNoRecovery)
{
  for (const QString& name : {QStringLiteral("shape.shp"), QStringLiteral("plan.dwf")}) {
    readHub.messages.clear();
    EXPECT_TRUE(scripted->readFile(od(drawingFile(name))).isNull());
    EXPECT_EQ(readHub.messages, (QStringList{kUnableToOpen})) << name.toStdString();
  }
  // COLLADA only with its debug bit; without, it is an unsupported type.
  readHub.messages.clear();
  const QString model = drawingFile(QStringLiteral("model.dae"));
  scripted->readFile(od(model));
  ASSERT_EQ(readHub.messages.size(), 1);
  EXPECT_TRUE(readHub.messages[0].startsWith("Unsupported file type|"));
  readHub.messages.clear();
  scripted->setDEBUGMODE2(1);
  scripted->readFile(od(model));
  EXPECT_EQ(readHub.messages, (QStringList{kUnableToOpen}));
  EXPECT_EQ(scripted->recoveries, 0);
}

TEST_F(ReadFileTest, RecoverFileSetsThePlotStyleModeOfOldDrawingsFromTheRecoveredVersion)
{
  const QString path = drawingFile(QStringLiteral("old.dwg"));
  scripted->setPSTYLEPOLICY(1);
  scripted->recoveredVersion = OdDb::vAC21;
  OdDbAuditInfo audit;
  OdDbDatabasePtr old = scripted->recoverFile(od(path), &audit);
  ASSERT_FALSE(old.isNull());
  EXPECT_TRUE(old->getPSTYLEMODE());

  scripted->setPSTYLEPOLICY(0);
  EXPECT_FALSE(scripted->recoverFile(od(path), &audit)->getPSTYLEMODE());

  // A newer drawing keeps its mode.
  scripted->recoveredVersion = OdDb::vAC24;
  EXPECT_TRUE(scripted->recoverFile(od(path), &audit)->getPSTYLEMODE());

  // A library error gives nothing, and other kinds are not read at all.
  scripted->recoverFails = true;
  EXPECT_TRUE(scripted->recoverFile(od(path), &audit).isNull());
  const int before = scripted->recoveries;
  EXPECT_TRUE(scripted->recoverFile(od(drawingFile(QStringLiteral("plan"))), &audit).isNull());
  EXPECT_EQ(scripted->recoveries, before);
}

TEST_F(ReadFileTest, TheTableStyleFixUpRestoresTheUndoRecordingItFound)
{
  for (bool disabledBefore : {false, true}) {
    OdDbDatabasePtr db = scripted->OdDbHostAppServices::createDatabase(true);
    db->disableUndoRecording(disabledBefore);
    ASSERT_TRUE(db->getCTABLESTYLE().isNull());
    scripted->AdjustTableStyle(db);
    EXPECT_FALSE(db->getCTABLESTYLE().isNull());
    EXPECT_EQ(db->isUndoRecordingDisabled(), disabledBefore);
  }
  // An existing standard style becomes current; no second one is made.
  OdDbDatabasePtr db = scripted->createDatabase(true);
  const OdDbObjectId standard = db->getCTABLESTYLE();
  db->setCTABLESTYLE(OdDbObjectId::kNull);
  scripted->AdjustTableStyle(db);
  EXPECT_EQ(db->getCTABLESTYLE(), standard);
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId().safeOpenObject());
  EXPECT_EQ(styles->numEntries(), 1u);
}
} // namespace noru::test::hostservices
