/*
 * Carries what a view's handlers are told about focus, painting, resizing, showing and hiding.
 * Each class passes a type number to the base and adds its own data, all fixed at construction and
 * read through const getters.
 */
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>

#include "sharedui/sharedui_export.h"

namespace VyUIKit
{
// Kit events; the type numbers are Qt's event numbers.
class SHAREDUI_EXPORT CVyUIEvent
{
public:
  explicit CVyUIEvent(quint16 type) : m_type(type) {}
  // Virtual, so that deleting through a base pointer also frees derived members such as the paint
  // event's region.
  virtual ~CVyUIEvent();
  quint16 type() const { return m_type; }

private:
  quint16 m_type;
};

class SHAREDUI_EXPORT CVyUIFocusEvent : public CVyUIEvent
{
public:
  // One class serves both directions, so the caller passes one of these as the type; the
  // constructor does not check it.
  enum
  {
    kFocusIn = 8,
    kFocusOut = 9
  };
  // The kit passes reason 7 (Qt's other-focus reason).
  CVyUIFocusEvent(quint16 type, int reason) : CVyUIEvent(type), m_reason(reason) {}
  ~CVyUIFocusEvent() override;
  int reason() const { return m_reason; }

private:
  int m_reason;
};

class SHAREDUI_EXPORT CVyUIPaintEvent : public CVyUIEvent
{
public:
  // From a rectangle: the region stays empty. From a region: the rectangle stays null.
  explicit CVyUIPaintEvent(const QRect& rect) : CVyUIEvent(12), m_rect(rect) {}
  explicit CVyUIPaintEvent(const QRegion& region) : CVyUIEvent(12), m_region(region) {}
  ~CVyUIPaintEvent() override;
  // The reference lives only as long as the event; copy the value to keep it.
  const QRect& rect() const { return m_rect; }
  const QRegion& region() const { return m_region; }
  bool erased() const { return m_erased; }

private:
  QRect m_rect;
  QRegion m_region;
  bool m_erased = false;
};

class SHAREDUI_EXPORT CVyUIResizeEvent : public CVyUIEvent
{
public:
  // New size first: both parameters share a type, so swapped arguments would still compile.
  CVyUIResizeEvent(const QSize& size, const QSize& oldSize) : CVyUIEvent(14), m_size(size), m_oldSize(oldSize)
  {}
  ~CVyUIResizeEvent() override;
  const QSize& size() const { return m_size; }
  const QSize& oldSize() const { return m_oldSize; }

private:
  QSize m_size;
  QSize m_oldSize;
};

class SHAREDUI_EXPORT CVyUIShowEvent : public CVyUIEvent
{
public:
  CVyUIShowEvent() : CVyUIEvent(17) {}
  ~CVyUIShowEvent() override;
};

class SHAREDUI_EXPORT CVyUIHideEvent : public CVyUIEvent
{
public:
  CVyUIHideEvent() : CVyUIEvent(18) {}
  ~CVyUIHideEvent() override;
};
} // namespace VyUIKit
