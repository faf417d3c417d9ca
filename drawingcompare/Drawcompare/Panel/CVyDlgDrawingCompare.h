/*
 * Declares the compare panel, the struct that points at its controls, and a small reactor that
 * tells the panel about uploads. The panel keeps one set of run options for itself but a separate
 * list of reference versions for each document, looked up by document pointer. An upload travels
 * from the provider through the reactor to InvalidateItem. The panel owns the reactor and the
 * reactor points back at the panel, so their lifetimes are tied together.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QIcon>
#include <QString>

#include "CmColor.h"
#include "StaticRxObject.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"
#include "cvyprofilemanager.h"
#include "ivydrawingcompare.h"
#include "vycommonfile.h"
#include "Drawcompare/ui/CVyDrawingComparePanelBase.h"
#include "Drawcomparecore/Core/DrawcompareOptions.h"

namespace DrawcompareUi
{
class CVyCollapsibleGroupBox;
}
using DrawcompareUi::CVyCollapsibleGroupBox;
class CVyDocument;
class CVyUIColorComboBox;
class CVyUISlider;
// Declared ahead because the two classes need each other: the panel holds a pointer to the
// reactor, while the reactor's inline OnUpload calls the panel and so must come after its full
// definition.
class CDrawcompareVersionUploadReactor;
class OdDbDatabase;
namespace VyUIKit
{
class CVyUIComboBox;
class CVyUIHorizontalLayout;
class CVyUILabel;
class CVyUIScrollableArea;
class CVyUITextEdit;
class CVyUITimer;
class CVyUIToolButton;
class CVyUIVerticalLayout;
} // namespace VyUIKit

// The panel's controls, built into the panel by setupUi.
struct Ui_VyDlgDrawingCompare
{
  // These pointers start null and the struct deletes none of them, so code that may run before
  // they are set has to test them first.
  VyUIKit::CVyUIVerticalLayout* verticalLayout = nullptr;
  VyUIKit::CVyUIHorizontalLayout* horizontalLayout_15 = nullptr;
  VyUIKit::CVyUIToolButton* pbLoadFile = nullptr;
  VyUIKit::CVyUIComboBox* comboBoxFileName = nullptr;
  VyUIKit::CVyUITextEdit* lineEditFileName = nullptr;
  VyUIKit::CVyUIToolButton* tbHelp = nullptr;
  VyUIKit::CVyUIHorizontalLayout* toolButtonsLayout = nullptr;
  VyUIKit::CVyUIToolButton* tbToggleComparison = nullptr;
  VyUIKit::CVyUILabel* lb_Spacer20 = nullptr;
  VyUIKit::CVyUIHorizontalLayout* cloudZoomLayout = nullptr;
  VyUIKit::CVyUITextEdit* leCurrentCloud = nullptr;
  VyUIKit::CVyUILabel* lCloudSeparator = nullptr;
  VyUIKit::CVyUITextEdit* leTotalCloud = nullptr;
  VyUIKit::CVyUIToolButton* tbZoomPrevious = nullptr;
  VyUIKit::CVyUIToolButton* tbZoomNext = nullptr;
  VyUIKit::CVyUILabel* lb_Spacer20_2 = nullptr;
  VyUIKit::CVyUIToolButton* tbExport = nullptr;
  VyUIKit::CVyUIToolButton* tbRefresh = nullptr;
  VyUIKit::CVyUIScrollableArea* scrollArea = nullptr;
  VyUIKit::CVyUIVerticalLayout* scrollAreaWidgetContents = nullptr;
  VyUIKit::CVyUIVerticalLayout* verticalLayout_2 = nullptr;
  CVyCollapsibleGroupBox* gBoxDifferences = nullptr;
  VyUIKit::CVyUIVerticalLayout* verticalLayout_3 = nullptr;
  VyUIKit::CVyUILabel* l_NotInCurrDwg = nullptr;
  CVyUIColorComboBox* cboNotInCurrentDwgColors = nullptr;
  VyUIKit::CVyUILabel* l_OnlyInCurrDwg = nullptr;
  CVyUIColorComboBox* cboOnlyInCurrentDwgColors = nullptr;
  VyUIKit::CVyUILabel* l_NoDiff = nullptr;
  CVyUIColorComboBox* cboNoDiffColors = nullptr;
  VyUIKit::CVyUILabel* label_2 = nullptr;
  VyUIKit::CVyUIComboBox* cboDisplayOrder = nullptr;
  CVyCollapsibleGroupBox* gBoxRevCloud = nullptr;
  VyUIKit::CVyUIVerticalLayout* verticalLayout_4 = nullptr;
  VyUIKit::CVyUILabel* label = nullptr;
  VyUIKit::CVyUIComboBox* cboShowRevCloud = nullptr;
  VyUIKit::CVyUILabel* l_displayColor = nullptr;
  CVyUIColorComboBox* cboDisplayRevColors = nullptr;
  VyUIKit::CVyUILabel* label_3 = nullptr;
  VyUIKit::CVyUIComboBox* cboCloudShapes = nullptr;
  VyUIKit::CVyUILabel* l_Size = nullptr;
  CVyUISlider* horizontalSlider = nullptr;
  CVyCollapsibleGroupBox* gBoxFilters = nullptr;
  VyUIKit::CVyUIVerticalLayout* verticalLayout_5 = nullptr;
  VyUIKit::CVyUILabel* l_hatch = nullptr;
  VyUIKit::CVyUIComboBox* cboShowHatch = nullptr;
  VyUIKit::CVyUILabel* l_note = nullptr;
  VyUIKit::CVyUIComboBox* cboShowNote = nullptr;
  VyUIKit::CVyUIHorizontalLayout* horizontalLayoutExplosion = nullptr;
  VyUIKit::CVyUILabel* l_explosion = nullptr;
  VyUIKit::CVyUIComboBox* cboShowExplosion = nullptr;
  VyUIKit::CVyUILabel* lbSpacer_2 = nullptr;

  void setupUi(VyUIKit::CVyUIVerticalLayout* panel);
  void retranslateUi();
};

// The compare panel: the reference drawing of each open document, the comparison switched on
// and off, the run's clouds stepped through, refresh, cancel and export, and the display and
// filter options, which live in the COMPARE system variables. Main thread only.
class DRAWCOMPARE_EXPORT CVyDlgDrawingCompare : public CVyDrawingComparePanelBase,
                                                public CVyProfileManagerReactor,
                                                public IVyDrawingCompare,
                                                public VyCommonFile::IItemReactor
{
public:
  // The reference versions of one document.
  class ItemVersions
  {
  public:
    using Entry = std::vector<VyCommonFile::IItemPtr>;
    // The entry's first item with a local copy (prefer local) or its first item; else its last.
    VyCommonFile::IItemPtr GetItem(std::size_t index, bool preferLocal) const;
    // 0 selection kept, 1 list replaced, 2 selection lost.
    int Update(const VyCommonFile::IItemPtr& item);
    int Update(const std::vector<VyCommonFile::IItemPtr>& items);

    // An entry is itself a list, so several items can stand for one version, and GetItem chooses
    // among them.
    std::vector<Entry> entries;
    // An index into entries that is also 0 when entries is empty, so 0 alone does not prove that
    // there is a selection. Compare it with entries.size() before indexing.
    std::size_t selected = 0;
  };

  CVyDlgDrawingCompare();
  // The body has to be in a source file where Reactors and the timer are complete types, because
  // destroying their unique_ptr members needs the full definitions. An inline or defaulted
  // destructor here would not compile for users of this header.
  ~CVyDlgDrawingCompare() override;

  // What the controller asks.
  void SetComparisonVisible(bool allowed) override;
  void Clear() override;

  static QString elidedLabel(const QString& text, int maximum);
  static QIcon loadIcon(int style, const QString& name);
  static QIcon loadIcon(const QString& name);
  static QIcon GetHelpIcon();
  static QIcon GetCancelIcon();
  static void requiredTranslations();

  // Kit view events.
  void showEvent(VyUIKit::CVyUIShowEvent* event) override;
  void hideEvent(VyUIKit::CVyUIHideEvent* event) override;
  void resizeEvent(VyUIKit::CVyUIResizeEvent* event) override;

  // Documents and variables.
  void DocumentDestroyed(CVyDocument* document);
  void DocumentToBeDeactivated(CVyDocument* document);
  void DocumentActivated(CVyDocument* document);
  void Update() {}
  void UpdateInternal();
  void sysVarChanged(OdDbDatabase* database, const OdString& name);
  void currentProfileChanged(const CVyString& name) override;
  void currentProfileReset(const CVyString& name) override;

  // The kernel's file views.
  void Invalidate(const VyCommonFile::IItemPtr& item) override;
  bool Invoke(const std::vector<VyCommonFile::IItemPtr>& items, std::size_t index) override;
  QString GetIcon() const override;
  void OnVersions(const VyCommonFile::IItemPtr& item) override;
  void InvalidateItem(const VyCommonFile::IItemPtr& item);

  // Options and variables.
  void ReadVariables();
  void ReadDrawingVariables(CVyDocument* document);
  void WriteDrawingVariables(CVyDocument* document);
  void ResetVariables();
  void updateProperties();
  void ParamsChange();
  // The getters are static, so they work with no panel at hand and cannot reach m_options by
  // themselves. Cloud colour and front order take a database, which lets the caller choose the
  // drawing; the others take none.
  static OdCmColor GetColor1();
  static OdCmColor GetColor2();
  static OdCmColor GetCommonColor();
  static OdCmColor GetCompareCloudColor(OdDbDatabase* database);
  static int GetCompareFront(OdDbDatabase* database);
  static bool GetIsShowRevCloud();
  static OdUInt32 ColorToODRGB(const OdCmColor& color);

  // Reference drawing.
  void OnLoadFileClicked();
  void OnRefDrawingEdited();
  void OnRefDrawingEditingFinished(int key, int modifiers);
  void OnFileComboboxChanged();
  // Two adjacent bools still compile when swapped, so check the order at each call. The second one
  // is worded negatively, unlike run in ToggleComparison.
  void OnFileChanged(bool showError, bool noRun);
  CDrawcompareFileResolver GetReferenceFileResolver() const;

  // Runs and navigation.
  void ToggleComparison(bool on, bool run);
  void OnToggleComparison();
  void RunComparison();
  void OnRefresh();
  void OnExport();
  void OnHelp();
  void OnComparisonWillStart();
  void OnComparisonEnded();
  void UpdateCloudNavigation();
  void OnZoom(bool next);
  // Stepping back and stepping forward are one operation with a direction flag, false for back and
  // true for forward, so a change to the stepping belongs in OnZoom.
  void OnZoomPrevious() { OnZoom(false); }
  void OnZoomNext() { OnZoom(true); }
  void OnCurrentCloudEdited();
  void OnKeyPressed(int key, int modifiers);
  void OnCloseComparison() {}

  // For the tests.
  const Ui_VyDlgDrawingCompare& Form() const { return m_ui; }
  const CDrawcompareOptions& Options() const { return m_options; }
  int CurrentCloud() const { return m_currentCloud; }
  bool IsRunning() const { return m_running; }
  bool IsComparisonOn() const { return m_comparisonOn; }
  int PendingMargin() const { return m_pendingMargin; }
  // The name of the icon the toggle button shows.
  QString ToggleIcon() const { return m_toggleIcon; }
  // Not a pure lookup: operator[] adds an empty ItemVersions for a document the map does not know
  // yet. The reference stays valid while other documents are added, and ends when this document's
  // entry is erased.
  ItemVersions& VersionsOf(CVyDocument* document) { return m_versions[document]; }

private:
  class Reactors;
  void CreateUI();
  void updateComboboxItems();
  void StartModelessOperationFire();
  void EndModelessOperationFire();
  void rebuildAndRun();
  // Needs a living panel, so a callback that may arrive late has to check a weak pointer taken
  // from m_life before it calls this.
  void OnResult(CDrawcompareOptions::Result result);
  // Returns a reference, so the result itself cannot tell the caller that no document is active.
  ItemVersions& ActiveVersions();

  void OnColor1Changed();
  void OnColor2Changed();
  void OnCommonColorChanged();
  void OnColorCloudChanged();
  void OnFrontChanged();
  void OnShowRectangleChanged();
  void OnCloudShapeChanged();
  void OnCloudMarginChanged();
  void OnHatchChanged();
  void OnTextFlagChanged();
  void OnShowExplosionFlagChanged();
  void OnSliderTimerTimeout();
  // Writes one drawing variable of the active drawing, announced as the panel's change.
  void writeDrawingVariable(const wchar_t* name, int value);
  // The type of the value picks the overload: an int or a bool goes to the one above, a QString
  // comes here.
  void writeDrawingVariable(const wchar_t* name, const QString& value);

  Ui_VyDlgDrawingCompare m_ui;
  CDrawcompareOptions m_options;
  VyCommonFile::IItemPtr m_referenceItem;
  // Starts at -1, and CurrentCloud() passes the number on as it is, so callers must expect a
  // negative value.
  int m_currentCloud = -1;
  // Running, on and allowed are separate states, and code that changes one has to decide about the
  // others. A new panel is allowed to compare but is neither on nor running.
  bool m_running = false;
  bool m_comparisonOn = false;
  bool m_comparisonAllowed = true;
  bool m_updating = false;
  std::unique_ptr<VyUIKit::CVyUITimer> m_marginTimer;
  // Also starts at -1, which PendingMargin() returns unchanged.
  int m_pendingMargin = -1;
  bool m_initialised = false;
  // Must be set whenever the button's icon is swapped, or ToggleIcon() reports the old name. It
  // starts as toggle-on while m_comparisonOn starts false, so the name does not mirror that flag.
  QString m_toggleIcon = QStringLiteral("toggle-on");
  // The keys are plain pointers that own nothing. An entry has to go when its document does,
  // otherwise a later document at the same address would inherit the old versions.
  std::map<CVyDocument*, ItemVersions> m_versions;
  // Members are destroyed in reverse order, so m_life expires first, then m_reactors and this
  // reactor go, all before m_versions and the options. Keep that order when adding members.
  std::unique_ptr<CDrawcompareVersionUploadReactor> m_uploadReactor;
  std::unique_ptr<Reactors> m_reactors;
  // Expires with the panel: a run's result that arrives later finds no panel.
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

// After an upload the versions of the uploaded item are asked for again.
class CDrawcompareVersionUploadReactor : public VyCommonFile::IProviderReactor
{
public:
  // The provider goes to the base class; the panel is kept as a plain pointer and may be null, in
  // which case uploads are ignored.
  CDrawcompareVersionUploadReactor(VyCommonFile::IProvider* provider, CVyDlgDrawingCompare* panel)
    : VyCommonFile::IProviderReactor(provider), m_panel(panel)
  {}
  // Only uploads matter to the panel, so the storage list and location notices are dropped.
  void OnStorageList() override {}
  void OnLocation() override {}
  void OnUpload(const VyCommonFile::IItemPtr& item) override
  {
    // This catches a reactor built without a panel. It cannot detect a destroyed one, so the
    // reactor must not outlive the panel it was given.
    if (m_panel)
      m_panel->InvalidateItem(item);
  }

private:
  CVyDlgDrawingCompare* m_panel;
};
