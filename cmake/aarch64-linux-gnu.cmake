# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 development packages
# (multiarch). scripts/cross arm64 uses it; programs and tests run through qemu-aarch64-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LF_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${LF_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LF_TRIPLE}-g++)

# The arm64 packages live in the host's own folders, under their multiarch names.
set(CMAKE_LIBRARY_ARCHITECTURE ${LF_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${LF_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${LF_TRIPLE}/pkgconfig:/usr/share/pkgconfig)

# Tests and test discovery run the arm64 programs through the emulator; the machine may have no
# binfmt support, and the emulator finds the arm64 loader and libraries under /.
find_program(LF_QEMU qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LF_QEMU};-L;/)
