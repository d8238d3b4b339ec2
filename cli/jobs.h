// AnswerInOrder: the lines of an input answered on several threads and
// written in input order, with the bytes one thread would write.
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace quorvel {

// Answers one line, writing to the streams its factory was given.
using LineAnswerer = std::function<void(std::string_view line)>;
// Makes one thread's answerer (with an engine of its own) over that thread's
// buffers for standard output and standard error.
using AnswererFactory = std::function<LineAnswerer(std::ostream& out, std::ostream& err)>;

// The threads that answer when every core is asked for: on more than two
// cores, one core is left to the threads that read and write, which are busy
// the whole time the others are.
unsigned AnsweringThreadsForCores(unsigned cores);

// The cores the calling thread may run on (under taskset or a container's
// CPU set, fewer than the machine has), or the machine's where that is unknown.
unsigned UsableCores();

// Answers every line of `in` on `threads` threads and writes each line's
// bytes to `out` and `err` in input order, as soon as the lines before it are
// written: its standard error first, then its standard output, as the
// answerer wrote them. Standard output is flushed whenever the next answer is
// not ready yet. Stops reading once `out` fails.
void AnswerInOrder(std::istream& in, std::ostream& out, std::ostream& err, unsigned threads,
                   const AnswererFactory& makeAnswerer);

}  // namespace quorvel
