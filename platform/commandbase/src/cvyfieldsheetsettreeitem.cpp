/*
 * Tree node that owns its children through unique_ptr and records itself as parent in each child
 * it takes, so deleting a node deletes its whole subtree.
 */
#include "cvyfieldsheetsettreeitem.h"

#include <algorithm>

CVyFieldSheetSetTreeItem::CVyFieldSheetSetTreeItem(const CVyString& text, int type, const CVyString& id,
                                                   const QIcon& icon, const PropertyList& properties,
                                                   const CVyString& first, const CVyString& second,
                                                   const CVyString& third)
  : m_text(text), m_type(type), m_id(id), m_icon(icon), m_properties(properties), m_first(first),
    m_second(second), m_third(third)
{}

CVyFieldSheetSetTreeItem::~CVyFieldSheetSetTreeItem() = default;

// Takes ownership of child, which must come from new and have no other owner. A negative position
// or one at or past the end appends: with three children, -1 and 3 both append and 0 puts the
// child first.
void CVyFieldSheetSetTreeItem::insertChild(CVyFieldSheetSetTreeItem* child, int position)
{
  if (!child || child == this)
    return;
  child->m_parent = this;
  std::unique_ptr<CVyFieldSheetSetTreeItem> owned(child);
  if (position < 0 || position >= childCount())
    m_children.push_back(std::move(owned));
  else
    m_children.insert(m_children.begin() + position, std::move(owned));
}

void CVyFieldSheetSetTreeItem::sortChildren()
{
  // Names equal but for case fall back to a case-sensitive compare, so "A" comes before "a". Only
  // direct children are sorted.
  std::stable_sort(m_children.begin(), m_children.end(), [](const auto& a, const auto& b) {
    const QString left = a->m_text.toQString(), right = b->m_text.toQString();
    const int folded = left.compare(right, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : left < right;
  });
}

CVyFieldSheetSetTreeItem* CVyFieldSheetSetTreeItem::child(int index) const
{
  return index >= 0 && index < childCount() ? m_children[static_cast<std::size_t>(index)].get() : nullptr;
}
