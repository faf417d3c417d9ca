// The extraction wizard offscreen: titles and buttons step by step, a page that skips the next one
// in both directions, the quit question, the settings file that Finish writes (and a file that
// cannot be written keeping the wizard open), a new extraction from a template saved under a new
// name, and the settings dialog.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

#include "Dataextract/Wizard/cvycreationpage.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvydlgdataextractionsettings.h"
#include "Dataextract/Wizard/cvywizardpages.h"
#include "Dataextract/Wizard/cvyoutputtablepage.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/fakesystemservices.h"
#include "support/scriptedanswerstest.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "support/files.h"

namespace
{
// Answers the save request with queued names (an empty one cancels) and records its titles.
class FileHub : public noru::test::FakeSystemServices
{
public:
  std::deque<QString> answers;
  QStringList titles;
  QStringList defaultNames;

  // Titles and default names are noted before the answer is chosen, so cancelled requests are
  // recorded too. An answer gives 5100 and a cancel -5002.
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString* chosen, int,
                 CVyUserIOFileNameTypes::_FileNameType, const CVyString& title, const CVyString& defaultName,
                 const CVyString&, const CVyString&, int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags,
                 OdCodePageId**) override
  {
    titles << title.toQString();
    defaultNames << defaultName.toQString();
    // An empty name is taken off the queue, so it cancels one request only. An empty queue cancels
    // every further request, which also shows when a test asks more often than planned.
    if (answers.empty() || answers.front().isEmpty()) {
      if (!answers.empty())
        answers.pop_front();
      return -5002;
    }
    *chosen = CVyString(answers.front());
    answers.pop_front();
    return 5100;
  }
};

// The Choose Output page with a skip rule the test sets.
class SkippingOutputPage : public CVyOutputTablePage
{
public:
  using CVyOutputTablePage::CVyOutputTablePage;
  bool skip = false;
  bool canSkipNext() override { return skip; }
};

// The Define Data Source page, counting its commits.
class CountingSourcePage : public CVyDataSourcePage
{
public:
  using CVyDataSourcePage::CVyDataSourcePage;
  int commits = 0;
  // Replaces the page's own commit, so nothing is collected in tests that use this page.
  void commitPage() override { ++commits; }
};

// Swaps two pages for their test versions and leaves the others as they are. The pointers are null
// until the wizard has created those pages.
class TestWizard : public CVyDlgDataExtraction
{
public:
  SkippingOutputPage* output = nullptr;
  CountingSourcePage* source = nullptr;

protected:
  CVyTemplatePages* createPage(int index) override
  {
    // Indices count from 0, so 1 is step 2 and 5 is step 6.
    if (index == 1)
      return source = new CountingSourcePage(this);
    if (index == 5)
      return output = new SkippingOutputPage(this);
    return CVyDlgDataExtraction::createPage(index);
  }
};

// The extraction fixture with its external file in the folder given (the Choose Output page
// refuses a folder that does not exist).
QByteArray fixtureWithOutputIn(const QString& folder)
{
  QByteArray text = noru::test::readFile(QStringLiteral(NORU_DATAEXTRACT_DATA "/extraction.det"));
  // If the fixture's path changes, this replaces nothing and the output folder stays the one in
  // the file.
  text.replace("/drawings/doors.csv", QDir(folder).filePath(QStringLiteral("doors.csv")).toUtf8());
  return text;
}

// A settings file without its properties section, which the Select Properties page rebuilds from
// the objects found (none here).
QByteArray withoutProperties(QByteArray text)
{
  // The cut starts at the indentation of the opening tag and ends right after the closing tag,
  // whose own length is added for that. Text without both tags comes back unchanged.
  const int from = text.indexOf("  <select_properties>");
  const int to = text.indexOf("</select_properties>");
  if (from >= 0 && to > from)
    text.remove(from, to + int(qstrlen("</select_properties>")) - from);
  return text;
}

// The fixture as Finish writes it back: the Refine Data table reports its moved columns with every
// logical column up to the highest one moved, the unmoved one between them too.
QByteArray asWrittenBack(QByteArray text)
{
  // Must match the fixture's text and indentation exactly; otherwise nothing is replaced and the
  // comparison with the written file fails.
  text.replace("      <column_sequence>2,0</column_sequence>",
               "      <column_sequence>1,1</column_sequence>\n      <column_sequence>2,0</column_sequence>");
  return withoutProperties(text);
}

class DataextractWizard : public noru::test::ScriptedAnswersTest
{
protected:
  void SetUp() override
  {
    ScriptedAnswersTest::SetUp();
    // A question nobody scripted takes its default instead of waiting.
    CVyTestUtils::SetGUIEnabled(false);
  }

  // Runs the wizard modally; the steps run inside it, and a wizard still open is rejected.
  int run(CVyDlgDataExtraction& wizard, const std::function<void()>& steps)
  {
    // Queued before exec(), whose event loop then runs the steps. Capturing by reference works
    // because exec() returns only after they are done.
    QTimer::singleShot(0, [&] {
      steps();
      // A wizard that the steps have closed has no visible window any more. One still open is
      // ended with -1, so that a failing test cannot hang in exec().
      if (wizard.getHandle() && qobject_cast<QWidget*>(wizard.getHandle())->isVisible()) {
        m_stillOpen = true;
        wizard.done(-1);
      }
    });
    return wizard.exec();
  }

  static void next(CVyDlgDataExtraction& wizard) { wizard.nextButton()->clicked().Emit(true); }
  static void back(CVyDlgDataExtraction& wizard) { wizard.backButton()->clicked().Emit(true); }

  QTemporaryDir m_dir;
  FileHub m_hub;
  // Declared after m_hub, so it is destroyed first and the hub outlives the scope that uses it.
  noru::test::SystemServicesScope m_scope{&m_hub};
  // Set by run() but never cleared by it; a test with several runs has to reset it before it
  // relies on false.
  bool m_stillOpen = false;
};

TEST_F(DataextractWizard, TitlesAndButtonsFromBeginToFinishAndTheFileFinishWrites)
{
  const QString det = m_dir.filePath(QStringLiteral("new.det"));
  m_hub.answers = {det};
  TestWizard wizard;
  QStringList titles;
  std::vector<int> helpIds;
  bool backHiddenFirst = false;
  QString lastNext;
  const int result = run(wizard, [&] {
    titles << wizard.windowTitle();
    helpIds.push_back(wizard.GetHelpId());
    backHiddenFirst = !wizard.backButton()->isVisible();
    // Seven steps lead from step 1 to step 8, which gives eight titles and help ids with the first
    // one.
    for (int i = 0; i < 7; ++i) {
      next(wizard);
      titles << wizard.windowTitle();
      helpIds.push_back(wizard.GetHelpId());
    }
    // Read before the last click, since that click ends the wizard.
    lastNext = wizard.nextButton()->text();
    next(wizard);
  });
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(m_stillOpen);
  EXPECT_TRUE(backHiddenFirst);
  EXPECT_EQ(lastNext, QStringLiteral("&Finish"));
  EXPECT_EQ(
    titles,
    (QStringList{
      "Data Extraction - Begin (Step 1 of 8)", "Data Extraction - Define Data Source (Step 2 of 8)",
      "Data Extraction - Select Entities (Step 3 of 8)", "Data Extraction - Select Properties (Step 4 of 8)",
      "Data Extraction - Refine Data (Step 5 of 8)", "Data Extraction - Choose Output (Step 6 of 8)",
      "Data Extraction - Table Style (Step 7 of 8)", "Data Extraction - Finish (Step 8 of 8)"}));
  // The ids don't simply count up with the steps: 1617 is left out between steps 2 and 3.
  EXPECT_EQ(helpIds, (std::vector<int>{1615, 1616, 1618, 1619, 1620, 1621, 1622, 1623}));
  // The name is asked for once, on leaving Begin; Finish writes to it without asking again.
  EXPECT_EQ(m_hub.titles, QStringList{QStringLiteral("Save Data Extraction As")});
  EXPECT_EQ(m_hub.defaultNames, QStringList{QStringLiteral(".det")});
  EXPECT_EQ(wizard.getCreationSettings()->settingsPath.toQString(), det);
  EXPECT_EQ(wizard.GetHelpId(), 1623);
  // Compared byte for byte, so a change in the written format needs the stored file updated as
  // well.
  EXPECT_EQ(noru::test::readFile(det),
            noru::test::readFile(QStringLiteral(NORU_DATAEXTRACT_DATA "/new-extraction.det")));
}

TEST_F(DataextractWizard, APageThatCanSkipPassesOverTheNextPageBothWays)
{
  struct Case
  {
    bool skip;
    const char* forward;
    const char* backward;
  } cases[] = {
    {true, "Data Extraction - Finish (Step 8 of 8)", "Data Extraction - Choose Output (Step 6 of 8)"},
    {false, "Data Extraction - Table Style (Step 7 of 8)", "Data Extraction - Choose Output (Step 6 of 8)"},
  };
  for (const Case& c : cases) {
    m_hub.answers = {m_dir.filePath(QStringLiteral("skip.det"))};
    TestWizard wizard;
    QString forward, backward;
    run(wizard, [&] {
      // Five steps from Begin reach index 5, Choose Output, whose skip rule is set before it is
      // left.
      for (int i = 0; i < 5; ++i)
        next(wizard);
      wizard.output->skip = c.skip;
      next(wizard);
      forward = wizard.windowTitle();
      // From Finish, Back must pass over Table Style as well. Without the skip it goes one page
      // back from Table Style, so both cases end on Choose Output.
      back(wizard);
      backward = wizard.windowTitle();
    });
    EXPECT_EQ(forward, QLatin1String(c.forward)) << c.skip;
    EXPECT_EQ(backward, QLatin1String(c.backward)) << c.skip;
  }
  // With the real page, no table to insert skips the Table Style page.
  CVyDlgDataExtraction wizard;
  m_hub.answers = {m_dir.filePath(QStringLiteral("real.det"))};
  QString title;
  run(wizard, [&] {
    for (int i = 0; i < 5; ++i)
      next(wizard);
    // Uses the page's own rule in place of the test flag: clearing the insert box is enough to
    // land on Finish.
    dynamic_cast<CVyOutputTablePage*>(wizard.page(5))->insertBox()->setChecked(false);
    next(wizard);
    title = wizard.windowTitle();
  });
  EXPECT_EQ(title, QStringLiteral("Data Extraction - Finish (Step 8 of 8)"));
}

TEST_F(DataextractWizard, TheQuitQuestionIsAskedOnceSomethingWasGiven)
{
  {
    // Untouched Begin page: closes at once, nothing asked.
    CVyDlgDataExtraction wizard;
    const int result = run(wizard, [&] { wizard.cancelButton()->clicked().Emit(true); });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(m_stillOpen);
    EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
  }
  {
    // A name given, back on Begin: No keeps the wizard, Yes closes it.
    m_hub.answers = {m_dir.filePath(QStringLiteral("quit.det"))};
    CVyDlgDataExtraction wizard;
    // Answers are taken in the order they are queued: No for the first Cancel, Yes for the second.
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Yes);
    int afterNo = -1;
    const int result = run(wizard, [&] {
      next(wizard);
      back(wizard);
      wizard.cancelButton()->clicked().Emit(true);
      // Still index 0, which shows that No left the wizard where it was.
      afterNo = wizard.currentIndex();
      wizard.cancelButton()->clicked().Emit(true);
    });
    EXPECT_EQ(afterNo, 0);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(m_stillOpen);
  }
  {
    // Escape and the close button ask the same question: an unanswered one defaults to No.
    m_hub.answers = {m_dir.filePath(QStringLiteral("quit2.det"))};
    CVyDlgDataExtraction wizard;
    run(wizard, [&] {
      next(wizard);
      // QDialog turns Escape into reject(), so calling it on the window takes the same way.
      qobject_cast<QDialog*>(wizard.getHandle())->reject();
    });
    EXPECT_TRUE(m_stillOpen);
    // Exactly one question: the done(-1) with which run() ends the open wizard must not ask again.
    ASSERT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 1);
  }
}

TEST_F(DataextractWizard, ACancelledSaveRequestKeepsTheBeginPageAndAFailedWriteKeepsTheWizardOpen)
{
  {
    // One empty name stands for a cancelled request.
    m_hub.answers = {QString()};
    CVyDlgDataExtraction wizard;
    int index = -1;
    run(wizard, [&] {
      next(wizard);
      index = wizard.currentIndex();
    });
    EXPECT_EQ(index, 0);
  }
  // The first run ended with the wizard open and set the flag, so it is cleared for the check
  // below.
  m_stillOpen = false;
  // The folder does not exist, so the name is accepted on Begin and the write fails only at
  // Finish.
  const QString det = m_dir.filePath(QStringLiteral("missing-folder/x.det"));
  m_hub.answers = {det};
  CVyDlgDataExtraction wizard;
  int index = -1;
  run(wizard, [&] {
    // Seven steps reach Finish and the eighth tries to write; the index stays at 7, the last page.
    for (int i = 0; i < 8; ++i)
      next(wizard);
    index = wizard.currentIndex();
  });
  EXPECT_EQ(index, 7);
  EXPECT_TRUE(m_stillOpen) << "closed although nothing was written";
  EXPECT_FALSE(QFile::exists(det));
  // The failure is reported in a message that nobody scripted, which counts as a defaulted
  // question.
  EXPECT_FALSE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
}

TEST_F(DataextractWizard, ANewExtractionFromATemplateIsSavedUnderANewNameAndTheTemplateStays)
{
  const QByteArray fixture = fixtureWithOutputIn(m_dir.path());
  ASSERT_FALSE(fixture.isEmpty());
  const QString templ = m_dir.filePath(QStringLiteral("template.det"));
  noru::test::writeFile(templ, fixture);
  const QString det = m_dir.filePath(QStringLiteral("copy.det"));
  m_hub.answers = {det};
  CVyDlgDataExtraction wizard;
  const int result = run(wizard, [&] {
    auto* begin = dynamic_cast<CVyCreationPage*>(wizard.page(0));
    begin->templateBox()->setChecked(true);
    // With the template box ticked, Next stays disabled until a path is in the field.
    bool nextWithoutPath = wizard.nextButton()->isEnabled();
    EXPECT_FALSE(nextWithoutPath);
    begin->templateField()->setText(templ);
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    for (int i = 0; i < 8; ++i)
      next(wizard);
  });
  EXPECT_EQ(result, 1);
  // The template is only read: its bytes are the same afterwards.
  EXPECT_EQ(noru::test::readFile(templ), fixture);
  // The properties section is cut from both sides, because it is rebuilt while the wizard runs and
  // no longer matches the fixture's.
  EXPECT_EQ(withoutProperties(noru::test::readFile(det)), asWrittenBack(fixture));
  EXPECT_EQ(wizard.getCreationSettings()->settingsPath.toQString(), det);
}

TEST_F(DataextractWizard, EditingAnExistingExtractionLoadsItAndFinishWritesItBack)
{
  const QByteArray fixture = fixtureWithOutputIn(m_dir.path());
  const QString det = m_dir.filePath(QStringLiteral("existing.det"));
  noru::test::writeFile(det, fixture);
  CVyDlgDataExtraction wizard;
  // Starts as the opposite of what is expected, so the check fails if the steps never run.
  bool nextBeforePath = true;
  const int result = run(wizard, [&] {
    auto* begin = dynamic_cast<CVyCreationPage*>(wizard.page(0));
    begin->editExistingButton()->clicked().Emit();
    nextBeforePath = wizard.nextButton()->isEnabled();
    begin->existingField()->setText(det);
    for (int i = 0; i < 8; ++i)
      next(wizard);
  });
  EXPECT_FALSE(nextBeforePath);
  EXPECT_EQ(result, 1);
  // An existing file is written back under its own name, so no save request may appear.
  EXPECT_TRUE(m_hub.titles.isEmpty());
  EXPECT_EQ(withoutProperties(noru::test::readFile(det)), asWrittenBack(fixture));
}

TEST_F(DataextractWizard, BackToBeginDoesNotCommitTheDataSourceAndBackFromFinishSaves)
{
  const QString det = m_dir.filePath(QStringLiteral("back.det"));
  m_hub.answers = {det};
  TestWizard wizard;
  // -1 means the step was never reached, which 0 commits could not tell.
  int commitsAfterBack = -1, commitsForward = -1;
  bool savedBeforeFinish = false;
  run(wizard, [&] {
    next(wizard);
    back(wizard);
    commitsAfterBack = wizard.source->commits;
    // Leaving Begin a second time must not ask for a name again: only one is queued, and the
    // cancel that follows an empty queue would keep the wizard on Begin.
    next(wizard);
    next(wizard);
    commitsForward = wizard.source->commits;
    // From index 2 five steps reach Finish at index 7. Finish itself is not pressed, so the file
    // found below can only come from going back.
    for (int i = 0; i < 5; ++i)
      next(wizard);
    back(wizard);
    savedBeforeFinish = QFile::exists(det);
  });
  EXPECT_EQ(commitsAfterBack, 0);
  EXPECT_EQ(commitsForward, 1);
  EXPECT_TRUE(savedBeforeFinish);
  EXPECT_TRUE(m_stillOpen);
}

TEST_F(DataextractWizard, TheSettingsDialogWritesTheRecordOnlyOnOk)
{
  struct Case
  {
    bool ok;
    bool modelSpace;
    bool blocks;
  } cases[] = {{true, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    CVyDataSourceSettings record;
    CVyDlgDataExtractionSettings dialog(&record);
    bool initial[4] = {};
    // Runs inside exec(): it reads the starting states first, then changes two settings and closes
    // the dialog.
    QTimer::singleShot(0, [&] {
      initial[0] = dialog.blocksBox()->isChecked();
      initial[1] = dialog.xrefsBox()->isChecked();
      initial[2] = dialog.xrefCountsBox()->isChecked();
      initial[3] = dialog.allEntitiesButton()->isChecked();
      dialog.blocksBox()->setChecked(false);
      dialog.modelSpaceButton()->clicked().Emit();
      (c.ok ? dialog.okButton() : dialog.cancelButton())->clicked().Emit(true);
    });
    EXPECT_EQ(dialog.exec(), c.ok ? 1 : 0);
    // A new record starts with blocks and xrefs on, xref counts off and all entities chosen.
    EXPECT_TRUE(initial[0] && initial[1] && !initial[2] && initial[3]);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Data Extraction - More Settings"));
    // Both cases make the same changes in the dialog. OK stores them, while Cancel leaves the
    // record at its defaults: not only model space, and blocks extracted.
    EXPECT_EQ(record.modelSpaceOnly, c.modelSpace);
    EXPECT_EQ(record.extractFromBlocks, c.blocks);
    EXPECT_FALSE(dialog.allEntitiesButton()->isChecked() && dialog.modelSpaceButton()->isChecked());
  }
}

TEST_F(DataextractWizard, SetIdsEnablesNextOnlyWithIds)
{
  CVyDlgDataExtraction wizard;
  // Both flags start as the opposite of what is expected, so a run without its steps cannot pass.
  bool empty = true, one = false;
  run(wizard, [&] {
    wizard.setIds(OdDbObjectIdArray());
    empty = wizard.nextButton()->isEnabled();
    OdDbObjectIdArray ids;
    // An id made from a plain number is enough, since only the presence of an id decides whether
    // Next is enabled.
    ids.push_back(OdDbObjectId::fromUInt64(0x10));
    wizard.setIds(ids);
    one = wizard.nextButton()->isEnabled();
  });
  EXPECT_FALSE(empty);
  EXPECT_TRUE(one);
}
} // namespace
