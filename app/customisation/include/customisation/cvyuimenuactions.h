#pragma once

#include <QAction>
#include <QMenu>

#include "cvystring.h"

class CVyDocument;
class CVyDockWidgetImpl;

// The entries of the runtime menus that do more than run a command's macro. Each is made
// without a parent and reacts to its own trigger.

// Shows or hides the toolbars of the no-drawing state; inert while a drawing is open.
class CVyToolbarAction : public QAction
{
  Q_OBJECT
public:
  CVyToolbarAction(const CVyString& text, const CVyString& description);
public slots:
  void OnTriggered(bool checked);
};

// Shows or hides the palette whose dock widget has that object name (any letter case).
class CVyPaletteAction : public QAction
{
  Q_OBJECT
public:
  CVyPaletteAction(const CVyString& paletteName, const CVyString& text, const CVyString& description);
  static CVyDockWidgetImpl* FindPalette(const CVyString& name);
public slots:
  void OnTriggered(bool checked);

private:
  CVyString m_paletteName;
};

// Opens one entry of the recent-file list, named by its text.
class CVyRecentFileOpenAction : public QAction
{
  Q_OBJECT
public:
  CVyRecentFileOpenAction(const CVyString& text, const CVyString& file);
  const CVyString& GetFile() const { return m_file; }
public slots:
  void OnTriggered(bool checked);

private:
  CVyString m_file;
};

// Empties the recent-file list.
class CVyRecentFilesClearAction : public QAction
{
  Q_OBJECT
public:
  CVyRecentFilesClearAction();
public slots:
  void OnTriggered(bool checked);
};

// Answers the current prompt with a keyword; its first letter in the text is the mnemonic.
class CVyKeywordAction : public QAction
{
  Q_OBJECT
public:
  CVyKeywordAction(const CVyString& displayText, const CVyString& keyword);
public slots:
  void OnTriggered(bool checked);

private:
  CVyString m_displayText;
  CVyString m_keyword;
};

// Answers the current prompt with an earlier input, as typed.
class CVyRecentInputAction : public QAction
{
  Q_OBJECT
public:
  explicit CVyRecentInputAction(const CVyString& text);
public slots:
  void OnTriggered(bool checked);

private:
  CVyString m_text;
};

// Brings an open drawing forward and makes it the active one.
class CVyOpenedDocumentAction : public QAction
{
  Q_OBJECT
public:
  CVyOpenedDocumentAction(const CVyString& text, CVyDocument* document);
public slots:
  void OnTriggered(bool checked);

private:
  CVyDocument* m_document;
};

// The context menu of one entry of a recent-file list: open it, remove it, empty the list.
class CVyRecentFileContextMenu : public QMenu
{
  Q_OBJECT
public:
  CVyRecentFileContextMenu(QWidget* parent, int index, const CVyString& path);

  // Opens the entry at that position of the list as it is now; outside the list, nothing.
  static void s_OpenRecent(int index);
  // A local drawing goes to the main window's open, a cloud entry to the cloud browser.
  static void s_OpenRecent(const CVyString& path);

signals:
  void OpenRecentFileClicked(bool);
  void RemoveRecentFileClicked(bool);
  void RemoveAllRecentClicked(bool);

public slots:
  void OpenRecentFile(bool);
  void RemoveRecentFile(bool);
  void RemoveAllRecent(bool);

private:
  CVyString m_path;
  int m_index;
};

// Runs a context menu's open once the menu has closed. It queues the entry's path, not its
// position: an entry removed meanwhile must not make another drawing open in its place.
class CVyRecentFileContextMenuDummy : public QObject
{
  Q_OBJECT
public:
  CVyRecentFileContextMenuDummy();
  static CVyRecentFileContextMenuDummy* Instance();

signals:
  void g_OpenRecentFileSignal(QString path);
  void g_RemoveRecentFileSignal(QString path);
  void g_RemoveAllRecentSignal();

public slots:
  void g_OpenRecentFile(QString path);
  void g_RemoveRecentFile(QString path);
  void g_RemoveAllRecent();
};
