/*
 * Loads, edits and saves one customisation group: its menus, toolbars, clicks, keys, images and
 * the definitions they refer to. Load sends an xml file through LoadXML, which checks it, falls
 * back to a copy if it is damaged and streams it in; other formats are imported, then saved as an
 * xml group file for later starts. The section table from itemSections drives reading and writing
 * alike. Definitions are loaded before the items, which look them up by id. Patch files carry the
 * differences between two groups and are applied section by section to a loaded one.
 */
#include "customisation/cvyuigroupimpl.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <functional>
#include <iterator>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "customisation/cvymenufileparsers.h"
#include "customisation/cvyuixmlfile.h"
#include "cvyhostappservices.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvyxmlwarning.h"
#include "services/cvypathshost.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// A customisation file of another format larger than this is no menu a user wrote: its import
// would hold the start for minutes.
constexpr qint64 kMaxImportBytes = 32 * 1024 * 1024;

// The application's own generator is preferred; a random UUID stands in when the services or the
// UI object do not exist, so a group can be made without them.
CVyString newId()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui ? ui->CreateUniqueID() : CVyString(QUuid::createUuid().toString());
}

// The first element of that name anywhere below the element.
QDomElement firstBelow(const QDomElement& element, const QString& name)
{
  const QDomNodeList found = element.elementsByTagName(name);
  return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The language folder with its separator, as the paths give it.
QString languageFolder()
{
  CVyPathsHost* paths = GetVyPathsHost();
  return paths ? paths->GetLanguageFolder(nullptr).toQString() : QString();
}

// A copy that takes the place of whatever is at the target.
bool replaceWithCopy(const QString& source, const QString& target)
{
  // QFile::copy refuses to overwrite, so an existing target has to be removed first.
  if (QFileInfo::exists(target) && !QFile::remove(target))
    return false;
  if (!QFile::copy(source, target))
    return false;
  // QFile::copy also copies the permissions, so a copy of a read-only source could not be saved to
  // later without this.
  QFile::setPermissions(target,
                        QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  return true;
}
} // namespace

// The collections that take the group in their constructor are tied to it in the initialiser list;
// the others get their owner in the body. Both have to be done before any load, since items reach
// the definitions through their owner group.
CVyUIGroupImpl::CVyUIGroupImpl()
  : m_definitions(this), m_doubleClickActions(this), m_accelerators(this),
    m_tabletMenus(this), m_tempOverrideKeys(this),
    m_id(newId())
{
  for (CVyUIMenuItemCollectionImpl* menus : {&m_menus, &m_contextMenus}) {
    menus->SetOwnerGroup(this);
    menus->SetIsGroupMember(true);
  }
  m_toolbars.SetOwnerGroup(this);
  m_toolbars.SetIsGroupMember(true);
  m_imageItems.SetOwnerGroup(this);
  m_imageItems.SetIsGroupMember(true);
  // The four slots are plain, shift, ctrl and ctrl+shift, in the order that itemSections and the
  // patch tables rely on.
  for (int i = 0; i < 4; ++i) {
    m_mouseClicks[i].SetOwnerGroup(this);
    m_tabletClicks[i].SetOwnerGroup(this);
  }
}

// Delegates first, so the owners and the id are set before the names. The file is its own source
// until Load decides otherwise.
CVyUIGroupImpl::CVyUIGroupImpl(const CVyString& name, const CVyString& fileName) : CVyUIGroupImpl()
{
  m_name = name;
  m_fileName = fileName;
  m_sourcePath = fileName;
}

CVyUIGroupImpl::~CVyUIGroupImpl() = default;

// The stored id is looked up at each call, so the answer follows the present content of the
// definitions.
CVyUIItemDefinition* CVyUIGroupImpl::GetMiddleButtonDoubleClickAction() const
{
  return m_middleButtonAction.isEmpty() ? nullptr : m_definitions.FindItem(CVyString(m_middleButtonAction));
}

// A null definition, or one that this group's collection does not hold, clears the action.
void CVyUIGroupImpl::SetMiddleButtonDoubleClickAction(CVyUIItemDefinition* definition)
{
  // Kept by id: a definition taken out of the group later leaves no dangling action.
  m_middleButtonAction =
    definition && m_definitions.Has(definition) ? definition->GetID().toQString() : QString();
}

// Reads a group from a document already in memory, while loadStreamed does the same from a file. A
// change to the sections or their order has to be made with both in mind.
bool CVyUIGroupImpl::LoadXML(const QDomElement& root, bool merge)
{
  const QDomElement partials = firstBelow(root, QStringLiteral("partial_file_list"));
  for (QDomElement entry = partials.firstChildElement(QStringLiteral("partial_file")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("partial_file")))
    m_partialFiles.append(entry.attribute(QStringLiteral("file_name")));

  const QDomElement group = firstBelow(root, QStringLiteral("group"));
  m_name = group.attribute(QStringLiteral("name"));
  m_id = group.attribute(QStringLiteral("id"));

  // Definitions go first although they stand last in a written file: items such as the
  // double-click actions resolve their definition_ref while they load.
  const Section definitions{"definitions", &m_definitions};
  bool result = definitions.collection->LoadXML(firstBelow(group, QLatin1String(definitions.name)), merge);
  for (const Section& section : itemSections()) {
    if (!result)
      break;
    // A section the document lacks yields a null element, and its collection is still called with
    // it. The first failure ends the loop, and the sections already read stay loaded.
    result = section.collection->LoadXML(firstBelow(group, QLatin1String(section.name)), merge);
  }

  const QString middle =
    firstBelow(group, QStringLiteral("middle_button_double_click_action")).attribute(QStringLiteral("id"));
  // Looked up only after the definitions are in; an empty or unknown id ends up as no action.
  CVyUIItemDefinition* definition = middle.isEmpty() ? nullptr : m_definitions.FindItem(CVyString(middle));
  SetMiddleButtonDoubleClickAction(definition);

  const QDomElement images = firstBelow(group, QStringLiteral("imagemenus"));
  if (result && !images.isNull())
    result = m_imageItems.LoadXML(images, merge);
  return result;
}

// Pairs each element name with its collection, for reading and for writing. The names are part of
// the file format, so renaming one makes existing files lose that section on load. Definitions and
// images are left out because the loaders treat them separately. The number of rows has to keep in
// step with kItemSections, over which the loops run.
std::array<CVyUIGroupImpl::Section, CVyUIGroupImpl::kItemSections> CVyUIGroupImpl::itemSections() const
{
  // The collections stay the group's; the callers that only write take them as they are.
  auto* self = const_cast<CVyUIGroupImpl*>(this);
  return {{
    {"menus", &self->m_menus},
    {"toolbars", &self->m_toolbars},
    {"context_menus", &self->m_contextMenus},
    {"double_click_actions", &self->m_doubleClickActions},
    {"shortcut_keys", &self->m_accelerators},
    {"mouse_clicks", &self->m_mouseClicks[0]},
    {"mouse_shift_clicks", &self->m_mouseClicks[1]},
    {"mouse_ctrl_clicks", &self->m_mouseClicks[2]},
    {"mouse_ctrl_shift_clicks", &self->m_mouseClicks[3]},
    {"tablet_menus", &self->m_tabletMenus},
    {"tablet_clicks", &self->m_tabletClicks[0]},
    {"tablet_shift_clicks", &self->m_tabletClicks[1]},
    {"tablet_ctrl_clicks", &self->m_tabletClicks[2]},
    {"tablet_ctrl_shift_clicks", &self->m_tabletClicks[3]},
    {"temp_override_keys", &self->m_tempOverrideKeys},
  }};
}

// Adds the images as the last row, which only the writers need in the table. The definitions are
// still missing here, and both writers append them on their own.
std::vector<CVyUIGroupImpl::Section> CVyUIGroupImpl::writtenSections() const
{
  const std::array<Section, kItemSections> items = itemSections();
  std::vector<Section> sections(items.begin(), items.end());
  sections.push_back({"imagemenus", const_cast<CVyUIImageItemCollectionImpl*>(&m_imageItems)});
  return sections;
}

// Builds the same structure as writeStreamed, but as nodes in the caller's document. The sections
// are appended even when empty, and the definitions come last.
bool CVyUIGroupImpl::SaveXML(QDomElement& root) const
{
  QDomDocument document = root.ownerDocument();
  QDomElement partials = document.createElement(QStringLiteral("partial_file_list"));
  for (const QString& file : m_partialFiles) {
    QDomElement entry = document.createElement(QStringLiteral("partial_file"));
    entry.setAttribute(QStringLiteral("file_name"), file);
    partials.appendChild(entry);
  }
  root.appendChild(partials);

  QDomElement group = document.createElement(QStringLiteral("group"));
  group.setAttribute(QStringLiteral("name"), m_name.toQString());
  group.setAttribute(QStringLiteral("id"), m_id.toQString());
  root.appendChild(group);
  for (const Section& section : writtenSections()) {
    QDomElement element = document.createElement(QLatin1String(section.name));
    section.collection->SaveXML(element);
    group.appendChild(element);
  }
  QDomElement middle = document.createElement(QStringLiteral("middle_button_double_click_action"));
  // The definition may have left the group since it was chosen; the id is then written empty
  // instead of naming something that is gone.
  CVyUIItemDefinition* definition = GetMiddleButtonDoubleClickAction();
  middle.setAttribute(QStringLiteral("id"), definition ? definition->GetID().toQString() : QString());
  group.appendChild(middle);
  QDomElement definitions = document.createElement(QStringLiteral("definitions"));
  m_definitions.SaveXML(definitions);
  group.appendChild(definitions);
  return true;
}

// Loads a group file with a fallback. If the file fails the check, it is moved aside and an
// ".original" copy is looked for; without a usable copy the call fails before any member changes.
// With one, the copy either replaces the file or, if the damaged file could not be moved, is read
// from where it lies. After a good load of the predefined group, missing backups are made.
bool CVyUIGroupImpl::LoadXML(const CVyString& filePath, bool merge)
{
  const QString path = filePath.toQString();
  QString error;
  bool fromOriginal = false;
  bool movedAside = false;
  QString original;
  // Checked whole before anything is read from it: a file damaged halfway changes nothing.
  if (!VyUIXmlFile::Check(path, &error)) {
    // Asked before KeepDamaged, which may move the file away and would make the answer false.
    const bool existed = QFileInfo::exists(path);
    movedAside = VyUIXmlFile::KeepDamaged(path);
    VyUIXmlFile::Report(existed && movedAside ? error + QLatin1Char('\n') + VyUIXmlFile::KeptText(path) : error);
    // The copy of the installed default beside the file: "<file>.original", or the one the
    // backups make, "<complete base name>.original".
    const QFileInfo info(path);
    // The first candidate that exists is taken, even if the other is the better one. For
    // "/ui/application.xml" these are "/ui/application.xml.original" and then
    // "/ui/application.original".
    for (const QString& candidate :
         {path + QStringLiteral(".original"),
          info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".original")}) {
      if (QFileInfo::exists(candidate)) {
        original = candidate;
        break;
      }
    }
    if (original.isEmpty())
      return false;
    // The copy gets the same full check, since it is about to be loaded in place of the file.
    if (!VyUIXmlFile::Check(original, &error)) {
      VyUIXmlFile::Report(error);
      return false;
    }
    fromOriginal = true;
  }
  // The copy takes the file's place only once the damaged file is safe under its other name.
  if (fromOriginal && movedAside)
    replaceWithCopy(original, path);

  // If the damaged file could not be moved aside, it still occupies path, so the copy is read
  // directly and the file is left alone.
  const bool result = loadStreamed(fromOriginal && !movedAside ? original : path, merge);
  if (result && IsPredefinedGroup(filePath)) {
    const QFileInfo info(path);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    // For "application.xml" these are "application.bak" and "application.original". Existing ones
    // are kept, so a backup is not renewed by later loads.
    for (const QString& backup : {stem + QStringLiteral(".bak"), stem + QStringLiteral(".original")}) {
      if (!QFileInfo::exists(backup))
        CreateBackUp(CVyString(backup));
    }
  }
  return result;
}

// Reads the file twice with a fresh reader. Pass 0 takes only the definitions, which a written
// file has at its end; pass 1 takes everything else, whose items need those definitions. Of a
// repeated section only the first counts, and after a failure the remaining sections are skipped,
// not loaded. The caller has to check the file beforehand, because a parse error met here just
// ends the loops.
bool CVyUIGroupImpl::loadStreamed(const QString& path, bool merge)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const std::array<Section, kItemSections> sections = itemSections();
  constexpr int kSections = kItemSections;
  // Each item of the section read and handed to the collection alone, as a section of its own.
  const auto eachItem = [](QXmlStreamReader& reader, const std::function<bool(const QDomElement&)>& load) {
    bool loaded = true;
    while (reader.readNextStartElement()) {
      if (!loaded) {
        // The reader still has to be moved to the end of the section after a failure, or the
        // caller's loop would take the leftover items for sections.
        reader.skipCurrentElement();
        continue;
      }
      QDomDocument document;
      QDomElement section = document.createElement(QStringLiteral("section"));
      document.appendChild(section);
      // The wrapper makes a single item look like a whole section, so the collection's ordinary
      // LoadXML can be used while only one item is held as nodes at a time.
      section.appendChild(VyUIXmlFile::ReadElement(reader, document));
      loaded = load(section);
    }
    return loaded;
  };

  bool result = true;
  bool seenGroup = false;
  bool seen[kSections] = {};
  bool seenDefinitions = false;
  bool seenImages = false;
  QString middle;
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 leaves the file at its end, so the second reader needs it rewound.
    file.seek(0);
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
      return false;
    while (reader.readNextStartElement()) {
      // The name refers to storage inside the reader, so it is compared before the reader moves on
      // and is not kept.
      const QStringRef name = reader.name();
      if (pass == 1 && name == QLatin1String("partial_file_list")) {
        while (reader.readNextStartElement()) {
          if (reader.name() == QLatin1String("partial_file"))
            m_partialFiles.append(reader.attributes().value(QStringLiteral("file_name")).toString());
          // Consumes the end of the entry too; without it the loop would stop at the first entry's
          // end tag instead of the list's.
          reader.skipCurrentElement();
        }
        continue;
      }
      // Pass 0 never sets seenGroup, so it looks into each group until it has met a definitions
      // element, while pass 1 reads just the first group.
      if (name != QLatin1String("group") || (pass == 1 && seenGroup)) {
        reader.skipCurrentElement();
        continue;
      }
      if (pass == 1) {
        seenGroup = true;
        m_name = CVyString(reader.attributes().value(QStringLiteral("name")).toString());
        m_id = CVyString(reader.attributes().value(QStringLiteral("id")).toString());
      }
      while (reader.readNextStartElement()) {
        const QStringRef part = reader.name();
        if (pass == 0) {
          if (part == QLatin1String("definitions") && !seenDefinitions) {
            seenDefinitions = true;
            eachItem(reader, [this, merge](const QDomElement& one) { return m_definitions.LoadXML(one, merge); });
          } else {
            reader.skipCurrentElement();
          }
          continue;
        }
        // A null string means that no such element has been met yet, so the first one counts.
        if (part == QLatin1String("middle_button_double_click_action") && middle.isNull()) {
          middle = reader.attributes().value(QStringLiteral("id")).toString();
          // An element without an id gives a null string; it is made non-null so that it still
          // counts as met and a second element is not taken.
          middle = middle.isNull() ? QStringLiteral("") : middle;
          reader.skipCurrentElement();
          continue;
        }
        if (part == QLatin1String("imagemenus") && !seenImages) {
          seenImages = true;
          if (!result) {
            reader.skipCurrentElement();
            continue;
          }
          result = eachItem(reader, [this, merge](const QDomElement& one) { return m_imageItems.LoadXML(one, merge); });
          continue;
        }
        int index = 0;
        // An unknown element name runs the index up to kSections and is skipped below, so a file
        // with extra sections still loads.
        while (index < kSections && part != QLatin1String(sections[index].name))
          ++index;
        if (index == kSections || seen[index] || !result) {
          reader.skipCurrentElement();
          continue;
        }
        seen[index] = true;
        CVyUIXmlSection* collection = sections[index].collection;
        // The address tells which concrete collection this is, which is what makes the static_cast
        // valid. Menus read straight from the reader, and toolbars go item by item.
        if (collection == &m_menus || collection == &m_contextMenus) {
          result = static_cast<CVyUIMenuItemCollectionImpl*>(collection)->LoadXML(reader, this, merge);
        } else if (collection == &m_toolbars) {
          result = eachItem(reader, [this, merge](const QDomElement& one) { return m_toolbars.LoadXML(one, merge); });
        } else {
          // The remaining sections are read into nodes whole and handed over in one call.
          QDomDocument document;
          const QDomElement whole = VyUIXmlFile::ReadElement(reader, document);
          result = collection->LoadXML(whole, merge);
        }
      }
    }
  }
  // A section the file lacks is read as an empty one, as the whole file's reading does.
  for (int index = 0; index < kSections && result; ++index) {
    if (!seen[index])
      result = sections[index].collection->LoadXML(QDomElement(), merge);
  }
  // Name and id then do not linger from an earlier load or from the constructor.
  if (!seenGroup) {
    m_name = CVyString();
    m_id = CVyString();
  }
  // Done after both passes, since the id can only be resolved once the definitions are loaded.
  CVyUIItemDefinition* definition = middle.isEmpty() ? nullptr : m_definitions.FindItem(CVyString(middle));
  SetMiddleButtonDoubleClickAction(definition);
  return result;
}

// Works in two steps: the file on disk is compared with what would be written, and only if they
// differ is the text built in memory and written. The group is thus written out up to twice, so
// writeStreamed has to give the same bytes each time for the same group.
bool CVyUIGroupImpl::SaveXML(const CVyString& path) const
{
  // A group that did not change is not written: its file keeps its time.
  const QString target = path.toQString();
  if (VyUIXmlFile::Holds(target, [this](QIODevice& device) { return writeStreamed(device); }))
    return true;
  QByteArray bytes;
  {
    // All of the text is produced before the target is touched, so a failure while writing the
    // group leaves the existing file as it was. The inner scope closes the buffer before its bytes
    // are used.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !writeStreamed(buffer))
      return false;
  }
  return VyUIXmlFile::WriteIfChanged(target, bytes);
}

// Writes the whole group to any open device, as the comparison and the save both need. Each
// section is written even if it is empty, and the order is the one that loadStreamed's two passes
// are made for.
bool CVyUIGroupImpl::writeStreamed(QIODevice& device) const
{
  // The warnings open the file, one comment a line (the writer would begin with a line break).
  for (const QString& line : vyXmlWarningTexts()) {
    // These lines go directly to the device, so they have to be finished before the writer puts
    // out its first element.
    if (device.write("<!--" + line.toUtf8() + "-->\n") < 0)
      return false;
  }
  {
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartElement(QStringLiteral("ui"));
    writer.writeStartElement(QStringLiteral("partial_file_list"));
    for (const QString& file : m_partialFiles) {
      writer.writeEmptyElement(QStringLiteral("partial_file"));
      writer.writeAttribute(QStringLiteral("file_name"), file);
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("group"));
    writer.writeAttribute(QStringLiteral("id"), m_id.toQString());
    writer.writeAttribute(QStringLiteral("name"), m_name.toQString());
    // Each item is made as an element of its own and written before the next is made.
    const auto each = [&writer](const std::function<void(QDomElement&)>& save) {
      // A new document for each call lets the nodes of one item be freed before the next is built,
      // which keeps memory low for large groups.
      QDomDocument document;
      QDomElement holder = document.createElement(QStringLiteral("section"));
      document.appendChild(holder);
      save(holder);
      VyUIXmlFile::WriteContent(writer, holder);
    };
    for (const Section& section : writtenSections()) {
      writer.writeStartElement(QLatin1String(section.name));
      // The same choice by address as in loadStreamed: menus stream themselves, toolbars and
      // images go item by item, and the rest is saved as one piece.
      if (section.collection == &m_menus || section.collection == &m_contextMenus) {
        static_cast<const CVyUIMenuItemCollectionImpl*>(section.collection)->SaveXML(writer);
      } else if (section.collection == &m_toolbars) {
        for (const CVyUIToolbarItemImpl* item : m_toolbars.Items()) {
          // Items marked as runtime exist for the session only and are kept out of the file;
          // images are filtered in the same way below.
          if (!item->IsRuntime())
            each([item](QDomElement& holder) { item->SaveXML(holder, true); });
        }
      } else if (section.collection == &m_imageItems) {
        for (const CVyUIImageItemImpl* item : m_imageItems.Items()) {
          if (!item->IsRuntime())
            each([item](QDomElement& holder) { item->SaveXML(holder); });
        }
      } else {
        each([&section](QDomElement& holder) { section.collection->SaveXML(holder); });
      }
      writer.writeEndElement();
    }
    writer.writeEmptyElement(QStringLiteral("middle_button_double_click_action"));
    CVyUIItemDefinition* definition = GetMiddleButtonDoubleClickAction();
    writer.writeAttribute(QStringLiteral("id"), definition ? definition->GetID().toQString() : QString());
    writer.writeStartElement(QStringLiteral("definitions"));
    m_definitions.SaveEachXML([&writer](const QDomElement& element) { VyUIXmlFile::WriteElement(writer, element); });
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeCharacters(QStringLiteral("\n"));
    // The writer remembers an error from any earlier write, so one test at the end covers all of
    // them.
    if (writer.hasError())
      return false;
  }
  return true;
}

// True only if both the file name and the place fit: the name has to equal the predefined one,
// case included, and the folder has to lie at or below the user data path.
bool CVyUIGroupImpl::IsPredefinedGroup(const CVyString& path)
{
  const CVyResources* resources = GetVyResources();
  if (!resources)
    return false;
  const QFileInfo info(path.toQString());
  if (info.fileName() != resources->GetPredefinedCustomizationFile().toQString())
    return false;
  const QString userData =
    native(CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, false).toQString());
  // Both sides use native separators, or the prefix test would fail on Windows. The empty test
  // matters because every path starts with an empty string.
  return !userData.isEmpty() && native(info.absolutePath()).startsWith(userData);
}

// Copies the installed default, not the user's current file, to the target. An existing target is
// kept, and a failed copy is passed over silently, so callers cannot rely on the backup being
// there.
void CVyUIGroupImpl::CreateBackUp(const CVyString& target)
{
  // languageFolder brings its own separator, which is why none is added before the file name;
  // cleanPath then resolves the "..".
  const QString source =
    QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../Default Files/UI/") +
                    languageFolder() + QStringLiteral("application.xml"));
  const QString path = target.toQString();
  if (QFileInfo::exists(path) || !QFile::copy(source, path))
    return;
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Only the part after the last dot counts: "GROUP.POP1" and "POP1" both look for "POP1", while
// "GROUP." leaves nothing to look for and gives null.
CVyUIMenuItem* CVyUIGroupImpl::ResolveAlias(const CVyString& text) const
{
  QString key = text.toQString();
  const int dot = key.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0)
    key = key.mid(dot + 1);
  if (key.isEmpty())
    return nullptr;
  // A later alias replaces an earlier one, as each menu registers its aliases in turn.
  CVyUIMenuItem* found = nullptr;
  // Context menus come second, so with the same alias in both collections the context menu is
  // returned. For this reason the loops do not stop at the first match.
  for (const CVyUIMenuItemCollectionImpl* menus : {&m_menus, &m_contextMenus}) {
    for (CVyUIMenuItemImpl* item : menus->Items()) {
      for (const CVyString& alias : item->GetAliases()) {
        if (alias.toQString() == key)
          found = item;
      }
    }
  }
  return found;
}

// Sorts the popups of a CUI document by their aliases. Those with aliases become menus or context
// menus; those without serve only as content for references and wait in a local pool. The
// references are resolved in a second step, when all popups are known.
void CVyUIGroupImpl::LoadCUIMenus(const QDomElement& root)
{
  CVyUIMenuItemCollectionImpl pool;
  // The popups hand their content over to references in this group.
  pool.SetOwnerGroup(this);
  std::vector<CVyUIMenuItemImpl*> filed;
  const QDomNodeList popups = root.elementsByTagNameNS(QStringLiteral("*"), QStringLiteral("PopMenu"));
  // The plain tag name is tried when the lookup with a namespace finds nothing.
  const QDomNodeList plain = popups.isEmpty() ? root.elementsByTagName(QStringLiteral("PopMenu")) : popups;
  for (int i = 0; i < plain.count(); ++i) {
    auto* item = new CVyUIMenuItemImpl();
    item->LoadPopItem(plain.at(i).toElement(), this);
    QStringList aliases;
    for (const CVyString& alias : item->GetAliases())
      aliases.append(alias.toQString());
    CVyUIMenuItemCollectionImpl& target =
      aliases.isEmpty() ? pool : (IsContextMenu(aliases) ? m_contextMenus : m_menus);
    // A refused popup still belongs to this method, so it is deleted and must not get into the
    // filed list.
    if (!target.Add(item)) {
      delete item;
      continue;
    }
    if (&target != &pool)
      filed.push_back(item);
  }
  // Runs after the loop because a popup may refer to one that stands later in the document. The
  // pool has to outlive this step, as the content comes from it.
  for (CVyUIMenuItemImpl* item : filed)
    item->ResolveReferences(pool);
}

// One alias from POP1 to POP499 makes it an ordinary menu, whatever the others are. "POP12" gives
// false; "POP0", "POP500" and "POPUP" give true, the last because "UP" is no number. An empty list
// would also give true, but LoadCUIMenus sends such popups to the pool first.
bool CVyUIGroupImpl::IsContextMenu(const QStringList& aliases)
{
  for (const QString& alias : aliases) {
    if (!alias.startsWith(QLatin1String("POP")))
      continue;
    bool number = false;
    const int value = alias.mid(3).toInt(&number, 10);
    if (number && value > 0 && value < 500)
      return false;
  }
  return true;
}

// Each name is kept once; names that differ only in case count as different.
void CVyUIGroupImpl::AddPartialFile(const CVyString& fileName)
{
  if (!m_partialFiles.contains(fileName.toQString(), Qt::CaseSensitive))
    m_partialFiles.append(fileName.toQString());
}

void CVyUIGroupImpl::RemovePartialFile(const CVyString& fileName)
{
  m_partialFiles.removeOne(fileName.toQString());
}

// Chooses by suffix. An xml file is loaded as it is, followed by the patches if an overrides path
// is given. Any other format is read from its earlier xml version if that is current, and is
// otherwise imported and saved as xml. Overrides are not applied to imported files.
bool CVyUIGroupImpl::Load(const CVyString& filePath, const CVyString* overridesPath)
{
  const QString path = filePath.toQString();
  const QFileInfo info(path);
  if (!info.exists())
    return false;
  m_sourcePath = filePath;
  const QString suffix = info.suffix().toLower();
  if (suffix != QLatin1String("xml")) {
    // An imported file is kept as a group file of its base name beside it.
    const QString folder =
      path.contains(QLatin1Char('/')) ? path.left(path.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    // baseName ends at the first dot, while the suffix starts after the last one:
    // "menus/my.tools.mnu" is kept as "menus/my.xml".
    m_fileName = CVyString(folder + info.baseName() + QStringLiteral(".xml"));
    m_sourcePath = m_fileName;
  }
  if (suffix != QLatin1String("xml")) {
    // The group file of an earlier import stands for the file until the file changes.
    const QFileInfo written(m_fileName.toQString());
    // Equal times count as current. If the group file cannot be loaded, the import below is tried
    // instead.
    if (written.isFile() && written.lastModified() >= info.lastModified() && LoadXML(m_fileName, false))
      return true;
    // Tested after the group file, so a large source that already has a current group file still
    // loads. Exactly 32 MB is still accepted.
    if (info.size() > kMaxImportBytes) {
      VyUIXmlFile::Report(QCoreApplication::translate("CVyUIGroupImpl",
                                                      "The menu file %1 is too large to import (%2 MB at most).")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(kMaxImportBytes / (1024 * 1024)));
      return false;
    }
    if (!import(path, suffix))
      return false;
    // Later starts read the group file, not the import.
    if (!SaveXML(m_sourcePath))
      VyUIXmlFile::Report(QCoreApplication::translate("CVyUIGroupImpl", "Could not write %1").arg(m_sourcePath.toQString()));
    // A failed write is reported but does not fail the load: the group is complete in memory, and
    // only the next start has to import again.
    return true;
  }

  bool result = LoadXML(filePath, false);
  if (!result || !overridesPath)
    return result;
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  const CVyString version = profiles ? profiles->GetUserVersion() : CVyString();
  // The patches are merged in the order the overrides file lists them, each on top of the last.
  // The first that fails ends the loop and makes the whole load fail, although what was merged
  // before it stays.
  for (const QString& file : Get3PPatchFiles(*overridesPath, version, CVyString(languageFolder()))) {
    result = LoadXML(CVyString(file), true);
    if (!result)
      break;
  }
  return result;
}

// Expects the suffix in lower case, as Load passes it; an unknown one fails without touching the
// group.
bool CVyUIGroupImpl::import(const QString& path, const QString& suffix)
{
  if (suffix == QLatin1String("cui"))
    return LoadCUI(CVyString(path));
  if (suffix == QLatin1String("cuix")) {
    CVySystemServices* hub = GetVySystemServices();
    // Without a host the setting cannot be asked for, and the package is then loaded as if the bit
    // were clear.
    auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
    constexpr int kNoPackagesBit = 0x40000000;
    if (host && (host->getDEBUGMODE() & kNoPackagesBit))
      return false;
    return LoadCUIX(CVyString(path));
  }
  if (suffix == QLatin1String("mnu") || suffix == QLatin1String("mns"))
    return CVyMNUFileParser(this).LoadFile(CVyString(path), false);
  if (suffix == QLatin1String("mnp"))
    return CVyMNPFileParser().LoadFile(CVyString(path), this);
  if (suffix == QLatin1String("mni"))
    return CVyMNIFileParser(this).LoadFile(CVyString(path), false);
  return false;
}

// Collects the patch files that the overrides file names for this version and language, in
// document order. Any obstacle with the overrides file gives an empty list rather than an error,
// so the group then loads without patches.
QStringList CVyUIGroupImpl::Get3PPatchFiles(const CVyString& overridesPath, const CVyString& userVersion,
                                            const CVyString& language)
{
  QStringList files;
  const QString path = overridesPath.toQString();
  if (path.isEmpty() || !QFileInfo(path).isFile() || !CVyProfileManagerImpl::IsTrustedInstallerFile(path))
    return files;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return files;
  // What parsed before an error still counts.
  QDomDocument document;
  document.setContent(file.readAll());
  const QDomElement overrides =
    firstBelow(document.documentElement(), QStringLiteral("applicationoverrides"));
  // elementsByTagName looks only below an element, so the case where the document element itself
  // is the one wanted is tested separately.
  const QDomElement root = document.documentElement().tagName() == QLatin1String("applicationoverrides")
                             ? document.documentElement()
                             : overrides;
  if (root.isNull())
    return files;
  const QString version = userVersion.toQString();
  // Taken before the loops, because the loop variable named language hides the parameter inside
  // them.
  const QString languageText = language.toQString();
  const QDomNodeList versions = root.elementsByTagName(QStringLiteral("version"));
  for (int v = 0; v < versions.count(); ++v) {
    const QString build = versions.at(v).toElement().attribute(QStringLiteral("build"));
    // A build of "*" fits every version; otherwise the whole text has to match, ignoring case.
    if (build != QLatin1String("*") && build.compare(version, Qt::CaseInsensitive) != 0)
      continue;
    for (QDomElement language = versions.at(v).firstChildElement(); !language.isNull();
         language = language.nextSiblingElement()) {
      if (language.tagName().compare(QLatin1String("language"), Qt::CaseInsensitive) != 0)
        continue;
      const QString name = language.attribute(QStringLiteral("name"));
      // The name only has to occur within the language folder: "en" fits "en-US/". An empty name
      // is refused first, since every text contains it.
      if (name.isEmpty() || (name != QLatin1String("*") && !languageText.contains(name, Qt::CaseInsensitive)))
        continue;
      for (QDomElement setting = language.firstChildElement(); !setting.isNull();
           setting = setting.nextSiblingElement()) {
        // Only settings whose type attribute is "QString" hold a path here; the tag and type are
        // compared without regard to case.
        if (setting.tagName().compare(QLatin1String("setting"), Qt::CaseInsensitive) != 0 ||
            setting.attribute(QStringLiteral("type"))
                .compare(QLatin1String("QString"), Qt::CaseInsensitive) != 0)
          continue;
        // Each listed file has to exist and pass the same installer check as the overrides file
        // itself, or it is left out without a message.
        const QString value = native(setting.attribute(QStringLiteral("value")));
        if (!value.isEmpty() && QFileInfo(value).isFile() &&
            CVyProfileManagerImpl::IsTrustedInstallerFile(value))
          files.append(value);
      }
    }
  }
  return files;
}

namespace
{
// The order is bound to the arrays in CreatePatchFile and ApplyPatchFile, which are matched to it
// by index: a new section needs the same position in all of them. The names are those of the patch
// format and differ in part from the group file, where the accelerators are called
// "shortcut_keys".
const char* const kPatchSections[] = {
  "definitions",        "menus",        "toolbars",           "accelerators",      "double_click_actions",
  "context_menus",      "mouse_clicks", "mouse_shift_clicks", "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks",
  "temp_override_keys", "imagemenus"};
} // namespace

// Writes what turns the reference into this group: first the partial file list, then one element
// for each patch section. A section without differences still gets its element.
bool CVyUIGroupImpl::CreatePatchFile(const CVyUIGroupImpl& reference, const CVyString& path) const
{
  QDomDocument document;
  // The tag is part of the written format; ApplyPatchFile takes the document element whatever its
  // name is.
  QDomElement root = document.createElement(QStringLiteral("ovverides"));
  document.appendChild(root);
  QDomElement partials = document.createElement(QStringLiteral("partial_file_list"));
  CreateArrayDiff(partials, m_partialFiles, reference.m_partialFiles);
  root.appendChild(partials);
  const CVyUIXmlSection* mine[] = {
    &m_definitions,        &m_menus,          &m_toolbars,         &m_accelerators,
    &m_doubleClickActions, &m_contextMenus,   &m_mouseClicks[0],   &m_mouseClicks[1],
    &m_mouseClicks[2],     &m_mouseClicks[3], &m_tempOverrideKeys, &m_imageItems};
  const CVyUIXmlSection* theirs[] = {&reference.m_definitions,        &reference.m_menus,
                                     &reference.m_toolbars,           &reference.m_accelerators,
                                     &reference.m_doubleClickActions, &reference.m_contextMenus,
                                     &reference.m_mouseClicks[0],     &reference.m_mouseClicks[1],
                                     &reference.m_mouseClicks[2],     &reference.m_mouseClicks[3],
                                     &reference.m_tempOverrideKeys,   &reference.m_imageItems};
  for (size_t i = 0; i < std::size(kPatchSections); ++i) {
    QDomElement section = document.createElement(QLatin1String(kPatchSections[i]));
    root.appendChild(section);
    mine[i]->CreateDiff(section, *theirs[i]);
  }
  return VyUIXmlFile::Write(document, path.toQString());
}

// Applies a patch to this group in place. The partial files come first, then the sections in table
// order, where the definitions lead because later sections look up the ids they refer to.
void CVyUIGroupImpl::ApplyPatchFile(const CVyString& filePath)
{
  const QString path = filePath.toQString();
  QFile file(path);
  // Opened only as a test: a file that cannot be opened is passed over silently, while one that
  // opens but cannot be parsed is reported below.
  if (!file.open(QIODevice::ReadOnly))
    return;
  file.close();
  QDomDocument document;
  QString error;
  if (!VyUIXmlFile::Read(path, document, &error)) {
    VyUIXmlFile::Report(error);
    return;
  }
  const QDomElement root = document.documentElement();
  QDomElement partials = firstBelow(root, QStringLiteral("partial_file_list"));
  const QString folder = QFileInfo(path).absolutePath();
  for (QDomElement added = partials.firstChildElement(QStringLiteral("added")); !added.isNull();
       added = added.nextSiblingElement(QStringLiteral("added"))) {
    const QString value = native(added.attribute(QStringLiteral("value")));
    // A bare name that does not exist as given is taken to lie beside the patch: "extra.xml" in
    // "/site/patch.xml" becomes "/site/extra.xml". A value with a separator is left as it is.
    if (!QFileInfo::exists(value) && !value.contains(QDir::separator()))
      added.setAttribute(QStringLiteral("value"), native(folder + QLatin1Char('/') + value));
  }
  // QDom elements share their nodes, so the paths changed through added above are seen here
  // through partials.
  ApplyCollectionDiff(partials, m_partialFiles);
  CVyUIXmlSection* mine[] = {&m_definitions,        &m_menus,          &m_toolbars,         &m_accelerators,
                             &m_doubleClickActions, &m_contextMenus,   &m_mouseClicks[0],   &m_mouseClicks[1],
                             &m_mouseClicks[2],     &m_mouseClicks[3], &m_tempOverrideKeys, &m_imageItems};
  for (size_t i = 0; i < std::size(kPatchSections); ++i)
    mine[i]->ApplyDiff(firstBelow(root, QLatin1String(kPatchSections[i])));
}

// Records the difference between two lists as added and removed children. With reference [A, B]
// and now [B, C], B is struck from left, C is written as added and the remaining A as removed.
// Returns whether anything was written; a change of order alone writes nothing.
bool CreateArrayDiff(QDomElement& element, const QStringList& now, const QStringList& reference)
{
  QDomDocument document = element.ownerDocument();
  QStringList left = reference;
  bool wrote = false;
  for (const QString& value : now) {
    if (reference.contains(value)) {
      left.removeOne(value);
      continue;
    }
    QDomElement added = document.createElement(QStringLiteral("added"));
    added.setAttribute(QStringLiteral("value"), value);
    element.appendChild(added);
    wrote = true;
  }
  for (const QString& value : left) {
    QDomElement removed = document.createElement(QStringLiteral("removed"));
    removed.setAttribute(QStringLiteral("value"), value);
    element.appendChild(removed);
    wrote = true;
  }
  return wrote;
}

// The counterpart of CreateArrayDiff: [A, B] with A removed and C added becomes [B, C]. Removals
// of values that the list lacks have no effect, and added values go to the end in document order.
void ApplyCollectionDiff(const QDomElement& element, QStringList& list)
{
  for (QDomElement removed = element.firstChildElement(QStringLiteral("removed")); !removed.isNull();
       removed = removed.nextSiblingElement(QStringLiteral("removed")))
    list.removeOne(removed.attribute(QStringLiteral("value")));
  // Additions follow the removals, so a value named in both ends up in the list, at its end.
  for (QDomElement added = element.firstChildElement(QStringLiteral("added")); !added.isNull();
       added = added.nextSiblingElement(QStringLiteral("added")))
    list.append(added.attribute(QStringLiteral("value")));
}
