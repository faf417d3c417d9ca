/*
 * Reads customisation text files of several formats into the definitions, menus, toolbars,
 * palettes and image menus of one CVyUIGroupImpl. CVyMenuFileLines loads the whole file first and
 * the parsers pull lines from it. A loader of a sectioned file that meets the start of the next
 * section gives that line back, so that the outer loop sees it. The parsers that first scan for
 * the file type must rewind before the real pass. Items get their commands through definitions
 * held by the group, and several items can share one definition.
 */
#include "customisation/cvymenufileparsers.h"

#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTextCodec>
#include <QTextStream>

#include <memory>
#include <vector>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "customisation/cvyuiacceleratorimpl.h"
#include "customisation/cvyuibuttonimpl.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimageitemimpl.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuitoolbaritemimpl.h"

namespace
{
// A menu file is a few hundred kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Submenus and palettes deeper than this are read into the deepest level.
constexpr int kMaxLevels = 64;

// Trims one side only, so that blanks at the end of a line stay part of the macro until a caller
// decides about them.
QString trimLeft(const QString& text)
{
  int i = 0;
  while (i < text.size() && text.at(i).isSpace())
    ++i;
  return text.mid(i);
}

QString trimRight(const QString& text)
{
  int n = text.size();
  while (n > 0 && text.at(n - 1).isSpace())
    --n;
  return text.left(n);
}

// Answers false for an empty name and also when there is no user interface to ask, so loading is
// not blocked in those cases.
bool groupExists(const QString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui && !name.isEmpty() && ui->GetGroup(CVyString(name));
}

// The text between the first two double quotes at or after from; end is set past the second.
QString quoted(const QString& text, int from = 0, int* end = nullptr)
{
  // Without an opening quote the result is empty and end is set to from. Without a closing one the
  // text runs to its end, and end is limited to the size, so it can be used for further searches.
  const int open = text.indexOf(QLatin1Char('"'), from);
  if (open < 0) {
    if (end)
      *end = from;
    return QString();
  }
  int close = text.indexOf(QLatin1Char('"'), open + 1);
  if (close < 0)
    close = text.size();
  if (end)
    *end = qMin(close + 1, text.size());
  return text.mid(open + 1, close - open - 1);
}

// A line of the form id[label]macro. Without "[" the whole text is the id.
struct BracketLine
{
  QString id;
  QString label;
  QString macro;
  bool hasBracket = false;
};

// For example, ID_Line[&Line]^C^C_line gives the id ID_Line, the label &Line and the macro
// ^C^C_line. The first closing bracket after the opening one ends the label. Without a closing
// bracket the rest of the line is the label and the macro stays empty. Label and macro are not
// trimmed.
BracketLine splitBracket(const QString& line)
{
  BracketLine out;
  const int open = line.indexOf(QLatin1Char('['));
  if (open < 0) {
    out.id = line.trimmed();
    return out;
  }
  out.hasBracket = true;
  out.id = line.left(open).trimmed();
  const int close = line.indexOf(QLatin1Char(']'), open + 1);
  if (close < 0) {
    out.label = line.mid(open + 1);
    return out;
  }
  out.label = line.mid(open + 1, close - open - 1);
  out.macro = line.mid(close + 1);
  return out;
}

CVyString freshId()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  return ui ? ui->CreateUniqueID() : CVyUINewUID();
}

// Works on its own copy of the macro. Used for building ids, so the commands themselves keep their
// cancels.
QString withoutCancels(QString macro)
{
  return macro.remove(QStringLiteral("^P")).remove(QStringLiteral("^C"));
}

// A new image menu of the group's own image items; null when the group does not take it.
CVyUIImageItemImpl* newImageMenu(CVyUIGroupImpl* group, const QString& name)
{
  // The pattern used for every new object here: the unique_ptr owns it until Add accepts it, and
  // only then is it released to the collection. A refused object is destroyed with the pointer, so
  // a release before the test would leak it.
  auto menu = std::make_unique<CVyUIImageItemImpl>(CVyString(name));
  if (!group->GetImageItemsImpl()->Add(menu.get()))
    return nullptr;
  return menu.release();
}

// A tile into the image menu, or into the group's own image items without one.
void addTile(CVyUIGroupImpl* group, CVyUIImageItemImpl* menu, const QString& name, CVyUIItemDefinition* definition,
             const QString& library, const QString& image)
{
  auto tile = std::make_unique<CVyUIImageItemImpl>(CVyString(name));
  tile->SetImageLibFile(CVyString(library));
  tile->SetImageName(CVyString(image));
  CVyUIImageItemCollectionImpl* target = menu ? menu->GetChildrenImpl() : group->GetImageItemsImpl();
  if (!target->Add(tile.get()))
    return;
  // The definition is set once the tile has its place in the group. It can be null, since
  // DefinitionFor answers null when the group refuses a new definition.
  tile.release()->SetDefinition(definition);
}

void addImageSeparator(CVyUIImageItemImpl* menu)
{
  // Separators before the first image menu, or after a refused one, are dropped.
  if (!menu)
    return;
  auto separator = std::make_unique<CVyUIImageItemImpl>();
  separator->SetToSeparator();
  if (menu->GetChildrenImpl()->Add(separator.get()))
    separator.release();
}

// Compares only the beginning of the text, so what follows the word does not have to be a blank.
bool startsWithWord(const QString& text, const char* word)
{
  return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}
} // namespace

// ---- lines ----

bool CVyMenuFileLines::Open(const QString& path, bool continuation, bool detectEncoding)
{
  // Everything is reset first, so one object can read several files in turn.
  m_lines.clear();
  m_next = 0;
  m_reread = false;
  m_continuation = continuation;
  const QFileInfo info(path);
  // Only the part before the first dot counts: my.menu.mnu gives my.
  m_baseName = info.fileName().section(QLatin1Char('.'), 0, 0);
  QFile file(path);
  // Folders, missing files and oversized files are refused before anything is read. Text mode
  // turns CR LF line ends into plain ones, which the test for a trailing plus sign relies on.
  if (!info.isFile() || info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  // A null codec, asked for or not, leaves the stream with its default decoding.
  QTextCodec* codec = detectEncoding ? CVyUtils::DetermineCharFormat(path) : nullptr;
  QTextStream in(&file);
  if (codec)
    in.setCodec(codec);
  QString line;
  while (in.readLineInto(&line))
    m_lines.append(line);
  return in.status() == QTextStream::Ok;
}

bool CVyMenuFileLines::GetLine(QString& line)
{
  // A line given back is delivered once more in its joined form; the position in the file does not
  // move.
  if (m_reread) {
    m_reread = false;
    line = m_current;
    return true;
  }
  if (m_next >= m_lines.size())
    return false;
  m_current = m_lines.at(m_next++);
  // A plus sign as the very last character joins the next line, and the test repeats on the
  // result: a+, b+, c are delivered as abc. A blank after the plus prevents the joining. On the
  // last line of the file the plus is dropped and the text is delivered as it is.
  while (m_continuation && m_current.endsWith(QLatin1Char('+'))) {
    m_current.chop(1);
    if (m_next >= m_lines.size())
      break;
    m_current += m_lines.at(m_next++);
  }
  line = m_current;
  return true;
}

// ---- shared rules ----

CVyString CVyMenuFileRules::CreateImageMenuItemId(const CVyString& label, const CVyString& macro)
{
  // The label Sum 1 with the macro ^C^C_sum;2 gives ID_IMI_SUM_1__SUM. Only the macro text before
  // the first semicolon enters the id, so tiles with equal labels and equal first commands get the
  // same id and share one definition.
  QString id = QStringLiteral("ID_IMI_") + QString(label.toQString()).replace(QLatin1Char(' '), QLatin1Char('_')) +
               QLatin1Char('_') + withoutCancels(macro.toQString()).section(QLatin1Char(';'), 0, 0);
  id.remove(QLatin1Char('&')).remove(QLatin1Char('.'));
  return CVyString(id.toUpper());
}

CVyUIItemDefinitionImpl* CVyMenuFileRules::DefinitionFor(CVyUIGroupImpl* group, const CVyString& id,
                                                         const CVyString& command, const CVyString& label)
{
  CVyUIItemDefinitionCollectionImpl* definitions = group->GetUIItemDefinitionsImpl();
  // The first definition with an id wins: when one is found, the command and label passed in are
  // ignored. The result belongs to the group and callers must not delete it; it is null when the
  // group refuses the new definition.
  if (auto* found = dynamic_cast<CVyUIItemDefinitionImpl*>(definitions->FindItem(id)))
    return found;
  auto definition = std::make_unique<CVyUIItemDefinitionImpl>(id);
  definition->SetCommand(command);
  definition->SetName(label);
  definition->SetDescription(label);
  if (!definitions->Add(definition.get()))
    return nullptr;
  return definition.release();
}

// ---- menu files ----

CVyString CVyMNUFileParser::ConvertImageMenuCommand(const CVyString& macro, const CVyString& groupName)
{
  // In a group named X, the macro $I=acad.poly $I=* becomes ^C^C_IMAGEMENU;ACAD;POLY; and $I=poly
  // $I=* becomes ^C^C_IMAGEMENU;X;POLY; instead. The search runs on an upper-case copy, so a
  // converted command is in upper case, while a macro without an image swap is returned as
  // written.
  QString copy = macro.toQString().toUpper();
  if (!copy.contains(QLatin1String("$I")))
    return macro;
  const int bracket = copy.indexOf(QLatin1Char(']'));
  if (bracket >= 0)
    copy = copy.mid(bracket + 1);
  const int swap = copy.indexOf(QLatin1String("$I="));
  if (swap < 0)
    return macro;
  const QString prefix = copy.left(swap);
  QString rest = copy.mid(swap + 3);
  QString group = groupName.toQString();
  const int dot = rest.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    group = rest.left(dot);
    rest = rest.mid(dot + 1);
  }
  // A swap that is not followed by the request to show the menu yields an empty command.
  const int show = rest.indexOf(QLatin1String("$I=*"));
  if (show < 0)
    return CVyString();
  // Both values go into a single arg call, so a percent sign inside the group name is not taken
  // for a placeholder.
  return CVyString(prefix + QStringLiteral("^C^C_IMAGEMENU;%1;%2;").arg(group, trimRight(rest.left(show))));
}

// Turns the flags of a menu entry into a DIESEL expression that yields the mark only while a
// variable has a given value. #|ORTHOMODE|1 becomes $(if, $(eq,$(getvar,ORTHOMODE),1),~,) and
// ?|SNAPMODE|!0 becomes $(if, $(!=,$(getvar,SNAPMODE),0),!.,). Flags without exactly three pieces
// give the bare mark.
CVyString CVyMNUFileParser::ConvertToDIESEL(const CVyString& flags)
{
  const QStringList pieces = flags.toQString().split(QLatin1Char('|'));
  QString mark = pieces.value(0);
  if (mark.startsWith(QLatin1Char('#')))
    mark = QStringLiteral("~");
  else if (mark.startsWith(QLatin1Char('?')))
    mark = QStringLiteral("!.");
  if (pieces.size() != 3)
    return CVyString(mark);
  const QString variable = pieces.at(1);
  QString op;
  QString value;
  // Splits the third piece by kind of character: >=5 gives the operator >= and the value 5.
  for (const QChar c : pieces.at(2)) {
    if (c == QLatin1Char('!') || c == QLatin1Char('<') || c == QLatin1Char('=') || c == QLatin1Char('>'))
      op += c;
    else
      value += c;
  }
  if (op == QLatin1String("!"))
    op = QStringLiteral("!=");
  else if (op.isEmpty() || op == QLatin1String("="))
    op = QStringLiteral("eq");
  return CVyString(QStringLiteral("$(if, $(%1,$(getvar,%2),%3),%4,)").arg(op, variable, value, mark));
}

// The file name icad, the part &File and the macro ^C^C_new give ID_MNU_icad_File__new. Ampersands
// are removed only from the part in front of the macro, where they can come from a popup's name.
CVyString CVyMNUFileParser::CreateItemId(const CVyString& idPart, const CVyString& macro, const CVyString& baseName)
{
  QString head = QStringLiteral("ID_MNU_") + baseName.toQString() + QLatin1Char('_') + idPart.toQString();
  head.remove(QLatin1Char('&'));
  return CVyString(head + QLatin1Char('_') + withoutCancels(macro.toQString()));
}

// Uses the group's name as it is at this moment, so the group has to be named before the sections
// with macros are read.
CVyString CVyMNUFileParser::Convert(const QString& macro) const
{
  return ConvertImageMenuCommand(CVyString(macro), m_group->GetName());
}

bool CVyMNUFileParser::LoadFile(const CVyString& path, bool)
{
  if (!m_group || !m_lines.Open(path.toQString(), true, true))
    return false;
  const FileType type = CheckFileType();
  // The type check has consumed lines up to the one that decided; without the rewind the first
  // section marker would be lost.
  m_lines.Rewind();
  if (type == kSectioned)
    return ParseAcadMNU();
  // Once a file is recognised as this type the load counts as successful, whatever its entries
  // hold.
  if (type == kResource) {
    ProcessLine();
    return true;
  }
  return false;
}

// The first line whose first word is decisive settles the type; other lines before it do not
// matter. The section mark is tested as a prefix, so ***MENUGROUP=X counts, while MENU has to be
// the whole word in capitals, so that MENUITEM does not match.
CVyMNUFileParser::FileType CVyMNUFileParser::CheckFileType()
{
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = trimLeft(line);
    if (text.startsWith(QLatin1Char('/')))
      continue;
    const QString word = text.section(QLatin1Char(' '), 0, 0);
    if (word.startsWith(QLatin1String("***")))
      return kSectioned;
    if (word == QLatin1String("MENU"))
      return kResource;
  }
  return kUnknown;
}

// Only looks for section headers. Each loader reads its own section and gives back the header that
// ended it; lines left over from a section that was skipped or ended early fall through here,
// because they do not start with three stars.
bool CVyMNUFileParser::ParseAcadMNU()
{
  // Counts on through all button sections of the file, so the generated macro names do not repeat.
  m_buttonMacros = 1;
  bool result = true;
  bool sectionSeen = false;
  bool named = false;
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = trimLeft(line);
    if (!text.startsWith(QLatin1String("***")))
      continue;
    // A header without an equals sign starts a section; the only assignment handled is MENUGROUP,
    // and other headers with an equals sign are skipped.
    const QStringList parts = text.mid(3).split(QLatin1Char('='));
    if (parts.size() == 2 && parts.at(0) == QLatin1String("MENUGROUP")) {
      const QString name = parts.at(1).trimmed();
      m_group->SetName(CVyString(name));
      named = true;
      // A group that is already loaded ends the reading at once. By then this group already
      // carries the name, so a caller must not take a named group for a loaded one.
      if (groupExists(name))
        return false;
      continue;
    }
    if (parts.size() != 1)
      continue;
    // A file that starts with a section and no MENUGROUP takes its own base name as the group
    // name. The header is then given back and read again in the next pass, where named is already
    // true, so the section itself is loaded and this branch is not entered twice.
    if (!sectionSeen && !named) {
      named = true;
      m_group->SetName(CVyString(m_lines.BaseName()));
      if (groupExists(m_lines.BaseName()))
        return false;
      m_lines.SkipReadLine();
      continue;
    }
    sectionSeen = true;
    const QString name = trimRight(parts.at(0)).toUpper();
    // Reads the number behind a keyword of the given length: POP12 with 3 dropped gives 12. A
    // missing or malformed number gives 0, which the loaders treat as out of range or as a context
    // menu.
    const auto number = [&name](int dropped) {
      bool ok = false;
      const int value = name.mid(dropped).trimmed().toInt(&ok, 10);
      return ok ? value : 0;
    };
    // The keywords are searched inside the upper-case name and the first match decides, so the
    // order of these tests matters when a name contains more than one of them.
    if (name.contains(QLatin1String("BUTTONS")))
      LoadButtons(false, number(7));
    else if (name.contains(QLatin1String("AUX")))
      LoadButtons(true, number(3));
    else if (name.contains(QLatin1String("POP")))
      LoadMenu(number(3));
    else if (name.contains(QLatin1String("TABLET")) || name.contains(QLatin1String("HELPSTRINGS")))
      continue;
    else if (name.contains(QLatin1String("TOOLBARS")))
      LoadToolbars();
    else if (name.contains(QLatin1String("IMAGE")) || name.contains(QLatin1String("ICON"))) {
      // A failed image section is remembered for the result, but the sections after it are still
      // read.
      if (!LoadImageMenus())
        result = false;
    }
  }
  return result;
}

void CVyMNUFileParser::LoadButtons(bool mouse, int number)
{
  // The group is asked for four button sets, numbered from 1 in the file and from 0 in the
  // collections. A section without a number arrives as 0 and is ignored.
  if (number < 1 || number > 4)
    return;
  CVyUIButtonsCollectionImpl* buttons =
    mouse ? m_group->GetMouseClicksImpl(number - 1) : m_group->GetTabletClicksImpl(number - 1);
  int button = 1;
  QString line;
  while (m_lines.GetLine(line)) {
    // An empty line ends a button section, unlike in the other sections, where it is skipped.
    if (line.isEmpty())
      return;
    const QString text = trimLeft(line);
    if (text.startsWith(QLatin1Char('/')))
      continue;
    // One star is enough to end the section. The line is given back, and the outer loop acts on it
    // only if it is a full section header.
    if (text.startsWith(QLatin1Char('*'))) {
      m_lines.SkipReadLine();
      return;
    }
    const QString name = QStringLiteral("Button Macro %1").arg(m_buttonMacros);
    auto definition = std::make_unique<CVyUIItemDefinitionImpl>(freshId());
    definition->SetName(CVyString(name));
    definition->SetCommand(CVyString(trimRight(text)));
    CVyUIItemDefinitionImpl* made = definition.get();
    // The button is made only when the group has accepted the definition it points to.
    if (m_group->GetUIItemDefinitionsImpl()->Add(made)) {
      definition.release();
      auto item = std::make_unique<CVyUIButtonImpl>(made, button);
      item->SetName(CVyString(name));
      if (buttons->Add(item.get()))
        item.release();
    }
    // Each macro line uses up a button number even if its item was refused, so the lines after it
    // keep their position.
    ++button;
    ++m_buttonMacros;
  }
}

void CVyMNUFileParser::LoadMenu(int number)
{
  // POP1 to POP499 are menus of the bar; 0 and numbers from 500 up go to the context menus.
  CVyUIMenuItemCollectionImpl* target =
    number >= 1 && number <= 499 ? m_group->GetMenusImpl() : m_group->GetContextMenusImpl();
  QString alias;
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = trimLeft(line);
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')))
      continue;
    if (text.startsWith(QLatin1String("***"))) {
      m_lines.SkipReadLine();
      return;
    }
    // Lines with two stars in front of the title give the menu an alias; the last one counts.
    if (text.startsWith(QLatin1String("**"))) {
      alias = trimRight(text.mid(2));
      continue;
    }
    const BracketLine title = splitBracket(text);
    auto menu = std::make_unique<CVyUIMenuItemImpl>();
    // Without a bracket splitBracket puts the whole line into the id, which is no real id, so a
    // fresh one is made then. ID_MnFile[&File] keeps ID_MnFile as its id.
    menu->SetUID(title.id.isEmpty() || !title.hasBracket ? freshId() : CVyString(title.id));
    menu->SetName(CVyString(title.label));
    menu->AddAlias(CVyString(QStringLiteral("POP%1").arg(number)));
    menu->AddAlias(CVyString(alias));
    CVyUIMenuItemImpl* made = menu.get();
    // The items of a refused menu are not read here; the outer loop passes over them up to the
    // next section.
    if (!target->Add(made))
      return;
    menu.release();
    // The menu is already in its collection, so the children are read into an object that stays
    // alive.
    LoadMenuChilds(made->GetChildrenImpl());
    return;
  }
}

void CVyMNUFileParser::LoadMenuChilds(CVyUIMenuItemCollectionImpl* menu)
{
  // The open submenus: the menu itself at the bottom.
  std::vector<CVyUIMenuItemCollectionImpl*> levels{menu};
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')))
      continue;
    if (text.startsWith(QLatin1String("***"))) {
      m_lines.SkipReadLine();
      return;
    }
    const BracketLine parts = splitBracket(text);
    QString label = parts.label;
    auto item = std::make_unique<CVyUIMenuItemImpl>();
    CVyUIMenuItemImpl* made = item.get();
    if (label == QLatin1String("--") || label == QLatin1String("~--")) {
      made->SetToSeparator();
      if (levels.back()->Add(made))
        item.release();
      continue;
    }
    if (label.startsWith(QLatin1String("->"))) {
      // Each double quote in a label is tripled, here and for ordinary items below.
      label = label.mid(2).replace(QLatin1String("\""), QLatin1String("\"\"\""));
      made->SetName(CVyString(label));
      if (!levels.back()->Add(made))
        continue;
      item.release();
      if (static_cast<int>(levels.size()) < kMaxLevels)
        levels.push_back(made->GetChildrenImpl());
      continue;
    }
    int closes = 0;
    // A label can close several submenus at once: <-<-Last counts two closings and leaves the
    // label Last.
    for (int at = label.indexOf(QLatin1String("<-")); at >= 0; at = label.indexOf(QLatin1String("<-"), at + 2))
      ++closes;
    if (closes > 0)
      label = label.mid(label.lastIndexOf(QLatin1String("<-")) + 2);
    const CVyString id = parts.id.isEmpty() ? freshId() : CVyString(parts.id);
    QString keys;
    // This is a backslash followed by the letter t as written in the file, not a tab character.
    // &Save\tCtrl+S gives the label &Save and the keys Ctrl+S.
    const int tab = label.indexOf(QLatin1String("\\t"));
    if (tab >= 0) {
      keys = label.mid(tab + 2);
      label = label.left(tab);
    }
    // The definition gets the label before the slash and the quotes are rewritten; those changes
    // affect only the menu item's own name.
    CVyUIItemDefinitionImpl* definition =
      CVyMenuFileRules::DefinitionFor(m_group, id, Convert(parts.macro), CVyString(label));
    if (definition && tab >= 0)
      AddShortcut(definition, label, keys);
    if (definition)
      made->SetDefinition(definition);
    if (label.startsWith(QLatin1Char('/'))) {
      // The letter behind a leading slash names the shortcut and is dropped: /LLine becomes &LLine
      // and then &Line.
      label.replace(QLatin1Char('/'), QLatin1Char('&'));
      label.remove(1, 1);
    }
    label.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    made->SetName(CVyString(label));
    // The item that closes a submenu still belongs to it, so it is added before the level is
    // removed.
    if (levels.back()->Add(made))
      item.release();
    if (closes == 0)
      continue;
    // An item that closes levels directly under the menu ends the menu.
    if (levels.size() == 1)
      return;
    // The limit keeps the menu itself at the bottom, so back() stays valid: with three open levels
    // and five closings only two are removed.
    levels.resize(levels.size() - std::min<size_t>(static_cast<size_t>(closes), levels.size() - 1));
  }
}

// Binds a key sequence to a definition. A shortcut the group refuses is destroyed and the
// definition stays usable without it.
void CVyMNUFileParser::AddShortcut(CVyUIItemDefinitionImpl* definition, const QString& label, const QString& keys)
{
  CVyString name;
  bool disabled = false;
  bool checked = false;
  // A label that computes itself is named as written: no drawing is there to evaluate it.
  CVyUIMenuItemImpl::SplitMenuModifiers(CVyString(label), name, disabled, checked);
  auto shortcut = std::make_unique<CVyUIAcceleratorImpl>();
  shortcut->SetOwnerGroup(m_group);
  shortcut->SetDefinition(definition);
  shortcut->SetKeySequence(QKeySequence(keys, QKeySequence::NativeText));
  shortcut->SetName(name);
  if (m_group->GetAcceleratorsImpl()->Add(shortcut.get()))
    shortcut.release();
}

void CVyMNUFileParser::LoadToolbars()
{
  // The state of the toolbar being read. It joins the group only in finish, when its alias,
  // visibility and children are known; current holds the name of the latest line with two stars,
  // and flyoutTargets the toolbars that flyouts read so far refer to.
  QString current;
  std::unique_ptr<CVyUIToolbarItemImpl> toolbar;
  QString toolbarAlias;
  bool hidden = false;
  QStringList flyoutTargets;
  const auto finish = [&]() {
    if (!toolbar)
      return;
    toolbar->AddAlias(CVyString(toolbarAlias));
    if (hidden)
      toolbar->SetOnByDefault(false);
    if (m_group->GetToolbarsImpl()->Add(toolbar.get()))
      toolbar.release();
    // After a successful Add the pointer is already empty; this frees a toolbar the group has
    // refused.
    toolbar.reset();
  };
  const auto append = [&](std::unique_ptr<CVyUIToolbarItemImpl> item) {
    // An element outside a toolbar is destroyed here, because the parameter owns it.
    if (toolbar && toolbar->GetChildrenImpl()->Add(item.get()))
      item.release();
  };
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('/')))
      continue;
    if (text.startsWith(QLatin1String("***"))) {
      m_lines.SkipReadLine();
      break;
    }
    if (text.startsWith(QLatin1String("**"))) {
      finish();
      current = trimRight(text.mid(2));
      continue;
    }
    // Has to be tested before the line is split, since a separator has no argument list and would
    // be skipped as an unknown element.
    if (text == QLatin1String("[--]")) {
      auto separator = std::make_unique<CVyUIToolbarItemImpl>();
      separator->SetToSeparator();
      append(std::move(separator));
      continue;
    }
    const BracketLine parts = splitBracket(text);
    const CVyString id = parts.id.isEmpty() ? freshId() : CVyString(parts.id);
    const QString element = parts.label;
    const QString macro = Convert(parts.macro).toQString();
    const int open = element.indexOf(QLatin1Char('('));
    const QString kind = open >= 0 ? element.left(open) : element;
    // The last closing parenthesis is used, so parentheses inside the arguments do not cut the
    // list short.
    const int close = element.lastIndexOf(QLatin1Char(')'));
    const QString argumentText = open >= 0 && close > open ? element.mid(open + 1, close - open - 1) : QString();
    // Commas inside double quotes belong to the argument.
    QStringList arguments;
    QString run;
    bool inQuotes = false;
    // Joins the pieces of a quoted argument again. For "a, b" the piece with the opening quote
    // holds one quote and starts a run, and the next piece holds one quote too and ends it, which
    // gives one argument. A piece with two quotes is complete by itself.
    for (const QString& piece : argumentText.split(QLatin1Char(','))) {
      if (inQuotes)
        run += QLatin1Char(',') + piece;
      else
        run = piece;
      if (piece.count(QLatin1Char('"')) == 1)
        inQuotes = !inQuotes;
      if (!inQuotes)
        arguments.append(run);
    }
    // An argument whose quote is not closed is kept with everything that follows it.
    if (inQuotes)
      arguments.append(run);
    if (argumentText.isEmpty() || arguments.isEmpty())
      continue;
    const QString first = QString(arguments.at(0)).remove(QLatin1Char('"'));
    if (kind == QLatin1String("_Toolbar")) {
      toolbar = std::make_unique<CVyUIToolbarItemImpl>(CVyUIToolbarItem::kButton);
      // A toolbar that an earlier flyout refers to takes that name as its id, so that the flyout's
      // target finds it. This works only for flyouts that stand before the toolbar in the file.
      toolbar->SetUID(flyoutTargets.contains(current) ? CVyString(current) : id);
      toolbar->SetName(CVyString(first));
      toolbar->SetObjectName(CVyString(m_group->GetId().toQString() + QLatin1Char('_') + id.toQString()));
      toolbarAlias = current;
      hidden = arguments.size() >= 3 && QString(arguments.at(2)).remove(QLatin1Char(' ')) == QLatin1String("_Hide");
    } else if (kind == QLatin1String("_Button")) {
      CVyUIItemDefinitionImpl* definition =
        CVyMenuFileRules::DefinitionFor(m_group, id, CVyString(macro), CVyString(first));
      const auto icon = [&arguments](int index) {
        return QString(arguments.value(index)).remove(QLatin1Char('"')).trimmed();
      };
      // With exactly three arguments the large icon has its own name; with two the small one
      // serves for both.
      QString small = arguments.size() >= 2 ? icon(1) : QString();
      QString large = arguments.size() == 3 ? icon(2) : small;
      if (definition) {
        // The definition may be one that a menu or another toolbar made earlier under the same id,
        // so only an empty command or name is filled in.
        if (definition->GetCommand().isEmpty())
          definition->SetCommand(CVyString(macro));
        if (definition->GetName().isEmpty())
          definition->SetName(CVyString(first));
        const CVyString resource = m_group->GetUIItemDefinitionsImpl()->GetResourceDLLFileName();
        if (!resource.isEmpty())
          definition->SetResourceDLLFileName(resource);
        // The names of the blank icons stand for no icon and are left out.
        if (!small.isEmpty() && small.compare(QLatin1String("ICON_16_BLANK"), Qt::CaseInsensitive) != 0)
          definition->SetLightIconInfo(CVyString(small), resource);
        if (!large.isEmpty() && large.compare(QLatin1String("ICON_32_BLANK"), Qt::CaseInsensitive) != 0)
          definition->SetDarkIconInfo(CVyString(large), resource);
      }
      auto button = std::make_unique<CVyUIToolbarItemImpl>();
      button->SetName(CVyString(first));
      if (toolbar)
        button->SetOwnerGroup(m_group);
      button->SetDefinition(definition);
      append(std::move(button));
    } else if (kind == QLatin1String("_Flyout")) {
      auto flyout = std::make_unique<CVyUIToolbarItemImpl>();
      flyout->SetName(CVyString(first));
      if (arguments.size() >= 5) {
        QString target = QString(arguments.at(4)).remove(QLatin1Char('"')).trimmed();
        // Cuts the current name and one separating character from the target: under MAIN, the
        // target MAIN.TB_DRAW becomes TB_DRAW, the form in which the toolbar's own line gives its
        // name.
        if (!current.isEmpty() && target.startsWith(current))
          target = target.mid(current.size() + 1);
        flyout->SetFlyoutID(CVyString(target));
        flyoutTargets.append(target);
      }
      append(std::move(flyout));
    }
  }
  // The last toolbar has no line with two stars after it, so it is added here.
  finish();
}

bool CVyMNUFileParser::LoadImageMenus()
{
  CVyUIImageItemImpl* menu = nullptr;
  QString line;
  while (m_lines.GetLine(line)) {
    if (line.isEmpty())
      continue;
    const QString text = trimLeft(line);
    if (text.startsWith(QLatin1Char('/')))
      continue;
    if (text.startsWith(QLatin1String("***"))) {
      m_lines.SkipReadLine();
      return true;
    }
    if (text.startsWith(QLatin1String("**"))) {
      menu = newImageMenu(m_group, trimRight(text.mid(2)));
      continue;
    }
    // The macro starts after the last closing bracket, so brackets inside the label do no harm. A
    // line without a macro is a title or a separator and not a tile.
    const int lastClose = text.lastIndexOf(QLatin1Char(']'));
    const int open = text.indexOf(QLatin1Char('['));
    const QString macroText = lastClose >= 0 ? text.mid(lastClose + 1) : QString();
    if (macroText.trimmed().isEmpty()) {
      const int close = open >= 0 ? text.indexOf(QLatin1Char(']'), open + 1) : -1;
      const QString content = open >= 0 ? text.mid(open + 1, close > open ? close - open - 1 : -1).trimmed() : QString();
      if (content.isEmpty() || content.contains(QLatin1String("--")) ||
          content.compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0) {
        addImageSeparator(menu);
        continue;
      }
      // A title before any image menu: the rest of the section has nowhere to go.
      if (!menu)
        return false;
      menu->SetUITitleName(CVyString(content));
      continue;
    }
    const QString content = open >= 0 && lastClose > open ? text.mid(open + 1, lastClose - open - 1) : QString();
    // The short form ^^ is spelled out before the id is made, so that the cancels are recognised
    // and left out of it.
    const QString macro = QString(macroText).replace(QLatin1String("^^"), QLatin1String("^C^C"));
    if (content.contains(QLatin1String("--"))) {
      addImageSeparator(menu);
      continue;
    }
    QString library;
    QString image;
    QString label;
    const int paren = content.indexOf(QLatin1Char('('));
    // Four forms are read: acad(box,Box) gives library, image and label; box,Box gives image and
    // label; Box serves as both; and a single text with a leading blank is a label without an
    // image. The content must therefore not be trimmed before this point.
    if (paren < 0 && !content.contains(QLatin1Char(')'))) {
      const int comma = content.indexOf(QLatin1Char(','));
      if (comma >= 0) {
        image = content.left(comma);
        label = content.mid(comma + 1);
      } else {
        label = content;
        image = content.startsWith(QLatin1Char(' ')) ? QString() : content;
      }
    } else {
      library = paren >= 0 ? content.left(paren) : QString();
      const int innerEnd = content.indexOf(QLatin1Char(')'), paren + 1);
      const QString inner = paren >= 0 ? content.mid(paren + 1, innerEnd > paren ? innerEnd - paren - 1 : -1) : QString();
      const int comma = inner.indexOf(QLatin1Char(','));
      image = comma >= 0 ? inner.left(comma) : inner;
      label = comma >= 0 ? inner.mid(comma + 1) : inner;
    }
    library = library.trimmed();
    image = image.trimmed();
    label = label.trimmed();
    // A line that yields no label makes neither a definition nor a tile.
    if (label.isEmpty())
      continue;
    if (!library.isEmpty() && !library.endsWith(QLatin1String(".slb"), Qt::CaseInsensitive))
      library += QStringLiteral(".slb");
    CVyUIItemDefinitionImpl* definition = CVyMenuFileRules::DefinitionFor(
      m_group, CVyMenuFileRules::CreateImageMenuItemId(CVyString(label), CVyString(macro)), Convert(macro),
      CVyString(label));
    // Tiles before any image menu have no menu to join.
    if (menu)
      addTile(m_group, menu, label, definition, library, image);
  }
  return true;
}

void CVyMNUFileParser::ProcessLine()
{
  // One open popup: the collection its entries go to, which is not owned here, and the name used
  // in the ids of their definitions.
  struct Level
  {
    CVyUIMenuItemCollectionImpl* items;
    QString idPart;
  };
  std::vector<Level> levels{{m_group->GetMenusImpl(), QString()}};
  // The keyword, its spaces and the one separating character; a label or flags right after the
  // spaces are kept.
  const auto rest = [](const QString& text, int keyword) {
    // Both "New" and = "New" behind the keyword give "New", since the equals sign is the one
    // character that is dropped.
    const QString after = trimLeft(text.mid(keyword));
    if (after.startsWith(QLatin1Char('(')) || after.startsWith(QLatin1Char('"')))
      return after;
    return trimLeft(after.mid(1));
  };
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (text.isEmpty())
      continue;
    // An END without an open popup is the end of the whole menu, so lines behind it are not read.
    if (startsWithWord(text, "END")) {
      if (levels.size() == 1)
        return;
      levels.pop_back();
      continue;
    }
    const bool entry = startsWithWord(text, "MENUITEM");
    const bool popup = !entry && startsWithWord(text, "POPUP");
    if (!entry && !popup)
      continue;
    auto item = std::make_unique<CVyUIMenuItemImpl>();
    CVyUIMenuItemImpl* made = item.get();
    // Its definition joins the group when the item does.
    made->SetOwnerGroup(m_group);
    // The numbers are the lengths of MENUITEM and POPUP. A popup gets no id part, because the name
    // it passes on is known only after this call.
    SetMenuItem(made, rest(text, entry ? 8 : 5), entry ? levels.back().idPart : QString());
    if (!levels.back().items->Add(made))
      continue;
    item.release();
    if (popup && static_cast<int>(levels.size()) < kMaxLevels) {
      // Nested popups keep the name of the outermost one: entries of Recent below &File still
      // carry &File in their ids.
      const QString idPart = levels.back().idPart.isEmpty() ? made->GetName().toQString() : levels.back().idPart;
      levels.push_back({made->GetChildrenImpl(), idPart});
    } else if (popup) {
      // Deeper popups are read into this level; their END must not close it.
      levels.push_back(levels.back());
    }
  }
}

// Reads the parts of an entry in their order: (flags) "label" {help} [...]macro. The position
// moves past each part found and stays where it is for a missing one, so a later search cannot
// match inside an earlier part. The help text ends at its first vertical bar, and what stands in
// the square brackets is not used.
void CVyMNUFileParser::SetMenuItem(CVyUIMenuItemImpl* item, const QString& text, const QString& idPart)
{
  int at = 0;
  QString prefix;
  const int quote = text.indexOf(QLatin1Char('"'));
  const int open = text.indexOf(QLatin1Char('('));
  // A parenthesis behind the first quote belongs to the label and is not read as flags.
  if (open >= 0 && (quote < 0 || open < quote)) {
    int close = text.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
      close = text.size();
    const QString flags = text.mid(open + 1, close - open - 1).remove(QLatin1Char(' '));
    at = qMin(close + 1, text.size());
    if (flags.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
      item->SetToSeparator();
      return;
    }
    // These single letters add nothing to the name. Other flags are turned into DIESEL text that
    // is put in front of it.
    static const QStringList plain{QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("V"), QStringLiteral("T"),
                                   QStringLiteral("W")};
    if (!flags.isEmpty() && !plain.contains(flags, Qt::CaseInsensitive))
      prefix = ConvertToDIESEL(CVyString(flags)).toQString();
  }
  QString label = quoted(text, at, &at);
  QString help;
  const int brace = text.indexOf(QLatin1Char('{'), at);
  if (brace >= 0) {
    int closeBrace = text.indexOf(QLatin1Char('}'), brace + 1);
    if (closeBrace < 0)
      closeBrace = text.size();
    help = text.mid(brace + 1, closeBrace - brace - 1).section(QLatin1Char('|'), 0, 0);
    at = qMin(closeBrace + 1, text.size());
  }
  const int bracket = text.indexOf(QLatin1Char('['), at);
  if (bracket >= 0) {
    const int closeBracket = text.indexOf(QLatin1Char(']'), bracket + 1);
    QString macro = closeBracket >= 0 ? text.mid(closeBracket + 1) : QString();
    macro.replace(QLatin1String("^^"), QLatin1String("^C^C"));
    CVyUIItemDefinitionCollectionImpl* definitions = m_group->GetUIItemDefinitionsImpl();
    // A command the group already has is reused with its own name and description, so the same
    // macro in several places leads to one definition.
    CVyUIItemDefinitionImpl* definition = definitions->FindByCommandName(CVyString(macro));
    if (!definition) {
      auto made = std::make_unique<CVyUIItemDefinitionImpl>(
        CreateItemId(CVyString(idPart), CVyString(macro), CVyString(m_lines.BaseName())));
      made->SetName(CVyString(label));
      made->SetCommand(CVyString(macro + QLatin1Char(' ')));
      if (!help.isEmpty())
        made->SetDescription(CVyString(help));
      // An id the group has already (the ids are not made unique) names that command.
      if (definitions->Add(made.get()))
        definition = made.release();
      else
        definition = dynamic_cast<CVyUIItemDefinitionImpl*>(definitions->FindItem(made->GetID()));
    }
    // Only an entry with a command can get a shortcut. The definition was named with the key text
    // still in the label, or was found and not made here, so its name is set again.
    const int tab = label.indexOf(QLatin1String("\\t"));
    if (definition && tab >= 0) {
      const QString keys = label.mid(tab + 2);
      label = label.left(tab);
      definition->SetName(CVyString(label));
      AddShortcut(definition, label, keys);
    }
    if (definition)
      item->SetDefinition(definition);
  }
  // Only the item carries the DIESEL prefix, not the definition. The flags (#|ORTHOMODE|1) in
  // front of "&Ortho" give the name $(if, $(eq,$(getvar,ORTHOMODE),1),~,)&Ortho.
  item->SetName(CVyString(prefix + label));
}

// ---- palette files ----

CVyString CVyMNPFileParser::CreateItemId(const CVyString& palette, const CVyString& macro)
{
  return CVyString(QStringLiteral("ID_MNP_") + palette.toQString() + QLatin1Char('_') +
                   withoutCancels(macro.toQString()));
}

bool CVyMNPFileParser::LoadFile(const CVyString& path, CVyUIGroupImpl* group)
{
  m_group = group;
  // Palette files are read line by line as they are: a trailing plus sign joins nothing, and the
  // encoding is not examined.
  if (!group || !m_lines.Open(path.toQString(), false, false))
    return false;
  CVyUIToolbarItemImpl* palette = nullptr;
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (startsWithWord(text, "SETTINGS")) {
      auto made = std::make_unique<CVyUIToolbarItemImpl>();
      if (!group->GetToolbarsImpl()->Add(made.get()))
        continue;
      // The palette stays current for the button blocks that follow, until the next settings block
      // replaces it.
      palette = made.release();
      SetRootItemParam(palette);
    } else if (startsWithWord(text, "BUTTONS")) {
      LoadButtons(palette);
    }
  }
  // A file that could be opened counts as loaded even if it holds no palette.
  return true;
}

void CVyMNPFileParser::SetRootItemParam(CVyUIToolbarItemImpl* palette)
{
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (text.isEmpty())
      continue;
    if (startsWithWord(text, "CAPTION")) {
      palette->SetName(CVyString(quoted(text)));
      // The object name joins the group's id and the palette's own id, so it does not depend on
      // the caption.
      palette->SetObjectName(CVyString(m_group->GetId().toQString() + QLatin1Char('_') + palette->GetUID().toQString()));
    } else if (text.at(0).toUpper() == QLatin1Char('E')) {
      // A line that starts with the letter E in either case ends the block; reading its first
      // character is possible because empty lines were skipped.
      return;
    }
  }
}

void CVyMNPFileParser::LoadButtons(CVyUIToolbarItemImpl* palette)
{
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (text.isEmpty())
      continue;
    const bool bitmap = startsWithWord(text, "BITMAPBUTTON");
    const bool plain = !bitmap && startsWithWord(text, "TEXTBUTTON");
    // The end of the block is recognised by the first letter alone.
    if (text.at(0).toUpper() == QLatin1Char('E') && !bitmap && !plain)
      return;
    // Buttons before any palette have no palette to join.
    if ((!bitmap && !plain) || !palette)
      continue;
    auto button = std::make_unique<CVyUIToolbarItemImpl>();
    button->SetOwnerGroup(m_group);
    // The numbers are the lengths of BITMAPBUTTON and TEXTBUTTON. The button already knows its
    // group here, before its definition is set.
    LoadButton(button.get(), text.mid(bitmap ? 12 : 10).trimmed(), bitmap, palette->GetName().toQString());
    if (palette->GetChildrenImpl()->Add(button.get()))
      button.release();
  }
}

void CVyMNPFileParser::LoadButton(CVyUIToolbarItemImpl* button, const QString& source, bool bitmap,
                                  const QString& palette)
{
  // Without an equals sign the button stays without name and definition, and the caller still adds
  // it to the palette.
  if (!source.contains(QLatin1Char('=')))
    return;
  const QString text = QString(source).remove(QLatin1Char('=')).trimmed();
  const int comma = text.indexOf(QLatin1Char(','));
  const QString head = comma >= 0 ? text.left(comma) : text;
  // Tooltip and macro are searched from the first comma on, so the head in front of it is not
  // looked at again.
  int at = comma >= 0 ? comma : 0;
  QString tooltip;
  const int brace = text.indexOf(QLatin1Char('{'), at);
  if (brace >= 0) {
    int closeBrace = text.indexOf(QLatin1Char('}'), brace + 1);
    if (closeBrace < 0)
      closeBrace = text.size();
    tooltip = text.mid(brace + 1, closeBrace - brace - 1).section(QLatin1Char('|'), 0, 0);
    at = qMin(closeBrace + 1, text.size());
  }
  // For a bitmap button the head names the picture and the tooltip supplies the name; for a text
  // button the head is the quoted label itself.
  const QString label = bitmap ? head : QString(head).remove(QLatin1Char('"'));
  const int bracket = text.indexOf(QLatin1Char('['), at);
  if (bracket >= 0) {
    const int close = text.indexOf(QLatin1Char(']'), bracket + 1);
    const QString macro =
      (close >= 0 ? text.mid(close + 1) : QString()).replace(QLatin1String("^^"), QLatin1String("^C^C"));
    CVyUIItemDefinitionCollectionImpl* definitions = m_group->GetUIItemDefinitionsImpl();
    CVyUIItemDefinitionImpl* definition = definitions->FindByCommandName(CVyString(macro));
    if (!definition) {
      auto made = std::make_unique<CVyUIItemDefinitionImpl>(CreateItemId(CVyString(palette), CVyString(macro)));
      made->SetOwnerGroup(m_group);
      made->SetName(CVyString(bitmap ? tooltip : label));
      made->SetCommand(CVyString(macro + QLatin1Char(' ')));
      if (!tooltip.isEmpty())
        made->SetDescription(CVyString(tooltip));
      if (bitmap)
        made->SetLightIconInfo(CVyString(head), CVyString());
      // An id the group has already (the ids are not made unique) names that command.
      if (definitions->Add(made.get()))
        definition = made.release();
      else
        definition = dynamic_cast<CVyUIItemDefinitionImpl*>(definitions->FindItem(made->GetID()));
    }
    // A definition that was found keeps its name, description and icon; only a new one takes them
    // from this line.
    button->SetDefinition(definition);
  }
  if (!bitmap)
    button->SetName(CVyString(label));
  else if (!tooltip.isEmpty())
    button->SetName(CVyString(tooltip));
}

// ---- image-menu files ----

CVyString CVyMNIFileParser::ConvertImageMenuCommand(const CVyString& macro)
{
  // ^C^CICONMENU;acad;poly loses its cancels, has its two semicolons, and becomes
  // ^C^CIMAGEMENU;acad;poly; as a result. A macro with another command, fewer fields or an empty
  // last field is returned unchanged.
  const QString copy = QString(macro.toQString()).remove(QStringLiteral("^C"));
  if (!copy.left(8).startsWith(QLatin1String("ICONMENU"), Qt::CaseInsensitive) || copy.count(QLatin1Char(';')) < 2)
    return macro;
  const int first = copy.indexOf(QLatin1Char(';'));
  const int second = copy.indexOf(QLatin1Char(';'), first + 1);
  const QString after = copy.mid(second + 1);
  if (after.isEmpty())
    return macro;
  return CVyString(QStringLiteral("^C^CIMAGEMENU;%1;%2;").arg(copy.mid(first + 1, second - first - 1), after.trimmed()));
}

bool CVyMNIFileParser::LoadFile(const CVyString& path, bool)
{
  if (!m_group || !QFileInfo::exists(path.toQString()))
    return false;
  const QString base = QFileInfo(path.toQString()).fileName().section(QLatin1Char('.'), 0, 0);
  // The file's base name becomes the group's name in this format, so a clash can be found before
  // the file is read.
  if (groupExists(base))
    return false;
  if (!m_lines.Open(path.toQString(), true, true))
    return false;
  const bool recognised = CheckFileType();
  // Rewinds before judging the result; the check has read past the line that ProcessLine may need.
  m_lines.Rewind();
  if (!recognised)
    return false;
  m_group->SetName(CVyString(base));
  ProcessLine();
  return true;
}

// One line with this first word anywhere in the file is enough, in any case of letters, so a file
// of another kind is read to its end.
bool CVyMNIFileParser::CheckFileType()
{
  QString line;
  while (m_lines.GetLine(line)) {
    const QString text = trimLeft(line);
    if (text.startsWith(QLatin1Char('/')))
      continue;
    if (text.section(QLatin1Char(' '), 0, 0).compare(QLatin1String("ICONMENU"), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

void CVyMNIFileParser::ProcessLine()
{
  // A "MENUNAME" line makes the next image menu current; tiles go to the current one.
  CVyUIImageItemImpl* menu = nullptr;
  // Entries count only between BEGIN and END. The flag does not nest, so the first END closes the
  // block.
  bool inside = false;
  QString line;
  const auto number = [](const QString& text, int dropped, bool& ok) {
    return text.mid(dropped).trimmed().toInt(&ok, 10);
  };
  while (m_lines.GetLine(line)) {
    const QString text = line.trimmed();
    if (text.isEmpty())
      continue;
    if (startsWithWord(text, "BEGIN")) {
      inside = true;
    } else if (startsWithWord(text, "END")) {
      inside = false;
    } else if (startsWithWord(text, "CAPTION")) {
      // Caption, columns and lines apply to the current image menu and are ignored while there is
      // none.
      if (menu)
        menu->SetUITitleName(CVyString(quoted(text)));
    } else if (startsWithWord(text, "COLUMNS")) {
      // A number that cannot be read leaves the menu's value as it was.
      bool ok = false;
      const int columns = number(text, 7, ok);
      if (ok && menu)
        menu->SetColumns(columns);
    } else if (startsWithWord(text, "LINES")) {
      bool ok = false;
      const int rows = number(text, 5, ok);
      if (ok && menu)
        menu->SetRows(rows);
    } else if (startsWithWord(text, "MENUNAME")) {
      // If the group refuses the menu, the pointer is null and the tiles that follow go straight
      // into the group's own image items.
      menu = newImageMenu(m_group, quoted(text));
    } else if (startsWithWord(text, "MENUITEM") && inside) {
      int afterLabel = 0;
      const QString label = quoted(text, 0, &afterLabel);
      const int opening = text.indexOf(QLatin1Char('"'));
      // The fields are separated by commas: MENUITEM "Box", acad(box), ^^_box gives the label Box,
      // the library acad.ilb, the image box and the macro ^C^C_box. A missing comma leaves the
      // fields behind it empty.
      const int firstComma = text.indexOf(QLatin1Char(','), opening < 0 ? 0 : opening + 1);
      const int secondComma = firstComma >= 0 ? text.indexOf(QLatin1Char(','), firstComma + 1) : -1;
      const QString imagePart =
        firstComma >= 0 ? text.mid(firstComma + 1, secondComma >= 0 ? secondComma - firstComma - 1 : -1).trimmed()
                        : QString();
      QString library;
      QString image = imagePart;
      const int paren = imagePart.indexOf(QLatin1Char('('));
      // Without parentheses the whole field is the image name and no library is set. An extension
      // is added only to a library name that has neither of the two known ones.
      if (paren >= 0) {
        library = imagePart.left(paren).trimmed();
        if (!library.isEmpty() && !library.endsWith(QLatin1String(".ilb"), Qt::CaseInsensitive) &&
            !library.endsWith(QLatin1String(".slb"), Qt::CaseInsensitive))
          library += QStringLiteral(".ilb");
        const int close = imagePart.indexOf(QLatin1Char(')'), paren + 1);
        image = imagePart.mid(paren + 1, close > paren ? close - paren - 1 : -1).trimmed();
      }
      const QString command =
        secondComma >= 0 ? text.mid(secondComma + 1).trimmed().remove(QStringLiteral("[FCMD]")) : QString();
      const QString macro = QString(command).replace(QLatin1String("^^"), QLatin1String("^C^C"));
      // The id is built from the macro as written, before the image menu command is converted, so
      // the conversion does not change ids.
      CVyUIItemDefinitionImpl* definition = CVyMenuFileRules::DefinitionFor(
        m_group, CVyMenuFileRules::CreateImageMenuItemId(CVyString(label), CVyString(macro)),
        ConvertImageMenuCommand(CVyString(macro)), CVyString(label));
      addTile(m_group, menu, label, definition, library, image);
    }
  }
}
