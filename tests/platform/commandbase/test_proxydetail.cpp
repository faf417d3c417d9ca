/*
 * Drives the proxy login dialog without a user. A test queues an answer, exec takes it in place of
 * showing the dialog and returns its result, and the getters tell which fields were filled.
 * Answers can be a map by field name, a list in fixed order or a function that works on the dialog
 * itself. They must be queued before exec, which otherwise finds nothing and cancels when the
 * interface is off.
 */
#include <QVariantMap>

#include <gtest/gtest.h>

#include "cvydlgproxydetail.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "support/scriptedanswerstest.h"

using ProxyDetailTest = noru::test::ScriptedAnswersTest;

TEST_F(ProxyDetailTest, AnswersFromAScriptWithEveryField)
{
  CVyDlgProxyDetail dialog(false);
  dialog.setTitle(QStringLiteral("Proxy Authentication Required"));
  dialog.setDescription(QStringLiteral("Connect to proxy server"));
  dialog.setHost(QStringLiteral("old.example.org"));
  dialog.setPort(3128);
  dialog.setType(2);

  // Host, port and type differ from the values set above, so the checks prove that the answer
  // replaced them. Title and description are not in the map and must stay.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 1,
                                 QVariantMap{{QStringLiteral("host"), QStringLiteral("proxy.example.org")},
                                             {QStringLiteral("port"), 8080},
                                             {QStringLiteral("user"), QStringLiteral("anna")},
                                             {QStringLiteral("password"), QStringLiteral("s3cret")},
                                             {QStringLiteral("type"), 1}});
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.getHost(), QStringLiteral("proxy.example.org"));
  EXPECT_EQ(dialog.getPort(), 8080);
  EXPECT_EQ(dialog.getUsername(), QStringLiteral("anna"));
  EXPECT_EQ(dialog.getPassword(), QStringLiteral("s3cret"));
  EXPECT_EQ(dialog.getType(), 1);
  EXPECT_EQ(dialog.getTitle(), QStringLiteral("Proxy Authentication Required"));
  EXPECT_EQ(dialog.getDescription(), QStringLiteral("Connect to proxy server"));
}

TEST_F(ProxyDetailTest, ServerLoginTakesUserAndPasswordAndKeepsTheRest)
{
  CVyDlgProxyDetail dialog(true);
  EXPECT_TRUE(dialog.isServerLogin());
  dialog.setHost(QStringLiteral("files.example.org"));
  // A list has no field names: the first entry is the user, the second the password. The host is
  // not part of it and keeps its value.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 1,
                                 QStringList{QStringLiteral("bert"), QStringLiteral("pw")});
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.getUsername(), QStringLiteral("bert"));
  EXPECT_EQ(dialog.getPassword(), QStringLiteral("pw"));
  EXPECT_EQ(dialog.getHost(), QStringLiteral("files.example.org"));
}

TEST_F(ProxyDetailTest, CancelChangesNothing)
{
  CVyDlgProxyDetail dialog(false);
  dialog.setUsername(QStringLiteral("keep"));
  // The answer carries values as well as the result 0, to show that a cancelled dialog leaves them
  // unused.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kProxyLogin, 0,
                                 QStringList{QStringLiteral("other"), QStringLiteral("pw")});
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.getUsername(), QStringLiteral("keep"));
}

TEST_F(ProxyDetailTest, AnswerByClassFillsThroughTheDialog)
{
  CVyDlgProxyDetail dialog(false);
  CVyScriptedAnswer answer;
  // The function gets the dialog as a plain QDialog and has to cast it to reach the setters. Its
  // return value becomes the result of exec.
  answer.apply = [](QDialog* shown) {
    auto* proxy = qobject_cast<CVyDlgProxyDetail*>(shown);
    proxy->setUsername(QStringLiteral("via-class"));
    proxy->setType(7); // refused: not a proxy type
    return int(QDialog::Accepted);
  };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgProxyDetail"), answer);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.getUsername(), QStringLiteral("via-class"));
  EXPECT_EQ(dialog.getType(), 0);
}

TEST_F(ProxyDetailTest, WithoutAnAnswerAndTheInterfaceOffItCancels)
{
  CVyTestUtils::SetGUIEnabled(false);
  CVyDlgProxyDetail dialog(false);
  // The question that went unanswered is also recorded, so a script can find out afterwards what
  // was decided by default.
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_FALSE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
}
