# The album database, the automatic CDDB queue and the CDDB client, the last against a loopback server.
quorvel_test(AlbumTests SOURCES AlbumEntryTest.cpp AlbumDatabaseTest.cpp LIBS QuorvelAlbum)
quorvel_test(AutoCddbTests SOURCES AutoCddbTest.cpp LIBS QuorvelAutoCddb)

# The reference library's own disc ids, to hold our query against.
pkg_check_modules(LIBCDDB REQUIRED IMPORTED_TARGET libcddb)
add_executable(CddbReferenceIds CddbReferenceIds.c)
target_link_libraries(CddbReferenceIds PRIVATE PkgConfig::LIBCDDB)
set_target_properties(CddbReferenceIds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)

quorvel_test(CddbTests SOURCES CddbQueryTest.cpp CddbXmcdTest.cpp CddbLookupTest.cpp
  LIBS QuorvelCddb QuorvelCddbTestServer)
target_compile_definitions(CddbTests PRIVATE CDDB_REFERENCE_IDS="$<TARGET_FILE:CddbReferenceIds>")
add_dependencies(CddbTests CddbReferenceIds)
