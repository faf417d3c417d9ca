// Group and workspace files are outside input: a few thousand seeded mutations of their fixtures
// never crash or hang the reader, and whatever a mutated group file loaded saves and reads back.
#include <random>
#include <string>

#include <QFileInfo>

#include <gtest/gtest.h>

#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "support/paths.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
// UID M1 occurs twice here, first as a full menu with an alias and a child, then as an obsolete
// one, so a duplicate UID reaches the reader even where the edits leave this part alone.
const QByteArray kMenus =
  "<menu UID=\"M1\" name=\"File\" definition_ref=\"ID_LINE\"><aliases><alias Alias=\"POP1\"/></aliases>"
  "<menu UID=\"M1a\" definition_ref=\"ID_LINE\"/></menu><menu UID=\"M1\" name=\"Again\" obsolete=\"true\"/>";

// Works on its own copy and makes one to eight edits drawn from the caller's generator. An emptied
// text ends the loop, which also keeps the modulo by size() from dividing by zero.
QByteArray mutate(QByteArray text, std::mt19937& random)
{
  static const QByteArray alphabet = "<>/=\"' &;!?-_xyzUIDmenu0123\n";
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int e = 0; e < edits && !text.isEmpty(); ++e) {
    const int at = static_cast<int>(random() % static_cast<unsigned>(text.size()));
    switch (random() % 5) {
    case 0:
      text.remove(at, 1 + static_cast<int>(random() % 12));
      break;
    case 1:
      text.insert(at, alphabet[static_cast<int>(random() % static_cast<unsigned>(alphabet.size()))]);
      break;
    case 2:
      text[at] = alphabet[static_cast<int>(random() % static_cast<unsigned>(alphabet.size()))];
      break;
    case 3:
      // A piece of the file again elsewhere: repeated sections, nested items.
      text.insert(at, text.mid(static_cast<int>(random() % static_cast<unsigned>(text.size())),
                               1 + static_cast<int>(random() % 80)));
      break;
    case 4:
      // With at 0 nothing is left, and the loop condition ends the remaining edits.
      text.truncate(at);
      break;
    }
  }
  return text;
}

using FilesFuzzTest = UIFilesTest;
} // namespace

TEST_F(FilesFuzzTest, MutatedGroupFilesNeverCrashAndWhatLoadedSavesWhole)
{
  // The index is the kind used below: 0 a small group file, 1 the shipped application file, 2 a
  // patch whose root is no group.
  const QByteArray fixtures[] = {
    groupText("MAIN", "{m}", kMenus, "<partial_file file_name=\"a.xml\"/>"),
    read(noru::test::sourceDir() + "/Default Files/UI/en/application.xml"),
    "<ovverides><partial_file_list><added value=\"x.xml\"/><removed value=\"a.xml\"/></partial_file_list>"
    "<menus><removed UID=\"M1\"/><changed UID=\"M2\" name=\"N\"><menu UID=\"M2\"/></changed><added>"
    "<menu UID=\"M3\"/></added></menus></ovverides>",
  };
  std::mt19937 random(82);
  int loaded = 0;
  for (int round = 0; round < 2400; ++round) {
    const int kind = round % 3;
    const QByteArray text = mutate(fixtures[kind], random);
    const QString file = put("fuzz/group.xml", text);
    // The path is the same each round, so an .error or .original file of an earlier round would
    // otherwise lie beside the new text.
    QFile::remove(file + ".error");
    // Seven shares no factor with three, so the mutated .original meets each kind in turn: rounds
    // 0, 7 and 14 are kinds 0, 1 and 2.
    if (round % 7 == 0)
      put("fuzz/group.xml.original", mutate(fixtures[0], random));
    else
      QFile::remove(file + ".original");
    CVyUIGroupImpl group;
    // A patch needs a group to act on, here one loaded from a null element. Just getting through
    // it is tested, so these rounds never count as loaded.
    if (kind == 2) {
      group.LoadXML(QDomDocument().documentElement(), false);
      group.ApplyPatchFile(CVyString(file));
      continue;
    }
    // Refusing a damaged file is a valid outcome. What did load has to survive the round trip
    // below.
    if (!group.LoadXML(CVyString(file), round % 2 == 1))
      continue;
    ++loaded;
    const QString saved = path("fuzz/saved.xml");
    ASSERT_TRUE(group.SaveXML(CVyString(saved)));
    CVyUIGroupImpl again;
    ASSERT_TRUE(again.LoadXML(CVyString(saved), false)) << text.toStdString();
    EXPECT_EQ(again.GetName(), group.GetName());
    EXPECT_EQ(again.GetMenus()->GetCount(), group.GetMenus()->GetCount()) << text.toStdString();
    EXPECT_EQ(again.GetUIItemDefinitions()->GetCount(), group.GetUIItemDefinitions()->GetCount());
    EXPECT_EQ(again.GetPartialFiles(), group.GetPartialFiles());
  }
  // Keeps the test from passing on nothing: had nearly all files been refused, the comparisons
  // above would hardly have run.
  EXPECT_GT(loaded, 50);
}

TEST_F(FilesFuzzTest, MutatedWorkspaceAndOverrideFilesNeverCrash)
{
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}", kMenus));
  useMenuFile(main);
  ui.LoadInterface();
  // Puts a window named a into the empty list, which gives the removed record of the patch below
  // something to hit.
  QByteArray workspace = read(noru::test::sourceDir() + "/Default Files/Workspace/Drafting and Annotation.xml");
  workspace.replace("<dockable_windows/>", "<dockable_windows><window object_name=\"a\" name=\"A\" orientation=\"3\""
                                           " dockable=\"1\" visible=\"1\" top=\"0\"/></dockable_windows>");
  const QByteArray patch = "<ovverides name=\"n\" status_bar=\"0\"><windows><removed objectname=\"a\"/>"
                           "<changed objectname=\"b\" visible=\"0\"/><added objectname=\"c\"><window object_name=\"c\"/>"
                           "</added></windows><menus><moved group_id=\"g\" item_id=\"R\" new_index=\"0\"/>"
                           "<added group_id=\"g\" item_id=\"S\" index=\"2\"/><removed group_id=\"g\" item_id=\"Q\"/>"
                           "</menus></ovverides>";
  // The setting names main.xml, which exists, and the version and language are wildcards, so an
  // unharmed list has a real file to offer.
  const QByteArray overrides = "<x><applicationoverrides><version build=\"*\"><language name=\"*\">"
                               "<setting type=\"QString\" value=\"" +
                               main.toUtf8() + "\"/></language></version></applicationoverrides></x>";
  std::mt19937 random(1285);
  for (int round = 0; round < 400; ++round) {
    const QString file = put("fuzz/ws.xml", mutate(workspace, random));
    CVyUIWorkspaceImpl loaded{CVyString(), CVyString(file)};
    // The same ui object serves all rounds, so each workspace loads over whatever the earlier ones
    // left in it.
    loaded.Load(ui);
    loaded.ApplyPatchFile(put("fuzz/ws.patch", mutate(patch, random)));
    loaded.Save(ui);
    const QString workspaceList = put(
      "fuzz/workspace_overrides.xml",
      mutate("<workspaceoverrides><version build=\"*\"><workspace name=\"*\"><setting type=\"QString\" value=\"" +
               file.toUtf8() + "\"/></workspace></version></workspaceoverrides>",
             random));
    // Edits can turn the listed path into a folder or a name that does not exist. Such entries
    // must be dropped, not handed on.
    for (const QString& listed : CVyUIWorkspaceImpl::Get3PPatchFiles(workspaceList, QStringLiteral("21.2"),
                                                                     loaded.GetName().toQString()))
      EXPECT_TRUE(QFileInfo(listed).isFile());
    const QString list = put("fuzz/overrides.xml", mutate(overrides, random));
    for (const QString& listed :
         CVyUIGroupImpl::Get3PPatchFiles(CVyString(list), CVyString(L"21.2"), CVyString(L"en/")))
      EXPECT_TRUE(QFileInfo(listed).isFile());
  }
}
} // namespace noru::test::customisation
