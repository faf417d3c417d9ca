// The customisation's files on a private user-data tree: the group file written and read back,
// a damaged file moved aside and recovered from its installed copy, the start-up menu, main group,
// partial files and workspaces of LoadInterface with the current workspace, the registry's
// letter-case rules, patch files and the override files an installation may lay over the main
// customisation.
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvypathshost.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
QString userData()
{
  return CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, true, false).toQString();
}

QStringList elementNames(const QDomElement& parent)
{
  QStringList names;
  for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    names << child.tagName();
  return names;
}

QDomDocument parse(const QByteArray& text)
{
  QDomDocument document;
  document.setContent(text);
  return document;
}

const QByteArray kTwoMenus =
  "<menu UID=\"M1\" name=\"File\"><aliases><alias Alias=\"POP1\"/></aliases>"
  "<menu UID=\"M1a\" definition_ref=\"ID_LINE\"/></menu><menu UID=\"M2\" name=\"Draw\"/>";

using GroupFileTest = UIFilesTest;
using InterfaceTest = UIFilesTest;
} // namespace

TEST_F(GroupFileTest, SavedFileBeginsWithTheWarningsAndReadsBackWhole)
{
  CVyUIGroupImpl group;
  ASSERT_TRUE(group.LoadXML(
    parse(groupText("CUSTOM", "{g1}", kTwoMenus, "<partial_file file_name=\"a.xml\"/><partial_file/>"))
      .documentElement(),
    false));
  EXPECT_EQ(group.GetPartialFiles(), (QStringList{"a.xml", ""}));
  ASSERT_NE(group.GetMiddleButtonDoubleClickAction(), nullptr);
  EXPECT_EQ(group.ResolveAlias(CVyString(L"MAIN.POP1")), group.GetMenus()->GetItem(0));
  EXPECT_EQ(group.ResolveAlias(CVyString(L"pop1")), nullptr);

  const QString file = path("deep/new/folder/custom.xml");
  ASSERT_TRUE(group.SaveXML(CVyString(file)));
  const QByteArray text = read(file);
  EXPECT_FALSE(text.contains("<?xml"));
  EXPECT_EQ(text.count("<!--"), 3);
  EXPECT_TRUE(text.startsWith("<!--")) << text.left(60).toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("deep/new/folder/custom.bak2")));

  const QDomElement root = parse(text).documentElement();
  EXPECT_EQ(root.tagName(), QStringLiteral("ui"));
  EXPECT_EQ(elementNames(root), (QStringList{"partial_file_list", "group"}));
  EXPECT_EQ(elementNames(root.firstChildElement("group")),
            (QStringList{"menus", "toolbars", "context_menus", "double_click_actions", "shortcut_keys",
                         "mouse_clicks", "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks",
                         "tablet_menus", "tablet_clicks", "tablet_shift_clicks", "tablet_ctrl_clicks",
                         "tablet_ctrl_shift_clicks", "temp_override_keys", "imagemenus",
                         "middle_button_double_click_action", "definitions"}));

  CVyUIGroupImpl again;
  ASSERT_TRUE(again.LoadXML(CVyString(file), false));
  EXPECT_EQ(again.GetName(), CVyString(L"CUSTOM"));
  EXPECT_EQ(again.GetId(), CVyString(L"{g1}"));
  EXPECT_EQ(again.GetMenus()->GetCount(), 2);
  EXPECT_EQ(again.GetToolbars()->GetCount(), 1);
  EXPECT_EQ(again.GetPartialFiles(), group.GetPartialFiles());
  ASSERT_NE(again.GetMiddleButtonDoubleClickAction(), nullptr);
  // The menu's own entries come back with it.
  auto* file0 = dynamic_cast<CVyUIMenuItemImpl*>(again.GetMenus()->GetItem(0));
  ASSERT_NE(file0, nullptr);
  ASSERT_NE(file0->GetChildrenImpl()->GetItemImpl(0), nullptr);
  EXPECT_EQ(file0->GetChildrenImpl()->GetItemImpl(0)->GetUID(), CVyString(L"M1a"));
}

// A file that does not parse is reported, kept as ".error" (an older one gives way) and, when
// its installed copy is beside it, read from that copy, which takes its place.
// The group file is read as a stream: nested menus come back whole with their commands (whose
// definitions the file holds after them), a file written from what was read is the same file,
// an override merges into the nested item of its UID, and a save that changes nothing keeps the
// file and its time.
TEST_F(GroupFileTest, StreamedFileReadsBackWholeMergesNestedItemsAndIsWrittenOnlyWhenChanged)
{
  const QByteArray nested =
    "<menu UID=\"M1\" name=\"File\"><aliases><alias Alias=\"POP1\"/></aliases>"
    "<menu UID=\"S1\" name=\"Sub\"><menu UID=\"L1\" name=\"Leaf\" definition_ref=\"ID_LINE\"/>"
    "<menu UID=\"L2\" name=\"Other \xE2\x80\x93 \xC3\x84\xF0\x9F\x98\x80\"/></menu><menu UID=\"M1a\" definition_ref=\"ID_LINE\"/></menu>"
    "<menu UID=\"M2\" name=\"Draw\" obsolete=\"true\"/><menu UID=\"M3\" name=\"Edit\"/>";
  const QString source = path("stream/source.xml");
  QDir().mkpath(path("stream"));
  {
    QFile out(source);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(groupText("CUSTOM", "{g1}", nested, "<partial_file file_name=\"a.xml\"/>"));
  }
  CVyUIGroupImpl group;
  ASSERT_TRUE(group.LoadXML(CVyString(source), false));
  EXPECT_EQ(group.GetName(), CVyString(L"CUSTOM"));
  EXPECT_EQ(group.GetPartialFiles(), QStringList{"a.xml"});
  ASSERT_EQ(group.GetMenus()->GetCount(), 2);
  auto* file = dynamic_cast<CVyUIMenuItemImpl*>(group.GetMenus()->GetItem(0));
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->GetChildrenImpl()->GetCount(), 2);
  CVyUIMenuItemImpl* sub = file->GetChildrenImpl()->GetItemImpl(0);
  ASSERT_EQ(sub->GetChildrenImpl()->GetCount(), 2);
  CVyUIMenuItemImpl* leaf = sub->GetChildrenImpl()->GetItemImpl(0);
  EXPECT_EQ(leaf->GetName(), CVyString(L"Leaf"));
  // Texts past ASCII, four-byte characters too, come back whole.
  const QString other = QString::fromUtf8("Other \xE2\x80\x93 \xC3\x84\xF0\x9F\x98\x80");
  EXPECT_EQ(sub->GetChildrenImpl()->GetItemImpl(1)->GetName().toQString(), other);
  ASSERT_NE(leaf->GetDefinition(), nullptr);
  EXPECT_EQ(leaf->GetDefinition()->GetCommand(), CVyString(L"_LINE"));
  EXPECT_EQ(file->GetAliases().size(), 1u);
  EXPECT_EQ(group.GetToolbars()->GetCount(), 1);
  ASSERT_NE(group.GetMiddleButtonDoubleClickAction(), nullptr);

  const QString first = path("stream/first.xml");
  const QString second = path("stream/second.xml");
  ASSERT_TRUE(group.SaveXML(CVyString(first)));
  CVyUIGroupImpl again;
  ASSERT_TRUE(again.LoadXML(CVyString(first), false));
  ASSERT_TRUE(again.SaveXML(CVyString(second)));
  EXPECT_EQ(read(first), read(second));
  EXPECT_TRUE(read(first).contains(QStringLiteral("name=\"%1\"").arg(other).toUtf8()));

  // Unchanged: neither bytes nor time; changed: written.
  const QDateTime past = QDateTime::currentDateTime().addDays(-2);
  {
    QFile held(second);
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    ASSERT_TRUE(held.setFileTime(past, QFileDevice::FileModificationTime));
  }
  ASSERT_TRUE(again.SaveXML(CVyString(second)));
  EXPECT_EQ(QFileInfo(second).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());
  again.SetName(CVyString(L"RENAMED"));
  ASSERT_TRUE(again.SaveXML(CVyString(second)));
  EXPECT_GT(QFileInfo(second).lastModified(), past);
  EXPECT_TRUE(read(second).contains("name=\"RENAMED\""));

  // An override reaches the nested item by its UID and adds beside it.
  const QString patch = path("stream/patch.xml");
  {
    QFile out(patch);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(groupText("CUSTOM", "{g1}",
                        "<menu UID=\"M1\" name=\"File\"><menu UID=\"S1\" name=\"Sub\">"
                        "<menu UID=\"L1\" name=\"Changed\"/><menu UID=\"L3\" name=\"Added\"/></menu></menu>"));
  }
  ASSERT_TRUE(group.LoadXML(CVyString(patch), true));
  ASSERT_EQ(group.GetMenus()->GetCount(), 2);
  ASSERT_EQ(sub->GetChildrenImpl()->GetCount(), 3);
  EXPECT_EQ(sub->GetChildrenImpl()->GetItemImpl(0)->GetName(), CVyString(L"Changed"));
  EXPECT_EQ(sub->GetChildrenImpl()->GetItemImpl(2)->GetName(), CVyString(L"Added"));
}

TEST_F(GroupFileTest, DamagedFileIsMovedAsideAndRecoveredFromItsOriginal)
{
  const struct
  {
    const char* name;
    const char* original; // none: no copy beside the file
    bool olderError;
    bool loads;
  } rows[] = {
    {"plain.xml", nullptr, false, false},
    {"custom.xml", "custom.xml.original", false, true},
    {"custom2.xml", "custom2.original", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray damaged = "<ui><group name=\"X\">";
    const QString file = put(row.name, damaged);
    const QByteArray good = groupText("RECOVERED", "{r}", kTwoMenus);
    if (row.original)
      put(row.original, good);
    if (row.olderError)
      put(QString(row.name) + ".error", "old");
    uiHub.writtenLines.clear();

    CVyUIGroupImpl group;
    EXPECT_EQ(group.LoadXML(CVyString(file), false), row.loads);
    EXPECT_EQ(read(file + ".error"), damaged);
    ASSERT_EQ(uiHub.writtenLines.size(), 1);
    EXPECT_TRUE(uiHub.writtenLines[0].startsWith("Xml error: ")) << uiHub.writtenLines[0].toStdString();
    EXPECT_TRUE(
      uiHub.writtenLines[0].contains(QRegularExpression("line = \\d+, column = \\d+ \nwhile loading ")));
    // ... and says where the damaged file was kept.
    EXPECT_TRUE(uiHub.writtenLines[0].endsWith("while loading " + file + "\nThe damaged file was kept as " +
                                               file + ".error."))
      << uiHub.writtenLines[0].toStdString();
    if (row.loads) {
      EXPECT_EQ(group.GetName(), CVyString(L"RECOVERED"));
      EXPECT_EQ(read(file), good);
      // The next start finds a file that parses and says nothing.
      uiHub.writtenLines.clear();
      CVyUIGroupImpl next;
      EXPECT_TRUE(next.LoadXML(CVyString(file), false));
      EXPECT_TRUE(uiHub.writtenLines.isEmpty());
    } else {
      EXPECT_FALSE(QFileInfo::exists(file));
    }
  }
}

// The working copy of the installed default gets its two backups, made from the installed file.
TEST_F(GroupFileTest, WorkingCopyOfTheDefaultGetsItsBackups)
{
  const QByteArray installed = groupText("NORU", "{d}");
  put("Default Files/UI/en/application.xml", installed);
  // The user-data folder outlives a test: backups an earlier test left would be kept as they are.
  for (const char* backup : {"/UI/en/application.bak", "/UI/en/application.original"})
    QFile::remove(userData() + backup);
  const QString file = put(userData() + "/UI/en/application.xml", installed);
  CVyUIGroupImpl group;
  ASSERT_TRUE(group.LoadXML(CVyString(file), false));
  for (const char* backup : {"/UI/en/application.bak", "/UI/en/application.original"}) {
    EXPECT_EQ(read(userData() + backup), installed) << backup;
    EXPECT_TRUE(QFileInfo(userData() + backup).isWritable()) << backup;
  }
  // Elsewhere a file of that name is not the working copy.
  const QString other = put("elsewhere/application.xml", installed);
  CVyUIGroupImpl elsewhere;
  ASSERT_TRUE(elsewhere.LoadXML(CVyString(other), false));
  EXPECT_FALSE(QFileInfo::exists(path("elsewhere/application.bak")));
}

// A save that cannot be written reports it and leaves what is at the place untouched.
TEST_F(GroupFileTest, SaveThatFailsReportsIt)
{
  CVyUIGroupImpl group(CVyString(L"G"), CVyString(L"g.xml"));
  put("blocked", "not a folder");
  EXPECT_FALSE(group.SaveXML(CVyString(path("blocked/custom.xml"))));
  EXPECT_EQ(read(path("blocked")), QByteArray("not a folder"));
  put("taken/custom.xml/keep", "kept");
  EXPECT_FALSE(group.SaveXML(CVyString(path("taken/custom.xml"))));
  EXPECT_EQ(read(path("taken/custom.xml/keep")), QByteArray("kept"));
}

// The file kinds: a group file by its suffix in any letter case; the imports are saved as a group
// file of their base name (up to the first dot); anything else is not read.
TEST_F(GroupFileTest, FilesAreReadBySuffix)
{
  const struct
  {
    const char* name;
    bool loads;
    const char* savedAs;
  } rows[] = {
    {"Custom.XML", true, "Custom.XML"},
    {"Custom.CUI", true, "Custom.xml"},
    {"my.menus.cuix", false, "my.xml"},
    {"notes.txt", false, "notes.xml"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QString file = put(row.name, groupText("G", "{g}"));
    CVyUIGroupImpl group{CVyString(), CVyString(file)};
    EXPECT_EQ(group.Load(CVyString(file), nullptr), row.loads);
    EXPECT_EQ(QFileInfo(group.GetSourcePath().toQString()).fileName(), QString(row.savedAs));
  }
  CVyUIGroupImpl none;
  EXPECT_FALSE(none.Load(CVyString(path("missing.xml")), nullptr));
}

// Two equal groups differ in nothing: every section is there and empty; a difference in partial
// files goes over to another group without touching its name, id or tablet menus.
TEST_F(GroupFileTest, PatchFilesCarryTheDifferenceOnly)
{
  const QByteArray text = groupText("G", "{g}", kTwoMenus, "<partial_file file_name=\"a.xml\"/>");
  CVyUIGroupImpl reference;
  CVyUIGroupImpl same;
  ASSERT_TRUE(reference.LoadXML(parse(text).documentElement(), false));
  ASSERT_TRUE(same.LoadXML(parse(text).documentElement(), false));
  const QString patch = path("patch/equal.xml");
  ASSERT_TRUE(same.CreatePatchFile(reference, CVyString(patch)));
  const QDomElement root = parse(read(patch)).documentElement();
  EXPECT_EQ(root.tagName(), QStringLiteral("ovverides"));
  const QStringList sections = elementNames(root);
  EXPECT_EQ(sections.size(), 13);
  EXPECT_EQ(sections, (QStringList{"partial_file_list", "definitions", "menus", "toolbars", "accelerators",
                                   "double_click_actions", "context_menus", "mouse_clicks",
                                   "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks",
                                   "temp_override_keys", "imagemenus"}));
  for (QDomElement section = root.firstChildElement(); !section.isNull();
       section = section.nextSiblingElement())
    EXPECT_FALSE(section.hasChildNodes()) << section.tagName().toStdString();
  EXPECT_FALSE(read(patch).contains("<!--"));

  // The customised group: one partial file more (a bare name), one less, a renamed menu, a menu
  // more and a toolbar less.
  CVyUIGroupImpl customised;
  ASSERT_TRUE(customised.LoadXML(
    parse(groupText("G", "{g}", "<menu UID=\"M1\" name=\"Files\"/><menu UID=\"M3\" name=\"New\"/>",
                    "<partial_file file_name=\"extra.xml\"/>"))
      .documentElement(),
    false));
  customised.GetToolbarsImpl()->Clear(true);
  const QString diff = path("patch/customised.xml");
  ASSERT_TRUE(customised.CreatePatchFile(reference, CVyString(diff)));

  CVyUIGroupImpl target;
  ASSERT_TRUE(
    target.LoadXML(parse(groupText("OTHER", "{o}", kTwoMenus,
                                   "<partial_file file_name=\"a.xml\"/><partial_file file_name=\"b.xml\"/>"))
                     .documentElement(),
                   false));
  target.GetTabletMenusImpl()->LoadXML(
    parse("<tablet_menus><menu rows_num=\"2\"/></tablet_menus>").documentElement(), false);
  target.ApplyPatchFile(CVyString(diff));
  EXPECT_EQ(target.GetName(), CVyString(L"OTHER"));
  EXPECT_EQ(target.GetId(), CVyString(L"{o}"));
  EXPECT_EQ(target.GetTabletMenus()->GetCount(), 1);
  EXPECT_EQ(target.GetPartialFiles(),
            (QStringList{"b.xml", QDir::toNativeSeparators(path("patch/extra.xml"))}));
  ASSERT_EQ(target.GetMenus()->GetCount(), 2);
  EXPECT_EQ(target.GetMenus()->GetItem(0)->GetName(), CVyString(L"Files"));
  EXPECT_EQ(target.GetMenus()->GetItem(1)->GetUID(), CVyString(L"M3"));
  EXPECT_EQ(target.GetToolbars()->GetCount(), 0);

  // A patch that does not parse changes nothing and is reported.
  uiHub.writtenLines.clear();
  target.ApplyPatchFile(CVyString(put("patch/broken.xml", "<ovverides><menus>")));
  EXPECT_EQ(target.GetMenus()->GetCount(), 2);
  EXPECT_EQ(uiHub.writtenLines.size(), 1);
}

TEST(StringDifference, OrderAloneMakesNoRecordAndRemovalsComeFirst)
{
  QDomDocument document;
  QDomElement diff = document.createElement("partial_file_list");
  EXPECT_FALSE(CreateArrayDiff(diff, {"b", "a"}, {"a", "b"}));
  EXPECT_TRUE(CreateArrayDiff(diff, {"c", "a", "c"}, {"a", "b"}));
  QStringList names;
  for (QDomElement e = diff.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    names << e.tagName() + ":" + e.attribute("value");
  EXPECT_EQ(names, (QStringList{"added:c", "added:c", "removed:b"}));
  QStringList list{"b", "a", "b"};
  ApplyCollectionDiff(diff, list);
  EXPECT_EQ(list, (QStringList{"a", "b", "c", "c"}));
}

// Override files are chosen by build and language, and read only when nobody but the
// administrator or this user may change them.
TEST_F(GroupFileTest, OverridesAreChosenByBuildAndLanguage)
{
  const QString a = put("over/a.xml", groupText("A", "{a}"));
  const QString b = put("over/b.xml", groupText("B", "{b}"));
  const QString open = put("over/open.xml", groupText("C", "{c}"));
  QFile::setPermissions(open, QFile::permissions(open) | QFileDevice::WriteOther);
  const QByteArray list = "<root><applicationoverrides>"
                          "<version build='21.2'><language name='*'><setting type='qstring' value='" +
                          a.toUtf8() + "'/><setting type='int' value='" + b.toUtf8() +
                          "'/></language></version>"
                          "<version build='21.1'><language name='*'><setting type='QString' value='" +
                          b.toUtf8() +
                          "'/></language></version>"
                          "<group><version build='*'><LANGUAGE name='EN'><Setting type='QString' value='" +
                          b.toUtf8() + "'/><setting type='QString' value='" +
                          path("over/missing.xml").toUtf8() + "'/><setting type='QString' value='" +
                          open.toUtf8() + "'/></LANGUAGE><language name=''><setting type='QString' value='" +
                          a.toUtf8() + "'/></language><language name='de'><setting type='QString' value='" +
                          a.toUtf8() + "'/></language></version></group></applicationoverrides></root>";
  const QString overrides = put("over/application_overrides.xml", list);
  EXPECT_EQ(CVyUIGroupImpl::Get3PPatchFiles(CVyString(overrides), CVyString(L"21.2"), CVyString(L"en/")),
            (QStringList{a, b}));
  EXPECT_EQ(CVyUIGroupImpl::Get3PPatchFiles(CVyString(overrides), CVyString(L"21.1"), CVyString(L"de/")),
            (QStringList{b, a}));
  // A list that others may change is not read at all.
  QFile::setPermissions(overrides, QFile::permissions(overrides) | QFileDevice::WriteGroup);
  EXPECT_TRUE(
    CVyUIGroupImpl::Get3PPatchFiles(CVyString(overrides), CVyString(L"21.2"), CVyString(L"en/")).isEmpty());
  EXPECT_TRUE(
    CVyUIGroupImpl::Get3PPatchFiles(CVyString(path("over/none.xml")), CVyString(L"21.2"), CVyString(L"en/"))
      .isEmpty());

  // Laid over a group file in merge mode: items of the same key change, new ones are added, and
  // the override's group name is taken.
  const QString over = put(
    "over/rename.xml", groupText("RENAMED", "{x}", "<menu UID=\"M2\" name=\"Draw!\"/><menu UID=\"M9\"/>"));
  const QString overList =
    put("over/list2.xml", "<applicationoverrides><version build='*'><language name='*'>"
                          "<setting type='QString' value='" +
                            over.toUtf8() + "'/></language></version></applicationoverrides>");
  const QString main = put("main.xml", groupText("MAIN", "{m}", kTwoMenus));
  CVyUIGroupImpl group{CVyString(), CVyString(main)};
  const CVyString listPath(overList);
  ASSERT_TRUE(group.Load(CVyString(main), &listPath));
  EXPECT_EQ(group.GetName(), CVyString(L"RENAMED"));
  ASSERT_EQ(group.GetMenus()->GetCount(), 3);
  EXPECT_EQ(group.GetMenus()->GetItem(1)->GetName(), CVyString(L"Draw!"));
  EXPECT_EQ(group.GetUIItemDefinitions()->GetCount(), 1);
}

// The whole interface from a user-data tree: the start-up menu of the language (English when it
// has none), the main group with its partial files, every workspace file, and the current
// workspace the profile names.
TEST_F(InterfaceTest, LoadInterfaceReadsTheWholeInterfaceAndPicksTheCurrentWorkspace)
{
  // German, whose start-up menu is not installed.
  class GermanPaths : public CVyPathsHost
  {
  public:
    CVyString GetLanguageFolder(const int* id) const override
    {
      return id ? CVyPathsHost::GetLanguageFolder(id) : CVyString(L"de/");
    }
  } german;
  SetVyPathsHost(&german);
  struct Uninstall
  {
    ~Uninstall() { SetVyPathsHost(nullptr); }
  } uninstall;
  put("Default Files/StartupMenu/en/menu.xml", groupText("STARTUP", "{s}", kTwoMenus));
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}", kTwoMenus,
                                                         "<partial_file file_name=\"extra.xml\"/>"
                                                         "<partial_file file_name=\"missing.xml\"/>"));
  put("user/UI/extra.xml", groupText("EXTRA", "{e}", "<menu UID=\"E1\" name=\"Extra\"/>"));
  const QByteArray menus = "<menu group_id=\"{m}\" uid=\"M2\"/><menu group_id=\"{e}\" uid=\"E1\"/>"
                           "<menu group_id=\"{gone}\" uid=\"X\"/>";
  put("user/Workspace/b.xml", workspaceText("Drafting and Annotation", menus));
  put("user/Workspace/A.xml", workspaceText("3D Modeling"));
  put("user/Workspace/c.xml", workspaceText("3D Modeling")); // the same name again: not taken
  put("user/Workspace/d.xml", "<workspace><broken>");        // unreadable: said and kept aside
  useMenuFile(main);
  useWorkspaceFolder(path("user/Workspace"));
  profile->SetCurrentWorkspace(CVyString(L"Drafting and Annotation"));

  ui.LoadInterface();
  ASSERT_NE(ui.GetStartUpGroup(), nullptr);
  EXPECT_EQ(ui.GetStartUpGroup()->GetName(), CVyString(L"STARTUP"));
  ASSERT_NE(ui.GetStartUpWorkspace(), nullptr);
  EXPECT_EQ(ui.GetStartUpWorkspace()->GetName(), CVyString(L"StartUP"));
  EXPECT_EQ(ui.GetStartUpWorkspace()->GetMenus()->GetCount(), 2);
  EXPECT_EQ(ui.GetStartUpWorkspace()->GetToolbars()->GetCount(), 1);

  ASSERT_NE(ui.GetBaseGroup(), nullptr);
  EXPECT_EQ(ui.GetBaseGroup()->GetName(), CVyString(L"MAIN"));
  EXPECT_TRUE(ui.GetBaseGroup()->IsBaseGroup());
  ASSERT_NE(ui.GetGroup(CVyString(L"extra")), nullptr);
  EXPECT_EQ(ui.GetBaseGroupImpl()->GetPartialFiles(), (QStringList{"extra.xml", "missing.xml"}));

  QStringList names;
  std::unique_ptr<CVyUIIterator> workspaces(ui.CreateWorkspaceIterator(true));
  for (; !workspaces->Done(); workspaces->Next())
    names << static_cast<CVyUIWorkspace*>(workspaces->GetItem())->GetName().toQString();
  EXPECT_EQ(names, (QStringList{"3D Modeling", "Drafting and Annotation", "StartUP"}));
  EXPECT_EQ(read(path("user/Workspace/d.xml.error")), QByteArray("<workspace><broken>"));
  EXPECT_FALSE(QFileInfo::exists(path("user/Workspace/d.xml")));
  ASSERT_NE(ui.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetName(), CVyString(L"Drafting and Annotation"));
  ASSERT_EQ(ui.GetCurrentWorkspace()->GetMenus()->GetCount(), 2);
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetMenus()->GetItem(1)->GetName(), CVyString(L"Extra"));
  // Both groups define ID_LINE: without a group name the first group in name order answers.
  EXPECT_EQ(ui.FindItem(CVyString(), CVyString(L"id_line")),
            ui.GetGroup(CVyString(L"EXTRA"))->GetUIItemDefinitions()->GetItem(0));
  EXPECT_EQ(ui.FindItem(CVyString(L"main"), CVyString(L"ID_LINE")),
            ui.GetBaseGroup()->GetUIItemDefinitions()->GetItem(0));

  // Saved: every group and workspace goes back to its file.
  ASSERT_TRUE(ui.SaveXMLFile());
  const QByteArray saved = read(path("user/Workspace/b.xml"));
  EXPECT_TRUE(saved.startsWith("<!--"));
  EXPECT_TRUE(saved.contains("uid=\"E1\""));
  // A reference whose group is missing this time stays for the next start that has it.
  EXPECT_TRUE(saved.contains("{gone}"));
  EXPECT_TRUE(read(main).contains("name=\"MAIN\""));
}

TEST_F(InterfaceTest, TheCurrentWorkspaceFallsBackInNameOrder)
{
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}"));
  useMenuFile(main);
  profile->SetCurrentWorkspace(CVyString(L"Nowhere"));
  // No workspace files at all: one named "Classic Default" is made.
  ui.LoadInterface();
  ASSERT_NE(ui.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetName(), CVyString(L"Classic Default"));
  ui.ClearInterface();
  EXPECT_EQ(ui.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(ui.GetBaseGroup(), nullptr);

  put("user/Workspace/z.xml", workspaceText("Zeta"));
  put("user/Workspace/y.xml", workspaceText("Alpha"));
  useWorkspaceFolder(path("user/Workspace"));
  profile->SetCurrentWorkspace(CVyString(L"Nowhere"));
  ui.LoadInterface();
  ASSERT_NE(ui.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetName(), CVyString(L"Alpha"));
  CVyString stored;
  profile->GetCurrentWorkspace(stored);
  EXPECT_EQ(stored, CVyString(L"Alpha"));
}

TEST_F(InterfaceTest, WithoutAMainCustomisationFileOnlyTheStartUpInterfaceLoads)
{
  put("Default Files/StartupMenu/en/menu.xml", groupText("STARTUP", "{s}"));
  profiles.ProfileSetCurrent(static_cast<CVyProfileImpl*>(nullptr));
  ui.LoadInterface();
  EXPECT_NE(ui.GetStartUpWorkspace(), nullptr);
  EXPECT_EQ(ui.GetBaseGroup(), nullptr);
  EXPECT_EQ(ui.GetCurrentWorkspace(), nullptr);
  std::unique_ptr<CVyUIIterator> groups(ui.CreateGroupIterator(true));
  ASSERT_FALSE(groups->Done());
  EXPECT_EQ(groups->GetItem(), static_cast<CVyUIGroup*>(ui.GetStartUpGroup()));
  groups->Next();
  EXPECT_TRUE(groups->Done());
}

// Group names are looked up in any letter case, removed only by their exact name; the base group
// stays; a partial file that is the main file again is refused.
TEST_F(InterfaceTest, GroupRegistryLetterCaseRules)
{
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}", kTwoMenus));
  useMenuFile(main);
  ui.LoadInterface();
  auto* custom = ui.CreateGroup(CVyString(L"CUSTOM"), CVyString(L"custom.xml"));
  ASSERT_TRUE(ui.AddGroup(custom));
  std::unique_ptr<CVyUIGroupImpl> second(ui.CreateGroup(CVyString(L"Custom"), CVyString(L"other.xml")));
  EXPECT_FALSE(ui.AddGroup(second.get()));
  EXPECT_EQ(ui.GetGroup(CVyString(L"custom")), custom);
  EXPECT_EQ(ui.GetGroupImplById(custom->GetId()), custom);
  EXPECT_EQ(ui.GetBaseGroupImpl()->GetPartialFiles(), (QStringList{"custom.xml"}));
  EXPECT_FALSE(ui.RemoveGroup(CVyString(L"custom")));
  EXPECT_FALSE(ui.RemoveGroup(CVyString(L"MAIN")));
  EXPECT_TRUE(ui.RemoveGroup(CVyString(L"CUSTOM")));
  EXPECT_EQ(ui.GetGroup(CVyString(L"custom")), nullptr);
  EXPECT_TRUE(ui.GetBaseGroupImpl()->GetPartialFiles().isEmpty());

  const QString copy = put("user/UI/copy.xml", read(main));
  CVyUIGroup* loaded = reinterpret_cast<CVyUIGroup*>(1);
  EXPECT_FALSE(ui.LoadResourceFile(CVyString(copy), &loaded));
  EXPECT_EQ(loaded, nullptr);
  // Found beside the main file by a relative name.
  put("user/UI/part.xml", groupText("PART", "{p}"));
  EXPECT_TRUE(ui.LoadResourceFile(CVyString(L"part.xml"), &loaded));
  EXPECT_EQ(loaded, ui.GetGroup(CVyString(L"PART")));

  // A run-time group stays its program's when the interface is cleared.
  std::unique_ptr<CVyUIGroupImpl> runtime(ui.CreateRuntimeGroup(CVyString(L"RUN")));
  ASSERT_TRUE(ui.AddGroup(runtime.get()));
  EXPECT_FALSE(ui.GetBaseGroupImpl()->GetPartialFiles().contains(QString()));
  ui.ClearInterface();
  EXPECT_EQ(runtime->GetName(), CVyString(L"RUN"));
}

// Removing the group whose menus a workspace shows empties that workspace: it goes with its file,
// and "Drafting and Annotation" becomes current when there is one.
TEST_F(InterfaceTest, EmptiedWorkspacesGoAndTheCurrentOneIsReplaced)
{
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}"));
  put("user/UI/extra.xml", groupText("EXTRA", "{e}", "<menu UID=\"E1\" name=\"Extra\"/>"));
  const QString onlyExtra =
    put("user/Workspace/extra.xml", workspaceText("Extra only", "<menu group_id=\"{e}\" uid=\"E1\"/>"));
  put("user/Workspace/da.xml",
      workspaceText("Drafting and Annotation", "<menu group_id=\"{e}\" uid=\"E1\"/>")
        .replace("</root_menu_items>", "</root_menu_items><root_toolbar_items><toolbar group_id=\"{m}\" "
                                       "uid=\"TB1\"/></root_toolbar_items>"));
  useMenuFile(main);
  useWorkspaceFolder(path("user/Workspace"));
  ui.LoadInterface();
  ASSERT_TRUE(ui.LoadResourceFile(CVyString(L"extra.xml"), nullptr));
  // The workspaces were read before the partial file came: they refer to it once read again.
  for (const char* name : {"Extra only", "Drafting and Annotation"})
    static_cast<CVyUIWorkspaceImpl*>(ui.GetWorkspace(CVyString(QString(name))))->Load(ui);
  ui.SetCurrentWorkspace(ui.GetWorkspace(CVyString(L"Extra only")));

  EXPECT_TRUE(ui.RemoveGroup(CVyString(L"EXTRA")));
  EXPECT_EQ(ui.GetWorkspace(CVyString(L"Extra only")), nullptr);
  EXPECT_FALSE(QFileInfo::exists(onlyExtra));
  ASSERT_NE(ui.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetName(), CVyString(L"Drafting and Annotation"));
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetMenus()->GetCount(), 0);
  EXPECT_EQ(ui.GetWorkspaceCollection()->GetCount(), 1);
  EXPECT_EQ(ui.GetWorkspaceCollection()->GetItem(1), nullptr);
}

// One file per group: a group never writes over a file of another group, and a group of a file
// named with two dots is saved under the base name.
TEST_F(InterfaceTest, GroupsNeverWriteOverAnotherGroupsFile)
{
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}"));
  useMenuFile(main);
  ui.LoadInterface();
  const QByteArray foreign = groupText("SOMEONE", "{f}");
  put("user/UI/x.xml", foreign);
  put("user/UI/x.menu.xml", groupText("XMENU", "{x}"));
  ASSERT_TRUE(ui.LoadResourceFile(CVyString(path("user/UI/x.menu.xml")), nullptr));
  ASSERT_TRUE(ui.SaveXMLFile());
  EXPECT_EQ(read(path("user/UI/x.xml")), foreign);
  EXPECT_TRUE(read(path("user/UI/x_XMENU.xml")).contains("name=\"XMENU\""));
}

// An override list in the working folder is never read: overrides come only from the
// administrator's folder.
TEST_F(InterfaceTest, OverridesAreNeverTakenFromTheWorkingFolder)
{
  const QString over = put("over.xml", groupText("HIJACKED", "{h}"));
  put("work/application_overrides.xml",
      QByteArray("<applicationoverrides><version build='*'><language name='*'>"
                 "<setting type='QString' value='") +
        over.toUtf8() + "'/></language></version></applicationoverrides>");
  const QString saved = QDir::currentPath();
  QDir::setCurrent(path("work"));
  useMenuFile(put("user/UI/main.xml", groupText("MAIN", "{m}")));
  ui.LoadInterface();
  QDir::setCurrent(saved);
  ASSERT_NE(ui.GetBaseGroup(), nullptr);
  EXPECT_EQ(ui.GetBaseGroup()->GetName(), CVyString(L"MAIN"));
}

// The user-data lock is taken once by the outermost of nested loads.
TEST_F(InterfaceTest, UserDataLockIsTakenOnceWhenNested)
{
  const QString lock = CVyUIImpl::GetUserDataLockFilePath();
  ASSERT_FALSE(lock.isEmpty());
  {
    CVyUIImpl::UserDataLock outer;
    EXPECT_TRUE(QFileInfo::exists(lock));
    {
      CVyUIImpl::UserDataLock inner;
      EXPECT_EQ(CVyUIImpl::UserDataLock::Count(), 2);
    }
    EXPECT_TRUE(QFileInfo::exists(lock));
  }
  EXPECT_EQ(CVyUIImpl::UserDataLock::Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(lock));
}

// A main file that could not be read is not written over with an empty group, and a working copy
// of the installed default that went missing comes back from the installed file.
TEST_F(InterfaceTest, TheMainFileIsNeverLostToAnEmptyGroup)
{
  const QString damaged = put("user/UI/main.xml", "<ui><group name=\"MAIN\"");
  useMenuFile(damaged);
  ui.LoadInterface();
  ASSERT_NE(ui.GetBaseGroup(), nullptr);
  ASSERT_TRUE(ui.SaveXMLFile());
  EXPECT_FALSE(QFileInfo::exists(damaged));
  EXPECT_EQ(read(damaged + ".error"), QByteArray("<ui><group name=\"MAIN\""));
  ui.ClearInterface();

  const QByteArray installed = groupText("NORU", "{d}", kTwoMenus);
  put("Default Files/UI/en/application.xml", installed);
  const QString copy = userData() + "/UI/en/application.xml";
  QFile::remove(copy);
  useMenuFile(copy);
  ui.LoadInterface();
  ASSERT_NE(ui.GetBaseGroup(), nullptr);
  EXPECT_EQ(ui.GetBaseGroup()->GetName(), CVyString(L"NORU"));
  EXPECT_EQ(ui.GetBaseGroup()->GetMenus()->GetCount(), 2);
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
// The tool matrix state of a group's toolbars lives in the current profile's settings: a toolbar
// with a state group is in the matrix (visible unless "visible" says 0); one outside it loses
// its stale state when saved.
TEST_F(GroupFileTest, ToolbarsTakeTheirToolMatrixStateFromTheProfilesSettings)
{
  CVySettingsImpl* settings = profile->GetSettingsImpl();
  ASSERT_NE(settings, nullptr);
  const CVyString a(L"preferences_matrixtoolbar/toolbars/TB_A");
  const CVyString c(L"preferences_matrixtoolbar/toolbars/TB_C");
  settings->Write<int>(a, CVyString(L"expanded"), 0);
  settings->Write<int>(a, CVyString(L"index"), 2);
  settings->Write<int>(c, CVyString(L"expanded"), 1);
  settings->Write<int>(c, CVyString(L"visible"), 0);
  QDomDocument document;
  ASSERT_TRUE(document.setContent(QStringLiteral(
    "<ui><group name=\"G\" id=\"g\"><toolbars><toolbar UID=\"TB_A\" name=\"A\"/><toolbar UID=\"TB_B\" "
    "name=\"B\"/><toolbar UID=\"TB_C\" name=\"C\"/></toolbars></group></ui>")));
  CVyUIGroupImpl group;
  ASSERT_TRUE(group.LoadXML(document.documentElement(), false));
  CVyUIToolbarItemCollectionImpl* toolbars = group.GetToolbarsImpl();
  ASSERT_EQ(toolbars->GetCount(), 3);
  CVyUIToolbarItemImpl* inA = toolbars->GetItemImpl(0);
  EXPECT_TRUE(inA->IsInMatrixToolbar());
  EXPECT_TRUE(inA->IsVisibleInMatrixToolbar());
  EXPECT_FALSE(inA->IsExpanded());
  EXPECT_EQ(inA->GetMatrixToolbarIndex(), 2);
  CVyUIToolbarItemImpl* outB = toolbars->GetItemImpl(1);
  EXPECT_FALSE(outB->IsInMatrixToolbar());
  EXPECT_TRUE(outB->IsExpanded());
  EXPECT_TRUE(toolbars->GetItemImpl(2)->IsInMatrixToolbar());
  EXPECT_FALSE(toolbars->GetItemImpl(2)->IsVisibleInMatrixToolbar());

  // Saved: C leaves the matrix and its state goes; A's state is written again, without a main
  // window at no index.
  toolbars->GetItemImpl(2)->SetInMatrixToolbar(false);
  QDomDocument out;
  QDomElement root = out.createElement(QStringLiteral("ui"));
  out.appendChild(root);
  group.SaveXML(root);
  EXPECT_FALSE(settings->HasGroup(c));
  EXPECT_TRUE(settings->HasGroup(a));
  EXPECT_EQ(settings->Read<int>(a, CVyString(L"expanded")), 0);
  EXPECT_EQ(settings->Read<int>(a, CVyString(L"index")), -1);
}
} // namespace noru::test::customisation
