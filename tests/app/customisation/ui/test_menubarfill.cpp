// The menu bar built from a group's menus: one menu per top-level menu with its entries and
// submenus; group files are outside input, so mutated ones never crash the fill.
#include <random>

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "support/paths.h"

namespace
{
QByteArray installedCustomisation()
{
  QFile file(noru::test::sourceDir() + QStringLiteral("/Default Files/UI/en/application.xml"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool loadGroup(CVyUIGroupImpl& group, const QByteArray& text)
{
  QDomDocument document;
  return document.setContent(text) && group.LoadXML(document.documentElement(), false);
}

QStringList texts(const QList<QAction*>& actions)
{
  QStringList result;
  for (QAction* action : actions)
    result << (action->isSeparator() ? QStringLiteral("--") : action->text());
  return result;
}

// Opens the menu and every submenu below it, as a user going through them would; the menus fill
// as they open.
void openAll(QMenu* menu, int depth = 0)
{
  if (!menu || depth > 64)
    return;
  emit menu->aboutToShow();
  for (QAction* action : menu->actions())
    openAll(action->menu(), depth + 1);
}

QByteArray mutate(QByteArray text, std::mt19937& random)
{
  static const QByteArray alphabet = "<>/=\"' &;!-_xyzmenu0123\n";
  const int edits = 1 + static_cast<int>(random() % 6);
  for (int e = 0; e < edits && !text.isEmpty(); ++e) {
    const int at = static_cast<int>(random() % static_cast<unsigned>(text.size()));
    switch (random() % 4) {
    case 0:
      text.remove(at, 1 + static_cast<int>(random() % 12));
      break;
    case 1:
      text.insert(at, alphabet[static_cast<int>(random() % static_cast<unsigned>(alphabet.size()))]);
      break;
    case 2:
      // A piece of the file again elsewhere: nested and repeated menus.
      text.insert(at, text.mid(static_cast<int>(random() % static_cast<unsigned>(text.size())),
                               1 + static_cast<int>(random() % 120)));
      break;
    default:
      text[at] = alphabet[static_cast<int>(random() % static_cast<unsigned>(alphabet.size()))];
      break;
    }
  }
  return text;
}
} // namespace

TEST(MenuBarFill, TheInstalledMenusBecomeTheBarsMenusWithTheirEntries)
{
  CVyUIGroupImpl group;
  ASSERT_TRUE(loadGroup(group, installedCustomisation()));
  QMenuBar bar;
  CVyUIImpl::FillMenuBar(&bar, &group, nullptr);
  EXPECT_EQ(texts(bar.actions()),
            (QStringList{"&File", "&Edit", "&View", "&Insert", "&Draw", "&Modify", "&Tools", "&Window", "&Help"}));
  QMenu* file = bar.actions().value(0) ? bar.actions().value(0)->menu() : nullptr;
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->actions().isEmpty()) << "filled before it opens";
  emit file->aboutToShow();
  // Without recent files their place holds only separators.
  EXPECT_EQ(texts(file->actions()).filter(QRegularExpression(QStringLiteral("^(?!--$)"))),
            (QStringList{"&New...", "&Open...", "&Close", "&Save", "Save &As...", "Print Pre&view",
                         "&Print...", "Print Con&figuration Manager...", "E&xit"}));
  // Each entry carries its definition for the command window's slot.
  for (QAction* action : file->actions())
    if (!action->isSeparator())
      EXPECT_EQ(static_cast<QMetaType::Type>(action->data().type()), QMetaType::ULongLong);

  // Nothing without a group or a bar.
  CVyUIImpl::FillMenuBar(&bar, nullptr, nullptr);
  CVyUIImpl::FillMenuBar(nullptr, &group, nullptr);
  EXPECT_EQ(bar.actions().size(), 9);
}

TEST(MenuBarFill, DeeplyNestedMenusStopAtABoundedDepth)
{
  QByteArray nested;
  for (int i = 0; i < 5000; ++i)
    nested += "<menu name=\"m\">";
  nested += "<menu name=\"leaf\" definition_ref=\"ID_LINE\"/>";
  for (int i = 0; i < 5000; ++i)
    nested += "</menu>";
  QByteArray text = installedCustomisation();
  const int at = text.indexOf("</menus>");
  ASSERT_GT(at, 0);
  text.insert(at, nested);
  CVyUIGroupImpl group;
  if (!loadGroup(group, text))
    GTEST_SKIP() << "the XML reader refuses the nesting itself";
  QMenuBar bar;
  CVyUIImpl::FillMenuBar(&bar, &group, nullptr);
  int depth = 0;
  QMenu* menu = bar.actions().last()->menu();
  while (menu && (emit menu->aboutToShow(), !menu->actions().isEmpty())) {
    ++depth;
    menu = menu->actions().first()->menu();
  }
  EXPECT_LE(depth, 40);
}

TEST(MenuBarFill, MutatedGroupFilesNeverCrashTheFill)
{
  const QByteArray fixture = installedCustomisation();
  ASSERT_FALSE(fixture.isEmpty());
  std::mt19937 random(77);
  int filled = 0;
  for (int round = 0; round < 2500; ++round) {
    CVyUIGroupImpl group;
    if (!loadGroup(group, mutate(fixture, random)))
      continue;
    QMenuBar bar;
    CVyUIImpl::FillMenuBar(&bar, &group, nullptr);
    for (QAction* action : bar.actions())
      openAll(action->menu());
    filled += bar.actions().isEmpty() ? 0 : 1;
  }
  // Most mutations keep some menu.
  EXPECT_GT(filled, 100);
}
