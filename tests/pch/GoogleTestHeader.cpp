// The object of the target that precompiles GoogleTest's header for the
// test files (tests/CMakeLists.txt); it has no code of its own.
