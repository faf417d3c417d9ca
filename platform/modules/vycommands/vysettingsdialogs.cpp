/*
 * Runs two modal dialogs over a drawing database, one for four lineweight variables and one for
 * the list of annotation scales. Both edit their own state first, widgets in one and a vector of
 * Scale records in the other, and write to the database in their apply methods. The scale dialog
 * hands a copy of one record to ScaleDialog and takes it back when that is accepted; the object id
 * in a record ties it to its drawing entry. The variable helpers read and write by name, and the
 * command functions turn the dialog's outcome into a result code.
 */
#include "vysettingsdialogs.h"
#include "vydialogsupport.h"

#include <cmath>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DbAnnotationScale.h"
#include "DbDictionary.h"
#include "OdError.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.c_str()); }
OdString odText(const QString& value) { return OdString(value.toStdWString().c_str()); }

// The standard lineweights in hundredths of a millimetre.
const int kWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                        53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// Negative weights are named before any unit matters. Others are hundredths of a millimetre, so 25
// reads "0.25 mm" or, divided by the 2540 such units in an inch, "0.010"".
QString weightName(int weight, bool millimetres)
{
  switch (weight) {
  case -1:
    return QStringLiteral("ByLayer");
  case -2:
    return QStringLiteral("ByBlock");
  case -3:
    return QStringLiteral("Default");
  default:
    return millimetres ? QStringLiteral("%1 mm").arg(weight / 100.0, 0, 'f', 2)
                       : QStringLiteral("%1\"").arg(weight / 2540.0, 0, 'f', 3);
  }
}

// The combo boxes carry the raw weight as item data and the label is only its formatting, so what
// gets stored does not depend on the units chosen for listing.
class LineweightDialog : public QDialog
{
public:
  explicit LineweightDialog(OdDbDatabase* db) : m_db(db)
  {
    setObjectName(QStringLiteral("LineweightSettings"));
    setWindowTitle(QStringLiteral("Lineweight Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_current = new QComboBox(this);
    m_current->setObjectName(QStringLiteral("CELWEIGHT"));
    auto* currentLabel = new QLabel(QStringLiteral("&Lineweight:"), this);
    currentLabel->setBuddy(m_current);
    form->addRow(currentLabel, m_current);
    m_default = new QComboBox(this);
    m_default->setObjectName(QStringLiteral("LWDEFAULT"));
    auto* defaultLabel = new QLabel(QStringLiteral("D&efault:"), this);
    defaultLabel->setBuddy(m_default);
    form->addRow(defaultLabel, m_default);
    layout->addLayout(form);

    auto* units = new QGroupBox(QStringLiteral("Units for Listing"), this);
    auto* unitsLayout = new QHBoxLayout(units);
    m_mm = new QRadioButton(QStringLiteral("&Millimeters (mm)"), units);
    m_inches = new QRadioButton(QStringLiteral("&Inches (in)"), units);
    unitsLayout->addWidget(m_mm);
    unitsLayout->addWidget(m_inches);
    layout->addWidget(units);
    (integerVariable(db, L"LWUNITS") != 0 ? m_mm : m_inches)->setChecked(true);

    m_display = new QCheckBox(QStringLiteral("&Display Lineweight"), this);
    m_display->setObjectName(QStringLiteral("LWDISPLAY"));
    m_display->setChecked(integerVariable(db, L"LWDISPLAY") != 0);
    layout->addWidget(m_display);

    m_error = errorLine(this);
    layout->addWidget(m_error);
    layout->addWidget(checkedButtons(this, [this] { return apply(); }));
    // The two radio buttons exclude each other, so watching this one catches a change either way.
    // It is connected after the initial setChecked, which therefore triggers no early fill.
    connect(m_mm, &QRadioButton::toggled, this, [this] { fill(); });
    fill();
    select(m_current, integerVariable(db, L"CELWEIGHT"));
    select(m_default, integerVariable(db, L"LWDEFAULT"));
  }

private:
  // Rebuilds both lists in the chosen units. It serves the first fill and each later unit switch,
  // so it has to carry the user's unsaved choice over.
  void fill()
  {
    // Read before the clear below, which drops the item data. An empty box means the first fill,
    // when the variable supplies the value; later the box wins, so a weight picked but not yet
    // applied survives a unit switch.
    const int current =
      m_current->count() ? m_current->currentData().toInt() : integerVariable(m_db, L"CELWEIGHT");
    const int fallback =
      m_default->count() ? m_default->currentData().toInt() : integerVariable(m_db, L"LWDEFAULT");
    m_current->clear();
    m_default->clear();
    // The special weights go into the current-weight box alone; the default box offers real widths
    // only.
    for (int special : {-1, -2, -3})
      m_current->addItem(weightName(special, true), special);
    for (int weight : kWeights) {
      m_current->addItem(weightName(weight, m_mm->isChecked()), weight);
      m_default->addItem(weightName(weight, m_mm->isChecked()), weight);
    }
    select(m_current, current);
    select(m_default, fallback);
  }
  // Finds the item by its weight, not its label. A weight that is not in the list leaves the box's
  // selection as it is.
  static void select(QComboBox* box, int weight)
  {
    const int at = box->findData(weight);
    if (at >= 0)
      box->setCurrentIndex(at);
  }
  // The chain stops at the first variable that refuses its value, so the text shown is the reason
  // for that one and the variables after it are not tried.
  bool apply()
  {
    QString why;
    const bool done = setIntegerVariable(m_db, L"CELWEIGHT", m_current->currentData().toInt(), why) &&
                      setIntegerVariable(m_db, L"LWDEFAULT", m_default->currentData().toInt(), why) &&
                      setIntegerVariable(m_db, L"LWUNITS", m_mm->isChecked() ? 1 : 0, why) &&
                      setIntegerVariable(m_db, L"LWDISPLAY", m_display->isChecked() ? 1 : 0, why);
    if (!done) {
      m_error->setText(why);
      m_error->show();
    }
    return done;
  }

  // Borrowed, not owned: the database must outlive the dialog. The widgets below belong to their
  // Qt parents and need no delete.
  OdDbDatabase* m_db;
  QComboBox *m_current = nullptr, *m_default = nullptr;
  QRadioButton *m_mm = nullptr, *m_inches = nullptr;
  QCheckBox* m_display = nullptr;
  QLabel* m_error = nullptr;
};

// ---- The annotation scale list ----

// A unit count past this says nothing a drawing can show.
constexpr double kLargestUnits = 1e8;
constexpr int kLongestName = 255;

// One row of the list as the dialog holds it. The pair of id and original stays with the row while
// name and units are edited, which lets a rename be told from a deletion plus an addition.
struct Scale
{
  QString name;
  double paper = 1.0;
  double drawing = 1.0;
  OdDbObjectId id;  // null for a scale added in the dialog
  QString original; // the name the drawing knows it by
};

// The metric list a drawing starts with.
std::vector<Scale> defaultScales()
{
  // Names come from the ratio, so {1, 20} becomes "1:20". The null ids and empty originals mark
  // the rows as not yet in the drawing.
  std::vector<Scale> list;
  const std::pair<double, double> ratios[] = {{1, 1},  {1, 2},  {1, 4},  {1, 5},  {1, 8},  {1, 10},
                                              {1, 16}, {1, 20}, {1, 30}, {1, 40}, {1, 50}, {1, 100},
                                              {2, 1},  {4, 1},  {8, 1},  {10, 1}, {100, 1}};
  for (const auto& [paper, drawing] : ratios)
    list.push_back(
      {QStringLiteral("%1:%2").arg(paper).arg(drawing), paper, drawing, OdDbObjectId(), QString()});
  return list;
}

// Gives an empty list when the drawing has no scale dictionary. Temporary scales are left out, and
// since apply compares against this same list, it does not remove them either.
std::vector<Scale> drawingScales(OdDbDatabase* db)
{
  std::vector<Scale> list;
  OdDbDictionaryPtr dict = OdDbDictionary::cast(db->getScaleListDictionaryId(false).openObject());
  if (dict.isNull())
    return list;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    if (OdDbScalePtr s = OdDbScale::cast(it->objectId().openObject()))
      if (!s->isTemporaryScale())
        list.push_back(
          {text(s->scaleName()), s->paperUnits(), s->drawingUnits(), it->objectId(), text(s->scaleName())});
  return list;
}

bool units(const QLineEdit* field, double& value)
{
  bool ok = false;
  value = field->text().trimmed().toDouble(&ok);
  return ok && std::isfinite(value) && value > 0.0 && value <= kLargestUnits;
}

// One scale's name and units; a name "p:d" with units left as they were gives them.
class ScaleDialog : public QDialog
{
public:
  // The clash callback gets a trimmed name and answers with the reason it is taken, or an empty
  // string when it is free.
  ScaleDialog(const Scale& scale, const QString& title, std::function<QString(const QString&)> clash)
    : m_clash(std::move(clash)), m_scale(scale)
  {
    setObjectName(QStringLiteral("ScaleDialog"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = field(form, "&Name:", scale.name);
    m_paper = field(form, "&Paper units:", QString::number(scale.paper, 'g', 12));
    m_drawing = field(form, "&Drawing units:", QString::number(scale.drawing, 'g', 12));
    layout->addLayout(form);
    m_error = errorLine(this);
    layout->addWidget(m_error);
    layout->addWidget(checkedButtons(this, [this] { return check(); }));
    // The units as first shown, joined into one text, so that check can tell whether the user
    // touched either field.
    m_unitsText = m_paper->text() + QLatin1Char('|') + m_drawing->text();
  }
  Scale scale() const { return m_scale; }

private:
  QLineEdit* field(QFormLayout* form, const char* label, const QString& value)
  {
    auto* edit = new QLineEdit(value, this);
    auto* caption = new QLabel(QString::fromLatin1(label), this);
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
  }
  bool refuse(QLineEdit* field, const QString& why) { return refuseField(m_error, field, why); }
  // Tests the name first, then lets it fill in the units, then tests the units. The record is
  // changed only after all of them pass, so a refusal leaves it as it was.
  bool check()
  {
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || name.size() > kLongestName)
      return refuse(m_name, QStringLiteral("A scale needs a name of 1 to %1 characters.").arg(kLongestName));
    const QString clash = m_clash(name);
    if (!clash.isEmpty())
      return refuse(m_name, clash);
    // Units left as they stood follow a name written as a ratio.
    if (m_paper->text() + QLatin1Char('|') + m_drawing->text() == m_unitsText) {
      // With the units still at 1 and 1, the name "1:25" sets paper to 1 and drawing to 25. A name
      // that is no valid ratio, such as "Detail" or "1:0", is still accepted and leaves the units
      // alone.
      const QStringList parts = name.split(QLatin1Char(':'));
      bool a = false, b = false;
      if (parts.size() == 2) {
        const double p = parts[0].trimmed().toDouble(&a), d = parts[1].trimmed().toDouble(&b);
        if (a && b && std::isfinite(p) && std::isfinite(d) && p > 0 && d > 0 && p <= kLargestUnits &&
            d <= kLargestUnits) {
          m_paper->setText(QString::number(p, 'g', 12));
          m_drawing->setText(QString::number(d, 'g', 12));
        }
      }
    }
    double paper = 0, drawing = 0;
    if (!units(m_paper, paper))
      return refuse(
        m_paper, QStringLiteral("Paper units must be a number above 0 and at most %1.").arg(kLargestUnits));
    if (!units(m_drawing, drawing))
      return refuse(
        m_drawing,
        QStringLiteral("Drawing units must be a number above 0 and at most %1.").arg(kLargestUnits));
    // Only name and units are replaced; id and original keep what the dialog was opened with, and
    // the caller needs them to find the drawing's entry again.
    m_scale.name = name;
    m_scale.paper = paper;
    m_scale.drawing = drawing;
    return true;
  }

  std::function<QString(const QString&)> m_clash;
  Scale m_scale;
  QLineEdit *m_name = nullptr, *m_paper = nullptr, *m_drawing = nullptr;
  QLabel* m_error = nullptr;
  QString m_unitsText;
};

// Edits a private copy of the drawing's scales. Rows can be added, renamed, moved and dropped
// freely, and cancelling simply discards the copy.
class ScaleListDialog : public QDialog
{
public:
  explicit ScaleListDialog(OdDbDatabase* db) : m_db(db), m_scales(drawingScales(db))
  {
    // A drawing without a list (one written by another program) starts from the standard one.
    if (m_scales.empty())
      m_scales = defaultScales();
    setObjectName(QStringLiteral("EditScaleList"));
    setWindowTitle(QStringLiteral("Edit Drawing Scales"));
    // The current scale's name as the drawing has it at opening. It is compared with the original
    // names of the rows, so it must not follow edits made in the dialog.
    m_currentName = text(db->getCANNOSCALE());
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("&Scale List:"), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("scales"));
    caption->setBuddy(m_list);
    left->addWidget(caption);
    left->addWidget(m_list);
    m_error = errorLine(this);
    left->addWidget(m_error);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    const auto button = [&](const char* label, auto slot) {
      auto* b = new QPushButton(QString::fromLatin1(label), this);
      // Push buttons in a QDialog are auto-default, so Enter could open Add or press Delete; with
      // that off, Enter is left to OK.
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, slot);
      right->addWidget(b);
      return b;
    };
    button("&Add...", [this] { add(); });
    button("&Edit...", [this] { edit(); });
    button("Move &Up", [this] { move(-1); });
    button("Move Do&wn", [this] { move(1); });
    button("&Delete", [this] { remove(); });
    button("&Reset", [this] { reset(); });
    right->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    right->addWidget(buttons);
    layout->addLayout(right);
    // Accepts only after a successful apply; on failure the dialog stays open with the reason
    // showing and the edits intact.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      if (apply())
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show(0);
  }

private:
  // Refills the list widget from the records and selects the row nearest to the one asked for.
  // After the last of five rows is deleted, row 4 is clamped to 3. The name hides QWidget::show
  // inside this class.
  void show(int row)
  {
    m_list->clear();
    for (const Scale& s : m_scales)
      m_list->addItem(s.name);
    if (!m_scales.empty())
      m_list->setCurrentRow(std::max(0, std::min(row, int(m_scales.size()) - 1)));
  }
  // An empty text hides the error line, which is how the editing methods clear an earlier message.
  void say(const QString& why)
  {
    m_error->setText(why);
    m_error->setVisible(!why.isEmpty());
  }
  // Compares without regard to case and skips the row being edited, so a scale may keep its own
  // name; -1 skips none. The function reads the live list by index, so it holds only while the
  // list stays unchanged, as it does during the modal ScaleDialog.
  std::function<QString(const QString&)> clashWith(int except)
  {
    return [this, except](const QString& name) {
      for (int i = 0; i < int(m_scales.size()); ++i)
        if (i != except && m_scales[i].name.compare(name, Qt::CaseInsensitive) == 0)
          return QStringLiteral("The list has a scale named %1 already.").arg(m_scales[i].name);
      return QString();
    };
  }
  void add()
  {
    const int row = m_list->currentRow();
    ScaleDialog dialog(Scale{QString(), 1.0, 1.0, OdDbObjectId(), QString()}, QStringLiteral("Add Scale"),
                       clashWith(-1));
    if (dialog.exec() != QDialog::Accepted)
      return;
    // The new scale goes right below the selected row, or to the end when none is selected.
    const int at = row < 0 ? int(m_scales.size()) : row + 1;
    m_scales.insert(m_scales.begin() + at, dialog.scale());
    say(QString());
    show(at);
  }
  void edit()
  {
    const int row = m_list->currentRow();
    if (row < 0)
      return;
    ScaleDialog dialog(m_scales[row], QStringLiteral("Edit Scale"), clashWith(row));
    if (dialog.exec() != QDialog::Accepted)
      return;
    m_scales[row] = dialog.scale();
    say(QString());
    show(row);
  }
  void move(int by)
  {
    const int row = m_list->currentRow();
    if (row < 0 || row + by < 0 || row + by >= int(m_scales.size()))
      return;
    std::swap(m_scales[row], m_scales[row + by]);
    show(row + by);
  }
  // Goes by the original name, so a current scale "1:10" renamed to "Ten" in the dialog is still
  // recognised. A row without an id is not in the drawing yet and cannot be current.
  bool isCurrent(const Scale& s) const
  {
    return !s.id.isNull() && s.original.compare(m_currentName, Qt::CaseInsensitive) == 0;
  }
  void remove()
  {
    const int row = m_list->currentRow();
    if (row < 0)
      return;
    if (isCurrent(m_scales[row])) {
      say(
        QStringLiteral("%1 is the current annotation scale and stays in the list.").arg(m_scales[row].name));
      return;
    }
    if (m_scales.size() == 1) {
      say(QStringLiteral("The list keeps one scale at least."));
      return;
    }
    m_scales.erase(m_scales.begin() + row);
    say(QString());
    show(row);
  }
  // The standard list; the current scale stays, as the drawing is annotated at it.
  void reset()
  {
    std::vector<Scale> next = defaultScales();
    // A standard row takes over the id and original of the drawing's scale with the same name, so
    // apply rewrites that entry to the standard units instead of deleting and adding it. The null
    // id test keeps a row from being claimed twice. Scales without a match are dropped, except the
    // current one, which goes to the front.
    for (const Scale& s : m_scales) {
      bool kept = false;
      for (Scale& d : next)
        if (d.name.compare(s.name, Qt::CaseInsensitive) == 0 && d.id.isNull() && !s.id.isNull()) {
          d.id = s.id;
          d.original = s.original;
          kept = true;
        }
      if (!kept && isCurrent(s))
        next.insert(next.begin(), s);
    }
    m_scales = next;
    say(QString());
    show(0);
  }

  // The drawing's list becomes the dialog's: scales gone are removed, changed ones rewritten,
  // new ones added, and the entries keyed in the order shown.
  bool apply()
  {
    try {
      openUndoStep(m_db);
      OdDbObjectContextCollection scales(m_db);
      // Removal comes before adding, so a name freed by a deleted scale can be used again by a new
      // one. Rows are matched by id, which keeps a renamed scale from being taken for a deleted
      // one.
      for (const Scale& was : drawingScales(m_db)) {
        bool kept = false;
        for (const Scale& s : m_scales)
          kept = kept || s.id == was.id;
        if (!kept && scales.removeContext(odText(was.name)) != eOk) {
          say(QStringLiteral("The scale %1 cannot be removed.").arg(was.name));
          return false;
        }
      }
      for (Scale& s : m_scales) {
        if (s.id.isNull()) {
          // The new id is stored in the row because reorder finds the dictionary entries by id.
          s.id = scales.addContext(odText(s.name), s.paper, s.drawing);
          continue;
        }
        OdDbScalePtr object = OdDbScale::cast(s.id.openObject(OdDb::kForWrite));
        if (object.isNull())
          continue;
        if (text(object->scaleName()) != s.name)
          object->setScaleName(odText(s.name));
        if (object->paperUnits() != s.paper)
          object->setPaperUnits(s.paper);
        if (object->drawingUnits() != s.drawing)
          object->setDrawingUnits(s.drawing);
        // The flag follows the ratio, not the name: 1:1 and 5:5 both count as unit scales.
        object->setIsUnitScale(s.paper == s.drawing);
      }
      // Has to follow the additions, since each row needs its id by now.
      reorder();
      // A renamed current scale stays the current one.
      for (const Scale& s : m_scales)
        if (isCurrent(s) && s.name != s.original) {
          // The variable holds the scale's name, so a rename has to be carried over to it. This
          // runs after the loop above, when the new name is already in the list.
          OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
          value->setString(odText(s.name));
          m_db->setSysVar(L"CANNOSCALE", value);
        }
      return true;
    } catch (const OdError& error) {
      say(QStringLiteral("The scale list was not changed: %1").arg(text(error.description())));
      return false;
    }
  }
  // Renames the dictionary's keys to match the rows and leaves the dictionary alone when its order
  // is already right.
  void reorder()
  {
    OdDbDictionaryPtr dict =
      OdDbDictionary::cast(m_db->getScaleListDictionaryId(true).openObject(OdDb::kForWrite));
    if (dict.isNull())
      return;
    std::vector<OdDbObjectId> now;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
      now.push_back(it->objectId());
    std::vector<OdDbObjectId> wanted;
    for (const Scale& s : m_scales)
      wanted.push_back(s.id);
    if (now == wanted)
      return;
    // Keys of one width sort as the list is shown.
    const int width = QString::number(std::max<int>(1, int(m_scales.size()) - 1)).size();
    // Two passes, because a final key may still belong to another entry. To swap A0 and A1, both
    // first move to ~0 and ~1, which frees the A names for the second pass.
    for (size_t i = 0; i < wanted.size(); ++i)
      dict->setName(dict->nameAt(wanted[i]), odText(QStringLiteral("~%1").arg(i)));
    // Twelve scales have 11 as highest index, so the width is 2 and the keys run from A00 to A11;
    // unpadded, A10 would sort before A2.
    for (size_t i = 0; i < wanted.size(); ++i)
      dict->setName(odText(QStringLiteral("~%1").arg(i)),
                    odText(QStringLiteral("A%1").arg(int(i), width, 10, QLatin1Char('0'))));
  }

  OdDbDatabase* m_db;
  std::vector<Scale> m_scales;
  QString m_currentName;
  QListWidget* m_list = nullptr;
  QLabel* m_error = nullptr;
};
} // namespace

// A missing variable reads as 0, the same as one set to 0. Types other than the two integer ones
// are read as a flag, 1 or 0.
int integerVariable(OdDbDatabase* db, const wchar_t* name)
{
  OdResBufPtr rb = sysVar(db, name);
  if (rb.isNull())
    return 0;
  switch (rb->restype()) {
  case OdResBuf::kRtInt16:
    return rb->getInt16();
  case OdResBuf::kRtInt32:
    return rb->getInt32();
  default:
    return rb->getBool() ? 1 : 0;
  }
}

// Reads the variable first to learn its type and builds the new value in that type. A name without
// a variable counts as done, so a chain of calls goes on past it; the reason is filled in only
// when the result is false.
bool setIntegerVariable(OdDbDatabase* db, const wchar_t* name, int value, QString& why)
{
  OdResBufPtr rb = sysVar(db, name);
  if (rb.isNull())
    return true;
  OdResBufPtr next = OdResBuf::newRb(rb->restype());
  switch (rb->restype()) {
  case OdResBuf::kRtInt32:
    next->setInt32(value);
    break;
  default:
    next->setInt16(static_cast<OdInt16>(value));
    break;
  }
  try {
    db->setSysVar(OdString(name), next.get());
    return true;
  } catch (const OdError& error) {
    why = QStringLiteral("%1: %2").arg(QString::fromWCharArray(name), text(error.description()));
    return false;
  }
}

// Where dialogs are not allowed, it names the variables to set instead and returns RTNONE, so a
// script does not hang on a modal window.
int LineweightSettings(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  if (noDialogs()) {
    say(io, QStringLiteral("The lineweight settings open in the program's window; set CELWEIGHT, LWDISPLAY, "
                           "LWUNITS or LWDEFAULT by name here."));
    return RTNONE;
  }
  LineweightDialog dialog(db);
  return dialog.exec() == QDialog::Accepted ? RTNORM : RTCAN;
}

// The changes are made in the dialog's own apply before it accepts, so only the result code is
// left to choose here: RTNORM for OK, RTCAN for a cancel.
int EditScaleList(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  if (noDialogs()) {
    say(io, QStringLiteral("The scale list opens in the program's window."));
    return RTNONE;
  }
  ScaleListDialog dialog(db);
  return dialog.exec() == QDialog::Accepted ? RTNORM : RTCAN;
}
} // namespace vycommands
