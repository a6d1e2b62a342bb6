# Every target links this (those of src/ through verdalo_src_warnings below), so the warning set is stated once.
add_library(verdalo_warnings INTERFACE)
target_compile_options(verdalo_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${VERDALO_WERROR}>:-Werror>)
target_compile_definitions(verdalo_warnings INTERFACE QT_NO_KEYWORDS QT_NO_FOREACH)

# The program's own code (src/) links this one instead, which asks more: no implicit conversion that may
# change a value, no C-style cast, and no implicit conversion between QString or QUrl and 8-bit strings,
# whose encoding would be guessed.
add_library(verdalo_src_warnings INTERFACE)
target_link_libraries(verdalo_src_warnings INTERFACE verdalo_warnings)
target_compile_options(verdalo_src_warnings INTERFACE -Wconversion -Wold-style-cast)
target_compile_definitions(verdalo_src_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)
