# The Qt-free core: plain GoogleTest, no window.
file(GLOB Kern_Tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/kern/*.cpp)
add_executable(kern_tests ${Kern_Tests})
target_link_libraries(kern_tests PRIVATE kern schreib_pruefer test_dateien test_feld GTest::gtest_main warnungen)
# A read loop that never ends must not hold the suite for CTest's 1500 s.
gtest_discover_tests(kern_tests DISCOVERY_TIMEOUT 30 PROPERTIES TIMEOUT 60)
