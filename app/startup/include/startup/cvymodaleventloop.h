#pragma once

#include <QEventLoop>

#include "ResBuf.h"

class CVyDocument;
class QObject;

// The nested event loop of one waiting input request. The input engine builds it on its stack,
// sets the document and the pick flags, runs exec and reads the result; the application event
// filter hands it the events of its document. Main thread only.
class CVyModalEventLoop : public QEventLoop
{
  Q_OBJECT

public:
  CVyModalEventLoop();
  ~CVyModalEventLoop() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  void SetDocument(CVyDocument* document) { m_document = document; }
  CVyDocument* GetDocument() const { return m_document; }
  void SetPickOnPress(bool pick) { m_pickOnPress = pick; }
  void SetPickOnRelease(bool pick) { m_pickOnRelease = pick; }
  bool IsFinished() const { return m_finished; }
  // The answer: cancel -5002, point 5009, none 5000, modeless 5027; an empty resbuf while waiting.
  OdResBufPtr GetResult() const { return m_result; }

private:
  void finish(const OdResBufPtr& result);
  bool isDrawingWindow(QObject* watched) const;
  void takeFinalPoint();

  CVyDocument* m_document = nullptr;
  bool m_pickOnPress = false;
  bool m_pickOnRelease = false;
  OdResBufPtr m_result;
  bool m_finished = false;
};
