# The per-context owners of the OpenGL device: tiled textures, the named texture buffer, the
# context allocator, off-screen contexts, GL pictures and the print context.
target_sources(glcommon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/src/cvygltiledtexturecommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/cvygltexturebuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/cvyglcontextallocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/include/cvyglcontextallocator.h
  ${CMAKE_CURRENT_LIST_DIR}/src/cvyglpictureimpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/cvygloffscreencontext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/cvyglpictureimpl.h
  ${CMAKE_CURRENT_LIST_DIR}/src/cvygloffscreencontext.h
  ${CMAKE_CURRENT_LIST_DIR}/src/cvydisplaycontextmt.h
  ${CMAKE_CURRENT_LIST_DIR}/src/cvyglprintcontext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/include/cvyglprintcontext.h
  ${CMAKE_CURRENT_LIST_DIR}/src/cvygltiledtexturecommon.h
  ${CMAKE_CURRENT_LIST_DIR}/src/cvygltexturebuffer.h
)
target_link_libraries(glcommon PRIVATE commandbase)
