# roadbrawl_ui_package(<Package> <out>): a build rule that writes the joined package <out> from
# content/ui/<Package>.json and the part files in content/ui/<Package>/ (see tools/uimerge).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(roadbrawl_ui_package package out)
  set(base ${CMAKE_SOURCE_DIR}/content/ui/${package}.json)
  set(parts_dir ${CMAKE_SOURCE_DIR}/content/ui/${package})
  file(GLOB parts CONFIGURE_DEPENDS ${parts_dir}/*.json)
  set(merge ${CMAKE_SOURCE_DIR}/tools/uimerge/uimerge.py)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${Python3_EXECUTABLE} ${merge} --base ${base} --parts ${parts_dir} --out ${out}
    DEPENDS ${merge} ${base} ${parts}
    COMMENT "uimerge: content/ui/${package} -> ${out}"
    VERBATIM)
endfunction()
