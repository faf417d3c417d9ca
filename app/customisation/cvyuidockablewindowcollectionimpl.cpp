#include "customisation/cvyuidockablewindowcollectionimpl.h"

#include <algorithm>

#include <QDockWidget>

#include "cvyaccessors.h"
#include "docking/cvydockwidgetimpl.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "startup/cvyapplication.h"

namespace
{
CVyMainWindowImpl* mainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
bool isOne(const QDomElement& element, const char* name)
{
  return element.attribute(QLatin1String(name)).toInt() == 1;
}

CVyString lower(const CVyString& text) { return CVyString(text.toQString().toLower()); }

bool sameName(const CVyString& a, const CVyString& b)
{
  return a.toQString().compare(b.toQString(), Qt::CaseInsensitive) == 0;
}
} // namespace

CVyUIDockableWindowImpl::CVyUIDockableWindowImpl(const CVyString& objectName)
{
  SetWidget(objectName);
}

CVyUIDockableWindowImpl::CVyUIDockableWindowImpl(CVyDockWidgetImpl* frame)
{
  SetWidget(frame);
  if (frame) {
    QWidget* widget = frame->GetVyWidget();
    m_show = widget && widget->isVisible();
    m_onTop = frame->IsOnTop();
    m_objectName = lower(frame->GetObjectName());
  }
}

CVyUIDockableWindowImpl::~CVyUIDockableWindowImpl() = default;

int CVyUIDockableWindowImpl::GetAvailableOrientations() const
{
  CVyDockWidgetImpl* bound = frame();
  if (!bound)
    return 31;
  if (auto* dock = qobject_cast<QDockWidget*>(bound->GetVyWidget()))
    return static_cast<int>(dock->allowedAreas()) & 15;
  return 15;
}

bool CVyUIDockableWindowImpl::SetOrientation(int orientation)
{
  if (!(orientation & GetAvailableOrientations()))
    return false;
  m_orientation = orientation;
  return true;
}

void CVyUIDockableWindowImpl::SetWidget(const CVyString& objectName)
{
  m_objectName = lower(objectName);
  CVyMainWindowImpl* window = mainWindow();
  if (!window || objectName.isEmpty())
    return;
  for (CVyDockWidgetImpl* candidate : window->GetDockWidgetList()) {
    if (sameName(candidate->GetObjectName(), objectName)) {
      SetWidget(candidate);
      return;
    }
  }
}

void CVyUIDockableWindowImpl::SetWidget(CVyDockWidgetImpl* bound)
{
  m_frame = bound;
  m_widget = bound ? bound->GetVyWidget() : nullptr;
  if (m_widget)
    m_name = CVyString(m_widget->windowTitle());
}

DockWidgetData CVyUIDockableWindowImpl::GetData() const
{
  CVyDockWidgetImpl* bound = frame();
  DockWidgetData data = bound ? bound->SaveState() : DockWidgetData();
  data.visible = m_show;
  data.onTop = m_onTop;
  return data;
}

void CVyUIDockableWindowImpl::hideWidget()
{
  if (!IsSetWidget())
    return;
  const bool blocked = m_widget->blockSignals(true);
  m_widget->hide();
  m_widget->blockSignals(blocked);
}

void CVyUIDockableWindowImpl::LoadXML(const QDomElement& element, const CVyString& objectName, bool compact)
{
  SetWidget(objectName);
  if (!compact) {
    if (element.hasAttribute(QStringLiteral("name")) && m_name.isEmpty())
      m_name = CVyString(element.attribute(QStringLiteral("name")));
    if (element.hasAttribute(QStringLiteral("orientation")))
      SetOrientation(element.attribute(QStringLiteral("orientation")).toInt());
    m_allowDocking = isOne(element, "dockable");
  }
  SetShow(isOne(element, "visible"));
  m_onTop = isOne(element, "top");
}

void CVyUIDockableWindowImpl::SaveXML(QDomElement& parent, bool compact) const
{
  QDomElement window = parent.ownerDocument().createElement(QStringLiteral("window"));
  window.setAttribute(QStringLiteral("object_name"), m_objectName.toQString().toLower());
  if (!compact) {
    window.setAttribute(QStringLiteral("name"), m_name.toQString());
    window.setAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
    window.setAttribute(QStringLiteral("dockable"), flag(m_allowDocking));
  }
  window.setAttribute(QStringLiteral("visible"), flag(m_show));
  window.setAttribute(QStringLiteral("top"), flag(m_onTop));
  parent.appendChild(window);
}

bool CVyUIDockableWindowImpl::CreateDiff(QDomElement& changed, const CVyUIDockableWindowImpl& base) const
{
  bool any = false;
  auto set = [&](bool differs, const char* name, const QString& value) {
    if (differs) {
      changed.setAttribute(QLatin1String(name), value);
      any = true;
    }
  };
  set(m_name.toQString() != base.m_name.toQString(), "name", m_name.toQString());
  set(m_orientation != base.m_orientation, "orientation", QString::number(m_orientation));
  set(m_allowDocking != base.m_allowDocking, "dockable", flag(m_allowDocking));
  set(m_show != base.m_show, "visible", flag(m_show));
  set(m_onTop != base.m_onTop, "top", flag(m_onTop));
  return any;
}

void CVyUIDockableWindowImpl::ApplyDiff(const QDomElement& changed)
{
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(changed.attribute(QStringLiteral("name")));
  if (changed.hasAttribute(QStringLiteral("orientation")))
    m_orientation = changed.attribute(QStringLiteral("orientation")).toInt();
  if (changed.hasAttribute(QStringLiteral("dockable")))
    m_allowDocking = isOne(changed, "dockable");
  if (changed.hasAttribute(QStringLiteral("visible")))
    m_show = isOne(changed, "visible");
  if (changed.hasAttribute(QStringLiteral("top")))
    m_onTop = isOne(changed, "top");
}

CVyUIDockableWindowCollectionImpl::CVyUIDockableWindowCollectionImpl() = default;

CVyUIDockableWindowCollectionImpl::~CVyUIDockableWindowCollectionImpl() = default;

CVyUIDockableWindowImpl* CVyUIDockableWindowCollectionImpl::GetItem(int index) const
{
  return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

CVyUIDockableWindowImpl* CVyUIDockableWindowCollectionImpl::GetByObjectName(const CVyString& name) const
{
  for (const auto& record : m_records)
    if (sameName(record->GetObjectName(), name))
      return record.get();
  return nullptr;
}

bool CVyUIDockableWindowCollectionImpl::Add(CVyUIDockableWindowImpl* record)
{
  if (!record)
    return false;
  m_records.emplace_back(record);
  return true;
}

bool CVyUIDockableWindowCollectionImpl::Remove(CVyUIDockableWindowImpl* record)
{
  auto found = std::find_if(m_records.begin(), m_records.end(),
                            [record](const auto& held) { return held.get() == record; });
  if (found == m_records.end())
    return false;
  found->release();
  m_records.erase(found);
  return true;
}

void CVyUIDockableWindowCollectionImpl::LoadXML(const QDomElement& element, bool merge)
{
  if (!merge)
    m_records.clear();
  for (QDomElement window = element.firstChildElement(QStringLiteral("window")); !window.isNull();
       window = window.nextSiblingElement(QStringLiteral("window"))) {
    const CVyString objectName(window.attribute(QStringLiteral("object_name")));
    auto record = std::make_unique<CVyUIDockableWindowImpl>(objectName);
    record->LoadXML(window, objectName, false);
    CVyUIDockableWindowImpl* held = nullptr;
    if (merge) {
      for (const auto& candidate : m_records) {
        if (sameName(candidate->GetName(), record->GetName())) {
          held = candidate.get();
          break;
        }
      }
    }
    if (held)
      held->LoadXML(window, objectName, false);
    else
      m_records.push_back(std::move(record));
  }
}

void CVyUIDockableWindowCollectionImpl::SaveXML(QDomElement& element) const
{
  for (const auto& record : m_records)
    record->SaveXML(element, false);
}

void CVyUIDockableWindowCollectionImpl::Synchronize()
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  for (CVyDockWidgetImpl* frame : window->GetDockWidgetList()) {
    if (CVyUIDockableWindowImpl* record = GetByObjectName(frame->GetObjectName())) {
      record->SetWidget(frame);
      continue;
    }
    auto* record = new CVyUIDockableWindowImpl(frame);
    record->SetShow(false);
    Add(record);
  }
}

void CVyUIDockableWindowCollectionImpl::UpdateCurrentState()
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferencesImpl* preferences = profile ? profile->GetPreferencesImpl() : nullptr;
  if (!preferences || !preferences->User() || !preferences->User()->GetAutoSaveOnSwitchingWorksapces())
    return;
  TakeCurrentState();
  if (CVyToolBarsImpl* toolBars = window->GetToolBarsImpl())
    toolBars->SaveState(false, 1, false, nullptr, true);
}

void CVyUIDockableWindowCollectionImpl::TakeCurrentState()
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  for (CVyDockWidgetImpl* frame : window->GetDockWidgetList()) {
    QWidget* widget = frame->GetVyWidget();
    CVyUIDockableWindowImpl* record = widget ? GetByObjectName(frame->GetObjectName()) : nullptr;
    if (!record)
      continue;
    record->SetShow(widget->isVisible());
    record->SetOnTop(frame->IsOnTop());
    // Where it is docked; a floating palette has no area and stays where the user put it.
    const DockWidgetData data = frame->SaveState();
    if (data.floating || !record->SetOrientation(data.dockArea))
      record->SetUnplaced();
  }
}

void CVyUIDockableWindowImpl::Place()
{
  CVyDockWidgetImpl* bound = frame();
  const bool oneArea = m_orientation == Qt::LeftDockWidgetArea || m_orientation == Qt::RightDockWidgetArea ||
                       m_orientation == Qt::TopDockWidgetArea || m_orientation == Qt::BottomDockWidgetArea;
  if (!bound || !m_show || !oneArea || !(m_orientation & GetAvailableOrientations()))
    return;
  DockWidgetData data = bound->SaveState();
  if (!data.floating && data.dockArea == m_orientation)
    return;
  data.dockArea = m_orientation;
  data.floating = false;
  data.visible = true;
  data.tabIndex = -1;
  bound->RestoreState(data);
}

bool CVyUIDockableWindowCollectionImpl::CreateDiff(QDomElement& windows,
                                                   const CVyUIDockableWindowCollectionImpl& base) const
{
  QDomDocument document = windows.ownerDocument();
  std::vector<const CVyUIDockableWindowImpl*> remaining;
  for (const auto& record : base.m_records)
    remaining.push_back(record.get());
  for (const auto& record : m_records) {
    const CVyUIDockableWindowImpl* held = base.GetByObjectName(record->GetObjectName());
    if (held) {
      QDomElement changed = document.createElement(QStringLiteral("changed"));
      changed.setAttribute(QStringLiteral("objectname"), record->GetObjectName().toQString());
      if (record->CreateDiff(changed, *held))
        windows.appendChild(changed);
      remaining.erase(std::remove(remaining.begin(), remaining.end(), held), remaining.end());
    } else {
      QDomElement added = document.createElement(QStringLiteral("added"));
      added.setAttribute(QStringLiteral("objectname"), record->GetObjectName().toQString());
      record->SaveXML(added, false);
      windows.appendChild(added);
    }
  }
  for (const CVyUIDockableWindowImpl* record : remaining) {
    QDomElement removed = document.createElement(QStringLiteral("removed"));
    removed.setAttribute(QStringLiteral("objectname"), record->GetObjectName().toQString());
    windows.appendChild(removed);
  }
  return windows.hasChildNodes();
}

void CVyUIDockableWindowCollectionImpl::ApplyDiff(const QDomElement& windows)
{
  auto each = [&windows](const char* tag, auto apply) {
    for (QDomElement entry = windows.firstChildElement(QLatin1String(tag)); !entry.isNull();
         entry = entry.nextSiblingElement(QLatin1String(tag)))
      apply(entry, CVyString(entry.attribute(QStringLiteral("objectname"))));
  };
  each("removed", [this](const QDomElement&, const CVyString& name) {
    if (CVyUIDockableWindowImpl* record = GetByObjectName(name)) {
      Remove(record);
      delete record;
    }
  });
  each("changed", [this](const QDomElement& entry, const CVyString& name) {
    if (CVyUIDockableWindowImpl* record = GetByObjectName(name))
      record->ApplyDiff(entry);
  });
  each("added", [this](const QDomElement& entry, const CVyString& name) {
    auto* record = new CVyUIDockableWindowImpl(name);
    record->LoadXML(entry.firstChildElement(QStringLiteral("window")), name, false);
    Add(record);
  });
}
