// The window's heap. A long input makes the details tabs' worker threads
// allocate hundreds of megabytes for a moment; the C library keeps what they
// free for later unless told otherwise, so the window would stay at its
// largest size for the rest of the session.
#pragma once

namespace quorvel {

// Every thread allocates from one heap, so that what one frees serves the
// others and can be given back. Call first in main, before any thread starts.
void ShareOneHeap();

// A moment after the last call, gives the freed heap back to the system. On
// the event thread, after the work on a differentiation has been shown or dropped.
void ReturnFreedMemorySoon();

}  // namespace quorvel
