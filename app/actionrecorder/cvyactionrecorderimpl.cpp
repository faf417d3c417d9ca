#include "cvyactionrecorderimpl.h"

CVyActionRecorderImpl::CVyActionRecorderImpl() = default;
CVyActionRecorderImpl::~CVyActionRecorderImpl() = default;

void CVyActionRecorderImpl::SetDocument(CVyDocument* document)
{
  m_document = document;
}

CVyDocument* CVyActionRecorderImpl::GetDocument() const
{
  return m_document;
}

void CVyActionRecorderImpl::StartRecording(bool detailed, int type)
{
  if (m_recording)
    return;
  m_recording = true;
  m_detailed = detailed;
  m_type = type;
}

void CVyActionRecorderImpl::StopRecording()
{
  m_recording = false;
  m_type = 0;
}

bool CVyActionRecorderImpl::IsRecording() const
{
  return m_recording;
}

int CVyActionRecorderImpl::GetType() const
{
  return m_type;
}

bool CVyActionRecorderImpl::IsDetailed() const
{
  return m_detailed;
}

void CVyActionRecorderImpl::StartPlaying()
{
  m_playing = true;
}

void CVyActionRecorderImpl::StopPlaying()
{
  m_playing = false;
}

bool CVyActionRecorderImpl::IsPlaying() const
{
  return m_playing;
}
