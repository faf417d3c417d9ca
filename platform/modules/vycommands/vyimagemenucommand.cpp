/*
 * Asks for a customisation group and an image menu by name, gathers the pictures that lie directly
 * in that menu, lets the user pick one and hands its macro to the system services. A menu entry
 * with a definition counts as a picture, and one without a definition counts as a menu; both the
 * search and the gathering rest on that split. The item pointers come from the customisation's own
 * collections and are held here just for the length of the command.
 */
#include "vyimagemenucommand.h"

#include <memory>
#include <vector>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }

// The group of that name, else the one whose file has that base name (the menus' macros name
// the group by its file).
CVyUIGroup* groupNamed(CVyUI* ui, const QString& name)
{
  // A group's own name wins over a file name, so a group cannot be shadowed by another whose file
  // happens to be called the same.
  if (CVyUIGroup* group = ui->GetGroup(CVyString(name)))
    return group;
  std::unique_ptr<CVyUIIterator> groups(ui->CreateGroupIterator());
  for (; groups && !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    // Just the last suffix is dropped and case is ignored: "menus/Custom.v2.cui" answers to
    // "custom.v2", not to "custom".
    if (group && QFileInfo(group->GetFileName().toQString()).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
      return group;
  }
  return nullptr;
}

// The image menu of that name among the items and the menus they hold; depth-bounded as the
// customisation is a user's file.
CVyUIImageItem* imageMenuNamed(CVyUIImageItemCollection* items, const QString& name, int depth = 0)
{
  // The outermost call has depth 0, so menus nested down to depth 16 are searched and deeper ones
  // count as not found.
  if (!items || depth > 16)
    return nullptr;
  for (int i = 0; i < items->GetCount(); ++i) {
    CVyUIImageItem* item = items->GetItem(i);
    if (!item || item->IsSeparator() || item->GetDefinition())
      continue;
    if (item->GetName().toQString().compare(name, Qt::CaseInsensitive) == 0)
      return item;
    // The search goes depth first: a match inside an earlier menu is returned before a later
    // sibling of the same name is looked at.
    if (CVyUIImageItem* inner = imageMenuNamed(item->GetChildren(), name, depth + 1))
      return inner;
  }
  return nullptr;
}
} // namespace

int ImageMenu(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (!io || !ui)
    return RTERROR;
  const QString groupName = unquoted(text(io->getString(L"Enter the customization group: ", 1))).trimmed();
  const QString menuName = unquoted(text(io->getString(L"Enter the image menu: ", 1))).trimmed();
  CVyUIGroup* group = groupNamed(ui, groupName);
  if (!group) {
    say(io, QStringLiteral("No customization group %1 is loaded.").arg(groupName).toHtmlEscaped());
    return RTERROR;
  }
  CVyUIImageItem* menu = imageMenuNamed(group->GetImageItems(), menuName);
  if (!menu) {
    say(io, QStringLiteral("The customization group %1 has no image menu %2.").arg(groupName, menuName).toHtmlEscaped());
    return RTERROR;
  }
  std::vector<CVyUIImageItem*> tiles;
  // Pictures of nested menus are not gathered; a menu that holds nothing but further menus ends
  // with the "offers no pictures" message.
  CVyUIImageItemCollection* children = menu->GetChildren();
  for (int i = 0; children && i < children->GetCount(); ++i)
    if (CVyUIImageItem* item = children->GetItem(i))
      if (!item->IsSeparator() && item->GetDefinition())
        tiles.push_back(item);
  if (tiles.empty()) {
    say(io, QStringLiteral("The image menu %1 offers no pictures.").arg(menuName).toHtmlEscaped());
    return RTNONE;
  }
  CVyUIImageItem* chosen = nullptr;
  if (noDialogs()) {
    QStringList names;
    for (CVyUIImageItem* tile : tiles)
      names << tile->GetName().toQString();
    // Asks until a name matches, ignoring case; an empty answer leaves the command. The inner loop
    // does not stop at a match, so of two pictures with the same name the later one is taken.
    for (;;) {
      const QString prompt = QStringLiteral("Enter a picture [%1]: ").arg(names.join(QLatin1Char('/')));
      const QString answer = unquoted(text(io->getString(OdString(prompt.toStdWString().c_str()), 1))).trimmed();
      if (answer.isEmpty())
        return RTNONE;
      for (CVyUIImageItem* tile : tiles)
        if (tile->GetName().toQString().compare(answer, Qt::CaseInsensitive) == 0)
          chosen = tile;
      if (chosen)
        break;
      refuse(context, io, QStringLiteral("The image menu %1 has no picture %2.").arg(menuName, answer));
    }
  } else {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ImageMenu"));
    const QString title = menu->GetUITitleName().toQString();
    dialog.setWindowTitle(title.isEmpty() ? menu->GetName().toQString() : title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    for (CVyUIImageItem* tile : tiles)
      list->addItem(tile->GetName().toQString());
    list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // The rows were added in the order of tiles, so the row number is the index of the picture.
    // Sorting the list would break that link. A row of -1 means that nothing is current.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
      return RTCAN;
    chosen = tiles[size_t(list->currentRow())];
  }
  // The definition cannot be null here, as entries without one were left out when tiles was
  // filled.
  const CVyString macro = chosen->GetDefinition()->GetCommand();
  // The picture's macro runs as a menu pick's does, once this command has ended.
  if (!macro.isEmpty())
    hub->SendStringToExecute(macro);
  return RTNORM;
}
} // namespace vycommands
