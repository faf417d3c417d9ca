// Seeded mutations of the two outside inputs the registry reads: the start-up list "startup.rx"
// and the add-in list of a profile. Neither may crash, and whatever is registered keeps the
// registry's rules.
#include <QSettings>

#include <random>

#include "addintestsupport.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace noru::test::moduleservices
{
namespace
{
// Works on its own copy of the bytes, so the caller's fixture stays whole. The generator is passed
// by reference and moves on, so each round gets other edits while a fixed seed repeats the same
// sequence.
QByteArray mutate(QByteArray bytes, std::mt19937& random)
{
  const char pool[] = {'\0', '\n', '\r', '.', '/', '\\', '"', 'x', 't', '*', '[', char(0xff), char(0xc3)};
  const int edits = 1 + int(random() % 4);
  for (int i = 0; i < edits; ++i) {
    // The position lies inside the text, or is 0 when earlier edits have emptied it; taking the
    // remainder by a size of 0 would be undefined.
    const int at = bytes.isEmpty() ? 0 : int(random() % bytes.size());
    // The pool is an array of single characters without a closing zero, so sizeof is the number of
    // choices.
    const char c = pool[random() % sizeof(pool)];
    switch (random() % 4) {
    case 0:
      if (!bytes.isEmpty())
        bytes[at] = c;
      break;
    case 1:
      bytes.insert(at, c);
      break;
    case 2:
      // A count that reaches past the end is cut off there by QByteArray, and removing from an
      // empty array does nothing.
      bytes.remove(at, 1 + int(random() % 3));
      break;
    default:
      // Up to 299 characters at once, for overlong names.
      bytes.insert(at, QByteArray(int(random() % 300), 'm'));
      break;
    }
  }
  return bytes;
}

class MutationTest : public AddInTest
{
protected:
  static void SetUpTestSuite() { CVySettingsImpl::OnCreate(); }
};

TEST_F(MutationTest, MutatedStartupListsRegisterOnlyFoundModules)
{
  setSupportPath({folder("support")});
  makeFile("support/mymod.tx");
  makeFile("support/Other.TX");
  // Found through the line "tool.so", which gets ".tx" added because its own extension is not that
  // of a module.
  makeFile("support/tool.so.tx");
  const QByteArray fixture = "mymod\nOther.TX\ntool.so\n\nmissing\n";
  std::mt19937 random(46);
  for (int round = 0; round < 2000; ++round) {
    makeFile("support/startup.rx", mutate(fixture, random));
    // A new registry each round, so that no record carries over and the limit below holds for one
    // list alone.
    CVyApplicationsImpl registry;
    registry.LoadStartupRx(nullptr);
    for (int i = 0; i < registry.GetAppCount(); ++i) {
      CVyAppInfo* app = registry.GetAppInfo(i);
      ASSERT_EQ(app->GetType(), CVyAppInfo::kAppTypeTx) << round;
      ASSERT_EQ(app->GetLoadReasons(), CVyAppInfo::kReasonLoad) << round;
      ASSERT_TRUE(QFileInfo(app->GetFileName().toQString()).isFile()) << round;
    }
    // Three modules lie on the support path and a repeated line adds no record, so no mutation can
    // register more than three.
    ASSERT_LE(registry.GetAppCount(), 3) << round;
  }
}

TEST_F(MutationTest, MutatedProfileListsReadWithoutFailing)
{
  const QStringList words = {"Name", "File", "Description", "Type", "Managed", "Reasons", "Group", "Commands"};
  // Few of these suit the key they may land on: words stand where numbers or flags belong, next to
  // empty, overlong and quoted text.
  const QStringList values = {"TOOLS.LSP", "/x/tools.lsp", "", "LISP", "TX", "lisp", "true", "12", "-1",
                              "many", QString(400, 'v'), "a/b", "\"", "ITEM"};
  std::mt19937 random(4646);
  for (int round = 0; round < 1500; ++round) {
    CVySettingsImpl store(QSettings::UserScope, CVyString(folder("Profile.xml")), false);
    const int items = 1 + int(random() % 5);
    for (int i = 0; i < items; ++i) {
      QString group = QStringLiteral("/Applications/Item%1").arg(random() % 4);
      // About one item in five is written a level deeper, into a subgroup named like one of the
      // keys.
      if (random() % 5 == 0)
        group += QLatin1Char('/') + words[int(random() % words.size())];
      // May be 0, and then the item writes nothing.
      const int keys = int(random() % 8);
      for (int k = 0; k < keys; ++k)
        store.Write<QString>(CVyString(group), CVyString(words[int(random() % words.size())]),
                             values[int(random() % values.size())]);
    }
    CVyApplicationsImpl registry;
    ASSERT_TRUE(registry.Load(&store, CVyApplicationsImpl::GetKeyName())) << round;
    // Item numbers are remainders of 4, so there are at most the four groups Item0 to Item3,
    // however often one is written.
    ASSERT_LE(registry.GetAppCount(), 4) << round;
    // Whatever was read saves again.
    ASSERT_TRUE(registry.Save(&store, CVyApplicationsImpl::GetKeyName())) << round;
  }
}
} // namespace
} // namespace noru::test::moduleservices
