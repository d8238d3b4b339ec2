// The details tabs' worker: of requests made while one works, only the latest
// starts and is shown; dropping them, or the worker's end, stops the running
// work at its next look and leaves its result unshown.
#include <atomic>
#include <semaphore>
#include <thread>
#include <vector>

#include <QtTest>

#include "latest_request.h"

namespace {

using quorvel::LatestRequest;

// Runs what the worker has handed to the event thread for `receiver` so far.
void ShowDelivered(QObject& receiver) {
  QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
}

}  // namespace

class LatestRequestTest : public QObject {
  Q_OBJECT

 private slots:
  void latestWins() {
    QObject receiver;
    std::vector<int> started;  // on the worker thread, then read once it is done
    std::vector<int> shown;
    std::binary_semaphore go(0);
    std::atomic<bool> firstRunning = false;
    std::atomic<int> finished = 0;
    {
      LatestRequest requests(&receiver);
      const auto request = [&](int n) {
        requests.start([&, n](const LatestRequest::Ticket& ticket) {
          started.push_back(n);
          if (n == 1) {
            firstRunning = true;
            go.acquire();
          }
          ticket.deliver([&shown, n] { shown.push_back(n); });
          ++finished;
        });
      };
      request(1);
      QTRY_VERIFY(firstRunning);
      request(2);
      request(3);
      go.release();
      QTRY_COMPARE(finished.load(), 2);
      ShowDelivered(receiver);
    }
    QCOMPARE(started, (std::vector<int>{1, 3}));
    QCOMPARE(shown, std::vector<int>{3});
  }

  void stopsAtItsNextLook_data() {
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("dropped") << false;
    QTest::newRow("worker destroyed") << true;
  }

  void stopsAtItsNextLook() {
    QFETCH(bool, destroyed);
    QObject receiver;
    bool shown = false;
    std::atomic<bool> running = false;
    std::atomic<bool> stopped = false;
    {
      LatestRequest requests(&receiver);
      requests.start([&](const LatestRequest::Ticket& ticket) {
        running = true;
        while (ticket.wanted()) std::this_thread::yield();
        ticket.deliver([&shown] { shown = true; });
        stopped = true;
      });
      QTRY_VERIFY(running);
      if (!destroyed) {
        requests.drop();
        QTRY_VERIFY(stopped);
      }
    }
    // The end of the worker has waited for the work.
    QVERIFY(stopped);
    ShowDelivered(receiver);
    QVERIFY(!shown);
  }
};

QTEST_GUILESS_MAIN(LatestRequestTest)
#include "latest_request_test.moc"
