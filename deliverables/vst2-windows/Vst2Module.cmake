# stratum_add_vst2_module(TARGET OUTPUT_NAME <Name> OUTPUT_DIR <dir>
#                         SOURCES a.cpp ... LIBS lib ...)
# Builds a Windows VST2 module <dir>/<Name>.dll from the module's own sources
# (its MakeEffectInstance), the entry point and the adapter. Only
# VSTPluginMain and its alias main are exported (Vst2Exports.def); the
# run-time is linked in (see the toolchain files), so the module imports
# Windows system DLLs only. The Windows side of the Linux rule of the same
# name (deliverables/vst2-linux/Vst2Module.cmake), so the tests' own VST2
# module is built by it too.
function(stratum_add_vst2_module target)
  cmake_parse_arguments(M "" "OUTPUT_NAME;OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  set(adapter_dir ${PROJECT_SOURCE_DIR}/adapters/vst2)
  set(module_dir ${PROJECT_SOURCE_DIR}/deliverables/vst2-windows)
  # The module plumbing is compiled into each module, so the factory hook it
  # calls resolves from the libraries linked after it.
  add_library(${target} MODULE ${M_SOURCES} ${module_dir}/Vst2ModuleEntry.cpp
    ${adapter_dir}/Vst2ModuleFactory.cpp ${module_dir}/Vst2Exports.def)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".dll"
    OUTPUT_NAME ${M_OUTPUT_NAME}
    LIBRARY_OUTPUT_DIRECTORY ${M_OUTPUT_DIR})
  target_compile_definitions(${target} PRIVATE STRATUM_ADAPTER_CLASS=IFxVST)
  target_link_libraries(${target} PRIVATE ${M_LIBS} stratum_adapter_vst2)
endfunction()
