# The web programs: the tutorial and the calculator on the web backend, compiled
# by Emscripten to WebAssembly (vktutor.js and .wasm, vornek.js and .wasm), each
# with its help text built in, and their pages beside them (index.html for the
# tutorial, vornek.html for the calculator, page.js, page.css, the service
# worker sw.js that keeps them for offline use, the manifest and the icon). A key
# wait suspends the program through Asyncify, so the lessons stay straight-line.
# Debian's Emscripten lacks std::from_chars for double, which the core reads the
# state text's numbers with: web/compat gives it.
target_compile_options(vkcalc PRIVATE
  "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/charconv_double.h")

# Binaryen inlines every function that has one caller, whatever its size, so
# that main grew to most of the calculator's code (109 KB of 378 KB), which the
# browser compiles whole (lazily, on the main thread) when main is first called:
# 8 ms of the calculator's start. Only small ones are inlined so, and the rest
# are compiled when they are first called, most of them after the first frame.
set(VK_WEB_LINK_OPTIONS
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=1000
  -sASYNCIFY
  "SHELL:--extern-pre-js ${PROJECT_SOURCE_DIR}/web/compile_hints.js"
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8,UTF8ToString,FS)

add_executable(vktutor src/main.cpp src/kit/web.cpp src/kit/web_keys.cpp $<TARGET_OBJECTS:vkcore>)
target_include_directories(vktutor PRIVATE src)
set_target_properties(vktutor PROPERTIES SUFFIX .js)
target_link_options(vktutor PRIVATE ${VK_WEB_LINK_OPTIONS}
  "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/vk_help.gen@/vk_help.gen")
set_property(TARGET vktutor APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/vk_help.gen
  ${PROJECT_SOURCE_DIR}/web/compile_hints.js)

# The calculator keeps its state in the page's storage (persist_web.cpp) rather
# than in a file (persist.cpp).
file(GLOB VK_WEB_VORNEK_SOURCES CONFIGURE_DEPENDS src/vornek/*.cpp src/frame/vornek*.cpp)
# Nor has it a command line or files to write: web/cli_web.cpp answers for
# cli.cpp and export.cpp. The phone face reads the stack, the registers and the
# settings through web/state_web.cpp.
list(FILTER VK_WEB_VORNEK_SOURCES EXCLUDE REGEX "src/vornek/(persist|cli|export|saver)\\.cpp$")
add_executable(vornek src/main_vornek.cpp src/kit/web.cpp src/kit/web_keys.cpp web/cli_web.cpp
  web/state_web.cpp
  ${VK_WEB_VORNEK_SOURCES} $<TARGET_OBJECTS:vkcore>)
target_include_directories(vornek PRIVATE src ${PROJECT_BINARY_DIR}/generated)
set_target_properties(vornek PROPERTIES SUFFIX .js)
target_link_options(vornek PRIVATE ${VK_WEB_LINK_OPTIONS}
  "SHELL:--embed-file ${PROJECT_SOURCE_DIR}/vornek_help.gen@/vornek_help.gen")
set_property(TARGET vornek APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/vornek_help.gen
  ${PROJECT_SOURCE_DIR}/web/compile_hints.js)

foreach(file index.html vornek.html page.js page.css phone.js phone.css sw.js manifest.webmanifest icon.svg)
  configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${PROJECT_BINARY_DIR}/${file} COPYONLY)
endforeach()
