// The lock on GiNaC. GiNaC keeps state that all its expressions share (the
// reference counts of its common numbers, the tables of remembered function
// values) without locks of its own: whoever builds, changes or destroys GiNaC
// expressions holds this lock meanwhile, on whatever thread it runs.
#pragma once

#include <mutex>

namespace quorvel {

std::unique_lock<std::mutex> LockGinac();

}  // namespace quorvel
