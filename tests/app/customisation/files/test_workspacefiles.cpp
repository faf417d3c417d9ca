// Workspace files: the file in both directions with its palette records, the patch that turns
// one workspace into another with its list differences, and the override files an installation
// lays over a workspace at start-up.
#include <vector>

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

#include "customisation/cvyuiworkspaceimpl.h"
#include "support/customisation/uifilestestsupport.h"

namespace noru::test::customisation
{
namespace
{
using Reference = CVyUIWorkspaceImpl::Reference;
using References = std::vector<Reference>;

// Every reference made here shares the group {g}, so two of them differ by UID alone.
Reference ref(const char* uid) { return {QStringLiteral("{g}"), QString::fromLatin1(uid)}; }

// Joins the UIDs in list order and keeps duplicates, so one string comparison checks content,
// order and count. The group part of each pair is left out and goes unchecked.
QString uids(const References& references)
{
  QStringList names;
  for (const Reference& reference : references)
    names << reference.second;
  return names.join(QLatin1Char(','));
}

// "tag uid index" per child, in document order.
QString entries(const QDomElement& element)
{
  // Difference records name their pair by item_id, where workspace files use uid. An added record
  // carries index and a moved one new_index, so both print a number, as in "added S 2" and "moved
  // R 0"; a removed record has neither and prints as "removed Q".
  QStringList lines;
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    QString line = child.tagName() + QLatin1Char(' ') + child.attribute(QStringLiteral("item_id"));
    for (const char* index : {"index", "new_index"})
      if (child.hasAttribute(QLatin1String(index)))
        line += QLatin1Char(' ') + child.attribute(QLatin1String(index));
    lines << line;
  }
  return lines.join(QLatin1Char(';'));
}

// The document is static so that it outlives the call and the returned element keeps its owner.
// Each call replaces the content, so use an element before asking for the next one. The parse
// result is not checked here; the text must be well formed.
QDomElement element(const QByteArray& text)
{
  static QDomDocument document;
  document.setContent(text);
  return document.documentElement();
}

// The first record sets each attribute the tests read, with a capital in its object name to show
// the lower-casing. The second has nothing but an object name, so it shows what a missing
// attribute becomes. Several tests count on this order: Properties at 0, layers at 1.
const QByteArray kWindows = "<dockable_windows>"
                            "<window object_name=\"Properties\" name=\"Props\" orientation=\"3\" dockable=\"1\""
                            " visible=\"1\" top=\"0\"/>"
                            "<window object_name=\"layers\"/>"
                            "</dockable_windows>";

class WorkspaceFileTest : public UIFilesTest
{};
} // namespace

// Runs the same content through load, save and load again, once inside a second workspace element
// and once bare. Both forms must give the same object, and saving must produce the doubled form in
// either case.
TEST_F(WorkspaceFileTest, FileRoundTripsWithOrWithoutTheDoubledRoot)
{
  // The menu P is listed twice on purpose: a plain load keeps duplicates, whereas a merging load
  // adds only pairs not yet present.
  const QByteArray content = "<workspace><name workspace_name=\"Mine\"/><description description=\"d\"/>"
                             "<status_bar_visible status_bar_visible=\"0\"/>"
                             "<root_menu_items><menu group_id=\"{g}\" uid=\"P\"/><menu group_id=\"{g}\" uid=\"P\"/>"
                             "</root_menu_items><root_toolbar_items><toolbar group_id=\"{g}\" uid=\"T\"/>"
                             "</root_toolbar_items>" +
                             kWindows + "</workspace>";
  for (const QByteArray& text : {QByteArray("<workspace>") + content + "</workspace>", content}) {
    const QString file = put("ws/mine.xml", text);
    // The name is left empty, so the "Mine" expected below can only have come from the file.
    CVyUIWorkspaceImpl workspace{CVyString(), CVyString(file)};
    ASSERT_TRUE(workspace.LoadXML(file, false));
    EXPECT_EQ(workspace.GetName(), CVyString(L"Mine"));
    EXPECT_EQ(workspace.GetDescription(), CVyString(L"d"));
    EXPECT_FALSE(workspace.GetStatusBarVisible());
    EXPECT_EQ(uids(workspace.GetMenuReferences()), QStringLiteral("P,P"));
    EXPECT_EQ(uids(workspace.GetToolbarReferences()), QStringLiteral("T"));
    CVyUIDockableWindowCollectionImpl* windows = workspace.GetDockableWindowsImpl();
    ASSERT_EQ(windows->GetCount(), 2);
    // Two windows sit at 0 and 1, so 2 is the first index past the end and must give null.
    EXPECT_EQ(windows->GetItem(2), nullptr);
    // Unbound: the file's name holds, the object name is kept in lower case; missing flags are
    // off.
    const CVyUIDockableWindowImpl* properties = windows->GetByObjectName(CVyString(L"PROPERTIES"));
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    // The lookup was made in capitals and must still find the record.
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetObjectName(), CVyString(L"properties"));
    EXPECT_EQ(properties->GetName(), CVyString(L"Props"));
    EXPECT_EQ(properties->GetOrientation(), 3);
    EXPECT_TRUE(properties->GetShow());
    EXPECT_FALSE(properties->GetOnTop());
    const CVyUIDockableWindowImpl* layers = windows->GetItem(1);
    EXPECT_FALSE(layers->GetShow() || layers->GetOnTop() || layers->GetAllowDocking());
    // A window without an orientation attribute gets kNoArea, so a missing value can be told from
    // one that was written.
    EXPECT_EQ(layers->GetOrientation(), CVyUIDockableWindowImpl::kNoArea);

    // Written with both levels and read back alike.
    const QString copy = path("ws/copy.xml");
    ASSERT_TRUE(workspace.SaveXML(copy));
    QDomDocument saved;
    ASSERT_TRUE(saved.setContent(read(copy)));
    // The root must hold another workspace element even on the second pass, where the source had
    // just one level.
    const QDomElement inner = saved.documentElement().firstChildElement(QStringLiteral("workspace"));
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(inner.firstChildElement(QStringLiteral("status_bar_visible")).attribute(QStringLiteral("status_bar_visible")),
              QStringLiteral("0"));
    const QDomElement window = inner.firstChildElement(QStringLiteral("dockable_windows")).firstChildElement();
    // The lower-case form goes into the saved file too, so the capital of "Properties" does not
    // survive a save.
    EXPECT_EQ(window.attribute(QStringLiteral("object_name")), QStringLiteral("properties"));
    EXPECT_EQ(window.attribute(QStringLiteral("dockable")), QStringLiteral("1"));
    // Starts with neither name nor file, so whatever it holds after the load was read from the
    // copy.
    CVyUIWorkspaceImpl again{CVyString(), CVyString()};
    ASSERT_TRUE(again.LoadXML(copy, false));
    EXPECT_EQ(again.GetName(), CVyString(L"Mine"));
    EXPECT_FALSE(again.GetStatusBarVisible());
    EXPECT_EQ(uids(again.GetMenuReferences()), QStringLiteral("P,P"));
    EXPECT_EQ(again.GetDockableWindowsImpl()->GetCount(), 2);
  }

  // The status bar: missing element or attribute shows it, "0" or a non-number hides it.
  const struct
  {
    const char* element;
    bool visible;
  } rows[] = {{"", true}, {"<status_bar_visible/>", true}, {"<status_bar_visible status_bar_visible=\"0\"/>", false},
              {"<status_bar_visible status_bar_visible=\"x\"/>", false},
              {"<status_bar_visible status_bar_visible=\"7\"/>", true}};
  for (const auto& row : rows) {
    // A new workspace for each row, so a status bar hidden by one row cannot carry over to the
    // next.
    CVyUIWorkspaceImpl workspace{CVyString(), CVyString()};
    workspace.LoadXML(element(QByteArray("<workspace>") + row.element + "</workspace>"), false);
    EXPECT_EQ(workspace.GetStatusBarVisible(), row.visible) << row.element;
  }
  // A file that does not parse changes nothing.
  CVyUIWorkspaceImpl broken{CVyString(L"Kept"), CVyString()};
  // The false asks for a replacing load, which would drop the name "Kept" if the broken text got
  // as far as being applied.
  EXPECT_FALSE(broken.LoadXML(put("ws/broken.xml", "<workspace><name"), false));
  EXPECT_EQ(broken.GetName(), CVyString(L"Kept"));
}

// The second argument of LoadXML is the difference under test: false makes the file the whole
// content, true lays it over what is already there.
TEST_F(WorkspaceFileTest, MergingUpdatesRecordsOfTheSameNameAndAddsOnlyNewReferences)
{
  CVyUIWorkspaceImpl workspace{CVyString(), CVyString()};
  workspace.LoadXML(element("<workspace><root_menu_items><menu group_id=\"{g}\" uid=\"P\"/></root_menu_items>" +
                            kWindows + "</workspace>"),
                    false);
  // {G}/p equals the {g}/P already listed, since pairs are compared without regard to case, so
  // only Q is added. The window "PROPS" likewise matches the record named "Props", although the
  // object names differ; "Tools" matches nothing and is appended.
  workspace.LoadXML(element("<workspace><root_menu_items><menu group_id=\"{G}\" uid=\"p\"/>"
                            "<menu group_id=\"{g}\" uid=\"Q\"/></root_menu_items><dockable_windows>"
                            "<window object_name=\"props2\" name=\"PROPS\" visible=\"0\" top=\"1\"/>"
                            "<window object_name=\"tools\" name=\"Tools\" visible=\"1\"/>"
                            "</dockable_windows></workspace>"),
                    true);
  // An override file without a name leaves the workspace nameless.
  EXPECT_TRUE(workspace.GetName().isEmpty());
  // The spelling already in the list stays: P, not the p of the merged file.
  EXPECT_EQ(uids(workspace.GetMenuReferences()), QStringLiteral("P,Q"));
  CVyUIDockableWindowCollectionImpl* windows = workspace.GetDockableWindowsImpl();
  // Two windows from the base plus Tools; props2 has updated a record instead of adding a fourth.
  ASSERT_EQ(windows->GetCount(), 3);
  // The matched record keeps its place at 0 but takes the object name and the flags of the merged
  // file.
  EXPECT_EQ(windows->GetItem(0)->GetObjectName(), CVyString(L"props2"));
  EXPECT_FALSE(windows->GetItem(0)->GetShow());
  EXPECT_TRUE(windows->GetItem(0)->GetOnTop());
  EXPECT_EQ(windows->GetItem(2)->GetName(), CVyString(L"Tools"));
}

// The list differences, written and applied: each row's base and changed lists, the records
// written, and what applying them to the base gives.
TEST(WorkspaceListDifference, RecordsTurnTheBaseIntoTheChangedList)
{
  // An index is the pair's place in the finished list. Added and moved records come first, in the
  // order of the changed list, then the removed ones in the order of the base. From P,Q to P,X,Q,
  // P stays at 0 and gets no record, X is added at 1, and Q gets a move because its place went
  // from 1 to 2.
  const struct
  {
    References base;
    References changed;
    const char* records;
  } rows[] = {
    {{ref("P"), ref("Q"), ref("R")}, {ref("R"), ref("P"), ref("S")}, "moved R 0;moved P 1;added S 2;removed Q"},
    {{ref("P"), ref("Q")}, {ref("P"), ref("Q")}, ""},
    {{ref("P"), ref("Q")}, {ref("P"), ref("X"), ref("Q")}, "added X 1;moved Q 2"},
    {{}, {ref("A")}, "added A 0"},
    {{ref("A"), ref("B")}, {}, "removed A;removed B"},
  };
  for (const auto& row : rows) {
    QDomDocument document;
    QDomElement menus = document.createElement(QStringLiteral("menus"));
    document.appendChild(menus);
    // The changed list is passed before the base; swapping them would write the reverse patch. The
    // return value says whether a record was written, so it is false for the row with equal lists.
    EXPECT_EQ(CVyUIWorkspaceImpl::CreateCollectionDiff(menus, row.changed, row.base), *row.records != 0);
    EXPECT_EQ(entries(menus), QString::fromLatin1(row.records));
    // Applying edits the list in place, so it works on a copy and leaves the row as it was.
    References applied = row.base;
    CVyUIWorkspaceImpl::ApplyCollectionDiff(menus, applied);
    EXPECT_EQ(uids(applied), uids(row.changed)) << row.records;
  }

  // Hand-written records: a place past the end appends, a later entry for the same place wins,
  // a move of a pair just removed is ignored, a negative place counts as the first.
  const struct
  {
    // With P,Q,R as the start, index 9 lies past the end and X becomes the fourth entry. When X
    // and Y both claim place 1, X is missing from the result altogether; it is not pushed along.
    // Removing Z, which is not in the list, has no effect.
    const char* records;
    const char* result;
  } patches[] = {
    {"<menus><added group_id=\"{g}\" item_id=\"X\" index=\"9\"/></menus>", "P,Q,R,X"},
    {"<menus><added group_id=\"{g}\" item_id=\"X\" index=\"1\"/><added group_id=\"{g}\" item_id=\"Y\" index=\"1\"/>"
     "</menus>",
     "P,Y,Q,R"},
    {"<menus><removed group_id=\"{g}\" item_id=\"Q\"/><moved group_id=\"{g}\" item_id=\"Q\" new_index=\"0\"/>"
     "</menus>",
     "P,R"},
    {"<menus><moved group_id=\"{g}\" item_id=\"R\" new_index=\"-4\"/></menus>", "R,P,Q"},
    {"<menus><removed group_id=\"{g}\" item_id=\"Z\"/></menus>", "P,Q,R"},
  };
  for (const auto& patch : patches) {
    // Built anew for each patch, because the call changes it.
    References list{ref("P"), ref("Q"), ref("R")};
    CVyUIWorkspaceImpl::ApplyCollectionDiff(element(patch.records), list);
    EXPECT_EQ(uids(list), QString::fromLatin1(patch.result)) << patch.records;
  }
}

TEST_F(WorkspaceFileTest, PatchFileCarriesOnlyTheDifferencesAndAppliesThem)
{
  const QString baseFile = put("ws/base.xml", "<workspace><workspace><name workspace_name=\"W\"/>"
                                              "<root_menu_items><menu group_id=\"{g}\" uid=\"P\"/>"
                                              "<menu group_id=\"{g}\" uid=\"Q\"/><menu group_id=\"{g}\" uid=\"R\"/>"
                                              "</root_menu_items>" +
                                                kWindows + "</workspace></workspace>");
  CVyUIWorkspaceImpl base{CVyString(), CVyString()};
  ASSERT_TRUE(base.LoadXML(baseFile, false));
  // Loaded from the same file as the base, so there is nothing to record. The patch file is still
  // written and the call still succeeds, but its root has neither children nor attributes.
  CVyUIWorkspaceImpl same{CVyString(), CVyString()};
  ASSERT_TRUE(same.LoadXML(baseFile, false));
  ASSERT_TRUE(same.CreatePatchFile(base, path("ws/none.patch")));
  QDomDocument empty;
  ASSERT_TRUE(empty.setContent(read(path("ws/none.patch"))));
  EXPECT_EQ(empty.documentElement().tagName(), QStringLiteral("ovverides"));
  EXPECT_FALSE(empty.documentElement().hasChildNodes());
  EXPECT_TRUE(empty.documentElement().attributes().isEmpty());

  CVyUIWorkspaceImpl user{CVyString(), CVyString()};
  ASSERT_TRUE(user.LoadXML(baseFile, false));
  // One change of each kind: name, status bar, menu list, and a window altered, removed and added.
  // The menu lists are those of the first row in the list difference test, so R,P,S must come out
  // again.
  user.SetName(CVyString(L"Mine"));
  user.SetStatusBarVisible(false);
  user.MenuReferences() = {ref("R"), ref("P"), ref("S")};
  user.GetDockableWindowsImpl()->GetItem(0)->SetShow(false);
  // Item 1 is still layers here, as in the file.
  user.GetDockableWindowsImpl()->Remove(user.GetDockableWindowsImpl()->GetItem(1));
  user.GetDockableWindowsImpl()->Add(new CVyUIDockableWindowImpl(CVyString(L"Tools")));
  const QString patch = path("ws/user.patch");
  // Called on the changed workspace with the base as argument; the patch leads from the argument
  // to the object.
  ASSERT_TRUE(user.CreatePatchFile(base, patch));

  CVyUIWorkspaceImpl upgraded{CVyString(), CVyString()};
  // Begins from the plain base file, so each difference found below must have come through the
  // patch.
  ASSERT_TRUE(upgraded.LoadXML(baseFile, false));
  upgraded.ApplyPatchFile(patch);
  EXPECT_EQ(upgraded.GetName(), CVyString(L"Mine"));
  EXPECT_FALSE(upgraded.GetStatusBarVisible());
  EXPECT_EQ(uids(upgraded.GetMenuReferences()), QStringLiteral("R,P,S"));
  CVyUIDockableWindowCollectionImpl* windows = upgraded.GetDockableWindowsImpl();
  // Properties and Tools: layers has been removed and the new window appended after the one that
  // remained.
  ASSERT_EQ(windows->GetCount(), 2);
  EXPECT_FALSE(windows->GetItem(0)->GetShow());
  // The window was created as "Tools"; its object name is in lower case, as with names read from a
  // file.
  EXPECT_EQ(windows->GetItem(1)->GetObjectName(), CVyString(L"tools"));
  EXPECT_EQ(windows->GetByObjectName(CVyString(L"layers")), nullptr);

  // A patch that does not parse changes nothing; a missing one is ignored.
  upgraded.ApplyPatchFile(put("ws/bad.patch", "<ovverides name=\"x\""));
  upgraded.ApplyPatchFile(path("ws/missing.patch"));
  EXPECT_EQ(upgraded.GetName(), CVyString(L"Mine"));
}

// The installers' override list: chosen by build and workspace name, its type in any case; the
// list and the files it names are taken only when nobody else may change them, and only by an
// absolute path.
TEST_F(WorkspaceFileTest, OverrideFilesAreChosenByBuildAndNameFromTrustedFilesOnly)
{
  const QString a = put("over/a.xml", "<workspace><name workspace_name=\"W\"/>"
                                      "<root_menu_items><menu group_id=\"{g}\" uid=\"X\"/></root_menu_items>"
                                      "</workspace>");
  const QString b = put("over/b.xml", "<workspace/>");
  const QString open = put("over/open.xml", "<workspace/>");
  // Write permission for others is enough to have this file left out, though its path is absolute
  // and its type is right.
  QFile::setPermissions(open, QFile::permissions(open) | QFileDevice::WriteOther);
  auto setting = [](const QString& value, const char* type = "QString") {
    return "<setting type=\"" + QByteArray(type) + "\" name=\"n\" value=\"" + value.toUtf8() + "\"/>";
  };
  // For workspace W, the star build applies to 21.2 and "w" matches whatever the case. Of its six
  // settings two remain: a, and b with its type in lower case. The others drop out in turn because
  // the file is writable by others, does not exist, is given by a relative path, or has the type
  // int.
  const QString list = put(
    "over/workspace_overrides.xml",
    "<root><workspaceoverrides><version build=\"*\"><workspace name=\"w\">" + setting(a) + setting(b, "qstring") +
      setting(open) + setting(path("over/none.xml")) + setting(QStringLiteral("over/b.xml")) + setting(a, "int") +
      "</workspace><workspace name=\"\">" + setting(b) + "</workspace></version>"
      "<version build=\"99.9\"><workspace name=\"*\">" + setting(b) + "</workspace></version>"
      "</workspaceoverrides></root>");
  EXPECT_EQ(CVyUIWorkspaceImpl::Get3PPatchFiles(list, QStringLiteral("21.2"), QStringLiteral("W")),
            (QStringList{a, b}));
  // Build 99.9 has its own version entry, whose star takes any workspace name, so "Other" gets b.
  // The entry for "w" does not match and a stays out.
  EXPECT_EQ(CVyUIWorkspaceImpl::Get3PPatchFiles(list, QStringLiteral("99.9"), QStringLiteral("Other")),
            (QStringList{b}));
  EXPECT_TRUE(CVyUIWorkspaceImpl::Get3PPatchFiles(path("over/missing.xml"), QStringLiteral("21.2"),
                                                  QStringLiteral("W"))
                .isEmpty());
  // Group write permission on the list itself discards the whole list, including the entries that
  // qualified a moment ago.
  QFile::setPermissions(list, QFile::permissions(list) | QFileDevice::WriteGroup);
  EXPECT_TRUE(CVyUIWorkspaceImpl::Get3PPatchFiles(list, QStringLiteral("21.2"), QStringLiteral("W")).isEmpty());
  // Takes the permission away again, since the load below needs the list to be accepted.
  QFile::setPermissions(list, QFile::permissions(list) & ~QFileDevice::WriteGroup);

  // Load merges the listed files after the workspace's own.
  const QString own = put("ws/w.xml", "<workspace><workspace><name workspace_name=\"W\"/><root_menu_items>"
                                      "<menu group_id=\"{g}\" uid=\"P\"/></root_menu_items></workspace></workspace>");
  CVyUIWorkspaceImpl workspace{CVyString(), CVyString(own)};
  // P comes from the workspace's own file and X from a.xml. Because a.xml is merged before b.xml,
  // its name W is in turn replaced by the missing name of b.xml.
  ASSERT_TRUE(workspace.Load(ui, &list));
  EXPECT_EQ(uids(workspace.GetMenuReferences()), QStringLiteral("P,X"));
  // Merged b.xml has no name: the workspace takes none.
  EXPECT_TRUE(workspace.GetName().isEmpty());
}

// The workspace part of an imported customisation file: menus and toolbars found by group name
// in any case and UID; what is not found is left out; the next save writes the references.
TEST_F(WorkspaceFileTest, ImportedWorkspaceTakesTheMenusAndToolbarsItNames)
{
  const QString main = put("user/UI/main.xml", groupText("MAIN", "{m}", "<menu UID=\"M1\" name=\"File\"/>"
                                                                      "<menu UID=\"M2\" name=\"Draw\"/>"));
  // The menu file has to be set and the interface loaded before LoadCUI, which resolves its
  // entries against what the interface holds.
  useMenuFile(main);
  ui.LoadInterface();
  CVyUIWorkspaceImpl workspace{CVyString(L"Imported"), CVyString(path("ws/imported.xml"))};
  ASSERT_TRUE(workspace.LoadCUI(element("<Workspace><WSPopRoot><WSPop MenuGroup=\"main\" pUID=\"M2\"/>"
                                        "<WSPop MenuGroup=\"NOBODY\" pUID=\"M1\"/><WSPop MenuGroup=\"MAIN\" pUID=\"m1\"/>"
                                        "</WSPopRoot><WSToolbarRoot><WSToolbar MenuGroup=\"Main\" pUID=\"TB1\"/>"
                                        "</WSToolbarRoot></Workspace>"),
                                ui));
  // Of the three menu entries only main/M2 is found. No group is called NOBODY, and m1 does not
  // find M1: the group name ignores case but the UID does not, unlike the comparison of pairs in a
  // merging load.
  ASSERT_EQ(workspace.GetMenus()->GetCount(), 1);
  EXPECT_EQ(workspace.GetMenus()->GetItem(0)->GetName(), CVyString(L"Draw"));
  EXPECT_EQ(workspace.GetToolbars()->GetCount(), 1);
  // The import fills the menu collection and leaves the references empty. Save derives them from
  // the collections, which is why they are checked again after it.
  EXPECT_TRUE(workspace.GetMenuReferences().empty());
  ASSERT_TRUE(workspace.Save(ui));
  EXPECT_EQ(uids(workspace.GetMenuReferences()), QStringLiteral("M2"));
  EXPECT_EQ(uids(workspace.GetToolbarReferences()), QStringLiteral("TB1"));
}

TEST_F(WorkspaceFileTest, SaveWritesTheWarningAndReportsAFailedWrite)
{
  const QString file = put("ws/keep.xml", "<workspace><workspace><name workspace_name=\"Keep\"/></workspace></workspace>");
  CVyUIWorkspaceImpl workspace{CVyString(), CVyString(file)};
  ASSERT_TRUE(workspace.Load(ui));
  ASSERT_TRUE(workspace.Save(ui));
  // The loaded file had no comment at its head, so this one was put there by the save, ahead of
  // the root element.
  EXPECT_TRUE(read(file).startsWith("<!--"));
  // A place that cannot take the file: the save says so and what is there stays.
  put("ws/taken.xml/keep", "kept");
  CVyUIWorkspaceImpl blocked{CVyString(L"B"), CVyString(path("ws/taken.xml"))};
  EXPECT_FALSE(blocked.Save(ui));
  EXPECT_EQ(read(path("ws/taken.xml/keep")), QByteArray("kept"));
}
} // namespace noru::test::customisation
