# qo_embed(TARGET NAME FILE): links the bytes of FILE into TARGET as the
# resource NAME, read at run time through QO_RESOURCE(NAME) (qo-engine/include/qo/base/embed.h).
# The bytes go in with the assembler's .incbin, so even megabytes of fonts cost
# no compile time; a NUL byte follows them so that text resources are C strings.
function(qo_embed target name file)
  get_filename_component(abs "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${name}.S")
  file(WRITE "${out}.in"
"    .section .rodata
    .global qo_res_${name}
    .global qo_res_${name}_end
    .balign 16
qo_res_${name}:
    .incbin \"${abs}\"
qo_res_${name}_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
  configure_file("${out}.in" "${out}" COPYONLY)
  set_source_files_properties("${out}" PROPERTIES OBJECT_DEPENDS "${abs}")
  target_sources(${target} PRIVATE "${out}")
endfunction()

# qo_library(NAME SOURCES...): a static library that may still have no
# sources of its own (a library whose modules are yet to come).
function(qo_library name)
  set(sources ${ARGN})
  if(NOT sources)
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  add_library(${name} STATIC ${sources})
endfunction()
