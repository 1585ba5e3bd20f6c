# framework: the Qt document/view/application layer.
add_library(framework STATIC
  ${CMAKE_CURRENT_LIST_DIR}/cmd_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_dispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/doc_template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scroll_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdi_frame_wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdi_child_wnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_modal_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_modal_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_exchange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_button_ctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_file_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_info.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win_app.cpp
)
target_link_libraries(framework PUBLIC framework_file Qt6::Widgets Qt6::PrintSupport)
