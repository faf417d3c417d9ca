#include "actionrecorder/cvyactionrecorderimpl.h"

CVyActionRecorderImpl::CVyActionRecorderImpl() = default;
CVyActionRecorderImpl::~CVyActionRecorderImpl() = default;

void CVyActionRecorderImpl::StartRecording()
{
  m_recording = true;
  m_customActions.clear();
}

void CVyActionRecorderImpl::StopRecording() { m_recording = false; }

bool CVyActionRecorderImpl::IsRecording() const { return m_recording; }

void CVyActionRecorderImpl::SetDetailedMode(bool detailed) { m_detailed = detailed; }

bool CVyActionRecorderImpl::IsDetailedMode() const { return m_detailed; }

void CVyActionRecorderImpl::OnCustomAction(int kind, const std::vector<CVyCustomActionData>& data)
{
  if (m_recording)
    m_customActions.push_back(CVyCustomAction{kind, data});
}

void CVyActionRecorderImpl::StartPlaying() { m_playing = true; }

void CVyActionRecorderImpl::StopPlaying() { m_playing = false; }

bool CVyActionRecorderImpl::IsPlaying() const { return m_playing; }
