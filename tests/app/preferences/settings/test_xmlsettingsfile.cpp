/*
 * Checks the XML form of a settings map by writing it to memory and either inspecting the markup
 * or reading it back. writeMap and readBytes wrap the writer and the reader and check their
 * results, roundTrip chains the two, and rootOf parses the bytes with Qt's own DOM so that the
 * layout is judged apart from the reader. Slashes in a key become nested group elements, and the
 * last part becomes a setting with a name, a type and a value. The later tests feed the reader
 * hand-written or damaged input and the writer content or devices it cannot use.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

#include "preferences/cvysettingsimpl.h"

namespace
{
// A failed write is recorded as a test failure, yet the bytes written so far are still returned,
// so the caller goes on.
QByteArray writeMap(const QSettings::SettingsMap& map)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(CVySettingsImpl::WriteXmlFile(buffer, map));
  return bytes;
}

// The bytes come by value because QBuffer needs an array it may modify. The map is returned
// whatever the reader reports, which lets a caller check what a failed read left in it.
QSettings::SettingsMap readBytes(QByteArray bytes, bool expectOk = true)
{
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QSettings::SettingsMap map;
  EXPECT_EQ(CVySettingsImpl::ReadXmlFile(buffer, map), expectOk);
  return map;
}

QSettings::SettingsMap roundTrip(const QSettings::SettingsMap& map) { return readBytes(writeMap(map)); }

QDomElement rootOf(const QByteArray& bytes)
{
  static QDomDocument document; // keeps the returned element alive
  document = QDomDocument();
  EXPECT_TRUE(document.setContent(bytes));
  return document.documentElement();
}

// Comparing with == would take -0.0 and 0.0 for the same number; comparing the bytes tells them
// apart.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
} // namespace

TEST(XmlSettingsFile, VersionKeyIsAGroupHoldingATextSetting)
{
  const QByteArray bytes = writeMap({{QStringLiteral("Product/version"), QStringLiteral("21.2.1.3523")}});

  const QDomElement root = rootOf(bytes);
  EXPECT_EQ(root.tagName(), QStringLiteral("settings"));
  const QDomElement group = root.firstChildElement();
  EXPECT_EQ(group.tagName(), QStringLiteral("group"));
  EXPECT_EQ(group.attribute("name"), QStringLiteral("Product"));
  const QDomElement setting = group.firstChildElement();
  EXPECT_EQ(setting.tagName(), QStringLiteral("setting"));
  EXPECT_EQ(setting.attribute("name"), QStringLiteral("version"));
  // The dotted version must stay text; the type attribute is what tells the reader so.
  EXPECT_EQ(setting.attribute("type"), QStringLiteral("QString"));
  EXPECT_EQ(setting.attribute("value"), QStringLiteral("21.2.1.3523"));

  const QSettings::SettingsMap back = readBytes(bytes);
  EXPECT_EQ(back.keys(), QStringList{QStringLiteral("Product/version")});
  EXPECT_EQ(back.value(QStringLiteral("Product/version")).toString(), QStringLiteral("21.2.1.3523"));
}

TEST(XmlSettingsFile, LayoutIsDeclarationWarningsAndFourSpaceIndentation)
{
  // The key "a/b/c" gives two groups and one setting: the groups open at indents of four and eight
  // spaces, the setting sits at twelve, and the closing tags step back the same way.
  const QString text = QString::fromUtf8(writeMap({{QStringLiteral("a/b/c"), 1}}));
  const QStringList lines = text.split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines.at(0), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_EQ(lines.at(1), QStringLiteral("<!-- Warning! -->"));
  EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("<!-- Manually altering this file")));
  EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("<!-- If you need to change information")));
  EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral(" -->")));
  EXPECT_EQ(lines.at(4), QStringLiteral("<settings>"));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^    <group name=\"a\">$")).match(lines.at(5)).hasMatch())
    << lines.at(5).toStdString();
  EXPECT_TRUE(
    QRegularExpression(QStringLiteral("^        <group name=\"b\">$")).match(lines.at(6)).hasMatch())
    << lines.at(6).toStdString();
  // The attributes are matched loosely, so their order within the tag is left open.
  EXPECT_TRUE(
    QRegularExpression(QStringLiteral("^            <setting [^>]*/>$")).match(lines.at(7)).hasMatch())
    << lines.at(7).toStdString();
  EXPECT_EQ(lines.at(8), QStringLiteral("        </group>"));
  EXPECT_EQ(lines.at(9), QStringLiteral("    </group>"));
  EXPECT_EQ(lines.at(10), QStringLiteral("</settings>"));

  // An empty map still produces a root element, since XML without one is not well-formed and could
  // not be read back.
  const QString empty = QString::fromUtf8(writeMap({}));
  EXPECT_TRUE(empty.contains(QStringLiteral("\n<settings/>\n"))) << empty.toStdString();
}

TEST(XmlSettingsFile, ListsAreWrittenAsNumberedItems)
{
  const QVariantList two{QStringLiteral("first"), QStringLiteral("second")};
  const QByteArray bytes =
    writeMap({{QStringLiteral("list"), two}, {QStringLiteral("empty"), QVariantList()}});

  const QDomElement root = rootOf(bytes);
  QDomElement list;
  QDomElement empty;
  // The conditional selects a variable to assign to, so the elements are told apart by name and
  // not by their order in the file.
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    (e.attribute("name") == QLatin1String("list") ? list : empty) = e;
  EXPECT_EQ(list.attribute("type"), QStringLiteral("QVariantList"));
  // A list has no value of its own: its items are child settings whose names carry the index,
  // starting at 0.
  EXPECT_FALSE(list.hasAttribute("value"));
  const QDomElement item0 = list.firstChildElement();
  const QDomElement item1 = item0.nextSiblingElement();
  EXPECT_EQ(item0.attribute("name"), QStringLiteral("list_element_0"));
  EXPECT_EQ(item0.attribute("type"), QStringLiteral("QString"));
  EXPECT_EQ(item1.attribute("name"), QStringLiteral("list_element_1"));
  EXPECT_TRUE(item1.nextSiblingElement().isNull());
  // The type on a childless element is what separates an empty list from a missing key when
  // reading.
  EXPECT_EQ(empty.attribute("type"), QStringLiteral("QVariantList"));
  EXPECT_TRUE(empty.firstChildElement().isNull());

  const QSettings::SettingsMap back = readBytes(bytes);
  // The items' own paths do not stay behind as keys.
  EXPECT_EQ(back.size(), 2);
  EXPECT_EQ(back.value(QStringLiteral("list")).toList(), two);
  EXPECT_EQ(back.value(QStringLiteral("empty")).userType(), QMetaType::QVariantList);
  EXPECT_TRUE(back.value(QStringLiteral("empty")).toList().isEmpty());
}

TEST(XmlSettingsFile, ValuesReadBackWithTheirTypes)
{
  QByteArray allBytes;
  for (int i = 0; i < 256; ++i)
    allBytes.append(static_cast<char>(i));
  // The explicit length 2 keeps the zero byte, at which a plain C string would end. The list
  // inside the list needs the item numbering to work at more than one depth.
  const QVariantList nested{1, QVariantList{QStringLiteral("x"), 2.5}, QByteArray("\x00\xff", 2)};
  // XML turns a raw tab or line break inside an attribute into a space, and a raw carriage return
  // is normalised too, so this text survives only if those characters are written as references.
  const QString awkward = QStringLiteral("<a & \"b\" 'c'>\n\ttab\r\n  lead and trail  ");

  // Several numbers lie outside the signed type of the same width: 65535 for short, 4000000000 for
  // int and 18000000000000000000 for a 64-bit integer. A reader that went through the signed type
  // would change them.
  const QSettings::SettingsMap map{
    {QStringLiteral("bool"), true},
    {QStringLiteral("int"), -42},
    {QStringLiteral("short"), QVariant::fromValue<short>(-7)},
    {QStringLiteral("ushort"), QVariant::fromValue<unsigned short>(65535)},
    {QStringLiteral("uint"), QVariant(4000000000u)},
    {QStringLiteral("ulong"), QVariant::fromValue<unsigned long>(123456789012UL)},
    {QStringLiteral("longlong"), QVariant(Q_INT64_C(-9000000000000000000))},
    {QStringLiteral("ulonglong"), QVariant(Q_UINT64_C(18000000000000000000))},
    {QStringLiteral("bytes"), allBytes},
    {QStringLiteral("text"), awkward},
    {QStringLiteral("unicode"), QStringLiteral("Ω ∑ 日本 \U0001F600")},
    {QStringLiteral("nested"), nested},
    {QStringLiteral("onetext"), QStringList{QStringLiteral("only")}},
    {QStringLiteral("manytexts"), QStringList{QStringLiteral("a"), QString(), QStringLiteral("c;d")}},
    {QStringLiteral("notexts"), QStringList()},
  };
  const QSettings::SettingsMap back = roundTrip(map);
  // Stops here if a key was lost or added, so that the loop below compares matching entries.
  ASSERT_EQ(back.keys(), map.keys());
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    // QVariant's == can convert between number types, so a short that came back as an int could
    // pass the value check alone. The type is therefore checked by itself.
    EXPECT_EQ(back.value(it.key()).userType(), it.value().userType()) << it.key().toStdString();
    EXPECT_EQ(back.value(it.key()), it.value()) << it.key().toStdString();
  }
}

TEST(XmlSettingsFile, DoublesReadBackBitForBit)
{
  // 0.1 and 1/3 have no exact binary form and need enough digits to come back, 5e-324 is the
  // smallest positive double, and -0.0 differs from 0.0 only in its sign bit.
  const double values[] = {0.1,
                           1.0 / 3.0,
                           1e300,
                           -2.5e-300,
                           5e-324,
                           -0.0,
                           123456789.125,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity()};
  QSettings::SettingsMap map;
  for (int i = 0; i < int(sizeof values / sizeof values[0]); ++i)
    map.insert(QStringLiteral("d%1").arg(i), values[i]);
  const QSettings::SettingsMap back = roundTrip(map);
  for (int i = 0; i < int(sizeof values / sizeof values[0]); ++i) {
    const QVariant v = back.value(QStringLiteral("d%1").arg(i));
    EXPECT_EQ(v.userType(), QMetaType::Double);
    EXPECT_TRUE(sameBits(v.toDouble(), values[i])) << values[i];
  }
}

TEST(XmlSettingsFile, PartsDifferingInCaseShareTheFirstNamedGroup)
{
  // The map is sorted by key with capitals first, so "Abc/x" is written before "abc/y" and its
  // spelling names the shared group.
  const QByteArray bytes = writeMap({{QStringLiteral("Abc/x"), 1}, {QStringLiteral("abc/y"), 2}});
  const QDomElement root = rootOf(bytes);
  const QDomElement group = root.firstChildElement();
  EXPECT_EQ(group.attribute("name"), QStringLiteral("Abc"));
  EXPECT_TRUE(group.nextSiblingElement().isNull());
  EXPECT_EQ(group.elementsByTagName("setting").size(), 2);
}

TEST(XmlSettingsFile, AKeyThatIsAlsoAGroupKeepsBoth)
{
  // "a" and "a/b" are each a value and a path prefix at once, so neither role may overwrite the
  // other.
  const QSettings::SettingsMap map{
    {QStringLiteral("a"), 1}, {QStringLiteral("a/b"), 2}, {QStringLiteral("a/b/c"), 3}};
  EXPECT_EQ(roundTrip(map), map);
}

TEST(XmlSettingsFile, ReaderTakesAnyRootAndNestedSettings)
{
  // Written by hand, with a root and a nesting that the layout test above does not show. A setting
  // inside a setting extends the path, so "inner" is found under "G/outer" while "outer" keeps its
  // own 5.
  const QByteArray file = "<?xml version=\"1.0\"?>\n"
                          "<profile>\n"
                          "  <!-- a comment -->\n"
                          "  <group name=\"G\">\n"
                          "    <setting name=\"outer\" type=\"int\" value=\"5\">\n"
                          "      <setting name=\"inner\" type=\"QString\" value=\"kept\"/>\n"
                          "    </setting>\n"
                          "    <setting name=\"flag\" type=\"bool\" value=\"FALSE\"/>\n"
                          "    <setting name=\"other\" type=\"bool\" value=\"yes\"/>\n"
                          "    <setting name=\"bad\" type=\"int\" value=\"twelve\"/>\n"
                          "    <setting name=\"odd\" type=\"NoSuchType\" value=\"as text\"/>\n"
                          "    <setting name=\"novalue\" type=\"QString\"/>\n"
                          "  </group>\n"
                          "</profile>\n";
  const QSettings::SettingsMap map = readBytes(file);
  EXPECT_EQ(map.value(QStringLiteral("G/outer")), QVariant(5));
  EXPECT_EQ(map.value(QStringLiteral("G/outer/inner")), QVariant(QStringLiteral("kept")));
  // The word false counts in any case, and "yes" below counts as true.
  EXPECT_EQ(map.value(QStringLiteral("G/flag")), QVariant(false));
  EXPECT_EQ(map.value(QStringLiteral("G/other")), QVariant(true));
  // Text that is no number gives 0 but keeps the declared type; the entry is not dropped.
  EXPECT_EQ(map.value(QStringLiteral("G/bad")).userType(), QMetaType::Int);
  EXPECT_EQ(map.value(QStringLiteral("G/bad")).toInt(), 0);
  // An unknown type name falls back to plain text.
  EXPECT_EQ(map.value(QStringLiteral("G/odd")), QVariant(QStringLiteral("as text")));
  EXPECT_EQ(map.value(QStringLiteral("G/novalue")), QVariant(QString()));
}

TEST(XmlSettingsFile, DamagedOrEmptyContentFailsAndAddsNothing)
{
  const QByteArray whole =
    writeMap({{QStringLiteral("a/b"), 1}, {QStringLiteral("a/c"), QStringLiteral("text")}});
  // The first case cuts off the end of a good file, closing root tag included; the last has a
  // declaration but no root element. Even where the damage comes late, the map must stay empty.
  const QByteArray cases[] = {whole.left(whole.size() / 2 + 20), QByteArray(), QByteArray("not xml at all"),
                              QByteArray("<?xml version=\"1.0\"?>")};
  for (const QByteArray& content : cases)
    EXPECT_TRUE(readBytes(content, false).isEmpty()) << content.constData();
}

TEST(XmlSettingsFile, TextsThatXmlCannotHoldAreLeftOutAlone)
{
  // XML 1.0 cannot hold the control characters 0x07 and 0x1B, not even as references. One such
  // item drops its whole list, while writeMap still expects the write to succeed.
  const QSettings::SettingsMap map{{QStringLiteral("bad"), QStringLiteral("bell\x07")},
                                   {QStringLiteral("badlist"), QVariantList{QStringLiteral("esc\x1b")}},
                                   {QStringLiteral("good"), QStringLiteral("fine")}};
  const QSettings::SettingsMap back = roundTrip(map);
  EXPECT_EQ(back.keys(), QStringList{QStringLiteral("good")});
}

TEST(XmlSettingsFile, AFailingDeviceIsReported)
{
  QByteArray bytes;
  QBuffer readOnly(&bytes);
  // A buffer opened for reading refuses every write, which stands for a full or locked file.
  readOnly.open(QIODevice::ReadOnly);
  EXPECT_FALSE(CVySettingsImpl::WriteXmlFile(readOnly, {{QStringLiteral("a"), 1}}));
}
