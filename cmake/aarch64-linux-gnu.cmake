# Cross build for ARM64 Linux with Debian's g++-aarch64-linux-gnu. The ARM64
# libraries the build links come from Debian's multiarch packages
# (libgtest-dev:arm64) in /usr/lib/aarch64-linux-gnu, which
# the library architecture below makes CMake search instead of the host's;
# the C and C++ run-time libraries come with the cross toolchain in
# /usr/aarch64-linux-gnu. Programs and tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
