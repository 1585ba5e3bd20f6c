# width_dialog: the Qt dialog that asks the width of a binary file, kept out of the
# plain C++ formats target.
add_library(width_dialog STATIC ${CMAKE_CURRENT_LIST_DIR}/width_dialog.cpp)
target_link_libraries(width_dialog PUBLIC framework)
