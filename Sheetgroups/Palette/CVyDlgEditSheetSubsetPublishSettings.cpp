/*
 * Shows the items below a given root in a check box tree, with a details list and a preview
 * beneath it. Construction goes in a fixed order: setupUi builds the widgets, the tree view is
 * then hung into a layout left empty for it, and the root's children are loaded last. Each change
 * of selection runs onTreeItemClicked, which fills or clears the details and preview. Closing
 * splits in two: accept has the tree write its state first, while reject leaves without writing.
 */
#include "Sheetgroups/Palette/CVyDlgEditSheetSubsetPublishSettings.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/Widgets/CVySheetPreview.h"
#include "cvypreviewwidget.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgSheetSubsetPublishSettings", text); }

// The name must be Latin-1 text. The parent owns the line, so callers only place it in a layout.
QFrame* sunkenLine(const char* name, QWidget* parent)
{
  auto* line = new QFrame(parent);
  line->setObjectName(QString::fromLatin1(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}
} // namespace

// The root is borrowed and read here only, to fill the tree; it may be null, which leaves the tree
// empty.
CVyDlgEditSheetSubsetPublishSettings::CVyDlgEditSheetSubsetPublishSettings(QWidget* parent,
                                                                           CVyUISheetGroupTreeItem* root)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_root(root)
{
  // Comes first because the lines below use the preview, the buttons and the named layout it
  // creates.
  setupUi();
  m_preview->hide();
  setMinimumSize(550, 440);

  // Made without a parent, so nothing but the destructor deletes it. initTreeView has to run
  // before the view and its selection model are asked for.
  m_filesTree = new CVyFilesTreeView();
  m_filesTree->initTreeView();
  QTreeView* view = m_filesTree->treeView();
  if (view) {
    view->setObjectName(QStringLiteral("publishTree"));
    // The layout is found by the object name given in setupUi. If the two strings differ, the view
    // is silently left out of the dialog. Adding it to the layout also makes it a child of the
    // dialog.
    if (auto* holder = findChild<QVBoxLayout*>(QStringLiteral("vl_TreeView")))
      holder->addWidget(view);
    // A view has a selection model only once it has a model, and setting another model later would
    // replace it. The connection holds for the selection model present at this moment.
    if (view->selectionModel())
      connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
              [this] { onTreeItemClicked(); });
  }

  connect(m_buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
          &CVyDlgEditSheetSubsetPublishSettings::OnOk);
  connect(m_buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgEditSheetSubsetPublishSettings::OnCancel);
  connect(m_buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });

  // The root itself is not passed on, only its direct children, one call each and in their order.
  if (m_root)
    for (int i = 0; i < m_root->childrenCount(); ++i)
      m_filesTree->showTreeItemsForPublish(m_root->childAt(i)->node());
}

CVyDlgEditSheetSubsetPublishSettings::~CVyDlgEditSheetSubsetPublishSettings()
{
  // The view is a child widget of the dialog; the kit object lets it go first.
  delete m_filesTree;
  m_filesTree = nullptr;
}

// Null when there is no tree object or it has no view, so callers have to check.
QTreeView* CVyDlgEditSheetSubsetPublishSettings::treeView() const
{
  return m_filesTree ? m_filesTree->treeView() : nullptr;
}

void CVyDlgEditSheetSubsetPublishSettings::setupUi()
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CVyDlgSheetSubsetPublishSettings"));
  resize(553, 440);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  setSizePolicy(policy);
  setWindowTitle(tr("Publish Drawing Sheets"));

  auto* main = new QVBoxLayout(this);
  main->setObjectName(QStringLiteral("verticalLayout_3"));
  auto* label = new QLabel(tr("Select the drawing sheets and subsets to include for publish:"), this);
  label->setObjectName(QStringLiteral("label_3"));
  main->addWidget(label);
  // Stays empty here; the constructor puts the tree view into it, between the prompt and the
  // details row.
  auto* treeHolder = new QVBoxLayout();
  treeHolder->setObjectName(QStringLiteral("vl_TreeView"));
  main->addLayout(treeHolder);

  auto* row = new QHBoxLayout();
  row->setObjectName(QStringLiteral("horizontalLayout"));
  row->setSpacing(5);
  // In Qt a margin of -1 means unset, so only the 10 pixels above and below are fixed here.
  row->setContentsMargins(-1, 10, -1, 10);
  auto* left = new QVBoxLayout();
  left->setObjectName(QStringLiteral("verticalLayout"));
  left->setSpacing(2);
  left->setContentsMargins(-1, -1, 5, -1);
  auto* details = new CVyQtTitleLabel(tr("Details"), this);
  details->setObjectName(QStringLiteral("label"));
  details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  left->addWidget(details);
  left->addWidget(sunkenLine("line", this));
  m_details = new QListWidget(this);
  m_details->setObjectName(QStringLiteral("listWidgetDetails"));
  m_details->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  m_details->setTabKeyNavigation(true);
  left->addWidget(m_details);
  row->addLayout(left);

  auto* right = new QVBoxLayout();
  right->setObjectName(QStringLiteral("verticalLayout_2"));
  right->setSpacing(2);
  right->setContentsMargins(5, -1, -1, -1);
  auto* preview = new CVyQtTitleLabel(tr("Preview"), this);
  preview->setObjectName(QStringLiteral("label_2"));
  preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  right->addWidget(preview);
  right->addWidget(sunkenLine("line_2", this));
  m_preview = new CVyPreviewWidget(this);
  m_preview->setObjectName(QStringLiteral("previewWidget"));
  m_preview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  right->addWidget(m_preview);
  // Shares the column with the preview widget; both are handed to CVySheetPreview together
  // whenever the selection changes.
  m_hiddenPreview = new QWidget(this);
  m_hiddenPreview->setObjectName(QStringLiteral("hiddenPreview"));
  right->addWidget(m_hiddenPreview);
  row->addLayout(right);
  main->addLayout(row);

  // The constructor fetches these three buttons by their standard ids and connects them unchecked,
  // so none of the flags can be dropped alone.
  m_buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_buttons->setObjectName(QStringLiteral("buttonBox"));
  m_buttons->setOrientation(Qt::Horizontal);
  main->addWidget(m_buttons);
}

void CVyDlgEditSheetSubsetPublishSettings::onTreeItemClicked()
{
  QTreeView* view = treeView();
  CVyUITreeModel* model = m_filesTree ? m_filesTree->model() : nullptr;
  if (!view || !model || !view->selectionModel())
    return;
  // Indexes are counted, not rows. With none or several selected, the method returns and the
  // details and preview keep what they showed.
  const QModelIndexList selected = view->selectionModel()->selectedIndexes();
  if (selected.size() != 1 || !selected.front().isValid())
    return;
  CVyUITreeItem* item = model->itemOf(selected.front());
  // The condition covers the whole "item && type" test. A subset, an item without a component or a
  // component that is no OdSmSheet all end as null, and so clear the details and preview below.
  auto* sheet = item && item->type() == CVyUITreeItem::kLayoutOrSheet
                  ? dynamic_cast<dst::OdSmSheet*>(item->component())
                  : nullptr;
  if (sheet)
    CVySheetPreview::updatePreviewAndDetails(CVySheetPreview::kPreview | CVySheetPreview::kDetails, sheet,
                                             m_preview, m_hiddenPreview, m_details);
  else
    CVySheetPreview::clearDetailsAndPreview(m_preview, m_hiddenPreview, m_details);
}

void CVyDlgEditSheetSubsetPublishSettings::OnOk() { accept(); }

// Overridden so that the boxes are stored however the dialog is accepted, not just through the OK
// button. Storing comes before the base call, which ends the dialog.
void CVyDlgEditSheetSubsetPublishSettings::accept()
{
  if (m_filesTree)
    m_filesTree->saveToSSMDbForPublish();
  CVyDialog::accept();
}

void CVyDlgEditSheetSubsetPublishSettings::OnCancel() { reject(); }
