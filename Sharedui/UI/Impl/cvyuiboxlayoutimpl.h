#pragma once

#include <QBoxLayout>
#include <QSizePolicy>
#include <QWidget>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/vylayoutplacement.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// The row and the column: a frontend holding one box layout (BoxT) that places the children,
// which are given ChildPolicy along the layout's direction. Derived names the frontend's impl.
template <class Derived, class FrontendT, class BoxT, QSizePolicy::Policy ChildPolicy>
class CVyUIBoxLayoutImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIBoxLayoutImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub) {}

  ~CVyUIBoxLayoutImpl() override
  {
    if (FrontendT* frontend = Frontend())
      frontend->SetImpl(nullptr);
  }

  void CreateFrontendControl() override
  {
    auto* frontend = new FrontendT;
    frontend->setStyleSheet(VyLayoutPlacement::kFrontendStyleSheet);
    GetPublic()->setHandle(frontend);
    frontend->SetImpl(static_cast<Derived*>(this));
    auto* layout = new BoxT(frontend);
    layout->setContentsMargins(0, 0, 0, 0);
  }

  void AddViewImpl(CVyUIBaseView* child, float stretch) override
  {
    FrontendT* frontend = Frontend();
    QWidget* widget = VyLayoutPlacement::PrepareChild(child, ChildPolicy);
    if (frontend && widget)
      Box(frontend)->addWidget(widget, int(stretch));
  }

  void InsertViewImpl(CVyUIBaseView* child, int index, float stretch) override
  {
    FrontendT* frontend = Frontend();
    QWidget* widget = VyLayoutPlacement::PrepareChild(child, ChildPolicy);
    if (!frontend || !widget)
      return;
    BoxT* layout = Box(frontend);
    layout->removeWidget(widget); // a view inserted again moves instead of appearing twice
    layout->insertWidget(index, widget, int(stretch));
  }

  void RemoveViewImpl(CVyUIBaseView* child) override
  {
    // Out of the layout too: a removed view no longer takes a place.
    FrontendT* frontend = Frontend();
    QWidget* widget = child ? qobject_cast<QWidget*>(child->getHandle()) : nullptr;
    if (!frontend || !widget)
      return;
    frontend->layout()->removeWidget(widget);
    // No longer the container's: it must not die with the container's frontend.
    if (widget->parentWidget() == frontend)
      widget->setParent(nullptr);
  }

  void setContentsMargins(int left, int top, int right, int bottom)
  {
    SetContentsMarginsImpl(left, top, right, bottom);
  }

  void setSpacing(int spacing) { SetSpacingImpl(spacing); }

  void SetContentsMarginsImpl(int left, int top, int right, int bottom)
  {
    if (FrontendT* frontend = Frontend())
      frontend->layout()->setContentsMargins(left, top, right, bottom);
  }

  void SetSpacingImpl(int spacing)
  {
    if (FrontendT* frontend = Frontend())
      frontend->layout()->setSpacing(spacing);
  }

protected:
  FrontendT* Frontend() const { return qobject_cast<FrontendT*>(Handle()); }

private:
  static BoxT* Box(FrontendT* frontend) { return static_cast<BoxT*>(frontend->layout()); }
};
} // namespace VyUIKit
