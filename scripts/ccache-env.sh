# Sourced by the build scripts: every build goes through ccache when it is there. Its cache lives outside the
# clone (ccache's own folder below the user's home), so a fresh clone of the same commit finds the objects an
# earlier clone compiled. Paths below the clone are hashed as relative paths, and the build folder's own name
# is left out of the hash (the sanitized and fuzz builds carry debug information, where ccache would hash it
# otherwise), so the clone's place does not matter. The flags of each build still are part of the hash, so
# the Release, sanitized and fuzz builds never share an object.
# Needs "top" (the clone's folder); sets "launcher" to the CMake argument that names ccache, or nothing.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top"
  export CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
  # Qt's moc writes the absolute path of a header into what it generates: sloppiness lets a header that is
  # only named, not read differently, still hit.
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-include_file_mtime,include_file_ctime,time_macros}"
  # Qt's test library names each test's build and source folders in a define, read only by QFINDTESTDATA,
  # which the tests do not use: left out of the hash, so the tests of another clone hit as well.
  export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
