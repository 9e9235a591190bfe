# stratum_add_aax_windows_module(TARGET BUNDLE_NAME <Name> OUTPUT_DIR <dir>
#                                SOURCES a.cpp ... LIBS lib ...)
# Builds a Windows AAX module <dir>/<Name>.aaxplugin/Contents/<arch>/<Name>.aaxplugin
# (<arch>: Win32 for 32-bit builds, x64 for the 64-bit test build) from the
# module's own sources, the support library's ACF entry points and the
# adapter. Only the seven entry points are exported, under their plain names
# (AaxExports.def); the run-time is linked in (the toolchain file's -static
# flags), so the module imports Windows system DLLs only.
function(stratum_add_aax_windows_module target)
  cmake_parse_arguments(M "" "BUNDLE_NAME;OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  set(module_dir ${PROJECT_SOURCE_DIR}/deliverables/aax-windows)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(arch Win32)
  else()
    set(arch x64)
  endif()
  add_library(${target} MODULE ${M_SOURCES} ${STRATUM_AAX_ENTRY_SOURCE} ${module_dir}/AaxExports.def)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".aaxplugin"
    OUTPUT_NAME ${M_BUNDLE_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${M_OUTPUT_DIR}/${M_BUNDLE_NAME}.aaxplugin/Contents/${arch})
  target_compile_definitions(${target} PRIVATE STRATUM_ADAPTER_CLASS=IFxAAX)
  target_link_libraries(${target} PRIVATE ${M_LIBS} stratum_adapter_aax)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  if(arch STREQUAL "Win32")
    # The entry points are __stdcall: their symbols carry the argument size
    # (_ACFStartup@4), which the export names in AaxExports.def do not; the
    # linker matches the two (the toolchain file's --kill-at keeps the
    # exports plain).
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  endif()
endfunction()
