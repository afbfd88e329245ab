# Makes the setup medium in SETUP_DIR: Lumbra's nine archives, the installer,
# its launcher and its licence text.  Run by the setup_archives target:
#   cmake -DSETUP_DIR=... -DDATA_DIR=... -DLUMBRA_FILE=... -DMEASURER_FILE=... -DSETUP_FILE=... -DLAUNCHER_FILE=...
#         -DLICENCE_FILE=... -P MakeArchives.cmake
# LUMBRA_FILE and MEASURER_FILE (Lumbra's measuring process, which it starts
# from its own folder) may be empty while they are not built: the archives
# then hold what exists.  Flat archives hold plain names only; tree
# archives keep their folders.
#
# The program's data is DATA_DIR whole, as the build copies it next to the
# executables (program_data): its top-level files go into the program
# archive, and each of its folders into the archive that owns it (below).  A
# folder no archive owns, or a folder inside a flat archive's folder, stops
# the medium: the installed programs would miss what they read from there.

cmake_policy(SET CMP0057 NEW) # if(... IN_LIST ...)

file(REMOVE_RECURSE ${SETUP_DIR})
file(MAKE_DIRECTORY ${SETUP_DIR})

# pack(<archive> <folder the names are relative to> <names...>)
function(pack archive base)
  set(list_file ${SETUP_DIR}/${archive}.list)
  set(content "")
  foreach(name IN LISTS ARGN)
    string(APPEND content "${name}\n")
  endforeach()
  file(WRITE ${list_file} "${content}")
  if(NOT EXISTS ${base})
    set(base ${SETUP_DIR})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${SETUP_DIR}/${archive} --format=zip --files-from=${list_file}
    WORKING_DIRECTORY ${base}
    RESULT_VARIABLE failed
    ERROR_VARIABLE errors)
  file(REMOVE ${list_file})
  if(failed)
    message(FATAL_ERROR "Cannot make ${archive}: ${errors}")
  endif()
endfunction()

# The plain files directly inside a folder, by name.
function(files_in folder out)
  file(GLOB found LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The sub-folders of DATA_DIR among the names given.
function(existing_folders out)
  set(present "")
  foreach(name IN LISTS ARGN)
    if(IS_DIRECTORY ${DATA_DIR}/${name})
      list(APPEND present ${name})
    endif()
  endforeach()
  set(${out} ${present} PARENT_SCOPE)
endfunction()

# Where each folder of the program's data travels.  The data trees, unpacked
# into the program folder with their folders: the site models, the help
# topics, the fonts and the typed-text measuring script.
set(tree_folders Models help fonts measuring)
# The flat folders: archive by archive, each unpacked into the folder of its name.
set(flat_folders res:RESFiles.001 Bullets:BLTFiles.001 Cursors:CURFiles.001 Flags:FLGFiles.001 Textures:TEXFiles.001)

set(owned ${tree_folders})
foreach(pair IN LISTS flat_folders)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 folder)
  list(APPEND owned ${folder})
  file(GLOB inner LIST_DIRECTORIES true RELATIVE ${DATA_DIR}/${folder} ${DATA_DIR}/${folder}/*)
  foreach(name IN LISTS inner)
    if(IS_DIRECTORY ${DATA_DIR}/${folder}/${name})
      message(FATAL_ERROR "The setup medium unpacks data/${folder} flat: it cannot carry the folder data/${folder}/${name}")
    endif()
  endforeach()
endforeach()
file(GLOB data_entries LIST_DIRECTORIES true RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
foreach(name IN LISTS data_entries)
  if(IS_DIRECTORY ${DATA_DIR}/${name} AND NOT name IN_LIST owned)
    message(FATAL_ERROR "No archive of the setup medium carries data/${name}: give it to one in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()

# The system folder: the installer itself, which the uninstall entry starts
# from there.  Lumbra ships no libraries of its own (its libraries are the
# system's packages and its own code is linked in).
get_filename_component(setup_folder ${SETUP_FILE} DIRECTORY)
get_filename_component(setup_name ${SETUP_FILE} NAME)
pack(CTLFiles.001 ${setup_folder} ${setup_name})

# The program folder: Lumbra's executable, its measuring process and its
# top-level program files.
set(staging ${SETUP_DIR}/exe-staging)
file(MAKE_DIRECTORY ${staging})
files_in(${DATA_DIR} top_files)
foreach(name IN LISTS top_files)
  file(COPY ${DATA_DIR}/${name} DESTINATION ${staging})
endforeach()
foreach(program IN ITEMS "${LUMBRA_FILE}" "${MEASURER_FILE}")
  if(program AND EXISTS ${program})
    file(COPY ${program} DESTINATION ${staging})
  endif()
endforeach()
files_in(${staging} exe_files)
pack(EXEFiles.001 ${staging} ${exe_files})
file(REMOVE_RECURSE ${staging})

# The data trees.
existing_folders(trees ${tree_folders})
pack(MODFiles.001 ${DATA_DIR} ${trees})

# The flat folders.
foreach(pair IN LISTS flat_folders)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 folder)
  list(GET pair 1 archive)
  set(names "")
  if(IS_DIRECTORY ${DATA_DIR}/${folder})
    files_in(${DATA_DIR}/${folder} names)
  endif()
  pack(${archive} ${DATA_DIR}/${folder} ${names})
endforeach()

# The 3-D button control of older systems: nothing on Linux.
pack(3DBFiles.001 ${SETUP_DIR})

file(COPY ${SETUP_FILE} DESTINATION ${SETUP_DIR})
# What the user starts: it hands the installer the medium's folder.
file(COPY ${LAUNCHER_FILE} DESTINATION ${SETUP_DIR}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The installer draws its window in the suite's pinned fonts (Tahoma).
if(IS_DIRECTORY ${DATA_DIR}/fonts)
  file(COPY ${DATA_DIR}/fonts DESTINATION ${SETUP_DIR})
endif()
file(COPY ${LICENCE_FILE} DESTINATION ${SETUP_DIR})
