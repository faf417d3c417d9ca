#include "preferences/cvyprofileimpl.h"

#include "cvyprofilealiases.h"
#include "preferences/cvysettingsimpl.h"

namespace
{
const CVyString kProfileGroup(L"profile");
const CVyString kNameKey(L"name");
const CVyString kDescriptionKey(L"description");
} // namespace

CVyProfileImpl::CVyProfileImpl(const CVyString& fileName, bool fixed) : m_fixed(fixed)
{
  m_aliases = std::make_unique<CVyProfileAliases>();
  if (!fileName.isEmpty())
    m_settings = std::make_unique<CVySettingsImpl>(QSettings::UserScope, fileName, false);
}

CVyProfileImpl::~CVyProfileImpl() = default;

CVySettings* CVyProfileImpl::GetSettings() { return m_settings.get(); }

void CVyProfileImpl::LoadAliases() { m_aliases->LoadAliases(m_systemFiles.GetAliasPath()); }

CVyString CVyProfileImpl::ResolveAlias(const CVyString& name) { return m_aliases->ResolveAlias(name); }

CVySettingsImpl* CVyProfileImpl::BeginLoad(int mode)
{
  if (!m_settings)
    return nullptr;
  m_settings->BeginLoad();
  Load(m_settings.get(), mode);
  return m_settings.get();
}

void CVyProfileImpl::EndLoad()
{
  if (m_settings)
    m_settings->EndLoad();
}

void CVyProfileImpl::Load(CVySettingsImpl* source, int)
{
  if (!source)
    return;
  if (source->HasKey(kProfileGroup, kNameKey)) {
    const CVyString name(source->Read<QString>(kProfileGroup, kNameKey));
    if (!name.isEmpty())
      m_name = name;
  }
  if (source->HasKey(kProfileGroup, kDescriptionKey))
    m_description = CVyString(source->Read<QString>(kProfileGroup, kDescriptionKey));
  m_preferences.Load(source);
}

CVySettingsImpl* CVyProfileImpl::BeginSave()
{
  if (!m_settings)
    return nullptr;
  m_settings->BeginSave();
  m_settings->Write<QString>(kProfileGroup, kNameKey, m_name.toQString());
  m_settings->Write<QString>(kProfileGroup, kDescriptionKey, m_description.toQString());
  m_preferences.Save(m_settings.get());
  return m_settings.get();
}

bool CVyProfileImpl::EndSave() { return m_settings && m_settings->EndSave(); }
