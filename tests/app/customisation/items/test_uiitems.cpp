// The items of a customisation group: commands ("definitions") with their imports and icon
// mapping, menus and context menus, toolbars with their actions and controls, shortcut keys on
// the main window, temporary override keys, tablet menus, mouse and tablet buttons and
// double-click actions, with their sections, merges and difference records.
#include <algorithm>
#include <cstdarg>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QShortcut>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>
#include <QWidgetAction>

#include "customisation/cvyuiacceleratorimpl.h"
#include "customisation/cvyuibuttonimpl.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuitabletmenuimpl.h"
#include "cvycontrolactions.h"
#include "cvyqtpropertycomboboxes.h"
#include "customisation/cvyuitempoverridekeyimpl.h"
#include "customisation/cvyuitoolbaritemimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "customisation/cvyuidoubleclickactionimpl.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "cvyaccessors.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "startup/cvyapplication.h"
#include "mainwindow/cvypredefinedshortcut.h"
#include "support/hostservices/vartestsupport.h"
#include "support/paths.h"

using namespace noru::test::hostservices;

namespace noru::test::customisation
{
namespace
{
// One recorded call: the macro text, the options it came with and which of the two entry points
// was used. The text stays empty when the first type code of the call is not 1000.
struct Sent
{
  QString text;
  CVySystemServices::CVyExpressionParserData data;
  bool queued = false;
};

// Stands in for the system services and writes both kinds of call into one list, so a test can
// check how many were made, in which order and whether a macro was queued or sent at once. The
// manager and the frame are borrowed pointers set by the fixtures; a null frame means there is no
// main window.
class ItemsHub : public VarTestHub
{
public:
  using VarTestHub::QueueExpr;
  using VarTestHub::SendStringToExecute;
  CVyUI* ui = nullptr;
  CVyMainFrame* frame = nullptr;
  std::vector<Sent> sent;
  CVyUI* GetVyUI() override { return ui; }
  CVyMainFrame* GetMainFrame() override { return frame; }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    record(data, type, args, false);
    va_end(args);
    return OdResBufPtr();
  }
  void QueueExpr(const CVyExpressionParserData* data, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    record(data, type, args, true);
    va_end(args);
  }

private:
  // Shared by both entry points. It reads at most the first string of the list and ignores what
  // follows, and it leaves va_end to the caller that started the list.
  void record(const CVyExpressionParserData* data, int type, va_list args, bool queued)
  {
    Sent entry;
    entry.queued = queued;
    // The options are copied by value, so a test can still look at them after the call has
    // returned. A null pointer leaves the default options in the entry.
    if (data)
      entry.data = *data;
    if (type == 1000)
      entry.text = QString::fromWCharArray(va_arg(args, const wchar_t*));
    sent.push_back(entry);
  }
};

// Walks its own copy of the pointer list, so a group registered during a walk does not disturb it.
// The groups are not owned. Past the end, and for an empty list, GetItem gives null instead of
// reading outside the vector.
class GroupIterator : public CVyUIIterator
{
public:
  explicit GroupIterator(std::vector<CVyUIGroup*> groups) : m_groups(std::move(groups)) {}
  bool Done() const override { return m_at >= m_groups.size(); }
  void Next() override { ++m_at; }
  void Rewind() override { m_at = 0; }
  void* GetItem() const override { return Done() ? nullptr : m_groups[m_at]; }

private:
  std::vector<CVyUIGroup*> m_groups;
  size_t m_at = 0;
};

// A manager whose registered groups and base group are those the test gives.
class RegistryUI : public CVyUIImpl
{
public:
  // Plain pointers that are not owned. A test that puts a group here has to take it out again
  // before the registry is next walked after the group's destruction, as the mutation test does
  // with pop_back.
  std::vector<CVyUIGroup*> groups;
  CVyUIGroup* base = nullptr;
  CVyUIGroup* startUp = nullptr;
  // Makes a new heap object on each call, which starts at the first group; freeing it is left to
  // whoever asked for it. Changes to the groups list show up in the next iterator, not in one
  // already made.
  CVyUIIterator* CreateGroupIterator() override { return new GroupIterator(groups); }
  CVyUIGroup* GetBaseGroup() override { return base; }
  CVyUIGroup* GetStartUpGroup() override { return startUp; }
};

// The provider is a plain function without an object, so the document it answers with has to be a
// global. Null stands for a program with no drawing open, which is the state the fixture sets for
// each test.
CVyDocument* g_document = nullptr;
CVyDocument* activeDocument() { return g_document; }

// The caller supplies the document, so the tree stays whole after this returns. One document may
// serve several calls, but each call replaces its content, so an element from an earlier call
// should be finished with by then. Malformed XML is reported as a test failure and gives a null
// element.
QDomElement parse(QDomDocument& document, const QString& xml)
{
  EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
  return document.documentElement();
}

QString text(const QDomElement& element)
{
  QString out;
  QTextStream stream(&out);
  // An indent of -1 adds no whitespace or line breaks, so the result can be compared as text, cut
  // with string replacement and put back into a larger document.
  element.save(stream, -1);
  return out;
}

// A group file's content with the given sections inside its "group".
QString groupXml(const QString& sections)
{
  return QStringLiteral("<ui><group name=\"G\" id=\"g\">") + sections + QStringLiteral("</group></ui>");
}

// Gives each test a fresh hub, a manager with no groups and no active drawing. Tests that need a
// base or start-up group set the pointer in the manager themselves and clear it at the end,
// because the group is a local of the test.
class ItemsTest : public HostVarsTest
{
protected:
  void SetUp() override
  {
    HostVarsTest::SetUp();
    // Needs the base class's SetUp to have run, as that is where the host comes from. The hub is
    // installed as the services only after its host and manager are filled in, so nothing can ask
    // it while it is half set up.
    itemsHub.host = host.get();
    itemsHub.ui = &ui;
    SetVySystemServices(&itemsHub);
    SetActiveDocumentProvider(&activeDocument);
    g_document = nullptr;
  }
  void TearDown() override
  {
    // The provider goes first, while the host variables are still in place, so the base class's
    // teardown runs without a document provider.
    SetActiveDocumentProvider(nullptr);
    HostVarsTest::TearDown();
  }
  // Reads the sections through the same path as a whole group file, without merging, and hands the
  // group to the caller. The XML document is a local, so what tests check afterwards is what the
  // group kept for itself. A failed load is reported, but the group is still returned.
  std::unique_ptr<CVyUIGroupImpl> loadGroup(const QString& sections, const wchar_t* name = L"G")
  {
    auto group = std::make_unique<CVyUIGroupImpl>(CVyString(name), CVyString());
    QDomDocument document;
    EXPECT_TRUE(group->LoadXML(parse(document, groupXml(sections)), false));
    return group;
  }

  ItemsHub itemsHub;
  RegistryUI ui;
};

using Definitions = CVyUIItemDefinitionCollectionImpl;
} // namespace

TEST_F(ItemsTest, DefinitionReadsItsFieldsAndObsoleteOnlyFromTrueInAnyCase)
{
  // The attribute counts as set only for the word "true" in any letter case. Other words, an empty
  // value and a missing attribute all mean not obsolete.
  const struct
  {
    const char* attribute;
    bool obsolete;
  } cases[] = {{" obsolete=\"true\"", true},
               {" obsolete=\"TrUe\"", true},
               {" obsolete=\"yes\"", false},
               {" obsolete=\"\"", false},
               {"", false}};
  for (const auto& c : cases) {
    QDomDocument document;
    CVyUIItemDefinitionImpl definition;
    // Set beforehand, so a false answer shows that loading clears the flag, also when the
    // attribute is missing altogether. Without this line a loader that ignored the attribute would
    // pass the last three rows.
    definition.SetObsolete(true);
    EXPECT_TRUE(definition.LoadXML(
      parse(document, QStringLiteral("<definition id=\"ID_Line\" name=\"Line\" command=\"^C^C_LINE \t \" "
                                     "description=\"Draws lines\"%1/>")
                        .arg(QLatin1String(c.attribute)))));
    EXPECT_EQ(definition.IsObsolete(), c.obsolete) << c.attribute;
    EXPECT_EQ(definition.GetID().toQString(), QStringLiteral("ID_Line"));
    EXPECT_EQ(definition.GetName().toQString(), QStringLiteral("Line"));
    // The command in the file ends in a space, a tab and a space; they are cut off in reading,
    // while the leading "^C^C" stays.
    EXPECT_EQ(definition.GetCommand().toQString(), QStringLiteral("^C^C_LINE"));
    EXPECT_EQ(definition.GetDescription().toQString(), QStringLiteral("Draws lines"));
    EXPECT_EQ(definition.GetContext(), CVyUIContextImpl::Default());
  }
}

TEST_F(ItemsTest, DefinitionIconResourceFollowsTheResourceFileOnlyWithALightIcon)
{
  QDomDocument document;
  CVyUIItemDefinitionImpl withLight;
  // Has to be set before LoadXML, because the choice between this file and the element's own
  // resource is made while reading.
  withLight.SetResourceDLLFileName(L"res.rcc");
  withLight.LoadXML(
    parse(document, QStringLiteral("<definition id=\"A\" iconRecource=\"own.rcc\" lightIconName=\"l\"/>")));
  // The element names own.rcc, but it also has a light icon, so the resource file given beforehand
  // wins. The second definition differs only in having a dark icon instead, and there own.rcc
  // stays.
  EXPECT_EQ(withLight.GetIconResource().toQString(), QStringLiteral("res.rcc"));

  CVyUIItemDefinitionImpl darkOnly;
  darkOnly.SetResourceDLLFileName(L"res.rcc");
  darkOnly.LoadXML(
    parse(document, QStringLiteral("<definition id=\"A\" iconRecource=\"own.rcc\" darkIconName=\"d\"/>")));
  EXPECT_EQ(darkOnly.GetIconResource().toQString(), QStringLiteral("own.rcc"));

  // Written, the one name stands for both themes, in the file and in memory.
  QDomDocument out;
  QDomElement parent = out.createElement(QStringLiteral("definitions"));
  EXPECT_TRUE(darkOnly.SaveXML(parent));
  const QDomElement written = parent.firstChildElement(QStringLiteral("definition"));
  EXPECT_EQ(written.attribute(QStringLiteral("lightIconName")), QStringLiteral("d"));
  EXPECT_EQ(written.attribute(QStringLiteral("darkIconName")), QStringLiteral("d"));
  // These two attributes are written although this definition was given no value for them; the
  // obsolete attribute, in contrast, is left out when the flag is not set.
  EXPECT_TRUE(written.hasAttribute(QStringLiteral("iconName")));
  EXPECT_TRUE(written.hasAttribute(QStringLiteral("smallIconName")));
  EXPECT_FALSE(written.hasAttribute(QStringLiteral("obsolete")));
  CVyString resource;
  EXPECT_EQ(darkOnly.GetLightIconInfo(resource).toQString(), QStringLiteral("d"));
}

TEST_F(ItemsTest, DefinitionsSectionKeepsTheFirstOfAnIdAndMergeReReadsItIgnoringCase)
{
  QDomDocument document;
  Definitions definitions;
  EXPECT_TRUE(definitions.LoadXML(
    parse(document, QStringLiteral("<definitions>"
                                   "<definition id=\"ID_Line\" name=\"Line\" command=\"_LINE\"/>"
                                   "<definition id=\"id_line\" name=\"Second\"/>"
                                   "<definition id=\"ID_Old\" obsolete=\"true\"/>"
                                   "<definition name=\"no id\"/>"
                                   "<definition id=\"action_Repeat\" command=\"_REPEAT\"/>"
                                   "</definitions>")),
    false));
  // Two of the five elements remain: ID_Line and action_Repeat. The second spelling of the same
  // id, the obsolete one and the one without an id are skipped without failing the load.
  EXPECT_EQ(definitions.GetCount(), 2);
  ASSERT_NE(definitions.FindItem(L"ID_LINE"), nullptr);
  EXPECT_EQ(definitions.FindItem(L"ID_LINE")->GetName().toQString(), QStringLiteral("Line"));
  EXPECT_EQ(definitions.FindItem(L"ID_Old"), nullptr);
  // Unlike the lookup by id, the lookup by command compares letter case: "_LINE" is found and
  // "_line" is not.
  EXPECT_NE(definitions.FindByCommandName(L"_LINE"), nullptr);
  EXPECT_EQ(definitions.FindByCommandName(L"_line"), nullptr);

  // Kept across the merge to show that the definition is updated in place. Menu items, buttons and
  // shortcuts point at definitions, so replacing the object would leave them with a dead pointer.
  CVyUIItemDefinition* line = definitions.FindItem(L"ID_Line");
  EXPECT_TRUE(definitions.LoadXML(
    parse(document, QStringLiteral("<definitions><definition id=\"ID_LINE\" name=\"Merged\"/>"
                                   "<definition id=\"ID_New\"/></definitions>")),
    true));
  EXPECT_EQ(definitions.GetCount(), 3);
  EXPECT_EQ(definitions.FindItem(L"id_line"), line);
  EXPECT_EQ(line->GetName().toQString(), QStringLiteral("Merged"));
  EXPECT_EQ(line->GetID().toQString(), QStringLiteral("ID_LINE"));
  // The key stays the id it was added under, so an exact removal by the new id misses it.
  EXPECT_FALSE(definitions.Remove(line));

  // A missing section loads nothing and still succeeds.
  EXPECT_TRUE(definitions.LoadXML(QDomElement(), false));
  // The three definitions from before are still there: loading a missing section, even without
  // merging, does not empty the collection.
  EXPECT_EQ(definitions.GetCount(), 3);

  // Repeating the last command is always stored without a command.
  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("definitions"));
  EXPECT_TRUE(definitions.SaveXML(section));
  QStringList ids;
  for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    ids << e.attribute(QStringLiteral("id"));
    if (e.attribute(QStringLiteral("id")) == QLatin1String("action_Repeat")) {
      EXPECT_TRUE(e.attribute(QStringLiteral("command")).isEmpty());
    }
  }
  // ID_LINE stands in its old place under its new spelling, since the position comes from the key
  // it was first added under. "ID_New" follows because 'L' sorts before 'N', and lower-case 'a'
  // sorts after upper-case 'I'.
  EXPECT_EQ(ids, (QStringList{"ID_LINE", "ID_New", "action_Repeat"}));
  EXPECT_TRUE(definitions.FindItem(L"action_Repeat")->GetCommand().isEmpty());
}

TEST_F(ItemsTest, TextsOfAnyScriptKeepEveryCharacterAndDefinitionsStayInTheOrderOfTheirIds)
{
  // Ids past ASCII order as QString orders them: the surrogates of U+1F600 come before U+FF21,
  // though their UTF-8 bytes come after.
  const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80");
  const QString fullA = QString::fromUtf8("\xEF\xBC\xA1");
  const QString fullLowA = QString::fromUtf8("\xEF\xBD\x81");
  const QString umlaut = QString::fromUtf8("\xC3\x84");
  const QStringList ids = {QStringLiteral("b"), fullA, QStringLiteral("a"), umlaut, wide,
                           QStringLiteral("B2"), QStringLiteral("ab"), QStringLiteral("A")};
  // Each id is woven into the other three texts of its definition, so a character lost or changed
  // in a name, command or description shows up as well as one lost in an id.
  QString section = QStringLiteral("<definitions>");
  for (const QString& id : ids)
    section += QStringLiteral("<definition id=\"%1\" name=\"%1 name\" command=\"_%1\" description=\"%1 %1\"/>").arg(id);
  section += QStringLiteral("</definitions>");
  QDomDocument document;
  Definitions definitions;
  EXPECT_TRUE(definitions.LoadXML(parse(document, section), false));
  // "A" is "a" in another letter case: the first stays.
  QStringList expected = ids;
  expected.removeOne(QStringLiteral("A"));
  // Plain QString order compares UTF-16 units and so heeds letter case. Here it gives B2, a, ab,
  // b, the umlaut, the pair of surrogates (0xD83D) and last U+FF21. The collection finds ids in
  // any letter case, yet has to list them in this order.
  std::sort(expected.begin(), expected.end());
  QStringList order;
  for (int i = 0; i < definitions.GetCount(); ++i)
    order << definitions.GetItem(i)->GetID().toQString();
  EXPECT_EQ(order, expected);
  for (const QString& id : expected) {
    CVyUIItemDefinition* definition = definitions.FindItem(CVyString(id));
    ASSERT_NE(definition, nullptr) << id.toStdString();
    EXPECT_EQ(definition->GetName().toQString(), id + QStringLiteral(" name"));
    EXPECT_EQ(definition->GetCommand().toQString(), QLatin1Char('_') + id);
    EXPECT_EQ(definition->GetDescription().toQString(), id + QLatin1Char(' ') + id);
  }
  // Found in any letter case, removed and added again under the same id.
  CVyUIItemDefinition* full = definitions.FindItem(CVyString(fullLowA));
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->GetID().toQString(), fullA);
  EXPECT_EQ(definitions.FindItem(CVyString(umlaut.toLower())), definitions.FindItem(CVyString(umlaut)));
  // Removing does not destroy the definition, so the same pointer can be added again below. Until
  // then the test is the one holding it.
  EXPECT_TRUE(definitions.Remove(full));
  EXPECT_EQ(definitions.FindItem(CVyString(fullA)), nullptr);
  EXPECT_FALSE(definitions.Has(full));
  EXPECT_TRUE(definitions.Add(full));
  EXPECT_EQ(definitions.FindItem(CVyString(fullLowA)), full);
  EXPECT_EQ(definitions.GetCount(), expected.size());

  // A menu entry's texts, empty ones too, come back as they were set.
  CVyUIMenuItemImpl entry;
  entry.SetUID(CVyString(wide + QStringLiteral("-uid")));
  entry.SetName(CVyString(umlaut + wide + QStringLiteral("&x")));
  entry.SetCommand(CVyString(fullA));
  EXPECT_EQ(entry.GetUID().toQString(), wide + QStringLiteral("-uid"));
  EXPECT_EQ(entry.GetName().toQString(), umlaut + wide + QStringLiteral("&x"));
  EXPECT_EQ(entry.GetCommand().toQString(), fullA);
  // Setting an empty text over a filled one has to clear it, not leave the earlier name behind.
  entry.SetName(CVyString());
  EXPECT_TRUE(entry.GetName().isEmpty());
  EXPECT_TRUE(entry.GetDxfName().isEmpty());
}

TEST_F(ItemsTest, DefinitionDifferencesRecordChangesAdditionsAndRemovalsAndApplyInOrder)
{
  QDomDocument document;
  const QString base = QStringLiteral("<definitions><definition id=\"A\" name=\"a\" command=\"_A\"/>"
                                      "<definition id=\"B\" name=\"b\"/></definitions>");
  Definitions reference;
  Definitions same;
  reference.LoadXML(parse(document, base), false);
  same.LoadXML(parse(document, base), false);
  QDomDocument out;
  QDomElement empty = out.createElement(QStringLiteral("definitions"));
  // For definitions the result is true even when there is no difference, so whether something was
  // written has to be read from the element's children. The menu collection answers differently:
  // it returns false when nothing was written.
  EXPECT_TRUE(same.CreateDiff(empty, reference));
  EXPECT_FALSE(empty.hasChildNodes());

  Definitions current;
  // Compared with the reference, A has another command, B is gone and C is new, so one record of
  // each kind is expected.
  current.LoadXML(
    parse(document, QStringLiteral("<definitions><definition id=\"A\" name=\"a\" command=\"_A2\"/>"
                                   "<definition id=\"C\" name=\"c\"/></definitions>")),
    false);
  QDomElement diff = out.createElement(QStringLiteral("definitions"));
  EXPECT_TRUE(current.CreateDiff(diff, reference));
  QStringList records;
  for (QDomElement e = diff.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    records << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("id"));
  // The added record has no id of its own, hence the empty text after the colon; the id is on the
  // definition element inside it.
  EXPECT_EQ(records, (QStringList{"changed:A", "added:", "removed:B"}));
  const QDomElement changed = diff.firstChildElement(QStringLiteral("changed"));
  // The two attributes are the id, which finds the definition again, and the command. The name is
  // the same on both sides and is left out.
  EXPECT_EQ(changed.attributes().count(), 2);
  EXPECT_EQ(changed.attribute(QStringLiteral("command")), QStringLiteral("_A2"));
  const QDomElement added = diff.firstChildElement(QStringLiteral("added")).firstChildElement();
  EXPECT_EQ(added.tagName(), QStringLiteral("definition"));
  EXPECT_EQ(added.attribute(QStringLiteral("id")), QStringLiteral("C"));

  // Laid over the reference: the change and the addition arrive; the removed command stays, as
  // items may run it; an added id that exists in other letter case leaves the one there alone.
  QDomDocument patch;
  // An extra record adds id "b", while the reference already holds "B". Working on the saved text
  // needs the section's end tag to occur once, which holds as text() writes the element without
  // anything around it.
  QDomElement patchSection = parse(
    patch,
    text(diff).replace(QStringLiteral("</definitions>"),
                       QStringLiteral("<added><definition id=\"b\" name=\"other\"/></added></definitions>")));
  reference.ApplyDiff(patchSection);
  EXPECT_EQ(reference.FindItem(L"A")->GetCommand().toQString(), QStringLiteral("_A2"));
  ASSERT_NE(reference.FindItem(L"C"), nullptr);
  EXPECT_EQ(reference.FindItem(L"B")->GetName().toQString(), QStringLiteral("b"));
  // A, B and C: the removal of B was not carried out and the added "b" was taken for the B already
  // there.
  EXPECT_EQ(reference.GetCount(), 3);
}

TEST_F(ItemsTest, CollectionsGiveUniqueUIDsAndNameTheirPrefixes)
{
  CVyUIAcceleratorsCollectionImpl accelerators;
  auto* first = new CVyUIAcceleratorImpl();
  auto* second = new CVyUIAcceleratorImpl();
  // Adding hands the item over, which is why the test does not delete it. This is also the moment
  // an item without a UID gets one; one that brings its own keeps it.
  EXPECT_TRUE(accelerators.Add(first));
  EXPECT_TRUE(accelerators.Add(second));
  EXPECT_FALSE(first->GetUID().isEmpty());
  EXPECT_NE(first->GetUID().toQString(), second->GetUID().toQString());
  // A taken UID is kept: the collection does not check for duplicates.
  auto* twin = new CVyUIAcceleratorImpl(first->GetUID());
  EXPECT_TRUE(accelerators.Add(twin));
  EXPECT_EQ(twin->GetUID().toQString(), first->GetUID().toQString());
  // A null item is refused with false and no crash.
  EXPECT_FALSE(accelerators.Add(nullptr));

  CVyUIDoubleClickActionsCollectionImpl actions;
  Definitions definitions;
  EXPECT_EQ(accelerators.GetCollectionPrefix().toQString(), QStringLiteral("MA"));
  EXPECT_EQ(actions.GetCollectionPrefix().toQString(), QStringLiteral("DCA"));
  EXPECT_TRUE(definitions.GetCollectionPrefix().isEmpty());

  // A run-time item outlives its collection.
  auto runtime = std::make_unique<CVyUIDoubleClickActionImpl>();
  // The run-time mark is what keeps the collection from deleting the item when it goes. Without it
  // the unique_ptr would delete the item a second time.
  runtime->SetRuntime(true);
  {
    CVyUIDoubleClickActionsCollectionImpl holder;
    holder.Add(runtime.get());
  }
  // Reads the item after its collection has gone. The UID it was given on joining is still there.
  EXPECT_FALSE(runtime->GetUID().isEmpty());
}

TEST_F(ItemsTest, AnItemAlwaysRunsADefinitionOfItsOwnGroup)
{
  CVyUIGroupImpl source(L"Source", CVyString());
  // Belongs to the source group once added. The test goes on using the pointer as the definition
  // handed to items of other groups.
  auto* foreign = new CVyUIItemDefinitionImpl(L"ID_Line");
  foreign->SetName(L"Line");
  foreign->SetCommand(L"^C^C_LINE");
  foreign->SetDescription(L"Draws lines");
  foreign->SetDarkIconInfo(L"dark", L"res");
  foreign->SetLightIconInfo(L"light", L"res");
  ASSERT_TRUE(source.GetUIItemDefinitions()->Add(foreign));

  // Without a group the item keeps whatever it is given.
  CVyUIAcceleratorImpl loose;
  loose.SetDefinition(foreign);
  EXPECT_EQ(loose.GetDefinition(), foreign);
  // Lets go of the source group's definition again, so the loose item does not keep counting on it
  // for the rest of the test.
  loose.SetDefinition(nullptr);

  // A group without that id gains a copy.
  CVyUIGroupImpl target(L"Target", CVyString());
  auto* item = new CVyUIAcceleratorImpl();
  // The item joins before it gets its definition, because it learns its group by being added. In
  // the other order it would behave like the loose item above and keep the foreign definition.
  target.GetAccelerators()->Add(item);
  item->SetDefinition(foreign);
  CVyUIItemDefinition* copy = target.GetUIItemDefinitions()->FindItem(L"ID_Line");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, foreign);
  EXPECT_EQ(item->GetDefinition(), copy);
  EXPECT_EQ(copy->GetName().toQString(), QStringLiteral("Line"));
  EXPECT_EQ(copy->GetCommand().toQString(), QStringLiteral("^C^C_LINE"));
  EXPECT_EQ(copy->GetDescription().toQString(), QStringLiteral("Draws lines"));
  CVyString resource;
  EXPECT_EQ(copy->GetDarkIconInfo(resource).toQString(), QStringLiteral("dark"));
  EXPECT_EQ(copy->GetLightIconInfo(resource).toQString(), QStringLiteral("light"));
  // The resource name comes back through the reference argument, which both calls above fill; the
  // check therefore sees the value left by the light icon's call.
  EXPECT_EQ(resource.toQString(), QStringLiteral("res"));

  // A group with that id (in other letter case) has its own used, and no copy is made.
  CVyUIGroupImpl other(L"Other", CVyString());
  auto* own = new CVyUIItemDefinitionImpl(L"id_line");
  other.GetUIItemDefinitions()->Add(own);
  auto* second = new CVyUIAcceleratorImpl();
  other.GetAccelerators()->Add(second);
  second->SetDefinition(foreign);
  // The item was given ID_Line but runs the group's own id_line. Name, command and icons of the
  // foreign definition are not carried over, as the group's definition is the one that counts.
  EXPECT_EQ(second->GetDefinition(), own);
  EXPECT_EQ(other.GetUIItemDefinitions()->GetCount(), 1);
}

TEST_F(ItemsTest, ItemsFindTheBaseGroupsDefinitionsShortcutsCopyThemDoubleClickActionsDoNot)
{
  auto base = loadGroup(QStringLiteral("<definitions><definition id=\"ID_Edit\" name=\"Edit\" "
                                       "command=\"_EDIT\"/></definitions>"),
                        L"Base");
  // Makes the group the one searched when an id is not found in the item's own group. It is
  // declared before the second group and so destroyed after it, which matters because the
  // double-click action keeps pointing into it.
  ui.base = base.get();
  auto group =
    loadGroup(QStringLiteral("<shortcut_keys><shortcut uid=\"s1\" definition_ref=\"ID_Edit\" "
                             "accelerator=\"Ctrl+E\"/></shortcut_keys>"
                             "<double_click_actions><action uid=\"\" name=\"Edit text\" "
                             "class=\"MTEXT\" definition_ref=\"ID_Edit\"/></double_click_actions>"));
  // The file of this group has no definitions section at all, so a definition found here can only
  // have come from the base group while the shortcut was read.
  CVyUIItemDefinition* copied = group->GetUIItemDefinitions()->FindItem(L"ID_Edit");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(group->GetAccelerators()->GetItem(0)->GetDefinition(), copied);

  auto* actions = group->GetDoubleClickActionsImpl();
  ASSERT_EQ(actions->GetCount(), 1);
  EXPECT_EQ(actions->GetItem(CVyString(L"MTEXT"))->GetDefinition(),
            base->GetUIItemDefinitions()->FindItem(L"ID_Edit"));
  // The element carries an empty uid attribute. It counts as no UID, so the action gets a new one
  // when it joins the collection.
  EXPECT_FALSE(actions->GetItem(0)->GetUID().isEmpty());

  QDomDocument out;
  QDomElement root = out.createElement(QStringLiteral("ui"));
  out.appendChild(root);
  group->SaveXML(root);
  const QDomElement action = root.elementsByTagName(QStringLiteral("action")).at(0).toElement();
  // The action's definition lives in another group, yet it is still written by its id, so the file
  // can be read back as long as the base group has that id.
  EXPECT_EQ(action.attribute(QStringLiteral("definition_ref")), QStringLiteral("ID_Edit"));
  EXPECT_EQ(action.attribute(QStringLiteral("class")), QStringLiteral("MTEXT"));
  const QDomElement shortcut = root.elementsByTagName(QStringLiteral("shortcut")).at(0).toElement();
  EXPECT_EQ(shortcut.attribute(QStringLiteral("accelerator")), QStringLiteral("Ctrl+E"));
  EXPECT_EQ(shortcut.attribute(QStringLiteral("uid")), QStringLiteral("s1"));
  // The base group is a local that dies at the end of this test, so the manager must not keep its
  // address.
  ui.base = nullptr;
}

TEST_F(ItemsTest, DoubleClickActionsMatchClassNamesWithLetterCase)
{
  auto group = loadGroup(QStringLiteral("<definitions><definition id=\"ID_A\"/></definitions>"
                                        "<double_click_actions>"
                                        "<action uid=\"d0\" class=\"\" definition_ref=\"ID_A\"/>"
                                        "<action uid=\"d1\" class=\"MTEXT\" definition_ref=\"ID_A\"/>"
                                        "<action uid=\"d2\" class=\"MTEXT\" name=\"second\"/>"
                                        "<action uid=\"d3\" class=\"LINE\" obsolete=\"TRUE\"/>"
                                        "</double_click_actions>"));
  auto* actions = group->GetDoubleClickActionsImpl();
  // Four elements are read and the obsolete LINE action is dropped. Two actions for the same class
  // are both kept; only the lookup prefers one of them.
  EXPECT_EQ(actions->GetCount(), 3);
  // Action d0 has an empty class name, but an empty search text finds nothing, so it cannot answer
  // for an object without a class.
  EXPECT_EQ(actions->GetItem(CVyString()), nullptr);
  ASSERT_NE(actions->GetItem(CVyString(L"MTEXT")), nullptr);
  // Of d1 and d2, both for MTEXT, the one that stands first in the file is found.
  EXPECT_EQ(actions->GetItem(CVyString(L"MTEXT"))->GetUID().toQString(), QStringLiteral("d1"));
  EXPECT_EQ(actions->GetItem(CVyString(L"mtext")), nullptr);
  EXPECT_EQ(actions->GetItem(CVyString(L"LINE")), nullptr);

  // Imported actions carry no class name, so no class finds them.
  QDomDocument document;
  EXPECT_TRUE(actions->LoadCUI(parse(document, QStringLiteral("<DoubleClickActions><DoubleClickAction>"
                                                              "<Name>Edit</Name><MenuItem><MacroRef "
                                                              "MenuMacroID=\"ID_A\"/></MenuItem>"
                                                              "</DoubleClickAction></DoubleClickActions>")),
                               group.get()));
  // The import adds to what is already there: three actions were loaded and the fourth is the
  // imported one, found at index 3.
  EXPECT_EQ(actions->GetCount(), 4);
  EXPECT_TRUE(actions->GetItem(3)->GetDxfClassName().isEmpty());
  EXPECT_NE(actions->GetItem(3)->GetDefinition(), nullptr);

  // An action never added keeps its empty UID, written as an empty attribute.
  CVyUIDoubleClickActionImpl loose;
  QDomDocument out;
  QDomElement parent = out.createElement(QStringLiteral("double_click_actions"));
  loose.SaveXML(parent);
  EXPECT_TRUE(parent.firstChildElement().hasAttribute(QStringLiteral("uid")));
}

TEST_F(ItemsTest, DifferencesOfItemsGiveANewUIDWhenTheCommandChanges)
{
  const QString definitions = QStringLiteral("<definitions><definition id=\"ID_A\"/><definition id=\"ID_B\"/>"
                                             "</definitions>");
  auto reference =
    loadGroup(definitions + QStringLiteral("<double_click_actions>"
                                           "<action uid=\"d1\" class=\"MTEXT\" definition_ref=\"ID_A\"/>"
                                           "<action uid=\"d2\" class=\"TEXT\" definition_ref=\"ID_A\"/>"
                                           "<action uid=\"d3\" class=\"LINE\" definition_ref=\"ID_A\"/>"
                                           "</double_click_actions>"));
  // Against the reference, d1 runs another command, d2 has another class but the same command, and
  // d3 is equal. This gives one replacement, one changed record and nothing for d3.
  auto current =
    loadGroup(definitions + QStringLiteral("<double_click_actions>"
                                           "<action uid=\"d1\" class=\"MTEXT\" definition_ref=\"ID_B\"/>"
                                           "<action uid=\"d2\" class=\"DTEXT\" definition_ref=\"ID_A\"/>"
                                           "<action uid=\"d3\" class=\"LINE\" definition_ref=\"ID_A\"/>"
                                           "</double_click_actions>"));
  QDomDocument out;
  QDomElement diff = out.createElement(QStringLiteral("double_click_actions"));
  // Writing the differences also alters the current collection: an action whose command changed
  // gets a new UID, so that the old and the new one count as two items.
  current->GetDoubleClickActionsImpl()->CreateDiff(diff, *reference->GetDoubleClickActionsImpl());
  const QString changedUid = current->GetDoubleClickActionsImpl()->GetItem(0)->GetUID().toQString();
  EXPECT_NE(changedUid, QStringLiteral("d1"));
  QStringList records;
  for (QDomElement e = diff.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    records << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("id"));
  // The replacement of d1 shows as its removal under the old UID and an addition whose element
  // carries the new one. The added record itself has no id, so nothing follows its colon.
  EXPECT_EQ(records, (QStringList{"added:", "changed:d2", "removed:d1"}));
  EXPECT_EQ(diff.firstChildElement(QStringLiteral("changed")).attribute(QStringLiteral("class")),
            QStringLiteral("DTEXT"));
  EXPECT_FALSE(
    diff.firstChildElement(QStringLiteral("changed")).hasAttribute(QStringLiteral("definition_ref")));

  // Applied to the reference: removed, then changed, then added; unknown keys pass.
  QDomDocument patch;
  // Adds a changed record for an id that the collection does not have. It must be passed over
  // without creating an item or stopping the records around it.
  QDomElement section = parse(patch, text(diff).replace(QStringLiteral("</double_click_actions>"),
                                                        QStringLiteral("<changed id=\"nobody\" class=\"X\"/>"
                                                                       "</double_click_actions>")));
  auto* actions = reference->GetDoubleClickActionsImpl();
  // After this the reference holds three actions again: d3 untouched, d2 with its new class, and
  // the action with the new UID in place of d1.
  actions->ApplyDiff(section);
  ASSERT_EQ(actions->GetCount(), 3);
  EXPECT_EQ(actions->GetItem(CVyString(L"DTEXT"))->GetUID().toQString(), QStringLiteral("d2"));
  EXPECT_EQ(actions->GetItem(CVyString(L"MTEXT"))->GetUID().toQString(), changedUid);
  EXPECT_EQ(CVyUIDefinitionId(actions->GetItem(CVyString(L"MTEXT"))->GetDefinition()),
            QStringLiteral("ID_B"));

  QDomElement none = out.createElement(QStringLiteral("double_click_actions"));
  // A collection compared with itself writes nothing. This also holds after the run above gave one
  // of its items a new UID, as both sides now have the same one.
  current->GetDoubleClickActionsImpl()->CreateDiff(none, *current->GetDoubleClickActionsImpl());
  EXPECT_FALSE(none.hasChildNodes());
}

TEST_F(ItemsTest, RunningADefinitionQueuesItsMacroWithTheEchoMenuechoAsks)
{
  // The quiet column stands for the two options that suppress output, and the names column for
  // both suppressed command names and disabled history. The value 0 leaves the output on for
  // ID_NEW, while 2 and 3 turn it off. The last row is the one that also expects a hidden command
  // to be allowed.
  const struct
  {
    short menuecho;
    const wchar_t* id;
    const wchar_t* command;
    bool quiet;
    bool names;
    bool hidden;
  } cases[] = {
    {0, L"ID_NEW", L"^C^C_NEW", false, false, false},
    {2, L"ID_NEW", L"^C^C_NEW", true, false, false},
    {3, L"ID_NEW", L"^C^C_NEW", true, false, false},
    {1, L"ID_WEBHELP", L"'_WEBHELP_ON", true, true, true},
  };
  for (const auto& c : cases) {
    host->setMENUECHO(c.menuecho);
    itemsHub.sent.clear();
    CVyUIItemDefinitionImpl definition(c.id);
    definition.SetCommand(c.command);
    // The definition is run through its context, which ends in a queued macro. The shortcut test
    // further down shows the other way, where the macro is sent at once.
    definition.GetContext()->OnCommand(&definition);
    ASSERT_EQ(itemsHub.sent.size(), 1u) << c.menuecho;
    const Sent& sent = itemsHub.sent.front();
    EXPECT_TRUE(sent.queued);
    // The macro arrives unchanged, with its leading "^C^C" or apostrophe; the two ignore options
    // stay off, so the receiver still gives those characters their meaning.
    EXPECT_EQ(sent.text, QString::fromWCharArray(c.command));
    EXPECT_EQ(sent.data.suppressSystemOutput, c.quiet) << c.menuecho;
    EXPECT_EQ(sent.data.suppressCommandOutput, c.quiet) << c.menuecho;
    EXPECT_EQ(sent.data.suppressCommandNames, c.names);
    EXPECT_EQ(sent.data.disableHistory, c.names);
    EXPECT_EQ(sent.data.hiddenCommandAllowed, c.hidden);
    EXPECT_FALSE(sent.data.ignoreMacroSymbols);
    EXPECT_FALSE(sent.data.ignoreWhiteSpace);
  }
  host->setMENUECHO(0);

  // Without a drawing a command that needs one is ignored, as is an obsolete one.
  itemsHub.sent.clear();
  // A group is used here, so that the line command is judged as an ordinary member of a group. No
  // drawing is open, as the provider answers null.
  CVyUIGroupImpl group(L"G", CVyString());
  auto* line = new CVyUIItemDefinitionImpl(L"ID_Line");
  line->SetCommand(L"_LINE");
  group.GetUIItemDefinitions()->Add(line);
  line->GetContext()->OnCommand(line);
  // Its id is one that needs no drawing, as the rows above show, so the missing drawing is not
  // what stops it.
  CVyUIItemDefinitionImpl old(L"ID_NEW");
  old.SetObsolete(true);
  old.GetContext()->OnCommand(&old);
  EXPECT_TRUE(itemsHub.sent.empty());
}

// Adds a main window, on which the shortcut objects live as children, and owns the groups that a
// test registers. The hub's frame pointer is what makes the window findable for the code under
// test.
class ShortcutWindowTest : public ItemsTest
{
protected:
  void SetUp() override
  {
    ItemsTest::SetUp();
    window = std::make_unique<CVyMainWindowImpl>();
    itemsHub.frame = window.get();
  }
  void TearDown() override
  {
    // The groups are destroyed while the window still exists, and the hub forgets the frame only
    // after the window is gone. A shortcut object belongs to the window, so an item that gives it
    // up on destruction needs the window to be alive.
    groups.clear();
    ui.groups.clear();
    window.reset();
    itemsHub.frame = nullptr;
    ItemsTest::TearDown();
  }
  // Returns a pointer that the fixture owns. It stays valid when more groups are registered: the
  // vector may move its unique_ptrs, but not the groups they point to.
  CVyUIGroupImpl* registered(const QString& sections, const wchar_t* name)
  {
    groups.push_back(std::make_unique<CVyUIGroupImpl>(CVyString(name), CVyString()));
    // The group is registered before it is loaded, so that walks over the registered groups made
    // during loading already find it. This is what lets one group's shortcut take a key from
    // another.
    ui.groups.push_back(groups.back().get());
    QDomDocument document;
    EXPECT_TRUE(groups.back()->LoadXML(parse(document, groupXml(sections)), false));
    return groups.back().get();
  }
  QList<QShortcut*> named(const char* key) const
  {
    // The shortcut objects carry their key's text as object name, so counting the matches tells
    // how many objects compete for one key. Two for the same key would make Qt treat the press as
    // ambiguous.
    return window->findChildren<QShortcut*>(QLatin1String(key));
  }
  void press(Qt::Key key)
  {
    // Qt delivers window shortcuts only in the active window, so it is shown and activated before
    // the key is sent.
    window->show();
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), key);
  }

  std::unique_ptr<CVyMainWindowImpl> window;
  std::vector<std::unique_ptr<CVyUIGroupImpl>> groups;
};

TEST_F(ShortcutWindowTest, AShortcutOnF3ReplacesTheFixedF3AndSendsItsMacroAtOnce)
{
  const QString definitions =
    QStringLiteral("<definitions><definition id=\"ID_NEW\" command=\"^C^C_LINE\"/>"
                   "<definition id=\"ID_OPEN\" command=\"^C^C_OPEN\"/>"
                   "<definition id=\"ID_Circle\" command=\"_CIRCLE\"/></definitions>");
  CVyUIGroupImpl* plain = registered(definitions, L"Plain");
  (void)plain;
  // Registering a group without any shortcuts is enough for the window to have its fixed keys, one
  // object for each of those checked here.
  ASSERT_EQ(named("F3").size(), 1);
  EXPECT_NE(qobject_cast<CVyPredefinedShortcut*>(named("F3").front()), nullptr);
  EXPECT_EQ(named("F12").size(), 1);

  CVyUIGroupImpl* group = registered(
    definitions + QStringLiteral("<shortcut_keys>"
                                 "<shortcut uid=\"s1\" definition_ref=\"ID_NEW\" accelerator=\"F3\"/>"
                                 "<shortcut uid=\"s2\" definition_ref=\"ID_Circle\" accelerator=\"F4\"/>"
                                 "</shortcut_keys>"),
    L"Custom");
  // Still exactly one object for F3, now of the class for customised shortcuts. F7, which the
  // group does not mention, keeps its fixed one.
  ASSERT_EQ(named("F3").size(), 1);
  EXPECT_NE(qobject_cast<CVyShortcut*>(named("F3").front()), nullptr);
  EXPECT_NE(qobject_cast<CVyPredefinedShortcut*>(named("F7").front()), nullptr);

  itemsHub.sent.clear();
  press(Qt::Key_F3);
  ASSERT_EQ(itemsHub.sent.size(), 1u);
  // A shortcut sends its macro directly instead of queueing it, in contrast to running the
  // definition through its context.
  EXPECT_FALSE(itemsHub.sent.front().queued);
  EXPECT_EQ(itemsHub.sent.front().text, QStringLiteral("^C^C_LINE"));
  EXPECT_FALSE(itemsHub.sent.front().data.ignoreMacroSymbols);
  EXPECT_FALSE(itemsHub.sent.front().data.ignoreWhiteSpace);

  // A command that needs a drawing does nothing without one.
  itemsHub.sent.clear();
  press(Qt::Key_F4);
  EXPECT_TRUE(itemsHub.sent.empty());

  QKeySequence keys;
  // Goes the other way, from a definition to its key, and hands the key back through the
  // reference. The definition is looked up as "id_new" and the item refers to it as "ID_NEW", so
  // the answer does not depend on the spelling.
  EXPECT_TRUE(group->GetAcceleratorsImpl()->ResolveDefinitionById(
    group->GetUIItemDefinitions()->FindItem(L"id_new"), keys));
  EXPECT_EQ(keys, QKeySequence(Qt::Key_F3));

  // Removed, the item gives F3 back to the fixed shortcut.
  CVyUIAccelerator* item = group->GetAccelerators()->GetItem(0);
  // Removing gives the item back to the caller, who has to delete it. The window is expected to
  // have its fixed F3 afterwards, which shows that the customised object is gone from it too.
  ASSERT_TRUE(group->GetAccelerators()->Remove(item));
  delete item;
  ASSERT_EQ(named("F3").size(), 1);
  EXPECT_NE(qobject_cast<CVyPredefinedShortcut*>(named("F3").front()), nullptr);
}

TEST_F(ShortcutWindowTest, TheLaterItemOfAKeyWinsAcrossGroupsAndAnObsoleteOneClearsTheKey)
{
  const QString definitions = QStringLiteral("<definitions><definition id=\"ID_NEW\" command=\"_NEW\"/>"
                                             "<definition id=\"ID_OPEN\" command=\"_OPEN\"/></definitions>");
  // Both elements ask for Ctrl+K in the same group. The later one, b, stays, and a is gone from
  // the collection as well as from the window, so the count is one.
  CVyUIGroupImpl* first = registered(
    definitions + QStringLiteral("<shortcut_keys>"
                                 "<shortcut uid=\"a\" definition_ref=\"ID_NEW\" accelerator=\"Ctrl+K\"/>"
                                 "<shortcut uid=\"b\" definition_ref=\"ID_OPEN\" accelerator=\"Ctrl+K\"/>"
                                 "</shortcut_keys>"),
    L"First");
  ASSERT_EQ(first->GetAccelerators()->GetCount(), 1);
  EXPECT_EQ(first->GetAccelerators()->GetItem(0)->GetUID().toQString(), QStringLiteral("b"));
  EXPECT_EQ(named("Ctrl+K").size(), 1);

  CVyUIGroupImpl* second = registered(
    definitions + QStringLiteral("<shortcut_keys>"
                                 "<shortcut uid=\"c\" definition_ref=\"ID_NEW\" accelerator=\"Ctrl+K\"/>"
                                 "</shortcut_keys>"),
    L"Second");
  // Loading the second group took the key from the first, and with it the whole item. An item
  // without its key is not left behind in the earlier group.
  EXPECT_EQ(first->GetAccelerators()->GetCount(), 0);
  EXPECT_EQ(second->GetAccelerators()->GetCount(), 1);
  itemsHub.sent.clear();
  // Plain K also brings the window to the front. It must not set off the Ctrl+K shortcut, so the
  // single entry checked below comes from the second key press.
  press(Qt::Key_K);
  QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(itemsHub.sent.size(), 1u);
  EXPECT_EQ(itemsHub.sent.front().text, QStringLiteral("_NEW"));

  // A changed record with only the key moves the item to the new key and keeps its command.
  QDomDocument patch;
  // The record names the item by id and has no definition_ref. What a record does not mention
  // stays, so the item still runs ID_NEW under Ctrl+J. The old Ctrl+K object has to disappear, or
  // both keys would work.
  second->GetAcceleratorsImpl()->ApplyDiff(
    parse(patch, QStringLiteral("<accelerators><changed id=\"c\" accelerator=\"Ctrl+J\"/></accelerators>")));
  EXPECT_EQ(named("Ctrl+K").size(), 0);
  EXPECT_EQ(named("Ctrl+J").size(), 1);
  EXPECT_EQ(CVyUIDefinitionId(second->GetAccelerators()->GetItem(0)->GetDefinition()),
            QStringLiteral("ID_NEW"));

  // An obsolete element for the key takes its shortcuts and the holder goes; it is not kept.
  CVyUIGroupImpl* third =
    registered(definitions + QStringLiteral("<shortcut_keys>"
                                            "<shortcut uid=\"d\" accelerator=\"Ctrl+J\" obsolete=\"true\"/>"
                                            "</shortcut_keys>"),
               L"Third");
  // The obsolete element leaves no item in its own group, removes c from the second group and
  // leaves Ctrl+J without a shortcut object.
  EXPECT_EQ(third->GetAccelerators()->GetCount(), 0);
  EXPECT_EQ(second->GetAccelerators()->GetCount(), 0);
  EXPECT_EQ(named("Ctrl+J").size(), 0);
}

// Changes a valid group file at random and sends each result that is still XML through loading,
// merging, saving, comparing and patching. Apart from the shortcut count at the end it checks no
// values; the point is that broken ids, numbers and nesting are survived.
TEST_F(ShortcutWindowTest, SeededMutationsOfTheItemSectionsNeverCrash)
{
  const QString sections =
    QStringLiteral("<definitions><definition id=\"ID_NEW\" name=\"New\" command=\"^C^C_NEW\" "
                   "darkIconName=\"d\" obsolete=\"false\"/><definition id=\"ID_Line\" command=\"_LINE\"/>"
                   "</definitions><shortcut_keys><shortcut uid=\"s1\" definition_ref=\"ID_NEW\" "
                   "accelerator=\"F3\"/><shortcut uid=\"s2\" definition_ref=\"ID_Line\" "
                   "accelerator=\"Ctrl+Shift+L\"/></shortcut_keys><double_click_actions><action "
                   "uid=\"d1\" class=\"MTEXT\" definition_ref=\"ID_Line\"/></double_click_actions>"
                   "<toolbars><toolbar UID=\"T1\" name=\"T\" orientation=\"4\" rows=\"2\"><toolbar UID=\"b\" "
                   "definition_ref=\"ID_Line\"/><toolbar UID=\"f\" definition_ref=\"T1\"/><toolbar/></toolbar>"
                   "</toolbars><tablet_menus><menu rows_num=\"2\" columns_num=\"2\"><row><item "
                   "definition_ref=\"ID_NEW\"/></row></menu></tablet_menus><temp_override_keys><key uid=\"k\" "
                   "accelerator=\"Shift+F8\" macrodown=\"a\" macroup=\"b\"/></temp_override_keys>");
  const QByteArray fixture = groupXml(sections).toUtf8();
  // The unchanged group that the mutated ones are compared with. It stays registered during all
  // rounds, so its shortcuts compete with those of each mutated group.
  CVyUIGroupImpl* reference = registered(sections, L"Reference");
  // A fixed seed makes each run produce the same texts, so a failing round can be reached again.
  QRandomGenerator random(20261227);
  for (int round = 0; round < 3000; ++round) {
    QByteArray text = fixture;
    // One to four edits per round, since bounded(4) gives 0 to 3. Few edits leave a fair share of
    // the texts well-formed; many would mostly test the XML parser.
    for (int edits = 1 + random.bounded(4); edits > 0; --edits) {
      const int at = random.bounded(text.size());
      switch (random.bounded(3)) {
      case 0:
        // The upper bound is exclusive, so this puts in a printable ASCII character from 32 to
        // 126, which can hit a quote or a bracket as well as a value.
        text[at] = static_cast<char>(random.bounded(32, 127));
        break;
      case 1:
        text.remove(at, 1 + random.bounded(8));
        break;
      default:
        // Copies 1 to 40 bytes of the text itself to another place. This is the edit that yields
        // doubled attributes, repeated ids and nested pieces of elements, which random characters
        // would hardly build.
        text.insert(at, text.mid(random.bounded(text.size()), 1 + random.bounded(40)));
        break;
      }
    }
    QDomDocument document;
    // Texts that are no longer XML stop here, before the group is made and registered, so skipping
    // the rest of the round leaves no pointer behind in the registry.
    if (!document.setContent(text))
      continue;
    CVyUIGroupImpl group(L"Mutated", CVyString());
    // Registered for the duration of the round only. The group is a local, so the matching
    // pop_back has to run before the end of the loop body.
    ui.groups.push_back(&group);
    group.LoadXML(document.documentElement(), false);
    // Reading the same content a second time as a merge makes elements meet the items they created
    // just before, including the doubled and half-broken ones.
    group.LoadXML(document.documentElement(), true);
    QDomDocument out;
    QDomElement root = out.createElement(QStringLiteral("ui"));
    out.appendChild(root);
    group.SaveXML(root);
    QDomElement definitions = out.createElement(QStringLiteral("definitions"));
    group.GetUIItemDefinitionsImpl()->CreateDiff(definitions, *reference->GetUIItemDefinitionsImpl());
    // Applies the differences to the very group they were written from, so its own additions meet
    // items it already has and its removals name items it lacks.
    group.GetUIItemDefinitionsImpl()->ApplyDiff(definitions);
    QDomElement keys = out.createElement(QStringLiteral("accelerators"));
    group.GetAcceleratorsImpl()->CreateDiff(keys, *reference->GetAcceleratorsImpl());
    group.GetAcceleratorsImpl()->ApplyDiff(keys);
    QDomElement actions = out.createElement(QStringLiteral("double_click_actions"));
    group.GetDoubleClickActionsImpl()->CreateDiff(actions, *reference->GetDoubleClickActionsImpl());
    group.GetDoubleClickActionsImpl()->ApplyDiff(actions);
    QDomElement toolbars = out.createElement(QStringLiteral("toolbars"));
    group.GetToolbarsImpl()->CreateDiff(toolbars, *reference->GetToolbarsImpl());
    // Here the reference is patched instead of the mutated group, so its toolbars carry the
    // changes of earlier rounds into the later ones.
    reference->GetToolbarsImpl()->ApplyDiff(toolbars);
    QDomElement overrides = out.createElement(QStringLiteral("temp_override_keys"));
    group.GetTempOverrideKeysImpl()->CreateDiff(overrides, *reference->GetTempOverrideKeysImpl());
    group.GetTempOverrideKeysImpl()->ApplyDiff(overrides);
    // Takes out the mutated group, which was the last to be pushed, leaving the reference
    // registered. The group itself is destroyed right after, when the loop body ends.
    ui.groups.pop_back();
  }
  // Every window still has one shortcut object per function key.
  for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
    EXPECT_LE(window->findChildren<QShortcut*>(QKeySequence(key).toString(QKeySequence::PortableText)).size(),
              1);
}
} // namespace noru::test::customisation

// ---- definitions: saving, import and icons ----

namespace noru::test::customisation
{
namespace
{
// Writes one definition into the given document and returns its element, or a null element when
// nothing was written. The caller owns the document and needs a fresh one for each call, as the
// section becomes its root.
QDomElement savedDefinition(CVyUIItemDefinitionImpl& definition, QDomDocument& out)
{
  QDomElement parent = out.createElement(QStringLiteral("definitions"));
  out.appendChild(parent);
  definition.SaveXML(parent);
  return parent.firstChildElement(QStringLiteral("definition"));
}

// The element with its attributes in name order (a document keeps them in no fixed order) and
// its child elements in theirs.
QString canonical(const QDomElement& element)
{
  // Compares structure, not text: attributes are sorted, child elements keep their order, and text
  // nodes and comments are left out. Values are not escaped again, so the result is meant for
  // comparison and not for parsing.
  QStringList attributes;
  const QDomNamedNodeMap map = element.attributes();
  for (int i = 0; i < map.count(); ++i)
    attributes << map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"');
  attributes.sort();
  QString out = QLatin1Char('<') + element.tagName();
  for (const QString& attribute : attributes)
    out += QLatin1Char(' ') + attribute;
  out += QLatin1Char('>');
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
    out += canonical(child);
  return out + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}

// Takes expected elements as plain text, so a test can write their attributes in whatever order
// reads best and still compare them with an element from a document.
QString canonical(const QString& xml)
{
  QDomDocument document;
  document.setContent(xml);
  return canonical(document.documentElement());
}

// Sorted, because a QDom element hands out its attributes in no dependable order. Expected lists
// therefore have to be in alphabetical order too.
QStringList attributeNames(const QDomElement& element)
{
  QStringList names;
  const QDomNamedNodeMap attributes = element.attributes();
  for (int i = 0; i < attributes.count(); ++i)
    names << attributes.item(i).nodeName();
  names.sort();
  return names;
}

// Both names are filled in by one arg call, so a percent sign in the first could not be taken for
// the place of the second.
QString macroXml(const QString& small, const QString& large)
{
  return QStringLiteral("<MenuMacro UID=\"ID_Mine\"><Revision/><Macro type=\"Any\"><Name>Mine</Name>"
                        "<Command>^C^C_MINE</Command><HelpString>Draws mine</HelpString>"
                        "<SmallImage Name=\"%1\"/><LargeImage Name=\"%2\"/></Macro></MenuMacro>")
    .arg(small, large);
}
} // namespace

TEST_F(ItemsTest, DefinitionIsWrittenWithEveryAttributeRepeatWithoutCommandAndTheResourceFile)
{
  QDomDocument document;
  CVyUIItemDefinitionImpl repeat(L"action_Repeat");
  repeat.SetCommand(L"_REPEAT");
  QDomDocument out;
  const QDomElement written = savedDefinition(repeat, out);
  // All nine attributes are there although just the id and a command were set, so a reader finds
  // each of them even when it is empty. The obsolete attribute is not among them, as the flag is
  // off.
  EXPECT_EQ(attributeNames(written),
            (QStringList{"command", "darkIconName", "description", "iconName", "iconRecource", "id",
                         "lightIconName", "name", "smallIconName"}));
  EXPECT_TRUE(written.attribute(QStringLiteral("command")).isEmpty());
  // Writing also clears the command in memory, so the definition and the file agree after a save.
  EXPECT_TRUE(repeat.GetCommand().isEmpty());

  // An imported definition without its own icon resource names the file its icons came with.
  CVyUIItemDefinitionImpl imported(L"ID_X");
  imported.SetResourceDLLFileName(L"icons.rcc");
  QDomDocument out2;
  EXPECT_EQ(savedDefinition(imported, out2).attribute(QStringLiteral("iconRecource")), QStringLiteral("icons.rcc"));
  // Once the definition has a resource of its own, that one is written and the file set beforehand
  // is only a fallback. With just a light icon given, the dark attribute repeats its name.
  imported.SetLightIconInfo(L"light.png", L"own.rcc");
  QDomDocument out3;
  const QDomElement own = savedDefinition(imported, out3);
  EXPECT_EQ(own.attribute(QStringLiteral("iconRecource")), QStringLiteral("own.rcc"));
  EXPECT_EQ(own.attribute(QStringLiteral("darkIconName")), QStringLiteral("light.png"));

  // Read back, the same element comes out again.
  CVyUIItemDefinitionImpl again;
  again.LoadXML(own);
  QDomDocument out4;
  // Elements are compared in canonical form, as two saves may list the same attributes in
  // different order.
  EXPECT_EQ(canonical(savedDefinition(again, out4)), canonical(own));

  // A run-time definition writes nothing.
  CVyUIItemDefinitionImpl runtime(L"ID_R");
  runtime.SetRuntime(true);
  QDomElement parent = out.createElement(QStringLiteral("definitions"));
  // The refusal shows in the result as well as in the section, which stays empty; for a caller,
  // false here means that there is nothing to store.
  EXPECT_FALSE(runtime.SaveXML(parent));
  EXPECT_FALSE(parent.hasChildNodes());
}

TEST_F(ItemsTest, ResourceIconNamesMapToTheProgramsImages)
{
  // The prefix may be in any letter case, and "16_" after it selects the small images, while "32_"
  // or no size selects the large ones. So "rcdata_16_LINE" has the key LINE and gives
  // small_icons/draw/line.png. BEDIT shows that the large and small file names of one key can
  // differ.
  const struct
  {
    const char* name;
    const char* mapped;
  } cases[] = {
    {"rcdata_16_LINE", ":/images/small_icons/draw/line.png"},
    {"RCDATA_LINE", ":/images/icons/draw/line.png"},
    {"RCDATA_NEW", ":/images/icons/command/new.png"},
    {"RCDATA_16_REVCLOUD", ":/images/small_icons/rev_cloud/freehand_cloud.png"},
    {"RCDATA_32_REVCLOUD", ":/images/icons/rev_cloud/freehand_cloud_24x.png"},
    {"RCDATA_BEDIT", ":/images/icons/refedit/edit_component_32x.png"},
    {"RCDATA_16_BEDIT", ":/images/small_icons/refedit/edit_component_16x.png"},
    // The key keeps its letter case; empty keys, unknown keys and other names stay as they are.
    {"RCDATA_16_line", "RCDATA_16_line"},
    {"RCDATA_16_", "RCDATA_16_"},
    {"RCDATA_16_NOSUCHICON", "RCDATA_16_NOSUCHICON"},
    {"ICON_16_BLANK", "ICON_16_BLANK"},
    {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CVyUIItemDefinitionImpl::MapIconName(CVyString(QLatin1String(c.name))).toQString(),
              QLatin1String(c.mapped))
      << c.name;

  // The table's own file: a later row replaces an earlier one; no small name means the large one.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("map.xml"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<iconmapping><map name=\"A\" mappedName=\"a.png\"/><map name=\"A\" mappedName=\"b.png\"/>"
               "<map name=\"C\" mappedName=\"c.png\" smallMappingName=\"c16.png\"/></iconmapping>");
  }
  CVyIconMappingTable table;
  ASSERT_TRUE(CVyUIItemDefinitionImpl::LoadIconMapping(path, table));
  // Three rows make two entries, because the second row for A replaces the first.
  EXPECT_EQ(table.size(), 2u);
  // A's surviving row has just a mappedName, so that name serves for the small image as well. C
  // names a small one of its own and keeps it.
  EXPECT_EQ(table[QStringLiteral("A")].smallName.toQString(), QStringLiteral("b.png"));
  EXPECT_EQ(table[QStringLiteral("C")].smallName.toQString(), QStringLiteral("c16.png"));
  CVyIconMappingTable untouched;
  // A file that cannot be opened gives false. The same table is passed to the broken file below,
  // and it has to be empty after both, so a failed load leaves nothing half read.
  EXPECT_FALSE(CVyUIItemDefinitionImpl::LoadIconMapping(folder.filePath(QStringLiteral("none.xml")), untouched));
  {
    QFile file(path);
    // Truncated, so the text below replaces the table written before. It breaks off inside a tag
    // and cannot be parsed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<iconmapping><map");
  }
  EXPECT_FALSE(CVyUIItemDefinitionImpl::LoadIconMapping(path, untouched));
  EXPECT_TRUE(untouched.empty());
}

// The images the icon mapping names ship in the program, light and dark, and every command of the
// shipped customisation has both: each path draws at a toolbar's size.
TEST_F(ItemsTest, EveryMappedAndEveryShippedImageDraws)
{
  // The first mapping loads the table and makes the program's images known.
  CVyUIItemDefinitionImpl::MapIconName(L"RCDATA_LINE");
  const CVyIconMappingTable& table = CVyUIItemDefinitionImpl::GetIconMappingTable();
  ASSERT_GE(table.size(), 17u);
  // A QIcon made from a path is not null even when the file is missing, so the test has to ask for
  // a pixmap; that is null when the image cannot be loaded.
  const auto draws = [](const QString& path) { return !QIcon(path).pixmap(20, 20).isNull(); };
  // Each row is tried in three places: large, small and large for the dark theme. The names in the
  // table are relative, so the folder is put in front here.
  for (const auto& row : table) {
    for (const QString& path :
         {QStringLiteral(":/images/icons/") + row.second.largeName.toQString(),
          QStringLiteral(":/images/small_icons/") + row.second.smallName.toQString(),
          QStringLiteral(":/images/icons/dark/") + row.second.largeName.toQString()})
      EXPECT_TRUE(draws(path)) << row.first.toStdString() << ": " << path.toStdString();
  }

  QFile shipped(noru::test::sourceDir() + QStringLiteral("/Default Files/UI/en/application.xml"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QDomDocument document;
  ASSERT_TRUE(document.setContent(&shipped));
  const QDomNodeList definitions = document.elementsByTagName(QStringLiteral("definition"));
  // Guards against an empty or wrong file, with which the loop below would pass without having
  // checked anything.
  ASSERT_GT(definitions.count(), 30);
  for (int i = 0; i < definitions.count(); ++i) {
    CVyUIItemDefinitionImpl definition;
    definition.LoadXML(definitions.at(i).toElement());
    const QString id = definition.GetID().toQString();
    // The lists the menus fill at run time (recent files, open drawings, tool windows, toolbars)
    // are entries of their own, without an image.
    if (id.startsWith(QLatin1String("menu_")) || id == QLatin1String("ID_TOOLBAR"))
      continue;
    // Both themes are asked for at the same size of 20 and each has to give pixels, so a
    // definition with an image for one theme only must still answer for the other.
    EXPECT_FALSE(definition.GetLightIcon(20).pixmap(20, 20).isNull()) << id.toStdString();
    EXPECT_FALSE(definition.GetDarkIcon(20).pixmap(20, 20).isNull()) << id.toStdString();
  }
}

TEST_F(ItemsTest, ImportedMacrosTakeTheirIconsFromTheResourceFileOrTheProgramsImages)
{
  // Each row gives the resource file and the two image names of the macro, then the light name,
  // dark name and resource expected from them. The dark name is filled only in the row with a
  // resource file. In the last row there is no small image, and the large name comes through
  // unmapped.
  const struct
  {
    const char* resourceFile;
    const char* small;
    const char* large;
    const char* light;
    const char* dark;
    const char* resource;
  } cases[] = {
    // With the file of resources both themes use the small image from there.
    {"icons.rcc", "RCDATA_16_LINE", "RCDATA_32_LINE", "RCDATA_16_LINE", "RCDATA_16_LINE", "icons.rcc"},
    // Without it the names are mapped, the large image last.
    {"", "RCDATA_16_LINE", "RCDATA_32_LINE", ":/images/icons/draw/line.png", "", ""},
    {"", "RCDATA_16_LINE", "", ":/images/small_icons/draw/line.png", "", ""},
    // A plain name that draws nothing is kept: it has no mapped form.
    {"", "MYICON", "", "MYICON", "", ""},
    // Blank placeholders are not set, but their mapped form is, the large one last.
    {"", "ICON_16_BLANK", "ICON_32_BLANK", "ICON_32_BLANK", "", ""},
    {"", "", "RCDATA_32_LINE", "RCDATA_32_LINE", "", ""},
  };
  for (const auto& c : cases) {
    QDomDocument document;
    CVyUIItemDefinitionImpl definition;
    // Set before the import, since it decides whether the image names are kept for the resource
    // file or looked up among the program's images.
    definition.SetResourceDLLFileName(CVyString(QLatin1String(c.resourceFile)));
    EXPECT_TRUE(definition.LoadCUI(
      parse(document, macroXml(QLatin1String(c.small), QLatin1String(c.large)))));
    EXPECT_EQ(definition.GetID().toQString(), QStringLiteral("ID_Mine"));
    EXPECT_EQ(definition.GetName().toQString(), QStringLiteral("Mine"));
    EXPECT_EQ(definition.GetCommand().toQString(), QStringLiteral("^C^C_MINE"));
    EXPECT_EQ(definition.GetDescription().toQString(), QStringLiteral("Draws mine"));
    CVyString resource;
    EXPECT_EQ(definition.GetLightIconInfo(resource).toQString(), QLatin1String(c.light)) << c.small;
    EXPECT_EQ(definition.GetDarkIconInfo(resource).toQString(), QLatin1String(c.dark)) << c.small;
    // Holds what the dark icon's call put there, the later of the two calls that fill it.
    EXPECT_EQ(resource.toQString(), QLatin1String(c.resource)) << c.small;
  }
  // A macro without its parts gives empty values and still counts as read.
  QDomDocument document;
  CVyUIItemDefinitionImpl bare;
  EXPECT_TRUE(bare.LoadCUI(parse(document, QStringLiteral("<MenuMacro UID=\"ID_Bare\"/>"))));
  EXPECT_EQ(bare.GetID().toQString(), QStringLiteral("ID_Bare"));
  EXPECT_TRUE(bare.GetCommand().isEmpty());

  // The collection imports every macro of the file with its resource file.
  Definitions definitions;
  // The collection passes its resource file on to the definitions it creates. It therefore has to
  // be set before LoadCUI, as the check on the imported definition's resource shows.
  definitions.SetResourceDLLFileName(L"icons.rcc");
  EXPECT_TRUE(definitions.LoadCUI(parse(
    document, QStringLiteral("<CustSection><MacroGroup>") + macroXml("RCDATA_16_LINE", "") +
                QStringLiteral("</MacroGroup></CustSection>"))));
  ASSERT_NE(definitions.FindItem(L"ID_Mine"), nullptr);
  CVyString resource;
  definitions.FindItem(L"ID_Mine")->GetDarkIconInfo(resource);
  EXPECT_EQ(resource.toQString(), QStringLiteral("icons.rcc"));
}

TEST_F(ItemsTest, AnIconThatIsMissingNowIsNotWrittenOverOneThatExists)
{
  // Any file that surely exists would do here. It is not an image, so the test depends on the
  // existence of the file and not on whether it can be drawn.
  const QString existing = QStringLiteral(":/mapping/iconmapping.xml");
  // Make the resource known before the test asks the file system about it.
  CVyUIItemDefinitionImpl::MapIconName(L"RCDATA_LINE");
  ASSERT_TRUE(QFileInfo::exists(existing));
  CVyUIItemDefinitionImpl base(L"A");
  CVyUIItemDefinitionImpl current(L"A");
  base.SetLightIconInfo(CVyString(existing), CVyString());
  base.SetDarkIconInfo(L"gone.png", CVyString());
  current.SetLightIconInfo(L"missing.png", CVyString());
  current.SetDarkIconInfo(CVyString(existing), CVyString());
  QDomDocument out;
  QDomElement changed = out.createElement(QStringLiteral("changed"));
  // Both icon names differ from the base. The light one now names a missing file while the base's
  // exists, so it is held back; the dark one names an existing file and is written.
  EXPECT_TRUE(current.CreateDiff(changed, base));
  EXPECT_FALSE(changed.hasAttribute(QStringLiteral("lightIconName")));
  EXPECT_EQ(changed.attribute(QStringLiteral("darkIconName")), existing);

  // Applied, icon names keep the icon resource the definition has.
  CVyUIItemDefinitionImpl target(L"A");
  target.SetLightIconInfo(L"l.png", L"res.rcc");
  QDomDocument document;
  target.ApplyDiff(parse(document, QStringLiteral("<changed id=\"A\" darkIconName=\"d.png\" "
                                                  "iconName=\"ignored\" name=\"N\"/>")));
  CVyString resource;
  // The record has no resource attribute, so res.rcc from the light icon stays in force for the
  // new dark name.
  EXPECT_EQ(target.GetDarkIconInfo(resource).toQString(), QStringLiteral("d.png"));
  EXPECT_EQ(resource.toQString(), QStringLiteral("res.rcc"));
  EXPECT_EQ(target.GetName().toQString(), QStringLiteral("N"));
  QDomDocument saved;
  // The record's iconName is not taken over: a save writes the attribute, but empty.
  EXPECT_TRUE(savedDefinition(target, saved).attribute(QStringLiteral("iconName")).isEmpty());
}
} // namespace noru::test::customisation

// ---- menu items, their collections and differences ----

namespace noru::test::customisation
{
namespace
{
// Four commands with one-letter names, so that menus and expected results can be written as short
// lists. An id such as ID_P belongs to the entry "P" of the helpers below.
const QString kMenuDefinitions = QStringLiteral(
  "<definitions><definition id=\"ID_P\" name=\"P\"/><definition id=\"ID_Q\" name=\"Q\"/>"
  "<definition id=\"ID_R\" name=\"R\"/><definition id=\"ID_S\" name=\"S\"/></definitions>");

// "UID:definition" of each item, "-" for a separator.
QStringList layout(const CVyUIMenuItemCollectionImpl& menus)
{
  // Items without a definition end in a bare colon, as "M1b:" does for a submenu. Separators lose
  // their UID here on purpose, since it may be generated and would differ between two lists that
  // are otherwise equal.
  QStringList out;
  for (CVyUIMenuItemImpl* item : menus.Items())
    out << (item->IsSeparator() ? QStringLiteral("-")
                                : item->GetUID().toQString() + QLatin1Char(':') +
                                    CVyUIDefinitionId(item->GetDefinition()));
  return out;
}

// One "menu" element per entry: "P" is an item of UID P running ID_P, "-" a separator.
QString menusXml(const QStringList& entries)
{
  // Separators are written without a UID, just with empty name and definition, so each load has to
  // tell them apart by position alone.
  QString xml = QStringLiteral("<menus>");
  for (const QString& entry : entries)
    xml += entry == QLatin1String("-")
             ? QStringLiteral("<menu name=\"\" definition_ref=\"\"/>")
             : QStringLiteral("<menu UID=\"%1\" name=\"%1\" definition_ref=\"ID_%1\"/>").arg(entry);
  return xml + QStringLiteral("</menus>");
}

// "tag:UID:index" of each difference record.
QStringList records(const QDomElement& element)
{
  // The number comes from "index" for an added record and from "new_index" for a moved one.
  // Records with neither, such as removed ones, end in a bare colon: "removed:Q:".
  QStringList out;
  for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    const QString at = e.hasAttribute(QStringLiteral("index")) ? e.attribute(QStringLiteral("index"))
                                                               : e.attribute(QStringLiteral("new_index"));
    out << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("UID")) + QLatin1Char(':') + at;
  }
  return out;
}

// Offers exactly two macros, ID_Line and ID_Arc. A popup item that refers to another id is
// therefore an unknown macro, which some tests make use of.
QString popMenuFile(const QString& popups)
{
  return QStringLiteral("<CustSection><MenuGroup><MacroGroup>"
                        "<MenuMacro UID=\"ID_Line\"><Macro><Name>Line</Name><Command>_LINE</Command></Macro></MenuMacro>"
                        "<MenuMacro UID=\"ID_Arc\"><Macro><Name>Arc</Name><Command>_ARC</Command></Macro></MenuMacro>"
                        "</MacroGroup><PopMenus>") +
         popups + QStringLiteral("</PopMenus></MenuGroup></CustSection>");
}

QString popItem(const char* uid, const char* macro)
{
  return QStringLiteral("<PopMenuItem UID=\"%1\"><NameRef>%1 label</NameRef><MacroRef MenuMacroID=\"%2\"/></PopMenuItem>")
    .arg(QLatin1String(uid), QLatin1String(macro));
}
} // namespace

TEST_F(ItemsTest, MenuElementsReadAndWriteBackAsTheyWere)
{
  // The draw menu refers to "id_p" while the definition is "ID_P", so the references are matched
  // without regard to letter case. The sections also hold a submenu, a separator, an obsolete
  // entry and two context menus, one with a type that is not a number.
  auto group = loadGroup(kMenuDefinitions +
                         QStringLiteral(
                           "<menus><menu UID=\"M1\" name=\"&amp;Draw\" definition_ref=\"\">"
                           "<menu UID=\"M1a\" name=\"Line\" definition_ref=\"id_p\"/>"
                           "<menu name=\"\" definition_ref=\"\"/>"
                           "<menu UID=\"M1b\" name=\"Sub\" definition_ref=\"\"><menu UID=\"M1c\" name=\"Q\" definition_ref=\"ID_Q\"/></menu>"
                           "<menu UID=\"M1d\" name=\"Old\" definition_ref=\"ID_R\" obsolete=\"TRUE\"/>"
                           "</menu></menus>"
                           "<context_menus><menu UID=\"C1\" name=\"Object\" definition_ref=\"\" type=\"5\">"
                           "<aliases><alias Alias=\"OBJECT_LINE\"/><alias Alias=\"object_arc\"/></aliases></menu>"
                           "<menu UID=\"C2\" name=\"Letters\" definition_ref=\"\" type=\"x\" obsolete=\"yes\"/></context_menus>"));
  CVyUIMenuItemCollectionImpl* menus = group->GetMenusImpl();
  ASSERT_EQ(menus->GetCount(), 1);
  CVyUIMenuItemImpl* draw = menus->GetItemImpl(0);
  // The obsolete entry is dropped; the others keep their order and their parent.
  EXPECT_EQ(layout(*draw->GetChildrenImpl()), (QStringList{"M1a:ID_P", "-", "M1b:"}));
  for (CVyUIMenuItemImpl* child : draw->GetChildrenImpl()->Items())
    EXPECT_EQ(child->GetParentImpl(), draw);
  CVyUIMenuItemImpl* sub = draw->GetChildrenImpl()->GetItemImpl(2);
  // A submenu has no definition, yet its name and children keep it from being a separator, though
  // a missing definition is common to both.
  EXPECT_FALSE(sub->IsAction());
  EXPECT_FALSE(sub->IsSeparator());
  EXPECT_EQ(sub->GetChildrenImpl()->GetItemImpl(0)->GetParentImpl(), sub);
  // The definition is the group's own, counted once per item.
  auto* p = dynamic_cast<CVyUIItemDefinitionImpl*>(group->GetUIItemDefinitions()->FindItem(L"ID_P"));
  EXPECT_EQ(draw->GetChildrenImpl()->GetItemImpl(0)->GetDefinition(), p);
  // One reference, from the single item that runs the command. Loading must not leave extra
  // counts, because the later tests judge by this number whether an item was destroyed.
  EXPECT_EQ(p->NumRefs(), 1);

  CVyUIMenuItemCollectionImpl* context = group->GetContextMenusImpl();
  ASSERT_EQ(context->GetCount(), 2);
  CVyUIMenuItemImpl* object = context->GetItemImpl(0);
  EXPECT_EQ(object->GetType(), static_cast<int>(CVyUI::kObjectContextMenu));
  // The object name is taken from an alias that starts with "OBJECT_": the first alias gives LINE.
  EXPECT_EQ(object->GetDxfName().toQString(), QStringLiteral("LINE"));
  EXPECT_EQ(object->GetAliases().size(), 2u);
  EXPECT_TRUE(object->IsContext());
  // The type "x" is not a number and reads as 0. The same element's obsolete="yes" is not the word
  // "true", so the menu stays.
  EXPECT_EQ(context->GetItemImpl(1)->GetType(), 0);
  EXPECT_FALSE(context->GetItemImpl(1)->IsObsolete());
  // The object name is matched without regard to letter case. An empty name finds nothing, even
  // though the type alone would match.
  EXPECT_EQ(context->GetContextMenu(CVyUI::kObjectContextMenu, L"line", CVyString()), object);
  EXPECT_EQ(context->GetContextMenu(CVyUI::kObjectContextMenu, CVyString(), CVyString()), nullptr);
  // The part up to the dot is dropped and the rest is looked up among the menus' aliases.
  EXPECT_EQ(group->ResolveAlias(L"ACAD.OBJECT_LINE"), object);

  // Written: the separator keeps empty name and definition and no type; the rest as read.
  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("menus"));
  EXPECT_TRUE(menus->SaveXML(section));
  // Walks to the section's first menu, to its first child and on to the next sibling, which is the
  // separator between the line entry and the submenu.
  const QDomElement separator = section.firstChildElement().firstChildElement().nextSiblingElement();
  EXPECT_EQ(attributeNames(separator), (QStringList{"definition_ref", "name"}));
  QDomElement contextSection = out.createElement(QStringLiteral("context_menus"));
  context->SaveXML(contextSection);
  EXPECT_EQ(canonical(contextSection.firstChildElement()),
            canonical(QStringLiteral("<menu UID=\"C1\" name=\"Object\" definition_ref=\"\" type=\"5\"><aliases>"
                           "<alias Alias=\"OBJECT_LINE\"/><alias Alias=\"object_arc\"/></aliases></menu>")));
  // Puts the two written sections into a new group, so the second save shows whether something was
  // lost or added on the way through the file.
  auto again = loadGroup(kMenuDefinitions + text(section) + text(contextSection));
  QDomDocument out2;
  QDomElement section2 = out2.createElement(QStringLiteral("menus"));
  again->GetMenusImpl()->SaveXML(section2);
  EXPECT_EQ(canonical(section2), canonical(section));

  // A merge reads an element again into the item of its UID: a known alias in other letter case
  // is not added twice, and an obsolete mark takes the item out and destroys it.
  QDomDocument document;
  EXPECT_TRUE(context->LoadXML(
    parse(document, QStringLiteral("<context_menus><menu UID=\"C1\" name=\"Renamed\" type=\"5\">"
                                   "<aliases><alias Alias=\"OBJECT_line\"/><alias Alias=\"NEW\"/></aliases></menu>"
                                   "<menu UID=\"C2\" obsolete=\"true\"/></context_menus>")),
    true));
  ASSERT_EQ(context->GetCount(), 1);
  // The same object as before the merge, so a pointer held by a workspace or a parent stays good.
  EXPECT_EQ(context->GetItemImpl(0), object);
  EXPECT_EQ(object->GetName().toQString(), QStringLiteral("Renamed"));
  // The two aliases from the first load plus NEW. OBJECT_line is taken for the OBJECT_LINE already
  // there.
  EXPECT_EQ(object->GetAliases().size(), 3u);
  // Without a group nothing is read.
  CVyUIMenuItemImpl loose;
  EXPECT_FALSE(loose.LoadXML(separator, nullptr, false));
}

TEST_F(ItemsTest, MenuLabelMarkersAndTheEnabledMark)
{
  // At most one marker is taken off. "~" at the start means disabled and "!." checked; in
  // "~!.Both" the rest "!.Both" stays in the label, and a lone "!" is ordinary text.
  const struct
  {
    const char* text;
    const char* label;
    bool disabled;
    bool checked;
  } cases[] = {{"~Line", "Line", true, false}, {"!.Grid", "Grid", false, true}, {"!", "!", false, false},
               {"", "", false, false},          {"~!.Both", "!.Both", true, false}};
  for (const auto& c : cases) {
    // All three outputs start with values that some row must overturn, so the function cannot pass
    // by leaving them alone.
    CVyString label(L"stale");
    bool disabled = true;
    bool checked = true;
    CVyUIMenuItemImpl::SplitMenuModifiers(CVyString(QLatin1String(c.text)), label, disabled, checked);
    EXPECT_EQ(label.toQString(), QLatin1String(c.label)) << c.text;
    EXPECT_EQ(disabled, c.disabled) << c.text;
    EXPECT_EQ(checked, c.checked) << c.text;
  }
  CVyUIMenuItemImpl item;
  item.SetName(L"Line");
  // The state is kept in the name as a leading "~". Disabling twice must not add a second one, or
  // enabling once would leave the item disabled.
  item.SetEnabled(false);
  item.SetEnabled(false);
  EXPECT_EQ(item.GetName().toQString(), QStringLiteral("~Line"));
  item.SetEnabled(true);
  EXPECT_EQ(item.GetName().toQString(), QStringLiteral("Line"));
  // A typed menu gets a UID at once; an ordinary item only when it joins a group.
  EXPECT_FALSE(CVyUIMenuItemImpl(CVyUI::kMainMenu).GetUID().isEmpty());
  EXPECT_TRUE(CVyUIMenuItemImpl().GetUID().isEmpty());
}

TEST_F(ItemsTest, ImportedPopupsFillTheirReferencesOnceAndDropUnknownMacros)
{
  CVyUIGroupImpl group(L"G", CVyString());
  QDomDocument document;
  // PM_Draw refers to PM_Arcs twice and to a popup that does not exist, and PM_Arcs refers to
  // PM_Deep. PM_Arcs and PM_Deep have no alias and are reached through references only; PM_Grips
  // has the alias POP500.
  const QDomElement root = parse(
    document,
    popMenuFile(QStringLiteral("<PopMenu UID=\"PM_Draw\"><Alias>POP1</Alias><Name>&amp;Draw</Name>") +
                popItem("PI_Line", "ID_Line") + QStringLiteral("<PopMenuItem UID=\"PI_Sep\" IsSeparator=\"true\"/>") +
                QStringLiteral("<PopMenuItem UID=\"PI_Cap\" IsSeparator=\"True\"/>") + popItem("PI_None", "ID_Nothing") +
                QStringLiteral("<PopMenuRef UID=\"R1\" pUID=\"PM_Arcs\"/><PopMenuRef UID=\"R2\" pUID=\"PM_Arcs\"/>"
                               "<PopMenuRef UID=\"R3\" pUID=\"PM_Missing\"/></PopMenu>"
                               "<PopMenu UID=\"PM_Arcs\"><Name>Arcs</Name>") +
                popItem("PI_Arc", "ID_Arc") +
                QStringLiteral("<PopMenuRef UID=\"R4\" pUID=\"PM_Deep\"/></PopMenu>"
                               "<PopMenu UID=\"PM_Deep\"><Name>Deep</Name>") +
                popItem("PI_Deep", "ID_Line") +
                QStringLiteral("</PopMenu><PopMenu UID=\"PM_Grips\"><Alias>POP500</Alias><Alias>GRIPS</Alias>"
                               "<Name>Grips</Name></PopMenu>")));
  // The macros are read first, because the menu items look their definitions up by id as they are
  // read and those with an unknown id are dropped.
  group.GetUIItemDefinitionsImpl()->LoadCUI(root);
  group.LoadCUIMenus(root);

  // One menu and one context menu come out of four popups. POP1 makes an ordinary menu and POP500
  // a context menu, while the two popups without alias appear only where they are referred to.
  ASSERT_EQ(group.GetMenusImpl()->GetCount(), 1);
  ASSERT_EQ(group.GetContextMenusImpl()->GetCount(), 1);
  EXPECT_EQ(group.GetContextMenusImpl()->GetItemImpl(0)->GetName().toQString(), QStringLiteral("Grips"));
  CVyUIMenuItemImpl* draw = group.GetMenusImpl()->GetItemImpl(0);
  EXPECT_EQ(draw->GetName().toQString(), QStringLiteral("&Draw"));
  // The unknown macro and the separator written "True" are dropped; the first reference becomes
  // the popup, the second and the unknown one stay separators.
  EXPECT_EQ(layout(*draw->GetChildrenImpl()), (QStringList{"PI_Line:ID_Line", "-", "R1:", "-", "-"}));
  // The third entry keeps the UID R1 of its reference but has the name and the items of PM_Arcs,
  // with itself as their parent.
  CVyUIMenuItemImpl* arcs = draw->GetChildrenImpl()->GetItemImpl(2);
  EXPECT_EQ(arcs->GetName().toQString(), QStringLiteral("Arcs"));
  EXPECT_EQ(arcs->GetParentImpl(), draw);
  ASSERT_EQ(arcs->GetChildrenImpl()->GetCount(), 2);
  EXPECT_EQ(arcs->GetChildrenImpl()->GetItemImpl(0)->GetParentImpl(), arcs);
  // References inside the copied popup resolve too.
  CVyUIMenuItemImpl* deep = arcs->GetChildrenImpl()->GetItemImpl(1);
  EXPECT_EQ(deep->GetName().toQString(), QStringLiteral("Deep"));
  EXPECT_EQ(layout(*deep->GetChildrenImpl()), (QStringList{"PI_Deep:ID_Line"}));
  EXPECT_EQ(deep->GetChildrenImpl()->GetItemImpl(0)->GetDefinition()->GetName().toQString(),
            QStringLiteral("Line"));
  auto* line = dynamic_cast<CVyUIItemDefinitionImpl*>(group.GetUIItemDefinitions()->FindItem(L"ID_Line"));
  // Counted are PI_Line and the PI_Deep inside the nested popup. No further item is left alive
  // holding the command, so the popups that only served as targets do not count.
  EXPECT_EQ(line->NumRefs(), 2);
}

TEST_F(ItemsTest, MenuDifferencesWriteTheTablesAndApplyToTheBase)
{
  // Each row gives the current list, the base list and the records expected. For {P, R} against
  // {P, Q, R}, P keeps index 0, R goes from 2 to 1 and is recorded as moved, and Q is removed. An
  // added separator has no UID, hence "added::1".
  const struct
  {
    QStringList current;
    QStringList base;
    QStringList records;
  } cases[] = {
    {{"P", "Q", "R"}, {"P", "Q", "R"}, {}},
    {{"P", "Q", "R"}, {"Q", "R"}, {"added:P:0", "moved:Q:1", "moved:R:2"}},
    {{"P", "R"}, {"P", "Q", "R"}, {"moved:R:1", "removed:Q:"}},
    {{"P", "-", "Q"}, {"P", "-", "Q"}, {}},
    {{"P", "-"}, {"P", "Q"}, {"added::1", "removed:Q:"}},
    {{"S", "P"}, {"P"}, {"added:S:0", "moved:P:1"}},
  };
  for (const auto& c : cases) {
    const std::string name = c.current.join(',').toStdString() + " / " + c.base.join(',').toStdString();
    auto current = loadGroup(kMenuDefinitions + menusXml(c.current));
    auto base = loadGroup(kMenuDefinitions + menusXml(c.base));
    QDomDocument out;
    QDomElement diff = out.createElement(QStringLiteral("menus"));
    out.appendChild(diff);
    // The result tells whether something was written, so equal lists give false. A caller can use
    // it to leave out an empty section.
    EXPECT_EQ(current->GetMenusImpl()->CreateDiff(diff, *base->GetMenusImpl()), !c.records.isEmpty()) << name;
    EXPECT_EQ(records(diff), c.records) << name;
    // Laid over the base, the base becomes the current list, parents kept.
    base->GetMenusImpl()->ApplyDiff(diff);
    EXPECT_EQ(layout(*base->GetMenusImpl()), layout(*current->GetMenusImpl())) << name;
    for (CVyUIMenuItemImpl* item : base->GetMenusImpl()->Items())
      EXPECT_EQ(item->GetParentImpl(), nullptr) << name;
  }

  // A renamed child is a "changed" record inside its parent's; another definition under the same
  // UID is the old item removed and the item added under a new UID.
  auto base = loadGroup(kMenuDefinitions + QStringLiteral("<menus><menu UID=\"M\" name=\"Menu\"><menu UID=\"A\" "
                                                          "name=\"a\" definition_ref=\"ID_P\"/><menu UID=\"B\" "
                                                          "name=\"b\" definition_ref=\"ID_Q\"/></menu></menus>"));
  // Item A differs in its name only and can be changed in place. Item B runs another command,
  // which makes it a different item under the same UID.
  auto current = loadGroup(kMenuDefinitions + QStringLiteral("<menus><menu UID=\"M\" name=\"Menu\"><menu UID=\"A\" "
                                                             "name=\"renamed\" definition_ref=\"ID_P\"/><menu UID=\"B\" "
                                                             "name=\"b\" definition_ref=\"ID_R\"/></menu></menus>"));
  QDomDocument out;
  QDomElement diff = out.createElement(QStringLiteral("menus"));
  out.appendChild(diff);
  EXPECT_TRUE(current->GetMenusImpl()->CreateDiff(diff, *base->GetMenusImpl()));
  const QDomElement menu = diff.firstChildElement(QStringLiteral("changed"));
  EXPECT_EQ(menu.attribute(QStringLiteral("UID")), QStringLiteral("M"));
  // Read after CreateDiff, because writing the differences is what gave the item its new UID.
  const QString newUid = current->GetMenusImpl()->GetItemImpl(0)->GetChildrenImpl()->GetItemImpl(1)->GetUID().toQString();
  EXPECT_NE(newUid, QStringLiteral("B"));
  // Inside the record of menu M, the renamed A has no index, as it did not move; the replacement
  // for B stands at index 1; and the old B is removed by its old UID.
  EXPECT_EQ(records(menu), (QStringList{"changed:A:", "added:" + newUid + ":1", "removed:B:"}));
  EXPECT_EQ(menu.firstChildElement(QStringLiteral("changed")).attribute(QStringLiteral("name")),
            QStringLiteral("renamed"));

  // Applied: the removed item is destroyed (its definition counts it no more), the added one
  // placed, and "added" and "moved" on one index place the moved item.
  auto* q = dynamic_cast<CVyUIItemDefinitionImpl*>(base->GetUIItemDefinitions()->FindItem(L"ID_Q"));
  ASSERT_EQ(q->NumRefs(), 1);
  base->GetMenusImpl()->ApplyDiff(diff);
  // The count going from one to zero shows that the removed item was really destroyed, not just
  // taken out of the list.
  EXPECT_EQ(q->NumRefs(), 0);
  CVyUIMenuItemImpl* applied = base->GetMenusImpl()->GetItemImpl(0);
  EXPECT_EQ(layout(*applied->GetChildrenImpl()), (QStringList{"A:ID_P", newUid + ":ID_R"}));
  EXPECT_EQ(applied->GetChildrenImpl()->GetItemImpl(0)->GetName().toQString(), QStringLiteral("renamed"));
  EXPECT_EQ(applied->GetChildrenImpl()->GetItemImpl(1)->GetParentImpl(), applied);

  auto target = loadGroup(kMenuDefinitions + menusXml({"P", "Q"}));
  QDomDocument patch;
  // S and the moved Q both claim index 0. The moved one wins and S is thrown away. The added
  // record without content becomes a separator at index 1, P fills the next free place, and index
  // 9 lies past the end, so R is appended.
  target->GetMenusImpl()->ApplyDiff(parse(
    patch, QStringLiteral("<menus><added UID=\"S\" index=\"0\"><menu UID=\"S\" name=\"S\" definition_ref=\"ID_S\"/></added>"
                          "<moved UID=\"Q\" new_index=\"0\"/>"
                          "<added UID=\"R\" index=\"9\"><menu UID=\"R\" name=\"R\" definition_ref=\"ID_R\"/></added>"
                          "<added index=\"1\"/><removed UID=\"nobody\"/><changed UID=\"nobody\" name=\"x\"/></menus>")));
  EXPECT_EQ(layout(*target->GetMenusImpl()), (QStringList{"Q:ID_Q", "-", "P:ID_P", "R:ID_R"}));
  auto* s = dynamic_cast<CVyUIItemDefinitionImpl*>(target->GetUIItemDefinitions()->FindItem(L"ID_S"));
  // The item S lost its place and was destroyed, so its command counts no item.
  EXPECT_EQ(s->NumRefs(), 0);
}

TEST_F(ItemsTest, DeepCopiesOfMenusOwnTheirItemsAndTheListRefusesTwins)
{
  auto group = loadGroup(kMenuDefinitions + QStringLiteral("<menus><menu UID=\"M\" name=\"Menu\" type=\"2\">"
                                                           "<menu UID=\"A\" name=\"a\" definition_ref=\"ID_P\"/>"
                                                           "</menu></menus>"));
  auto* p = dynamic_cast<CVyUIItemDefinitionImpl*>(group->GetUIItemDefinitions()->FindItem(L"ID_P"));
  {
    CVyUIMenuItemCollectionImpl copy;
    // Assignment makes new items with new UIDs but keeps type and definitions. Each copied item
    // counts on its definition too, so the count of ID_P goes from 1 to 2.
    copy = *group->GetMenusImpl();
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_NE(copy.GetItemImpl(0), group->GetMenusImpl()->GetItemImpl(0));
    EXPECT_EQ(copy.GetItemImpl(0)->GetType(), 2);
    EXPECT_NE(copy.GetItemImpl(0)->GetUID().toQString(), QStringLiteral("M"));
    EXPECT_FALSE(copy.GetIsGroupMember());
    EXPECT_EQ(p->NumRefs(), 2);
  }
  // The copy died with its scope and gave its reference back. Had it shared items with the
  // original, the group's menu would be gone as well.
  EXPECT_EQ(p->NumRefs(), 1);

  CVyUIMenuItemImpl* menu = group->GetMenusImpl()->GetItemImpl(0);
  // The same item may stand in the list only once. As the collection deletes its items, a second
  // entry would mean a second delete.
  EXPECT_FALSE(group->GetMenusImpl()->Add(menu));
  EXPECT_FALSE(group->GetMenusImpl()->Add(nullptr));
  EXPECT_EQ(group->GetMenusImpl()->GetCount(), 1);
  auto* first = new CVyUIMenuItemImpl();
  first->SetName(L"First");
  // A null predecessor is accepted, whereas an item that is not in the list is refused further
  // down. The new item gets its UID on joining.
  EXPECT_TRUE(group->GetMenusImpl()->InsertAfter(nullptr, first));
  EXPECT_FALSE(first->GetUID().isEmpty());
  CVyUIMenuItemImpl stranger;
  CVyUIMenuItemImpl other;
  // Both items live on the stack, so the refusal matters: had the list taken one over, it would
  // later delete an object it must not.
  EXPECT_FALSE(group->GetMenusImpl()->InsertAfter(&stranger, &other));
  EXPECT_EQ(group->GetMenusImpl()->Find(L"First"), first);
  EXPECT_TRUE(group->GetMenusImpl()->Remove(first));
  EXPECT_FALSE(group->GetMenusImpl()->Has(first));
  // Remove has handed the item back, so the test is now its owner.
  delete first;
}
} // namespace noru::test::customisation

// ---- mouse and tablet buttons ----

namespace noru::test::customisation
{
namespace
{
// "number:definition" of each button.
QStringList buttons(const CVyUIButtonsCollectionImpl& collection)
{
  // A button without a definition ends in a bare colon. UIDs are left out, as buttons are compared
  // by number and command.
  QStringList out;
  for (CVyUIButtonImpl* button : collection.Items())
    out << QString::number(button->GetButtonNumber()) + QLatin1Char(':') + CVyUIDefinitionId(button->GetDefinition());
  return out;
}
} // namespace

TEST_F(ItemsTest, ButtonsReadAndWriteTheirClickElements)
{
  auto group = loadGroup(kMenuDefinitions +
                         QStringLiteral("<mouse_clicks><click UID=\"B1\" name=\"Pick\" definition_ref=\"ID_P\" button_num=\"1\"/>"
                                        "<click name=\"Menu\" definition_ref=\"ID_Q\" button_num=\"two\"/>"
                                        "<click UID=\"B3\" definition_ref=\"ID_R\" button_num=\"3\" obsolete=\"TRUE\"/>"
                                        "<click UID=\"B4\" definition_ref=\"ID_S\" button_num=\"1\"/></mouse_clicks>"
                                        "<tablet_shift_clicks><click UID=\"T1\" definition_ref=\"ID_P\" button_num=\"7\"/>"
                                        "</tablet_shift_clicks>"));
  CVyUIButtonsCollectionImpl* mouse = group->GetMouseClicksImpl(0);
  // "two" is not a number and reads as 0, and the obsolete B3 is dropped. B1 and B4 both have
  // number 1 and are both kept, as the collection does not refuse a number that is taken.
  EXPECT_EQ(buttons(*mouse), (QStringList{"1:ID_P", "0:ID_Q", "1:ID_S"}));
  // The first of a number answers; an unknown number none.
  EXPECT_EQ(mouse->GetButton(1)->GetUID().toQString(), QStringLiteral("B1"));
  EXPECT_EQ(mouse->GetButton(5), nullptr);
  // A button read without UID gets one as it joins.
  EXPECT_FALSE(mouse->GetButton(0)->GetUID().isEmpty());
  // The index selects the section: 0 is the plain mouse_clicks section above, and 1 is the tablet
  // section for clicks with Shift.
  EXPECT_EQ(buttons(*group->GetTabletClicksImpl(1)), (QStringList{"7:ID_P"}));
  EXPECT_EQ(mouse->GetCollectionPrefix().toQString(), QStringLiteral("MB"));

  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("mouse_clicks"));
  EXPECT_TRUE(mouse->SaveXML(section));
  EXPECT_EQ(canonical(section.firstChildElement()),
            canonical(QStringLiteral("<click UID=\"B1\" name=\"Pick\" definition_ref=\"ID_P\" button_num=\"1\"/>")));
  // A button without UID writes none.
  CVyUIButtonImpl loose(nullptr, 4);
  QDomElement parent = out.createElement(QStringLiteral("mouse_clicks"));
  // The loose button never joined a collection and so has no UID; the attribute is left out
  // instead of being written empty.
  loose.SaveXML(parent);
  EXPECT_EQ(canonical(parent.firstChildElement()),
            canonical(QStringLiteral("<click name=\"\" definition_ref=\"\" button_num=\"4\"/>")));
  // Without a group there is nowhere to look the definition up, so reading is refused although the
  // element itself is well-formed.
  EXPECT_FALSE(loose.LoadXML(parent.firstChildElement(), nullptr));

  // The whole group file keeps every section's clicks.
  QDomDocument file;
  QDomElement root = file.createElement(QStringLiteral("ui"));
  file.appendChild(root);
  group->SaveXML(root);
  CVyUIGroupImpl again;
  ASSERT_TRUE(again.LoadXML(root, false));
  // Checks one mouse and one tablet section after a trip through the whole file, so two sections
  // written under each other's name would show.
  EXPECT_EQ(buttons(*again.GetMouseClicksImpl(0)), buttons(*mouse));
  EXPECT_EQ(buttons(*again.GetTabletClicksImpl(1)), (QStringList{"7:ID_P"}));
}

TEST_F(ItemsTest, ImportedButtonsAreNumberedFromTwoAndUnknownMacrosUseNoNumber)
{
  auto group = loadGroup(kMenuDefinitions);
  QDomDocument document;
  const auto item = [](const char* macro) {
    return QStringLiteral("<ButtonItem><MenuItem><MenuMacroRef><MacroRef MenuMacroID=\"%1\"/></MenuMacroRef>"
                          "</MenuItem></ButtonItem>")
      .arg(QLatin1String(macro));
  };
  CVyUIButtonsCollectionImpl* mouse = group->GetMouseClicksImpl(2);
  // Numbers start at 2 and go up only for items that are kept: ID_P gets 2, the unknown macro is
  // skipped, and ID_R gets 3 rather than 4.
  EXPECT_TRUE(mouse->LoadCUI(parse(document, QStringLiteral("<MouseButton><Alias>AUX1</Alias><Alias>AUX2</Alias>") +
                                               item("ID_P") + item("ID_Unknown") + item("ID_R") +
                                               QStringLiteral("</MouseButton>")),
                             group.get()));
  EXPECT_EQ(buttons(*mouse), (QStringList{"2:ID_P", "3:ID_R"}));
  // The imported item has no name of its own here and shows its definition's.
  EXPECT_EQ(mouse->GetButton(2)->GetName().toQString(), QStringLiteral("P"));
  EXPECT_EQ(mouse->GetAliases(), (QStringList{"AUX1", "AUX2"}));
  // The last item decides the answer.
  CVyUIButtonsCollectionImpl other;
  // The import above had an unknown macro in the middle and still returned true; here the unknown
  // one comes last and the result is false. So false does not mean that nothing was read, and a
  // section without items counts as success.
  EXPECT_FALSE(other.LoadCUI(parse(document, QStringLiteral("<MouseButton>") + item("ID_Unknown") +
                                               QStringLiteral("</MouseButton>")),
                             group.get()));
  EXPECT_EQ(other.GetCount(), 0);
  EXPECT_TRUE(other.LoadCUI(parse(document, QStringLiteral("<MouseButton/>")), group.get()));
}

TEST_F(ItemsTest, ButtonDifferencesMatchByNumberAndReplaceAButtonOfAnotherCommand)
{
  const QString base = kMenuDefinitions + QStringLiteral(
                                            "<mouse_clicks><click UID=\"B1\" name=\"a\" definition_ref=\"ID_P\" button_num=\"1\"/>"
                                            "<click UID=\"B2\" name=\"b\" definition_ref=\"ID_Q\" button_num=\"2\"/>"
                                            "<click UID=\"B3\" name=\"c\" definition_ref=\"ID_R\" button_num=\"3\"/></mouse_clicks>");
  auto reference = loadGroup(base);
  // Button 1 has another UID and name but the same command, button 2 runs another command, 3 is
  // missing and 4 is new. Matching by number makes the first a change in place even though the
  // UIDs differ.
  auto current = loadGroup(kMenuDefinitions + QStringLiteral(
                                                "<mouse_clicks><click UID=\"X1\" name=\"renamed\" definition_ref=\"ID_P\" button_num=\"1\"/>"
                                                "<click UID=\"B2\" name=\"b\" definition_ref=\"ID_S\" button_num=\"2\"/>"
                                                "<click UID=\"B4\" name=\"d\" definition_ref=\"ID_R\" button_num=\"4\"/></mouse_clicks>"));
  QDomDocument out;
  QDomElement diff = out.createElement(QStringLiteral("mouse_clicks"));
  out.appendChild(diff);
  EXPECT_TRUE(current->GetMouseClicksImpl(0)->CreateDiff(diff, *reference->GetMouseClicksImpl(0)));
  QStringList written;
  // Changed and removed records carry button_number, while an added one holds a whole click
  // element with button_num. One of the two texts is always empty in these records, so joining
  // them gives the number in either case.
  for (QDomElement e = diff.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    written << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("button_number")) +
                 e.firstChildElement(QStringLiteral("click")).attribute(QStringLiteral("button_num"));
  EXPECT_EQ(written, (QStringList{"changed:1", "added:2", "added:4", "removed:2", "removed:3"}));
  EXPECT_EQ(attributeNames(diff.firstChildElement(QStringLiteral("changed"))),
            (QStringList{"button_number", "name"}));
  // Button 2 runs another command, so it counts as a new button and gets a new UID while the
  // differences are written.
  EXPECT_NE(current->GetMouseClicksImpl(0)->GetButton(2)->GetUID().toQString(), QStringLiteral("B2"));

  // Applied to the reference: the old button 2 and button 3 are destroyed and the new ones come.
  auto* q = dynamic_cast<CVyUIItemDefinitionImpl*>(reference->GetUIItemDefinitions()->FindItem(L"ID_Q"));
  ASSERT_EQ(q->NumRefs(), 1);
  reference->GetMouseClicksImpl(0)->ApplyDiff(diff);
  EXPECT_EQ(q->NumRefs(), 0);
  // Button 1 is still the old object with a new name, 2 now runs ID_S, 3 is gone and 4 has come in
  // at the end.
  EXPECT_EQ(buttons(*reference->GetMouseClicksImpl(0)), (QStringList{"1:ID_P", "2:ID_S", "4:ID_R"}));
  EXPECT_EQ(reference->GetMouseClicksImpl(0)->GetButton(1)->GetName().toQString(), QStringLiteral("renamed"));

  // The same buttons write nothing; the patch file carries the mouse sections.
  auto same = loadGroup(base);
  QDomElement none = out.createElement(QStringLiteral("mouse_clicks"));
  // The temporary group made for the comparison lives until the end of the whole expression, which
  // is long enough for CreateDiff to read its buttons.
  EXPECT_FALSE(same->GetMouseClicksImpl(0)->CreateDiff(none, *loadGroup(base)->GetMouseClicksImpl(0)));
  EXPECT_FALSE(none.hasChildNodes());
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, SeededMutationsOfMenusButtonsAndImportsNeverCrash)
{
  const QString sections =
    kMenuDefinitions +
    QStringLiteral("<menus><menu UID=\"M\" name=\"Menu\"><menu UID=\"A\" name=\"a\" definition_ref=\"ID_P\"/>"
                   "<menu name=\"\" definition_ref=\"\"/><menu UID=\"B\" name=\"b\"><menu UID=\"C\" "
                   "definition_ref=\"ID_Q\"/></menu></menu></menus><context_menus><menu UID=\"X\" type=\"5\">"
                   "<aliases><alias Alias=\"OBJECT_LINE\"/></aliases></menu></context_menus><mouse_clicks>"
                   "<click UID=\"B1\" definition_ref=\"ID_P\" button_num=\"1\"/><click UID=\"B2\" "
                   "definition_ref=\"ID_R\" button_num=\"2\"/></mouse_clicks>");
  // The second text holds popups P2 and P3 that refer to each other. Filling in references
  // therefore has to stop by itself, or the import would copy without end.
  const QByteArray fixtures[] = {
    groupXml(sections).toUtf8(),
    popMenuFile(QStringLiteral("<PopMenu UID=\"P1\"><Alias>POP1</Alias><Name>D</Name>") + popItem("I1", "ID_Line") +
                QStringLiteral("<PopMenuRef UID=\"R1\" pUID=\"P2\"/></PopMenu><PopMenu UID=\"P2\"><Name>E</Name>"
                               "<PopMenuRef UID=\"R2\" pUID=\"P3\"/></PopMenu><PopMenu UID=\"P3\"><Name>F</Name>"
                               "<PopMenuRef UID=\"R3\" pUID=\"P2\"/></PopMenu>"))
      .toUtf8()};
  auto reference = loadGroup(sections, L"Reference");
  QRandomGenerator random(20261228);
  // Counts the rounds whose text was still XML, for the check at the end of the test.
  int read = 0;
  for (int round = 0; round < 5000; ++round) {
    // Even rounds start from the group file and odd ones from the import file, so both readers get
    // half of the attempts.
    QByteArray text = fixtures[round % 2];
    for (int edits = 1 + random.bounded(4); edits > 0; --edits) {
      const int at = random.bounded(text.size());
      switch (random.bounded(3)) {
      case 0:
        text[at] = static_cast<char>(random.bounded(32, 127));
        break;
      case 1:
        text.remove(at, 1 + random.bounded(8));
        break;
      default:
        text.insert(at, text.mid(random.bounded(text.size()), 1 + random.bounded(40)));
        break;
      }
    }
    QDomDocument document;
    if (!document.setContent(text))
      continue;
    ++read;
    CVyUIGroupImpl group(L"Mutated", CVyString());
    const QDomElement root = document.documentElement();
    group.LoadXML(root, false);
    group.LoadXML(root, true);
    // The same root goes to both the group loader and the importer, whichever file it came from. A
    // text in the other format has to be passed over without harm.
    group.GetUIItemDefinitionsImpl()->LoadCUI(root);
    group.LoadCUIMenus(root);
    group.GetMouseClicksImpl(1)->LoadCUI(root, &group);
    QDomDocument out;
    QDomElement saved = out.createElement(QStringLiteral("ui"));
    out.appendChild(saved);
    group.SaveXML(saved);
    QDomElement menus = out.createElement(QStringLiteral("menus"));
    group.GetMenusImpl()->CreateDiff(menus, *reference->GetMenusImpl());
    // Writes the opposite comparison into the same element, so the patch applied next contains
    // records that contradict each other. The indices and UIDs in it need not fit the list they
    // are applied to.
    reference->GetMenusImpl()->CreateDiff(menus, *group.GetMenusImpl());
    group.GetMenusImpl()->ApplyDiff(menus);
    QDomElement clicks = out.createElement(QStringLiteral("mouse_clicks"));
    group.GetMouseClicksImpl(0)->CreateDiff(clicks, *reference->GetMouseClicksImpl(0));
    group.GetMouseClicksImpl(0)->ApplyDiff(clicks);
    // Every item still sits below its collection's owner.
    for (CVyUIMenuItemImpl* item : group.GetMenusImpl()->Items())
      for (CVyUIMenuItemImpl* child : item->GetChildrenImpl()->Items())
        ASSERT_EQ(child->GetParentImpl(), item);
  }
  // Makes sure that the test did its work: if nearly all mutated texts were rejected by the
  // parser, the loop would pass without having tried the item code.
  EXPECT_GT(read, 200);
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, AMenuThatLeavesItsGroupLeavesTheWorkspacesAndShowsTheShortcutOfMAIN)
{
  auto owned = loadGroup(kMenuDefinitions + QStringLiteral(
                                              "<menus><menu UID=\"M\" name=\"Menu\"><menu UID=\"A\" name=\"a\" "
                                              "definition_ref=\"ID_P\"/></menu><menu UID=\"N\" name=\"Other\"/></menus>"
                                              "<shortcut_keys><shortcut uid=\"s1\" definition_ref=\"ID_P\" "
                                              "accelerator=\"Ctrl+L\"/></shortcut_keys>"));
  CVyUIGroupImpl* group = owned.get();
  // The name decides here: without a drawing, the shortcut texts of menu entries come from the
  // group called MAIN. loadGroup is free to use another name, so it is set afterwards.
  group->SetName(L"MAIN");
  // The manager takes the group over, hence the release. The plain pointer stays usable until
  // RemoveGroup at the end of the test.
  ASSERT_TRUE(ui.AddGroup(owned.release()));
  CVyUIWorkspaceImpl* workspace = ui.CreateWorkspace(L"W", CVyString());
  ASSERT_TRUE(ui.AddWorkspace(workspace));
  CVyUIMenuItemImpl* menu = group->GetMenusImpl()->GetItemImpl(0);
  CVyUIMenuItemImpl* other = group->GetMenusImpl()->GetItemImpl(1);
  // The workspace holds the group's own menu objects and not copies of them, as the pointer
  // comparison below confirms. A menu destroyed by its group therefore has to be taken out here
  // too.
  workspace->GetMenus()->Add(menu);
  workspace->GetMenus()->Add(other);

  // Without a drawing the shortcut text comes from the group named MAIN.
  CVyUIMenuItemImpl* entry = menu->GetChildrenImpl()->GetItemImpl(0);
  // The text is in the platform's native form, so the expected value is built the same way instead
  // of being written out. The menu itself has no command and so no key.
  EXPECT_EQ(entry->GetKeySequence().toQString(), QKeySequence(QStringLiteral("Ctrl+L")).toString(QKeySequence::NativeText));
  EXPECT_TRUE(menu->GetKeySequence().isEmpty());

  // A patch that removes the menu leaves no workspace holding it.
  QDomDocument patch;
  // Removing M destroys it, and the workspace's list has to shrink at the same time; it would
  // otherwise keep a pointer to a deleted menu.
  group->GetMenusImpl()->ApplyDiff(parse(patch, QStringLiteral("<menus><removed UID=\"M\"/></menus>")));
  EXPECT_EQ(group->GetMenusImpl()->GetCount(), 1);
  ASSERT_EQ(workspace->GetMenus()->GetCount(), 1);
  EXPECT_EQ(workspace->GetMenus()->GetItem(0), other);
  EXPECT_TRUE(ui.RemoveGroup(L"MAIN"));
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, MenuActionsAreClassifiedByTheirSubmenusNames)
{
  // The object name is compared with its letter case: "menu_Default_context" has type 2, while
  // "menu_default_context" is unknown and gives 0. For types 5 and 6 the rest of the name comes
  // back as the object or command name, and the other output stays empty.
  const struct
  {
    const char* objectName;
    int type;
    const char* dxfName;
    const char* command;
  } cases[] = {
    {"menu_main", 1, "", ""},
    {"menu_Default_context", 2, "", ""},
    {"menu_EditDefault_context", 3, "", ""},
    {"menu_CommandDefault_context", 4, "", ""},
    {"menu_object_context_LINE", 5, "LINE", ""},
    {"menu_command_context_MOVE", 6, "", "MOVE"},
    {"menu_default_context", 0, "", ""},
    {"menu_file", 0, "", ""},
  };
  for (const auto& c : cases) {
    QMenu menu;
    menu.setObjectName(QLatin1String(c.objectName));
    CVyString dxfName;
    CVyString command;
    // The action given is the menu's own, so the function has to go from it to the submenu and
    // read the name there. An action without a submenu, or none at all, gives 0.
    EXPECT_EQ(CVyUIMenuItemImpl::GetActionType(menu.menuAction(), dxfName, command), c.type) << c.objectName;
    EXPECT_EQ(dxfName.toQString(), QLatin1String(c.dxfName)) << c.objectName;
    EXPECT_EQ(command.toQString(), QLatin1String(c.command)) << c.objectName;
  }
  QAction plain(nullptr);
  CVyString dxfName;
  CVyString command;
  EXPECT_EQ(CVyUIMenuItemImpl::GetActionType(&plain, dxfName, command), 0);
  EXPECT_EQ(CVyUIMenuItemImpl::GetActionType(nullptr, dxfName, command), 0);
}

TEST_F(ItemsTest, AMenuItemRunsTheBaseGroupsCommandFromACopyInItsOwnGroup)
{
  auto base = loadGroup(kMenuDefinitions, L"Base");
  // The second group below has a menu but no definitions, so ID_Q can be found only through this
  // pointer while that group is read.
  ui.base = base.get();
  auto partial = loadGroup(QStringLiteral("<menus><menu UID=\"M\" name=\"Mine\"><menu UID=\"A\" name=\"a\" "
                                          "definition_ref=\"ID_Q\"/></menu></menus>"),
                           L"Partial");
  CVyUIMenuItemImpl* entry = partial->GetMenusImpl()->GetItemImpl(0)->GetChildrenImpl()->GetItemImpl(0);
  CVyUIItemDefinition* copy = partial->GetUIItemDefinitions()->FindItem(L"ID_Q");
  ASSERT_NE(copy, nullptr);
  // The entry runs the copy in its own group, as a shortcut does. The group can then be edited and
  // saved without touching the base group's command.
  EXPECT_EQ(entry->GetDefinition(), copy);
  EXPECT_NE(copy, base->GetUIItemDefinitions()->FindItem(L"ID_Q"));
  EXPECT_EQ(copy->GetName().toQString(), QStringLiteral("Q"));
  // The base group's command counts no item of the other group.
  EXPECT_EQ(dynamic_cast<CVyUIItemDefinitionImpl*>(base->GetUIItemDefinitions()->FindItem(L"ID_Q"))->NumRefs(), 0);
  // The manager must not keep the address, as the base group is destroyed when the test returns.
  ui.base = nullptr;
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, CommandsThatNeedNoDrawingAreKnownByExactIdOrByTheStartUpGroup)
{
  // Holds "id_open" in lower case and ID_LINE, an ordinary drawing command. Neither is on its own
  // a command that runs without a drawing, so the answers below come from the group being the
  // start-up one.
  auto startUp = loadGroup(QStringLiteral("<definitions><definition id=\"id_open\"/><definition id=\"ID_LINE\"/>"
                                          "</definitions>"),
                           L"StartUp");
  auto main = loadGroup(QStringLiteral("<definitions><definition id=\"ID_OPEN\"/>"
                                       "<definition id=\"ID_QUIT\"/><definition id=\"ID_LINE\"/></definitions>"));
  // Finds the definition in the group and asks it. An id that the group lacks gives false as well,
  // so the ids passed in have to be ones the group really holds.
  const auto required = [](CVyUIGroupImpl& group, const wchar_t* id) {
    auto* definition = dynamic_cast<CVyUIItemDefinitionImpl*>(group.GetUIItemDefinitions()->FindItem(id));
    return definition && definition->IsDocumentRequired();
  };
  ui.startUp = startUp.get();
  EXPECT_FALSE(required(*main, L"ID_OPEN"));
  EXPECT_FALSE(required(*main, L"ID_QUIT"));
  EXPECT_TRUE(required(*main, L"ID_LINE"));
  // The same id in other letter case is an ordinary command, except in the start-up group.
  CVyUIItemDefinitionImpl lower(L"id_open");
  // Sets the group directly, without adding the definition: the collection already has ID_OPEN,
  // and an id that differs only in letter case would be refused.
  lower.SetOwnerGroup(main.get());
  EXPECT_TRUE(lower.IsDocumentRequired());
  EXPECT_FALSE(required(*startUp, L"id_open"));
  EXPECT_FALSE(required(*startUp, L"ID_LINE"));
  ui.startUp = nullptr;
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
namespace
{
// Two commands to draw with and one definition for a control, whose command is empty because a
// control shows a widget instead of running a macro.
const QString kToolbarDefinitions = QStringLiteral(
  "<definitions><definition id=\"ID_Line\" name=\"Line\" command=\"_LINE\" description=\"Draws lines\"/>"
  "<definition id=\"ID_Circle\" name=\"Circle\" command=\"_CIRCLE\"/>"
  "<definition id=\"control_Layer\" name=\"Layer\" command=\"\"/></definitions>");
} // namespace

TEST_F(ItemsTest, NewToolbarItemHasItsDefaultsAndGetDataFollowsThePlacement)
{
  // An item made without arguments has a button's type, but neither name nor flyout, and so counts
  // as a separator. Some of these defaults differ from what loading gives for missing attributes,
  // for instance 200 here and 0 there for the location.
  CVyUIToolbarItemImpl item;
  EXPECT_EQ(item.GetType(), CVyUIToolbarItem::kButton);
  EXPECT_EQ(item.GetOrientation(), 16);
  EXPECT_EQ(item.GetDefXLocation(), 200);
  EXPECT_EQ(item.GetDefYLocation(), 200);
  EXPECT_EQ(item.GetRows(), 1);
  EXPECT_EQ(item.GetDockRow(), 0);
  EXPECT_EQ(item.GetDockColumn(), 0);
  EXPECT_TRUE(item.GetOnByDefault());
  EXPECT_TRUE(item.GetMovable());
  EXPECT_FALSE(item.IsInMatrixToolbar());
  EXPECT_TRUE(item.IsExpanded());
  EXPECT_FALSE(item.IsVisibleInMatrixToolbar());
  EXPECT_EQ(item.GetMatrixToolbarIndex(), -1);
  EXPECT_EQ(item.GetFloatingX(), -1);
  EXPECT_EQ(item.GetFloatingY(), -1);
  EXPECT_TRUE(item.IsSeparator());

  // In these rows, 4 and 8 dock the toolbar in the area of the same number, and the other values
  // float in area 0. Only orientation 16 also hands on the stored location; 3 floats without a
  // position. A toolbar in the matrix is visible only when it is marked visible there, otherwise
  // the plain rule holds.
  const struct
  {
    int orientation;
    bool inMatrix;
    bool visibleInMatrix;
    bool visible;
    bool floating;
    int area;
    QPoint position;
  } cases[] = {
    {16, false, false, true, true, 0, QPoint(120, 80)},
    {4, false, false, true, false, 4, QPoint()},
    {8, false, false, true, false, 8, QPoint()},
    {3, false, false, true, true, 0, QPoint()},
    {4, true, false, false, false, 4, QPoint()},
    {4, true, true, true, false, 4, QPoint()},
  };
  for (const auto& c : cases) {
    CVyUIToolbarItemImpl toolbar(CVyUIToolbarItem::kButton, CVyString(L"Draw"));
    toolbar.SetOrientation(c.orientation);
    // The location, row and column are set in each row alike, so an empty position in the result
    // is GetData's choice and not a missing value.
    toolbar.SetDefXLocation(120);
    toolbar.SetDefYLocation(80);
    toolbar.SetDockRow(2);
    toolbar.SetDockColumn(3);
    toolbar.SetInMatrixToolbar(c.inMatrix);
    toolbar.SetVisibleInMatrixToolbar(c.visibleInMatrix);
    const ToolBarData data = toolbar.GetData();
    EXPECT_TRUE(data.valid);
    EXPECT_EQ(data.visible, c.visible) << c.orientation;
    EXPECT_EQ(data.floating, c.floating) << c.orientation;
    EXPECT_EQ(data.area, c.area) << c.orientation;
    EXPECT_EQ(data.position, c.position) << c.orientation;
    EXPECT_EQ(data.row, 2);
    EXPECT_EQ(data.column, 3);
  }

  // Separators, flyouts and the matrix flags.
  CVyUIToolbarItemImpl blank(CVyUIToolbarItem::kButton, CVyString(L"  \n\n  "));
  // A name of nothing but spaces and line breaks counts as empty, so the item is a separator until
  // it gets a flyout id.
  EXPECT_TRUE(blank.IsSeparator());
  blank.SetFlyoutID(CVyString(L"TB_Draw"));
  EXPECT_FALSE(blank.IsSeparator());
  EXPECT_EQ(blank.GetType(), CVyUIToolbarItem::kFlyout);
  blank.SetFlyoutID(CVyString());
  // Clearing the flyout id does not turn the item back into a button; the type stays as the id
  // made it.
  EXPECT_EQ(blank.GetType(), CVyUIToolbarItem::kFlyout);
  CVyUIToolbarItemImpl flyout(CVyUIToolbarItem::kButton, CVyString(L"Open"));
  flyout.SetFlyoutID(CVyString(L"TB"));
  // Only the name is cleared. The item keeps its flyout type and so is still not a separator
  // afterwards.
  flyout.SetToSeparator();
  EXPECT_EQ(flyout.GetType(), CVyUIToolbarItem::kFlyout);
  EXPECT_TRUE(flyout.GetName().isEmpty());
  EXPECT_FALSE(flyout.IsSeparator());
  item.SetInMatrixToolbar(true);
  item.SetVisibleInMatrixToolbar(true);
  // Setting the flag a second time must leave the visible mark alone. Taking the toolbar out of
  // the matrix does clear it, so the two flags cannot end up as visible but not in the matrix.
  item.SetInMatrixToolbar(true);
  EXPECT_TRUE(item.IsVisibleInMatrixToolbar());
  item.SetInMatrixToolbar(false);
  EXPECT_FALSE(item.IsVisibleInMatrixToolbar());
  // Without a main window the lock changes nothing.
  ASSERT_TRUE(!GetApp() || !GetApp()->GetMainFrameImpl());
  item.SetMovable(false);
  EXPECT_TRUE(item.GetMovable());
}

TEST_F(ItemsTest, ToolbarElementIsReadAndWrittenByLevelWithFlyoutsForUnknownCommands)
{
  // The nested toolbar elements are the entries of a toolbar and the outer ones the toolbars
  // themselves, with the same tag at both levels. TB_More is referred to before it stands in the
  // file, and its attributes use spellings that are partly not recognised.
  auto group = loadGroup(kToolbarDefinitions + QStringLiteral(
    "<toolbars><toolbar UID=\"TB_Draw\" name=\"Draw\">"
    "<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_Line\" on_by_default=\"false\" orientation=\"4\"/>"
    "<toolbar name=\"\" definition_ref=\"\"/>"
    "<toolbar UID=\"F1\" name=\"More\" definition_ref=\"TB_More\"/>"
    "<toolbar UID=\"C1\" name=\"Layer\" definition_ref=\"control_Layer\" type=\"1\"/>"
    "</toolbar>"
    "<toolbar UID=\"TB_More\" name=\"More\" on_by_default=\"TRUE\" movable=\"FALSE\" orientation=\"0\" "
    "obsolete=\"yes\" use_icon=\"TRUE\"/>"
    "<toolbar UID=\"TB_Bottom\" name=\"Bottom\" on_by_default=\"true\" movable=\"false\" orientation=\"8\" "
    "def_x_location=\"5\" def_y_location=\"6\" rows=\"2\" dock_row=\"1\" dock_column=\"x\"/>"
    "<toolbar UID=\"TB_Gone\" name=\"Gone\" obsolete=\"TRUE\"/>"
    "</toolbars>"));
  CVyUIToolbarItemCollectionImpl* toolbars = group->GetToolbarsImpl();
  ASSERT_EQ(toolbars->GetCount(), 3);
  CVyUIToolbarItemImpl* draw = toolbars->GetItemImpl(0);
  // What a missing attribute means differs from one to the next: not shown by default, but
  // movable, with orientation 16 and zero for the numbers.
  EXPECT_FALSE(draw->GetOnByDefault());
  EXPECT_TRUE(draw->GetMovable());
  EXPECT_EQ(draw->GetOrientation(), 16);
  EXPECT_EQ(draw->GetDefXLocation(), 0);
  EXPECT_EQ(draw->GetRows(), 0);
  EXPECT_EQ(draw->GetObjectName(), CVyString(L"g_TB_Draw"));
  EXPECT_EQ(draw->GetParent(), nullptr);
  ASSERT_EQ(draw->GetChildrenImpl()->GetCount(), 4);
  CVyUIToolbarItemImpl* line = draw->GetChildrenImpl()->GetItemImpl(0);
  EXPECT_EQ(line->GetParent(), draw);
  EXPECT_EQ(line->GetDefinition(), group->GetUIItemDefinitions()->FindItem(CVyString(L"ID_Line")));
  // Placement attributes of an entry are not read.
  EXPECT_TRUE(line->GetOnByDefault());
  EXPECT_EQ(line->GetOrientation(), 16);
  EXPECT_TRUE(draw->GetChildrenImpl()->GetItemImpl(1)->IsSeparator());
  CVyUIToolbarItemImpl* flyout = draw->GetChildrenImpl()->GetItemImpl(2);
  // TB_More is not the id of a definition, so the reference is taken for the UID of a toolbar to
  // open and the entry becomes a flyout.
  EXPECT_EQ(flyout->GetType(), CVyUIToolbarItem::kFlyout);
  EXPECT_EQ(flyout->GetFlyoutID(), CVyString(L"TB_More"));
  EXPECT_EQ(draw->GetChildrenImpl()->GetItemImpl(3)->GetType(), CVyUIToolbarItem::kControl);

  CVyUIToolbarItemImpl* more = toolbars->GetItemImpl(1);
  // For the two flags of a toolbar only the exact lower-case words count: "TRUE" does not switch
  // it on and "FALSE" does not lock it. The orientation 0 is replaced by 16, whereas use_icon
  // accepts "TRUE".
  EXPECT_FALSE(more->GetOnByDefault());
  EXPECT_TRUE(more->GetMovable());
  EXPECT_EQ(more->GetOrientation(), 16);
  EXPECT_TRUE(more->hasOwnIcon());
  EXPECT_FALSE(more->IsObsolete());
  CVyUIToolbarItemImpl* bottom = toolbars->GetItemImpl(2);
  EXPECT_TRUE(bottom->GetOnByDefault());
  EXPECT_FALSE(bottom->GetMovable());
  EXPECT_EQ(bottom->GetOrientation(), 8);
  EXPECT_EQ(bottom->GetDefXLocation(), 5);
  EXPECT_EQ(bottom->GetDefYLocation(), 6);
  EXPECT_EQ(bottom->GetRows(), 2);
  EXPECT_EQ(bottom->GetDockRow(), 1);
  // The column "x" is not a number and reads as 0, with the rest of the element still taken.
  EXPECT_EQ(bottom->GetDockColumn(), 0);

  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("toolbars"));
  out.appendChild(section);
  toolbars->SaveXML(section);
  QDomElement first = section.firstChildElement(QStringLiteral("toolbar"));
  EXPECT_EQ(first.attribute(QStringLiteral("on_by_default")), QStringLiteral("false"));
  EXPECT_EQ(first.attribute(QStringLiteral("movable")), QStringLiteral("true"));
  EXPECT_EQ(first.attribute(QStringLiteral("orientation")), QStringLiteral("16"));
  // Placement numbers are written even when they are zero, so the file does not depend on what a
  // reader assumes for missing ones.
  for (const char* name : {"def_x_location", "def_y_location", "rows", "dock_row", "dock_column"})
    EXPECT_EQ(first.attribute(QLatin1String(name)), QStringLiteral("0")) << name;
  QDomElement entry = first.firstChildElement(QStringLiteral("toolbar"));
  EXPECT_EQ(entry.attribute(QStringLiteral("definition_ref")), QStringLiteral("ID_Line"));
  // Entries inside a toolbar are written without placement, matching what is read for them. The
  // type is left out for a plain button and written for a flyout and a control.
  EXPECT_FALSE(entry.hasAttribute(QStringLiteral("on_by_default")));
  EXPECT_FALSE(entry.hasAttribute(QStringLiteral("type")));
  QDomElement separator = entry.nextSiblingElement(QStringLiteral("toolbar"));
  EXPECT_FALSE(separator.hasAttribute(QStringLiteral("UID")));
  QDomElement written = separator.nextSiblingElement(QStringLiteral("toolbar"));
  EXPECT_EQ(written.attribute(QStringLiteral("definition_ref")), QStringLiteral("TB_More"));
  EXPECT_EQ(written.attribute(QStringLiteral("type")), QStringLiteral("2"));
  EXPECT_EQ(written.nextSiblingElement().attribute(QStringLiteral("type")), QStringLiteral("1"));

  // Read back, the section is the same.
  CVyUIToolbarItemCollectionImpl again;
  // The collection stands alone, so it is given the group by hand before loading. The items need
  // it to find their definitions, and without a group reading is refused.
  again.SetOwnerGroup(group.get());
  again.SetIsGroupMember(true);
  again.LoadXML(section, false);
  QDomDocument out2;
  QDomElement section2 = out2.createElement(QStringLiteral("toolbars"));
  out2.appendChild(section2);
  again.SaveXML(section2);
  EXPECT_EQ(text(section2), text(section));

  // A merge load of an element now obsolete removes that toolbar; without a group nothing loads.
  QDomDocument patch;
  toolbars->LoadXML(parse(patch, QStringLiteral("<toolbars><toolbar UID=\"TB_More\" obsolete=\"true\"/></toolbars>")),
                    true);
  EXPECT_EQ(toolbars->GetCount(), 2);
  // The merge element consists of just the UID and the mark, which is enough to take the toolbar
  // out. The flyout button that opens it is not touched by this.
  EXPECT_EQ(toolbars->FindByKey(QStringLiteral("TB_More")), nullptr);
  CVyUIToolbarItemImpl orphan;
  EXPECT_FALSE(orphan.LoadXML(section.firstChildElement(), nullptr, true, false));
}

TEST_F(ItemsTest, ToolbarsAreImportedFromCustomisationFilesWithFlyoutsByUID)
{
  auto group = loadGroup(kToolbarDefinitions);
  QDomDocument document;
  CVyUIToolbarItemCollectionImpl* toolbars = group->GetToolbarsImpl();
  // Toolbar TB_A has one button with a known macro, a separator marked "true", one marked "True",
  // a button with an unknown macro and two flyouts, of which F1 names its target by alias and F2
  // names none.
  EXPECT_TRUE(toolbars->LoadCUI(
    parse(document, QStringLiteral(
      "<ToolbarRoot>"
      "<Toolbar UID=\"TB_A\" ToolbarVisible=\"Hide\"><Alias>A1</Alias><Alias>A2</Alias><Alias></Alias>"
      "<Name>Draw</Name>"
      "<ToolbarButton UID=\"B1\"><Name>Line</Name><MenuItem><MacroRef MenuMacroID=\"ID_Line\"/></MenuItem>"
      "</ToolbarButton>"
      "<ToolbarButton UID=\"S\" IsSeparator=\"true\"/>"
      "<ToolbarButton UID=\"S2\" IsSeparator=\"True\"/>"
      "<ToolbarButton UID=\"B2\"><Name>Unknown</Name><MacroRef MenuMacroID=\"ID_None\"/></ToolbarButton>"
      "<ToolbarFlyout UID=\"F1\" pTargetAlias=\"B_ALIAS\"><Name>More</Name></ToolbarFlyout>"
      "<ToolbarFlyout UID=\"F2\"><Name>Lost</Name></ToolbarFlyout>"
      "</Toolbar>"
      "<Toolbar UID=\"TB_B\"><Alias>B_ALIAS</Alias><Name>More</Name></Toolbar>"
      "</ToolbarRoot>")),
    group.get()));
  ASSERT_EQ(toolbars->GetCount(), 2);
  CVyUIToolbarItemImpl* a = toolbars->GetItemImpl(0);
  // The empty Alias element counts too, which makes three.
  EXPECT_EQ(a->GetAliases().size(), 3u);
  // ToolbarVisible="Hide" switches the toolbar off; a toolbar without the attribute is on. This is
  // the opposite of a group file, where a missing on_by_default means off.
  EXPECT_FALSE(a->GetOnByDefault());
  EXPECT_TRUE(toolbars->GetItemImpl(1)->GetOnByDefault());
  EXPECT_EQ(a->GetObjectName(), CVyString(L"g_TB_A"));
  // B1, the first separator and F1 remain. The separator marked "True", the unknown macro and the
  // flyout without target are dropped.
  ASSERT_EQ(a->GetChildrenImpl()->GetCount(), 3);
  EXPECT_EQ(a->GetChildrenImpl()->GetItemImpl(0)->GetDefinition()->GetID(), CVyString(L"ID_Line"));
  EXPECT_TRUE(a->GetChildrenImpl()->GetItemImpl(1)->IsSeparator());
  // The flyout stores the UID of its target although the file names it by alias. The target
  // follows later in the file, so resolving it cannot rely on the order of the toolbars.
  EXPECT_EQ(a->GetChildrenImpl()->GetItemImpl(2)->GetFlyoutID(), CVyString(L"TB_B"));
  EXPECT_EQ(toolbars->FindByAliases(CVyString(L"A2")), a);
  // Aliases are compared with their letter case, in contrast to the ids of definitions.
  EXPECT_EQ(toolbars->FindByAliases(CVyString(L"a2")), nullptr);
  EXPECT_EQ(toolbars->FindByName(CVyString(L"More")), toolbars->GetItemImpl(1));
}

TEST_F(ItemsTest, ToolbarDifferencesAddMoveChangeAndRemoveByUID)
{
  const QString buttons = QStringLiteral("<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_Line\"/>"
                                         "<toolbar name=\"\" definition_ref=\"\"/>");
  const QString base = kToolbarDefinitions + QStringLiteral("<toolbars><toolbar UID=\"Q\" name=\"Q\">") + buttons +
                       QStringLiteral("</toolbar><toolbar UID=\"R\" name=\"R\" orientation=\"4\"/>"
                                      "<toolbar UID=\"GONE\" name=\"Gone\"/></toolbars>");
  auto reference = loadGroup(base);
  auto same = loadGroup(base);
  QDomDocument document;
  QDomElement none = document.createElement(QStringLiteral("toolbars"));
  // Equal toolbars, buttons with the same commands included, write nothing and keep their UIDs.
  EXPECT_FALSE(same->GetToolbarsImpl()->CreateDiff(none, *reference->GetToolbarsImpl(), true));
  EXPECT_FALSE(none.hasChildNodes());
  // Comparing must not give new UIDs to items that are equal; if it did, the next comparison would
  // report them as replaced.
  EXPECT_EQ(same->GetToolbarsImpl()->GetItemImpl(0)->GetChildrenImpl()->GetItemImpl(0)->GetUID(),
            CVyString(L"B1"));

  // P is new in front, which pushes Q from 0 to 1 and R from 1 to 2. Q's button runs another
  // command, R has new name and placement, and GONE is missing.
  auto current = loadGroup(
    kToolbarDefinitions +
    QStringLiteral("<toolbars><toolbar UID=\"P\" name=\"P\"/><toolbar UID=\"Q\" name=\"Q\">"
                   "<toolbar UID=\"B1\" name=\"Line\" definition_ref=\"ID_Circle\"/>"
                   "<toolbar name=\"\" definition_ref=\"\"/></toolbar>"
                   "<toolbar UID=\"R\" name=\"R2\" orientation=\"16\" def_x_location=\"10\" "
                   "def_y_location=\"20\" movable=\"false\"/></toolbars>"));
  QDomElement diff = document.createElement(QStringLiteral("toolbars"));
  document.appendChild(diff);
  EXPECT_TRUE(current->GetToolbarsImpl()->CreateDiff(diff, *reference->GetToolbarsImpl(), true));
  const QString written = text(diff);
  QDomElement added = diff.firstChildElement(QStringLiteral("added"));
  EXPECT_EQ(added.attribute(QStringLiteral("UID")), QStringLiteral("P"));
  EXPECT_EQ(added.attribute(QStringLiteral("index")), QStringLiteral("0"));
  QStringList moved;
  for (QDomElement m = diff.firstChildElement(QStringLiteral("moved")); !m.isNull();
       m = m.nextSiblingElement(QStringLiteral("moved")))
    moved << m.attribute(QStringLiteral("UID")) + QLatin1Char(':') + m.attribute(QStringLiteral("new_index"));
  EXPECT_EQ(moved, (QStringList{"Q:1", "R:2"})) << written.toStdString();
  EXPECT_EQ(diff.firstChildElement(QStringLiteral("removed")).attribute(QStringLiteral("UID")), QStringLiteral("GONE"));
  // The button whose command changed is removed and added under a new UID, inside Q's record.
  CVyUIToolbarItemImpl* button = current->GetToolbarsImpl()->GetItemImpl(1)->GetChildrenImpl()->GetItemImpl(0);
  EXPECT_NE(button->GetUID(), CVyString(L"B1"));
  QDomElement changedR;
  // There are records for both Q and R, so they are told apart by UID. R's is kept for the checks
  // after the loop.
  for (QDomElement c = diff.firstChildElement(QStringLiteral("changed")); !c.isNull();
       c = c.nextSiblingElement(QStringLiteral("changed"))) {
    if (c.attribute(QStringLiteral("UID")) == QLatin1String("Q")) {
      EXPECT_EQ(c.firstChildElement(QStringLiteral("removed")).attribute(QStringLiteral("UID")), QStringLiteral("B1"));
      EXPECT_EQ(c.firstChildElement(QStringLiteral("added")).attribute(QStringLiteral("UID")),
                button->GetUID().toQString());
    }
    if (c.attribute(QStringLiteral("UID")) == QLatin1String("R"))
      changedR = c;
  }
  ASSERT_FALSE(changedR.isNull()) << written.toStdString();
  EXPECT_EQ(changedR.attribute(QStringLiteral("orientation")), QStringLiteral("16"));
  EXPECT_EQ(changedR.attribute(QStringLiteral("def_x_location")), QStringLiteral("10"));
  EXPECT_EQ(changedR.attribute(QStringLiteral("movable")), QStringLiteral("false"));
  // Both sides have the same number of rows, so the attribute is left out and only real changes
  // are listed.
  EXPECT_FALSE(changedR.hasAttribute(QStringLiteral("rows")));

  // Applied to the base, the patch gives the current toolbars.
  reference->GetToolbarsImpl()->ApplyDiff(diff);
  CVyUIToolbarItemCollectionImpl* applied = reference->GetToolbarsImpl();
  // Three before and three after: P has come and GONE has left.
  ASSERT_EQ(applied->GetCount(), 3);
  EXPECT_EQ(applied->GetItemImpl(0)->GetUID(), CVyString(L"P"));
  EXPECT_EQ(applied->GetItemImpl(1)->GetUID(), CVyString(L"Q"));
  CVyUIToolbarItemImpl* r = applied->GetItemImpl(2);
  EXPECT_EQ(r->GetName(), CVyString(L"R2"));
  EXPECT_EQ(r->GetOrientation(), 16);
  EXPECT_EQ(r->GetDefXLocation(), 10);
  EXPECT_EQ(r->GetDefYLocation(), 20);
  EXPECT_FALSE(r->GetMovable());
  CVyUIToolbarItemCollectionImpl* q = applied->GetItemImpl(1)->GetChildrenImpl();
  ASSERT_EQ(q->GetCount(), 2);
  EXPECT_EQ(q->GetItemImpl(0)->GetDefinition()->GetID(), CVyString(L"ID_Circle"));
  EXPECT_TRUE(q->GetItemImpl(1)->IsSeparator());
  // Items placed by a patch need the right parent: none for the toolbars themselves, and the
  // toolbar holding them for its buttons. A new button without it would not know where it belongs.
  for (const auto* item : applied->Items())
    EXPECT_EQ(item->GetParent(), nullptr);
  for (const auto* item : q->Items())
    EXPECT_EQ(item->GetParent(), applied->GetItemImpl(1));

  // "movable" only when present; a button's "orientation" is not applied; an added and a moved
  // record at one index place the moved item; an index past the end appends.
  QDomDocument more;
  // Starts from P, Q and R. The moved R takes index 0 and the added X, which claims the same
  // place, is dropped; P and Q follow, and Y with index 99 goes to the end. The changed record for
  // "none" names no entry and is passed over.
  applied->ApplyDiff(parse(more, QStringLiteral(
    "<toolbars><changed UID=\"R\" on_by_default=\"false\">"
    "<changed UID=\"none\"/></changed>"
    "<changed UID=\"Q\"><changed UID=\"%1\" orientation=\"4\" name=\"C\"/></changed>"
    "<added UID=\"X\" index=\"0\"><toolbar UID=\"X\" name=\"X\"/></added><moved UID=\"R\" new_index=\"0\"/>"
    "<added UID=\"Y\" index=\"99\"><toolbar UID=\"Y\" name=\"Y\"/></added></toolbars>")
    .arg(q->GetItemImpl(0)->GetUID().toQString())));
  // The record for R mentions only on_by_default, so the lock set by the first patch stays.
  EXPECT_FALSE(r->GetMovable());
  EXPECT_FALSE(r->GetOnByDefault());
  EXPECT_EQ(q->GetItemImpl(0)->GetName(), CVyString(L"C"));
  // The name from the same record was applied and the orientation was not, as placement belongs to
  // toolbars and not to their entries.
  EXPECT_EQ(q->GetItemImpl(0)->GetOrientation(), 16);
  ASSERT_EQ(applied->GetCount(), 4);
  EXPECT_EQ(applied->GetItemImpl(0), r);
  EXPECT_EQ(applied->FindByKey(QStringLiteral("X")), nullptr);
  EXPECT_EQ(applied->GetItemImpl(3)->GetUID(), CVyString(L"Y"));
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, OverrideKeysAreWrittenPortableMergedByUIDAndFoundByKey)
{
  auto group = loadGroup(QStringLiteral(
    "<temp_override_keys>"
    "<key uid=\"K1\" name=\"Ortho\" description=\"d\" accelerator=\"Shift+A\" macrodown=\"^P'_ORTHO 1\" "
    "macroup=\"^P'_ORTHO 0\"/>"
    "<key uid=\"K2\" name=\"Gone\" accelerator=\"F1\" obsolete=\"TRUE\"/>"
    "<key uid=\"K3\" name=\"Kept\" accelerator=\"Ctrl+F2\" obsolete=\"no\"/>"
    "<key uid=\"K4\" name=\"Bad\" accelerator=\"Nonsense+Key+Q+W+E+R\"/>"
    "</temp_override_keys>"));
  CVyUITempOverrideKeysCollectionImpl* keys = group->GetTempOverrideKeysImpl();
  // Only the obsolete K2 is dropped, since "no" does not mark K3. K4 is kept although its
  // accelerator is not a real key, so an unreadable key does not cost the user the item.
  ASSERT_EQ(keys->GetCount(), 3);
  auto* ortho = keys->GetItem(QKeySequence(Qt::SHIFT + Qt::Key_A));
  ASSERT_NE(ortho, nullptr);
  EXPECT_EQ(ortho->GetUID(), CVyString(L"K1"));
  EXPECT_EQ(ortho->GetKeyDownMacro(), CVyString(L"^P'_ORTHO 1"));
  EXPECT_EQ(keys->GetItem(QKeySequence(Qt::Key_F9)), nullptr);
  // No item has F9, so removing by key reports false and the count stays at three.
  EXPECT_FALSE(keys->Remove(QKeySequence(Qt::Key_F9)));
  EXPECT_EQ(keys->GetCount(), 3);

  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("temp_override_keys"));
  out.appendChild(section);
  keys->SaveXML(section);
  QDomElement first = section.firstChildElement(QStringLiteral("key"));
  // Written in Qt's portable form, which reads the same on each platform and in each language; the
  // native form could not be read back elsewhere.
  EXPECT_EQ(first.attribute(QStringLiteral("accelerator")), QStringLiteral("Shift+A"));
  EXPECT_EQ(first.attribute(QStringLiteral("macroup")), QStringLiteral("^P'_ORTHO 0"));
  EXPECT_FALSE(first.hasAttribute(QStringLiteral("obsolete")));
  CVyUITempOverrideKeysCollectionImpl again(group.get());
  again.LoadXML(section, false);
  ASSERT_EQ(again.GetCount(), 3);
  // The sequence survives the way through text, compared as a key and not as a string.
  EXPECT_EQ(dynamic_cast<CVyUITempOverrideKeyImpl*>(again.GetItem(0))->GetKeySequence(), ortho->GetKeySequence());

  // A merge updates K1 in place; without merge the same file adds a second K1.
  QDomDocument merge;
  const QString file = QStringLiteral("<temp_override_keys><key uid=\"K1\" name=\"Renamed\"/></temp_override_keys>");
  // Finds K1 by its UID and updates that object, so the pointer taken earlier shows the new name.
  keys->LoadXML(parse(merge, file), true);
  EXPECT_EQ(keys->GetCount(), 3);
  EXPECT_EQ(ortho->GetName(), CVyString(L"Renamed"));
  keys->LoadXML(parse(merge, file), false);
  // Loading without merge does not look for the UID, so two items now have K1. A caller that wants
  // an update has to ask for the merge.
  EXPECT_EQ(keys->GetCount(), 4);

  // Two keys without UID get two different ones.
  auto* a = new CVyUITempOverrideKeyImpl();
  auto* b = new CVyUITempOverrideKeyImpl();
  ASSERT_TRUE(keys->Add(a));
  ASSERT_TRUE(keys->Add(b));
  EXPECT_FALSE(a->GetUID().isEmpty());
  EXPECT_NE(a->GetUID(), b->GetUID());
}

TEST_F(ItemsTest, OverrideKeyDifferencesNameChangedKeysByIdAndApplyToTheBase)
{
  const QString base = QStringLiteral(
    "<temp_override_keys><key uid=\"K1\" name=\"Ortho\" description=\"d\" accelerator=\"Shift+A\" "
    "macrodown=\"down\" macroup=\"up\"/><key uid=\"K2\" name=\"Snap\" accelerator=\"F3\"/></temp_override_keys>");
  auto reference = loadGroup(base);
  auto current = loadGroup(base);
  QDomDocument document;
  QDomElement none = document.createElement(QStringLiteral("temp_override_keys"));
  current->GetTempOverrideKeysImpl()->CreateDiff(none, *reference->GetTempOverrideKeysImpl());
  // Two groups read from the same text have equal keys and so give no records, just like the other
  // collections.
  EXPECT_FALSE(none.hasChildNodes());

  auto* k1 = dynamic_cast<CVyUITempOverrideKeyImpl*>(current->GetTempOverrideKeysImpl()->GetItem(0));
  // Changes two fields of K1 and takes K2 out, so that one changed and one removed record are
  // expected.
  k1->SetDescription(CVyString(L"new"));
  k1->SetKeyDownMacro(CVyString(L"newdown"));
  current->GetTempOverrideKeysImpl()->Remove(current->GetTempOverrideKeysImpl()->GetItem(1));
  QDomElement diff = document.createElement(QStringLiteral("temp_override_keys"));
  document.appendChild(diff);
  current->GetTempOverrideKeysImpl()->CreateDiff(diff, *reference->GetTempOverrideKeysImpl());
  QDomElement changed = diff.firstChildElement(QStringLiteral("changed"));
  EXPECT_EQ(changed.attribute(QStringLiteral("id")), QStringLiteral("K1"));
  // The three attributes are the id, the description and the down macro. Name, accelerator and up
  // macro are equal on both sides and are not written.
  EXPECT_EQ(changed.attributes().count(), 3) << text(diff).toStdString();
  EXPECT_EQ(changed.attribute(QStringLiteral("macrodown")), QStringLiteral("newdown"));
  EXPECT_EQ(diff.firstChildElement(QStringLiteral("removed")).attribute(QStringLiteral("id")), QStringLiteral("K2"));

  reference->GetTempOverrideKeysImpl()->ApplyDiff(diff);
  ASSERT_EQ(reference->GetTempOverrideKeysImpl()->GetCount(), 1);
  auto* applied = dynamic_cast<CVyUITempOverrideKeyImpl*>(reference->GetTempOverrideKeysImpl()->GetItem(0));
  EXPECT_EQ(applied->GetDescription(), CVyString(L"new"));
  EXPECT_EQ(applied->GetKeyDownMacro(), CVyString(L"newdown"));
  // The record did not name the up macro, so the base keeps its own.
  EXPECT_EQ(applied->GetKeyUpMacro(), CVyString(L"up"));
}

TEST_F(ItemsTest, OverrideKeysAreImportedWithHexadecimalCodesAndMacrosByExactState)
{
  auto group = loadGroup(QStringLiteral(
    "<definitions><definition id=\"ID_On\" command=\"^P'_ORTHO 1\"/><definition id=\"ID_Off\" "
    "command=\"^P'_ORTHO 0\"/></definitions>"));
  QDomDocument document;
  CVyUITempOverrideKeysCollectionImpl* keys = group->GetTempOverrideKeysImpl();
  // The key code is read as hexadecimal, so "10" is 16. The key states are compared exactly:
  // "down" is used and "Up" is not. The item with "up" fits but names an unknown macro, which
  // leaves the up macro empty.
  EXPECT_TRUE(keys->LoadCUI(parse(document, QStringLiteral(
    "<TempOverrides><Override><Name>Ortho</Name><Key Code=\"10\"/><Description>d</Description>"
    "<OverrideItem KeyState=\"down\"><MenuItem><MacroRef MenuMacroID=\"ID_On\"/></MenuItem></OverrideItem>"
    "<OverrideItem KeyState=\"Up\"><MenuItem><MacroRef MenuMacroID=\"ID_Off\"/></MenuItem></OverrideItem>"
    "<OverrideItem KeyState=\"up\"><MenuItem><MacroRef MenuMacroID=\"ID_None\"/></MenuItem></OverrideItem>"
    "</Override></TempOverrides>")), group.get()));
  ASSERT_EQ(keys->GetCount(), 1);
  auto* key = dynamic_cast<CVyUITempOverrideKeyImpl*>(keys->GetItem(0));
  EXPECT_EQ(key->GetKeySequence(), QKeySequence(16));
  EXPECT_EQ(key->GetKeyDownMacro(), CVyString(L"^P'_ORTHO 1"));
  EXPECT_TRUE(key->GetKeyUpMacro().isEmpty());
  EXPECT_FALSE(key->GetUID().isEmpty());
  CVyUITempOverrideKeyImpl lone;
  // The macros are definitions of the group, so without one there is nothing to look up and the
  // import is refused.
  EXPECT_FALSE(lone.LoadCUI(document.documentElement().firstChildElement(), nullptr));

  // The note editor switches the key's shortcut to widget scope and back.
  QWidget widget;
  QShortcut shortcut(&widget);
  key->SetShortcut(&shortcut);
  key->UpdateContext(Qt::WidgetShortcut);
  EXPECT_EQ(shortcut.context(), Qt::WidgetShortcut);
  key->UpdateContext(Qt::WindowShortcut);
  EXPECT_EQ(shortcut.context(), Qt::WindowShortcut);
  // The shortcut is a local of this test and only borrowed by the key, which lives on in the
  // group. It is taken away again before it is destroyed.
  key->SetShortcut(nullptr);
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, TabletMenuGridResizesWithinTheCellLimitAndCountsItsCommands)
{
  auto group = loadGroup(kToolbarDefinitions);
  auto* line = dynamic_cast<CVyUIItemDefinitionImpl*>(group->GetUIItemDefinitions()->FindItem(CVyString(L"ID_Line")));
  ASSERT_NE(line, nullptr);
  // The count before the menu exists. The checks below are relative to it, as the group itself may
  // already hold references.
  const int refs = line->NumRefs();
  {
    CVyUITabletMenuImpl menu;
    // A new menu has no cells, so there is no place 0, 0 yet; rows and columns have to be set
    // first.
    EXPECT_FALSE(menu.SetItem(0, 0, line));
    EXPECT_TRUE(menu.SetRowsNumber(201));
    // 201 x 163 = 32763 fits; 201 x 164 = 32964 does not.
    EXPECT_TRUE(menu.SetColumnsNumber(163));
    // A size over the limit is refused and the grid stays as it was, here with 163 columns. The
    // row checks below work alike: 202 x 163 = 32926 is too many as well.
    EXPECT_FALSE(menu.SetColumnsNumber(164));
    EXPECT_EQ(menu.GetColumnsNumber(), 163);
    EXPECT_FALSE(menu.SetRowsNumber(-1));
    EXPECT_FALSE(menu.SetRowsNumber(202));
    EXPECT_EQ(menu.GetRowsNumber(), 201);
    // The last cell of the grid: rows and columns count from 0, so 201 rows end at 200 and 163
    // columns at 162.
    EXPECT_TRUE(menu.SetItem(200, 162, line));
    EXPECT_TRUE(menu.SetItem(0, 0, line));
    // The same command in two cells counts twice, once for each cell.
    EXPECT_EQ(line->NumRefs(), refs + 2);
    EXPECT_EQ(menu.GetName(), CVyString(L"Line"));
    // One step outside on each of the four sides. Reading gives null and writing gives false, and
    // neither touches a cell or the command's count.
    const int outside[][2] = {{-1, 0}, {0, -1}, {201, 0}, {0, 163}};
    for (const auto& at : outside) {
      EXPECT_EQ(menu.GetItem(at[0], at[1]), nullptr);
      EXPECT_FALSE(menu.SetItem(at[0], at[1], line));
    }
    // Shrinking lets the commands of the cells that go.
    EXPECT_TRUE(menu.SetColumnsNumber(100));
    // The cell 200, 162 went with the columns from 100 on and gave up its reference, while 0, 0 is
    // still inside.
    EXPECT_EQ(line->NumRefs(), refs + 1);
    EXPECT_EQ(menu.GetItem(0, 0), line);
    EXPECT_TRUE(menu.SetColumnsNumber(163));
    // Making the grid wider again gives empty cells; what was cut off does not come back.
    EXPECT_EQ(menu.GetItem(200, 162), nullptr);
  }
  // The menu has been destroyed with its scope, so the reference of its remaining cell is returned
  // too.
  EXPECT_EQ(line->NumRefs(), refs);
}

TEST_F(ItemsTest, TabletMenusAreReadToTheirGridWrittenAndImported)
{
  // The file claims 3 x 2 but lists one row of three cells: the grid is 3 x 2 all the same, and a
  // grid past the cell limit is cut to it.
  auto group = loadGroup(kToolbarDefinitions + QStringLiteral(
    "<tablet_menus><menu rows_num=\"3\" columns_num=\"2\"><row><item definition_ref=\"ID_Line\"/>"
    "<item definition_ref=\"ID_None\"/><item definition_ref=\"ID_Circle\"/></row></menu>"
    "<menu rows_num=\"100000\" columns_num=\"200\"/>"
    "<menu rows_num=\"-4\" columns_num=\"x\" obsolete=\"TRUE\"/></tablet_menus>"));
  CVyUITabletMenusCollectionImpl* menus = group->GetTabletMenusImpl();
  ASSERT_EQ(menus->GetCount(), 2);
  CVyUITabletMenuImpl* first = menus->GetItemImpl(0);
  EXPECT_FALSE(first->GetUID().isEmpty());
  EXPECT_EQ(first->GetRowsNumber(), 3);
  EXPECT_EQ(first->GetColumnsNumber(), 2);
  EXPECT_EQ(first->GetItem(0, 0)->GetID(), CVyString(L"ID_Line"));
  // The cell names an unknown definition and stays empty, but it still takes its place. The third
  // item, ID_Circle, lies outside the two columns and is dropped rather than moved to the next
  // row.
  EXPECT_EQ(first->GetItem(0, 1), nullptr);
  EXPECT_TRUE(first->SetItem(2, 1, first->GetItem(0, 0)));
  EXPECT_LE(menus->GetItemImpl(1)->GetRowsNumber() * menus->GetItemImpl(1)->GetColumnsNumber(), 32766);
  // With 200 columns, 163 rows make 32600 cells, and one more row would make 32800, over the limit
  // of 32766. That the cell 162, 199 can be set shows that the rows were cut and the columns kept.
  EXPECT_TRUE(menus->GetItemImpl(1)->SetItem(162, 199, nullptr));

  QDomDocument out;
  QDomElement section = out.createElement(QStringLiteral("tablet_menus"));
  out.appendChild(section);
  first->SaveXML(section);
  QDomElement written = section.firstChildElement(QStringLiteral("menu"));
  EXPECT_EQ(written.attribute(QStringLiteral("rows_num")), QStringLiteral("3"));
  EXPECT_EQ(written.attribute(QStringLiteral("columns_num")), QStringLiteral("2"));
  EXPECT_FALSE(written.hasAttribute(QStringLiteral("obsolete")));
  QStringList cells;
  for (QDomElement row = written.firstChildElement(QStringLiteral("row")); !row.isNull();
       row = row.nextSiblingElement(QStringLiteral("row"))) {
    QStringList ids;
    for (QDomElement item = row.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item")))
      ids << item.attribute(QStringLiteral("definition_ref"));
    cells << ids.join(QLatin1Char(','));
  }
  // Three rows of two cells each, with an empty text for each empty cell. The row list is filled
  // up to the grid's size, so the positions stay right when the file is read again.
  EXPECT_EQ(cells, (QStringList{"ID_Line,", ",", ",ID_Line"}));

  // Removing hands the menu back with its cells emptied.
  auto* line = dynamic_cast<CVyUIItemDefinitionImpl*>(first->GetItem(0, 0));
  const int refs = line->NumRefs();
  EXPECT_TRUE(menus->Remove(first));
  // Two cells held this command, 0, 0 from the file and 2, 1 set above, so two references come
  // back. Removing the menu again is refused.
  EXPECT_EQ(line->NumRefs(), refs - 2);
  EXPECT_FALSE(menus->Remove(first));
  // The collection has let go of the menu, so deleting it falls to the test.
  delete first;

  QDomDocument document;
  // The items fill the grid row by row: the first goes to 0, 0, the empty one to 0, 1 and the
  // third to 1, 0. The fourth cell has no item in the file and stays empty.
  EXPECT_TRUE(menus->LoadCUI(parse(document, QStringLiteral(
    "<TabletMenuRoot><TabletMenu Rows=\"2\" Columns=\"2\">"
    "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"ID_Circle\"/></MenuItem></TabletMenuItem>"
    "<TabletMenuItem/><TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"ID_Line\"/></MenuItem></TabletMenuItem>"
    "</TabletMenu></TabletMenuRoot>")), group.get()));
  // The first menu has been removed above, so the one with the cut grid is now at 0 and the
  // imported one at 1.
  CVyUITabletMenuImpl* imported = menus->GetItemImpl(1);
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->GetItem(0, 0)->GetID(), CVyString(L"ID_Circle"));
  EXPECT_EQ(imported->GetItem(0, 1), nullptr);
  EXPECT_EQ(imported->GetItem(1, 0)->GetID(), CVyString(L"ID_Line"));
  EXPECT_EQ(imported->GetItem(1, 1), nullptr);
  EXPECT_EQ(imported->GetOwnerGroup(), group.get());
  CVyUITabletMenuImpl lone;
  EXPECT_FALSE(lone.LoadCUI(document.documentElement(), nullptr));
  EXPECT_FALSE(lone.LoadXML(document.documentElement(), nullptr));
}
} // namespace noru::test::customisation

namespace noru::test::customisation
{
TEST_F(ItemsTest, ToolbarButtonsGetControlActionsByIdAndOtherwiseAnActionThatRunsTheDefinition)
{
  // The value column is read according to the kind: redo or not for the undo control, the action
  // number for the other two. The spellings "id_Redo" and "id_autodimension" show that these ids
  // are matched in any letter case.
  const struct
  {
    const char* id;
    const char* kind;
    int value;
    bool disabledOnCommand;
  } cases[] = {
    {"ID_U", "undo", 0, true},
    {"id_Redo", "undo", 1, true},
    {"ID_EDITCOMPONENT", "component", CVyComponentControl::kEditComponent, true},
    {"ID_CUSTOMBLOCK_HIDE", "component", CVyComponentControl::kHideElements, true},
    {"ID_CUSTOMBLOCK_VISIBILITY_MODE", "component", CVyComponentControl::kVisibilityMode, true},
    {"ID_AUTOARRANGE", "dimension", CVyQWDimensionFeaturesControl::kAutoArrange, false},
    {"id_autodimension", "dimension", CVyQWDimensionFeaturesControl::kAutoDimension, false},
  };
  for (const auto& c : cases) {
    CVyUIItemDefinitionImpl definition{CVyString(QString::fromLatin1(c.id))};
    // The action is made without a parent, so the caller owns it. It refers back to the
    // definition, which is declared first and so outlives it.
    std::unique_ptr<QAction> action(definition.CreateToolbarAction());
    ASSERT_NE(action, nullptr) << c.id;
    auto* control = dynamic_cast<CVyControlAction*>(action.get());
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(control->IsDisabledOnCommand(), c.disabledOnCommand) << c.id;
    EXPECT_EQ(control->GetDefinition(), &definition);
    // Each control class is tried in turn, and the kind from the table has to agree with the one
    // that fits. A control of none of these classes is reported as a failure.
    if (auto* undo = dynamic_cast<CVyUndoRedoControl*>(control))
      EXPECT_EQ(QLatin1String(c.kind) == QLatin1String("undo") && undo->IsRedo() == (c.value != 0), true) << c.id;
    else if (auto* component = dynamic_cast<CVyComponentControl*>(control))
      EXPECT_EQ(QLatin1String(c.kind) == QLatin1String("component") && component->GetAction() == c.value, true)
        << c.id;
    else if (auto* dimension = dynamic_cast<CVyQWDimensionFeaturesControl*>(control))
      EXPECT_EQ(QLatin1String(c.kind) == QLatin1String("dimension") && dimension->GetAction() == c.value, true)
        << c.id;
    else
      ADD_FAILURE() << c.id;
  }

  CVyUIItemDefinitionImpl line(CVyString(L"ID_Line"));
  line.SetName(CVyString(L"Line"));
  line.SetDescription(CVyString(L"Draws lines"));
  std::unique_ptr<QAction> plain(line.CreateToolbarAction());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<CVyControlAction*>(plain.get()), nullptr);
  // An ordinary action carries the address of its definition as a number. It is therefore only of
  // use while the definition lives, unlike the widget action below, which stores an id.
  EXPECT_EQ(plain->data().toULongLong(), static_cast<qulonglong>(reinterpret_cast<quintptr>(&line)));
  EXPECT_EQ(plain->toolTip(), QStringLiteral("Line"));
  EXPECT_EQ(plain->statusTip(), QStringLiteral("Draws lines"));

  // A button's action shows its definition; a widget action names its definition by id and one
  // whose definition has gone keeps what it shows.
  auto group = loadGroup(kToolbarDefinitions);
  CVyUIToolbarItemImpl button(CVyUIToolbarItem::kButton, CVyString(L"Mine"));
  button.SetOwnerGroup(group.get());
  button.SetDefinition(group->GetUIItemDefinitions()->FindItem(CVyString(L"ID_Line")));
  QObject owner;
  QAction* made = button.CreateToolbarAction(&owner);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), &owner);
  button.SetAction(made);
  // The button's own name goes before the definition's "Line" in the tool tip, while the status
  // text still comes from the definition.
  EXPECT_EQ(made->toolTip(), QStringLiteral("Mine"));
  EXPECT_EQ(button.GetAction(), made);
  EXPECT_EQ(made->statusTip(), QStringLiteral("Draws lines"));
  QWidgetAction shown(&owner);
  // The id is looked up again through the button's group when the action is asked for, and the
  // tool tip follows the definition found.
  shown.setData(QStringLiteral("ID_Circle"));
  button.SetAction(&shown);
  EXPECT_EQ(button.GetAction(), &shown);
  EXPECT_EQ(shown.toolTip(), QStringLiteral("Circle"));
  // No definition has this id now. GetAction has to return the action all the same and leave its
  // tool tip alone.
  shown.setData(QStringLiteral("ID_Gone"));
  shown.setToolTip(QStringLiteral("kept"));
  EXPECT_EQ(button.GetAction(), &shown);
  EXPECT_EQ(shown.toolTip(), QStringLiteral("kept"));
  CVyUIToolbarItemImpl flyout;
  flyout.SetFlyoutID(CVyString(L"TB"));
  flyout.SetAction(made);
  // A flyout does not take an action, so setting one has no effect and asking gives null.
  EXPECT_EQ(flyout.GetAction(), nullptr);
  button.destroy();
  EXPECT_EQ(button.GetAction(), nullptr);
}

TEST_F(ItemsTest, ControlsAreThePropertyComboBoxesOfTheirIds)
{
  QWidget parent;
  // The preview column is passed to CreateControl; the others are what the made box must show.
  // "CONTROL_LAYER" in capitals works as well. The scale list is the exception in two ways: it
  // takes focus by a click and is not a child of the widget given.
  const struct
  {
    const char* id;
    bool preview;
    bool disabledOnCommand;
    bool sized;
    Qt::FocusPolicy focus;
    bool parented;
  } cases[] = {
    {"control_OPTColor", false, true, true, Qt::NoFocus, true},
    {"CONTROL_LAYER", false, true, true, Qt::NoFocus, true},
    {"control_Layer", true, true, true, Qt::NoFocus, true},
    {"control_Linetype", false, true, true, Qt::NoFocus, true},
    {"control_LineWeight", false, true, true, Qt::NoFocus, true},
    {"control_Plotstyle", true, true, true, Qt::NoFocus, true},
    {"control_TextStyle", false, true, true, Qt::NoFocus, true},
    {"control_VyNamedCcsCombo", false, false, false, Qt::NoFocus, true},
    {"control_VisibilityState", false, false, true, Qt::NoFocus, true},
    {"control_scalelist_combo", false, true, true, Qt::ClickFocus, false},
  };
  for (const auto& c : cases) {
    CVyUIItemDefinitionImpl definition{CVyString(QString::fromLatin1(c.id))};
    // Owned here although most boxes also have a parent. Deleting a child widget takes it off its
    // parent, so the parent, which lives longer, does not delete it a second time.
    std::unique_ptr<QWidget> widget(definition.CreateControl(&parent, c.preview));
    auto* box = dynamic_cast<CVyQtComboBox*>(widget.get());
    ASSERT_NE(box, nullptr) << c.id;
    EXPECT_EQ(box->IsDisabledOnCommand(), c.disabledOnCommand) << c.id;
    // Sized means a fixed minimum of 15 characters. The one box without it is also the one that
    // stays usable during a command besides the visibility states.
    EXPECT_EQ(box->minimumContentsLength() == 15, c.sized) << c.id;
    EXPECT_EQ(box->focusPolicy(), c.focus) << c.id;
    EXPECT_EQ(box->parentWidget() == &parent, c.parented) << c.id;
  }
  CVyUIItemDefinitionImpl layer(CVyString(L"control_Layer"));
  std::unique_ptr<QWidget> preview(layer.CreateControl(&parent, true));
  EXPECT_NE(dynamic_cast<CVyQtDetailedLayerComboBoxPreview*>(preview.get()), nullptr);
  std::unique_ptr<QWidget> linetype(CVyUIItemDefinitionImpl(CVyString(L"control_Linetype")).CreateControl(&parent, false));
  EXPECT_TRUE(dynamic_cast<CVyQtLineTypeComboBox*>(linetype.get())->IsShowingOtherItem());
  // An id without a control gives null, which callers have to expect for definitions that come
  // from a file.
  EXPECT_EQ(CVyUIItemDefinitionImpl(CVyString(L"control_None")).CreateControl(&parent, false), nullptr);

  // A control entry keeps the widget its definition made.
  auto group = loadGroup(kToolbarDefinitions);
  CVyUIToolbarItemImpl control(CVyUIToolbarItem::kControl, CVyString(L"Layer"));
  control.SetOwnerGroup(group.get());
  control.SetDefinition(group->GetUIItemDefinitions()->FindItem(CVyString(L"control_Layer")));
  // The button's definition makes the widget and the entry remembers it. The unique_ptr is its
  // owner here, so the entry holds no more than a pointer.
  std::unique_ptr<QWidget> shown(control.CreateControl(&parent));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(control.GetControl(), shown.get());
  EXPECT_EQ(control.GetAction(), nullptr);
  // Drops the entry's pointer before the widget is deleted at the end of the test, so the entry
  // has no dead widget to hand out.
  control.destroy();
  EXPECT_EQ(control.GetControl(), nullptr);
}
} // namespace noru::test::customisation
