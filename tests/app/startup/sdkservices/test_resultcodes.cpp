// The result-code message table behind formatMessage.
#include <QCoreApplication>
#include <QTranslator>

#include <cstdarg>
#include <set>

#include "OdError.h"
#include "sdkservicesfixture.h"

namespace noru::test::startup
{
namespace
{
class ResultCodesTest : public SdkServicesTest
{
protected:
  // Wraps the variable arguments in a va_list and passes its address, the form formatMessage
  // takes. The text is stored before va_end, since the list cannot be used after it.
  OdString format(unsigned int code, ...)
  {
    va_list args;
    va_start(args, code);
    OdString text = m_services.formatMessage(code, &args);
    va_end(args);
    return text;
  }
  // A null argument list leaves conversions such as %d in the text as they are.
  OdString plain(unsigned int code) { return m_services.formatMessage(code, nullptr); }
};

TEST_F(ResultCodesTest, TableRowsGiveTheirTexts)
{
  struct Case
  {
    unsigned int code;
    const wchar_t* text;
  };
  // The rows probe the edges of the table: 852 is the last code with a text, 853 to 859 give an
  // empty string, and from 860 on the "unknown" message appears. The largest code is printed
  // unsigned, not as -1.
  const Case cases[] = {
    {0, L"No error"},
    {48, L"Can't open file"},
    {51, L"No filename"},
    {255, L"Not initialized yet"},
    {319, L""},
    {446, L""},
    {447, L"Tx application error"},
    {852, L"Modeling operation error:\n%ls"},
    {853, L""},
    {859, L""},
    {860, L"Unknown message (code: 860)"},
    {100000, L"Unknown message (code: 100000)"},
    {4294967295u, L"Unknown message (code: 4294967295)"},
    {501, L"Not %d"}, // no arguments: conversions stay
    {274, L"eGuidNoAddress"},
    {540, L"Not ByLayer, ByBlock, ByPen, Foreground, LayerOff, LayerFrozen, None, ByColor, or ByACI"},
    {538, L"Not 1..255, ByBlock, or ByLayer"},
    {482, L"LineStyle ByBlock has invalid name \"%ls\""},
    {563, L"Set to ByLayer"},
    {791, L"LineStyle ByBlock"},
    {792, L"LineStyle ByLayer"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plain(c.code), OdString(c.text)) << "code " << c.code;
}

TEST_F(ResultCodesTest, ExactlyTheListedCodesBelow853HaveNoText)
{
  std::set<unsigned int> withoutText = {150, 175, 207, 475, 498, 499, 506, 560,
                                        618, 630, 699, 803, 825, 843, 850, 851};
  // 447 lies between this range and the next and does have a text, which is why there are two
  // loops.
  for (unsigned int c = 319; c <= 446; ++c)
    withoutText.insert(c);
  for (unsigned int c = 448; c <= 462; ++c)
    withoutText.insert(c);
  for (unsigned int c : {641u, 642u, 643u, 728u, 729u, 730u, 845u, 846u, 847u})
    withoutText.insert(c);
  int texts = 0;
  for (unsigned int code = 0; code < 853; ++code) {
    const bool empty = plain(code).isEmpty();
    EXPECT_EQ(empty, withoutText.count(code) == 1) << "code " << code;
    texts += empty ? 0 : 1;
  }
  // Checks the list itself: 16 single codes, 128 from 319 to 446, 15 from 448 to 462 and 9 more
  // make 168 without text, and 853 - 168 = 685.
  EXPECT_EQ(texts, 685);
}

TEST_F(ResultCodesTest, ArgumentsFillTheConversions)
{
  EXPECT_EQ(format(522, L"0"), OdString(L"Set to default layer \"0\""));
  EXPECT_EQ(format(852, L"no faces"), OdString(L"Modeling operation error:\nno faces"));
  // %08X pads to eight digits, so 0xABCD becomes "0000ABCD".
  EXPECT_EQ(format(780, 0xABCDu, 12), OdString(L"Object at address 0000ABCD has invalid size 12"));
  EXPECT_EQ(format(860), OdString(L"Unknown message (code: 860)"));
  // A row without text ignores the arguments it is given and stays empty.
  EXPECT_EQ(format(319, L"ignored"), OdString());
  EXPECT_EQ(format(853, 1), OdString());
}

TEST_F(ResultCodesTest, ErrorsOfTheSdkDescribeThemselvesWithTheTable)
{
  // No service is called directly here: the SDK finds the table through the services object that
  // the fixture passed to odInitialize.
  EXPECT_EQ(OdError(eCantOpenFile).description(), OdString(L"Can't open file"));
  EXPECT_EQ(OdError(eNoFileName).description(), OdString(L"No filename"));
}

// Translates a few source texts of the table, one of them with the wrong conversions.
class TableTranslator : public QTranslator
{
public:
  // No translation data is loaded, so the base class would report this translator as empty
  // although translate() does supply texts.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override
  {
    // Texts of other contexts get a null string, which Qt takes as "no translation" and answers
    // with the source text.
    if (QByteArray(context) != "CODASystemServices")
      return QString();
    const QByteArray text(source);
    if (text == "No error")
      return QStringLiteral("Kein Fehler");
    if (text == "System Variable \"%ls\"")
      return QStringLiteral("Systemvariable %d"); // would read a text as a number
    if (text == "Set to default layer \"%ls\"")
      return QStringLiteral("Auf Vorgabelayer \"%ls\""); // a fixed row: never used
    // The two placeholders are swapped. With ByLayer as %1 and ByBlock as %2 the result is "Nicht
    // ByBlock oder ByLayer".
    if (text == "Not %1, %2, ByPen, Foreground, LayerOff, LayerFrozen, None, ByColor, or ByACI")
      return QStringLiteral("Nicht %2 oder %1");
    if (text == "LineStyle")
      return QStringLiteral("Linienstil");
    if (text == "Object at address %08X has invalid size %d")
      return QStringLiteral("Objekt bei %08X: Größe %d ungültig");
    return QString();
  }
};

TEST_F(ResultCodesTest, TranslationsAreUsedOnlyWhenTheirConversionsMatchTheSource)
{
  TableTranslator translator;
  QCoreApplication::installTranslator(&translator);
  EXPECT_EQ(plain(0), OdString(L"Kein Fehler"));
  // The translation has %d where the source has %ls, so it is rejected and the English text is
  // filled in.
  EXPECT_EQ(format(491, L"OSMODE"), OdString(L"System Variable \"OSMODE\""));
  EXPECT_EQ(format(522, L"0"), OdString(L"Set to default layer \"0\""));
  EXPECT_EQ(plain(540), OdString(L"Nicht ByBlock oder ByLayer"));
  // Only the word "LineStyle" is translated; the style name after it stays as it is.
  EXPECT_EQ(plain(791), OdString(L"Linienstil ByBlock"));
  // Here the conversions match in kind and order, so the translation is used: 0x10 becomes
  // "00000010" and 3 fills the %d.
  EXPECT_EQ(format(780, 0x10u, 3), OdString(L"Objekt bei 00000010: Größe 3 ungültig"));
  EXPECT_EQ(plain(860), OdString(L"Unknown message (code: 860)"));
  QCoreApplication::removeTranslator(&translator);
  // The English text is back at once, so translations are looked up on each call and not kept.
  EXPECT_EQ(plain(0), OdString(L"No error"));
}
} // namespace
} // namespace noru::test::startup
