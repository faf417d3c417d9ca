// Second-start messages come from another process: seeded mutations of valid messages never
// crash the window, and whatever is opened is one of the message's own arguments (trimmed).
#include <random>

#include "support/mainwindow/mainwindowtestsupport.h"

using namespace noru::test::mainwindow;

TEST_F(MainWindowTest, MutatedSecondStartMessagesOpenOnlyTheirOwnArguments)
{
  // One seed for each shape of command line: a quoted path with a blank, a switch with a value
  // before the path, switches without a drawing, and a script with a drawing. The round picks its
  // seed with % 4, so that number has to follow the length of this table.
  const QStringList seeds[] = {
    {QStringLiteral("noru"), QStringLiteral("\"/d/a b.dwg\"")},
    {QStringLiteral("noru"), QStringLiteral("-p"), QStringLiteral("profile"), QStringLiteral("/d/c.dxf")},
    {QStringLiteral("noru"), QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("x.lsp;y.lsp")},
    {QStringLiteral("noru"), QStringLiteral("-b"), QStringLiteral("s.scr"), QStringLiteral("/d/e.dwg")},
  };
  const QString alphabet = QStringLiteral("\"- ;./\\abcdw\t\n%\xe9");
  // The fixed seed gives the same mutations on every run, so a failing round can be repeated.
  std::mt19937 random(20261219);
  for (int round = 0; round < 3000; ++round) {
    QStringList message = seeds[round % 4];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The message keeps at least one part, because the removal below needs more than one, so
      // this modulo never divides by zero.
      const int at = static_cast<int>(random() % message.size());
      // This reference is good for one edit only: inserting into or removing from the list below
      // may leave it dangling, so it is taken anew on each pass.
      QString& part = message[at];
      switch (random() % 5) {
      case 0:
        // The + 1 lets a character also land behind the last one, and keeps the modulo valid for
        // an empty part.
        part.insert(static_cast<int>(random() % (part.size() + 1)), alphabet[static_cast<int>(random() % alphabet.size())]);
        break;
      case 1:
        if (!part.isEmpty())
          part.remove(static_cast<int>(random() % part.size()), 1);
        break;
      case 2:
        message.insert(at, QString(alphabet[static_cast<int>(random() % alphabet.size())]));
        break;
      case 3:
        if (message.size() > 1)
          message.removeAt(at);
        break;
      default:
        part = part.repeated(1 + static_cast<int>(random() % 3));
        break;
      }
    }
    // Every name is found as it is, so that what opens is what the message named.
    for (const QString& part : message) {
      QString bare = part;
      if (bare.size() >= 2 && bare.startsWith(QLatin1Char('"')) && bare.endsWith(QLatin1Char('"')))
        bare = bare.mid(1, bare.size() - 2);
      hub.files[bare.toStdWString()] = CVyString(bare);
    }
    hub.manager.opened.clear();
    bool result = false;
    window->handleMessage(message, result);
    // Work the window has posted for later runs now, before the opened names are checked.
    QCoreApplication::processEvents();
    for (const QString& opened : hub.manager.opened) {
      // The first part is the program's name and does not count as an argument. A message of one
      // part gives an empty range, so anything opened then fails.
      const bool named = std::any_of(message.begin() + 1, message.end(), [&opened](const QString& part) {
        // The switch parser trims the blanks around an argument and its surrounding quotes.
        QString bare = part.trimmed();
        if (bare.size() >= 2 && bare.startsWith(QLatin1Char('"')) && bare.endsWith(QLatin1Char('"')))
          bare = bare.mid(1, bare.size() - 2);
        QString quoted = part;
        if (quoted.size() >= 2 && quoted.startsWith(QLatin1Char('"')) && quoted.endsWith(QLatin1Char('"')))
          quoted = quoted.mid(1, quoted.size() - 2);
        // Trimming and unquoting can happen in either order: a quoted name with blanks outside the
        // quotes matches through bare, one with blanks inside them through quoted.trimmed().
        return opened == part || opened == quoted || opened == bare || opened == bare.trimmed() ||
               opened == quoted.trimmed();
      });
      ASSERT_TRUE(named) << QString::fromLatin1(opened.toUtf8().toPercentEncoding()).toStdString() << " from " << message.join(QLatin1Char('|')).toStdString();
    }
    // A message reported as not handled must not have opened anything on the way.
    if (!result) {
      ASSERT_TRUE(hub.manager.opened.isEmpty());
    }
  }
}
