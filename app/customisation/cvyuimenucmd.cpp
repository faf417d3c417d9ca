// Menu command strings: the marks of menu entries, pull-down menus put into and taken out of the
// menu bar, the cursor menu, image menus and DIESEL; and the check for input since a reset.
#include "customisation/cvyuiimpl.h"

#include <QCursor>
#include <QFileInfo>
#include <QRegularExpression>

#include "commands/cvydieselengine.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyuiimpleventhandler.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimageitemimpl.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuiruntimemenu.h"
#include "customisation/cvyuiworkspaceimpl.h"

namespace
{
// The image menu of the last selecting "I" form; for the whole process.
struct ImageMenuSelection
{
  QString group;
  QString name;
  bool found = false;
};
ImageMenuSelection& imageMenu()
{
  static ImageMenuSelection selection;
  return selection;
}

bool hasAlias(const CVyUIMenuItemImpl* item, const QString& alias)
{
  for (const CVyString& held : item->GetAliases())
    if (held.toQString().compare(alias, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Goes through the menus and their entries, depth first; the first item that visit accepts ends
// the walk.
template <class Visit>
bool walk(const std::vector<CVyUIMenuItemImpl*>& items, Visit visit, int depth = 0)
{
  if (depth > 64)
    return false;
  for (CVyUIMenuItemImpl* item : items) {
    if (visit(item) || walk(item->GetChildrenImpl()->Items(), visit, depth + 1))
      return true;
  }
  return false;
}

// A macro takes the names as they stand: a name that would end or start a command is refused.
bool safeMacroName(const QString& name)
{
  static const QRegularExpression unsafe(QStringLiteral("[;\\s\\^\\\\\"\\x00-\\x1f]"));
  return !name.isEmpty() && !name.contains(unsafe);
}

// A menu number as typed: a whole positive number, else 0.
int menuNumber(const QString& text)
{
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n > 0 ? n : 0;
}
} // namespace

int CVyUIImpl::Menucmd(const CVyString& commandText, CVyString& output)
{
  const QString text = commandText.toQString();
  if (text.isEmpty())
    return kMenuCmdNormal;
  const QChar form = text.at(0);
  if (form != QLatin1Char('G') && form != QLatin1Char('I') && form != QLatin1Char('M') && form != QLatin1Char('P'))
    return kMenuCmdNone;

  CVyUIMenuItemImpl* entry = nullptr;
  CVyUIMenuItem* menu = nullptr;
  QString value;
  auto* workspace = dynamic_cast<CVyUIWorkspaceImpl*>(m_currentWorkspace);
  CVyUIMenuReferences* menus = workspace ? workspace->GetMenus() : nullptr;
  auto rebuild = [this] {
    UpdateMenu();
    UpdateDockMenu();
  };

  if (form == QLatin1Char('G')) {
    const int dot = text.indexOf(QLatin1Char('.'));
    const QString groupName = (dot < 0 ? text.mid(1) : text.mid(1, dot - 1)).trimmed();
    QString tag;
    const int equals = dot < 0 ? -1 : text.indexOf(QLatin1Char('='), dot);
    if (equals >= 0) {
      tag = text.mid(dot + 1, equals - dot - 1).trimmed();
      value = text.mid(equals + 1);
    }
    CVyUIGroupImpl* group = GetGroupImpl(CVyString(groupName));
    if (group && !tag.isEmpty()) {
      walk(group->GetMenusImpl()->Items(), [&](CVyUIMenuItemImpl* item) {
        CVyUIItemDefinition* definition = item->GetDefinition();
        if (definition && definition->GetID().toQString().compare(tag, Qt::CaseInsensitive) == 0) {
          entry = item;
          return true;
        }
        if (hasAlias(item, tag)) {
          menu = item;
          return true;
        }
        return false;
      });
    }
  } else if (form == QLatin1Char('I')) {
    const int equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
      return kMenuCmdNone;
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
      ImageMenuSelection& selection = imageMenu();
      selection.group = text.mid(equals + 1, dot - equals - 1).trimmed();
      selection.name = text.mid(dot + 1).trimmed();
      if (!selection.group.isEmpty() && !selection.name.isEmpty()) {
        selection.found = false;
        if (CVyUIGroupImpl* group = GetGroupImpl(CVyString(selection.group))) {
          for (CVyUIImageItemImpl* item : group->GetImageItemsImpl()->Items())
            if (item->GetName().toQString().compare(selection.name, Qt::CaseInsensitive) == 0) {
              selection.found = true;
              break;
            }
        }
      }
    } else if (text.indexOf(QLatin1Char('*')) >= 0) {
      value = text.mid(equals + 1);
    }
  } else if (form == QLatin1Char('M')) {
    const int dollar = text.indexOf(QLatin1Char('$'));
    if (dollar < 1)
      return kMenuCmdNone;
    CVyDIESELParser parser(ACTIVE_DOCUMENT(), true);
    output = parser.ParseString(CVyString(text.mid(dollar)));
    return output.isEmpty() ? kMenuCmdError : kMenuCmdNormal;
  } else if (text.size() >= 2 && text.at(1) == QLatin1Char('0')) {
    if (text.size() == 4 && text.at(2) == QLatin1Char('=') && text.at(3) == QLatin1Char('*')) {
      CVySystemServices* hub = GetVySystemServices();
      CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
      if (m_cursorMenu && m_cursorMenu->GetChildrenImpl()->GetCount() > 0 && frame) {
        auto* shown = new CVyUIMenuItemImpl(kMenuItem);
        QStringList uids;
        for (CVyUIMenuItemImpl* child : m_cursorMenu->GetChildrenImpl()->Items()) {
          const QString uid = child->GetUID().toQString();
          if (!uid.isEmpty() && uids.contains(uid))
            continue;
          uids << uid;
          auto* copy = new CVyUIMenuItemImpl(kMenuItem);
          *copy = *child;
          copy->SetUID(child->GetUID());
          shown->GetChildrenImpl()->Add(copy);
        }
        auto* popup = new CVyMenuImpl(shown, frame->GetVyWidget(), kMenuItem, true);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->popup(QCursor::pos());
      }
      return kMenuCmdNone;
    }
    const int dot = text.indexOf(QLatin1Char('.'));
    const int equals = text.indexOf(QLatin1Char('='));
    if (dot >= 0 && equals >= 0 && equals < dot) {
      const QString groupName = text.mid(equals + 1, dot - equals - 1).trimmed();
      const QString alias = text.mid(dot + 1).trimmed();
      if (CVyUIGroupImpl* group = GetGroupImpl(CVyString(groupName)))
        for (CVyUIMenuItemImpl* item : group->GetContextMenusImpl()->Items())
          if (hasAlias(item, alias))
            m_cursorMenu = item;
    }
    return kMenuCmdNone;
  } else {
    const int dot = text.indexOf(QLatin1Char('.'));
    const int equals = text.indexOf(QLatin1Char('='));
    QString n, i;
    if (dot < 0) {
      if (equals < 0)
        return kMenuCmdNone;
      n = text.mid(1, equals - 1);
      value = text.mid(equals + 1);
    } else if (text.indexOf(QLatin1Char('+')) >= 0) {
      const int plus = text.indexOf(QLatin1Char('+'));
      if (equals >= 0) {
        n = text.mid(1, equals - 1);
        value = text.mid(equals + 1);
        // A menu number below 1 names no place in the menu bar.
        const int number = menuNumber(n);
        if (number < 1)
          return kMenuCmdNone;
        const int position = number - 1;
        const QString groupName = text.mid(plus + 1, dot - plus - 1).trimmed();
        const QString alias = text.mid(dot + 1).trimmed();
        CVyUIGroupImpl* group = GetGroupImpl(CVyString(groupName));
        CVyUIMenuItemImpl* insert = nullptr;
        if (group)
          for (CVyUIMenuItemImpl* item : group->GetMenusImpl()->Items())
            if (hasAlias(item, alias))
              insert = item;
        if (insert && menus) {
          for (int k = 0; k < menus->GetCount(); ++k)
            if (menus->GetItem(k)->GetUID() == insert->GetUID())
              return kMenuCmdNone;
          if (menus->GetCount() < position)
            menus->Add(insert);
          else
            menus->Insert(position, insert);
          rebuild();
        }
      }
      const int after = text.indexOf(QLatin1Char('='), dot);
      if (after >= 0) {
        i = text.mid(dot + 1, after - dot - 1);
        value = text.mid(after + 1);
      }
    } else {
      n = text.mid(1, dot - 1);
      const int after = text.indexOf(QLatin1Char('='), dot);
      if (after >= 0) {
        i = text.mid(dot + 1, after - dot - 1);
        value = text.mid(after + 1);
      }
    }
    const int number = menuNumber(n);
    if (number < 1)
      return kMenuCmdNone;
    menu = menus ? menus->GetItem(number - 1) : nullptr;
    if (auto* own = dynamic_cast<CVyUIMenuItemImpl*>(menu); own && !i.trimmed().isEmpty())
      entry = own->GetChildrenImpl()->GetItemImpl(menuNumber(i) - 1);
  }

  // The common tail.
  value = value.trimmed();
  if (menu && !entry && value == QLatin1String("-")) {
    if (menus && menus->Remove(menu))
      rebuild();
  }
  if (entry && entry->IsAction() && !entry->IsSeparator()) {
    const QString name = entry->GetName().toQString();
    const bool disabled = name.startsWith(QLatin1Char('~'));
    const bool checked = name.startsWith(QLatin1String("!."));
    if (value.isEmpty()) {
      if (checked)
        entry->SetName(CVyString(name.mid(2)));
      else if (disabled)
        entry->SetName(CVyString(name.mid(1)));
    } else if (value.startsWith(QLatin1Char('~'))) {
      entry->SetName(CVyString(QLatin1Char('~') + name));
    } else if (value.startsWith(QLatin1String("!."))) {
      entry->SetName(CVyString(QStringLiteral("!.") + name));
    } else if (value == QLatin1String("?")) {
      output = CVyString(checked ? QStringLiteral("!.") : disabled ? QStringLiteral("~") : QString());
      return kMenuCmdNormal;
    } else if (value == QLatin1String("#?")) {
      QString answer = text.left(text.size() - 2);
      if (disabled)
        answer += QLatin1Char('~');
      if (checked)
        answer += QStringLiteral("!.");
      output = CVyString(answer);
      return kMenuCmdNormal;
    }
  }
  const ImageMenuSelection& selection = imageMenu();
  if (selection.found && value == QLatin1String("*")) {
    CVyUIGroupImpl* group = GetGroupImpl(CVyString(selection.group));
    const QString base = group ? QFileInfo(group->GetFileName().toQString()).completeBaseName() : QString();
    CVySystemServices* hub = GetVySystemServices();
    if (hub && safeMacroName(base) && safeMacroName(selection.name))
      hub->SendStringToExecute(CVyString(QStringLiteral("^C^CIMAGEMENU;%1;%2;").arg(base, selection.name)), nullptr);
  }
  return kMenuCmdNone;
}

bool CVyUIImpl::CheckEvents(bool moved, bool wheel, bool button, bool key)
{
  if (moved && QCursor::pos() != m_eventCursor)
    return true;
  // The application's event filter also sees the moves within the program where the pointer's
  // position cannot be read.
  return m_eventHandler && m_eventHandler->CheckEvents(moved, wheel, button, key);
}

void CVyUIImpl::ResetEvents()
{
  m_eventCursor = QCursor::pos();
  if (m_eventHandler)
    m_eventHandler->ResetEvents();
}

// The desktop has no application dock to put the drawings' menu on.
void CVyUIImpl::UpdateDockMenu() {}
