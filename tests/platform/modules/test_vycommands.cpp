/*
 * Drives the commands of the VYCommands module with scripted answers and checks what they leave
 * behind: lines in the drawing, files on disk, or calls noted by the fake document manager, hub
 * and script engine. Each prompt takes the next answer from m_context.io, so a list must follow
 * the order of a command's prompts, and one that runs short ends in OdEdCancel. Prompts and output
 * add up over the runs within a test, which therefore clears them or counts from a known point.
 * Failures show as exceptions through run and as result codes through execute.
 */
#include "modulestest.h"

#include <random>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "EdExceptions.h"
#include "ResBuf.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "support/modules/recordingcommands.h"

namespace modtest
{
namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(text.str()); }

// True only when all bytes were taken. Without text mode the line ends stay as given, and the file
// is closed on return, so the next reader sees all of it.
bool writeText(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What ezdxf reads from a file: "version …", "errors N", "entity LINE N", ...; empty when the
// checker is not installed.
QStringList ezdxfFacts(const QString& file)
{
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(NORU_SOURCE_DIR "/tests/platform/sdk/dxf/check_dxf.py"), file});
  // A checker that cannot start, takes over 60 seconds or exits with an error becomes a single
  // "failed: " line. The contains() checks then fail and print its error text.
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    return {QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError())};
  return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Tries the import itself, so a missing interpreter and a missing package both answer false.
bool haveEzdxf()
{
  QProcess process;
  process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Loading

TEST(ModulesLoad, EveryEssentialModuleNameLoadsAndUnloads)
{
  // Declared before odInitialize because the SDK uses this object until odUninitialize at the end
  // of the test.
  OdStaticRxObject<OdRxSystemServices> services;
  odInitialize(&services);
  // The modules are asked for by bare name below, so the folder has to be set before the first
  // load.
  odrxSetModuleSearchPath({OdString(QString::fromUtf8(NORU_TEST_MODULE_DIR).toStdWString())});
  for (const wchar_t* name : {L"ExtCommands", L"VYGripPoints", L"VYProperties", L"VYCurves", L"VYEvalWatcher",
                              L"VYCommands", L"VYDimCommands"}) {
    SCOPED_TRACE(QString::fromWCharArray(name).toStdString());
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(name, false).isNull());
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(name));
  }
  // This test is not on the fixture and starts the SDK itself, so it must also end it before a
  // suite that starts its own.
  odUninitialize();
}

TEST_F(CommandsTest, TheModuleRegistersItsCommandsAndTakesThemAwayWhenUnloaded)
{
  const char* names[] = {"_DOCINIT", "_NEW", "_OPEN", "_CLOSE", "_CLOSEALL", "_SAVEALL", "_LINE", "_SAVE", "_QSAVE", "_SAVEAS",
                         "_LOADSCRIPT", "_U", "_UNDO", "_REDO", "_SETVAR", "_DELETE", "_EXIT", "_QUIT",
                         "_MAINSELECT", "_SNAPGRIP"};
  for (const char* name : names)
    EXPECT_FALSE(odedRegCmds()->lookupCmd(OdString(QString::fromUtf8(name).toStdWString())).isNull()) << name;
  // Typed names reach them without the "_".
  EXPECT_FALSE(odedRegCmds()->lookupCmd(L"LINE", OdEdCommandStack::kLocal).isNull());
  // The erase command is DELETE to the program (and its recently-erased list), ERASE to the user.
  OdEdCommandPtr erase = odedRegCmds()->lookupCmd(L"ERASE", OdEdCommandStack::kLocal);
  // A null command must stop the test, as its name is read next and its address is compared below.
  ASSERT_FALSE(erase.isNull());
  EXPECT_EQ(qs(erase->globalName()), QStringLiteral("_DELETE"));
  // Scripts' global form reaches the same command, which keeps its own name.
  EXPECT_EQ(odedRegCmds()->lookupCmd(L"_ERASE").get(), erase.get());

  // The suite loads the module only once, so this test has to load it again after the check;
  // otherwise the tests that follow would find no commands.
  ASSERT_TRUE(odrxDynamicLinker()->unloadModule(L"VYCommands"));
  EXPECT_TRUE(odedRegCmds()->lookupCmd(L"_LINE").isNull());
  EXPECT_TRUE(odedRegCmds()->lookupCmd(L"_ERASE").isNull());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(L"VYCommands", false).isNull());
  EXPECT_FALSE(odedRegCmds()->lookupCmd(L"_LINE").isNull());
}

// ---------------------------------------------------------------------------------------------
// LINE

TEST_F(CommandsTest, LineDrawsASegmentPerPointAndEndsOnEnter)
{
  // Three points make two segments, and the empty answer ends the command. It uses four prompts:
  // after the first point only Undo is offered, from the second point on Close as well.
  run("_LINE", {"0,0", "10,0", "10,5", ""});
  EXPECT_EQ(lines(), QStringList({"0,0-10,0", "10,0-10,5"}));
  EXPECT_EQ(m_context.io.prompts,
            QStringList({"Specify first point: ", "Specify next point or [Undo]: ",
                         "Specify next point or [Close/Undo]: ", "Specify next point or [Close/Undo]: "}));
  EXPECT_EQ(m_context.io.getLASTPOINT(), OdGePoint3d(10, 5, 0));
}

TEST_F(CommandsTest, LineKeywordsUndoTheLastSegmentAndCloseTheFigure)
{
  // Closing after one segment would draw it back over itself: it asks again.
  run("_LINE", {"0,0", "4,0", "Close", "9,9", "Undo", "4,3", "Close"});
  // The first Close is refused with one segment drawn. 9,9 adds a segment that Undo removes, 4,3
  // then continues from 4,0, and the second Close draws 4,3 back to 0,0.
  EXPECT_EQ(lines(), QStringList({"0,0-4,0", "4,0-4,3", "4,3-0,0"}));
  EXPECT_TRUE(m_context.io.output.contains("Closing needs at least two segments."));
  // After closing, the last point is the start of the figure, where the closing segment ends.
  EXPECT_EQ(m_context.io.getLASTPOINT(), OdGePoint3d(0, 0, 0));

  // Undo back past the first point asks for a first point again.
  newDrawing();
  // newDrawing replaces only the drawing; the lines printed by the run above would otherwise still
  // be in the output.
  m_context.io.output.clear();
  // Undo takes back the only point, so 1,1 counts as a new first point and the single segment runs
  // from there to 2,2.
  run("_LINE", {"0,0", "Undo", "1,1", "2,2", ""});
  EXPECT_EQ(lines(), QStringList({"1,1-2,2"}));
  EXPECT_TRUE(m_context.io.output.contains("All segments already undone."));
}

TEST_F(CommandsTest, LineKeepsEveryPointOfALongFigureForUndoAndClose)
{
  // More points than the command keeps room for up front: undone back across that room, the
  // earlier points and segments are still the ones drawn, and closing meets the first point.
  run("_LINE", {"0,0", "1,0", "2,1", "3,0", "4,2", "5,0", "6,3", "7,0", "Undo", "Undo", "Undo", "Undo",
                "Undo", "Undo", "9,9", "Close"});
  // Eight points are placed and six undone, 7,0 back to 2,1, which leaves 0,0 and 1,0. 9,9 then
  // joins on to 1,0, and Close returns to 0,0.
  EXPECT_EQ(lines(), QStringList({"0,0-1,0", "1,0-9,9", "9,9-0,0"}));
  EXPECT_EQ(m_context.io.getLASTPOINT(), OdGePoint3d(0, 0, 0));

  newDrawing();
  run("_LINE", {"0,0", "1,0", "2,1", "3,0", "4,2", "5,0", "6,3", "Undo", "8,8", ""});
  // A single Undo removes 6,3, so the next segment starts at 5,0 and ends at 8,8.
  EXPECT_EQ(lines(), QStringList({"0,0-1,0", "1,0-2,1", "2,1-3,0", "3,0-4,2", "4,2-5,0", "5,0-8,8"}));
  EXPECT_EQ(m_context.io.getLASTPOINT(), OdGePoint3d(8, 8, 0));
}

TEST_F(CommandsTest, LineWithoutAFirstPointDrawsNothing)
{
  // Enter at the very first prompt is a normal end: run must not throw here.
  run("_LINE", {""});
  EXPECT_TRUE(lines().isEmpty());
}

TEST_F(CommandsTest, ACancelKeepsTheSegmentsDrawn)
{
  // The list runs out at the third prompt, which cancels. The one segment finished by then has to
  // survive the exception.
  EXPECT_THROW(run("_LINE", {"0,0", "1,0"}), OdEdCancel);
  EXPECT_EQ(lines(), QStringList({"0,0-1,0"}));
}

// ---------------------------------------------------------------------------------------------
// U, UNDO, REDO

TEST_F(CommandsTest, UTakesBackTheLastCommandAsOneStepAndRedoBringsItBack)
{
  run("_LINE", {"0,0", "1,0", ""});
  // Two segments from one command. The single U that follows must remove both, since a step is a
  // whole command and not an entity.
  run("_LINE", {"5,5", "6,5", "6,6", ""});
  run("_U");
  EXPECT_EQ(lines(), QStringList({"0,0-1,0"}));
  run("_REDO");
  EXPECT_EQ(lines(), QStringList({"0,0-1,0", "5,5-6,5", "6,5-6,6"}));
  // The count covers both LINE commands, the second of which has just been brought back by REDO.
  run("_UNDO", {"2"});
  EXPECT_TRUE(lines().isEmpty());
  run("_U");
  EXPECT_TRUE(m_context.io.output.contains("Everything has been undone"));

  // A count below one asks again.
  run("_LINE", {"0,0", "1,0", ""});
  m_context.io.prompts.clear();
  // 0 and -3 are refused, and Enter then takes the default, which undoes the one LINE drawn above.
  // That makes three prompts.
  run("_UNDO", {"0", "-3", ""});
  EXPECT_EQ(m_context.io.prompts.size(), 3);
  EXPECT_TRUE(lines().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// ERASE

TEST_F(CommandsTest, EraseRemovesTheSelectedObjectsAsOneStep)
{
  run("_LINE", {"0,0", "1,0", "2,0", "3,0", ""});
  std::vector<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject());
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  // Guards the reads of ids[0] and ids[2] below.
  ASSERT_EQ(ids.size(), 3u);
  // The ids follow the order of drawing, so the first and last segments go and 1,0-2,0 stays. One
  // U must bring both back.
  m_context.io.selection = {ids[0], ids[2]};
  run("_DELETE");
  EXPECT_EQ(lines(), QStringList({"1,0-2,0"}));
  run("_U");
  EXPECT_EQ(lines().size(), 3);
  // An empty selection erases nothing and leaves nothing to undo.
  run("_DELETE");
  EXPECT_EQ(lines().size(), 3);
}

// ---------------------------------------------------------------------------------------------
// WBLOCK

// Selected objects written to a new drawing stay unless the answer says Delete; deleted ones go
// as one undo step, and only once the file is written.
TEST_F(CommandsTest, WBlockOfSelectedObjectsKeepsThemUnlessToldToDeleteThem)
{
  // Three segments are drawn and two are selected, so Delete leaves 1 and anything else 3. The
  // last case asks for Delete but cannot write its file, and must lose nothing.
  const struct
  {
    const char* answer;
    bool written;
    int left;
  } cases[] = {{"", true, 3}, {"Retain", true, 3}, {"Delete", true, 1}, {"Delete", false, 3}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer \"" << c.answer << "\", written " << c.written);
    // Every case starts from an empty drawing, so the counts do not depend on the case before.
    newDrawing();
    run("_LINE", {"0,0", "1,0", "2,0", "3,0", ""});
    std::vector<OdDbObjectId> ids;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(m_db->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    // Gives up model space before the command runs, since the command may have to erase objects
    // from it.
    space.release();
    ASSERT_EQ(ids.size(), 3u);
    m_context.io.selection = {ids[0], ids[2]};
    m_context.io.prompts.clear();
    // A file in a folder that does not exist cannot be written.
    const QString file = c.written ? path(QStringLiteral("part%1.dxf").arg(++n)) : path("missing/part.dxf");
    // Both outcomes are checked: reaching the line after run is wrong for the unwritable case, and
    // an OdError is wrong for the others.
    try {
      run("_WBLOCK", {file.toUtf8().constData(), "", "5,5", c.answer});
      EXPECT_TRUE(c.written) << "a file that could not be written fails the command";
    } catch (const OdError&) {
      EXPECT_FALSE(c.written) << m_context.io.output.join('|').toStdString();
    }
    EXPECT_TRUE(m_context.io.prompts.contains("Objects in this drawing [Retain/Delete] <Retain>: "))
      << m_context.io.prompts.join('|').toStdString();
    EXPECT_EQ(QFileInfo(file).isFile(), c.written);
    EXPECT_EQ(lines().size(), c.left);
    if (!c.written)
      continue;
    // Reads the result into a separate database, where only lines are counted: the two that were
    // selected.
    OdDbDatabasePtr part = m_db->appServices()->readFile(OdString(file.toStdWString().c_str()));
    ASSERT_FALSE(part.isNull());
    int written = 0;
    OdDbBlockTableRecordPtr partSpace = OdDbBlockTableRecord::cast(part->getModelSpaceId().openObject());
    for (OdDbObjectIteratorPtr it = partSpace->newIterator(); !it->done(); it->step())
      written += OdDbLine::cast(it->objectId().openObject()).isNull() ? 0 : 1;
    EXPECT_EQ(written, 2);
    if (c.left == 1) {
      run("_U");
      EXPECT_EQ(lines().size(), 3) << "the deleted objects come back in one step";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// SAVEAS, SAVE

TEST_F(CommandsTest, SaveAsWritesADxfOfTheChosenVersionThatEzdxfReads)
{
  run("_LINE", {"0,0", "10,0", "10,5", ""});
  const QString file = path("plan.dxf");
  // DWG is refused, so the format is asked twice; the empty answer then takes DXF. The version and
  // the file name follow.
  run("_SAVEAS", {"DWG", "", "2018", file.toUtf8().constData()});
  // Skips the four prompts of the LINE command above.
  EXPECT_EQ(m_context.io.prompts.mid(4),
            QStringList({"Enter file format [DXF/DWG/DWF] <DXF>: ", "Enter file format [DXF/DWG/DWF] <DXF>: ",
                         "Enter DXF version [2000/2004/2007/2010/2013/2018] <2018>: ",
                         "Save drawing as <Drawing1.dxf>: "}));
  EXPECT_TRUE(m_context.io.output.contains("Saving in DWG format is not available; save the drawing as DXF."));
  ASSERT_TRUE(QFileInfo(file).isFile());
  // A successful save also gives the drawing its name.
  EXPECT_EQ(qs(m_db->getFilename()), file);

  // Stands after the checks that need no outside program, so without ezdxf only the reading of the
  // file is left out.
  if (!haveEzdxf())
    GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not installed: the written file is not checked";
  const QStringList facts = ezdxfFacts(file);
  // AC1032 is the version mark of the 2018 format chosen above.
  EXPECT_TRUE(facts.contains("version AC1032")) << facts.join('|').toStdString();
  EXPECT_TRUE(facts.contains("errors 0")) << facts.join('|').toStdString();
  EXPECT_TRUE(facts.contains("entity LINE 2")) << facts.join('|').toStdString();
}

TEST_F(CommandsTest, SaveAsOverAnExistingFileAsksAndKeepsItUnlessTold)
{
  const QString file = path("old.dxf");
  // The content is no drawing at all, so any write to the file would show in the comparison below.
  ASSERT_TRUE(writeText(file, "keep me"));
  const QString other = path("new");
  // The fourth answer is Enter, which means No. The command then asks for a name again and takes
  // the last answer.
  run("_SAVEAS", {"", "2000", file.toUtf8().constData(), "", other.toUtf8().constData()});
  EXPECT_TRUE(m_context.io.prompts.contains("A drawing with this name already exists. Replace it? [Yes/No] <No>: "));
  QFile kept(file);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
  // A name without a suffix becomes a DXF file.
  EXPECT_TRUE(QFileInfo(other + ".dxf").isFile());

  // A DWG name is refused with the message naming DXF; a dotted name gets the suffix.
  const QString dwg = path("plan.dwg"), dotted = path("plan.v2");
  // The DWG name is refused and asked for again. In "plan.v2" the "v2" does not count as a file
  // type, so the result is plan.v2.dxf.
  run("_SAVEAS", {"", "", dwg.toUtf8().constData(), dotted.toUtf8().constData()});
  EXPECT_TRUE(m_context.io.output.contains("Saving in DWG format is not available; save the drawing as DXF."));
  EXPECT_FALSE(QFileInfo::exists(dwg));
  EXPECT_TRUE(QFileInfo(dotted + ".dxf").isFile());

  // Same file as at the start, but now the answer is Yes. The version was left at its default of
  // 2018, hence AC1032 in the new content.
  run("_SAVEAS", {"", "", file.toUtf8().constData(), "Yes"});
  QFile replaced(file);
  ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
  EXPECT_TRUE(replaced.readAll().contains("AC1032"));
}

TEST_F(CommandsTest, SaveOfANamedDrawingWritesInPlaceInItsOwnVersion)
{
  const QString file = path("named.dxf");
  run("_SAVEAS", {"", "2004", file.toUtf8().constData()});
  m_context.io.prompts.clear();
  run("_LINE", {"0,0", "3,3", ""});
  m_context.io.prompts.clear();
  // No answers are queued, so a prompt would cancel and throw.
  run("_QSAVE");
  EXPECT_TRUE(m_context.io.prompts.isEmpty()) << m_context.io.prompts.join('|').toStdString();
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  // AC1018 marks the 2004 format: the save keeps the version chosen at the start and does not fall
  // back to the default 2018.
  EXPECT_TRUE(bytes.contains("AC1018"));
  EXPECT_TRUE(bytes.contains("LINE"));
}

TEST_F(CommandsTest, SaveOfAnUntitledDrawingAsksAsSaveAs)
{
  const QString file = path("untitled.dxf");
  // The list has the same shape as for SAVEAS: format, version, file name.
  run("_SAVE", {"", "", file.toUtf8().constData()});
  EXPECT_EQ(m_context.io.prompts.first(), "Enter file format [DXF/DWG/DWF] <DXF>: ");
  EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST_F(CommandsTest, AFailedSaveLeavesTheOldFileAndReportsFailure)
{
  const QString folder = path("sub");
  ASSERT_TRUE(QDir().mkpath(folder));
  // A target in a folder that does not exist cannot be written.
  const QString file = path("missing/plan.dxf");
  EXPECT_THROW(run("_SAVEAS", {"", "", file.toUtf8().constData()}), OdError);
  EXPECT_FALSE(QFileInfo::exists(file));
  // A save that failed must not give the drawing its new name, or the next quick save would go to
  // a file that never existed.
  EXPECT_TRUE(qs(m_db->getFilename()).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The document initialisation

class DocInitTest : public CommandsTest
{
protected:
  // Prepares one readable and one damaged file. The readable one is written by the save command
  // itself, so the base SetUp with its loaded module and drawing has to come first.
  void SetUp() override
  {
    CommandsTest::SetUp();
    // An arbitrary number other than the default 0, so a test can see that it was passed on to the
    // manager.
    m_document.number = 3;
    m_readable = path("plan.dxf");
    m_context.io.answer({"", "", m_readable.toUtf8().constData()});
    OdEdCommandPtr save = odedRegCmds()->lookupCmd(L"_SAVEAS");
    // Executes the command object directly, outside the command stack, with the three answers
    // queued above.
    save->execute(&m_context);
    m_broken = path("broken.dxf");
    // The LINE has text where group 10 needs a coordinate, so a reader gets into the file before
    // it fails.
    ASSERT_TRUE(writeText(m_broken, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n"));
    // Drops the prompts of that save, so tests can compare the whole list.
    m_context.io.prompts.clear();
  }
  QString m_readable;
  QString m_broken;
};

TEST_F(DocInitTest, TheLongOpenListOpensTheFileInTheSubmittedDocument)
{
  const QByteArray file = m_readable.toUtf8();
  // The values come back in the call by position: "7" as passThrough, "30" as the code page, "2"
  // as flags, then the password, the path and "1" as placeholder. The list starts with 41, while
  // the argument block carries mode 43.
  EXPECT_EQ(execute("_DOCINIT", {"41", "-1", "7", "30", "2", "secret", "", file.constData(), "1"}), RTNORM);
  ASSERT_EQ(m_hub->manager.opens.size(), 1u);
  const RecordingManager::OpenCall& call = m_hub->manager.opens[0];
  EXPECT_EQ(call.path, m_readable);
  EXPECT_TRUE(call.haveCodePage);
  EXPECT_EQ(call.codePage, int(CP_ANSI_1252));
  EXPECT_EQ(call.password, "secret");
  EXPECT_EQ(call.args.mode, 43);
  EXPECT_EQ(call.args.flags, 2);
  // The open has to go into the document that submitted the command, so both its address and its
  // number are passed.
  EXPECT_EQ(call.args.document, &m_document);
  EXPECT_EQ(call.args.documentNumber, 3);
  EXPECT_EQ(call.args.passThrough, 7);
  EXPECT_EQ(call.args.placeholder, 1);
  // The password never reaches the command line.
  for (const QString& line : m_context.io.output + m_context.io.prompts)
    EXPECT_FALSE(line.contains("secret"));
}

TEST_F(DocInitTest, AnswersNormalForAReadableFileAndFailureOtherwise)
{
  struct Case
  {
    const char* what;
    std::vector<QByteArray> list;
    int result;
  };
  const QByteArray readable = m_readable.toUtf8(), broken = m_broken.toUtf8(),
                   missing = path("none.dxf").toUtf8();
  // The rows vary the shape of the list and the state of the file. Code page "1252" is not a known
  // value here, yet the open still goes ahead; a missing name, an unknown mode or text in a
  // number's place ends in RTERROR.
  const Case cases[] = {
    {"short list, readable", {"32", "-1", "0", readable}, RTNORM},
    {"short list, damaged", {"32", "-1", "0", broken}, RTERROR},
    {"short list, missing", {"33", "0", "0", missing}, RTERROR},
    {"long list, damaged", {"41", "-1", "0", "-1", "0", "", "", broken, "0"}, RTERROR},
    {"long list, unknown code page", {"41", "-1", "0", "1252", "0", "", "", readable, "0"}, RTNORM},
    {"short list without a name", {"32", "-1", "0", ""}, RTERROR},
    {"unknown mode", {"99", "-1", "0"}, RTERROR},
    {"a text where a number belongs", {"plan", "-1"}, RTERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused list may leave answers unread, and these would shift the next case by some places.
    m_context.io.answers.clear();
    for (const QByteArray& a : c.list)
      m_context.io.answers.emplace_back(QString::fromUtf8(a));
    EXPECT_EQ(execute("_DOCINIT"), c.result);
  }
}

TEST_F(DocInitTest, AFailedOpenFailsTheCommandSoTheManagerCancelsTheDocument)
{
  const QByteArray broken = m_broken.toUtf8();
  // Through the command stack the same failure arrives as an exception, where execute returns
  // RTERROR.
  EXPECT_THROW(run("_DOCINIT", {"32", "-1", "0", broken.constData()}), OdError);
  const QByteArray readable = m_readable.toUtf8();
  EXPECT_NO_THROW(run("_DOCINIT", {"32", "-1", "0", readable.constData()}));
}

TEST_F(DocInitTest, TheNewListsCreateTheDrawingInTheSubmittedDocument)
{
  // Read back from the call: "1" is the measurement, followed by the text, the drawing name and
  // the template. As with opening, the mode differs from the number in the list: 42 goes in, 44
  // comes out.
  EXPECT_EQ(execute("_DOCINIT", {"42", "-1", "0", "-1", "1", "note", "Plan A", "/t/metric.dwt", "0"}), RTNORM);
  ASSERT_EQ(m_hub->manager.news.size(), 1u);
  const RecordingManager::NewCall& call = m_hub->manager.news[0];
  EXPECT_EQ(call.args.mode, 44);
  EXPECT_EQ(call.args.measurement, 1);
  EXPECT_EQ(call.args.document, &m_document);
  EXPECT_EQ(call.args.documentNumber, 3);
  EXPECT_EQ(call.templateName, "/t/metric.dwt");
  EXPECT_EQ(call.drawingName, "Plan A");
  EXPECT_EQ(call.text, "note");

  // The short list carries no measurement or template, so the call shows 0 and an empty name.
  EXPECT_EQ(execute("_DOCINIT", {"38", "-1", "0"}), RTNORM);
  ASSERT_EQ(m_hub->manager.news.size(), 2u);
  EXPECT_EQ(m_hub->manager.news[1].args.measurement, 0);
  EXPECT_TRUE(m_hub->manager.news[1].templateName.isEmpty());
}

TEST_F(DocInitTest, WithoutADocumentNothingIsOpened)
{
  // The file is readable, so the missing document is the only reason left for the failure.
  m_context.document = nullptr;
  const QByteArray readable = m_readable.toUtf8();
  EXPECT_EQ(execute("_DOCINIT", {"32", "-1", "0", readable.constData()}), RTERROR);
  EXPECT_TRUE(m_hub->manager.opens.empty());
}

// Lists of any shape: the command answers, never crashes, and answers normal only for an open
// or a new drawing that the manager made.
TEST_F(DocInitTest, MutatedListsNeverCrashAndSucceedOnlyThroughTheManager)
{
  const QByteArray readable = m_readable.toUtf8(), broken = m_broken.toUtf8();
  // Lists in the shapes the command accepts, so that a few edits stay close to valid input and get
  // past the first check.
  const std::vector<std::vector<QByteArray>> seeds = {
    {"41", "-1", "7", "30", "2", "secret", "", readable, "1"},
    {"32", "-1", "0", readable},
    {"42", "-1", "0", "-1", "1", "note", "Plan A", "", "0"},
    {"38", "-1", "0"},
    {"45", "2", "0", broken},
  };
  // Holds the limits of a 32-bit integer and a number beyond them, mode numbers, names of real
  // files, an empty text, a control character and a number written with an exponent.
  const QByteArray pieces[] = {"", "-1", "0", "43", "44", "2147483647", "-2147483648", "99999999999", "x",
                               "41", "42", "32", readable, broken, "\x01", "1e9"};
  // With a fixed seed the sequence is the same on each run, so a round number in a failure message
  // leads back to the same list.
  std::mt19937 random(26);
  for (int round = 0; round < 3000; ++round) {
    std::vector<QByteArray> list = seeds[random() % std::size(seeds)];
    const int edits = 1 + int(random() % 3);
    for (int e = 0; e < edits; ++e) {
      // Avoids a remainder by zero once earlier edits have emptied the list. Inserting at 0 still
      // works then; the other two edits check for it.
      const size_t at = list.empty() ? 0 : random() % list.size();
      switch (random() % 3) {
      case 0:
        if (!list.empty())
          list.erase(list.begin() + long(at));
        break;
      case 1:
        list.insert(list.begin() + long(at), pieces[random() % std::size(pieces)]);
        break;
      default:
        if (!list.empty())
          list[at] = pieces[random() % std::size(pieces)];
      }
    }
    m_context.io.answers.clear();
    for (const QByteArray& a : list)
      m_context.io.answers.emplace_back(QString::fromUtf8(a));
    // Counted before the command because the manager's records add up over all rounds.
    const size_t calls = m_hub->manager.opens.size() + m_hub->manager.news.size();
    const int result = execute("_DOCINIT");
    const bool called = m_hub->manager.opens.size() + m_hub->manager.news.size() > calls;
    ASSERT_TRUE(result == RTNORM || result == RTERROR || result == RTCAN) << round;
    // Holds in one direction only: a normal result needs a call to the manager, but a call may
    // still end in an error, as for the damaged file.
    if (result == RTNORM) {
      ASSERT_TRUE(called) << round;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// NEW, OPEN, CLOSE, CLOSEALL

TEST_F(DocInitTest, OpenAsksForTheNameAndHandsTheFullPathToTheManager)
{
  // The manager must answer with a document here, since a null one makes the command fail.
  m_hub->manager.firstPassResult = &m_document;
  const QByteArray readable = m_readable.toUtf8();
  run("_OPEN", {readable.constData()});
  EXPECT_EQ(m_context.io.prompts, QStringList({"Enter name of drawing to open: "}));
  ASSERT_EQ(m_hub->manager.opens.size(), 1u);
  EXPECT_EQ(m_hub->manager.opens[0].path, m_readable);
  // Zero means that no argument block was passed: this is the first pass of an open.
  EXPECT_EQ(m_hub->manager.opens[0].modeOrArgs, 0u);
}

TEST_F(DocInitTest, OpenOfAMissingOrDamagedFilePrintsTheReadersMessageAndOpensNothing)
{
  const QByteArray missing = path("none.dxf").toUtf8();
  EXPECT_THROW(run("_OPEN", {missing.constData()}), OdError);
  // The missing file is noticed before the manager is called. The damaged one below does reach it,
  // which is why one call is counted there.
  EXPECT_TRUE(m_hub->manager.opens.empty());
  ASSERT_FALSE(m_context.io.output.isEmpty());
  EXPECT_TRUE(m_context.io.output.last().contains("none.dxf"));

  const QByteArray broken = m_broken.toUtf8();
  EXPECT_THROW(run("_OPEN", {broken.constData()}), OdError);
  ASSERT_EQ(m_hub->manager.opens.size(), 1u);
  ASSERT_FALSE(m_context.io.output.isEmpty());
  EXPECT_FALSE(m_context.io.output.last().isEmpty());
  EXPECT_FALSE(m_context.io.output.last().contains("could not be opened")) << "the reader's own message";
}

TEST_F(CommandsTest, NewAsksTheManagerForANewDrawing)
{
  m_hub->manager.firstPassResult = &m_document;
  run("_NEW");
  ASSERT_EQ(m_hub->manager.news.size(), 1u);
  EXPECT_EQ(m_hub->manager.news[0].modeOrArgs, 0u);
  m_hub->manager.firstPassResult = nullptr;
  // No document from the manager is a failure, not a quiet end.
  EXPECT_THROW(run("_NEW"), OdError);
}

TEST_F(CommandsTest, CloseAllClosesEveryDocumentUntilOneIsKept)
{
  OdStaticRxObject<FakeDocument> a, b, c;
  // Documents are closed in this order. With b refusing, a is closed, c is not tried, and the
  // command ends as cancelled.
  m_hub->manager.documents = {&a, &b, &c};
  m_hub->manager.keepOpen = {&b};
  EXPECT_THROW(run("_CLOSEALL"), OdEdCancel);
  EXPECT_EQ(m_hub->manager.closed, (std::vector<CVyDocument*>{&a}));
  m_hub->manager.keepOpen.clear();
  // The second run takes up the documents that are left.
  run("_CLOSEALL");
  EXPECT_TRUE(m_hub->manager.documents.empty());

  m_hub->manager.documents = {&m_document};
  run("_CLOSE");
  EXPECT_EQ(m_hub->manager.closed.back(), &m_document);
}

TEST_F(CommandsTest, SaveAllSavesEveryDrawingWithChangesOnly)
{
  OdStaticRxObject<FakeDocument> other; // no drawing of its own: nothing to save
  // The document without a drawing comes first, so it must be passed over without ending the loop.
  m_hub->manager.documents = {&other, &m_document};
  run("_LINE", {"0,0", "1,0", ""});
  ASSERT_TRUE(m_db->isModified());
  // An untitled drawing asks for its name as QSAVE does.
  const QString file = path("all.dxf");
  run("_SAVEALL", {"", "", file.toUtf8().constData()});
  EXPECT_TRUE(QFileInfo(file).isFile());
  EXPECT_EQ(m_context.io.prompts.last(), QStringLiteral("Save drawing as <Drawing1.dxf>: "));
  EXPECT_TRUE(m_hub->manager.closed.empty());

  // Saved, it is left alone: nothing is asked.
  const int asked = m_context.io.prompts.size();
  // The save above cleared the change mark. With no answers queued, a prompt would also throw.
  run("_SAVEALL");
  EXPECT_EQ(m_context.io.prompts.size(), asked);
}

TEST_F(CommandsTest, CloseOffersToSaveADrawingWithChangesAndKeepsItOnCancel)
{
  m_hub->manager.documents = {&m_document};
  run("_LINE", {"0,0", "1,0", ""});
  ASSERT_TRUE(m_db->isModified());
  // Cancel has to end the command before the manager is asked to close anything.
  EXPECT_THROW(run("_CLOSE", {"Cancel"}), OdEdCancel);
  EXPECT_TRUE(m_hub->manager.closed.empty());
  EXPECT_EQ(m_context.io.prompts.last(), "Save changes to Drawing1? [Yes/No/Cancel] <Yes>: ");

  // Yes saves first: an untitled drawing asks for its name.
  const QString file = path("closing.dxf");
  // The first Enter takes Yes, the next two accept the format and version, and the last answer is
  // the name.
  run("_CLOSE", {"", "", "", file.toUtf8().constData()});
  EXPECT_TRUE(QFileInfo(file).isFile());
  EXPECT_EQ(m_hub->manager.closed, (std::vector<CVyDocument*>{&m_document}));

  m_hub->manager.documents = {&m_document};
  // Changes the drawing again, because after the save the command would close without asking and
  // "No" would go unused.
  run("_LINE", {"0,0", "1,0", ""});
  run("_CLOSE", {"No"});
  EXPECT_EQ(m_hub->manager.closed.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// _LOADSCRIPT, EXIT

TEST_F(CommandsTest, LoadScriptHandsTheFileToTheScriptEngine)
{
  RecordingScriptEngine engine;
  // The engine is a local object held through a global pointer, so it has to be taken out again
  // before the test ends.
  SetVyScriptEngine(&engine);
  const QString script = path("start.scr");
  run("_LOADSCRIPT", {script.toUtf8().constData()});
  EXPECT_EQ(engine.loaded, QStringList({script}));
  engine.result = false;
  EXPECT_THROW(run("_LOADSCRIPT", {script.toUtf8().constData()}), OdError);
  EXPECT_TRUE(m_context.io.output.last().contains("start.scr"));
  SetVyScriptEngine(nullptr);
  // Without an engine the command must fail instead of calling through a null pointer.
  EXPECT_THROW(run("_LOADSCRIPT", {script.toUtf8().constData()}), OdError);
}

TEST_F(CommandsTest, ARelativeScriptNameIsTakenInTheFolderTheProgramStartedIn)
{
  RecordingScriptEngine engine;
  SetVyScriptEngine(&engine);
  run("_LOADSCRIPT", {"batch/plot.scr"});
  // The quotes keep the blank inside the name and are not part of the path handed on.
  run("_LOADSCRIPT", {"\"my scripts/plot.scr\""});
  SetVyScriptEngine(nullptr);
  EXPECT_EQ(engine.loaded, QStringList({QDir::current().absoluteFilePath("batch/plot.scr"),
                                        QDir::current().absoluteFilePath("my scripts/plot.scr")}));
}

TEST_F(CommandsTest, ExitAndQuitAskTheHubToEndTheProgramOnce)
{
  run("_EXIT");
  EXPECT_EQ(m_hub->exitCalls, 1);
  // The hub counts as exiting after the first command, so the second must not ask again.
  run("_QUIT");
  EXPECT_EQ(m_hub->exitCalls, 1);
}

// ---------------------------------------------------------------------------------------------
// SETVAR

TEST_F(CommandsTest, SetVarSetsByNameAndAsksAgainForARefusedValue)
{
  // The name is found whatever its case and shown as LUNITS. 9 is refused, and the second prompt
  // still offers the current value 2; the one line of output is that refusal.
  run("_SETVAR", {"lunits", "9", "4"});
  EXPECT_EQ(m_context.io.prompts,
            QStringList({"Enter variable name or [?]: ", "Enter new value for LUNITS <2>: ",
                         "Enter new value for LUNITS <2>: "}));
  EXPECT_EQ(m_db->getSysVar(L"LUNITS")->getInt16(), 4);
  EXPECT_EQ(m_context.io.output.size(), 1);

  // "big" is no number, so it is refused and the next answer is taken.
  run("_SETVAR", {"LTSCALE", "big", "2.5"});
  EXPECT_DOUBLE_EQ(m_db->getSysVar(L"LTSCALE")->getDouble(), 2.5);
}

// SETVAR, as ZOOM, may run inside another command ('ORTHOMODE at a point prompt); LINE may not.
TEST_F(CommandsTest, SetVarAndZoomRunInsideAnotherCommand)
{
  for (const wchar_t* name : {L"_SETVAR", L"_ZOOM"})
    EXPECT_TRUE(odedRegCmds()->lookupCmd(name)->flags() & 0x1) << QString::fromWCharArray(name).toStdString();
  EXPECT_FALSE(odedRegCmds()->lookupCmd(L"_LINE")->flags() & 0x1);
}

TEST_F(CommandsTest, SetVarOfAReadOnlyVariableSaysSoAndEnds)
{
  m_context.io.prompts.clear();
  run("_SETVAR", {"DWGTITLED"});
  // One prompt means that only the name was asked for: the refusal comes before any value is
  // requested.
  EXPECT_EQ(m_context.io.prompts.size(), 1);
  ASSERT_EQ(m_context.io.output.size(), 1);
  EXPECT_TRUE(m_context.io.output[0].contains("read only"));
}

TEST_F(CommandsTest, SetVarAsksAgainForAnUnknownNameAndListsTheNamesForAQuestionMark)
{
  // The unknown name leads to a second prompt, where Enter ends the command.
  run("_SETVAR", {"NOSUCHVAR", ""});
  EXPECT_EQ(m_context.io.prompts.size(), 2);
  EXPECT_TRUE(m_context.io.output[0].contains("NOSUCHVAR"));

  m_context.io.output.clear();
  run("_SETVAR", {"?", ""});
  EXPECT_TRUE(m_context.io.output.contains("LUNITS"));
  EXPECT_TRUE(m_context.io.output.contains("LTSCALE"));
}

TEST_F(CommandsTest, SetVarTakesPointsAsCoordinates)
{
  // Both coordinates come from one answer, split at the comma, and the default in the prompt is
  // written the same way.
  run("_SETVAR", {"SNAPUNIT", "2.5,4"});
  const OdGePoint2d unit = m_db->getSysVar(L"SNAPUNIT")->getPoint2d();
  EXPECT_DOUBLE_EQ(unit.x, 2.5);
  EXPECT_DOUBLE_EQ(unit.y, 4.0);
  EXPECT_EQ(m_context.io.prompts.last(), "Enter new value for SNAPUNIT <10,10>: ");
}
} // namespace modtest

// ---------------------------------------------------------------------------------------------
// The recording stand-ins of the other outside commands

namespace modtest
{
TEST_F(CommandsTest, TheRecordingModuleRegistersEveryNameAndRecordsWhatRan)
{
  using namespace noru::test::modules;
  // Must succeed first, since the names checked below are registered by this second module.
  ASSERT_TRUE(loadRecordingCommands());
  for (const OdString& name : recordedCommandNames())
    EXPECT_FALSE(odedRegCmds()->lookupCmd(name).isNull()) << name.toUtf8();
  // The log is shared by the process and may hold earlier entries.
  commandLog().clear();
  // Not one that VYCommands provides itself (switching drawings, selection, zoom, viewports).
  run("_REFEDIT");
  run("_MULTIPLE");
  EXPECT_EQ(commandLog(), QStringList({"_REFEDIT", "_MULTIPLE"}));
  // Unloaded here so that later tests find only the commands of VYCommands.
  EXPECT_TRUE(odrxDynamicLinker()->unloadModule(kRecordingModuleName));
  EXPECT_TRUE(odedRegCmds()->lookupCmd(L"_MULTIPLE").isNull());
  // The module's own commands stay.
  EXPECT_FALSE(odedRegCmds()->lookupCmd(L"_LINE").isNull());
}
} // namespace modtest
