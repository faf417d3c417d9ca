/*
 * Holds two dialogs that open over the wizard: a large preview of a data table, and an editor for
 * a formula over the extracted columns. Each has a static function that builds the dialog on the
 * stack, places it over the wizard and runs it. In the editor, operator buttons and the column
 * list append to the formula text, and validateFormula checks that text piece by piece against the
 * map of properties the caller handed in.
 */
#include "Dataextract/Wizard/cvydlgformula.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QWidget>

#include "cvymessagebox.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

#include "Dataextract/Wizard/cvydatatableview.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"

using namespace VyUIKit;

namespace
{
// Null for a null object and also when the handle is not a QWidget, so callers need only one test.
QWidget* windowOf(CVyUIObject* object)
{
  return object ? qobject_cast<QWidget*>(object->getHandle()) : nullptr;
}

// Must run before exec, since setParent hides a widget in Qt. The flags have to contain
// Qt::Dialog; without a window flag the dialog would become a child drawn inside the wizard.
// Without a wizard the dialog keeps the parent it had.
void placeOver(CVyUIDialog& dialog, CVyDlgDataExtraction* parent, Qt::WindowFlags flags)
{
  QWidget* window = windowOf(&dialog);
  QWidget* wizard = windowOf(parent);
  if (window && wizard)
    window->setParent(wizard, flags);
}

// Parent for the message boxes; null when there are no system services or no main frame yet.
QWidget* mainWindow()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}
} // namespace

CVyDlgFullPreview::CVyDlgFullPreview(CVyDataTableView* source) : m_pSource(source) {}

CVyDlgFullPreview::~CVyDlgFullPreview() = default;

void CVyDlgFullPreview::setupUi()
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CVyDlgFullPreview"));
  setWindowTitle(QCoreApplication::translate("CVyDlgFullPreview", "Data Extraction - Full Preview"));
  CVyUIVerticalLayout* layout = GetLayout();
  auto* column = new CVyUIVerticalLayout;
  column->setContentsMargins(10, 10, 10, 10);
  // The source table goes in as second argument, so this view is made from it and not from a data
  // set of its own.
  m_pPreview = new CVyDataTableView(nullptr, m_pSource);
  m_pPreview->frontend()->setObjectName(QStringLiteral("previewTable"));
  column->addView(m_pPreview, 1);
  layout->addView(column, 1);
  layout->setMinimumSize(QSize(850, 550));
  if (QWidget* window = windowOf(this))
    window->setMinimumSize(850, 550);
  CVyUITableViewFrontend* view = m_pPreview->frontend();
  QHeaderView* header = view->horizontalHeader();
  header->setMinimumSectionSize(60);
  header->setHighlightSections(false);
  // Columns can be resized by dragging, down to 60 pixels, but neither moved nor sorted, so the
  // preview keeps its arrangement.
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionsMovable(false);
  view->setSortingEnabled(false);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  header->setMinimumHeight(header->height() + 5);
  view->selectRow(0);
  view->verticalHeader()->setVisible(false);
}

// Returns only when the preview is closed, so the table has to exist until then. A null table
// opens nothing.
void CVyDlgFullPreview::showTableData(CVyDlgDataExtraction* parent, CVyDataTableView* table)
{
  if (!table)
    return;
  CVyDlgFullPreview preview(table);
  placeOver(preview, parent,
            Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                            Qt::WindowCloseButtonHint));
  preview.exec();
}

// Keeps the caller's map by pointer. The map must outlive the dialog, because each validation
// looks the names up in it afresh.
VyDlgFormula::VyDlgFormula(std::map<CVyString, CVyStorage>* properties) : m_pProperties(properties) {}

VyDlgFormula::~VyDlgFormula() = default;

namespace
{
QString ftr(const char* text) { return QCoreApplication::translate("VyDlgFormula", text); }
} // namespace

// Lays out the name field on top, the formula with its operators on the left and the column list
// on the right. The formula view and the column list are kept as members, since the handlers need
// them later.
void VyDlgFormula::setupUi()
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("VyDlgFormula"));
  setWindowTitle(ftr("Insert Formula Column"));
  CVyUIVerticalLayout* layout = GetLayout();
  auto* root = new CVyUIVerticalLayout;
  root->setContentsMargins(15, 15, 15, 15);
  layout->addView(root, 1);

  auto* nameBlock = new CVyUIVerticalLayout;
  nameBlock->setMaximumHeight(50);
  auto* nameLabel = new CVyUILabel;
  nameLabel->setText(ftr("Column name:"));
  nameLabel->setMaximumWidth(200);
  auto* name = new CVyUITextEdit(CVyUIBaseView::kWidthMedium);
  // The proposed name takes the current counter: 3 gives "Column3".
  name->setText(ftr("Column%1").arg(m_counter));
  name->setMaximumWidth(200);
  nameBlock->addView(nameLabel);
  nameBlock->addView(name);
  root->addView(nameBlock);

  auto* band = new CVyUIHorizontalLayout;
  auto* left = new CVyUIVerticalLayout;
  auto* formulaLabel = new CVyUILabel;
  formulaLabel->setText(ftr("Formula:"));
  formulaLabel->setMaximumHeight(25);
  left->addView(formulaLabel);
  m_pFormula = new CVyUITextView(CVyUIBaseView::kWidthMedium);
  left->addView(m_pFormula, 1);
  auto* operators = new CVyUIHorizontalLayout;
  operators->setSpacing(15);
  operators->setMinimumWidth(200);
  operators->setMaximumWidth(200);
  for (const char* op : {"+", "-", "*", "/"}) {
    auto* button = new CVyUIPushButton;
    button->setText(QLatin1String(op));
    // Captured by value, so each button keeps its own operator after the loop has moved on.
    const QString text = QLatin1String(op);
    button->clicked().connect([this, text](bool) { onOperatorClicked(text); });
    operators->addView(button);
  }
  left->addView(operators);
  auto* validate = new CVyUIPushButton;
  validate->setText(ftr("Validate"));
  validate->setMinimumWidth(200);
  validate->setMaximumWidth(200);
  validate->clicked().connect([this](bool) { onValidateClicked(); });
  left->addView(validate);
  band->addView(left, 1);

  auto* right = new CVyUIVerticalLayout;
  right->setMinimumWidth(200);
  right->setMaximumWidth(200);
  auto* columnsLabel = new CVyUILabel;
  columnsLabel->setText(ftr("Columns:"));
  columnsLabel->setMaximumHeight(25);
  right->addView(columnsLabel);
  m_pColumns = new CVyDataTableView(nullptr);
  // Stands in when no map was given, so that the table gets a valid, empty one. Being static, it
  // is still there after setupUi returns.
  static const std::map<CVyString, CVyStorage> none;
  m_pColumns->initTableView(QStringList{ftr("Column Name")}, m_pProperties ? *m_pProperties : none,
                            [this](const QModelIndex& index) { onColumnsDoubleClicked(index); });
  CVyUITableViewFrontend* columns = m_pColumns->frontend();
  columns->setSelectionBehavior(QAbstractItemView::SelectRows);
  columns->horizontalHeader()->setEnabled(false);
  // Qt emits customContextMenuRequested only under this policy; with the default one the handler
  // below would not run.
  columns->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(columns, &QWidget::customContextMenuRequested, columns, [this, columns](const QPoint& at) {
    const QPoint cell = columns->viewport()->mapFrom(columns, at);
    // A request beside the rows opens no menu, as there would be no column to insert.
    if (!columns->indexAt(cell).isValid())
      return;
    // Remembered for the menu action, which finds the row from this point when it is triggered and
    // then takes the same path as a double click.
    m_point = std::make_shared<QPoint>(cell);
    CVyUIMenu menu;
    auto* action = new CVyUIAction;
    action->setText(ftr("Insert Into Equation"));
    action->triggered().connect([this, columns](bool) {
      if (m_point)
        onColumnsDoubleClicked(columns->indexAt(*m_point));
    });
    menu.addAction(action);
    if (auto* qmenu = qobject_cast<QMenu*>(menu.getHandle())) {
      qmenu->setStyleSheet(QStringLiteral("QMenu { color: #000; background: #F0F0F0; }QMenu::item:selected { "
                                          "color: #fff; background: #33a0ff; }"));
      // exec blocks until the menu closes, so the menu on the stack outlives the action's handler.
      qmenu->exec(columns->viewport()->mapToGlobal(cell));
    }
  });
  right->addView(m_pColumns, 1);
  band->addView(right);
  root->addView(band, 1);

  auto* buttons = new CVyUIHorizontalLayout;
  buttons->setSpacing(15);
  buttons->setMinimumHeight(25);
  buttons->setMaximumHeight(25);
  buttons->addView(new CVyUILabel, 1);
  auto* ok = new CVyUIPushButton;
  ok->setText(ftr("Ok"));
  ok->clicked().connect([this](bool) { onOkClicked(); });
  auto* cancel = new CVyUIPushButton;
  cancel->setText(ftr("Cancel"));
  cancel->clicked().connect([this](bool) { reject(); });
  auto* help = new CVyUIPushButton;
  help->setText(ftr("Help"));
  buttons->addView(ok);
  buttons->addView(cancel);
  buttons->addView(help);
  root->addView(buttons);
}

// The dialog lives only for this call; the result is whatever exec returns.
int VyDlgFormula::showWindow(CVyDlgDataExtraction* parent, std::map<CVyString, CVyStorage>* properties)
{
  VyDlgFormula dialog(properties);
  placeOver(dialog, parent, Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  return dialog.exec();
}

// Replaces the whole text and does nothing before setupUi. The handlers therefore insert by
// setting the old text plus the new piece.
void VyDlgFormula::setFormula(const QString& text)
{
  if (m_pFormula)
    m_pFormula->setText(text);
}

QString VyDlgFormula::formula() const { return m_pFormula ? m_pFormula->getContent() : QString(); }

// Appends at the end, whatever the cursor position. Choosing Area, then +, then Width builds "
// <Area>  +  <Width> "; the extra blanks do no harm because validateFormula trims each piece.
void VyDlgFormula::onOperatorClicked(const QString& op)
{
  setFormula(formula() + QLatin1Char(' ') + op + QLatin1Char(' '));
}

void VyDlgFormula::onColumnsDoubleClicked(const QModelIndex& index)
{
  if (!index.isValid())
    return;
  // Any cell of the row may have been hit, but the name stands in column 0. The angle brackets
  // mark it as a column for validateFormula.
  const QString text = index.sibling(index.row(), 0).data(Qt::DisplayRole).toString();
  setFormula(formula() + QStringLiteral(" <") + text + QStringLiteral("> "));
}

// Cuts the text at + - * / ( ) and checks each piece between them. "(<Area>+2)*3" gives the pieces
// "", "<Area>", "2", "" and "3", and is valid if Area is a known property.
bool VyDlgFormula::validateFormula(bool report)
{
  const QString text = formula().trimmed();
  const auto accepted = [this](QString token) {
    token = token.trimmed();
    // Empty pieces must pass, because a bracket next to an operator or at the start leaves nothing
    // in between.
    if (token.isEmpty())
      return true;
    bool number = false;
    // Uses the C locale whatever the system setting: "2.5" is a number, "2,5" is not.
    token.toDouble(&number);
    if (number)
      return true;
    if (token.size() < 2 || !token.startsWith(QLatin1Char('<')) || !token.endsWith(QLatin1Char('>')))
      return false;
    // Drops the brackets: "<Area>" has 6 characters, so 4 are taken from position 1. Without a map
    // no name is known and only numbers pass.
    const CVyString name(token.mid(1, token.size() - 2));
    return m_pProperties && m_pProperties->find(name) != m_pProperties->end();
  };
  bool valid = true;
  QString token;
  for (const QChar c : text) {
    if (QStringLiteral("+-*/()").contains(c)) {
      if (!accepted(token)) {
        valid = false;
        break;
      }
      token.clear();
    } else
      token += c;
  }
  // The last piece has no operator after it, so the loop never checks it. Skipped after a failure,
  // which it must not turn back into success.
  if (valid)
    valid = accepted(token);
  // With report false the answer is returned without a message.
  if (!valid && report)
    CVyMessageBox::warning(mainWindow(), ftr("Invalid Equation"),
                           ftr("The equation entered is invalid. Correct the equation."), QMessageBox::Ok,
                           QMessageBox::Ok);
  return valid;
}

// Only success is announced here; the message for a wrong formula belongs to validateFormula.
void VyDlgFormula::onValidateClicked()
{
  if (validateFormula())
    CVyMessageBox::warning(mainWindow(), ftr("Valid Equation"), ftr("The equation entered is valid."),
                           QMessageBox::Ok, QMessageBox::Ok);
}

void VyDlgFormula::onOkClicked()
{
  validateFormula();
  ++m_counter;
}
