/*
 * Builds a field code from a category, a name and an optional custom text, and places it in the
 * drawing inside a new paragraph text. The dialog and the command line both get their code from
 * codeOf and hand it to placeAsked, which asks for the corner, opens the undo step and calls
 * place. The same tables feed the choices on offer and the checks in codeOf. Regen stands apart:
 * it evaluates the fields the drawing already has and then refreshes the display.
 */
#include "vyfieldcommand.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbField.h"
#include "DbMText.h"
#include "DbObjectFields.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvypointrequests.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace field
{
namespace
{
// Shown to the user and compared as keys alike, so a changed wording changes both. The dialog and
// the command line also test for Date with literals of their own, which have to follow kDate.
const QString kSheetSet = QStringLiteral("Sheet Set");
const QString kDate = QStringLiteral("Date");
const QString kDocument = QStringLiteral("Document");
const QString kSheetCustom = QStringLiteral("CurrentSheetCustom");
const QString kSheetSetCustom = QStringLiteral("CurrentSheetSetCustom");

struct Name
{
  const char* name;
  const char* code; // the \AcSm object type and property
};
// The sheet's, its subset's and the sheet set's properties of the sheet the layout is.
const Name kSheetSetNames[] = {
  {"CurrentSheetNumber", "Sheet.Number"},
  {"CurrentSheetTitle", "Sheet.Title"},
  {"CurrentSheetNumberAndTitle", "Sheet.NumberAndTitle"},
  {"CurrentSheetDescription", "Sheet.Description"},
  {"CurrentSheetRevisionNumber", "Sheet.RevisionNumber"},
  {"CurrentSheetRevisionDate", "Sheet.RevisionDate"},
  {"CurrentSheetIssuePurpose", "Sheet.IssuePurpose"},
  {"CurrentSheetCategory", "Sheet.Category"},
  {"CurrentSheetSubset", "Subset.Name"},
  {"CurrentSheetSet", "SheetSet.Name"},
  {"CurrentSheetSetDescription", "SheetSet.Description"},
  {"CurrentSheetSetProjectName", "SheetSet.ProjectName"},
  {"CurrentSheetSetProjectNumber", "SheetSet.ProjectNumber"},
  {"CurrentSheetSetProjectPhase", "SheetSet.ProjectPhase"},
  {"CurrentSheetSetProjectMilestone", "SheetSet.ProjectMilestone"},
};
const char* const kDocumentNames[] = {"Author", "Comments", "Filename", "HyperlinkBase",
                                      "Keywords", "LastSavedBy", "Subject", "Title"};
const char* const kDateFormats[] = {"M/d/yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "MMMM d, yyyy", "dddd, MMMM d, yyyy",
                                    "h:mm tt", "HH:mm"};
// Limit for a custom property name and for a date format alike: 255 characters still pass, 256 are
// refused.
constexpr int kMaxCustomName = 255;

OdString odText(const QString& value) { return OdString(value.toStdWString()); }
} // namespace

// The order matters: FieldCommandLine takes the keyword's index, 0 for Sheetset, 1 for Date and 2
// for Document, as the index into this list.
QStringList categories() { return {kSheetSet, kDate, kDocument}; }

// An unknown category gives an empty list. The first name is the one the dialog preselects and the
// command line takes on an empty answer: CurrentSheetNumber, Date or Author.
QStringList namesOf(const QString& category)
{
  QStringList names;
  if (category == kSheetSet) {
    for (const Name& n : kSheetSetNames)
      names << QString::fromLatin1(n.name);
    // These two stay out of kSheetSetNames because their code depends on the property chosen,
    // which codeOf fills in on a branch of its own.
    names << kSheetCustom << kSheetSetCustom;
  } else if (category == kDate) {
    names << QStringLiteral("Date");
  } else if (category == kDocument) {
    for (const char* n : kDocumentNames)
      names << QString::fromLatin1(n);
  }
  return names;
}

QStringList dateFormats()
{
  QStringList formats;
  for (const char* f : kDateFormats)
    formats << QString::fromLatin1(f);
  return formats;
}

// Checks the category, then the name within it, then the custom text; the first that fails sets
// why and ends with an empty string. On success why is left untouched, so callers test the
// returned code. Names are matched with their case. CurrentSheetSetCustom with the property Client
// gives \AcSm SheetSet.Client between the field marks.
QString codeOf(const QString& category, const QString& name, const QString& custom, QString* why)
{
  const auto refuse = [why](const QString& reason) {
    if (why)
      *why = reason;
    return QString();
  };
  if (!categories().contains(category))
    return refuse(QStringLiteral("There is no field category \"%1\".").arg(category));
  if (!namesOf(category).contains(name))
    return refuse(QStringLiteral("There is no field \"%1\" in the category %2.").arg(name, category));
  if (category == kDate) {
    // The format ends at its closing quote; a field code ends at ">%".
    if (custom.contains(QLatin1Char('"')) || custom.contains(QLatin1String(">%")) || custom.size() > kMaxCustomName)
      return refuse(QStringLiteral("A date format cannot hold quotes or \">%\"."));
    const QString format = custom.isEmpty() ? QString::fromLatin1(kDateFormats[0]) : custom;
    return QStringLiteral("%<\\AcVar Date \\f \"%1\">%").arg(format);
  }
  if (category == kDocument)
    return QStringLiteral("%<\\AcVar %1>%").arg(name);
  if (name == kSheetCustom || name == kSheetSetCustom) {
    // Trimmed first, so blanks around the name do no harm, while one inside it, as in Client Name,
    // is refused below.
    const QString property = custom.trimmed();
    if (property.isEmpty())
      return refuse(QStringLiteral("Choose the custom property the field shows."));
    // The code names the property up to its first blank.
    const bool unfit = std::any_of(property.begin(), property.end(), [](QChar c) {
      return c.isSpace() || QStringLiteral(".\"%<>\\").contains(c);
    });
    if (unfit || property.size() > kMaxCustomName)
      return refuse(QStringLiteral("The custom property \"%1\" cannot be placed as a field: its name holds a "
                                   "blank or one of . \" % < > \\.")
                      .arg(property));
    return QStringLiteral("%<\\AcSm %1.%2>%").arg(name == kSheetCustom ? "Sheet" : "SheetSet", property);
  }
  for (const Name& n : kSheetSetNames)
    if (name == QLatin1String(n.name))
      return QStringLiteral("%<\\AcSm %1>%").arg(QLatin1String(n.code));
  return refuse(QStringLiteral("There is no field \"%1\".").arg(name));
}

// The result tells whether the text was placed, why whether there is something to report: a field
// that did not evaluate returns true and still sets why. A missing database, an empty code or a
// space that does not open returns false without a reason, and placeAsked then gives a general
// one.
bool place(OdDbDatabase* db, const QString& code, const OdGePoint3d& corner, QString* why)
{
  if (!db || code.isEmpty())
    return false;
  // Checked before anything is opened or created, so a corner holding NaN or infinity leaves the
  // drawing as it was.
  if (!std::isfinite(corner.x) || !std::isfinite(corner.y) || !std::isfinite(corner.z)) {
    if (why)
      *why = QStringLiteral("The start corner is not a point.");
    return false;
  }
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(currentSpace(db).openObject(OdDb::kForWrite));
  if (space.isNull())
    return false;
  // Stands when TEXTSIZE is missing or not above zero, so the text never gets a height of zero.
  double height = 2.5;
  if (OdResBufPtr size = sysVar(db, L"TEXTSIZE"); !size.isNull() && size->getDouble() > 0.0)
    height = size->getDouble();
  OdDbMTextPtr mtext = OdDbMText::createObject();
  mtext->setDatabaseDefaults(db);
  mtext->setLocation(corner);
  mtext->setTextHeight(height);
  mtext->setAttachment(1);
  mtext->setContents(L"####");
  space->appendOdDbEntity(mtext.get());
  // As files hold them: the text's field shows its child, which holds the code.
  OdDbFieldPtr text = OdDbField::createObject();
  text->setEvaluationOption(OdDbField::kAutomatic);
  // Has to come before the child is added: the child gets text->objectId() as its owner, so the
  // outer field must be attached by then.
  odDbSetField(mtext.get(), OdString(L"TEXT"), text.get());
  OdDbFieldPtr child = OdDbField::createObject();
  child->setFieldCode(odText(code));
  child->setEvaluationOption(OdDbField::kAutomatic);
  OdDbObjectIdArray children;
  children.append(db->addOdDbObject(child.get(), text->objectId()));
  text->setChildren(children);
  text->setFieldCode(L"%<\\_FldIdx 0>%");
  odDbEvaluateFieldsOf(mtext.get(), db, OdDbField::kOnDemand);
  // A failed evaluation undoes nothing; it only picks a message, by whether the code reads from a
  // sheet set.
  if (text->evaluationStatus() != OdDbField::kSuccess && why) {
    *why = code.startsWith(QLatin1String("%<\\AcSm"))
             ? QStringLiteral("The field shows #### until this layout is a sheet of an open sheet set.")
             : QStringLiteral("The field could not be evaluated here; it shows ####.");
  }
  return true;
}
} // namespace field

namespace
{
using namespace field;

// sheetSet picks the sheet set's properties instead of the current sheet's. Without the service
// the list is empty; the dialog then has no property to pass on and codeOf refuses the field.
QStringList customNames(OdDbDatabase* db, bool sheetSet)
{
  QStringList names;
  if (CVySheetGroupInterface* service = GetVySheetSetInterface())
    for (const auto& entry : service->GetCustomPropertyList(db, sheetSet))
      names << entry.first.toQString();
  return names;
}

// Three lists drive each other: a category fills the names, a name fills the formats or
// properties, and each change ends in update, which rebuilds the code. The dialog itself leaves
// the drawing alone; the caller reads code() once it is accepted.
class FieldDialog : public QDialog
{
public:
  explicit FieldDialog(OdDbDatabase* db) : m_db(db)
  {
    setObjectName(QStringLiteral("fieldDialog"));
    setWindowTitle(QStringLiteral("Field"));
    auto* grid = new QGridLayout(this);
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("fieldCategory"));
    m_category->addItems(categories());
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("fieldNames"));
    m_more = new QListWidget(this);
    m_more->setObjectName(QStringLiteral("fieldCustom"));
    m_moreLabel = new QLabel(this);
    m_expression = new QLineEdit(this);
    m_expression->setObjectName(QStringLiteral("fieldExpression"));
    m_expression->setReadOnly(true);
    m_error = new QLabel(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(new QLabel(QStringLiteral("Field category:"), this), 0, 0);
    grid->addWidget(m_category, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Field names:"), this), 2, 0);
    grid->addWidget(m_names, 3, 0);
    grid->addWidget(m_moreLabel, 0, 1, 1, 1);
    grid->addWidget(m_more, 1, 1, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Field expression:"), this), 4, 0, 1, 2);
    grid->addWidget(m_expression, 5, 0, 1, 2);
    grid->addWidget(m_error, 6, 0, 1, 2);
    grid->addWidget(m_buttons, 7, 0, 1, 2);
    // Connected only after all widgets exist, because the slots reach through to m_error and the
    // OK button. Filling the category box above therefore triggered nothing, and fillNames is
    // called by hand below to start the chain.
    connect(m_category, &QComboBox::currentTextChanged, this, [this] { fillNames(); });
    connect(m_names, &QListWidget::currentTextChanged, this, [this] { fillMore(); });
    connect(m_more, &QListWidget::currentTextChanged, this, [this] { update(); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
      if (!m_code.isEmpty())
        accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fillNames();
    resize(560, 420);
  }
  QString code() const { return m_code; }

private:
  void fillNames()
  {
    m_names->clear();
    m_names->addItems(namesOf(m_category->currentText()));
    m_names->setCurrentRow(0);
  }
  void fillMore()
  {
    m_more->clear();
    const QString name = m_names->currentItem() ? m_names->currentItem()->text() : QString();
    if (m_category->currentText() == QLatin1String("Date")) {
      m_moreLabel->setText(QStringLiteral("Date format:"));
      m_more->addItems(dateFormats());
    } else if (name == kSheetCustom || name == kSheetSetCustom) {
      m_moreLabel->setText(QStringLiteral("Custom property name:"));
      m_more->addItems(customNames(m_db, name == kSheetSetCustom));
    } else {
      m_moreLabel->setText(QString());
    }
    m_more->setEnabled(m_more->count() > 0);
    if (m_more->count())
      m_more->setCurrentRow(0);
    // Called outright because a list left empty selects no row and sends no signal for one, while
    // the code must still follow the new name.
    update();
  }
  // The code, the shown expression, the reason and the button are all set from one codeOf call, so
  // OK is enabled exactly when m_code holds a code.
  void update()
  {
    QString why;
    m_code = codeOf(m_category->currentText(), m_names->currentItem() ? m_names->currentItem()->text() : QString(),
                    m_more->currentItem() ? m_more->currentItem()->text() : QString(), &why);
    m_expression->setText(m_code);
    m_error->setText(why);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!m_code.isEmpty());
  }

  OdDbDatabase* m_db;
  QComboBox* m_category;
  QListWidget* m_names;
  QListWidget* m_more;
  QLabel* m_moreLabel;
  QLineEdit* m_expression;
  QLabel* m_error;
  QDialogButtonBox* m_buttons;
  QString m_code;
};

QString ask(OdEdUserIO* io, const QString& prompt)
{
  return QString::fromStdWString(io->getString(odText(prompt), 1).c_str()).trimmed();
}

// The start corner, then the text; the reason on the command line when it cannot be placed.
int placeAsked(OdEdCommandContext* context, OdEdUserIO* io, OdDbDatabase* db, const QString& code)
{
  OdGePoint3d corner;
  auto* requests = dynamic_cast<CVyPointRequests*>(io);
  if (!pointOrEmpty(io, requests, L"Specify start corner: ", nullptr, OdString::kEmpty, corner))
    return RTCAN;
  // Opened only once the corner is known, so a command ended at that prompt leaves neither a step
  // nor a change.
  openUndoStep(db);
  QString why;
  if (!place(db, code, corner, &why)) {
    refuse(context, io, why.isEmpty() ? QStringLiteral("The field could not be placed.") : why);
    return RTERROR;
  }
  if (!why.isEmpty())
    say(io, why);
  return RTNORM;
}
} // namespace

int FieldCommandLine(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  const int category =
    io->getKeyword(L"Field category [Sheetset/Date/Document] <Sheetset>: ", L"Sheetset Date Document", 0);
  const QString categoryName = categories().value(category);
  const QStringList names = namesOf(categoryName);
  QString code;
  for (;;) {
    const QString name = ask(io, QStringLiteral("Field name <%1>: ").arg(names.front()));
    // Starts as the default and is replaced by the list's own spelling, since codeOf compares with
    // case: title typed under Document becomes Title. An unknown name leaves the default here, and
    // the test below tells that from a real match.
    QString chosen = names.front();
    for (const QString& n : names)
      if (!name.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0)
        chosen = n;
    if (!name.isEmpty() && chosen.compare(name, Qt::CaseInsensitive) != 0) {
      refuse(context, io, QStringLiteral("There is no field \"%1\" in the category %2.").arg(name, categoryName));
      continue;
    }
    QString more;
    if (categoryName == QLatin1String("Date"))
      more = ask(io, QStringLiteral("Date format <%1>: ").arg(dateFormats().front()));
    else if (chosen == kSheetCustom || chosen == kSheetSetCustom)
      more = ask(io, QStringLiteral("Custom property name: "));
    QString why;
    code = codeOf(categoryName, chosen, more, &why);
    if (!code.isEmpty())
      break;
    // The reason is told and the questions start over at the field name; the category stays.
    refuse(context, io, why);
  }
  return placeAsked(context, io, db, code);
}

int Field(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  // A batch run never waits on a dialog: there the field is asked on the command line.
  if (noDialogs())
    return FieldCommandLine(context);
  FieldDialog dialog(db);
  if (dialog.exec() != QDialog::Accepted)
    return RTCAN;
  return placeAsked(context, io, db, dialog.code());
}

int Regen(OdEdCommandContext* context)
{
  OdDbDatabase* db = databaseOf(context);
  if (!db)
    return RTERROR;
  // Fields come first, so that the display is regenerated from texts that already hold their new
  // values.
  odDbEvaluateFields(db, OdDbField::kOnRegen);
  CVyDocument* document = documentOf(context);
  // Without a document or a device of this kind the evaluated fields stand and the command still
  // ends normally.
  if (auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr)
    device->Regen();
  return RTNORM;
}
} // namespace vycommands
