# Precompiled headers that the compiler cache shares between clones of the tree.
#
# A file that uses one includes it as "-include <header>" (clang takes <header>.pch in its place), a path
# that ccache hashes relative to the tree. The precompiled header itself names the folders of the clone
# that made it, so ccache hashes the <header>.pch.sum beside it instead: what the header was made with
# apart from the contents of the headers in it, which the dependency list of every file that uses it
# covers. Making one stays out of the cache between clones (its command names the folder).
set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH
  -Xclang -fno-pch-timestamp -Xclang -emit-pch -Xclang -include -Xclang <PCH_HEADER> -x c++-header)

# lumeno_precompile_headers(<target> <header>...): <target> makes and uses a precompiled header of the
# headers; others take it with target_precompile_headers(<other> REUSE_FROM <target>).
function(lumeno_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  get_target_property(binary_dir ${target} BINARY_DIR)
  file(GENERATE OUTPUT ${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.pch.sum CONTENT
"headers: ${ARGN}
compiler: ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}
flags: ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}
definitions: $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>
options: $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>
")
endfunction()
