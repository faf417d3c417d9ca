// Kit styles: the resource tree, the dark sheet with its colour keys filled in, and the
// one-property edits of a frontend's style sheet. Also links the core kernel, whose CVyUIStyle
// holder must live beside the kit's class in one program.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QResource>
#include <QTemporaryDir>
#include <QWidget>

#include <random>

#include "cvyuistyle.h"
#include "sharedui/cvyuistyle.h"
#include "sharedui/cvyuiverticallayout.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIVerticalLayout;

namespace
{
QString SheetOf(const VyUIKit::CVyUIObject& view)
{
  return qobject_cast<QWidget*>(view.getHandle())->styleSheet();
}

void SetSheet(const VyUIKit::CVyUIObject& view, const QString& sheet)
{
  qobject_cast<QWidget*>(view.getHandle())->setStyleSheet(sheet);
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
  const QString path = QDir(dir.path()).filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}
} // namespace

TEST(KitStyle, BothStyleClassesLinkIntoOneProgram)
{
  EXPECT_TRUE(::CVyUIStyle::IsDark(::CVyUIStyle::kDark));
  VyUIKit::CVyUIStyle kit;
  EXPECT_FALSE(kit.GetStyleSheet().isEmpty());
}

TEST(KitStyle, ResourceTreeHoldsTheSheetsAndImages)
{
  for (const char* path :
       {"qss/style.qss", "qss/light_style.qss", "qss/style.colors", "icons/checkbox_active.png",
        "icons/checkbox_inactive.png", "icons/checkbox_disabled_active.png",
        "icons/checkbox_disabled_inactive.png", "icons/radiobutton_active.png",
        "icons/radiobutton_inactive.png", "icons/radiobutton_disabled.png", "icons/chevron_down.png",
        "icons/chevron_up.png", "icons/spinner.gif"})
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/sharedui/resources/") + path)) << path;
  EXPECT_EQ(QResource(QStringLiteral(":/sharedui/resources/qss/style.qss")).compressionAlgorithm(),
            QResource::ZlibCompression);
  EXPECT_EQ(qCleanupResources_sharedui_qt(), 1);
  EXPECT_FALSE(QFile::exists(QStringLiteral(":/sharedui/resources/qss/style.qss")));
  EXPECT_EQ(qInitResources_sharedui_qt(), 1);
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/sharedui/resources/qss/style.qss")));
}

TEST(KitStyle, LoadFillsTheColourKeys)
{
  VyUIKit::CVyUIStyle style;
  const QString sheet = style.GetStyleSheet();
  for (const char* key : {"clone", "dark", "jango", "kylo", "light", "obi", "rey", "snoke", "vader"})
    EXPECT_FALSE(sheet.contains(QLatin1String(key))) << key;
  EXPECT_TRUE(sheet.contains(QStringLiteral("background-color: #333538;")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("border-bottom: 3px solid #214B98;")));
  EXPECT_TRUE(sheet.contains(QStringLiteral("url(:/sharedui/resources/icons/checkbox_active.png)")));
  EXPECT_EQ(VyUIKit::CVyUIStyle::GetStyle(), VyUIKit::CVyUIStyle::GetStyle());
  EXPECT_EQ(VyUIKit::CVyUIStyle::GetStyle(), VyUIKit::g_pStyle);
}

TEST(KitStyle, ColourTableRules)
{
  QTemporaryDir dir;
  // "b" sorts before "x": x's colour contains "b", which is already replaced when x goes in.
  const QString colors = Write(dir, "style.colors", "x=#b\nb=red\nbad=1=2\nnone\n=empty\n");
  const QString sheet = Write(dir, "style.qss", "A{color:x;} B{color:b;} C{color:bad;} D{color:none;}");
  VyUIKit::CVyUIStyle style;
  style.Load(colors, sheet);
  EXPECT_EQ(style.GetStyleSheet(),
            QStringLiteral("A{color:#b;} B{color:red;} C{color:redad;} D{color:none;}"));

  style.Load(QDir(dir.path()).filePath("missing.colors"), sheet);
  EXPECT_TRUE(style.GetStyleSheet().isEmpty()) << "no colour table, no sheet";
  style.Load(colors, QDir(dir.path()).filePath("missing.qss"));
  EXPECT_TRUE(style.GetStyleSheet().isEmpty());
}

QByteArray ReadResource(const char* path)
{
  QFile file(QStringLiteral(":/sharedui/resources/") + path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

QByteArray Mutate(QByteArray data, std::mt19937& rng)
{
  static const char kSpecial[] = {'=', '\n', '\r', '\0', '#', ';', '{', '}', '\xff', '\xc3'};
  const int edits = 1 + int(rng() % 8);
  for (int i = 0; i < edits; ++i) {
    const int at = data.isEmpty() ? 0 : int(rng() % uint(data.size()));
    const char c = rng() % 2 ? kSpecial[rng() % sizeof(kSpecial)] : char(rng() % 256);
    switch (rng() % 4) {
    case 0:
      if (!data.isEmpty())
        data[at] = c;
      break;
    case 1:
      data.insert(at, c);
      break;
    case 2:
      data.remove(at, 1 + int(rng() % 16));
      break;
    default:
      data.insert(at, data.mid(int(rng() % uint(data.size() + 1)), int(rng() % 32)));
    }
  }
  return data;
}

// The colour table and the sheet are files a user may edit: damaged ones load without a crash, and
// a damaged sheet under the intact table still loses every key.
TEST(KitStyle, SeededMutationsOfTheTablesLoadSafely)
{
  const QByteArray colors = ReadResource("qss/style.colors");
  const QByteArray sheet = ReadResource("qss/style.qss");
  std::mt19937 rng(20261219);
  for (int round = 0; round < 3000; ++round) {
    const bool damageTable = round % 2 == 0;
    const QString table = QString::fromUtf8(damageTable ? Mutate(colors, rng) : colors);
    const QString qss = QString::fromUtf8(Mutate(sheet, rng));
    const QString result = VyUIKit::CVyUIStyle::FillColourKeys(table, qss);
    if (!damageTable) {
      for (const char* key : {"clone", "jango", "snoke", "vader", "kylo"})
        ASSERT_FALSE(result.contains(QLatin1String(key))) << "round " << round;
    }
  }
  QTemporaryDir dir;
  VyUIKit::CVyUIStyle style;
  style.Load(Write(dir, "m.colors", Mutate(colors, rng)), Write(dir, "m.qss", Mutate(sheet, rng)));
  style.Load();
  EXPECT_EQ(style.GetStyleSheet(), VyUIKit::CVyUIStyle().GetStyleSheet()) << "nothing carried over";
}

TEST(StyleSheetEdits, BorderWidthReplacesTheBorderDeclaration)
{
  CVyUIVerticalLayout view;
  view.setBorderWidth(1);
  EXPECT_EQ(SheetOf(view),
            QStringLiteral("QGroupBox {  padding: 0px; border-style:solid;border-width:1px;}"));
  view.setBorderWidth(1.5f);
  EXPECT_EQ(SheetOf(view),
            QStringLiteral("QGroupBox {  padding: 0px; border-style:solid;border-width:1.5px;}"))
    << "the earlier widths are gone";
  view.setBorderWidth(1, 2, 0, 4);
  EXPECT_EQ(SheetOf(view),
            QStringLiteral("QGroupBox {  padding: 0px; border-left-style:solid;border-top-style:solid;"
                           "border-right-style:solid;border-bottom-style:solid;border-left-width:1px;"
                           "border-top-width:2px;border-right-width:0px;border-bottom-width:4px;}"));
  view.setBorderWidth(3);
  EXPECT_EQ(SheetOf(view),
            QStringLiteral("QGroupBox {  padding: 0px; border-left-style:solid;border-top-style:solid;"
                           "border-right-style:solid;border-bottom-style:solid;"
                           "border-style:solid;border-width:3px;}"))
    << "one width keeps the side styles and drops the side widths";

  SetSheet(view, QString());
  view.setBorderWidth(2);
  EXPECT_EQ(SheetOf(view), QStringLiteral("border-style:solid;border-width:2px;"));
}

TEST(StyleSheetEdits, ColoursReplaceTheirDeclarationWhateverTheValue)
{
  CVyUIVerticalLayout view;
  QPalette palette;
  const struct
  {
    QColor base;
    QString declaration;
  } cases[] = {{QColor(255, 17, 34), "background-color: #ff1122;"},
               {QColor(0, 0, 0), "background-color: #000000;"},
               {QColor(16, 32, 48), "background-color: #102030;"}};
  for (const auto& c : cases) {
    palette.setColor(QPalette::Base, c.base);
    view.setPalette(palette);
    EXPECT_EQ(SheetOf(view).count(QStringLiteral("background-color")), 1) << SheetOf(view).toStdString();
    EXPECT_TRUE(SheetOf(view).contains(c.declaration));
  }

  SetSheet(view, QStringLiteral("QGroupBox { border: 1px solid red; }"));
  view.setBorderColor(0, 0, 0);
  view.setBorderColor(1, 128, 255);
  EXPECT_EQ(SheetOf(view), QStringLiteral("QGroupBox {  border-color: #0180ff;}"));
}

// A last declaration without its ";" ends before the inserted one, in a rule and in a bare sheet.
TEST(StyleSheetEdits, ADeclarationIsNeverGluedOntoTheLastOne)
{
  CVyUIVerticalLayout view;
  const struct
  {
    QString sheet;
    QString expected;
  } cases[] = {
    {"QGroupBox { color: red }", "QGroupBox { color: red ;background-color: #010101;}"},
    {"QGroupBox { color: red;}", "QGroupBox { color: red;background-color: #010101;}"},
    {"QGroupBox {}", "QGroupBox {background-color: #010101;}"},
    {"color: red", "color: red;background-color: #010101;"},
    {"", "background-color: #010101;"},
  };
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 1, 1));
  for (const auto& c : cases) {
    SetSheet(view, c.sheet);
    view.setPalette(palette);
    EXPECT_EQ(SheetOf(view), c.expected) << c.sheet.toStdString();
  }
}

TEST(StyleSheetEdits, NeighbouringPropertiesAreLeftAlone)
{
  CVyUIVerticalLayout view;
  SetSheet(view, QStringLiteral("QGroupBox { border-image: none; border-radius: 3px; background: #fff; }"));
  view.setBorderWidth(2);
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(1, 1, 1));
  view.setPalette(palette);
  EXPECT_EQ(SheetOf(view),
            QStringLiteral("QGroupBox { border-image: none; border-radius: 3px; background: #fff; "
                           "border-style:solid;border-width:2px;background-color: #010101;}"));
}
} // namespace noru::test::sharedui
