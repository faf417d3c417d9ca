// Message boxes and dialogs answered through the scripted-answer seam.
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "cvydialog.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"

namespace
{
// Every test starts with no answers and the interface off; leftover answers fail the test.
class ScriptedAnswers : public ::testing::Test
{
protected:
  // The answers, the noted questions and the interface switch are static state that outlives a
  // test. The switch is read before it is turned off, so that TearDown can put it back.
  void SetUp() override
  {
    m_gui = CVyTestUtils::IsGUIEnabled();
    CVyTestUtils::SetGUIEnabled(false);
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
  }
  void TearDown() override
  {
    // Leftovers have to be checked before Clear, which would drop the very answers this line looks
    // for.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty())
      << CVyScriptedAnswers::Leftovers().join(", ").toStdString();
    CVyScriptedAnswers::Clear();
    CVyTestUtils::SetGUIEnabled(m_gui);
  }

private:
  // The interface switch as it was before the test.
  bool m_gui = true;
};
} // namespace

// The class name is part of the test: answers for a dialog are filed under it, so a rename must
// also change the strings given to Push, PushResult and startsWith. Q_OBJECT in a source file is
// also why the .moc file is included at the end.
class CVyDlgTestName : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgTestName()
    : CVyDialog(nullptr, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
  {
    // The dialog is the parent and deletes the field, so there is no destructor.
    edit = new QLineEdit(this);
  }
  void accept() override
  {
    // Refuses to close on an empty name, as a real dialog's validation does.
    if (edit->text().isEmpty())
      return;
    // Stored only once the name has passed the check, so an empty accepted means that no accept
    // went through.
    accepted = edit->text();
    CVyDialog::accept();
  }
  // Differs from the -1 that a plain CVyDialog answers, so the override can be told from the base.
  int GetHelpId() const override { return 3078; }
  QLineEdit* edit;
  QString accepted;
};

TEST_F(ScriptedAnswers, MessageBoxAnswersAbort)
{
  // The answer must be queued before exec, which takes it instead of waiting for a user. The
  // default button is Retry, so Abort can only come from this answer.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Abort);
  CVyMessageBox box;
  box.setText(QStringLiteral("The drawing could not be read."));
  box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
  box.setDefaultButton(QMessageBox::Retry);
  EXPECT_EQ(box.exec(), QMessageBox::Abort);
  EXPECT_EQ(box.clickedButton(), box.button(QMessageBox::Abort));
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
}

TEST_F(ScriptedAnswers, StaticFormsTakeAnswersInOrder)
{
  // First in, first out: the question gets No and the warning gets Cancel. Neither is the default
  // of its box (Yes and Ok), so a lost answer would show.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Cancel);
  EXPECT_EQ(CVyMessageBox::question(nullptr, QString(), QStringLiteral("Save changes?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                    QMessageBox::Yes),
            QMessageBox::No);
  EXPECT_EQ(CVyMessageBox::warning(nullptr, QStringLiteral("Alert"), QStringLiteral("Continue?"),
                                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok),
            QMessageBox::Cancel);
}

TEST_F(ScriptedAnswers, WithoutAnswerTheDefaultButtonIsTakenAndNoted)
{
  // One call without a queued answer. When defaultButton is NoButton, expected is the button that
  // the box has to choose by itself.
  struct Case
  {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton expected;
  };
  const Case cases[] = {
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, QMessageBox::No},
    {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, QMessageBox::Ok},
    {QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, QMessageBox::Yes},
    {QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::Ok},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
      CVyMessageBox::information(nullptr, QString(), QStringLiteral("Note"), c.buttons, c.defaultButton),
      c.expected);
  // Each of the four rows asked one question without an answer, and each must be noted, even where
  // the default button was given explicitly.
  EXPECT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 4);
}

TEST_F(ScriptedAnswers, ActionRoleButtonChosenByItsText)
{
  // A button added with a text and a role has no standard button value to name it by, so the
  // result is 0 and the text picks the button.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, 0, QStringLiteral("Open read-only"));
  CVyMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("in use"), QMessageBox::Cancel);
  QPushButton* readOnly = box.addButton(QStringLiteral("Open read-only"), QMessageBox::ActionRole);
  box.exec();
  EXPECT_EQ(box.clickedButton(), readOnly);
}

TEST_F(ScriptedAnswers, AnswerThatIsNotAButtonFallsBackToTheDefault)
{
  // Abort is not among Ok and Cancel. The answer is used up, Cancel is taken as the default, and
  // the question is noted as if no answer had been there.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Abort);
  EXPECT_EQ(CVyMessageBox::critical(nullptr, QString(), QStringLiteral("x"),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel),
            QMessageBox::Cancel);
  EXPECT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 1);
}

TEST_F(ScriptedAnswers, DialogAnsweredByClassNameThroughItsOwnAccept)
{
  // An answer can carry a function that works on the dialog before it closes; what it returns is
  // the dialog's result. The static_cast holds because this answer is filed under CVyDlgTestName
  // and so reaches only that class.
  CVyScriptedAnswer answer;
  answer.apply = [](QDialog* dialog) {
    static_cast<CVyDlgTestName*>(dialog)->edit->setText(QStringLiteral("Layout2"));
    return int(QDialog::Accepted);
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgTestName"), answer);
  // An accept the dialog refuses leaves it rejected.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgTestName"), QDialog::Accepted);

  // The first answer fills the field, so accept stores "Layout2" and closes. The second answers
  // Accepted with the field still empty: accept returns early and exec gives Rejected.
  CVyDlgTestName first;
  EXPECT_EQ(first.exec(), QDialog::Accepted);
  EXPECT_EQ(first.accepted, QStringLiteral("Layout2"));
  CVyDlgTestName second;
  EXPECT_EQ(second.exec(), QDialog::Rejected);
  EXPECT_EQ(second.GetHelpId(), 3078);
}

TEST_F(ScriptedAnswers, DialogWithoutAnswerIsCancelledWithTheInterfaceOff)
{
  // With the interface off and nothing queued, exec must come back by itself rather than wait for
  // a user, and the noted question must begin with the class name.
  CVyDlgTestName dialog;
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  ASSERT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 1);
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().first().startsWith(QStringLiteral("CVyDlgTestName")));
}

TEST_F(ScriptedAnswers, LeftoversNameTheirKinds)
{
  // Two answers of one kind make a single entry with their count, "FileDialog: 2". Only the first
  // carries a value.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1,
                                 QStringList{QStringLiteral("/tmp/a.dwg")});
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kFileDialog, 1);
  EXPECT_EQ(CVyScriptedAnswers::Leftovers(), QStringList{QStringLiteral("FileDialog: 2")});
  // Take hands the answers out in the order they were pushed and returns false on an empty queue.
  // Both must be taken here, or the leftover check in TearDown would fail the test.
  CVyScriptedAnswer taken;
  ASSERT_TRUE(CVyScriptedAnswers::Take(CVyScriptedAnswers::kFileDialog, taken));
  EXPECT_EQ(taken.value.toStringList(), QStringList{QStringLiteral("/tmp/a.dwg")});
  ASSERT_TRUE(CVyScriptedAnswers::Take(CVyScriptedAnswers::kFileDialog, taken));
  EXPECT_FALSE(CVyScriptedAnswers::Take(CVyScriptedAnswers::kFileDialog, taken));
}

// Uses no fixture: the dialog is only built and never run, so it needs no answers.
TEST(CVyDialogBase, GroupNameAndTexts)
{
  EXPECT_EQ(CVyDialog::GetGroupName(), QStringLiteral("dialog_data/"));
  EXPECT_EQ(CVyDialog::OkText(), QStringLiteral("OK"));
  EXPECT_EQ(CVyDialog::CancelText(), QStringLiteral("Cancel"));
  CVyDialog plain;
  EXPECT_EQ(plain.GetHelpId(), -1);
}

#include "test_dialogs.moc"
