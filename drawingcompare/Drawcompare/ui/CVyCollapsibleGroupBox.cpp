/*
 * Builds a box whose header buttons fold and unfold a content area, and which can show a busy view
 * in place of that content. The constructor has CreateUI make the parts and then connects the
 * buttons. Views that callers add, insert or remove go to the content area, while the box places
 * its own rows through the base class. Folding changes only the content's visibility, so the views
 * inside it are kept.
 */
#include "CVyCollapsibleGroupBox.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

namespace
{
constexpr int kCollapsedIcon = 138;
constexpr int kExpandedIcon = 139;
} // namespace

namespace DrawcompareUi
{

CVyCollapsibleGroupBox::CVyCollapsibleGroupBox()
{
  CreateUI();
  // Has to follow CreateUI, which creates the buttons. All three lead to the same toggle, so a
  // click on any of them folds or unfolds the box.
  for (VyUIKit::CVyUIPushButton* button : {m_leading, m_title, m_collapse})
    button->clicked().connect(this, &CVyCollapsibleGroupBox::ButtonClicked);
}

// The views in the box's view tree go with it; the busy view joins it at its first showing.
CVyCollapsibleGroupBox::~CVyCollapsibleGroupBox()
{
  if (!m_busyAdopted)
    delete m_busy;
}

void CVyCollapsibleGroupBox::CreateUI()
{
  // The panel builds its boxes by calling this again; a second header would stand empty above.
  if (m_header)
    return;
  setBorderWidth(1);
  setContentsMargins(0, 0, 0, 0);
  setSpacing(0);

  m_busy = new VyUIKit::CVyUIVerticalLayout();

  m_leading = new VyUIKit::CVyUIPushButton();
  m_leading->setMinimumHeight(26);
  m_leading->setMaximumHeight(26);
  m_leading->setMinimumWidth(22);
  m_leading->setMaximumWidth(22);
  m_leading->setBorderWidth(0);
  m_leading->setFocusPolicy(0);
  // Tested once, while the box is built: an icon given to the button later does not make it
  // visible by itself.
  m_leading->setVisible(!m_leading->icon().isNull());

  m_title = new VyUIKit::CVyUIPushButton();
  m_title->setElideTextEnabled(true);
  m_title->setMinimumHeight(26);
  m_title->setMaximumHeight(26);
  m_title->setTextAlignment(VyUIKit::CVyUIBaseView::kAlignLeft);
  m_title->setBorderWidth(0);
  m_title->setBoldText(true);
  m_title->setFocusPolicy(0);

  m_collapse = new VyUIKit::CVyUIPushButton();
  m_collapse->setIcon(CVyUtils::GetIcon(kExpandedIcon, 16, false));
  m_collapse->setMaximumHeight(26);
  m_collapse->setMaximumWidth(26);
  m_collapse->setBorderWidth(0);
  m_collapse->setFocusPolicy(0);

  CVySystemServices* services = GetVySystemServices();
  // Without system services the theme counts as 0, which is below 2 and so gives the header colour
  // 223, 229, 255 and the grey border.
  const int theme = services ? static_cast<int>(services->GetRibbonTheme()) : 0;
  const QColor header = theme < 2 ? QColor(223, 229, 255) : CVyUtils::GetQuintarColor(1);
  const QColor border = theme < 2 ? QColor(172, 172, 172) : QColor(0, 0, 0);
  QPalette colors = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    colors.setBrush(group, QPalette::Base, QBrush(header, Qt::SolidPattern));
  setBorderColor(border.red(), border.green(), border.blue());

  m_header = new VyUIKit::CVyUIHorizontalLayout();
  m_header->setObjectName(QStringLiteral("headerHorizontalLayout"));
  m_header->addView(m_leading, 0);
  m_header->addView(m_title, 1);
  m_header->addView(m_collapse, 0);
  m_header->setSpacing(0);
  m_header->setContentsMargins(4, 0, 0, 0);
  m_header->setPalette(colors);
  // The base class call is essential: this class's own addView forwards to m_content, which has
  // not been created yet at this point.
  CVyUIGroupBox::addView(m_header, 0);

  m_content = new VyUIKit::CVyUIVerticalLayout();
  m_content->setBorderWidth(0, 1, 0, 0);
  m_content->setBorderColor(border.red(), border.green(), border.blue());
  CVyUIGroupBox::addView(m_content, 0);

  m_collapsed = false;
}

void CVyCollapsibleGroupBox::ButtonClicked() { SetCollapse(!m_collapsed); }

void CVyCollapsibleGroupBox::setTitle(const QString& title) { m_title->setText(title); }

void CVyCollapsibleGroupBox::addView(VyUIKit::CVyUIBaseView* view, float stretch)
{
  m_content->addView(view, stretch);
}

void CVyCollapsibleGroupBox::insertView(VyUIKit::CVyUIBaseView* view, int index, float stretch)
{
  m_content->insertView(view, index, stretch);
}

void CVyCollapsibleGroupBox::removeView(VyUIKit::CVyUIBaseView* view) { m_content->removeView(view); }

void CVyCollapsibleGroupBox::SetCollapse(bool collapsed)
{
  m_collapsed = collapsed;
  m_collapse->setIcon(CVyUtils::GetIcon(collapsed ? kCollapsedIcon : kExpandedIcon, 16, false));
  m_content->setVisible(!collapsed);
}

void CVyCollapsibleGroupBox::OnStartSpinner()
{
  // The busy view sits in the box, below the hidden content, where it can be seen.
  m_content->setVisible(false);
  // Inserting moves a view that stays the box's child after an earlier removal.
  CVyUIGroupBox::insertView(m_busy, 2, 0);
  m_busyAdopted = true;
  m_busyShown = true;
  // This is the height of the whole box, header included, not just of the content being replaced.
  m_busy->setMinimumHeight(height());
  m_busy->setVisible(true);
  m_busy->setBusyState(true);
}

void CVyCollapsibleGroupBox::OnStopSpinner(bool&)
{
  // The flag keeps a stop without a start, or a second stop, from removing a view that is not in
  // the layout. m_busyAdopted stays set after the removal, because the box still owns the view and
  // the destructor must not delete it.
  if (m_busyShown)
    CVyUIGroupBox::removeView(m_busy);
  m_busyShown = false;
  m_content->setVisible(true);
  m_busy->setVisible(false);
  m_busy->setBusyState(false);
}
} // namespace DrawcompareUi
