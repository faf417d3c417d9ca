#pragma once

#include <QList>
#include <QString>

#include "corekernel_export.h"
#include "cvystring.h"

// Usage statistics. The service (GetVyCIP(), null when the product has none) keeps what the
// program's recorders give it in memory, and at most writes the items to a local file when it
// stops; it never sends anything anywhere.

// Base of the program's usage recorders.
class COREKERNEL_EXPORT CVyCIPRecorder
{
public:
  virtual void StartRecording() = 0;
  // The service stops collecting: write the items kept so far.
  virtual void StopRecording() = 0;
  virtual ~CVyCIPRecorder();
};

// Events made of numbered fields, closed by EndEvent.
class COREKERNEL_EXPORT CVyCIPEventSink
{
public:
  virtual ~CVyCIPEventSink();
  virtual void AddField(const CVyString& event, const CVyString& field, int number,
                        const CVyString& value) = 0;
  virtual void EndEvent() = 0;
};

// Counted items by category and name.
class COREKERNEL_EXPORT CVyCIPUsageLog
{
public:
  virtual ~CVyCIPUsageLog();
  virtual void RecordInt(const CVyString& category, const CVyString& name, int item, int value) = 0;
  virtual void RecordString(const CVyString& category, const CVyString& name, int item,
                            const CVyString& value) = 0;
  // Every recorder calls it after writing its items.
  virtual void Close() = 0;
};

// The service: collects while started.
class COREKERNEL_EXPORT CVyCIP : public CVyCIPEventSink, public CVyCIPUsageLog
{
public:
  struct Field
  {
    QString event;
    QString field;
    int number = 0;
    QString value;
  };
  struct Item
  {
    QString category;
    QString name;
    int item = 0;
    QString value;
  };

  CVyCIP();
  ~CVyCIP() override;

  // A recorder added while collecting starts at once; the service does not own recorders.
  virtual void AddRecorder(CVyCIPRecorder* recorder);
  virtual void RemoveRecorder(CVyCIPRecorder* recorder);
  virtual void Start();
  // Asks every recorder to write its items, then stops collecting.
  virtual void Stop();
  bool IsCollecting() const;
  // The file Stop() appends the items kept to, one "category<TAB>name<TAB>item<TAB>value" line
  // each; none (empty, at first): they stay in memory only.
  void SetLogFile(const QString& path);
  // Null while not collecting.
  virtual CVyCIPEventSink* GetEventSink();
  virtual CVyCIPUsageLog* GetUsageLog();

  void AddField(const CVyString& event, const CVyString& field, int number, const CVyString& value) override;
  void EndEvent() override;
  void RecordInt(const CVyString& category, const CVyString& name, int item, int value) override;
  void RecordString(const CVyString& category, const CVyString& name, int item,
                    const CVyString& value) override;
  void Close() override;

  // What was kept: closed events (their fields in order), and items.
  QList<QList<Field>> Events() const;
  QList<Item> Items() const;
  int ClosedLogs() const;

private:
  struct Private;
  Private* d;
};

// Records the system variables the program reports as used. Null without the service.
class COREKERNEL_EXPORT CVyCIPVariableRecorder : public CVyCIPRecorder
{
public:
  static CVyCIPVariableRecorder* GetRecorder();
  // One "Variable" event with the name.
  void Record(const CVyString& name);
  void StartRecording() override;
  void StopRecording() override;
};
