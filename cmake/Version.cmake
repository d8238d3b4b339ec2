# The program's version, for project() in the top-level build and in the web
# page's build (web/CMakeLists.txt), which does not include the top level.
set(QUORVEL_VERSION 2.3.0)
