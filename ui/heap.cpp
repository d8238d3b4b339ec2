// ShareOneHeap and ReturnFreedMemorySoon over glibc's malloc; elsewhere they do nothing.
#include "heap.h"

#include <QCoreApplication>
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
  // The workers' share of the time in malloc is small, so one lock costs
  // little; separate arenas would each keep their own free memory.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreedMemorySoon() {
#ifdef __GLIBC__
  static QTimer* const timer = [] {
    auto* t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setInterval(kTrimDelayMs);
    QObject::connect(t, &QTimer::timeout, [] { malloc_trim(0); });
    return t;
  }();
  timer->start();
#endif
}

}  // namespace quorvel
