/*
 * Collects usage statistics in memory while switched on and appends them to a log file when
 * stopped. Start() and Stop() notify the registered recorders, which write through the event sink
 * or the usage log; both are this same object. Fields gather into one open event until EndEvent()
 * closes it, whereas usage items are stored one at a time. One mutex guards all of this state, and
 * the recorders are called without it.
 */
#include "cvycip.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <QFile>
#include <QTextStream>

#include "cvyaccessors.h"

CVyCIPRecorder::~CVyCIPRecorder() = default;
CVyCIPEventSink::~CVyCIPEventSink() = default;
CVyCIPUsageLog::~CVyCIPUsageLog() = default;

// The mutex covers every other member. Recorders are borrowed pointers: they are never deleted
// here and must be removed before they die.
struct CVyCIP::Private
{
  mutable std::recursive_mutex mutex;
  std::vector<CVyCIPRecorder*> recorders;
  bool collecting = false;
  QList<Field> open;
  QList<QList<Field>> events;
  QList<Item> items;
  int closedLogs = 0;
  QString logFile;
};

CVyCIP::CVyCIP() : d(new Private) {}

CVyCIP::~CVyCIP() { delete d; }

// Null and already registered recorders are ignored. One that joins while collecting is started at
// once, since it missed the round in Start().
void CVyCIP::AddRecorder(CVyCIPRecorder* recorder)
{
  if (!recorder)
    return;
  bool start;
  {
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (std::find(d->recorders.begin(), d->recorders.end(), recorder) != d->recorders.end())
      return;
    d->recorders.push_back(recorder);
    // Read under the lock but acted on after it, so that a recorder's own work does not hold up
    // other threads.
    start = d->collecting;
  }
  if (start)
    recorder->StartRecording();
}

// The recorder gets no StopRecording() call from this; an unknown pointer changes nothing.
void CVyCIP::RemoveRecorder(CVyCIPRecorder* recorder)
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  d->recorders.erase(std::remove(d->recorders.begin(), d->recorders.end(), recorder), d->recorders.end());
}

void CVyCIP::Start()
{
  std::vector<CVyCIPRecorder*> recorders;
  {
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (d->collecting)
      return;
    // Set before the recorders are called, so that GetEventSink() and GetUsageLog() already work
    // inside StartRecording().
    d->collecting = true;
    // The loop runs over a copy, because a recorder may add or remove recorders from its callback.
    recorders = d->recorders;
  }
  for (CVyCIPRecorder* recorder : recorders)
    recorder->StartRecording();
}

void CVyCIP::Stop()
{
  std::vector<CVyCIPRecorder*> recorders;
  {
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (!d->collecting)
      return;
    recorders = d->recorders;
  }
  // Recorders write through the sink and the log, which work until collecting ends.
  for (CVyCIPRecorder* recorder : recorders)
    recorder->StopRecording();
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  d->collecting = false;
  // An event that was never ended is dropped. Finished events and items stay readable after the
  // stop.
  d->open.clear();
  // Without a log path the results remain in memory only.
  if (d->logFile.isEmpty())
    return;
  QFile file(d->logFile);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return; // statistics are never worth a failed run
  QTextStream out(&file);
  out.setCodec("UTF-8");
  // A tab or line break inside a text would shift the columns or split the row.
  auto clean = [](QString text) {
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  };
  // Writes one row of four tab-separated columns for each item; events are not written.
  for (const Item& item : d->items)
    out << clean(item.category) << '\t' << clean(item.name) << '\t' << item.item << '\t' << clean(item.value)
        << '\n';
}

void CVyCIP::SetLogFile(const QString& path)
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  d->logFile = path;
}

bool CVyCIP::IsCollecting() const
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  return d->collecting;
}

// Null while not collecting, which lets callers skip their work. Collecting may end after the
// pointer was handed out, so AddField() and RecordString() check again under the lock.
CVyCIPEventSink* CVyCIP::GetEventSink() { return IsCollecting() ? this : nullptr; }

CVyCIPUsageLog* CVyCIP::GetUsageLog() { return IsCollecting() ? this : nullptr; }

void CVyCIP::AddField(const CVyString& event, const CVyString& field, int number, const CVyString& value)
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  if (d->collecting)
    d->open.append(Field{event.toQString(), field.toQString(), number, value.toQString()});
}

// Ending without any field adds no empty event.
void CVyCIP::EndEvent()
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  if (!d->open.isEmpty())
    d->events.append(d->open);
  d->open.clear();
}

void CVyCIP::RecordInt(const CVyString& category, const CVyString& name, int item, int value)
{
  RecordString(category, name, item, CVyString(QString::number(value)));
}

void CVyCIP::RecordString(const CVyString& category, const CVyString& name, int item, const CVyString& value)
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  if (d->collecting)
    d->items.append(Item{category.toQString(), name.toQString(), item, value.toQString()});
}

// Only counts the call; recording goes on afterwards.
void CVyCIP::Close()
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  ++d->closedLogs;
}

// Returns a copy taken under the lock, so later recording does not alter what the caller holds.
QList<QList<CVyCIP::Field>> CVyCIP::Events() const
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  return d->events;
}

QList<CVyCIP::Item> CVyCIP::Items() const
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  return d->items;
}

int CVyCIP::ClosedLogs() const
{
  std::lock_guard<std::recursive_mutex> lock(d->mutex);
  return d->closedLogs;
}

CVyCIPVariableRecorder* CVyCIPVariableRecorder::GetRecorder()
{
  static CVyCIPVariableRecorder recorder;
  return GetVyCIP() ? &recorder : nullptr;
}

// Each call makes a complete event with a single field, so EndEvent() has to follow AddField()
// directly.
void CVyCIPVariableRecorder::Record(const CVyString& name)
{
  CVyCIP* service = GetVyCIP();
  CVyCIPEventSink* sink = service ? service->GetEventSink() : nullptr;
  if (!sink)
    return;
  sink->AddField(CVyString(L"Variable"), CVyString(L"Name"), 1, name);
  sink->EndEvent();
}

// Nothing to prepare or finish, because Record() asks for the sink on each call.
void CVyCIPVariableRecorder::StartRecording() {}
void CVyCIPVariableRecorder::StopRecording() {}
