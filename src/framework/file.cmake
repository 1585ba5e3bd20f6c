# framework_file: the plain C++ file object and its errors (no Qt), so that the model
# (font file) and the formats can use files without the Qt part of the framework.
add_library(framework_file STATIC
  ${CMAKE_CURRENT_LIST_DIR}/file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_exception.cpp)
target_include_directories(framework_file PUBLIC ${CMAKE_SOURCE_DIR}/src)
set_target_properties(framework_file PROPERTIES AUTOMOC OFF)
