# add_plugin_library(NAME OUTPUT_NAME sources...)
# A host plug-in: a DLL with undecorated __stdcall exports on Windows, a
# shared library exporting only its plug-in functions natively.
function(add_plugin_library target output_name)
  add_library(${target} SHARED ${ARGN})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  if(PLUGIN_WINDOWS)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name} PREFIX "")
    target_link_options(${target} PRIVATE -Wl,--kill-at)
  else()
    string(TOLOWER ${output_name} lower)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${lower}
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # Template code of the standard library that the logic libraries
    # instantiate keeps default visibility: keep it out of the exports too.
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
endfunction()
