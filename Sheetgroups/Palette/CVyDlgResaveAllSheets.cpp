/*
 * Lists sheets that could not be resaved and appends the same list to a log file. All the work
 * happens in the constructor: the widgets are made, the table filled and the window fitted to it,
 * then the log is written and the labels show its path or the error. The two static methods use no
 * dialog state, so the path and the log can be had without a window.
 */
#include "Sheetgroups/Palette/CVyDlgResaveAllSheets.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvystring.h"
#include "vysafefileqt.h"

// The list is only read, once for the table and once for the log. The steps depend on each other:
// filling needs the table, and fitting needs both its texts and the minimum size.
CVyDlgResaveAllSheets::CVyDlgResaveAllSheets(QWidget* parent, const CVyResaveStatusList& list,
                                             const QString& sheetSetPath, const QString& sheetSetName)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  setObjectName(QStringLiteral("SSM_CVyDlgResaveAllSheets"));
  setWindowTitle(tr("Resave All Drawing Sheets - ") + sheetSetName);
  createUi();
  setMinimumSize(520, 320);
  fillTable(list);
  fitToColumns();
  // The path is kept even if saving fails, so logPath() alone does not prove that a file is there;
  // logSaved() tells.
  m_logPath = logFilePath(sheetSetPath, sheetSetName, QDateTime::currentDateTime());
  QString error;
  m_logSaved = saveToLogFile(m_logPath, list, &error);
  if (m_logSaved) {
    m_pathLabel->setText(m_logPath);
  } else {
    // Said where it was wanted and why it is not there; the run's failures count it too.
    m_savedIn->setText(tr("This report could not be saved in:"));
    m_pathLabel->setText(m_logPath + QLatin1Char('\n') + error);
    VySafeFile::reportFailure(
      QStringLiteral("%1 was not saved: %2").arg(m_logPath, error).toLocal8Bit().toStdString());
  }
}

CVyDlgResaveAllSheets::~CVyDlgResaveAllSheets() = default;

void CVyDlgResaveAllSheets::createUi()
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("The following files could not be resaved:"), this));

  m_table = new QTableWidget(this);
  m_table->setObjectName(QStringLiteral("resaveReportTable"));
  m_table->setFrameShape(QFrame::Box);
  m_table->setShowGrid(true);
  m_table->setAutoScroll(false);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setDropIndicatorShown(false);
  m_table->setDragDropOverwriteMode(false);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
  m_table->horizontalHeader()->setHighlightSections(false);
  m_table->verticalHeader()->setVisible(false);
  // Lowered along with the default height, since Qt does not make a row smaller than the header's
  // minimum.
  m_table->verticalHeader()->setMinimumSectionSize(20);
  m_table->verticalHeader()->setDefaultSectionSize(20);
  m_table->setColumnCount(3);
  m_table->setHorizontalHeaderLabels({tr("Drawing Sheet Name"), tr("Status"), tr("Location")});
  // Each column as wide as its texts, the location too: a long path scrolls, it is never cut.
  m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_table->horizontalHeader()->setStretchLastSection(false);
  m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(m_table);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  m_ok = new QPushButton(CSheetgroupsHelper::getIcon(0, false), tr("OK"), this);
  m_ok->setDefault(true);
  // This form of connect looks the slot up by name at run time, so renaming OnOk would still
  // compile but leave the button dead.
  connect(m_ok, SIGNAL(clicked(bool)), this, SLOT(OnOk()));
  buttons->addWidget(m_ok);
  layout->addLayout(buttons);

  // Worded for success; the constructor replaces the text if the log cannot be written.
  m_savedIn = new QLabel(tr("This report is saved in:"), this);
  layout->addWidget(m_savedIn);
  m_pathLabel = new QLabel(this);
  m_pathLabel->setObjectName(QStringLiteral("resaveReportPath"));
  m_pathLabel->setWordWrap(true);
  layout->addWidget(m_pathLabel);
  layout->addWidget(new QLabel(this));
}

void CVyDlgResaveAllSheets::fitToColumns()
{
  // Wide enough for every column's texts, within the screen the report shows on.
  m_table->resizeColumnsToContents();
  // Starts with what surrounds the columns: the frame on both sides and room for a vertical scroll
  // bar, whether or not one is showing.
  int width = 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < m_table->columnCount(); ++column)
    width += m_table->horizontalHeader()->sectionSize(column);
  const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
  width += margins.left() + margins.right();
  const QScreen* screen =
    parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  // At most nine tenths of the usable screen width: of 1920 pixels, 1728.
  const int most = screen ? screen->availableGeometry().width() * 9 / 10 : width;
  // With that screen, columns needing 2000 pixels give 1728 and columns needing 300 give the
  // minimum of 520. The minimum is applied last, so it wins over the screen limit.
  resize(std::max(minimumWidth(), std::min(width, most)), std::max(minimumHeight(), sizeHint().height()));
}

// Rows keep the order of the list, and the table owns the items. Sorting is off; with it on, a row
// could move after its first cell is set and the other cells would land elsewhere.
void CVyDlgResaveAllSheets::fillTable(const CVyResaveStatusList& list)
{
  m_table->setRowCount(0);
  for (const CVyResaveStatus& entry : list) {
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, new QTableWidgetItem(entry.title));
    m_table->setItem(row, 1, new QTableWidgetItem(entry.message));
    m_table->setItem(row, 2, new QTableWidgetItem(entry.path));
  }
}

// For "/sets/Main.dst" and the name "A/B" the log lies in "/sets" and its name begins with "A_B_".
// The month in the name starts a new log when the month changes.
QString CVyDlgResaveAllSheets::logFilePath(const QString& sheetSetPath, const QString& sheetSetName,
                                           const QDateTime& when)
{
  // Folder separators of either system would lead out of the folder (or into another one); as
  // part of one name ".." is harmless.
  QString name = sheetSetName;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  name.replace(QLatin1Char('\\'), QLatin1Char('_'));
  // A null character would end the name early in system calls that take null-terminated strings.
  name.remove(QChar(0));
  return QFileInfo(sheetSetPath).path() + QLatin1Char('/') + name + QLatin1Char('_') +
         QStringLiteral("Resave All Drawing Sheets Report_") + when.toString(QStringLiteral("MMMM yyyy")) +
         QStringLiteral(".log");
}

bool CVyDlgResaveAllSheets::saveToLogFile(const QString& path, const CVyResaveStatusList& list,
                                          QString* error)
{
  // Appended as user data is written: the old reports read first, the whole log replaced through
  // a temporary file; a log that cannot be read is not replaced.
  QByteArray content;
  const QFileInfo info(path);
  // A missing log is no error: the content starts empty and the file is created by the write.
  if (info.exists()) {
    QFile old(path);
    // Anything at the path that is not a file is never opened, so there is no system error to pass
    // on and a text of its own is given.
    if (!info.isFile() || !old.open(QIODevice::ReadOnly)) {
      if (error)
        *error = info.isFile() ? old.errorString() : tr("It is not a file.");
      return false;
    }
    content = old.readAll();
    // readAll returns whatever it could read, without signalling failure. Without this test a log
    // read halfway would be replaced by its first part.
    if (old.error() != QFileDevice::NoError) {
      if (error)
        *error = old.errorString();
      return false;
    }
  }
  for (const CVyResaveStatus& entry : list) {
    // All six texts go into one arg call, which replaces the markers in a single pass, so a title
    // containing "%1" is left as it is.
    const QString text =
      QStringLiteral("%1%2\n%3%4\n%5%6\n\n")
        .arg(tr("Drawing Sheet: "), entry.title, tr("Location: "), entry.path, tr("Status: "), entry.message);
    // Only new entries are encoded here; the bytes of the old reports are carried over unchanged.
    content += QByteArray::fromStdString(CVyString(text).ansi_str());
  }
  return VySafeFile::writeFile(path, content, error);
}

void CVyDlgResaveAllSheets::OnOk() { accept(); }
