# Every target links this, so the warning set is stated once.
add_library(verdalo_warnings INTERFACE)
target_compile_options(verdalo_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${VERDALO_WERROR}>:-Werror>)
target_compile_definitions(verdalo_warnings INTERFACE QT_NO_KEYWORDS QT_NO_FOREACH)
