// The menu actions that answer a prompt, and the override key's reading of Shift and a
// character: the typed values each sends, in order, with its type codes, and the mnemonic a
// keyword gets.
#include <cstdarg>
#include <vector>

#include <QKeySequence>
#include <QShortcutEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "customisation/cvytempoverridekey.h"
#include "customisation/cvyuimenuactions.h"
#include "support/fakesystemservices.h"

namespace
{
// Every value of a sent list as "type:text", with the end mark.
class SentHub : public noru::test::FakeSystemServices
{
public:
  using noru::test::FakeSystemServices::SendStringToExecute;
  std::vector<QStringList> sent;
  std::vector<CVyExpressionParserData> options;
  // Reads the argument list as pairs of type code and wide string. Code 5000 ends the list and
  // -5002 has no string after it, so reading one there would shift what follows. For 5005, "Undo",
  // 5000 it records "5005:Undo" and "5000".
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    QStringList values;
    for (; type != 5000; type = va_arg(args, int)) {
      if (type == -5002)
        values << QStringLiteral("-5002");
      else
        values << QStringLiteral("%1:%2").arg(type).arg(QString::fromWCharArray(va_arg(args, const wchar_t*)));
    }
    values << QStringLiteral("5000");
    va_end(args);
    sent.push_back(values);
    // Null options are stored as default ones, so options and sent keep the same length and index.
    options.push_back(data ? *data : CVyExpressionParserData());
    return OdResBufPtr();
  }
};

class MenuActionsTest : public ::testing::Test
{
protected:
  void SetUp() override { SetVySystemServices(&hub); }
  // Runs before the fixture's members are destroyed, so the services pointer does not outlast the
  // hub.
  void TearDown() override { SetVySystemServices(nullptr); }
  SentHub hub;
};

TEST_F(MenuActionsTest, AKeywordGetsItsMnemonicAndAnswersWithItself)
{
  struct Case
  {
    const wchar_t* text;
    const wchar_t* keyword;
    const char* shown;
  };
  // The mark goes before the first match: "aXbX" with "X" becomes "a&XbX". A text that already has
  // a mark, or that lacks the keyword, stays as it is.
  const Case cases[] = {
    {L"Undo", L"Undo", "&Undo"},
    {L"Close path", L"path", "Close &path"},
    {L"E&xit", L"Exit", "E&xit"},
    {L"Center", L"Radius", "Center"},
    {L"aXbX", L"X", "a&XbX"},
  };
  for (const Case& c : cases) {
    CVyKeywordAction action{CVyString(c.text), CVyString(c.keyword)};
    EXPECT_EQ(action.text(), QString::fromLatin1(c.shown)) << c.shown;
  }
  CVyKeywordAction undo(CVyString(L"Undo"), CVyString(L"Undo"));
  undo.trigger();
  ASSERT_EQ(hub.sent.size(), 1u);
  EXPECT_EQ(hub.sent[0], (QStringList{"5005:Undo", "5000"}));
}

TEST_F(MenuActionsTest, ARecentInputIsSentAsOneStringExactlyAsShown)
{
  CVyRecentInputAction action(CVyString(L"12.5,-3"));
  EXPECT_EQ(action.text(), QStringLiteral("12.5,-3"));
  action.trigger();
  ASSERT_EQ(hub.sent.size(), 1u);
  EXPECT_EQ(hub.sent[0], (QStringList{"5005:12.5,-3", "5000"}));
}

TEST(OverrideKeyType, ShiftAndOneCharacterIsTyping)
{
  struct Case
  {
    const char* keys;
    bool typing;
    const char* text;
    int code;
  };
  const Case cases[] = {
    {"Shift+A", true, "A", 'A'},
    {"Shift+5", true, "5", '5'},
    {"Shift+F5", false, "", 0},
    {"Ctrl+A", false, "", 0},
    {"A", false, "", 0},
    {"Shift+A, B", false, "", 0},
  };
  for (const Case& c : cases) {
    QShortcutEvent event(QKeySequence(QString::fromLatin1(c.keys)), 0);
    // Text and code start empty and zero, the values that the refused rows expect afterwards.
    // "Shift+A, B" is refused because it is a sequence of two keys.
    QString text;
    int code = 0;
    EXPECT_EQ(CVyTempOverrideKey::getKeyType(&event, text, code), c.typing) << c.keys;
    EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.keys;
    EXPECT_EQ(code, c.code) << c.keys;
  }
}

TEST(OverrideKeyType, AHeldKeyDoesNotRepeat)
{
  // Declared before the key, which is its child on the stack. The key is destroyed first and
  // leaves its parent, so the window does not delete it again.
  QWidget window;
  CVyTempOverrideKey key(QKeySequence(QStringLiteral("Shift+A")), CVyString(L"_ORTHO"), CVyString(L"_ORTHO"), &window);
  EXPECT_FALSE(key.autoRepeat());
  EXPECT_EQ(key.GetMacro(), CVyString(L"_ORTHO"));
}
} // namespace
