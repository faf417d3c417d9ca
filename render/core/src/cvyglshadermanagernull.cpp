#include "cvyglshadermanagernull.h"

CVyGLShaderManagerNull::~CVyGLShaderManagerNull()
{
  m_currentProgram = nullptr;
  m_nullProgram.reset();
}

void CVyGLShaderManagerNull::Initialize()
{
  auto fresh = std::make_unique<NullProgram>(this);
  m_currentProgram = fresh.get();
  // The default program must not be left naming the one deleted here.
  SetCurrentShaderAsDefault();
  m_nullProgram = std::move(fresh);
}
