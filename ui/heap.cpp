// ShareOneHeap and ReturnFreedMemorySoon over glibc's malloc; elsewhere they do nothing.
#include "heap.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace quorvel {
namespace {

// Long enough for the tabs that finish one after the other to share one trim.
constexpr int kTrimDelayMs = 250;

}  // namespace

void ShareOneHeap() {
#ifdef __GLIBC__
  // Arenas of their own keep the workers' freed memory apart, where trimming
  // gives back only part of it; the workers seldom allocate at one time, so
  // sharing one lock costs nothing measurable (window_soak: 77 MiB at the end
  // with an arena per thread, 45 MiB with one, in the same time).
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreedMemorySoon() {
#ifdef __GLIBC__
  // Owned by the application, so made again for a later one.
  static QPointer<QTimer> timer;
  if (timer.isNull()) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    timer->setInterval(kTrimDelayMs);
    QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
  }
  timer->start();
#endif
}

}  // namespace quorvel
