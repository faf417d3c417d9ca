#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariant>

#include "corekernel_export.h"

class QDialog;

// One prepared answer to a modal question.
struct COREKERNEL_EXPORT CVyScriptedAnswer
{
  // The button (QMessageBox::StandardButton) or dialog result (1 accepted, 0 rejected).
  int result = 0;
  // What the dialog hands back: file paths (QStringList), a folder, a QColor, a QFont, a
  // (user, password) QStringList, or the text of a message-box button.
  QVariant value;
  // For a CVyDialog: fills its fields before the result is applied; its answer replaces result.
  std::function<int(QDialog*)> apply;
};

// Answers for modal questions, queued per kind and taken in order, so that modal code runs
// offscreen. A question with no queued answer is shown to the user while the interface is on;
// with the interface off (CVyTestUtils::IsGUIEnabled false) it takes its default or cancel and a
// line is logged. Thread-safe.
class COREKERNEL_EXPORT CVyScriptedAnswers
{
public:
  // Kinds; a CVyDialog is asked by its class name (its Qt meta-object class name).
  static const QString kMessageBox;
  static const QString kFileDialog;
  static const QString kFolderDialog;
  static const QString kColorDialog;
  static const QString kFontDialog;
  static const QString kProxyLogin;

  static void Push(const QString& kind, const CVyScriptedAnswer& answer);
  static void PushResult(const QString& kind, int result, const QVariant& value = QVariant());
  // The next answer for kind, removed from the queue; false when none is queued.
  static bool Take(const QString& kind, CVyScriptedAnswer& answer);
  static bool HasAnswer(const QString& kind);

  // "kind: count" for every kind with answers left, so a test can fail on unused answers.
  static QStringList Leftovers();
  static void Clear();

  // Questions that were settled without the user: kind and what was chosen, oldest first.
  static QStringList DefaultedQuestions();
  static void ClearDefaultedQuestions();
  // Records (and logs) that a question of kind took its default.
  static void NoteDefaulted(const QString& kind, const QString& what);
};
