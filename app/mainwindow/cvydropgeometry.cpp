/*
 * Brings dropped geometry into a drawing by way of a command. Keep stores a copy of the drop's
 * data under a random token, and the DROPGEOMETRY command, given that token among its answers,
 * gets the data back through Take, reads the dropped file and places it as a block reference. For
 * a move it then erases the dragged originals in their own drawing. The kept drops and the
 * registered command live in function-local statics.
 */
#include <deque>
#include <utility>

#include <QFileInfo>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommand.h"
#include "EdCommandContext.h"
#include "EdCommandStack.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvydatabase.h"
#include "cvystring.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvyundostep.h"
#include "mainwindow/cvydropgeometry.h"
#include "userinput/cvymaintracker.h"

namespace
{
struct KeptDrop
{
  QString token;
  std::unique_ptr<QMimeData> data;
};

// Drops a command never took are let go after a few newer ones.
constexpr std::size_t kKeptDrops = 16;

std::deque<KeptDrop>& kept()
{
  static std::deque<KeptDrop> drops;
  return drops;
}

std::unique_ptr<QMimeData> copyOf(const QMimeData* data)
{
  auto copy = std::make_unique<QMimeData>();
  for (const QString& format : data->formats())
    copy->setData(format, data->data(format));
  if (data->hasUrls())
    copy->setUrls(data->urls());
  if (data->hasText())
    copy->setText(data->text());
  return copy;
}

void say(OdEdUserIO* io, const QString& text)
{
  if (io)
    io->putString(CVyString(text).toOdString());
}

OdDbObjectId currentSpace(OdDbDatabase* db)
{
  if (auto* drawing = dynamic_cast<CVyDatabase*>(db)) {
    const OdDbObjectId active = drawing->GetActiveBlockId();
    if (!active.isNull())
      return active;
  }
  return db->getModelSpaceId();
}

// A moved drop takes the dragged entities out of the drawing they came from, as an undo step of
// that drawing: UNDO there brings them back. Only a drag of this program names them.
void eraseDragged(const QMimeData& data, OdEdUserIO* io)
{
  CVyDropGeometry dragged;
  if (!vyReadDropGeometry(&data, true, dragged) || !dragged.database || dragged.ids.empty())
    return;
  auto* source = dynamic_cast<CVyDatabaseImpl*>(dragged.database);
  CVyUndoStep step(source, CVyString(L"DROPGEOMETRY"));
  // Hides the function kept() within this body and counts the entities that could not be erased.
  // Each entity has its own try, so one refusal does not stop the rest.
  int kept = 0;
  for (const OdDbObjectId& id : dragged.ids) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (object.isNull())
        continue;
      object->erase(true);
    } catch (const OdError&) {
      ++kept; // on a locked layer, say: it stays where it was
    }
  }
  if (kept)
    say(io, QStringLiteral("%1 of the moved objects could not be removed from their drawing.").arg(kept));
}

class DropGeometryCommand : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(L"VY_DROP"); }
  const OdString globalName() const override { return OdString(L"DROPGEOMETRY"); }

  void execute(OdEdCommandContext* context) override
  {
    OdEdUserIO* io = context ? context->userIO() : nullptr;
    OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
    if (!io || !db)
      return;
    const QString path = QString::fromStdWString(io->getString(OdString(L"File: "), 1).c_str()).trimmed();
    const OdGePoint3d at = io->getPoint(OdString(L"Point: "));
    // The third answer is either an action word, after which the token is asked for, or the token
    // itself. COPY followed by a token and a bare token both end with the token in word; LINK
    // places the same way as COPY.
    QString word = QString::fromStdWString(io->getString(OdString(L"Action: ")).c_str()).trimmed();
    const bool move = word.compare(QLatin1String("MOVE"), Qt::CaseInsensitive) == 0;
    if (move || word.compare(QLatin1String("COPY"), Qt::CaseInsensitive) == 0 ||
        word.compare(QLatin1String("LINK"), Qt::CaseInsensitive) == 0)
      word = QString::fromStdWString(io->getString(OdString(L"Drop: ")).c_str()).trimmed();
    // Only a drop this program keeps: nothing typed or scripted names geometry to insert.
    const std::unique_ptr<QMimeData> data = VyDropData::Take(word);
    if (!data) {
      say(io, QStringLiteral("The dropped geometry is no longer available."));
      return;
    }
    const QList<QUrl> urls = data->urls();
    const QString file = urls.isEmpty() ? QString() : urls.first().toLocalFile();
    // The path answered first has to name the very file the kept drop holds, and that file must
    // still exist. The token is spent by now, so it cannot be used for a second try.
    if (file.isEmpty() || QFileInfo(file) != QFileInfo(path) || !QFileInfo(file).isFile()) {
      say(io, QStringLiteral("The dropped geometry is no longer available."));
      return;
    }
    OdDbHostAppServices* host = db->appServices();
    // An OdError raised in here ends as a message. Erasing the originals is the last step, so a
    // placement that fails leaves them where they were.
    try {
      // The qualified call runs the base class's own readFile, bypassing an override in the host's
      // class.
      OdDbDatabasePtr source =
        host ? host->OdDbHostAppServices::readFile(CVyString(file).toOdString()) : OdDbDatabasePtr();
      if (source.isNull())
        throw OdError(eCantOpenFile);
      const QString base = QFileInfo(file).completeBaseName();
      // With "door" and "door_2" already in the block table, the loop ends at "door_3".
      QString name = base;
      OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
      for (int n = 2; !blocks.isNull() && blocks->has(OdString(name.toStdWString().c_str())); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
      const OdDbObjectId block = db->insert(OdString(name.toStdWString().c_str()), source.get());
      OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(currentSpace(db).openObject(OdDb::kForWrite));
      if (block.isNull() || space.isNull())
        throw OdError(eNotApplicable);
      OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
      reference->setDatabaseDefaults(db);
      reference->setBlockTableRecord(block);
      reference->setPosition(at);
      space->appendOdDbEntity(reference.get());
      // Placed: a move now takes the originals away, a copy leaves them.
      if (move)
        eraseDragged(*data, io);
    } catch (const OdError& error) {
      say(io, QStringLiteral("Cannot place the dropped geometry: %1")
                .arg(QString::fromStdWString(error.description().c_str())));
    }
  }
};

OdSmartPtr<DropGeometryCommand>& registered()
{
  static OdSmartPtr<DropGeometryCommand> command;
  return command;
}
} // namespace

// Returns the token to hand to the command, or an empty string when there is no data.
QString VyDropData::Keep(const QMimeData* data)
{
  if (!data)
    return QString();
  QString token;
  auto taken = [&](const QString& candidate) {
    for (const KeptDrop& drop : kept())
      if (drop.token == candidate)
        return true;
    return false;
  };
  // The token is 16 hex digits with leading zeros, so 255 becomes 00000000000000ff; it is drawn
  // again while a kept drop already uses it.
  do
    token =
      QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
  while (taken(token));
  kept().push_back(KeptDrop{token, copyOf(data)});
  // The oldest go first: the seventeenth drop pushes out the first, whose token then finds
  // nothing.
  while (kept().size() > kKeptDrops)
    kept().pop_front();
  return token;
}

std::unique_ptr<QMimeData> VyDropData::Take(const QString& token)
{
  if (token.isEmpty())
    return nullptr;
  for (auto it = kept().begin(); it != kept().end(); ++it)
    if (it->token == token) {
      // The data moves to the caller and the entry goes, so a token works once.
      std::unique_ptr<QMimeData> data = std::move(it->data);
      kept().erase(it);
      return data;
    }
  return nullptr;
}

void VyDropData::RegisterCommand()
{
  OdEdCommandStackPtr stack = odedRegCmds();
  // A second call changes nothing while a command is registered.
  if (stack.isNull() || !registered().isNull())
    return;
  registered() = OdRxObjectImpl<DropGeometryCommand>::createObject();
  try {
    stack->addCommand(registered()->groupName(), registered().get());
  } catch (const OdError&) {
    // Emptied again, so that a later call can retry after a failed registration.
    registered().release();
  }
}

void VyDropData::UnregisterCommand()
{
  OdEdCommandStackPtr stack = odedRegCmds();
  if (!stack.isNull() && !registered().isNull())
    stack->removeCmd(registered().get());
  registered().release();
}
