#pragma once

#include <functional>

#include <QItemSelection>
#include <QModelIndex>
#include <QStringList>
#include <QTextEdit>

#include "cvystring.h"

class CVyCommandWindowContext;
class CVyDocument;
class CVyDynamicInputTracker;
class OdResBuf;

// The line of one document: prompt (HTML), text already handed on, typed text, trailing
// message text (HTML) and the token that stands for the typed text when set.
class CVyInputLineData
{
public:
  CVyString typed;
  CVyString echo;
  CVyString prefix;
  CVyString suffix;
  CVyString token;

  // Moves the input into the text already handed on; typed is emptied.
  CVyString& FlushDynamicInputToken();
};

// The process-wide record of command-name completion.
struct CVyCommandLineAutocompleteHelper
{
  QStringList candidates;
  bool built = false;
  QStringList matches;
  int index = 0;
  QString lastShown;
};
extern CVyCommandLineAutocompleteHelper g_CommandLineHelper;
extern int enter_repeats;

// The one-block editable line of the command window: prompt, echo, typed input and suffix.
class CVyCommandLine : public QTextEdit
{
  Q_OBJECT

public:
  // The input history of a document: the previous (Up) or next (Down) entry, null at either end.
  // Installed by the command history's owner; none means no history to browse.
  using HistorySource = std::function<const OdResBuf*(CVyDocument* document, bool previous)>;
  class HistorySourceScope
  {
  public:
    explicit HistorySourceScope(HistorySource source);
    ~HistorySourceScope();
    HistorySourceScope(const HistorySourceScope&) = delete;
    HistorySourceScope& operator=(const HistorySourceScope&) = delete;

  private:
    HistorySource m_previous;
  };
  // Whether a history source is installed.
  static bool HasHistorySource();

  explicit CVyCommandLine(QWidget* parent = nullptr);

  void SetSecondWindow(bool second) { m_isSecondWindow = second; }
  bool IsSecondWindow() const { return m_isSecondWindow; }
  // The docked command window's current context; both lines use it.
  CVyCommandWindowContext* GetContext() const;
  void UpdateCommandLine(bool blockInputSignals);
  const CVyString& GetUserInput();
  void SetUserInput(const CVyString& text, bool blockInputSignals);
  void InvalidateInput();
  static void SetAutoCompleteText(const CVyString& text);
  CVyString GetPrefix() const;
  CVyString GetSuffix() const;
  int GetFirstCursorPosition() const { return m_firstCursorPosition; }
  int GetLastCursorPosition() const { return m_lastCursorPosition; }
  void SetFirstCursorPosition(int position) { m_firstCursorPosition = position; }
  int CalculateHeight() const;

  // Tab: the next command name or alias beginning with the input.
  void CompleteCommandName();
  // Forgets the completion list, so that the next Tab builds it again (tests).
  static void ResetCompletion();
  // Adds the alias names (upper case) of the records directly under the document element of the
  // alias file; a malformed file gives the records read before the fault.
  static void ReadAliasNames(const QString& path, QStringList& names);

  // A click or activation that brings the focus to the command window's widgets takes the
  // keyboard from the field beside the cursor (with the docked window as a window of its own).
  static void TakeKeyboardFromTracker(QEvent* focusIn);
  // The last key was Backspace or Delete while the autocomplete list exists.
  bool IsDeleting() const { return m_deleting; }

  // An answer has ended the wait of that loop, which still delivers what is queued before it
  // returns: the keys the lines get until then are typed ahead, kept in order and given to the
  // lines once it has returned, when the command asks its next question or has ended.
  static void HoldKeysUntilEnded(QObject* waitLoop);
  // Keys typed ahead and not yet given to a line (tests).
  static int HeldKeyCount();

public slots:
  void onCommandLineTextChanged();
  void slot_handleSelectionChanged(const QItemSelection& selection);
  void slot_itemEntered(const QModelIndex& index);
  void slot_processSearchItem(const QModelIndex& index);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // The field beside the cursor that may take this key first, or null; consumed: the key is
  // done (skipped, or the field took it).
  CVyDynamicInputTracker* chooseTracker(QKeyEvent* event, bool& consumed);
  void browseHistory(bool previous, Qt::KeyboardModifiers modifiers, CVyDynamicInputTracker* tracker);
  // True when the key was kept to be typed ahead.
  bool holdKey(QKeyEvent* event);

  bool m_isSecondWindow = false;
  bool m_deleting = false;
  bool m_inSetUserInput = false;
  int m_firstCursorPosition = 0;
  int m_lastCursorPosition = 0;
  bool m_inSync = false;
  int m_characterCount = 0;
};
