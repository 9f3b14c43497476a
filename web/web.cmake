# The web program: the tutorial on the web backend, compiled by Emscripten to
# WebAssembly (vktutor.js and vktutor.wasm), with the help text built in and the
# page beside it (index.html, page.js, page.css). A key wait suspends the program
# through Asyncify, so the lessons stay straight-line.
add_executable(vktutor src/main.cpp src/kit/web.cpp src/kit/web_keys.cpp $<TARGET_OBJECTS:vkcore>)
target_include_directories(vktutor PRIVATE src)
set_target_properties(vktutor PROPERTIES SUFFIX .js)
target_link_options(vktutor PRIVATE
  -sASYNCIFY
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8,FS
  "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/vk_help.gen@/vk_help.gen")
set_property(TARGET vktutor APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/vk_help.gen)

foreach(file index.html page.js page.css)
  configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${PROJECT_BINARY_DIR}/${file} COPYONLY)
endforeach()
