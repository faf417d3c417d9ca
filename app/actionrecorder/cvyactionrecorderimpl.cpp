#include "actionrecorder/cvyactionrecorderimpl.h"

CVyActionRecorderImpl::CVyActionRecorderImpl() = default;
CVyActionRecorderImpl::~CVyActionRecorderImpl() = default;

void CVyActionRecorderImpl::StartRecording() { m_recording = true; }

void CVyActionRecorderImpl::StopRecording() { m_recording = false; }

bool CVyActionRecorderImpl::IsRecording() const { return m_recording; }

void CVyActionRecorderImpl::StartPlaying() { m_playing = true; }

void CVyActionRecorderImpl::StopPlaying() { m_playing = false; }

bool CVyActionRecorderImpl::IsPlaying() const { return m_playing; }
