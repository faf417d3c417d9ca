/*
 * Keeps command definitions, each an id with a name, command text, icons and description, reads
 * and writes them as XML, and queues their commands for execution. A collection is filled by
 * LoadXML, LoadCUI or ApplyDiff, which build a definition, load it from an element and hand it to
 * Add, deleting it when Add refuses. Two structures are kept in step there: a map by exact id,
 * which holds the definitions, and a hash index by case-folded id, which serves lookups. Running a
 * definition goes through the context's OnCommand, which checks the document requirement before
 * queueing the text. The free functions ahead of the classes find, share and copy definitions
 * between groups, with the base group as the fallback.
 */
#include "customisation/cvyuiitemdefinitionimpl.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QUuid>
#include <memory>
#include <vector>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

// The program's command images are built into the area's resources, which a static library
// must register itself, before a definition asks for them.
static void registerCommandImages()
{
  // The static initialiser runs the lambda on the first call, and later calls cost a check.
  // Q_INIT_RESOURCE declares an external function and so cannot be used inside a namespace, which
  // is why this helper stands outside the anonymous one below.
  static const bool registered = [] {
    Q_INIT_RESOURCE(commandicons);
    return true;
  }();
  (void)registered;
}

namespace
{
CVyUI* uiManager()
{
  // Both the services and the manager may be absent, so callers test the result for null before
  // using it.
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

QString attr(const QDomElement& element, const char* name) { return element.attribute(QLatin1String(name)); }

// The command ids that work without a drawing.
bool needsNoDocument(const QString& id)
{
  // Matched exactly, case included. An id left out of this list can still run without a drawing
  // when its definition belongs to the start-up group, see IsDocumentRequired.
  static const char* const ids[] = {"ID_OPEN",
                                    "ID_NEW",
                                    "ID_RNEW",
                                    "ID_RECOVER",
                                    "ID_HELP",
                                    "ID_ONLINEHELP",
                                    "ID_TOOLBAR",
                                    "ID_CLOUDSTORAGE",
                                    "ID_ABOUT",
                                    "ID_QUIT",
                                    "ID_REPORTBUG",
                                    "ID_RECENT_FILES",
                                    "ID_RECOVERY_MANAGER",
                                    "ID_WEBHELP"};
  for (const char* known : ids) {
    if (id == QLatin1String(known))
      return true;
  }
  return false;
}

// Gives a null icon for an empty name or a path that does not exist. LoadCUI relies on that null
// to tell that an image name is not a usable path and has to be mapped.
QIcon iconOf(const CVyString& name)
{
  registerCommandImages();
  const QString path = name.toQString();
  if (path.isEmpty() || !QFileInfo::exists(path))
    return QIcon();
  return QIcon(path);
}
} // namespace

// The table is built into the area's resources, which a static library must register itself.
static void loadIconMappingResource(CVyIconMappingTable& table)
{
  // Stays outside any namespace for the same reason as registerCommandImages. The result of the
  // load is not passed on: on failure the table is simply left empty and MapIconName returns its
  // names unmapped.
  Q_INIT_RESOURCE(iconmapping);
  registerCommandImages();
  CVyUIItemDefinitionImpl::LoadIconMapping(QStringLiteral(":/mapping/iconmapping.xml"), table);
}

// ---- shared item helpers ----

CVyString CVyUINewUID()
{
  // Without a manager the id is a fresh UUID in braces, so an item can get a unique id before the
  // interface exists.
  CVyUI* ui = uiManager();
  return ui ? ui->CreateUniqueID() : CVyString(QUuid::createUuid().toString());
}

QString CVyUIDefinitionId(const CVyUIItemDefinition* definition)
{
  // A null definition gives an empty string, which lets the diff code compare "no definition" like
  // any other id.
  return definition ? definition->GetID().toQString() : QString();
}

// Moves one use of a definition from one to the other. The new reference is taken before the old
// one is dropped, so the count does not dip when both are the same definition. Either side may be
// null, since the cast then gives null and that step is skipped.
void CVyUIMoveReference(CVyUIItemDefinition* from, CVyUIItemDefinition* to)
{
  if (auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(to))
    own->AddRef();
  if (auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(from))
    own->DelRef();
}

QString CVyUILocalName(const QDomElement& element)
{
  // Qt leaves localName empty for documents read without namespace processing, so the prefix is
  // cut from the tag by hand: for "x:Macro" the colon is at 1 and mid(2) gives "Macro", while a
  // tag without a colon is returned whole.
  const QString local = element.localName();
  if (!local.isEmpty())
    return local;
  const QString tag = element.tagName();
  const int colon = tag.indexOf(QLatin1Char(':'));
  return colon < 0 ? tag : tag.mid(colon + 1);
}

QDomElement CVyUIFirstBelow(const QDomElement& element, const QString& localName)
{
  // Document order, without recursion: imported files may nest deeply.
  QDomNode node = element.firstChild();
  // Walks parents before their children and does not test the starting element itself. A null
  // element has no first child, so the loop is skipped and a null element comes back, which lets
  // callers chain lookups without checking each step.
  while (!node.isNull() && node != element) {
    if (node.isElement() && CVyUILocalName(node.toElement()) == localName)
      return node.toElement();
    if (!node.firstChild().isNull()) {
      node = node.firstChild();
      continue;
    }
    // After a leaf, climbs until some ancestor has a next sibling. The climb must stop at the
    // starting element, or the walk would leave its subtree and match elements beside it.
    while (!node.isNull() && node != element && node.nextSibling().isNull())
      node = node.parentNode();
    if (node.isNull() || node == element)
      break;
    node = node.nextSibling();
  }
  return QDomElement();
}

void CVyUIForEachWorkspace(const std::function<void(CVyUIWorkspace*)>& visit)
{
  CVyUI* ui = uiManager();
  // The caller of CreateWorkspaceIterator owns the iterator, so the unique_ptr frees it however
  // the loop ends. With no manager it holds null and nothing is visited.
  std::unique_ptr<CVyUIIterator> workspaces(ui ? ui->CreateWorkspaceIterator() : nullptr);
  for (; workspaces && !workspaces->Done(); workspaces->Next()) {
    if (auto* workspace = static_cast<CVyUIWorkspace*>(workspaces->GetItem()))
      visit(workspace);
  }
}

CVyUIItemDefinition* CVyUIMacroDefinition(const QDomElement& entry, CVyUIGroup* group)
{
  // A missing MacroRef or attribute gives an empty id and so null. Just the group's own
  // definitions are searched, without the base group that CVyUIFindDefinition falls back to, and
  // group must not be null.
  const QString id = CVyUIFirstBelow(entry, QStringLiteral("MacroRef")).attribute(QStringLiteral("MenuMacroID"));
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  return definitions && !id.isEmpty() ? definitions->FindItem(CVyString(id)) : nullptr;
}

bool CVyUIDiffNameAndDefinition(QDomElement& changed, const CVyString& name, const CVyString& baseName,
                                const CVyUIItemDefinition* definition, const CVyUIItemDefinition* baseDefinition)
{
  bool wrote = false;
  if (name.toQString() != baseName.toQString()) {
    changed.setAttribute(QStringLiteral("name"), name.toQString());
    wrote = true;
  }
  // Definitions are compared by id, not by address, because the two sides come from separately
  // loaded groups. Dropping a definition writes an empty definition_ref, which differs from the
  // attribute being absent, meaning unchanged.
  if (CVyUIDefinitionId(definition) != CVyUIDefinitionId(baseDefinition)) {
    changed.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(definition));
    wrote = true;
  }
  return wrote;
}

bool CVyUIReadObsolete(const QDomElement& element)
{
  // Any casing of "true" counts, so "TRUE" marks the element obsolete while "1" or an empty value
  // does not.
  return element.hasAttribute(QStringLiteral("obsolete")) &&
         element.attribute(QStringLiteral("obsolete")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
           0;
}

CVyUIItemDefinition* CVyUIFindDefinition(CVyUIGroup* group, const QString& id)
{
  if (!group)
    return nullptr;
  // The group's own definition wins, so a group can hold its own version of a command that the
  // base group also has under the same id.
  if (CVyUIItemDefinitionCollection* own = group->GetUIItemDefinitions()) {
    if (CVyUIItemDefinition* found = own->FindItem(CVyString(id)))
      return found;
  }
  CVyUI* ui = uiManager();
  CVyUIGroup* base = ui ? ui->GetBaseGroup() : nullptr;
  if (!base || base == group || !base->GetUIItemDefinitions())
    return nullptr;
  return base->GetUIItemDefinitions()->FindItem(CVyString(id));
}

// Gives the definition an item of this group should refer to. The result may be another object
// than the argument, so callers must keep the returned pointer.
CVyUIItemDefinition* CVyUIDefinitionForGroup(CVyUIItemDefinition* definition, CVyUIGroup* group)
{
  if (!definition || !group)
    return definition;
  auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(definition);
  // A definition without an owner is claimed for the group as it stands. It is not added to the
  // group's collection here.
  if (own && !own->GetOwnerGroup()) {
    own->SetOwnerGroup(group);
    return definition;
  }
  if (own && own->GetOwnerGroup() == group)
    return definition;
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  if (!definitions)
    return definition;
  // An entry with the same id, ignoring case, is used as it is, and nothing from the passed
  // definition is merged into it.
  if (CVyUIItemDefinition* same = definitions->FindItem(definition->GetID()))
    return same;
  // The group's file must hold every command its items run, so the command is copied in.
  auto* copy = new CVyUIItemDefinitionImpl(definition->GetID(), definition->GetContext());
  copy->SetName(definition->GetName());
  copy->SetCommand(definition->GetCommand());
  copy->SetDescription(definition->GetDescription());
  CVyString resource;
  CVyString name = definition->GetDarkIconInfo(resource);
  copy->SetDarkIconInfo(name, resource);
  name = definition->GetLightIconInfo(resource);
  copy->SetLightIconInfo(name, resource);
  // Add refuses an empty id, for one. The collection has not taken the copy then, so it is deleted
  // here and the caller goes on with the original.
  if (!definitions->Add(copy)) {
    delete copy;
    return definition;
  }
  return copy;
}

// ---- context ----

CVyUIContextImpl::~CVyUIContextImpl() = default;

// One context is shared by the definitions created without their own. It is a static object, so no
// holder may delete it.
CVyUIContextImpl* CVyUIContextImpl::Default()
{
  static CVyUIContextImpl context;
  return &context;
}

void CVyUIContextImpl::OnCommand(CVyUIItemDefinition* definition)
{
  auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(definition);
  if (!definition || definition->IsObsolete())
    return;
  // Without an active drawing, a definition of another class is refused as well, since it cannot
  // be asked whether it needs one.
  if (!ACTIVE_DOCUMENT() && (!own || own->IsDocumentRequired()))
    return;
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  auto* services = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices());
  // Bit 2 of MENUECHO silences the output: a value of 3 gives 3 & 2 = 2 and is quiet, a value of 1
  // gives 0 and is not. Without the host services the output is shown.
  const bool quiet = services && (services->getMENUECHO() & 2) != 0;
  data.suppressSystemOutput = quiet;
  data.suppressCommandOutput = quiet;
  data.ignoreWhiteSpace = false;
  data.hiddenCommandAllowed = definition->GetID().toQString() == QLatin1String("ID_DESELECTALL");
  data.ignoreMacroSymbols = false;
  const CVyString command = definition->GetCommand();
  // A leading apostrophe marks a transparent command. It is stripped for the comparison below
  // alone, and the queued text keeps it.
  QString bare = command.toQString();
  if (bare.startsWith(QLatin1Char('\'')))
    bare.remove(0, 1);
  if (bare.compare(QLatin1String("_WEBHELP_ON"), Qt::CaseInsensitive) == 0 ||
      bare.compare(QLatin1String("_WEBHELP_OFF"), Qt::CaseInsensitive) == 0) {
    data.suppressSystemOutput = true;
    data.suppressCommandOutput = true;
    data.suppressCommandNames = true;
    data.disableHistory = true;
    data.hiddenCommandAllowed = true;
  }
  hub->QueueExpr(&data, 1000, command.c_str(), 5000);
}

// ---- definition ----

CVyUIItemDefinitionImpl::CVyUIItemDefinitionImpl(const CVyString& id, CVyUIContext* context)
  : m_id(id), m_context(context ? context : CVyUIContextImpl::Default())
{}

// Copies the id, texts, icon data and context pointer. The owner group and the resource file name
// of the left side are not touched, so a definition keeps its place when it is overwritten.
CVyUIItemDefinitionImpl& CVyUIItemDefinitionImpl::operator=(const CVyUIItemDefinitionImpl& other)
{
  m_id = other.m_id;
  m_name = other.m_name;
  m_context = other.m_context;
  m_command = other.m_command;
  m_iconResource = other.m_iconResource;
  m_iconName = other.m_iconName;
  m_smallIconName = other.m_smallIconName;
  m_darkIconName = other.m_darkIconName;
  m_lightIconName = other.m_lightIconName;
  m_description = other.m_description;
  return *this;
}

void CVyUIItemDefinitionImpl::SetCommand(const CVyString& command)
{
  // Cuts white space, line breaks included, from the end and keeps it at the start: "_LINE \n" is
  // stored as "_LINE". Loading from XML, from CUI and from a diff all pass through here, so their
  // commands compare equal whatever blanks followed them.
  QString text = command.toQString();
  int end = text.size();
  while (end > 0 && text.at(end - 1).isSpace())
    --end;
  text.truncate(end);
  m_command = CVyString(text);
}

QIcon CVyUIItemDefinitionImpl::GetIcon(int size)
{
  CVySystemServices* hub = GetVySystemServices();
  // Themes 2 and above take the dark image, 0 and 1 the light one. Without the services the theme
  // counts as 0.
  const int theme = hub ? static_cast<int>(hub->GetRibbonTheme()) : 0;
  return theme >= 2 ? GetDarkIcon(size) : GetLightIcon(size);
}

// The size is ignored: the icon is built from the whole image file and scaled by whoever paints
// it.
QIcon CVyUIItemDefinitionImpl::GetDarkIcon(int) { return iconOf(m_darkIconName); }
QIcon CVyUIItemDefinitionImpl::GetLightIcon(int) { return iconOf(m_lightIconName); }

CVyString CVyUIItemDefinitionImpl::GetDarkIconInfo(CVyString& resource) const
{
  resource = m_iconResource;
  return m_darkIconName;
}

void CVyUIItemDefinitionImpl::SetDarkIconInfo(const CVyString& name, const CVyString& resource)
{
  // There is one resource field for both images, so the setter that runs last decides which
  // resource both getters report.
  m_iconResource = resource;
  m_darkIconName = name;
}

CVyString CVyUIItemDefinitionImpl::GetLightIconInfo(CVyString& resource) const
{
  resource = m_iconResource;
  return m_lightIconName;
}

void CVyUIItemDefinitionImpl::SetLightIconInfo(const CVyString& name, const CVyString& resource)
{
  m_iconResource = resource;
  m_lightIconName = name;
}

// Replaces every field it reads, so an absent attribute clears the old value, unlike ApplyDiff.
// The resource file name must be set beforehand, because a named image is tied to it in preference
// to the resource given in the element.
bool CVyUIItemDefinitionImpl::LoadXML(const QDomElement& element)
{
  m_id = CVyString(attr(element, "id"));
  m_name = CVyString(attr(element, "name"));
  SetCommand(CVyString(attr(element, "command")));
  // The spelling of this attribute is part of the file format. Loading, saving and diffs all use
  // it, so changing it in one place would lose the value.
  const CVyString resource(attr(element, "iconRecource"));
  const CVyString dark(attr(element, "darkIconName"));
  SetDarkIconInfo(dark, !dark.isEmpty() && !m_resourceFile.isEmpty() ? m_resourceFile.get() : resource);
  const CVyString light(attr(element, "lightIconName"));
  SetLightIconInfo(light, !light.isEmpty() && !m_resourceFile.isEmpty() ? m_resourceFile.get() : resource);
  m_description = CVyString(attr(element, "description"));
  SetObsolete(CVyUIReadObsolete(element));
  return true;
}

// Appends a definition element to parent, which must belong to a document. Saving can alter the
// object itself: the repeat command loses its text and a missing dark or light image takes the
// name of the other.
bool CVyUIItemDefinitionImpl::SaveXML(QDomElement& parent)
{
  if (IsRuntime())
    return false;
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("definition"));
  parent.appendChild(element);
  // Repeating the last command has no text of its own.
  if (m_id.toQString() == QLatin1String("action_Repeat"))
    m_command = CVyString();
  element.setAttribute(QStringLiteral("id"), m_id.toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("command"), m_command.toQString());
  // The definition's own resource comes first and the file name is the fallback, which is why the
  // collection sets that name just before each save.
  element.setAttribute(QStringLiteral("iconRecource"),
                       (m_iconResource.isEmpty() ? m_resourceFile : m_iconResource).toQString());
  element.setAttribute(QStringLiteral("iconName"), m_iconName.toQString());
  element.setAttribute(QStringLiteral("smallIconName"), m_smallIconName.toQString());
  // With one theme image known, the other gets the same name, so the file holds both or neither.
  // For example, a light image "a.png" without a dark one is written as "a.png" twice.
  if (m_lightIconName.isEmpty() && !m_darkIconName.isEmpty())
    m_lightIconName = m_darkIconName;
  else if (m_darkIconName.isEmpty() && !m_lightIconName.isEmpty())
    m_darkIconName = m_lightIconName;
  element.setAttribute(QStringLiteral("darkIconName"), m_darkIconName.toQString());
  element.setAttribute(QStringLiteral("lightIconName"), m_lightIconName.toQString());
  element.setAttribute(QStringLiteral("description"), m_description.toQString());
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return true;
}

// Writes the attributes whose value here differs from the reference and tells whether there were
// any. The id is not written, as the collection adds it to the records it keeps.
bool CVyUIItemDefinitionImpl::CreateDiff(QDomElement& changed, const CVyUIItemDefinitionImpl& reference)
{
  if (m_id.toQString() == QLatin1String("action_Repeat"))
    m_command = CVyString();
  const std::pair<const char*, std::pair<QString, QString>> fields[] = {
    {"name", {m_name.toQString(), reference.m_name.toQString()}},
    {"command", {m_command.toQString(), reference.m_command.toQString()}},
    {"iconRecource", {m_iconResource.toQString(), reference.m_iconResource.toQString()}},
    {"description", {m_description.toQString(), reference.m_description.toQString()}},
  };
  bool wrote = false;
  for (const auto& field : fields) {
    if (field.second.first != field.second.second) {
      changed.setAttribute(QLatin1String(field.first), field.second.first);
      wrote = true;
    }
  }
  const std::pair<const char*, std::pair<QString, QString>> icons[] = {
    {"iconName", {m_iconName.toQString(), reference.m_iconName.toQString()}},
    {"smallIconName", {m_smallIconName.toQString(), reference.m_smallIconName.toQString()}},
    {"darkIconName", {m_darkIconName.toQString(), reference.m_darkIconName.toQString()}},
    {"lightIconName", {m_lightIconName.toQString(), reference.m_lightIconName.toQString()}},
  };
  // If this side names a missing "b.png" and the reference an existing "a.png", nothing is written
  // and "a.png" survives. If neither file exists, the difference is written like any other.
  for (const auto& icon : icons) {
    const QString& mine = icon.second.first;
    const QString& theirs = icon.second.second;
    if (mine == theirs)
      continue;
    // An image that is missing here must not replace one that exists.
    if (!QFileInfo::exists(mine) && !theirs.isEmpty() && QFileInfo::exists(theirs))
      continue;
    changed.setAttribute(QLatin1String(icon.first), mine);
    wrote = true;
  }
  return wrote;
}

// Touches just the attributes that are present. An attribute that is present but empty clears its
// field, so the presence test must not be replaced by a test for an empty value.
void CVyUIItemDefinitionImpl::ApplyDiff(const QDomElement& changed)
{
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(attr(changed, "name"));
  if (changed.hasAttribute(QStringLiteral("command")))
    SetCommand(CVyString(attr(changed, "command")));
  // Has to come before the images, because their setters are given m_iconResource and would
  // otherwise put the old resource beside the new names.
  if (changed.hasAttribute(QStringLiteral("iconRecource")))
    m_iconResource = CVyString(attr(changed, "iconRecource"));
  if (changed.hasAttribute(QStringLiteral("darkIconName")))
    SetDarkIconInfo(CVyString(attr(changed, "darkIconName")), m_iconResource);
  if (changed.hasAttribute(QStringLiteral("lightIconName")))
    SetLightIconInfo(CVyString(attr(changed, "lightIconName")), m_iconResource);
  if (changed.hasAttribute(QStringLiteral("description")))
    m_description = CVyString(attr(changed, "description"));
}

bool CVyUIItemDefinitionImpl::LoadCUI(const QDomElement& element)
{
  m_id = CVyString(element.attribute(QStringLiteral("UID")));
  // A missing Macro gives a null element, and the lookups under it then yield empty texts, so an
  // incomplete entry loads with empty fields instead of failing.
  const QDomElement macro = CVyUIFirstBelow(element, QStringLiteral("Macro"));
  m_name = CVyString(CVyUIFirstBelow(macro, QStringLiteral("Name")).text());
  m_description = CVyString(CVyUIFirstBelow(macro, QStringLiteral("HelpString")).text());
  SetCommand(CVyString(CVyUIFirstBelow(macro, QStringLiteral("Command")).text()));
  const QString small = CVyUIFirstBelow(macro, QStringLiteral("SmallImage")).attribute(QStringLiteral("Name"));
  // With a resource file the small image name refers to an entry of that file. It serves both
  // themes, and neither path checks nor name mapping apply.
  if (!small.isEmpty() && !m_resourceFile.isEmpty()) {
    SetLightIconInfo(CVyString(small), m_resourceFile);
    SetDarkIconInfo(CVyString(small), m_resourceFile);
    return true;
  }
  bool mapped = false;
  if (!small.isEmpty() && small.compare(QLatin1String("ICON_16_BLANK"), Qt::CaseInsensitive) != 0)
    SetLightIconInfo(CVyString(small), CVyString());
  // GetLightIcon serves as a probe here: a null icon means the name just set is no existing path.
  // Such a name, or one starting with RCDATA_, goes through the mapping, and the flag makes the
  // large image take the same way.
  if (!small.isEmpty() &&
      (GetLightIcon(20).isNull() || small.startsWith(QLatin1String("RCDATA_"), Qt::CaseInsensitive))) {
    SetLightIconInfo(MapIconName(CVyString(small)), CVyString());
    mapped = true;
  }
  const QString large = CVyUIFirstBelow(macro, QStringLiteral("LargeImage")).attribute(QStringLiteral("Name"));
  // The large image is set after the small one and replaces it, so the small one remains when no
  // large image is given. If the small name was mapped, the mapped large name then replaces the
  // plain one.
  if (!large.isEmpty() && large.compare(QLatin1String("ICON_32_BLANK"), Qt::CaseInsensitive) != 0)
    SetLightIconInfo(CVyString(large), CVyString());
  if (mapped && !large.isEmpty())
    SetLightIconInfo(MapIconName(CVyString(large)), CVyString());
  return true;
}

CVyString CVyUIItemDefinitionImpl::MapIconName(const CVyString& name)
{
  const QString text = name.toQString();
  if (!text.startsWith(QLatin1String("RCDATA_"), Qt::CaseInsensitive))
    return name;
  // The prefix is 7 characters long. "RCDATA_16_LINE" leaves "16_LINE", which is marked small, and
  // cutting through the first underscore gives the key "LINE". "RCDATA_LINE" has no further
  // underscore and gives "LINE" too, but with the large image.
  QString rest = text.mid(7);
  const bool small = rest.startsWith(QLatin1String("16"), Qt::CaseInsensitive);
  const int underscore = rest.indexOf(QLatin1Char('_'));
  if (underscore >= 0)
    rest = rest.mid(underscore + 1);
  if (rest.isEmpty())
    return name;
  CVyIconMappingTable& table = GetIconMappingTable();
  // A table that could not be read stays empty, and the next name tries again.
  if (table.empty())
    loadIconMappingResource(table);
  const auto found = table.find(rest);
  // An unknown key returns the full original name rather than an empty one, so the name read from
  // the file is not lost.
  if (found == table.end())
    return name;
  return small ? CVyString(QStringLiteral(":/images/small_icons/") + found->second.smallName.toQString())
               : CVyString(QStringLiteral(":/images/icons/") + found->second.largeName.toQString());
}

CVyIconMappingTable& CVyUIItemDefinitionImpl::GetIconMappingTable()
{
  // One table serves all definitions. MapIconName fills it on first use through the reference
  // returned here, so it is read once when the load succeeds.
  static CVyIconMappingTable table;
  return table;
}

// Returns false before touching the table when the file cannot be opened or parsed. Entries are
// added to what the table already holds, and a repeated name takes the later entry.
bool CVyUIItemDefinitionImpl::LoadIconMapping(const QString& path, CVyIconMappingTable& table)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  QDomDocument document;
  if (!document.setContent(&file))
    return false;
  const QDomElement root = document.documentElement();
  for (QDomElement map = root.firstChildElement(QStringLiteral("map")); !map.isNull();
       map = map.nextSiblingElement(QStringLiteral("map"))) {
    const QString key = map.attribute(QStringLiteral("name"));
    const QString large = map.attribute(QStringLiteral("mappedName"));
    // An entry without a small name uses the large one for both sizes. A small name that is
    // present but empty stays empty.
    const QString small = map.hasAttribute(QStringLiteral("smallMappingName"))
                            ? map.attribute(QStringLiteral("smallMappingName"))
                            : large;
    table[key] = CVyIconName{CVyString(small), CVyString(large)};
  }
  return true;
}

bool CVyUIItemDefinitionImpl::IsDocumentRequired() const
{
  if (needsNoDocument(m_id.toQString()))
    return false;
  CVyUI* ui = uiManager();
  // Commands of the start-up group run without a drawing. When the manager or the owner group is
  // unknown, a document is required.
  return !ui || !GetOwnerGroup() || GetOwnerGroup() != ui->GetStartUpGroup();
}

// ---- collection ----

bool CVyUIItemDefinitionCollectionImpl::IdLess::operator()(const CVyUICompactText& a,
                                                          const CVyUICompactText& b) const
{
  // ASCII bytes order as UTF-16 units do; any other text is compared as QString compares it.
  const auto ascii = [](const CVyUICompactText& text) {
    const char* bytes = text.bytes();
    for (int i = 0; i < text.size(); ++i) {
      // The cast matters where char is signed: a byte such as 0xC3 would be negative there, fall
      // below 0x80 and pass as ASCII.
      if (static_cast<unsigned char>(bytes[i]) >= 0x80)
        return false;
    }
    return true;
  };
  if (!ascii(a) || !ascii(b))
    return a.toQString() < b.toQString();
  // Compares the shared length first and lets the shorter id come first on a tie: "ID_OPEN" and
  // "ID_OPENALL" agree in 7 bytes, so "ID_OPEN" sorts ahead. Case counts here, unlike in the
  // folded index.
  const int common = std::min(a.size(), b.size());
  const int order = std::memcmp(a.bytes(), b.bytes(), static_cast<size_t>(common));
  return order != 0 ? order < 0 : a.size() < b.size();
}

CVyUIItemDefinitionCollectionImpl::Items::const_iterator
CVyUIItemDefinitionCollectionImpl::findFolded(const QString& folded) const
{
  // Different ids can share a hash, so each candidate is folded and compared in full. The argument
  // must already be folded, and the stored key is compared, not the id the definition has now.
  const auto range = m_byFoldedId.equal_range(qHash(folded));
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second->first.toQString().toCaseFolded() == folded)
      return it->second;
  }
  return m_items.end();
}

CVyUIItemDefinitionCollectionImpl::~CVyUIItemDefinitionCollectionImpl()
{
  // The entries are moved out first, so the collection is already empty while the definitions are
  // being deleted. Runtime definitions are not deleted here.
  Items items;
  items.swap(m_items);
  m_byFoldedId.clear();
  for (auto& entry : items) {
    if (!entry.second->IsRuntime())
      delete entry.second;
  }
}

// On true the collection holds the definition and deletes it at its end unless it is a runtime
// one. On false the caller still owns it. Other classes, empty ids and ids already present in any
// casing are refused.
bool CVyUIItemDefinitionCollectionImpl::Add(CVyUIItemDefinition* definition)
{
  auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(definition);
  if (!own || own->GetID().isEmpty() || FindItem(own->GetID()))
    return false;
  if (!own->GetOwnerGroup() && m_owner)
    own->SetOwnerGroup(m_owner);
  const QString id = own->GetID().toQString();
  // The FindItem check above ensures that this inserts a new entry. The folded index keeps the
  // iterator, so both structures must change together.
  const auto entry = m_items.emplace(CVyUICompactText(id), own).first;
  m_byFoldedId.emplace(qHash(id.toCaseFolded()), entry);
  return true;
}

// Takes the definition out without deleting it, so the caller becomes responsible for it. It must
// be the very object stored under its current id, and otherwise nothing changes.
bool CVyUIItemDefinitionCollectionImpl::Remove(CVyUIItemDefinition* definition)
{
  if (!definition)
    return false;
  auto it = m_items.find(definition->GetID().toQString());
  if (it == m_items.end() || it->second != definition)
    return false;
  // The index entry goes first, while the iterator is still valid. Its hash comes from the stored
  // key, as in Add, and comparing iterators picks the right entry among equal hashes.
  const auto range = m_byFoldedId.equal_range(qHash(it->first.toQString().toCaseFolded()));
  for (auto byFolded = range.first; byFolded != range.second; ++byFolded) {
    if (byFolded->second == it) {
      m_byFoldedId.erase(byFolded);
      break;
    }
  }
  m_items.erase(it);
  return true;
}

CVyUIItemDefinition* CVyUIItemDefinitionCollectionImpl::GetItem(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  auto it = m_items.begin();
  // The index is a position in the map's order, reached step by step, so adding or removing an
  // earlier entry shifts it.
  std::advance(it, index);
  return it->second;
}

CVyUIItemDefinition* CVyUIItemDefinitionCollectionImpl::FindItem(const CVyString& id) const
{
  // Folding makes "id_open" find "ID_OPEN".
  const auto it = findFolded(id.toQString().toCaseFolded());
  return it == m_items.end() ? nullptr : it->second;
}

// Compares addresses, so another definition with the same id does not count as held.
bool CVyUIItemDefinitionCollectionImpl::Has(const CVyUIItemDefinition* definition) const
{
  if (!definition)
    return false;
  // Under its id when that has not changed since it was added, else among all.
  const auto it = findFolded(definition->GetID().toQString().toCaseFolded());
  if (it != m_items.end() && it->second == definition)
    return true;
  for (const auto& entry : m_items) {
    if (entry.second == definition)
      return true;
  }
  return false;
}

// Needs the exact text, case included. When several definitions share a command, the first in the
// map's order is returned.
CVyUIItemDefinitionImpl* CVyUIItemDefinitionCollectionImpl::FindByCommandName(const CVyString& command) const
{
  const QString text = command.toQString();
  for (const auto& entry : m_items) {
    if (entry.second->GetCommand().toQString() == text)
      return entry.second;
  }
  return nullptr;
}

bool CVyUIItemDefinitionCollectionImpl::LoadXML(const QDomElement& section, bool merge)
{
  for (QDomElement element = section.firstChildElement(QStringLiteral("definition")); !element.isNull();
       element = element.nextSiblingElement(QStringLiteral("definition"))) {
    auto* definition = new CVyUIItemDefinitionImpl();
    definition->SetOwnerGroup(m_owner);
    definition->SetResourceDLLFileName(m_resourceFile);
    definition->LoadXML(element);
    // The element is loaded into a fresh definition to learn its id. In a merge, an entry already
    // held is then reloaded in place, so pointers to it stay valid. Without a merge, a repeated id
    // is refused by Add and the first one stays.
    if (merge) {
      if (auto* held = dynamic_cast<CVyUIItemDefinitionImpl*>(FindItem(definition->GetID()))) {
        delete definition;
        // Items may hold it already, so an obsolete mark keeps it here with its flag set.
        held->LoadXML(element);
        continue;
      }
    }
    if (definition->IsObsolete() || !Add(definition))
      delete definition;
  }
  return true;
}

bool CVyUIItemDefinitionCollectionImpl::SaveXML(QDomElement& section) const
{
  for (const auto& entry : m_items) {
    if (entry.second->IsRuntime())
      continue;
    entry.second->SetResourceDLLFileName(m_resourceFile);
    entry.second->SaveXML(section);
  }
  return true;
}

// Gives each definition a small document of its own and passes its element to take, so the whole
// section does not have to be built at once.
void CVyUIItemDefinitionCollectionImpl::SaveEachXML(const std::function<void(const QDomElement&)>& take) const
{
  for (const auto& entry : m_items) {
    if (entry.second->IsRuntime())
      continue;
    entry.second->SetResourceDLLFileName(m_resourceFile);
    QDomDocument document;
    QDomElement section = document.createElement(QStringLiteral("definitions"));
    document.appendChild(section);
    if (entry.second->SaveXML(section))
      take(section.firstChildElement());
  }
}

bool CVyUIItemDefinitionCollectionImpl::CreateDiff(QDomElement& section,
                                                   const CVyUIXmlSection& reference) const
{
  const auto* other = dynamic_cast<const CVyUIItemDefinitionCollectionImpl*>(&reference);
  // Copies the reference's entries, not the definitions they point to, so erasing from this copy
  // leaves the reference alone. A reference of another class counts as empty, which makes every
  // definition an added one.
  Items left = other ? other->m_items : Items();
  QDomDocument document = section.ownerDocument();
  for (const auto& entry : m_items) {
    CVyUIItemDefinitionImpl* definition = entry.second;
    auto match = left.find(definition->GetID().toQString());
    // With A and B here and B and C in the reference, A is written as added, B as changed if some
    // field differs, and C stays in the copy and is written as removed.
    if (match == left.end()) {
      QDomElement added = document.createElement(QStringLiteral("added"));
      definition->SaveXML(added);
      section.appendChild(added);
      continue;
    }
    QDomElement changed = document.createElement(QStringLiteral("changed"));
    // The record joins the section only if a difference was written, so unchanged definitions
    // leave no trace in the diff.
    if (definition->CreateDiff(changed, *match->second)) {
      changed.setAttribute(QStringLiteral("id"), definition->GetID().toQString());
      section.appendChild(changed);
    }
    left.erase(match);
  }
  for (const auto& entry : left) {
    QDomElement removed = document.createElement(QStringLiteral("removed"));
    removed.setAttribute(QStringLiteral("id"), entry.second->GetID().toQString());
    section.appendChild(removed);
  }
  return true;
}

void CVyUIItemDefinitionCollectionImpl::ApplyDiff(const QDomElement& section)
{
  // A removed definition stays: menus and other items of the group may still run it.
  for (QDomElement record = section.firstChildElement(QStringLiteral("changed")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("changed"))) {
    // Looked up by the exact id, and a record for an id the group does not have is passed over.
    auto it = m_items.find(record.attribute(QStringLiteral("id")));
    if (it != m_items.end())
      it->second->ApplyDiff(record);
  }
  for (QDomElement record = section.firstChildElement(QStringLiteral("added")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("added"))) {
    auto* definition = new CVyUIItemDefinitionImpl();
    definition->SetOwnerGroup(m_owner);
    // The record wraps a full definition element, as SaveXML wrote it. Without one, the null
    // element loads an empty id, which Add refuses.
    definition->LoadXML(record.firstChildElement(QStringLiteral("definition")));
    // An id present already keeps the definition the group has.
    if (!Add(definition))
      delete definition;
  }
}

bool CVyUIItemDefinitionCollectionImpl::LoadCUI(const QDomElement& root)
{
  // Finds the macros at any depth, so the groups they sit in do not matter here.
  const QDomNodeList macros = root.elementsByTagName(QStringLiteral("MenuMacro"));
  for (int i = 0; i < macros.count(); ++i) {
    auto* definition = new CVyUIItemDefinitionImpl();
    definition->SetOwnerGroup(m_owner);
    // Must be set before loading, since the definition's LoadCUI chooses between resource images
    // and mapped names by it. Entries with an empty or repeated UID are refused by Add, so the
    // first of several stays.
    definition->SetResourceDLLFileName(m_resourceFile);
    definition->LoadCUI(macros.at(i).toElement());
    if (!Add(definition))
      delete definition;
  }
  return true;
}
