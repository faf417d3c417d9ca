#include "Dataextract/Wizard/cvytemplatepages.h"

void CVyStackedWidget::addPage(VyUIKit::CVyUIVerticalLayout* page)
{
  if (!page)
    return;
  m_pages.append(page);
  addView(page, 1);
  if (m_pages.size() == 1) {
    m_current = 0;
    page->setVisible(true);
  } else
    page->setVisible(false);
}

void CVyStackedWidget::setCurrentIndex(int index)
{
  if (index < 0 || index >= m_pages.size() || index == m_current)
    return;
  m_pages.at(index)->setVisible(true);
  if (m_current >= 0)
    m_pages.at(m_current)->setVisible(false);
  m_current = index;
}
