/*
 * Places a reference to a block of the drawing, with the placement gathered either from a dialog
 * or from command line prompts. Both ways fill a Placement and pass it to place(), which turns a
 * chosen base point into a shift of the insertion point and then calls
 * CVyInsertCommands::DoInsert. InsertDialog switches to PlaceByPrompts when no dialog may be
 * shown, once the block's name is known. Angles are in radians from the Placement onwards; just
 * the dialog's text field holds degrees.
 */
#include "vyinsertcommand.h"
#include "vydialogsupport.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "EdExceptions.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvycommandcontext.h"
#include "cvyeditedblock.h"
#include "cvyinsertcommands.h"
#include "cvypointrequests.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// A factor past this places nothing a drawing can show.
constexpr double kLargestFactor = 1e8;

QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }
OdString odText(const QString& value) { return OdString(value.toStdWString().c_str()); }

// A scale factor as typed: finite, not 0 and within the bound.
bool factor(const QString& typed, double& value)
{
  bool ok = false;
  value = typed.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) && value != 0.0 && std::fabs(value) <= kLargestFactor;
}

// "x,y" or "x,y,z" typed where a point may stand.
bool typedPoint(const QString& typed, OdGePoint3d& point)
{
  // "3,4" gives (3, 4, 0), while "5" and "1,,2" are refused. The caller's point changes once every
  // part has passed, so a refused text leaves it as it was.
  const QStringList parts = typed.trimmed().split(QLatin1Char(','));
  if (parts.size() < 2 || parts.size() > 3)
    return false;
  double v[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < parts.size(); ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v[i]))
      return false;
  }
  point.set(v[0], v[1], v[2]);
  return true;
}

// Takes any abbreviation of at least shortest letters, with or without leading underscores: for
// "Corner" and 1, both "c" and "_COR" match, while "corners" does not. With shortest at 1 or more
// an empty text never matches.
bool isKeyword(const QString& typed, const char* word, int shortest)
{
  QString t = typed.trimmed().toUpper();
  while (t.startsWith(QLatin1Char('_')))
    t.remove(0, 1);
  const QString full = QString::fromLatin1(word).toUpper();
  return t.size() >= shortest && full.startsWith(t);
}

// What place() needs besides the block. The defaults put the block at full size, unturned, with
// its own origin on the insertion point; the code that gathers answers overwrites just what the
// user gave.
struct Placement
{
  OdGePoint3d point;
  OdGePoint3d base; // the block's point that lands on the insertion point
  // Says whether base was chosen; without it a base of (0, 0, 0) could not be told from no answer.
  bool baseGiven = false;
  double x = 1.0, y = 1.0, z = 1.0;
  // In radians, counter-clockwise about the Z axis.
  double rotation = 0.0;
};

// Takes the Placement by value because the insertion point is shifted in the copy. The context
// must have been checked by the caller, since its userIO is used straight away.
int place(OdEdCommandContext* context, const OdDbObjectId& block, Placement p)
{
  OdEdUserIO* io = context->userIO();
  QString name;
  OdGePoint3d origin;
  {
    // The record is opened in a scope of its own, so this hold on it has ended before the
    // insertion starts; the name and origin are copied out for later.
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject().get());
    if (record.isNull())
      return RTERROR;
    name = text(record->getName());
    origin = record->origin();
  }
  // A base point other than the block's own: the reference moves so that this point lands there.
  if (p.baseGiven) {
    // The product scales first and then rotates, as the reference itself does. With origin (0, 0),
    // base (2, 0), scale 3 and a quarter turn, the offset (2, 0) becomes (0, 6); for an insertion
    // point of (10, 10) the reference goes to (10, 4), and the base point then lands on (10, 10).
    const OdGeMatrix3d form = OdGeMatrix3d::rotation(p.rotation, OdGeVector3d::kZAxis) *
                              OdGeMatrix3d::scaling(OdGeScale3d(p.x, p.y, p.z));
    p.point -= form * (p.base - origin);
  }
  OdDbBlockReferencePtr reference;
  const int placed = CVyInsertCommands::DoInsert(dynamic_cast<CVyCommandContext*>(context), reference, block,
                                                 false, false, false, false, false, false, false, p.point,
                                                 p.x, p.y, p.z, 1.0, p.rotation, false, true, OdDbObjectId());
  if (placed != RTNORM) {
    // A cancelled insertion returns without a message; other failures name the block.
    if (placed != RTCAN)
      say(io, QStringLiteral("Block %1 could not be inserted.").arg(name));
    return placed;
  }
  say(io, QStringLiteral("Inserted block %1.").arg(name));
  return RTNORM;
}

// The block's name as a user chooses it: blocks of the drawing, no layouts or anonymous ones.
QStringList insertableBlocks(OdDbDatabase* db)
{
  QStringList names;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecordId().openObject().get());
    // Model space is also compared by its id, in addition to the layout test.
    if (record.isNull() || record->isLayout() || record->isAnonymous() ||
        it->getRecordId() == db->getModelSpaceId())
      continue;
    // A block that would end up containing itself through the block being edited is not offered.
    if (VyEditedBlock::WouldHoldItself(it->getRecordId()))
      continue;
    names << text(record->getName());
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

// The modal form behind INSERT. check() reads the fields and stores the outcome in m_placement, so
// placement() has meaning after the dialog was accepted. The child widgets are parented to the
// dialog or its group boxes, so Qt deletes them with it.
class InsertBlockDialog : public QDialog
{
public:
  explicit InsertBlockDialog(const QStringList& blocks)
  {
    setObjectName(QStringLiteral("InsertDialog"));
    setWindowTitle(QStringLiteral("Insert"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->addItems(blocks);
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    layout->addLayout(form);

    auto* where = new QGroupBox(QStringLiteral("Insertion point"), this);
    auto* whereForm = new QFormLayout(where);
    m_onScreen = new QCheckBox(QStringLiteral("Specify &On-screen"), where);
    m_onScreen->setChecked(true);
    whereForm->addRow(m_onScreen);
    m_px = field(where, whereForm, "&X:", "0");
    m_py = field(where, whereForm, "&Y:", "0");
    m_pz = field(where, whereForm, "&Z:", "0");
    layout->addWidget(where);

    auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
    auto* scaleForm = new QFormLayout(scale);
    m_sx = field(scale, scaleForm, "X scale:", "1");
    m_sy = field(scale, scaleForm, "Y scale:", "1");
    m_sz = field(scale, scaleForm, "Z scale:", "1");
    m_uniform = new QCheckBox(QStringLiteral("&Uniform Scale"), scale);
    scaleForm->addRow(m_uniform);
    layout->addWidget(scale);

    auto* turn = new QGroupBox(QStringLiteral("Rotation"), this);
    auto* turnForm = new QFormLayout(turn);
    m_angle = field(turn, turnForm, "&Angle:", "0");
    layout->addWidget(turn);

    m_error = errorLine(this);
    layout->addWidget(m_error);
    layout->addWidget(checkedButtons(this, [this] { return check(); }));
    // Greys out the fields that check() will not read: the coordinates while the point is picked
    // on screen, and Y and Z while the scale is uniform.
    const auto follow = [this] {
      for (QLineEdit* e : {m_px, m_py, m_pz})
        e->setEnabled(!m_onScreen->isChecked());
      m_sy->setEnabled(!m_uniform->isChecked());
      m_sz->setEnabled(!m_uniform->isChecked());
    };
    connect(m_onScreen, &QCheckBox::toggled, this, follow);
    connect(m_uniform, &QCheckBox::toggled, this, follow);
    // Called once by hand, because the on-screen box was ticked before its signal was connected;
    // without this the coordinate fields would start enabled.
    follow();
  }

  QString block() const { return m_name->currentText(); }
  bool onScreen() const { return m_onScreen->isChecked(); }
  Placement placement() const { return m_placement; }

private:
  // The label is made the field's buddy so that an "&" letter in the caption moves the focus to
  // the field.
  QLineEdit* field(QWidget* parent, QFormLayout* form, const char* label, const char* value)
  {
    auto* edit = new QLineEdit(QString::fromLatin1(value), parent);
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
  }
  // Within the class this hides the namespace's refuse(), which speaks on the command line; here
  // the reason goes to the error line of the dialog.
  bool refuse(QLineEdit* field, const QString& why) { return refuseField(m_error, field, why); }
  // Stops at the first bad field, going from top to bottom. The values collect in a local
  // Placement, and m_placement is replaced once all of them have passed, so a failed check leaves
  // no half-read result behind.
  bool check()
  {
    if (m_name->currentText().isEmpty()) {
      m_error->setText(QStringLiteral("The drawing has no block to insert."));
      m_error->show();
      return false;
    }
    Placement p;
    // When the point is picked on screen the coordinate fields are skipped, whatever they hold,
    // and the point stays at zero until InsertDialog asks for it.
    if (!m_onScreen->isChecked()) {
      double v[3];
      QLineEdit* fields[] = {m_px, m_py, m_pz};
      for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = fields[i]->text().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
          return refuse(fields[i], QStringLiteral("The insertion point must be a number on each axis."));
      }
      p.point.set(v[0], v[1], v[2]);
    }
    if (!factor(m_sx->text(), p.x))
      return refuse(m_sx, QStringLiteral("A scale factor must be a number other than 0, at most %1 across.")
                            .arg(kLargestFactor, 0, 'g'));
    // Y and Z take the X factor first and are overwritten just for a non-uniform scale. Unusable
    // text left in the disabled Y and Z fields therefore cannot block a uniform insertion.
    p.y = p.z = p.x;
    if (!m_uniform->isChecked()) {
      if (!factor(m_sy->text(), p.y))
        return refuse(m_sy, QStringLiteral("A scale factor must be a number other than 0, at most %1 across.")
                              .arg(kLargestFactor, 0, 'g'));
      if (!factor(m_sz->text(), p.z))
        return refuse(m_sz, QStringLiteral("A scale factor must be a number other than 0, at most %1 across.")
                              .arg(kLargestFactor, 0, 'g'));
    }
    bool ok = false;
    const double degrees = m_angle->text().trimmed().toDouble(&ok);
    // Both ends are allowed; 90 is stored as about 1.5708 radians.
    if (!ok || !std::isfinite(degrees) || std::fabs(degrees) > 360.0)
      return refuse(m_angle, QStringLiteral("The rotation must be a number of degrees from -360 to 360."));
    p.rotation = degrees * M_PI / 180.0;
    m_placement = p;
    return true;
  }

  QComboBox* m_name = nullptr;
  QCheckBox *m_onScreen = nullptr, *m_uniform = nullptr;
  QLineEdit *m_px = nullptr, *m_py = nullptr, *m_pz = nullptr, *m_sx = nullptr, *m_sy = nullptr,
            *m_sz = nullptr, *m_angle = nullptr;
  QLabel* m_error = nullptr;
  Placement m_placement;
};
} // namespace

int PlaceByPrompts(OdEdCommandContext* context, const OdDbObjectId& block)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io)
    return RTERROR;
  CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
  Placement p;
  // Each flag records that an answer was already given through a keyword, so that the matching
  // question further down is skipped.
  bool scaled = false, turned = false;
  // The insertion point, with the base point, one scale or the rotation set first.
  for (;;) {
    try {
      // A keyword arrives as an OdEdKeyword exception, not as a return value. After handling it
      // the loop asks for the point again, so several options can be set in turn, and a repeated
      // one replaces the earlier answer. An empty answer ends the command with nothing placed.
      if (!pointOrEmpty(io, requests, L"Specify insertion point or [Basepoint/Scale/Rotate]: ", nullptr,
                        L"Basepoint Scale Rotate", p.point))
        return RTNONE;
      break;
    } catch (const OdEdKeyword& keyword) {
      switch (keyword.keywordIndex()) {
      case 0:
        // Just remembered here; place() applies it, as the shift depends on the scale and
        // rotation, which may still change.
        p.base = io->getPoint(L"Specify base point: ");
        p.baseGiven = true;
        break;
      case 1:
        for (;;) {
          const double s = io->getReal(L"Specify scale factor for XYZ axes <1>: ", 0, 1.0);
          if (std::isfinite(s) && s != 0.0 && std::fabs(s) <= kLargestFactor) {
            p.x = p.y = p.z = s;
            break;
          }
          refuse(context, io, QStringLiteral("The scale factor must be a number other than 0."));
        }
        scaled = true;
        break;
      default:
        // The remaining keyword, Rotate.
        p.rotation = io->getAngle(L"Specify rotation angle <0>: ", 0, 0.0);
        turned = true;
        break;
      }
    }
  }
  io->setLASTPOINT(p.point);
  if (!scaled) {
    // Three kinds of answer leave this loop. A corner settles all three factors and sets scaled;
    // XYZ moves on to three separate questions; a single number or an empty answer sets X alone,
    // and the Y question follows.
    bool xyz = false;
    for (;;) {
      QString typed;
      try {
        typed = text(io->getString(L"Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: ", 0,
                                   OdString::kEmpty, L"Corner XYZ"));
      } catch (const OdEdKeyword& keyword) {
        // The keyword may come as an exception or as plain text, so it is turned back into text
        // and one set of tests serves both.
        typed = keyword.keywordIndex() == 0 ? QStringLiteral("Corner") : QStringLiteral("XYZ");
      }
      OdGePoint3d corner;
      if (typed.trimmed().isEmpty()) {
        p.x = 1.0;
        break;
      }
      if (isKeyword(typed, "XYZ", 1)) {
        xyz = true;
        break;
      }
      // Typed coordinates are tried before the Corner keyword and are taken as they stand, not
      // relative to the insertion point.
      bool haveCorner = typedPoint(typed, corner);
      if (!haveCorner && isKeyword(typed, "Corner", 1)) {
        corner = io->getPoint(L"Specify opposite corner: ", 0, &p.point);
        haveCorner = true;
      }
      if (haveCorner) {
        const double dx = corner.x - p.point.x, dy = corner.y - p.point.y;
        // A corner level with the insertion point on either axis would give a factor of 0.
        // Negative differences are kept and mirror the block.
        if (dx != 0.0 && dy != 0.0 && std::fabs(dx) <= kLargestFactor && std::fabs(dy) <= kLargestFactor) {
          // The factors are the sides of the rectangle: insertion point (10, 5) and corner (12, 8)
          // give X 2, Y 3 and Z 2.
          p.x = p.z = dx;
          p.y = dy;
          scaled = true;
          break;
        }
        refuse(context, io,
               QStringLiteral("The opposite corner must lie off both axes of the insertion point."));
        continue;
      }
      if (factor(typed, p.x))
        break;
      refuse(context, io, QStringLiteral("The X scale factor must be a number other than 0."));
    }
    if (xyz) {
      const wchar_t* prompts[] = {L"Specify X scale factor <1>: ",
                                  L"Specify Y scale factor <use X scale factor>: ",
                                  L"Specify Z scale factor <use X scale factor>: "};
      // X must come first, because an empty answer for Y or Z copies it: the answers 2, empty and
      // 3 give 2, 2 and 3.
      double* values[] = {&p.x, &p.y, &p.z};
      for (int i = 0; i < 3; ++i)
        for (;;) {
          const QString typed = text(io->getString(prompts[i]));
          if (typed.trimmed().isEmpty()) {
            *values[i] = i == 0 ? 1.0 : p.x;
            break;
          }
          if (factor(typed, *values[i]))
            break;
          refuse(context, io, QStringLiteral("A scale factor must be a number other than 0."));
        }
      scaled = true;
    }
  }
  if (!scaled) {
    // Z follows X and has no question of its own on this path: X 2 and Y 5 give Z 2, and an empty
    // Y answer gives 2 on all three axes.
    p.z = p.x;
    for (;;) {
      const QString typed = text(io->getString(L"Enter Y scale factor <use X scale factor>: "));
      if (typed.trimmed().isEmpty()) {
        p.y = p.x;
        break;
      }
      if (factor(typed, p.y))
        break;
      refuse(context, io, QStringLiteral("The Y scale factor must be a number other than 0."));
    }
  }
  // Skipped when Rotate was used before the insertion point, even if the angle given there was 0.
  if (!turned)
    p.rotation = io->getAngle(L"Specify rotation angle <0>: ", 0, 0.0, OdString::kEmpty);
  return place(context, block, p);
}

int InsertDialog(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to insert into."));
    return RTERROR;
  }
  const QStringList blocks = insertableBlocks(db);
  // A batch run never waits on a dialog: the block is asked by name there.
  if (noDialogs()) {
    for (;;) {
      const QString name = unquoted(text(io->getString(L"Enter block name: ", 1)));
      if (name.isEmpty())
        return RTNONE;
      // The match ignores case, and the lookup below then uses the spelling from the list.
      // Layouts, anonymous blocks and the others left out by insertableBlocks() are therefore
      // refused here too.
      int at = -1;
      for (int i = 0; i < blocks.size() && at < 0; ++i)
        if (blocks[i].compare(name, Qt::CaseInsensitive) == 0)
          at = i;
      if (at >= 0) {
        OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
        const OdDbObjectId block = table->getAt(odText(blocks[at]));
        // The block table is let go before the prompts, so it is not held open while the user
        // answers and the reference is inserted.
        table.release();
        return PlaceByPrompts(context, block);
      }
      refuse(context, io, QStringLiteral("The drawing has no block named \"%1\".").arg(name));
    }
  }
  if (blocks.isEmpty()) {
    say(io, QStringLiteral("The drawing has no block to insert; Insert > Block... inserts a drawing file."));
    return RTNONE;
  }
  InsertBlockDialog dialog(blocks);
  if (dialog.exec() != QDialog::Accepted)
    return RTCAN;
  OdDbObjectId block;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    block = table->getAt(odText(dialog.block()));
  }
  if (block.isNull())
    return RTERROR;
  // With on-screen picking the scale and rotation still come from the dialog, and just the point
  // is replaced by the answer to the prompt.
  Placement p = dialog.placement();
  if (dialog.onScreen()) {
    CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
    if (!pointOrEmpty(io, requests, L"Specify insertion point: ", nullptr, OdString::kEmpty, p.point))
      return RTNONE;
  }
  return place(context, block, p);
}
} // namespace vycommands
