# framework_socket: the connected socket, its byte-stream file and the record archives,
# over Qt Network. Serves net; knows nothing of documents.
add_library(framework_socket STATIC
  ${CMAKE_CURRENT_LIST_DIR}/socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive.cpp)
target_include_directories(framework_socket PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(framework_socket PUBLIC Qt6::Network)
