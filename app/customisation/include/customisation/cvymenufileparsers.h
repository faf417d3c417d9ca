#pragma once

#include <QDomElement>
#include <QString>
#include <QStringList>

#include "cvystring.h"

class CVyUIGroupImpl;
class CVyUIItemDefinitionImpl;
class CVyUIMenuItemCollectionImpl;
class CVyUIMenuItemImpl;
class CVyUIToolbarItemImpl;

// The lines of a legacy menu file, read whole in the file's encoding. A line that ends with a
// plus sign goes on with the next one; a line handed back is read again by the next request.
class CVyMenuFileLines
{
public:
  // False when the file is missing, cannot be read or is too large for a menu file. With
  // continuation the plus sign joins lines.
  bool Open(const QString& path, bool continuation, bool detectEncoding);
  // The next line; false once every line was read.
  bool GetLine(QString& line);
  // The next request gives the current line again.
  void SkipReadLine() { m_reread = true; }
  bool AtEnd() const { return !m_reread && m_next >= m_lines.size(); }
  void Rewind()
  {
    m_next = 0;
    m_reread = false;
  }
  // The file's name without folder and without everything from its first dot.
  QString BaseName() const { return m_baseName; }

private:
  QStringList m_lines;
  int m_next = 0;
  QString m_current;
  bool m_reread = false;
  bool m_continuation = true;
  QString m_baseName;
};

// Rules the legacy readers share for the commands they make.
namespace CVyMenuFileRules
{
// "ID_IMI_" + the label (spaces as "_") + "_" + the macro without "^P" and "^C" up to its first
// ";", without "&" and "." and in upper case.
CVyString CreateImageMenuItemId(const CVyString& label, const CVyString& macro);
// The group's definition with that id, or a new one with the command, name and description.
CVyUIItemDefinitionImpl* DefinitionFor(CVyUIGroupImpl* group, const CVyString& id, const CVyString& command,
                                       const CVyString& label);
} // namespace CVyMenuFileRules

// A legacy menu file (MNU, MNS) of either format into a group: menus and context menus,
// toolbars, image menus, mouse and tablet buttons, with the commands and shortcuts they name.
class CVyMNUFileParser
{
public:
  explicit CVyMNUFileParser(CVyUIGroupImpl* group) : m_group(group) {}
  // The flag has no effect.
  bool LoadFile(const CVyString& path, bool flag);

  // An image-menu swap of a macro ("$I=group.menu $I=*") as the command that opens that image
  // menu of that group (the target group by default); a swap without "$I=*" gives an empty
  // macro, any other macro is returned as it is.
  static CVyString ConvertImageMenuCommand(const CVyString& macro, const CVyString& groupName);
  // A resource-style item's flags as the DIESEL prefix that marks it disabled or checked.
  static CVyString ConvertToDIESEL(const CVyString& flags);
  // "ID_MNU_" + base name + "_" + id part, without "&", then "_" + the macro without "^P", "^C".
  static CVyString CreateItemId(const CVyString& idPart, const CVyString& macro, const CVyString& baseName);

private:
  enum FileType
  {
    kUnknown,
    kSectioned,
    kResource
  };
  FileType CheckFileType();
  bool ParseAcadMNU();
  void LoadMenu(int number);
  // Returns at the next section's line or at the end; the submenus are levels of a stack.
  void LoadMenuChilds(CVyUIMenuItemCollectionImpl* menu);
  void LoadToolbars();
  bool LoadImageMenus();
  void LoadButtons(bool mouse, int number);
  void ProcessLine();
  void SetMenuItem(CVyUIMenuItemImpl* item, const QString& text, const QString& idPart);
  void AddShortcut(CVyUIItemDefinitionImpl* definition, const QString& label, const QString& keys);
  CVyString Convert(const QString& macro) const;

  CVyUIGroupImpl* m_group;
  CVyMenuFileLines m_lines;
  quint32 m_buttonMacros = 1;
};

// A legacy palette file (MNP) into a group: each palette a toolbar with its text and bitmap
// buttons.
class CVyMNPFileParser
{
public:
  bool LoadFile(const CVyString& path, CVyUIGroupImpl* group);
  // "ID_MNP_" + palette name + "_" + the macro without "^P" and "^C".
  static CVyString CreateItemId(const CVyString& palette, const CVyString& macro);

private:
  void SetRootItemParam(CVyUIToolbarItemImpl* palette);
  void LoadButtons(CVyUIToolbarItemImpl* palette);
  void LoadButton(CVyUIToolbarItemImpl* button, const QString& text, bool bitmap, const QString& palette);

  CVyUIGroupImpl* m_group = nullptr;
  CVyMenuFileLines m_lines;
};

// A legacy image-menu file (MNI) into a group: each named menu an image menu of its tiles.
class CVyMNIFileParser
{
public:
  explicit CVyMNIFileParser(CVyUIGroupImpl* group) : m_group(group) {}
  bool LoadFile(const CVyString& path, bool flag);
  // "ICONMENU;group;menu" (after "^C" is dropped) as the command that opens that image menu; any
  // other macro, one with nothing after the second ";" too, is returned as it is.
  static CVyString ConvertImageMenuCommand(const CVyString& macro);

private:
  bool CheckFileType();
  void ProcessLine();

  CVyUIGroupImpl* m_group;
  CVyMenuFileLines m_lines;
};
