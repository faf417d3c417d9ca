/*
 * Checks three pieces of global state through which other code reaches an editor or a manager: the
 * table being edited, the tracker object of the note editor for each document, and the shared
 * update manager. Documents serve purely as keys, so made-up addresses do and must never be
 * dereferenced. Since the state outlives a test, the first two tests clear what they set and the
 * last one compares with a count taken beforehand.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QObject>

#include <gtest/gtest.h>

#include "cvyautoupdatemanager.h"
#include "cvynoteeditorsettings.h"
#include "cvytableeditor.h"

namespace
{
// Documents are only compared by address here.
const CVyDocument* documentA = reinterpret_cast<const CVyDocument*>(0x1000);
const CVyDocument* documentB = reinterpret_cast<const CVyDocument*>(0x2000);

bool takesCtrlB(const QKeySequence& sequence) { return sequence == QKeySequence(Qt::CTRL | Qt::Key_B); }
} // namespace

TEST(TableEditor, KeysGoToTheEditorOnlyWhileItsDocumentEdits)
{
  EXPECT_FALSE(CVyTableEditor::IsInTableEdit(documentA));
  CVyTableEditor::SetTableEditDocument(documentA);
  CVyTableEditor::SetSkipLastKeyboardInput(true);
  CVyTableEditor::SetShortcutHandler(&takesCtrlB);

  EXPECT_TRUE(CVyTableEditor::IsInTableEdit(documentA));
  EXPECT_FALSE(CVyTableEditor::IsInTableEdit(documentB));
  EXPECT_FALSE(CVyTableEditor::IsInTableEdit(nullptr));
  EXPECT_TRUE(CVyTableEditor::GetSkipLastKeyboardInput());
  EXPECT_TRUE(CVyTableEditor::ProcessShortcuts(QKeySequence(Qt::CTRL | Qt::Key_B)));
  EXPECT_FALSE(CVyTableEditor::ProcessShortcuts(QKeySequence(Qt::CTRL | Qt::Key_S)));

  // Ending the edit resets everything at once: the skip flag is false again and Ctrl+B is no
  // longer taken, although neither was cleared separately.
  CVyTableEditor::SetTableEditDocument(nullptr);
  EXPECT_FALSE(CVyTableEditor::IsInTableEdit(documentA));
  EXPECT_FALSE(CVyTableEditor::GetSkipLastKeyboardInput());
  EXPECT_FALSE(CVyTableEditor::ProcessShortcuts(QKeySequence(Qt::CTRL | Qt::Key_B)));
}

TEST(NoteEditorHook, TrackerObjectPerDocumentAndGoneWhenDeleted)
{
  EXPECT_EQ(NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(documentA), nullptr);
  auto* tracker = new QObject;
  NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(documentA, tracker);
  EXPECT_EQ(NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(documentA), tracker);
  EXPECT_EQ(NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(documentB), nullptr);
  // The entry must follow the object's life. If it kept the bare pointer, the next call would
  // return a dangling one.
  delete tracker;
  EXPECT_EQ(NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(documentA), nullptr);

  QObject other;
  NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(documentB, &other);
  NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(documentB, nullptr);
  EXPECT_EQ(NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(documentB), nullptr);
}

TEST(AutoUpdateManager, CountsCommandWindowShowsAndFetchesNothing)
{
  CVyAutoUpdateManager* manager = GetVyAutoUpdateManager();
  ASSERT_EQ(manager, GetVyAutoUpdateManager());
  const int before = manager->ShownEventCount();
  manager->StartAppCast(false);
  EXPECT_TRUE(manager->IsStarted());

  // postEvent takes ownership of the event, so it has to come from the heap. Of the two types
  // posted, one raises the count, and sendPostedEvents delivers both before the check.
  QCoreApplication::postEvent(manager, new QEvent(static_cast<QEvent::Type>(1269)));
  QCoreApplication::postEvent(manager, new QEvent(static_cast<QEvent::Type>(1270)));
  QCoreApplication::sendPostedEvents(manager);
  EXPECT_EQ(manager->ShownEventCount(), before + 1);
}
