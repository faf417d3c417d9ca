#pragma once

#include <QKeySequence>
#include <QShortcut>

#include "cvystring.h"

class CVyUIGroup;
class QKeyEvent;
class QShortcutEvent;

// The live key of a temporary override key: going down it sends the key-down macro as a menu
// macro, coming up the key-up macro; a held key does not repeat. While no command runs, Shift and
// a character of a key of the group "MAIN" types that character into the command line instead.
class CVyTempOverrideKey : public QShortcut
{
  Q_OBJECT
public:
  CVyTempOverrideKey(const QKeySequence& key, const CVyString& keyDownMacro, const CVyString& keyUpMacro,
                     QWidget* parent);
  ~CVyTempOverrideKey() override;

  const CVyString& GetMacro() const { return m_macro; }
  const CVyString& GetKeyUpMacro() const { return m_keyUpMacro; }
  // True for Shift and one character; gives the character and its Latin-1 code (0 beyond it).
  static bool getKeyType(const QShortcutEvent* event, QString& text, int& code);
  // One live key per override key of the group, on the window; each item links to its own.
  static void CreateForGroup(CVyUIGroup* group, QWidget* window);
  // Takes every live key off the window and unlinks the group's items.
  static void RemoveAll(CVyUIGroup* group, QWidget* window);
  // The group whose keys type through while no command runs.
  static CVyString TypingGroupName() { return CVyString(L"MAIN"); }

public slots:
  void OnShortcut();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  static void send(const CVyString& macro);
  bool isOwnRelease(const QKeyEvent* event) const;
  bool isOwnPress(const QKeyEvent* event) const;

  CVyString m_macro;
  CVyString m_keyUpMacro;
  // Between the press that ran the key-down macro and the key's release.
  bool m_down = false;
};
