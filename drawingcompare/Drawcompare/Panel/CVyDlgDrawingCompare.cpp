/*
 * Builds the drawing compare panel and keeps its controls, the compare variables and the options
 * of a run in step. A change in a control stores its value, rebuilds m_options in updateProperties
 * and hands them to the controller through RunComparison; the outcome comes back in OnResult.
 * Changes made elsewhere arrive through the document, editor and profile reactors and travel the
 * other way, with signals blocked and m_updating raised so that they are not written back. Each
 * document has its own list of reference items in m_versions, and OnFileChanged turns the active
 * document's choice into what the panel shows.
 */
#include "CVyDlgDrawingCompare.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "Editor.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "vythreadutils.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuidockwidget.h"
#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuitimer.h"
#include "sharedui/cvyuitoolbutton.h"
#include "sharedui/cvyuiverticallayout.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/ui/CVyCollapsibleGroupBox.h"
#include "Drawcompare/ui/CVyUIColorComboBox.h"
#include "Drawcompare/ui/CVyUISlider.h"

using namespace VyUIKit;

namespace
{
// The context for tool tips, list items and messages. The labels set in retranslateUi use another
// one, without the leading C, so a text used in both places needs a translation under each.
const char kContext[] = "CVyDlgDrawingCompare";
const int kKeyReturn = Qt::Key_Return;
const int kKeyEnter = Qt::Key_Enter;

// Qt returns the source text itself when no translation is installed, so the English words double
// as keys and as the fallback.
QString tr(const char* text) { return QCoreApplication::translate(kContext, text); }

CVySystemServices* Services() { return GetVySystemServices(); }

CVyHostAppServices* Host()
{
  CVySystemServices* services = Services();
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

// The theme as a number; values below 2 select the light icons and the others the dark ones.
// Without system services it is 0, which means light.
int UiStyle()
{
  CVySystemServices* services = Services();
  return services ? static_cast<int>(services->GetRibbonTheme()) : 0;
}

// Null both when no document is open and when the open one has no drawing; callers have to test
// for it before they touch a variable.
CVyDatabase* ActiveDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// A drawing variable through the drawing's variable dictionary; the default when the drawing
// has none or the read fails.
int ReadShort(OdDbDatabase* database, const wchar_t* name, int fallback)
{
  if (!database)
    return fallback;
  try {
    OdResBufPtr value = database->getSysVar(OdString(name));
    // A variable that comes back without a value counts the same as a missing one. A stored 0 is a
    // real value and is returned, not replaced by the fallback.
    return value.isNull() ? fallback : value->getInt16();
  } catch (const OdError&) {
    return fallback;
  }
}

// An empty text stands for no drawing, no value and a failed read alike, so the caller cannot tell
// them apart.
QString ReadText(OdDbDatabase* database, const wchar_t* name)
{
  if (!database)
    return QString();
  try {
    OdResBufPtr value = database->getSysVar(OdString(name));
    return value.isNull() ? QString() : QString::fromStdWString(value->getString().c_str());
  } catch (const OdError&) {
    return QString();
  }
}

OdCmColor IndexColor(int index)
{
  OdCmColor color;
  color.setColorIndex(static_cast<OdInt16>(index));
  return color;
}

// The form in which the colour variables are stored; the getters turn it back with
// ConvertStringToColor.
QString ColorText(const OdCmColor& color) { return CVyUtils::ConvertColorToString(color.entityColor()); }

// Makes one line of a group: a label at its natural width and a control that takes the rest. The
// new row and label come back through the references, while the control is made by the caller,
// since its type differs from row to row.
void AddRow(CVyUIVerticalLayout* group, CVyUIHorizontalLayout*& row, const char* rowName, CVyUILabel*& label,
            const char* labelName, CVyUIBaseView* control, const char* controlName)
{
  row = new CVyUIHorizontalLayout();
  row->setObjectName(QString::fromLatin1(rowName));
  row->setSpacing(6);
  row->setContentsMargins(10, 3, 10, 3);
  label = new CVyUILabel();
  label->setObjectName(QString::fromLatin1(labelName));
  control->setObjectName(QString::fromLatin1(controlName));
  row->addView(label);
  row->addView(control, 1);
  group->addView(row);
}

CVyUIVerticalLayout* GroupLayout(const char* name)
{
  auto* layout = new CVyUIVerticalLayout();
  layout->setObjectName(QString::fromLatin1(name));
  layout->setSpacing(3);
  layout->setContentsMargins(9, 10, 9, 10);
  return layout;
}

// Hands back the same pointer with its own type, so that a view can be made, named and stored in
// its member in one expression.
template <class T>
T* Named(const char* name, T* view)
{
  view->setObjectName(QString::fromLatin1(name));
  return view;
}
} // namespace

// Builds the view tree from the inside out: each layout is filled and then added to its parent,
// and the finished tree goes into the panel last. The texts follow in retranslateUi, the icons,
// tool tips and list items in CreateUI.
void Ui_VyDlgDrawingCompare::setupUi(CVyUIVerticalLayout* panel)
{
  if (panel->objectName().isEmpty())
    panel->setObjectName(QStringLiteral("VyDlgDrawingCompare"));
  verticalLayout = Named("verticalLayout", new CVyUIVerticalLayout());
  verticalLayout->setSpacing(6);
  verticalLayout->setContentsMargins(0, 10, 0, 0);

  horizontalLayout_15 = Named("horizontalLayout_15", new CVyUIHorizontalLayout());
  horizontalLayout_15->setSpacing(6);
  horizontalLayout_15->setContentsMargins(9, 0, 9, 0);
  pbLoadFile = Named("pbLoadFile", new CVyUIToolButton());
  comboBoxFileName = Named("comboBoxFileName", new CVyUIComboBox());
  lineEditFileName = Named("lineEditFileName", new CVyUITextEdit(CVyUIBaseView::kWidthMedium));
  tbHelp = Named("tbHelp", new CVyUIToolButton());
  horizontalLayout_15->addView(pbLoadFile);
  horizontalLayout_15->addView(comboBoxFileName, 1);
  horizontalLayout_15->addView(lineEditFileName, 1);
  horizontalLayout_15->addView(tbHelp);
  verticalLayout->addView(horizontalLayout_15);

  toolButtonsLayout = Named("toolButtonsLayout", new CVyUIHorizontalLayout());
  toolButtonsLayout->setSpacing(6);
  toolButtonsLayout->setContentsMargins(9, 0, 9, 0);
  tbToggleComparison = Named("tbToggleComparison", new CVyUIToolButton());
  tbToggleComparison->setCheckable(true);
  lb_Spacer20 = Named("lb_Spacer20", new CVyUILabel());
  cloudZoomLayout = Named("cloudZoomLayout", new CVyUIHorizontalLayout());
  leCurrentCloud = Named("leCurrentCloud", new CVyUITextEdit(CVyUIBaseView::kWidthMedium));
  lCloudSeparator = Named("lCloudSeparator", new CVyUILabel());
  leTotalCloud = Named("leTotalCloud", new CVyUITextEdit(CVyUIBaseView::kWidthMedium));
  leTotalCloud->setReadOnly(true);
  tbZoomPrevious = Named("tbZoomPrevious", new CVyUIToolButton());
  tbZoomNext = Named("tbZoomNext", new CVyUIToolButton());
  cloudZoomLayout->addView(leCurrentCloud);
  cloudZoomLayout->addView(lCloudSeparator);
  cloudZoomLayout->addView(leTotalCloud);
  cloudZoomLayout->addView(tbZoomPrevious);
  cloudZoomLayout->addView(tbZoomNext);
  lb_Spacer20_2 = Named("lb_Spacer20_2", new CVyUILabel());
  tbExport = Named("tbExport", new CVyUIToolButton());
  tbRefresh = Named("tbRefresh", new CVyUIToolButton());
  toolButtonsLayout->addView(tbToggleComparison);
  toolButtonsLayout->addView(lb_Spacer20, 0.3f);
  toolButtonsLayout->addView(cloudZoomLayout);
  toolButtonsLayout->addView(lb_Spacer20_2, 0.3f);
  toolButtonsLayout->addView(tbExport);
  toolButtonsLayout->addView(tbRefresh);
  verticalLayout->addView(toolButtonsLayout);

  scrollArea = Named("scrollArea", new CVyUIScrollableArea());
  scrollAreaWidgetContents = Named("scrollAreaWidgetContents", new CVyUIVerticalLayout());
  verticalLayout_2 = Named("verticalLayout_2", new CVyUIVerticalLayout());
  verticalLayout_2->setSpacing(6);
  verticalLayout_2->setContentsMargins(9, 2, 9, 2);

  // Receives each row in turn. Only the explosion row below is kept in a member, because
  // updateComboboxItems has to hide it.
  CVyUIHorizontalLayout* row = nullptr;
  gBoxDifferences = Named("gBoxDifferences", new CVyCollapsibleGroupBox());
  gBoxDifferences->CreateUI();
  verticalLayout_3 = GroupLayout("verticalLayout_3");
  AddRow(verticalLayout_3, row, "horizontalLayout_2", l_NotInCurrDwg, "l_NotInCurrDwg",
         cboNotInCurrentDwgColors = new CVyUIColorComboBox(), "cboNotInCurrentDwgColors");
  AddRow(verticalLayout_3, row, "horizontalLayout_3", l_OnlyInCurrDwg, "l_OnlyInCurrDwg",
         cboOnlyInCurrentDwgColors = new CVyUIColorComboBox(), "cboOnlyInCurrentDwgColors");
  AddRow(verticalLayout_3, row, "horizontalLayout_4", l_NoDiff, "l_NoDiff",
         cboNoDiffColors = new CVyUIColorComboBox(), "cboNoDiffColors");
  AddRow(verticalLayout_3, row, "horizontalLayout_8", label_2, "label_2",
         cboDisplayOrder = new CVyUIComboBox(), "cboDisplayOrder");
  gBoxDifferences->addView(verticalLayout_3);

  gBoxRevCloud = Named("gBoxRevCloud", new CVyCollapsibleGroupBox());
  gBoxRevCloud->CreateUI();
  verticalLayout_4 = GroupLayout("verticalLayout_4");
  AddRow(verticalLayout_4, row, "horizontalLayout_5", label, "label", cboShowRevCloud = new CVyUIComboBox(),
         "cboShowRevCloud");
  AddRow(verticalLayout_4, row, "horizontalLayout_9", l_displayColor, "l_displayColor",
         cboDisplayRevColors = new CVyUIColorComboBox(), "cboDisplayRevColors");
  AddRow(verticalLayout_4, row, "horizontalLayout_10", label_3, "label_3",
         cboCloudShapes = new CVyUIComboBox(), "cboCloudShapes");
  horizontalSlider = new CVyUISlider();
  // The same limits as the clamp in OnSliderTimerTimeout, and 5 is also the fallback for
  // COMPARERCMARGIN in ReadDrawingVariables. They have to be changed together.
  horizontalSlider->setRange(1, 25);
  horizontalSlider->setValue(5);
  AddRow(verticalLayout_4, row, "horizontalLayout_11", l_Size, "l_Size", horizontalSlider,
         "horizontalSlider");
  gBoxRevCloud->addView(verticalLayout_4);

  gBoxFilters = Named("gBoxFilters", new CVyCollapsibleGroupBox());
  gBoxFilters->CreateUI();
  verticalLayout_5 = GroupLayout("verticalLayout_5");
  AddRow(verticalLayout_5, row, "horizontalLayout_6", l_hatch, "l_hatch", cboShowHatch = new CVyUIComboBox(),
         "cboShowHatch");
  AddRow(verticalLayout_5, row, "horizontalLayout_7", l_note, "l_note", cboShowNote = new CVyUIComboBox(),
         "cboShowNote");
  AddRow(verticalLayout_5, horizontalLayoutExplosion, "horizontalLayoutExplosion", l_explosion, "l_explosion",
         cboShowExplosion = new CVyUIComboBox(), "cboShowExplosion");
  gBoxFilters->addView(verticalLayout_5);

  lbSpacer_2 = Named("lbSpacer_2", new CVyUILabel());
  verticalLayout_2->addView(gBoxDifferences);
  verticalLayout_2->addView(gBoxRevCloud);
  verticalLayout_2->addView(gBoxFilters);
  verticalLayout_2->addView(lbSpacer_2, 1);
  scrollAreaWidgetContents->addView(verticalLayout_2);
  scrollArea->addView(scrollAreaWidgetContents);
  verticalLayout->addView(scrollArea, 1);
  panel->addView(verticalLayout, 1);
  // Touches nearly all the labels and buttons, so it can run only after they have been made.
  retranslateUi();
}

void Ui_VyDlgDrawingCompare::retranslateUi()
{
  // This context belongs to the form's own texts and differs from kContext.
  const auto text = [](const char* source) {
    return QCoreApplication::translate("VyDlgDrawingCompare", source);
  };
  pbLoadFile->setText(text("Load file..."));
  lCloudSeparator->setText(text("/"));
  gBoxDifferences->setTitle(text("Differences"));
  l_NotInCurrDwg->setText(text("Not in current drawing"));
  l_OnlyInCurrDwg->setText(text("Only in current drawing"));
  l_NoDiff->setText(text("No difference"));
  label_2->setText(text("Current drawing display"));
  gBoxRevCloud->setTitle(text("Clouds"));
  label->setText(text("Show"));
  l_displayColor->setText(text("Display color"));
  label_3->setText(text("Shape"));
  l_Size->setText(text("Size"));
  gBoxFilters->setTitle(text("Filters"));
  l_hatch->setText(text("Hatch"));
  l_note->setText(text("Note"));
  l_explosion->setText(text("Explosion"));
  for (CVyUIToolButton* button :
       {tbHelp, tbToggleComparison, tbZoomPrevious, tbZoomNext, tbExport, tbRefresh})
    button->setText(QString());
  for (CVyUILabel* spacer : {lb_Spacer20, lb_Spacer20_2, lbSpacer_2})
    spacer->setText(QString());
}

// The panel's reactors on the documents and the editor; static SDK objects.
class CVyDlgDrawingCompare::Reactors
{
public:
  // Passes the document events on to the panel. Both destruction notices lead to the same call,
  // which only erases a map key, so the second one finds nothing left to do.
  class Documents : public CVyDocumentManagerReactor
  {
  public:
    explicit Documents(CVyDlgDrawingCompare& owner) : m_owner(owner) {}
    void DocumentDestroyed(CVyDocument* document, const CVyString&) override
    {
      m_owner.DocumentDestroyed(document);
    }
    void DocumentToBeDestroyed(CVyDocument* document) override { m_owner.DocumentDestroyed(document); }
    void DocumentToBeDeactivated(CVyDocument* document) override
    {
      m_owner.DocumentToBeDeactivated(document);
    }
    void DocumentActivated(CVyDocument* document) override { m_owner.DocumentActivated(document); }

  private:
    CVyDlgDrawingCompare& m_owner;
  };
  class EditorEvents : public CVyEditorReactor
  {
  public:
    explicit EditorEvents(CVyDlgDrawingCompare& owner) : m_owner(owner) {}
    void sysVarChanged(OdDbDatabase* database, const OdString& name) override
    {
      m_owner.sysVarChanged(database, name);
    }

  private:
    CVyDlgDrawingCompare& m_owner;
  };

  // The reactors are only built here. The panel's constructor registers them and records in the
  // flags which registrations took place, and the destructor removes just those.
  explicit Reactors(CVyDlgDrawingCompare& owner) : documents(owner), editor(owner) {}
  OdStaticRxObject<Documents> documents;
  OdStaticRxObject<EditorEvents> editor;
  bool documentsAdded = false;
  bool profilesAdded = false;
  bool editorAdded = false;
};

// The order matters. The controls are made and filled first, then the signals are connected, then
// the reactors are added, and m_initialised goes up last. Until then ReadVariables only fills
// m_options, so building the panel starts no comparison before everything is in place.
CVyDlgDrawingCompare::CVyDlgDrawingCompare()
  : m_marginTimer(std::make_unique<CVyUITimer>()), m_reactors(std::make_unique<Reactors>(*this))
{
  m_options.hidden = true;
  CreateUI();
  ReadVariables();
  // The on or off state is held in m_comparisonOn and shown by the icon. The button therefore
  // keeps no checked state of its own that could drift away from it.
  m_ui.tbToggleComparison->setCheckable(false);

  // Connected after CreateUI and ReadVariables, so the first filling of the controls cannot reach
  // these handlers, which write variables and start runs.
  m_ui.pbLoadFile->clicked().connect([this](bool) { OnLoadFileClicked(); });
  m_ui.tbToggleComparison->clicked().connect([this](bool) { OnToggleComparison(); });
  m_ui.tbZoomPrevious->clicked().connect([this](bool) { OnZoomPrevious(); });
  m_ui.tbZoomNext->clicked().connect([this](bool) { OnZoomNext(); });
  m_ui.tbRefresh->clicked().connect([this](bool) { OnRefresh(); });
  m_ui.tbExport->clicked().connect([this](bool) { OnExport(); });
  m_ui.tbHelp->clicked().connect([this](bool) { OnHelp(); });
  m_ui.cboNotInCurrentDwgColors->colorChanged().connect([this](const OdCmColor&) { OnColor2Changed(); });
  m_ui.cboOnlyInCurrentDwgColors->colorChanged().connect([this](const OdCmColor&) { OnColor1Changed(); });
  m_ui.cboNoDiffColors->colorChanged().connect([this](const OdCmColor&) { OnCommonColorChanged(); });
  m_ui.cboDisplayRevColors->colorChanged().connect([this](const OdCmColor&) { OnColorCloudChanged(); });
  m_ui.cboDisplayOrder->currentIndexChanged().connect([this](int) { OnFrontChanged(); });
  m_ui.cboShowRevCloud->currentIndexChanged().connect([this](int) { OnShowRectangleChanged(); });
  m_ui.cboCloudShapes->currentIndexChanged().connect([this](int) { OnCloudShapeChanged(); });
  m_ui.horizontalSlider->valueChanged().connect([this](int) { OnCloudMarginChanged(); });
  m_ui.cboShowHatch->currentIndexChanged().connect([this](int) { OnHatchChanged(); });
  m_ui.cboShowNote->currentIndexChanged().connect([this](int) { OnTextFlagChanged(); });
  m_ui.cboShowExplosion->currentIndexChanged().connect([this](int) { OnShowExplosionFlagChanged(); });
  m_ui.leCurrentCloud->editingFinished().connect([this] { OnCurrentCloudEdited(); });
  m_ui.leCurrentCloud->keyPressed().connect([this](int key, int modifiers) { OnKeyPressed(key, modifiers); });
  m_ui.lineEditFileName->keyPressed().connect(
    [this](int key, int modifiers) { OnRefDrawingEditingFinished(key, modifiers); });
  m_ui.lineEditFileName->textEdited().connect([this](QString) { OnRefDrawingEdited(); });
  m_ui.comboBoxFileName->currentIndexChanged().connect([this](int) { OnFileComboboxChanged(); });
  m_marginTimer->timeout().connect([this] { OnSliderTimerTimeout(); });

  // There is nothing yet to step through, refresh or export; ToggleComparison and
  // UpdateCloudNavigation enable these later.
  for (CVyUIToolButton* button : {m_ui.tbZoomPrevious, m_ui.tbZoomNext, m_ui.tbRefresh, m_ui.tbExport})
    button->setEnabled(false);
  m_options.hidden = true;
  // The dock is narrow, so long labels are cut to 23 characters and the full text moves to the
  // tool tip. The English texts fit as they are: "Only in current drawing" has exactly 23. The cut
  // matters for longer translations.
  for (CVyUILabel* label : {m_ui.l_NotInCurrDwg, m_ui.l_OnlyInCurrDwg, m_ui.l_NoDiff, m_ui.label_2}) {
    const QString full = label->text();
    label->setText(elidedLabel(full, 23));
    label->setToolTip(full);
  }
  m_ui.comboBoxFileName->setVisible(false);

  CVySystemServices* services = Services();
  // Each manager may be missing; the flag records a registration that really happened, for the
  // destructor.
  if (CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr) {
    profiles->addReactor(this);
    m_reactors->profilesAdded = true;
  }
  if (CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr) {
    documents->AddReactor(&m_reactors->documents);
    m_reactors->documentsAdded = true;
  }
  if (OdEditorPtr editor = odedEditor()) {
    editor->addReactor(&m_reactors->editor);
    m_reactors->editorAdded = true;
  }
  // Must be set before the call below, since ReadDrawingVariables starts a run only when this is
  // true.
  m_initialised = true;
  // The drawing that is already open when the panel is first built.
  if (CVyDocument* document = ACTIVE_DOCUMENT())
    DocumentActivated(document);
}

CVyDlgDrawingCompare::~CVyDlgDrawingCompare()
{
  // First of all: the result callback made in updateProperties holds a weak reference to this and
  // does nothing once it has expired. A result that arrives during the Clear below thus never
  // enters the half-destroyed panel.
  m_life.reset();
  CVySystemServices* services = Services();
  if (CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr)
    if (m_reactors->profilesAdded)
      profiles->removeReactor(this);
  if (CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr)
    if (m_reactors->documentsAdded)
      documents->RemoveReactor(&m_reactors->documents);
  if (m_reactors->editorAdded)
    if (OdEditorPtr editor = odedEditor())
      editor->removeReactor(&m_reactors->editor);
  m_marginTimer->stop();
  // The last run was started with this panel's options, so the controller is emptied while the
  // panel's members still exist.
  if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
    controller->Clear();
  m_uploadReactor.reset();
}

// Gives the bare view tree its sizes, icons, tool tips and list items. It runs once, from the
// constructor, before any signal is connected.
void CVyDlgDrawingCompare::CreateUI()
{
  m_ui.setupUi(this);
  // Both areas stay disabled until OnFileChanged finds a usable reference drawing.
  m_ui.toolButtonsLayout->setEnabled(false);
  m_ui.scrollArea->setEnabled(false);
  m_ui.lineEditFileName->setText(QString());
  for (CVyUIBaseView* view : std::initializer_list<CVyUIBaseView*>{
         m_ui.tbToggleComparison, m_ui.tbZoomPrevious, m_ui.tbZoomNext, m_ui.tbRefresh, m_ui.tbExport,
         m_ui.leCurrentCloud, m_ui.leTotalCloud, m_ui.tbHelp}) {
    view->setMaximumHeight(26);
    view->setMaximumWidth(26);
  }
  m_ui.lCloudSeparator->setMaximumWidth(4);
  m_ui.pbLoadFile->setMaximumHeight(26);
  // The light styles use a field 2 lower than the dark ones. The two cloud fields were given 26 in
  // the loop above, so this later loop decides their height.
  const int fieldHeight = UiStyle() < 2 ? 24 : 26;
  for (CVyUIBaseView* view :
       std::initializer_list<CVyUIBaseView*>{m_ui.lineEditFileName, m_ui.leCurrentCloud, m_ui.leTotalCloud})
    view->setMaximumHeight(fieldHeight);
  updateComboboxItems();
  m_ui.scrollArea->setBorderWidth(0);
  m_ui.lCloudSeparator->setTextAlignment(CVyUIBaseView::kAlignCenter);
  m_ui.leCurrentCloud->setTextAlignment(CVyUIBaseView::kAlignCenter);
  m_ui.leTotalCloud->setTextAlignment(CVyUIBaseView::kAlignCenter);

  m_ui.tbToggleComparison->setIcon(loadIcon(QStringLiteral("toggle-on")));
  m_ui.tbZoomPrevious->setIcon(loadIcon(QStringLiteral("previous")));
  m_ui.tbZoomNext->setIcon(loadIcon(QStringLiteral("next")));
  m_ui.tbRefresh->setIcon(loadIcon(QStringLiteral("reload")));
  m_ui.tbExport->setIcon(loadIcon(QStringLiteral("export")));
  m_ui.tbHelp->setIcon(GetHelpIcon());
  m_ui.pbLoadFile->setIcon(loadIcon(QStringLiteral("load")));
  m_ui.pbLoadFile->setToolButtonStyle(CVyUIToolButton::kTextBesideIcon);

  m_ui.pbLoadFile->setToolTip(tr("Load the reference drawing"));
  m_ui.tbToggleComparison->setToolTip(tr("Toggles the comparison"));
  m_ui.tbZoomPrevious->setToolTip(tr("Zooms to the previous set"));
  m_ui.tbZoomNext->setToolTip(tr("Zooms to the next set"));
  m_ui.leCurrentCloud->setToolTip(tr("Current set"));
  m_ui.leTotalCloud->setToolTip(tr("Total set count"));
  m_ui.tbExport->setToolTip(tr("Export comparison result"));
  m_ui.tbRefresh->setToolTip(tr("Refresh"));
  m_ui.tbHelp->setToolTip(tr("Help"));
  m_ui.cboNotInCurrentDwgColors->setToolTip(
    tr("Specifies the color of entities that are not in the current drawing"));
  m_ui.cboOnlyInCurrentDwgColors->setToolTip(
    tr("Specifies the color of entities that are only in the current drawing"));
  m_ui.cboNoDiffColors->setToolTip(tr("Specifies the color of entities that are identical in both drawings"));
  m_ui.cboDisplayOrder->setToolTip(tr("Changes display order of comparison results"));
  m_ui.cboShowRevCloud->setToolTip(tr("Controls visibility of clouds around differences"));
  m_ui.cboDisplayRevColors->setToolTip(tr("Specifies the color of clouds"));
  m_ui.cboCloudShapes->setToolTip(tr("Specifies a choice of cloud shape"));
  m_ui.horizontalSlider->setToolTip(tr("Controls margines between differences and cloud"));
  m_ui.cboShowNote->setToolTip(tr("Controls whether text entities are compared"));
  m_ui.cboShowHatch->setToolTip(tr("Controls whether hatch entities are compared"));

  m_ui.scrollArea->setHorizontalScrollingEnabled(false);
  m_ui.cloudZoomLayout->setSpacing(6);
  setMinimumWidth(kMinimumWidth);
}

// Fills the lists in an order the rest of the panel relies on: the handlers and readers work with
// the index, not with the item data, except for the explosion list. Moving an item changes what is
// stored in the variables.
void CVyDlgDrawingCompare::updateComboboxItems()
{
  const auto yesNo = [](CVyUIComboBox* box) {
    box->clear();
    box->addItem(tr("Yes"), 1);
    box->addItem(tr("No"), 0);
  };
  // Index 0 is Yes and index 1 is No, so the stored flag is 1 when the index is 0. The earlier
  // blocking state is put back afterwards, so a caller that had already blocked the signals keeps
  // them blocked.
  for (CVyUIComboBox* box : {m_ui.cboShowRevCloud, m_ui.cboShowHatch, m_ui.cboShowNote}) {
    const bool blocked = box->signalsBlocked();
    box->blockSignals(true);
    yesNo(box);
    box->blockSignals(blocked);
  }
  const auto fill = [](CVyUIComboBox* box, std::initializer_list<std::pair<const char*, int>> items) {
    const bool blocked = box->signalsBlocked();
    box->blockSignals(true);
    box->clear();
    for (const auto& item : items)
      box->addItem(tr(item.first), item.second);
    box->blockSignals(blocked);
  };
  fill(m_ui.cboShowExplosion, {{"None", 0}, {"Entities", 1}, {"Primitives", 2}});
  m_ui.cboShowExplosion->blockSignals(true);
  // Index 2 is "Primitives" with the value 2, the same value updateProperties falls back to when
  // the item has no data.
  m_ui.cboShowExplosion->setCurrentIndex(2);
  m_ui.cboShowExplosion->blockSignals(false);
  // By index, Front is 0 and Back is 1, which OnFrontChanged stores as COMPAREFRONT 1 and 2.
  fill(m_ui.cboDisplayOrder, {{"Front", 1}, {"Back", 0}});
  fill(m_ui.cboCloudShapes, {{"Rectangle", 0}, {"Polygon", 1}});
  // With its row hidden the user cannot change this list, so the choice made above stays in force.
  m_ui.horizontalLayoutExplosion->setVisible(false);
}

// The result, dots included, is at most the given length with three dots: for a maximum of 23, a
// text of 30 characters keeps its first 20 and gains "...". The lower bound of 0 matters because
// QString::left returns the whole text for a negative count.
QString CVyDlgDrawingCompare::elidedLabel(const QString& text, int maximum)
{
  if (text.size() <= maximum)
    return text;
  return text.left(std::max(0, maximum - 3)) + tr("...");
}

// The icon names are the same in both styles; only the folder changes, so a new icon needs a file
// of that name in each of the two.
QIcon CVyDlgDrawingCompare::loadIcon(int style, const QString& name)
{
  const QString folder =
    style < 2 ? QStringLiteral("VelkraneLightStyle") : QStringLiteral("VelkraneDarkStyle");
  return QIcon(QStringLiteral(":/drawingcompare/%1/%2.svg").arg(folder, name));
}

QIcon CVyDlgDrawingCompare::loadIcon(const QString& name) { return loadIcon(UiStyle(), name); }

QIcon CVyDlgDrawingCompare::GetHelpIcon()
{
  return QIcon(UiStyle() < 2 ? QStringLiteral(":/images/svg_icons/light/command/help.svg")
                             : QStringLiteral(":/images/svg_icons/dark/command/help.svg"));
}

QIcon CVyDlgDrawingCompare::GetCancelIcon()
{
  return QIcon(UiStyle() < 2 ? QStringLiteral(":/images/svg_icons/light/cancel.svg")
                             : QStringLiteral(":/images/svg_icons/dark/cancel.svg"));
}

// Runs the texts through the translation and drops the results; it changes nothing in the panel.
void CVyDlgDrawingCompare::requiredTranslations()
{
  for (const char* text : {"DWG Compare",
                           "Differences",
                           "Not in current drawing",
                           "Only in current drawing",
                           "No difference",
                           "Display order",
                           "Revision Cloud",
                           "Display state",
                           "Display color",
                           "Shape",
                           "Size",
                           "Filters",
                           "Hatch",
                           "Note",
                           "Drawing compared information",
                           "Base Drawing",
                           "Second Drawing",
                           "Name",
                           "Size",
                           "Date created",
                           "Date modified",
                           "Saved by:",
                           "Compared information",
                           "Comparison method",
                           "Entity",
                           "Visual",
                           "Loading %1 file...",
                           "Exploding...",
                           "Processing...",
                           "Comparison...",
                           "Rendering..."})
    (void)tr(text);
}

void CVyDlgDrawingCompare::showEvent(CVyUIShowEvent*)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  // Nothing to do when model space is already active, so showing the panel there sends no command.
  if (!database || database->IsModelLayoutActive())
    return;
  // Comparisons are made in model space.
  OdString name;
  try {
    // The name of the model layout is read from the drawing instead of being written into the
    // code. A drawing whose records cannot be opened stays on its current layout.
    OdDbBlockTableRecordPtr model = database->getModelSpaceId().safeOpenObject();
    OdDbLayoutPtr layout = model->getLayoutId().safeOpenObject();
    name = layout->getLayoutName();
  } catch (const OdError&) {
    return;
  }
  if (name.isEmpty())
    return;
  if (CVySystemServices* services = Services()) {
    CVySystemServices::CVyExpressionParserData data;
    services->SendStringToExecute(&data, 5005, L"_.SHEET_CONTROL", 5005, L"_ACTIVATE", 5005, name.c_str(),
                                  5000);
  }
}

// Hiding the panel ends the comparison. The run is requested as well, because it is the run with
// hidden set that passes the new state to the controller.
void CVyDlgDrawingCompare::hideEvent(CVyUIHideEvent*) { ToggleComparison(false, true); }

void CVyDlgDrawingCompare::resizeEvent(CVyUIResizeEvent*) {}

void CVyDlgDrawingCompare::UpdateInternal() { update(); }

// The pointer serves only as a key and is not followed, so the call is valid even when the
// document is already gone. The entry has to go, or a new document at the same address would
// inherit the old reference list.
void CVyDlgDrawingCompare::DocumentDestroyed(CVyDocument* document) { m_versions.erase(document); }

// A margin still waiting for the timer is written now. The write goes to the active drawing, so
// after the switch it would land in the wrong one.
void CVyDlgDrawingCompare::DocumentToBeDeactivated(CVyDocument*) { OnSliderTimerTimeout(); }

// First brings back the reference chosen for this document, then loads the controls from its
// drawing. The second step matters for the cloud margin, which updateProperties takes from the
// slider and not from the drawing.
void CVyDlgDrawingCompare::DocumentActivated(CVyDocument* document)
{
  OnFileChanged(false, false);
  ReadDrawingVariables(document);
}

// ---- Options and system variables --------------------------------------------------------------

OdCmColor CVyDlgDrawingCompare::GetColor1()
{
  // Colour 1 belongs to what is only in the current drawing, colour 2 to what is only in the
  // reference. The index passed along is the one ResetVariables stores, here 82, so the two places
  // should stay equal.
  CVyHostAppServices* host = Host();
  return CVyUtils::ConvertStringToColor(
    host ? QString::fromStdWString(host->getCOMPARECOLOR1().c_str()) : QString(), IndexColor(82));
}

// The colour for what the current drawing lacks; index 1 is again the value ResetVariables stores.
OdCmColor CVyDlgDrawingCompare::GetColor2()
{
  CVyHostAppServices* host = Host();
  return CVyUtils::ConvertStringToColor(
    host ? QString::fromStdWString(host->getCOMPARECOLOR2().c_str()) : QString(), IndexColor(1));
}

OdCmColor CVyDlgDrawingCompare::GetCommonColor()
{
  CVyHostAppServices* host = Host();
  return CVyUtils::ConvertStringToColor(
    host ? QString::fromStdWString(host->getCOMPARECOLORCOMMON().c_str()) : QString(), IndexColor(253));
}

// Unlike the three colours above, this one is stored in the drawing, so each drawing can have its
// own and a document switch has to read it again.
OdCmColor CVyDlgDrawingCompare::GetCompareCloudColor(OdDbDatabase* database)
{
  if (!database)
    return IndexColor(40);
  return CVyUtils::ConvertStringToColor(ReadText(database, L"COMPARECOLORCLOUD"), IndexColor(40));
}

// 1 puts the current drawing in front and 2 puts it behind; a drawing without the variable counts
// as 1.
int CVyDlgDrawingCompare::GetCompareFront(OdDbDatabase* database)
{
  return database ? ReadShort(database, L"COMPAREFRONT", 1) : 1;
}

// Any value but 0 shows the clouds, and so does a missing host.
bool CVyDlgDrawingCompare::GetIsShowRevCloud()
{
  CVyHostAppServices* host = Host();
  return host ? host->getCOMPARESHOWRC() != 0 : true;
}

// Packs the colour with the helper of the options themselves, so that its channel order is the one
// used there.
OdUInt32 CVyDlgDrawingCompare::ColorToODRGB(const OdCmColor& color)
{
  return CDrawcompareOptions::Rgb(color.red(), color.green(), color.blue());
}

// Opens the bracket around a write to a variable. m_updating goes up before the event is fired, so
// that sysVarChanged ignores the panel's own write; without this each change would reload the
// controls and start another run. Each call needs its EndModelessOperationFire with the same
// operation name.
void CVyDlgDrawingCompare::StartModelessOperationFire()
{
  m_updating = true;
  VyThreadUtils::Task::StaticExecuteInMainThread([] {
    if (OdEditorPtr editor = odedEditor())
      editor->fire_modelessOperationWillStart(OdString(L"COMPARE_VALUE"));
  });
}

// Closes the bracket. The flag drops only after the end event has been fired, so a change reported
// up to then still counts as the panel's own.
void CVyDlgDrawingCompare::EndModelessOperationFire()
{
  VyThreadUtils::Task::StaticExecuteInMainThread([] {
    if (OdEditorPtr editor = odedEditor())
      editor->fire_modelessOperationEnded(OdString(L"COMPARE_VALUE"));
  });
  m_updating = false;
}

// The options are rebuilt first, since RunComparison passes m_options on just as they stand.
// During construction only this first half happens.
void CVyDlgDrawingCompare::rebuildAndRun()
{
  updateProperties();
  if (m_initialised)
    RunComparison();
}

// Stores a number in the active drawing, between the two operation events. An error is caught
// inside, so the closing event is still fired and m_updating does not stay raised, which would
// make the panel deaf to later changes.
void CVyDlgDrawingCompare::writeDrawingVariable(const wchar_t* name, int value)
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  StartModelessOperationFire();
  try {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
    rb->setInt16(static_cast<OdInt16>(value));
    database->setSysVar(OdString(name), rb.get());
  } catch (const OdError&) {
    // The value stays in the control; the next read restores the drawing's.
  }
  EndModelessOperationFire();
}

// The same for a text value, with a string buffer in place of the 16-bit one.
void CVyDlgDrawingCompare::writeDrawingVariable(const wchar_t* name, const QString& value)
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  StartModelessOperationFire();
  try {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(OdString(value.toStdWString().c_str()));
    database->setSysVar(OdString(name), rb.get());
  } catch (const OdError&) {
  }
  EndModelessOperationFire();
}

// The new colour goes to the host first, because updateProperties reads it back from there and not
// from the control. If the host refuses the value, the run goes on with the one still stored.
void CVyDlgDrawingCompare::OnColor1Changed()
{
  if (CVyHostAppServices* host = Host()) {
    StartModelessOperationFire();
    try {
      host->setCOMPARECOLOR1(
        OdString(ColorText(m_ui.cboOnlyInCurrentDwgColors->getColor()).toStdWString().c_str()));
    } catch (const OdError&) {
    }
    EndModelessOperationFire();
  }
  rebuildAndRun();
}

// The box for what is missing from the current drawing feeds colour 2; the numbers do not follow
// the order of the boxes on screen.
void CVyDlgDrawingCompare::OnColor2Changed()
{
  if (CVyHostAppServices* host = Host()) {
    StartModelessOperationFire();
    try {
      host->setCOMPARECOLOR2(
        OdString(ColorText(m_ui.cboNotInCurrentDwgColors->getColor()).toStdWString().c_str()));
    } catch (const OdError&) {
    }
    EndModelessOperationFire();
  }
  rebuildAndRun();
}

// Same path as the two colours above: store in the host, then rebuild from the stored value.
void CVyDlgDrawingCompare::OnCommonColorChanged()
{
  if (CVyHostAppServices* host = Host()) {
    StartModelessOperationFire();
    try {
      host->setCOMPARECOLORCOMMON(
        OdString(ColorText(m_ui.cboNoDiffColors->getColor()).toStdWString().c_str()));
    } catch (const OdError&) {
    }
    EndModelessOperationFire();
  }
  rebuildAndRun();
}

void CVyDlgDrawingCompare::OnShowRectangleChanged()
{
  if (CVyHostAppServices* host = Host()) {
    StartModelessOperationFire();
    try {
      // Index 0 is Yes, so it is stored as 1.
      host->setCOMPARESHOWRC(m_ui.cboShowRevCloud->currentIndex() == 0 ? 1 : 0);
    } catch (const OdError&) {
    }
    EndModelessOperationFire();
  }
  rebuildAndRun();
}

void CVyDlgDrawingCompare::OnColorCloudChanged()
{
  // The cloud colour lives in the drawing, so without one there is nowhere to store it and no run
  // is started.
  if (!ActiveDatabase())
    return;
  writeDrawingVariable(L"COMPARECOLORCLOUD", ColorText(m_ui.cboDisplayRevColors->getColor()));
  rebuildAndRun();
}

void CVyDlgDrawingCompare::OnFrontChanged()
{
  if (!ActiveDatabase())
    return;
  // The list index starts at 0 and the variable at 1: Front is stored as 1 and Back as 2.
  // ReadDrawingVariables maps 2 back to index 1.
  writeDrawingVariable(L"COMPAREFRONT", m_ui.cboDisplayOrder->currentIndex() + 1);
  rebuildAndRun();
}

void CVyDlgDrawingCompare::OnCloudShapeChanged()
{
  if (!ActiveDatabase())
    return;
  // Polygon is index 1 and stored as 1; any other index, also -1 for no selection, is stored as 0
  // for the rectangle.
  writeDrawingVariable(L"COMPARERCSHAPE", m_ui.cboCloudShapes->currentIndex() == 1 ? 1 : 0);
  rebuildAndRun();
}

void CVyDlgDrawingCompare::OnHatchChanged()
{
  if (!ActiveDatabase())
    return;
  // Yes is index 0 and stored as 1, which updateProperties turns round into ignoreHatch being
  // false.
  writeDrawingVariable(L"COMPAREHATCH", m_ui.cboShowHatch->currentIndex() == 0 ? 1 : 0);
  rebuildAndRun();
}

void CVyDlgDrawingCompare::OnTextFlagChanged()
{
  if (!ActiveDatabase())
    return;
  // The same mapping as for hatches: choosing No stores 0, and the run then ignores texts.
  writeDrawingVariable(L"COMPARETEXT", m_ui.cboShowNote->currentIndex() == 0 ? 1 : 0);
  rebuildAndRun();
}

// This choice has no variable behind it; updateProperties takes it straight from the list.
void CVyDlgDrawingCompare::OnShowExplosionFlagChanged() { rebuildAndRun(); }

// Shows each new margin at once but delays storing it. Every move restarts the timer, so a quick
// drag from 5 to 8 may start runs for 6, 7 and 8 yet writes COMPARERCMARGIN once, with 8. The
// first test also drops a repeat of the value that is already waiting.
void CVyDlgDrawingCompare::OnCloudMarginChanged()
{
  const int value = m_ui.horizontalSlider->value();
  if (value == m_pendingMargin || m_updating)
    return;
  m_pendingMargin = value;
  m_marginTimer->stop();
  m_marginTimer->start(2000);
  rebuildAndRun();
}

// Writes the waiting margin, whether the timer ran out or the document is about to be left.
// Stopping the timer first makes it fire once per change, and a second call finds -1 and does
// nothing.
void CVyDlgDrawingCompare::OnSliderTimerTimeout()
{
  m_marginTimer->stop();
  // -1 means that nothing is waiting; the slider starts at 1, so no real margin can be mistaken
  // for it.
  if (m_pendingMargin == -1)
    return;
  if (ActiveDatabase())
    writeDrawingVariable(L"COMPARERCMARGIN", std::clamp(m_pendingMargin, 1, 25));
  m_pendingMargin = -1;
}

// Loads the values kept by the host, which hold for all drawings, into their controls. It serves
// the constructor, a change of profile and a change of one of these variables from outside.
void CVyDlgDrawingCompare::ReadVariables()
{
  m_updating = true;
  CVyUIBaseView* boxes[] = {m_ui.cboOnlyInCurrentDwgColors, m_ui.cboNotInCurrentDwgColors,
                            m_ui.cboNoDiffColors, m_ui.cboShowRevCloud};
  // Setting a control would otherwise call its handler, which would write the value straight back
  // and start a run for each of the four. Blocked, they lead to the single run below.
  for (CVyUIBaseView* box : boxes)
    box->blockSignals(true);
  m_ui.cboOnlyInCurrentDwgColors->setColor(GetColor1());
  m_ui.cboNotInCurrentDwgColors->setColor(GetColor2());
  m_ui.cboNoDiffColors->setColor(GetCommonColor());
  m_ui.cboShowRevCloud->setCurrentIndex(GetIsShowRevCloud() ? 0 : 1);
  for (CVyUIBaseView* box : boxes)
    box->blockSignals(false);
  updateProperties();
  if (m_initialised)
    RunComparison();
  m_updating = false;
}

// The counterpart for the values stored in the drawing. It is needed on each document switch,
// because the controls still show the settings of the drawing before.
void CVyDlgDrawingCompare::ReadDrawingVariables(CVyDocument* document)
{
  if (!document)
    return;
  CVyDatabase* database = document->GetVyDatabase();
  // A document without a drawing leaves the controls as they are.
  if (!database)
    return;
  m_updating = true;
  CVyUIBaseView* controls[] = {m_ui.cboDisplayRevColors, m_ui.cboDisplayOrder, m_ui.cboShowHatch,
                               m_ui.horizontalSlider,    m_ui.cboCloudShapes,  m_ui.cboShowNote};
  for (CVyUIBaseView* control : controls)
    control->blockSignals(true);
  m_ui.cboDisplayRevColors->setColor(GetCompareCloudColor(database));
  // The reverse of the index plus 1 in OnFrontChanged: only 2 selects Back, and any other value
  // shows as Front.
  m_ui.cboDisplayOrder->setCurrentIndex(GetCompareFront(database) == 2 ? 1 : 0);
  // The variable and the index run in opposite directions: a stored 1 gives index 0, Yes. A
  // drawing without the variable reads as 0 here and shows No, while for texts the fallback is 1
  // and shows Yes.
  m_ui.cboShowHatch->setCurrentIndex(ReadShort(database, L"COMPAREHATCH", 0) != 0 ? 0 : 1);
  m_ui.horizontalSlider->setValue(ReadShort(database, L"COMPARERCMARGIN", 5));
  m_ui.cboCloudShapes->setCurrentIndex(ReadShort(database, L"COMPARERCSHAPE", 0) != 0 ? 1 : 0);
  m_ui.cboShowNote->setCurrentIndex(ReadShort(database, L"COMPARETEXT", 1) != 0 ? 0 : 1);
  for (CVyUIBaseView* control : controls)
    control->blockSignals(false);
  updateProperties();
  if (m_initialised)
    RunComparison();
  m_updating = false;
}

// Writes the six drawing values from the controls in one transaction, so that the drawing takes
// either the whole set or, after an error, none of it. The index mappings are the same as in the
// single handlers and have to change with them.
void CVyDlgDrawingCompare::WriteDrawingVariables(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  const auto writeShort = [database](const wchar_t* name, int value) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
    rb->setInt16(static_cast<OdInt16>(value));
    database->setSysVar(OdString(name), rb.get());
  };
  try {
    database->startTransaction();
    writeShort(L"COMPARERCMARGIN", m_ui.horizontalSlider->value());
    writeShort(L"COMPARETEXT", m_ui.cboShowNote->currentIndex() == 0 ? 1 : 0);
    writeShort(L"COMPAREHATCH", m_ui.cboShowHatch->currentIndex() == 0 ? 1 : 0);
    writeShort(L"COMPAREFRONT", m_ui.cboDisplayOrder->currentIndex() + 1);
    writeShort(L"COMPARERCSHAPE", m_ui.cboCloudShapes->currentIndex() == 1 ? 1 : 0);
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(OdString(ColorText(m_ui.cboDisplayRevColors->getColor()).toStdWString().c_str()));
    database->setSysVar(OdString(L"COMPARECOLORCLOUD"), rb.get());
    database->endTransaction();
  } catch (const OdError&) {
    database->abortTransaction();
  }
}

// Stores the default values in the host and then reads them back, so that the controls, m_options
// and the picture follow from the stored values as after any other change. The drawing's own
// variables are left alone.
void CVyDlgDrawingCompare::ResetVariables()
{
  if (CVyHostAppServices* host = Host()) {
    host->setCOMPARECOLOR1(OdString(L"82"));
    host->setCOMPARECOLOR2(OdString(L"1"));
    host->setCOMPARECOLORCOMMON(OdString(L"253"));
    host->setCOMPARESHOWRC(1);
    host->setCOMPAREPROPS(0);
  }
  ReadVariables();
}

void CVyDlgDrawingCompare::currentProfileChanged(const CVyString&) { ReadVariables(); }

void CVyDlgDrawingCompare::currentProfileReset(const CVyString&) { ResetVariables(); }

void CVyDlgDrawingCompare::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  // The panel's own writes and loads also end up here as notifications; they are already dealt
  // with and must not start a second round.
  if (m_updating)
    return;
  // The names fall into three groups by where the value is shown: in controls fed by the host, in
  // controls fed by the drawing, or in no control at all. A new variable has to be added to the
  // right list, or a change from the command line passes unnoticed.
  static const wchar_t* const application[] = {L"COMPARECOLOR1", L"COMPARECOLOR2", L"COMPARECOLORCOMMON",
                                               L"COMPAREPROPS", L"COMPARESHOWRC"};
  static const wchar_t* const drawing[] = {L"COMPARECOLORCLOUD", L"COMPAREFRONT",   L"COMPAREHATCH",
                                           L"COMPARERCMARGIN",   L"COMPARERCSHAPE", L"COMPARETEXT",
                                           L"COMPARETOLERANCE"};
  // No control shows these, so it is enough to rebuild the options and run again.
  static const wchar_t* const show[] = {L"COMPARESHOW1", L"COMPARESHOW2", L"COMPARESHOWCOMMON"};
  const auto in = [&name](const auto& names) {
    for (const wchar_t* candidate : names)
      if (name == OdString(candidate))
        return true;
    return false;
  };
  if (in(application))
    ReadVariables();
  else if (in(drawing))
    ReadDrawingVariables(ACTIVE_DOCUMENT());
  else if (in(show))
    rebuildAndRun();
}

// Collects everything a run needs into a copy and replaces m_options at the end. Nothing is run
// here. The copy carries over what is not set below, such as hidden, reload and the export name,
// which is why those that hold for a single run have to be cleared by the method that set them.
void CVyDlgDrawingCompare::updateProperties()
{
  CDrawcompareOptions next(m_options);
  CVyDatabase* database = ActiveDatabase();
  const CDrawcompareFileResolver resolver = GetReferenceFileResolver();
  next.referenceColor = ColorToODRGB(GetColor2());
  next.currentColor = ColorToODRGB(GetColor1());
  next.commonColor = ColorToODRGB(GetCommonColor());
  next.showClouds = GetIsShowRevCloud();
  // Without a drawing the values in this block keep what the last drawing left in them.
  if (database) {
    next.showReference = ReadShort(database, L"COMPARESHOW2", 1) == 1;
    next.currentInFront = GetCompareFront(database) == 1;
    next.cloudColor = ColorToODRGB(GetCompareCloudColor(database));
    next.polygonClouds = ReadShort(database, L"COMPARERCSHAPE", 0) != 0;
    // Taken from the slider because the variable lags behind: OnCloudMarginChanged stores a new
    // margin only when the timer has run out.
    next.cloudMargin = m_ui.horizontalSlider->value();
    // The variables say what is compared and the options say what is ignored, hence the test for
    // 0. Without a stored value hatches are ignored and texts are compared.
    next.ignoreHatch = ReadShort(database, L"COMPAREHATCH", 0) == 0;
    next.ignoreText = ReadShort(database, L"COMPARETEXT", 1) == 0;
  }
  const QVariant explosion = m_ui.cboShowExplosion->itemData(m_ui.cboShowExplosion->currentIndex());
  next.explosion = explosion.isValid() ? explosion.toInt() : 2;
  // The callback may be called after the panel has gone. It holds only a weak reference to m_life
  // and looks at it before it touches the panel.
  std::weak_ptr<int> life = m_life;
  // The copy brings the callback of the previous options along; without this line each rebuild
  // would add one more and OnResult would be called several times for one run.
  next.callbacks.clear();
  next.callbacks.push_back([this, life](CDrawcompareOptions::Result result) {
    if (!life.expired())
      OnResult(result);
  });
  // Asks with false, which returns the name known so far and does not wait for a download while
  // the panel is being updated. The name may be empty for an item that has no local copy yet.
  const OdString name = resolver.GetString(false);
  // The index of the current cloud only makes sense for one pair of drawings. Another drawing,
  // another reference or none at all starts again with no cloud chosen, while a mere change of
  // colour keeps the position.
  if (name.isEmpty() || m_options.database != database || m_options.referenceFile.GetString(false) != name)
    m_currentCloud = -1;
  next.database = database;
  next.referenceFile = resolver;
  m_options = next;
}

void CVyDlgDrawingCompare::ParamsChange() { rebuildAndRun(); }

// ---- Reference drawing and versions ------------------------------------------------------------

VyCommonFile::IItemPtr CVyDlgDrawingCompare::ItemVersions::GetItem(std::size_t index, bool preferLocal) const
{
  // An index outside the list and an entry that lost all its items both give null, so callers have
  // to check the result.
  if (index >= entries.size() || entries[index].empty())
    return nullptr;
  const Entry& entry = entries[index];
  // In an entry the version stands last and a stored file that came before it stands in front.
  if (!preferLocal)
    return entry.back();
  // With preferLocal the first item that already has a file to open wins. If none has one, the
  // front item is used and its file is requested later by the resolver.
  for (const VyCommonFile::IItemPtr& item : entry)
    if (item && !item->GetAccessName().isEmpty())
      return item;
  return entry.front();
}

int CVyDlgDrawingCompare::ItemVersions::Update(const VyCommonFile::IItemPtr& item)
{
  // A single item goes the same way as a list of one, so a null item replaces the list with an
  // empty choice.
  return Update(std::vector<VyCommonFile::IItemPtr>{item});
}

// Merges a new list into the entries and tries to keep the user's selection. It returns 1 when
// another file has taken the place of the old one, 2 when the selected version or the whole list
// is gone, and 0 when the selection still stands. OnVersions ends the comparison on 2.
int CVyDlgDrawingCompare::ItemVersions::Update(const std::vector<VyCommonFile::IItemPtr>& items)
{
  using VyCommonFile::IItem;
  const VyCommonFile::IItemPtr current =
    selected < entries.size() && !entries[selected].empty() ? entries[selected].back() : nullptr;
  // An empty list clears the choice; that is a loss, and so a 2, only if something had been
  // selected.
  if (items.empty()) {
    if (!current)
      return 0;
    entries.clear();
    selected = 0;
    return 2;
  }
  // Another id means another file, so nothing of the old entries can be reused and the selection
  // starts at the first item.
  if (!current || !items.front() || items.front()->GetId().compare(current->GetId()) != 0) {
    entries.clear();
    for (const VyCommonFile::IItemPtr& item : items)
      entries.push_back(Entry{item});
    selected = 0;
    return 1;
  }
  // The first version list for a file picked as a plain stored file. The newcomer joins the stored
  // file in entry 0, so its local copy stays usable: with versions v3, v2 and v1 the entries
  // become stored file and v3, then v2, then v1.
  if (current->GetType() == IItem::kStoredFile && items.front()->GetType() == IItem::kVersion) {
    if (entries.empty())
      entries.emplace_back();
    entries[0].push_back(items.front());
    for (std::size_t i = 1; i < items.size(); ++i)
      entries.push_back(Entry{items[i]});
    return 0;
  }
  // Remembers for each old entry the item with the local copy and the version it belonged to,
  // before the entries are rebuilt.
  std::vector<std::pair<VyCommonFile::IItemPtr, VyCommonFile::IItemPtr>> old;
  for (std::size_t i = 0; i < entries.size(); ++i)
    old.emplace_back(GetItem(i, true), entries[i].empty() ? nullptr : entries[i].back());
  entries.clear();
  bool found = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const VyCommonFile::IItemPtr& item = items[i];
    VyCommonFile::IItemPtr carried;
    // Only an item other than the version itself is carried (the stored file's local copy).
    for (const auto& pair : old)
      if (pair.second && item && *pair.second == *item) {
        if (pair.first && pair.first != pair.second && !(*pair.first == *pair.second))
          carried = pair.first;
        break;
      }
    // The selection follows the version, not its position: if v3 was selected at index 0 and the
    // new list is v4, v3, v2, it moves to index 1 and the result is 0. The first match counts if a
    // version is listed twice.
    if (item && *item == *current && !found) {
      selected = i;
      found = true;
    }
    Entry entry;
    if (carried)
      entry.push_back(carried);
    entry.push_back(item);
    entries.push_back(entry);
  }
  const int code = found ? 0 : 2;
  if (!found)
    selected = 0;
  // Below the first entry a stored file is worth keeping only for its local copy. Entry 0 is left
  // out, since its stored file may still get a copy.
  for (std::size_t e = 1; e < entries.size(); ++e) {
    Entry& entry = entries[e];
    // Counts down so that erasing an item does not shift those still to be looked at.
    for (std::size_t i = entry.size(); i-- > 0;)
      if (entry[i] && entry[i]->GetType() == IItem::kStoredFile && entry[i]->GetAccessName().isEmpty())
        entry.erase(entry.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return code;
}

// Creates an empty list on first use. Callers check for an active document beforehand, since
// otherwise an entry under a null key would appear.
CVyDlgDrawingCompare::ItemVersions& CVyDlgDrawingCompare::ActiveVersions()
{
  return m_versions[ACTIVE_DOCUMENT()];
}

void CVyDlgDrawingCompare::OnLoadFileClicked()
{
  if (!ACTIVE_DOCUMENT())
    return;
  std::unique_ptr<VyCommonFile::UI::IDialog> dialog = VyCommonFile::UI::IDialogFactory::Create();
  if (!dialog)
    return;
  VyCommonFile::IItemPtr chosen;
  const int status = dialog->Run(chosen, nullptr);
  if (status == -5002 || !chosen)
    return;
  ItemVersions& versions = ActiveVersions();
  versions.Update(chosen);
  // Asked only after the item is in the list: OnVersions looks for an entry with the same id and
  // ignores an answer that matches none.
  chosen->RequestVersions(this, true);
  m_referenceItem = versions.GetItem(versions.selected, true);
  OnFileChanged(false, false);
}

// Called for each change of the text. It passes false for the message, so a half-typed path merely
// disables the lower part of the panel and starts no run until it names an existing file.
void CVyDlgDrawingCompare::OnRefDrawingEdited()
{
  if (!ACTIVE_DOCUMENT())
    return;
  const QString text = m_ui.lineEditFileName->text();
  ActiveVersions().Update(VyCommonFile::IItem::CreateItem(CVyString(text), VyCommonFile::IItem::kLocalPath));
  OnFileChanged(false, false);
}

// Enter takes the text as it stands and then repeats the check with the message switched on, so a
// wrong path is reported only when the user has finished typing.
void CVyDlgDrawingCompare::OnRefDrawingEditingFinished(int key, int)
{
  if (key != kKeyReturn && key != kKeyEnter)
    return;
  OnRefDrawingEdited();
  OnFileChanged(true, false);
  m_ui.lineEditFileName->setEventAccepted(true);
}

void CVyDlgDrawingCompare::OnFileComboboxChanged()
{
  // An empty list reports index -1, which would turn into a huge number as size_t; the lower bound
  // makes it 0.
  ActiveVersions().selected = static_cast<std::size_t>(std::max(0, m_ui.comboBoxFileName->currentIndex()));
  OnFileChanged(false, false);
}

// Brings the panel in line with the selected entry of the active document: it checks the item,
// fills the name field or the version list, enables the rest and ends in ToggleComparison.
// showError reports a missing file and stops there, and noRun updates the display without starting
// a comparison.
void CVyDlgDrawingCompare::OnFileChanged(bool showError, bool noRun)
{
  if (!ACTIVE_DOCUMENT())
    return;
  ItemVersions& versions = ActiveVersions();
  const VyCommonFile::IItemPtr item =
    versions.selected < versions.entries.size() && !versions.entries[versions.selected].empty()
      ? versions.entries[versions.selected].back()
      : nullptr;
  bool valid = false;
  if (!item) {
    valid = false;
  } else if (!item->IsLocalFile()) {
    // A remote item counts as usable without a look at the disk, because its file may not have
    // been fetched yet. The resolver does that during the run.
    valid = true;
    if (!m_uploadReactor)
      if (VyCommonFile::IProvider* provider = VyCommonFile::IFactory::GetProvider(item))
        m_uploadReactor = std::make_unique<CDrawcompareVersionUploadReactor>(provider, this);
  } else {
    const QFileInfo file(item->GetFullName().toQString());
    valid = !item->GetFullName().isEmpty() && file.exists() && file.isFile();
  }
  // Leaves before the controls are touched; when Enter was pressed, the quiet pass just before has
  // already updated them.
  if (!valid && showError) {
    if (CVySystemServices* services = Services())
      services->MessageBox(
        CVyString(tr("Cannot open the specified drawing file.\nVerify that the file exists.")),
        CVyString(tr("Information")), 48);
    return;
  }
  m_ui.lineEditFileName->blockSignals(true);
  // The field keeps what the user is typing.
  const QString shown = item ? item->GetFullName().toQString() : QString();
  if (m_ui.lineEditFileName->text() != shown)
    m_ui.lineEditFileName->setText(shown);
  // A remote item's name is not a path the user could edit, so the field is locked for it.
  m_ui.lineEditFileName->setReadOnly(item && !item->IsLocalFile());
  m_ui.lineEditFileName->blockSignals(false);

  // Clearing and refilling moves the index. Unblocked, OnFileComboboxChanged would overwrite the
  // selection with 0 and call this method again.
  m_ui.comboBoxFileName->blockSignals(true);
  m_ui.comboBoxFileName->clear();
  for (const ItemVersions::Entry& entry : versions.entries)
    m_ui.comboBoxFileName->addItem(entry.empty() || !entry.back() ? QString()
                                                                  : entry.back()->GetLabel().toQString());
  m_ui.comboBoxFileName->setCurrentIndex(
    versions.selected < versions.entries.size() ? static_cast<int>(versions.selected) : 0);
  const VyCommonFile::IItemPtr preferred = versions.GetItem(versions.selected, true);
  m_ui.comboBoxFileName->setToolTip(
    versions.entries.empty() || !preferred ? QString() : preferred->GetFullName().toQString());
  m_ui.comboBoxFileName->blockSignals(false);

  m_ui.toolButtonsLayout->setEnabled(valid);
  m_ui.scrollArea->setEnabled(valid);
  // Just one of the two fields is visible: the list for a version, the text field for anything
  // else, also when nothing is chosen.
  const bool version = item && item->GetType() == VyCommonFile::IItem::kVersion;
  m_ui.lineEditFileName->setVisible(!version);
  m_ui.comboBoxFileName->setVisible(version);
  // Keeps the on or off state as it is. The call is still needed without a run, since it renews
  // m_referenceItem and the options.
  ToggleComparison(m_comparisonOn, valid && !noRun);
}

CDrawcompareFileResolver CVyDlgDrawingCompare::GetReferenceFileResolver() const
{
  // The item is captured by value and the panel is not captured at all. The resolver can thus be
  // used on the task's thread, and a later choice in the panel does not change the file of a run
  // already started.
  const VyCommonFile::IItemPtr item = m_referenceItem;
  return CDrawcompareFileResolver([item](bool fetch) -> OdString {
    if (!item)
      return OdString();
    if (fetch) {
      std::unique_ptr<VyCommonFile::IWaitItemReactor> wait = VyCommonFile::IWaitItemReactor::Create();
      // Bounded, and given up when the run is aborted: a copy that never arrives ends the wait and
      // the engine reports the failed read.
      wait->Wait(item->RequestAccessName(wait.get(), false), 60000, [] {
        VyThreadUtils::Task* task = VyThreadUtils::Task::GetCurrentTask();
        return task && task->IsAborted();
      });
    }
    return OdString(item->GetAccessName().toQString().toStdWString().c_str());
  });
}

// Starts a comparison with a given item from outside the panel. It returns false and changes
// nothing when no document is open or the index is out of range.
bool CVyDlgDrawingCompare::Invoke(const std::vector<VyCommonFile::IItemPtr>& items, std::size_t index)
{
  if (!ACTIVE_DOCUMENT() || index >= items.size())
    return false;
  ActiveVersions().Update(items[index]);
  if (items[index])
    items[index]->RequestVersions(this, true);
  // Set before OnFileChanged, which passes this state on to ToggleComparison; the other way round,
  // the panel would update itself as switched off.
  m_comparisonOn = true;
  OnFileChanged(false, false);
  if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
    if (CVyUIDockWidget* dock = controller->GetDockWidget()) {
      dock->setVisible(true);
      if (auto* widget = qobject_cast<QWidget*>(dock->getHandle()))
        widget->raise();
    }
  return true;
}

// Drops the reference of the active document if it is the given item; any other item is ignored.
// The engine's results are cleared with it, as they were made from that file.
void CVyDlgDrawingCompare::Invalidate(const VyCommonFile::IItemPtr& item)
{
  if (!item)
    return;
  ItemVersions& versions = ActiveVersions();
  const VyCommonFile::IItemPtr current =
    versions.selected < versions.entries.size() && !versions.entries[versions.selected].empty()
      ? versions.entries[versions.selected].back()
      : nullptr;
  if (!current || current->GetId().compare(item->GetId()) != 0)
    return;
  // The references to the entry taken above are invalid from here on. OnFileChanged makes a new,
  // empty one, and so shows the panel without a reference.
  m_versions.erase(ACTIVE_DOCUMENT());
  OnFileChanged(false, false);
  m_currentCloud = -1;
  if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
    controller->Clear();
  ToggleComparison(false, true);
}

QString CVyDlgDrawingCompare::GetIcon() const
{
  return UiStyle() < 2 ? QStringLiteral(":/images/svg_icons/light/compare/compare_drawings.svg")
                       : QStringLiteral(":/images/svg_icons/dark/compare/compare_drawings.svg");
}

// Takes a new version list for an item and applies it to each document that has this item
// selected. The lists of documents in the background are updated too, but only the active one
// changes the panel. The calls below look up the active document's entry, which exists already, so
// the map does not grow during the loop.
void CVyDlgDrawingCompare::OnVersions(const VyCommonFile::IItemPtr& item)
{
  if (!item)
    return;
  CVyDocument* active = ACTIVE_DOCUMENT();
  for (auto& [document, versions] : m_versions) {
    const VyCommonFile::IItemPtr preferred = versions.GetItem(versions.selected, true);
    if (!preferred || preferred->GetId().compare(item->GetId()) != 0)
      continue;
    std::vector<VyCommonFile::IItemPtr> list = item->GetVersions();
    // An item without versions stands for itself. An empty list would make Update report the
    // selection as lost and end the comparison.
    if (list.empty())
      list.push_back(item);
    const int code = versions.Update(list);
    // The version being compared no longer exists, so the picture made from it has to go.
    if (code == 2 && document == active) {
      ToggleComparison(false, true);
      if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
        controller->Clear();
    }
    // Refreshes the list without a run: the arrival of version data alone does not repeat the
    // comparison.
    if (document == active)
      OnFileChanged(false, true);
  }
}

// Asks again for the versions of a changed item wherever it is selected, and leaves the present
// entries in place until the new list is there.
void CVyDlgDrawingCompare::InvalidateItem(const VyCommonFile::IItemPtr& item)
{
  if (!item)
    return;
  for (auto& entry : m_versions) {
    const VyCommonFile::IItemPtr preferred = entry.second.GetItem(entry.second.selected, true);
    if (preferred && preferred->GetId().compare(item->GetId()) == 0)
      preferred->RequestVersions(this, true);
  }
}

// ---- Runs and navigation -----------------------------------------------------------------------

void CVyDlgDrawingCompare::RunComparison()
{
  // Comes before Run so that a result reported from within that call finds the running state
  // already set and can end it. Without a controller no result would ever come, so the state is
  // ended right here.
  OnComparisonWillStart();
  if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
    controller->Run(m_options);
  else
    OnComparisonEnded();
}

void CVyDlgDrawingCompare::OnResult(CDrawcompareOptions::Result result)
{
  OnComparisonEnded();
  // Switches off without asking for another run; with one, a run that fails again would come
  // straight back here.
  if (result != CDrawcompareOptions::Succeeded)
    ToggleComparison(false, false);
}

// Turns the refresh button into a cancel button while a run is on. m_running is what OnRefresh
// uses to tell the two roles apart, so icon and flag have to change together.
void CVyDlgDrawingCompare::OnComparisonWillStart()
{
  m_ui.tbZoomPrevious->setEnabled(false);
  m_ui.tbZoomNext->setEnabled(false);
  m_ui.tbRefresh->setIcon(GetCancelIcon());
  m_ui.tbRefresh->setToolTip(tr("Cancel"));
  m_running = true;
}

void CVyDlgDrawingCompare::OnComparisonEnded()
{
  // The clouds may have changed with the run; this also brings back the two zoom buttons, provided
  // there are clouds.
  UpdateCloudNavigation();
  m_ui.tbRefresh->setIcon(loadIcon(QStringLiteral("reload")));
  m_ui.tbRefresh->setToolTip(tr("Refresh"));
  m_running = false;
}

// The one place that changes m_comparisonOn together with the controls that depend on it. Without
// an active document nothing changes, not even the flag.
void CVyDlgDrawingCompare::ToggleComparison(bool on, bool run)
{
  if (!ACTIVE_DOCUMENT())
    return;
  ItemVersions& versions = ActiveVersions();
  // The resolver is built from m_referenceItem, so the item has to be renewed before
  // updateProperties.
  m_referenceItem = versions.GetItem(versions.selected, true);
  m_comparisonOn = on;
  updateProperties();
  m_ui.tbRefresh->setEnabled(on);
  m_ui.tbExport->setEnabled(on);
  m_ui.cloudZoomLayout->setEnabled(on);
  // The result shows only when the user has switched it on and SetComparisonVisible allows it.
  // Either one alone hides it, and the user's choice survives a time when it is not allowed.
  m_options.hidden = !(on && m_comparisonAllowed);
  m_ui.tbToggleComparison->setIcon(loadIcon(on ? QStringLiteral("toggle-on") : QStringLiteral("toggle-off")));
  m_toggleIcon = on ? QStringLiteral("toggle-on") : QStringLiteral("toggle-off");
  // Switching off with run set also goes through the controller, with hidden set in the options.
  if (run)
    RunComparison();
}

void CVyDlgDrawingCompare::OnToggleComparison() { ToggleComparison(!m_comparisonOn, true); }

void CVyDlgDrawingCompare::SetComparisonVisible(bool allowed)
{
  CVyDrawingComparePanelBase::SetComparisonVisible(allowed);
  // A repeated value ends here, so it does not cost a run.
  if (allowed == m_comparisonAllowed)
    return;
  m_comparisonAllowed = allowed;
  // m_comparisonOn stays untouched, so the comparison comes back by itself when it is allowed
  // again.
  m_options.hidden = !(m_comparisonOn && allowed);
  if (m_initialised && ACTIVE_DOCUMENT())
    RunComparison();
}

void CVyDlgDrawingCompare::Clear()
{
  CVyDrawingComparePanelBase::Clear();
  m_currentCloud = -1;
  // The controller's Clear calls back here only through its Cancel; this one does not recurse.
  if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
    controller->Clear();
  // After the engine has been emptied the panel is switched off too, with a hidden run to pass
  // this on.
  ToggleComparison(false, true);
}

// Cancels a run in progress, or else reads the reference again and compares anew. In both cases
// the chosen cloud is forgotten, as the clouds may be counted differently afterwards.
void CVyDlgDrawingCompare::OnRefresh()
{
  m_currentCloud = -1;
  if (m_running) {
    if (CDrawcompareUtils* controller = CDrawcompareUtils::Get())
      controller->Abort();
    m_running = false;
    OnComparisonEnded();
    ToggleComparison(false, true);
    return;
  }
  // Holds for this one run. Left set, it would be copied by updateProperties and make every later
  // change of a colour reload the file.
  m_options.reload = true;
  m_options.referenceFile = GetReferenceFileResolver();
  RunComparison();
  m_options.reload = false;
}

void CVyDlgDrawingCompare::OnExport()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVySystemServices* services = Services();
  if (!document || !services)
    return;
  CVyString folder;
  services->GetInitialDirPath(CVySystemServices::kOpenDrawing, folder, nullptr);
  CVyString chosen;
  CVyUserIOFileNameTypes::_FileNameRetVal retVal = CVyUserIOFileNameTypes::kFileNameNone;
  CVyMainFrame* frame = services->GetMainFrame();
  auto* window = frame ? dynamic_cast<QWidget*>(frame) : nullptr;
  // Without a main window the dialog gets 0 as its parent.
  const int parent = window ? static_cast<int>(window->winId()) : 0;
  // The result drawing is written as DXF.
  const int status = services->FileDialog(
    &retVal, &chosen, parent, CVyUserIOFileNameTypes::kFileNameSave, CVyString(tr("Specify file name")),
    CVyString(L"dxf"), CVyString(tr("Drawings (*.dxf)") + QStringLiteral("&*.dxf&&")), folder, nullptr,
    nullptr, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  if (status != 5100 || chosen.isEmpty())
    return;
  // The export is an ordinary run with a file name in its options. The name is cleared right
  // afterwards, or each later run would carry it along.
  m_options.exportFileName = OdString(chosen.toQString().toStdWString().c_str());
  RunComparison();
  m_options.exportFileName = OdString();
}

void CVyDlgDrawingCompare::OnHelp()
{
  if (CVySystemServices* services = Services())
    services->Help(CVyString(L"3100"));
}

// Brings the counter and the buttons in line with the clouds the controller has now. It does not
// zoom.
void CVyDlgDrawingCompare::UpdateCloudNavigation()
{
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  const unsigned count = controller ? controller->GetCloudCount() : 0u;
  // The sign is tested before the cast, since -1 as an unsigned number would be huge. An index
  // that no longer fits, such as 4 when only 3 clouds are left, goes back to none chosen.
  if (count == 0 || m_currentCloud < 0 || static_cast<unsigned>(m_currentCloud) >= count)
    m_currentCloud = -1;
  const bool any = count != 0;
  for (CVyUIBaseView* view : std::initializer_list<CVyUIBaseView*>{m_ui.tbZoomPrevious, m_ui.tbZoomNext,
                                                                   m_ui.leCurrentCloud, m_ui.leTotalCloud})
    view->setEnabled(any);
  // Blocked so that filling the fields here is not taken for the user's input.
  m_ui.leCurrentCloud->blockSignals(true);
  m_ui.leTotalCloud->blockSignals(true);
  if (any) {
    // Counted from 1 for the user; with 4 clouds and none chosen yet the fields read 0 and 4.
    m_ui.leCurrentCloud->setText(QString::number(m_currentCloud + 1));
    m_ui.leTotalCloud->setText(QString::number(count));
  } else {
    m_ui.leCurrentCloud->setText(QString());
    m_ui.leTotalCloud->setText(QString());
  }
  m_ui.leCurrentCloud->blockSignals(false);
  m_ui.leTotalCloud->blockSignals(false);
}

// Steps to the next or previous cloud and round the ends. A count above 0 also proves that there
// is a controller, so it is used below without another test.
void CVyDlgDrawingCompare::OnZoom(bool next)
{
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  const unsigned count = controller ? controller->GetCloudCount() : 0u;
  if (count == 0) {
    UpdateCloudNavigation();
    return;
  }
  const int n = static_cast<int>(count);
  const int k = m_currentCloud;
  // With 3 clouds, next goes from 2 to 0 and previous from 0 to 2. Adding n before taking 1 away
  // keeps the remainder from becoming negative. With none chosen, next starts at 0 and previous at
  // the last one.
  m_currentCloud = k == -1 ? (next ? 0 : n - 1) : (next ? (k + 1) % n : (k + n - 1) % n);
  UpdateCloudNavigation();
  // No further step can be clicked while the view is being moved.
  m_ui.tbZoomNext->setEnabled(false);
  m_ui.tbZoomPrevious->setEnabled(false);
  CVyDocument* document = ACTIVE_DOCUMENT();
  controller->ZoomToCloud(document ? document->GetActiveVyView() : nullptr,
                          static_cast<unsigned>(m_currentCloud));
  m_ui.tbZoomNext->setEnabled(true);
  m_ui.tbZoomPrevious->setEnabled(true);
}

// Goes to the cloud whose number was typed. With 5 clouds, 3 selects index 2, while 0, 6 or a word
// is ignored, and the call at the end writes the old number back into the field.
void CVyDlgDrawingCompare::OnCurrentCloudEdited()
{
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  const unsigned count = controller ? controller->GetCloudCount() : 0u;
  if (count == 0) {
    m_currentCloud = -1;
  } else {
    bool ok = false;
    const int m = m_ui.leCurrentCloud->text().trimmed().toInt(&ok, 10);
    if (ok && m >= 1 && static_cast<unsigned>(m) <= count) {
      m_currentCloud = m - 1;
      CVyDocument* document = ACTIVE_DOCUMENT();
      controller->ZoomToCloud(document ? document->GetActiveVyView() : nullptr, static_cast<unsigned>(m - 1));
    }
  }
  UpdateCloudNavigation();
}

void CVyDlgDrawingCompare::OnKeyPressed(int key, int)
{
  if (key != kKeyReturn && key != kKeyEnter)
    return;
  OnCurrentCloudEdited();
  // Marks the key as used, once the number has been taken over.
  m_ui.leCurrentCloud->setEventAccepted(true);
}
