// The context menus of the drawing windows: the groups' menus of the mode the active drawing is
// in, with the entries that running code registers, and the right-click taken as Enter where
// the mode's menu is off.
#include "customisation/cvyuiimpl.h"

#include <QCoreApplication>
#include <QCursor>

#include <algorithm>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDimension.h"
#include "DbHatch.h"
#include "DbTable.h"
#include "DbViewport.h"
#include "RxClass.h"
#include "cassocpatternutils.h"
#include "cvyaccessors.h"
#include "cvyarxengine.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvytableeditor.h"
#include "cvymainframe.h"
#include "cvyobjectannotationcontext.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuimenuactions.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuiruntimemenu.h"
#include "userinput/cvykeywordsresolver.h"
#include "cvyselectionsetimplprivate.h"
#include "userinput/cvymaintracker.h"
#include "userinput/cvyuserioimpl.h"

namespace
{
// Menus held alive after being shown; showing a sixth deletes the oldest.
constexpr int kShownMenusKept = 5;

CVyHostAppServices* appVars()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// Registry keys pass through here both when stored and when looked up, which makes class and
// command names case-insensitive.
QString upper(const CVyString& text) { return text.toQString().toUpper(); }

CVyUserIOImpl* engineOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

bool inCommandMode(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && (!context->IsQuiescent() || context->IsLISPActive());
}

CVySelectionSetImplPrivate* mainSelection(CVyDocument* document)
{
  return document ? CVyMainTrackerHost::Get().GetMainSelection(document) : nullptr;
}

// Sent as a menu macro: ";" is Enter.
void sendMacro(const QString& text)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.ignoreMacroSymbols = false;
  const std::wstring wide = text.toStdWString();
  hub->SendStringToExecute(&data, 5005, wide.c_str(), 5000);
}

// The dynamic input's pending text, taken as Enter: true when there was some.
bool sendDynamicInput(CVyDocument* document)
{
  // Missing variables or a DYNMODE of 0 or less count as no dynamic input. False means nothing was
  // sent, and the caller may try the command line next.
  CVyHostAppServices* vars = appVars();
  if (!vars || vars->getDYNMODE() <= 0)
    return false;
  const CVyString text = CVyMainTrackerHost::Get().GetDynamicInputText(document);
  if (text.isEmpty())
    return false;
  sendMacro(text.toQString() + QLatin1Char('\n'));
  return true;
}

CVyString commandLineInput()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetInput() : CVyString();
}

OdRxClass* commonBaseClass(const OdArray<OdDbObjectId>& ids)
{
  // Starts from the first object's class and climbs its parents until every later object derives
  // from the result. A rotated and an aligned dimension give OdDbDimension; adding a line brings
  // it up to OdDbEntity. Objects that cannot be opened are ignored, so the result is null when
  // none opens.
  OdRxClass* common = nullptr;
  for (unsigned i = 0; i < ids.size(); ++i) {
    OdDbObjectPtr object = ids[i].openObject();
    if (object.isNull())
      continue;
    OdRxClass* cls = object->isA();
    if (!common) {
      common = cls;
      continue;
    }
    while (common && !cls->isDerivedFrom(common))
      common = common->myParent();
    if (!common)
      return nullptr;
  }
  return common;
}

bool derives(OdRxClass* cls, OdRxClass* base) { return cls && base && cls->isDerivedFrom(base); }

bool hasAttributes(const OdDbBlockReference* reference)
{
  OdDbObjectIteratorPtr it = reference->attributeIterator();
  return !it.isNull() && !it->done();
}

bool isXref(const OdDbBlockReference* reference)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject().get());
  return !block.isNull() && block->isFromExternalReference();
}

QString blockName(const OdDbBlockReference* reference)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject().get());
  return block.isNull() ? QString() : QString::fromStdWString(std::wstring(block->getName().c_str()));
}

bool hasXData(const OdDbObject* object, const wchar_t* application)
{
  return !object->xData(OdString(application)).isNull();
}

// The kinds are listed one by one instead of testing for OdDbDimension, so radial and diametric
// dimensions do not count.
bool isDimensionForScan(const OdDbObject* object)
{
  return !OdDbRotatedDimension::cast(object).isNull() || !OdDbAlignedDimension::cast(object).isNull() ||
         !OdDb2LineAngularDimension::cast(object).isNull() || !OdDb3PointAngularDimension::cast(object).isNull() ||
         !OdDbOrdinateDimension::cast(object).isNull();
}

QString address(const void* pointer) { return QStringLiteral("0x%1").arg(quintptr(pointer), 0, 16); }

// Run-time entries of a context: its children one by one when it has no name, else the menu.
// The object path notes what it adds in the system log.
void appendContextMenu(CVyUIMenuItemImpl* result, CVyUIMenuItem* returned, int type, bool logged)
{
  // When the context returns null or another item type, nothing is added, not even the separators.
  // Otherwise the returned menu passes to the result or is deleted here, so the context must hand
  // over an item it no longer needs.
  auto* menu = dynamic_cast<CVyUIMenuItemImpl*>(returned);
  if (!menu)
    return;
  VyLogging::CVyLogging* log = logged ? VyLogging::CVyLogging::instance() : nullptr;
  auto separator = [&](bool first) {
    auto* item = new CVyUIMenuItemImpl(type);
    item->SetToSeparator();
    if (log && first)
      log->WriteToLog(QStringLiteral("CVyUIImpl::CreateContextMenu( pChildren->Add( pNewItem ) : %1 : %2 )")
                        .arg(address(result->GetChildrenImpl()), address(item)));
    result->GetChildrenImpl()->Add(item);
  };
  separator(true);
  if (log) {
    log->WriteToLog(QStringLiteral("CVyUIImpl::CreateContextMenu( pUserMenu->GetName() )"));
    log->WriteToLog(QStringLiteral("CVyUIImpl::CreateContextMenu( pUserMenu->GetName() : %1 : %2 )")
                      .arg(address(menu), menu->GetName().toQString()));
  }
  if (menu->GetName().isEmpty()) {
    // The list is copied before Clear empties the collection. Clear(false) has to leave the
    // children alive, since they move to the result next, and the emptied menu is then deleted.
    const std::vector<CVyUIMenuItemImpl*> children = menu->GetChildrenImpl()->Items();
    menu->GetChildrenImpl()->Clear(false);
    for (CVyUIMenuItemImpl* child : children)
      result->GetChildrenImpl()->Add(child);
    delete menu;
  } else {
    result->GetChildrenImpl()->Add(menu);
  }
  separator(false);
}

// The viewport marks: the entries that show the viewport's state are checked.
void markViewportEntries(CVyUIMenuItemImpl* item, const OdDbViewport* viewport)
{
  // Matches by the definition's id, as the label can be translated or edited. For a locked
  // viewport the LOCK_ON entry gets the "!." prefix and LOCK_OFF stays plain. The prefix is added
  // on each call, so this should run once for a built menu.
  if (CVyUIItemDefinition* definition = item->GetDefinition()) {
    const QString id = definition->GetID().toQString();
    struct Mark
    {
      const char* id;
      bool on;
    };
    const Mark marks[] = {
      {"ID_-VIEWTILES_OFF_P", !viewport->isOn()},
      {"ID_-VIEWTILES_ON_P", viewport->isOn()},
      {"ID_-VIEWTILES_LOCK_OFF_P", !viewport->isLocked()},
      {"ID_-VIEWTILES_LOCK_ON_P", viewport->isLocked()},
      {"ID_-VIEWTILES_SHADEPLOT_AS_P", viewport->shadePlot() == 0},
      {"ID_-VIEWTILES_SHADEPLOT_WIREFRAME_P", viewport->shadePlot() == 1},
      {"ID_-VIEWTILES_SHADEPLOT_HIDDEN_P", viewport->shadePlot() == 2},
      {"ID_-VIEWTILES_SHADEPLOT_RENDERED_P", viewport->shadePlot() == 3},
    };
    for (const Mark& mark : marks) {
      if (id == QLatin1String(mark.id) && mark.on) {
        item->SetName(CVyString(QStringLiteral("!.") + item->GetName().toQString()));
        break;
      }
    }
  }
  // Submenus are walked too, since the state entries may sit at a deeper level.
  for (CVyUIMenuItemImpl* child : item->GetChildrenImpl()->Items())
    markViewportEntries(child, viewport);
}
} // namespace

// ---- registries ----

void CVyUIImpl::AddUserDefaultContextMenu(CVyUIContext* context)
{
  // Duplicates are accepted: a context added twice is asked twice, and each removal takes out one
  // entry.
  if (context)
    m_defaultContexts.push_back(context);
}

void CVyUIImpl::RemoveUserDefaultContextMenu(CVyUIContext* context)
{
  auto found = std::find(m_defaultContexts.begin(), m_defaultContexts.end(), context);
  if (found != m_defaultContexts.end())
    m_defaultContexts.erase(found);
}

void CVyUIImpl::AddUserObjectContextMenu(const CVyString& className, CVyUIContext* context)
{
  if (!context)
    return;
  // Registering the same pair again moves it behind the other contexts of that class instead of
  // doubling it.
  RemoveUserObjectContextMenu(className, context);
  const QString key = upper(className);
  // After every context of that name, so that they keep the order they came in.
  auto last = m_objectContexts.end();
  for (auto it = m_objectContexts.begin(); it != m_objectContexts.end(); ++it)
    if (it->first == key)
      last = it + 1;
  // With A:x and B:y registered, adding A:w inserts it between them. A class without entries, or
  // one whose last entry ends the list, is simply appended to.
  if (last == m_objectContexts.end())
    m_objectContexts.emplace_back(key, context);
  else
    m_objectContexts.insert(last, {key, context});
}

void CVyUIImpl::RemoveUserObjectContextMenu(const CVyString& className, CVyUIContext* context)
{
  const QString key = upper(className);
  for (auto it = m_objectContexts.begin(); it != m_objectContexts.end(); ++it) {
    if (it->first == key && it->second == context) {
      m_objectContexts.erase(it);
      return;
    }
  }
}

void CVyUIImpl::AddUserCommandContextMenu(const CVyString& command, CVyUIContext* context)
{
  // One context per command: a later registration replaces the earlier one.
  if (context)
    m_commandContexts[upper(command)] = context;
}

void CVyUIImpl::RemoveUserCommandContextMenu(const CVyString& command, CVyUIContext*)
{
  // The context argument is not looked at, so whatever is registered for the command goes, even if
  // another context has replaced the caller's.
  m_commandContexts.erase(upper(command));
}

int CVyUIImpl::GetShownContextMenuCount() const
{
  // A menu destroyed elsewhere leaves a null pointer in the list until the next menu is shown, so
  // the list's size can be larger than this count.
  return static_cast<int>(std::count_if(m_shownMenus.begin(), m_shownMenus.end(),
                                        [](const QPointer<CVyMenuImpl>& menu) { return !menu.isNull(); }));
}

CVyMenuImpl* CVyUIImpl::GetShownContextMenu(int index) const
{
  // The index counts live menus only, oldest first, to agree with GetShownContextMenuCount. With a
  // dead entry followed by two live menus, index 1 gives the second live one. An index out of
  // range, negative ones included, gives null.
  for (const QPointer<CVyMenuImpl>& menu : m_shownMenus) {
    if (menu.isNull())
      continue;
    if (index-- == 0)
      return menu.data();
  }
  return nullptr;
}

// ---- building ----

CVyUIMenuItemImpl* CVyUIImpl::CreateContextMenu(int type, const CVyString& className, const CVyString& command,
                                                const OdArray<OdDbObjectId>& ids) const
{
  // Collects the groups' entries first and those of the registered contexts after them. The caller
  // owns the returned item and must delete it or pass it on; null means that there was nothing to
  // show.
  auto* result = new CVyUIMenuItemImpl(type, className, command);
  for (const auto& entry : m_groups) {
    CVyUIMenuItemImpl* found = entry.second->GetContextMenusImpl()->GetContextMenu(type, className, command);
    if (!found)
      continue;
    for (CVyUIMenuItemImpl* child : found->GetChildrenImpl()->Items()) {
      // The entries are copied because the result is altered and deleted independently of the
      // group's own menu. The UID is set separately after the assignment, and DisplayContextMenu
      // relies on it to find particular entries.
      auto* copy = new CVyUIMenuItemImpl(type, className, command);
      *copy = *child;
      copy->SetUID(child->GetUID());
      result->GetChildrenImpl()->Add(copy);
    }
  }
  // OnUpdateMenu is called after the entries have been taken, also when the context returned no
  // menu.
  auto ask = [&](CVyUIContext* context) {
    appendContextMenu(result, context->GetMenuContext(className, ids), type,
                      type == kEditDefaultContextMenu || type == kObjectContextMenu);
    context->OnUpdateMenu();
  };
  if (type == kDefaultContextMenu) {
    // A copy is walked, here and for the object contexts below, so that a context that registers
    // or removes itself while being asked does not invalidate the loop.
    const std::vector<CVyUIContext*> contexts = m_defaultContexts;
    for (CVyUIContext* context : contexts) {
      // Unlike the other kinds, a menu without a name is not unpacked here.
      auto* menu = dynamic_cast<CVyUIMenuItemImpl*>(context->GetMenuContext(className, ids));
      if (menu) {
        // The default contexts' menus come as one submenu each.
        auto* before = new CVyUIMenuItemImpl(type);
        before->SetToSeparator();
        result->GetChildrenImpl()->Add(before);
        result->GetChildrenImpl()->Add(menu);
        auto* after = new CVyUIMenuItemImpl(type);
        after->SetToSeparator();
        result->GetChildrenImpl()->Add(after);
      }
      context->OnUpdateMenu();
    }
  } else if (type == kCommandDefaultContextMenu) {
    auto found = m_commandContexts.find(upper(command));
    if (found != m_commandContexts.end())
      ask(found->second);
  } else if (type == kEditDefaultContextMenu || type == kObjectContextMenu) {
    const QString key = upper(className);
    const std::vector<std::pair<QString, CVyUIContext*>> contexts = m_objectContexts;
    for (const auto& entry : contexts) {
      if (entry.first != key)
        continue;
      // The add-in engine's own contexts serve its objects' menus, not the mixed selection.
      if (GetVyARXEngine() && type == kObjectContextMenu && className.isEmpty())
        continue;
      ask(entry.second);
    }
  }
  // An empty result becomes null so that callers can test for "no menu" with the pointer alone.
  if (result->GetChildrenImpl()->GetCount() == 0) {
    delete result;
    return nullptr;
  }
  return result;
}

CVyString CVyUIImpl::EditModeClassName(const OdArray<OdDbObjectId>& ids, OdRxClass* common)
{
  // Turns a selection into the name under which object menus are registered. It begins with the
  // DXF name of the common class and replaces it with narrower names for viewports, blocks,
  // constraint dimensions and hatches. Without objects or a common class the name is empty.
  if (!common || ids.empty())
    return CVyString();
  QString name = QString::fromStdWString(std::wstring(common->dxfName().c_str()));
  OdDbDatabase* database = ids[0].database();
  if (database && !database->getTILEMODE()) {
    // In a layout, a viewport with a clipping entity counts as two, for itself and its boundary.
    // One plain viewport and one clipped viewport selected with its boundary give 1 + 2 = 3 for
    // three ids, so the viewport name is used although the boundary is of another class.
    int viewports = 0;
    for (unsigned i = 0; i < ids.size(); ++i) {
      OdDbViewportPtr viewport = OdDbViewport::cast(ids[i].openObject().get());
      if (!viewport.isNull())
        viewports += viewport->nonRectClipEntityId().isNull() ? 1 : 2;
    }
    if (viewports == static_cast<int>(ids.size()))
      name = QString::fromStdWString(std::wstring(OdDbViewport::desc()->dxfName().c_str()));
  }
  if (derives(common, OdDbBlockReference::desc())) {
    // Only the first block reference is examined; the rest of the selection is known just to share
    // the class.
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(ids[0].openObject().get());
    if (reference.isNull())
      return CVyString(name);
    // Clouds and VNOTE blocks return at once, so the attribute, dynamic-block and array names
    // below cannot replace theirs.
    if (hasXData(reference.get(), L"PE_CLOUD"))
      return CVyString(L"CLOUD");
    if (blockName(reference.get()) == QLatin1String("VNOTE") && hasXData(reference.get(), L"FILE_ATTACHMENT"))
      return CVyString(L"VNOTE");
    const bool attributed = hasAttributes(reference.get());
    if (attributed)
      name = QStringLiteral("ATTBLOCKREF");
    else if (isXref(reference.get()))
      name = QStringLiteral("XREF");
    // Attributes decide the prefix and the custom test the rest: an attributed custom block gives
    // ATTCUSTBLOCK, an unattributed dynamic one DYNBLOCK. An XREF name set above would be replaced
    // as well.
    if (CVyUtils::IsDynBlockSupportEnabled() && !CVyUtils::GetDynBlockId(ids[0]).isNull()) {
      CVyCustBlockUtils* custom = CVyCustBlockUtils::Get();
      const bool customBlock = custom && custom->IsCustomBlock(reference->blockTableRecord(), false);
      if (name == QLatin1String("ATTBLOCKREF"))
        name = customBlock ? QStringLiteral("ATTCUSTBLOCK") : QStringLiteral("ATTDYNBLOCK");
      else
        name = customBlock ? QStringLiteral("CUSTBLOCK") : QStringLiteral("DYNBLOCK");
    }
    CAssocpatternUtils* patterns = CVyAssocPatternUtils::Get();
    CVyHostAppServices* vars = appVars();
    const bool editing = vars && (!vars->getREFEDITNAME().isEmpty() || !vars->getBEDITNAME().isEmpty());
    // Array names apply to a single block and not while a reference or block is being edited. They
    // replace any name chosen so far.
    if (patterns && ids.size() == 1 && !editing) {
      if (patterns->IsRectangularAssocArrayBlock(ids[0]))
        name = QStringLiteral("LINEARPATTERN");
      else if (patterns->IsPolarAssocArrayBlock(ids[0]))
        name = QStringLiteral("CIRCULARPATTERN");
    }
    return CVyString(name);
  }
  if (derives(common, OdDbDimension::desc())) {
    CVyConstraintUtils* constraints = GetConstraintUtils();
    if (constraints && ids.size() < 2 && constraints->IsConstraintDimension(ids[0]))
      return CVyString(constraints->IsDerivedConstraintDimension(ids[0]) ? L"DIMENSIONCONSTRAINEDDERIVED"
                                                                          : L"DIMENSIONCONSTRAINED");
    // Every selected dimension has to be a constraint. One ordinary dimension among them brings
    // back the plain class name.
    if (constraints && ids.size() >= 2) {
      bool all = true;
      for (unsigned i = 0; i < ids.size() && all; ++i)
        all = !OdDbDimension::cast(ids[i].openObject().get()).isNull() && constraints->IsConstraintDimension(ids[i]);
      if (all)
        return CVyString(L"DIMENSIONCONSTRAINEDMULTIPLE");
    }
    return CVyString(name);
  }
  if (derives(common, OdDbHatch::desc()))
    return CVyString(OdDbHatch::desc()->dxfName().c_str());
  return CVyString(name);
}

// ---- showing ----

bool CVyUIImpl::DisplayContextMenu()
{
  // Returns true when the right-click was used up, whether a menu was shown or pending input was
  // sent as Enter. The mode decides the route: a running command, a selection, or neither. False
  // leaves the click to the caller.
  m_cursorMenu = nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  if (!frame)
    return false;
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyHostAppServices* vars = appVars();
  const int shortcutMenu = vars ? vars->getSHORTCUTMENU() : 11;
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  const CVyCommandToken* token = context ? context->GetActiveCommandToken() : nullptr;
  OdEdCommand* running = token ? token->GetCommand() : nullptr;
  const CVyString commandName = running ? CVyString(running->globalName().c_str()) : CVyString();
  // Brings up the command menu even when SHORTCUTMENU has neither bit 8 nor bit 4 set.
  const bool forced = running && (running->flags() & 0x10000000) != 0;

  CVyUIMenuItemImpl* menu = nullptr;
  if (inCommandMode(document)) {
    bool commandMenu = false;
    // Bit 8 shows the menu only while the prompt offers keywords and otherwise takes the click as
    // Enter. It is tested before bit 4, so with 12 the keyword rule applies.
    if (shortcutMenu & 8) {
      CVyUserIOImpl* engine = engineOf(document);
      std::vector<CVyString> keywords;
      if (engine)
        CVyKeywordsResolver::GetKeywordsFromPrompt(engine->GetCurrentPrompt(), keywords, false);
      if (keywords.empty()) {
        // Without keywords the right-click is Enter.
        if (sendDynamicInput(document))
          return true;
        // A fill drag of the table editor offers its options instead.
        CVyTableEditTracker* table = CVyTableEditTracker::GetEditor(document);
        if (table && table->IsSequenceDragging()) {
          table->ShowSequenceOptionContextMenu(QCursor::pos());
          return true;
        }
        const QString typed = commandLineInput().toQString();
        sendMacro(typed.isEmpty() ? QStringLiteral(";") : typed + QLatin1Char('\n'));
        return true;
      }
      commandMenu = true;
    } else {
      commandMenu = (shortcutMenu & 4) || forced;
    }
    if (!commandMenu)
      return false;
    // The command's name picks both the groups' menus and the registered context. It is empty when
    // no command object is running, as with active LISP alone.
    menu = CreateContextMenu(kCommandDefaultContextMenu, CVyString(), commandName, OdArray<OdDbObjectId>());
  } else {
    CVySelectionSetImplPrivate* selection = mainSelection(document);
    if (selection && !selection->IsEmpty()) {
      if (!(shortcutMenu & 2))
        return false;
      OdArray<OdDbObjectId> ids;
      for (const OdDbObjectId& id : selection->GetIds())
        ids.push_back(id);
      // The general edit menu is the base that the object's entries are added to. Without it
      // nothing is shown, even if the object has a menu of its own.
      menu = CreateContextMenu(kEditDefaultContextMenu, CVyString(), CVyString(), ids);
      if (!menu)
        return false;
      bool dimension = false;
      for (unsigned i = 0; i < ids.size() && !dimension; ++i) {
        OdDbObjectPtr object = ids[i].openObject();
        dimension = !object.isNull() && isDimensionForScan(object.get());
      }
      // Without a dimension in the selection the entry is made obsolete. With one, but with
      // automatic splitting off, it keeps its place and gets "~", the menu-file sign for an
      // unavailable entry.
      for (CVyUIMenuItemImpl* entry : menu->GetChildrenImpl()->Items()) {
        if (entry->GetUID() != CVyString(L"ID_CtxMnu_UpdateExtLine"))
          continue;
        if (!dimension)
          entry->SetObsolete(true);
        else if (!CVyUtils::IsAutoSplitDimEnabled(document->GetVyDatabase()))
          entry->SetName(CVyString(QStringLiteral("~") + entry->GetName().toQString()));
      }
      OdRxClass* common = commonBaseClass(ids);
      if (common) {
        const CVyString className = EditModeClassName(ids, common);
        // The object menu is a second, separately owned item. Its entries are moved into the edit
        // menu behind a separator, and the shell is deleted.
        if (CVyUIMenuItemImpl* object = CreateContextMenu(kObjectContextMenu, className, CVyString(), ids)) {
          auto* separator = new CVyUIMenuItemImpl(kMenuItem);
          separator->SetToSeparator();
          menu->GetChildrenImpl()->Add(separator);
          // The children are listed and released before the loop, because from then on each is
          // either added to the menu or deleted here. If the shell still held them, deleting it
          // would destroy entries that the menu uses.
          const std::vector<CVyUIMenuItemImpl*> entries = object->GetChildrenImpl()->Items();
          object->GetChildrenImpl()->Clear(false);
          for (CVyUIMenuItemImpl* entry : entries) {
            const QString uid = entry->GetUID().toQString();
            bool keep = true;
            // Kept for a single object only. If that object is not annotative, the whole entry is
            // marked "~". If it has just one scale and the submenu has its four entries, only the
            // second of them is marked.
            if (uid.toUpper().contains(QLatin1String("CTXMN_ANNOTATIONSCALING"))) {
              keep = ids.size() == 1;
              if (keep) {
                if (CVyObjectAnnotationContext::IsAnnotative(ids[0])) {
                  const QStringList scales = CVyObjectAnnotationContext(OdDbObjectId(), ids[0]).GetScales(2);
                  CVyUIMenuItemImpl* second = entry->GetChildrenImpl()->GetItemImpl(1);
                  if (scales.size() == 1 && entry->GetChildrenImpl()->GetCount() == 4 && second)
                    second->SetName(CVyString(QStringLiteral("~") + second->GetName().toQString()));
                } else {
                  entry->SetName(CVyString(QStringLiteral("~") + entry->GetName().toQString()));
                }
              }
            } else if (uid == QLatin1String("ID_CtxMn_AddLeader") || uid == QLatin1String("ID_CtxMn_RemoveLeader")) {
              keep = ids.size() < 2;
            }
            if (keep)
              menu->GetChildrenImpl()->Add(entry);
            else
              delete entry;
          }
          delete object;
        }
        // Done after the merge so that the object menu's entries are marked too. With several
        // viewports the first one's state is shown.
        if (derives(common, OdDbViewport::desc())) {
          OdDbViewportPtr viewport = OdDbViewport::cast(ids[0].openObject().get());
          if (!viewport.isNull())
            for (CVyUIMenuItemImpl* entry : menu->GetChildrenImpl()->Items())
              markViewportEntries(entry, viewport.get());
        }
      }
    } else {
      // Text that is already pending is sent before the bit test, so it goes out whatever
      // SHORTCUTMENU says. Dynamic input again goes before the command line.
      if (sendDynamicInput(document))
        return true;
      const QString typed = commandLineInput().toQString();
      if (!typed.isEmpty()) {
        sendMacro(typed + QLatin1Char('\n'));
        return true;
      }
      // The idle menu depends on bit 1: with 3 it is shown, with 2 the method returns false.
      if (shortcutMenu == 0 || !(shortcutMenu & 1))
        return false;
      menu = CreateContextMenu(kDefaultContextMenu, CVyString(), CVyString(), OdArray<OdDbObjectId>());
    }
  }
  if (!menu)
    return false;
  // The built item still belongs to this method here, so it is deleted before leaving.
  if (menu->IsObsolete()) {
    delete menu;
    return false;
  }
  // popup does not wait for a choice, so the menu has to outlive this call. That is why it is
  // allocated on the heap and held in m_shownMenus.
  auto* shown = new CVyMenuImpl(menu, frame->GetVyWidget(), menu->GetType(), true);
  shown->popup(QCursor::pos());
  // Dead entries go first so that the limit below counts live menus only. Otherwise a menu still
  // in use could be deleted while null entries take up places.
  m_shownMenus.erase(std::remove_if(m_shownMenus.begin(), m_shownMenus.end(),
                                    [](const QPointer<CVyMenuImpl>& held) { return held.isNull(); }),
                     m_shownMenus.end());
  m_shownMenus.emplace_back(shown);
  if (static_cast<int>(m_shownMenus.size()) > kShownMenusKept) {
    delete m_shownMenus.front().data();
    m_shownMenus.erase(m_shownMenus.begin());
  }
  return true;
}

// ---- keywords of the running prompt ----

bool CVyUIImpl::AddKeywords(QList<QAction*>& actions, bool forOptionsToolbar)
{
  // Appends an action for each usable keyword of the current prompt and leaves existing actions in
  // place. It returns false when there is no engine, no keyword set or nothing to offer.
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyUserIOImpl* engine = engineOf(document);
  CVyKeywordsResolver* resolver = engine ? engine->GetKeywordsResolver() : nullptr;
  if (!resolver || resolver->GetKeywords().empty())
    return false;
  QString prompt = engine->GetCurrentPrompt().toQString();
  // Compared before leading blanks are stripped, because both texts begin with a line break. A
  // prompt that says just "of" or "to" is cleared, so it supplies no keywords itself and only the
  // fallback can.
  const QString of = QLatin1Char('\n') + QCoreApplication::translate("CVyUserIOImpl", "of ");
  const QString to = QLatin1Char('\n') + QCoreApplication::translate("CVyUserIOImpl", "to ");
  if (prompt.compare(of, Qt::CaseInsensitive) == 0 || prompt.compare(to, Qt::CaseInsensitive) == 0)
    prompt.clear();
  while (prompt.startsWith(QLatin1Char('\n')))
    prompt.remove(0, 1);
  while (!prompt.isEmpty() && prompt.at(0).isSpace())
    prompt.remove(0, 1);
  // Applies to the options toolbar alone, and only when the prompt text gave no keywords. The
  // resolver's local keywords are then used while inside a selection, or for a pending request
  // whose flags allow it.
  auto fallBack = [&](std::vector<CVyString>& list) {
    if (!forOptionsToolbar)
      return;
    if (list.empty() && engine->IsInsideSelect())
      list = resolver->GetKeywordsLocal();
    CVyHostAppServices* vars = appVars();
    if (list.empty() && engine->IsPending() &&
        ((vars && vars->getINITGETFLAG() == 1) || (engine->InitgetFlags() & 0x100)))
      list = resolver->GetKeywordsLocal();
  };
  std::vector<CVyString> list;
  CVyKeywordsResolver::GetKeywordsFromPrompt(CVyString(prompt), list, true);
  fallBack(list);
  if (list.empty())
    return false;
  // A separate resolver built from this prompt's keywords, so that abbreviations are worked out
  // among them without altering the engine's own resolver.
  CVyKeywordsResolver own;
  own.SetKeywords(list, list);
  std::vector<CVyString> shown;
  CVyKeywordsResolver::GetKeywordsFromPrompt(CVyString(prompt), shown, false);
  fallBack(shown);
  const std::vector<CVyString>& abbreviations = own.GetLocalAbbreviations();
  // Display texts and abbreviations are paired by index, so both lists must keep the same order.
  // Where the abbreviations run out, the text to send starts empty.
  for (size_t i = 0; i < shown.size(); ++i) {
    const QString display = shown[i].toQString().trimmed();
    QString send = i < abbreviations.size() ? abbreviations[i].toQString() : QString();
    CVyString resolved = CVyString(send);
    OdArray<int> positions;
    own.FindKeyword(CVyString(send), resolved, positions);
    // An abbreviation is sent only if it finds exactly one keyword. When it fits several or none,
    // the full display text goes instead, so that the prompt does not receive an ambiguous answer.
    if (positions.size() != 1)
      send = display;
    if (forOptionsToolbar && display.compare(QLatin1String("_FENCE"), Qt::CaseInsensitive) == 0)
      continue;
    if (send.isEmpty())
      continue;
    actions.append(new CVyKeywordAction(CVyString(display), CVyString(send)));
  }
  // True says that keywords were found, not that actions were added, since single ones may have
  // been skipped above.
  return true;
}
