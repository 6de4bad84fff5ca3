# Warnings and sanitizers shared by every target of the project.
add_compile_options(-Wall -Wextra)
if(ORVA_WERROR)
    add_compile_options(-Werror)
endif()
if(ORVA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
# The builder's folders stay out of what is built (debug information,
# __FILE__): sources are named from the tree's root ("./kit/BW_String.cpp"),
# generated ones from "build", so that the libraries and programs are the
# same wherever they are built and a link error against the installed kit
# names the kit's file, not a folder of the machine that built it. The later
# map wins, and the build folder may lie inside the tree.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
