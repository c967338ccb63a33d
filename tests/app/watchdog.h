// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs an action every period for as long as it lives, on a thread of its
// own: what a test needs when the code under test may wait for ever (a FIFO
// nobody writes to, a loop that does not end) and the test is to end all the
// same.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class Watchdog {
public:
    Watchdog(std::chrono::milliseconds period, std::function<void()> action)
        : thread_([this, period, action = std::move(action)] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!stopped_.wait_for(lock, period, [this] { return stop_; }))
                  action();
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};
