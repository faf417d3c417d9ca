// Customisation files of other formats read into a group: CUI documents, CUIX packages and the
// legacy menu, palette and image-menu files, each saved as a group file beside its source.
#include <QBuffer>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>

#include <private/qzipwriter_p.h>

#include <gtest/gtest.h>

#include "customisation/cvymenufileparsers.h"
#include "customisation/cvyuigroupimpl.h"
#include "support/paths.h"
#include "support/customisation/uifilestestsupport.h"

#include <random>

namespace noru::test::customisation
{
namespace
{
// A missing item reads as "(none)", so a comparison fails with a readable text instead of
// dereferencing null.
QString name(const CVyUIMenuItemImpl* item) { return item ? item->GetName().toQString() : QStringLiteral("(none)"); }

// Names of a menu tree, children in brackets.
QString tree(const CVyUIMenuItemCollectionImpl& items)
{
  // A menu Draw with an item, a separator and a submenu comes out as "Draw[Line,-,Arcs[Arc]]".
  // Order and nesting are both in the text, so one comparison checks the whole tree.
  QStringList out;
  for (const CVyUIMenuItemImpl* item : items.Items()) {
    QString text = item->IsSeparator() ? QStringLiteral("-") : item->GetName().toQString();
    if (item->GetChildrenImpl()->GetCount() > 0)
      text += QLatin1Char('[') + tree(*item->GetChildrenImpl()) + QLatin1Char(']');
    out << text;
  }
  return out.join(QLatin1Char(','));
}

// Null when the item is of another class. Callers check the count first and then dereference the
// result.
CVyUIAcceleratorImpl* shortcut(CVyUIAcceleratorsCollectionImpl* shortcuts, int index)
{
  return dynamic_cast<CVyUIAcceleratorImpl*>(shortcuts->GetItem(index));
}

// A missing definition and one with an empty command both read as an empty string, so tests that
// care about the difference check the pointer first.
QString command(CVyUIItemDefinition* definition) { return definition ? definition->GetCommand().toQString() : QString(); }

// PM_Draw refers to PM_Arcs before that menu is defined, so the reference can be resolved only
// once the later menu is known. The second MenuRoot, the hidden toolbar and the two button groups
// each have a check in the first test below.
const QByteArray kCui =
  "<CustSection><MenuGroup Name=\"CUSTOM\"><MacroGroup>"
  "<MenuMacro UID=\"ID_Line\"><Macro><Name>Line</Name><Command>^C^C_LINE</Command></Macro></MenuMacro>"
  "<MenuMacro UID=\"ID_Arc\"><Macro><Name>Arc</Name><Command>^C^C_ARC</Command></Macro></MenuMacro>"
  "</MacroGroup><MenuRoot><PopMenuRoot>"
  "<PopMenu UID=\"PM_Draw\"><Alias>POP3</Alias><Name>Draw</Name>"
  "<PopMenuItem UID=\"PI_Line\"><NameRef>Line</NameRef><MacroRef MenuMacroID=\"ID_Line\"/></PopMenuItem>"
  "<PopMenuRef UID=\"R1\" pUID=\"PM_Arcs\"/></PopMenu>"
  "<PopMenu UID=\"PM_Arcs\"><Name>Arcs</Name>"
  "<PopMenuItem UID=\"PI_Arc\"><NameRef>Arc</NameRef><MacroRef MenuMacroID=\"ID_Arc\"/></PopMenuItem></PopMenu>"
  "<PopMenu UID=\"PM_Grips\"><Alias>POP0</Alias><Name>Grips</Name></PopMenu>"
  "</PopMenuRoot><ToolbarRoot><Toolbar UID=\"TB_Draw\" ToolbarVisible=\"HIDE\"><Alias>TB_DRAW</Alias><Name>Draw</Name>"
  "<ToolbarButton UID=\"B1\"><Name>Line</Name><MenuItem><MacroRef MenuMacroID=\"ID_Line\"/></MenuItem></ToolbarButton>"
  "</Toolbar></ToolbarRoot>"
  "<MouseButtonRoot><ButtonGroup><ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_Line\"/></MenuItem></ButtonItem>"
  "</ButtonGroup><ButtonGroup><ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_Arc\"/></MenuItem></ButtonItem>"
  "</ButtonGroup></MouseButtonRoot>"
  "</MenuRoot><MenuRoot><PopMenuRoot><PopMenu UID=\"PM_More\"><Alias>POP4</Alias><Name>More</Name></PopMenu>"
  "</PopMenuRoot></MenuRoot></MenuGroup></CustSection>";

// Adds to the base fixture what the import tests share: packages built in memory, a listing of the
// files on disk to show what an import wrote, and access to the saved group file.
class ImportsTest : public UIFilesTest
{
protected:
  // Entry names go to the writer as given, including parent steps and absolute paths, so a test
  // can build packages that ordinary tools would not make.
  QByteArray zip(const QList<QPair<QString, QByteArray>>& entries, const QStringList& links = {})
  {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      // The writer lives in a scope of its own and is closed there, since a zip's central
      // directory is written at the end. The buffer is complete only after that.
      QZipWriter writer(&buffer);
      for (const auto& entry : entries)
        writer.addFile(entry.first, entry.second);
      // Each link entry points at a path outside the package, so a reader that followed or created
      // it would reach out of its folder.
      for (const QString& link : links)
        writer.addSymLink(link, QStringLiteral("/etc/passwd"));
      writer.close();
    }
    return buffer.data();
  }
  // Every file below the folder, relative to it.
  QStringList filesBelow(const QString& folder) const
  {
    // Hidden and system files are listed as well, so a leftover cannot go unnoticed. Sorting is
    // needed because the iterator promises no order and callers compare whole lists.
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
      found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
  }
  // Sends icons and temporary files into the test's own tree, where filesBelow can see them. Call
  // it before loading a package. The temp folder is created here, the icon folder is not.
  void usePackageFolders()
  {
    profile->GetSystemFilesImpl()->SetCustomIconPath(CVyString(path("icons")));
    profile->GetSystemFilesImpl()->SetTempPath(CVyString(path("temp")));
    QDir().mkpath(path("temp"));
  }
  // Parses the file into m_saved, which keeps the document alive for the returned element. The
  // next call replaces that document, so finish with one section before asking for another. A
  // missing file, group or section gives a null element, whose attributes read as empty.
  QDomElement savedSection(const QString& file, const char* section)
  {
    m_saved = QDomDocument();
    m_saved.setContent(read(file));
    return m_saved.documentElement().firstChildElement(QStringLiteral("group")).firstChildElement(QLatin1String(section));
  }
  QDomDocument m_saved;
};
} // namespace

TEST_F(ImportsTest, CuiMenusToolbarsAndButtonsFillTheGroupAndItIsSavedBesideTheFile)
{
  // The two dots in the name matter: the saved file has to be my.xml, not my.menus.xml.
  const QString source = put("menus/my.menus.cui", kCui);
  CVyUIGroupImpl group{CVyString(), CVyString(source)};
  ASSERT_TRUE(group.Load(CVyString(source), nullptr));
  EXPECT_EQ(group.GetName().toQString(), QStringLiteral("CUSTOM"));
  // POP3 and the second root's POP4 are menu-bar menus, POP0 a context menu, the menu without
  // an alias only the body of the submenu that refers to it.
  EXPECT_EQ(tree(*group.GetMenusImpl()), QStringLiteral("Draw[Line,Arcs[Arc]],More"));
  EXPECT_EQ(tree(*group.GetContextMenusImpl()), QStringLiteral("Grips"));
  ASSERT_EQ(group.GetToolbarsImpl()->GetCount(), 1);
  // ToolbarVisible is HIDE in the source, which has to arrive as a toolbar that is off by default.
  EXPECT_FALSE(group.GetToolbarsImpl()->GetItemImpl(0)->GetOnByDefault());
  // The n-th ButtonGroup fills the n-th click collection. The source has two groups of one button
  // each, so collections 0 and 1 hold one item and 2 and 3 stay empty.
  EXPECT_EQ(group.GetMouseClicksImpl(0)->GetCount(), 1);
  EXPECT_EQ(group.GetMouseClicksImpl(1)->GetCount(), 1);
  EXPECT_EQ(group.GetMouseClicksImpl(2)->GetCount(), 0);
  EXPECT_EQ(group.GetMouseClicksImpl(3)->GetCount(), 0);

  // The base name ends at the first dot.
  const QString saved = path("menus/my.xml");
  ASSERT_TRUE(QFileInfo::exists(saved));
  EXPECT_EQ(group.GetSourcePath().toQString(), saved);
  // The menus element is used up before the next savedSection call, which parses the file anew.
  const QDomElement menus = savedSection(saved, "menus");
  EXPECT_EQ(menus.firstChildElement(QStringLiteral("menu")).attribute(QStringLiteral("name")), QStringLiteral("Draw"));
  EXPECT_FALSE(savedSection(saved, "context_menus").firstChildElement(QStringLiteral("menu")).isNull());
}

TEST_F(ImportsTest, FilesThatDoNotImportWriteNothing)
{
  // Each suffix picks a reader and each text fails in its own way: cut-off XML, a zip signature
  // with no archive behind it, an empty file, a menu file without sections, a menu name with no
  // tiles, and a suffix that is no import format.
  const struct
  {
    const char* file;
    QByteArray text;
  } cases[] = {
    {"bad1.cui", "<CustSection><MenuGroup"},
    {"bad2.cuix", "PK\x03\x04 not a zip at all"},
    {"bad3.cuix", ""},
    {"bad4.mnu", "no sections here\n"},
    {"bad5.mni", "MENUNAME \"x\"\n"},
    {"bad6.txt", "<ui/>"},
  };
  // Two of the cases are packages, so the temp folder has to be the test's own for the final check
  // to mean anything.
  usePackageFolders();
  for (const auto& c : cases) {
    const QString source = put(QLatin1String(c.file), c.text);
    CVyUIGroupImpl group{CVyString(), CVyString(source)};
    EXPECT_FALSE(group.Load(CVyString(source), nullptr)) << c.file;
    // The name is worked out as an import would save it: bad1.cui would give bad1.xml beside it.
    EXPECT_FALSE(QFileInfo::exists(path(QFileInfo(source).completeBaseName() + QStringLiteral(".xml")))) << c.file;
  }
  // Checked once after all cases, so a package that fails halfway must also clean up after itself.
  EXPECT_TRUE(filesBelow(path("temp")).isEmpty());
}

TEST_F(ImportsTest, CuixPackageImportsItsCuiAndKeepsItsBitmapsLeavingNothingInTemp)
{
  usePackageFolders();
  // Put there before the import, under a name that differs from a package entry only in letter
  // case.
  put("icons/two.bmp", "mine");
  const QString source = put("pkg/Custom.cuix", zip({{QStringLiteral("Custom.cui"), kCui},
                                                    {QStringLiteral("one.bmp"), "BM one"},
                                                    {QStringLiteral("two.BMP"), "BM two"},
                                                    {QStringLiteral("notes.txt"), "ignored"}}));
  CVyUIGroupImpl group{CVyString(), CVyString(source)};
  ASSERT_TRUE(group.Load(CVyString(source), nullptr));
  EXPECT_EQ(group.GetName().toQString(), QStringLiteral("CUSTOM"));
  EXPECT_EQ(tree(*group.GetContextMenusImpl()), QStringLiteral("Grips"));
  EXPECT_EQ(read(path("icons/one.bmp")), QByteArray("BM one"));
  // An icon of that name is the user's: it stays.
  EXPECT_EQ(read(path("icons/two.bmp")), QByteArray("mine"));
  // The entry is two.BMP and the user's file two.bmp. On a file system that tells letter case
  // apart these are two files, so the entry is written without touching the other.
  EXPECT_EQ(read(path("icons/two.BMP")), QByteArray("BM two"));
  EXPECT_TRUE(filesBelow(path("temp")).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(path("pkg/Custom.xml")));
}

TEST_F(ImportsTest, CuixEntriesThatReachOutOfTheirFolderAreNeverWritten)
{
  usePackageFolders();
  // The package lies three folders deep on purpose. From deep/a/b the entry "../../../escaped.bmp"
  // would land in the test's root, where the listing taken before and after the load would show
  // it.
  const QString source = put("deep/a/b/Slip.cuix", zip({{QStringLiteral("../../../escaped.bmp"), "BM"},
                                                       {QStringLiteral("/tmp/absolute.bmp"), "BM"},
                                                       {QStringLiteral("sub/inner.cui"), kCui},
                                                       {QStringLiteral("..\\back.bmp"), "BM"},
                                                       {QStringLiteral("ok.bmp"), "BM ok"}},
                                                      {QStringLiteral("link.bmp"), QStringLiteral("link.cui")}));
  // The package holds the names as written.
  const QByteArray package = read(source);
  // Guards the test itself: had the zip writer cleaned up the names, the reader would never meet
  // them and the checks below would prove nothing.
  ASSERT_TRUE(package.contains("../../../escaped.bmp"));
  ASSERT_TRUE(package.contains("/tmp/absolute.bmp"));
  const QStringList before = filesBelow(path(""));
  CVyUIGroupImpl group{CVyString(), CVyString(source)};
  // The CUI in a folder part and the links are passed over as well: nothing is imported, and no
  // empty group file is written.
  EXPECT_FALSE(group.Load(CVyString(source), nullptr));
  // The only CUI sits in a folder part of the package, so no menu may come from it.
  EXPECT_EQ(group.GetMenusImpl()->GetCount(), 0);
  // The whole tree is compared, not just the names tried. The one new file is the plain bitmap,
  // which is kept although the import as a whole fails.
  QStringList expected = before;
  expected << QStringLiteral("icons/ok.bmp");
  expected.sort();
  EXPECT_EQ(filesBelow(path("")), expected);
  // The absolute path lies outside the tree that filesBelow lists, so it needs a check of its own.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/absolute.bmp")));
}

TEST_F(ImportsTest, SectionedMenuFileGivesMenusShortcutsToolbarsButtonsAndImageMenus)
{
  // The "\\t" in these literals puts a backslash and a t into the file, not a tab, and that pair
  // parts the label from its key text. The last line has no newline, so a reader that waits for
  // one would lose the item "Last line".
  const QString source = put("legacy/acad.mnu",
                             "//  a comment\n"
                             "***MENUGROUP=ACAD\n"
                             "***POP1\n"
                             "**FILE\n"
                             "ID_MnFile [/FFile]\n"
                             "ID_New    [/NNew\\tCtrl+N]^C^C_NEW\n"
                             "ID_Cut    [Cut\\tCtrl+X]^C^C_CUTCLIP\n"
                             "          [--]\n"
                             "          [->More]\n"
                             "          [->Deeper]\n"
                             "ID_Deep   [<-<-Deep]_DEEP\n"
                             "ID_After  [After]_AFTER\n"
                             "ID_Poly   [Polygons...]$I=acad.image_poly $I=*\n"
                             "***POP0\n"
                             "**SNAP\n"
                             "[Snap]\n"
                             "ID_End [Endpoint]_END\n"
                             "***POP500\n"
                             "[Far]\n"
                             "***AUX1\n"
                             "_PICK\n"
                             "^C^C\n"
                             "\n"
                             "_NOT_A_BUTTON\n"
                             "***AUX5\n"
                             "_NOTHING\n"
                             "***BUTTONS0\n"
                             "_NOTHING\n"
                             "***HELPSTRINGS\n"
                             "ID_New [Makes a drawing]\n"
                             "***TOOLBARS\n"
                             "**TB_DRAW\n"
                             "ID_TbDraw [_Toolbar(\"Draw\", _Top, _Hide, 0, 0, 1)]\n"
                             "ID_TbLine [_Button(\"Line\", \"ICON_16_LINE\", \"ICON_32_BLANK\")]^C^C_LINE\n"
                             "[--]\n"
                             "ID_TbMore [_Flyout(\"More\", ICON_16_X, ICON_32_X, _OwnIcon, TB_MORE)]\n"
                             "**TB_MORE\n"
                             "ID_TbMore2 [_Toolbar(\"More\", _Floating, _Show, 0, 0, 1)]\n"
                             "ID_TbArc [_Button(\"Arc, three points\", \"ICON_16_ARC\")]^C^C_ARC\n"
                             "***IMAGE\n"
                             "**image_poly\n"
                             "[Polygons]\n"
                             "[acad(pm-quad,Quadric Fit Mesh)]^C^Csurftype 5\n"
                             "[blank]\n"
                             "[cube,Cube]^C^C_BOX\n"
                             "***POP2\n"
                             "[Last]\n"
                             "ID_Last [Last line]_LAST");
  CVyUIGroupImpl group{CVyString(), CVyString(source)};
  ASSERT_TRUE(group.Load(CVyString(source), nullptr));
  EXPECT_EQ(group.GetName().toQString(), QStringLiteral("ACAD"));
  // "<-<-" closes both submenus; the file's last line is read.
  EXPECT_EQ(tree(*group.GetMenusImpl()),
            QStringLiteral("/FFile[&New,Cut,-,More[Deeper[Deep]],After,Polygons...],Last[Last line]"));
  // POP0 and POP500 both become context menus, while POP1 and POP2 above went to the menu bar. For
  // POP500 there is no item, just its title.
  EXPECT_EQ(tree(*group.GetContextMenusImpl()), QStringLiteral("Snap[Endpoint],Far"));
  // The title keeps its text "/FFile", while the item label "/NNew" turns into "&New": the slash
  // mark is converted for items and not for titles.
  CVyUIMenuItemImpl* file = group.GetMenusImpl()->GetItemImpl(0);
  EXPECT_EQ(file->GetUID().toQString(), QStringLiteral("ID_MnFile"));
  // Both the section name and the "**" name below it become aliases, in the order of the file, so
  // a reference by either name can find the menu.
  EXPECT_EQ(file->GetAliases(), (std::vector<CVyString>{CVyString(L"POP1"), CVyString(L"FILE")}));
  EXPECT_EQ(command(file->GetChildrenImpl()->GetItemImpl(5)->GetDefinition()),
            QStringLiteral("^C^C_IMAGEMENU;ACAD;IMAGE_POLY;"));

  // The labels' key texts are shortcuts of their commands.
  CVyUIAcceleratorsCollectionImpl* shortcuts = group.GetAcceleratorsImpl();
  // One for Ctrl+N and one for Ctrl+X, in file order, so index 1 is Cut. The name is the label
  // without its key text.
  ASSERT_EQ(shortcuts->GetCount(), 2);
  EXPECT_EQ(shortcut(shortcuts, 1)->GetName().toQString(), QStringLiteral("Cut"));
  EXPECT_EQ(shortcut(shortcuts, 1)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+X")));
  EXPECT_EQ(command(shortcut(shortcuts, 1)->GetDefinition()), QStringLiteral("^C^C_CUTCLIP"));

  // The empty line ends the button section; AUX5 and BUTTONS0 read nothing.
  ASSERT_EQ(group.GetMouseClicksImpl(0)->GetCount(), 2);
  // A button line has no label, so the name is made from its position, counted from one.
  EXPECT_EQ(group.GetMouseClicksImpl(0)->GetItem(1)->GetName().toQString(), QStringLiteral("Button Macro 2"));
  EXPECT_EQ(command(group.GetMouseClicksImpl(0)->GetItem(1)->GetDefinition()), QStringLiteral("^C^C"));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(group.GetTabletClicksImpl(i)->GetCount(), 0);

  // The flyout's target names the second toolbar, which takes that name as its UID.
  CVyUIToolbarItemCollectionImpl* toolbars = group.GetToolbarsImpl();
  // The "_Toolbar" line describes the toolbar and is not one of its buttons, so TB_DRAW has three
  // children: the Line button, the separator and the flyout.
  ASSERT_EQ(toolbars->GetCount(), 2);
  CVyUIToolbarItemImpl* draw = toolbars->GetItemImpl(0);
  EXPECT_EQ(draw->GetName().toQString(), QStringLiteral("Draw"));
  // "_Hide" in the toolbar line gives off by default, "_Show" on the second toolbar gives on.
  EXPECT_FALSE(draw->GetOnByDefault());
  ASSERT_EQ(draw->GetChildrenImpl()->GetCount(), 3);
  EXPECT_TRUE(draw->GetChildrenImpl()->GetItemImpl(1)->IsSeparator());
  EXPECT_EQ(draw->GetChildrenImpl()->GetItemImpl(2)->GetFlyoutID().toQString(), QStringLiteral("TB_MORE"));
  CVyUIToolbarItemImpl* more = toolbars->GetItemImpl(1);
  // The line's own tag was ID_TbMore2. Had that become the UID, the flyout's TB_MORE would point
  // at nothing.
  EXPECT_EQ(more->GetUID().toQString(), QStringLiteral("TB_MORE"));
  EXPECT_TRUE(more->GetOnByDefault());
  // The comma stands inside quotes and must not split the arguments, or the name would end at
  // "Arc".
  EXPECT_EQ(more->GetChildrenImpl()->GetItemImpl(0)->GetName().toQString(), QStringLiteral("Arc, three points"));
  CVyString resource;
  // The button's tag is the ID of its definition, and the icon sits on the definition, not on the
  // toolbar item. The cast has to succeed before the icon can be read.
  auto* line = dynamic_cast<CVyUIItemDefinitionImpl*>(group.GetUIItemDefinitions()->FindItem(L"ID_TbLine"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetLightIconInfo(resource).toQString(), QStringLiteral("ICON_16_LINE"));

  // The image menu: its title, a tile with its library and image, a separator, a tile without
  // a library.
  const QDomElement menus = savedSection(path("legacy/acad.xml"), "imagemenus");
  // Checked in the saved file, so this covers the reading of the image menu and the writing of it
  // together.
  const QDomElement poly = menus.firstChildElement(QStringLiteral("imagemenu"));
  EXPECT_EQ(poly.attribute(QStringLiteral("name")), QStringLiteral("image_poly"));
  // The first bracketed line after the name is the dialog's title and makes no tile, so the first
  // child is already the quad tile.
  EXPECT_EQ(poly.attribute(QStringLiteral("dialog_title_name")), QStringLiteral("Polygons"));
  const QDomElement quad = poly.firstChildElement(QStringLiteral("imagemenu"));
  EXPECT_EQ(quad.attribute(QStringLiteral("name")), QStringLiteral("Quadric Fit Mesh"));
  // The source names the library plain "acad", and the extension .slb is added. The part in front
  // of the comma is the image, the part after it the name.
  EXPECT_EQ(quad.attribute(QStringLiteral("imagelib")), QStringLiteral("acad.slb"));
  EXPECT_EQ(quad.attribute(QStringLiteral("image")), QStringLiteral("pm-quad"));
  // The ID is built from the tile's name and its command. In the name spaces become underscores,
  // in the command the leading ^C^C goes, the space stays and the letters turn to capitals.
  EXPECT_EQ(quad.attribute(QStringLiteral("definition_ref")), QStringLiteral("ID_IMI_QUADRIC_FIT_MESH_SURFTYPE 5"));
  const QDomElement blank = quad.nextSiblingElement();
  EXPECT_EQ(blank.attribute(QStringLiteral("IsSeparator")), QStringLiteral("true"));
  EXPECT_EQ(blank.nextSiblingElement().attribute(QStringLiteral("image")), QStringLiteral("cube"));
}

TEST_F(ImportsTest, ImageMenuSwapsBecomeTheCommandThatOpensTheImageMenu)
{
  // Each macro goes through both converters. The menu file converter turns "$I=group.menu $I=*"
  // into an IMAGEMENU command and leaves ICONMENU alone, and the image menu converter does the
  // reverse. A swap without a group takes the name passed in, "Mine", as written. Without the
  // closing "$I=*" the menu converter returns nothing.
  const struct
  {
    const char* macro;
    const char* mnu;
    const char* mni;
  } cases[] = {
    {"$I=acad.image_poly $I=*", "^C^C_IMAGEMENU;ACAD;IMAGE_POLY;", "$I=acad.image_poly $I=*"},
    {"^C^C$I=image_poly $I=*", "^C^C^C^C_IMAGEMENU;Mine;IMAGE_POLY;", "^C^C$I=image_poly $I=*"},
    {"$I=image_poly", "", "$I=image_poly"},
    {"[x]$I=a.b $I=*", "^C^C_IMAGEMENU;A;B;", "[x]$I=a.b $I=*"},
    {"^C^C_LINE", "^C^C_LINE", "^C^C_LINE"},
    {"ICONMENU;ACAD;IMAGE_POLY", "ICONMENU;ACAD;IMAGE_POLY", "^C^CIMAGEMENU;ACAD;IMAGE_POLY;"},
    {"^C^CIconMenu;Acad; Poly ", "^C^CIconMenu;Acad; Poly ", "^C^CIMAGEMENU;Acad;Poly;"},
    {"ICONMENU;ACAD;", "ICONMENU;ACAD;", "ICONMENU;ACAD;"},
  };
  // The image menu converter needs both names: "ICONMENU;ACAD;" comes back unchanged, while
  // "^C^CIconMenu;Acad; Poly " loses its spaces and gets a single ^C^C in front.
  for (const auto& c : cases) {
    EXPECT_EQ(CVyMNUFileParser::ConvertImageMenuCommand(CVyString(QLatin1String(c.macro)), CVyString(L"Mine"))
                .toQString(),
              QLatin1String(c.mnu))
      << c.macro;
    EXPECT_EQ(CVyMNIFileParser::ConvertImageMenuCommand(CVyString(QLatin1String(c.macro))).toQString(),
              QLatin1String(c.mni))
      << c.macro;
  }
  // The same ID the sectioned menu test finds in its saved file, here straight from the function
  // that makes it.
  EXPECT_EQ(CVyMenuFileRules::CreateImageMenuItemId(CVyString(L"Quadric Fit Mesh"), CVyString(L"^C^Csurftype 5"))
              .toQString(),
            QStringLiteral("ID_IMI_QUADRIC_FIT_MESH_SURFTYPE 5"));
}

TEST_F(ImportsTest, ResourceStyleMenuFileGivesDieselMarksShortcutsAndNestedPopups)
{
  // The flags read as mark, variable and condition, split at the bars. "?" stands for "!." and "#"
  // for "~". A bare value compares with eq, and "!0" and ">=2" bring their own operator. With one
  // field the mark is plain, and with two, as in "x|y", the first is passed through as it stands.
  const struct
  {
    const char* flags;
    const char* prefix;
  } marks[] = {
    {"?|GRIDMODE|1", "$(if, $(eq,$(getvar,GRIDMODE),1),!.,)"},
    {"#|TILEMODE|!0", "$(if, $(!=,$(getvar,TILEMODE),0),~,)"},
    {"#|CMDACTIVE|>=2", "$(if, $(>=,$(getvar,CMDACTIVE),2),~,)"},
    {"?", "!."},
    {"x|y", "x"},
  };
  for (const auto& m : marks)
    EXPECT_EQ(CVyMNUFileParser::ConvertToDIESEL(CVyString(QLatin1String(m.flags))).toQString(),
              QLatin1String(m.prefix))
      << m.flags;

  // "(S)" is a separator, "^^" stands for ^C^C, and in the braces only the part before the bar is
  // the description. The final END has no newline behind it.
  const QString source = put("legacy/res.mns",
                             "MENU\n"
                             "BEGIN\n"
                             "  POPUP \"&View\"\n"
                             "  BEGIN\n"
                             "    MENUITEM  (?|GRIDMODE|1) \"Grid\" {Shows the grid|more} [ID_G]'_GRID\n"
                             "    MENUITEM  (S)\n"
                             "    MENUITEM  (F) \"Copy\\tCtrl+C\" [ID_C]^^_COPYCLIP\n"
                             "    POPUP  \"Zoom\"\n"
                             "    BEGIN\n"
                             "      MENUITEM  (F) \"All\" [ID_A]_ZOOM;_A\n"
                             "    END\n"
                             "  END\n"
                             "END");
  CVyUIGroupImpl group{CVyString(), CVyString(source)};
  ASSERT_TRUE(group.Load(CVyString(source), nullptr));
  // The converted mark goes in front of the label, so it becomes part of the item's name. "Copy"
  // has lost its key text, which is checked as a shortcut below.
  EXPECT_EQ(tree(*group.GetMenusImpl()), QStringLiteral("&View[$(if, $(eq,$(getvar,GRIDMODE),1),!.,)Grid,-,Copy,Zoom[All]]"));
  CVyUIMenuItemImpl* view = group.GetMenusImpl()->GetItemImpl(0);
  CVyUIItemDefinition* grid = view->GetChildrenImpl()->GetItemImpl(0)->GetDefinition();
  ASSERT_NE(grid, nullptr);
  // The file gives no usable ID, since "[ID_G]" is not taken over. It is put together from the
  // file's base name, the popup's name without its ampersand and the command.
  EXPECT_EQ(grid->GetID().toQString(), QStringLiteral("ID_MNU_res_View_'_GRID"));
  EXPECT_EQ(grid->GetCommand().toQString(), QStringLiteral("'_GRID"));
  EXPECT_EQ(grid->GetDescription().toQString(), QStringLiteral("Shows the grid"));
  EXPECT_EQ(command(view->GetChildrenImpl()->GetItemImpl(2)->GetDefinition()), QStringLiteral("^C^C_COPYCLIP"));
  // Of all the labels only Copy has a key text, so one shortcut is expected.
  ASSERT_EQ(group.GetAcceleratorsImpl()->GetCount(), 1);
  EXPECT_EQ(shortcut(group.GetAcceleratorsImpl(), 0)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+C")));
  // Index 3 is the Zoom popup, after Grid, the separator and Copy. Its item goes through name(),
  // which accepts null.
  EXPECT_EQ(name(view->GetChildrenImpl()->GetItemImpl(3)->GetChildrenImpl()->GetItemImpl(0)), QStringLiteral("All"));
}

TEST_F(ImportsTest, PaletteFileGivesToolbarsWithTextAndBitmapButtons)
{
  // Each SETTINGS block opens a toolbar and the BUTTONS block after it fills that one. The second
  // SETTINGS block is empty, and the line without an equals sign tests what becomes of a malformed
  // button.
  const QString source = put("legacy/pal.mnp",
                             "PALETTE\n"
                             "SETTINGS\n"
                             "BEGIN\n"
                             "  CAPTION \"Tools\"\n"
                             "  COLUMNS 2\n"
                             "END\n"
                             "BUTTONS\n"
                             "BEGIN\n"
                             "  TEXTBUTTON = \"Line\", {Draws lines|x} [ID]^^_LINE\n"
                             "  BITMAPBUTTON = line_bmp, {Line} [ID]^^_PLINE\n"
                             "  TEXTBUTTON = \"Again\", {Again} [ID]^^_LINE\n"
                             "  TEXTBUTTON no equals sign\n"
                             "END\n"
                             "SETTINGS\n"
                             "BEGIN\n"
                             "END\n"
                             "BUTTONS\n"
                             "BEGIN\n"
                             "  TEXTBUTTON = \"Last\", {Last} [ID]_LAST");
  CVyUIGroupImpl group(CVyString(L"PAL"), CVyString(source));
  ASSERT_TRUE(group.Load(CVyString(source), nullptr));
  CVyUIToolbarItemCollectionImpl* toolbars = group.GetToolbarsImpl();
  ASSERT_EQ(toolbars->GetCount(), 2);
  CVyUIToolbarItemImpl* tools = toolbars->GetItemImpl(0);
  EXPECT_EQ(tools->GetName().toQString(), QStringLiteral("Tools"));
  // The malformed line still counts as an item, so there are four children. Its missing definition
  // is checked further down.
  ASSERT_EQ(tools->GetChildrenImpl()->GetCount(), 4);
  CVyUIToolbarItemImpl* text = tools->GetChildrenImpl()->GetItemImpl(0);
  CVyUIToolbarItemImpl* bitmap = tools->GetChildrenImpl()->GetItemImpl(1);
  EXPECT_EQ(text->GetName().toQString(), QStringLiteral("Line"));
  // A text button takes its name from the quoted text, a bitmap button from the text in braces,
  // since its first value is the picture.
  EXPECT_EQ(bitmap->GetName().toQString(), QStringLiteral("Line"));
  ASSERT_NE(text->GetDefinition(), nullptr);
  ASSERT_NE(bitmap->GetDefinition(), nullptr);
  EXPECT_EQ(command(text->GetDefinition()), QStringLiteral("^C^C_LINE"));
  // The ID joins the toolbar's caption and the command without its ^C^C by an underscore. The
  // command "_PLINE" starts with one as well, hence the two in a row.
  EXPECT_EQ(bitmap->GetDefinition()->GetID().toQString(), QStringLiteral("ID_MNP_Tools__PLINE"));
  // A command keeps no trailing space, so the same macro again finds that definition.
  EXPECT_EQ(tools->GetChildrenImpl()->GetItemImpl(2)->GetDefinition(), text->GetDefinition());
  CVyString resource;
  EXPECT_EQ(bitmap->GetDefinition()->GetLightIconInfo(resource).toQString(), QStringLiteral("line_bmp"));
  EXPECT_EQ(tools->GetChildrenImpl()->GetItemImpl(3)->GetDefinition(), nullptr);
  // The buttons right after a settings block ending and the file's last line are both read.
  CVyUIToolbarItemImpl* second = toolbars->GetItemImpl(1);
  // Without a CAPTION the toolbar exists all the same, with an empty name.
  EXPECT_TRUE(second->GetName().isEmpty());
  ASSERT_EQ(second->GetChildrenImpl()->GetCount(), 1);
  EXPECT_EQ(second->GetChildrenImpl()->GetItemImpl(0)->GetName().toQString(), QStringLiteral("Last"));
}

TEST_F(ImportsTest, ImageMenuFileGivesOneImageMenuPerNameWithItsTiles)
{
  // Holds things in unusual places: a tile before any menu name, a caption with no menu to belong
  // to, a row count that is no number, a tile between the menu name and its BEGIN, and a second
  // menu whose BEGIN is never closed.
  QByteArray text = "ICONMENU\n"
                    "BEGIN\n"
                    "  MENUITEM \"Loose\", loose, ^C^C_LOOSE\n"
                    "END\n"
                    "CAPTION \"No menu yet\"\n"
                    "MENUNAME \"poly\"\n"
                    "CAPTION \"Polygons\"\n"
                    "COLUMNS 3\n"
                    "LINES x\n"
                    "MENUITEM \"Outside\", out, _OUT\n"
                    "BEGIN\n"
                    "  MENUITEM \"Quad\", acad(pm-quad), ^^surftype 5\n"
                    "  MENUITEM \"Slide\", lib.SLB(s1), [FCMD]ICONMENU;ACAD;IMAGE_3D\n"
                    "END\n"
                    "MENUNAME \"second\"\n"
                    "BEGIN\n";
  // Many image menus are levels of nothing: one after another, no deeper.
  for (int i = 0; i < 2000; ++i)
    text += "MENUNAME \"m" + QByteArray::number(i) + "\"\n";
  // Follows the long run of names with no newline at the end and no END, so the last tile shows
  // whether reading still works at the close of the file.
  text += "MENUNAME \"last\"\nBEGIN\nMENUITEM \"Final\", final, _FINAL";
  const QString source = put("legacy/shapes.mni", text);
  CVyUIGroupImpl group{CVyString(), CVyString(source)};
  ASSERT_TRUE(group.Load(CVyString(source), nullptr));
  EXPECT_EQ(group.GetName().toQString(), QStringLiteral("shapes"));
  const QDomElement menus = savedSection(path("legacy/shapes.xml"), "imagemenus");
  QStringList names;
  for (QDomElement e = menus.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    names << e.attribute(QStringLiteral("name"));
  // The 2000 numbered menus plus Loose, poly, second and last. The tile ahead of all menu names
  // has become a menu of its own and comes first.
  ASSERT_EQ(names.size(), 2004);
  EXPECT_EQ(names.mid(0, 3), (QStringList{"Loose", "poly", "second"}));
  EXPECT_EQ(names.last(), QStringLiteral("last"));
  // The second element, since Loose stands in front of it.
  const QDomElement poly = menus.firstChildElement().nextSiblingElement();
  EXPECT_EQ(poly.attribute(QStringLiteral("dialog_title_name")), QStringLiteral("Polygons"));
  EXPECT_EQ(poly.attribute(QStringLiteral("columns")), QStringLiteral("3"));
  // The row count in the source is "x", which is no number, so the usual 4 stays. Columns had a
  // valid 3.
  EXPECT_EQ(poly.attribute(QStringLiteral("rows")), QStringLiteral("4"));
  const QDomElement quad = poly.firstChildElement();
  EXPECT_EQ(quad.attribute(QStringLiteral("name")), QStringLiteral("Quad"));
  // A library without an extension gets .ilb in this format, where the sectioned menu file gave
  // .slb. One that brings its own, like lib.SLB, keeps it in its own letter case.
  EXPECT_EQ(quad.attribute(QStringLiteral("imagelib")), QStringLiteral("acad.ilb"));
  EXPECT_EQ(quad.attribute(QStringLiteral("image")), QStringLiteral("pm-quad"));
  const QDomElement slide = quad.nextSiblingElement();
  EXPECT_EQ(slide.attribute(QStringLiteral("imagelib")), QStringLiteral("lib.SLB"));
  // The saved tile holds just the ID of its definition, so the command is looked up in the group.
  // The "[FCMD]" in front is gone and ICONMENU has been rewritten.
  EXPECT_EQ(command(group.GetUIItemDefinitions()->FindItem(CVyString(slide.attribute(QStringLiteral("definition_ref"))))),
            QStringLiteral("^C^CIMAGEMENU;ACAD;IMAGE_3D;"));
  // Quad and Slide are the only tiles: the one written before BEGIN must not have joined them.
  EXPECT_TRUE(slide.nextSiblingElement().isNull());
  EXPECT_EQ(menus.lastChildElement().firstChildElement().attribute(QStringLiteral("name")), QStringLiteral("Final"));
}

// The fuzz seeds of the import formats, mutated a few thousand times: every load ends, and
// nothing is written but the bitmaps in the icon folder.
TEST_F(ImportsTest, MutatedImportFilesNeverCrashAndWriteOnlyBesideThemselves)
{
  // The position in this list is the kind taken from a seed's first byte, and the branches below
  // depend on the same order.
  static const char* const suffixes[] = {"mnu", "mns", "mnp", "mni", "cui", "cuix"};
  const QString corpus = noru::test::sourceDir() + QStringLiteral("/tests/fuzz/corpus/menu_files");
  QList<QByteArray> seeds;
  for (const QString& name : QDir(corpus).entryList({QStringLiteral("seed-*")}, QDir::Files, QDir::Name))
    seeds << read(QDir(corpus).filePath(name));
  // Without the seed files the modulo in the loop would divide by zero, so the test stops here if
  // they are not there in full.
  ASSERT_EQ(seeds.size(), 6);
  std::mt19937 random(108);
  static const QByteArray alphabet = "[]()*<>/=\"',;.^$I+-_\\tPOPAUXMENU0123\n";
  for (int round = 0; round < 900; ++round) {
    QByteArray text = seeds.at(round % seeds.size());
    // The first byte of a seed selects the format and is no part of the file. The cast keeps a
    // byte above 127 from giving a negative index, and removing it before the edits means that no
    // edit can change the kind.
    const std::uint8_t kind = static_cast<std::uint8_t>(text.at(0)) % 6;
    text.remove(0, 1);
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
      const int at = static_cast<int>(random() % static_cast<unsigned>(text.size()));
      switch (random() % 4) {
      case 0:
        // A length that reaches past the end removes just what is there, so the position and the
        // length need no check against each other.
        text.remove(at, 1 + static_cast<int>(random() % 16));
        break;
      case 1:
        text.insert(at, alphabet.at(static_cast<int>(random() % static_cast<unsigned>(alphabet.size()))));
        break;
      case 2:
        text.insert(at, text.mid(static_cast<int>(random() % static_cast<unsigned>(text.size())),
                                 1 + static_cast<int>(random() % 120)));
        break;
      default:
        text.truncate(at);
        break;
      }
    }
    const QString source = put(QStringLiteral("fuzz/in.") + QLatin1String(suffixes[kind]), text);
    // The readers themselves: the group file each import writes would only slow this down.
    CVyUIGroupImpl group;
    const CVyString file(source);
    // Kinds 0 and 1, the suffixes mnu and mns, share one parser. None of the results is checked,
    // since a refused file is as good an outcome here as a loaded one.
    if (kind < 2)
      CVyMNUFileParser(&group).LoadFile(file, false);
    else if (kind == 2)
      CVyMNPFileParser().LoadFile(file, &group);
    else if (kind == 3)
      CVyMNIFileParser(&group).LoadFile(file, false);
    else if (kind == 4)
      group.LoadCUI(file);
    else
      group.LoadCUIX(file, path("icons"));
    // Writing into a document in memory takes the save code over whatever the import left in the
    // group, including groups from an import that gave up halfway.
    QDomDocument out;
    QDomElement saved = out.createElement(QStringLiteral("ui"));
    out.appendChild(saved);
    group.SaveXML(saved);
  }
  // Looked at once after all rounds, since files from any of them would still be there. A file
  // anywhere else in the tree fails the test and is named.
  for (const QString& written : filesBelow(path("")))
    EXPECT_TRUE(written.startsWith(QLatin1String("fuzz/")) || written.startsWith(QLatin1String("icons/")) ||
                written.startsWith(QLatin1String("bin/")) || written.startsWith(QLatin1String("Default Files/")))
      << written.toStdString();
}

namespace
{
// A group with two commands, its image menus read from the elements given.
std::unique_ptr<CVyUIGroupImpl> imageGroup(const QString& images)
{
  // The group holds the commands ID_A and ID_B, so a tile that names another ID has a reference
  // without a definition. The result of the load is not checked here, so tests look at the items
  // themselves.
  auto group = std::make_unique<CVyUIGroupImpl>(CVyString(L"IMG"), CVyString());
  QDomDocument document;
  document.setContent(QStringLiteral("<ui><group name=\"IMG\" id=\"{img}\"><definitions>"
                                     "<definition id=\"ID_A\" name=\"A\" command=\"_A\"/>"
                                     "<definition id=\"ID_B\" name=\"B\" command=\"_B\"/></definitions>"
                                     "<imagemenus>%1</imagemenus></group></ui>")
                        .arg(images));
  group->LoadXML(document.documentElement(), false);
  return group;
}

// The items as UID:name, "-" for a separator, children in brackets.
QString layout(const CVyUIImageItemCollectionImpl& items)
{
  // An image menu with a tile and a separator reads "M:Shapes[T1:One,-]". A separator shows
  // neither UID nor name, so one that was given a random UID still compares equal.
  QStringList out;
  for (const CVyUIImageItemImpl* item : items.Items()) {
    QString text = item->IsSeparator() ? QStringLiteral("-") : item->GetUID().toQString() + QLatin1Char(':') + item->GetName().toQString();
    if (item->GetChildrenImpl()->GetCount() > 0)
      text += QLatin1Char('[') + layout(*item->GetChildrenImpl()) + QLatin1Char(']');
    out << text;
  }
  return out.join(QLatin1Char(','));
}

// One word per difference record: tag, UID and index. A moved record carries its position as
// new_index, the others as index, and a missing attribute reads as empty, so removing A gives
// "removed:A:".
QString records(const QDomElement& element)
{
  QStringList out;
  for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    out << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("UID")) + QLatin1Char(':') +
             e.attribute(e.tagName() == QLatin1String("moved") ? QStringLiteral("new_index") : QStringLiteral("index"));
  return out.join(QLatin1Char(' '));
}

// The name serves as the image too, so a lost name or a lost picture shows up under the same text.
// All values go in with one arg call, so a percent sign in one of them is not taken for a place
// marker.
QString tile(const char* uid, const char* name, const char* definition)
{
  return QStringLiteral("<imagemenu UID=\"%1\" name=\"%2\" definition_ref=\"%3\" imagelib=\"lib.slb\" image=\"%2\"/>")
    .arg(QLatin1String(uid), QLatin1String(name), QLatin1String(definition));
}
} // namespace

TEST_F(ImportsTest, ImageMenusLoadAndSaveEachKindAndKeepATileWhoseCommandIsMissing)
{
  // One of each kind: a tile with its command, a separator without a UID, a tile whose command
  // ID_GONE is not in the group, and an item whose separator flag is written in other letter case.
  const QString menu = QStringLiteral("<imagemenu UID=\"M\" name=\"Shapes\" definition_ref=\"\" dialog_title_name=\"Pick\">") +
                       tile("T1", "One", "ID_A") + QStringLiteral("<imagemenu IsSeparator=\"true\" name=\"x\"/>") +
                       tile("T2", "Lost", "ID_GONE") +
                       QStringLiteral("<imagemenu UID=\"S\" IsSeparator=\"True\" name=\"Odd\"/></imagemenu>");
  auto group = imageGroup(menu);
  CVyUIImageItemCollectionImpl* images = group->GetImageItemsImpl();
  ASSERT_EQ(images->GetCount(), 1);
  CVyUIImageItemImpl* shapes = images->GetItemImpl(0);
  // The element gives no columns or rows, so both fall back to 4.
  EXPECT_EQ(shapes->GetColumns(), 4);
  EXPECT_EQ(shapes->GetRows(), 4);
  EXPECT_EQ(shapes->GetUITitleName().toQString(), QStringLiteral("Pick"));
  // "True" in other letter case is no separator; the separator gets a UID when it joins.
  EXPECT_EQ(layout(*shapes->GetChildrenImpl()).section(QLatin1Char(','), 0, 0), QStringLiteral("T1:One"));
  EXPECT_TRUE(shapes->GetChildrenImpl()->GetItemImpl(1)->IsSeparator());
  EXPECT_FALSE(shapes->GetChildrenImpl()->GetItemImpl(1)->GetUID().isEmpty());
  // Index 3 is the item flagged "True". It kept its name and was read as an ordinary item.
  EXPECT_EQ(shapes->GetChildrenImpl()->GetItemImpl(3)->GetName().toQString(), QStringLiteral("Odd"));
  EXPECT_EQ(shapes->GetChildrenImpl()->GetItemImpl(0)->GetDefinition()->GetID().toQString(), QStringLiteral("ID_A"));

  // Written again: the separator as its flag alone, the tile whose command no group has still a
  // tile with its reference and picture.
  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("imagemenus"));
  out.appendChild(section);
  images->SaveXML(section);
  const QDomElement saved = section.firstChildElement().firstChildElement();
  const QDomElement separator = saved.nextSiblingElement();
  // Neither the name "x" from the source nor the UID given on joining is written, just the flag.
  EXPECT_EQ(separator.attributes().count(), 1);
  const QDomElement lost = separator.nextSiblingElement();
  // The reference has to be kept as text, because there is no definition object to take the ID
  // from when saving.
  EXPECT_EQ(lost.attribute(QStringLiteral("definition_ref")), QStringLiteral("ID_GONE"));
  EXPECT_EQ(lost.attribute(QStringLiteral("imagelib")), QStringLiteral("lib.slb"));
  EXPECT_EQ(lost.attribute(QStringLiteral("image")), QStringLiteral("Lost"));
  // Columns and rows belong to image menus. A tile written with them would no longer look like a
  // tile.
  EXPECT_FALSE(lost.hasAttribute(QStringLiteral("columns")));

  // A tile cannot load without a group: it is left out, the items after it still load.
  CVyUIImageItemCollectionImpl loose;
  QDomDocument document;
  document.setContent(QStringLiteral("<imagemenus>") + tile("T9", "Nine", "ID_A") +
                      QStringLiteral("<imagemenu UID=\"M2\" name=\"Menu\" columns=\"3\" rows=\"x\"/></imagemenus>"));
  // False reports that some element did not load, not that nothing did: the menu behind the failed
  // tile is in the collection.
  EXPECT_FALSE(loose.LoadXML(document.documentElement(), nullptr, false));
  EXPECT_EQ(layout(loose), QStringLiteral("M2:Menu"));
  EXPECT_EQ(loose.GetItemImpl(0)->GetColumns(), 3);
  // "x" is no number, so the rows fall back to 4 while the valid column count is taken.
  EXPECT_EQ(loose.GetItemImpl(0)->GetRows(), 4);

  // Merged: an element with a UID that is there reads into that item.
  document.setContent(QStringLiteral("<imagemenus><imagemenu UID=\"M\" name=\"Renamed\" definition_ref=\"\"/></imagemenus>"));
  // The last argument asks for merging. M is found by its UID and renamed in place, where a plain
  // load would have read a further item.
  EXPECT_TRUE(images->LoadXML(document.documentElement(), group.get(), true));
  EXPECT_EQ(layout(*images).section(QLatin1Char('['), 0, 0), QStringLiteral("M:Renamed"));
}

TEST_F(ImportsTest, ImageMenuDifferencesGoByPositionAndApplyBackToTheBase)
{
  const QString sep = QStringLiteral("<imagemenu IsSeparator=\"true\"/>");
  const QString a = tile("A", "a", "ID_A");
  const QString b = tile("B", "b", "ID_B");
  const QString c = tile("C", "c", "ID_A");
  // Expected records are tag:UID:index in the order written, and positions are those in the
  // current list. For A, B turned into A, separator, B the separator is added at 1 with no UID and
  // B moves to 2. In the swap the separator stays at 1, so it has no record.
  const struct
  {
    QString base;
    QString current;
    const char* records;
  } cases[] = {
    {a + sep + b, a + sep + b, ""},
    {a + sep + b, b + sep + a, "moved:B:0 moved:A:2"},
    {a + b, a + sep + b, "added::1 moved:B:2"},
    // The separator that went had a UID of its own from joining.
    {a + sep + b, a + b + c, "moved:B:1 added:C:2 removed:*:"},
    {a + b, b, "moved:B:0 removed:A:"},
    {a, tile("A", "renamed", "ID_A"), "changed:A:"},
    // The same UID for another command is another item.
    {a, tile("A", "a", "ID_B"), "added:*:0 removed:A:"},
  };
  // Each case runs both ways: the difference is compared with the expected records, then applied
  // to the base, which must end up with the layout of the current group.
  for (const auto& c2 : cases) {
    SCOPED_TRACE(c2.current.toStdString());
    auto base = imageGroup(c2.base);
    auto current = imageGroup(c2.current);
    QDomDocument document;
    QDomElement diff = document.createElement(QStringLiteral("imagemenus"));
    document.appendChild(diff);
    const bool wrote = current->GetImageItemsImpl()->CreateDiff(diff, *base->GetImageItemsImpl());
    QString got = records(diff);
    // A UID made new is random.
    got.replace(QRegularExpression(QStringLiteral("\\{[^}]*\\}")), QStringLiteral("*"));
    EXPECT_EQ(got, QLatin1String(c2.records));
    // The return value says whether anything was written, so it has to be false for exactly the
    // case with no records.
    EXPECT_EQ(wrote, !QString(QLatin1String(c2.records)).isEmpty());
    base->GetImageItemsImpl()->ApplyDiff(diff);
    // The braced UIDs are taken out on both sides, since the two groups were loaded separately and
    // made their random UIDs independently. Names, order and nesting still have to agree.
    EXPECT_EQ(layout(*base->GetImageItemsImpl()).remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}"))),
              layout(*current->GetImageItemsImpl()).remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}"))));
  }
  // Columns and rows alone make no difference.
  auto base = imageGroup(QStringLiteral("<imagemenu UID=\"M\" name=\"m\" columns=\"2\"/>"));
  auto current = imageGroup(QStringLiteral("<imagemenu UID=\"M\" name=\"m\" columns=\"5\" rows=\"1\"/>"));
  QDomDocument document;
  QDomElement diff = document.createElement(QStringLiteral("imagemenus"));
  EXPECT_FALSE(current->GetImageItemsImpl()->CreateDiff(diff, *base->GetImageItemsImpl()));
}
} // namespace noru::test::customisation
