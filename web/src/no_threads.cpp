// The one POSIX thread call that the engine's DeepStack needs and this
// single-threaded WebAssembly build's C library leaves out. It fails as a C
// library without the feature would, so DeepStack takes its documented path
// for a thread that cannot be started: the work runs on the calling thread,
// whose depth the page bounds before it differentiates.
#include <pthread.h>

#include <cerrno>
#include <cstddef>

extern "C" int pthread_attr_setstack(pthread_attr_t*, void*, std::size_t) { return ENOSYS; }
