/*
 * Lets the user pick blocks from drawing files in two dialogs: one takes a file as a whole or
 * blocks inside it, the other edits a list of file, name and handle triples. In the first, the
 * file name field drives the rest: a change of its text loads the drawing, refills the block list
 * and decides whether blocks may be chosen, and OK copies the choice into members the caller reads
 * after exec(). The second opens the first for additions and keeps its working state in the data
 * roles of its rows. It writes that state back to its vector on OK, so a cancelled edit leaves the
 * vector as it was passed in.
 */
#include "Sheetgroups/Palette/CVyDlgSheetViewBlocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "ResBuf.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Widgets/CVySheetPreview.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvypreviewwidget.h"
#include "cvyqtdialogbuttonbox.h"

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
QString trSelect(const char* text) { return QCoreApplication::translate("CVyDlgSheetViewSelectBlock", text); }
QString trList(const char* text) { return QCoreApplication::translate("CVyDlgSheetViewListOfBlocks", text); }

// The roles differ by dialog: a row in the list of blocks keeps file, name and handle under the
// three roles, while a row in the select dialog keeps just the block's handle, and keeps it under
// kFileRole.
constexpr int kFileRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kHandleRole = Qt::UserRole + 2;
constexpr Qt::WindowFlags kFlags = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

OdDbDatabasePtr loadDrawing(const QString& path)
{
  return CVySheetSetPublishList::loadDrawing(CVyString(path));
}

// The name of the dynamic block an anonymous copy was made from; empty when none is recorded.
QString dynamicBlockName(const OdDbBlockTableRecord* record)
{
  OdResBufPtr data = record->xData(OdString(L"AcDbDynamicBlockTrueName"));
  // The walk starts after the first entry of the chain, which in extended data carries the
  // application name, and ends at the first entry of type 1000. A record without this data gives a
  // null chain, so the loop body does not run.
  for (OdResBufPtr rb = data.isNull() ? OdResBufPtr() : data->next(); !rb.isNull(); rb = rb->next())
    if (rb->restype() == 1000)
      return qs(rb->getString());
  return QString();
}
} // namespace

// ---- Select Block ---------------------------------------------------------------------------------

CVyDlgSheetViewSelectBlock::CVyDlgSheetViewSelectBlock(QWidget* parent, const QString& drawingFile,
                                                       bool severalBlocks)
  : CVyDialog(parent, false, kFlags), m_drawingFileName(drawingFile)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSheetViewSelectBlock"));
  setWindowTitle(trSelect("Select Block"));
  // Has to come before the lines below: it creates the widgets they set up and connects the
  // signals that setText() relies on.
  createUi();
  setMinimumSize(520, 360);
  m_pBlockList->setSelectionMode(severalBlocks ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
  // The whole-drawing button starts checked, so the list stays off until OnChooseBlockRBToggled()
  // turns it on.
  m_pBlockList->setEnabled(false);
  if (!drawingFile.isEmpty()) {
    m_pFileNameEdit->setToolTip(QDir::toNativeSeparators(drawingFile));
    // Fires textChanged, so OnLineEditTextChanged() loads the drawing and fills the list before
    // the constructor returns.
    m_pFileNameEdit->setText(QDir::toNativeSeparators(drawingFile));
  } else {
    // An empty field sends no textChanged here, so the button is turned off by hand.
    m_pChooseBlockRB->setEnabled(false);
  }
}

CVyDlgSheetViewSelectBlock::~CVyDlgSheetViewSelectBlock() = default;

void CVyDlgSheetViewSelectBlock::createUi()
{
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  auto* column = new QVBoxLayout();
  column->addWidget(new QLabel(trSelect("Enter the drawing file name:"), this));
  auto* pathRow = new QHBoxLayout();
  m_pFileNameEdit = new QLineEdit(this);
  m_pFileNameEdit->setObjectName(QStringLiteral("drawingFileField"));
  m_pFileNameEdit->setAlignment(Qt::Alignment(0x86));
  m_pBrowseBtn = new QPushButton(QStringLiteral("..."), this);
  m_pBrowseBtn->setObjectName(QStringLiteral("browseButton"));
  m_pBrowseBtn->setFixedWidth(m_pBrowseBtn->fontMetrics().boundingRect(m_pBrowseBtn->text()).width() + 19);
  pathRow->addWidget(m_pFileNameEdit);
  pathRow->addWidget(m_pBrowseBtn);
  column->addLayout(pathRow);
  m_pSelectDrawingRB = new QRadioButton(trSelect("&Select the drawing file as a block"), this);
  m_pSelectDrawingRB->setObjectName(QStringLiteral("drawingButton"));
  // Checked before the toggled signals are connected further down; otherwise the handler would run
  // while the preview and the list are still null pointers. The two buttons exclude each other
  // because they share a parent.
  m_pSelectDrawingRB->setChecked(true);
  m_pChooseBlockRB = new QRadioButton(trSelect("&Choose blocks in the drawing file"), this);
  m_pChooseBlockRB->setObjectName(QStringLiteral("blocksButton"));
  column->addWidget(m_pSelectDrawingRB);
  column->addWidget(m_pChooseBlockRB);
  top->addLayout(column, 1);
  m_pPreview = new CVyPreviewWidget(this);
  m_pPreview->setFixedSize(100, 100);
  top->addWidget(m_pPreview);
  layout->addLayout(top);
  auto* listRow = new QHBoxLayout();
  listRow->setContentsMargins(25, 5, 0, 0);
  m_pBlockList = new QListWidget(this);
  m_pBlockList->setObjectName(QStringLiteral("blockList"));
  // Rows are placed by their text, not in block table order, so a row's position says nothing
  // about its block; the handle in its data does.
  m_pBlockList->setSortingEnabled(true);
  listRow->addWidget(m_pBlockList);
  layout->addLayout(listRow, 1);
  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { OnOk(); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });
  connect(m_pBrowseBtn, &QPushButton::clicked, this, [this] { OnBrowseBtnClick(); });
  connect(m_pBlockList, &QListWidget::itemSelectionChanged, this, [this] { OnBlockselectionChanged(); });
  connect(m_pFileNameEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { OnLineEditTextChanged(text); });
  connect(m_pSelectDrawingRB, &QRadioButton::toggled, this,
          [this](bool on) { OnSelectDrawingRBToggled(on); });
  connect(m_pChooseBlockRB, &QRadioButton::toggled, this, [this](bool on) { OnChooseBlockRBToggled(on); });
}

void CVyDlgSheetViewSelectBlock::clearPreview()
{
  m_pPreview->Destroy();
  m_pPreview->update();
}

// Runs on each keystroke as well as after browsing. While the text names no file, the rows of the
// last drawing stay in the list, but disabled and unselected; once it names one, the list is
// rebuilt from that file.
void CVyDlgSheetViewSelectBlock::OnLineEditTextChanged(const QString& sNewDrawing)
{
  if (!QFileInfo(sNewDrawing).isFile()) {
    m_pChooseBlockRB->setEnabled(false);
    m_pBlockList->setEnabled(false);
    clearPreview();
    m_pBlockList->clearSelection();
    return;
  }
  m_pBlockList->clear();
  m_pDrawingDb = loadDrawing(sNewDrawing);
  if (!m_pDrawingDb.isNull()) {
    // The list stays silent while rows go in, and the preview is refreshed once at the end. The
    // earlier blocking state is restored afterwards rather than simply switched off.
    const bool blocked = m_pBlockList->blockSignals(true);
    try {
      OdDbBlockTablePtr table = OdDbBlockTable::cast(m_pDrawingDb->getBlockTableId().openObject().get());
      // A block table that could not be opened gives a null iterator, so the list stays empty and
      // the dialog falls back to the whole drawing.
      for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr()
                                                          : table->newIterator();
           !it.isNull() && !it->done(); it->step()) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecordId().openObject().get());
        if (record.isNull() || record->isErased())
          continue;
        const QString name = qs(record->getName());
        const QString handle = qs(record->objectId().getHandle().ascii());
        QString shown;
        // Generated names such as *U12 mean little to a user, so these blocks are listed under the
        // dynamic block name recorded in them. For example, *U12 recording "Door" shows as "Door",
        // while *U13 with nothing recorded is skipped. *Model_Space enters this branch too, by its
        // asterisk. Several copies of one dynamic block give rows with the same text, told apart
        // by their handles alone.
        if (record->isAnonymous() || name.startsWith(QLatin1Char('*'))) {
          const QString dynamic = dynamicBlockName(record.get());
          if (dynamic.isEmpty() || dynamic == name)
            continue;
          shown = dynamic;
        } else if (record->isLayout() || record->isFromExternalReference()) {
          continue;
        } else {
          shown = name;
        }
        auto* row = new QListWidgetItem(shown);
        // OnOk() reads the handle back from this same role, so both places must change together.
        row->setData(kFileRole, handle);
        m_pBlockList->addItem(row);
      }
    } catch (const OdError&) {
      // A damaged block table offers only the whole drawing.
      m_pBlockList->clear();
    }
    m_pBlockList->blockSignals(blocked);
  }
  m_pChooseBlockRB->setEnabled(m_pBlockList->count() > 0);
  // If blocks were being chosen, this toggle also runs OnSelectDrawingRBToggled(), which clears
  // the selection and disables the list.
  if (m_pBlockList->count() == 0)
    m_pSelectDrawingRB->setChecked(true);
  updatePreview();
}

void CVyDlgSheetViewSelectBlock::OnBrowseBtnClick()
{
  const QString start = QFileInfo(m_pFileNameEdit->text()).path();
  // Each filter entry is a label, one ampersand, the pattern and two ampersands, as in "Drawing
  // (*.dwg)&*.dwg&&".
  const QString filter = trSelect("Drawing (*.dwg)") + QStringLiteral("&*.dwg&&") +
                         trSelect("Drawing Template (*.dwt)") + QStringLiteral("&*.dwt&&") +
                         trSelect("Drawing Interchange (*.dxf)") + QStringLiteral("&*.dxf&&");
  QString chosen;
  if (SheetGroupDlg::chooseExistingFile(trSelect("Select Drawing"), filter, start, chosen) == 5100 &&
      !chosen.isEmpty()) {
    m_pFileNameEdit->setToolTip(chosen);
    // Loading is left to textChanged, so a browsed file takes the same path as a typed one.
    // Choosing the file already shown changes no text and loads nothing again.
    m_pFileNameEdit->setText(chosen);
  }
}

void CVyDlgSheetViewSelectBlock::OnSelectDrawingRBToggled(bool bChecked)
{
  // One switch between the buttons toggles both, one off and one on; each handler acts on its own
  // "on" and leaves the "off" to the other.
  if (!bChecked)
    return;
  clearPreview();
  // Clearing the selection would otherwise call updatePreview() an extra time before the call at
  // the end.
  const bool blocked = m_pBlockList->blockSignals(true);
  m_pBlockList->clearSelection();
  m_pBlockList->blockSignals(blocked);
  m_pBlockList->setEnabled(false);
  updatePreview();
}

void CVyDlgSheetViewSelectBlock::OnChooseBlockRBToggled(bool bChecked)
{
  if (!bChecked)
    return;
  // The preview stays empty until a row is picked, since no block has been named yet.
  clearPreview();
  m_pBlockList->clearSelection();
  m_pBlockList->setEnabled(true);
}

void CVyDlgSheetViewSelectBlock::OnBlockselectionChanged() { updatePreview(); }

// Shows the whole drawing, or the one selected block when blocks are being chosen. With no row or
// several rows selected there is no single block to draw, so the preview is emptied.
void CVyDlgSheetViewSelectBlock::updatePreview()
{
  const QString path = m_pFileNameEdit->text();
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    clearPreview();
    return;
  }
  QString block;
  if (m_pChooseBlockRB->isChecked()) {
    if (m_pBlockList->selectedItems().size() != 1 || !m_pBlockList->currentItem()) {
      clearPreview();
      return;
    }
    // This is the displayed name, so an anonymous copy is asked for by its dynamic block's name.
    // An empty name stands for the whole drawing.
    block = m_pBlockList->currentItem()->text();
  }
  if (m_pDrawingDb.isNull())
    m_pDrawingDb = loadDrawing(path);
  CVySheetPreview::updatePreview(m_pDrawingDb.get(), m_pPreview, nullptr, 3, block);
}

void CVyDlgSheetViewSelectBlock::OnOk()
{
  const QString path = m_pFileNameEdit->text();
  // A missing file keeps the dialog open and puts it back to the whole-drawing choice.
  if (!CSheetgroupsHelper::checkFileExists(path)) {
    m_pSelectDrawingRB->setChecked(true);
    m_pChooseBlockRB->setEnabled(false);
    return;
  }
  // An accepted dialog with an empty vector means the whole drawing. Results of an earlier attempt
  // must therefore go before the choice is read.
  m_selectedBlocks.clear();
  if (m_pChooseBlockRB->isChecked()) {
    const QList<QListWidgetItem*> selected = m_pBlockList->selectedItems();
    if (selected.isEmpty()) {
      CVyMessageBox::warning(nullptr, QString(), trSelect("No block is selected."), QMessageBox::Ok);
      return;
    }
    for (QListWidgetItem* row : selected)
      m_selectedBlocks.emplace_back(row->text(), row->data(kFileRole).toString());
  }
  // The member changes only on success, so after a cancel it still holds the file given to the
  // constructor.
  m_drawingFileName = path;
  accept();
}

void CVyDlgSheetViewSelectBlock::OnCancel() { reject(); }

// ---- List of Blocks -------------------------------------------------------------------------------

CVyDlgSheetViewListOfBlocks::CVyDlgSheetViewListOfBlocks(QWidget* parent, const std::vector<Block>& blocks)
  : CVyDlgAddModelViewLocation(parent), m_addedBlocks(blocks)
{
  setObjectName(QStringLiteral("SSM_CVyDlgSheetViewListOfBlocks"));
  setWindowTitle(trList("List of Blocks"));
  createUi();
  // The base's own add and OK take folders; these take blocks.
  disconnect(m_pAddBtn, &QPushButton::clicked, this, nullptr);
  // A null slot drops every connection from this signal to the dialog, so the new connections
  // further down must be made after it or they would be lost too.
  disconnect(m_pOkBtn, &QPushButton::clicked, this, nullptr);
  // The base's placeholder gives way to a real preview of the same size.
  m_pBlockPreview = new CVyPreviewWidget(this);
  m_pBlockPreview->setFixedSize(160, 160);
  if (QLayout* owner = layout())
    if (QLayoutItem* swapped = owner->replaceWidget(m_pPreview, m_pBlockPreview, Qt::FindChildrenRecursively))
      delete swapped;
  // replaceWidget() hands back the layout item, which is deleted above, but the old widget itself
  // remains a child of the dialog and has to be hidden.
  m_pPreview->hide();
  m_pBlockPreview->show();
  setMinimumSize(660, 300);
  m_pLabel->setText(trList("The following blocks are associated with this sheet set:"));
  m_pListWidget->setObjectName(QStringLiteral("blocksList"));
  m_pListWidget->setSortingEnabled(true);
  connect(m_pOkBtn, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(m_pAddBtn, &QPushButton::clicked, this, [this] { OnAddBtnClick(); });
  connect(m_pListWidget, &QListWidget::itemSelectionChanged, this, [this] { OnListItemSelectionChanged(); });
  fillListWidget();
}

CVyDlgSheetViewListOfBlocks::~CVyDlgSheetViewListOfBlocks() = default;

QString CVyDlgSheetViewListOfBlocks::rowText(const QString& file, const QString& name)
{
  return CSheetgroupsHelper::addParenthesis(name, file);
}

void CVyDlgSheetViewListOfBlocks::fillListWidget()
{
  m_pListWidget->clear();
  const bool blocked = m_pListWidget->blockSignals(true);
  for (const Block& block : m_addedBlocks) {
    auto* row = new QListWidgetItem(rowText(std::get<0>(block), std::get<1>(block)));
    // The three parts are stored apart from the text, because a name or path with parentheses of
    // its own could not be split back reliably.
    row->setData(kFileRole, std::get<0>(block));
    row->setData(kNameRole, std::get<1>(block));
    row->setData(kHandleRole, std::get<2>(block));
    m_pListWidget->addItem(row);
  }
  m_pListWidget->blockSignals(blocked);
}

void CVyDlgSheetViewListOfBlocks::OnAddBtnClick()
{
  // Opens without a file and allows several blocks, so one pass can add many rows, all from the
  // same drawing.
  CVyDlgSheetViewSelectBlock select(this, QString(), true);
  if (select.exec() != QDialog::Accepted)
    return;
  const QString file = select.getDrawingFileName();
  std::vector<CVyDlgSheetViewSelectBlock::ChosenBlock> chosen = select.getSelectedBlockName();
  // An empty choice means the whole drawing. One pair with an empty name makes the loop below add
  // a single row, shown as "(file)".
  if (chosen.empty())
    chosen.emplace_back(QString(), QString());
  bool duplicate = false, added = false;
  const bool blocked = m_pListWidget->blockSignals(true);
  for (const auto& block : chosen) {
    const QString text = rowText(file, block.first);
    // Rows are compared by text, thus by file and name but not by handle. Rows added earlier in
    // this loop count as well: two chosen blocks both shown as "Door" give one row.
    if (!m_pListWidget->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
      duplicate = true;
      continue;
    }
    auto* row = new QListWidgetItem(text);
    row->setData(kFileRole, file);
    row->setData(kNameRole, block.first);
    row->setData(kHandleRole, block.second);
    m_pListWidget->addItem(row);
    added = true;
  }
  m_pListWidget->blockSignals(blocked);
  // The warning appears only when nothing was added. If three blocks are chosen and one is already
  // listed, the other two go in without a message.
  if (duplicate && !added)
    CVyMessageBox::warning(nullptr, QString(),
                           trList("The specified callout block is already added in the list."),
                           QMessageBox::Ok);
}

void CVyDlgSheetViewListOfBlocks::OnListItemSelectionChanged()
{
  QListWidgetItem* row = m_pListWidget->currentItem();
  if (!row) {
    m_pBlockPreview->Destroy();
    m_pBlockPreview->update();
    return;
  }
  const QString file = row->data(kFileRole).toString();
  // Each drawing is loaded once per dialog and kept for later selections. A null result is stored
  // too, so a file that gave none is not loaded again on each click.
  if (!m_loadedDrawings.contains(file))
    m_loadedDrawings.insert(file, loadDrawing(file));
  CVySheetPreview::updatePreview(m_loadedDrawings.value(file).get(), m_pBlockPreview, nullptr, 3,
                                 row->data(kNameRole).toString());
}

void CVyDlgSheetViewListOfBlocks::OnOk()
{
  // The rows are the working copy, so the vector is rebuilt from them and ends up in the list's
  // sorted order, not the order passed in.
  m_addedBlocks.clear();
  for (int i = 0; i < m_pListWidget->count(); ++i) {
    QListWidgetItem* row = m_pListWidget->item(i);
    m_addedBlocks.emplace_back(row->data(kFileRole).toString(), row->data(kNameRole).toString(),
                               row->data(kHandleRole).toString());
  }
  accept();
}
