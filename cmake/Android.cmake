# `gobblerun_android` (libgobblerun.so): the game as the shared library a phone's Java side loads with
# System.loadLibrary("gobblerun"): the engine, the game, the headless run loop and the JNI entry
# (src/app/android). An NDK build (ANDROID set by the NDK's toolchain file) makes it for the phone; a
# desktop with a JDK makes it too, and tests/sdk/jni loads it into a JVM the way the phone does.
if(ANDROID)
  set(_gobble_jni_include "")
else()
  if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
    set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
  endif()
  find_package(JNI QUIET COMPONENTS JVM)
  if(NOT JNI_FOUND)
    message(STATUS "no JDK: the phone library gobblerun_android is skipped")
    return()
  endif()
  set(_gobble_jni_include ${JNI_INCLUDE_DIRS})
endif()
add_library(gobblerun_android SHARED src/app/android/AndroidEntry.cpp src/app/headless/main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/services/NativeHostJni.cpp ${GOBBLE_APP_COMMON_SOURCES} ${GOBBLE_BOT_SOURCES})
set_target_properties(gobblerun_android PROPERTIES OUTPUT_NAME gobblerun)
# The JVM that loads the library brings its own JNI functions: nothing of it is linked here.
target_include_directories(gobblerun_android PRIVATE ${_gobble_jni_include})
target_compile_definitions(gobblerun_android PRIVATE GOBBLE_WITH_JNI GOBBLE_LIBRARY_ENTRY)
gobble_link_engine(gobblerun_android)
gobble_layer(gobblerun_android headless)
