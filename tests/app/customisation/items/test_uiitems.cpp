// The items of a customisation group: commands ("definitions"), shortcut keys on the main
// window and double-click actions, with their sections, merges and difference records.
#include <cstdarg>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDomDocument>
#include <QShortcut>
#include <QRandomGenerator>
#include <QTest>

#include "customisation/cvyuiacceleratorimpl.h"
#include "customisation/cvyuidoubleclickactionimpl.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "cvyaccessors.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvypredefinedshortcut.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test::hostservices;

namespace noru::test::customisation
{
namespace
{
struct Sent
{
  QString text;
  CVySystemServices::CVyExpressionParserData data;
  bool queued = false;
};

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
  void record(const CVyExpressionParserData* data, int type, va_list args, bool queued)
  {
    Sent entry;
    entry.queued = queued;
    if (data)
      entry.data = *data;
    if (type == 1000)
      entry.text = QString::fromWCharArray(va_arg(args, const wchar_t*));
    sent.push_back(entry);
  }
};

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
  std::vector<CVyUIGroup*> groups;
  CVyUIGroup* base = nullptr;
  CVyUIIterator* CreateGroupIterator() override { return new GroupIterator(groups); }
  CVyUIGroup* GetBaseGroup() override { return base; }
};

CVyDocument* g_document = nullptr;
CVyDocument* activeDocument() { return g_document; }

QDomElement parse(QDomDocument& document, const QString& xml)
{
  EXPECT_TRUE(document.setContent(xml)) << xml.toStdString();
  return document.documentElement();
}

QString text(const QDomElement& element)
{
  QString out;
  QTextStream stream(&out);
  element.save(stream, -1);
  return out;
}

// A group file's content with the given sections inside its "group".
QString groupXml(const QString& sections)
{
  return QStringLiteral("<ui><group name=\"G\" id=\"g\">") + sections + QStringLiteral("</group></ui>");
}

class ItemsTest : public HostVarsTest
{
protected:
  void SetUp() override
  {
    HostVarsTest::SetUp();
    itemsHub.host = host.get();
    itemsHub.ui = &ui;
    SetVySystemServices(&itemsHub);
    SetActiveDocumentProvider(&activeDocument);
    g_document = nullptr;
  }
  void TearDown() override
  {
    SetActiveDocumentProvider(nullptr);
    HostVarsTest::TearDown();
  }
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
    definition.SetObsolete(true);
    EXPECT_TRUE(definition.LoadXML(
      parse(document, QStringLiteral("<definition id=\"ID_Line\" name=\"Line\" command=\"^C^C_LINE \t \" "
                                     "description=\"Draws lines\"%1/>")
                        .arg(QLatin1String(c.attribute)))));
    EXPECT_EQ(definition.IsObsolete(), c.obsolete) << c.attribute;
    EXPECT_EQ(definition.GetID().toQString(), QStringLiteral("ID_Line"));
    EXPECT_EQ(definition.GetName().toQString(), QStringLiteral("Line"));
    EXPECT_EQ(definition.GetCommand().toQString(), QStringLiteral("^C^C_LINE"));
    EXPECT_EQ(definition.GetDescription().toQString(), QStringLiteral("Draws lines"));
    EXPECT_EQ(definition.GetContext(), CVyUIContextImpl::Default());
  }
}

TEST_F(ItemsTest, DefinitionIconResourceFollowsTheResourceFileOnlyWithALightIcon)
{
  QDomDocument document;
  CVyUIItemDefinitionImpl withLight;
  withLight.SetResourceDLLFileName(L"res.rcc");
  withLight.LoadXML(
    parse(document, QStringLiteral("<definition id=\"A\" iconRecource=\"own.rcc\" lightIconName=\"l\"/>")));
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
  EXPECT_EQ(definitions.GetCount(), 2);
  ASSERT_NE(definitions.FindItem(L"ID_LINE"), nullptr);
  EXPECT_EQ(definitions.FindItem(L"ID_LINE")->GetName().toQString(), QStringLiteral("Line"));
  EXPECT_EQ(definitions.FindItem(L"ID_Old"), nullptr);
  EXPECT_NE(definitions.FindByCommandName(L"_LINE"), nullptr);
  EXPECT_EQ(definitions.FindByCommandName(L"_line"), nullptr);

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
  EXPECT_EQ(ids, (QStringList{"ID_LINE", "ID_New", "action_Repeat"}));
  EXPECT_TRUE(definitions.FindItem(L"action_Repeat")->GetCommand().isEmpty());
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
  EXPECT_TRUE(same.CreateDiff(empty, reference));
  EXPECT_FALSE(empty.hasChildNodes());

  Definitions current;
  current.LoadXML(
    parse(document, QStringLiteral("<definitions><definition id=\"A\" name=\"a\" command=\"_A2\"/>"
                                   "<definition id=\"C\" name=\"c\"/></definitions>")),
    false);
  QDomElement diff = out.createElement(QStringLiteral("definitions"));
  EXPECT_TRUE(current.CreateDiff(diff, reference));
  QStringList records;
  for (QDomElement e = diff.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    records << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("id"));
  EXPECT_EQ(records, (QStringList{"changed:A", "added:", "removed:B"}));
  const QDomElement changed = diff.firstChildElement(QStringLiteral("changed"));
  EXPECT_EQ(changed.attributes().count(), 2);
  EXPECT_EQ(changed.attribute(QStringLiteral("command")), QStringLiteral("_A2"));
  const QDomElement added = diff.firstChildElement(QStringLiteral("added")).firstChildElement();
  EXPECT_EQ(added.tagName(), QStringLiteral("definition"));
  EXPECT_EQ(added.attribute(QStringLiteral("id")), QStringLiteral("C"));

  // Laid over the reference: the change and the addition arrive; the removed command stays, as
  // items may run it; an added id that exists in other letter case leaves the one there alone.
  QDomDocument patch;
  QDomElement patchSection = parse(
    patch,
    text(diff).replace(QStringLiteral("</definitions>"),
                       QStringLiteral("<added><definition id=\"b\" name=\"other\"/></added></definitions>")));
  reference.ApplyDiff(patchSection);
  EXPECT_EQ(reference.FindItem(L"A")->GetCommand().toQString(), QStringLiteral("_A2"));
  ASSERT_NE(reference.FindItem(L"C"), nullptr);
  EXPECT_EQ(reference.FindItem(L"B")->GetName().toQString(), QStringLiteral("b"));
  EXPECT_EQ(reference.GetCount(), 3);
}

TEST_F(ItemsTest, CollectionsGiveUniqueUIDsAndNameTheirPrefixes)
{
  CVyUIAcceleratorsCollectionImpl accelerators;
  auto* first = new CVyUIAcceleratorImpl();
  auto* second = new CVyUIAcceleratorImpl();
  EXPECT_TRUE(accelerators.Add(first));
  EXPECT_TRUE(accelerators.Add(second));
  EXPECT_FALSE(first->GetUID().isEmpty());
  EXPECT_NE(first->GetUID().toQString(), second->GetUID().toQString());
  // A taken UID is kept: the collection does not check for duplicates.
  auto* twin = new CVyUIAcceleratorImpl(first->GetUID());
  EXPECT_TRUE(accelerators.Add(twin));
  EXPECT_EQ(twin->GetUID().toQString(), first->GetUID().toQString());
  EXPECT_FALSE(accelerators.Add(nullptr));

  CVyUIDoubleClickActionsCollectionImpl actions;
  Definitions definitions;
  EXPECT_EQ(accelerators.GetCollectionPrefix().toQString(), QStringLiteral("MA"));
  EXPECT_EQ(actions.GetCollectionPrefix().toQString(), QStringLiteral("DCA"));
  EXPECT_TRUE(definitions.GetCollectionPrefix().isEmpty());

  // A run-time item outlives its collection.
  auto runtime = std::make_unique<CVyUIDoubleClickActionImpl>();
  runtime->SetRuntime(true);
  {
    CVyUIDoubleClickActionsCollectionImpl holder;
    holder.Add(runtime.get());
  }
  EXPECT_FALSE(runtime->GetUID().isEmpty());
}

TEST_F(ItemsTest, AnItemAlwaysRunsADefinitionOfItsOwnGroup)
{
  CVyUIGroupImpl source(L"Source", CVyString());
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
  loose.SetDefinition(nullptr);

  // A group without that id gains a copy.
  CVyUIGroupImpl target(L"Target", CVyString());
  auto* item = new CVyUIAcceleratorImpl();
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
  EXPECT_EQ(resource.toQString(), QStringLiteral("res"));

  // A group with that id (in other letter case) has its own used, and no copy is made.
  CVyUIGroupImpl other(L"Other", CVyString());
  auto* own = new CVyUIItemDefinitionImpl(L"id_line");
  other.GetUIItemDefinitions()->Add(own);
  auto* second = new CVyUIAcceleratorImpl();
  other.GetAccelerators()->Add(second);
  second->SetDefinition(foreign);
  EXPECT_EQ(second->GetDefinition(), own);
  EXPECT_EQ(other.GetUIItemDefinitions()->GetCount(), 1);
}

TEST_F(ItemsTest, ItemsFindTheBaseGroupsDefinitionsShortcutsCopyThemDoubleClickActionsDoNot)
{
  auto base = loadGroup(QStringLiteral("<definitions><definition id=\"ID_Edit\" name=\"Edit\" "
                                       "command=\"_EDIT\"/></definitions>"),
                        L"Base");
  ui.base = base.get();
  auto group =
    loadGroup(QStringLiteral("<shortcut_keys><shortcut uid=\"s1\" definition_ref=\"ID_Edit\" "
                             "accelerator=\"Ctrl+E\"/></shortcut_keys>"
                             "<double_click_actions><action uid=\"\" name=\"Edit text\" "
                             "class=\"MTEXT\" definition_ref=\"ID_Edit\"/></double_click_actions>"));
  CVyUIItemDefinition* copied = group->GetUIItemDefinitions()->FindItem(L"ID_Edit");
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(group->GetAccelerators()->GetItem(0)->GetDefinition(), copied);

  auto* actions = group->GetDoubleClickActionsImpl();
  ASSERT_EQ(actions->GetCount(), 1);
  EXPECT_EQ(actions->GetItem(CVyString(L"MTEXT"))->GetDefinition(),
            base->GetUIItemDefinitions()->FindItem(L"ID_Edit"));
  EXPECT_FALSE(actions->GetItem(0)->GetUID().isEmpty());

  QDomDocument out;
  QDomElement root = out.createElement(QStringLiteral("ui"));
  out.appendChild(root);
  group->SaveXML(root);
  const QDomElement action = root.elementsByTagName(QStringLiteral("action")).at(0).toElement();
  EXPECT_EQ(action.attribute(QStringLiteral("definition_ref")), QStringLiteral("ID_Edit"));
  EXPECT_EQ(action.attribute(QStringLiteral("class")), QStringLiteral("MTEXT"));
  const QDomElement shortcut = root.elementsByTagName(QStringLiteral("shortcut")).at(0).toElement();
  EXPECT_EQ(shortcut.attribute(QStringLiteral("accelerator")), QStringLiteral("Ctrl+E"));
  EXPECT_EQ(shortcut.attribute(QStringLiteral("uid")), QStringLiteral("s1"));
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
  EXPECT_EQ(actions->GetCount(), 3);
  EXPECT_EQ(actions->GetItem(CVyString()), nullptr);
  ASSERT_NE(actions->GetItem(CVyString(L"MTEXT")), nullptr);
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
  auto current =
    loadGroup(definitions + QStringLiteral("<double_click_actions>"
                                           "<action uid=\"d1\" class=\"MTEXT\" definition_ref=\"ID_B\"/>"
                                           "<action uid=\"d2\" class=\"DTEXT\" definition_ref=\"ID_A\"/>"
                                           "<action uid=\"d3\" class=\"LINE\" definition_ref=\"ID_A\"/>"
                                           "</double_click_actions>"));
  QDomDocument out;
  QDomElement diff = out.createElement(QStringLiteral("double_click_actions"));
  current->GetDoubleClickActionsImpl()->CreateDiff(diff, *reference->GetDoubleClickActionsImpl());
  const QString changedUid = current->GetDoubleClickActionsImpl()->GetItem(0)->GetUID().toQString();
  EXPECT_NE(changedUid, QStringLiteral("d1"));
  QStringList records;
  for (QDomElement e = diff.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    records << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("id"));
  EXPECT_EQ(records, (QStringList{"added:", "changed:d2", "removed:d1"}));
  EXPECT_EQ(diff.firstChildElement(QStringLiteral("changed")).attribute(QStringLiteral("class")),
            QStringLiteral("DTEXT"));
  EXPECT_FALSE(
    diff.firstChildElement(QStringLiteral("changed")).hasAttribute(QStringLiteral("definition_ref")));

  // Applied to the reference: removed, then changed, then added; unknown keys pass.
  QDomDocument patch;
  QDomElement section = parse(patch, text(diff).replace(QStringLiteral("</double_click_actions>"),
                                                        QStringLiteral("<changed id=\"nobody\" class=\"X\"/>"
                                                                       "</double_click_actions>")));
  auto* actions = reference->GetDoubleClickActionsImpl();
  actions->ApplyDiff(section);
  ASSERT_EQ(actions->GetCount(), 3);
  EXPECT_EQ(actions->GetItem(CVyString(L"DTEXT"))->GetUID().toQString(), QStringLiteral("d2"));
  EXPECT_EQ(actions->GetItem(CVyString(L"MTEXT"))->GetUID().toQString(), changedUid);
  EXPECT_EQ(CVyUIDefinitionId(actions->GetItem(CVyString(L"MTEXT"))->GetDefinition()),
            QStringLiteral("ID_B"));

  QDomElement none = out.createElement(QStringLiteral("double_click_actions"));
  current->GetDoubleClickActionsImpl()->CreateDiff(none, *current->GetDoubleClickActionsImpl());
  EXPECT_FALSE(none.hasChildNodes());
}

TEST_F(ItemsTest, RunningADefinitionQueuesItsMacroWithTheEchoMenuechoAsks)
{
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
    definition.GetContext()->OnCommand(&definition);
    ASSERT_EQ(itemsHub.sent.size(), 1u) << c.menuecho;
    const Sent& sent = itemsHub.sent.front();
    EXPECT_TRUE(sent.queued);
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
  CVyUIGroupImpl group(L"G", CVyString());
  auto* line = new CVyUIItemDefinitionImpl(L"ID_Line");
  line->SetCommand(L"_LINE");
  group.GetUIItemDefinitions()->Add(line);
  line->GetContext()->OnCommand(line);
  CVyUIItemDefinitionImpl old(L"ID_NEW");
  old.SetObsolete(true);
  old.GetContext()->OnCommand(&old);
  EXPECT_TRUE(itemsHub.sent.empty());
}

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
    groups.clear();
    ui.groups.clear();
    window.reset();
    itemsHub.frame = nullptr;
    ItemsTest::TearDown();
  }
  CVyUIGroupImpl* registered(const QString& sections, const wchar_t* name)
  {
    groups.push_back(std::make_unique<CVyUIGroupImpl>(CVyString(name), CVyString()));
    ui.groups.push_back(groups.back().get());
    QDomDocument document;
    EXPECT_TRUE(groups.back()->LoadXML(parse(document, groupXml(sections)), false));
    return groups.back().get();
  }
  QList<QShortcut*> named(const char* key) const
  {
    return window->findChildren<QShortcut*>(QLatin1String(key));
  }
  void press(Qt::Key key)
  {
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
  ASSERT_EQ(named("F3").size(), 1);
  EXPECT_NE(qobject_cast<CVyPredefinedShortcut*>(named("F3").front()), nullptr);
  EXPECT_EQ(named("F12").size(), 1);

  CVyUIGroupImpl* group = registered(
    definitions + QStringLiteral("<shortcut_keys>"
                                 "<shortcut uid=\"s1\" definition_ref=\"ID_NEW\" accelerator=\"F3\"/>"
                                 "<shortcut uid=\"s2\" definition_ref=\"ID_Circle\" accelerator=\"F4\"/>"
                                 "</shortcut_keys>"),
    L"Custom");
  ASSERT_EQ(named("F3").size(), 1);
  EXPECT_NE(qobject_cast<CVyShortcut*>(named("F3").front()), nullptr);
  EXPECT_NE(qobject_cast<CVyPredefinedShortcut*>(named("F7").front()), nullptr);

  itemsHub.sent.clear();
  press(Qt::Key_F3);
  ASSERT_EQ(itemsHub.sent.size(), 1u);
  EXPECT_FALSE(itemsHub.sent.front().queued);
  EXPECT_EQ(itemsHub.sent.front().text, QStringLiteral("^C^C_LINE"));
  EXPECT_FALSE(itemsHub.sent.front().data.ignoreMacroSymbols);
  EXPECT_FALSE(itemsHub.sent.front().data.ignoreWhiteSpace);

  // A command that needs a drawing does nothing without one.
  itemsHub.sent.clear();
  press(Qt::Key_F4);
  EXPECT_TRUE(itemsHub.sent.empty());

  QKeySequence keys;
  EXPECT_TRUE(group->GetAcceleratorsImpl()->ResolveDefinitionById(
    group->GetUIItemDefinitions()->FindItem(L"id_new"), keys));
  EXPECT_EQ(keys, QKeySequence(Qt::Key_F3));

  // Removed, the item gives F3 back to the fixed shortcut.
  CVyUIAccelerator* item = group->GetAccelerators()->GetItem(0);
  ASSERT_TRUE(group->GetAccelerators()->Remove(item));
  delete item;
  ASSERT_EQ(named("F3").size(), 1);
  EXPECT_NE(qobject_cast<CVyPredefinedShortcut*>(named("F3").front()), nullptr);
}

TEST_F(ShortcutWindowTest, TheLaterItemOfAKeyWinsAcrossGroupsAndAnObsoleteOneClearsTheKey)
{
  const QString definitions = QStringLiteral("<definitions><definition id=\"ID_NEW\" command=\"_NEW\"/>"
                                             "<definition id=\"ID_OPEN\" command=\"_OPEN\"/></definitions>");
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
  EXPECT_EQ(first->GetAccelerators()->GetCount(), 0);
  EXPECT_EQ(second->GetAccelerators()->GetCount(), 1);
  itemsHub.sent.clear();
  press(Qt::Key_K);
  QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
  ASSERT_EQ(itemsHub.sent.size(), 1u);
  EXPECT_EQ(itemsHub.sent.front().text, QStringLiteral("_NEW"));

  // A changed record with only the key moves the item to the new key and keeps its command.
  QDomDocument patch;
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
  EXPECT_EQ(third->GetAccelerators()->GetCount(), 0);
  EXPECT_EQ(second->GetAccelerators()->GetCount(), 0);
  EXPECT_EQ(named("Ctrl+J").size(), 0);
}

TEST_F(ShortcutWindowTest, SeededMutationsOfTheItemSectionsNeverCrash)
{
  const QString sections =
    QStringLiteral("<definitions><definition id=\"ID_NEW\" name=\"New\" command=\"^C^C_NEW\" "
                   "darkIconName=\"d\" obsolete=\"false\"/><definition id=\"ID_Line\" command=\"_LINE\"/>"
                   "</definitions><shortcut_keys><shortcut uid=\"s1\" definition_ref=\"ID_NEW\" "
                   "accelerator=\"F3\"/><shortcut uid=\"s2\" definition_ref=\"ID_Line\" "
                   "accelerator=\"Ctrl+Shift+L\"/></shortcut_keys><double_click_actions><action "
                   "uid=\"d1\" class=\"MTEXT\" definition_ref=\"ID_Line\"/></double_click_actions>");
  const QByteArray fixture = groupXml(sections).toUtf8();
  CVyUIGroupImpl* reference = registered(sections, L"Reference");
  QRandomGenerator random(20261227);
  for (int round = 0; round < 3000; ++round) {
    QByteArray text = fixture;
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
    CVyUIGroupImpl group(L"Mutated", CVyString());
    ui.groups.push_back(&group);
    group.LoadXML(document.documentElement(), false);
    group.LoadXML(document.documentElement(), true);
    QDomDocument out;
    QDomElement root = out.createElement(QStringLiteral("ui"));
    out.appendChild(root);
    group.SaveXML(root);
    QDomElement definitions = out.createElement(QStringLiteral("definitions"));
    group.GetUIItemDefinitionsImpl()->CreateDiff(definitions, *reference->GetUIItemDefinitionsImpl());
    group.GetUIItemDefinitionsImpl()->ApplyDiff(definitions);
    QDomElement keys = out.createElement(QStringLiteral("accelerators"));
    group.GetAcceleratorsImpl()->CreateDiff(keys, *reference->GetAcceleratorsImpl());
    group.GetAcceleratorsImpl()->ApplyDiff(keys);
    QDomElement actions = out.createElement(QStringLiteral("double_click_actions"));
    group.GetDoubleClickActionsImpl()->CreateDiff(actions, *reference->GetDoubleClickActionsImpl());
    group.GetDoubleClickActionsImpl()->ApplyDiff(actions);
    ui.groups.pop_back();
  }
  // Every window still has one shortcut object per function key.
  for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
    EXPECT_LE(window->findChildren<QShortcut*>(QKeySequence(key).toString(QKeySequence::PortableText)).size(),
              1);
}
} // namespace noru::test::customisation
