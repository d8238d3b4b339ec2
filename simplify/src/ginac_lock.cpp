// LockGinac: one mutex for the process.
#include "ginac_lock.h"

namespace quorvel {

std::unique_lock<std::mutex> LockGinac() {
  static std::mutex mutex;
  return std::unique_lock(mutex);
}

}  // namespace quorvel
