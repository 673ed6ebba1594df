# MV_TSAN: every object of the project compiled and linked with ThreadSanitizer. The libraries
# below us (Qt, GLib, pango, fontconfig, cairo, libzip) are not instrumented; what they do between
# threads is invisible to it, so .ci/tsan.supp names the few reports that are proven to come from
# there. Only the tests that use threads are worth building (scripts/tsan.sh picks them).
if(MV_TSAN)
  if(MV_SANITIZE OR MV_BUILD_FUZZ)
    message(FATAL_ERROR "MV_TSAN cannot be combined with MV_SANITIZE or MV_BUILD_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
