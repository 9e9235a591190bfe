# stratum_add_vst3_bundle(TARGET BUNDLE_NAME <Name> OUTPUT_DIR <dir>
#                         SOURCES a.cpp ... LIBS lib ...)
# Builds a Windows VST3 bundle <dir>/<Name>.vst3/Contents/<arch>-win/<Name>.vst3
# (x86_64-win for the 64-bit toolchain, x86-win for the 32-bit one) from the
# module's own sources (its kVst3ModuleDescription and MakeEffectInstance,
# see adapters/vst3/Vst3ModuleHooks.h), this folder's entry points and the
# adapter. Only the entry points are exported (Vst3Exports.def), under their
# plain names on either architecture (the 32-bit toolchain links modules with
# --kill-at, since GetPluginFactory is __stdcall there); the run-time is
# linked in (see the toolchain files), so the module imports Windows system
# DLLs only.
# The Windows side of the Linux rule of the same name
# (deliverables/vst3-linux/Vst3Bundle.cmake), so the tests' own module is
# built by it too.
function(stratum_add_vst3_bundle target)
  cmake_parse_arguments(B "" "BUNDLE_NAME;OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  set(module_dir ${PROJECT_SOURCE_DIR}/deliverables/vst3-windows)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(arch x86_64-win)
  else()
    set(arch x86-win)
  endif()
  add_library(${target} MODULE ${B_SOURCES} ${module_dir}/Vst3ModuleEntry.cpp
    ${module_dir}/Vst3Exports.def)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".vst3"
    OUTPUT_NAME ${B_BUNDLE_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${B_OUTPUT_DIR}/${B_BUNDLE_NAME}.vst3/Contents/${arch})
  target_link_libraries(${target} PRIVATE ${B_LIBS} stratum_adapter_vst3)
  # 32-bit: the definition file names GetPluginFactory plainly, its symbol
  # is the decorated __stdcall one; the linker matches them, quietly.
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup)
  endif()
endfunction()
