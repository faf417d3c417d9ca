/*
 * Process-wide store through which modal questions are answered ahead of time. Answers wait in a
 * first-in, first-out queue for each kind, while questions settled by a default are kept in a
 * separate list and logged. One mutex guards both; the functions lock it themselves and it is not
 * recursive, so none of them may be called with it held.
 */
#include "cvyscriptedanswers.h"

#include <mutex>

#include <QList>
#include <QMap>

#include "cvylogging.h"
#include "cvytestutils.h"

// Fixed queue keys; a CVyDialog uses its class name as the kind instead.
const QString CVyScriptedAnswers::kMessageBox = QStringLiteral("MessageBox");
const QString CVyScriptedAnswers::kFileDialog = QStringLiteral("FileDialog");
const QString CVyScriptedAnswers::kFolderDialog = QStringLiteral("FolderDialog");
const QString CVyScriptedAnswers::kColorDialog = QStringLiteral("ColorDialog");
const QString CVyScriptedAnswers::kFontDialog = QStringLiteral("FontDialog");
const QString CVyScriptedAnswers::kProxyLogin = QStringLiteral("ProxyLogin");

namespace
{
struct Store
{
  std::mutex mutex;
  QMap<QString, QList<CVyScriptedAnswer>> queues;
  QStringList defaulted;
};

// Built on first use, which C++ makes thread-safe for a local static.
Store& store()
{
  static Store s;
  return s;
}
} // namespace

void CVyScriptedAnswers::Push(const QString& kind, const CVyScriptedAnswer& answer)
{
  std::lock_guard<std::mutex> lock(store().mutex);
  store().queues[kind].append(answer);
}

// Leaves apply unset, so the stored result decides. Takes no lock itself, since Push does.
void CVyScriptedAnswers::PushResult(const QString& kind, int result, const QVariant& value)
{
  CVyScriptedAnswer answer;
  answer.result = result;
  answer.value = value;
  Push(kind, answer);
}

// An answer is removed as it is handed out, so one push serves one question. On false, the
// caller's answer is left untouched.
bool CVyScriptedAnswers::Take(const QString& kind, CVyScriptedAnswer& answer)
{
  std::lock_guard<std::mutex> lock(store().mutex);
  auto it = store().queues.find(kind);
  if (it == store().queues.end() || it->isEmpty())
    return false;
  answer = it->takeFirst();
  // Drops the drained queue, so the map does not collect kinds with nothing pending.
  if (it->isEmpty())
    store().queues.erase(it);
  return true;
}

bool CVyScriptedAnswers::HasAnswer(const QString& kind)
{
  std::lock_guard<std::mutex> lock(store().mutex);
  auto it = store().queues.constFind(kind);
  return it != store().queues.constEnd() && !it->isEmpty();
}

// Two unused message box answers are listed as "MessageBox: 2".
QStringList CVyScriptedAnswers::Leftovers()
{
  std::lock_guard<std::mutex> lock(store().mutex);
  QStringList left;
  for (auto it = store().queues.constBegin(); it != store().queues.constEnd(); ++it) {
    if (!it->isEmpty())
      left << QStringLiteral("%1: %2").arg(it.key()).arg(it->size());
  }
  return left;
}

// Drops the pending answers only; the list of defaulted questions has its own clearing call.
void CVyScriptedAnswers::Clear()
{
  std::lock_guard<std::mutex> lock(store().mutex);
  store().queues.clear();
}

QStringList CVyScriptedAnswers::DefaultedQuestions()
{
  std::lock_guard<std::mutex> lock(store().mutex);
  return store().defaulted;
}

void CVyScriptedAnswers::ClearDefaultedQuestions()
{
  std::lock_guard<std::mutex> lock(store().mutex);
  store().defaulted.clear();
}

void CVyScriptedAnswers::NoteDefaulted(const QString& kind, const QString& what)
{
  const QString line = QStringLiteral("%1: %2").arg(kind, what);
  {
    std::lock_guard<std::mutex> lock(store().mutex);
    // Bounded: a long run without interface must not grow it forever.
    if (store().defaulted.size() >= 1000)
      store().defaulted.removeFirst();
    store().defaulted << line;
  }
  // Logged after the lock is released, so logging does not hold up other threads that need the
  // store.
  vyLog(QStringLiteral("No answer for a modal question with the interface off; ") + line);
}
