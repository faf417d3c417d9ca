/*
 * Helps tracker tests compare sent chains as text, inspect a drag without running one, and record
 * what reaches the hub. RecordingInputTest builds on the input test's set-up, then puts its own
 * hub in front with the same documents.
 */
#include "support/userinput/trackertestsupport.h"

#include <QDrag>
#include <QFile>
#include <QUrl>

#include <sstream>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvyaccessors.h"

namespace noru::test::userinput
{
std::string describe(const OdResBufPtr& chain)
{
  std::ostringstream out;
  // Entries are joined by a bar: a 5010 holding 7 followed by a 5003 holding 1 gives
  // "5010:7|5003:1". A null chain gives an empty string, and other types show only their number.
  for (OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
    if (rb != chain.get())
      out << "|";
    out << rb->restype();
    switch (rb->restype()) {
    case 5005:
    case 1000:
      out << ":" << CVyString(rb->getString()).toQString().toStdString();
      break;
    case 5009:
    case 5002: {
      const OdGePoint3d p = rb->getPoint3d();
      out << ":" << p.x << "," << p.y << "," << p.z;
      break;
    }
    case 5003:
      out << ":" << rb->getInt16();
      break;
    case 5010:
      out << ":" << rb->getInt32();
      break;
    default:
      break;
    }
  }
  return out.str();
}

void TrackerHost::ExecuteDrag(QDrag* drag)
{
  // The drag owns its data, so a copy is kept for checks made after the drag is gone.
  dragged = std::make_unique<QMimeData>();
  const QMimeData* data = drag->mimeData();
  for (const QString& format : data->formats())
    dragged->setData(format, data->data(format));
  dragged->setText(data->text());
  dragged->setUrls(data->urls());
  if (!data->urls().isEmpty()) {
    draggedFile = data->urls().first().toLocalFile();
    // Checked here because the file may be removed once the drag returns.
    fileExistedDuringDrag = QFile::exists(draggedFile);
  }
}

void RecordingInputTest::SetUp()
{
  InputTest::SetUp();
  recordingHub.host = host.get();
  recordingHub.manager.documents = inputHub.manager.documents;
  recordingHub.manager.active = inputHub.manager.active;
  SetVySystemServices(&recordingHub);
}

void RecordingInputTest::TearDown()
{
  recordingHub.manager.documents.clear();
  recordingHub.manager.active = nullptr;
  // Brings the input hub back before the base tear-down, which clears that hub's own document
  // list.
  SetVySystemServices(&inputHub);
  InputTest::TearDown();
}

OdDbObjectId RecordingInputTest::addLine(const OdGePoint3d& from, const OdGePoint3d& to)
{
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  line->setStartPoint(from);
  line->setEndPoint(to);
  // The line joins the model space of the test's drawing, and its new id is returned.
  return space->appendOdDbEntity(line.get());
}
} // namespace noru::test::userinput
