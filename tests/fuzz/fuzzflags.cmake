# The fuzz build: every library is compiled for libFuzzer's coverage and with AddressSanitizer and
# UndefinedBehaviorSanitizer; the targets in this folder link libFuzzer's main. Configure a build
# folder of its own with clang:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTARNOVELLE_FUZZ=ON -DTARNOVELLE_TESTS=OFF
option(TARNOVELLE_FUZZ "Build the fuzz targets of tests/fuzz (clang, libFuzzer, ASan, UBSan)" OFF)
if(TARNOVELLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARNOVELLE_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -g)
  add_link_options(-fsanitize=address,undefined)
endif()
