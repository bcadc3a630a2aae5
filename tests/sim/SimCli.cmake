message(STATUS "sim cli")
