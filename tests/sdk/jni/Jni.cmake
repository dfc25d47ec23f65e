# The JNI host and the Android implementation run against a real JVM with a small Java player class.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(NOT JNI_FOUND OR NOT Java_FOUND)
  message(STATUS "no JDK: the JNI tests are skipped")
  return()
endif()
include(UseJava)
add_jar(gobble_jni_player SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestPlayer.java
  OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni)
get_target_property(_jni_jar gobble_jni_player JAR_FILE)
add_executable(gobble_jni_tests ${CMAKE_CURRENT_LIST_DIR}/JniHostTest.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/services/NativeHostJni.cpp ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/services/NativeHostJni.cpp PROPERTIES
  COMPILE_DEFINITIONS GOBBLE_WITH_JNI)
gobble_link_engine(gobble_jni_tests)
gobble_layer(gobble_jni_tests all)
target_include_directories(gobble_jni_tests PRIVATE ${JNI_INCLUDE_DIRS})
target_compile_definitions(gobble_jni_tests PRIVATE GOBBLE_WITH_JNI GOBBLE_JNI_CLASS_PATH="${_jni_jar}")
get_filename_component(_jvm_dir ${JAVA_JVM_LIBRARY} DIRECTORY)
target_link_libraries(gobble_jni_tests PRIVATE GTest::gtest ${JAVA_JVM_LIBRARY})
set_target_properties(gobble_jni_tests PROPERTIES BUILD_RPATH ${_jvm_dir})
add_dependencies(gobble_jni_tests gobble_jni_player)
# The JVM handles its own faults with signals, and keeps memory to the end of the process.
add_test(NAME Jni.AndroidBridge COMMAND gobble_jni_tests)
set_tests_properties(Jni.AndroidBridge PROPERTIES
  ENVIRONMENT "ASAN_OPTIONS=abort_on_error=1:strict_string_checks=1:handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")

# The phone's library loaded by a JVM as an Android app loads it: the game's Java class and this test's
# activity come from a class loader of their own, the library from System.loadLibrary, and a rewarded
# video asked for in the shop is played by the activity and unlocks the kick.
if(TARGET gobblerun_android)
  add_jar(gobble_android_app SOURCES ${CMAKE_SOURCE_DIR}/android/app/src/main/java/com/gobblerun/GobblePlayer.java
    ${CMAKE_CURRENT_LIST_DIR}/AndroidEntryCheck.java OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni)
  add_jar(gobble_android_launcher SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoadLikeAndroid.java
    OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jni)
  get_target_property(_app_jar gobble_android_app JAR_FILE)
  get_target_property(_launcher_jar gobble_android_launcher JAR_FILE)
  add_dependencies(gobble_jni_tests gobble_android_app gobble_android_launcher gobblerun_android)
  set(_save ${CMAKE_CURRENT_BINARY_DIR}/android_save)
  add_test(NAME Jni.AndroidEntryPlaysARewardedVideo
    COMMAND ${CMAKE_COMMAND} -DFRESH_DIR=${_save} -DEXPECT_FILE=${CMAKE_CURRENT_LIST_DIR}/reward_from_shop.expect
      "-DCOMMAND=${Java_JAVA_EXECUTABLE};-Xrs;-Djava.library.path=$<TARGET_FILE_DIR:gobblerun_android>;-cp;${_launcher_jar};LoadLikeAndroid;${_app_jar};gobbletest.AndroidEntryCheck;--scene;game;--seconds;3;--data;${_save};--script;${CMAKE_CURRENT_LIST_DIR}/reward_from_shop.txt;--print-prefs"
      -P ${CMAKE_CURRENT_LIST_DIR}/ExpectOutput.cmake)
  # Under the sanitizers the JVM is started without them: their runtime goes in first.
  if(GOBBLE_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE _asan
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE _ubsan
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_tests_properties(Jni.AndroidEntryPlaysARewardedVideo PROPERTIES ENVIRONMENT
      "LD_PRELOAD=${_asan} ${_ubsan};ASAN_OPTIONS=abort_on_error=1:handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
  endif()
endif()
