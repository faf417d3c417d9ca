#include "mainwindow/cvymfcuiimpl.h"

CVyMFCUIImpl::~CVyMFCUIImpl() = default;

bool CVyMFCUIImpl::Load() { return true; }

void CVyMFCUIImpl::Unload() {}

bool CVyMFCUIImpl::IsInitialized() const { return false; }

void CVyMFCUIImpl::Initialize() {}

void CVyMFCUIImpl::Uninitialize() {}

// Each request would go to the loaded interface; there never is one, so none is handled.
bool CVyMFCUIImpl::SetResourceHandle(void*) { return false; }

bool CVyMFCUIImpl::PreTranslateMessage(void**) { return false; }

bool CVyMFCUIImpl::OnIdle(int) { return false; }

bool CVyMFCUIImpl::IsIdleMessage(void**) { return false; }

void* CVyMFCUIImpl::GetVyMFCUI() const { return m_library; }
